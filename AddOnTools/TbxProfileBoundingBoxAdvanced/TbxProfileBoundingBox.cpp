// The profile bounding box tool's description, configuration and start. The frame is processed in
// TbxProfileBoundingBoxProcess.cpp.
#include "TbxProfileBoundingBox.h"

#include <ProfileDescription.h>
#include <ProfileRegionParams.h>

#include <cstring>

namespace
{
constexpr const kChar* TypeName = "ProfileBoundingBoxAdvanced";
constexpr const kChar* Label = "Profile Bounding Box Advanced";

// VDescribe registers both switches under these names, and VUpdateConfig and VStart find them
// again by the same text, so a name changed in only one place would break the lookup.
constexpr const kChar* UseRegionParam = "UseRegion";
constexpr const kChar* RotatedParam = "Rotated";

TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// The switch starts off. kCheck returns early if adding fails, so the optional flag is set only on
// a parameter that was really added.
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
    kCheck(DescribeProfileTool(info, Label, TypeName, kTRUE, {0, 1, 4}));

    kCheck(AddOptionalBool(info, UseRegionParam, "Use Region"));
    // The 1 is the number of regions the tool has; VNewToolConfig, VUpdateConfig and VStart pass
    // the same number and must change with it.
    kCheck(DescribeProfileRegions(info, kNULL, 1));
    kCheck(AddOptionalBool(info, RotatedParam, "Rotated"));

    kCheck(DescribeProfileMeasurements(info, {{"X", "X", TBX_VALUE_TYPE_X},
                                              {"Z", "Z", TBX_VALUE_TYPE_Z},
                                              {"Width", "Width", TBX_VALUE_TYPE_X},
                                              {"Height", "Height", TBX_VALUE_TYPE_Z},
                                              {"Angle", "Angle", TBX_VALUE_TYPE_ANGLE}}));
    return TbxToolInfo_AddFeature(info, "Center", TBX_FEATURE_TYPE_POINT, kNULL);
}

kStatus TbxProfileBoundingBox_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxProfileBoundingBoxClass* obj = kCast(TbxProfileBoundingBox, tool);
    // The base part was filled by TbxTool_VInit just above, so clearing starts behind it: with a
    // base of 100 bytes and a class of 160, bytes 100 to 159 become zero. This suits plain data
    // only; a member with a constructor would be overwritten.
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
    // Shows one region of one while the switch reads exactly 1, otherwise none of one.
    return ShowProfileRegions(config, TbxParam_AsBool(Param(config, UseRegionParam)) == 1 ? 1 : 0, 1);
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
    // Set before the call below, which takes it as the number of regions in use: 1 with the switch
    // on, 0 with it off.
    obj->regionCount = obj->useRegion ? 1 : 0;
    obj->rotated = TbxParam_AsBool(Param(config, RotatedParam));

    return KeepProfileRegions(config, (kSize)obj->regionCount, &obj->region, 1);
}

// Leaves the instance's fields alone, so the region it kept is still there at the next VStart.
kStatus TbxProfileBoundingBox_VStop(TbxTool)
{
    return kOK;
}
