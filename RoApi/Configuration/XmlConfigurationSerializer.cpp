/*
 * Writes a configuration tree as XML bytes and reads such bytes back into an existing tree. Both
 * directions keep a stack of node and element pairs instead of recursing: a pair is popped, its
 * attributes and value are handled, and its children are pushed. Reading pairs children with
 * elements by key; a fixed container keeps its children whatever the document holds, while a
 * dynamic one removes and creates children to fit it. A raw node takes its element as a whole and
 * gives it back when written.
 */
#include <Basis/Data/kString.h>
#include <RoApi/Configuration/NodeKind.h>
#include <RoApi/Configuration/ValueBase.h>
#include <RoApi/Configuration/XmlConfigurationSerializer.h>
#include <RoApi/Configuration/XmlName.h>
#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Logging/Profile.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Ro::Configuration
{
namespace
{
// The element's attributes other than its id, by name, each text one XML can hold (else kERROR_PARAMETER, as
// the tree refuses such a text). The attributes are walked by position, each value read at its position, so the
// walk is linear. Of two attributes of one name (a document the platform reads as it is) the first is kept, as a
// look-up by name finds it.
template <typename State, typename Entry>
void ReadOtherAttributes(State& state, Entry& entry, const std::string& idName)
{
    kXml document = state.document.Get();
    const kSize count = kXml_AttrCount(document, entry.element);

    for (kSize at = 0; at < count; ++at)
    {
        const kChar* name = kXml_AttrNameAt(document, entry.element, at);
        // The id is already in the entry's key. A repeated name is skipped before its text is
        // read, so that text is not checked either.
        if (idName == name || entry.attributes.count(name) != 0)
            continue;
        Test(kXml_AttrStringAt(document, entry.element, at, state.text.Get()));
        CheckXmlText(state.Text());
        entry.attributes.emplace(name, state.Text());
    }
}

void CallIfSet(const std::function<void()>& handler)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (handler)
        handler();
}

// Every attribute of the node, and of every node below it, is marked not read.
void MarkNotRead(Node& node)
{
    auto markAttributes = [](Node& holder) {
        for (Attribute* attribute : holder.Attributes())
            attribute->SetIsRead(false);
    };
    auto* container = dynamic_cast<ContainerBase*>(&node);
    if (container == nullptr)
    {
        // The node's own read flag is not touched here; ParseContainer clears it before it calls.
        markAttributes(node);
        return;
    }
    for (Node* below : container->DepthFirstTraversal())
    {
        below->SetIsRead(false);
        markAttributes(*below);
    }
}

// One child element of a dynamic container's element, as the reader matches it.
struct Entry
{
    kXmlItem element;
    Key key;
    std::map<std::string, std::string> attributes;
};
} // namespace

// An element's child elements sorted by name, each name's in document order: the children of a container look
// their elements up in it rather than each walking the element's children.
struct kXmlConfigurationSerializer::ChildIndex
{
    using Named = std::pair<std::string_view, kXmlItem>;

    ChildIndex(kXml document, kXmlItem element)
    {
        for (kXmlItem child = kXml_FirstChild(document, element); child != kNULL;
             child = kXml_NextSibling(document, child))
            children.push_back({kXml_ItemName(document, child), child});
        // The sort has to be stable: FindChild takes the first candidate that fits, so elements of
        // one name must stay in document order.
        std::stable_sort(children.begin(), children.end(), ByName);
    }

    // Looks at names alone, so a probe with a null item compares equal to every element of its
    // name.
    static bool ByName(const Named& first, const Named& second)
    {
        return first.first < second.first;
    }

    // The names are views of the text kXml_ItemName returned, not copies, so the index must not
    // outlive the document.
    std::vector<Named> children;
};

// The work of one Serialize call: the document being built and the nodes whose elements exist but
// are not filled yet. Nodes are borrowed from the tree by address.
struct kXmlConfigurationSerializer::WriteState
{
    Object<kXml> document;
    std::vector<std::pair<Node*, kXmlItem>> stack;
};

// The work of one DeSerialize call. Raw nodes take their own reference to the document, so it can
// outlive this state.
struct kXmlConfigurationSerializer::ParseState
{
    Object<kXml> document;
    std::vector<std::pair<Node*, kXmlItem>> stack;
    Object<kString> text; // attribute and element texts are read into it

