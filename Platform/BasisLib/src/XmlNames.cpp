// What an element or attribute may be called: an XML 1.0 Name (fifth edition), read as UTF-8. ASCII
// characters are judged by table; the others are decoded and judged by the rule's ranges.
#include "Xml.h"

namespace
{
// One character of UTF-8 text: its code point, or false for a byte sequence that is not UTF-8 (cut,
// overlong, a surrogate, past U+10FFFF).
bool NextCodePoint(const unsigned char*& at, char32_t& code)
{
    const unsigned char lead = *at++;
    int more = 0;
    char32_t least = 0;

    if (lead < 0x80)
    {
        code = lead;
        return true;
    }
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
        if ((*at & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (*at & 0x3F);
    }
    return code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// NameStartChar of XML 1.0 (fifth edition).
constexpr bool IsNameStart(char32_t c)
{
    return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// NameChar of XML 1.0 (fifth edition).
constexpr bool IsNameChar(char32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The ASCII characters by what they may be in a name.
enum AsciiKind : unsigned char
{
    other = 0,
    nameChar = 1,
    nameStart = 2 | nameChar
};

struct AsciiKinds
{
    AsciiKind kind[128];

    constexpr AsciiKinds() : kind()
    {
        for (unsigned c = 0; c < 128; ++c)
        {
            const bool start = IsNameStart(c);
            kind[c] = start ? nameStart : IsNameChar(c) ? nameChar : other;
        }
    }
};

constexpr AsciiKinds ascii;

// The end of the name that starts at `at` (the first ASCII character that is no name character), or null when
// what comes before it is no name (empty, a wrong first character, a character outside the rule, bytes that are
// not UTF-8).
const unsigned char* NameEnd(const unsigned char* at)
{
    const unsigned char* const start = at;
    for (;;)
    {
        const bool first = at == start;
        if (*at < 0x80)
        {
            if (first ? (ascii.kind[*at] & nameStart) != nameStart : !(ascii.kind[*at] & nameChar))
                return first ? nullptr : at;
            // The rest of a run of ASCII characters, judged by the table alone.
            ++at;
            while (*at < 0x80 && (ascii.kind[*at] & nameChar))
                ++at;
            if (*at < 0x80)
                return at;
            continue;
        }
        char32_t code = 0;
        if (!NextCodePoint(at, code) || !(first ? IsNameStart(code) : IsNameChar(code)))
            return nullptr;
    }
}
} // namespace

namespace BasisLib
{
bool IsXmlName(const kChar* name)
{
    const unsigned char* end = name ? NameEnd((const unsigned char*)name) : nullptr;
    return end && *end == 0;
}

bool IsNamePath(const kChar* path)
{
    for (const unsigned char* part = (const unsigned char*)path; part;)
    {
        const unsigned char* end = NameEnd(part);
        if (!end)
            return false;
        if (*end == 0)
            return true;
        if (*end != '/' && *end != '\\')
            return false;
        part = end + 1;
    }
    return false;
}
} // namespace BasisLib
