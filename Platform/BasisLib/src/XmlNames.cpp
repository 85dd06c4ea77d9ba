// What an element or attribute may be called: a name that the reader reads back as the same name. The reader
// takes a letter, "_", ":" or any byte from 0x80 on first, and then also digits, "-" and "."; it ends the name at
// any other byte. So names that are not XML 1.0 Names ("Gain²", "x×y", bytes that are not UTF-8) are written, as
// a sensor's document holds them; a name the reader would cut or refuse ("", "1a", "a b", "a<b", "a=b") is not.
#include "Xml.h"

namespace
{
// The bytes by what they may be in a name.
enum ByteKind : unsigned char
{
    other = 0,
    nameChar = 1,
    nameStart = 2 | nameChar
};

struct ByteKinds
{
    ByteKind kind[256];

    constexpr ByteKinds() : kind()
    {
        for (unsigned c = 0; c < 256; ++c)
        {
            const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
            const bool later = (c >= '0' && c <= '9') || c == '-' || c == '.';
            kind[c] = start ? nameStart : later ? nameChar : other;
        }
    }
};

constexpr ByteKinds bytes;

// The end of the name that starts at `at` (the first byte that is no name byte), or null when there is no name
// there (an empty name, or a first byte that cannot start one).
const unsigned char* NameEnd(const unsigned char* at)
{
    if ((bytes.kind[*at] & nameStart) != nameStart)
        return nullptr;
    for (++at; bytes.kind[*at] & nameChar;)
        ++at;
    return at;
}
} // namespace

namespace BasisLib
{
bool IsWritableName(const kChar* name)
{
    const unsigned char* end = name ? NameEnd((const unsigned char*)name) : nullptr;
    return end && *end == 0;
}

bool IsWritableNamePath(const kChar* path)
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
