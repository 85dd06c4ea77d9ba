// kXml: documents over pugixml, their elements, navigation, texts and attributes.
#include "Containers.h"
#include "Xml.h"

#include <Basis/Io/kFile.h>

#include <cstring>
#include <new>
#include <string>

using namespace BasisLib;

// Maps kXml documents and item handles onto a pugixml tree, converting with Element and Item at
// the edges of each call. Loading runs from bytes through Parse into the tree, and saving prints
// the tree to a temporary buffer that WithText hands to a string, stream or file. In calls that
// use ElementOrDocument, a null item stands for the document itself. Edits that remove, rename or
// insert elements ahead of others call ChildrenChanged before touching the tree, while plain
// appends do not.
kType xxkXml_type = kNULL;

kDeclareCastFx(kXml, kXmlClass, "../../../Platform/Basis/Basis/Data/kXml.h")

namespace
{
// Calls step(node, part) for each part of a path; stops at the first part that yields an empty node. An empty
// part ("a//b", a leading or trailing separator) yields an empty node. The last part is passed in place, an
// inner one as a copy.
template <typename Step>
pugi::xml_node WalkPath(pugi::xml_node node, const kChar* path, Step step)
{
    std::string inner;

    if (!path || !*path)
        return pugi::xml_node();

    for (const kChar* part = path;;)
    {
        const kChar* end = part + std::strcspn(part, "/\\");
        // Found only when the walk gets there: for "a//b", step has already run for "a". A step
        // that adds elements therefore needs its path checked beforehand.
        if (end == part)
            return pugi::xml_node();
        if (*end)
            inner.assign(part, end);
        // For "a/b" the first pass copies "a" into inner, since step needs a terminated name; the
        // second passes "b" directly, as the path's own end terminates it.
        node = step(node, *end ? inner.c_str() : part);
        if (!node || !*end)
            return node;
        part = end + 1;
    }
}

// Hands the document's text (in a buffer of the application's allocator, freed afterwards) to use(bytes, length).
template <class UseFx>
kStatus WithText(kXml xml, UseFx use)
{
    kByte* bytes = kNULL;
    kSize length = 0;

    kCheck(PrintDocument(Document(xml), kAlloc_App(), &bytes, &length));
    // The status is held back so the buffer is freed whether or not use succeeds.
    const kStatus status = use(bytes, length);
    kMemFree(bytes);
    return status;
}

kStatus Parse(kXml xml, const void* data, kSize size)
{
    // Comes before the load, so it has been called even when the parse fails.
    ChildrenChanged();
    return ParseDocument(Document(xml), data, size);
}

kStatus XmlVRelease(kXml xml)
{
    kXmlClass* obj = kCast(kXml, xml);

    ChildrenChanged();
    // The nodes live in the document's memory, so item handles taken from it are dead from here
    // on. The base release then deals with the object itself.
    delete obj->document;
    obj->document = kNULL;
    return kObject_VRelease(xml);
}

// The clone gets a tree of its own, so handles into the source never refer to the clone. The
// allocator goes unused because pugixml takes its memory through its own global functions.
kStatus XmlVInitClone(kXml xml, kXml source, kAlloc)
{
    kXmlClass* obj = (kXmlClass*)xml;

    obj->document = new (std::nothrow) pugi::xml_document();
    if (!obj->document)
        return kERROR_MEMORY;

    // Given another document, reset makes a deep copy of its contents.
    obj->document->reset(Document(source));
    return kOK;
}
} // namespace

