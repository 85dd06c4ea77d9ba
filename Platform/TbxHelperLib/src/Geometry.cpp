/*
 * Converts between regions in world units and a surface's grid of columns and rows, derives
 * default and full regions from a source, and collects the surface points found under a turned
 * region. ThlSetInputData takes the grid's size, offset and scale from an input item, and
 * ThlGetRegionPixel needs them to express a region as a window of whole grid steps.
 * ThlGetTransformedPointsFromRegion runs both in that order, trims the window, then carries each
 * remaining grid position through the caller's transform. Results go out through the caller's
 * pointers and nothing is kept between calls.
 */
#include "ToolAlloc.h"

#include <TbxHelperLib/ThlGeometry.h>

#include <Basis/Data/kArrayList.h>

#include <algorithm>
#include <cmath>

namespace
{
// Grid positions within this share of a step of a region's edge count as on it.
constexpr k64f stepTolerance = 1e-6;

// One NaN here would pass through the later min, max and clamp steps and end in an undefined cast
// to an integer.
bool Finite(const TbxRegion3d64f& region)
{
    return std::isfinite(region.x) && std::isfinite(region.y) && std::isfinite(region.z) &&
           std::isfinite(region.width) && std::isfinite(region.length) && std::isfinite(region.height) &&
           std::isfinite(region.zAngle);
}

// The scales are divisors: zero would give infinities, and a negative one would swap a region's
// first and end edges.
bool Usable(const kPoint3d64f& scale)
{
    return std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z) && scale.x > 0 &&
           scale.y > 0 && scale.z > 0;
}

// Casting a double outside the 32-bit range is undefined, so values stop at its ends: 3e9 becomes
// 2147483647. A NaN is not caught by the clamp, so callers must rule it out first.
k32s Clamp32(k64f value)
{
    return (k32s)std::clamp(value, (k64f)INT32_MIN, (k64f)INT32_MAX);
}

// The cell of a source region split into columns x rows; false for a cell past them.
bool Cell(k64f x, k64f y, k64f width, k64f length, k32s columns, k32s rows, k32s cell, k64f& cellX, k64f& cellY,
          k64f& cellWidth, k64f& cellLength)
{
    // Counts of zero or less mean an unsplit axis, which also keeps the divisions below defined.
    const k32s across = std::max<k32s>(columns, 1), down = std::max<k32s>(rows, 1);

    if (cell < 0 || cell >= across * down)
        return false;
    cellWidth = width / across;
    cellLength = length / down;
    // Cells are numbered along x first: with 3 columns and 2 rows, cell 4 is column 1 of row 1.
    cellX = x + (cell % across) * cellWidth;
    cellY = y + (cell / across) * cellLength;
    return true;
}

// The part of a window whose grid positions the transform can carry within two pixels of the surface (and two
// steps around it, for the rounding): the surface's corners, carried back through the inverse of the transform's
// turn, span it. The whole window for a transform that cannot be inverted.
ThlPixelRegion LandingPart(const ThlInputData& data, const kL3dTransform3d& t, const ThlPixelRegion& window)
{
    // Only the x and y terms matter, because the grid positions are later transformed with z = 0.
    const k64f determinant = t.xx * t.yy - t.xy * t.yx;
    const kPoint3d64f& o = data.offset;
    const kPoint3d64f& s = data.scale;
    k64f first[2] = {HUGE_VAL, HUGE_VAL}, last[2] = {-HUGE_VAL, -HUGE_VAL};

    // Returning the whole window costs time but loses no point, since the caller tests each
    // position again.
    if (!std::isfinite(determinant) || determinant == 0)
        return window;
    // The inverse turns the surface's rectangle into a parallelogram, whose extremes lie at its
    // corners, so four corners are enough to bound it.
    for (const k64f column : {-2.0, data.columnCount + 2.0})
    {
        for (const k64f row : {-2.0, data.rowCount + 2.0})
        {
            // The translation is taken off first, then the inverse of the 2 x 2 part is applied,
            // and the result goes from world units back to grid steps.
            const k64f dx = column * s.x + o.x - t.xt, dy = row * s.y + o.y - t.yt;
            const k64f back[2] = {((t.yy * dx - t.xy * dy) / determinant - o.x) / s.x,
                                  ((t.xx * dy - t.yx * dx) / determinant - o.y) / s.y};
            for (int axis = 0; axis < 2; ++axis)
            {
                if (!std::isfinite(back[axis]))
                    return window;
                first[axis] = std::min(first[axis], back[axis]);
                last[axis] = std::max(last[axis], back[axis]);
            }
        }
    }

    ThlPixelRegion part = window;
    // The end is exclusive, hence 3 there against 2 at the start: both sides keep two spare steps.
    // Adding in k64f avoids a 32-bit overflow of x plus width.
    const k64f firstColumn = std::max<k64f>(window.x, std::floor(first[0]) - 2);
    const k64f endColumn = std::min<k64f>((k64f)window.x + window.width, std::ceil(last[0]) + 3);
    const k64f firstRow = std::max<k64f>(window.y, std::floor(first[1]) - 2);
    const k64f endRow = std::min<k64f>((k64f)window.y + window.length, std::ceil(last[1]) + 3);
    part.x = Clamp32(firstColumn);
    part.y = Clamp32(firstRow);
    // Where the window and the surface's part do not meet, the end falls before the start; the
    // size becomes 0 and the caller's loops do not run.
    part.width = Clamp32(std::max(endColumn - firstColumn, 0.0));
    part.length = Clamp32(std::max(endRow - firstRow, 0.0));
    return part;
}

