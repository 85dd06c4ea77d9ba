// Tool configurations: made from a description, then changed by the tool's configuration operations
// and by the user through the host.
#include "TbxToolBase.h"

#include <cstring>

using namespace TbxKit;

namespace
{
// Dropping the entry gives up the list's reference and moves later items down: after removing
// index 1 of three, the old index 2 is index 1. A caller removing several should go from the end.
kStatus RemoveItem(std::vector<Ref>& list, kSize index)
{
    if (index >= list.size())
        return kERROR_PARAMETER;

    list.erase(list.begin() + (std::ptrdiff_t)index);
    return kOK;
}

// The handle stays owned by the list; an index past the end gives null instead of an error.
kObject ItemAt(const std::vector<Ref>& list, kSize index)
{
    return index < list.size() ? list[index].Get() : kNULL;
}

// Finds the first entry with exactly this name. The result points into the description and is
// valid only as long as that entry.
template <class InfoModel>
const InfoModel* DescribedItem(const std::vector<Ref>& list, const std::string& name)
{
    for (const Ref& item : list)
    {
        const InfoModel& model = ModelOf<InfoModel>(item.Get());
        if (model.name == name)
            return &model;
    }
    return nullptr;
}

// A configuration can lack a description, so callers must be ready for null.
const ToolInfoModel* DescriptionOf(const ToolCfgModel& config)
{
    return config.info ? &ModelOf<ToolInfoModel>(config.info.Get()) : nullptr;
}

// The type links the item to its description entry and is what lookups compare; the name is the
// text that can be changed.
kStatus AddMeasurementCfg(ToolCfgModel& config, const std::string& type, const std::string& name,
                          TbxValueType valueType, TbxMeasurementCfg* out)
{
    return AppendItem<MeasurementCfgModel>(config.measurements, out, [&](MeasurementCfgModel& measurement) {
        measurement.type = type;
        measurement.name = name;
        measurement.valueType = valueType;
    });
}

kStatus AddFeatureCfg(ToolCfgModel& config, const std::string& type, const std::string& name,
                      TbxFeatureType featureType, TbxFeatureCfg* out)
{
    return AppendItem<FeatureCfgModel>(config.features, out, [&](FeatureCfgModel& feature) {
        feature.type = type;
        feature.name = name;
        feature.featureType = featureType;
    });
}

// Takes the whole description entry, since the data type and the intensity flag come from it as
// well as the type.
kStatus AddDataOutputCfg(ToolCfgModel& config, const DataOutputInfoModel& info, const std::string& name,
                         TbxToolDataOutputCfg* out)
{
    return AppendItem<DataOutputCfgModel>(config.dataOutputs, out, [&](DataOutputCfgModel& output) {
        output.type = info.name;
        output.name = name;
        output.dataType = info.type;
        output.hasIntensity = info.hasIntensity;
    });
}

// Gives the parameter its own copy of the description. Configurations share one tool description,
// so editing a label there would otherwise change it for all of them.
kStatus AddParamCfg(ParamsModel& params, TbxParamInfo info)
{
    const ParamInfoModel& described = ModelOf<ParamInfoModel>(info);
    kObject editable = kNULL;

    kCheck(Create<ParamInfoModel>(&editable, kNULL, described));
    // Keeps the copy owned until the fill step moves it into the parameter; if the item cannot be
    // created, the copy is given back here.
    Ref heldInfo(editable);

    return AppendItem<ParamModel>(params.params, kNULL, [&](ParamModel& param) {
        param.name = described.name;
        param.kind = described.kind;
        // A new parameter starts at the default from its description.
        param.value = described.defaultValue;
        param.editableInfo = std::move(heldInfo);
    });
}

// Resolves the handle once and runs the body under Guard, so that a list or string that cannot
// grow comes back as a status.
template <class Body>
kStatus ChangeConfig(TbxToolCfg config, Body&& body)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);

    if (!model)
        return kERROR_PARAMETER;
    return Guard([&] { return body(*model); });
}

