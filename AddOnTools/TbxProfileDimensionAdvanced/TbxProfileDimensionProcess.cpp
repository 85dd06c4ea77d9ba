// One frame of the profile dimension tool: the points of each region handed to the feature detector, the two
// feature points, and the measurements between them with their graphics and the centre feature. Any failure
// makes every enabled measurement invalid.
#include "TbxProfileDimension.h"

#include <ProfileFeatureSearch.h>
#include <ProfileOutputs.h>

#include <TbxHelperLib/ThlGraphic.h>

#include <cfloat>
#include <cmath>

namespace
{
// These numbers index the configuration's measurements, the graphics, and the values and types
// arrays in ComputeMeasurements. The order must therefore match the order in which the tool
// describes its measurements.
enum Measurement : kSize
{
    WIDTH = 0,
    HEIGHT = 1,
    DISTANCE = 2,
    CENTER_X = 3,
    CENTER_Z = 4
};

constexpr k32u PointColour = 0xFFFFFF00;

// A feature that was not found carries -DBL_MAX, and one such coordinate is enough to reject the
// point. The exact comparison works because the marker is assigned, not calculated.
bool Found(const kPoint64f& p)
{
    return p.x != -DBL_MAX && p.y != -DBL_MAX;
}

k64f TbxProfileDimension_Distance(const kPoint64f& a, const kPoint64f& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// The anchored regions, the input's geometry, the points each detector call gets, and the graphics of the
// enabled measurements.
kStatus TbxProfileDimension_CollectRegionPoints(TbxTool tool, TbxProfileDimensionClass* obj, TbxInputItem item,
                                                TbxToolInput input)
{
    kPoint3d64f anchor;

    // A missing anchor component ends the frame here, before a region is moved or a search is run.
    kCheck(ReadFeatureInput(input, item, &anchor, &obj->input));
    for (kSize r = 0; r < 2; ++r)
    {
        // Each frame starts again from the configured region, so anchor shifts do not add up: a
        // region at x 1 with an anchor x of 1.5 lies at 2.5 on every such frame.
        obj->anchoredRegions[r] = obj->regions[r];
        obj->anchoredRegions[r].x += anchor.x;
        obj->anchoredRegions[r].z += anchor.z;
        // The points for the detector can be the ones kept in filteredLists, so those lists have
        // to outlive both searches; VProcess releases them once the frame is done.
        kCheck(PrepareFeaturePoints(tool, item, obj->input, obj->featureTypes[r], obj->anchoredRegions[r],
                                    &obj->points[r], &obj->pointCounts[r], &obj->filteredLists[r]));
    }
    return ConstructMeasurementGraphics(tool, obj->graphics, TBX_PROFILE_DIMENSION_MEASUREMENTS);
}

// Finding nothing is not a failure: the call succeeds and leaves -DBL_MAX in featurePoints[r],
// which ComputeMeasurements turns into invalid measurements. An error status means that the search
// itself failed and ends the frame.
kStatus TbxProfileDimension_FindFeature(TbxProfileDimensionClass* obj, kSize r)
{
    return ApplyFeatureSearch(obj->detector, obj->input, obj->points[r], obj->pointCounts[r], obj->featureTypes[r],
                              obj->anchoredRegions[r], &obj->featurePoints[r]);
}

// The result with its graphic: for a valid value the two feature points, and for the centre measurements the
// centre too, in the graphic that already holds the measurement's lines.
kStatus TbxProfileDimension_OutputMeasurement(TbxTool tool, TbxProfileDimensionClass* obj, kSize index, k64f value,
                                              TbxValueType valueType, kBool valid, const kPoint3d64f& centre,
                                              TbxToolOutput output)
{
    TbxGraphic graphic = obj->graphics[index];

    if (valid)
    {
        const kPoint3d32f points[2] = {{(k32f)obj->featurePoints[0].x, 0.0f, (k32f)obj->featurePoints[0].y},
                                       {(k32f)obj->featurePoints[1].x, 0.0f, (k32f)obj->featurePoints[1].y}};
        TbxGraphicPointSet set = kNULL;

        kCheck(TbxGraphicPointSet_Construct(&set, 3.0f, 2, PointColour, points, 2, kObject_Alloc(tool)));
        kStatus status = TbxGraphic_AddPointSet(graphic, set);
        // A set that could not be added still belongs to this function and must be destroyed here.
        // After a successful add the graphic holds it, so it is not destroyed here.
        if (!kSuccess(status))
        {
            kObject_Destroy(set);
            return status;
        }
        if (valueType == TBX_VALUE_TYPE_X || valueType == TBX_VALUE_TYPE_Z)
            ThlGraphicAddPoint(tool, graphic, index, 3.0, PointColour, &centre);
    }
    return OutputFeatureMeasurement(output, index, value, valid, &obj->graphics[index]);
}

// Offsets run from the first feature to the second, so they carry a sign. With p1 at x 5, z 2 and
// p2 at x 0, z 0, the width is -5, the height -2, the distance about 5.39 and the centre x 2.5, z
// 1.
kStatus TbxProfileDimension_ComputeMeasurements(TbxTool tool, TbxProfileDimensionClass* obj, TbxToolOutput output)
{
    TbxToolCfg config = TbxTool_Config(tool);
    const kPoint64f& p1 = obj->featurePoints[0];
    const kPoint64f& p2 = obj->featurePoints[1];
    const kBool valid = Found(p1) && Found(p2);
    // Filled with the invalid value beforehand, so a missing point needs no separate path: the
    // values and the centre built from them below simply stay at -DBL_MAX.
    k64f values[TBX_PROFILE_DIMENSION_MEASUREMENTS] = {-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    const TbxValueType types[TBX_PROFILE_DIMENSION_MEASUREMENTS] = {TBX_VALUE_TYPE_PLAIN, TBX_VALUE_TYPE_PLAIN,
                                                                    TBX_VALUE_TYPE_PLAIN, TBX_VALUE_TYPE_X,
                                                                    TBX_VALUE_TYPE_Z};

    if (valid)
    {
        values[WIDTH] = p2.x - p1.x;
        values[HEIGHT] = p2.y - p1.y;
        values[DISTANCE] = TbxProfileDimension_Distance(p1, p2);
        values[CENTER_X] = (p1.x + p2.x) / 2;
        values[CENTER_Z] = (p1.y + p2.y) / 2;
    }
    const kPoint3d64f centre = {values[CENTER_X], 0, values[CENTER_Z]};
    const kPoint64f profileCentre = {values[CENTER_X], values[CENTER_Z]};

    for (kSize i = 0; i < TBX_PROFILE_DIMENSION_MEASUREMENTS; ++i)
    {
        // The count is tested first so that MeasurementAt is not asked for an entry beyond the
        // configuration. A skipped measurement gets neither a value nor a graphic, but the centre
        // feature after the loop is still written.
        if (i >= TbxToolCfg_MeasurementCount(config) || !TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, i)))
            continue;
        if (valid)
        {
            TbxGraphic graphic = obj->graphics[i];
            switch (i)
            {
            case WIDTH: kCheck(ThlGraphicAddProfileDistanceLines(tool, graphic, 1, &p1, &p2)); break;
            case HEIGHT: kCheck(ThlGraphicAddProfileDistanceLines(tool, graphic, 3, &p1, &p2)); break;
            case DISTANCE: kCheck(ThlGraphicAddProfileDistanceLines(tool, graphic, 0, &p1, &p2)); break;
            default:
                ThlGraphicAddProfileMeasurementLines(tool, graphic, (i == CENTER_X) ? 1 : 3, &profileCentre, -DBL_MAX,
                                                     &obj->input.dataRegion);
            }
        }
        kCheck(TbxProfileDimension_OutputMeasurement(tool, obj, i, values[i], types[i], valid, centre, output));
    }

    // "Center" is written whatever the measurements, with invalid coordinates when a point is missing.
    TbxFeature feature = TbxToolOutput_FeatureAt(output, 0);
    kCheck(TbxFeature_SetType(feature, TBX_FEATURE_TYPE_POINT));
    return TbxPointFeature_SetPosition(feature, &centre);
}

kStatus ProcessFrame(TbxTool tool, TbxProfileDimensionClass* obj, TbxToolInput input, TbxToolOutput output)
{
    // Without an item for the configured source the frame fails like any other error, and VProcess
    // reports it through the measurements.
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    if (!item)
        return kERROR_PARAMETER;

    kCheck(TbxProfileDimension_CollectRegionPoints(tool, obj, item, input));
    kCheck(TbxProfileDimension_FindFeature(obj, 0));
    kCheck(TbxProfileDimension_FindFeature(obj, 1));
    return TbxProfileDimension_ComputeMeasurements(tool, obj, output);
}
} // namespace

kStatus TbxProfileDimension_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfileDimensionClass* obj = kCast(TbxProfileDimension, tool);
    kStatus status = ProcessFrame(tool, obj, input, output);

    // The status selects the decision written to the outputs: one equal to FeatureAnchorMissing is
    // reported as an anchor problem, others as an invalid value.
    if (!kSuccess(status))
        OutputFailedFrame(TbxTool_Config(tool), output, status, FeatureAnchorMissing);

    // Runs after success and failure alike, since a frame can stop with only some of its graphics
    // and lists made. The return is kOK either way; the outputs carry the failure.
    DestroyMeasurementGraphics(obj->graphics, TBX_PROFILE_DIMENSION_MEASUREMENTS);
    kDestroyRef(&obj->filteredLists[0]);
    kDestroyRef(&obj->filteredLists[1]);
    return kOK;
}
