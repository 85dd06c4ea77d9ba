/*
 * Tool configurations: parameter values, the chosen source, and the measurements, features and data
 * outputs of one tool. Handles handed out belong to the configuration. A null parameter (as
 * TbxParams_Find gives for a missing name) reads as zero, an empty text or a zero region.
 */
#ifndef TBX_TOOL_CFG_H
#define TBX_TOOL_CFG_H

#include <Tbx/TbxDef.h>

kBeginHeader()

kExportFx(TbxParams) TbxToolCfg_Parameters(TbxToolCfg config);
/* The chosen source option (0 to 3 an input item, 4 and 5 a pair). */
kExportFx(k32s) TbxToolCfg_Source(TbxToolCfg config);
kExportFx(kStatus) TbxToolCfg_SetSource(TbxToolCfg config, k32s source);

kExportFx(kSize) TbxToolCfg_MeasurementCount(TbxToolCfg config);
kExportFx(TbxMeasurementCfg) TbxToolCfg_MeasurementAt(TbxToolCfg config, kSize index);
/* Appends a measurement of the type (a described measurement name, or a type of the tool's own). */
kExportFx(kStatus) TbxToolCfg_AddMeasurement(TbxToolCfg config, const kChar* type, TbxMeasurementCfg* measurement);
kExportFx(kStatus) TbxToolCfg_RemoveMeasurement(TbxToolCfg config, kSize index);

kExportFx(kSize) TbxToolCfg_FeatureCount(TbxToolCfg config);
kExportFx(TbxFeatureCfg) TbxToolCfg_FeatureAt(TbxToolCfg config, kSize index);
kExportFx(kStatus) TbxToolCfg_AddFeature(TbxToolCfg config, const kChar* type, TbxFeatureCfg* feature);
kExportFx(kStatus) TbxToolCfg_RemoveFeature(TbxToolCfg config, kSize index);

/* Data outputs counted alone (data-output index). */
kExportFx(kSize) TbxToolCfg_ToolDataOutputCount(TbxToolCfg config);
kExportFx(TbxToolDataOutputCfg) TbxToolCfg_ToolDataOutputAt(TbxToolCfg config, kSize index);
/* Appends a data output of a described data-output type; kERROR_NOT_FOUND for a type not described. */
kExportFx(kStatus) TbxToolCfg_AddToolDataOutput(TbxToolCfg config, const kChar* type, TbxToolDataOutputCfg* output);
kExportFx(kStatus) TbxToolCfg_RemoveToolDataOutput(TbxToolCfg config, kSize index);
/* The data output at an output index (measurements, then features, then data outputs); null when that
   index is not a data output. */
kExportFx(TbxToolDataOutputCfg) TbxToolCfg_OutputAt(TbxToolCfg config, k64s outputIndex);

kExportFx(TbxParam) TbxParams_Find(TbxParams params, const kChar* name);
kExportFx(kSize) TbxParams_Count(TbxParams params);
kExportFx(TbxParam) TbxParams_At(TbxParams params, kSize index);

