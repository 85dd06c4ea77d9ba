// The flatness tool's layout in a frame: the points of a region, the grid and array cells with their
// drawings, and the graphic elements the layout and the flatness computation add.
#include "FlatnessFrame.h"

#include <TbxHelperLib/ThlGeometry.h>
#include <TurnedRegionSteps.h>

#include <algorithm>
#include <cmath>

namespace
{
// v + 0.5 truncated towards zero, kept inside the 32-bit range (a value that is no number gives 0).
k64s RoundToPixel(k64f v)
{
    // Adding the half before truncating rounds positive values to the nearest pixel: 2.6 becomes
    // 3.1 and gives 3. Below zero the truncation pulls upwards, so -1.2 becomes -0.7 and gives 0;
    // everything above -1.5 and below 0.5 shares pixel 0.
    const k64f shifted = v + 0.5;
    // Only a NaN differs from itself. It has to be caught before the clamp, which would pass it
    // through to an undefined integer conversion.
    if (!(shifted == shifted))
        return 0;
    // Clamping comes before the cast because converting a double outside the integer's range is
    // undefined. The 64-bit result also leaves room for callers to add 1 without overflow.
    return (k64s)std::clamp(shifted, -2147483648.0, 2147483647.0);
}

kPoint3d64f Apply(const kL3dTransform3d* transform, const kPoint3d64f& p)
{
    kPoint3d64f out{};
    kL3dTransform3d_Apply(transform, p.x, p.y, p.z, &out.x, &out.y, &out.z);
    return out;
}

kAlloc FrameAlloc(TbxSurfaceFlatnessAdvancedClass* obj)
{
    return TbxTool_MessageAlloc((TbxTool)obj);
}

// A new kPoint3d32f list of the points, thinned for drawing; null for a null or empty list.
kStatus ToPoints32f(TbxSurfaceFlatnessAdvancedClass* obj, kArrayList points, kArrayList* converted)
{
    *converted = kNULL;
    const kSize n = points ? kArrayList_Count(points) : 0;
    if (n == 0)
        return kOK;

    // Integer division makes the limit approximate: 12000 points give step 2 and 6000 drawn
    // points, while 9999 points give step 1 and are all drawn.
    const kSize step = n > TBX_FLATNESS_DRAWN_POINT_LIMIT ? n / TBX_FLATNESS_DRAWN_POINT_LIMIT : 1;
    // A starting size rather than a bound, since the loop can add more points than this when the
    // division above leaves a remainder.
    const kSize capacity = std::min<kSize>(n, TBX_FLATNESS_DRAWN_POINT_LIMIT);
    kArrayList list = kNULL;

    kCheck(kArrayList_Construct(&list, kTypeOf(kPoint3d32f), capacity, FrameAlloc(obj)));
    // The first point is always kept, the last one only if the step lands on it: with 10000 points
    // and step 2 the final index is 9998.
    for (kSize i = 0; i < n; i += step)
    {
        const kPoint3d64f* p = kArrayList_AtT(points, i, kPoint3d64f);
        const kPoint3d32f q = {(k32f)p->x, (k32f)p->y, (k32f)p->z};
        if (!kSuccess(kArrayList_AddT(list, &q)))
        {
            // The caller's pointer is still null here, so the partly filled list has to be
            // released before leaving.
            kObject_Destroy(list);
            return kERROR_MEMORY;
        }
    }
    *converted = list;
    // From here the caller owns the list and must destroy it.
    return kOK;
}

// ToPoints32f reports an empty list as null. This function and Count turn that into a null pointer
// and a count of zero, which the set constructors can be given directly.
const kPoint3d32f* Points32f(kArrayList list)
{
    return list ? kArrayList_DataT(list, kPoint3d32f) : kNULL;
}

kSize Count(kArrayList list)
{
    return list ? kArrayList_Count(list) : 0;
}

// A one-point marker (shape 0) on the graphic of measurement 0.
kStatus AddOriginMarker(TbxSurfaceFlatnessAdvancedClass* obj, const kPoint3d64f& point)
{
    // Without a graphic for measurement 0 there is nowhere to draw, which counts as success and
    // not as an error.
    if (obj->measurementCount == 0 || !obj->graphics[0])
        return kOK;
    const kPoint3d32f p = {(k32f)point.x, (k32f)point.y, (k32f)point.z};
    TbxGraphicPointSet set = kNULL;

    kCheck(TbxGraphicPointSet_Construct(&set, TBX_FLATNESS_MARKER_SIZE, 0, TBX_FLATNESS_MARKER_COLOUR, &p, 1,
                                        FrameAlloc(obj)));
    const kStatus status = TbxGraphic_AddPointSet(obj->graphics[0], set);
    // The set is destroyed here only if the graphic did not accept it; after a successful add it
    // is left to the graphic.
    if (!kSuccess(status))
        kObject_Destroy(set);
    return status;
}

// A line through the points on the graphic of every measurement; the scratch list is emptied afterwards.
kStatus AddLineToEveryGraphic(TbxSurfaceFlatnessAdvancedClass* obj, kArrayList scratch, k32u colour)
{
    kStatus status = kOK;
    // Measurements without a graphic are passed over, because AddLineSet returns success for a
    // null one. The first real failure ends the loop.
    for (kSize i = 0; i < obj->measurementCount && kSuccess(status); ++i)
        status = TbxSurfaceFlatnessAdvanced_AddLineSet(obj, obj->graphics[i], 1.0f, colour, scratch);
    // Emptied on failure too, so the next line does not start with this one's points.
    kArrayList_Clear(scratch);
    return status;
}

// The outlines of the cells with local measurements (below N), on their enabled local measurements, and of
// the cell to display on the enabled global measurements. Their statuses are not tested.
void DrawCellOutlines(TbxSurfaceFlatnessAdvancedClass* obj, kSize cellCount, kArrayList scratch)
{
    // Cells from number N on have no local measurements, so they can only be outlined through the
    // cell to display.
    const kSize localCells = std::min(TbxSurfaceFlatnessAdvanced_MaxRegionCount(), cellCount);

    for (kSize k = 0; k < localCells; ++k)
        for (kSize l = 3 * k + 3; l < 3 * k + 6; ++l)
            if (Flatness_MeasurementDrawn(obj, l))
                TbxSurfaceFlatnessAdvanced_DrawCellOutline(obj, obj->graphics[l], k, scratch);

    // The cell to display counts from 1. Zero means none, and a number above the cell count is
    // ignored.
    if (obj->cellToDisplay != 0 && obj->cellToDisplay <= cellCount)
        for (kSize m = 0; m < 3; ++m)
            if (Flatness_MeasurementDrawn(obj, m))
                TbxSurfaceFlatnessAdvanced_DrawCellOutline(obj, obj->graphics[m], obj->cellToDisplay - 1, scratch);
}

// Node (r, c) for r = 0..R and c = 0..C in number order, and the origin of every cell.
kStatus BuildGridNodes(TbxSurfaceFlatnessAdvancedClass* obj)
{
    const TbxRegion3d64f& g = obj->anchoredGridRegion;

    // Both loops include their upper end, as a grid has one more node than cells in each
    // direction: 3 columns and 2 rows give 12 nodes and 6 cell origins. Nodes are appended, so
    // their numbering r * (C + 1) + c relies on the lists being empty at the start.
    for (kSize r = 0; r <= obj->gridRows; ++r)
    {
        for (kSize c = 0; c <= obj->gridColumns; ++c)
        {
            const kPoint3d64f node = {g.x + (k64f)c * obj->gridCellWidth, g.y + (k64f)r * obj->gridCellLength,
                                      g.z + g.height / 2};
            kCheck(kArrayList_AddT(obj->gridNodes, &node));
            // Nodes on the last row or column start no cell. Leaving them out keeps the origins in
            // cell order, r * C + c.
            if (r < obj->gridRows && c < obj->gridColumns)
                kCheck(kArrayList_AddT(obj->gridCellOrigins, &node));
        }
    }
    obj->gridNodeCount = (obj->gridColumns + 1) * (obj->gridRows + 1);
    return kOK;
}

const kPoint3d64f& PlacedNode(TbxSurfaceFlatnessAdvancedClass* obj, kSize n)
{
    return *kArrayList_AtT(obj->placedGridNodes, n, kPoint3d64f);
}

// The scratch list must be empty on entry; AddLineToEveryGraphic empties it again, so successive
// calls can share it.
kStatus AddPlacedNodeLine(TbxSurfaceFlatnessAdvancedClass* obj, kArrayList scratch, kSize from, kSize to)
{
    kCheck(kArrayList_AddT(scratch, &PlacedNode(obj, from)));
    kCheck(kArrayList_AddT(scratch, &PlacedNode(obj, to)));
    return AddLineToEveryGraphic(obj, scratch, TBX_FLATNESS_LAYOUT_COLOUR);
}

// Column lines, row lines, then the cell outlines.
kStatus DrawGrid(TbxSurfaceFlatnessAdvancedClass* obj)
{
    const kSize C = obj->gridColumns, R = obj->gridRows;
    kArrayList scratch = kNULL;
    // Five points are enough for the longest line drawn here, a cell outline closed by repeating
    // its first corner.
    kStatus status = kArrayList_Construct(&scratch, kTypeOf(kPoint3d64f), 5, FrameAlloc(obj));

    // A column line joins the node in row 0 to the one in row R. With C = 3 and R = 2, column 1
    // runs from node 1 to node 9.
    for (kSize c = 0; c <= C && kSuccess(status); ++c)
        status = AddPlacedNodeLine(obj, scratch, c, (C + 1) * R + c);
    // A row line joins the first and last node of its row. With C = 3, row 1 runs from node 4 to
    // node 7.
    for (kSize r = 0; r <= R && kSuccess(status); ++r)
        status = AddPlacedNodeLine(obj, scratch, r * (C + 1), (r + 1) * (C + 1) - 1);
    if (kSuccess(status))
        DrawCellOutlines(obj, obj->gridCellCount, scratch);
    kObject_Destroy(scratch);
    return status;
}

// The four corners of every cell (unturned frame), then the same corners placed by the array transform.
kStatus BuildArrayCorners(TbxSurfaceFlatnessAdvancedClass* obj)
{
    kCheck(TbxTool_AnchorSurfaceRegion((TbxTool)obj, &obj->arrayRegion, &obj->anchoredArrayRegion));
    // The transform is taken from the anchored region, so anchoring has to come first.
    kCheck(ThlGetRotationTransform(&obj->anchoredArrayRegion, &obj->arrayTransform));

    const TbxRegion3d64f& a = obj->anchoredArrayRegion;
    const k64f z = a.z + a.height / 2;
    // The corners go round the rectangle in order, so visiting 0, 1, 2, 3, 0 traces a closed
    // outline without crossing it.
    const kPoint3d64f corners[4] = {{a.x, a.y, z}, {a.x + a.width, a.y, z}, {a.x + a.width, a.y + a.length, z},
                                    {a.x, a.y + a.length, z}};

    for (k32s r = 0; r < obj->arrayRows; ++r)
    {
        for (k32s c = 0; c < obj->arrayColumns; ++c)
        {
            for (const kPoint3d64f& corner : corners)
            {
                // The intervals are measured from cell start to cell start, along the unturned
                // axes: a width of 4 with an interval of 5 leaves a gap of 1. Cells are appended
                // row by row, so cell r * columns + c has its corners from index 4 * cell on; with
                // 3 columns, row 1, column 2 is cell 5 at 20 to 23.
                const kPoint3d64f shifted = {corner.x + c * obj->intervalX, corner.y + r * obj->intervalY, z};
                kCheck(kArrayList_AddT(obj->arrayCorners, &shifted));
            }
        }
    }
    // One transform places every corner, so the array turns as a whole and not each cell about
    // itself. The order is kept, so an index means the same corner in both lists.
    for (kSize i = 0; i < kArrayList_Count(obj->arrayCorners); ++i)
    {
        const kPoint3d64f placed = Apply(&obj->arrayTransform, *kArrayList_AtT(obj->arrayCorners, i, kPoint3d64f));
        kCheck(kArrayList_AddT(obj->placedArrayCorners, &placed));
    }
    return kOK;
}

kStatus AddPlacedCellOutline(TbxSurfaceFlatnessAdvancedClass* obj, kArrayList scratch, kSize cell)
{
    for (kSize j : {0, 1, 2, 3, 0})
        kCheck(kArrayList_AddT(scratch, kArrayList_AtT(obj->placedArrayCorners, 4 * cell + j, kPoint3d64f)));
    return AddLineToEveryGraphic(obj, scratch, TBX_FLATNESS_LAYOUT_COLOUR);
}

// The origin marker, every cell's outline on every graphic, then the local and displayed outlines.
kStatus DrawArray(TbxSurfaceFlatnessAdvancedClass* obj)
{
    kArrayList scratch = kNULL;

    // Reads the first corner of cell 0, so the placed corners must already exist. A failure here
    // can return at once because the scratch list has not been made yet.
    kCheck(AddOriginMarker(obj, *kArrayList_AtT(obj->placedArrayCorners, 0, kPoint3d64f)));
    kStatus status = kArrayList_Construct(&scratch, kTypeOf(kPoint3d64f), 5, FrameAlloc(obj));
    for (kSize k = 0; k < obj->arrayCellCount && kSuccess(status); ++k)
        status = AddPlacedCellOutline(obj, scratch, k);
    if (kSuccess(status))
        DrawCellOutlines(obj, obj->arrayCellCount, scratch);
    kObject_Destroy(scratch);
    return status;
}
} // namespace

