// The profile bounding box tool's description, configuration and start. The frame is processed in
// TbxProfileBoundingBoxProcess.cpp.
#include "TbxProfileBoundingBox.h"

#include <ProfileRegionParams.h>

#include <cstring>

namespace
{
constexpr const kChar* TypeName = "ProfileBoundingBoxAdvanced";
constexpr const kChar* Label = "Profile Bounding Box Advanced";

constexpr const kChar* UseRegionParam = "UseRegion";
constexpr const kChar* RotatedParam = "Rotated";

constexpr k32s SourceOptions[] = {0, 1, 4};

struct MeasurementRow
{
    const kChar* name;
    const kChar* label;
    TbxValueType valueType;
};
constexpr MeasurementRow Measurements[] = {
    {"X", "X", TBX_VALUE_TYPE_X},
    {"Z", "Z", TBX_VALUE_TYPE_Z},
    {"Width", "Width", TBX_VALUE_TYPE_X},
    {"Height", "Height", TBX_VALUE_TYPE_Z},
    {"Angle", "Angle", TBX_VALUE_TYPE_ANGLE},
};

TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

kStatus AddOptionalBool(TbxToolInfo info, const kChar* name, const kChar* label)
{
    const kBool off = kFALSE;
    TbxParamInfo param = kNULL;

    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_BOOL, name, label, &off, &param));
    return TbxParamInfo_SetIsOptional(param, kTRUE);
}
} // namespace

const kChar* TbxProfileBoundingBox_VName(void)
{
    return TypeName;
}

kStatus TbxProfileBoundingBox_VDescribe(TbxToolInfo info)
{
    const TbxProfileRegion64f defaultRegion = {0, 0, 1.0, 1.0};
    kChar region[20];

    kCheck(TbxToolInfo_SetLabel(info, Label));
    kCheck(TbxToolInfo_SetTypeName(info, TypeName));
    kCheck(TbxToolInfo_SetInternal(info));
    kCheck(TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_UNIFORM_PROFILE));
    kCheck(TbxToolInfo_AddSourceType(info, TBX_DATA_TYPE_RAW_PROFILE));
    for (k32s source : SourceOptions)
        kCheck(TbxToolInfo_AddSourceOption(info, source));
    kCheck(TbxToolInfo_EnableAnchoring(info, TBX_ANCHOR_X, kTRUE));
    kCheck(TbxToolInfo_EnableAnchoring(info, TBX_ANCHOR_Z, kTRUE));

    kCheck(AddOptionalBool(info, UseRegionParam, "Use Region"));
    kCheck(ProfileRegionName(1, region));
    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_PROFILE_REGION, region, region, &defaultRegion, kNULL));
    kCheck(AddOptionalBool(info, RotatedParam, "Rotated"));

    for (const MeasurementRow& row : Measurements)
    {
        TbxMeasurementInfo measurement = kNULL;

        kCheck(TbxToolInfo_AddMeasurement(info, row.name, &measurement));
        kCheck(TbxMeasurementInfo_SetLabel(measurement, row.label));
        kCheck(TbxMeasurementInfo_SetValueType(measurement, row.valueType));
    }
    return TbxToolInfo_AddFeature(info, "Center", TBX_FEATURE_TYPE_POINT, kNULL);
}

kStatus TbxProfileBoundingBox_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxProfileBoundingBoxClass* obj = kCast(TbxProfileBoundingBox, tool);
    std::memset((kByte*)obj + sizeof(TbxToolClass), 0, sizeof(TbxProfileBoundingBoxClass) - sizeof(TbxToolClass));
    return kOK;
}

kStatus TbxProfileBoundingBox_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

kStatus TbxProfileBoundingBox_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    return SetDefaultProfileRegions(TbxToolEnv_SensorInfo(env), config, 1);
}

kStatus TbxProfileBoundingBox_VNewMeasurementConfig(const TbxToolEnv*, TbxToolCfg, TbxMeasurementCfg)
{
    return kOK;
}

kStatus TbxProfileBoundingBox_VUpdateConfig(const TbxToolEnv*, TbxToolCfg config)
{
    kChar name[20];

    kCheck(ProfileRegionName(1, name));
    return TbxParam_SetUsed(Param(config, name), TbxParam_AsBool(Param(config, UseRegionParam)) == 1);
}

// Copies the configuration into the instance. While "UseRegion" is off the configured region is cleared
// and the instance keeps its own; when it is on again and the configuration still holds the cleared
// region, the instance's region is written back and stays in use.
kStatus TbxProfileBoundingBox_VStart(TbxTool tool)
{
    TbxProfileBoundingBoxClass* obj = kCast(TbxProfileBoundingBox, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->source = TbxToolCfg_Source(config);
    obj->useRegion = TbxParam_AsBool(Param(config, UseRegionParam));
    obj->regionCount = obj->useRegion ? 1 : 0;
    obj->rotated = TbxParam_AsBool(Param(config, RotatedParam));

    return KeepProfileRegions(config, (kSize)obj->regionCount, &obj->region, 1);
}

kStatus TbxProfileBoundingBox_VStop(TbxTool)
{
    return kOK;
}
