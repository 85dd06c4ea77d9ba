// The position tool's description, region callback, configuration steps, start, stop and release. Every
// operation but VInit, VName and VStop runs its body inside one handler: a failed step raises, the handler
// discards it (its log block is written), and the operation still returns kOK.
#include "TbxSurfacePositionAdvanced.h"

#include <CheckedCall.h>
#include <TbxHelperLib/ThlSettings.h>

#include <cstring>
#include <new>

namespace
{
// VDescribe and the two helpers it calls pass this name to their checks, so a failed step carries
// the name of the entry point rather than that of the helper.
const kChar* const describe = "TbxSurfacePosition_VDescribe";

// The plug-in's region limit, read once from the settings file, and whether the first configuration update
// has checked a loaded job's region count. Shared by every instance, never reset.
kSize staticMaxRegionCount = 0;
// kFALSE means the check is still to be done. CheckJobRegionCount sets it to kTRUE as its last
// step, so a check that raises before that runs again at the next update.
kBool checkJob = kFALSE;

constexpr kSize defaultMaxRegionCount = 16;
// Ample for the names built here: "PercentileFilter" takes 16 characters, a 32-bit number at most
// 11 and the terminator 1, 28 in all.
constexpr kSize nameCapacity = 64;

// The outputs of region i (from 1): four measurements, in the order the frame writes them, and a point feature.
struct MeasurementRow
{
    // The same for every region and used both to describe and to add the output; only the name
    // made from nameFormat carries the region number.
    const kChar* type;
    const kChar* nameFormat;
    TbxValueType valueType;
};

// The row order fixes the output index: region k (from 0) has its row r at 4 * k + r, so "Step 2"
// is measurement 4 * 1 + 3 = 7. WriteOutputs counts through the measurements in this same order,
// so reordering rows here means reordering its values too.
const MeasurementRow measurements[] = {
    {"X", "X %d", TBX_VALUE_TYPE_X},
    {"Y", "Y %d", TBX_VALUE_TYPE_Y},
    {"Z", "Z %d", TBX_VALUE_TYPE_Z},
    {"Step", "Step %d", TBX_VALUE_TYPE_PLAIN},
};
const kChar* const featureType = "Point";
const kChar* const featureFormat = "Point %d";
// Must equal the number of rows above, or FitOutputsToRegions would remove and add different
// amounts. Being 64-bit, it also widens the products with a 32-bit region count.
constexpr k64s measurementsPerRegion = 4;

// A name from a format with one "%d".
struct Name
{
    // The text lives inside the object, so the pointer from a temporary Name is good only until
    // the end of the full expression, which covers the call it is passed to.
    kChar text[nameCapacity];

