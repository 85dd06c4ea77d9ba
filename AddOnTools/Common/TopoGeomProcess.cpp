// A geometry-engine tool's frames: the single-frame step of eight tools, the sequence steps of the sensor
// alignment tool, and what a failed frame writes. VProcess reports no failed frame to the tool kit.
#include "TopoGeomTool.h"

#include <Tbx/TbxApi.h>

using TopoGeomTool::LogEngineMessage;
using TopoGeomTool::RecordOf;

namespace
{
// One frame computed on its own.
kStatus ProcessFrame(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxToolCfg config = TbxTool_Config(tool);
    TbxTopoGeomIO io = RecordOf(tool)->io;

    if (!config || !input || !output || !io || !TbxTopoGeomIO_AnchorEnabled(io))
        return kERROR_PARAMETER;

    kCheck(TbxTopoGeomIO_StartProcessing(io));
    kCheck(TbxTopoGeomIO_CheckInputData(io, config, input, output));
    kCheck(TbxTopoGeomIO_Apply(io));
    kCheck(TbxTopoGeomIO_StopProcessing(io));
    kCheck(TbxTopoGeomIO_OutputMeasurements(io, TBX_TOPO_GEOM_IO_OUTPUT_ALL));
    return LogEngineMessage(io);
}

// The end of a sequence frame: the computation on the last one, an empty surface on the others.
kStatus FinishFrame(TbxTool tool, kBool last)
{
    TbxTopoGeomIO io = RecordOf(tool)->io;

    if (!last)
        return TbxTopoGeomIO_OutputEmptySurface(io);
    kCheck(TbxTopoGeomIO_Apply(io));
    kCheck(TbxTopoGeomIO_SetIsComplate(io, kTRUE));
    kCheck(TbxTopoGeomIO_StopProcessing(io));
    return TbxTopoGeomIO_OutputMeasurements(io, TBX_TOPO_GEOM_IO_OUTPUT_ALL);
}

// Whether the frame index (read first) equals the frame count.
kBool AtFrameCount(TbxTopoGeomIO io)
{
    const k32s index = TbxTopoGeomIO_FrameIndex(io);
    return index == TbxTopoGeomIO_FrameCount(io) ? kTRUE : kFALSE;
}

// A frame of a sequence over the engine's frame count: held at its start while the engine lets no
// computation start, collecting one frame each time until the index equals the count, computed then, and
// the results written again on every frame while complete.
kStatus ProcessSequenceFrame(TbxTopoGeomIO io, TbxTool tool, TbxToolCfg config, TbxToolInput input,
                             TbxToolOutput output)
{
    if (!TbxTopoGeomIO_StartEenabled(io))
    {
        kCheck(TbxTopoGeomIO_SetFrameIndex(io, -1));
        kCheck(TbxTopoGeomIO_CheckInputData(io, config, input, output));
        kCheck(TbxTopoGeomIO_OutputEmptySurface(io));
        kCheck(TbxTopoGeomIO_StartProcessing(io));
        return TbxTopoGeomIO_SetIsComplate(io, kFALSE);
    }
    if (!TbxTopoGeomIO_IsComplate(io))
    {
        if (!AtFrameCount(io))
        {
            kCheck(TbxTopoGeomIO_CheckInputData(io, config, input, output));
            kCheck(TbxTopoGeomIO_StepFrameIndex(io));
            kCheck(TbxTopoGeomIO_SetIsComplate(io, kFALSE));
        }
        return FinishFrame(tool, AtFrameCount(io));
    }
    kCheck(TbxTopoGeomIO_SetToolConfigInfo(io, config, input, output));
    kCheck(TbxTopoGeomIO_OutputMeasurements(io, TBX_TOPO_GEOM_IO_OUTPUT_ALL));
    return LogEngineMessage(io);
}

// A frame of the sensor alignment tool: a sequence step with a multi-frame tree, else one computation
// whenever the engine lets it start.
kStatus ProcessFrames(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxToolCfg config = TbxTool_Config(tool);
    TbxTopoGeomIO io = RecordOf(tool)->io;

    if (!config || !input || !output || !io)
        return kERROR_PARAMETER;

    if (TbxTopoGeomIO_MulitFramsUsed(io) && TbxTopoGeomIO_FrameCount(io) > 1)
        return ProcessSequenceFrame(io, tool, config, input, output);

    if (TbxTopoGeomIO_StartEenabled(io))
    {
        kCheck(TbxTopoGeomIO_StartProcessing(io));
        kCheck(TbxTopoGeomIO_CheckInputData(io, config, input, output));
        return FinishFrame(tool, kTRUE);
    }
    kCheck(TbxTopoGeomIO_SetToolConfigInfo(io, config, input, output));
    return TbxTopoGeomIO_OutputEmptySurface(io);
}

// A failed frame: the engine's message logged and an empty surface written (the alignment tool hands the
// frame over again first, and returns the status when that fails).
kStatus FailFrame(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxTopoGeomIO io = RecordOf(tool)->io;

    if (!io)
        return kOK;
    if (!TOPOGEOM_PLANE)
        LogEngineMessage(io); // a log that fails changes nothing here
    TbxTopoGeomIO_OutputEmptySurface(io);
    if (TOPOGEOM_MULTI_FRAME)
    {
        kCheck(TbxTopoGeomIO_SetToolConfigInfo(io, TbxTool_Config(tool), input, output));
        TbxTopoGeomIO_OutputEmptySurface(io);
    }
    return kOK;
}
} // namespace

kStatus TopoGeomFx(VProcess)(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    if (!RecordOf(tool))
        return kOK;

    kStatus status = TOPOGEOM_MULTI_FRAME ? ProcessFrames(tool, input, output) : ProcessFrame(tool, input, output);
    return kSuccess(status) ? kOK : FailFrame(tool, input, output);
}
