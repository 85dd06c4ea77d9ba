// The dimension tool's description, region callbacks, configuration steps, start, stop and release. Every
// operation but VInit, VName and VStop runs its body inside one handler: a failed step raises, the handler
// discards it (its log block is written), and the operation still returns kOK with what was done before.
#include "TbxSurfaceDimensionAdvanced.h"

#include <CheckedCall.h>

#include <cstring>
#include <new>

namespace
{
// Sets a tool object up around its frames: the description registers parameters and measurements,
// each configuration update adjusts what is shown, and start copies the settings into the object
// for processing. The two parameter tables supply the names to description, defaults, update and
// start, so a name changed there changes in all of them. The region callbacks must likewise be the
// same pair in each helper call, since their prefixes tell the regions apart. The region states
// are constructed at init, filled at start and destroyed at release, in that order.
const kChar* const describe = "TbxSurfaceDimension_VDescribe";

// One region each, told apart by the prefix of their parameters.
void RefRegionCallback(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    params->singleRegion = 1;
    params->namePrefix = "Ref";
    params->rectangleRegion.name = "Region";
}

void MeasureRegionCallback(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    params->singleRegion = 1;
    params->namePrefix = "Measure";
    params->rectangleRegion.name = "Region";
}

// The parameters of one region's extraction.
struct RegionParams
{
    const kChar* method;
    const kChar* methodLabel;
    const kChar* high;
    const kChar* low;
    // True for the reference region alone: only a reference can be a fitted plane, so the measured
    // region's method list leaves "Plane" out.
    bool offersPlane;
};

// The initialisers follow the field order, high before low. Both are plain strings, so a swapped
// pair would still compile and would exchange the two percentiles at start.
const RegionParams refParams = {"ExtractionMethodRef", "FeatureRef", "RefHighPercentile", "RefLowPercentile", true};
const RegionParams measureParams = {"ExtractionMethodMeasure", "Feature", "MeasureHighPercentile",
                                    "MeasureLowPercentile", false};

// Row order is index order: "Width" is 0 and "CenterZ" is 7, as in TbxSurfaceDimensionMeasurement.
// Processing writes results by that index, so a row moved here without the enum would put values
// under the wrong name.
const struct
{
    const kChar* name;
    TbxValueType valueType;
} describedMeasurements[] = {
    {"Width", TBX_VALUE_TYPE_X},          {"Length", TBX_VALUE_TYPE_Y},   {"Height", TBX_VALUE_TYPE_Z},
    {"Distance", TBX_VALUE_TYPE_PLAIN},   {"PlaneDistance", TBX_VALUE_TYPE_PLAIN}, {"CenterX", TBX_VALUE_TYPE_X},
    {"CenterY", TBX_VALUE_TYPE_Y},        {"CenterZ", TBX_VALUE_TYPE_Z},
};
// Appended while the reference method is "Plane" (type and name alike).
const kChar* const heightMeasurements[] = {"AverageHeight", "MedianHeight", "MinHeight", "MaxHeight",
                                           "StandardDeviation"};

// The value is the default, passed untyped, so the caller must point at the type its kind implies:
// k32s for INT, k64f for FLOAT, kBool for BOOL. The parameter is handed back so that callers can
// add limits, units or options.
TbxParamInfo AddParam(TbxToolInfo info, TbxParamKind kind, const kChar* name, const kChar* label, const void* value)
{
    TbxParamInfo param = kNULL;

    ToolCheckCall(describe, TbxToolInfo_AddParam(info, kind, name, label, value, &param));
    ToolCheckCall(describe, TbxParamInfo_SetConfigOptional(param, kTRUE));
    return param;
}

void DescribePercentile(TbxToolInfo info, const kChar* name, const kChar* label, k64f value)
{
    TbxParamInfo param = AddParam(info, TBX_PARAM_KIND_FLOAT, name, label, &value);

    ToolCheckCall(describe, TbxParamInfo_SetMinFloat(param, 0.0));
    ToolCheckCall(describe, TbxParamInfo_SetMaxFloat(param, 100.0));
    ToolCheckCall(describe, TbxParamInfo_SetUnits(param, "%"));
}

void DescribeRegionParams(TbxToolInfo info, const RegionParams& names)
{
    const k32s method = RegionFeature::Average;
    TbxParamInfo param = AddParam(info, TBX_PARAM_KIND_INT, names.method, names.methodLabel, &method);

// Expanded for the methods listed by REGION_FEATURE_METHODS, each adding one option under its
// numeric value. With measureParams the test drops Plane and keeps the others.
#define xDIMENSION_METHOD_OPTION(VALUE, NAME, LABEL)                                                \
    if (VALUE != RegionFeature::Plane || names.offersPlane)                                         \
        ToolCheckCall(describe, TbxParamInfo_AddOptionInt(param, VALUE, LABEL));
    REGION_FEATURE_METHODS(xDIMENSION_METHOD_OPTION)
#undef xDIMENSION_METHOD_OPTION

    DescribePercentile(info, names.high, "High Percentile", 90.0);
    DescribePercentile(info, names.low, "Low Percentile", 10.0);
}

TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// A region's percentile band is shown only by the kit's own state once another method hid it.
void HidePercentilesUnlessUsed(TbxToolCfg config, const RegionParams& names, const kChar* function)
{
    if (TbxParam_AsInt(Param(config, names.method)) == RegionFeature::Percentile)
        return;
    ToolCheckCall(function, TbxParam_SetUsed(Param(config, names.low), kFALSE));
    ToolCheckCall(function, TbxParam_SetUsed(Param(config, names.high), kFALSE));
}

// The height measurements exist exactly while the reference method is "Plane".
void FitMeasurementsToMethod(TbxToolCfg config, const kChar* function)
{
    // Counted once, before the list changes, so both branches work from the length the
    // configuration came with.
    const kSize count = TbxToolCfg_MeasurementCount(config);

    if (TbxParam_AsInt(Param(config, refParams.method)) != RegionFeature::Plane)
    {
        // Removes from the end, so the indexes still to be visited do not shift. With 13
        // measurements i runs from 13 down to 9 and removes indexes 12 to 8, leaving the eight
        // fixed ones; with 8 the loop does not run.
        for (kSize i = count; i > TBX_SURFACE_DIMENSION_AVERAGE_HEIGHT; --i)
            ToolCheckCall(function, TbxToolCfg_RemoveMeasurement(config, i - 1));
    }
    else if (count < TBX_SURFACE_DIMENSION_MEASUREMENT_COUNT)
    {
        // A list of 8 grows by five to 13, and the next update then finds the full count and adds
        // nothing. The names must stay in enum order, as they land on indexes 8 to 12.
        for (const kChar* name : heightMeasurements)
        {
            TbxMeasurementCfg measurement = kNULL;

            ToolCheckCall(function, TbxToolCfg_AddMeasurement(config, name, &measurement));
            ToolCheckCall(function, TbxMeasurementCfg_SetName(measurement, name));
        }
    }
}
} // namespace

