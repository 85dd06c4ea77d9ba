// The messages an output makes for a tool to fill: measurements and data outputs.
#include "TbxToolBase.h"

using namespace TbxKit;

namespace
{
ToolOutputModel* OutputOf(TbxToolOutput output)
{
    return TBX_MODEL(ToolOutputModel, output);
}

// The data output at an output index, when its data type is one the caller can make a message of.
DataOutputCfgModel* DataOutputAt(ToolOutputModel& output, kSize index, bool (*accepts)(TbxDataType))
{
    kSize first = output.measurementCount + output.featureCount;

    if (index < first || index >= first + output.dataOutputCount)
        return nullptr;

    const ToolCfgModel& config = ModelOf<ToolCfgModel>(output.config.Get());
    kSize dataIndex = index - first;
    // The count was fixed when the output was made, while the configuration is shared with its
    // other holders, so its list is checked again before it is indexed.
    if (dataIndex >= config.dataOutputs.size())
        return nullptr;

    DataOutputCfgModel& model = ModelOf<DataOutputCfgModel>(config.dataOutputs[dataIndex].Get());
    // A data output of the wrong type is treated like a missing one, so a tool asking for a
    // profile at a surface's index gets kERROR_PARAMETER.
    return accepts(model.dataType) ? &model : nullptr;
}

// Makes the message of a data output and keeps it in the output, replacing one made before.
template <class Construct>
kStatus InitData(TbxToolOutput output, kSize index, kObject* message, bool (*accepts)(TbxDataType),
                 Construct&& construct)
{
    ToolOutputModel* model = OutputOf(output);
    DataOutputCfgModel* dataOutput = model ? DataOutputAt(*model, index, accepts) : nullptr;
    kObject created = kNULL;

    if (!dataOutput || !message)
        return kERROR_PARAMETER;

    *message = kNULL;
    // A disabled output is no error: the status is kOK and *message stays null, so tools have to
    // test the message as well as the status.
    if (!TbxToolOutput_IsEnabled(output, index))
        return kOK;

    kCheck(construct(*dataOutput, &created));
    // Stored only once construction has succeeded, so a failure keeps the earlier message. The
    // output owns the new one, and the caller just fills it in.
    model->data[index - model->measurementCount - model->featureCount].Reset(created);
    *message = created;
    return kOK;
}

bool IsGeneric(TbxDataType type)
{
    // Generic types are open-ended: each value from the first one upwards is accepted.
    return type >= TBX_DATA_TYPE_GENERIC_FIRST;
}

bool IsProfile(TbxDataType type)
{
    return type == TBX_DATA_TYPE_UNIFORM_PROFILE || type == TBX_DATA_TYPE_RAW_PROFILE;
}

bool IsSurface(TbxDataType type)
{
    return type == TBX_DATA_TYPE_SURFACE || type == TBX_DATA_TYPE_RAW_SURFACE;
}
} // namespace

// Works like InitData, but for measurements: null with kOK when disabled, otherwise a message that
// the output owns.
kStatus TbxToolOutput_InitMeasurementAt(TbxToolOutput output, kSize index, RvMeasureMsg* message)
{
    ToolOutputModel* model = OutputOf(output);
    RvMeasureMsg created = kNULL;

    if (!model || !message || index >= model->measurementCount)
        return kERROR_PARAMETER;

    *message = kNULL;
    if (!TbxToolOutput_IsEnabled(output, index))
        return kOK;

    kCheck(RvMeasureMsg_Construct(&created, kNULL));
    MeasurementSlot& slot = model->results[index];
    // The slot counts as written as soon as the message exists, before the tool has filled it. The
    // slot's own value and decision are left alone, since the result is carried by the message.
    slot.written = true;
    slot.message.Reset(created);
    *message = created;
    return kOK;
}

kStatus TbxToolOutput_InitGenericDataAt(TbxToolOutput output, kSize index, k32s flags, kSize size,
                                        RvGenericMsg* message)
{
    (void)flags;
    return InitData(output, index, message, IsGeneric, [&](const DataOutputCfgModel&, kObject* created) {
        return RvGenericMsg_Construct(created, size, kNULL);
    });
}

kStatus TbxToolOutput_InitProfileAt(TbxToolOutput output, kSize index, kSize count, RvProfileMsg* message)
{
    return InitData(output, index, message, IsProfile, [&](const DataOutputCfgModel& dataOutput, kObject* created) {
        // The point type decides which accessors can read the message later: kPoint16s for the raw
        // profile functions, k16s for the uniform ones.
        kType pointType = dataOutput.dataType == TBX_DATA_TYPE_RAW_PROFILE ? xxkPoint16s_type : xxk16s_type;
        return RvProfileMsg_Construct(created, pointType, 1, count, kNULL);
    });
}

kStatus TbxToolOutput_InitSurfaceAt(TbxToolOutput output, kSize index, kSize width, kSize length,
                                    RvSurfaceMsg* message)
{
    return InitData(output, index, message, IsSurface, [&](const DataOutputCfgModel& dataOutput, kObject* created) {
        // IsSurface lets two types through, so whatever is not raw here is a uniform surface.
        if (dataOutput.dataType == TBX_DATA_TYPE_RAW_SURFACE)
            return RvSurfaceMsg_ConstructUnresampledSimple(created, width, length, kNULL);
        return RvSurfaceMsg_ConstructSimple(created, width, length, kNULL);
    });
}
