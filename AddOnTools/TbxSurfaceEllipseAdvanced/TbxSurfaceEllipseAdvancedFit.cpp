// The ellipse tool's sampling of the region (one or two surfaces, the region turned or not), its moment ellipse
// with the angle conventions, and the ellipse-aligned bounding box.
#include "TbxSurfaceEllipseAdvanced.h"
#include "EllipseMoments.h"

#include <TurnedRegionSteps.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace
{
using EllipseMoments::Accumulator;

constexpr k64f invalid = -DBL_MAX;
constexpr kSize pixelListCapacity = 5000;
constexpr kSize stripColumns = 32; // steps across a strip of a turned region's walk

// A list of the fit's own, destroyed with it.
struct LocalList
{
    kArrayList list = kNULL;
    ~LocalList() { kObject_Destroy(list); }
};

bool Turned(const TbxRegion3d64f& region)
{
    return region.zAngle != 0;
}

// A raw height that counts: present and inside the window's heights (both bounds included).
bool InWindow(k32s height, const ThlPixelRegion& window)
{
    return height != THL_INVALID_HEIGHT && height >= window.z && (k64s)height <= (k64s)window.z + window.height;
}

// Calls visit(column, row, height) for every pixel of the window on the surface whose height counts.
template <typename Visit>
void ForEachWindowPixel(const TbxSurfaceEllipseFitClass* obj, Visit&& visit)
{
    const ThlPixelRegion& w = obj->window;

    for (k32s r = w.y; r < w.y + w.length; ++r)
    {
        const k16s* row = TbxSurfaceInput_RangeRowAt(obj->surface, (kSize)r);
        for (k32s c = w.x; row && c < w.x + w.width; ++c)
        {
            if (InWindow(row[c], w))
                visit(c, r, row[c]);
        }
    }
}

void ResetAccumulator(const TbxSurfaceEllipseFitClass* obj, Accumulator& sums)
{
    sums.Reset((k64s)obj->window.x + obj->window.width / 2, (k64s)obj->window.y + obj->window.length / 2,
               obj->angle360 != kFALSE);
}

void TbxSurfaceEllipseFit_ScanRegion(const TbxSurfaceEllipseFitClass* obj, Accumulator& sums)
{
    Accumulator::Near near;

    ResetAccumulator(obj, sums);
    ForEachWindowPixel(obj, [&](k32s c, k32s r, k16s h) { sums.AddPixel(c, r, h, near); });
    sums.Take(near);
}

// A pixel counts when it counts on both surfaces; the second surface is read only within its own size.
void TbxSurfaceEllipseFit_ScanRegionPair(const TbxSurfaceEllipseFitClass* obj, Accumulator& sums)
{
    const kSize secondRows = TbxSurfaceInput_RowCount(obj->secondSurface);
    const kSize secondColumns = TbxSurfaceInput_ColumnCount(obj->secondSurface);
    const k16s* secondRow = kNULL;
    k32s rowRead = -1;

    ResetAccumulator(obj, sums);
    ForEachWindowPixel(obj, [&](k32s c, k32s r, k16s h) {
        if ((kSize)r >= secondRows || (kSize)c >= secondColumns)
            return;
        if (r != rowRead)
            secondRow = TbxSurfaceInput_RangeRowAt(obj->secondSurface, (kSize)r), rowRead = r;
        if (secondRow && InWindow(secondRow[c], obj->window))
            sums.AddPixelPair(c, r, h, secondRow[c]);
    });
}

// std::trunc without the library call: below 2^52 through a 64-bit integer, above it the value is whole already
// (a zero keeps no sign, which no caller tells apart).
inline k64f Truncate(k64f v)
{
    return std::fabs(v) < 4503599627370496.0 ? (k64f)(k64s)v : v;
}

// Rounds half away from zero.
inline k64f RoundAway(k64f v)
{
    return Truncate(v > 0 ? v + 0.5 : v - 0.5);
}

// Rounding a place to its nearest whole number without a division (GridAxis::NearestClear): adding and taking
// away 1.5 x 2^52 rounds to a whole number; the product with the reciprocal decides below a million pixels and more
// than 1e-6 clear of a half step.
constexpr k64f wholeShift = 6755399441055744.0, clearReach = 1e6, clearMargin = 0.5 - 1e-6;

// One axis of the surface's grid.
struct GridAxis
{
    k64f offset, scale, reciprocal, count;

    GridAxis(k64f offset, k64f scale, k64f count) : offset(offset), scale(scale), reciprocal(1 / scale), count(count) {}

    // Where a position lies, in pixels.
    k64f Place(k64f value) const
    {
        return (value - offset) / scale;
    }

    bool Holds(k64f index) const
    {
        return index >= 0 && index < count;
    }

    // The whole number nearest the place, without a division: below a million pixels the product with the
    // reciprocal lies within 1e-9 of the place, so where it lies more than 1e-6 clear of a half step every rounding
    // of the place (std::round, half away from zero) gives the whole number nearest the product. False near a half
    // step or far out, where the place itself must decide.
    bool NearestClear(k64f value, k64f& nearest) const
    {
        const k64f q = (value - offset) * reciprocal;

        nearest = (q + wholeShift) - wholeShift;
        return std::fabs(q) < clearReach && std::fabs(q - nearest) < clearMargin;
    }
};

struct SurfaceGrid
{
    GridAxis x, y, z;

    explicit SurfaceGrid(const ThlInputData& g)
        : x(g.offset.x, g.scale.x, g.columnCount), y(g.offset.y, g.scale.y, g.rowCount), z(g.offset.z, g.scale.z, 0)
    {
    }

    // The raw height of a height z: its place rounded half away from zero, within 16 bits.
    k64f RawHeight(k64f height) const
    {
        k64f nearest;
        return std::clamp(z.NearestClear(height, nearest) ? nearest : RoundAway(z.Place(height)), -32768.0, 32767.0);
    }
};

// The points as pixels (column, row, raw height) of the surface's grid; points off the grid are left out.
kStatus TbxSurfaceEllipseFit_ToPixelList(TbxSurfaceEllipseFitClass* obj, kArrayList points, kArrayList* pixels)
{
    const SurfaceGrid grid(obj->geometry);

    if (!points)
        return kOK;
    kObject_Destroy(*pixels);
    *pixels = kNULL;
    // Room for every point at once: growing a list step by step copies and clears it each time.
    kCheck(kArrayList_Construct(pixels, kTypeOf(kPoint3d32s), std::max(pixelListCapacity, kArrayList_Count(points)),
                                kObject_Alloc(obj)));

    const kPoint3d64f* p = kArrayList_DataT(points, kPoint3d64f);
    for (kSize i = 0; i < kArrayList_Count(points); ++i)
    {
        const k64f c = RoundAway(grid.x.Place(p[i].x)), r = RoundAway(grid.y.Place(p[i].y));

        if (grid.x.Holds(c) && grid.y.Holds(r))
        {
            const kPoint3d32s pixel = {(k32s)c, (k32s)r, (k16s)grid.RawHeight(p[i].z)};
            kCheck(kArrayList_Add(*pixels, &pixel));
        }
    }
    return kOK;
}

// Where a sample at (X, Y) lands on the surface's grid: the pixel whose height it takes (the helper library rounds
// its place with std::round) and the pixel its point becomes in the pixel list (rounded half away from zero after
// adding a half); the two differ only for a place within an ulp of a half step.
struct Landing
{
    k64s column, row;           // the pixel read
    k64f pixelColumn, pixelRow; // the point's pixel
    bool pixelOnSurface;
};

// The landing with each place divided out, as the helper and the pixel list work it out; false off the surface.
bool LandExactly(const SurfaceGrid& grid, k64f X, k64f Y, Landing& at)
{
    const k64f column = grid.x.Place(X), row = grid.y.Place(Y);
    const k64f nearestColumn = std::round(column), nearestRow = std::round(row);

    if (!grid.x.Holds(nearestColumn) || !grid.y.Holds(nearestRow))
        return false;
    at = {(k64s)nearestColumn, (k64s)nearestRow, RoundAway(column), RoundAway(row), false};
    at.pixelOnSurface = grid.x.Holds(at.pixelColumn) && grid.y.Holds(at.pixelRow);
    return true;
}

// A place's x and y worked out side by side: each lane takes the IEEE operation of its scalar, so every value is the
// one the scalar gives, in about half the instructions.
typedef k64f Pair __attribute__((vector_size(16)));
typedef k64s PairTest __attribute__((vector_size(16)));

inline Pair PairAt(const kPoint64f& point)
{
    Pair pair;
    std::memcpy(&pair, &point, sizeof(pair));
    return pair;
}

// The grid's x and y axes side by side.
struct PairGrid
{
    Pair offset, reciprocal, count;

    explicit PairGrid(const SurfaceGrid& g)
        : offset{g.x.offset, g.y.offset}, reciprocal{g.x.reciprocal, g.y.reciprocal}, count{g.x.count, g.y.count}
    {
    }

    // The landing of a place, as GridAxis::NearestClear rounds each coordinate; onSurface tells whether it lies on
    // the surface. False unless both coordinates lie clear of a half step, where LandExactly decides.
    bool LandQuickly(Pair place, Landing& at, bool& onSurface) const
    {
        const Pair shift = {wholeShift, wholeShift}, reach = {clearReach, clearReach};
        const Pair margin = {clearMargin, clearMargin}, zero = {0, 0};
        const Pair q = (place - offset) * reciprocal;
        const Pair nearest = (q + shift) - shift, off = q - nearest;
        const PairTest clear = (q < reach) & (-q < reach) & (off < margin) & (-off < margin);
        const PairTest inside = (nearest >= zero) & (nearest < count);

        if (!(clear[0] && clear[1]))
            return false;
        at = {(k64s)nearest[0], (k64s)nearest[1], nearest[0], nearest[1], true};
        onSurface = inside[0] && inside[1];
        return true;
    }
};

// The turned region's points on one surface, gathered as the helper library gathers a turned region's points
// (every pixel step of the region's unturned box, carried into place by the transform, takes the height of the
// nearest pixel; steps off the surface, without height or outside the region's heights are left out), and each
// point's pixel added to the sums as the list of their pixels would add it: the same points and pixels. The turned
// grid is worked out once (a term per column and per row), places clear of a half step are rounded without a
// division, each row of heights is looked up once, and only the steps that can land on the surface are walked.
// The steps are walked in strips of a few columns, row by row: a whole row of steps crosses the surface on a slant
// and touches more lines of heights than the first-level cache holds before the next row comes back to them, while
// a strip's rows reuse them at once. The walk's order changes no result: the sums are exact integers, and the
// height range and the points' extents are minima and maxima.
kStatus TbxSurfaceEllipseFit_GatherTurned(TbxSurfaceEllipseFitClass* obj, const kL3dTransform3d& t,
                                          kArrayList* points, Accumulator& sums)
{
    const ThlInputData& g = obj->geometry;
    const TbxRegion3d64f& region = obj->anchoredRegion;
    const k64f zLow = region.z, zHigh = region.z + region.height;
    LocalList columnTerms, heightRows;
    ThlPixelRegion w;

    kCheck(ThlGetRegionPixel(&g, kFALSE, &region, &w));
    const RegionSteps steps = StepsOntoSurface({w.x, (k64s)w.x + w.width, w.y, (k64s)w.y + w.length}, t, g.scale,
                                               g.offset, g.columnCount, g.rowCount);
    const kSize columns = (kSize)(steps.endColumn - steps.firstColumn), rows = (kSize)(steps.endRow - steps.firstRow);

    // Per column, x times the transform's two x coefficients.
    kCheck(kArrayList_Construct(&columnTerms.list, kTypeOf(kPoint64f), columns, kObject_Alloc(obj)));
    kCheck(kArrayList_AddCount(columnTerms.list, columns));
    kPoint64f* columnTerm = kArrayList_DataT(columnTerms.list, kPoint64f);
    for (kSize j = 0; j < columns; ++j)
    {
        const k64f x = (k64f)(steps.firstColumn + (k64s)j) * g.scale.x + g.offset.x;
        columnTerm[j] = {t.xx * x, t.yx * x};
    }
    kCheck(kArrayList_Construct(&heightRows.list, kTypeOf(kPointer), g.rowCount, kObject_Alloc(obj)));
    kCheck(kArrayList_Resize(heightRows.list, g.rowCount));
    const k16s** heightRow = (const k16s**)kArrayList_Data(heightRows.list);

    // Room for every step; the count is cut to the points found.
    kObject_Destroy(*points);
    *points = kNULL;
    kCheck(kArrayList_Construct(points, kTypeOf(kPoint3d64f), columns * rows, kObject_Alloc(obj)));
    kCheck(kArrayList_AddCount(*points, columns * rows));
    kPoint3d64f* point = kArrayList_DataT(*points, kPoint3d64f);
    kSize count = 0;

    // The terms of the height (0) and the shifts, kept apart from the transform, which the stores below might
    // reach as far as the compiler knows.
    const Pair heightTerm = {t.xz * 0.0, t.yz * 0.0}, shiftTerm = {t.xt, t.yt};
    const SurfaceGrid grid(g);
    const PairGrid pairGrid(grid);
    Accumulator::Near near;
    ResetAccumulator(obj, sums);
    // One step at its place (X, Y).
    auto visit = [&](Pair place) {
        const k64f X = place[0], Y = place[1];
        Landing at;
        bool onSurface;
        if (!pairGrid.LandQuickly(place, at, onSurface))
            onSurface = LandExactly(grid, X, Y, at);
        if (!onSurface)
            return;

        if (!heightRow[at.row])
            heightRow[at.row] = TbxSurfaceInput_RangeRowAt(obj->surface, (kSize)at.row);
        const k16s h = heightRow[at.row] ? heightRow[at.row][at.column] : THL_INVALID_HEIGHT;
        const k64f z = h * grid.z.scale + grid.z.offset;
        if (h == THL_INVALID_HEIGHT || !(z >= zLow && z <= zHigh))
            return;

        point[count++] = {X, Y, z};
        if (at.pixelOnSurface)
            sums.AddPixel((k32s)at.pixelColumn, (k32s)at.pixelRow, (k16s)grid.RawHeight(z), near);
    };

    for (kSize first = 0; first < columns; first += stripColumns)
    {
        const kSize end = std::min(columns, first + stripColumns);
        for (kSize i = 0; i < rows; ++i)
        {
            const k64f y = (k64f)(steps.firstRow + (k64s)i) * g.scale.y + g.offset.y;
            const Pair rowTerm = {t.xy * y, t.yy * y};
            // (X, Y) = x term + y term + height term + shift, added in that order as for each coordinate alone.
            for (kSize j = first; j < end; ++j)
                visit(PairAt(columnTerm[j]) + rowTerm + heightTerm + shiftTerm);
        }
    }
    sums.Take(near);
    return kArrayList_Resize(*points, count);
}

void TbxSurfaceEllipseFit_AccumulateListPair(const TbxSurfaceEllipseFitClass* obj, kArrayList pixels,
                                             kArrayList secondPixels, Accumulator& sums)
{
    const kSize count = std::min(kArrayList_Count(pixels), kArrayList_Count(secondPixels));
    const kPoint3d32s* p = kArrayList_DataT(pixels, kPoint3d32s);
    const kPoint3d32s* q = kArrayList_DataT(secondPixels, kPoint3d32s);

    xkCheckIn(__FILE__, kArrayList_Count(pixels) == kArrayList_Count(secondPixels));
    ResetAccumulator(obj, sums);
    for (kSize i = 0; i < count; ++i)
        sums.AddPixelPair(p[i].x, p[i].y, p[i].z, q[i].z);
}

// The turned region's points valid on both surfaces: (X, Y, z1) into points, (X, Y, z2) into secondPoints. Each
// surface is read only within its own size.
kStatus TbxSurfaceEllipseFit_CollectPoints(TbxSurfaceEllipseFitClass* obj, const kL3dTransform3d& transform,
                                           kArrayList* points, kArrayList* secondPoints)
{
    const ThlInputData& g = obj->geometry;
    const TbxRegion3d64f& region = obj->anchoredRegion;
    const k64f secondColumns = (k64f)TbxSurfaceInput_ColumnCount(obj->secondSurface);
    const k64f secondRows = (k64f)TbxSurfaceInput_RowCount(obj->secondSurface);
    const k64f columns = std::min((k64f)g.columnCount, secondColumns), rows = std::min((k64f)g.rowCount, secondRows);
    ThlPixelRegion w;

    kCheck(ThlGetRegionPixel(&g, kTRUE, &region, &w));
    for (kArrayList* list : {points, secondPoints})
    {
        kObject_Destroy(*list);
        *list = kNULL;
        kCheck(kArrayList_Construct(list, kTypeOf(kPoint3d64f), (kSize)w.width * (kSize)w.length, kObject_Alloc(obj)));
    }

    for (k32s i = 0; i < w.length; ++i)
    {
        for (k32s j = 0; j < w.width; ++j)
        {
            kPoint3d64f p;
            kCheck(kL3dTransform3d_Apply(&transform, ((k64f)w.x + j) * g.scale.x + g.offset.x,
                                         ((k64f)w.y + i) * g.scale.y + g.offset.y, 0, &p.x, &p.y, &p.z));
            const k64f c = std::trunc((p.x - g.offset.x) / g.scale.x);
            const k64f r = std::trunc((p.y - g.offset.y) / g.scale.y);
            if (!(c >= 0 && c < columns && r >= 0 && r < rows))
                continue;

            const k16s h1 = TbxSurfaceInput_RangeRowAt(obj->surface, (kSize)r)[(kSize)c];
            const k16s h2 = TbxSurfaceInput_RangeRowAt(obj->secondSurface, (kSize)r)[(kSize)c];
            const k64f z1 = h1 * g.scale.z + g.offset.z, z2 = h2 * g.scale.z + g.offset.z;
            auto inRegion = [&](k64f z) { return z >= region.z && z <= region.z + region.height; };

            if (h1 != THL_INVALID_HEIGHT && h2 != THL_INVALID_HEIGHT && inRegion(z1) && inRegion(z2))
            {
                const kPoint3d64f second = {p.x, p.y, z2};
                p.z = z1;
                kCheck(kArrayList_Add(*points, &p));
                kCheck(kArrayList_Add(*secondPoints, &second));
            }
        }
    }
    return kOK;
}

// Brings an angle into [low, low + period).
k64f IntoRange(k64f angle, k64f low, k64f period)
{
    while (angle >= low + period)
        angle -= period;
    while (angle < low)
        angle += period;
    return angle;
}

// The ellipse of the sums into the instance, with the tool's angle conventions.
void TbxSurfaceEllipseFit_StoreEllipse(TbxSurfaceEllipseFitClass* obj, const Accumulator& sums)
{
    const ThlInputData& g = obj->geometry;
    const EllipseMoments::Ellipse e = EllipseMoments::MomentEllipse(sums, g.scale, g.offset, obj->angle360);
    k64f theta = e.theta;

    if (theta != invalid)
    {
        if (obj->angle360)
        {
            // A skew that is not a number never turns the angle.
            if ((obj->minorAxisAsymmetry ? e.skewMinor : e.skewMajor) < 0)
                theta += 180;
            theta = obj->anglePositive ? IntoRange(theta, 0, 360) : IntoRange(theta, -180, 360);
        }
        else
            theta = obj->anglePositive ? IntoRange(theta, 0, 180) : IntoRange(theta, -90, 180);
    }
    obj->ellipseCentre = {e.centreX, e.centreY, invalid};
    obj->ellipseAxes[0] = e.minor;
    obj->ellipseAxes[1] = e.major;
    obj->ellipseAngle = theta;
    if (e.centreX != invalid)
    {
        obj->ellipseCentre.z = ((k64f)sums.lowest + sums.highest) / 2 * g.scale.z + g.offset.z;
        obj->ellipseAxes[2] = ((k64f)sums.highest - sums.lowest) * g.scale.z;
    }
}

// The extents of points as a transform carries them, x and y side by side.
struct Extents
{
    Pair xTerm, yTerm, heightTerm, shift; // the transform's terms of (x, y, 0)
    Pair low = {DBL_MAX, DBL_MAX}, high = {-DBL_MAX, -DBL_MAX};

    explicit Extents(const kL3dTransform3d& t)
        : xTerm{t.xx, t.yx}, yTerm{t.xy, t.yy}, heightTerm{t.xz * 0.0, t.yz * 0.0}, shift{t.xt, t.yt}
    {
    }

    // The place of (x, y, 0) term by term in the order kL3dTransform3d_Apply adds them, so that it is the place
    // that gives; each extent takes it as std::min and std::max would (only a place below the least or above the
    // greatest replaces it).
    void Add(k64f x, k64f y)
    {
        const Pair place = xTerm * Pair{x, x} + yTerm * Pair{y, y} + heightTerm + shift;

        low = place < low ? place : low;
        high = high < place ? place : high;
    }

    bool Found() const
    {
        return low[0] != DBL_MAX && high[0] != -DBL_MAX && low[1] != DBL_MAX && high[1] != -DBL_MAX;
    }
};
} // namespace

