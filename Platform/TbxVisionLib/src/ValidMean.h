// Box mean of 16-bit heights that leaves out points without data, in constant time per point whatever the
// window size: running column sums and counts over the window's rows, then a running sum along each row.
#ifndef TBX_VISION_LIB_VALID_MEAN_H
#define TBX_VISION_LIB_VALID_MEAN_H

#include <TbxVisionLib/TvlDef.h>

namespace Tvl
{
// out[r][c] = the mean (rounded half away from zero) of the valid heights of in within rows
// r - kernelLength / 2 .. r + (kernelLength - 1) / 2 and columns c - kernelWidth / 2 .. c + (kernelWidth - 1) / 2,
// clipped to the array; an invalid point of in stays invalid. Strides are in items; kernels are at least 1.
void ValidMean(const k16s* in, kSSize inStride, k16s* out, kSSize outStride, kSize width, kSize length,
               kSize kernelWidth, kSize kernelLength);
} // namespace Tvl

#endif
