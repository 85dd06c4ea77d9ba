// Tool descriptions: what VDescribe fills. Names of parameters, and of outputs of one kind, are unique
// within a description; a second item of the same name is refused with kERROR_ALREADY_EXISTS.
#include "TbxToolBase.h"

#include <algorithm>
#include <cstring>

using namespace TbxKit;

namespace
{
// Scans the list from the start and compares names exactly, so "Width" and "width" count as
// different. Callers pass a C string that is turned into a std::string here, so they must have
// ruled out null first. ModelOf is applied to the items as they come, so the list has to hold
// items of type ItemModel.
template <class ItemModel>
bool HasName(const std::vector<Ref>& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref& item) { return ModelOf<ItemModel>(item.Get()).name == name; });
}

// Runs a change on a description; kERROR_PARAMETER for a null or foreign handle.
template <class Body>
kStatus Change(TbxToolInfo info, Body&& body)
{
    ToolInfoModel* model = TBX_MODEL(ToolInfoModel, info);

    if (!model)
        return kERROR_PARAMETER;
    return Guard([&] { return body(*model); });
}

// Counterpart of Change for a single parameter: the handle is resolved first, and the body runs
// inside Guard with a reference to the model, so the setters below need no null test of their own.
template <class Body>
kStatus ChangeParam(TbxParamInfo info, Body&& body)
{
    ParamInfoModel* model = TBX_MODEL(ParamInfoModel, info);

    if (!model)
        return kERROR_PARAMETER;
    return Guard([&] { return body(*model); });
}

// Shared end point of the calls that add a parameter, whether they start from a tool description,
// a version or the parameter list itself. Checks, the duplicate test and the reading of the
// default therefore live here and not in the wrappers.
kStatus AddParamTo(TbxParamsInfo params, TbxParamKind kind, const kChar* name, const kChar* label,
                   const void* defaultValue, TbxParamInfo* paramInfo)
{
    ParamsInfoModel* model = TBX_MODEL(ParamsInfoModel, params);

    // Null and empty names are refused before HasName and the assignment below turn the pointer
    // into a string. The kind is checked here because ReadParamValue has no error result to report
    // an unknown one.
    if (!model || !name || !*name || !IsParamKind(kind))
        return kERROR_PARAMETER;

    return Guard([&] {
        if (HasName<ParamInfoModel>(model->params, name))
            return kERROR_ALREADY_EXISTS;

        return AppendItem<ParamInfoModel>(model->params, paramInfo, [&](ParamInfoModel& param) {
            param.name = name;
            // A null label falls back to the name, while an empty label "" is kept as it is.
            param.label = label ? label : name;
            param.kind = kind;
            // The pointer must address the type that belongs to the kind, since nothing at run
            // time can tell what it really points to.
            ReadParamValue(kind, defaultValue, param.defaultValue);
        });
    });
}

// Expects a name already checked for null and empty, as both callers do. The same holds for the
// feature and data output helpers that follow.
kStatus AddMeasurementTo(ToolInfoModel& info, const kChar* name, const kChar* label, kObject* out)
{
    // The test covers measurements alone, so a measurement and a feature may both be called
    // "Width".
    if (HasName<MeasurementInfoModel>(info.measurements, name))
        return kERROR_ALREADY_EXISTS;

    return AppendItem<MeasurementInfoModel>(info.measurements, out, [&](MeasurementInfoModel& measurement) {
        measurement.name = name;
        measurement.label = label ? label : name;
    });
}

kStatus AddFeatureTo(ToolInfoModel& info, const kChar* name, const kChar* label, TbxFeatureType type, kObject* out)
{
    if (HasName<FeatureInfoModel>(info.features, name))
        return kERROR_ALREADY_EXISTS;

    return AppendItem<FeatureInfoModel>(info.features, out, [&](FeatureInfoModel& feature) {
        feature.name = name;
        feature.label = label ? label : name;
        feature.type = type;
    });
}