kStatus TbxSurfaceEllipseFit_FitRegion(TbxSurfaceEllipseFitClass* obj, kArrayList* points)
{
    kL3dTransform3d transform;
    Accumulator sums;
    LocalList pixels, secondPoints, secondPixels;

    obj->ellipseCentre = {invalid, invalid, invalid};
    obj->ellipseAxes[0] = obj->ellipseAxes[1] = obj->ellipseAxes[2] = invalid;
    obj->ellipseAngle = invalid;

    kCheck(kL3dTransform3d_Identity(&transform));
    kCheck(ThlGetRotationTransform(&obj->anchoredRegion, &transform));

    if (!obj->secondSurface && !Turned(obj->anchoredRegion))
        TbxSurfaceEllipseFit_ScanRegion(obj, sums);
    else if (!obj->secondSurface)
        kCheck(TbxSurfaceEllipseFit_GatherTurned(obj, transform, points, sums));
    else if (!Turned(obj->anchoredRegion))
        TbxSurfaceEllipseFit_ScanRegionPair(obj, sums);
    else
    {
        kCheck(TbxSurfaceEllipseFit_CollectPoints(obj, transform, points, &secondPoints.list));
        kCheck(TbxSurfaceEllipseFit_ToPixelList(obj, *points, &pixels.list));
        kCheck(TbxSurfaceEllipseFit_ToPixelList(obj, secondPoints.list, &secondPixels.list));
        TbxSurfaceEllipseFit_AccumulateListPair(obj, pixels.list, secondPixels.list, sums);
    }

    if (sums.count > 0)
        TbxSurfaceEllipseFit_StoreEllipse(obj, sums);
    return kOK;
}