namespace BasisLib
{
pugi::xml_document& Document(kXml xml)
{
    return *kCast(kXml, xml)->document;
}

// Lets one call serve both levels: a null item gives the document node, whose element child is the
// root.
pugi::xml_node ElementOrDocument(kXml xml, kXmlItem item)
{
    return item ? Element(item) : pugi::xml_node(Document(xml));
}

pugi::xml_node EnsurePath(pugi::xml_node node, const kChar* path)
{
    return WalkPath(node, path, [](pugi::xml_node at, const kChar* name) {
        // Mostly an element being written: few children, and the name among them seldom. pugixml's own scan
        // answers that faster than a list made for the element.
        pugi::xml_node found = at.child(name);
        // pugixml matches names on other node kinds too. With a processing instruction <?a?> ahead
        // of <a>, the search for "a" finds the instruction first and has to move on.
        while (Item(found) && !IsElement(found))
            found = found.next_sibling(name);
        return Item(found) ? found : at.append_child(name);
    });
}

const kChar* ElementText(pugi::xml_node element)
{
    // The first text node even when it is empty: a copied empty CDATA section holds no text at all, and the text
    // after it is not the element's.
    return element.text().get();
}

// A non-empty value on the element itself is text kept in the element rather than in a child node,
// and it needs separate handling when emptied. Null text counts as empty. An empty element is
// refused, which also covers a path that EnsurePath could not complete.
kStatus SetElementText(pugi::xml_node element, const kChar* text)
{
    if (!element)
        return kERROR_PARAMETER;
    // A text node emptied stays, so an element whose kept text is emptied gets an empty text node in its place.
    if ((!text || !*text) && *element.value())
    {
        DropKeptText(element);
        // Placed first so that it is the node ElementText finds, ahead of later text among the
        // children.
        return Item(element.prepend_child(pugi::node_pcdata)) ? kOK : kERROR_MEMORY;
    }
    return element.text().set(text ? text : "") ? kOK : kERROR_MEMORY;
}

// The test protects elements that keep no text in themselves: for those, set would empty their
// first text node or add a new one.
void DropKeptText(pugi::xml_node element)
{
    // An emptied text is no text: pugixml lets the element go of it.
    if (*element.value())
        element.text().set("");
}

kStatus CopyText(const kChar* source, kChar* text, kSize capacity)
{
    if (!text || capacity == 0)
        return kERROR_PARAMETER;
    return kStrCopy(text, capacity, source);
}

kStatus RegisterXmlType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkXml_type, "kXml", kNULL, "kObject", sizeof(kXmlClass)));
    kCheck(xkType_AddVMethod(xxkXml_type, 0, (kFunction)XmlVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkXml_type, 2, (kFunction)XmlVInitClone, "VInitClone"));
    return kOK;
}
} // namespace BasisLib

kStatus kXml_Construct(kXml* xml, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kXmlClass* obj = kNULL;

    kCheck(kAlloc_GetObject(alloc, xxkXml_type, &obj));
    kObject_Init(obj, xxkXml_type, alloc);
    obj->document = new (std::nothrow) pugi::xml_document();

    if (!obj->document)
    {
        // Only the memory is returned, as there is no document yet to delete.
        kAlloc_Free(alloc, obj);
        return kERROR_MEMORY;
    }
    *xml = obj;
    return kOK;
}

// The caller's handle is written only after a successful parse; on failure the new object is
// destroyed and *xml keeps its old value.
kStatus kXml_LoadBytes(kXml* xml, const void* data, kSize size, kAlloc allocator)
{
    kXml created = kNULL;

    if (!data && size > 0)
        return kERROR_PARAMETER;

    kCheck(kXml_Construct(&created, allocator));

    kStatus status = Parse(created, data, size);
    if (!kSuccess(status))
    {
        kObject_Destroy(created);
        return status;
    }
    *xml = created;
    return kOK;
}

kStatus kXml_FromText(kXml* xml, const kChar* text, kAlloc allocator)
{
    // Null text becomes size 0, which passes the null check in kXml_LoadBytes and leaves the
    // verdict to the parser.
    return kXml_LoadBytes(xml, text, text ? strlen(text) : 0, allocator);
}

kStatus kXml_Load(kXml* xml, const kChar* fileName, kAlloc allocator)
{
    kByte* data = kNULL;
    kSize size = 0;

    kCheck(kFile_Load(fileName, &data, &size, kAlloc_App()));

    kStatus status = kXml_LoadBytes(xml, data, size, allocator);
    // The file's bytes go away right after the parse, on success or failure, so the document must
    // not refer to them.
    kMemFree(data);
    return status;
}

// Loads into the object the caller already holds, where kXml_LoadBytes creates a new one.
kStatus kXml_FromString(kXml xml, kString text)
{
    return Parse(xml, kString_Chars(text), kString_Length(text));
}

kStatus kXml_SaveBytes(kXml xml, void* data, kSize* size, kAlloc allocator)
{
    // The untyped data argument is really the address of the caller's byte pointer, which receives
    // the printed buffer.
    return PrintDocument(Document(xml), kAlloc_Fallback(allocator), (kByte**)data, size);
}

kStatus kXml_ToString(kXml xml, kString text)
{
    // The length is ignored and the bytes are taken as a C string.
    return WithText(xml, [&](const kByte* bytes, kSize) { return kString_Set(text, (const kChar*)bytes); });
}

kStatus kXml_Write(kXml xml, kStream stream)
{
    return WithText(xml, [&](const kByte* bytes, kSize length) { return kStream_Write(stream, bytes, length); });
}