kStatus AddDataOutputTo(ToolInfoModel& info, TbxDataType type, const kChar* name, const kChar* label, kObject* out)
{
    // All data outputs share one list whatever their data type, so two outputs of different types
    // still cannot have the same name.
    if (HasName<DataOutputInfoModel>(info.dataOutputs, name))
        return kERROR_ALREADY_EXISTS;

    return AppendItem<DataOutputInfoModel>(info.dataOutputs, out, [&](DataOutputInfoModel& output) {
        output.type = type;
        output.name = name;
        output.label = label ? label : name;
    });
}

// A plain range test, which relies on the point and plane types being the first and last values of
// the feature type enumeration.
bool IsFeatureTypeValid(TbxFeatureType type)
{
    return type >= TBX_FEATURE_TYPE_POINT && type <= TBX_FEATURE_TYPE_PLANE;
}
} // namespace

namespace TbxKit
{
// Relies on the kinds being numbered without gaps from int to geometric feature. A kind added
// inside this range passes the test at once and also needs a case in ReadParamValue, or its
// default stays at the cleared value.
bool IsParamKind(TbxParamKind kind)
{
    return kind >= TBX_PARAM_KIND_INT && kind <= TBX_PARAM_KIND_GEOMETRIC_FEATURE;
}

// Maps a feature data type to its feature type by its distance from the point entry: the point
// feature gives 0, the data type one above it gives 1. This needs both enumerations to list the
// features in the same order, with feature types counted from 0. Other data types give -1, which
// callers use as the test for "not a feature".
TbxFeatureType FeatureTypeOf(TbxDataType type)
{
    return (type >= TBX_DATA_TYPE_POINT_FEATURE && type <= TBX_DATA_TYPE_PLANE_FEATURE)
               ? (TbxFeatureType)(type - TBX_DATA_TYPE_POINT_FEATURE)
               : -1;
}

// Reads an untyped default into the member that matches the kind. A null source is allowed and
// gives the kind's own empty value. The source must not point into the value being filled, because
// that is cleared before the source is read.
void ReadParamValue(TbxParamKind kind, const void* source, ParamValue& value)
{
    // Clears members left from an earlier default, so that a region kind with a null source ends
    // up with a freshly constructed region and not the previous one.
    value = ParamValue();

    switch (kind)
    {
    case TBX_PARAM_KIND_INT:
        value.intValue = source ? *(const k32s*)source : 0;
        break;
    // Shares intValue with the int kind but uses -1 when there is no source, so that "none"
    // differs from a valid 0.
    case TBX_PARAM_KIND_GEOMETRIC_FEATURE:
        value.intValue = source ? *(const k32s*)source : -1;
        break;
    case TBX_PARAM_KIND_FLOAT:
        value.floatValue = source ? *(const k64f*)source : 0;
        break;
    case TBX_PARAM_KIND_BOOL:
        // Bools are stored in intValue as exactly 0 or 1; a source of 5, for example, becomes 1.
        value.intValue = (source && *(const kBool*)source) ? 1 : 0;
        break;
    case TBX_PARAM_KIND_STRING:
        // For strings the source is the text itself, not a pointer to a text pointer as the
        // pattern of the other cases might suggest.
        value.text = TextOf((const kChar*)source);
        break;
    case TBX_PARAM_KIND_PROFILE_REGION:
        if (source)
            value.profileRegion = *(const TbxProfileRegion64f*)source;
        break;
    case TBX_PARAM_KIND_SURFACE_REGION:
        if (source)
            value.surfaceRegion = *(const TbxRegion3d64f*)source;
        break;
    case TBX_PARAM_KIND_SURFACE_REGION_2D:
        if (source)
            value.surfaceRegion2d = *(const TbxRegion2d64f*)source;
        break;
    }
}

// Builds a tool description with the two parts other calls rely on: its parameter list and its
// default version. The caller receives the new object through info, and that is written only after
// all parts exist, so a failure leaves it untouched.
kStatus NewToolInfo(TbxToolInfo* info)
{
    kObject created = kNULL;

    if (!info)
        return kERROR_PARAMETER;

    kCheck(Create<ToolInfoModel>(&created, kNULL));
    // Holds the description while the parts are created, so an early return from kCheck below lets
    // go of it and of the parts already attached.
    Ref held(created);
    ToolInfoModel& model = ModelOf<ToolInfoModel>(created);
    kObject params = kNULL;
    kObject version = kNULL;

    kCheck(Create<ParamsInfoModel>(&params, kNULL));
    // The list is handed to the model before the next step that can fail, so it shares the fate of
    // the description from here on.
    model.params.Reset(params);
    kCheck(Create<ToolVersionInfoModel>(&version, kNULL));
    model.defaultVersion.Reset(version);
    // The link back to the description is what lets the calls on a version reach the tool's
    // parameters and measurements.
    ModelOf<ToolVersionInfoModel>(version).owner = created;

    *info = held.Release();
    return kOK;
}
} // namespace TbxKit

