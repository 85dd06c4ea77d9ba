/*
 * Tool descriptions: what a tool class tells the kit in VDescribe. Texts are copied; items are
 * indexed in the order they are added. Handles handed out belong to the description.
 */
#ifndef TBX_TOOL_INFO_H
#define TBX_TOOL_INFO_H

#include <Tbx/TbxDef.h>

kBeginHeader()

kExportFx(kStatus) TbxToolInfo_SetLabel(TbxToolInfo info, const kChar* label);
kExportFx(kStatus) TbxToolInfo_SetTypeName(TbxToolInfo info, const kChar* typeName);
kExportFx(kStatus) TbxToolInfo_SetVersionName(TbxToolInfo info, const kChar* versionName);
kExportFx(kStatus) TbxToolInfo_EnableAutoVersion(TbxToolInfo info, kBool enable);
kExportFx(kStatus) TbxToolInfo_SetInternal(TbxToolInfo info);
kExportFx(kStatus) TbxToolInfo_SetMultiRefFrameCompatible(TbxToolInfo info, kBool compatible);
/* Replaces the accepted source data types by this one; AddSourceType adds another. */
kExportFx(kStatus) TbxToolInfo_SetSourceType(TbxToolInfo info, TbxDataType type);
kExportFx(kStatus) TbxToolInfo_AddSourceType(TbxToolInfo info, TbxDataType type);
/* A data source the user can choose: 0 to 3 an input item, 4 the pair of items 0 and 1, 5 of 2 and 3. */
kExportFx(kStatus) TbxToolInfo_AddSourceOption(TbxToolInfo info, k32s source);
kExportFx(kStatus) TbxToolInfo_EnableAnchoring(TbxToolInfo info, k32s component, kBool enable);

kExportFx(TbxParamsInfo) TbxToolInfo_Params(TbxToolInfo info);
/* As TbxParamsInfo_AddParam on the description's parameters. */
kExportFx(kStatus) TbxToolInfo_AddParam(TbxToolInfo info, TbxParamKind kind, const kChar* name, const kChar* label,
                                        const void* defaultValue, TbxParamInfo* paramInfo);
/* A feature input: a geometric-feature parameter accepting the given feature data type. */
kExportFx(kStatus) TbxToolInfo_AddInput(TbxToolInfo info, TbxDataType type, const kChar* name, const kChar* label,
                                        TbxParamInfo* paramInfo);
/* A measurement; its label starts as its name. */
kExportFx(kStatus) TbxToolInfo_AddMeasurement(TbxToolInfo info, const kChar* name, TbxMeasurementInfo* measurementInfo);
/* A feature of the given feature type; its label starts as its name. */
kExportFx(kStatus) TbxToolInfo_AddFeature(TbxToolInfo info, const kChar* name, TbxFeatureType type,
                                          TbxFeatureInfo* featureInfo);
/*
 * An output of the given data type: 10 adds a measurement (outInfo receives a TbxMeasurementInfo), 513
 * to 516 a feature of type (type - 513) (a TbxFeatureInfo), every other type a data output (a
 * TbxToolDataOutputInfo). outInfo may be null.
 */
kExportFx(kStatus) TbxToolInfo_AddOutput(TbxToolInfo info, TbxDataType type, const kChar* name, const kChar* label,
                                         kObject* outInfo);
kExportFx(kStatus) TbxToolInfo_AddDiagnostic(TbxToolInfo info, const kChar* name, k32s kind, k32s flags);

/* The default version of a versioned description: its parameters and measurements are the description's. */
kExportFx(TbxToolVersionInfo) TbxToolInfo_DefaultVersion(TbxToolInfo info);
kExportFx(TbxParamsInfo) TbxToolVersionInfo_Params(TbxToolVersionInfo version);
kExportFx(kStatus) TbxToolVersionInfo_AddMeasurement(TbxToolVersionInfo version, const kChar* name,
                                                     TbxMeasurementInfo* measurementInfo);

/* Parameters. The default is read through the pointer by kind: k32s (integer, geometric feature),
   k64f (float), kBool (boolean), const kChar* text (string), TbxProfileRegion64f, TbxRegion3d64f,
   TbxRegion2d64f; a null default is zero (an empty text). */
kExportFx(kStatus) TbxParamsInfo_AddParam(TbxParamsInfo params, TbxParamKind kind, const kChar* name,
                                          const kChar* label, const void* defaultValue, TbxParamInfo* paramInfo);