    // Copies by length, not up to a NUL, so an embedded NUL reaches the text checks, and the
    // result survives the next read into the buffer.
    std::string Text() const
    {
        return std::string(kString_Chars(text.Get()), kString_Length(text.Get()));
    }
};

kXmlConfigurationSerializer::kXmlConfigurationSerializer(kAlloc allocator) : allocator(allocator)
{
}

std::vector<unsigned char> kXmlConfigurationSerializer::Serialize(RootContainer& root)
{
    WriteState state;
    kXmlItem rootElement = kNULL;

    Test(kXml_Construct(&state.document, allocator));
    Test(kXml_AddItem(state.document.Get(), kNULL, CheckedXmlName(root.Name()).c_str(), &rootElement));
    state.stack.push_back({&root, rootElement});
    while (!state.stack.empty())
    {
        // The pair is copied before it is popped, since the steps below push onto the same vector.
        auto [node, element] = state.stack.back();
        state.stack.pop_back();

        const unsigned kinds = KindsOf(*node);
        // The handler runs before anything of the node is written, so values it sets and children
        // it adds to the node still reach the document.
        CallIfSet(node->PreWriteHandler());
        WriteValue(state, *node, element);
        if (kinds & ContainerKind)
            WriteContainer(state, static_cast<ContainerBase&>(*node), element);
        if (kinds & RawKind)
            WriteRawNode(state, static_cast<RawNode&>(*node), element);
        node->SetSerialized();
    }

    Object<kString> text;
    Test(kString_Construct(&text, "", allocator));
    Test(kXml_ToString(state.document.Get(), text.Get()));
    const auto* chars = reinterpret_cast<const unsigned char*>(kString_Chars(text.Get()));
    // The result is a copy, because the string object is released on return.
    return std::vector<unsigned char>(chars, chars + kString_Length(text.Get()));
}

// There is no false result: a platform call that fails is raised through Test instead.
bool kXmlConfigurationSerializer::DeSerialize(RootContainer& root, const std::vector<unsigned char>& bytes)
{
    Profile::ProbeScope reading(Profile::xmlSerializer_deserialize);
    ParseState state;

    state.document = BuildkXml(std::string(bytes.begin(), bytes.end()), allocator);
    Test(kString_Construct(&state.text, "", allocator));
    // The root node is paired with the document's root element without comparing their names.
    state.stack.push_back({&root, kXml_Root(state.document.Get())});
    while (!state.stack.empty())
    {
        auto [node, element] = state.stack.back();
        state.stack.pop_back();

        const unsigned kinds = KindsOf(*node);
        node->SetIsRead(true);
        ParseValue(state, *node, element);
        // The dynamic test comes first: a node with both container bits must go to the reader that
        // can add and remove children.
        if (kinds & DynamicContainerKind)
            ParseDynamicContainer(state, static_cast<DynamicContainerBase&>(*node), element);
        else if (kinds & ContainerKind)
            ParseContainer(state, static_cast<ContainerBase&>(*node), element);
        else if (kinds & RawKind)
            ParseRawNode(state, static_cast<RawNode&>(*node), element);
        node->SetSerialized();
        // The handler runs after SetSerialized, so an attribute it assigns stays pending. A
        // container's children are only stacked at this point and have not been read yet.
        CallIfSet(node->PostReadHandler());
    }
    return true;
}

Object<kXml> kXmlConfigurationSerializer::BuildkXml(std::string text, kAlloc allocator)
{
    Object<kString> source;
    Object<kXml> document;

    Test(kString_Construct(&source, text.c_str(), kNULL));
    Test(kXml_Construct(&document, allocator));
    Test(kXml_FromString(document.Get(), source.Get()));
    return document;
}

