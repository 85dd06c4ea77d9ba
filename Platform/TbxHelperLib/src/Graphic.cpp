// The drawing helpers: points, lines, measurement and distance lines, boxes and circles.
#include "GraphicParts.h"
#include "ToolAlloc.h"

#include <TbxHelperLib/ThlGraphic.h>

#include <Basis/Data/kArrayList.h>

#include <algorithm>
#include <cmath>

using namespace Thl;

namespace
{
// Multiplying by this turns degrees into radians for the cosine and sine calls.
constexpr k64f degree = 3.14159265358979323846 / 180.0;
constexpr k64f lineWidth = 1.0;
// The most points a circle may have.
constexpr k64f maxCirclePoints = 100000;

// The usable points of a list of kPoint3d64f or kPoint3d32f; false for anything else.
bool PointsOf(kArrayList list, Points& points)
{
    if (!kObject_Is(list, kTypeOf(kArrayList)))
        return false;

    // Points that fail Usable are dropped without an error, so the result can be shorter than the
    // list, or empty, and still count as success.
    const kSize count = kArrayList_Count(list);
    if (kArrayList_ItemType(list) == kTypeOf(kPoint3d64f))
    {
        const kPoint3d64f* items = (const kPoint3d64f*)kArrayList_Data(list);
        for (kSize i = 0; i < count; ++i)
            if (Usable(items[i]))
                points.push_back(ToFloat(items[i]));
        return true;
    }
    // The coordinates are widened only for the check; the stored point is added as it is.
    if (kArrayList_ItemType(list) == kTypeOf(kPoint3d32f))
    {
        const kPoint3d32f* items = (const kPoint3d32f*)kArrayList_Data(list);
        for (kSize i = 0; i < count; ++i)
            if (Usable({items[i].x, items[i].y, items[i].z}))
                points.push_back(items[i]);
        return true;
    }
    return false;
}

kStatus AddLine(TbxGraphic graphic, const kPoint3d64f& a, const kPoint3d64f& b)
{
    return AddLineSet(graphic, lineWidth, THL_MEASUREMENT_COLOUR, {ToFloat(a), ToFloat(b)});
}

// The line from a to b along one coordinate (0 x, 1 y, 2 z), then on to b.
kStatus AddAxisLines(TbxGraphic graphic, const kPoint3d64f& a, const kPoint3d64f& b, int coordinate)
{
    // Only the chosen coordinate jumps to its target at the corner: from (0, 0, 0) to (3, 4, 0)
    // along x, the corner is (3, 0, 0).
    kPoint3d64f corner = a;
    k64f* corners[] = {&corner.x, &corner.y, &corner.z};
    const k64f targets[] = {b.x, b.y, b.z};

    *corners[coordinate] = targets[coordinate];
    return AddLineSet(graphic, lineWidth, THL_MEASUREMENT_COLOUR, {ToFloat(a), ToFloat(corner), ToFloat(b)});
}

// Giving a status lets callers use kCheck, and it must run before they dereference the point.
kStatus ForDrawing(TbxGraphic graphic, const kPoint3d64f* point)
{
    return (graphic && point && Usable(*point)) ? kOK : kERROR_PARAMETER;
}

// The marker for a missing value is tested apart from finiteness, so either one rules the value
// out.
bool Valid(k64f value)
{
    return std::isfinite(value) && value != THL_INVALID_VALUE;
}

// Gives a new list of kPoint3d32f, or null for bad input or a failed allocation. Limiting range /
// step bounds both the list's size and the cast to kSize.
kArrayList CircleList(TbxTool tool, const kPoint3d64f* centre, k64f radius, k64f start, k64f range, k64f step,
                      bool profilePlane)
{
    kArrayList list = kNULL;

    if (!centre || !Usable(*centre) || !std::isfinite(radius) || radius <= 0 || !Valid(start) || !Valid(range) ||
        !Valid(step) || step <= 0 || range < 0 || range / step > maxCirclePoints)
        return kNULL;

    // The small addition saves a step lost to rounding: 0.3 / 0.1 comes out just under 3 and would
    // be cut to 2.
    const kSize steps = (kSize)std::floor(range / step + 1e-9);
    // When the steps do not reach the end, one more point is put exactly on it: range 10 with step
    // 4 gives 0, 4, 8 and then 10.
    const bool closing = start + (k64f)steps * step < start + range - 1e-9;

    // Room for steps + 1 regular points and the closing one.
    if (!kSuccess(kArrayList_Construct(&list, kTypeOf(kPoint3d32f), steps + 2, ToolMessageAlloc(tool))))
        return kNULL;

    for (kSize k = 0; k <= steps + (closing ? 1 : 0); ++k)
    {
        const k64f angle = (k <= steps ? start + (k64f)k * step : start + range) * degree;
        const k64f across = radius * std::cos(angle), along = radius * std::sin(angle);
        // The profile plane is x-z at the centre's y; otherwise the circle lies in x-y at the
        // centre's z.
        const kPoint3d64f point = profilePlane ? kPoint3d64f{centre->x + across, centre->y, centre->z + along}
                                               : kPoint3d64f{centre->x + across, centre->y + along, centre->z};
        const kPoint3d32f item = ToFloat(point);
        kArrayList_Add(list, &item);
    }
    return list;
}
} // namespace