// Runs a change on a parameter of the expected kind.
template <class Body>
kStatus ChangeParam(TbxParam param, TbxParamKind kind, Body&& body)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);

    // The kind has to match exactly: setting a float on an integer parameter is refused, not
    // converted.
    if (!model || model->kind != kind)
        return kERROR_PARAMETER;
    return Guard([&] { return body(*model); });
}
} // namespace

namespace TbxKit
{
// Builds a configuration with one entry for each parameter, measurement, feature and data output
// described. The caller receives it complete or not at all.
kStatus NewToolCfg(TbxToolInfo info, TbxToolCfg* config)
{
    ToolInfoModel* described = TBX_MODEL(ToolInfoModel, info);
    kObject created = kNULL;
    kObject params = kNULL;

    if (!described || !config)
        return kERROR_PARAMETER;

    kCheck(Create<ToolCfgModel>(&created, kNULL));
    // Owns the configuration until Release at the end, so every early return gives it back with
    // whatever was already added.
    Ref held(created);
    ToolCfgModel& model = ModelOf<ToolCfgModel>(created);

    kCheck(Create<ParamsModel>(&params, kNULL));
    model.params.Reset(params);
    // The shared reference keeps the description alive for the add functions, which look types up
    // in it later.
    model.info = Ref::Share(info);
    // Starts with the first source offered, or with 0 when the description offers none.
    model.source = described->sourceOptions.empty() ? 0 : described->sourceOptions.front();

    // A kCheck inside the lambda returns only from the lambda; the outer one passes the failure on
    // to the caller.
    kCheck(Guard([&] {
        // Entries are added in the order of the description, so that order also decides the
        // initial indexes.
        for (const Ref& param : ModelOf<ParamsInfoModel>(described->params.Get()).params)
            kCheck(AddParamCfg(ModelOf<ParamsModel>(params), param.Get()));

        for (const Ref& item : described->measurements)
        {
            const MeasurementInfoModel& measurement = ModelOf<MeasurementInfoModel>(item.Get());
            // The name in the description becomes the type, and its label becomes the item's name.
            kCheck(AddMeasurementCfg(model, measurement.name, measurement.label, measurement.valueType, kNULL));
        }
        for (const Ref& item : described->features)
        {
            const FeatureInfoModel& feature = ModelOf<FeatureInfoModel>(item.Get());
            kCheck(AddFeatureCfg(model, feature.name, feature.label, feature.type, kNULL));
        }
        for (const Ref& item : described->dataOutputs)
        {
            const DataOutputInfoModel& output = ModelOf<DataOutputInfoModel>(item.Get());
            // The whole entry is passed, with its label as the name the user first sees.
            kCheck(AddDataOutputCfg(model, output, output.label, kNULL));
        }
        return kOK;
    }));

    *config = held.Release();
    return kOK;
}
} // namespace TbxKit

// The parameters belong to the configuration, so the handle is borrowed and ends with it.
TbxParams TbxToolCfg_Parameters(TbxToolCfg config)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);
    return model ? model->params.Get() : kNULL;
}

k32s TbxToolCfg_Source(TbxToolCfg config)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);
    return model ? model->source : 0;
}

kStatus TbxToolCfg_SetSource(TbxToolCfg config, k32s source)
{
    return ChangeConfig(config, [&](ToolCfgModel& model) {
        // The accepted range is 0 to 5; any other value leaves the earlier source in place.
        if (source < 0 || source > 5)
            return kERROR_PARAMETER;
        model.source = source;
        return kOK;
    });
}

kSize TbxToolCfg_MeasurementCount(TbxToolCfg config)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);
    return model ? model->measurements.size() : 0;
}

TbxMeasurementCfg TbxToolCfg_MeasurementAt(TbxToolCfg config, kSize index)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);
    return model ? ItemAt(model->measurements, index) : kNULL;
}

