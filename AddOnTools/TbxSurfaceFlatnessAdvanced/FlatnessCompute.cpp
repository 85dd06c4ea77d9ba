// The flatness of every region or cell and the global fit: a plane fitted to the points of a region, the
// largest and smallest signed distance of the points from it, and the points each region gives the global fit.
#include "FlatnessFrame.h"

#include <Optic/kS3dPlane3d.h>
#include <TbxHelperLib/ThlGeometry.h>
#include <TbxHelperLib/ThlPercentile.h>

#include <algorithm>
#include <cfloat>
#include <iterator>

namespace
{
// Stands for a mean, maximum or minimum that was not computed, as when too few points remain for a
// fit.
constexpr k64f NoResult = TBX_FLATNESS_NO_RESULT;
// Three points always lie on some plane exactly, so their distances from it would be zero whatever
// the surface; four is the smallest count that can show a deviation.
constexpr kSize MinFitPoints = 4;

// "FlatnessMode" and "PointType" values.
enum : k32s
{
    AllPoints = 0,
    SingleAveragePoint = 1,
    SingleCustomizedPoint = 2
};
enum : k32s
{
    MaxPoint = 0,
    MinPoint = 1,
    MedianPoint = 2,
    AveragePoint = 3,
    // Equals none of the point types above, so "Single Customized Point" refuses it with
    // kERROR_UNIMPLEMENTED instead of picking a point.
    NoPointType = -1
};

// One component at -DBL_MAX is enough to make the whole plane unset; Flatness_UnfittedPlane fills
// all six.
bool IsSet(const kPlane3d64f& plane)
{
    const k64f values[] = {plane.point.x,  plane.point.y,  plane.point.z,
                           plane.normal.x, plane.normal.y, plane.normal.z};
    return std::none_of(std::begin(values), std::end(values), [](k64f v) { return v == -DBL_MAX; });
}

bool IsUnset(const kPoint3d64f& p)
{
    return p.x == -DBL_MAX || p.y == -DBL_MAX || p.z == -DBL_MAX;
}

// Positive on the side the normal points to. With normal (0, 0, 1) through z = 2, a point at z = 5
// gives 3 and one at z = 1 gives -1. The result is a true distance only for a normal of length 1,
// as nothing is divided by its length.
k64f SignedDistance(const kPlane3d64f& plane, const kPoint3d64f& p)
{
    const kPoint3d64f& n = plane.normal;
    return n.x * (p.x - plane.point.x) + n.y * (p.y - plane.point.y) + n.z * (p.z - plane.point.z);
}

kPoint3d64f* Points(kArrayList list)
{
    return kArrayList_DataT(list, kPoint3d64f);
}

kAlloc FrameAlloc(TbxSurfaceFlatnessAdvancedClass* obj)
{
    return TbxTool_MessageAlloc((TbxTool)obj);
}

// An empty list gives the unset point, which avoids a division by zero and which AddUnlessUnset
// then leaves out of the global list.
kPoint3d64f Centroid(kArrayList list)
{
    const kSize n = kArrayList_Count(list);
    if (n == 0)
        return {-DBL_MAX, -DBL_MAX, -DBL_MAX};

    kPoint3d64f sum = {0, 0, 0};
    for (const kPoint3d64f* p = Points(list); p != Points(list) + n; ++p)
        sum = {sum.x + p->x, sum.y + p->y, sum.z + p->z};
    return {sum.x / (k64f)n, sum.y / (k64f)n, sum.z / (k64f)n};
}

bool HeightLess(const kPoint3d64f& a, const kPoint3d64f& b)
{
    return a.z < b.z;
}

// The point a region gives in "Single Customized Point": the first highest or lowest point, or the median by
// height (which reorders the list); kERROR_UNIMPLEMENTED for another point type.
kStatus CustomizedPoint(kArrayList list, k32s pointType, kPoint3d64f* point)
{
    const kSize n = kArrayList_Count(list);
    kPoint3d64f* begin = Points(list);

    *point = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    // Tested before the point type, so a region emptied by the percentile filter adds nothing and
    // raises no error, even with a type that is not handled here.
    if (n == 0)
        return kOK;
    if (pointType != MaxPoint && pointType != MinPoint && pointType != MedianPoint)
        return kERROR_UNIMPLEMENTED;
    if (pointType == MaxPoint)
        *point = *std::max_element(begin, begin + n, HeightLess); // the first of equal highest
    else if (pointType == MinPoint)
        *point = *std::min_element(begin, begin + n, HeightLess);
    else
    {
        // Orders the points only as far as putting the right one at n / 2, which is cheaper than a
        // full sort. An even count gives the upper of the two middle points: index 2 of 4.
        std::nth_element(begin, begin + n / 2, begin + n, HeightLess);
        *point = begin[n / 2];
    }
    return kOK;
}

// With 90 points in a list of capacity 100, a region of 20 needs 110 and the list grows to 200, so
// the next regions fit without another copy.
kStatus AppendAll(kArrayList global, kArrayList local)
{
    const kSize n = kArrayList_Count(local);
    const kSize needed = kArrayList_Count(global) + n;

    // Room for the region's points at once, growing the list at least twofold: room for exactly the count copied
    // the whole list for every region, so that an array of many cells took time in the square of their number.
    if (kArrayList_Capacity(global) < needed)
        kCheck(kArrayList_Reserve(global, std::max(needed, 2 * kArrayList_Capacity(global))));
    for (kSize i = 0; i < n; ++i)
        kCheck(kArrayList_AddT(global, &Points(local)[i]));
    return kOK;
}

// Keeps the -DBL_MAX marker out of the global list, where it would be fitted as a real point and
// ruin the plane.
kStatus AddUnlessUnset(kArrayList list, const kPoint3d64f& point)
{
    return IsUnset(point) ? kOK : kArrayList_AddT(list, &point);
}

// The settings region a follows: its own in the Flexible mode of tool version 2, else the tool's.
struct RegionSettings
{
    // The percentiles matter only when this is set. They are percentages, and the early size test
    // in the percentile fit clamps them to 0 to 100.
    bool filtering;
    k64f low;
    k64f high;
    k32s pointType; // NoPointType when the region has none
};

// Grid and array cells may have indices past the per-region settings, so those arrays are read
// only after the mode or the index has been tested.
RegionSettings SettingsOf(const TbxSurfaceFlatnessAdvancedClass* obj, kSize a)
{
    const bool own = obj->toolVersion == 2 && obj->regionMode == TBX_FLATNESS_MODE_FLEXIBLE;
    // Only regions below N have a "PointType" of their own, and only tool version 2 reads them.
    const bool hasPointType = obj->toolVersion == 2 && a < TbxSurfaceFlatnessAdvanced_MaxRegionCount();

    return {(own ? obj->regionFilterings[a] : obj->dataFiltering) != 0,
            own ? obj->regionLowPercentiles[a] : obj->lowPercentile,
            own ? obj->regionHighPercentiles[a] : obj->highPercentile,
            hasPointType ? obj->pointTypes[a] : NoPointType};
}

// What region a adds to the global list by "FlatnessMode".
kStatus Contribute(const TbxSurfaceFlatnessAdvancedClass* obj, k32s pointType, kArrayList local, kArrayList global)
{
    const k32s mode = obj->flatnessMode;

    // Older tool versions have no per-region point types to choose from.
    if (mode == SingleCustomizedPoint && obj->toolVersion < 2)
        return kERROR_UNIMPLEMENTED;
    if (mode == AllPoints)
        return AppendAll(global, local);
    // The average needs no Flexible mode, unlike the highest, lowest and median point below, so a
    // cell with that point type also gets here.
    if (mode == SingleAveragePoint || (mode == SingleCustomizedPoint && pointType == AveragePoint))
        return AddUnlessUnset(global, Centroid(local));
    if (mode == SingleCustomizedPoint && obj->regionMode == TBX_FLATNESS_MODE_FLEXIBLE)
    {
        kPoint3d64f point;
        kCheck(CustomizedPoint(local, pointType, &point));
        return AddUnlessUnset(global, point);
    }
    // Reached by an unknown mode, and outside the Flexible mode by a customized point other than
    // the average. The error is passed up and ends the measurement before the global fit.
    return kERROR_UNIMPLEMENTED;
}

// The graphic takes the plane as normal and distance from the origin, the dot product of the
// normal and the plane's point: normal (0, 0, 1) through z = 2.5 gives 2.5. It is summed in 64
// bits and narrowed once at the end. An unset plane is skipped without an error.
kStatus DrawPlane(TbxSurfaceFlatnessAdvancedClass* obj, TbxGraphic graphic, const kPlane3d64f& plane)
{
    if (!IsSet(plane))
        return kOK;

    const kPoint3d32f normal = {(k32f)plane.normal.x, (k32f)plane.normal.y, (k32f)plane.normal.z};
    const k32f distance = (k32f)(plane.normal.x * plane.point.x + plane.normal.y * plane.point.y +
                                 plane.normal.z * plane.point.z);
    TbxGraphicPlane graphicPlane = kNULL;

    kCheck(TbxGraphicPlane_Construct(&graphicPlane, FrameAlloc(obj)));
    kStatus status = TbxGraphicPlane_SetNormal(graphicPlane, &normal);
    if (kSuccess(status))
        status = TbxGraphicPlane_SetDistance(graphicPlane, distance);
    if (kSuccess(status))
        status = TbxGraphic_AddPlane(graphic, graphicPlane);
    // Destroyed here only if a step failed; after a successful add the plane is left to the
    // graphic.
    if (!kSuccess(status))
        kObject_Destroy(graphicPlane);
    return status;
}

// The points do not depend on the plane: they are drawn even where an unset plane draws nothing.
void DrawRegion(TbxSurfaceFlatnessAdvancedClass* obj, kSize measurement, const kPlane3d64f& plane, kArrayList points)
{
    DrawPlane(obj, obj->graphics[measurement], plane);
    if (obj->showPoints)
        TbxSurfaceFlatnessAdvanced_AddPointSet(obj, obj->graphics[measurement], 1.0f, TBX_FLATNESS_POINTS_COLOUR,
                                               points);
}

// The plane and, with "ShowPoints", the points on the graphics of measurements first .. first + 2 that are
// enabled. Statuses are not tested.
void DrawOnMeasurements(TbxSurfaceFlatnessAdvancedClass* obj, kSize first, const kPlane3d64f& plane, kArrayList points)
{
    for (kSize m = first; m < first + 3; ++m)
        if (Flatness_MeasurementDrawn(obj, m))
            DrawRegion(obj, m, plane, points);
}

// Region or cell a with its collected points: its plane and values, its part of the global list, its drawings.
kStatus ComputeLocalFlatness(TbxSurfaceFlatnessAdvancedClass* obj, kSize a, kArrayList local, kArrayList global)
{
    const kSize N = TbxSurfaceFlatnessAdvanced_MaxRegionCount();
    const RegionSettings settings = SettingsOf(obj, a);
    // Starts out unset because the percentile fit leaves the plane untouched when it finds too few
    // points.
    kPlane3d64f plane = Flatness_UnfittedPlane();
    k64f mean = NoResult;

    // Such a region is no error: its maximum, minimum and plane keep what they held before, it
    // draws nothing and gives the global fit nothing.
    if (kArrayList_Count(local) < MinFitPoints)
        return kOK;
    if (settings.filtering)
        kCheck(TbxSurfaceFlatnessAdvanced_FitPlanePercentile(local, settings.low, settings.high, &plane, &mean,
                                                             &obj->regionMaxima[a], &obj->regionMinima[a]));
    else
        kCheck(TbxSurfaceFlatnessAdvanced_FitPlane(local, &plane, &mean, &obj->regionMaxima[a], &obj->regionMinima[a]));
    kCheck(Contribute(obj, settings.pointType, local, global));

    // Slot 0 of the planes and measurements 0 to 2 belong to the global result, so regions are
    // shifted by one: region 2 has plane 3 and measurements 9 to 11. Cells from N on have neither.
    if (a < N)
    {
        obj->planes[a + 1] = plane;
        DrawOnMeasurements(obj, 3 * a + 3, plane, local);
    }
    // The displayed cell is counted from 1, since 0 asks for the global fit. Here the cell takes
    // over slot 0, and FitGlobal then leaves that slot alone.
    if (obj->regionMode != TBX_FLATNESS_MODE_FLEXIBLE && obj->cellToDisplay == a + 1)
    {
        obj->planes[0] = plane;
        DrawOnMeasurements(obj, 0, plane, local);
    }
    return kOK;
}

// The measuring box of region or cell k in its unturned frame, with its transform and z offset.
struct CellPlace
{
    // Its last member, the angle, is 0 for cells, because the transform already carries the turn.
    TbxRegion3d64f region;
    const kL3dTransform3d* transform;
    k64f zOffset;
};

// Cells differ only in their x and y origin; size, height range, transform and z offset are shared
// by the whole grid.
CellPlace GridCell(const TbxSurfaceFlatnessAdvancedClass* obj, kSize k)
{
    const kPoint3d64f* origin = kArrayList_AtT(obj->gridCellOrigins, k, kPoint3d64f);
    const TbxRegion3d64f& g = obj->anchoredGridRegion;
    return {{origin->x, origin->y, g.z, obj->gridCellWidth, obj->gridCellLength, g.height, 0}, &obj->gridTransform,
            obj->cellZOffset};
}

CellPlace ArrayCell(const TbxSurfaceFlatnessAdvancedClass* obj, kSize k)
{
    // Each cell has four corners in one flat list, and its first is the box's origin: cell 3
    // starts at entry 12.
    const kPoint3d64f* corner = kArrayList_AtT(obj->arrayCorners, 4 * k, kPoint3d64f);
    const TbxRegion3d64f& a = obj->anchoredArrayRegion;
    return {{corner->x, corner->y, a.z, a.width, a.length, a.height, 0}, &obj->arrayTransform, obj->cellZOffset};
}

// The one local list serves each region in turn, so whatever is needed from it must be copied to
// the global list before the next region. The first failure ends the loop.
kStatus MeasureRegions(TbxSurfaceFlatnessAdvancedClass* obj, TbxInputItem item, kArrayList local, kArrayList global)
{
    const kSize count = Flatness_ElementCount(obj);

    for (kSize k = 0; k < count; ++k)
    {
        if (obj->regionMode == TBX_FLATNESS_MODE_FLEXIBLE)
        {
            // Flexible regions are anchored one by one, each with its own transform, while grid
            // and array cells use positions and a transform already held by the tool.
            TbxRegion3d64f anchored;
            kL3dTransform3d transform;
            kCheck(TbxTool_AnchorSurfaceRegion((TbxTool)obj, &obj->regions[k], &anchored));
            kCheck(ThlGetRotationTransform(&anchored, &transform));
            kCheck(TbxSurfaceFlatnessAdvanced_CollectRegionPoints(item, &anchored, obj->regionZOffsets[k], &transform,
                                                                  local));
        }
        else
        {
            const CellPlace cell =
                obj->regionMode == TBX_FLATNESS_MODE_GRID ? GridCell(obj, k) : ArrayCell(obj, k);
            kCheck(TbxSurfaceFlatnessAdvanced_CollectRegionPoints(item, &cell.region, cell.zOffset, cell.transform,
                                                                  local));
        }
        kCheck(ComputeLocalFlatness(obj, k, local, global));
    }
    return kOK;
}

// In the modes that give one point per region, at least four regions must contribute, or the
// global maximum and minimum become NoResult.
kStatus FitGlobal(TbxSurfaceFlatnessAdvancedClass* obj, kArrayList global)
{
    kPlane3d64f plane = Flatness_UnfittedPlane();
    k64f mean = NoResult;

    kCheck(TbxSurfaceFlatnessAdvanced_FitPlane(global, &plane, &mean, &obj->globalMax, &obj->globalMin));
    // The global values are computed in any case; this decides only whether the global plane or a
    // chosen cell fills slot 0 and the first three graphics.
    if (obj->regionMode == TBX_FLATNESS_MODE_FLEXIBLE || obj->cellToDisplay == 0)
    {
        obj->planes[0] = plane;
        DrawOnMeasurements(obj, 0, plane, global);
    }
    return kOK;
}
} // namespace

