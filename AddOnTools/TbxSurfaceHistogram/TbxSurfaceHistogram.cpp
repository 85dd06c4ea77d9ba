// The histogram tool's description, configuration, start, stop and release. Every operation but VInit, VName
// and VStop runs its body inside one handler: a failed step raises, the handler discards it, and the
// operation still returns kOK.
#include "TbxSurfaceHistogram.h"

#include <CheckedCall.h>

#include <cstring>
#include <new>

namespace
{
// Shared by VDescribe and its two helpers, so a failure in any of them is reported under the same
// operation name.
const kChar* const describe = "TbxSurfaceHistogram_VDescribe";

// One region, its rectangle parameter named "Region".
void FlexRegCallback(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    // Describing, creating and updating the configuration and starting pass this same callback,
    // which keeps them agreed on one region and its parameter name.
    params->singleRegion = 1;
    params->rectangleRegion.name = "Region";
}

struct OutputRow
{
    TbxDataType kind;
    const kChar* name;
    const kChar* label;
};

// The three measurements must stay first and in this order: the frame code addresses them by
// index, 0 for the peak, 1 for the lowest and 2 for the highest height. The profile and the
// surface are looked up by name, so their names must match the strings used there.
const OutputRow outputs[] = {
    {TBX_DATA_TYPE_MEASUREMENT, "PeakZ", "Peak Z"},
    {TBX_DATA_TYPE_MEASUREMENT, "MinZ", "Min Z"},
    {TBX_DATA_TYPE_MEASUREMENT, "MaxZ", "Max Z"},
    {TBX_DATA_TYPE_UNIFORM_PROFILE, "Profile", "Histogram Profile"},
    {TBX_DATA_TYPE_SURFACE, "FilteredSurface", "Filtered Surface"},
};

void DescribeParams(TbxToolInfo info)
{
    const k32s numBins = 256;
    const k64f peakPercentile = 0.5;
    TbxParamsInfo params = TbxToolInfo_Params(info);
    TbxParamInfo param = kNULL;

    // AddParam hands back the new parameter in param, and the setters that follow apply to it
    // until the next AddParam replaces it.
    ToolCheckCall(describe, TbxParamsInfo_AddParam(params, TBX_PARAM_KIND_INT, "NumBins", "Number of Bins", &numBins,
                                                    &param));
    // Zero is accepted here and becomes one bin at the first frame. No upper limit is set; a frame
    // with more than 1 << 20 bins is refused when it is processed.
    ToolCheckCall(describe, TbxParamInfo_SetMinInt(param, 0));
    ToolCheckCall(describe, TbxParamInfo_SetIsOptional(param, kTRUE));

    ToolCheckCall(describe, TbxParamsInfo_AddParam(params, TBX_PARAM_KIND_FLOAT, "PeakPercentile", "Peak Percentile",
                                                    &peakPercentile, &param));
    // The value is a percentage of the peak count, so the default 0.5 means half a percent: a peak
    // of 2000 gives an upper level of 10 and a lower level of 5.
    ToolCheckCall(describe, TbxParamInfo_SetMinFloat(param, 0.0));
    ToolCheckCall(describe, TbxParamInfo_SetMaxFloat(param, 100.0));
    ToolCheckCall(describe, TbxParamInfo_SetIsOptional(param, kTRUE));
    ToolCheckCall(describe, TbxParamInfo_SetUnits(param, "%"));
}

void DescribeOutputs(TbxToolInfo info)
{
    for (const OutputRow& row : outputs)
    {
        kObject outputInfo = kNULL;

        ToolCheckCall(describe, TbxToolInfo_AddOutput(info, row.kind, row.name, row.label, &outputInfo));
        // Measurements are marked as heights, and the surface as able to carry intensity, which
        // the frame code adds when the input has it. The profile needs neither.
        if (row.kind == TBX_DATA_TYPE_MEASUREMENT)
            ToolCheckCall(describe, TbxMeasurementInfo_SetValueType(outputInfo, TBX_VALUE_TYPE_Z));
        else if (row.kind == TBX_DATA_TYPE_SURFACE)
            ToolCheckCall(describe, TbxToolDataOutputInfo_SetHasIntensity(outputInfo, kTRUE));
    }
}
} // namespace

const kChar* TbxSurfaceHistogram_VName(void)
{
    return "SurfaceHistogram";
}