kStatus ThlGraphicAddPoint(TbxTool, TbxGraphic graphic, kSize, k64f size, k32u colour, const kPoint3d64f* point)
{
    kCheck(ForDrawing(graphic, point));
    return AddPointSet(graphic, size, colour, {ToFloat(*point)});
}

kStatus ThlGraphicAddPoints(TbxTool, TbxGraphic graphic, kSize, k64f size, k32u colour, kArrayList list)
{
    Points points;

    if (!graphic || !PointsOf(list, points))
        return kERROR_PARAMETER;
    return AddPointSet(graphic, size, colour, points);
}

// The points are joined in list order, so where one was dropped its neighbours are joined
// directly.
kStatus ThlGraphicAddLines(TbxTool, TbxGraphic graphic, kSize, k64f width, k32u colour, kArrayList list)
{
    Points points;

    if (!graphic || !PointsOf(list, points))
        return kERROR_PARAMETER;
    return AddLineSet(graphic, width, colour, points);
}

// Modes 1 and 2 draw a line through the point, as long as the region's length or width and turned
// by the angle; mode 3 draws a vertical line over the region's height. Mode 6 shows the angle
// itself. Mode 0 succeeds without drawing and needs no region, so it is handled before the
// region's check.
kStatus ThlGraphicAddMeasurementLines(TbxTool, TbxGraphic graphic, k32s mode, const kPoint3d64f* point, k64f angle,
                                      const TbxRegion3d64f* region, k32s)
{
    kCheck(ForDrawing(graphic, point));
    if (mode == 0)
        return kOK;
    if (!region)
        return kERROR_PARAMETER;

    const kPoint3d64f& p = *point;
    // Without a valid angle, modes 1 and 2 fall back to lines along y and x.
    const k64f a = Valid(angle) ? angle * degree : 0.0;
    const k64f c = std::cos(a), s = std::sin(a);

    switch (mode)
    {
    case 1:
    {
        // At angle 0 the line runs along y, from p.y - half to p.y + half; fabs allows for a
        // negative length.
        const k64f half = std::fabs(region->length) / 2;
        return AddLine(graphic, {p.x + s * half, p.y - c * half, p.z}, {p.x - s * half, p.y + c * half, p.z});
    }
    case 2:
    {
        const k64f half = std::fabs(region->width) / 2;
        return AddLine(graphic, {p.x - c * half, p.y - s * half, p.z}, {p.x + c * half, p.y + s * half, p.z});
    }
    case 3:
        return AddLine(graphic, {p.x, p.y, region->z}, {p.x, p.y, region->z + region->height});
    case 6:
    {
        // Two arms start at the point, one along x and one at the angle, each a quarter of the
        // shorter side: 20 by 8 gives 2. Without a valid angle there is nothing to show, which is
        // not an error.
        const k64f length = std::min(std::fabs(region->width), std::fabs(region->length)) / 4;
        if (!Valid(angle))
            return kOK;
        kCheck(AddLine(graphic, p, {p.x + length, p.y, p.z}));
        return AddLine(graphic, p, {p.x + c * length, p.y + s * length, p.z});
    }
    default:
        return kERROR_PARAMETER;
    }
}

// Axis 0 is the straight line. Axes 1 to 3 go along x, y or z first and then on to the end point,
// hence the minus 1 for AddAxisLines.
kStatus ThlGraphicAddDistanceLines(TbxTool, TbxGraphic graphic, k32s axis, const kPoint3d64f* from,
                                   const kPoint3d64f* to, const TbxRegion3d64f*)
{
    kCheck(ForDrawing(graphic, from));
    kCheck(ForDrawing(graphic, to));

    if (axis == 0)
        return AddLine(graphic, *from, *to);
    if (axis >= 1 && axis <= 3)
        return AddAxisLines(graphic, *from, *to, axis - 1);
    return kERROR_PARAMETER;
}

