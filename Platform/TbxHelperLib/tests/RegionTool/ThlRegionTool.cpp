// The helper's test tool. Status chains throughout: the first failing call ends an operation.
#include "ThlRegionTool.h"

#include <Basis/Data/kArray2.h>

#include <string>
#include <vector>

namespace
{
constexpr k32u generic = 0x80000001;

// The region limit, read once per process from the settings file as the region tools read it.
kSize maxRegionCount = 0;

// Runs when the tool is described, when a configuration is made or updated, and at start. It has
// to fill the record alike each time, or the parameters looked up later would not match those
// described.
void RegionsCallback(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    if (maxRegionCount == 0)
    {
        maxRegionCount = ThlImportMaxRegionCount("ThlRegionTool", THL_SETTINGS_PATH);
        // A result of 0 means no usable limit and is replaced by 16. As 0 also marks the limit as
        // not yet read, storing 16 keeps the next call from reading the file again.
        if (maxRegionCount == 0)
            maxRegionCount = 16;
    }
    params->maxRegionCount = maxRegionCount;

    ThlFlexibleRegionSpecParam filter;
    filter.param = ThlFlexibleRegionParam("Filter%d", "Use Filter %d");
    filter.kind = THL_SPEC_PARAM_KIND_BOOL;
    filter.defaultBool = kTRUE;

    // The kind is not set, so the record's default applies; VStart reads this parameter into k64f
    // values.
    ThlFlexibleRegionSpecParam level;
    level.param = ThlFlexibleRegionParam("Level%d", "Level %d");
    level.defaultFloat = 50.0;
    level.minFloat = 0.0;
    level.maxFloat = 100.0;
    level.units = "%";

    ThlFlexibleRegionSpecParam kind;
    kind.param = ThlFlexibleRegionParam("Kind%d", "Kind %d");
    kind.kind = THL_SPEC_PARAM_KIND_DROP_DOWN;
    kind.defaultInt = 1;
    kind.options = {{0, "A"}, {1, "B"}, {2, "C"}};
    kind.extraFlag = 0;

    // The position in this list is the index given to GetSpecificParam in VStart: 0 filter, 1
    // level, 2 kind. Reordering it means changing those calls too.
    params->specificParams = {filter, level, kind};
}

// Both helpers put their parameters into the same tool, so the prefix keeps the names of this one
// apart from those of RegionsCallback.
void ReferenceCallback(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    params->singleRegion = 1;
    params->namePrefix = "Ref";
    params->rectangleRegion.name = "Region";
}

TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// The range test comes first, so an index past the last measurement counts as disabled and never
// reaches MeasurementAt.
bool Enabled(TbxToolCfg config, kSize index)
{
    return index < TbxToolCfg_MeasurementCount(config) &&
           TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, index));
}

std::string Numbered(const char* name, kSize k)
{
    return std::string(name) + " " + std::to_string(k);
}

// Keeps two measurements and one feature per region, as a region tool does.
kStatus FitOutputs(TbxToolCfg config, kSize regions)
{
    // Removal goes from the end, so the outputs that stay keep their indices. Going from 3 regions
    // to 2 removes measurements 5 and 4 and leaves 0 to 3 alone.
    while (TbxToolCfg_MeasurementCount(config) > 2 * regions)
        kCheck(TbxToolCfg_RemoveMeasurement(config, TbxToolCfg_MeasurementCount(config) - 1));
    while (TbxToolCfg_FeatureCount(config) > regions)
        kCheck(TbxToolCfg_RemoveFeature(config, TbxToolCfg_FeatureCount(config) - 1));

    for (kSize k = 0; k < regions; ++k)
    {
        // Region k owns measurements 2k and 2k + 1, Count before Z, and OutputRegion relies on
        // that order. With one pair present and two regions wanted, k = 0 adds nothing, as 0 < 2,
        // and k = 1 adds "Count 1" and "Z 1".
        if (2 * k >= TbxToolCfg_MeasurementCount(config))
        {
            TbxMeasurementCfg count = kNULL, z = kNULL;
            kCheck(TbxToolCfg_AddMeasurement(config, "Count", &count));
            kCheck(TbxMeasurementCfg_SetName(count, Numbered("Count", k).c_str()));
            kCheck(TbxToolCfg_AddMeasurement(config, "Z", &z));
            kCheck(TbxMeasurementCfg_SetName(z, Numbered("Z", k).c_str()));
        }
        if (k >= TbxToolCfg_FeatureCount(config))
        {
            TbxFeatureCfg point = kNULL;
            kCheck(TbxToolCfg_AddFeature(config, "Point", &point));
            kCheck(TbxFeatureCfg_SetName(point, Numbered("Point", k).c_str()));
        }
    }
    return kOK;
}