// The turn by angle degrees about the vertical axis through (x, y).
kStatus Turn(k64f x, k64f y, k64f angle, kL3dTransform3d* transform)
{
    // Moving (x, y) to the origin before the turn and back after it keeps that point fixed.
    // Without the two moves the region would swing round the world's origin.
    kCheck(kL3dTransform3d_Identity(transform));
    kCheck(kL3dTransform3d_Translate(transform, -x, -y, 0, transform));
    kCheck(kL3dTransform3d_Rotate(transform, 0, 0, 1, angle, transform));
    return kL3dTransform3d_Translate(transform, x, y, 0, transform);
}
} // namespace

kStatus ThlRegionInit(TbxRegion3d64f* region, k64f x, k64f y, k64f z, k64f width, k64f length, k64f height)
{
    if (!region)
        return kERROR_PARAMETER;
    *region = {x, y, z, width, length, height, 0};
    return kOK;
}

kStatus ThlDefaultRegionInit(TbxDataInfo source, TbxRegion3d64f* region, k32s columns, k32s rows, k32s cell, k32s)
{
    if (!region)
        return kERROR_PARAMETER;
    if (!source)
    {
        *region = {-5, -5, -10, 10, 10, 20, 0};
        return kERROR_NOT_FOUND;
    }

    const TbxRegion3d64f data = TbxDataInfo_Region(source);
    k64f x, y, width, length;
    if (!Cell(data.x, data.y, data.width, data.length, columns, rows, cell, x, y, width, length))
        return kERROR_PARAMETER;

    *region = {x + width / 4, y + length / 4, data.z, width / 2, length / 2, data.height, 0};
    return kOK;
}

// Works as ThlDefaultRegionInit does, but in the x-z plane: the rows split the data's height, and
// the region is the middle half in both directions.
kStatus ThlDefaultProfileRegionInit(TbxDataInfo source, TbxProfileRegion64f* region, k32s columns, k32s rows,
                                    k32s cell, k32s)
{
    if (!region)
        return kERROR_PARAMETER;
    if (!source)
    {
        *region = {-5, -10, 10, 20};
        return kERROR_NOT_FOUND;
    }

    const TbxRegion3d64f data = TbxDataInfo_Region(source);
    k64f x, z, width, height;
    if (!Cell(data.x, data.z, data.width, data.height, columns, rows, cell, x, z, width, height))
        return kERROR_PARAMETER;

    *region = {x + width / 4, z + height / 4, width / 2, height / 2};
    return kOK;
}

