// Smoothing of height arrays.
#ifndef TBX_VISION_LIB_SMOOTH_H
#define TBX_VISION_LIB_SMOOTH_H

#include <TbxVisionLib/TvlDef.h>

#include <Basis/Data/kArray2.h>
#include <RoApi/Object.h>

namespace Tvl
{
/*
 * A new array of the input's size (from allocator) holding, at each point with a valid height, the mean of the
 * valid heights in the kernel around it: kernelLength rows (index 0) by kernelWidth columns (index 1), from
 * -kernel / 2 to (kernel - 1) / 2 about the point, cut at the array's borders; the mean is rounded half away
 * from zero. Points without a height (-32768) take no part in any mean and stay without a height. Kernels of 0
 * count as 1. The cost per point does not depend on the kernel size. An input that is not a kArray2 of T throws
 * Ro::Exception (kERROR_PARAMETER); a failed allocation throws with its status. T is k16s.
 */
template <typename T>
Ro::Object<kObject> SmoothFullArray2(kArray2 array, kSize kernelWidth, kSize kernelLength, kAlloc allocator);

template <>
TvlExport Ro::Object<kObject> SmoothFullArray2<k16s>(kArray2 array, kSize kernelWidth, kSize kernelLength,
                                                     kAlloc allocator);
} // namespace Tvl

#endif