std::string BoxText(const Tvl::Rect2d<int>& box)
{
    return std::to_string(box.x) + " " + std::to_string(box.y) + " " + std::to_string(box.width) + " " +
           std::to_string(box.height);
}

// What a region's mask holds: its pixels' count, mean point and a text listing them ("c,r" each).
struct MaskSummary
{
    kSize count = 0;
    // Stays invalid when the mask has no pixels, and is then sent on as it is for the feature
    // point.
    kPoint3d64f mean{TBX_INVALID_VALUE, TBX_INVALID_VALUE, TBX_INVALID_VALUE};
    std::string pixels;
};

// Mask indices count from the box's corner, while the height rows and the coordinates use surface
// indices, hence the box.x and box.y added throughout. With box.x = 4, c = 2, a scale of 0.5 and
// an offset of 1, the pixel lies at x = 6 * 0.5 + 1 = 4.
MaskSummary Summarise(TbxSurfaceInput item, const Tvl::Rect2d<int>& box, kArray2 mask)
{
    const kPoint3d64f scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    const kPoint3d64f offset = TbxInputItem_Offset(item);
    k64f x = 0, y = 0, z = 0;
    MaskSummary summary;

    // A region without pixels may have no mask at all; the test in the loop condition then skips
    // the loop and the summary stays empty.
    for (int r = 0; mask && r < box.height; ++r)
    {
        const k16s* heights = TbxSurfaceInput_RangeRowAt(item, (kSize)(box.y + r));
        for (int c = 0; c < box.width; ++c)
        {
            if (!*kArray2_AtT(mask, (kSize)r, (kSize)c, k8u))
                continue;
            summary.count++;
            summary.pixels += " " + std::to_string(box.x + c) + "," + std::to_string(box.y + r);
            x += (box.x + c) * scale.x + offset.x;
            y += (box.y + r) * scale.y + offset.y;
            // The height is used without a test for the invalid value, so the mask must already
            // have left such pixels out.
            z += heights[box.x + c] * scale.z + offset.z;
        }
    }
    // Without this test an empty region would divide 0 by 0 and lose the invalid mark.
    if (summary.count > 0)
        summary.mean = {x / (k64f)summary.count, y / (k64f)summary.count, z / (k64f)summary.count};
    return summary;
}

// Each pixel in the text brings its own leading space, so the format has none before the last %s.
kStatus LogRegion(const char* name, const Tvl::ROI& roi, const MaskSummary& summary)
{
    return TbxLogf("%s box %s pixels%s", name, BoxText(roi.GetBoundingBox()).c_str(), summary.pixels.c_str());
}

