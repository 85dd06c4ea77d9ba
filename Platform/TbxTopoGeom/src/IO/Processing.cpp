// The engine's frame operations: taking frames and their outputs, computing, writing results, and the
// state of a multi-frame sequence.
#include "Engine.h"

#include <Tbx/TbxApi.h>

#include <cstring>

using namespace TopoGeom;

namespace
{
// Each handle is recorded as its kind or as "null", so a recording shows that an argument was
// missing but not which object was passed.
Args HandedOver(TbxToolCfg config, TbxToolInput input, TbxToolOutput output)
{
    return {KitArg(config, "config"), KitArg(input, "input"), KitArg(output, "output")};
}

// The configuration and output of the frame, kept until the next frame hands over its own.
kStatus TakeConfigAndOutput(EngineModel& model, TbxToolCfg config, TbxToolInput input, TbxToolOutput output)
{
    // All three are checked before either reference is replaced, so a null argument leaves the
    // previous configuration and output in place. The input is checked but not kept.
    if (!config || !input || !output)
        return kERROR_PARAMETER;
    model.config = TbxKit::Ref::Share(config);
    model.output = TbxKit::Ref::Share(output);
    return kOK;
}

// The surface of the configured source (the first item of a pair).
kStatus CopySurface(TbxToolInput input, SurfaceFrame& frame)
{
    TbxInputItem item = TbxToolInput_Selected(input);

    // The data type is tested before the row is read, and a surface whose first row is null counts
    // as not found, so the copies below have a row to start from.
    if (!item || TbxDataInfo_Type(TbxInputItem_Info(item)) != TBX_DATA_TYPE_SURFACE ||
        !TbxSurfaceInput_RangeRowAt(item, 0))
        return kERROR_NOT_FOUND;

    frame.columns = TbxSurfaceInput_ColumnCount(item);
    frame.rows = TbxSurfaceInput_RowCount(item);
    frame.scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    frame.offset = TbxInputItem_Offset(item);
    // Rows are contiguous: the first row starts the whole height map.
    const k16s* heights = TbxSurfaceInput_RangeRowAt(item, 0);
    // The heights are copied, so the frame no longer depends on the input. 4 columns and 3 rows
    // give 12 values, with row r, column c at r * 4 + c, the layout ValidPoints reads.
    frame.heights.assign(heights, heights + frame.columns * frame.rows);
    // Without an intensity row the vector stays empty, which WriteSurface takes to mean that there
    // is none to allocate.
    if (const k8u* intensity = TbxSurfaceInput_IntensityRowAt(item, 0))
        frame.intensity.assign(intensity, intensity + frame.columns * frame.rows);
    return kOK;
}

kStatus NeedOutput(EngineModel& model)
{
    // TakeConfigAndOutput sets the configuration together with the output, so this one test covers
    // both for the two writers below.
    if (model.output)
        return kOK;
    model.error = "No frame output has been handed over";
    return kERROR_STATE;
}

// Writes a surface (null: an empty one) into the first surface data output of the configuration.
kStatus WriteSurface(EngineModel& model, const SurfaceFrame* surface)
{
    TbxToolCfg config = model.config.Get();
    // Data outputs are addressed after the measurements and features: with 3 measurements and 1
    // feature, data output 0 is at index 4.
    const kSize first = TbxToolCfg_MeasurementCount(config) + TbxToolCfg_FeatureCount(config);

    // The loop ends at the first surface output. A configuration without one is no error, and
    // nothing is written.
    for (kSize i = 0; i < TbxToolCfg_ToolDataOutputCount(config); ++i)
    {
        if (TbxToolDataOutputCfg_DataType(TbxToolCfg_ToolDataOutputAt(config, i)) != TBX_DATA_TYPE_SURFACE)
            continue;

        RvSurfaceMsg message = kNULL;
        kCheck(TbxToolOutput_InitSurfaceAt(model.output.Get(), first + i, surface ? surface->columns : 0,
                                           surface ? surface->rows : 0, &message));
        // An empty surface is finished once it is initialised with 0 columns and 0 rows; it gets
        // no heights, offset or scale.
        if (!message || !surface)
            return kOK;
        // The message was initialised with the frame's own columns and rows, so its points array
        // must take exactly heights.size() values in one block.
        std::memcpy(kArray2_Data(RvSurfaceMsg_PointsArray(message, 0)), surface->heights.data(),
                    surface->heights.size() * sizeof(k16s));
        if (!surface->intensity.empty())
        {
            // The intensity array has to be allocated before it can be filled. Its values are
            // single bytes, so the element count is also the byte count.
            kCheck(RvSurfaceMsg_AllocateIntensity(message, kTypeOf(k8u)));
            std::memcpy(kArray2_Data(RvSurfaceMsg_IntensityArray(message, 0)), surface->intensity.data(),
                        surface->intensity.size());
        }
        kCheck(RvSurfaceMsg_SetOffset(message, &surface->offset));
        return RvSurfaceMsg_SetScale(message, &surface->scale);
    }
    return kOK;
}

kStatus WriteMeasurements(EngineModel& model)
{
    TbxToolCfg config = model.config.Get();
    const std::vector<MeasurementItem>& items = model.tree->measurements;

    // j is the place in the configuration and in the output, k the place in the tree and in the
    // results. They are matched by name because the two orders may differ: if measurement 2 has
    // the name of tree item 0, values[0] goes to result 2.
    for (kSize j = 0; j < TbxToolCfg_MeasurementCount(config); ++j)
    {
        TbxMeasurementCfg measurement = TbxToolCfg_MeasurementAt(config, j);
        if (!TbxMeasurementCfg_Enabled(measurement))
            continue;
        for (kSize k = 0; k < items.size(); ++k)
        {
            if (items[k].name != TbxMeasurementCfg_Type(measurement))
                continue;
            // Tested from left to right: no results at all, fewer values than the tree has
            // measurements, or a value left empty, such as the mean height without valid points.
            // Each of these is written as an invalid value with its own decision.
            const bool valid = model.results && k < model.results->values.size() && model.results->values[k];
            kCheck(TbxToolOutput_SetResult(model.output.Get(), j, valid ? *model.results->values[k] : TBX_INVALID_VALUE,
                                           valid ? TBX_DECISION_VALID : TBX_DECISION_INVALID_VALUE));
        }
    }
    return kOK;
}

k64f MinValidPoints(const EngineModel& model)
{
    // The model's values run parallel to the tree's items, so the index of the name also finds the
    // value. A tree without this item gives 0, and Fit then still asks for its own 4 or 3 points.
    for (kSize i = 0; i < model.tree->items.size(); ++i)
        if (model.tree->items[i].name == MinValidPointsItem)
            return model.values[i].number;
    return 0;
}
} // namespace