// Appends a measurement at the end of the list, which moves the output index of every feature and
// data output up by one.
kStatus TbxToolCfg_AddMeasurement(TbxToolCfg config, const kChar* type, TbxMeasurementCfg* measurement)
{
    return ChangeConfig(config, [&](ToolCfgModel& model) {
        // An empty type is refused like a null one, since the item could not be found by type
        // afterwards.
        if (!type || !*type)
            return kERROR_PARAMETER;

        const ToolInfoModel* info = DescriptionOf(model);
        const MeasurementInfoModel* described = info ? DescribedItem<MeasurementInfoModel>(info->measurements, type) : nullptr;

        // A type missing from the description is still accepted and becomes a plain value. The
        // type also serves as the name; the described label is not used here.
        return AddMeasurementCfg(model, type, type, described ? described->valueType : TBX_VALUE_TYPE_PLAIN,
                                 measurement);
    });
}

// Output indexes found earlier for later measurements, features and data outputs are one too high
// after this and must be looked up again.
kStatus TbxToolCfg_RemoveMeasurement(TbxToolCfg config, kSize index)
{
    return ChangeConfig(config, [&](ToolCfgModel& model) { return RemoveItem(model.measurements, index); });
}

kSize TbxToolCfg_FeatureCount(TbxToolCfg config)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);
    return model ? model->features.size() : 0;
}

TbxFeatureCfg TbxToolCfg_FeatureAt(TbxToolCfg config, kSize index)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);
    return model ? ItemAt(model->features, index) : kNULL;
}

kStatus TbxToolCfg_AddFeature(TbxToolCfg config, const kChar* type, TbxFeatureCfg* feature)
{
    return ChangeConfig(config, [&](ToolCfgModel& model) {
        if (!type || !*type)
            return kERROR_PARAMETER;

        const ToolInfoModel* info = DescriptionOf(model);
        const FeatureInfoModel* described = info ? DescribedItem<FeatureInfoModel>(info->features, type) : nullptr;

        // As with measurements, an unknown type is allowed; it falls back to a point feature.
        return AddFeatureCfg(model, type, type, described ? described->type : TBX_FEATURE_TYPE_POINT, feature);
    });
}

// Measurement indexes are not affected, but later features and all data outputs move down by one.
kStatus TbxToolCfg_RemoveFeature(TbxToolCfg config, kSize index)
{
    return ChangeConfig(config, [&](ToolCfgModel& model) { return RemoveItem(model.features, index); });
}

kSize TbxToolCfg_ToolDataOutputCount(TbxToolCfg config)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);
    return model ? model->dataOutputs.size() : 0;
}

TbxToolDataOutputCfg TbxToolCfg_ToolDataOutputAt(TbxToolCfg config, kSize index)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);
    return model ? ItemAt(model->dataOutputs, index) : kNULL;
}

kStatus TbxToolCfg_AddToolDataOutput(TbxToolCfg config, const kChar* type, TbxToolDataOutputCfg* output)
{
    return ChangeConfig(config, [&](ToolCfgModel& model) {
        if (!type || !*type)
            return kERROR_PARAMETER;

        const ToolInfoModel* info = DescriptionOf(model);
        const DataOutputInfoModel* described = info ? DescribedItem<DataOutputInfoModel>(info->dataOutputs, type) : nullptr;

        // Unlike measurements and features, a data output has no fallback: without its entry the
        // data type would be unknown, so the call fails and adds nothing.
        if (!described)
            return kERROR_NOT_FOUND;
        // The described label becomes the name, just as in a configuration newly made from the
        // description.
        return AddDataOutputCfg(model, *described, described->label, output);
    });
}

kStatus TbxToolCfg_RemoveToolDataOutput(TbxToolCfg config, kSize index)
{
    return ChangeConfig(config, [&](ToolCfgModel& model) { return RemoveItem(model.dataOutputs, index); });
}

