// Configuration elements in XML, optional readers and the merge of what a writer did not produce.
#include <RoRer/RoConfig.h>

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

namespace
{
// The XML operations and the unset system value of each configuration element record.
template <class Element>
struct Range;

template <>
struct Range<RoElement64f>
{
    typedef k64f Value;
    static constexpr Value unset = RO_ELEMENT_64F_UNSET;
    static kStatus SetItem(kXml xml, kXmlItem item, Value v) { return kXml_SetItem64f(xml, item, v); }
    static kStatus SetAttr(kXml xml, kXmlItem item, const kChar* n, Value v) { return kXml_SetAttr64f(xml, item, n, v); }
    static kStatus Item(kXml xml, kXmlItem item, Value* v) { return kXml_Item64f(xml, item, v); }
    static kStatus Attr(kXml xml, kXmlItem item, const kChar* n, Value* v) { return kXml_Attr64f(xml, item, n, v); }
};

template <>
struct Range<RoElement32u>
{
    typedef k32u Value;
    static constexpr Value unset = RO_ELEMENT_32U_UNSET;
    static kStatus SetItem(kXml xml, kXmlItem item, Value v) { return kXml_SetItem32u(xml, item, v); }
    static kStatus SetAttr(kXml xml, kXmlItem item, const kChar* n, Value v) { return kXml_SetAttr32u(xml, item, n, v); }
    static kStatus Item(kXml xml, kXmlItem item, Value* v) { return kXml_Item32u(xml, item, v); }
    static kStatus Attr(kXml xml, kXmlItem item, const kChar* n, Value* v) { return kXml_Attr32u(xml, item, n, v); }
};

template <class Element>
kStatus WriteRange(kXml xml, kXmlItem item, const kChar* elementName, const Element& element)
{
    typedef Range<Element> R;
    kXmlItem child = kNULL;

    kCheck(kXml_AddItem(xml, item, elementName, &child));
    kCheck(R::SetItem(xml, child, element.value));
    kCheck(R::SetAttr(xml, child, "min", element.min));
    kCheck(R::SetAttr(xml, child, "max", element.max));

    // A NaN system value is not the unset value, so it is written.
    if (element.systemValue != R::unset)
        kCheck(R::SetAttr(xml, child, "value", element.systemValue));

    return kOK;
}

template <class Element>
kStatus ReadRange(kXml xml, kXmlItem item, const kChar* elementName, Element* element)
{
    typedef Range<Element> R;
    const kXmlItem child = kXml_Child(xml, item, elementName);

    if (child != kNULL)
    {
        kCheck(R::Item(xml, child, &element->value));
        kCheck(R::Attr(xml, child, "min", &element->min));
        kCheck(R::Attr(xml, child, "max", &element->max));
    }

    if (child != kNULL && kXml_AttrExists(xml, child, "value"))
        kCheck(R::Attr(xml, child, "value", &element->systemValue));
    else
        element->systemValue = R::unset;

    return kOK;
}

template <class Element>
kStatus ReadRangeOptional(kXml xml, kXmlItem item, const kChar* elementName, Element* element)
{
    return kXml_ChildExists(xml, item, elementName) ? ReadRange(xml, item, elementName, element) : kOK;
}

template <class T>
kStatus ReadOptional(kXml xml, kXmlItem item, const kChar* name, T defaultVal, T* value,
                     kStatus (*readChild)(kXml, kXmlItem, const kChar*, T*))
{
    if (kXml_ChildExists(xml, item, name))
        return readChild(xml, item, name, value);

    *value = defaultVal;
    return kOK;
}

// Attributes of the source that the destination lacks. Values are read whole into a string, so a long
// one is copied unchanged rather than cut to a fixed buffer.
kStatus MergeAttributes(kXml srcXml, kXmlItem srcItem, kXml dstXml, kXmlItem dstItem)
{
    kString value = kNULL;
    kStatus status = kString_Construct(&value, kNULL, kNULL);

    for (kSize i = 0; kSuccess(status) && i < kXml_AttrCount(srcXml, srcItem); ++i)
    {
        const kChar* name = kXml_AttrNameAt(srcXml, srcItem, i);

        if (kXml_AttrExists(dstXml, dstItem, name))
            continue;

        status = kXml_AttrString(srcXml, srcItem, name, value);
        if (kSuccess(status))
            status = kXml_SetAttrText(dstXml, dstItem, name, kString_Chars(value));
    }

    kObject_Destroy(value);
    return status;
}

// A child of either side under merge: the destination's come first (order 0), the source's in their order.
struct MergeChild
{
    std::string_view name;
    kSize order;
    kXmlItem source;
};

// Children of the source whose name no child of the destination has, copied whole in source order; of
// several source children of one name only the first. Sorting the names of both sides once keeps the merge
// n log n in the number of children; the names are views of the elements' own names, which the merge
// neither renames nor removes.
kStatus MergeChildren(kXml srcXml, kXmlItem srcItem, kXml dstXml, kXmlItem dstItem)
{
    std::vector<MergeChild> children;
    try
    {
        for (kXmlItem child = kXml_FirstChild(dstXml, dstItem); child != kNULL; child = kXml_NextSibling(dstXml, child))
            children.push_back({kXml_ItemName(dstXml, child), 0, kNULL});
        kSize order = 0;
        for (kXmlItem child = kXml_FirstChild(srcXml, srcItem); child != kNULL; child = kXml_NextSibling(srcXml, child))
            children.push_back({kXml_ItemName(srcXml, child), ++order, child});
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }

    const auto byNameThenOrder = [](const MergeChild& a, const MergeChild& b) {
        return a.name != b.name ? a.name < b.name : a.order < b.order;
    };
    std::sort(children.begin(), children.end(), byNameThenOrder);
    // The first of each name, kept when it is the source's, moves to the front; then back into source order.
    auto copies = children.begin();
    for (auto first = children.begin(); first != children.end();)
    {
        auto next = std::find_if(first, children.end(), [&](const MergeChild& c) { return c.name != first->name; });
        if (first->source)
            *copies++ = *first;
        first = next;
    }
    std::sort(children.begin(), copies, [](const MergeChild& a, const MergeChild& b) { return a.order < b.order; });

    for (auto copy = children.begin(); copy != copies; ++copy)
        kCheck(kXml_CopyItem(dstXml, dstItem, kNULL, srcXml, copy->source, kNULL));
    return kOK;
}
} // namespace

