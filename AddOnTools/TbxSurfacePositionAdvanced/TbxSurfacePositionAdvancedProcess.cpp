// The position tool's frame: the regions placed on the surface, each optionally narrowed to a band of height
// percentiles and reduced to one point, the points' steps above the reference plane, and per region four
// measurements with their graphics and a point feature.
#include "TbxSurfacePositionAdvanced.h"

#include <CheckedCall.h>

#include <Basis/Data/kArray1.h>
#include <Optic/kS3dMath.h>
#include <RoApi/Object.h>
#include <TbxHelperLib/ThlData.h>
#include <TbxHelperLib/ThlGeometry.h>
#include <TbxHelperLib/ThlOutput.h>
#include <TbxHelperLib/ThlPlane.h>
#include <TbxVisionLib/Threshold.h>

#include <vector>

namespace
{
using Holder = Ro::Object<kObject>;

const kChar* const process = "TbxSurfacePosition_VProcess";
const kChar* const calculateFeature = "TbxSurfacePosition_CalculateFeature";

constexpr k64f invalid = THL_INVALID_VALUE;
constexpr kPoint3d64f invalidPoint = {invalid, invalid, invalid};

bool Valid(const kPoint3d64f& point)
{
    return point.x != invalid && point.y != invalid && point.z != invalid;
}

bool MeasurementEnabled(TbxToolCfg config, kSize index)
{
    return index < TbxToolCfg_MeasurementCount(config) &&
           TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, index));
}

bool FeatureEnabled(TbxToolCfg config, kSize index)
{
    return index < TbxToolCfg_FeatureCount(config) && TbxFeatureCfg_Enabled(TbxToolCfg_FeatureAt(config, index));
}

// The region's point by its feature type; invalid when the region yields none (an empty or missing mask, a mask
// not of the box's size, no pixel, or "Centroid" with every pixel at world z = 0).
kPoint3d64f CalculateFeature(TbxSurfacePositionClass* obj, TbxToolInput input, const Tvl::Rect2d<int>& box,
                             Holder mask, TBX_SURFACE_POSITION_FEATURE_TYPE featureType)
{
    kPoint3d64f point = invalidPoint;

    RegionFeature::Extract(TbxToolInput_Find(input, obj->source), obj->regions, box, mask.Get(), featureType,
                           RegionFeature::Rules(), TbxTool_MessageAlloc((TbxTool)obj), calculateFeature, point);
    return point;
}

std::vector<kPoint3d64f> RegionPoints(TbxSurfacePositionClass* obj, TbxToolInput input, const Tvl::Surface& surface)
{
    const Tvl::ComposedROI& rois = obj->regions.GetComposedROI();
    const kSize regionCount = obj->regions.GetRegionCount();
    std::vector<kPoint3d64f> points;

    // The lists hold what the last start read; a start that failed may have left them short.
    if (obj->featureType.size() < regionCount)
        ToolRaise(process, kERROR_STATE);

    for (kSize k = 0; k < regionCount; ++k)
    {
        const Tvl::Rect2d<int> box = rois.GetSubBoundingBox(k);
        Holder mask = rois.GetSubMask(k);

        if (obj->percentileFilter[k] && mask.Get())
            ToolCheckCall(process, Tvl::ThresholdPercentile<k16s>(surface, obj->percentileLow[k],
                                                                    obj->percentileHigh[k], box, mask));
        points.push_back(CalculateFeature(obj, input, box, std::move(mask), obj->featureType[k]));
    }
    return points;
}

// Each point's signed distance from the reference plane; without a plane its z. Invalid for an invalid point, a
// plane whose normal is not given, and a vertical plane, which has no point on the z axis.
std::vector<k64f> Steps(TbxToolInput input, const std::vector<kPoint3d64f>& points)
{
    TbxPlaneFeature plane = TbxToolInput_FeatureAt(input, 0);
    std::vector<k64f> steps(points.size(), invalid);

    if (!plane)
    {
        for (kSize k = 0; k < points.size(); ++k)
            steps[k] = points[k].z;
        return steps;
    }

    kPoint3d64f normal = invalidPoint;
    ToolCheckCall(process, TbxPlaneFeature_Normal(plane, &normal));
    if (!Valid(normal))
        return steps;

    kPoint3d64f unit;
    ToolCheckCall(process, kS3dMath_Normalize64f(&normal, &unit));
    if (unit.z == 0)
        return steps;

    const kPoint3d64f origin = {0, 0, TbxPlaneFeature_OriginDistance(plane) / unit.z};
    const ThlPlane3d64f coefficients = ThlToPlane3d(&origin, &unit);
    for (kSize k = 0; k < points.size(); ++k)
    {
        if (Valid(points[k]))
            steps[k] = ThlSignedDistance(&coefficients, &points[k]);
    }
    return steps;
}