kStatus TbxTopoGeomIO_StartProcessing(TbxTopoGeomIO io)
{
    return RunOperation(io, "TbxTopoGeomIO_StartProcessing", {}, [](EngineModel& model) {
        kCheck(NeedTree(model));
        model.processing = true;
        return kOK;
    });
}

kStatus TbxTopoGeomIO_StopProcessing(TbxTopoGeomIO io)
{
    return RunOperation(io, "TbxTopoGeomIO_StopProcessing", {}, [](EngineModel& model) {
        // Unlike starting, stopping needs no tree, and it also succeeds when nothing was started.
        model.processing = false;
        return kOK;
    });
}

kStatus TbxTopoGeomIO_CheckInputData(TbxTopoGeomIO io, TbxToolCfg config, TbxToolInput input,
                                     TbxToolOutput output)
{
    return RunOperation(io, "TbxTopoGeomIO_CheckInputData", HandedOver(config, input, output), [&](EngineModel& model) {
        kCheck(NeedTree(model));
        // Taken before the surface is looked at, so that after a failure below an empty surface
        // can still be written to this frame's output.
        kCheck(TakeConfigAndOutput(model, config, input, output));

        const bool sequence = model.frameCount > 1;
        // The old frame goes before the new one is copied. If the copy fails, Apply finds no frame
        // instead of computing from a stale one.
        if (!sequence)
            model.frames.clear();
        else if ((k64s)model.frames.size() >= model.frameCount)
        {
            // With a frame count of 3 the fourth frame is refused until the list is emptied, for
            // instance by setting the frame index to -1.
            model.error = "The sequence holds its " + std::to_string(model.frameCount) + " frames already";
            return kERROR_STATE;
        }

        SurfaceFrame frame;
        if (!kSuccess(CopySurface(input, frame)))
        {
            model.error = "The frame holds no surface of the configured source";
            return kERROR_NOT_FOUND;
        }
        model.frames.push_back(std::move(frame));
        return kOK;
    });
}

kStatus TbxTopoGeomIO_SetToolConfigInfo(TbxTopoGeomIO io, TbxToolCfg config, TbxToolInput input,
                                        TbxToolOutput output)
{
    // Replaces the targets of later writes without collecting a surface, and needs no tree.
    return RunOperation(io, "TbxTopoGeomIO_SetToolConfigInfo", HandedOver(config, input, output),
                        [&](EngineModel& model) { return TakeConfigAndOutput(model, config, input, output); });
}