// Walks the pixel box of the unturned region, carries each position through the transform and
// reads the surface at the nearest pixel. A collected point has the transformed x and y, not the
// pixel's own, and the height found there.
kStatus TbxSurfaceFlatnessAdvanced_CollectRegionPoints(TbxInputItem item, const TbxRegion3d64f* region, k64f zOffset,
                                                       const kL3dTransform3d* transform, kArrayList points)
{
    const kPoint3d64f scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    const kPoint3d64f offset = TbxInputItem_Offset(item);
    const k64s columns = (k64s)TbxSurfaceInput_ColumnCount(item);
    const k64s rows = (k64s)TbxSurfaceInput_RowCount(item);

    // Column and row ranges are half-open, hence the 1 added to the ends. With offset 0, scale
    // 0.5, x = 2 and width 3, the columns are 4 to 10 and c1 is 11.
    k64s c0 = RoundToPixel((region->x - offset.x) / scale.x);
    k64s c1 = RoundToPixel((region->x + region->width - offset.x) / scale.x) + 1;
    k64s r0 = RoundToPixel((region->y - offset.y) / scale.y);
    k64s r1 = RoundToPixel((region->y + region->length - offset.y) / scale.y) + 1;
    // A negative extent can put the end before the start; the loops need ascending ranges.
    if (c0 > c1)
        std::swap(c0, c1);
    if (r0 > r1)
        std::swap(r0, r1);

    // Only the steps that can land on the surface: a box far larger than the surface costs what the surface does.
    const RegionSteps steps =
        StepsOntoSurface({c0, c1, r0, r1}, *transform, scale, offset, (k64f)columns, (k64f)rows);

    // Earlier contents are dropped, so a region that meets no surface leaves an empty list and
    // still succeeds.
    kCheck(kArrayList_Clear(points));
    for (k64s r = steps.firstRow; r < steps.endRow; ++r)
    {
        for (k64s c = steps.firstColumn; c < steps.endColumn; ++c)
        {
            // The region's height plays no part in the placement: z goes in as 0 and only x and y
            // of the result are used.
            const kPoint3d64f placed = Apply(transform, {(k64f)c * scale.x + offset.x, (k64f)r * scale.y + offset.y, 0});
            const k64s tc = RoundToPixel((placed.x - offset.x) / scale.x);
            const k64s tr = RoundToPixel((placed.y - offset.y) / scale.y);
            // This test is what keeps the row and column access below within the surface, whatever
            // range of steps was chosen above.
            if (tc < 0 || tc >= columns || tr < 0 || tr >= rows)
                continue;

            const k16s h = TbxSurfaceInput_RangeRowAt(item, (kSize)tr)[tc];
            // The marker for a missing range has to be tested as the raw value; once scaled it
            // would pass for a height.
            if (h == TBX_INVALID_RANGE)
                continue;
            // The z offset is added before the height test, so the region's band applies to the
            // shifted height. With h = 250, scale 0.01, offset 1 and zOffset 0.5 the height is
            // 4.0, which a band from 3 to 5 keeps. Both ends of the band are included.
            const kPoint3d64f point = {placed.x, placed.y, h * scale.z + offset.z + zOffset};
            if (region->z <= point.z && point.z <= region->z + region->height)
                kCheck(kArrayList_AddT(points, &point));
        }
    }
    return kOK;
}

