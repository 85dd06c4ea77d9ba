// Configuration elements in XML, optional readers and the merge of what a writer did not produce.
#include <RoRer/RoConfig.h>

#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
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

// The child is looked up once and read where it was found.
template <class T>
kStatus ReadOptional(kXml xml, kXmlItem item, const kChar* name, T defaultVal, T* value,
                     kStatus (*readItem)(kXml, kXmlItem, T*))
{
    const kXmlItem child = kXml_Child(xml, item, name);

    if (child)
        return readItem(xml, child, value);

    *value = defaultVal;
    return kOK;
}

// Whether the destination has an attribute of a name, asked in the source's order. A writer mostly writes the
// attributes it read, in their order, so the attribute expected next is compared first; a name that is not there
// is looked up (a name copied already, which the source repeats, is found so too).
class PresentAttributes
{
public:
    PresentAttributes(kXml xml, kXmlItem item) : xml_(xml), item_(item), count_(kXml_AttrCount(xml, item)) {}

    bool Has(const kChar* name)
    {
        if (inOrder_ && next_ < count_ && strcmp(kXml_AttrNameAt(xml_, item_, next_), name) == 0)
        {
            ++next_;
            return true;
        }
        inOrder_ = false;
        return kXml_AttrExists(xml_, item_, name);
    }

private:
    kXml xml_;
    kXmlItem item_;
    kSize count_;
    kSize next_ = 0;
    bool inOrder_ = true;
};

// Attributes of the source that the destination lacks, in source order; of a name the source repeats, the
// first. Values are read at their position, whole into a string, so a long one is copied unchanged rather than cut
// to a fixed buffer; the string is made when the first one is copied (mostly none is: the writers write the
// attributes they read).
kStatus MergeAttributes(kXml srcXml, kXmlItem srcItem, kXml dstXml, kXmlItem dstItem)
{
    const kSize count = kXml_AttrCount(srcXml, srcItem);
    PresentAttributes present(dstXml, dstItem);
    kString value = kNULL;
    kStatus status = kOK;

    for (kSize i = 0; kSuccess(status) && i < count; ++i)
    {
        const kChar* name = kXml_AttrNameAt(srcXml, srcItem, i);

        if (present.Has(name))
            continue;
        if (!value)
            status = kString_Construct(&value, kNULL, kNULL);
        if (kSuccess(status))
            status = kXml_AttrStringAt(srcXml, srcItem, i, value);
        if (kSuccess(status))
            status = kXml_SetAttrText(dstXml, dstItem, name, kString_Chars(value));
    }

    kObject_Destroy(value);
    return status;
}

// Whether the destination had a child of a name before the merge. A writer mostly writes the children in the
// order they were read, so the child expected next is compared first; at the first source child that is not
// there, the destination's children are listed by name once, each with the first child of its name (after which
// the one expected next is its next sibling).
class WrittenChildren
{
public:
    WrittenChildren(kXml xml, kXmlItem item) : xml_(xml), item_(item), expected_(kXml_FirstChild(xml, item)) {}

    bool Has(const kChar* name)
    {
        kXmlItem present = kNULL;

        if (expected_ && strcmp(kXml_ItemName(xml_, expected_), name) == 0)
            present = expected_;
        else
        {
            if (!listed_)
                List();
            const auto found = firstOfName_.find(name);
            present = found != firstOfName_.end() ? found->second : kNULL;
        }
        if (present)
            expected_ = kXml_NextSibling(xml_, present);
        return present != kNULL;
    }

private:
    void List()
    {
        for (kXmlItem child = kXml_FirstChild(xml_, item_); child; child = kXml_NextSibling(xml_, child))
            firstOfName_.emplace(kXml_ItemName(xml_, child), child);
        listed_ = true;
    }

    kXml xml_;
    kXmlItem item_;
    kXmlItem expected_;
    bool listed_ = false;
    std::unordered_map<std::string_view, kXmlItem> firstOfName_;
};

// Children of the source whose name no child of the destination had before the merge, copied whole in source
// order, repeated names included (the copies made here do not count: every source child is judged before the
// first is copied).
kStatus MergeChildren(kXml srcXml, kXmlItem srcItem, kXml dstXml, kXmlItem dstItem)
{
    // Up to this many children to copy the list stays on the stack.
    constexpr kSize onStack = 16;
    kXmlItem small[onStack];
    std::vector<kXmlItem> large;
    kSize count = 0;
    try
    {
        WrittenChildren written(dstXml, dstItem);

        for (kXmlItem child = kXml_FirstChild(srcXml, srcItem); child != kNULL; child = kXml_NextSibling(srcXml, child))
        {
            if (written.Has(kXml_ItemName(srcXml, child)))
                continue;
            if (count == onStack)
                large.assign(small, small + onStack);
            if (count < onStack)
                small[count] = child;
            else
                large.push_back(child);
            ++count;
        }
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }

    const kXmlItem* copies = count <= onStack ? small : large.data();
    for (kSize i = 0; i < count; ++i)
        kCheck(kXml_CopyItem(dstXml, dstItem, kNULL, srcXml, copies[i], kNULL));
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
        return ReadOptional<TYPE>(xml, item, name, defaultVal, value, kXml_Item##NAME);                            \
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
    const kXmlItem child = kXml_Child(xml, item, name);

    if (child)
        return kXml_ItemString(xml, child, value);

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
    const kXmlItem child = kXml_Child(xml, item, name);

    return child ? func(object, xml, child) : kOK;
}

kStatus RoUtils_XmlMerge(kXml srcXml, kXmlItem srcItem, kXml dstXml, kXmlItem dstItem)
{
    if (srcXml == kNULL || srcItem == kNULL || dstItem == kNULL)
        return kOK;

    kCheck(MergeAttributes(srcXml, srcItem, dstXml, dstItem));
    return MergeChildren(srcXml, srcItem, dstXml, dstItem);
}
