// The data tree: a root item and its leaf children, and their kdat6 form.
#include <Cadence/kDataTree.h>

#include "CadenceAssembly.h"

#include <Basis/Io/kDat6Serializer.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Holds at most one root item per tree, with a flat list of named children that are a 32-bit
// number, a 64-bit float or an owned object. Item handles are plain pointers to the heap-allocated
// root, so they stay valid while the tree lives. Adding goes through AddChild, which keeps names
// unique, and reading goes through FindChild, which also matches the kind. InitRecord sets up the
// record both for Construct and for reading from a serializer, and DisposeChildren gives up the
// owned objects on release and after a failed read.
kType xxkDataTree_type = kNULL;

namespace
{
// These values are written to the stored form as one byte, so renumbering them would make stored
// trees unreadable.
enum class ChildKind : k8u
{
    Number32u = 1,
    Number64f = 2,
    Data = 3
};

// Only the value that belongs to kind has meaning. The field order matters, since the AddChild
// calls below fill the struct by position. Copying a Child copies the data handle without taking a
// reference.
struct Child
{
    std::string name;
    ChildKind kind;
    k32u number32u;
    k64f number64f;
    kObject data;
};

struct Item
{
    std::string name;
    std::vector<Child> children;
};

struct kDataTreeClass
{
    kObjectClass base;
    kAssembly assembly;
    std::unique_ptr<Item> root;
};

kDeclareCastFx(kDataTree, kDataTreeClass, "../../../Platform/Cadence/include/Cadence/kDataTree.h")

// Bounds of the stored form: names and the children of the root.
const k32u maxNameLength = 1024;
const k32u maxChildren = 4096;
const kChar* const dat6Guid = "3c0e8a52-6d47-4f0e-9f1b-6a2f0d5b7c11";

// A Child has no destructor that lets go of its object, so clearing the list alone would leak it.
// Call this before the root is destroyed.
void DisposeChildren(Item& item)
{
    for (Child& child : item.children)
        if (child.kind == ChildKind::Data)
            kObject_Dispose(child.data);
    item.children.clear();
}

kStatus kDataTree_VRelease(kDataTree tree)
{
    kObj(kDataTree, tree);
    kAssembly assembly = obj->assembly;

    // The children need the root, the root lies in the record, and the type belongs to the
    // assembly, which fixes this order of release.
    if (obj->root)
        DisposeChildren(*obj->root);
    std::destroy_at(&obj->root);
    kObject_VRelease(tree);
    return Cadence::ReleaseAssembly(assembly);
}

// Turns raw memory into an empty tree that holds one assembly share. If the share fails, the
// memory is untouched and there is nothing to undo but the memory itself.
kStatus InitRecord(kDataTreeClass* obj, kAlloc alloc)
{
    kAssembly assembly = kNULL;

    kCheck(Cadence::ShareAssembly(&assembly));
    // Clears the whole record, so kObject_Init and the assembly have to be set after it.
    new (obj) kDataTreeClass();
    kObject_Init(obj, xxkDataTree_type, alloc);
    obj->assembly = assembly;
    return kOK;
}

// Name and kind must both match: a child stored as Number32u is not found when asked for as
// Number64f. The pointer leads into the children vector and may dangle once another child is
// added.
const Child* FindChild(kDataTreeItem item, const kChar* name, ChildKind kind)
{
    if (!item || !name)
        return kNULL;

    const std::vector<Child>& children = ((const Item*)item)->children;
    auto found = std::find_if(children.begin(), children.end(),
                              [&](const Child& child) { return child.name == name && child.kind == kind; });
    return found == children.end() ? kNULL : &*found;
}

// Names are unique across kinds, so a number and a data child cannot share one. On failure nothing
// is stored, and a data object stays with the caller.
kStatus AddChild(kDataTreeItem item, const kChar* name, Child child)
{
    if (!item || !name)
        return kERROR_PARAMETER;

    Item* parent = (Item*)item;
    if (std::any_of(parent->children.begin(), parent->children.end(),
                    [&](const Child& other) { return other.name == name; }))
        return kERROR_ALREADY_EXISTS;

    child.name = name;
    parent->children.push_back(child);
    return kOK;
}

// Stores the length in 32 bits and then the characters without a terminator: "gain" becomes 4
// followed by four characters.
kStatus WriteName(kSerializer serializer, const std::string& name)
{
    kCheck(kSerializer_Write32u(serializer, (k32u)name.size()));
    return kSerializer_WriteCharArray(serializer, name.data(), name.size());
}

kStatus ReadName(kSerializer serializer, std::string& name)
{
    k32u length = 0;

    kCheck(kSerializer_Read32u(serializer, &length));
    // Checked before the resize, so that a damaged length such as 0xFFFFFFFF does not ask for 4
    // GB. A length of 1024 still passes.
    if (length > maxNameLength)
        return kERROR_FORMAT;
    name.resize(length);
    return kSerializer_ReadCharArray(serializer, name.data(), length);
}

// The stored form: a root flag (0 or 1), then the root's name, its child count and each child's name, kind and
// value (a data child as a stored object).
kStatus kDataTree_WriteDat6(kDataTree tree, kSerializer serializer)
{
    kObj(kDataTree, tree);

    // A tree without a root is stored as this single 0 byte.
    kCheck(kSerializer_Write8u(serializer, obj->root ? 1 : 0));
    if (!obj->root)
        return kOK;

    kCheck(WriteName(serializer, obj->root->name));
    kCheck(kSerializer_Write32u(serializer, (k32u)obj->root->children.size()));
    for (const Child& child : obj->root->children)
    {
        kCheck(WriteName(serializer, child.name));
        // The kind goes ahead of the value because ReadRoot picks the read call by it.
        kCheck(kSerializer_Write8u(serializer, (k8u)child.kind));
        if (child.kind == ChildKind::Number32u)
            kCheck(kSerializer_Write32u(serializer, child.number32u));
        else if (child.kind == ChildKind::Number64f)
            kCheck(kSerializer_Write64f(serializer, child.number64f));
        else
            kCheck(kSerializer_WriteObject(serializer, child.data));
    }
    return kOK;
}

// Appends to root as it reads. On failure the children read so far stay in root, and
// kDataTree_ReadDat6 disposes them.
kStatus ReadRoot(kSerializer serializer, Item& root, kAlloc alloc)
{
    k32u count = 0;

    kCheck(ReadName(serializer, root.name));
    kCheck(kSerializer_Read32u(serializer, &count));
    if (count > maxChildren)
        return kERROR_FORMAT;

    for (k32u i = 0; i < count; ++i)
    {
        Child child = {};
        k8u kind = 0;

        kCheck(ReadName(serializer, child.name));
        kCheck(kSerializer_Read8u(serializer, &kind));
        // The enum has a fixed underlying type, so any byte can be cast; an unknown one such as 7
        // falls through to the last else.
        child.kind = (ChildKind)kind;
        if (child.kind == ChildKind::Number32u)
            kCheck(kSerializer_Read32u(serializer, &child.number32u));
        else if (child.kind == ChildKind::Number64f)
            kCheck(kSerializer_Read64f(serializer, &child.number64f));
        else if (child.kind == ChildKind::Data)
        {
            kCheck(kSerializer_ReadObject(serializer, &child.data, alloc));
            // A stored null object: the tree's own calls never add one, and readers rely on a data child's object.
            if (!child.data)
                return kERROR_FORMAT;
        }
        else
            return kERROR_FORMAT;
        // From here a data object belongs to root. If AddChild refuses it, as for a repeated name,
        // it is in no list and has to be disposed here. The duplicate is reported as a format
        // error because it means a damaged stream.
        kStatus added = AddChild(&root, child.name.c_str(), child);
        if (!kSuccess(added))
        {
            if (child.kind == ChildKind::Data)
                kObject_Dispose(child.data);
            return kERROR_FORMAT;
        }
    }
    return kOK;
}

kStatus kDataTree_ReadDat6(kDataTree tree, kSerializer serializer, kAlloc alloc)
{
    kDataTreeClass* obj = (kDataTreeClass*)tree;
    k8u hasRoot = 0;

    // If this fails, the record holds nothing yet, so returning at once is enough.
    kCheck(InitRecord(obj, alloc));

    kStatus status = kSerializer_Read8u(serializer, &hasRoot);
    // The root flag is 0 or 1; a value of 2 or more is refused before anything else is read.
    if (kSuccess(status) && hasRoot > 1)
        status = kERROR_FORMAT;
    if (kSuccess(status) && hasRoot == 1)
    {
        obj->root = std::make_unique<Item>();
        status = ReadRoot(serializer, *obj->root, alloc);
    }
    if (!kSuccess(status))
    {
        // The serializer frees the record itself; what the record holds goes here.
        if (obj->root)
            DisposeChildren(*obj->root);
        std::destroy_at(&obj->root);
        Cadence::ReleaseAssembly(obj->assembly);
    }
    return status;
}
} // namespace