// Finds a data output by its output index, the value that TbxTool_DataOutputIndexByType returns.
// With 2 measurements and 1 feature, index 3 is the first data output, 4 the second, and 0 to 2
// give null.
TbxToolDataOutputCfg TbxToolCfg_OutputAt(TbxToolCfg config, k64s outputIndex)
{
    ToolCfgModel* model = TBX_MODEL(ToolCfgModel, config);

    // Compared as signed numbers, so the -1 of a failed lookup is rejected here before the cast
    // below could turn it into a huge index.
    if (!model || outputIndex < (k64s)LayoutOf(*model).FirstDataOutput())
        return kNULL;

    return ItemAt(model->dataOutputs, (kSize)outputIndex - LayoutOf(*model).FirstDataOutput());
}

// Searches in list order for an exact, case-sensitive match. A missing model or a null name ends
// the loop at once and gives null.
TbxParam TbxParams_Find(TbxParams params, const kChar* name)
{
    ParamsModel* model = TBX_MODEL(ParamsModel, params);

    for (kSize i = 0; model && name && i < model->params.size(); ++i)
    {
        if (ModelOf<ParamModel>(model->params[i].Get()).name == name)
            return model->params[i].Get();
    }
    return kNULL;
}

kSize TbxParams_Count(TbxParams params)
{
    ParamsModel* model = TBX_MODEL(ParamsModel, params);
    return model ? model->params.size() : 0;
}

TbxParam TbxParams_At(TbxParams params, kSize index)
{
    ParamsModel* model = TBX_MODEL(ParamsModel, params);
    return model ? ItemAt(model->params, index) : kNULL;
}

// The text belongs to the parameter and must not be freed. Without a model it is empty and never
// null, so it can be printed directly.
const kChar* TbxParam_Name(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return model ? model->name.c_str() : "";
}

TbxParamKind TbxParam_Kind(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return model ? model->kind : -1;
}

// The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. Every other kind reads
// the integer field, which for a boolean holds 0 or 1.
k32s TbxParam_AsInt(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);

    if (!model)
        return 0;
    if (model->kind == TBX_PARAM_KIND_FLOAT)
        return (k32s)model->value.floatValue;
    return model->value.intValue;
}

// Lets a tool read an integer parameter as a float without asking for its kind; the conversion is
// exact for 32-bit integers.
k64f TbxParam_AsFloat(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);

    if (!model)
        return 0;
    if (model->kind == TBX_PARAM_KIND_FLOAT)
        return model->value.floatValue;
    return (k64f)model->value.intValue;
}

// Goes through the integer value, so a float parameter of 0.4 is first cut to 0 and reads as
// false.
kBool TbxParam_AsBool(TbxParam param)
{
    return TbxParam_AsInt(param) != 0 ? kTRUE : kFALSE;
}

// The pointer leads into the stored text and may become invalid when TbxParam_SetString changes
// it, so a caller that needs it longer must copy it.
const kChar* TbxParam_AsString(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return model ? model->value.text.c_str() : "";
}

// Returns a copy, so changes to it need TbxParam_SetSurfaceRegion to take effect. The kind is not
// checked on reading, as it is on writing.
TbxRegion3d64f TbxParam_AsSurfaceRegion(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return model ? model->value.surfaceRegion : TbxRegion3d64f{};
}

TbxRegion2d64f TbxParam_AsSurfaceRegion2d(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return model ? model->value.surfaceRegion2d : TbxRegion2d64f{};
}

TbxProfileRegion64f TbxParam_AsProfileRegion(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return model ? model->value.profileRegion : TbxProfileRegion64f{};
}

kStatus TbxParam_SetInt(TbxParam param, k32s value)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);

    // Two kinds keep their value in the integer field, so the test is written out here instead of
    // using ChangeParam, which accepts a single kind.
    if (!model || (model->kind != TBX_PARAM_KIND_INT && model->kind != TBX_PARAM_KIND_GEOMETRIC_FEATURE))
        return kERROR_PARAMETER;
    model->value.intValue = value;
    return kOK;
}

kStatus TbxParam_SetFloat(TbxParam param, k64f value)
{
    return ChangeParam(param, TBX_PARAM_KIND_FLOAT, [&](ParamModel& model) {
        model.value.floatValue = value;
        return kOK;
    });
}

