// The option lists of the kit tools' parameters: values paired with their names, and stream ids.
#include <RoRer/Tools/RoExtParam.h>
#include <RoRer/RoOptionList.h>

#include <cstring>

namespace
{
// Turns comma-separated option attributes into typed lists and tells whether a value is in such a
// list. The integer and float parsers share one template that pairs values with names by position,
// while the stream-id parser splits a single attribute. Each parser copies the attribute text into
// a temporary buffer before it empties the caller's list, so a failed attribute read leaves the
// old options in place.
constexpr kSize kOptionTextCapacity = 16384;

// A zero-filled text buffer of the option-text capacity from the default allocator, freed with the holder.
class OptionText
{
public:
    // Runs on the early returns of kCheck too, so the parsers need no cleanup of their own.
    ~OptionText() { kMemFree(text); }
    kStatus Allocate() { return kMemAllocZero(kOptionTextCapacity, &text); }
    kChar* text = kNULL;
};

// Overloaded on the value type, so ParsePairs gets the integer or the float parser from the type
// of option.value.
kStatus ParseValue(const kChar* text, kSize length, k32s* value)
{
    return RoOptionList_ParseHelper32s(text, length, value);
}

kStatus ParseValue(const kChar* text, kSize length, k64f* value)
{
    return RoOptionList_ParseHelper64f(text, length, value);
}

template <class Option>
kStatus ParsePairs(kXml xml, kXmlItem item, kArrayList list, kType optionType)
{
    OptionText values;
    OptionText names;

    kCheck(values.Allocate());
    kCheck(names.Allocate());
    kCheck(kXml_AttrText(xml, item, "options", values.text, kOptionTextCapacity));
    if (kXml_AttrExists(xml, item, "optionNames"))
        kCheck(kXml_AttrText(xml, item, "optionNames", names.text, kOptionTextCapacity));

    kCheck(kArrayList_Purge(list));
    kCheck(kArrayList_Allocate(list, optionType, 0));

    const kChar* value = values.text;
    const kChar* name = names.text;
    const kChar* valueEnd = kNULL;
    const kChar* nameEnd = kNULL;
    // Stops when either text has no comma left. With "1,2,3" and "A,,C" it adds 1 with A, drops 2
    // because an empty name is refused, and leaves 3 with C for the step after the loop.
    while ((valueEnd = strchr(value, ',')) != kNULL && (nameEnd = strchr(name, ',')) != kNULL)
    {
        Option option = {};
        if (kSuccess(ParseValue(value, (kSize)(valueEnd - value), &option.value)) &&
            kSuccess(RoOptionList_ParseHelperText(name, (kSize)(nameEnd - name), option.description)))
        {
            kCheck(kArrayList_AddT(list, &option));
        }
        value = valueEnd + 1;
        name = nameEnd + 1;
    }

    // The last value, with every name that is left as its description (an empty one when too long).
    Option option = {};
    if (kSuccess(ParseValue(value, strlen(value), &option.value)))
    {
        // With "1,2" and "A,B,C" the last value 2 is described as "B,C".
        if (*name != '\0')
            RoOptionList_ParseHelperText(name, strlen(name), option.description);
        kCheck(kArrayList_AddT(list, &option));
    }
    return kOK;
}

kStatus AddStreamId(kArrayList list, const kChar* text, kSize length)
{
    RoDataStreamId id = {};
    if (kSuccess(RoUtils_ParseHelperDataStreamId(text, length, &id)))
        return kArrayList_AddT(list, &id);
    // An id that cannot be parsed is left out without failing the list; only a failed add is
    // returned.
    return kOK;
}

template <class Option, class T>
kBool InOptionList(kArrayList list, T value)
{
    const kSize count = kArrayList_Count(list);
    for (kSize i = 0; i < count; ++i)
    {
        // Exact comparison, for floats as well. An empty list gives false, so a caller has to
        // treat "no options" as a case of its own.
        if (kArrayList_AtT(list, i, Option)->value == value)
            return kTRUE;
    }
    return kFALSE;
}
} // namespace

kStatus RoOptionList_ParseHelperText(const kChar* text, kSize length, kChar* value)
{
    if (length == 0)
        return kERROR_PARAMETER;
    // The terminator needs one place, so at most 63 characters fit; value must point to a whole
    // kText64.
    if (length >= sizeof(kText64))
        return kERROR;
    memcpy(value, text, length);
    value[length] = '\0';
    return kOK;
}

kStatus RoExtParamInt_ParseList(kXml xml, kXmlItem item, kArrayList list)
{
    return ParsePairs<RoExtParamIntOption>(xml, item, list, kTypeOf(RoExtParamIntOption));
}

kStatus RoExtParamFloat_ParseList(kXml xml, kXmlItem item, kArrayList list)
{
    return ParsePairs<RoExtParamFloatOption>(xml, item, list, kTypeOf(RoExtParamFloatOption));
}

kStatus RoExtParamDataInput_ParseList(kXml xml, kXmlItem item, kArrayList list)
{
    OptionText options;

    kCheck(options.Allocate());
    kCheck(kXml_AttrText(xml, item, "options", options.text, kOptionTextCapacity));
    kCheck(kArrayList_Purge(list));
    kCheck(kArrayList_Allocate(list, kTypeOf(RoDataStreamId), 0));

    const kChar* piece = options.text;
    for (const kChar* end = strchr(piece, ','); end; end = strchr(piece, ','))
    {
        kCheck(AddStreamId(list, piece, (kSize)(end - piece)));
        piece = end + 1;
    }
    return AddStreamId(list, piece, strlen(piece));
}

kBool RoExtUtils_InParamOptionList32s(kArrayList list, k32s value)
{
    return InOptionList<RoExtParamIntOption>(list, value);
}

kBool RoExtUtils_InParamOptionList64f(kArrayList list, k64f value)
{
    return InOptionList<RoExtParamFloatOption>(list, value);
}
