// The spike noise removal tool's description, configuration steps, start, stop and release. The description
// runs inside one handler: a failed step raises, the handler discards it, and VDescribe still returns kOK.
#include "TbxSpikeNoiseRemoval.h"

#include <CheckedCall.h>

#include <cstring>

namespace
{
// Describes the tool to the host from two tables and, at start, copies its configuration into the
// tool object. The tables give parameters and outputs their names, and VStart looks the same names
// up again, so a name must change in both places. VInit clears the fields, VStart fills them, and
// the frame code reads them without going back to the parameters; a changed parameter therefore
// takes effect at the next start.
const kChar* const describe = "TbxSpikeNoiseRemoval_VDescribe";

struct ParamRow
{
    const kChar* name;
    const kChar* label;
    bool bounded; // a minimum of 0
};

const ParamRow params[] = {
    {"SmoothX", "Smooth X", true},
    {"SmoothY", "Smooth Y", true},
    {"HeightThresh", "Height Threshold", false}, // a negative threshold is accepted
};

struct SurfaceRow
{
    const kChar* name;
    const kChar* label;
    kBool hasIntensity;
};

// The row order sets the order of the outputs: the surfaces take indices 1 to 3 after the
// processing time.
const SurfaceRow surfaces[] = {
    {"SmoothedSurface", "Smoothed Surface", kTRUE},
    {"DifferenceSurface", "Difference Surface", kFALSE},
    {"FilteredSurface", "Filtered Surface", kTRUE},
};

// One default for all three parameters, in the millimetres set as their unit.
constexpr k64f defaultParam = 20.0;

void DescribeParams(TbxToolInfo info)
{
    TbxParamsInfo paramsInfo = TbxToolInfo_Params(info);

    for (const ParamRow& row : params)
    {
        TbxParamInfo param = kNULL;

        ToolCheckCall(describe, TbxParamsInfo_AddFloat(paramsInfo, row.name, row.label, defaultParam, &param));
        ToolCheckCall(describe, TbxParamInfo_SetIsOptional(param, kTRUE));
        // Without a minimum the height threshold may go below zero. At -0.5 mm a point is kept
        // only if it lies at least 0.5 mm below the smoothed surface.
        if (row.bounded)
            ToolCheckCall(describe, TbxParamInfo_SetMinFloat(param, 0.0));
        ToolCheckCall(describe, TbxParamInfo_SetUnits(param, "mm"));
    }
}

void DescribeOutputs(TbxToolInfo info)
{
    kObject outputInfo = kNULL;

    // The time has to be added first, because the frame code writes it to output 0 by a fixed
    // index.
    ToolCheckCall(describe,
                  TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "ProcessingTime", "Processing Time",
                                        &outputInfo));
    for (const SurfaceRow& row : surfaces)
    {
        ToolCheckCall(describe, TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_SURFACE, row.name, row.label, &outputInfo));
        // outputInfo is overwritten by each add, so the flag must be set before the next row is
        // added.
        if (row.hasIntensity)
            ToolCheckCall(describe, TbxToolDataOutputInfo_SetHasIntensity(outputInfo, kTRUE));
    }
}
} // namespace

const kChar* TbxSpikeNoiseRemoval_VName(void)
{
    return "SpikeNoiseRemoval";
}

kStatus TbxSpikeNoiseRemoval_VDescribe(TbxToolInfo info)
{
    // The first failing step skips the rest, so the description then holds only what was set
    // before it.
    ToolCheck::Guarded([&] {
        ToolCheckCall(describe, TbxToolInfo_SetLabel(info, "Surface Spike Noise Removal"));
        ToolCheckCall(describe, TbxToolInfo_SetTypeName(info, "SpikeNoiseRemoval"));
        ToolCheckCall(describe, TbxToolInfo_SetInternal(info));
        ToolCheckCall(describe, TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
        ToolCheckCall(describe, TbxToolInfo_EnableAutoVersion(info, kFALSE));
        ToolCheckCall(describe, TbxToolInfo_SetVersionName(info, "1.0"));

        ToolCheckCall(describe, TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
        ToolCheckCall(describe, TbxToolInfo_AddSourceOption(info, 0));

        DescribeParams(info);
        DescribeOutputs(info);
    });
    return kOK;
}

kStatus TbxSpikeNoiseRemoval_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    // The base part is initialised first and its failure returned; the memset below starts just
    // after TbxToolClass and leaves that part alone. This relies on base being the first member
    // and on the tool's own fields being plain numbers.
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSpikeNoiseRemovalClass* obj = kCast(TbxSpikeNoiseRemoval, tool);
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0,
           sizeof(TbxSpikeNoiseRemovalClass) - sizeof(TbxToolClass));
    return kOK;
}

kStatus TbxSpikeNoiseRemoval_VRelease(TbxTool tool)
{
    // The object's own fields are plain numbers and own nothing, so only the base has something to
    // release.
    return TbxTool_VRelease(tool);
}

kStatus TbxSpikeNoiseRemoval_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    (void)tool;
    (void)config;
    return kOK;
}

kStatus TbxSpikeNoiseRemoval_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    (void)tool;
    (void)config;
    return kOK;
}

kStatus TbxSpikeNoiseRemoval_VStart(TbxTool tool)
{
    TbxSpikeNoiseRemovalClass* obj = kCast(TbxSpikeNoiseRemoval, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxParams toolParams = TbxToolCfg_Parameters(config);

    obj->source = TbxToolCfg_Source(config);
    obj->smoothX = TbxParam_AsFloat(TbxParams_Find(toolParams, "SmoothX"));
    obj->smoothY = TbxParam_AsFloat(TbxParams_Find(toolParams, "SmoothY"));
    obj->heightThresh = TbxParam_AsFloat(TbxParams_Find(toolParams, "HeightThresh"));
    // The surface indices are looked up by type name, so the frame code does not depend on the
    // order of the surfaces.
    obj->smoothedIndex = (kSize)TbxTool_DataOutputIndexByType(tool, "SmoothedSurface");
    obj->differenceIndex = (kSize)TbxTool_DataOutputIndexByType(tool, "DifferenceSurface");
    obj->filteredIndex = (kSize)TbxTool_DataOutputIndexByType(tool, "FilteredSurface");
    return kOK;
}

kStatus TbxSpikeNoiseRemoval_VStop(TbxTool tool)
{
    (void)tool;
    return kOK;
}
