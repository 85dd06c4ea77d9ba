/*
 * Turns shapes given in world units into byte masks on a height grid, and merges such masks.
 * RasteriseRegion finds the pixel box of the turned shape, obtains a mask of that size and sets
 * each byte from the shape, the height and the filter. Where the shape test splits into columns
 * and rows, MaskRow handles whole rows; otherwise ShapeTest is asked pixel by pixel. Masks are
 * stored row after row with the box width as stride. A reused mask holds old bytes, so each user
 * must overwrite or clear it. Outlines and boxes start in the shape's own frame and pass through
 * ToWorld.
 */
#include "RegionMask.h"

#include <Basis/Data/kArray2.h>
#include <RoApi/Object.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Thl
{
namespace
{
constexpr k64f degree = 3.14159265358979323846 / 180.0;
// Pixel positions within this share of a step of an edge count as on it.
constexpr k64f stepTolerance = 1e-6;

// Fields are checked whatever the type, so a NaN in a leftover vertex makes even a rectangle
// unusable.
bool Finite(const RegionShape& shape)
{
    const k64f values[] = {shape.x,           shape.y,          shape.width,          shape.length,
                           shape.zAngle,      shape.innerDiameter, shape.innerMajorAxis, shape.innerMinorAxis,
                           shape.sectorStart, shape.sectorRange};

    for (k64f value : values)
        if (!std::isfinite(value))
            return false;
    for (const kPoint64f& vertex : shape.vertices)
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y))
            return false;
    return true;
}

// Width and length keep their sign here while the half sizes use the absolute value: x = 10 with
// width -4 has its centre at 8 and covers 6 to 10.
kPoint64f Centre(const RegionShape& shape)
{
    return {shape.x + shape.width / 2, shape.y + shape.length / 2};
}

// Takes offsets from the box centre. With zAngle 90, the offset (1, 0) becomes (0, 1) from the
// centre, up to rounding.
kPoint64f ToWorld(const RegionShape& shape, k64f u, k64f v)
{
    const kPoint64f centre = Centre(shape);
    const k64f c = std::cos(shape.zAngle * degree), s = std::sin(shape.zAngle * degree);

    return {centre.x + u * c - v * s, centre.y + u * s + v * c};
}

bool InSector(const RegionShape& shape, const kPoint64f& q)
{
    if (shape.sectorRange >= 360)
        return true;
    if (shape.sectorRange <= 0)
        return false;
    // The centre has no direction of its own, so it belongs to any sector that is not empty.
    if (q.x == 0 && q.y == 0)
        return true;

    // Measures the angle from the sector's start, so sectors may run across 0 degrees: start 350,
    // range 20 and a point at 5 degrees give -345, then 15, which is inside.
    k64f offset = std::fmod(std::atan2(q.y, q.x) / degree - shape.sectorStart, 360.0);
    if (offset < 0)
        offset += 360;
    // The second test catches a point on the start edge that rounding has put just below 360
    // instead of at 0.
    return offset <= shape.sectorRange + 1e-9 || offset >= 360 - 1e-9;
}

// Inside the ellipse of semi-axes a (along x) and b (along y), grown by the tolerance.
bool InEllipse(const kPoint64f& q, k64f a, k64f b, k64f tolerance)
{
    // A negative tolerance shrinks the ellipse. The divisors must not be zero, so callers check
    // the semi-axes first.
    const k64f u = q.x / (a + tolerance), v = q.y / (b + tolerance);
    return u * u + v * v <= 1;
}