kStatus TbxSurfaceFlatnessAdvanced_BuildGridCells(TbxSurfaceFlatnessAdvancedClass* obj)
{
    if (obj->gridColumns == 0 || obj->gridRows == 0)
    {
        // An empty grid is not an error; its cell count is set to zero so that it does not keep
        // another value.
        obj->gridCellCount = 0;
        return kOK;
    }
    // A missing anchor ends the frame here, with the anchoring's failure: cells measured at an unanchored place
    // would be reported as valid.
    kCheck(TbxTool_AnchorSurfaceRegion((TbxTool)obj, &obj->gridRegion, &obj->anchoredGridRegion));
    kCheck(ThlGetRotationTransform(&obj->anchoredGridRegion, &obj->gridTransform));

    const TbxRegion3d64f& g = obj->anchoredGridRegion;
    // The status is not tested, so a marker that cannot be drawn does not stop the cells from
    // being built.
    AddOriginMarker(obj, Apply(&obj->gridTransform, {g.x, g.y, g.z + g.height / 2}));

    kCheck(BuildGridNodes(obj));
    // Nodes are placed in the order they were built, so one node number serves both lists. Drawing
    // reads the placed ones and therefore comes last.
    for (kSize n = 0; n < kArrayList_Count(obj->gridNodes); ++n)
    {
        const kPoint3d64f placed = Apply(&obj->gridTransform, *kArrayList_AtT(obj->gridNodes, n, kPoint3d64f));
        kCheck(kArrayList_AddT(obj->placedGridNodes, &placed));
    }
    return DrawGrid(obj);
}