kStatus TbxToolInfo_SetLabel(TbxToolInfo info, const kChar* label)
{
    return Change(info, [&](ToolInfoModel& model) {
        model.label = TextOf(label);
        return kOK;
    });
}

kStatus TbxToolInfo_SetTypeName(TbxToolInfo info, const kChar* typeName)
{
    return Change(info, [&](ToolInfoModel& model) {
        model.typeName = TextOf(typeName);
        return kOK;
    });
}

kStatus TbxToolInfo_SetVersionName(TbxToolInfo info, const kChar* versionName)
{
    return Change(info, [&](ToolInfoModel& model) {
        model.versionName = TextOf(versionName);
        return kOK;
    });
}

kStatus TbxToolInfo_EnableAutoVersion(TbxToolInfo info, kBool enable)
{
    return Change(info, [&](ToolInfoModel& model) {
        model.autoVersion = enable != 0;
        return kOK;
    });
}

kStatus TbxToolInfo_SetInternal(TbxToolInfo info)
{
    return Change(info, [&](ToolInfoModel& model) {
        model.internal = true;
        return kOK;
    });
}

kStatus TbxToolInfo_SetMultiRefFrameCompatible(TbxToolInfo info, kBool compatible)
{
    return Change(info, [&](ToolInfoModel& model) {
        model.multiRefFrameCompatible = compatible != 0;
        return kOK;
    });
}

// Replaces the whole list by this one type. Called after TbxToolInfo_AddSourceType it drops the
// types added so far, so set the first type here and add further ones afterwards.
kStatus TbxToolInfo_SetSourceType(TbxToolInfo info, TbxDataType type)
{
    return Change(info, [&](ToolInfoModel& model) {
        model.sourceTypes.assign(1, type);
        return kOK;
    });
}

// Adding a type that is already listed succeeds and changes nothing, unlike a repeated name, which
// is an error.
kStatus TbxToolInfo_AddSourceType(TbxToolInfo info, TbxDataType type)
{
    return Change(info, [&](ToolInfoModel& model) {
        if (std::find(model.sourceTypes.begin(), model.sourceTypes.end(), type) == model.sourceTypes.end())
            model.sourceTypes.push_back(type);
        return kOK;
    });
}

kStatus TbxToolInfo_AddSourceOption(TbxToolInfo info, k32s source)
{
    return Change(info, [&](ToolInfoModel& model) {
        // Options 0 to 5 are accepted; -1 and 6 are refused and leave the list unchanged.
        if (source < 0 || source > 5)
            return kERROR_PARAMETER;
        if (std::find(model.sourceOptions.begin(), model.sourceOptions.end(), source) == model.sourceOptions.end())
            model.sourceOptions.push_back(source);
        return kOK;
    });
}