kStatus ThlGetFullRegion(TbxInputItem item, TbxRegion3d64f* region)
{
    TbxDataInfo info = TbxInputItem_Info(item);

    if (!region || !info)
        return kERROR_PARAMETER;

    const TbxRegion3d64f data = TbxDataInfo_Region(info);
    const kPoint3d64f offset = TbxInputItem_Offset(item);
    const kPoint3d64f scale = TbxDataInfo_Scale(info);

    switch (TbxDataInfo_Type(info))
    {
    // The size is count times scale, one step more than the distance between the first and last
    // positions: 100 columns at 0.5 give 50, not 49.5.
    case TBX_DATA_TYPE_SURFACE:
        *region = {offset.x, offset.y, data.z, (k64f)TbxSurfaceInput_ColumnCount(item) * scale.x,
                   (k64f)TbxSurfaceInput_RowCount(item) * scale.y, data.height, 0};
        break;
    // The height covers every 16-bit reading, -32768 to 32767, which is 65535 steps. At scale
    // 0.001 and offset 0 that is z from -32.768 to 32.767. A profile has no length.
    case TBX_DATA_TYPE_UNIFORM_PROFILE:
        *region = {offset.x, offset.y, offset.z - 32768 * scale.z, (k64f)TbxProfileInput_Count(item) * scale.x, 0,
                   65535 * scale.z, 0};
        break;
    // Here x is a 16-bit reading as well, so its extent comes from the same range and not from the
    // point count.
    case TBX_DATA_TYPE_RAW_PROFILE:
        *region = {offset.x - 32768 * scale.x, offset.y, offset.z - 32768 * scale.z, 65535 * scale.x, 0,
                   65535 * scale.z, 0};
        break;
    default:
        *region = data;
        break;
    }
    return kOK;
}

// Anything but a surface is refused before data is written. Intensity counts as present when row 0
// has an intensity pointer.
kStatus ThlSetInputData(TbxInputItem item, ThlInputData* data)
{
    TbxDataInfo info = TbxInputItem_Info(item);

    if (!data || !info)
        return kERROR_PARAMETER;
    if (TbxDataInfo_Type(info) != TBX_DATA_TYPE_SURFACE)
        return kERROR_UNSUPPORTED;

    *data = {};
    data->columnCount = (k32u)TbxSurfaceInput_ColumnCount(item);
    data->rowCount = (k32u)TbxSurfaceInput_RowCount(item);
    data->item = item;
    data->offset = TbxInputItem_Offset(item);
    data->scale = TbxDataInfo_Scale(info);
    data->hasIntensity = TbxSurfaceInput_IntensityRowAt(item, 0) ? kTRUE : kFALSE;
    return kOK;
}

// The region's zAngle plays no part in the window; the turn is applied separately, through
// ThlGetRotationTransform. With clip the window is cut to the surface, otherwise it may start at
// negative positions.
kStatus ThlGetRegionPixel(const ThlInputData* data, kBool clip, const TbxRegion3d64f* region, ThlPixelRegion* window)
{
    if (!data || !region || !window || !Usable(data->scale) || !Finite(*region))
        return kERROR_PARAMETER;

    const kPoint3d64f& o = data->offset;
    const kPoint3d64f& s = data->scale;
    // Columns and rows are half-open, so regions that touch share none. With offset 0 and scale
    // 0.5, x = 1 and width 2 give first 2 and end 6: columns 2 to 5. The tolerance keeps a rounded
    // 2.0000000001 from becoming 3.
    k64f firstColumn = std::ceil((region->x - o.x) / s.x - stepTolerance);
    k64f endColumn = std::ceil((region->x + region->width - o.x) / s.x - stepTolerance);
    k64f firstRow = std::ceil((region->y - o.y) / s.y - stepTolerance);
    k64f endRow = std::ceil((region->y + region->length - o.y) / s.y - stepTolerance);
    // Heights include both edges, so the highest is rounded down, and z plus height is the top
    // reading itself.
    k64f lowest = std::ceil((region->z - o.z) / s.z - stepTolerance);
    k64f highest = std::floor((region->z + region->height - o.z) / s.z + stepTolerance);

    if (clip)
    {
        firstColumn = std::max(firstColumn, 0.0);
        endColumn = std::min(endColumn, (k64f)data->columnCount);
        firstRow = std::max(firstRow, 0.0);
        endRow = std::min(endRow, (k64f)data->rowCount);
        lowest = std::max(lowest, -32767.0);
        highest = std::min(highest, 32767.0);
    }

    window->x = Clamp32(firstColumn);
    window->y = Clamp32(firstRow);
    window->z = Clamp32(lowest);
    // A clipped region beyond the surface has its end before its start, for example 120 and 100,
    // and gets size 0.
    window->width = Clamp32(std::max(endColumn - firstColumn, 0.0));
    window->length = Clamp32(std::max(endRow - firstRow, 0.0));
    window->height = Clamp32(std::max(highest - lowest, 0.0));
    return kOK;
}