kExportFx(const kChar*) TbxParam_Name(TbxParam param);
kExportFx(TbxParamKind) TbxParam_Kind(TbxParam param);
/* Integer and geometric-feature values; a boolean reads as 0 or 1. */
kExportFx(k32s) TbxParam_AsInt(TbxParam param);
/* Float values; an integer reads converted. */
kExportFx(k64f) TbxParam_AsFloat(TbxParam param);
kExportFx(kBool) TbxParam_AsBool(TbxParam param);
/* The text held by the configuration; valid until the parameter changes. */
kExportFx(const kChar*) TbxParam_AsString(TbxParam param);
kExportFx(TbxRegion3d64f) TbxParam_AsSurfaceRegion(TbxParam param);
kExportFx(TbxRegion2d64f) TbxParam_AsSurfaceRegion2d(TbxParam param);
kExportFx(TbxProfileRegion64f) TbxParam_AsProfileRegion(TbxParam param);
/* Setters store the value as given; kERROR_PARAMETER when the parameter is of another kind. */
kExportFx(kStatus) TbxParam_SetInt(TbxParam param, k32s value);
kExportFx(kStatus) TbxParam_SetFloat(TbxParam param, k64f value);
kExportFx(kStatus) TbxParam_SetBool(TbxParam param, kBool value);
kExportFx(kStatus) TbxParam_SetString(TbxParam param, const kChar* value);
kExportFx(kStatus) TbxParam_SetSurfaceRegion(TbxParam param, const TbxRegion3d64f* value);
kExportFx(kStatus) TbxParam_SetSurfaceRegion2d(TbxParam param, const TbxRegion2d64f* value);
kExportFx(kStatus) TbxParam_SetProfileRegion(TbxParam param, const TbxProfileRegion64f* value);
/* Shown (1) or hidden (0); kept with the configuration. */
kExportFx(kStatus) TbxParam_SetUsed(TbxParam param, kBool used);
kExportFx(kBool) TbxParam_Used(TbxParam param);
/* This configuration's own copy of the parameter's description: its options and label may be changed. */
kExportFx(TbxParamInfo) TbxParam_EditableInfo(TbxParam param);
kExportFx(kStatus) TbxParam_SetLabel(TbxParam param, const kChar* label);

kExportFx(kBool) TbxMeasurementCfg_Enabled(TbxMeasurementCfg measurement);
kExportFx(kStatus) TbxMeasurementCfg_SetEnabled(TbxMeasurementCfg measurement, kBool enabled);
kExportFx(const kChar*) TbxMeasurementCfg_Type(TbxMeasurementCfg measurement);
kExportFx(const kChar*) TbxMeasurementCfg_Name(TbxMeasurementCfg measurement);
kExportFx(kStatus) TbxMeasurementCfg_SetName(TbxMeasurementCfg measurement, const kChar* name);

kExportFx(kBool) TbxFeatureCfg_Enabled(TbxFeatureCfg feature);
kExportFx(kStatus) TbxFeatureCfg_SetEnabled(TbxFeatureCfg feature, kBool enabled);
kExportFx(const kChar*) TbxFeatureCfg_Type(TbxFeatureCfg feature);
kExportFx(const kChar*) TbxFeatureCfg_Name(TbxFeatureCfg feature);
kExportFx(kStatus) TbxFeatureCfg_SetName(TbxFeatureCfg feature, const kChar* name);

kExportFx(kBool) TbxToolDataOutputCfg_Enabled(TbxToolDataOutputCfg output);
kExportFx(kStatus) TbxToolDataOutputCfg_SetEnabled(TbxToolDataOutputCfg output, kBool enabled);
kExportFx(const kChar*) TbxToolDataOutputCfg_Type(TbxToolDataOutputCfg output);
kExportFx(const kChar*) TbxToolDataOutputCfg_Name(TbxToolDataOutputCfg output);
kExportFx(kStatus) TbxToolDataOutputCfg_SetName(TbxToolDataOutputCfg output, const kChar* name);
kExportFx(TbxDataType) TbxToolDataOutputCfg_DataType(TbxToolDataOutputCfg output);

/* Sensor information: the data sources the sensor delivers. */
kExportFx(kSize) TbxSensorInfo_DataSourceCount(TbxSensorInfo info);
/* The data source of that number; null when the sensor has none. */
kExportFx(TbxDataInfo) TbxSensorInfo_DataSource(TbxSensorInfo info, kSize index);
kExportFx(TbxDataType) TbxDataInfo_Type(TbxDataInfo info);
kExportFx(kPoint3d64f) TbxDataInfo_Scale(TbxDataInfo info);
/* The space the data can cover. */
kExportFx(TbxRegion3d64f) TbxDataInfo_Region(TbxDataInfo info);
kExportFx(kBool) TbxDataInfo_HasIntensity(TbxDataInfo info);

kEndHeader()

#endif