kStatus TbxSurfaceHistogram_VDescribe(TbxToolInfo info)
{
    // The first checked step that fails ends the body, and what was described before it remains.
    ToolCheck::Guarded([&] {
        ToolCheckCall(describe, TbxToolInfo_SetLabel(info, "Surface Histogram"));
        ToolCheckCall(describe, TbxToolInfo_SetTypeName(info, "SurfaceHistogram"));
        ToolCheckCall(describe, TbxToolInfo_SetInternal(info));
        ToolCheckCall(describe, TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));

        ToolCheckCall(describe, TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
        for (k32s source = 0; source <= 3; ++source)
            ToolCheckCall(describe, TbxToolInfo_AddSourceOption(info, source));
        // Relies on the anchor constants being consecutive from X to Z angle.
        for (k32s component = TBX_ANCHOR_X; component <= TBX_ANCHOR_Z_ANGLE; ++component)
            ToolCheckCall(describe, TbxToolInfo_EnableAnchoring(info, component, kTRUE));

        ThlFlexibleRegionUniformSurfaceHelper_Describe(info, FlexRegCallback); // what it adds stays, whatever fails
        DescribeParams(info);
        DescribeOutputs(info);
    });
    return kOK;
}

kStatus TbxSurfaceHistogram_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    // Outside the handler, so a failure of the base class reaches the caller and the fields below
    // are not touched.
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceHistogramClass* obj = kCast(TbxSurfaceHistogram, tool);

    // Every own field zero; the region state is an object of its own, constructed in place (and destroyed
    // by VRelease).
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0, sizeof(TbxSurfaceHistogramClass) - sizeof(TbxToolClass));
    // Must follow the memset, which would otherwise wipe the constructed state. The zeros matter
    // too: null buffers are created on first use, and a zero x scale tells the output region
    // calculation that no frame has been processed.
    new (&obj->regionInOut) ThlFlexibleRegionUniformSurfaceInOut();
    return kOK;
}

kStatus TbxSurfaceHistogram_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    const kChar* const function = "TbxSurfaceHistogram_VNewToolConfigInstanced";

    ToolCheck::Guarded([&] {
        ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(tool, config, FlexRegCallback));
    });
    return kOK;
}

kStatus TbxSurfaceHistogram_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    const kChar* const function = "TbxSurfaceHistogram_VUpdateConfigInstanced";

    ToolCheck::Guarded([&] {
        ToolCheckCall(function,
                       ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(tool, config, FlexRegCallback, 0));
    });
    return kOK;
}

// Copies the settings into the instance, where the frames read them; a parameter changed later
// takes effect at the next start.
kStatus TbxSurfaceHistogram_VStart(TbxTool tool)
{
    const kChar* const function = "TbxSurfaceHistogram_VStart";
    TbxSurfaceHistogramClass* obj = kCast(TbxSurfaceHistogram, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxParams params = TbxToolCfg_Parameters(config);

    ToolCheck::Guarded([&] {
        obj->source = TbxToolCfg_Source(config);
        // If this fails, the two reads below are skipped and bin count and percentile keep their
        // earlier values, zero after VInit.
        ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &obj->regionInOut, FlexRegCallback));
        // A negative number would turn into a huge unsigned one, which the frame's upper limit on
        // bins refuses.
        obj->numBins = (kSize)(k64s)TbxParam_AsInt(TbxParams_Find(params, "NumBins"));
        obj->peakPercentile = TbxParam_AsFloat(TbxParams_Find(params, "PeakPercentile"));
    });
    return kOK;
}

// The working buffers stay allocated here, so a restart can reuse them; VRelease frees them.
kStatus TbxSurfaceHistogram_VStop(TbxTool tool)
{
    (void)tool;
    return kOK;
}

kStatus TbxSurfaceHistogram_VRelease(TbxTool tool)
{
    TbxSurfaceHistogramClass* obj = kCast(TbxSurfaceHistogram, tool);

    const kChar* const function = "TbxSurfaceHistogram_VRelease";

    // Has its own handler so that a failure in the region helper does not keep the steps below
    // from running. It needs the region state, so it comes before the destructor.
    ToolCheck::Guarded(
        [&] { ToolCheckCall(function, ThlFlexibleRegionUniformSurfaceHelper_Release(tool, obj->regionInOut)); });
    // Matches the placement new in VInit: the state was constructed by hand inside the tool's
    // memory, so it is destroyed by hand as well.
    obj->regionInOut.~ThlFlexibleRegionUniformSurfaceInOut();
    // The views first: they show the memory of the item arrays.
    for (kObject* buffer : {&obj->filtered, &obj->intensity, &obj->filteredItems, &obj->intensityItems,
                            &obj->heights, &obj->rawCounts, &obj->counts})
        kDestroyRef(buffer);
    // Last, because the steps above still use the object's fields, and the buffers come from the
    // tool's own allocator.
    return TbxTool_VRelease(tool);
}