// The outputs of region k, the helper drawing each measurement's graphic first.
kStatus OutputRegion(TbxTool tool, TbxToolInput input, TbxToolOutput output, kSize k, const MaskSummary& summary,
                     const TbxRegion3d64f& full)
{
    ThlRegionToolClass* obj = kCast(ThlRegionTool, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    const kSize measurements = TbxToolCfg_MeasurementCount(config);
    const bool valid = summary.count > 0;
    const k64f values[2] = {(k64f)summary.count, summary.mean.z};
    const k32s axes[2] = {0, 3};

    // A count of 0 is still a valid result, whereas a mean height needs at least one pixel. That
    // is why the first of the two measurements is passed as valid regardless, and the second only
    // if the region has pixels.
    for (kSize j = 2 * k; j < 2 * k + 2; ++j)
    {
        TbxGraphic graphic = kNULL;
        if (!Enabled(config, j))
            continue;
        kCheck(ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(tool, input, obj->regions, &graphic));
        kCheck(ThlOutputValueAndPointAdvanced(tool, graphic, j, values[j - 2 * k], axes[j - 2 * k],
                                              j == 2 * k || valid, &full, &summary.mean, output, kTRUE));
    }
    // Feature outputs are numbered after all measurements: with 3 regions there are 6
    // measurements, and the point of region 1 is output 7.
    if (k < TbxToolCfg_FeatureCount(config) && TbxFeatureCfg_Enabled(TbxToolCfg_FeatureAt(config, k)))
        kCheck(ThlSendFeaturePoint(output, measurements + k, &summary.mean));
    return kOK;
}

kStatus Process(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    ThlRegionToolClass* obj = kCast(ThlRegionTool, tool);
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    const kPoint3d64f anchor = TbxToolInput_AnchorPosition(input);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxRegion3d64f full = {};

    if (!item)
        return kERROR_NOT_FOUND;
    // One invalid component is enough to end the frame, before either helper has processed
    // anything.
    if (anchor.x == TBX_INVALID_VALUE || anchor.y == TBX_INVALID_VALUE || anchor.z == TBX_INVALID_VALUE)
    {
        for (kSize i = 0; i < TbxToolCfg_MeasurementCount(config); ++i)
            if (Enabled(config, i))
                kCheck(TbxToolOutput_SetResult(output, i, TBX_INVALID_VALUE, TBX_DECISION_INVALID_ANCHOR));
        return kERROR_STATE;
    }

    kCheck(ThlGetFullRegion(item, &full));
    // Both helpers must have processed this frame before their masks and boxes are read below.
    kCheck(ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, obj->regions, kTRUE, obj->source, 0));
    kCheck(ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, obj->reference, kTRUE, obj->source, 0));

    const Tvl::ROI& reference = obj->reference.GetROI();
    kCheck(LogRegion("Ref", reference, Summarise(item, reference.GetBoundingBox(), reference.GetMask())));
    kCheck(TbxLogf("All box %s", BoxText(obj->regions.GetROI().GetBoundingBox()).c_str()));

    for (kSize k = 0; k < obj->regions.GetRegionCount(); ++k)
    {
        const Tvl::ComposedROI& composed = obj->regions.GetComposedROI();
        const MaskSummary summary = Summarise(item, composed.GetSubBoundingBox(k), composed.GetSubMask(k).Get());

        kCheck(LogRegion(Numbered("Region", k).c_str(), composed.GetSubROI(k), summary));
        kCheck(OutputRegion(tool, input, output, k, summary, full));
        // Region k's outputs have been sent by now, so the failure path in VProcess meets a frame
        // that is partly written. The default of -1 matches no region and leaves this off.
        if ((k32s)k == obj->failAfter)
            return kERROR_ABORT;
    }

    // The index is kept signed because a negative one means there is no such output; the cast to
    // kSize is made only after that test.
    const k64s text = TbxTool_DataOutputIndexByType(tool, "Text");
    const std::string summary = "regions " + std::to_string(obj->regions.GetRegionCount());
    if (text >= 0)
        kCheck(ThlSendOutputString(tool, (kSize)text, summary.c_str(), output));
    return kOK;
}
} // namespace

const kChar* ThlRegionTool_VName(void)
{
    return "ThlRegionTool";
}

kStatus ThlRegionTool_VDescribe(TbxToolInfo info)
{
    TbxParamInfo failAfter = kNULL;

    kCheck(TbxToolInfo_SetLabel(info, "Helper Region Tool"));
    kCheck(TbxToolInfo_SetTypeName(info, "ThlRegionTool"));
    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    kCheck(TbxToolInfo_AddSourceOption(info, 0));
    kCheck(TbxToolInfo_AddSourceOption(info, 1));
    for (k32s component = 0; component < TBX_ANCHOR_COMPONENT_COUNT; ++component)
        kCheck(TbxToolInfo_EnableAnchoring(info, component, kTRUE));

    kCheck(ThlFlexibleRegionUniformSurfaceHelper_Describe(info, RegionsCallback));
    kCheck(ThlFlexibleRegionUniformSurfaceHelper_Describe(info, ReferenceCallback));
    kCheck(TbxParamsInfo_AddInt(TbxToolInfo_Params(info), "FailAfter", "Fail After", -1, &failAfter));

    // Only region 0's outputs are described here. FitOutputs adds those of further regions by the
    // same type names, and Numbered gives them names that continue this pattern.
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "Count", "Count 0", kNULL));
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "Z", "Z 0", kNULL));
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_POINT_FEATURE, "Point", "Point 0", kNULL));
    return TbxToolInfo_AddOutput(info, generic, "Text", "Text", kNULL);
}