kStatus TbxToolInfo_EnableAnchoring(TbxToolInfo info, k32s component, kBool enable)
{
    return Change(info, [&](ToolInfoModel& model) {
        // The component is used as an array index below, so it must lie between 0 and
        // TBX_ANCHOR_COMPONENT_COUNT - 1.
        if (component < 0 || component >= TBX_ANCHOR_COMPONENT_COUNT)
            return kERROR_PARAMETER;
        model.anchoring[(size_t)component] = enable != 0;
        return kOK;
    });
}

// Returns the list held by the description; callers in this file use it without releasing it. A
// bad handle gives null, which AddParamTo then turns into kERROR_PARAMETER, so wrappers can pass
// the result on unchecked.
TbxParamsInfo TbxToolInfo_Params(TbxToolInfo info)
{
    ToolInfoModel* model = TBX_MODEL(ToolInfoModel, info);
    return model ? model->params.Get() : kNULL;
}

kStatus TbxToolInfo_AddParam(TbxToolInfo info, TbxParamKind kind, const kChar* name, const kChar* label,
                             const void* defaultValue, TbxParamInfo* paramInfo)
{
    return AddParamTo(TbxToolInfo_Params(info), kind, name, label, defaultValue, paramInfo);
}

// An input is stored as a geometric feature parameter that carries the accepted data type. It
// therefore sits in the same list as ordinary parameters and shares their names: an input "Base"
// is refused if a parameter "Base" exists.
kStatus TbxToolInfo_AddInput(TbxToolInfo info, TbxDataType type, const kChar* name, const kChar* label,
                             TbxParamInfo* paramInfo)
{
    TbxParamInfo added = kNULL;

    // Tested before anything is added, so a type that is not a feature leaves no parameter behind.
    if (FeatureTypeOf(type) < 0)
        return kERROR_PARAMETER;

    kCheck(TbxParamsInfo_AddGeometricFeature(TbxToolInfo_Params(info), name, label, &added));
    kCheck(TbxParamInfo_AddDataType(added, type));

    // The local handle is needed for the second step even when the caller asks for none, and the
    // caller's pointer is set only once both steps have succeeded.
    if (paramInfo)
        *paramInfo = added;
    return kOK;
}

// Passes no label, so the label starts out equal to the name until TbxMeasurementInfo_SetLabel
// changes it.
kStatus TbxToolInfo_AddMeasurement(TbxToolInfo info, const kChar* name, TbxMeasurementInfo* measurementInfo)
{
    return Change(info, [&](ToolInfoModel& model) {
        if (!name || !*name)
            return kERROR_PARAMETER;
        return AddMeasurementTo(model, name, kNULL, measurementInfo);
    });
}

kStatus TbxToolInfo_AddFeature(TbxToolInfo info, const kChar* name, TbxFeatureType type, TbxFeatureInfo* featureInfo)
{
    return Change(info, [&](ToolInfoModel& model) {
        if (!name || !*name || !IsFeatureTypeValid(type))
            return kERROR_PARAMETER;
        return AddFeatureTo(model, name, kNULL, type, featureInfo);
    });
}

// Sorts the output by its data type into one of three lists. What comes back in outInfo is thus a
// measurement, feature or data output handle, and it has to be used with the setters of that same
// kind.
kStatus TbxToolInfo_AddOutput(TbxToolInfo info, TbxDataType type, const kChar* name, const kChar* label,
                              kObject* outInfo)
{
    return Change(info, [&](ToolInfoModel& model) {
        if (!name || !*name || type == TBX_DATA_TYPE_NONE)
            return kERROR_PARAMETER;

        if (type == TBX_DATA_TYPE_MEASUREMENT)
            return AddMeasurementTo(model, name, label, outInfo);
        // Feature data types are stored as features with the converted type, so they share names
        // with those added through TbxToolInfo_AddFeature. What is left after this test becomes a
        // general data output.
        if (FeatureTypeOf(type) >= 0)
            return AddFeatureTo(model, name, label, FeatureTypeOf(type), outInfo);
        return AddDataOutputTo(model, type, name, label, outInfo);
    });
}

