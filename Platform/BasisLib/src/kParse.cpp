// Number parsers (the leading number of a text) and the number formatter, in the C locale whatever the
// process's locale is.
#include <Basis/Utils/kMemory.h>
#include <Basis/Utils/kParse.h>

#include <charconv>
#include <cstring>
#include <system_error>

namespace
{
bool MayBelongToANumber(kChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
           c == '-' || c == '(' || c == ')' || c == '_';
}

template <class T>
kStatus ParseLeading(T* value, const kChar* text)
{
    if (value == kNULL || text == kNULL)
        return kERROR_PARAMETER;

    while (*text == ' ' || *text == '\t')
        ++text;

    // from_chars takes no '+'; a '+' directly followed by a '-' is no number.
    if (*text == '+' && text[1] != '-')
        ++text;

    // The number ends at the first character none of its forms holds (digits, sign, point, exponent, "inf",
    // "nan(...)"): the rest of a long text, such as a list of numbers, is not measured for every number.
    const kChar* end = text;
    while (MayBelongToANumber(*end))
        ++end;

    T parsed{};
    const std::from_chars_result result = std::from_chars(text, end, parsed);

    if (result.ec != std::errc())
        return kERROR_FORMAT;

    *value = parsed;
    return kOK;
}
} // namespace

kStatus k32s_Parse(k32s* value, const kChar* text)
{
    return ParseLeading(value, text);
}

kStatus k32u_Parse(k32u* value, const kChar* text)
{
    return ParseLeading(value, text);
}

kStatus k64f_Parse(k64f* value, const kChar* text)
{
    return ParseLeading(value, text);
}

kStatus xkStrFormat64f(k64f value, kChar* text, kSize capacity, k32s digits, kBool fixed)
{
    if (text == kNULL || capacity == 0 || digits < 0 || digits > 100)
        return kERROR_PARAMETER;

    // The longest fixed form: a sign, 309 integer digits, the point and 100 decimals.
    char buffer[420];
    const std::chars_format form = fixed ? std::chars_format::fixed : std::chars_format::general;
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, form, digits);

    if (result.ec != std::errc())
        return kERROR_FORMAT;

    *result.ptr = 0;
    return kStrCopy(text, capacity, buffer);
}

kStatus k32s_Format(k32s value, kChar* text, kSize capacity)
{
    if (text == kNULL || capacity == 0)
        return kERROR_PARAMETER;

    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);

    *result.ptr = 0;
    return kStrCopy(text, capacity, buffer);
}
