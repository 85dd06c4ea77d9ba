// Typed values of kXml elements and attributes: their text forms and the readers and writers of every
// type of the value table.
#include "Xml.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

using namespace BasisLib;

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The text without surrounding ASCII white space, and without one leading "+".
std::string_view Trimmed(const kChar* text)
{
    std::string_view view(text);
    const char* space = " \t\r\n\v\f";

    // Most texts are bare values: nothing to cut.
    if (!view.empty() && !IsSpace(view.front()) && !IsSpace(view.back()) && view.front() != '+')
        return view;

    kSize first = view.find_first_not_of(space);

    if (first == std::string_view::npos)
        return {};
    view = view.substr(first, view.find_last_not_of(space) - first + 1);
    if (view.size() > 1 && view[0] == '+' && view[1] != '-')
        view.remove_prefix(1);
    return view;
}

// Parses the whole text as a number of the type; kERROR_FORMAT for anything else or out of range.
template <typename T>
kStatus ParseNumber(const kChar* text, T* value)
{
    std::string_view view = Trimmed(text);
    T parsed{};

    if (view.empty())
        return kERROR_FORMAT;

    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(view.data(), view.data() + view.size(), parsed, std::chars_format::general);
    else
        result = std::from_chars(view.data(), view.data() + view.size(), parsed, 10);

    if (result.ec != std::errc() || result.ptr != view.data() + view.size())
        return kERROR_FORMAT;

    *value = parsed;
    return kOK;
}

kStatus ParseBool(const kChar* text, kBool* value)
{
    // Most texts are a bare "0" or "1".
    if ((text[0] == '0' || text[0] == '1') && text[1] == 0)
    {
        *value = text[0] == '1' ? kTRUE : kFALSE;
        return kOK;
    }

    std::string_view view = Trimmed(text);
    k64s number = 0;

    if (view.size() == 4 && strncasecmp(view.data(), "true", 4) == 0)
        number = 1;
    else if (!(view.size() == 5 && strncasecmp(view.data(), "false", 5) == 0))
        kCheck(ParseNumber(text, &number));

    *value = number ? kTRUE : kFALSE;
    return kOK;
}

// Shortest text that reads back as the same value ("1" for 1.0, "inf", "nan").
template <typename T>
std::string FormatNumber(T value)
{
    char text[64];
    std::to_chars_result result = std::to_chars(text, text + sizeof(text), value);

    return std::string(text, result.ptr);
}

// The shortest text of a double that is a short decimal: a whole number, or one of at most four decimals, below
// 10^15 in size, whose fixed form is not longer than its exponent form; empty for any other double. It is the
// text std::to_chars writes, found without its general search. The decimal m / 10^k with the fewest places k
// that reads back (the division of two exact doubles rounds as reading the decimal does) has the fewest digits
// of any that does, since doubles below 10^15 / 10^k lie closer together than 10^-k; to_chars writes those
// digits in fixed form when that is not longer than the exponent form.
std::string FormatShortDecimal(double value)
{
    static const double powers[] = {1, 10, 100, 1000, 10000};

    // Reading rounds to nearest: so must the check.
    if (!(std::fabs(value) < 1e15) || value == 0 || std::fegetround() != FE_TONEAREST)
        return {};
    for (kSize places = 0; places < kCountOf(powers); ++places)
    {
        const double scaled = std::nearbyint(value * powers[places]);
        if (!(std::fabs(scaled) < 1e15))
            return {};
        if (scaled / powers[places] != value)
            continue;

        char digits[24];
        const kSize count =
            (kSize)(std::to_chars(digits, digits + sizeof(digits), (k64u)std::fabs(scaled)).ptr - digits);
        kSize significant = count;
        while (significant > 1 && digits[significant - 1] == '0')
            --significant;
        const k64s exponent = (k64s)count - 1 - (k64s)places;
        const kSize exponentForm = significant + (significant > 1 ? 1 : 0) + 2 + (exponent <= -100 || exponent >= 100 ? 3 : 2);
        const kSize fixedForm = places == 0 ? count : count > places ? count + 1 : places + 2;
        if (fixedForm > exponentForm)
            return {};

        std::string text = value < 0 ? "-" : "";
        if (places == 0)
            text.append(digits, count);
        else if (count > places)
            text.append(digits, count - places).append(1, '.').append(digits + count - places, places);
        else
            text.append("0.").append(places - count, '0').append(digits, count);
        return text;
    }
    return {};
}