    Name(const kChar* format, k32s value)
    {
        kStrPrintf(text, sizeof(text), format, value);
    }
};

// Name and label each hold a "%d" for the region index, which counts from 0 ("FeatureType0",
// "Feature 0"), whereas output names count from 1.
ThlFlexibleRegionSpecParam SpecParam(const kChar* name, const kChar* label, k32s kind)
{
    ThlFlexibleRegionSpecParam param;

    param.param = ThlFlexibleRegionParam(name, label);
    param.kind = kind;
    return param;
}

ThlFlexibleRegionSpecParam PercentParam(const kChar* name, const kChar* label, k64f defaultValue)
{
    ThlFlexibleRegionSpecParam param = SpecParam(name, label, THL_SPEC_PARAM_KIND_FLOAT);

    param.defaultFloat = defaultValue;
    param.minFloat = 0.0;
    param.maxFloat = 100.0;
    param.units = "%";
    return param;
}

// The region limit (from the settings file, once per process; 16 without one) and the four parameters of each
// region: the percentile filter's switch and band, and the feature type.
void FlexRegCallback(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    // Zero stands for "not read yet". The callback is handed to the helper by the describe, new,
    // update and start steps, so without this test the settings file would be read again each
    // time.
    if (staticMaxRegionCount == 0)
    {
        staticMaxRegionCount = ThlImportMaxRegionCount("SurfacePositionAdvanced", THL_SETTINGS_PATH);
        // Besides giving a usable limit, the default replaces the zero, so a missing setting does
        // not cause another read at the next call.
        if (staticMaxRegionCount == 0)
            staticMaxRegionCount = defaultMaxRegionCount;
    }
    params->maxRegionCount = staticMaxRegionCount;

    ThlFlexibleRegionSpecParam feature = SpecParam("FeatureType%d", "Feature %d", THL_SPEC_PARAM_KIND_DROP_DOWN);
// Each option's value is the method's own number, which VStart later reads straight into the
// featureType list. Methods numbered above MinZ would get no option.
#define xPOSITION_FEATURE_OPTION(VALUE, NAME, LABEL)                                                \
    if (VALUE <= RegionFeature::MinZ)                                                               \
        feature.options.emplace_back(VALUE, LABEL);
    REGION_FEATURE_METHODS(xPOSITION_FEATURE_OPTION)
#undef xPOSITION_FEATURE_OPTION

    params->specificParams.push_back(SpecParam("PercentileFilter%d", "Use Percentile Filter %d", THL_SPEC_PARAM_KIND_BOOL));
    // The push order is a contract with VStart, which reads these parameters by position: 0 the
    // filter switch, 1 the high limit, 2 the low limit, 3 the feature type.
    params->specificParams.push_back(PercentParam("PercentileHigh%d", "Percentile High %d", 90.0));
    params->specificParams.push_back(PercentParam("PercentileLow%d", "Percentile Low %d", 10.0));
    params->specificParams.push_back(feature);
}

void DescribeReferencePlane(TbxToolInfo info)
{
    // The default is passed by address, so -1, meaning that no plane is chosen, needs a variable.
    // With no plane, Steps reports each point's z.
    const k32s noFeature = -1;
    TbxParamInfo param = kNULL;

    ToolCheckCall(describe, TbxParamsInfo_AddGeometricFeature(TbxToolInfo_Params(info), "ReferencePlane",
                                                              "Reference Plane", &param));
    ToolCheckCall(describe, TbxParamInfo_AddDataType(param, TBX_DATA_TYPE_PLANE_FEATURE));
    ToolCheckCall(describe, TbxParamInfo_SetDefault(param, &noFeature));
    ToolCheckCall(describe, TbxParamInfo_SetIsOptional(param, kTRUE));
}

// Describes the outputs of region 1 only. Those of further regions are added to the configuration
// by FitOutputsToRegions, with the same type strings.
void DescribeOutputs(TbxToolInfo info)
{
    for (const MeasurementRow& row : measurements)
    {
        kObject measurement = kNULL;

        ToolCheckCall(describe, TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, row.type,
                                                      Name(row.nameFormat, 1).text, &measurement));
        ToolCheckCall(describe, TbxMeasurementInfo_SetValueType(measurement, row.valueType));
    }

    const Name label(featureFormat, 1);
    kObject feature = kNULL;
    ToolCheckCall(describe, TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_POINT_FEATURE, featureType, label.text, &feature));
    ToolCheckCall(describe, TbxFeatureInfo_SetLabel(feature, label.text));
}

// A loaded job may hold more regions than the plug-in allows: checked once per process, at the first update.
void CheckJobRegionCount(TbxParams params, k32s& regionCount)
{
    const kChar* const function = "TbxSurfacePosition_VUpdateConfigInstanced";
    ThlFlexibleRegionUniformSurfaceCustomizedParams custom;

    // Filling a throwaway structure yields the limit whether or not an earlier step has already
    // read it from the settings file.
    FlexRegCallback(&custom);
    if (regionCount > (k32s)custom.maxRegionCount)
    {
        TbxLogf("Surface Position Advanced: The loaded job uses %d regions. Reset back to the maximum allowed value "
                "of %d.",
                regionCount, (k32s)custom.maxRegionCount);
        // regionCount refers to the caller's variable, so the rest of the update works with the
        // reduced number as well. A stored 20 with a limit of 16 becomes 16 both here and in the
        // parameter.
        regionCount = (k32s)custom.maxRegionCount;
        ToolCheckCall(function, TbxParam_SetInt(TbxParams_Find(params, "RegionCount"), regionCount));
    }
    checkJob = kTRUE;
}