kStatus ThlGetRotationTransform(const TbxRegion3d64f* region, kL3dTransform3d* transform)
{
    if (!region || !transform || !Finite(*region))
        return kERROR_PARAMETER;

    return Turn(region->x + region->width / 2, region->y + region->length / 2, region->zAngle, transform);
}

// There is no status to return, so bad input or a failed turn gives the identity.
kL3dTransform3d ThlGetRotationAroundPoint(const kPoint3d64f* centre, k64f angle)
{
    kL3dTransform3d transform;

    if (!centre || !std::isfinite(centre->x) || !std::isfinite(centre->y) || !std::isfinite(angle) ||
        !kSuccess(Turn(centre->x, centre->y, angle, &transform)))
        kL3dTransform3d_Identity(&transform);
    return transform;
}

// Each grid position of the unturned region is moved by the transform and takes the height of the
// nearest surface cell. The point keeps its exact moved x and y, not the cell's. A null list is
// created with the tool's allocator; an existing one must hold kPoint3d64f and is emptied first.
kStatus ThlGetTransformedPointsFromRegion(TbxTool tool, TbxSurfaceInput surface, const TbxRegion3d64f* region,
                                          const kL3dTransform3d* transform, kArrayList* points)
{
    ThlInputData data;
    ThlPixelRegion window;

    if (!region || !transform || !points)
        return kERROR_PARAMETER;
    if (*points && !(kObject_Is(*points, kTypeOf(kArrayList)) && kArrayList_ItemType(*points) == kTypeOf(kPoint3d64f)))
        return kERROR_PARAMETER;
    kCheck(ThlSetInputData(surface, &data));
    // Not clipped: a position outside the surface may land on it once turned.
    kCheck(ThlGetRegionPixel(&data, kFALSE, region, &window));
    // Only the positions that can land on the surface: a box far larger than the surface costs what the surface does.
    window = LandingPart(data, *transform, window);

    if (*points)
        kCheck(kArrayList_Clear(*points));
    else
        kCheck(kArrayList_Construct(points, kTypeOf(kPoint3d64f), 0, Thl::ToolAlloc(tool)));

    const k64f zLow = region->z, zHigh = region->z + region->height;
    for (k64f r = window.y; r < (k64f)window.y + window.length; ++r)
    {
        for (k64f c = window.x; c < (k64f)window.x + window.width; ++c)
        {
            kPoint3d64f point;
            kCheck(kL3dTransform3d_Apply(transform, c * data.scale.x + data.offset.x, r * data.scale.y + data.offset.y,
                                         0, &point.x, &point.y, &point.z));

            const k64f column = std::round((point.x - data.offset.x) / data.scale.x);
            const k64f row = std::round((point.y - data.offset.y) / data.scale.y);
            // Written as a negated test so that a NaN is skipped too, and placed before the casts
            // that index the surface.
            if (!(column >= 0 && column < data.columnCount && row >= 0 && row < data.rowCount))
                continue;

            const k16s height = TbxSurfaceInput_RangeRowAt(surface, (kSize)row)[(kSize)column];
            point.z = height * data.scale.z + data.offset.z;
            // The height limits are the region's own in world units, both included; the transform
            // does not move them.
            if (height != THL_INVALID_HEIGHT && point.z >= zLow && point.z <= zHigh)
                kCheck(kArrayList_Add(*points, &point));
        }
    }
    return kOK;
}

// Equal x values count as sorted, and so does a null or empty list. A skipped point is not
// remembered, so its neighbours are compared with each other.
kBool ThlIsSortedPoints(const kPoint16s* points, kSize count, kBool skipInvalid)
{
    const kPoint16s* last = nullptr;

    for (kSize i = 0; points && i < count; ++i)
    {
        if (skipInvalid && (points[i].x == THL_INVALID_HEIGHT || points[i].y == THL_INVALID_HEIGHT))
            continue;
        if (last && points[i].x < last->x)
            return kFALSE;
        last = &points[i];
    }
    return kTRUE;
}
