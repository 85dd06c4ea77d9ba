// The profile circle tool's description, configuration and start. The frame is processed in
// TbxProfileCircleFitProcess.cpp.
#include "TbxProfileCircleFit.h"

#include <ProfileDescription.h>
#include <ProfileRegionParams.h>

#include <algorithm>
#include <cstring>

namespace
{
// Both the name function and the description use this constant, so the two cannot drift apart.
constexpr const kChar* TypeName = "ProfileCircleFitExt";
constexpr const kChar* Label = "Profile Circle Advanced";

// The same constants describe the parameters and find them again in a configuration; a name
// changed in only one of the two places would no longer be found.
constexpr const kChar* RegionCountParam = "numRegions";
constexpr const kChar* FittingMethodParam = "FittingMethod";
constexpr const kChar* IterateTimesParam = "IterateTimes";
constexpr const kChar* ToleranceParam = "Tolerance";
constexpr const kChar* OutlierPercentageParam = "OutlierPercentage";

struct FittingMethodOption
{
    k32s value;
    const kChar* label;
};
// The order is the one offered to the user, not that of the values: the two least-squares methods
// stand together although RANSAC is 1. The configuration stores the value, so rows may be moved
// but not renumbered.
constexpr FittingMethodOption FittingMethods[] = {
    {0, "Iterative Least Squares"},
    {2, "Iterative Robust Least Squares"},
    {1, "RANSAC"},
};

struct FeatureRow
{
    const kChar* name;
    TbxFeatureType type;
};
constexpr FeatureRow Features[] = {
    {"Center", TBX_FEATURE_TYPE_POINT},
    {"Circle", TBX_FEATURE_TYPE_CIRCLE},
};

// Looks the parameter up by name on each call; no handle is kept between calls.
TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// One region is the default. The option 0 is added here, and the count parameter then goes on to
// the shared region description together with the highest number of regions.
kStatus DescribeRegions(TbxToolInfo info)
{
    const k32s defaultCount = 1;
    TbxParamInfo count = kNULL;

    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, RegionCountParam, "Number of Regions", &defaultCount,
                                &count));
    kCheck(TbxParamInfo_AddOptionInt(count, 0, "0 (Use all Profile)"));
    return DescribeProfileRegions(info, count, TBX_PROFILE_CIRCLE_FIT_MAX_REGIONS);
}

kStatus DescribeFitting(TbxToolInfo info)
{
    TbxParamsInfo params = TbxToolInfo_Params(info);
    TbxParamInfo param = kNULL;
    const k64f tolerance = 0.5;
    const k64f outliers = 0;

    // The default is 2, the robust least-squares method, so a new configuration starts with the
    // outlier share in use and not with the iteration count or the tolerance.
    kCheck(TbxParamsInfo_AddInt(params, FittingMethodParam, "Fitting Method", 2, &param));
    for (const FittingMethodOption& option : FittingMethods)
        kCheck(TbxParamInfo_AddOptionInt(param, option.value, option.label));

    kCheck(TbxParamsInfo_AddInt(params, IterateTimesParam, "Iterate Times", 100, &param));
    kCheck(TbxParamInfo_SetMinInt(param, 1));
    // The iteration count, the tolerance and the outlier share are optional because the update of
    // the configuration switches them on and off with the method.
    kCheck(TbxParamInfo_SetIsOptional(param, kTRUE));

    kCheck(TbxParamsInfo_AddParam(params, TBX_PARAM_KIND_FLOAT, ToleranceParam, "Tolerance", &tolerance, &param));
    kCheck(TbxParamInfo_SetUnits(param, "mm"));
    kCheck(TbxParamInfo_SetMinFloat(param, 0));
    kCheck(TbxParamInfo_SetIsOptional(param, kTRUE));

    kCheck(TbxParamsInfo_AddParam(params, TBX_PARAM_KIND_FLOAT, OutlierPercentageParam, "Outlier Fraction", &outliers,
                                  &param));
    kCheck(TbxParamInfo_SetUnits(param, "%"));
    kCheck(TbxParamInfo_SetMinFloat(param, 0));
    // The share is given in percent, so the range is 0 to 100 and 5 means five in a hundred, not
    // 0.05.
    kCheck(TbxParamInfo_SetMaxFloat(param, 100));
    kCheck(TbxParamInfo_SetIsOptional(param, kTRUE));
    return kOK;
}

kStatus DescribeOutputs(TbxToolInfo info)
{
    // "CenterY" is shown as "Z" and has the Z type: the second coordinate of a profile is its
    // height.
    kCheck(DescribeProfileMeasurements(info, {{"CenterX", "X", TBX_VALUE_TYPE_X},
                                              {"CenterY", "Z", TBX_VALUE_TYPE_Z},
                                              {"Radius", kNULL, TBX_VALUE_TYPE_PLAIN},
                                              {"StandardDeviation", "Standard Deviation", TBX_VALUE_TYPE_PLAIN},
                                              {"Time", kNULL, TBX_VALUE_TYPE_PLAIN}}));
    for (const FeatureRow& row : Features)
        kCheck(TbxToolInfo_AddFeature(info, row.name, row.type, kNULL));
    return kOK;
}
} // namespace

