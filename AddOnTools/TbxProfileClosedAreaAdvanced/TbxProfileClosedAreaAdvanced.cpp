// The profile closed area tool's description, configuration and start, and the choice of its frame method.
// The region selection is in ClosedAreaRegion.cpp, the methods in ClosedAreaSector.cpp and ClosedAreaContour.cpp.
#include "TbxProfileClosedAreaAdvanced.h"

#include <initializer_list>

namespace
{
constexpr const kChar* TypeName = "ProfileClosedAreaAdvanced";
constexpr const kChar* Label = "Profile Closed Area Advanced";
constexpr const kChar* VersionName = "Auto1516620621";

// These strings are the keys the configuration is read and written by: the description registers
// them, and the configuration update and the start look them up again. A changed string must
// change for all of these at once, and a configuration stored under the old key no longer matches.
constexpr const kChar* UseRegionParam = "UseRegion";
constexpr const kChar* RegionParam = "Region";
constexpr const kChar* MethodParam = "Method";
constexpr const kChar* CenterModeParam = "CenterMode";
constexpr const kChar* CenterParam = "Center";
constexpr const kChar* UseMaxGapParam = "UseMaxGap";
constexpr const kChar* MaxGapParam = "MaxGap";
constexpr const kChar* MaxGapContourParam = "MaxGapContour";
constexpr const kChar* SampleSpacingParam = "SampleSpacing";

// Both values are positions in the label lists given to AddOptions: "Sector" is entry 0 of the
// method list, "Feature Input" entry 1 of the centre list. Reordering either list without changing
// these would select the wrong behaviour.
constexpr k32s SectorMethod = 0;
constexpr k32s FeatureCentre = 1;

// The result can be null when the configuration lacks the parameter, and callers for which that
// matters test it, as for the region and the sample spacing.
TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// Numbers the labels from 0 in list order, so {"Sector", "Contour"} stores 0 and 1. New labels
// belong at the end, or the numbers in existing configurations change meaning. The parameter also
// becomes optional.
kStatus AddOptions(TbxParamInfo param, std::initializer_list<const kChar*> labels)
{
    k32s value = 0;
    for (const kChar* label : labels)
        kCheck(TbxParamInfo_AddOptionInt(param, value++, label));
    return TbxParamInfo_SetIsOptional(param, kTRUE);
}

// Registers the parameters, the measurement and the diagnostic on the tool's default version. One
// handle, param, is reused: each Add call that receives it overwrites it, so options, units and
// the optional flag must be set before the next parameter is added.
kStatus TbxProfileClosedArea_DescribeVersion(TbxToolInfo info)
{
    TbxToolVersionInfo version = TbxToolInfo_DefaultVersion(info);
    TbxParamsInfo params = TbxToolVersionInfo_Params(version);
    TbxParamInfo param = kNULL;
    TbxMeasurementInfo measurement = kNULL;

    kCheck(TbxParamsInfo_AddBool(params, UseRegionParam, "Use Region", kFALSE, &param));
    kCheck(TbxParamsInfo_Add(params, RegionParam, TBX_PARAM_KIND_PROFILE_REGION, "Region", kNULL));

    kCheck(TbxParamsInfo_AddInt(params, MethodParam, "Method", 0, &param));
    kCheck(AddOptions(param, {"Sector", "Contour"}));
    kCheck(TbxParamsInfo_AddInt(params, CenterModeParam, "Center Selection", 0, &param));
    kCheck(AddOptions(param, {"Bounding Box", "Feature Input"}));

    kCheck(TbxParamsInfo_AddGeometricFeature(params, CenterParam, "Center", &param));
    kCheck(TbxParamInfo_AddDataType(param, TBX_DATA_TYPE_POINT_FEATURE));
    kCheck(TbxParamInfo_SetIsOptional(param, kTRUE));

    // Each method has its own gap limit, so switching between them keeps both values. The start
    // copies just the one that belongs to the chosen method into maxGap.
    kCheck(TbxParamsInfo_AddBool(params, UseMaxGapParam, "Use Max Gap", kFALSE, &param));
    kCheck(TbxParamsInfo_AddFloat(params, MaxGapParam, "Max Gap (Arc Length)", 1.0, &param));
    kCheck(TbxParamInfo_SetUnits(param, "mm"));
    kCheck(TbxParamsInfo_AddFloat(params, MaxGapContourParam, "Max Gap", 1.0, &param));
    kCheck(TbxParamInfo_SetUnits(param, "mm"));
    kCheck(TbxParamsInfo_AddFloat(params, SampleSpacingParam, "Sample Spacing", 1.0, &param));
    kCheck(TbxParamInfo_SetUnits(param, "deg"));
    kCheck(TbxParamInfo_SetIsOptional(param, kTRUE));

    // The start finds the measurement's index by this same name, so the two strings must stay
    // equal.
    kCheck(TbxToolVersionInfo_AddMeasurement(version, "Area", &measurement));
    kCheck(TbxMeasurementInfo_SetLabel(measurement, "Area"));
    kCheck(TbxMeasurementInfo_SetValueType(measurement, TBX_VALUE_TYPE_PLAIN));

    return TbxToolInfo_AddDiagnostic(info, "Plot", 0, 0);
}
} // namespace

const kChar* TbxProfileClosedAreaAdvanced_VName(void)
{
    return TypeName;
}

