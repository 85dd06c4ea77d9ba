// The profile position tool's description, configuration, detector and start. The frame is processed in
// TbxProfilePositionProcess.cpp.
#include "TbxProfilePosition.h"

#include <ProfileDescription.h>
#include <ProfileFeatureSearch.h>

#include <TbxHelperLib/ThlGeometry.h>

#include <cstring>

namespace
{
// Describes the tool to the host, fills a new configuration and readies an instance for its
// frames. The parameter names below tie the steps together: describing registers them, and the
// later callbacks look the parameters up by the same strings. Init constructs the detector, start
// copies the settings into the instance, and release passes the detector to ReleaseFeatureTool.
constexpr const kChar* TypeName = "ProfilePositionAdvanced";
constexpr const kChar* Label = "Profile Position Advanced";

constexpr const kChar* FeatureParam = "Feature";
constexpr const kChar* UseRegionParam = "UseRegion";
constexpr const kChar* RegionParam = "Region";
constexpr const kChar* ResetInvalidParam = "ResetInvalid";

TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// The new parameter is left in *param for further setup, such as the feature options; param must
// not be null, since it is read again here.
kStatus AddOptionalParam(TbxToolInfo info, TbxParamKind kind, const kChar* name, const kChar* label,
                         const void* defaultValue, TbxParamInfo* param)
{
    kCheck(TbxToolInfo_AddParam(info, kind, name, label, defaultValue, param));
    return TbxParamInfo_SetIsOptional(*param, kTRUE);
}

kStatus DescribeParams(TbxToolInfo info)
{
    const k32s defaultFeature = 0;
    const kBool useRegion = kTRUE, resetInvalid = kFALSE;
    const TbxProfileRegion64f defaultRegion = {-3, -3, 6, 6};
    TbxParamInfo param = kNULL;

    // "Feature" has to stay the first parameter added, because the plug-in test looks up its
    // options at index 0.
    kCheck(AddOptionalParam(info, TBX_PARAM_KIND_INT, FeatureParam, "Feature", &defaultFeature, &param));
    kCheck(AddProfileFeatureOptions(param));
    kCheck(AddOptionalParam(info, TBX_PARAM_KIND_BOOL, UseRegionParam, "Use Region", &useRegion, &param));
    kCheck(AddOptionalParam(info, TBX_PARAM_KIND_PROFILE_REGION, RegionParam, "Region", &defaultRegion, &param));
    return AddOptionalParam(info, TBX_PARAM_KIND_BOOL, ResetInvalidParam, "Reset Invalid Measurement to 0",
                            &resetInvalid, &param);
}
} // namespace

const kChar* TbxProfilePosition_VName(void)
{
    return TypeName;
}

kStatus TbxProfilePosition_VDescribe(TbxToolInfo info)
{
    kCheck(DescribeProfileTool(info, Label, TypeName, kTRUE, {0, 1, 2, 3}));
    kCheck(DescribeParams(info));
    // X has to come before Z: the process step writes the point's x to measurement 0 and its z to
    // measurement 1.
    kCheck(DescribeProfileMeasurements(info, {{"X", "X", TBX_VALUE_TYPE_X}, {"Z", "Z", TBX_VALUE_TYPE_Z}}));
    return TbxToolInfo_AddFeature(info, "Point", TBX_FEATURE_TYPE_POINT, kNULL);
}

kStatus TbxProfilePosition_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxProfilePositionClass* obj = kCast(TbxProfilePosition, tool);
    // Clears only what follows the base part, which TbxTool_VInit has just set up. The list of
    // filtered points and the graphics so start as null.
    std::memset((kByte*)obj + sizeof(TbxToolClass), 0, sizeof(TbxProfilePositionClass) - sizeof(TbxToolClass));
    return TelProfileFeature_Construct(&obj->detector, TEL_DETECTOR_PROFILE, alloc);
}

kStatus TbxProfilePosition_VRelease(TbxTool tool)
{
    return ReleaseFeatureTool(tool, &kCast(TbxProfilePosition, tool)->detector);
}

kStatus TbxProfilePosition_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    TbxProfileRegion64f region = {0, 0, 0, 0};

    // Replaces the described default of {-3, -3, 6, 6} by one derived from the sensor's first data
    // source.
    ThlDefaultProfileRegionInit(TbxSensorInfo_DataSource(TbxToolEnv_SensorInfo(env), 0), &region, 0, 0, 0, 0);
    return TbxParam_SetProfileRegion(Param(config, RegionParam), &region);
}

kStatus TbxProfilePosition_VNewMeasurementConfig(const TbxToolEnv*, TbxToolCfg, TbxMeasurementCfg)
{
    return kOK;
}

kStatus TbxProfilePosition_VUpdateConfigInstanced(TbxTool, TbxToolCfg config)
{
    // Changes only the used flag, so the region's values survive switching "UseRegion" off and on.
    return TbxParam_SetUsed(Param(config, RegionParam), TbxParam_AsBool(Param(config, UseRegionParam)));
}

// Copies the configuration into the instance; a region stored by an earlier start stays while "UseRegion" is
// off, unused.
kStatus TbxProfilePosition_VStart(TbxTool tool)
{
    TbxProfilePositionClass* obj = kCast(TbxProfilePosition, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->source = TbxToolCfg_Source(config);
    // Frames read these copies, so a changed parameter takes effect at the next start. Whether a
    // measurement is enabled is read from the configuration in each frame instead.
    obj->featureType = TbxParam_AsInt(Param(config, FeatureParam));
    obj->useRegion = TbxParam_AsBool(Param(config, UseRegionParam));
    if (obj->useRegion)
        obj->region = TbxParam_AsProfileRegion(Param(config, RegionParam));
    obj->resetInvalid = TbxParam_AsBool(Param(config, ResetInvalidParam));
    return kOK;
}

kStatus TbxProfilePosition_VStop(TbxTool)
{
    return kOK;
}
