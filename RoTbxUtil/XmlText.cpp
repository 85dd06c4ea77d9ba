#include "XmlText.h"

#include "Console.h"

#include <RoApi/Exceptions/Exception.h>

#include <algorithm>
#include <cstdio>

namespace
{
// The well-formed byte sequences of one UTF-8 character (RFC 3629, table 3-7 of Unicode): a range of lead bytes
// and the range its second byte must fall in, the bytes after that being 0x80-0xBF. This leaves out overlong
// forms, surrogates and everything past U+10FFFF.
struct Sequence
{
    unsigned char leadFirst, leadLast, secondFirst, secondLast;
    size_t length;
};

const Sequence sequences[] = {
    {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
    {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
    {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

unsigned char ByteAt(std::string_view text, size_t at)
{
    return (unsigned char)text[at];
}

// The length of the UTF-8 character at `at`, or 0 when the bytes there are none.
size_t CharacterLength(std::string_view text, size_t at)
{
    const unsigned char lead = ByteAt(text, at);

    for (const Sequence& sequence : sequences)
    {
        if (lead < sequence.leadFirst || lead > sequence.leadLast)
            continue;
        if (sequence.length == 1)
            return 1;
        if (text.size() - at < sequence.length)
            return 0;
        const unsigned char second = ByteAt(text, at + 1);
        if (second < sequence.secondFirst || second > sequence.secondLast)
            return 0;
        for (size_t i = 2; i < sequence.length; ++i)
        {
            if ((ByteAt(text, at + i) & 0xC0) != 0x80)
                return 0;
        }
        return sequence.length;
    }
    return 0;
}

// The code point of a well-formed sequence.
char32_t CodePoint(std::string_view text, size_t at, size_t length)
{
    char32_t code = ByteAt(text, at) & (length == 1 ? 0x7F : 0x3F >> (length - 1));

    for (size_t i = 1; i < length; ++i)
        code = code << 6 | (ByteAt(text, at + i) & 0x3F);
    return code;
}

bool IsXmlCharacter(char32_t code)
{
    return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The length of the character at `at` when it is UTF-8 of a character XML allows, else 0.
size_t XmlCharacterLength(std::string_view text, size_t at)
{
    const size_t length = CharacterLength(text, at);
    return (length > 0 && IsXmlCharacter(CodePoint(text, at, length))) ? length : 0;
}

std::string Hex(const char* format, unsigned value)
{
    char text[48];
    snprintf(text, sizeof(text), format, value);
    return text;
}

// What is wrong with the bytes at `at`, which XmlCharacterLength refused, with the place named after the subject
// ("byte 0xE9" + place + " is not UTF-8").
std::string ByteFault(std::string_view text, size_t at, const std::string& place)
{
    const size_t length = CharacterLength(text, at);

    if (length == 0)
        return Hex("byte 0x%02X", ByteAt(text, at)) + place + " is not UTF-8";
    return Hex("character U+%04X", (unsigned)CodePoint(text, at, length)) + place + " is not allowed in XML";
}

// A character reference "&#N;" or "&#xN;" at `at`: its end (past ";") and its code point, or nothing when it is
// not one (too long to be any character counts as past U+10FFFF).
std::optional<std::pair<size_t, char32_t>> Reference(std::string_view saved, size_t at)
{
    if (saved.compare(at, 2, "&#") != 0)
        return std::nullopt;

    const bool hex = saved.size() > at + 2 && saved[at + 2] == 'x';
    const size_t digitsAt = at + (hex ? 3 : 2);
    const size_t end = saved.find(';', digitsAt);
    if (end == std::string_view::npos || end == digitsAt)
        return std::nullopt;

    char32_t code = 0;
    for (size_t i = digitsAt; i < end; ++i)
    {
        const char c = saved[i];
        const int digit = (c >= '0' && c <= '9')                ? c - '0'
                          : (hex && c >= 'a' && c <= 'f')       ? c - 'a' + 10
                          : (hex && c >= 'A' && c <= 'F')       ? c - 'A' + 10
                                                                : -1;
        if (digit < 0)
            return std::nullopt;
        code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + (char32_t)digit;
    }
    return std::make_pair(end + 1, code);
}

// The end of a comment, CDATA section or processing instruction that starts at `at` (where references stand for
// themselves), or `at` when none starts there.
size_t LiteralEnd(std::string_view saved, size_t at)
{
    static const std::pair<std::string_view, std::string_view> literals[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};

    for (const auto& [open, close] : literals)
    {
        if (saved.compare(at, open.size(), open) != 0)
            continue;
        const size_t end = saved.find(close, at + open.size());
        return end == std::string_view::npos ? saved.size() : end + close.size();
    }
    return at;
}

// The line of the saved text that holds `at`, without its indentation, and of a long line (an element nested
// deeper than the indented levels is written on one) the part around `at`.
std::string_view LineAt(std::string_view saved, size_t at)
{
    constexpr size_t around = 60;
    const size_t before = saved.rfind('\n', at);
    size_t start = std::max(before == std::string_view::npos ? 0 : before + 1, at > around ? at - around : 0);
    const size_t end = std::min({saved.find('\n', at), saved.size(), at + around});

    while (start < at && saved[start] == ' ')
        ++start;
    return saved.substr(start, end - start);
}
} // namespace

namespace RoTbxUtil
{
std::optional<std::string> XmlTextFault(std::string_view text)
{
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = XmlCharacterLength(text, at);
        if (length == 0)
            return ByteFault(text, at, " at offset " + std::to_string(at));
        at += length;
    }
    return std::nullopt;
}

std::optional<std::string> SavedXmlFault(std::string_view saved)
{
    size_t literalEnd = 0;

    for (size_t at = 0; at < saved.size();)
    {
        if (at >= literalEnd)
            literalEnd = LiteralEnd(saved, at);

        std::optional<std::pair<size_t, char32_t>> reference =
            at >= literalEnd ? Reference(saved, at) : std::nullopt;
        if (reference && !IsXmlCharacter(reference->second))
            return "character reference \"" + std::string(saved.substr(at, reference->first - at)) +
                   "\" is not allowed in XML in \"" + PrintableText(LineAt(saved, at)) + "\"";
        if (reference)
        {
            at = reference->first;
            continue;
        }

        const size_t length = XmlCharacterLength(saved, at);
        if (length == 0)
            return ByteFault(saved, at, "") + " in \"" + PrintableText(LineAt(saved, at)) + "\"";
        at += length;
    }
    return std::nullopt;
}

std::string PrintableText(std::string_view text)
{
    std::string printable;

    for (size_t at = 0; at < text.size();)
    {
        // Tabs and line breaks too, so that the message stays one line.
        const size_t length = ByteAt(text, at) >= 0x20 ? XmlCharacterLength(text, at) : 0;
        if (length > 0)
        {
            printable.append(text.substr(at, length));
            at += length;
        }
        else
        {
            printable += Hex("\\x%02X", ByteAt(text, at));
            ++at;
        }
    }
    return printable;
}

void RequireXmlText(const std::string& what, const std::string& text)
{
    if (std::optional<std::string> fault = XmlTextFault(text))
    {
        PrintErr(std::string(linePrefix) + what + " \"" + PrintableText(text) +
                 "\" cannot be written into an XML document: " + *fault + ".");
        throw Ro::Exception(kERROR_PARAMETER, what + " refused");
    }
}
} // namespace RoTbxUtil