// Removes the outputs of regions past the count and adds those missing, behind the existing ones.
void FitOutputsToRegions(TbxToolCfg config, k32s regionCount)
{
    const kChar* const function = "TbxSurfacePosition_VUpdateConfigInstanced";

    // Removal goes from the end and reads the count anew each time, so lower regions keep their
    // outputs and settings. Going from 3 regions to 1 takes the 12 measurements down to 4.
    while ((k64s)TbxToolCfg_MeasurementCount(config) > measurementsPerRegion * regionCount)
        ToolCheckCall(function, TbxToolCfg_RemoveMeasurement(config, TbxToolCfg_MeasurementCount(config) - 1));
    while ((k64s)TbxToolCfg_FeatureCount(config) > (k64s)regionCount)
        ToolCheckCall(function, TbxToolCfg_RemoveFeature(config, TbxToolCfg_FeatureCount(config) - 1));

    for (k32s j = 0; j < regionCount; ++j)
    {
        // Region j lacks its block when the count does not reach past 4 * j. With 4 measurements
        // and 3 regions, j = 0 is skipped, j = 1 (4 >= 4) adds four and j = 2 (8 >= 8) four more.
        // This relies on measurements existing in whole blocks of four.
        if (measurementsPerRegion * j >= (k64s)TbxToolCfg_MeasurementCount(config))
        {
            for (const MeasurementRow& row : measurements)
            {
                TbxMeasurementCfg measurement = kNULL;

                ToolCheckCall(function, TbxToolCfg_AddMeasurement(config, row.type, &measurement));
                ToolCheckCall(function, TbxMeasurementCfg_SetName(measurement, Name(row.nameFormat, j + 1).text));
            }
        }
        if ((k64s)j >= (k64s)TbxToolCfg_FeatureCount(config))
        {
            TbxFeatureCfg feature = kNULL;

            ToolCheckCall(function, TbxToolCfg_AddFeature(config, featureType, &feature));
            ToolCheckCall(function, TbxFeatureCfg_SetName(feature, Name(featureFormat, j + 1).text));
        }
    }
}
} // namespace

const kChar* TbxSurfacePosition_VName(void)
{
    return "SurfacePositionAdvanced";
}

kStatus TbxSurfacePosition_VDescribe(TbxToolInfo info)
{
    ToolCheck::Guarded([&] {
        ToolCheckCall(describe, TbxToolInfo_SetLabel(info, "Surface Position Advanced"));
        ToolCheckCall(describe, TbxToolInfo_SetTypeName(info, "SurfacePositionAdvanced"));
        ToolCheckCall(describe, TbxToolInfo_SetInternal(info));
        ToolCheckCall(describe, TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
        ToolCheckCall(describe, TbxToolInfo_EnableAutoVersion(info, kFALSE));
        ToolCheckCall(describe, TbxToolInfo_SetVersionName(info, "1.0"));

        ToolCheckCall(describe, TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
        for (k32s source = 0; source <= 3; ++source)
            ToolCheckCall(describe, TbxToolInfo_AddSourceOption(info, source));
        // Relies on the anchor constants being consecutive from X to the Z angle.
        for (k32s component = TBX_ANCHOR_X; component <= TBX_ANCHOR_Z_ANGLE; ++component)
            ToolCheckCall(describe, TbxToolInfo_EnableAnchoring(info, component, kTRUE));

        // Comes before the helper's region parameters so that the plane is the first parameter;
        // Steps fetches it as input feature 0.
        DescribeReferencePlane(info);
        ToolCheckCall(describe, ThlFlexibleRegionUniformSurfaceHelper_Describe(info, FlexRegCallback));
        DescribeOutputs(info);
    });
    return kOK;
}

kStatus TbxSurfacePosition_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    // Outside any handler: a failure of the base returns its status at once, before any own member
    // is constructed.
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfacePositionClass* obj = kCast(TbxSurfacePosition, tool);

    // Every own field zero; the region state and the lists are objects of their own, constructed in place
    // (and destroyed by VRelease).
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0, sizeof(TbxSurfacePositionClass) - sizeof(TbxToolClass));
    // Construction must follow the zeroing, which would otherwise wipe the members' internal
    // state.
    new (&obj->regions) ThlFlexibleRegionUniformSurfaceInOut();
    new (&obj->percentileFilter) std::vector<k32s>();
    new (&obj->percentileHigh) std::vector<k64f>();
    new (&obj->percentileLow) std::vector<k64f>();
    new (&obj->featureType) std::vector<TBX_SURFACE_POSITION_FEATURE_TYPE>();
    return kOK;
}