kStatus TbxProfileClosedAreaAdvanced_VDescribe(TbxToolInfo info)
{
    kCheck(TbxToolInfo_SetLabel(info, Label));
    kCheck(TbxToolInfo_SetInternal(info));
    // With automatic versioning off, the version name is the one set explicitly on the next line.
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));
    kCheck(TbxToolInfo_SetVersionName(info, VersionName));
    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_RAW_PROFILE));
    // Anchoring is enabled on X and Z because a configured region is moved by the anchor in both
    // directions.
    kCheck(TbxToolInfo_EnableAnchoring(info, TBX_ANCHOR_X, kTRUE));
    kCheck(TbxToolInfo_EnableAnchoring(info, TBX_ANCHOR_Z, kTRUE));
    // Option 4 stands for a pair of inputs, whereas option 0 gives a single one.
    for (k32s source : {4, 0, 1})
        kCheck(TbxToolInfo_AddSourceOption(info, source));
    return TbxProfileClosedArea_DescribeVersion(info);
}

kStatus TbxProfileClosedAreaAdvanced_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    // The base class is initialised first, and a failure there returns before any field of this
    // class is touched.
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxProfileClosedAreaAdvancedClass* obj = kCast(TbxProfileClosedAreaAdvanced, tool);
    obj->useRegion = kFALSE;
    obj->region = TbxProfileRegion64f{};
    obj->useMaxGap = kFALSE;
    obj->maxGap = 0;
    obj->hasSampleSpacing = kFALSE;
    obj->sampleSpacing = 0;
    obj->areaIndex = 0;
    return kOK;
}

kStatus TbxProfileClosedAreaAdvanced_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

// The default region: a tenth of the sensor's data region in each direction, centred on x 0, one tenth of the
// height above the data region's floor.
kStatus TbxProfileClosedAreaAdvanced_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    TbxRegion3d64f data = TbxDataInfo_Region(TbxSensorInfo_DataSource(TbxToolEnv_SensorInfo(env), 0));
    k64f w = data.width / 10, h = data.height / 10;
    TbxParam region = Param(config, RegionParam);

    if (region)
    {
        // The region starts at its low x and low z corner. With a data region of width 100, height
        // 50 and z -25, w is 10 and h is 5, giving x -5, z -20, width 10, height 5.
        TbxProfileRegion64f value = {-w / 2, data.z + h, w, h};
        kCheck(TbxParam_SetProfileRegion(region, &value));
    }
    return kOK;
}

// Marks which parameters apply to the current choices. Values are left alone, so a parameter that
// goes out of use keeps its setting for when it returns.
kStatus TbxProfileClosedAreaAdvanced_VUpdateConfig(const TbxToolEnv*, TbxToolCfg config)
{
    k32s method = TbxParam_AsInt(Param(config, MethodParam));
    kBool useRegion = TbxParam_AsBool(Param(config, UseRegionParam));
    kBool useMaxGap = TbxParam_AsBool(Param(config, UseMaxGapParam));
    k32s centerMode = TbxParam_AsInt(Param(config, CenterModeParam));
    const kBool sector = method == SectorMethod;

    kCheck(TbxParam_SetUsed(Param(config, RegionParam), useRegion));
    // At most one of the two gap limits is in use: with the gap test on, Sector uses the arc
    // length and Contour the plain distance; with it off, neither is.
    kCheck(TbxParam_SetUsed(Param(config, MaxGapParam), useMaxGap && sector));
    kCheck(TbxParam_SetUsed(Param(config, MaxGapContourParam), useMaxGap && method == 1));
    kCheck(TbxParam_SetUsed(Param(config, CenterModeParam), sector));
    kCheck(TbxParam_SetUsed(Param(config, SampleSpacingParam), sector));
    return TbxParam_SetUsed(Param(config, CenterParam), centerMode == FeatureCentre);
}

// Copies the configuration into the object's fields, which the frame methods then work from. The
// method must be read before the gap limit, since it decides which parameter fills maxGap.
kStatus TbxProfileClosedAreaAdvanced_VStart(TbxTool tool)
{
    TbxProfileClosedAreaAdvancedClass* obj = kCast(TbxProfileClosedAreaAdvanced, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->useRegion = TbxParam_AsBool(Param(config, UseRegionParam));
    if (obj->useRegion)
        obj->region = TbxParam_AsProfileRegion(Param(config, RegionParam));
    obj->useMaxGap = TbxParam_AsBool(Param(config, UseMaxGapParam));
    obj->method = TbxParam_AsInt(Param(config, MethodParam));
    if (obj->method != SectorMethod)
        obj->maxGap = TbxParam_AsFloat(Param(config, MaxGapContourParam));
    else
    {
        TbxParam spacing = Param(config, SampleSpacingParam);
        obj->maxGap = TbxParam_AsFloat(Param(config, MaxGapParam));
        // Presence is kept apart from the value, because the number alone could not tell a missing
        // parameter from a configured one.
        obj->hasSampleSpacing = spacing ? kTRUE : kFALSE;
        obj->sampleSpacing = TbxParam_AsFloat(spacing);
        obj->centreFromFeature = TbxParam_AsInt(Param(config, CenterModeParam)) == FeatureCentre;
    }

    // The index of the measurement "Area" in the configuration.
    obj->areaIndex = TbxTool_MeasurementIndexByType(tool, "Area");
    return kOK;
}

kStatus TbxProfileClosedAreaAdvanced_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfileClosedAreaAdvancedClass* obj = kCast(TbxProfileClosedAreaAdvanced, tool);

    // The same split as in the start: every method value other than 0 runs Contour, so the gap
    // limit loaded there always belongs to the algorithm that runs here.
    if (obj->method == SectorMethod)
        return TbxProfileClosedArea_ProcessSector(tool, input, output);
    return TbxProfileClosedArea_ProcessContour(tool, input, output);
}