const kChar* TbxSurfaceDimension_VName(void)
{
    // The same string as the type name set in the description.
    return "SurfaceDimensionAdvanced";
}

kStatus TbxSurfaceDimension_VDescribe(TbxToolInfo info)
{
    ToolCheck::Guarded([&] {
        const kBool absolute = kTRUE;

        ToolCheckCall(describe, TbxToolInfo_SetLabel(info, "Surface Dimension Advanced"));
        ToolCheckCall(describe, TbxToolInfo_SetTypeName(info, "SurfaceDimensionAdvanced"));
        ToolCheckCall(describe, TbxToolInfo_SetInternal(info));

        ToolCheckCall(describe, TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
        for (k32s source = 0; source <= 3; ++source)
            ToolCheckCall(describe, TbxToolInfo_AddSourceOption(info, source));
        // Steps through the anchor constants by value, relying on them being consecutive from X to
        // the Z angle.
        for (k32s component = TBX_ANCHOR_X; component <= TBX_ANCHOR_Z_ANGLE; ++component)
            ToolCheckCall(describe, TbxToolInfo_EnableAnchoring(info, component, kTRUE));

        ToolCheckCall(describe, ThlFlexibleRegionUniformSurfaceHelper_Describe(info, RefRegionCallback));
        DescribeRegionParams(info, refParams);
        ToolCheckCall(describe, ThlFlexibleRegionUniformSurfaceHelper_Describe(info, MeasureRegionCallback));
        DescribeRegionParams(info, measureParams);
        AddParam(info, TBX_PARAM_KIND_BOOL, "Absolute", "Absolute", &absolute);

        // Only the eight fixed measurements are registered here; the height ones are added to a
        // configuration by FitMeasurementsToMethod.
        for (const auto& row : describedMeasurements)
        {
            TbxMeasurementInfo measurement = kNULL;

            ToolCheckCall(describe, TbxToolInfo_AddMeasurement(info, row.name, &measurement));
            ToolCheckCall(describe, TbxMeasurementInfo_SetValueType(measurement, row.valueType));
        }
        ToolCheckCall(describe, TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
    });
    return kOK;
}

kStatus TbxSurfaceDimension_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    // The base comes first, and its failure returns before any own field is touched.
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceDimensionClass* obj = kCast(TbxSurfaceDimension, tool);

    // Every own field zero; the region states are objects of their own, constructed in place (and destroyed by
    // VRelease).
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0, sizeof(TbxSurfaceDimensionClass) - sizeof(TbxToolClass));
    // Must follow the memset, which would otherwise wipe the constructed states. The memset itself
    // starts past the base so that what TbxTool_VInit set up survives.
    new (&obj->refRegion) ThlFlexibleRegionUniformSurfaceInOut();
    new (&obj->measureRegion) ThlFlexibleRegionUniformSurfaceInOut();
    return kOK;
}

