/*
 * Decodes UTF-8 one code point at a time and tests each against the XML character classes. The
 * name and text predicates share the decoder and stop at the first bad sequence or character; the
 * two checking functions turn a false result into an exception.
 */
#include <RoApi/Configuration/XmlName.h>
#include <RoApi/Exceptions/Exception.h>

namespace Ro::Configuration
{
namespace
{
// One character of UTF-8 text: its code point, or false for a byte sequence that is not UTF-8 (cut,
// overlong, a surrogate, past U+10FFFF).
bool NextCodePoint(const char*& at, const char* end, char32_t& code)
{
    const unsigned char lead = (unsigned char)*at++;
    int more = 0;
    char32_t least = 0;

    if (lead < 0x80)
    {
        code = lead;
        return true;
    }
    // The lead byte sets how many continuation bytes follow and the least code point that needs
    // that length.
    if ((lead & 0xE0) == 0xC0)
        more = 1, least = 0x80, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        more = 2, least = 0x800, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        more = 3, least = 0x10000, code = lead & 0x07;
    else
        return false;

    for (; more > 0; --more, ++at)
    {
        // The end test comes first, so a sequence cut short is never read past the end.
        if (at == end || ((unsigned char)*at & 0xC0) != 0x80)
            return false;
        code = (code << 6) | ((unsigned char)*at & 0x3F);
    }
    // C0 80 decodes to 0, below its least 0x80, and is refused as overlong; ED A0 80 gives 0xD800,
    // a surrogate.
    return code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

bool IsNameStart(char32_t c)
{
    return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsChar(char32_t c)
{
    // The last range needs no upper bound: NextCodePoint has already refused anything past
    // 0x10FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
}

bool IsNameChar(char32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}
} // namespace

bool IsXmlName(const std::string& name)
{
    const char* at = name.data();
    const char* end = at + name.size();
    char32_t code = 0;

    // The empty test must come first, since NextCodePoint reads its lead byte unchecked.
    if (at == end || !NextCodePoint(at, end, code) || !IsNameStart(code))
        return false;
    while (at != end)
    {
        if (!NextCodePoint(at, end, code) || !IsNameChar(code))
            return false;
    }
    return true;
}

// Returns the argument itself, not a copy, so the result lives only as long as the string passed
// in.
const std::string& CheckedXmlName(const std::string& name)
{
    if (!IsXmlName(name))
        throw Exception(kERROR_PARAMETER, "A name that is not an XML name");
    return name;
}

bool IsDeltaName(const std::string& name)
{
    // Single colons pass: "a:b" is accepted, "a::b" is not.
    return IsXmlName(name) && name.find("::") == std::string::npos;
}

bool IsXmlText(std::string_view text)
{
    const char* end = text.data() + text.size();
    char32_t code = 0;

    // Empty text skips the loop and passes, unlike an empty name.
    for (const char* at = text.data(); at != end;)
    {
        if (!NextCodePoint(at, end, code) || !IsChar(code))
            return false;
    }
    return true;
}

void CheckXmlText(std::string_view text)
{
    if (!IsXmlText(text))
        throw Exception(kERROR_PARAMETER, "A text must be UTF-8 without NUL or control characters but tab, LF, CR");
}
} // namespace Ro::Configuration
