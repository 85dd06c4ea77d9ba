// Children looked up by name through an index of the parent's element children, kept per thread for the
// parents it looked in last. A reader looks up a dozen children of one element in turn: each was found by a
// scan of the siblings before it, one comparison of names each; now the siblings are listed once, in order,
// and compared by their first eight bytes and their length before the rest of their names.
//
// The list of a parent holds its element children in document order as far as they were scanned, and the last
// child scanned, so that children appended since (by any document handle) are found by scanning on from it.
// Whatever else changes children (removal, insertion before another, renaming, a new parse, a document
// destroyed) moves the epoch on, which empties every thread's lists at their next use: a list never holds a node
// that may have been freed, nor a name that may have changed.
#include "Xml.h"
#include "XmlNameKey.h"
#include "XmlPerThread.h"

#include <new>
#include <unordered_map>
#include <vector>

using namespace BasisLib;

namespace
{
using Name = NameKey;

struct Entry
{
    Name name;
    kXmlItem element;
};

// A parent's element children in document order as far as they were scanned. Beyond `hashedFrom` entries the
// first child of each name is also kept by name, so that looking up each child of a wide element stays linear.
struct ChildList
{
    static constexpr kSize hashedFrom = 32;
    kXmlItem last = kNULL; // the last child scanned, of any kind; null before the first
    bool parentValid = false;
    std::vector<Entry> entries;
    std::unordered_map<Name, kXmlItem, NameKeyHash> firstOfName;

    void Reset(kXmlItem parent, bool document)
    {
        last = kNULL;
        entries.clear();
        firstOfName.clear();
        const pugi::xml_node_type type = Node(parent).type();
        parentValid = type == (document ? pugi::node_document : pugi::node_element);
    }

    // The first element child named so: among those listed, else among those not scanned yet.
    kXmlItem Find(kXmlItem parent, const Name& name)
    {
        if (!parentValid)
            return kNULL;
        if (entries.size() < hashedFrom)
        {
            for (const Entry& entry : entries)
            {
                if (entry.name == name)
                    return entry.element;
            }
        }
        else
        {
            const auto found = firstOfName.find(name);
            if (found != firstOfName.end())
                return found->second;
        }
        for (;;)
        {
            const pugi::xml_node next =
                last ? Node(last).next_sibling() : Node(parent).first_child();
            const kXmlItem child = Item(next);
            if (!child)
                return kNULL;
            if (next.type() != pugi::node_element)
            {
                last = child;
                continue;
            }
            // Listed before it counts as scanned, so that a list that could not grow stays whole.
            entries.push_back(Entry{Name(next.name(), false), child});
            if (entries.size() == hashedFrom)
            {
                for (const Entry& entry : entries)
                    firstOfName.emplace(entry.name, entry.element);
            }
            else if (entries.size() > hashedFrom)
                firstOfName.emplace(entries.back().name, child);
            last = child;
            if (entries.back().name == name)
                return child;
        }
    }
};

// The lists of the parents a thread looked in last, one place for each parent by its address: a parent takes
// the place of the one before it there.
struct ChildLists
{
    static constexpr kSize count = 64;
    kXmlItem parents[count] = {};
    k64u epochs[count] = {};
    ChildList lists[count];

    kXmlItem Find(kXmlItem parent, bool document, const Name& name)
    {
        const k64u now = ChildrenEpoch();
        // Nodes are a few dozen bytes apart: the bits above the lowest five tell neighbours apart.
        const kSize at = ((kSize)parent >> 5) % count;
        if (parents[at] != parent || epochs[at] != now)
        {
            lists[at].Reset(parent, document);
            parents[at] = parent;
            epochs[at] = now;
        }
        try
        {
            return lists[at].Find(parent, name);
        }
        catch (const std::bad_alloc&)
        {
            // A list that could not grow whole is not kept.
            parents[at] = kNULL;
            throw;
        }
    }
};

// The first element child of that name as the children stand, without a list: for a thread that has no room
// for one.
kXmlItem ScanChildren(kXmlItem parent, bool document, const Name& name)
{
    const pugi::xml_node node = Node(parent);
    if (node.type() != (document ? pugi::node_document : pugi::node_element))
        return kNULL;
    for (pugi::xml_node child = node.first_child(); Item(child); child = child.next_sibling())
    {
        if (child.type() == pugi::node_element && Name(child.name(), false) == name)
            return Item(child);
    }
    return kNULL;
}

kXmlItem FindChild(kXmlItem parent, bool document, const Name& name)
{
    ChildLists* lists = PerThread<ChildLists>::Get();
    try
    {
        if (lists)
            return lists->Find(parent, document, name);
    }
    catch (const std::bad_alloc&)
    {
    }
    return ScanChildren(parent, document, name);
}
} // namespace

namespace BasisLib
{
pugi::xml_node FindPath(kXml xml, kXmlItem item, const kChar* path)
{
    if (!path || !*path)
        return Node(kNULL);

    bool document = !item;
    kXmlItem at = document ? Item(Document(xml)) : item;
    for (const kChar* part = path; at; document = false)
    {
        const Name name(part, true);
        if (name.length == 0)
            return Node(kNULL);
        at = FindChild(at, document, name);
        if (!part[name.length])
            break;
        part += name.length + 1;
    }
    return Node(at);
}

void ChildrenChanged()
{
    childrenEpoch.fetch_add(1, std::memory_order_acq_rel);
}

void AttributesChanged()
{
    attributesEpoch.fetch_add(1, std::memory_order_acq_rel);
}
} // namespace BasisLib