kExportFx(kStatus) TbxParamsInfo_Add(TbxParamsInfo params, const kChar* name, TbxParamKind kind, const kChar* label,
                                     TbxParamInfo* paramInfo);
kExportFx(kStatus) TbxParamsInfo_AddInt(TbxParamsInfo params, const kChar* name, const kChar* label, k32s defaultValue,
                                        TbxParamInfo* paramInfo);
kExportFx(kStatus) TbxParamsInfo_AddFloat(TbxParamsInfo params, const kChar* name, const kChar* label,
                                          k64f defaultValue, TbxParamInfo* paramInfo);
kExportFx(kStatus) TbxParamsInfo_AddBool(TbxParamsInfo params, const kChar* name, const kChar* label,
                                         kBool defaultValue, TbxParamInfo* paramInfo);
kExportFx(kStatus) TbxParamsInfo_AddString(TbxParamsInfo params, const kChar* name, const kChar* label,
                                           const kChar* defaultValue, TbxParamInfo* paramInfo);
kExportFx(kStatus) TbxParamsInfo_AddSurfaceRegion(TbxParamsInfo params, const kChar* name, const kChar* label,
                                                  const TbxRegion3d64f* defaultValue, TbxParamInfo* paramInfo);
/* A geometric-feature parameter (no feature chosen: -1); its accepted types come from AddDataType. */
kExportFx(kStatus) TbxParamsInfo_AddGeometricFeature(TbxParamsInfo params, const kChar* name, const kChar* label,
                                                     TbxParamInfo* paramInfo);
kExportFx(kSize) TbxParamsInfo_Count(TbxParamsInfo params);
kExportFx(TbxParamInfo) TbxParamsInfo_At(TbxParamsInfo params, kSize index);

kExportFx(const kChar*) TbxParamInfo_Name(TbxParamInfo info);
kExportFx(const kChar*) TbxParamInfo_Label(TbxParamInfo info);
kExportFx(TbxParamKind) TbxParamInfo_Kind(TbxParamInfo info);
kExportFx(kStatus) TbxParamInfo_SetLabel(TbxParamInfo info, const kChar* label);
kExportFx(kStatus) TbxParamInfo_SetMinInt(TbxParamInfo info, k32s minimum);
kExportFx(kStatus) TbxParamInfo_SetMaxInt(TbxParamInfo info, k32s maximum);
kExportFx(kStatus) TbxParamInfo_SetMinFloat(TbxParamInfo info, k64f minimum);
kExportFx(kStatus) TbxParamInfo_SetMaxFloat(TbxParamInfo info, k64f maximum);
kExportFx(kStatus) TbxParamInfo_SetUnits(TbxParamInfo info, const kChar* units);
kExportFx(kStatus) TbxParamInfo_SetIsOptional(TbxParamInfo info, kBool optional);
kExportFx(kStatus) TbxParamInfo_SetConfigOptional(TbxParamInfo info, kBool optional);
/* Options of an integer parameter, in the order added. */
kExportFx(kStatus) TbxParamInfo_AddOptionInt(TbxParamInfo info, k32s value, const kChar* label);
kExportFx(kStatus) TbxParamInfo_ClearOptions(TbxParamInfo info);
kExportFx(kSize) TbxParamInfo_OptionCount(TbxParamInfo info);
kExportFx(k32s) TbxParamInfo_OptionValueAt(TbxParamInfo info, kSize index);
kExportFx(const kChar*) TbxParamInfo_OptionLabelAt(TbxParamInfo info, kSize index);
/* Replaces the default; the value is read as for TbxParamsInfo_AddParam. */
kExportFx(kStatus) TbxParamInfo_SetDefault(TbxParamInfo info, const void* defaultValue);
/* A feature data type a geometric-feature parameter accepts (513 point ... 516 plane). */
kExportFx(kStatus) TbxParamInfo_AddDataType(TbxParamInfo info, TbxDataType type);
kExportFx(kStatus) TbxParamInfo_EnableSurfaceRegionZAngle(TbxParamInfo info, kBool enable);

kExportFx(kStatus) TbxMeasurementInfo_SetLabel(TbxMeasurementInfo info, const kChar* label);
kExportFx(kStatus) TbxMeasurementInfo_SetValueType(TbxMeasurementInfo info, TbxValueType type);
kExportFx(kStatus) TbxFeatureInfo_SetLabel(TbxFeatureInfo info, const kChar* label);
kExportFx(kStatus) TbxToolDataOutputInfo_SetHasIntensity(TbxToolDataOutputInfo info, kBool hasIntensity);

kEndHeader()

#endif
