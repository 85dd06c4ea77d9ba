// The save tool's frame: the source's inputs written to the folder, and "Status".
#include "TbxSurfaceDataSave.h"

#include "SurfaceWriters.h"

#include <Basis/Io/kDirectory.h>
#include <TbxHelperLib/ThlFiles.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <cfloat>
#include <cstring>

namespace
{
const kSize maxInputs = 2;

struct SourceInputs
{
    TbxInputItem items[maxInputs] = {kNULL, kNULL};
    kSize count = 0;
};

// A pair source (4: inputs 0 and 1; 5: inputs 2 and 3) gives two inputs, any other source its own; a
// missing input stays in the list as null.
SourceInputs InputsOf(TbxToolInput input, k32s source)
{
    SourceInputs inputs;

    if (source == 4 || source == 5)
    {
        const k32s first = source == 4 ? 0 : 2;
        inputs.items[inputs.count++] = TbxToolInput_Find(input, first);
        inputs.items[inputs.count++] = TbxToolInput_Find(input, first + 1);
    }
    else
        inputs.items[inputs.count++] = TbxToolInput_Find(input, source);
    return inputs;
}

// Names the next file, fills a surface record from the input and writes it. The file is reported saved
// only once the writer succeeded.
kStatus SaveInput(TbxSurfaceDataSaveClass* obj, const kChar* extension, kAlloc allocator)
{
    kCheck(ThlCreateFilename(obj->folderPath, "SurfaceData", extension, obj->fileName, sizeof(obj->fileName)));

    RoSurface surface;
    kStatus status = TbxSurfaceDataSave_CopyInput(&obj->inputData, &surface);
    if (kSuccess(status))
        status = obj->format != 0 ? TbxSurfaceDataSave_WriteSur(obj->fileName, &surface, allocator)
                                  : TbxSurfaceDataSave_WriteSrf(obj->fileName, &surface, allocator);
    if (!kSuccess(status))
    {
        TbxLogf("File not saved: %s", obj->fileName);
        return status;
    }
    return TbxLogf("File saved: %s", obj->fileName);
}

// Saves every input of the list in order; the first failure ends the frame (files written stay).
kStatus SaveInputs(TbxSurfaceDataSaveClass* obj, const SourceInputs& inputs, kAlloc allocator)
{
    const bool conditional = obj->state == TBX_SURFACE_DATA_SAVE_CONDITIONALLY;
    const kChar* const extension = obj->format == 1 ? "sur" : "srf";

    // A pending single save is spent now, whatever the frame's outcome.
    if (obj->state == TBX_SURFACE_DATA_SAVE_ONCE)
        obj->state = TBX_SURFACE_DATA_SAVE_IDLE;

    kCheck(obj->folderStatus);
    if (!kDirectory_Exists(obj->folderPath))
        kCheck(kDirectory_Create(obj->folderPath));

    for (kSize i = 0; i < inputs.count; ++i)
    {
        if (!inputs.items[i])
            return kERROR_PARAMETER;
        kCheck(ThlSetInputData(inputs.items[i], &obj->inputData));
        if (conditional &&
            (obj->inputData.columnCount < obj->minWidth || obj->inputData.rowCount < obj->minLength))
            continue;
        kCheck(SaveInput(obj, extension, allocator));
    }
    return kOK;
}
} // namespace

kStatus TbxSurfaceDataSave_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfaceDataSaveClass* obj = kCast(TbxSurfaceDataSave, tool);
    const SourceInputs inputs = InputsOf(input, obj->source);

    if (obj->state == TBX_SURFACE_DATA_SAVE_IDLE)
    {
        TbxToolOutput_SetResult(output, 0, 0.0, 0);
        return kOK;
    }

    kStatus status = SaveInputs(obj, inputs, TbxTool_MessageAlloc(tool));
    if (kSuccess(status))
        status = TbxToolOutput_SetResult(output, 0, (k64f)inputs.count, 0);
    if (!kSuccess(status))
        TbxToolOutput_SetResult(output, 0, -DBL_MAX, 2);
    return kOK;
}

kStatus TbxSurfaceDataSave_CopyInput(const ThlInputData* inputData, RoSurface* surface)
{
    k32u count = 0;
    const kSize rowBytes = (kSize)inputData->columnCount * sizeof(k16s);

    surface->width = inputData->columnCount;
    surface->length = inputData->rowCount;
    surface->scale = inputData->scale;
    surface->offset = inputData->offset;
    kCheck(RoSurface_PointCount(surface->width, surface->length, &count));

    kCheck(kMemAlloc((kSize)count * sizeof(k16s), &surface->heights));
    for (k32u row = 0; row < surface->length; ++row)
    {
        const k16s* heights = TbxSurfaceInput_RangeRowAt(inputData->item, row);
        if (!heights)
            return kERROR_NOT_FOUND;
        memcpy(surface->heights + (kSize)row * inputData->columnCount, heights, rowBytes);
    }

    RvSurfaceMsg msg = TbxInputItem_InputMsg(inputData->item);
    if (msg && RvSurfaceMsg_HasIntensity(msg))
    {
        const k8u* intensity = RvSurfaceMsg_Intensity(msg);
        if (!intensity)
            return kERROR_NOT_FOUND;
        kCheck(kMemAlloc(count, &surface->intensity));
        memcpy(surface->intensity, intensity, count);
    }
    return kOK;
}