kStatus TbxSurfaceDimension_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    const kChar* const function = "TbxSurfaceDimension_VNewToolConfigInstanced";

    ToolCheck::Guarded([&] {
        ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(tool, config, RefRegionCallback));
        ToolCheckCall(function,
                      ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(tool, config, MeasureRegionCallback));
        // The same default method as in the description; neither region starts with a plane or a
        // percentile band.
        ToolCheckCall(function, TbxParam_SetInt(Param(config, refParams.method), RegionFeature::Average));
        ToolCheckCall(function, TbxParam_SetInt(Param(config, measureParams.method), RegionFeature::Average));
        ToolCheckCall(function, TbxParam_SetBool(Param(config, "Absolute"), kTRUE));
    });
    return kOK;
}

kStatus TbxSurfaceDimension_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    const kChar* const function = "TbxSurfaceDimension_VUpdateConfigInstanced";

    ToolCheck::Guarded([&] {
        ToolCheckCall(function,
                      ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(tool, config, RefRegionCallback, 0));
        ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(
                                    tool, config, MeasureRegionCallback, 0));
        // Reached only when both helper updates succeeded; otherwise the used flags and the
        // measurement list stay as they were.
        HidePercentilesUnlessUsed(config, refParams, function);
        HidePercentilesUnlessUsed(config, measureParams, function);
        FitMeasurementsToMethod(config, function);
    });
    return kOK;
}

kStatus TbxSurfaceDimension_VStart(TbxTool tool)
{
    const kChar* const function = "TbxSurfaceDimension_VStart";
    TbxSurfaceDimensionClass* obj = kCast(TbxSurfaceDimension, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    ToolCheck::Guarded([&] {
        // Taken before the region helpers run, so the source is set even if one of them fails.
        // Each frame looks up its input by it.
        obj->source = TbxToolCfg_Source(config);
        ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &obj->refRegion, RefRegionCallback));
        ToolCheckCall(function,
                      ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &obj->measureRegion, MeasureRegionCallback));
        // Frames read these copies and not the configuration, so a changed method or percentile
        // takes effect at the next start. If a region helper failed above, they keep their earlier
        // values, zero after init.
        obj->refMethod = TbxParam_AsInt(Param(config, refParams.method));
        obj->measureMethod = TbxParam_AsInt(Param(config, measureParams.method));
        obj->refLowPercentile = TbxParam_AsFloat(Param(config, refParams.low));
        obj->refHighPercentile = TbxParam_AsFloat(Param(config, refParams.high));
        obj->measureLowPercentile = TbxParam_AsFloat(Param(config, measureParams.low));
        obj->measureHighPercentile = TbxParam_AsFloat(Param(config, measureParams.high));
        obj->absolute = TbxParam_AsBool(Param(config, "Absolute"));
    });
    return kOK;
}

kStatus TbxSurfaceDimension_VStop(TbxTool tool)
{
    (void)tool;
    // Nothing is given back here: the region states stay in the object for the next start and end
    // only in VRelease.
    return kOK;
}

kStatus TbxSurfaceDimension_VRelease(TbxTool tool)
{
    const kChar* const function = "TbxSurfaceDimension_VRelease";
    TbxSurfaceDimensionClass* obj = kCast(TbxSurfaceDimension, tool);

    // Each region has its own handler, so a failed release of the measured region does not keep
    // the reference region from being released.
    for (ThlFlexibleRegionUniformSurfaceInOut* region : {&obj->measureRegion, &obj->refRegion})
        ToolCheck::Guarded([&] { ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_Release(tool, *region)); });
    // Placement new needs explicit destructor calls. They come after the helper's release, which
    // still uses the states, and in reverse order of construction.
    obj->measureRegion.~ThlFlexibleRegionUniformSurfaceInOut();
    obj->refRegion.~ThlFlexibleRegionUniformSurfaceInOut();
    // Last, because the region states lie inside the tool object and the helper calls above still
    // need the tool. Its status is the only one reported.
    return TbxTool_VRelease(tool);
}
