// Digital Surf header fields: little-endian, at the offsets of the published layout.
#include "SurHeader.h"

#include <cstring>

namespace TopoGeom
{
namespace
{
k32u U16(const kByte* at)
{
    return (k32u)at[0] | ((k32u)at[1] << 8);
}

k32u U32(const kByte* at)
{
    return U16(at) | (U16(at + 2) << 16);
}

k64f F32(const kByte* at)
{
    const k32u bits = U32(at);
    k32f value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

kStatus ReadSurHeader(const kByte header[SurHeaderSize], k64u fileSize, SurLayout& layout)
{
    const k32u byteOrder = U16(header + 12), objects = U16(header + 14), bits = U16(header + 98);
    const k32u columns = U32(header + 108), rows = U32(header + 112), total = U32(header + 116);
    const k64u zones = (k64u)U16(header + 334) + U16(header + 336);
    const k64u points = (k64u)columns * rows;

    if (std::memcmp(header, "DIGITAL SURF", 12) != 0 || byteOrder != 0 || objects != 1 || bits != 16 ||
        points == 0 || points != total || fileSize < SurHeaderSize + zones + 2 * points)
        return kERROR_FORMAT;

    layout.columns = columns;
    layout.rows = rows;
    layout.dataOffset = SurHeaderSize + zones;
    layout.scale = {F32(header + 120), F32(header + 124), F32(header + 128)};
    layout.offset = {F32(header + 466), F32(header + 470), F32(header + 474)};
    return kOK;
}
} // namespace TopoGeom
