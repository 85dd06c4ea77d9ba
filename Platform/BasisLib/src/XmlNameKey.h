// Names of elements and attributes as keys of the lookups' lists and indexes: compared by their first eight bytes
// and their length before the rest of their characters.
#ifndef BASIS_LIB_XML_NAME_KEY_H
#define BASIS_LIB_XML_NAME_KEY_H

#include <Basis/Basis.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string_view>

namespace BasisLib
{
// A name (a part of a path, which need not end there): its first eight bytes, zero after its end, and its length.
// Names of at most eight bytes are equal when these are; longer ones compare their rest. The characters are
// borrowed.
struct NameKey
{
    const kChar* chars;
    kSize length = 0;
    k64u prefix = 0;

    // The name up to its end or to a path separator, when `path`.
    NameKey(const kChar* name, bool path) : chars(name), length(path ? std::strcspn(name, "/\\") : std::strlen(name))
    {
        if (length >= 8)
            std::memcpy(&prefix, name, 8);
        else if (length >= 4)
        {
            // Its first four bytes and its last four, which overlap on the same bytes at the same places (bytes
            // read in memory order, first byte lowest).
            static_assert(std::endian::native == std::endian::little);
            k32u first = 0, last = 0;
            std::memcpy(&first, name, 4);
            std::memcpy(&last, name + length - 4, 4);
            prefix = first | (k64u)last << (8 * (length - 4));
        }
        else if (length > 0)
            prefix = Byte(name, 0) | Byte(name, length / 2) | Byte(name, length - 1);
    }

    // The byte at that place of the name, at its place in a prefix.
    static k64u Byte(const kChar* name, kSize at) { return (k64u)(unsigned char)name[at] << (8 * at); }

    bool operator==(const NameKey& other) const
    {
        return prefix == other.prefix && length == other.length &&
               (length <= 8 || std::memcmp(chars + 8, other.chars + 8, length - 8) == 0);
    }
};

struct NameKeyHash
{
    kSize operator()(const NameKey& name) const
    {
        kSize hash = std::hash<k64u>()(name.prefix) ^ name.length;
        if (name.length > 8)
            hash ^= std::hash<std::string_view>()(std::string_view(name.chars + 8, name.length - 8)) * 31;
        return hash;
    }
};
} // namespace BasisLib

#endif