// Finds the first element that can stand for the key, or kNULL. A key without an id takes the
// first element of its name. Otherwise an element is passed over only when its id reads as a
// number and differs: for id 2, an element with id 1 is skipped and the next one with id 2 is
// returned.
kXmlItem kXmlConfigurationSerializer::FindChild(kXml document, const ChildIndex& index, Key key)
{
    // The binary search relies on the order ChildIndex left; the null item is only a filler that
    // the comparison ignores.
    auto [first, last] = std::equal_range(index.children.begin(), index.children.end(),
                                          ChildIndex::Named{key.name, kNULL}, ChildIndex::ByName);
    for (auto candidate = first; candidate != last; ++candidate)
    {
        kXmlItem child = candidate->second;
        if (key.id == Key::NoId)
            return child;

        k64u readable = 0;
        if (kXml_Attr64u(document, child, key.idName.c_str(), &readable) != kOK)
            return child;

        k32s id = 0;
        // The first read only tells whether the attribute holds an unsigned number; the id
        // compared is this 32-bit one, and a failure to read it ends the whole read.
        Test(kXml_Attr32s(document, child, key.idName.c_str(), &id));
        if (id == key.id)
            return child;
    }
    return kNULL;
}

void kXmlConfigurationSerializer::ParseValue(ParseState& state, Node& node, kXmlItem element)
{
    kXml document = state.document.Get();

    for (Attribute* attribute : node.Attributes())
    {
        // Cleared first, so an attribute skipped below does not keep the mark of an earlier read.
        // Its value stays as it was.
        attribute->SetIsRead(false);
        if (attribute->WriteOnly() || !kXml_AttrExists(document, element, attribute->Name().c_str()))
            continue;
        Test(kXml_AttrString(document, element, attribute->Name().c_str(), state.text.Get()));
        attribute->Parse(state.Text());
        attribute->SetIsRead(true);
    }
    // The kind bit is what makes the static_cast valid; other nodes have no text of their own to
    // parse.
    if (KindsOf(node) & ValueKind)
    {
        Test(kXml_ItemString(document, element, state.text.Get()));
        static_cast<ValueBase&>(node).Parse(state.Text());
    }
}

void kXmlConfigurationSerializer::ParseContainer(ParseState& state, ContainerBase& container, kXmlItem element)
{
    const ChildIndex children(state.document.Get(), element);

    for (size_t index = 0; index < container.Count(); ++index)
    {
        Node& child = container.At(index);

        child.SetIsRead(false);
        kXmlItem childElement = FindChild(state.document.Get(), children, child.GetKey());
        // A write-only child, or one without an element, keeps its values. It is not stacked, so
        // nothing below it is visited and its whole subtree has to be marked here.
        if (child.WriteOnly() || childElement == kNULL)
            MarkNotRead(child);
        else
            state.stack.push_back({&child, childElement});
    }
}

// Works in two phases: it first matches children to elements and checks the outcome, then changes
// the container. With children P 1 and P 2 and elements P 2 and P 3, P 2 is matched and read in
// place, P 1 is removed and P 3 is created.
void kXmlConfigurationSerializer::ParseDynamicContainer(ParseState& state, DynamicContainerBase& container,
                                                        kXmlItem element)
{
    kXml document = state.document.Get();
    const std::string& idName = container.ChildIdName();
    std::vector<Entry> entries;
    {
        // The enclosing braces end this probe before the matching starts.
        Profile::ProbeScope readChildren(Profile::xmlSerializer_readChildren);
        for (kXmlItem child = kXml_FirstChild(document, element); child != kNULL;
             child = kXml_NextSibling(document, child))
        {
            // An element without the id attribute keeps NoId, so it can match only a child whose
            // key has NoId as well.
            Entry entry{child, Key(kXml_ItemName(document, child), Key::NoId, idName), {}};
            if (kXml_AttrExists(document, child, idName.c_str()))
            {
                k32s id = 0;
                Test(kXml_Attr32s(document, child, idName.c_str(), &id));
                entry.key.id = id;
            }
            entries.push_back(std::move(entry));
        }
    }

    // Entries by id, each list in document order, so every child finds the first entry of its key at once.
    std::unordered_map<int, std::vector<size_t>> byId;
    for (size_t index = 0; index < entries.size(); ++index)
        byId[entries[index].key.id].push_back(index);

    // Each entry serves one child at most: of two children with equal keys, the second takes the
    // next equal entry or is left unmatched.
    std::vector<bool> matched(entries.size(), false);
    std::vector<Key> unmatched;
    for (size_t index = 0; index < container.Count(); ++index)
    {
        Node& child = container.At(index);
        const Key key = child.GetKey();
        auto candidates = byId.find(key.id);
        auto entry = entries.end();
        if (candidates != byId.end())
        {
            for (size_t candidate : candidates->second)
            {
                // The list was chosen by id alone, so the full key still has to agree.
                if (!matched[candidate] && entries[candidate].key == key)
                {
                    entry = entries.begin() + static_cast<std::ptrdiff_t>(candidate);
                    break;
                }
            }
        }
        if (entry == entries.end())
        {
            // Only noted for now: removing the child here would change the container while the
            // loop walks it by position, and before the check below.
            unmatched.push_back(key);
            continue;
        }
        matched[static_cast<size_t>(entry - entries.begin())] = true;
        // The child is stacked by address and the container changes further down, so Remove and
        // Create must leave the other children where they are.
        state.stack.push_back({&child, entry->element});
    }

    // Nothing changes unless the container can take every element: names that are not XML names, ids out of
    // range or taken twice, more children than ids, or an attribute text XML cannot hold fail the read here,
    // the container as it was. Only the entries handed to Create need their other attributes.
    std::vector<Key> additions;
    for (size_t index = 0; index < entries.size(); ++index)
    {
        if (matched[index])
            continue;
        additions.push_back(entries[index].key);
        ReadOtherAttributes(state, entries[index], idName);
    }
    container.CheckChanges(unmatched, additions);

    // Removal follows the order of the keys, not that of the children in the container.
    std::sort(unmatched.begin(), unmatched.end());
    for (const Key& key : unmatched)
        container.Remove(key);

    for (size_t index = 0; index < entries.size(); ++index)
    {
        if (matched[index])
            continue;
        Entry& entry = entries[index];
        Profile::ProbeScope creating(Profile::xmlSerializer_create);
        // The attributes can be moved out because the entry is not used for them again; the new
        // node's registered attributes are read from its element when the pair is popped.
        Node& created = container.Create(entry.key.name, entry.key.id, std::move(entry.attributes));
        state.stack.push_back({&created, entry.element});
    }
}

