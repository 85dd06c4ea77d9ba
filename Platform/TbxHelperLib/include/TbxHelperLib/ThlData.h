// Views of data messages, arrays of a frame's data, and sizes in pixels.
#ifndef TBX_HELPER_LIB_THL_DATA_H
#define TBX_HELPER_LIB_THL_DATA_H

#include <TbxHelperLib/ThlDef.h>

#include <Tbx/TbxApi.h>
#include <TbxVisionLib/Profile.h>
#include <TbxVisionLib/Surface.h>

/* The view of surface `index` of a surface message (a message holds one: 0): its scale, offset, heights
   and, when it has them, intensities; the view shares the message's arrays. reserved: null. What the view
   held before is dropped. kERROR_PARAMETER for another message or index. */
ThlExport kStatus ThlGetTvlSurfaceFromMsg(TbxTool tool, kObject message, Tvl::Surface* surface, kSize index,
                                          kPointer reserved);
/* The view of profile `index` of a profile message: its points and, when it has them, intensities. */
ThlExport kStatus ThlGetTvlProfileFromMsg(TbxTool tool, kObject message, Tvl::Profile* profile, kSize index,
                                          kPointer reserved);

/* A new kArray2 of k8u (rows x columns) holding a surface item's intensities; the caller destroys it. Null
   for an item without intensities. */
ThlExport kArray2 ThlArray2FromIntensity(TbxInputItem item);

/* Sets every item to the smallest value of its type (-32768 for k16s, 0 for k8u, the lowest finite value
   for floats); kERROR_PARAMETER for an array of another than a scalar item type. */
ThlExport kStatus ThlArray2FillMin(kArray2 array);

/* A kernel of width x length millimetres in pixels of the scale: the nearest odd whole number of pixels,
   at least 1 (a size that is not a finite positive number counts as 0). kERROR_PARAMETER for a scale
   whose x or y is not positive and finite. */
ThlExport kStatus ThlConvertKernelSizeMmToPixel(k64f width, k64f length, const kPoint3d64f* scale,
                                                kSize* widthPixels, kSize* lengthPixels);

#endif
