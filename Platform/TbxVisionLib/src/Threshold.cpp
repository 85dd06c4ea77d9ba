/*
 * Narrows a region's mask to the pixels whose height lies between two percentiles of the region's
 * own valid heights. One pass collects the heights, the limits are picked from them, and a second
 * pass clears mask bytes.
 */
#include <TbxVisionLib/Threshold.h>

#include "RegionPixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
double Clamp(k64f percentile)
{
    return std::isnan(percentile) ? 0.0 : std::clamp(percentile, 0.0, 100.0);
}

// The value at position round(percentile / 100 x (n - 1)) of the values in ascending order.
k16s Percentile(std::vector<k16s>& values, double percentile)
{
    // Needs at least one value. With 5 values, percentile 30 gives lround(1.2) = 1, the second
    // lowest. The reordering does not disturb a later call on the same values.
    auto at = values.begin() + std::lround(percentile / 100.0 * (double)(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// The holder's own copy of its mask when others share it.
kStatus Unshare(Ro::Object<kObject>& mask)
{
    kObjectClass* header = (kObjectClass*)mask.Get();

    if (kAtomic32s_Get(&header->refCount) > 1)
    {
        kObject copy = kNULL;
        kCheck(kObject_Clone(&copy, mask.Get(), kObject_Alloc(mask.Get())));
        mask = Ro::Object<kObject>(copy);
    }
    return kOK;
}
} // namespace

namespace Tvl
{
template <>
kStatus ThresholdPercentile<k16s>(const Surface& surface, k64f lowPercentile, k64f highPercentile,
                                  const Rect2d<int>& box, Ro::Object<kObject>& mask)
{
    RegionData data;

    if (!GetRegionData(surface, box, mask.Get(), &data))
        return kERROR_PARAMETER;

    kCheck(Unshare(mask));
    // Unshare may have replaced the mask, so the pointer taken before it could still lead to the
    // shared bytes.
    data.mask = (k8u*)kArray2_Data(mask.Get());

    std::vector<k16s> heights;
    ForEachRegionPixel(data, box, [&](k8u, const k16s* height, long, long) {
        if (height && *height != invalidHeight)
            heights.push_back(*height);
    });

    const double low = Clamp(lowPercentile), high = Clamp(highPercentile);
    // With no valid heights or with reversed limits there is no band, and the second pass clears
    // the whole mask.
    const bool band = !heights.empty() && low <= high;
    const k16s lowest = band ? Percentile(heights, low) : 0;
    const k16s highest = band ? Percentile(heights, high) : 0;

    ForEachRegionPixel(data, box, [&](k8u& maskByte, const k16s* height, long, long) {
        if (!band || !height || *height == invalidHeight || *height < lowest || *height > highest)
            maskByte = 0;
    });
    return kOK;
}
} // namespace Tvl
