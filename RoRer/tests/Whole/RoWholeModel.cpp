/*
 * Construct builds the fake sensor first and the five objects on its handle, and binds their read
 * and write functions only once all five exist. Serve then supplies the text that a later Read
 * takes through those bindings, and Release takes everything down in reverse order. Serve and
 * Objects need a successful Construct before them, because they dereference the sensor and the
 * tool collection.
 */
#include "RoWholeModel.h"

#include <RoRer/Tools/RoTool.h>

namespace
{
void AppendItems(std::vector<kObject>& held, kArrayList list)
{
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        held.push_back(*kArrayList_AtT(list, i, kObject));
}
} // namespace

kStatus RoWholeModel::Construct(kAlloc allocator)
{
    // Lets Construct be called again on a live model: the old objects go before the fake they were
    // built on is replaced.
    Release();
    sensor_ = std::make_unique<RoFakeSensor>(allocator);
    RoSensor sensor = sensor_->Handle();

    kStatus status = RoSetup_Construct(&setup_, sensor, allocator);
    if (kSuccess(status))
        status = ViZovar_Construct(&tools_, sensor, allocator);
    if (kSuccess(status))
        status = RoOutput_Construct(&output_, sensor, allocator);
    if (kSuccess(status))
        status = RoReplay_Construct(&replay_, sensor, allocator);
    if (kSuccess(status))
        status = RoTransform_Construct(&transform_, sensor, allocator);
    // One check covers the whole chain, since after the first failure the later constructors are
    // skipped.
    if (!kSuccess(status))
    {
        Release();
        return status;
    }
    sensor_->Bind("Setup", setup_, RoSetup_ReadConfig, RoSetup_WriteConfig);
    sensor_->BindTools(tools_, ViZovar_Read, ViZovar_Write);
    sensor_->Bind("Output", output_, RoOutput_Read, RoOutput_Write);
    sensor_->Bind("Replay", replay_, RoReplay_Read, RoReplay_Write);
    sensor_->BindTransform(transform_, RoTransform_Read, RoTransform_Write);
    return kOK;
}

void RoWholeModel::Release()
{
    // The objects first: the fake frees the document they read from.
    kDestroyRef(&transform_);
    kDestroyRef(&replay_);
    kDestroyRef(&output_);
    kDestroyRef(&tools_);
    kDestroyRef(&setup_);
    sensor_.reset();
}

void RoWholeModel::Serve(const std::string& text)
{
    sensor_->Config().Load(text);
    sensor_->configValid = kFALSE;
}

std::vector<kObject> RoWholeModel::Objects() const
{
    std::vector<kObject> held = {setup_, tools_, output_, replay_, transform_};
    ViZovarClass* collection = xViZovar_CastRaw(tools_);

    AppendItems(held, collection->tools);
    AppendItems(held, collection->toolOptions);
    // Measurements and feature outputs follow tool by tool, so an unchanged model lists the same
    // handles in the same order.
    for (kSize i = 0; i < kArrayList_Count(collection->tools); ++i)
    {
        RoToolClass* tool = xRoTool_CastRaw(*kArrayList_AtT(collection->tools, i, RoTool));
        AppendItems(held, tool->measurements);
        AppendItems(held, tool->featureOutputs);
    }
    return held;
}
