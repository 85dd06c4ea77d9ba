// The profile dimension tool's description, configuration, detector and start. The frame is processed in
// TbxProfileDimensionProcess.cpp.
#include "TbxProfileDimension.h"

#include <ProfileDescription.h>
#include <ProfileFeatureSearch.h>
#include <ProfileRegionParams.h>

#include <TbxHelperLib/ThlGeometry.h>

#include <cstring>

namespace
{
// Serves both as the name the plug-in reports and as the type name in its description, so the two
// cannot drift apart.
constexpr const kChar* TypeName = "ProfileDimensionAdvanced";
constexpr const kChar* Label = "Profile Dimension Advanced";

// Looks a parameter up by name, so the names used below must match exactly those that
// DescribeRegion adds.
TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// "Feature<n>" with its options, then "Region<n>"; both optional.
kStatus DescribeRegion(TbxToolInfo info, k32s n)
{
    const k32s defaultFeature = 0;
    // A fixed 1 by 1 default, because the description has no sensor to go by.
    // TbxProfileDimension_VNewToolConfig replaces it with a region derived from the sensor's data.
    const TbxProfileRegion64f defaultRegion = {0, 0, 1.0, 1.0};
    kChar name[20], label[20];
    TbxParamInfo param = kNULL;

    kCheck(kStrPrintf(name, sizeof(name), "Feature%d", n));
    kCheck(kStrPrintf(label, sizeof(label), "Feature %d", n));
    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, name, label, &defaultFeature, &param));
    // The handle is used again for the region parameter below, so everything that concerns the
    // feature parameter must be done before that second call overwrites it.
    kCheck(TbxParamInfo_SetIsOptional(param, kTRUE));
    kCheck(AddProfileFeatureOptions(param));

    // Overwrites the feature's name in the same buffer. TbxProfileDimension_VNewToolConfig builds
    // the name with the same helper, while TbxProfileDimension_VStart spells out "Region1" and
    // "Region2"; a change of the pattern must reach both.
    kCheck(ProfileRegionName(n, name));
    kCheck(kStrPrintf(label, sizeof(label), "Region %d", n));
    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_PROFILE_REGION, name, label, &defaultRegion, &param));
    return TbxParamInfo_SetIsOptional(param, kTRUE);
}
} // namespace

const kChar* TbxProfileDimension_VName(void)
{
    return TypeName;
}

kStatus TbxProfileDimension_VDescribe(TbxToolInfo info)
{
    kCheck(DescribeProfileTool(info, Label, TypeName, kTRUE, {0, 1, 2, 3}));
    kCheck(DescribeRegion(info, 1));
    kCheck(DescribeRegion(info, 2));
    kCheck(DescribeProfileMeasurements(info, {{"Width", "Width", TBX_VALUE_TYPE_PLAIN},
                                              {"Height", "Height", TBX_VALUE_TYPE_PLAIN},
                                              {"Distance", "Distance", TBX_VALUE_TYPE_PLAIN},
                                              {"CenterX", "Center X", TBX_VALUE_TYPE_X},
                                              {"CenterZ", "Center Z", TBX_VALUE_TYPE_Z}}));
    return TbxToolInfo_AddFeature(info, "Center", TBX_FEATURE_TYPE_POINT, kNULL);
}

kStatus TbxProfileDimension_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxProfileDimensionClass* obj = kCast(TbxProfileDimension, tool);
    // Clears only the tool's own fields, which follow the base class part; starting at the
    // object's beginning would wipe out what TbxTool_VInit has just set up. It must also come
    // before the detector is constructed, or it would erase the new handle.
    std::memset((kByte*)obj + sizeof(TbxToolClass), 0, sizeof(TbxProfileDimensionClass) - sizeof(TbxToolClass));
    return TelProfileFeature_Construct(&obj->detector, TEL_DETECTOR_PROFILE, alloc);
}

kStatus TbxProfileDimension_VRelease(TbxTool tool)
{
    // Passes the address of the detector that TbxProfileDimension_VInit constructed, so that it is
    // released together with the tool.
    return ReleaseFeatureTool(tool, &kCast(TbxProfileDimension, tool)->detector);
}

// The two regions: the sensor's data region split into two columns, region 1 in the first, region 2 in the
// second.
kStatus TbxProfileDimension_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    TbxDataInfo source = TbxSensorInfo_DataSource(TbxToolEnv_SensorInfo(env), 0);

    for (k32s cell = 0; cell < 2; ++cell)
    {
        TbxProfileRegion64f region = {0, 0, 0, 0};
        kChar name[20];

        // Two columns and one row, with cell as the column: cell 0 gives Region1 and cell 1 gives
        // Region2. Only source 0 decides the size, even when the sensor has more sources.
        ThlDefaultProfileRegionInit(source, &region, 2, 1, cell, 0);
        kCheck(ProfileRegionName(cell + 1, name));
        TbxParam_SetProfileRegion(Param(config, name), &region);
    }
    return kOK;
}

kStatus TbxProfileDimension_VStart(TbxTool tool)
{
    TbxProfileDimensionClass* obj = kCast(TbxProfileDimension, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->source = TbxToolCfg_Source(config);
    // Array index 0 belongs to Feature1 and Region1, index 1 to Feature2 and Region2. Both arrays
    // must keep this pairing, as each feature type applies to the region of the same number.
    obj->featureTypes[0] = TbxParam_AsInt(Param(config, "Feature1"));
    obj->featureTypes[1] = TbxParam_AsInt(Param(config, "Feature2"));
    obj->regions[0] = TbxParam_AsProfileRegion(Param(config, "Region1"));
    obj->regions[1] = TbxParam_AsProfileRegion(Param(config, "Region2"));
    return kOK;
}