kStatus TbxToolInfo_AddDiagnostic(TbxToolInfo info, const kChar* name, k32s kind, k32s flags)
{
    return Change(info, [&](ToolInfoModel& model) {
        if (!name || !*name)
            return kERROR_PARAMETER;
        if (HasName<DiagnosticInfoModel>(model.diagnostics, name))
            return kERROR_ALREADY_EXISTS;

        // Passes null for the new handle, so the caller gets no access to the item and must supply
        // kind and flags in full here.
        return AppendItem<DiagnosticInfoModel>(model.diagnostics, kNULL, [&](DiagnosticInfoModel& diagnostic) {
            diagnostic.name = name;
            diagnostic.kind = kind;
            diagnostic.flags = flags;
        });
    });
}

TbxToolVersionInfo TbxToolInfo_DefaultVersion(TbxToolInfo info)
{
    ToolInfoModel* model = TBX_MODEL(ToolInfoModel, info);
    return model ? model->defaultVersion.Get() : kNULL;
}

// A version has no parameter list of its own here: the call follows owner to the tool. Parameters
// added through the version and through the tool land in one list and can clash by name.
TbxParamsInfo TbxToolVersionInfo_Params(TbxToolVersionInfo version)
{
    ToolVersionInfoModel* model = TBX_MODEL(ToolVersionInfoModel, version);
    return model ? TbxToolInfo_Params(model->owner) : kNULL;
}

kStatus TbxToolVersionInfo_AddMeasurement(TbxToolVersionInfo version, const kChar* name,
                                          TbxMeasurementInfo* measurementInfo)
{
    ToolVersionInfoModel* model = TBX_MODEL(ToolVersionInfoModel, version);
    return model ? TbxToolInfo_AddMeasurement(model->owner, name, measurementInfo) : kERROR_PARAMETER;
}

kStatus TbxParamsInfo_AddParam(TbxParamsInfo params, TbxParamKind kind, const kChar* name, const kChar* label,
                               const void* defaultValue, TbxParamInfo* paramInfo)
{
    return AddParamTo(params, kind, name, label, defaultValue, paramInfo);
}

// Takes the name before the kind, the reverse of TbxParamsInfo_AddParam. With no default given,
// ReadParamValue chooses it: 0 for an int, -1 for a geometric feature.
kStatus TbxParamsInfo_Add(TbxParamsInfo params, const kChar* name, TbxParamKind kind, const kChar* label,
                          TbxParamInfo* paramInfo)
{
    return AddParamTo(params, kind, name, label, kNULL, paramInfo);
}

kStatus TbxParamsInfo_AddInt(TbxParamsInfo params, const kChar* name, const kChar* label, k32s defaultValue,
                             TbxParamInfo* paramInfo)
{
    // The address of the by-value argument is good only during this call, which is enough because
    // ReadParamValue copies the number out. The float and bool variants work the same way.
    return AddParamTo(params, TBX_PARAM_KIND_INT, name, label, &defaultValue, paramInfo);
}

kStatus TbxParamsInfo_AddFloat(TbxParamsInfo params, const kChar* name, const kChar* label, k64f defaultValue,
                               TbxParamInfo* paramInfo)
{
    return AddParamTo(params, TBX_PARAM_KIND_FLOAT, name, label, &defaultValue, paramInfo);
}

kStatus TbxParamsInfo_AddBool(TbxParamsInfo params, const kChar* name, const kChar* label, kBool defaultValue,
                              TbxParamInfo* paramInfo)
{
    return AddParamTo(params, TBX_PARAM_KIND_BOOL, name, label, &defaultValue, paramInfo);
}