kStatus TbxSurfaceFlatnessAdvanced_BuildArrayCells(TbxSurfaceFlatnessAdvancedClass* obj)
{
    if (obj->arrayCellCount == 0)
        return kOK;
    kCheck(BuildArrayCorners(obj));
    return DrawArray(obj);
}

// Expects an empty scratch list and the placed nodes or corners of the current mode. A mode
// without cells is refused as a bad parameter.
kStatus TbxSurfaceFlatnessAdvanced_DrawCellOutline(TbxSurfaceFlatnessAdvancedClass* obj, TbxGraphic graphic,
                                                   kSize cell, kArrayList scratch)
{
    if (obj->regionMode == TBX_FLATNESS_MODE_GRID)
    {
        const kSize C = obj->gridColumns;
        // Each node row has one entry more than a cell row, so the cell number must be split into
        // row and column first. With C = 3, cell 4 is row 1, column 1, giving n = 5 and the
        // outline 5, 6, 10, 9, 5.
        const kSize n = (cell / C) * (C + 1) + cell % C;
        for (kSize node : {n, n + 1, n + C + 2, n + C + 1, n})
            kCheck(kArrayList_AddT(scratch, &PlacedNode(obj, node)));
    }
    else if (obj->regionMode == TBX_FLATNESS_MODE_ARRAY)
    {
        for (kSize j : {0, 1, 2, 3, 0})
            kCheck(kArrayList_AddT(scratch, kArrayList_AtT(obj->placedArrayCorners, 4 * cell + j, kPoint3d64f)));
    }
    else
        return kERROR_PARAMETER;

    const kStatus status =
        TbxSurfaceFlatnessAdvanced_AddLineSet(obj, graphic, 1.0f, TBX_FLATNESS_OUTLINE_COLOUR, scratch);
    kArrayList_Clear(scratch);
    return status;
}