kStatus TbxTopoGeomIO_Apply(TbxTopoGeomIO io)
{
    return RunOperation(io, "TbxTopoGeomIO_Apply", {}, [](EngineModel& model) {
        kCheck(NeedTree(model));
        Results results;
        kStatus status = Compute(*model.tree, model.frames, MinValidPoints(model), results, model.error);
        // A failed computation also drops the earlier results, so a later output writes invalid
        // values and not those of a previous frame.
        if (kSuccess(status))
            model.results = std::move(results);
        else
            model.results.reset();
        return status;
    });
}

kStatus TbxTopoGeomIO_OutputMeasurements(TbxTopoGeomIO io, k32s parts)
{
    return RunOperation(io, "TbxTopoGeomIO_OutputMeasurements", {std::to_string(parts)}, [&](EngineModel& model) {
        kCheck(NeedTree(model));
        // Unknown bits are refused before anything is written.
        if (parts & ~TBX_TOPO_GEOM_IO_OUTPUT_ALL)
            return kERROR_PARAMETER;
        kCheck(NeedOutput(model));
        if (parts & TBX_TOPO_GEOM_IO_OUTPUT_MEASUREMENTS)
            kCheck(WriteMeasurements(model));
        if (parts & TBX_TOPO_GEOM_IO_OUTPUT_SURFACE)
        {
            // Summary and Alignment compute no surface, and after a failed Apply there are no
            // results; both cases write an empty surface.
            const bool surface = model.results && model.results->surface;
            kCheck(WriteSurface(model, surface ? &*model.results->surface : nullptr));
        }
        return kOK;
    });
}

kStatus TbxTopoGeomIO_OutputEmptySurface(TbxTopoGeomIO io)
{
    return RunOperation(io, "TbxTopoGeomIO_OutputEmptySurface", {}, [](EngineModel& model) {
        kCheck(NeedOutput(model));
        return WriteSurface(model, nullptr);
    });
}

kBool TbxTopoGeomIO_MulitFramsUsed(TbxTopoGeomIO io)
{
    return RunQuery(io, "TbxTopoGeomIO_MulitFramsUsed", {},
                    [](EngineModel& model) { return model.tree && model.frameCount > 1; });
}

k32s TbxTopoGeomIO_FrameCount(TbxTopoGeomIO io)
{
    // Without a tree the answer is 0, although the model's own count starts at 1.
    return RunValue(io, "TbxTopoGeomIO_FrameCount", 0, [](EngineModel& model) { return model.tree ? model.frameCount : 0; });
}

k32s TbxTopoGeomIO_FrameIndex(TbxTopoGeomIO io)
{
    return RunValue(io, "TbxTopoGeomIO_FrameIndex", -1, [](EngineModel& model) { return model.frameIndex; });
}

kStatus TbxTopoGeomIO_SetFrameIndex(TbxTopoGeomIO io, k32s index)
{
    return RunOperation(io, "TbxTopoGeomIO_SetFrameIndex", {std::to_string(index)}, [&](EngineModel& model) {
        kCheck(NeedTree(model));
        // Both ends are allowed: a sequence of 3 takes -1 to 3, where 3 is the index
        // StepFrameIndex gives once all its frames are collected.
        if (index < -1 || index > model.frameCount)
            return kERROR_PARAMETER;
        model.frameIndex = index;
        // -1 starts the sequence over. Other indexes leave the frames and results alone, and the
        // complete flag is not touched in either case.
        if (index == -1)
        {
            model.frames.clear();
            model.results.reset();
        }
        return kOK;
    });
}

kStatus TbxTopoGeomIO_StepFrameIndex(TbxTopoGeomIO io)
{
    return RunOperation(io, "TbxTopoGeomIO_StepFrameIndex", {}, [](EngineModel& model) {
        kCheck(NeedTree(model));
        // The index follows the frames collected, not its previous value: after two frames it is
        // 2, and stepping again without a new frame leaves it at 2.
        model.frameIndex = (k32s)model.frames.size();
        return kOK;
    });
}

kBool TbxTopoGeomIO_StartEenabled(TbxTopoGeomIO io)
{
    return RunQuery(io, "TbxTopoGeomIO_StartEenabled", {}, [](EngineModel& model) { return model.tree != nullptr; });
}

kBool TbxTopoGeomIO_IsComplate(TbxTopoGeomIO io)
{
    return RunQuery(io, "TbxTopoGeomIO_IsComplate", {}, [](EngineModel& model) { return model.complete; });
}

kStatus TbxTopoGeomIO_SetIsComplate(TbxTopoGeomIO io, kBool complete)
{
    return RunOperation(io, "TbxTopoGeomIO_SetIsComplate", {BoolArg(complete)}, [&](EngineModel& model) {
        // The flag is the caller's to set; collecting the last frame does not raise it, and
        // loading a tree clears it.
        model.complete = complete != kFALSE;
        return kOK;
    });
}
