// Children looked up by name through an index of the parent's element children, kept per thread for the
// parents it looked in last. A reader looks up a dozen children of one element in turn: each was found by a
// scan of the siblings before it, one comparison of names each; now the siblings are listed once, in order,
// and compared by their first character before their names.
//
// The list of a parent holds its element children in document order as far as they were scanned, and the last
// child scanned, so that children appended since (by any document handle) are found by scanning on from it.
// Whatever else changes children (removal, insertion before another, renaming, a new parse, a document
// destroyed) moves the epoch on, which empties every thread's lists at their next use: a list never holds a node
// that may have been freed, nor a name that may have changed.
#include "Xml.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <pthread.h>
#include <vector>

namespace
{
std::atomic<k64u> epoch{1};

// A name's first eight bytes, zero after its end, and whether it goes on: names of at most eight bytes are equal
// when these are; longer ones compare their rest.
struct NamePrefix
{
    k64u bytes = 0;
    bool longer = false;

    explicit NamePrefix(const kChar* name)
    {
        kSize i = 0;
        for (; i < 8 && name[i]; ++i)
            bytes |= (k64u)(unsigned char)name[i] << (8 * i);
        longer = i == 8 && name[8];
    }

    bool Names(const NamePrefix& other, const kChar* name, const kChar* otherName) const
    {
        return bytes == other.bytes && longer == other.longer &&
               (!longer || std::strcmp(name + 8, otherName + 8) == 0);
    }
};

struct Entry
{
    NamePrefix prefix;
    const kChar* name;
    kXmlItem element;
};

// A parent's element children in document order as far as they were scanned.
struct ChildList
{
    kXmlItem last = kNULL; // the last child scanned, of any kind; null before the first
    std::vector<Entry> entries;

    void Reset()
    {
        last = kNULL;
        entries.clear();
    }

    // The first element child named so: among those listed, else among those not scanned yet.
    kXmlItem Find(kXmlItem parent, const kChar* name)
    {
        const NamePrefix prefix(name);
        for (const Entry& entry : entries)
        {
            if (prefix.Names(entry.prefix, name, entry.name))
                return entry.element;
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
            const kChar* childName = next.name();
            entries.push_back(Entry{NamePrefix(childName), childName, child});
            last = child;
            if (prefix.Names(entries.back().prefix, name, childName))
                return child;
        }
    }
};

// The lists of the parents a thread looked in last; the least recently used one is taken for another parent.
struct ChildLists
{
    static constexpr kSize count = 16;
    kXmlItem parents[count] = {};
    k64u epochs[count] = {};
    k64u used[count] = {};
    ChildList lists[count];
    kSize recent = 0;
    k64u uses = 0;

    kXmlItem Find(kXmlItem parent, const kChar* name)
    {
        const k64u now = epoch.load(std::memory_order_acquire);
        kSize at = recent;
        if (parents[at] != parent || epochs[at] != now)
        {
            at = 0;
            while (at < count && (parents[at] != parent || epochs[at] != now))
                ++at;
            if (at == count)
            {
                at = (kSize)(std::min_element(used, used + count) - used);
                parents[at] = parent;
                epochs[at] = now;
                lists[at].Reset();
            }
            recent = at;
        }
        used[at] = ++uses;
        return lists[at].Find(parent, name);
    }
};

// The thread's lists, made at its first lookup and freed when it ends. Reached through a plain pointer, which
// costs one thread-local access a lookup (an object with a constructor would cost a guard besides).
thread_local ChildLists* threadLists = nullptr;
pthread_key_t listsKey;
pthread_once_t listsKeyOnce = PTHREAD_ONCE_INIT;

void FreeThreadLists(void* lists)
{
    delete (ChildLists*)lists;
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
    threadLists = lists;
    return lists;
}
} // namespace

namespace BasisLib
{
pugi::xml_node FirstNamedChild(pugi::xml_node parent, const kChar* name)
{
    const kXmlItem item = Item(parent);
    if (!item)
        return parent;
    // Without room for a list, the children are scanned as they stand.
    ChildLists* lists = ThreadLists();
    try
    {
        if (lists)
            return Node(lists->Find(item, name));
    }
    catch (const std::bad_alloc&)
    {
    }
    pugi::xml_node child = parent.child(name);
    while (Item(child) && child.type() != pugi::node_element)
        child = child.next_sibling(name);
    return child;
}

void ChildrenChanged()
{
    epoch.fetch_add(1, std::memory_order_acq_rel);
}
} // namespace BasisLib