kStatus TbxParamsInfo_AddString(TbxParamsInfo params, const kChar* name, const kChar* label,
                                const kChar* defaultValue, TbxParamInfo* paramInfo)
{
    return AddParamTo(params, TBX_PARAM_KIND_STRING, name, label, defaultValue, paramInfo);
}

kStatus TbxParamsInfo_AddSurfaceRegion(TbxParamsInfo params, const kChar* name, const kChar* label,
                                       const TbxRegion3d64f* defaultValue, TbxParamInfo* paramInfo)
{
    return AddParamTo(params, TBX_PARAM_KIND_SURFACE_REGION, name, label, defaultValue, paramInfo);
}

// Takes no default, so the stored value is -1.
kStatus TbxParamsInfo_AddGeometricFeature(TbxParamsInfo params, const kChar* name, const kChar* label,
                                          TbxParamInfo* paramInfo)
{
    return AddParamTo(params, TBX_PARAM_KIND_GEOMETRIC_FEATURE, name, label, kNULL, paramInfo);
}

kSize TbxParamsInfo_Count(TbxParamsInfo params)
{
    ParamsInfoModel* model = TBX_MODEL(ParamsInfoModel, params);
    return model ? model->params.size() : 0;
}

// Indexes follow the order in which parameters were added. An index equal to the count, or a bad
// handle, gives null.
TbxParamInfo TbxParamsInfo_At(TbxParamsInfo params, kSize index)
{
    ParamsInfoModel* model = TBX_MODEL(ParamsInfoModel, params);
    return (model && index < model->params.size()) ? model->params[index].Get() : kNULL;
}

// The text belongs to the parameter, so the pointer must not be freed or used after the parameter
// is gone. A bad handle gives an empty string, never null.
const kChar* TbxParamInfo_Name(TbxParamInfo info)
{
    ParamInfoModel* model = TBX_MODEL(ParamInfoModel, info);
    return model ? model->name.c_str() : "";
}

// Points into the stored label, so a later TbxParamInfo_SetLabel can make an earlier result
// invalid; copy the text if it must last longer.
const kChar* TbxParamInfo_Label(TbxParamInfo info)
{
    ParamInfoModel* model = TBX_MODEL(ParamInfoModel, info);
    return model ? model->label.c_str() : "";
}

TbxParamKind TbxParamInfo_Kind(TbxParamInfo info)
{
    ParamInfoModel* model = TBX_MODEL(ParamInfoModel, info);
    return model ? model->kind : -1;
}

// There is no fallback to the name here, unlike when the parameter is added with a null label.
kStatus TbxParamInfo_SetLabel(TbxParamInfo info, const kChar* label)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.label = TextOf(label);
        return kOK;
    });
}

kStatus TbxParamInfo_SetMinInt(TbxParamInfo info, k32s minimum)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        // The flag records that a limit exists, which keeps a limit of 0 apart from no limit. The
        // other three limit setters follow the same scheme, with separate fields for int and
        // float.
        model.hasMinInt = true;
        model.minInt = minimum;
        return kOK;
    });
}

kStatus TbxParamInfo_SetMaxInt(TbxParamInfo info, k32s maximum)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.hasMaxInt = true;
        model.maxInt = maximum;
        return kOK;
    });
}

kStatus TbxParamInfo_SetMinFloat(TbxParamInfo info, k64f minimum)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.hasMinFloat = true;
        model.minFloat = minimum;
        return kOK;
    });
}

kStatus TbxParamInfo_SetMaxFloat(TbxParamInfo info, k64f maximum)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.hasMaxFloat = true;
        model.maxFloat = maximum;
        return kOK;
    });
}

kStatus TbxParamInfo_SetUnits(TbxParamInfo info, const kChar* units)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.units = TextOf(units);
        return kOK;
    });
}

kStatus TbxParamInfo_SetIsOptional(TbxParamInfo info, kBool optional)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.optional = optional != 0;
        return kOK;
    });
}

