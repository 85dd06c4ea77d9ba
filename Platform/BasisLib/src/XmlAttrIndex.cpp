// Attributes looked up by name. Most elements have a few, found by a scan. Callers also look attributes up by name
// inside a loop over an element's attributes (a merge asks the new element whether it has each attribute of the one
// read, and reads the value by name), which a scan makes quadratic in a wide element. So an element with more than
// `scanned` attributes is indexed by the thread: the first attribute of each name, as far as the attributes were
// walked, and a name not met yet is looked for by walking on from the last one indexed (attributes appended since
// are met so). A few elements are kept indexed at once, those looked in last; a lookup in one of them goes to its
// index at once.
//
// An index is used only while the epoch it was made in stands (XmlPerThread.h): removing attributes, and whatever
// may free an element, empty it at its next use.
#include "Xml.h"
#include "XmlNameKey.h"
#include "XmlPerThread.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

using namespace BasisLib;

namespace
{
// Attributes scanned before an index is made.
constexpr kSize scanned = 16;

// The first attribute of each name among those added, in a table of open addressing kept at most half full: each
// place holds the first eight bytes of the name (as NameKey makes them) beside the attribute, so that a lookup
// reads one or two places of one array, and the name itself once.
class FirstOfName
{
public:
    void Clear()
    {
        slots.clear();
        used = 0;
    }

    // Room for that many names without growing.
    void Reserve(kSize count)
    {
        if (2 * count > slots.size())
            Resize(std::bit_ceil(std::max<kSize>(64, 2 * count)));
    }

    pugi::xml_attribute Find(const NameKey& name) const
    {
        if (slots.empty())
            return pugi::xml_attribute();
        for (kSize at = Start(name);; at = (at + 1) & Mask())
        {
            const Slot& slot = slots[at];
            if (!Exists(slot.attr) || (slot.prefix == name.prefix && Is(slot.attr, name)))
                return slot.attr;
        }
    }

    // Adds the attribute unless one of its name is there.
    void Add(const NameKey& name, pugi::xml_attribute attr)
    {
        if (2 * (used + 1) > slots.size())
            Resize(std::max<kSize>(64, 2 * slots.size()));
        kSize at = Start(name);
        for (; Exists(slots[at].attr); at = (at + 1) & Mask())
        {
            if (slots[at].prefix == name.prefix && Is(slots[at].attr, name))
                return;
        }
        slots[at] = Slot{name.prefix, attr};
        ++used;
    }

private:
    struct Slot
    {
        k64u prefix = 0;
        pugi::xml_attribute attr;
    };

    static bool Is(pugi::xml_attribute attr, const NameKey& name)
    {
        const kChar* chars = attr.name();
        return std::strncmp(chars, name.chars, name.length) == 0 && chars[name.length] == 0;
    }

    kSize Mask() const
    {
        return slots.size() - 1;
    }

    // The place to look first: the high bits of the name's hash spread by a multiplication (its low bits are those
    // of the name's first bytes).
    kSize Start(const NameKey& name) const
    {
        return (kSize)(((k64u)NameKeyHash()(name) * 0x9E3779B97F4A7C15ull) >> shift);
    }

    // `size` a power of two.
    void Resize(kSize size)
    {
        std::vector<Slot> old(size);
        old.swap(slots);
        shift = 64 - (unsigned)std::countr_zero(size);
        used = 0;
        for (const Slot& slot : old)
        {
            if (Exists(slot.attr))
                Add(NameKey(slot.attr.name(), false), slot.attr);
        }
    }

    std::vector<Slot> slots;
    unsigned shift = 64;
    kSize used = 0;
};

struct AttrIndex
{
    void* element = nullptr;
    k64u epoch = 0;
    k64u used = 0;            // when it was used last, by the thread's count of uses
    pugi::xml_attribute last; // the last attribute indexed; empty before the first
    FirstOfName firstOfName;

    void Reset(void* of, k64u now)
    {
        element = of;
        epoch = now;
        last = pugi::xml_attribute();
        firstOfName.Clear();
    }

    pugi::xml_attribute Find(const NameKey& name)
    {
        const pugi::xml_attribute found = firstOfName.Find(name);
        if (Exists(found))
            return found;
        if (!Exists(last))
        {
            // Room for every attribute at once: one array, never copied while it is filled.
            kSize count = 0;
            for (pugi::xml_attribute attr = Node(element).first_attribute(); Exists(attr); attr = attr.next_attribute())
                ++count;
            firstOfName.Reserve(count);
        }
        for (;;)
        {
            const pugi::xml_attribute next = Exists(last) ? last.next_attribute() : Node(element).first_attribute();
            if (!Exists(next))
                return next;
            // Indexed before it counts as walked, so that an index that could not grow stays whole.
            const NameKey key(next.name(), false);
            firstOfName.Add(key, next);
            last = next;
            if (key == name)
                return next;
        }
    }
};

// The indexes of the elements a thread looked in last.
class AttrIndexes
{
public:
    // The element's index when it is kept; null otherwise.
    AttrIndex* Kept(void* element)
    {
        const k64u now = AttributesEpoch();
        for (AttrIndex& index : indexes)
        {
            if (index.element == element && index.epoch == now)
            {
                index.used = ++uses;
                return &index;
            }
        }
        return nullptr;
    }

    // A new index of the element, in the place of the one used longest ago.
    AttrIndex& Make(void* element)
    {
        AttrIndex* oldest = &indexes[0];
        for (AttrIndex& index : indexes)
        {
            if (index.used < oldest->used)
                oldest = &index;
        }
        oldest->Reset(element, AttributesEpoch());
        oldest->used = ++uses;
        return *oldest;
    }

private:
    static constexpr kSize count = 4;
    AttrIndex indexes[count];
    k64u uses = 0;
};

// The lookup in the index; an index that could not grow whole is not kept, and the caller scans.
bool FindIndexed(AttrIndex& index, const NameKey& name, pugi::xml_attribute& found)
{
    try
    {
        found = index.Find(name);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        index.Reset(nullptr, 0);
        return false;
    }
}
} // namespace

namespace BasisLib
{
pugi::xml_attribute FindAttr(pugi::xml_node element, const kChar* name)
{
    pugi::xml_attribute found;
    if (!name)
        return found;
    AttrIndexes* indexes = PerThread<AttrIndexes>::Get();
    void* const key = std::bit_cast<void*>(element);
    AttrIndex* index = indexes ? indexes->Kept(key) : nullptr;
    if (index && FindIndexed(*index, NameKey(name, false), found))
        return found;

    pugi::xml_attribute attr = element.first_attribute();
    for (kSize i = 0; Exists(attr); ++i, attr = attr.next_attribute())
    {
        if (std::strcmp(attr.name(), name) == 0)
            return attr;
        if (i + 1 == scanned && indexes && attr.next_attribute() &&
            FindIndexed(indexes->Make(key), NameKey(name, false), found))
            return found;
    }
    return attr;
}
} // namespace BasisLib
