// The dimension tool's frame: both regions placed on the surface, the measured point, the reference point (or the
// reference plane with the height statistics), and each enabled measurement with its graphic.
#include "TbxSurfaceDimensionAdvanced.h"

#include <CheckedCall.h>

#include <TbxHelperLib/ThlData.h>
#include <TbxHelperLib/ThlGeometry.h>
#include <TbxHelperLib/ThlGraphic.h>

#include <cmath>

namespace
{
const kChar* const process = "TbxSurfaceDimension_VProcess";
const kChar* const calculateFeature = "TbxSurfaceDimension_CalculateFeature";

constexpr k64f invalid = THL_INVALID_VALUE;
constexpr kPoint3d64f invalidPoint = {invalid, invalid, invalid};
constexpr k32u pointColour = 0xFF00FFFF;
constexpr k32u lineColour = 0xFFFFFF00;
constexpr k64f pointSize = 3.0;
constexpr k32f lineWidth = 3.0f;

bool Valid(const kPoint3d64f& p)
{
    return p.x != invalid && p.y != invalid && p.z != invalid;
}

// The points of a frame.
struct Points
{
    kPoint3d64f measured = invalidPoint;
    kPoint3d64f reference = invalidPoint;
    kPoint3d64f centre = invalidPoint;
};

// The region's point by its method, written only when the region yields one.
void CalculateFeature(TbxSurfaceDimensionClass* obj, TbxToolInput input, bool isReference, k32s method,
                      kPoint3d64f& point)
{
    const ThlFlexibleRegionUniformSurfaceInOut& region = isReference ? obj->refRegion : obj->measureRegion;
    const Tvl::ROI& roi = region.GetROI();
    RegionFeature::Rules rules;

    rules.emptyZRangeFails = true;
    rules.lowPercentile = isReference ? obj->refLowPercentile : obj->measureLowPercentile;
    rules.highPercentile = isReference ? obj->refHighPercentile : obj->measureHighPercentile;
    RegionFeature::Extract(TbxToolInput_Find(input, obj->source), region, roi.GetBoundingBox(), roi.GetMask(), method,
                           rules, TbxTool_MessageAlloc((TbxTool)obj), calculateFeature, point);
}

// The value of a measurement; invalid when a point or statistic it needs is.
k64f ValueOf(kSize index, const Points& p, const TbxSurfaceDimensionPlane& plane, kBool absolute)
{
    const kPoint3d64f& m = p.measured;
    const kPoint3d64f& r = p.reference;
    const bool both = Valid(m) && Valid(r);
    auto offset = [&](k64f to, k64f from) {
        if (to == invalid || from == invalid)
            return invalid;
        return absolute ? std::fabs(to - from) : to - from;
    };

    switch (index)
    {
    case TBX_SURFACE_DIMENSION_WIDTH:
        return offset(m.x, r.x);
    case TBX_SURFACE_DIMENSION_LENGTH:
        return offset(m.y, r.y);
    case TBX_SURFACE_DIMENSION_HEIGHT:
        return offset(m.z, r.z);
    case TBX_SURFACE_DIMENSION_DISTANCE:
        return both ? std::sqrt((r.x - m.x) * (r.x - m.x) + (r.y - m.y) * (r.y - m.y) + (r.z - m.z) * (r.z - m.z))
                    : invalid;
    case TBX_SURFACE_DIMENSION_PLANE_DISTANCE:
        return both ? std::sqrt((m.x - r.x) * (m.x - r.x) + (m.y - r.y) * (m.y - r.y)) : invalid;
    case TBX_SURFACE_DIMENSION_CENTER_X:
        return both ? p.centre.x : invalid;
    case TBX_SURFACE_DIMENSION_CENTER_Y:
        return both ? p.centre.y : invalid;
    case TBX_SURFACE_DIMENSION_CENTER_Z:
        return both ? p.centre.z : invalid;
    case TBX_SURFACE_DIMENSION_AVERAGE_HEIGHT:
        return plane.average;
    case TBX_SURFACE_DIMENSION_MEDIAN_HEIGHT:
        return plane.median;
    case TBX_SURFACE_DIMENSION_MIN_HEIGHT:
        return plane.minimum;
    case TBX_SURFACE_DIMENSION_MAX_HEIGHT:
        return plane.maximum;
    default:
        return plane.stdDev;
    }
}

// The graphic kind of a measurement: its index for "Width" to "CenterZ", 2 (a height) for the four height
// statistics, 8 (the regions alone) for the standard deviation.
k32s KindOf(kSize index)
{
    if (index < TBX_SURFACE_DIMENSION_AVERAGE_HEIGHT)
        return (k32s)index;
    return index < TBX_SURFACE_DIMENSION_STANDARD_DEVIATION ? 2 : 8;
}

// From R along the XY plane to the measured point's x and y, at R's height.
void AddFloorLine(TbxTool tool, TbxGraphic graphic, const kPoint3d64f& r, const kPoint3d64f& m)
{
    const kPoint3d32f points[2] = {{(k32f)r.x, (k32f)r.y, (k32f)r.z}, {(k32f)m.x, (k32f)m.y, (k32f)r.z}};
    TbxGraphicLineSet lines = kNULL;

    TbxGraphicLineSet_Construct(&lines, lineWidth, lineColour, points, 2, kObject_Alloc(tool));
    if (!kSuccess(TbxGraphic_AddLineSet(graphic, lines)))
        kObject_Destroy(lines);
}

// What a valid value of the kind draws after the region outlines.
kStatus AddKindContent(TbxTool tool, TbxGraphic graphic, k32s kind, const Points& p, const TbxRegion3d64f& fullRegion)
{
    static const k32s distanceAxis[] = {1, 2, 3, 0};

    if (kind <= 4)
    {
        // The height statistics (kind 2) can be valid while the measured point is not ("Centroid" without weight):
        // they are then drawn without the points.
        if (!Valid(p.reference) || !Valid(p.measured))
            return kOK;
        kCheck(ThlGraphicAddPoint(tool, graphic, 0, pointSize, pointColour, &p.reference));
        kCheck(ThlGraphicAddPoint(tool, graphic, 0, pointSize, pointColour, &p.measured));
        if (kind == 4)
            AddFloorLine(tool, graphic, p.reference, p.measured);
        else
            kCheck(ThlGraphicAddDistanceLines(tool, graphic, distanceAxis[kind], &p.reference, &p.measured,
                                              &fullRegion));
    }
    else if (kind <= 7)
    {
        kCheck(ThlGraphicAddPoint(tool, graphic, 0, pointSize, pointColour, &p.centre));
        kCheck(ThlGraphicAddMeasurementLines(tool, graphic, kind - 4, &p.centre, 0.0, &fullRegion, 0));
    }
    return kOK;
}

// One measurement with its graphic (from the tool object's allocator): the two region outlines, and for a valid
// value the kind's content and the reference plane. On failure nothing more is written and the graphic is
// destroyed.
kStatus OutputResults(TbxSurfaceDimensionClass* obj, TbxToolInput input, kSize index, k64f value, k32s kind,
                      const Points& points, const TbxSurfaceDimensionPlane& plane, const TbxRegion3d64f& fullRegion,
                      TbxToolOutput output)
{
    TbxTool tool = (TbxTool)obj;
    TbxGraphic graphic = kNULL;
    const bool valid = value != invalid;

    kCheck(TbxGraphic_Construct(&graphic, kObject_Alloc(tool)));

    kStatus status = ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(tool, input, obj->refRegion, &graphic);
    if (kSuccess(status))
        status = ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(tool, input, obj->measureRegion, &graphic);
    if (kSuccess(status) && valid)
    {
        status = AddKindContent(tool, graphic, kind, points, fullRegion);
        if (kSuccess(status) && plane.valid)
            TbxSurfaceDimension_AddPlaneGraphic(tool, graphic, plane.plane);
    }
    if (kSuccess(status))
        status = TbxToolOutput_SetResult(output, index, valid ? value : invalid,
                                         valid ? TBX_DECISION_VALID : TBX_DECISION_INVALID_VALUE);
    if (kSuccess(status))
        status = TbxToolOutput_SetRendering(output, index, graphic);
    if (!kSuccess(status))
        kObject_Destroy(graphic);
    return status;
}

bool MeasurementEnabled(TbxToolCfg config, kSize index)
{
    return index < TbxToolCfg_MeasurementCount(config) &&
           TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, index));
}

