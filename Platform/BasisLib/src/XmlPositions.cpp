// Children and attributes by index. Callers walk them with `for (i < count) ...At(i)`: a walk from the first at
// every call made each such loop quadratic. Each thread now keeps, for every element (or document) it asked about,
// the item at the index it asked last and the last item it counted, so that the next index, the same one, and the
// count cost a step or two; any index is walked to from the nearest of the first item and those two, forwards or
// backwards. Children appended since are counted by walking on from the last one counted.
//
// What a thread keeps is used only while the epoch it was kept in stands (XmlPerThread.h): removing, inserting
// before another, renaming or freeing elements, and removing attributes, empty it at its next use, so it never
// holds an item that may have been freed.
#include "Xml.h"
#include "XmlPerThread.h"

#include <bit>
#include <new>
#include <unordered_map>

using namespace BasisLib;

namespace
{
// The element children of a node, one item at a time.
struct ElementSteps
{
    using Item = void*;
    static Item First(void* parent) { return BasisLib::Item(FirstElement(Node(parent))); }
    static Item Next(Item item) { return BasisLib::Item(NextElement(Node(item))); }
    static Item Previous(Item item)
    {
        pugi::xml_node node = Node(item).previous_sibling();
        while (BasisLib::Item(node) && !IsElement(node))
            node = node.previous_sibling();
        return BasisLib::Item(node);
    }
    static k64u Epoch() { return ChildrenEpoch(); }
};

// The attributes of an element.
struct AttributeSteps
{
    using Item = void*;
    static pugi::xml_attribute Attr(Item item) { return std::bit_cast<pugi::xml_attribute>(item); }
    static Item Of(pugi::xml_attribute attr) { return std::bit_cast<Item>(attr); }
    static Item First(void* element) { return Of(Node(element).first_attribute()); }
    static Item Next(Item item) { return Of(Attr(item).next_attribute()); }
    static Item Previous(Item item) { return Of(Attr(item).previous_attribute()); }
    static k64u Epoch() { return AttributesEpoch(); }
};

// What a thread knows of the items of one parent: the item at `index`, and `counted` items up to `last`.
struct Position
{
    void* at = nullptr; // null before the first use
    kSize index = 0;
    void* last = nullptr; // null before anything was counted
    kSize counted = 0;
};

// The positions of every parent a thread asked about in an epoch. After `limit` parents they are all let go (so a
// thread that walks many documents keeps a bounded table), which costs a walk from the first item at the next use of
// each: at most once per `limit` parents asked about.
template <class Steps>
class Positions
{
public:
    // The item at the index; null past the end.
    void* At(void* parent, kSize index)
    {
        Position* position = Of(parent);
        if (!position)
            return Walk(Steps::First(parent), index, 0);

        // Walked to from the nearest known item: the first (at 0), the one at `index`, the last counted.
        void* from = Steps::First(parent);
        kSize fromIndex = 0;
        const auto nearer = [&](void* item, kSize itemIndex) {
            if (item && Distance(itemIndex, index) < Distance(fromIndex, index))
                from = item, fromIndex = itemIndex;
        };
        nearer(position->at, position->index);
        nearer(position->last, position->counted - 1);
        void* item = Walk(from, index, fromIndex);
        if (!item)
            return nullptr;
        position->at = item;
        position->index = index;
        if (index >= position->counted)
        {
            position->last = item;
            position->counted = index + 1;
        }
        return item;
    }

    kSize Count(void* parent)
    {
        Position* position = Of(parent);
        Position scratch;
        if (!position)
            position = &scratch;
        void* item = position->last ? Steps::Next(position->last) : Steps::First(parent);
        for (; item; item = Steps::Next(item))
        {
            position->last = item;
            ++position->counted;
        }
        return position->counted;
    }

private:
    static constexpr kSize limit = 1 << 14;

    static kSize Distance(kSize a, kSize b)
    {
        return a > b ? a - b : b - a;
    }

    static void* Walk(void* item, kSize index, kSize from)
    {
        for (; item && from < index; ++from)
            item = Steps::Next(item);
        for (; item && from > index; --from)
            item = Steps::Previous(item);
        return item;
    }

    // The parent's position, made when asked first; null when there is no room for one.
    Position* Of(void* parent)
    {
        const k64u now = Steps::Epoch();
        if (now != epoch || byParent.size() >= limit)
        {
            byParent.clear();
            recent = nullptr;
            epoch = now;
        }
        if (recent && recentParent == parent)
            return recent;
        try
        {
            recent = &byParent[parent];
            recentParent = parent;
            return recent;
        }
        catch (const std::bad_alloc&)
        {
            recent = nullptr;
            return nullptr;
        }
    }

    k64u epoch = 0;
    // The parent asked about last, found without a lookup.
    void* recentParent = nullptr;
    Position* recent = nullptr;
    std::unordered_map<void*, Position> byParent;
};

struct ThreadPositions
{
    Positions<ElementSteps> children;
    Positions<AttributeSteps> attributes;
};

// The positions of the thread, or of this call only when the thread has no room for its own.
template <class Use>
auto WithPositions(Use use)
{
    ThreadPositions* positions = PerThread<ThreadPositions>::Get();
    if (positions)
        return use(*positions);
    ThreadPositions once;
    return use(once);
}
} // namespace

kSize kXml_ChildCount(kXml xml, kXmlItem item)
{
    const pugi::xml_node parent = ElementOrDocument(xml, item);
    if (!parent)
        return 0;
    return WithPositions([&](ThreadPositions& positions) { return positions.children.Count(Item(parent)); });
}

kXmlItem kXml_ChildAt(kXml xml, kXmlItem item, kSize index)
{
    const pugi::xml_node parent = ElementOrDocument(xml, item);
    if (!parent)
        return kNULL;
    return WithPositions([&](ThreadPositions& positions) { return positions.children.At(Item(parent), index); });
}

kSize kXml_AttrCount(kXml, kXmlItem item)
{
    const pugi::xml_node element = Element(item);
    if (!element)
        return 0;
    return WithPositions([&](ThreadPositions& positions) { return positions.attributes.Count(item); });
}

namespace
{
pugi::xml_attribute AttrAt(kXmlItem item, kSize index)
{
    if (!Element(item))
        return pugi::xml_attribute();
    void* attr = WithPositions([&](ThreadPositions& positions) { return positions.attributes.At(item, index); });
    return AttributeSteps::Attr(attr);
}
} // namespace

const kChar* kXml_AttrNameAt(kXml, kXmlItem item, kSize index)
{
    const pugi::xml_attribute attr = AttrAt(item, index);
    return Exists(attr) ? attr.name() : kNULL;
}

kStatus kXml_AttrTextAt(kXml, kXmlItem item, kSize index, kChar* text, kSize capacity)
{
    const pugi::xml_attribute attr = AttrAt(item, index);
    return Exists(attr) ? CopyText(attr.value(), text, capacity) : kERROR_NOT_FOUND;
}

kStatus kXml_AttrStringAt(kXml, kXmlItem item, kSize index, kString text)
{
    const pugi::xml_attribute attr = AttrAt(item, index);
    return Exists(attr) ? kString_Set(text, attr.value()) : kERROR_NOT_FOUND;
}
