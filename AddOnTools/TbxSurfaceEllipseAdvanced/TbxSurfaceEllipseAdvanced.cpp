// The ellipse tool's description, configuration steps, start, stop and release; each returns the first failing
// status of its calls.
#include "TbxSurfaceEllipseAdvanced.h"

#include <cstring>
#include <initializer_list>

namespace
{
// Rows stand in the order of TbxSurfaceEllipseFitMeasurement, because VDescribe adds the outputs
// row by row: row 2, "Major", has to be TBX_SURFACE_ELLIPSE_MAJOR. The array bound rejects a
// surplus row, but a missing one would compile and leave null names at the end.
const struct
{
    const kChar* name;
    const kChar* label;
    TbxValueType valueType;
} measurements[TBX_SURFACE_ELLIPSE_MEASUREMENT_COUNT] = {
    {"EllipseX", "Ellipse X", TBX_VALUE_TYPE_X},  {"EllipseY", "Ellipse Y", TBX_VALUE_TYPE_Y},
    {"Major", "Major", TBX_VALUE_TYPE_PLAIN},     {"Minor", "Minor", TBX_VALUE_TYPE_PLAIN},
    {"Angle", "Z Angle", TBX_VALUE_TYPE_ANGLE},   {"BoxX", "Bounding Box X", TBX_VALUE_TYPE_X},
    {"BoxY", "Bounding Box Y", TBX_VALUE_TYPE_Y}, {"BoxLength", "Length", TBX_VALUE_TYPE_PLAIN},
    {"BoxWidth", "Width", TBX_VALUE_TYPE_PLAIN},
};

// Same rule as above, for TbxSurfaceEllipseFitFeature. "Major" and "Minor" are names in both
// tables; here they are lines, there plain lengths.
const struct
{
    const kChar* name;
    const kChar* label;
    TbxFeatureType type;
} features[TBX_SURFACE_ELLIPSE_FEATURE_COUNT] = {
    {"EllipseCenter", "Ellipse Center Point", TBX_FEATURE_TYPE_POINT},
    {"BoxCenter", "Bounding Box Center Point", TBX_FEATURE_TYPE_POINT},
    {"Major", "Major Axis Line", TBX_FEATURE_TYPE_LINE},
    {"Minor", "Minor Axis Line", TBX_FEATURE_TYPE_LINE},
    {"MajorPoint", "Major Point", TBX_FEATURE_TYPE_POINT},
    {"MinorPoint", "Minor Point", TBX_FEATURE_TYPE_POINT},
};

// The name has to match the string given in DescribeParams letter for letter; the compiler checks
// neither side.
TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

kStatus DescribeParams(TbxParamsInfo params)
{
    TbxParamInfo asymmetry = kNULL, region = kNULL, angle360 = kNULL, anglePositive = kNULL, display = kNULL;
    TbxRegion3d64f defaultRegion;

    // VStart tells only option 2 apart, so 0 and 1 both leave the major axis's skew in charge.
    // Whether a skew is used at all depends on Angle360.
    kCheck(TbxParamsInfo_AddInt(params, "Asymmetry", "Asymmetry Detection", 0, &asymmetry));
    kCheck(TbxParamInfo_AddOptionInt(asymmetry, 0, "None"));
    kCheck(TbxParamInfo_AddOptionInt(asymmetry, 1, "Along Major Axis"));
    kCheck(TbxParamInfo_AddOptionInt(asymmetry, 2, "Along Minor Axis"));

    kCheck(ThlRegionInit(&defaultRegion, -5, -5, -10, 10, 10, 20));
    // VNewToolConfig overwrites this default in a new configuration.
    kCheck(TbxParamsInfo_AddSurfaceRegion(params, "Region", "Region", &defaultRegion, &region));
    // A Z angle other than 0 sends the fit down its turned-region path, which samples points
    // instead of scanning a pixel window.
    kCheck(TbxParamInfo_EnableSurfaceRegionZAngle(region, kTRUE));

    // With these two defaults the reported angle lies in [-180, 180).
    kCheck(TbxParamsInfo_AddBool(params, "Angle360", "Angle 360", kTRUE, &angle360));
    kCheck(TbxParamsInfo_AddBool(params, "AnglePositive", "Angle Positive", kFALSE, &anglePositive));
    kCheck(TbxParamsInfo_AddBool(params, "Display", "Display", kFALSE, &display));

    // A parameter added above has to join this list too, or it stays mandatory in a configuration.
    for (TbxParamInfo param : {asymmetry, region, angle360, anglePositive, display})
        kCheck(TbxParamInfo_SetConfigOptional(param, kTRUE));
    return kOK;
}
} // namespace