kStatus TbxSurfaceFlatnessAdvanced_AddPointSet(TbxSurfaceFlatnessAdvancedClass* obj, TbxGraphic graphic, k32f size,
                                               k32u colour, kArrayList points)
{
    // Testing for an empty list here means a point set is never constructed without points.
    if (!graphic || Count(points) == 0)
        return kOK;

    kArrayList drawn = kNULL;
    TbxGraphicPointSet set = kNULL;
    kCheck(ToPoints32f(obj, points, &drawn));
    kStatus status =
        TbxGraphicPointSet_Construct(&set, size, 2, colour, Points32f(drawn), Count(drawn), FrameAlloc(obj));
    if (kSuccess(status))
        status = TbxGraphic_AddPointSet(graphic, set);
    if (!kSuccess(status))
        kObject_Destroy(set);
    // The converted list belongs to this function and is released whether or not the set was
    // added; the caller's own list stays untouched.
    kObject_Destroy(drawn);
    return status;
}

kStatus TbxSurfaceFlatnessAdvanced_AddLineSet(TbxSurfaceFlatnessAdvancedClass* obj, TbxGraphic graphic, k32f width,
                                              k32u colour, kArrayList points)
{
    // Only a null list is turned away. An empty one goes on as a null pointer with count 0.
    if (!graphic || !points)
        return kOK;

    kArrayList drawn = kNULL;
    TbxGraphicLineSet set = kNULL;
    kCheck(ToPoints32f(obj, points, &drawn));
    kStatus status = TbxGraphicLineSet_Construct(&set, width, colour, Points32f(drawn), Count(drawn), FrameAlloc(obj));
    if (kSuccess(status))
        status = TbxGraphic_AddLineSet(graphic, set);
    if (!kSuccess(status))
        kObject_Destroy(set);
    kObject_Destroy(drawn);
    return status;
}
