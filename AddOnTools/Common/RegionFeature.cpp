// The region feature extraction of the surface position and dimension tools.
#include "RegionFeature.h"

#include "CheckedCall.h"

#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>
#include <RoApi/Object.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace RegionFeature
{
namespace
{
using Holder = Ro::Object<kObject>;

// A Z limit within this many world units of a raw height is taken as that height.
constexpr k64f worldTolerance = 5e-5;
// The raw heights a surface can hold.
constexpr k64s rawLowest = -32768;
constexpr k64s rawHighest = 32767;
// Beyond these, values count as the ends of the 32-bit range.
constexpr k64f int32Lowest = -2147483647.0;
constexpr k64f int32Highest = 2147483646.0;

// The surface of the input item and where its pixels lie.
struct Grid
{
    TbxInputItem item;
    kPoint3d64f offset;
    kPoint3d64f scale;

    kPoint3d64f World(k64f column, k64f row, k64f height) const
    {
        return {column * scale.x + offset.x, row * scale.y + offset.y, height * scale.z + offset.z};
    }
};

bool Positive(k64f value)
{
    return std::isfinite(value) && value > 0;
}

bool Readable(const Grid& grid, const Tvl::Rect2d<int>& box, kArray2 mask)
{
    if (!grid.item || !Positive(grid.scale.x) || !Positive(grid.scale.y) || !Positive(grid.scale.z))
        return false;
    if (box.width <= 0 || box.height <= 0 || box.x < 0 || box.y < 0 ||
        (kSize)box.x + (kSize)box.width > TbxSurfaceInput_ColumnCount(grid.item) ||
        (kSize)box.y + (kSize)box.height > TbxSurfaceInput_RowCount(grid.item))
        return false;
    return mask && kObject_Is(mask, kTypeOf(kArray2)) && kArray2_ItemType(mask) == kTypeOf(k8u) &&
           kArray2_Length(mask, 0) == (kSize)box.height && kArray2_Length(mask, 1) == (kSize)box.width;
}

// Calls visit(column, row, height) for every pixel of the box whose mask byte is set, rows top to bottom,
// columns left to right.
template <typename Visit>
void ForEachPixel(const Grid& grid, const Tvl::Rect2d<int>& box, kArray2 mask, Visit&& visit)
{
    const k8u* maskRow = (const k8u*)kArray2_Data(mask);

    for (k64s r = box.y; r < (k64s)box.y + box.height; ++r, maskRow += box.width)
    {
        const k16s* heights = TbxSurfaceInput_RangeRowAt(grid.item, (kSize)r) + box.x;

        for (k64s j = 0; j < box.width; ++j)
        {
            if (maskRow[j])
                visit(box.x + j, r, (k64s)heights[j]);
        }
    }
}

k64f Clamped(k64f v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, int32Lowest, int32Highest);
}

// A histogram of count zeroed bins, held by the returned holder.
Holder Histogram(k64s count, kAlloc allocator, const kChar* operation)
{
    Holder bins;

    ToolCheckCall(operation, kArray1_Construct(&bins, kTypeOf(k32u), (kSize)count, allocator));
    ToolCheckCall(operation, kArray1_Zero(bins.Get()));
    return bins;
}

// The raw heights the Z histogram counts: bins raw heights from first on (bins 0: no Z histogram).
struct ZRange
{
    k64s first;
    k64s bins;
};

// The Z range spanning the Z windows of every region (the data's Z extent when a region has none), in raw
// heights, with limits within the tolerance of a raw height taken as that height. Only raw heights a surface
// can hold get a bin.
ZRange ZRangeOf(const Grid& grid, const ThlFlexibleRegionUniformSurfaceInOut& regions, const Rules& rules,
                const kChar* operation)
{
    k64f zMin = DBL_MAX;
    k64f zMax = -DBL_MAX;

    for (kSize i = 0; i < regions.GetRegionCount(); ++i)
    {
        const ThlFlexibleRegionUniformSurfaceParamInfo& region = regions.GetGeneralParam(i);

        if (region.zLow == THL_INVALID_VALUE || region.zHigh == THL_INVALID_VALUE)
        {
            const TbxRegion3d64f data = TbxDataInfo_Region(TbxInputItem_Info(grid.item));
            zMin = data.z;
            zMax = data.z + data.height;
            break;
        }
        zMin = std::min(zMin, region.zLow);
        zMax = std::max(zMax, region.zHigh);
    }

    const k64f tolerance = worldTolerance / grid.scale.z;
    const k64s zFirst = CeilWithTolerance((zMin - grid.offset.z) / grid.scale.z, tolerance);
    const k64s zLast = FloorWithTolerance((zMax - grid.offset.z) / grid.scale.z, tolerance);

    if (zLast < zFirst)
    {
        if (rules.emptyZRangeFails)
            ToolRaise(operation, kERROR_PARAMETER);
        return {zFirst, 0};
    }
    const k64s first = std::max(zFirst, rawLowest);
    const k64s last = std::min(zLast, rawHighest);
    return last < first ? ZRange{zFirst, 0} : ZRange{first, last - first + 1};
}

// The median position of a histogram of count values: the middle bin, or the mean of the two middle bins for
// an even count; 0 when the bins hold fewer than half the values.
k64f MedianIndex(const k32u* bins, k64s binCount, k64s count)
{
    const k64s half = count / 2 + 1;
    const k64s half2 = (count + 1) / 2;
    k64s running = 0;
    k64s lower = -1;

    for (k64s b = 0; b < binCount; ++b)
    {
        running += bins[b];
        if (running >= half)
            return lower < 0 ? (k64f)b : (k64f)(lower + b) / 2.0;
        if (running == half2 && lower < 0)
            lower = b;
    }
    return 0;
}

// The raw height of the percentile: the first bin at which the running count reaches count x percentile / 100,
// rounded; the first raw height of the range when none does.
k64s PercentileHeight(const k32u* bins, const ZRange& z, k64s count, k64f percentile)
{
    const k64f target = std::trunc((k64f)count * percentile / 100.0 + 0.5);
    k64s running = 0;

    for (k64s b = 0; b < z.bins; ++b)
    {
        running += bins[b];
        if ((k64f)running >= target)
            return z.first + b;
    }
    return z.first;
}

// The mean point of the pixels whose raw height lies in [low, high]; the point unchanged when there are none.
void MeanOf(const Grid& grid, const Tvl::Rect2d<int>& box, kArray2 mask, k64s low, k64s high, kPoint3d64f& point)
{
    k64s count = 0, sx = 0, sy = 0, sz = 0;

    ForEachPixel(grid, box, mask, [&](k64s c, k64s r, k64s h) {
        if (h >= low && h <= high)
        {
            ++count;
            sx += c;
            sy += r;
            sz += h;
        }
    });
    if (count > 0)
        point = grid.World((k64f)sx / count, (k64f)sy / count, (k64f)sz / count);
}

// Each pixel weighs its absolute height a above world z = 0 in raw steps; its z enters as the sum 1 + 2 + ... + a
// with the height's sign, so that z is the centroid of the columns of material. Sums are 128-bit: exact for
// any offset.
void CentroidOf(const Grid& grid, const Tvl::Rect2d<int>& box, kArray2 mask, kPoint3d64f& point)
{
    const k64f w = Clamped((0 - grid.offset.z) / grid.scale.z);
    const k64s zeroShift = -(k64s)(w > 0 ? w + 0.5 : w - 0.5);
    __int128 weight = 0, sx = 0, sy = 0, sz = 0;

    ForEachPixel(grid, box, mask, [&](k64s c, k64s r, k64s h) {
        const k64s g = h + zeroShift;
        const k64s a = std::llabs(g);

        weight += a;
        sx += (__int128)a * c;
        sy += (__int128)a * r;
        sz += (__int128)(a + 1) * g / 2;
    });
    if (weight != 0)
        point = grid.World((k64f)sx / (k64f)weight, (k64f)sy / (k64f)weight,
                           (k64f)sz / (k64f)weight - (k64f)zeroShift);
}

// The last pixel in scan order whose coordinate `axis` (0 column, 1 row, 2 height) is the largest (sign +1) or
// the smallest (sign -1).
void ExtremeOf(const Grid& grid, const Tvl::Rect2d<int>& box, kArray2 mask, int axis, k64s sign, kPoint3d64f& point)
{
    k64s best[3] = {0, 0, 0};
    bool found = false;

    ForEachPixel(grid, box, mask, [&](k64s c, k64s r, k64s h) {
        const k64s pixel[3] = {c, r, h};

        if (!found || pixel[axis] * sign >= best[axis] * sign)
        {
            std::copy(pixel, pixel + 3, best);
            found = true;
        }
    });
    if (found)
        point = grid.World((k64f)best[0], (k64f)best[1], (k64f)best[2]);
}

void MedianOf(const Grid& grid, const ThlFlexibleRegionUniformSurfaceInOut& regions, const Tvl::Rect2d<int>& box,
            kArray2 mask, const Rules& rules, kAlloc allocator, const kChar* operation, kPoint3d64f& point)
{
    Holder xBins = Histogram(box.width, allocator, operation);
    Holder yBins = Histogram(box.height, allocator, operation);
    const ZRange z = ZRangeOf(grid, regions, rules, operation);
    Holder zBins = z.bins > 0 ? Histogram(z.bins, allocator, operation) : Holder();
    k32u* xs = kArray1_DataT(xBins.Get(), k32u);
    k32u* ys = kArray1_DataT(yBins.Get(), k32u);
    k32u* zs = z.bins > 0 ? kArray1_DataT(zBins.Get(), k32u) : nullptr;
    k64s count = 0;

    ForEachPixel(grid, box, mask, [&](k64s c, k64s r, k64s h) {
        ++count;
        xs[c - box.x]++;
        ys[r - box.y]++;
        if (h - z.first >= 0 && h - z.first < z.bins)
            zs[h - z.first]++;
    });
    if (count > 0)
        point = grid.World(MedianIndex(xs, box.width, count) + box.x, MedianIndex(ys, box.height, count) + box.y,
                           MedianIndex(zs, z.bins, count) + (k64f)z.first);
}

void PercentileOf(const Grid& grid, const ThlFlexibleRegionUniformSurfaceInOut& regions, const Tvl::Rect2d<int>& box,
                kArray2 mask, const Rules& rules, kAlloc allocator, const kChar* operation, kPoint3d64f& point)
{
    const ZRange z = ZRangeOf(grid, regions, rules, operation);
    Holder zBins = z.bins > 0 ? Histogram(z.bins, allocator, operation) : Holder();
    k32u* zs = z.bins > 0 ? kArray1_DataT(zBins.Get(), k32u) : nullptr;
    k64s count = 0;

    ForEachPixel(grid, box, mask, [&](k64s, k64s, k64s h) {
        ++count;
        if (h - z.first >= 0 && h - z.first < z.bins)
            zs[h - z.first]++;
    });
    if (count == 0 || !(rules.highPercentile > rules.lowPercentile))
        return;

    const k64s low = PercentileHeight(zs, z, count, rules.lowPercentile);
    const k64s high = PercentileHeight(zs, z, count, rules.highPercentile);
    if (low != high)
        MeanOf(grid, box, mask, low, high, point);
}
} // namespace