kStatus RoConfig_WriteRangeElement64f(kXml xml, kXmlItem item, const kChar* elementName, RoElement64f element)
{
    return WriteRange(xml, item, elementName, element);
}

kStatus RoConfig_WriteRangeElement32u(kXml xml, kXmlItem item, const kChar* elementName, RoElement32u element)
{
    return WriteRange(xml, item, elementName, element);
}

kStatus RoConfig_ReadRangeElement64f(kXml xml, kXmlItem item, const kChar* elementName, RoElement64f* element)
{
    return ReadRange(xml, item, elementName, element);
}

kStatus RoConfig_ReadRangeElement32u(kXml xml, kXmlItem item, const kChar* elementName, RoElement32u* element)
{
    return ReadRange(xml, item, elementName, element);
}

kStatus RoConfig_ReadRangeElement64fOptional(kXml xml, kXmlItem item, const kChar* elementName,
                                             RoElement64f* element)
{
    return ReadRangeOptional(xml, item, elementName, element);
}

kStatus RoConfig_ReadRangeElement32uOptional(kXml xml, kXmlItem item, const kChar* elementName,
                                             RoElement32u* element)
{
    return ReadRangeOptional(xml, item, elementName, element);
}

#define xRO_CONFIG_READ_OPTIONAL(NAME, TYPE)                                                                       \
    kStatus RoConfig_Read##NAME##Optional(kXml xml, kXmlItem item, const kChar* name, TYPE defaultVal, TYPE* value) \
    {                                                                                                              \
        return ReadOptional<TYPE>(xml, item, name, defaultVal, value, kXml_Child##NAME);                           \
    }

xRO_CONFIG_READ_OPTIONAL(16s, k16s)
xRO_CONFIG_READ_OPTIONAL(16u, k16u)
xRO_CONFIG_READ_OPTIONAL(32s, k32s)
xRO_CONFIG_READ_OPTIONAL(32u, k32u)
xRO_CONFIG_READ_OPTIONAL(32f, k32f)
xRO_CONFIG_READ_OPTIONAL(64s, k64s)
xRO_CONFIG_READ_OPTIONAL(64u, k64u)
xRO_CONFIG_READ_OPTIONAL(64f, k64f)
xRO_CONFIG_READ_OPTIONAL(Size, kSize)
xRO_CONFIG_READ_OPTIONAL(Bool, kBool)

kStatus RoConfig_ReadStringOptional(kXml xml, kXmlItem item, const kChar* name, const kChar* defaultVal,
                                    kString value)
{
    if (kXml_ChildExists(xml, item, name))
        return kXml_ChildString(xml, item, name, value);

    return kString_Set(value, defaultVal);
}

kStatus RoConfig_ReadAttrBoolOptional(kXml xml, kXmlItem item, const kChar* name, kBool defaultVal, kBool* value)
{
    if (kXml_AttrExists(xml, item, name))
        return kXml_AttrBool(xml, item, name, value);

    *value = defaultVal;
    return kOK;
}

kStatus RoConfig_ReadChildOptional(kXml xml, kXmlItem item, const kChar* name, kObject object, RoReadFunction func)
{
    if (kXml_ChildExists(xml, item, name))
        return func(object, xml, kXml_Child(xml, item, name));

    return kOK;
}

kStatus RoUtils_XmlMerge(kXml srcXml, kXmlItem srcItem, kXml dstXml, kXmlItem dstItem)
{
    if (srcXml == kNULL || srcItem == kNULL || dstItem == kNULL)
        return kOK;

    kCheck(MergeAttributes(srcXml, srcItem, dstXml, dstItem));
    return MergeChildren(srcXml, srcItem, dstXml, dstItem);
}