namespace Cadence
{
kStatus RegisterDataTreeTypes(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkDataTree_type, "kDataTree", xxkObject_type, "kObject",
                               sizeof(kDataTreeClass)));
    kCheck(xkType_AddVMethod(xxkDataTree_type, 0, (kFunction)kDataTree_VRelease, "VRelease"));
    return xkType_AddVersion(xxkDataTree_type, kDAT6_FORMAT, kDAT6_FORMAT_VERSION, dat6Guid,
                             (kFunction)kDataTree_WriteDat6, (kFunction)kDataTree_ReadDat6, kFALSE);
}
} // namespace Cadence

// Takes two assembly shares for a moment: the local one makes the type available for the
// allocation, and InitRecord takes the one the record keeps. The local share is released on
// success and failure alike, which leaves one per tree.
kStatus kDataTree_Construct(kDataTree* tree, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kAssembly assembly = kNULL;
    kDataTreeClass* obj = kNULL;

    if (!tree)
        return kERROR_PARAMETER;

    // The type is registered by the assembly, which the first share builds.
    kCheck(Cadence::ShareAssembly(&assembly));
    kStatus status = kAlloc_GetObject(alloc, xxkDataTree_type, &obj);
    if (kSuccess(status))
        status = InitRecord(obj, alloc);
    Cadence::ReleaseAssembly(assembly);
    if (!kSuccess(status))
    {
        // No tree was constructed in this memory, so it is freed directly and not released as an
        // object.
        if (obj)
            kAlloc_Free(alloc, obj);
        return status;
    }
    *tree = obj;
    return kOK;
}

