// The part of a Digital Surf header the reader needs, decoded and checked.
#ifndef TBX_TOPO_GEOM_LIB_SUR_HEADER_H
#define TBX_TOPO_GEOM_LIB_SUR_HEADER_H

#include <Basis/Basis.h>

namespace TopoGeom
{
constexpr kSize SurHeaderSize = 512;

struct SurLayout
{
    k32u columns = 0;   // points per line
    k32u rows = 0;      // number of lines
    k64u dataOffset = 0; // header, comment and private zone
    kPoint3d64f scale{};
    kPoint3d64f offset{};
};

// Decodes the 512 header bytes of a file of fileSize bytes; kERROR_FORMAT when the file is no 16-bit,
// little-endian, single-surface Digital Surf file whose counts agree and whose points lie inside it.
kStatus ReadSurHeader(const kByte header[SurHeaderSize], k64u fileSize, SurLayout& layout);
} // namespace TopoGeom

#endif
