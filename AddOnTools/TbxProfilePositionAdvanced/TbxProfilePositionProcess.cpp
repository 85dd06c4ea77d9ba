// One frame of the profile position tool: the points handed to the feature detector with the search region,
// the feature point, and its X and Z with their graphics and the "Point" feature. Any failure makes every
// enabled measurement invalid.
#include "TbxProfilePosition.h"

#include <ProfileFeatureSearch.h>
#include <ProfileOutputs.h>

#include <TbxHelperLib/ThlGraphic.h>

#include <cfloat>

namespace
{
constexpr k32u PointColour = 0xFFFFFF00;

// The search region (the anchored region, or without a region the whole data region, not anchored), the
// input's geometry, the points the detector gets, and the graphics of the enabled measurements.
kStatus TbxProfilePosition_CollectRegionPoints(TbxTool tool, TbxProfilePositionClass* obj, TbxInputItem item,
                                               TbxToolInput input)
{
    kPoint3d64f anchor;

    kCheck(ReadFeatureInput(input, item, &anchor, &obj->input));
    const TbxRegion3d64f& data = obj->input.dataRegion;
    obj->searchRegion = {data.x, data.z, data.width, data.height};
    if (obj->useRegion)
        obj->searchRegion = {obj->region.x + anchor.x, obj->region.z + anchor.z, obj->region.width, obj->region.height};

    kCheck(PrepareFeaturePoints(tool, item, obj->input, obj->featureType, obj->searchRegion, &obj->points,
                                &obj->pointCount, &obj->filteredList));
    return ConstructMeasurementGraphics(tool, obj->graphics, TBX_PROFILE_POSITION_MEASUREMENTS);
}

kStatus TbxProfilePosition_OutputMeasurement(TbxTool tool, TbxProfilePositionClass* obj, kSize index, k64f value,
                                             kBool valid, TbxToolOutput output)
{
    if (valid)
    {
        const kPoint3d64f point = {obj->featurePoint.x, 0, obj->featurePoint.y};
        ThlGraphicAddPoint(tool, obj->graphics[index], index, 3.0, PointColour, &point);
    }
    return OutputFeatureMeasurement(output, index, value, valid, &obj->graphics[index]);
}

kStatus TbxProfilePosition_OutputMeasurements(TbxTool tool, TbxProfilePositionClass* obj, TbxToolOutput output)
{
    TbxToolCfg config = TbxTool_Config(tool);
    kPoint64f& point = obj->featurePoint;

    if (obj->resetInvalid && (point.x == -DBL_MAX || point.y == -DBL_MAX))
        point = {0, 0};
    const kBool valid = point.x != -DBL_MAX && point.y != -DBL_MAX;
    const k64f values[TBX_PROFILE_POSITION_MEASUREMENTS] = {point.x, point.y};
    const k32s lines[TBX_PROFILE_POSITION_MEASUREMENTS] = {1, 3};

    for (kSize i = 0; i < TBX_PROFILE_POSITION_MEASUREMENTS; ++i)
    {
        if (i >= TbxToolCfg_MeasurementCount(config) || !TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, i)))
            continue;
        if (valid)
            ThlGraphicAddProfileMeasurementLines(tool, obj->graphics[i], lines[i], &point, -DBL_MAX, &obj->input.dataRegion);
        kCheck(TbxProfilePosition_OutputMeasurement(tool, obj, i, values[i], valid, output));
    }

    // "Point" is written whatever the measurements, with invalid coordinates when nothing was found.
    const k64f position[2] = {point.x, point.y};
    return OutputPointFeature(tool, output, 0, position);
}

kStatus ProcessFrame(TbxTool tool, TbxProfilePositionClass* obj, TbxToolInput input, TbxToolOutput output)
{
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    if (!item)
        return kERROR_PARAMETER;

    kCheck(TbxProfilePosition_CollectRegionPoints(tool, obj, item, input));
    kCheck(ApplyFeatureSearch(obj->detector, obj->input, obj->points, obj->pointCount, obj->featureType,
                              obj->searchRegion, &obj->featurePoint));
    return TbxProfilePosition_OutputMeasurements(tool, obj, output);
}
} // namespace

kStatus TbxProfilePosition_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfilePositionClass* obj = kCast(TbxProfilePosition, tool);
    kStatus status = ProcessFrame(tool, obj, input, output);

    if (!kSuccess(status))
        OutputFailedFrame(TbxTool_Config(tool), output, status, FeatureAnchorMissing);

    DestroyMeasurementGraphics(obj->graphics, TBX_PROFILE_POSITION_MEASUREMENTS);
    kDestroyRef(&obj->filteredList);
    return kOK;
}