// The returned item belongs to the tree and ends with it. A second root is refused, which keeps
// earlier item handles valid.
kStatus kDataTree_AddRoot(kDataTree tree, const kChar* name, kDataTreeItem* root)
{
    kObj(kDataTree, tree);

    if (!obj || !name || !root)
        return kERROR_PARAMETER;
    if (obj->root)
        return kERROR_ALREADY_EXISTS;

    obj->root = std::make_unique<Item>();
    obj->root->name = name;
    *root = obj->root.get();
    return kOK;
}

kDataTreeItem kDataTree_Root(kDataTree tree)
{
    kObj(kDataTree, tree);
    return (obj && obj->root) ? obj->root.get() : kNULL;
}

const kChar* kDataTreeItem_Name(kDataTreeItem item)
{
    return item ? ((const Item*)item)->name.c_str() : "";
}

kStatus kDataTree_AddChild32u(kDataTreeItem item, const kChar* name, k32u value)
{
    return AddChild(item, name, {"", ChildKind::Number32u, value, 0, kNULL});
}

kStatus kDataTree_AddChild64f(kDataTreeItem item, const kChar* name, k64f value)
{
    return AddChild(item, name, {"", ChildKind::Number64f, 0, value, kNULL});
}

// The tree takes over the caller's reference without adding one. If the call fails, the caller
// still owns data.
kStatus kDataTree_AddChildData(kDataTreeItem item, const kChar* name, kObject data)
{
    if (!data)
        return kERROR_PARAMETER;
    return AddChild(item, name, {"", ChildKind::Data, 0, 0, data});
}

// A missing child, a child of another kind and a null value pointer all give kERROR_NOT_FOUND, and
// value is then left unchanged.
kStatus kDataTree_Child32u(kDataTreeItem item, const kChar* name, k32u* value)
{
    const Child* child = FindChild(item, name, ChildKind::Number32u);
    if (!child || !value)
        return kERROR_NOT_FOUND;
    *value = child->number32u;
    return kOK;
}

kStatus kDataTree_Child64f(kDataTreeItem item, const kChar* name, k64f* value)
{
    const Child* child = FindChild(item, name, ChildKind::Number64f);
    if (!child || !value)
        return kERROR_NOT_FOUND;
    *value = child->number64f;
    return kOK;
}

kStatus kDataTree_ChildData(kDataTreeItem item, const kChar* name, kObject* data, kAlloc)
{
    const Child* child = FindChild(item, name, ChildKind::Data);
    if (!child || !child->data || !data)
        return kERROR_NOT_FOUND;
    // Hands out the tree's own object, not a copy, with a reference added for the caller to give
    // back. The output is set only once that has worked.
    kCheck(kObject_Share(child->data));
    *data = child->data;
    return kOK;
}