// The corners are turned by zAngle about the box's centre, and all are worked out before the first
// line is added, so an unusable corner leaves the graphic as it was.
kStatus ThlGraphicAddBBox(TbxTool, TbxGraphic graphic, k32u colour, const TbxRegion3d64f* box, kAlloc allocator)
{
    if (!graphic || !box)
        return kERROR_PARAMETER;

    const k64f cx = box->x + box->width / 2, cy = box->y + box->length / 2;
    const k64f a = box->zAngle * degree, c = std::cos(a), s = std::sin(a);
    const k64f corners[4][2] = {{-box->width / 2, -box->length / 2}, {box->width / 2, -box->length / 2},
                                {box->width / 2, box->length / 2}, {-box->width / 2, box->length / 2}};
    Points bottom, top;

    // The fifth pass repeats corner 0, which closes both outlines.
    for (int k = 0; k <= 4; ++k)
    {
        const k64f* corner = corners[k % 4];
        const kPoint3d64f point = {cx + corner[0] * c - corner[1] * s, cy + corner[0] * s + corner[1] * c, box->z};
        if (!Usable(point))
            return kERROR_PARAMETER;
        bottom.push_back(ToFloat(point));
        top.push_back(ToFloat({point.x, point.y, box->z + box->height}));
    }

    kCheck(AddLineSet(graphic, lineWidth, colour, bottom, allocator));
    // For a flat box the top would cover the bottom and the uprights would have no length.
    if (box->height == 0)
        return kOK;
    kCheck(AddLineSet(graphic, lineWidth, colour, top, allocator));
    for (int k = 0; k < 4; ++k)
        kCheck(AddLineSet(graphic, lineWidth, colour, {bottom[(size_t)k], top[(size_t)k]}, allocator));
    return kOK;
}

// The point's y is a height and becomes z, with the drawing at y = 0. Kinds are numbered
// differently from the surface modes: 1 is vertical over the region's height, 3 runs across its
// width, and 6 shows the angle.
kStatus ThlGraphicAddProfileMeasurementLines(TbxTool, TbxGraphic graphic, k32s kind, const kPoint64f* point,
                                             k64f angle, const TbxRegion3d64f* region)
{
    if (!point)
        return kERROR_PARAMETER;

    const kPoint3d64f p = {point->x, 0, point->y};
    kCheck(ForDrawing(graphic, &p));
    if (kind == 0)
        return kOK;
    if (!region)
        return kERROR_PARAMETER;

    switch (kind)
    {
    case 1:
        return AddLine(graphic, {p.x, 0, region->z}, {p.x, 0, region->z + region->height});
    case 3:
        return AddLine(graphic, {region->x, 0, p.z}, {region->x + region->width, 0, p.z});
    case 6:
    {
        // As the plane is x-z, the arms are measured from width and height, not length.
        const k64f length = std::min(std::fabs(region->width), std::fabs(region->height)) / 4;
        if (!Valid(angle))
            return kOK;
        kCheck(AddLine(graphic, p, {p.x + length, 0, p.z}));
        const k64f a = angle * degree;
        return AddLine(graphic, p, {p.x + std::cos(a) * length, 0, p.z + std::sin(a) * length});
    }
    default:
        return kERROR_PARAMETER;
    }
}

// Kind 0 is the straight line, 1 goes along x first and 3 along z first. Kind 2 is refused; both
// points have y = 0.
kStatus ThlGraphicAddProfileDistanceLines(TbxTool, TbxGraphic graphic, k32s kind, const kPoint64f* from,
                                          const kPoint64f* to)
{
    if (!from || !to)
        return kERROR_PARAMETER;

    const kPoint3d64f a = {from->x, 0, from->y}, b = {to->x, 0, to->y};
    kCheck(ForDrawing(graphic, &a));
    kCheck(ForDrawing(graphic, &b));

    switch (kind)
    {
    case 0:
        return AddLine(graphic, a, b);
    case 1:
        return AddAxisLines(graphic, a, b, 0);
    case 3:
        return AddAxisLines(graphic, a, b, 2);
    default:
        return kERROR_PARAMETER;
    }
}

// A range of 0 means the full circle. A negative one is drawn forwards from its other end: start
// 90 with range -30 becomes start 60 with range 30.
kArrayList ThlCreateCircleLines(TbxTool tool, const kPoint3d64f* centre, k64f radius, k64f startAngle, k64f angleRange)
{
    const k64f range = (angleRange == 0) ? 360.0 : std::fabs(angleRange);
    const k64f start = (angleRange < 0) ? startAngle + angleRange : startAngle;
    // The step is at most 5 degrees and divides the range evenly: 12 gives 3 steps of 4. A full
    // circle has 72 steps and 73 points, the last repeating the first.
    const k64f steps = std::ceil(range / 5.0);

    return CircleList(tool, centre, radius, start, range, steps > 0 ? range / steps : 5.0, false);
}

// Takes an end angle and the caller's own step, in the profile plane. An end before the start
// gives null, and equal angles give a single point.
kArrayList ThlCreateCircleLinesType(TbxTool tool, const kPoint3d64f* centre, k64f radius, k64f startAngle,
                                    k64f endAngle, k64f step)
{
    return CircleList(tool, centre, radius, startAngle, endAngle - startAngle, step, true);
}
