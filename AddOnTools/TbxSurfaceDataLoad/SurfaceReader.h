/*
 * The reader of surface files: the stream form (versions 1 and 2) and the stored data-tree form, told apart
 * by the file's first 32-bit value (1 or 2: the stream form). It replaces what the record held; a read that
 * fails leaves the record empty. The sizes a file announces are checked against the file before anything is
 * allocated: kERROR_FORMAT when the file cannot hold them (or a data tree is not the one of a surface), and a
 * point count beyond 32 bits is refused. A missing file is kERROR_NOT_FOUND and leaves the record alone.
 */
#ifndef TBX_SURFACE_DATA_LOAD_READER_H
#define TBX_SURFACE_DATA_LOAD_READER_H

#include <RoSurface.h>

kStatus TbxSurfaceDataLoad_ReadSurfaceFile(const kChar* path, RoSurface* surface);

/* The data-tree form: the file's stored object, a data tree whose root "Heightmap" holds the sizes, scale,
   offset and the heights as a kArray2 of k16s, "Height" rows by "Width" columns. */
kStatus TbxSurfaceDataLoad_ReadDataTreeFile(const kChar* path, RoSurface* surface);

#endif
