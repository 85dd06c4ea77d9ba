// Measurement values with their decisions, their graphics, and point features.
#include "GraphicParts.h"

#include <TbxHelperLib/ThlGraphic.h>
#include <TbxHelperLib/ThlOutput.h>

#include <cmath>

using namespace Thl;

namespace
{
// Guards the entry points that take a tool: the index must be below the number of measurements in
// the tool's configuration.
bool IsMeasurement(TbxTool tool, kSize index)
{
    return index < TbxToolCfg_MeasurementCount(TbxTool_Config(tool));
}

bool IsValid(k64f value, kBool valid)
{
    return valid && std::isfinite(value) && value != THL_INVALID_VALUE;
}

// Writes the value unless the measurement is disabled or already holds a result in this frame.
kStatus WriteValue(TbxToolOutput output, kSize index, k64f value, kBool valid)
{
    if (!TbxToolOutput_IsEnabled(output, index) || TbxToolOutput_IsResultWritten(output, index))
        return kOK;

    if (IsValid(value, valid))
        return TbxToolOutput_SetResult(output, index, value, TBX_DECISION_VALID);
    // The given value is dropped here: a NaN, for example, is stored as the invalid marker, so the
    // number and its decision agree.
    return TbxToolOutput_SetResult(output, index, THL_INVALID_VALUE, TBX_DECISION_INVALID_VALUE);
}

// Draws the point and its measurement lines, writes the value and hands the graphic to the output.
kStatus WriteValueAndPoint(TbxTool tool, TbxGraphic graphic, kSize index, k64f value, k32s axis, kBool valid,
                           const TbxRegion3d64f* region, const kPoint3d64f* point, TbxToolOutput output)
{
    // Drawing needs both a valid value and a usable point; without them the value is still written
    // below, as a result or as invalid.
    if (graphic && IsValid(value, valid) && point && Usable(*point))
    {
        kCheck(ThlGraphicAddPoint(tool, graphic, index, 3.0, THL_MEASUREMENT_COLOUR, point));
        // Axis 0 asks for the point alone, without measurement lines.
        if (axis != 0)
            kCheck(ThlGraphicAddMeasurementLines(tool, graphic, axis, point, 0.0, region, 0));
    }
    return WriteValue(output, index, value, valid);
}
} // namespace

kStatus ThlOutputValue(TbxTool tool, kSize index, k64f value, kBool valid, TbxToolOutput output)
{
    if (!IsMeasurement(tool, index))
        return kERROR_PARAMETER;
    return WriteValue(output, index, value, valid);
}

kStatus ThlOutputValueAndLine(TbxTool tool, TbxGraphic graphic, kSize index, k64f value, k32s axis, kBool valid,
                              const TbxRegion3d64f* region, TbxToolOutput output)
{
    if (!IsMeasurement(tool, index))
        return kERROR_PARAMETER;
    // Lines are drawn for axis 1 (the value is an x) and axis 2 (the value is a y); another axis
    // only writes the value.
    if (graphic && region && IsValid(value, valid) && (axis == 1 || axis == 2))
    {
        const k64f z = region->z + region->height / 2;
        // The other coordinates come from the region's middle. For axis 1, value 5 and a region
        // from (0, 0, 0) with width 10, length 20 and height 4, the point is (5, 10, 2).
        const kPoint3d64f point = {axis == 1 ? value : region->x + region->width / 2,
                                   axis == 2 ? value : region->y + region->length / 2, z};
        kCheck(ThlGraphicAddMeasurementLines(tool, graphic, axis, &point, 0.0, region, 0));
    }
    return WriteValue(output, index, value, valid);
}

// With takeGraphic set, the caller gives up the graphic whatever the outcome: it goes to the
// output or is destroyed here. Otherwise the caller keeps it.
kStatus ThlOutputValueAndPointAdvanced(TbxTool tool, TbxGraphic graphic, kSize index, k64f value, k32s axis,
                                       kBool valid, const TbxRegion3d64f* region, const kPoint3d64f* point,
                                       TbxToolOutput output, kBool takeGraphic)
{
    // A bad index is kept as a status instead of returned at once, because a graphic that was
    // handed over must still be released below.
    kStatus status = IsMeasurement(tool, index) ? kOK : kERROR_PARAMETER;

    if (kSuccess(status))
        status = WriteValueAndPoint(tool, graphic, index, value, axis, valid, region, point, output);

    if (!takeGraphic || !graphic)
        return status;
    // For a disabled measurement no rendering is set; the graphic is destroyed and the status
    // stays kOK.
    if (kSuccess(status) && TbxToolOutput_IsEnabled(output, index))
    {
        status = TbxToolOutput_SetRendering(output, index, graphic);
        if (kSuccess(status))
            return kOK;
    }
    // Reached after an earlier failure, for a disabled measurement, or when setting the rendering
    // failed.
    kObject_Destroy(graphic);
    return status;
}

// Fills the enabled measurements that have no result yet. Value and decision are stored as given,
// without the validity test of WriteValue, and the first failure ends the loop.
kStatus ThlOutputAllValues(TbxTool tool, TbxToolOutput output, k64f value, k8u decision)
{
    const kSize count = TbxToolCfg_MeasurementCount(TbxTool_Config(tool));

    for (kSize i = 0; i < count; ++i)
    {
        if (TbxToolOutput_IsEnabled(output, i) && !TbxToolOutput_IsResultWritten(output, i))
            kCheck(TbxToolOutput_SetResult(output, i, value, decision));
    }
    return kOK;
}

kStatus ThlSendFeaturePoint(TbxToolOutput output, kSize index, const kPoint3d64f* point)
{
    TbxFeature feature = TbxToolOutput_FeatureAtOutput(output, index);

    // The index counts the tool's outputs here and is not checked against the measurement count;
    // an output without a feature is a parameter error.
    if (!feature || !point)
        return kERROR_PARAMETER;
    return TbxPointFeature_SetPosition(feature, point);
}

kStatus ThlSendFeaturePoint(TbxToolOutput output, kSize index, k64f x, k64f y, k64f z)
{
    const kPoint3d64f point = {x, y, z};
    return ThlSendFeaturePoint(output, index, &point);
}