kPlane3d64f Flatness_UnfittedPlane()
{
    return {{-DBL_MAX, -DBL_MAX, -DBL_MAX}, {-DBL_MAX, -DBL_MAX, -DBL_MAX}};
}

// Too few points are a normal outcome, reported through NoResult and an unset plane with kOK, so
// callers must look at the values and not only at the status.
kStatus TbxSurfaceFlatnessAdvanced_FitPlane(kArrayList points, kPlane3d64f* plane, k64f* mean, k64f* maximum,
                                            k64f* minimum)
{
    const kSize n = kArrayList_Count(points);

    if (n < MinFitPoints)
    {
        *mean = *maximum = *minimum = NoResult;
        *plane = Flatness_UnfittedPlane();
        return kOK;
    }
    // The fit takes a 32-bit count; a larger one would be cut off by the cast and fit only some of
    // the points.
    if (n > 0xFFFFFFFFu)
        return kERROR_PARAMETER;
    kCheck(kS3dPlane3d_FitPoint64f(Points(points), (k32u)n, plane));

    // Both start at the far ends so that the first distance replaces them. They stay there if no
    // comparison succeeds, as with NaN distances, and are then turned into NoResult.
    k64f sum = 0, high = -DBL_MAX, low = DBL_MAX;
    for (kSize i = 0; i < n; ++i)
    {
        const k64f d = SignedDistance(*plane, Points(points)[i]);
        sum += d;
        if (d > high)
            high = d;
        if (low > d)
            low = d;
    }
    *mean = sum / (k64f)n;
    *maximum = high == -DBL_MAX ? NoResult : high;
    *minimum = low == DBL_MAX ? NoResult : low;
    return kOK;
}

