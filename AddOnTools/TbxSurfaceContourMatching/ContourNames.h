// Names the contour-matching tool's sources share: its type name, parameters and master folder.
#ifndef TBX_SURFACE_CONTOUR_NAMES_H
#define TBX_SURFACE_CONTOUR_NAMES_H

#include <Tbx/TbxApi.h>

namespace Contour
{
constexpr const kChar* TypeName = "TbxSurfaceContourMatching";
constexpr const kChar* ProcessName = "TbxSurfaceContourMatching_VProcess";

constexpr const kChar* MasterFileParam = "MasterFile";
constexpr const kChar* MasterFilesStringParam = "MasterFilesString";
constexpr const kChar* MasterOperationParam = "MasterOperation";

// Master files: "<folder>/TbxSurfaceContourMatching_Master_<number>.kdat".
constexpr const kChar* MasterFolder = "C:/Norvale/SurfaceContourMatching";
constexpr const kChar* MasterBaseName = "Master";
constexpr const kChar* MasterExtension = "kdat";
constexpr kSize PathCapacity = 256;

inline TbxParam Param(TbxParams params, const kChar* name)
{
    return TbxParams_Find(params, name);
}
} // namespace Contour

#endif
