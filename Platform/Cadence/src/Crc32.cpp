// CRC-32 with the reflected polynomial 0xEDB88320, initial value and final xor 0xFFFFFFFF.
#include "ArchiveContent.h"

#include <array>

namespace
{
std::array<k32u, 256> MakeTable()
{
    std::array<k32u, 256> table{};

    for (k32u i = 0; i < 256; ++i)
    {
        k32u value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (0xEDB88320u ^ (value >> 1)) : (value >> 1);
        table[i] = value;
    }
    return table;
}
} // namespace

namespace Cadence
{
k32u Crc32(const kByte* data, kSize size)
{
    static const std::array<k32u, 256> table = MakeTable();
    k32u crc = 0xFFFFFFFFu;

    for (kSize i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);

    return crc ^ 0xFFFFFFFFu;
}
} // namespace Cadence