// Fits twice: a first plane through all points gives the distances to filter by, and the second,
// through the points kept, gives the results. The caller's list is left holding only the points
// kept.
kStatus TbxSurfaceFlatnessAdvanced_FitPlanePercentile(kArrayList points, k64f low, k64f high, kPlane3d64f* plane,
                                                      k64f* mean, k64f* maximum, k64f* minimum)
{
    const kSize n = kArrayList_Count(points);
    const k64f lowClamped = std::clamp(low, 0.0, 100.0), highClamped = std::clamp(high, 0.0, 100.0);
    const k64f last = n > 0 ? (k64f)(n - 1) : 0;
    // Estimates from the count alone how many points will remain. For 10 to 90 percent, 5 points
    // give indices 0 to 3, four points, and go on; 4 points give 0 to 2, only three, and stop.
    const k64u i0 = (k64u)(last * lowClamped / 100), i1 = (k64u)(last * highClamped / 100);

    // If i0 is above i1 the unsigned difference wraps round, which the last test catches.
    if (n == 0 || i1 - i0 + 1 < MinFitPoints || i0 >= i1)
    {
        *mean = *maximum = *minimum = NoResult;
        return kArrayList_Clear(points);
    }
    kCheck(kS3dPlane3d_FitPoint64f(Points(points), (k32u)std::min<kSize>(n, 0xFFFFFFFFu), plane));

    kArrayList distances = kNULL;
    k64f lower = 0, upper = 0;
    kCheck(kArrayList_Construct(&distances, kTypeOf(k64f), n, kNULL));
    // From here errors are carried in the status instead of returned at once, so that the
    // distances are destroyed on each path.
    kStatus status = kOK;
    for (kSize i = 0; i < n && kSuccess(status); ++i)
    {
        const k64f d = SignedDistance(*plane, Points(points)[i]);
        status = kArrayList_AddT(distances, &d);
    }
    if (kSuccess(status))
        status = ThlFilterPercentileDistanceUnsorted(distances, low, high, &lower, &upper);
    if (kSuccess(status))
    {
        // Rebuilt in place, in the previous order, from the points inside the thresholds.
        const k64f* d = kArrayList_DataT(distances, k64f);
        kPoint3d64f* p = Points(points);
        // Never runs ahead of i, so no point is overwritten before it is read. Distances -3, 0, 1,
        // 5 with thresholds -1 and 2 move points 1 and 2 to places 0 and 1, and the resize cuts
        // the list to two.
        kSize kept = 0;
        for (kSize i = 0; i < n; ++i)
            if (lower <= d[i] && d[i] <= upper)
                p[kept++] = p[i];
        status = kArrayList_Resize(points, kept);
    }
    kObject_Destroy(distances);
    kCheck(status);
    // Tests the count again, as fewer than four points may have passed the thresholds.
    return TbxSurfaceFlatnessAdvanced_FitPlane(points, plane, mean, maximum, minimum);
}

// Regions come first because they fill the global list that FitGlobal reads. A failed step skips
// those after it but still reaches the release of both lists.
kStatus TbxSurfaceFlatnessAdvanced_ComputeFlatness(TbxSurfaceFlatnessAdvancedClass* obj, TbxInputItem item)
{
    kArrayList local = kNULL, global = kNULL;

    if (!item)
        return kERROR_PARAMETER;
    kStatus status = kArrayList_Construct(&local, kTypeOf(kPoint3d64f), 0, FrameAlloc(obj));
    if (kSuccess(status))
        status = kArrayList_Construct(&global, kTypeOf(kPoint3d64f), 0, FrameAlloc(obj));
    if (kSuccess(status))
        status = MeasureRegions(obj, item, local, global);
    if (kSuccess(status))
        status = FitGlobal(obj, global);
    kObject_Destroy(global);
    kObject_Destroy(local);
    return status;
}