template <>
std::string FormatNumber(double value)
{
    std::string text = FormatShortDecimal(value);
    if (!text.empty())
        return text;

    char chars[64];
    return std::string(chars, std::to_chars(chars, chars + sizeof(chars), value).ptr);
}

std::string FormatBool(kBool value)
{
    return value ? "1" : "0";
}

kStatus ItemValueText(kXml xml, kXmlItem item, const kChar** text)
{
    pugi::xml_node element = item ? ElementOrDocument(xml, item) : pugi::xml_node();

    if (!element)
        return kERROR_PARAMETER;
    *text = ElementText(element);
    return kOK;
}

kStatus ChildValueText(kXml xml, kXmlItem item, const kChar* path, const kChar** text)
{
    pugi::xml_node child = FindPath(xml, item, path);

    if (!child)
        return kERROR_NOT_FOUND;
    *text = ElementText(child);
    return kOK;
}

kStatus AttrValueText(kXml xml, kXmlItem item, const kChar* name, const kChar** text)
{
    pugi::xml_attribute attr = item ? FindAttr(ElementOrDocument(xml, item), name) : pugi::xml_attribute();

    if (!attr)
        return kERROR_NOT_FOUND;
    *text = attr.value();
    return kOK;
}




// Parse<NAME> and Format<NAME> for every type of the table.
#define xDEFINE_NUMBER_FORM(NAME, TYPE)                                                           \
    kStatus Parse##NAME(const kChar* text, TYPE* value)                                           \
    {                                                                                             \
        return ParseNumber(text, value);                                                          \
    }                                                                                             \
    std::string Format##NAME(TYPE value)                                                          \
    {                                                                                             \
        return FormatNumber(value);                                                               \
    }
kXML_NUMBER_TYPES(xDEFINE_NUMBER_FORM)
#undef xDEFINE_NUMBER_FORM
} // namespace

#define xDEFINE_VALUE_FX(NAME, TYPE)                                                              \
    kStatus kXml_Item##NAME(kXml xml, kXmlItem item, TYPE* value)                                 \
    {                                                                                             \
        const kChar* text = kNULL;                                                                \
        kCheck(ItemValueText(xml, item, &text));                                                  \
        return Parse##NAME(text, value);                                                          \
    }                                                                                             \
    kStatus kXml_Child##NAME(kXml xml, kXmlItem item, const kChar* path, TYPE* value)             \
    {                                                                                             \
        const kChar* text = kNULL;                                                                \
        kCheck(ChildValueText(xml, item, path, &text));                                           \
        return Parse##NAME(text, value);                                                          \
    }                                                                                             \
    kStatus kXml_Attr##NAME(kXml xml, kXmlItem item, const kChar* name, TYPE* value)              \
    {                                                                                             \
        const kChar* text = kNULL;                                                                \
        kCheck(AttrValueText(xml, item, name, &text));                                            \
        return Parse##NAME(text, value);                                                          \
    }                                                                                             \
    kStatus kXml_SetItem##NAME(kXml xml, kXmlItem item, TYPE value)                               \
    {                                                                                             \
        return kXml_SetItemText(xml, item, Format##NAME(value).c_str());                          \
    }                                                                                             \
    kStatus kXml_SetChild##NAME(kXml xml, kXmlItem item, const kChar* path, TYPE value)           \
    {                                                                                             \
        return kXml_SetChildText(xml, item, path, Format##NAME(value).c_str());                   \
    }                                                                                             \
    kStatus kXml_SetAttr##NAME(kXml xml, kXmlItem item, const kChar* name, TYPE value)            \
    {                                                                                             \
        return kXml_SetAttrText(xml, item, name, Format##NAME(value).c_str());                    \
    }
kXML_VALUE_TYPES(xDEFINE_VALUE_FX)
#undef xDEFINE_VALUE_FX
