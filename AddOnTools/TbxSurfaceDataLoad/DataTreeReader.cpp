#include "SurfaceReader.h"

// The stored data-tree form is not read yet: such a file is refused as a format this build cannot read.
kStatus TbxSurfaceDataLoad_ReadDataTreeFile(const kChar* path, RoSurface* surface)
{
    (void)path;
    (void)surface;
    return kERROR_FORMAT;
}