kStatus TbxParamInfo_SetConfigOptional(TbxParamInfo info, kBool optional)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.configOptional = optional != 0;
        return kOK;
    });
}

// Options keep the order of the calls, and a repeated value is added again and not merged. To
// replace a set of options, call TbxParamInfo_ClearOptions first.
kStatus TbxParamInfo_AddOptionInt(TbxParamInfo info, k32s value, const kChar* label)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.options.push_back({value, TextOf(label)});
        return kOK;
    });
}

kStatus TbxParamInfo_ClearOptions(TbxParamInfo info)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.options.clear();
        return kOK;
    });
}

kSize TbxParamInfo_OptionCount(TbxParamInfo info)
{
    ParamInfoModel* model = TBX_MODEL(ParamInfoModel, info);
    return model ? model->options.size() : 0;
}

// The 0 returned for a bad handle or index can also be a real option value, so compare the index
// with TbxParamInfo_OptionCount to tell them apart.
k32s TbxParamInfo_OptionValueAt(TbxParamInfo info, kSize index)
{
    ParamInfoModel* model = TBX_MODEL(ParamInfoModel, info);
    return (model && index < model->options.size()) ? model->options[index].value : 0;
}

const kChar* TbxParamInfo_OptionLabelAt(TbxParamInfo info, kSize index)
{
    ParamInfoModel* model = TBX_MODEL(ParamInfoModel, info);
    return (model && index < model->options.size()) ? model->options[index].label.c_str() : "";
}

// The pointer is read according to the kind fixed when the parameter was added: a k64f for a
// float, the characters themselves for a string. Null puts back the kind's empty value, not the
// default given at creation.
kStatus TbxParamInfo_SetDefault(TbxParamInfo info, const void* defaultValue)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        ReadParamValue(model.kind, defaultValue, model.defaultValue);
        return kOK;
    });
}

// Appends to the accepted types, so repeated calls widen the list. TbxToolInfo_AddInput uses this
// to tie an input to its feature type.
kStatus TbxParamInfo_AddDataType(TbxParamInfo info, TbxDataType type)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.dataTypes.push_back(type);
        return kOK;
    });
}

kStatus TbxParamInfo_EnableSurfaceRegionZAngle(TbxParamInfo info, kBool enable)
{
    return ChangeParam(info, [&](ParamInfoModel& model) {
        model.zAngleEnabled = enable != 0;
        return kOK;
    });
}

kStatus TbxMeasurementInfo_SetLabel(TbxMeasurementInfo info, const kChar* label)
{
    MeasurementInfoModel* model = TBX_MODEL(MeasurementInfoModel, info);

    if (!model)
        return kERROR_PARAMETER;
    return Guard([&] {
        model->label = TextOf(label);
        return kOK;
    });
}

kStatus TbxMeasurementInfo_SetValueType(TbxMeasurementInfo info, TbxValueType type)
{
    MeasurementInfoModel* model = TBX_MODEL(MeasurementInfoModel, info);

    if (!model)
        return kERROR_PARAMETER;
    model->valueType = type;
    return kOK;
}

kStatus TbxFeatureInfo_SetLabel(TbxFeatureInfo info, const kChar* label)
{
    FeatureInfoModel* model = TBX_MODEL(FeatureInfoModel, info);

    if (!model)
        return kERROR_PARAMETER;
    return Guard([&] {
        model->label = TextOf(label);
        return kOK;
    });
}

// Applies to general data outputs. A measurement or feature handle obtained from
// TbxToolInfo_AddOutput belongs to another model type and is refused.
kStatus TbxToolDataOutputInfo_SetHasIntensity(TbxToolDataOutputInfo info, kBool hasIntensity)
{
    DataOutputInfoModel* model = TBX_MODEL(DataOutputInfoModel, info);

    if (!model)
        return kERROR_PARAMETER;
    model->hasIntensity = hasIntensity != 0;
    return kOK;
}
