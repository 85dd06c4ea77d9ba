// The profile ellipse tool's description, configuration and start. The frame is processed in
// TbxProfileEllipseFitProcess.cpp.
#include "TbxProfileEllipseFit.h"

#include <ProfileDescription.h>
#include <ProfileRegionParams.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr const kChar* TypeName = "ProfileEllipseFit";
constexpr const kChar* Label = "Profile Ellipse";

constexpr const kChar* UseRegionParam = "UseRegion";
constexpr const kChar* RegionCountParam = "numRegions";

TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// "UseRegion", then "numRegions" with its options 1 to 16, each option followed by its region.
kStatus DescribeRegions(TbxToolInfo info)
{
    const kBool off = kFALSE;
    const k32s defaultCount = 1;
    TbxParamInfo use = kNULL, count = kNULL;

    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_BOOL, UseRegionParam, "Use Region", &off, &use));
    kCheck(TbxParamInfo_SetIsOptional(use, kTRUE));
    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, RegionCountParam, "Number of Regions", &defaultCount,
                                &count));
    return DescribeProfileRegions(info, count, TBX_PROFILE_ELLIPSE_FIT_MAX_REGIONS);
}
} // namespace

const kChar* TbxProfileEllipseFit_VName(void)
{
    return TypeName;
}

kStatus TbxProfileEllipseFit_VDescribe(TbxToolInfo info)
{
    kCheck(DescribeProfileTool(info, Label, TypeName, kTRUE, {0, 1, 4, 2, 3}));
    kCheck(DescribeRegions(info));
    // Labels only where the tool gives them: the others keep the name.
    kCheck(DescribeProfileMeasurements(info, {{"CenterX", "X", TBX_VALUE_TYPE_X},
                                              {"CenterZ", "Z", TBX_VALUE_TYPE_Z},
                                              {"MajorAxis", kNULL, TBX_VALUE_TYPE_PLAIN},
                                              {"MinorAxis", kNULL, TBX_VALUE_TYPE_PLAIN},
                                              {"StandardDeviation", kNULL, TBX_VALUE_TYPE_PLAIN},
                                              {"Angle", kNULL, TBX_VALUE_TYPE_ANGLE}}));
    return TbxToolInfo_AddFeature(info, "Center", TBX_FEATURE_TYPE_POINT, kNULL);
}

kStatus TbxProfileEllipseFit_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxProfileEllipseFitClass* obj = kCast(TbxProfileEllipseFit, tool);
    std::memset((kByte*)obj + sizeof(TbxToolClass), 0, sizeof(TbxProfileEllipseFitClass) - sizeof(TbxToolClass));
    return kOK;
}

kStatus TbxProfileEllipseFit_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

kStatus TbxProfileEllipseFit_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    return SetDefaultProfileRegions(TbxToolEnv_SensorInfo(env), config, TBX_PROFILE_ELLIPSE_FIT_MAX_REGIONS);
}

kStatus TbxProfileEllipseFit_VNewMeasurementConfig(const TbxToolEnv*, TbxToolCfg, TbxMeasurementCfg)
{
    return kOK;
}

// "numRegions" is shown while the regions are used, region i while they are and i is within the count.
kStatus TbxProfileEllipseFit_VUpdateConfig(const TbxToolEnv*, TbxToolCfg config)
{
    kBool use = TbxParam_AsBool(Param(config, UseRegionParam));
    k32s count = TbxParam_AsInt(Param(config, RegionCountParam));

    kCheck(TbxParam_SetUsed(Param(config, RegionCountParam), use));
    return ShowProfileRegions(config, use ? count : 0, TBX_PROFILE_ELLIPSE_FIT_MAX_REGIONS);
}

// Copies the configuration into the instance; the regions that drop out are cleared in the configuration and
// kept by the instance, and come back when they are used again (ProfileRegionParams.h).
kStatus TbxProfileEllipseFit_VStart(TbxTool tool)
{
    TbxProfileEllipseFitClass* obj = kCast(TbxProfileEllipseFit, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->source = TbxToolCfg_Source(config);
    // A stored count outside 1..16 is taken at the nearest bound: the tool never reaches past its regions.
    obj->regionCount = TbxParam_AsBool(Param(config, UseRegionParam))
                           ? std::clamp<k64s>(TbxParam_AsInt(Param(config, RegionCountParam)), 1,
                                              TBX_PROFILE_ELLIPSE_FIT_MAX_REGIONS)
                           : 0;
    return KeepProfileRegions(config, (kSize)obj->regionCount, obj->regions, TBX_PROFILE_ELLIPSE_FIT_MAX_REGIONS);
}

kStatus TbxProfileEllipseFit_VStop(TbxTool)
{
    return kOK;
}