void ProcessFrame(TbxTool tool, TbxToolInput input, TbxToolOutput output, Tvl::Surface& surface)
{
    TbxSurfaceDimensionClass* obj = kCast(TbxSurfaceDimension, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    kObject message = kNULL;

    if (!item)
        ToolRaise(process, kERROR_NOT_FOUND);
    ToolCheckCall(process, TbxToolInput_InputDataAt(input, 0, obj->source, &message));
    if (!message)
        ToolRaise(process, kERROR_PARAMETER);

    if (!Valid(TbxToolInput_AnchorPosition(input)))
    {
        for (kSize i = 0; i < TbxToolCfg_MeasurementCount(config); ++i)
        {
            if (MeasurementEnabled(config, i))
                ToolCheckCall(process, TbxToolOutput_SetResult(output, i, invalid, TBX_DECISION_INVALID_ANCHOR));
        }
        // The way out of a frame without anchor, which leaves its log entry.
        ToolRaise(process, kOK);
    }

    ToolCheckCall(process,
                  ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, obj->refRegion, kTRUE, obj->source, 0));
    ToolCheckCall(process, ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, obj->measureRegion, kTRUE,
                                                                         obj->source, 0));
    ToolCheckCall(process, ThlGetTvlSurfaceFromMsg(tool, message, &surface, 0, kNULL));

    Points points;
    TbxSurfaceDimensionPlane plane;
    CalculateFeature(obj, input, false, obj->measureMethod, points.measured);
    if (obj->refMethod == RegionFeature::Plane)
        TbxSurfaceDimension_ReferencePlane(obj, surface, points.measured, points.reference, plane);
    else
        CalculateFeature(obj, input, true, obj->refMethod, points.reference);

    const kPoint3d64f& m = points.measured;
    const kPoint3d64f& r = points.reference;
    if (Valid(m) && Valid(r))
        points.centre = {(m.x + r.x) / 2, (m.y + r.y) / 2, (m.z + r.z) / 2};

    TbxRegion3d64f fullRegion = {};
    ThlGetFullRegion(item, &fullRegion);

    for (kSize index = 0; index < TBX_SURFACE_DIMENSION_MEASUREMENT_COUNT; ++index)
    {
        if (MeasurementEnabled(config, index))
            ToolCheckCall(process, OutputResults(obj, input, index, ValueOf(index, points, plane, obj->absolute),
                                                 KindOf(index), points, plane, fullRegion, output));
    }
}
} // namespace

kStatus TbxSurfaceDimension_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    Tvl::Surface surface; // the frame's view, given back when the operation ends

    try
    {
        ProcessFrame(tool, input, output, surface);
    }
    catch (...)
    {
    }
    return kOK;
}
