/*
 * The topology and geometry library: its assembly and the Digital Surf reader TbxElementSurf, which loads
 * the 16-bit height map of a ".sur" file with its spacing and offset.
 */
#ifndef TBX_TOPO_GEOM_LIB_TBX_ELEMENT_SURF_H
#define TBX_TOPO_GEOM_LIB_TBX_ELEMENT_SURF_H

#include <Basis/Basis.h>
#include <Basis/Data/kArray2.h>

kBeginHeader()

typedef kObject TbxElementSurf;

extern kExportData(kType) xxTbxElementSurf_type;

/* The library's assembly "TbxTopoGeomLib", built when the library is loaded and held for the life of the
   process; this shares it, so a plug-in's assembly can add it as a dependency. */
kExportFx(kStatus) TglLib_Construct(kAssembly* assembly);

/* An empty element (no height map; scale and offset zero), its memory from the allocator (null: the
   application allocator). Dispose it with kObject_Dispose (or destroy it). */
kExportFx(kStatus) TbxElementSurf_Construct(TbxElementSurf* element, kAlloc allocator);

/*
 * Loads a Digital Surf file (flags: 0). The header is checked before anything is allocated: signature
 * "DIGITAL SURF", byte order 0 (little-endian), one object, 16 bits per point, points per line x lines
 * equal to the total number of points, and a file holding the 512-byte header, the comment and private
 * zones the header announces, and 2 bytes per point. A file that fails a check is kERROR_FORMAT; a missing
 * file kERROR_NOT_FOUND. On failure the element is left as it was.
 */
kExportFx(kStatus) TbxElementSurf_Load(TbxElementSurf element, const kChar* path, k32s flags);

/* Spacing of columns, lines and heights (x, y, z) of the loaded surface, in the file's units. */
kExportFx(kPoint3d64f) TbxElementSurf_Scale(TbxElementSurf element);
/* Offsets of x, y and z as the file holds them (not moved by any levelling). */
kExportFx(kPoint3d64f) TbxElementSurf_OffsetUnmoved(TbxElementSurf element);
/* The heights (form 1: raw 16-bit values) as a kArray2 of k16s, lines x points per line; the element keeps
   it. Null before a successful load and for another form. */
kExportFx(kArray2) TbxElementSurf_Heightmap(TbxElementSurf element, k32s form);

kEndHeader()

#endif
