// The ellipse tool's sampling of the region (one or two surfaces, the region turned or not), its moment ellipse
// with the angle conventions, and the ellipse-aligned bounding box.
#include "TbxSurfaceEllipseAdvanced.h"
#include "EllipseMoments.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace
{
using EllipseMoments::Accumulator;

constexpr k64f invalid = -DBL_MAX;
constexpr kSize pixelListCapacity = 5000;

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
    ResetAccumulator(obj, sums);
    ForEachWindowPixel(obj, [&](k32s c, k32s r, k16s h) { sums.AddPixel(c, r, h); });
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

// Rounds half away from zero.
k64f RoundAway(k64f v)
{
    return std::trunc(v > 0 ? v + 0.5 : v - 0.5);
}

// The points as pixels (column, row, raw height) of the surface's grid; points off the grid are left out.
kStatus TbxSurfaceEllipseFit_ToPixelList(TbxSurfaceEllipseFitClass* obj, kArrayList points, kArrayList* pixels)
{
    const ThlInputData& g = obj->geometry;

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
        const k64f c = RoundAway((p[i].x - g.offset.x) / g.scale.x);
        const k64f r = RoundAway((p[i].y - g.offset.y) / g.scale.y);
        const k64f h = std::clamp(RoundAway((p[i].z - g.offset.z) / g.scale.z), -32768.0, 32767.0);

        if (c >= 0 && c < g.columnCount && r >= 0 && r < g.rowCount)
        {
            const kPoint3d32s pixel = {(k32s)c, (k32s)r, (k16s)h};
            kCheck(kArrayList_Add(*pixels, &pixel));
        }
    }
    return kOK;
}

void TbxSurfaceEllipseFit_AccumulateList(const TbxSurfaceEllipseFitClass* obj, kArrayList pixels, Accumulator& sums)
{
    ResetAccumulator(obj, sums);
    for (const kPoint3d32s* p = kArrayList_DataT(pixels, kPoint3d32s); p != kArrayList_EndT(pixels, kPoint3d32s); ++p)
        sums.AddPixel(p->x, p->y, p->z);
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

// Widens the extents by the point as the transform carries it.
void Extend(const kL3dTransform3d& transform, k64f x, k64f y, k64f extents[4])
{
    k64f X, Y, Z;
    kL3dTransform3d_Apply(&transform, x, y, 0, &X, &Y, &Z);
    extents[0] = std::min(extents[0], X);
    extents[1] = std::max(extents[1], X);
    extents[2] = std::min(extents[2], Y);
    extents[3] = std::max(extents[3], Y);
}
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
    {
        kCheck(ThlGetTransformedPointsFromRegion((TbxTool)obj, obj->surface, &obj->anchoredRegion, &transform, points));
        kCheck(TbxSurfaceEllipseFit_ToPixelList(obj, *points, &pixels.list));
        if (pixels.list)
            TbxSurfaceEllipseFit_AccumulateList(obj, pixels.list, sums);
    }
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
    // min x, max x, min y, max y in the ellipse's frame
    k64f extents[4] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};

    obj->boxCentre = {invalid, invalid, invalid};
    obj->boxSize[0] = obj->boxSize[1] = obj->boxSize[2] = invalid;
    if (centre.x == invalid || centre.y == invalid || obj->ellipseAxes[0] == invalid ||
        obj->ellipseAxes[1] == invalid || obj->ellipseAngle == invalid)
        return kOK;

    if (!Turned(obj->anchoredRegion))
    {
        ForEachWindowPixel(obj, [&](k32s c, k32s r, k16s) {
            Extend(toEllipse, c * g.scale.x + g.offset.x, r * g.scale.y + g.offset.y, extents);
        });
    }
    else if (points)
    {
        for (const kPoint3d64f* p = kArrayList_DataT(points, kPoint3d64f); p != kArrayList_EndT(points, kPoint3d64f);
             ++p)
            Extend(toEllipse, p->x, p->y, extents);
    }
    if (extents[0] == DBL_MAX || extents[1] == -DBL_MAX || extents[2] == DBL_MAX || extents[3] == -DBL_MAX)
        return kOK;

    const kL3dTransform3d fromEllipse = ThlGetRotationAroundPoint(&centre, obj->ellipseAngle);
    const k64f corners[5][2] = {{extents[0], extents[2]},
                                {extents[1], extents[2]},
                                {extents[1], extents[3]},
                                {extents[0], extents[3]},
                                {extents[0], extents[2]}};

    kCheck(kL3dTransform3d_Apply(&fromEllipse, (extents[0] + extents[1]) * 0.5, (extents[2] + extents[3]) * 0.5, 0,
                                 &obj->boxCentre.x, &obj->boxCentre.y, &obj->boxCentre.z));
    obj->boxCentre.z = centre.z;
    obj->boxSize[0] = extents[3] - extents[2];
    obj->boxSize[1] = extents[1] - extents[0];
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