const kChar* TbxProfileCircleFit_VName(void)
{
    return TypeName;
}

kStatus TbxProfileCircleFit_VDescribe(TbxToolInfo info)
{
    // The source options in the order offered: single items first, each followed by its pair.
    kCheck(DescribeProfileTool(info, Label, TypeName, kFALSE, {0, 1, 4, 2, 3, 5}));

    // A step that fails ends the description at once and its status is returned, so the later
    // parameters and outputs are then not added.
    kCheck(DescribeRegions(info));
    kCheck(DescribeFitting(info));
    kCheck(DescribeOutputs(info));
    return kOK;
}

kStatus TbxProfileCircleFit_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxProfileCircleFitClass* obj = kCast(TbxProfileCircleFit, tool);
    // Clears only the bytes behind the base class, which has just been set up and would be
    // destroyed by clearing from the start. This relies on the base being the first member and on
    // the tool's own fields being plain data. The kept regions thus begin as all zero.
    std::memset((kByte*)obj + sizeof(TbxToolClass), 0, sizeof(TbxProfileCircleFitClass) - sizeof(TbxToolClass));
    return kOK;
}

kStatus TbxProfileCircleFit_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

// Works on an instance because the default regions come from its sensor. The highest number of
// regions is passed, not the count currently chosen.
kStatus TbxProfileCircleFit_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    return SetDefaultProfileRegions(TbxTool_SensorInfo(tool), config, TBX_PROFILE_CIRCLE_FIT_MAX_REGIONS);
}

kStatus TbxProfileCircleFit_VNewMeasurementConfig(const TbxToolEnv*, TbxToolCfg, TbxMeasurementCfg)
{
    return kOK;
}

kStatus TbxProfileCircleFit_VUpdateConfig(const TbxToolEnv*, TbxToolCfg config)
{
    kCheck(ShowProfileRegions(config, TbxParam_AsInt(Param(config, RegionCountParam)),
                              TBX_PROFILE_CIRCLE_FIT_MAX_REGIONS));

    // The two least-squares methods take an outlier share; RANSAC (and any other value) an iteration
    // count and a tolerance.
    k32s method = TbxParam_AsInt(Param(config, FittingMethodParam));
    // The flag and its opposite are used below, so one group of parameters is always on and the
    // other off. Method 2 turns on the outlier share alone; method 1 turns on the iteration count
    // and the tolerance.
    kBool fraction = (method == 0 || method == 2);

    kCheck(TbxParam_SetUsed(Param(config, OutlierPercentageParam), fraction));
    kCheck(TbxParam_SetUsed(Param(config, IterateTimesParam), !fraction));
    kCheck(TbxParam_SetUsed(Param(config, ToleranceParam), !fraction));
    return kOK;
}

// Copies the configuration into the instance. A region switched off by a lower count is cleared in the
// configuration but kept by the instance; a region switched on again that the configuration holds as
// all zero gets the instance's region back.
kStatus TbxProfileCircleFit_VStart(TbxTool tool)
{
    TbxProfileCircleFitClass* obj = kCast(TbxProfileCircleFit, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->source = TbxToolCfg_Source(config);
    // A stored count outside 0..16 is taken at the nearest bound: the tool never reaches past its regions.
    obj->regionCount = std::clamp<k64s>(TbxParam_AsInt(Param(config, RegionCountParam)), 0,
                                        TBX_PROFILE_CIRCLE_FIT_MAX_REGIONS);
    // The method's settings are copied whether or not they are in use; the method decides which of
    // them matter.
    obj->fittingMethod = TbxParam_AsInt(Param(config, FittingMethodParam));
    obj->iterateTimes = TbxParam_AsInt(Param(config, IterateTimesParam));
    obj->tolerance = TbxParam_AsFloat(Param(config, ToleranceParam));

    // Needs the count limited above, since a negative one would become a huge number in the cast
    // to an unsigned size. With counts of 2, then 1, then 2 over three starts, the second region
    // is cleared in the configuration by the second start and comes back from the instance in the
    // third.
    kCheck(KeepProfileRegions(config, (kSize)obj->regionCount, obj->regions, TBX_PROFILE_CIRCLE_FIT_MAX_REGIONS));
    obj->outlierPercentage = TbxParam_AsFloat(Param(config, OutlierPercentageParam));
    return kOK;
}

// Nothing is reset here, so the regions kept by the instance are still there for the next start.
kStatus TbxProfileCircleFit_VStop(TbxTool)
{
    return kOK;
}
