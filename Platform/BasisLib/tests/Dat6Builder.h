// Builds kdat6 bytes by hand (little-endian, 32-bit section sizes), for tests that check the format
// byte for byte and feed the reader malformed data.
#ifndef BASIS_LIB_TESTS_DAT6_BUILDER_H
#define BASIS_LIB_TESTS_DAT6_BUILDER_H

#include <cstdint>
#include <string>
#include <vector>

namespace Dat6
{
using Bytes = std::vector<unsigned char>;

inline Bytes Le(uint64_t value, int size)
{
    Bytes bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back((unsigned char)(value >> (8 * i)));
    return bytes;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes Text(const std::string& text)
{
    return Bytes{(unsigned char)text.size()} + Bytes(text.begin(), text.end());
}

inline Bytes Raw(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Tag 1: class name and guid inline, then the body in a section of a 32-bit size.
inline Bytes Object(const std::string& name, const std::string& guid, const Bytes& body)
{
    return Bytes{1} + Text(name) + Text(guid) + Le(body.size(), 4) + body;
}

inline Bytes String(const std::string& text)
{
    return Object("kString", "kString-0", Le(text.size(), 8) + Raw(text));
}

inline Bytes List(const std::string& itemType, uint64_t count, const Bytes& items)
{
    return Object("kArrayList", "kArrayList-0", Text(itemType) + Le(count, 8) + items);
}
} // namespace Dat6

#endif
