// Frame output: results, renderings, features, data and diagnostics of one frame, laid out from the
// configuration when the frame starts. The host reads what the tool wrote, then destroys the output
// and with it everything the output took over.
#include "TbxToolBase.h"

using namespace TbxKit;

namespace
{
ToolOutputModel* OutputOf(TbxToolOutput output)
{
    return TBX_MODEL(ToolOutputModel, output);
}

// Output indices run through the measurements, then the features, then the data outputs. With 2, 1
// and 1 of them, the measurements are 0 and 1, the feature is 2, the data output is 3 and the
// total is 4.
kSize TotalOf(const ToolOutputModel& output)
{
    return output.measurementCount + output.featureCount + output.dataOutputCount;
}

kStatus AddFeature(ToolOutputModel& output, TbxFeatureType type)
{
    kObject feature = kNULL;

    kCheck(Create<FeatureModel>(&feature, kNULL));
    // held owns the feature until the vector takes it over, so it is not lost if push_back throws.
    Ref held(feature);
    ModelOf<FeatureModel>(feature).type = type;
    output.features.push_back(std::move(held));
    return kOK;
}
} // namespace

namespace TbxKit
{
kStatus NewToolOutput(TbxToolCfg config, TbxToolOutput* output)
{
    ToolCfgModel* cfg = TBX_MODEL(ToolCfgModel, config);
    kObject created = kNULL;

    if (!cfg || !output)
        return kERROR_PARAMETER;

    kCheck(Create<ToolOutputModel>(&created, kNULL));
    // Owns the half-built output, so a failure in any later step releases it and *output is not
    // written.
    Ref held(created);
    ToolOutputModel& model = ModelOf<ToolOutputModel>(created);
    OutputLayout layout = LayoutOf(*cfg);

    kCheck(Guard([&] {
        model.config = Ref::Share(config);
        model.measurementCount = layout.measurements;
        model.featureCount = layout.features;
        model.dataOutputCount = layout.dataOutputs;
        model.results.resize(layout.measurements);
        model.renderings.resize(layout.Total());
        model.data.resize(layout.dataOutputs);
        // Diagnostics are counted from the tool's description, not the configuration, and have an
        // index range of their own. Without a description there are none.
        model.diagnostics.resize(cfg->info ? ModelOf<ToolInfoModel>(cfg->info.Get()).diagnostics.size() : 0);

        // The three loops must keep this order, because TbxToolOutput_IsEnabled looks up the flags
        // by output index.
        for (const Ref& measurement : cfg->measurements)
            model.enabled.push_back(ModelOf<MeasurementCfgModel>(measurement.Get()).enabled);
        for (const Ref& feature : cfg->features)
        {
            model.enabled.push_back(ModelOf<FeatureCfgModel>(feature.Get()).enabled);
            // One feature is made per configured feature, enabled or not, which keeps positions in
            // features equal to the feature index.
            kCheck(AddFeature(model, ModelOf<FeatureCfgModel>(feature.Get()).featureType));
        }
        for (const Ref& dataOutput : cfg->dataOutputs)
            model.enabled.push_back(ModelOf<DataOutputCfgModel>(dataOutput.Get()).enabled);
        return kOK;
    }));

    *output = held.Release();
    return kOK;
}
} // namespace TbxKit

kStatus TbxToolOutput_SetResult(TbxToolOutput output, kSize index, k64f value, k8u decision)
{
    ToolOutputModel* model = OutputOf(output);

    if (!model || index >= model->measurementCount)
        return kERROR_PARAMETER;

    MeasurementSlot& slot = model->results[index];
    slot.written = true;
    slot.value = value;
    slot.decision = decision;
    // Drops a message made earlier by TbxToolOutput_InitMeasurementAt, so the slot holds either a
    // plain value or a message and the last writer wins.
    slot.message.Reset();
    return kOK;
}

kBool TbxToolOutput_IsResultWritten(TbxToolOutput output, kSize index)
{
    ToolOutputModel* model = OutputOf(output);
    return (model && index < model->measurementCount && model->results[index].written) ? kTRUE : kFALSE;
}

kStatus TbxToolOutput_SetRendering(TbxToolOutput output, kSize index, TbxGraphic graphic)
{
    ToolOutputModel* model = OutputOf(output);

    if (!model || index >= TotalOf(*model) || !TBX_MODEL(GraphicModel, graphic))
        return kERROR_PARAMETER;

    // The output takes over the graphic and replaces an earlier one at this index. When the call
    // is refused, the graphic stays with the caller.
    model->renderings[index].Reset(graphic);
    return kOK;
}

TbxFeature TbxToolOutput_FeatureAt(TbxToolOutput output, kSize featureIndex)
{
    ToolOutputModel* model = OutputOf(output);
    return (model && featureIndex < model->features.size()) ? model->features[featureIndex].Get() : kNULL;
}

TbxFeature TbxToolOutput_FeatureAtOutput(TbxToolOutput output, kSize outputIndex)
{
    ToolOutputModel* model = OutputOf(output);

    // Tested before the subtraction below, which would wrap round for a measurement's index. With
    // 2 measurements, output index 2 is feature 0.
    if (!model || outputIndex < model->measurementCount)
        return kNULL;
    return TbxToolOutput_FeatureAt(output, outputIndex - model->measurementCount);
}

kStatus TbxToolOutput_SetData(TbxToolOutput output, kSize index, kObject message)
{
    ToolOutputModel* model = OutputOf(output);
    kSize first = model ? model->measurementCount + model->featureCount : 0;

    if (!model || !message || index < first || index >= TotalOf(*model))
        return kERROR_PARAMETER;

    // The message is given up by the caller even when the output is disabled, so it is destroyed
    // here; after a successful call the caller must not count on it still existing.
    if (!TbxToolOutput_IsEnabled(output, index))
        return kObject_Destroy(message);

    model->data[index - first].Reset(message);
    return kOK;
}

// The index counts diagnostics from 0 and is unrelated to the output indices used by the other
// setters.
kStatus TbxToolOutput_SetDiagnostic(TbxToolOutput output, kSize index, kObject message)
{
    ToolOutputModel* model = OutputOf(output);

    if (!model || !message || index >= model->diagnostics.size())
        return kERROR_PARAMETER;

    model->diagnostics[index].Reset(message);
    return kOK;
}

// An index out of range reads as disabled.
kBool TbxToolOutput_IsEnabled(TbxToolOutput output, kSize index)
{
    ToolOutputModel* model = OutputOf(output);
    return (model && index < model->enabled.size() && model->enabled[index]) ? kTRUE : kFALSE;
}
