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

#include <atomic>
#include <mutex>
#include <bit>
#include <cstring>
#include <new>
#include <pthread.h>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
std::atomic<k64u> epoch{1};

// A name (a part of a path, which need not end there): its first eight bytes, zero after its end, and its
// length. Names of at most eight bytes are equal when these are; longer ones compare their rest.
struct Name
{
    const kChar* chars;
    kSize length = 0;
    k64u prefix = 0;

    // The name up to its end or to a path separator, when `path`.
    Name(const kChar* name, bool path) : chars(name), length(path ? std::strcspn(name, "/\\") : std::strlen(name))
    {
        if (length >= 8)
            std::memcpy(&prefix, name, 8);
        else if (length >= 4)
        {
            // Its first four bytes and its last four, which overlap on the same bytes at the same places (bytes
            // read in memory order, first byte lowest).
            static_assert(std::endian::native == std::endian::little);
            k32u first = 0, last = 0;
            std::memcpy(&first, name, 4);
            std::memcpy(&last, name + length - 4, 4);
            prefix = first | (k64u)last << (8 * (length - 4));
        }
        else if (length > 0)
            prefix = Byte(name, 0) | Byte(name, length / 2) | Byte(name, length - 1);
    }

    // The byte at that place of the name, at its place in a prefix.
    static k64u Byte(const kChar* name, kSize at) { return (k64u)(unsigned char)name[at] << (8 * at); }

    bool operator==(const Name& other) const
    {
        return prefix == other.prefix && length == other.length &&
               (length <= 8 || std::memcmp(chars + 8, other.chars + 8, length - 8) == 0);
    }
};

struct NameHash
{
    kSize operator()(const Name& name) const
    {
        kSize hash = std::hash<k64u>()(name.prefix) ^ name.length;
        if (name.length > 8)
            hash ^= std::hash<std::string_view>()(std::string_view(name.chars + 8, name.length - 8)) * 31;
        return hash;
    }
};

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
    std::unordered_map<Name, kXmlItem, NameHash> firstOfName;

    void Reset(kXmlItem parent, bool document)
    {
        last = kNULL;
        entries.clear();
        firstOfName.clear();
        const pugi::xml_node_type type = BasisLib::Node(parent).type();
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
                last ? BasisLib::Node(last).next_sibling() : BasisLib::Node(parent).first_child();
            const kXmlItem child = BasisLib::Item(next);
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
    ChildLists* previous = nullptr; // the neighbours in the list of every thread's lists
    ChildLists* next = nullptr;
    kXmlItem parents[count] = {};
    k64u epochs[count] = {};
    ChildList lists[count];

    kXmlItem Find(kXmlItem parent, bool document, const Name& name)
    {
        const k64u now = epoch.load(std::memory_order_acquire);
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

// The thread's lists, made at its first lookup and freed when it ends. Reached through a plain pointer in the
// static thread-local block (eight bytes, which the loader keeps room for even when the library is loaded late):
// one load a lookup, where a dynamic access costs a call and an object with a constructor a guard besides.
// Every thread's lists are also linked from `allLists`, so that those of a thread still running when the
// process exits stay reachable (a leak checker does not see into the thread-local block of a library loaded
// late).
[[gnu::tls_model("initial-exec")]] thread_local ChildLists* threadLists = nullptr;
pthread_key_t listsKey;
pthread_once_t listsKeyOnce = PTHREAD_ONCE_INIT;
std::mutex allListsLock;
ChildLists* allLists = nullptr;

void FreeThreadLists(void* item)
{
    ChildLists* lists = (ChildLists*)item;
    {
        std::lock_guard<std::mutex> hold(allListsLock);
        (lists->previous ? lists->previous->next : allLists) = lists->next;
        if (lists->next)
            lists->next->previous = lists->previous;
    }
    delete lists;
    threadLists = nullptr;
}

ChildLists* ThreadLists()
{
    ChildLists* lists = threadLists;
    if (lists)
        return lists;
    if (pthread_once(&listsKeyOnce, [] { pthread_key_create(&listsKey, FreeThreadLists); }) != 0)
        return nullptr;
    lists = new (std::nothrow) ChildLists();
    if (lists && pthread_setspecific(listsKey, lists) != 0)
    {
        delete lists;
        lists = nullptr;
    }
    if (lists)
    {
        std::lock_guard<std::mutex> hold(allListsLock);
        lists->next = allLists;
        if (allLists)
            allLists->previous = lists;
        allLists = lists;
    }
    threadLists = lists;
    return lists;
}

// The first element child of that name as the children stand, without a list: for a thread that has no room
// for one.
kXmlItem ScanChildren(kXmlItem parent, bool document, const Name& name)
{
    const pugi::xml_node node = BasisLib::Node(parent);
    if (node.type() != (document ? pugi::node_document : pugi::node_element))
        return kNULL;
    for (pugi::xml_node child = node.first_child(); BasisLib::Item(child); child = child.next_sibling())
    {
        if (child.type() == pugi::node_element && Name(child.name(), false) == name)
            return BasisLib::Item(child);
    }
    return kNULL;
}

kXmlItem FindChild(kXmlItem parent, bool document, const Name& name)
{
    ChildLists* lists = ThreadLists();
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
    epoch.fetch_add(1, std::memory_order_acq_rel);
}
} // namespace BasisLib