kStatus TbxParam_SetBool(TbxParam param, kBool value)
{
    return ChangeParam(param, TBX_PARAM_KIND_BOOL, [&](ParamModel& model) {
        // Any non-zero value is stored as 1, so TbxParam_AsInt on a boolean gives only 0 or 1.
        model.value.intValue = value ? 1 : 0;
        return kOK;
    });
}

kStatus TbxParam_SetString(TbxParam param, const kChar* value)
{
    return ChangeParam(param, TBX_PARAM_KIND_STRING, [&](ParamModel& model) {
        // Null is stored as the empty text, not refused as it is for the region setters.
        model.value.text = TextOf(value);
        return kOK;
    });
}

kStatus TbxParam_SetSurfaceRegion(TbxParam param, const TbxRegion3d64f* value)
{
    return ChangeParam(param, TBX_PARAM_KIND_SURFACE_REGION, [&](ParamModel& model) {
        // Tested after the handle and the kind; all three failures give the same status and leave
        // the stored region alone.
        if (!value)
            return kERROR_PARAMETER;
        model.value.surfaceRegion = *value;
        return kOK;
    });
}

kStatus TbxParam_SetSurfaceRegion2d(TbxParam param, const TbxRegion2d64f* value)
{
    return ChangeParam(param, TBX_PARAM_KIND_SURFACE_REGION_2D, [&](ParamModel& model) {
        if (!value)
            return kERROR_PARAMETER;
        model.value.surfaceRegion2d = *value;
        return kOK;
    });
}

kStatus TbxParam_SetProfileRegion(TbxParam param, const TbxProfileRegion64f* value)
{
    return ChangeParam(param, TBX_PARAM_KIND_PROFILE_REGION, [&](ParamModel& model) {
        if (!value)
            return kERROR_PARAMETER;
        model.value.profileRegion = *value;
        return kOK;
    });
}

// Works for every kind and leaves the value untouched, so a parameter marked unused keeps its
// setting for later.
kStatus TbxParam_SetUsed(TbxParam param, kBool used)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);

    if (!model)
        return kERROR_PARAMETER;
    model->used = used != 0;
    return kOK;
}

kBool TbxParam_Used(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return (model && model->used) ? kTRUE : kFALSE;
}

// Gives access to the parameter's own copy of its description; changes made through it do not
// reach the shared tool description or other configurations.
TbxParamInfo TbxParam_EditableInfo(TbxParam param)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return model ? model->editableInfo.Get() : kNULL;
}

// Changes the label in that same copy. The parameter's name is unaffected, so TbxParams_Find still
// finds it.
kStatus TbxParam_SetLabel(TbxParam param, const kChar* label)
{
    ParamModel* model = TBX_MODEL(ParamModel, param);
    return model ? TbxParamInfo_SetLabel(model->editableInfo.Get(), label) : kERROR_PARAMETER;
}

namespace
{
// These templates serve measurements, features and data outputs alike. The model type given by
// each public function decides which kind of handle is accepted.
template <class ItemModel>
kBool EnabledOf(kObject item)
{
    ItemModel* model = Find<ItemModel>(item, __FILE__, __LINE__);
    // A missing item reads as disabled, so callers can skip it without a separate test.
    return (model && model->enabled) ? kTRUE : kFALSE;
}

template <class ItemModel>
kStatus SetEnabledOf(kObject item, kBool enabled)
{
    ItemModel* model = Find<ItemModel>(item, __FILE__, __LINE__);

    if (!model)
        return kERROR_PARAMETER;
    model->enabled = enabled != 0;
    return kOK;
}

// The text is owned by the item; a missing model gives the empty text.
template <class ItemModel>
const kChar* TypeOf(kObject item)
{
    ItemModel* model = Find<ItemModel>(item, __FILE__, __LINE__);
    return model ? model->type.c_str() : "";
}

template <class ItemModel>
const kChar* NameOf(kObject item)
{
    ItemModel* model = Find<ItemModel>(item, __FILE__, __LINE__);
    return model ? model->name.c_str() : "";
}

// Changes the name only. The type stays, so renaming an item does not break lookups by type.
template <class ItemModel>
kStatus SetNameOf(kObject item, const kChar* name)
{
    ItemModel* model = Find<ItemModel>(item, __FILE__, __LINE__);

    if (!model)
        return kERROR_PARAMETER;
    return Guard([&] {
        model->name = TextOf(name);
        return kOK;
    });
}
} // namespace