kStatus kXml_Save(kXml xml, const kChar* fileName)
{
    return WithText(xml, [&](const kByte* bytes, kSize length) { return kFile_Save(fileName, bytes, length); });
}

kXmlItem kXml_Root(kXml xml)
{
    return Item(Document(xml).document_element());
}

kStatus kXml_AddItem(kXml xml, kXmlItem parent, const kChar* name, kXmlItem* item)
{
    pugi::xml_node at = ElementOrDocument(xml, parent);

    if (!at || !IsWritableName(name))
        return kERROR_PARAMETER;
    // A document has one root element, so a null parent works only while there is none.
    if (!parent && Document(xml).document_element())
        return kERROR_ALREADY_EXISTS;

    pugi::xml_node added = at.append_child(name);
    if (!added)
        return kERROR_MEMORY;
    if (item)
        *item = Item(added);
    return kOK;
}

kStatus kXml_DeleteItem(kXml, kXmlItem item)
{
    pugi::xml_node element = Element(item);

    ChildrenChanged();
    // The handle is dead after success, and so are the handles of everything below it.
    return (element && element.parent().remove_child(element)) ? kOK : kERROR_PARAMETER;
}

kStatus kXml_ClearItem(kXml, kXmlItem item)
{
    pugi::xml_node element = Element(item);

    if (!element)
        return kERROR_PARAMETER;

    ChildrenChanged();
    element.remove_children();
    element.remove_attributes();
    // Removing the children does not reach text kept in the element itself, so it is dropped
    // separately. The element keeps its name and its place.
    DropKeptText(element);
    return kOK;
}

kStatus kXml_CopyItem(kXml xml, kXmlItem parent, kXmlItem before, kXml, kXmlItem sourceItem, kXmlItem* copy)
{
    pugi::xml_node at = ElementOrDocument(xml, parent);
    pugi::xml_node source = Element(sourceItem);
    pugi::xml_node next = Element(before);

    // The element to insert before must be a direct child of the parent; a deeper descendant is
    // refused.
    if (!at || !source || (before && next.parent() != at))
        return kERROR_PARAMETER;
    if (!parent && Document(xml).document_element())
        return kERROR_ALREADY_EXISTS;

    // Only an insertion shifts existing children: placed before the second child, the copy pushes
    // it to third. An append leaves the earlier ones where they were.
    if (next)
        ChildrenChanged();
    pugi::xml_node copied = next ? at.insert_copy_before(source, next) : at.append_copy(source);
    if (!copied)
        return kERROR_MEMORY;
    if (copy)
        *copy = Item(copied);
    return kOK;
}

kStatus kXml_OverwriteItem(kXml, kXmlItem item, kXml, kXmlItem sourceItem)
{
    pugi::xml_node element = Element(item), source = Element(sourceItem);

    if (!element || !source)
        return kERROR_PARAMETER;
    // Clearing and refilling an element from itself would change nothing, so the work is skipped.
    if (element == source)
        return kOK;

    // Copied aside first: the source may lie inside the element being cleared.
    pugi::xml_document copy;
    pugi::xml_node held = copy.append_copy(source);
    // Up to this point the target is untouched, so running out of memory for the copy leaves it as
    // it was.
    if (!held)
        return kERROR_MEMORY;

    ChildrenChanged();
    element.remove_children();
    element.remove_attributes();
    DropKeptText(element);
    element.set_name(held.name());
    for (pugi::xml_attribute attr : held.attributes())
        element.append_copy(attr);
    // The text the source keeps in itself comes first, as the text node it stands for.
    if (*held.value())
        element.text().set(held.value());
    // Children follow the kept text. In the other order, set would overwrite the first text node
    // among the copied children, or add the text behind them.
    for (pugi::xml_node child : held.children())
        element.append_copy(child);
    return kOK;
}

const kChar* kXml_ItemName(kXml, kXmlItem item)
{
    return Element(item).name();
}

kStatus kXml_SetItemName(kXml, kXmlItem item, const kChar* name)
{
    pugi::xml_node element = Element(item);

    if (!element || !IsWritableName(name))
        return kERROR_PARAMETER;
    // A rename moves no node but still counts as a change of children, since paths find them by
    // name.
    ChildrenChanged();
    return element.set_name(name) ? kOK : kERROR_MEMORY;
}

kXmlItem kXml_Parent(kXml, kXmlItem item)
{
    pugi::xml_node parent = Element(item).parent();

    // The root's parent is the document node, which is no element, so the root reports null.
    return IsElement(parent) ? Item(parent) : kNULL;
}