kStatus ThlRegionTool_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));
    ThlRegionToolClass* obj = kCast(ThlRegionTool, tool);
    // Clears from source to the end of the object, leaving the base part that TbxTool_VInit has
    // just set up. This works only while source is the tool's first own field; one declared before
    // it would stay unset.
    return kMemZero(&obj->source, sizeof(ThlRegionToolClass) - offsetof(ThlRegionToolClass, source));
}

// The helpers go first, while the tool they are given is still whole; the base release comes last.
kStatus ThlRegionTool_VRelease(TbxTool tool)
{
    ThlRegionToolClass* obj = kCast(ThlRegionTool, tool);

    ThlFlexibleRegionUniformSurfaceHelper_Release(tool, obj->regions);
    ThlFlexibleRegionUniformSurfaceHelper_Release(tool, obj->reference);
    return TbxTool_VRelease(tool);
}

kStatus ThlRegionTool_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    kCheck(ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(tool, config, RegionsCallback));
    return ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(tool, config, ReferenceCallback);
}

// The helpers come first so that RegionCount has been brought up to date when the outputs are
// fitted to it. The reference is a single region and adds no count of its own.
kStatus ThlRegionTool_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    kCheck(ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(tool, config, RegionsCallback, 0));
    kCheck(ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(tool, config, ReferenceCallback, 0));
    return FitOutputs(config, (kSize)TbxParam_AsInt(Param(config, "RegionCount")));
}

// Copies the settings that Process uses for each frame. The regions must be started before their
// count and their specific parameters can be asked for.
kStatus ThlRegionTool_VStart(TbxTool tool)
{
    ThlRegionToolClass* obj = kCast(ThlRegionTool, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->source = TbxToolCfg_Source(config);
    obj->failAfter = TbxParam_AsInt(Param(config, "FailAfter"));
    kCheck(ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &obj->regions, RegionsCallback));
    kCheck(ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &obj->reference, ReferenceCallback));

    const kSize regions = obj->regions.GetRegionCount();
    // GetSpecificParam gets a bare pointer and fills one value per region, so each vector needs
    // that size beforehand. The element type has to suit the kind: k32s for the switch and the
    // list, k64f for the level.
    std::vector<k32s> filter(regions), kind(regions);
    std::vector<k64f> level(regions);
    kCheck(obj->regions.GetSpecificParam(0, filter.data()));
    kCheck(obj->regions.GetSpecificParam(1, level.data()));
    kCheck(obj->regions.GetSpecificParam(2, kind.data()));

    std::string values;
    // With the defaults a region adds " 1/50/1". The cast drops the level's fraction, so 62.9 is
    // logged as 62.
    for (kSize k = 0; k < regions; ++k)
        values += " " + std::to_string(filter[k]) + "/" + std::to_string((int)level[k]) + "/" + std::to_string(kind[k]);
    return TbxLogf("Start regions %zu specific %zu:%s", regions, obj->regions.GetSpecificParamCount(), values.c_str());
}

// The helpers keep their state here; it is given up in VRelease.
kStatus ThlRegionTool_VStop(TbxTool)
{
    return kOK;
}

// A failed frame does not fail the tool: the status is logged, all values are set invalid, and the
// result is that of this output, normally kOK. Values sent before the failure are thus not left
// standing as the frame's result.
kStatus ThlRegionTool_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    const kStatus status = Process(tool, input, output);

    if (!kSuccess(status))
    {
        kCheck(TbxLogf("Frame failed %d", status));
        return ThlOutputAllValues(tool, output, TBX_INVALID_VALUE, TBX_DECISION_INVALID_VALUE);
    }
    return kOK;
}
