/*
 * Finds a lower and an upper percentile of an unsorted list of doubles by nearest rank, working on
 * a copy so that the caller's list keeps its order.
 */
#include <TbxHelperLib/ThlPercentile.h>

#include <Basis/Data/kArrayList.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
k64f ValueAt(std::vector<k64f>& values, k64f percentile)
{
    const k64f share = std::clamp(std::isnan(percentile) ? 0.0 : percentile, 0.0, 100.0) / 100.0;
    // Needs at least one value. Five values at 30 percent give 0.3 * 4 = 1.2, so index 1.
    const auto position = values.begin() + (std::ptrdiff_t)std::llround(share * (k64f)(values.size() - 1));

    std::nth_element(values.begin(), position, values.end());
    return *position;
}
} // namespace

kStatus ThlFilterPercentileDistanceUnsorted(kArrayList values, k64f lowPercentile, k64f highPercentile, k64f* lower,
                                            k64f* upper)
{
    if (!lower || !upper || !kObject_Is(values, kTypeOf(kArrayList)) || kArrayList_ItemType(values) != kTypeOf(k64f))
        return kERROR_PARAMETER;

    const k64f* items = (const k64f*)kArrayList_Data(values);
    std::vector<k64f> copy;
    // NaN has no place in an ordering and would break the selection, so it is dropped first.
    std::copy_if(items, items + kArrayList_Count(values), std::back_inserter(copy),
                 [](k64f value) { return !std::isnan(value); });

    if (copy.empty())
        return kERROR_NOT_FOUND;

    *lower = ValueAt(copy, lowPercentile);
    *upper = ValueAt(copy, highPercentile);
    return kOK;
}