k64f SegmentDistance(const kPoint64f& q, const kPoint64f& a, const kPoint64f& b)
{
    const k64f dx = b.x - a.x, dy = b.y - a.y;
    const k64f lengthSquared = dx * dx + dy * dy;
    // Two equal end points have no direction; t = 0 then measures the distance to that point.
    k64f t = lengthSquared > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / lengthSquared : 0;

    // Keeps the nearest point on the segment instead of on the endless line through it.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}

bool InPolygon(const std::vector<kPoint64f>& vertices, const kPoint64f& q, k64f tolerance)
{
    const size_t n = vertices.size();
    bool inside = false;

    if (n < 3)
        return false;
    // j trails i by one and starts at the last vertex, so the closing edge is included without
    // repeating the first vertex.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const kPoint64f& a = vertices[i];
        const kPoint64f& b = vertices[j];

        // Edges are settled by distance first, because the crossing count below can go either way
        // for a point on the outline.
        if (SegmentDistance(q, a, b) <= tolerance)
            return true;
        // An edge counts when its ends lie on different sides of q.y, with an end at q.y itself
        // counted as not above. This counts a shared vertex consistently, skips horizontal edges
        // and keeps the divisor from being zero.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The shape's extent in its own frame: [low.x, high.x] x [low.y, high.y].
void LocalExtent(const RegionShape& shape, kPoint64f& low, kPoint64f& high)
{
    k64f halfX = std::fabs(shape.width) / 2, halfY = std::fabs(shape.length) / 2;

    // A circle takes its size from the width alone; the length only moves its centre.
    if (shape.type == THL_REGION_TYPE_CIRCLE)
        halfY = halfX;
    low = {-halfX, -halfY};
    high = {halfX, halfY};

    if (shape.type == THL_REGION_TYPE_POLYGON)
    {
        // Starting from a vertex, not from the origin, keeps the box tight when the vertices all
        // lie to one side of the centre.
        low = high = shape.vertices.empty() ? kPoint64f{0, 0} : shape.vertices.front();
        for (const kPoint64f& vertex : shape.vertices)
        {
            low = {std::min(low.x, vertex.x), std::min(low.y, vertex.y)};
            high = {std::max(high.x, vertex.x), std::max(high.y, vertex.y)};
        }
    }
}

// Positive scales let later code divide by them and keep low and high in order. Missing heights
// are accepted only for a grid without pixels.
bool GridUsable(const SurfaceGrid& grid)
{
    const k64f scales[] = {grid.scale.x, grid.scale.y, grid.scale.z};
    const k64f offsets[] = {grid.offset.x, grid.offset.y, grid.offset.z};

    for (k64f scale : scales)
        if (!std::isfinite(scale) || scale <= 0)
            return false;
    for (k64f offset : offsets)
        if (!std::isfinite(offset))
            return false;
    return grid.heights != nullptr || grid.columns == 0 || grid.rows == 0;
}

// The raw heights [low, high] that the Z window lets through (edges included).
void RawWindow(const PixelFilter& filter, const SurfaceGrid& grid, k64f& low, k64f& high)
{
    low = -HUGE_VAL;
    high = HUGE_VAL;
    // With offset 0 and scale 0.1, a zLow of 1.05 gives 10.5 and so raw height 11. The tolerance
    // matters for limits on a step: 0.3 / 0.1 comes out just below 3 and would otherwise round
    // down to 2 as an upper limit.
    if (filter.zLow != THL_INVALID_VALUE)
        low = std::ceil((filter.zLow - grid.offset.z) / grid.scale.z - stepTolerance);
    if (filter.zHigh != THL_INVALID_VALUE)
        high = std::floor((filter.zHigh - grid.offset.z) / grid.scale.z + stepTolerance);
}

// The first and last grid index in [0, count) of the positions from low to high.
void IndexRange(k64f low, k64f high, k64f offset, k64f scale, kSize count, long& first, long& last)
{
    const k64f firstIndex = std::ceil((low - offset) / scale - stepTolerance);
    const k64f lastIndex = std::floor((high - offset) / scale + stepTolerance);

    // Clamping comes before the cast, so that huge positions fit the integer. A span off the grid
    // ends with first above last: positions 12 to 15 on 10 columns give 10 and 9.
    first = (long)std::clamp(firstIndex, 0.0, (k64f)count);
    last = (long)std::clamp(lastIndex, -1.0, (k64f)count - 1);
}

// A shape made ready for many point tests: its checks, rotation and radii are worked out once, not per point.
class ShapeTest
{
  public:
    ShapeTest(const RegionShape& shape, k64f tolerance)
        : shape(shape), tolerance(tolerance), usable(Finite(shape)), centre(Centre(shape)),
          cosAngle(std::cos(shape.zAngle * degree)), sinAngle(std::sin(shape.zAngle * degree)),
          halfX(std::fabs(shape.width) / 2), halfY(std::fabs(shape.length) / 2)
    {
        // The inner major axis follows the longer side, and x on a tie. Width 10, length 20 and
        // inner axes 8 and 4 give innerX = 2 and innerY = 4.
        const bool majorAlongX = halfX >= halfY;

        innerX = (majorAlongX ? shape.innerMajorAxis : shape.innerMinorAxis) / 2;
        innerY = (majorAlongX ? shape.innerMinorAxis : shape.innerMajorAxis) / 2;
    }

    // An unturned rectangle contains a point exactly when it contains its x and its y: the turn by 0 degrees
    // leaves both coordinates unchanged, so InX and InY give the same answers as Contains.
    bool Separable() const
    {
        // Exact comparison is intended: 360 degrees leaves a tiny sine and so takes the general
        // test.
        return usable && shape.type == THL_REGION_TYPE_RECTANGLE && cosAngle == 1 && sinAngle == 0;
    }
    // InX and InY do not look at `usable` or the type, so they may be asked only when Separable is
    // true.
    bool InX(k64f x) const { return std::fabs(x - centre.x) <= halfX + tolerance; }
    bool InY(k64f y) const { return std::fabs(y - centre.y) <= halfY + tolerance; }

    bool Contains(k64f x, k64f y) const
    {
        if (!usable)
            return false;

        // The point in the shape's own frame: origin at the box centre, axes along the box's sides.
        const k64f dx = x - centre.x, dy = y - centre.y;
        // Turns by -zAngle, undoing the turn of ToWorld.
        const kPoint64f q = {dx * cosAngle + dy * sinAngle, -dx * sinAngle + dy * cosAngle};

        switch (shape.type)
        {
        case THL_REGION_TYPE_RECTANGLE:
            return std::fabs(q.x) <= halfX + tolerance && std::fabs(q.y) <= halfY + tolerance;

        case THL_REGION_TYPE_CIRCLE:
        {
            const k64f radius = std::hypot(q.x, q.y);
            // The tolerance widens the ring on both rims. With innerDiameter 0 the lower limit is
            // negative, so the centre is included.
            return radius <= halfX + tolerance && radius >= shape.innerDiameter / 2 - tolerance &&
                   InSector(shape, q);
        }

        case THL_REGION_TYPE_ELLIPSE:
        {
            // The hole needs both inner axes positive. It is shrunk by the tolerance, which keeps
            // pixels on the inner rim in the region.
            const bool inHole = innerX > 0 && innerY > 0 && InEllipse(q, innerX, innerY, -tolerance);
            return halfX > 0 && halfY > 0 && InEllipse(q, halfX, halfY, tolerance) && !inHole && InSector(shape, q);
        }

        case THL_REGION_TYPE_POLYGON:
            return InPolygon(shape.vertices, q, tolerance);

        default:
            return false;
        }
    }

  private:
    // Held by reference: the shape must outlive the test and stay unchanged, since the values
    // worked out from it are not refreshed.
    const RegionShape& shape;
    k64f tolerance;
    bool usable;
    kPoint64f centre;
    k64f cosAngle, sinAngle;
    k64f halfX, halfY, innerX, innerY;
};

// One row of a mask whose shape test is a column test (columns) and a row test (rowIn): 1 where the column and
// the row are in, the height is valid and within [low, high]. Blocks of a fixed count over unaliased arrays,
// which the compiler turns into vector code, then the rest of the row.
void MaskRow(const k16s* __restrict heights, const k8u* __restrict columns, kSize count, bool rowIn, k32s low,
             k32s high, k8u* __restrict out)
{
    constexpr kSize block = 16;
    const k8u row = rowIn ? 1 : 0;
    // Single & operators evaluate all the conditions without branching, which suits the block loop
    // below.
    auto keep = [=](k8u column, k32s h) {
        return (k8u)(row & column & (h != THL_INVALID_HEIGHT) & (h >= low) & (h <= high));
    };
    kSize c = 0;

    // A row of 37 pixels takes two blocks of 16 here and leaves 5 for the loop after it.
    for (; c + block <= count; c += block)
        for (kSize j = 0; j < block; ++j)
            out[c + j] = keep(columns[c + j], heights[c + j]);
    for (; c < count; ++c)
        out[c] = keep(columns[c], heights[c]);
}

// A mask of rows x columns bytes: a spare of that size (taken from the list) or a new one. Its bytes are not
// cleared.
kStatus NewMask(kSize rows, kSize columns, kAlloc allocator, SpareMasks* spares, Ro::Object<kObject>& mask)
{
    if (spares)
    {
        for (auto it = spares->begin(); it != spares->end(); ++it)
        {
            // Both dimensions must match exactly, since the bytes are addressed with the box width
            // as stride.
            if (kArray2_Length(it->Get(), 0) == rows && kArray2_Length(it->Get(), 1) == columns)
            {
                mask = std::move(*it);
                spares->erase(it);
                return kOK;
            }
        }
    }
    return kArray2_Construct(&mask, kTypeOf(k8u), rows, columns, allocator);
}

kStatus SetRegion(Tvl::ROI& roi, const Tvl::Rect2d<int>& box, kArray2 mask)
{
    // Set reports failure by throwing; the status form lets the callers return it like their other
    // results.
    try
    {
        roi.Set(box, mask);
    }
    catch (const Ro::Exception& e)
    {
        return e.Status();
    }
    return kOK;
}
} // namespace

bool ShapeContains(const RegionShape& shape, k64f x, k64f y, k64f tolerance)
{
    // Works out the rotation anew on each call; a loop over many points is better served by one
    // ShapeTest.
    return ShapeTest(shape, tolerance).Contains(x, y);
}

void ShapeOutlineBox(const RegionShape& shape, kPoint64f corners[4])
{
    kPoint64f low, high;

    LocalExtent(shape, low, high);
    corners[0] = ToWorld(shape, low.x, low.y);
    corners[1] = ToWorld(shape, high.x, low.y);
    corners[2] = ToWorld(shape, high.x, high.y);
    corners[3] = ToWorld(shape, low.x, high.y);
}

std::vector<std::vector<kPoint64f>> ShapeOutline(const RegionShape& shape)
{
    std::vector<std::vector<kPoint64f>> loops;

    if (!Finite(shape))
        return loops;

    const k64f halfX = std::fabs(shape.width) / 2;
    const k64f halfY = (shape.type == THL_REGION_TYPE_CIRCLE) ? halfX : std::fabs(shape.length) / 2;

    if (shape.type == THL_REGION_TYPE_RECTANGLE || shape.type == THL_REGION_TYPE_POLYGON)
    {
        std::vector<kPoint64f> corners;
        if (shape.type == THL_REGION_TYPE_RECTANGLE)
            corners = {{-halfX, -halfY}, {halfX, -halfY}, {halfX, halfY}, {-halfX, halfY}};
        else if (shape.vertices.size() >= 3)
            corners = shape.vertices;

        std::vector<kPoint64f>& loop = loops.emplace_back();
        // Running one past the last corner and wrapping round closes the loop: four corners give
        // five points.
        for (size_t i = 0; i <= corners.size() && !corners.empty(); ++i)
            loop.push_back(ToWorld(shape, corners[i % corners.size()].x, corners[i % corners.size()].y));
        // A polygon with fewer than three vertices gives no loop at all, not an empty one.
        if (loop.empty())
            loops.pop_back();
        return loops;
    }
    if (shape.type != THL_REGION_TYPE_CIRCLE && shape.type != THL_REGION_TYPE_ELLIPSE)
        return loops;

    const bool circle = shape.type == THL_REGION_TYPE_CIRCLE, majorAlongX = halfX >= halfY;
    const k64f innerX = (circle ? shape.innerDiameter : majorAlongX ? shape.innerMajorAxis : shape.innerMinorAxis) / 2;
    const k64f innerY = circle ? innerX : (majorAlongX ? shape.innerMinorAxis : shape.innerMajorAxis) / 2;
    const bool hasInner = innerX > 0 && innerY > 0;
    const bool whole = shape.sectorRange >= 360;
    const k64f start = whole ? 0 : shape.sectorStart, range = whole ? 360 : std::max(shape.sectorRange, 0.0);
    // Steps are at most 5 degrees: a range of 92 gives 19 steps and 20 points. At least one step
    // keeps the division below valid for a range of 0.
    const int steps = std::max(1, (int)std::ceil(range / 5));

    auto arc = [&](k64f a, k64f b, std::vector<kPoint64f>& loop, bool backwards) {
        for (int k = 0; k <= steps; ++k)
        {
            const k64f angle = (start + range * (backwards ? steps - k : k) / steps) * degree;
            loop.push_back(ToWorld(shape, a * std::cos(angle), b * std::sin(angle)));
        }
    };

    std::vector<kPoint64f>& outer = loops.emplace_back();
    arc(halfX, halfY, outer, false);
    if (whole)
    {
        // Adding the inner loop can move the vector's elements, so `outer` must not be used after
        // this.
        if (hasInner)
            arc(innerX, innerY, loops.emplace_back(), false);
        return loops;
    }
    // The inner arc runs backwards so that the outline continues from the end of the outer arc
    // without crossing the shape.
    if (hasInner)
        arc(innerX, innerY, outer, true);
    else
        outer.push_back(ToWorld(shape, 0, 0));
    outer.push_back(outer.front());
    return loops;
}

Tvl::Rect2d<int> ShapePixelBox(const RegionShape& shape, const SurfaceGrid& grid)
{
    if (!Finite(shape) || !GridUsable(grid))
        return {};

    kPoint64f corners[4];
    ShapeOutlineBox(shape, corners);

    // The upright box around the turned corners may be larger than the shape; the mask later
    // decides pixel by pixel.
    kPoint64f low = corners[0], high = corners[0];
    for (const kPoint64f& corner : corners)
    {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }

    long firstColumn, lastColumn, firstRow, lastRow;
    IndexRange(low.x, high.x, grid.offset.x, grid.scale.x, grid.columns, firstColumn, lastColumn);
    IndexRange(low.y, high.y, grid.offset.y, grid.scale.y, grid.rows, firstRow, lastRow);

    if (firstColumn > lastColumn || firstRow > lastRow)
        return {};
    // Both ends are included, so columns 3 to 7 make a width of 5.
    return {(int)firstColumn, (int)firstRow, (int)(lastColumn - firstColumn + 1), (int)(lastRow - firstRow + 1)};
}

// A mask still held elsewhere must not be drawn into again, so it stays in `from`. The list keeps
// its length, with the moved entries left behind in it.
void KeepUnsharedMasks(SpareMasks& from, SpareMasks& spares)
{
    for (Ro::Object<kObject>& mask : from)
    {
        // One reference: this holder's. A mask listed twice has two and is left alone.
        if (mask.Get() && xkAtomic32s_GetImpl(&((kObjectClass*)mask.Get())->refCount) == 1)
            spares.push_back(std::move(mask));
    }
}

kStatus RasteriseRegion(const RegionShape* shape, const SurfaceGrid& grid, const PixelFilter& filter,
                        kAlloc allocator, Tvl::ROI& roi, SpareMasks* spares)
{
    if (!GridUsable(grid))
        return kERROR_PARAMETER;

    const Tvl::Rect2d<int> box =
        shape ? ShapePixelBox(*shape, grid) : Tvl::Rect2d<int>{0, 0, (int)grid.columns, (int)grid.rows};

    // An empty box yields an empty region and kOK, before a mask is taken or allocated.
    if (box.width <= 0 || box.height <= 0)
        return SetRegion(roi, {}, kNULL);

    Ro::Object<kObject> mask;
    kCheck(NewMask((kSize)box.height, (kSize)box.width, allocator, spares, mask));

    k64f lowRaw, highRaw;
    RawWindow(filter, grid, lowRaw, highRaw);
    // The finer step sets the tolerance for both axes: steps of 0.1 and 0.5 give 1e-7.
    const k64f tolerance = stepTolerance * std::min(grid.scale.x, grid.scale.y);
    const std::optional<ShapeTest> test = shape ? std::optional<ShapeTest>(std::in_place, *shape, tolerance)
                                                : std::nullopt;
    k8u* bytes = (k8u*)kArray2_Data(mask.Get());
    // Without a shape, or with an unturned rectangle, whether a column lies in the shape is worked out once for
    // all rows; then, unless intensities are tested, each row is one plain loop.
    const bool separable = test && test->Separable();
    // NaN limits are left to the general loop, where each comparison with them fails and no pixel
    // passes; they could not be cast to integers below.
    const bool plainRows =
        (separable || !test) && !filter.byIntensity && !std::isnan(lowRaw) && !std::isnan(highRaw);
    // Starts as all ones, which is already the answer when there is no shape.
    std::vector<k8u> columnIn(plainRows ? (kSize)box.width : 0, 1);

    for (int c = 0; plainRows && separable && c < box.width; ++c)
        columnIn[(kSize)c] = test->InX((k64f)(box.x + c) * grid.scale.x + grid.offset.x);

    // The window as whole raw heights (the limits are whole numbers or infinite), so that the plain loop below
    // compares integers.
    const k32s lowWhole = (k32s)std::clamp(lowRaw, -65536.0, 65536.0);
    // A k16s height lies between -32768 and 32767, so limits cut to 65536 either way still accept
    // and reject the same heights.
    const k32s highWhole = (k32s)std::clamp(highRaw, -65536.0, 65536.0);

    // Every byte is written: the array's memory comes uninitialised.
    for (int r = 0; r < box.height; ++r)
    {
        const kSize row = (kSize)(box.y + r);
        const k64f y = (k64f)row * grid.scale.y + grid.offset.y;
        // Only the plain rows use this; for them, a missing shape means that the row is in.
        const bool rowIn = !separable || test->InY(y);
        k8u* out = bytes + (kSize)r * (kSize)box.width;

        if (plainRows)
        {
            // Grid rows are grid.columns apart and mask rows box.width apart, so the heights start
            // at box.x while the mask starts at its own column 0.
            MaskRow(grid.heights + row * grid.columns + (kSize)box.x, columnIn.data(), (kSize)box.width, rowIn,
                    lowWhole, highWhole, out);
            continue;
        }
        for (int c = 0; c < box.width; ++c)
        {
            const kSize column = (kSize)(box.x + c);
            const kSize at = row * grid.columns + column;
            const k16s height = grid.heights[at];
            const bool inShape = !test || test->Contains((k64f)column * grid.scale.x + grid.offset.x, y);

            // With the intensity test on, a grid without intensities sets each byte to 0.
            out[c] =
                inShape && height != THL_INVALID_HEIGHT && height >= lowRaw && height <= highRaw &&
                (!filter.byIntensity ||
                 (grid.intensity && grid.intensity[at] >= filter.low && grid.intensity[at] <= filter.high));
        }
    }
    return SetRegion(roi, box, mask.Get());
}

kStatus UniteRegions(const std::vector<Tvl::ROI>& regions, kAlloc allocator, Tvl::ROI& united, SpareMasks* spares)
{
    // right < left means that no region has been seen yet; the first non-empty one then sets all
    // four edges instead of being merged with these start values.
    long left = 0, top = 0, right = -1, bottom = -1;

    for (const Tvl::ROI& region : regions)
    {
        if (region.IsEmpty())
            continue;
        const Tvl::Rect2d<int>& box = region.GetBoundingBox();
        const bool first = right < left;

        left = first ? box.x : std::min<long>(left, box.x);
        top = first ? box.y : std::min<long>(top, box.y);
        // Edges are inclusive: boxes at x = 2 with width 3 and x = 10 with width 4 give left 2,
        // right 13 and a width of 12.
        right = first ? box.x + box.width - 1 : std::max<long>(right, box.x + box.width - 1);
        bottom = first ? box.y + box.height - 1 : std::max<long>(bottom, box.y + box.height - 1);
    }
    if (right < left)
        return SetRegion(united, {}, kNULL);

    const Tvl::Rect2d<int> box{(int)left, (int)top, (int)(right - left + 1), (int)(bottom - top + 1)};
    Ro::Object<kObject> mask;
    kCheck(NewMask((kSize)box.height, (kSize)box.width, allocator, spares, mask));
    // The loops below write only set pixels, so gaps between regions, and old bytes in a spare,
    // must be cleared first.
    kCheck(kArray2_Zero(mask.Get()));
    k8u* bytes = (k8u*)kArray2_Data(mask.Get());

    for (const Tvl::ROI& region : regions)
    {
        if (region.IsEmpty())
            continue;
        const Tvl::Rect2d<int>& part = region.GetBoundingBox();
        const k8u* partBytes = (const k8u*)kArray2_Data(region.GetMask());

        // Shifts each part by its place in the union: with part.x = 10 and box.x = 2, its column 0
        // lands in column 8. Zero bytes are skipped, so an overlapping region cannot erase
        // another's pixels.
        for (int r = 0; r < part.height; ++r)
            for (int c = 0; c < part.width; ++c)
                if (partBytes[(kSize)r * (kSize)part.width + (kSize)c])
                    bytes[(kSize)(part.y - box.y + r) * (kSize)box.width + (kSize)(part.x - box.x + c)] = 1;
    }
    return SetRegion(united, box, mask.Get());
}
} // namespace Thl
