// Narrowing a region's mask to a band of heights.
#ifndef TBX_VISION_LIB_THRESHOLD_H
#define TBX_VISION_LIB_THRESHOLD_H

#include <TbxVisionLib/Rect2d.h>
#include <TbxVisionLib/Surface.h>

namespace Tvl
{
/*
 * Keeps in the mask only the pixels whose height lies in the band between the low and the high percentile
 * (inclusive) of the valid heights under the mask; pixels without a valid height are dropped too. A percentile
 * p selects the value at position round(p / 100 x (n - 1)) of the n heights in ascending order; percentiles
 * are clamped to 0..100, and a low above the high one empties the mask. The mask (kArray2 of k8u of
 * box.height x box.width) is narrowed in place when the holder is its only owner; a mask shared with others is
 * copied first and the holder given the copy, so the others keep theirs. Box pixels outside the surface are
 * dropped. A wrong mask or a surface without heights: kERROR_PARAMETER, mask unchanged. T is the height type
 * of plane 0 (short).
 */
template <typename T>
kStatus ThresholdPercentile(const Surface& surface, k64f lowPercentile, k64f highPercentile, const Rect2d<int>& box,
                            Ro::Object<kObject>& mask);

template <>
TvlExport kStatus ThresholdPercentile<k16s>(const Surface& surface, k64f lowPercentile, k64f highPercentile,
                                            const Rect2d<int>& box, Ro::Object<kObject>& mask);
} // namespace Tvl

#endif