const kChar* TbxSurfaceEllipseFit_VName(void)
{
    return "TbxSurfaceEllipseFit";
}

kStatus TbxSurfaceEllipseFit_VDescribe(TbxToolInfo info)
{
    kCheck(TbxToolInfo_SetLabel(info, "Surface Ellipse Advanced"));
    kCheck(TbxToolInfo_SetTypeName(info, "TbxSurfaceEllipseFit"));
    kCheck(TbxToolInfo_SetInternal(info));

    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    for (k32s source = 0; source <= 3; ++source)
        kCheck(TbxToolInfo_AddSourceOption(info, source));
    // Counts through the anchor constants, so it relies on their values being consecutive from X
    // to Z angle.
    for (k32s component = TBX_ANCHOR_X; component <= TBX_ANCHOR_Z_ANGLE; ++component)
        kCheck(TbxToolInfo_EnableAnchoring(info, component, kTRUE));

    kCheck(DescribeParams(TbxToolInfo_Params(info)));

    for (const auto& row : measurements)
    {
        kObject measurement = kNULL;

        kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, row.name, row.label, &measurement));
        kCheck(TbxMeasurementInfo_SetValueType(measurement, row.valueType));
    }
    for (const auto& row : features)
    {
        TbxFeatureInfo feature = kNULL;

        kCheck(TbxToolInfo_AddFeature(info, row.name, row.type, &feature));
        kCheck(TbxFeatureInfo_SetLabel(feature, row.label));
    }
    return kOK;
}

kStatus TbxSurfaceEllipseFit_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceEllipseFitClass* obj = kCast(TbxSurfaceEllipseFit, tool);
    // Clears only the fields behind the base, which is the first member and was just set up by
    // TbxTool_VInit; clearing from the start of the object would wipe that. The list and surface
    // handles thus begin as null.
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0, sizeof(TbxSurfaceEllipseFitClass) - sizeof(TbxToolClass));
    return kOK;
}

kStatus TbxSurfaceEllipseFit_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

kStatus TbxSurfaceEllipseFit_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    TbxRegion3d64f region;

    // The helper writes its fallback region when the sensor has no source to size it from.
    ThlDefaultRegionInit(TbxSensorInfo_DataSource(TbxToolEnv_SensorInfo(env), 0), &region, 0, 0, 0, 0);
    // Only the region is set here; the other parameters keep the defaults from DescribeParams.
    return TbxParam_SetSurfaceRegion(Param(config, "Region"), &region);
}

// The two angle flags are never shown; their stored values still take effect.
kStatus TbxSurfaceEllipseFit_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    (void)tool;
    kCheck(TbxParam_SetUsed(Param(config, "Angle360"), kFALSE));
    return TbxParam_SetUsed(Param(config, "AnglePositive"), kFALSE);
}

// Copies the configuration into the instance, where the per-frame fit reads it without further
// lookups by name.
kStatus TbxSurfaceEllipseFit_VStart(TbxTool tool)
{
    TbxSurfaceEllipseFitClass* obj = kCast(TbxSurfaceEllipseFit, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->source = TbxToolCfg_Source(config);
    // With 1, a negative skew along the minor axis turns the angle by 180 degrees, provided
    // angle360 is on: 30 becomes 210, which is stored as -150, or as 210 with anglePositive.
    obj->minorAxisAsymmetry = TbxParam_AsInt(Param(config, "Asymmetry")) == 2 ? 1 : 0;
    // The fit works on anchoredRegion, not on this configured region.
    obj->region = TbxParam_AsSurfaceRegion(Param(config, "Region"));
    // Also decides whether the third-order sums are gathered, since only the skew needs them. When
    // off, the angle is folded into a half turn: [-90, 90), or [0, 180) with anglePositive.
    obj->angle360 = TbxParam_AsBool(Param(config, "Angle360"));
    obj->anglePositive = TbxParam_AsBool(Param(config, "AnglePositive"));
    obj->display = TbxParam_AsBool(Param(config, "Display"));
    return kOK;
}

kStatus TbxSurfaceEllipseFit_VStop(TbxTool tool)
{
    (void)tool;
    // VStart only fills in fields, so there is nothing to undo.
    return kOK;
}