kStatus TbxSurfaceEllipseFit_BoundingBox(TbxSurfaceEllipseFitClass* obj, kArrayList points)
{
    const kPoint3d64f& centre = obj->ellipseCentre;
    const ThlInputData& g = obj->geometry;
    const kL3dTransform3d toEllipse = ThlGetRotationAroundPoint(&centre, -obj->ellipseAngle);
    Extents e(toEllipse); // in the ellipse's frame

    obj->boxCentre = {invalid, invalid, invalid};
    obj->boxSize[0] = obj->boxSize[1] = obj->boxSize[2] = invalid;
    if (centre.x == invalid || centre.y == invalid || obj->ellipseAxes[0] == invalid ||
        obj->ellipseAxes[1] == invalid || obj->ellipseAngle == invalid)
        return kOK;

    if (!Turned(obj->anchoredRegion))
    {
        ForEachWindowPixel(obj, [&](k32s c, k32s r, k16s) {
            e.Add(c * g.scale.x + g.offset.x, r * g.scale.y + g.offset.y);
        });
    }
    else if (points)
    {
        const kPoint3d64f* p = kArrayList_DataT(points, kPoint3d64f);
        for (const kPoint3d64f* end = p + kArrayList_Count(points); p != end; ++p)
            e.Add(p->x, p->y);
    }
    if (!e.Found())
        return kOK;

    const kL3dTransform3d fromEllipse = ThlGetRotationAroundPoint(&centre, obj->ellipseAngle);
    const k64f minX = e.low[0], minY = e.low[1], maxX = e.high[0], maxY = e.high[1];
    const k64f corners[5][2] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}, {minX, minY}};

    kCheck(kL3dTransform3d_Apply(&fromEllipse, (minX + maxX) * 0.5, (minY + maxY) * 0.5, 0, &obj->boxCentre.x,
                                 &obj->boxCentre.y, &obj->boxCentre.z));
    obj->boxCentre.z = centre.z;
    obj->boxSize[0] = maxY - minY;
    obj->boxSize[1] = maxX - minX;
    obj->boxSize[2] = obj->ellipseAxes[2];
    for (const auto& corner : corners)
    {
        kPoint3d64f p;
        kCheck(kL3dTransform3d_Apply(&fromEllipse, corner[0], corner[1], 0, &p.x, &p.y, &p.z));
        p.z = centre.z;
        kCheck(kArrayList_Add(obj->boxCorners, &p));
    }
    return kOK;
}