void Extract(TbxInputItem item, const ThlFlexibleRegionUniformSurfaceInOut& regions, const Tvl::Rect2d<int>& box,
             kArray2 mask, k32s method, const Rules& rules, kAlloc allocator, const kChar* operation,
             kPoint3d64f& point)
{
    const Grid grid{item, item ? TbxInputItem_Offset(item) : kPoint3d64f{},
                    item ? TbxDataInfo_Scale(TbxInputItem_Info(item)) : kPoint3d64f{}};

    if (!Readable(grid, box, mask))
        return;

    switch (method)
    {
    case Average:
        return MeanOf(grid, box, mask, rawLowest, rawHighest, point);
    case Median:
        return MedianOf(grid, regions, box, mask, rules, allocator, operation, point);
    case Centroid:
        return CentroidOf(grid, box, mask, point);
    case MaxX:
    case MinX:
    case MaxY:
    case MinY:
    case MaxZ:
    case MinZ:
        return ExtremeOf(grid, box, mask, (method - MaxX) / 2, (method - MaxX) % 2 == 0 ? 1 : -1, point);
    case Percentile:
        return PercentileOf(grid, regions, box, mask, rules, allocator, operation, point);
    default:
        return;
    }
}

k32s FloorWithTolerance(k64f v, k64f tolerance)
{
    v = Clamped(v);
    const k32s t = (k32s)v;

    if (v > 0)
        return (v + tolerance > (k64f)t + 1) ? t + 1 : t;
    return (v + tolerance > (k64f)t) ? t : t - 1;
}

k32s CeilWithTolerance(k64f v, k64f tolerance)
{
    v = Clamped(v);
    const k32s t = (k32s)v;

    if (v > 0)
        return ((k64f)t > v - tolerance) ? t : t + 1;
    return ((k64f)t - 1 > v - tolerance) ? t - 1 : t;
}
} // namespace RegionFeature