kBool TbxMeasurementCfg_Enabled(TbxMeasurementCfg measurement)
{
    return EnabledOf<MeasurementCfgModel>(measurement);
}

// A disabled measurement stays in the list, so unlike removal this shifts no output index.
kStatus TbxMeasurementCfg_SetEnabled(TbxMeasurementCfg measurement, kBool enabled)
{
    return SetEnabledOf<MeasurementCfgModel>(measurement, enabled);
}

// This is the text that TbxTool_MeasurementIndexByType compares, not the name the user may have
// changed.
const kChar* TbxMeasurementCfg_Type(TbxMeasurementCfg measurement)
{
    return TypeOf<MeasurementCfgModel>(measurement);
}

const kChar* TbxMeasurementCfg_Name(TbxMeasurementCfg measurement)
{
    return NameOf<MeasurementCfgModel>(measurement);
}

// The new name is copied and is not checked against the names of other measurements.
kStatus TbxMeasurementCfg_SetName(TbxMeasurementCfg measurement, const kChar* name)
{
    return SetNameOf<MeasurementCfgModel>(measurement, name);
}

kBool TbxFeatureCfg_Enabled(TbxFeatureCfg feature)
{
    return EnabledOf<FeatureCfgModel>(feature);
}

kStatus TbxFeatureCfg_SetEnabled(TbxFeatureCfg feature, kBool enabled)
{
    return SetEnabledOf<FeatureCfgModel>(feature, enabled);
}

// Fixed when the item is added; the functions here offer no way to change it.
const kChar* TbxFeatureCfg_Type(TbxFeatureCfg feature)
{
    return TypeOf<FeatureCfgModel>(feature);
}

const kChar* TbxFeatureCfg_Name(TbxFeatureCfg feature)
{
    return NameOf<FeatureCfgModel>(feature);
}

kStatus TbxFeatureCfg_SetName(TbxFeatureCfg feature, const kChar* name)
{
    return SetNameOf<FeatureCfgModel>(feature, name);
}

kBool TbxToolDataOutputCfg_Enabled(TbxToolDataOutputCfg output)
{
    return EnabledOf<DataOutputCfgModel>(output);
}

// The flag is only stored here; leaving out the output of a disabled item is up to whoever reads
// it.
kStatus TbxToolDataOutputCfg_SetEnabled(TbxToolDataOutputCfg output, kBool enabled)
{
    return SetEnabledOf<DataOutputCfgModel>(output, enabled);
}

const kChar* TbxToolDataOutputCfg_Type(TbxToolDataOutputCfg output)
{
    return TypeOf<DataOutputCfgModel>(output);
}

// Starts as the label from the description, and an item may be renamed later.
const kChar* TbxToolDataOutputCfg_Name(TbxToolDataOutputCfg output)
{
    return NameOf<DataOutputCfgModel>(output);
}

kStatus TbxToolDataOutputCfg_SetName(TbxToolDataOutputCfg output, const kChar* name)
{
    return SetNameOf<DataOutputCfgModel>(output, name);
}

// Copied from the description when the output was added, so it can be read without going back to
// the description.
TbxDataType TbxToolDataOutputCfg_DataType(TbxToolDataOutputCfg output)
{
    DataOutputCfgModel* model = TBX_MODEL(DataOutputCfgModel, output);
    return model ? model->dataType : TBX_DATA_TYPE_NONE;
}