void kXmlConfigurationSerializer::ParseRawNode(ParseState& state, RawNode& node, kXmlItem element)
{
    // Nothing is copied from the element: the node shares the document, which stays alive as a
    // whole for as long as the node holds this data.
    node.SetData(std::make_unique<XmlNodeData>(state.document, element));
}

void kXmlConfigurationSerializer::WriteValue(WriteState& state, Node& node, kXmlItem element)
{
    kXml document = state.document.Get();

    for (const Attribute* attribute : node.Attributes())
    {
        if (attribute->IsActive())
        {
            const std::string& name = CheckedXmlName(attribute->Name());
            // The text Format returns is a temporary that lives until the call ends, so its
            // characters must not be kept beyond it.
            Test(kXml_SetAttrText(document, element, name.c_str(), attribute->Format().c_str()));
        }
    }
    if (KindsOf(node) & ValueKind)
        Test(kXml_SetItemText(document, element, static_cast<ValueBase&>(node).Format().c_str()));
}

void kXmlConfigurationSerializer::WriteContainer(WriteState& state, ContainerBase& container, kXmlItem element)
{
    for (size_t index = 0; index < container.Count(); ++index)
    {
        Node& child = container.At(index);
        kXmlItem childElement = kNULL;

        // Every child gets its still empty element here, in container order. The stack then fills
        // the last one first, which leaves the order in the document as it is.
        Test(kXml_AddItem(state.document.Get(), element, CheckedXmlName(child.Name()).c_str(), &childElement));
        state.stack.push_back({&child, childElement});
    }
}

void kXmlConfigurationSerializer::WriteRawNode(WriteState& state, RawNode& node, kXmlItem element)
{
    // With no data, or data of another kind, the element stays as WriteValue left it.
    auto* data = dynamic_cast<XmlNodeData*>(node.Data());
    if (data == nullptr || data->GetXml().Get() == kNULL || data->GetItem() == kNULL)
        return;

    kXml document = state.document.Get();
    // The name is copied before the overwrite, which puts the stored item in this element's place.
    // Setting it again afterwards keeps the node's own name even when the stored item is called
    // something else.
    const std::string name = kXml_ItemName(document, element);
    Test(kXml_OverwriteItem(document, element, data->GetXml().Get(), data->GetItem()));
    Test(kXml_SetItemName(document, element, name.c_str()));
}
} // namespace Ro::Configuration