kStatus TbxSurfacePosition_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    const kChar* const function = "TbxSurfacePosition_VNewToolConfigInstanced";

    ToolCheck::Guarded([&] {
        ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(tool, config, FlexRegCallback));
    });
    return kOK;
}

kStatus TbxSurfacePosition_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    const kChar* const function = "TbxSurfacePosition_VUpdateConfigInstanced";

    ToolCheck::Guarded([&] {
        TbxParams params = TbxToolCfg_Parameters(config);
        k32s regionCount = TbxParam_AsInt(TbxParams_Find(params, "RegionCount"));

        // Has to run before the helper's update, so that the helper already finds the reduced
        // "RegionCount" in the parameters.
        if (!checkJob)
            CheckJobRegionCount(params, regionCount);

        ToolCheckCall(function,
                      ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(tool, config, FlexRegCallback, 0));

        // Parameter names count regions from 0, so i goes in unchanged; the high and low limits
        // are in use only while their own region's filter is on.
        for (k32s i = 0; i < regionCount; ++i)
        {
            const kBool on = TbxParam_AsBool(TbxParams_Find(params, Name("PercentileFilter%d", i).text));

            ToolCheckCall(function, TbxParam_SetUsed(TbxParams_Find(params, Name("PercentileHigh%d", i).text), on));
            ToolCheckCall(function, TbxParam_SetUsed(TbxParams_Find(params, Name("PercentileLow%d", i).text), on));
        }
        // Last, so a step that raises earlier leaves the configuration's outputs as they were.
        FitOutputsToRegions(config, regionCount);
    });
    return kOK;
}

kStatus TbxSurfacePosition_VStart(TbxTool tool)
{
    const kChar* const function = "TbxSurfacePosition_VStart";
    TbxSurfacePositionClass* obj = kCast(TbxSurfacePosition, tool);

    ToolCheck::Guarded([&] {
        // Kept for the frames, which look up their input by this value instead of asking the
        // configuration again.
        obj->source = TbxToolCfg_Source(TbxTool_Config(tool));
        ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &obj->regions, FlexRegCallback));
        // Guards the fixed positions 0 to 3 read below; the number must change together with the
        // parameters FlexRegCallback adds.
        if (obj->regions.GetSpecificParamCount() != 4)
            ToolRaise(function, kERROR_PARAMETER);

        const kSize regionCount = obj->regions.GetRegionCount();
        // The four lists are resized together, so the length of one stands for all.
        if (obj->percentileFilter.size() != regionCount)
        {
            obj->percentileFilter.resize(regionCount);
            obj->percentileHigh.resize(regionCount);
            obj->percentileLow.resize(regionCount);
            obj->featureType.resize(regionCount);
        }
        // Only a bare pointer is passed, so every list must already have one element per region,
        // and its element type must fit the parameter at that position.
        ToolCheckCall(function, obj->regions.GetSpecificParam(0, obj->percentileFilter.data()));
        ToolCheckCall(function, obj->regions.GetSpecificParam(1, obj->percentileHigh.data()));
        ToolCheckCall(function, obj->regions.GetSpecificParam(2, obj->percentileLow.data()));
        ToolCheckCall(function, obj->regions.GetSpecificParam(3, obj->featureType.data()));
    });
    return kOK;
}

// Nothing to undo: the values read at start stay in the object until the next start or the
// release.
kStatus TbxSurfacePosition_VStop(TbxTool tool)
{
    (void)tool;
    return kOK;
}

kStatus TbxSurfacePosition_VRelease(TbxTool tool)
{
    const kChar* const function = "TbxSurfacePosition_VRelease";
    TbxSurfacePositionClass* obj = kCast(TbxSurfacePosition, tool);

    // Needs the region state alive, so it precedes the destructors. The handler keeps a failure
    // here from skipping them.
    ToolCheck::Guarded(
        [&] { ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_Release(tool, obj->regions)); });
    // Explicit calls match the placement construction in VInit, in reverse order. The base release
    // comes last, and its status is the one returned.
    obj->featureType.~vector();
    obj->percentileLow.~vector();
    obj->percentileHigh.~vector();
    obj->percentileFilter.~vector();
    obj->regions.~ThlFlexibleRegionUniformSurfaceInOut();
    return TbxTool_VRelease(tool);
}
