/*
 * The two surface file writers. A surface file (".srf") holds version 2, width, length, scale, offset,
 * the heights, an intensity flag and, when present, the intensity; a Digital Surf file (".sur") the
 * 512-byte header and the heights as they lie (-32768 kept), without intensity. `allocator` is the file
 * object's. No surface: kERROR_NOT_FOUND; a surface whose point count does not fit 32 bits, or that holds
 * no heights for its points: kERROR_PARAMETER, before anything is written. A file written up to a failure
 * stays as far as it was written.
 */
#ifndef TBX_SURFACE_DATA_SAVE_WRITERS_H
#define TBX_SURFACE_DATA_SAVE_WRITERS_H

#include <RoSurface.h>

kStatus TbxSurfaceDataSave_WriteSrf(const kChar* path, const RoSurface* surface, kAlloc allocator);
kStatus TbxSurfaceDataSave_WriteSur(const kChar* path, const RoSurface* surface, kAlloc allocator);

#endif