kXmlItem kXml_Child(kXml xml, kXmlItem item, const kChar* path)
{
    return Item(FindPath(xml, item, path));
}

kBool kXml_ChildExists(kXml xml, kXmlItem item, const kChar* path)
{
    return kXml_Child(xml, item, path) ? kTRUE : kFALSE;
}

// Writes *item in either case: a path that leads nowhere sets it to null along with
// kERROR_NOT_FOUND.
kStatus kXml_FindChild(kXml xml, kXmlItem parent, const kChar* path, kXmlItem* item)
{
    *item = kXml_Child(xml, parent, path);
    return *item ? kOK : kERROR_NOT_FOUND;
}

kXmlItem kXml_FirstChild(kXml xml, kXmlItem item)
{
    return Item(FirstElement(ElementOrDocument(xml, item)));
}

kXmlItem kXml_NextSibling(kXml, kXmlItem item)
{
    return Item(NextElement(Element(item)));
}

kStatus kXml_ItemText(kXml, kXmlItem item, kChar* text, kSize capacity)
{
    pugi::xml_node element = Element(item);

    return element ? CopyText(ElementText(element), text, capacity) : kERROR_PARAMETER;
}

kStatus kXml_ItemString(kXml, kXmlItem item, kString text)
{
    pugi::xml_node element = Element(item);

    return element ? kString_Set(text, ElementText(element)) : kERROR_PARAMETER;
}

kStatus kXml_SetItemText(kXml, kXmlItem item, const kChar* text)
{
    return SetElementText(Element(item), text);
}

kStatus kXml_ChildText(kXml xml, kXmlItem item, const kChar* path, kChar* text, kSize capacity)
{
    pugi::xml_node child = FindPath(xml, item, path);

    // An element that exists without text succeeds with an empty string; only a missing one gives
    // kERROR_NOT_FOUND.
    return child ? CopyText(ElementText(child), text, capacity) : kERROR_NOT_FOUND;
}

kStatus kXml_ChildString(kXml xml, kXmlItem item, const kChar* path, kString text)
{
    pugi::xml_node child = FindPath(xml, item, path);

    return child ? kString_Set(text, ElementText(child)) : kERROR_NOT_FOUND;
}

kStatus kXml_SetChildText(kXml, kXmlItem item, const kChar* path, const kChar* text)
{
    pugi::xml_node element = Element(item);

    // Every part is checked before any element is added, so a refused path adds none.
    if (!element || !IsWritableNamePath(path))
        return kERROR_PARAMETER;
    // EnsurePath reuses the elements already there and adds the rest. If just "a" exists, "a/b"
    // adds "b" beneath it and sets the text on "b".
    return SetElementText(EnsurePath(element, path), text);
}

kStatus kXml_AttrText(kXml, kXmlItem item, const kChar* name, kChar* text, kSize capacity)
{
    pugi::xml_attribute attr = FindAttr(Element(item), name);

    return attr ? CopyText(attr.value(), text, capacity) : kERROR_NOT_FOUND;
}

kStatus kXml_AttrString(kXml, kXmlItem item, const kChar* name, kString text)
{
    pugi::xml_attribute attr = FindAttr(Element(item), name);

    return attr ? kString_Set(text, attr.value()) : kERROR_NOT_FOUND;
}

kStatus kXml_SetAttrText(kXml, kXmlItem item, const kChar* name, const kChar* text)
{
    pugi::xml_node element = Element(item);

    if (!element || !IsWritableName(name))
        return kERROR_PARAMETER;

    // An attribute already present keeps its position and only changes value; a new one goes to
    // the end.
    pugi::xml_attribute attr = FindAttr(element, name);
    if (!attr)
        attr = element.append_attribute(name);
    return (attr && attr.set_value(text ? text : "")) ? kOK : kERROR_MEMORY;
}

kBool kXml_AttrExists(kXml, kXmlItem item, const kChar* name)
{
    return Exists(FindAttr(Element(item), name)) ? kTRUE : kFALSE;
}

kStatus kXml_DeleteAttr(kXml, kXmlItem item, const kChar* name)
{
    pugi::xml_node element = Element(item);
    pugi::xml_attribute attr = FindAttr(element, name);

    if (!Exists(attr))
        return kERROR_NOT_FOUND;
    // Reached only when there is something to remove, so a missing name changes nothing.
    AttributesChanged();
    return element.remove_attribute(attr) ? kOK : kERROR_NOT_FOUND;
}