// One graphic per configured measurement, with the drawing of the regions for the enabled ones (null for the
// others). Graphics handed to the output are cleared from the array; the holder disposes the rest.
Holder RegionGraphics(TbxSurfacePositionClass* obj, TbxToolInput input, TbxToolCfg config)
{
    const kSize count = TbxToolCfg_MeasurementCount(config);
    Holder graphics;

    ToolCheckCall(process, kArray1_Construct(&graphics, kTypeOf(TbxGraphic), count, TbxTool_MessageAlloc((TbxTool)obj)));
    for (kSize j = 0; j < count; ++j)
    {
        if (MeasurementEnabled(config, j))
            ToolCheckCall(process, ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(
                                       (TbxTool)obj, input, obj->regions, kArray1_AtT(graphics.Get(), j, TbxGraphic)));
    }
    return graphics;
}

// X, Y, Z and Step of each region with their graphics, and its point as feature output m + k.
void WriteOutputs(TbxTool tool, TbxToolOutput output, TbxToolCfg config, kArray1 graphics,
                  const TbxRegion3d64f& fullRegion, const std::vector<kPoint3d64f>& points,
                  const std::vector<k64f>& steps)
{
    const kSize measurementCount = TbxToolCfg_MeasurementCount(config);
    kSize j = 0;

    for (kSize k = 0; k < points.size(); ++k)
    {
        const kPoint3d64f& point = points[k];
        const kBool valid = Valid(point) ? kTRUE : kFALSE;
        const struct
        {
            k32s axis;
            k64f value;
        } values[] = {{1, point.x}, {2, point.y}, {3, point.z}, {0, steps[k]}};

        for (const auto& value : values)
        {
            if (MeasurementEnabled(config, j))
            {
                TbxGraphic* graphic = kArray1_AtT(graphics, j, TbxGraphic);
                const kStatus status = ThlOutputValueAndPointAdvanced(tool, *graphic, j, value.value, value.axis, valid,
                                                                      &fullRegion, &point, output, kTRUE);
                *graphic = kNULL; // the helper owns it from the call on
                ToolCheckCall(process, status);
            }
            ++j;
        }
        if (FeatureEnabled(config, k))
            ToolCheckCall(process, ThlSendFeaturePoint(output, measurementCount + k, &point));
    }
}

bool AnchorMissing(TbxToolInput input)
{
    return !Valid(TbxToolInput_AnchorPosition(input));
}

// Every enabled measurement written invalid with the decision of a missing anchor.
void WriteAnchorMissing(TbxToolOutput output, TbxToolCfg config)
{
    for (kSize i = 0; i < TbxToolCfg_MeasurementCount(config); ++i)
    {
        if (MeasurementEnabled(config, i))
            ToolCheckCall(process, TbxToolOutput_SetResult(output, i, invalid, TBX_DECISION_INVALID_ANCHOR));
    }
}

// The frame; false when it ends through the failure path (a missing anchor).
bool ProcessFrame(TbxTool tool, TbxToolInput input, TbxToolOutput output, Holder& graphics)
{
    TbxSurfacePositionClass* obj = kCast(TbxSurfacePosition, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxInputItem item = TbxToolInput_Find(input, obj->source);

    if (!item)
        ToolRaise(process, kERROR_NOT_FOUND);
    if (AnchorMissing(input))
    {
        WriteAnchorMissing(output, config);
        return false;
    }

    TbxRegion3d64f fullRegion = {};
    ToolCheckCall(process, ThlGetFullRegion(item, &fullRegion));
    ToolCheckCall(process, ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, obj->regions, kTRUE,
                                                                         obj->source, 0));

    kObject message = kNULL;
    ToolCheckCall(process, TbxToolInput_InputDataAt(input, 0, obj->source, &message));
    if (!message)
        ToolRaise(process, kERROR_NOT_FOUND);
    Tvl::Surface surface;
    ToolCheckCall(process, ThlGetTvlSurfaceFromMsg(tool, message, &surface, 0, kNULL));

    const std::vector<kPoint3d64f> points = RegionPoints(obj, input, surface);
    const std::vector<k64f> steps = Steps(input, points);

    graphics = RegionGraphics(obj, input, config);
    WriteOutputs(tool, output, config, graphics.Get(), fullRegion, points, steps);
    return true;
}
} // namespace

kStatus TbxSurfacePosition_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    Holder graphics; // graphics not handed to the output are disposed with it
    bool done = false;

    try
    {
        done = ProcessFrame(tool, input, output, graphics);
    }
    catch (...)
    {
    }
    // A failed frame: every enabled measurement without a result of the frame becomes invalid.
    if (!done)
        ThlOutputAllValues(tool, output, invalid, TBX_DECISION_INVALID_VALUE);
    return kOK;
}
