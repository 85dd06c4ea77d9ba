// The planar transform tool's description, configuration rule, start, stop and release.
#include "TbxSurfacePlanarTransform.h"

#include <cstring>
#include <initializer_list>

namespace
{
// Decides which call adds a row in DescribeParam: numbers go to the parameter list, a feature
// becomes an input of the tool itself.
enum class Kind
{
    Int,
    Float,
    Feature // a point feature input
};

// The value is what VStart stores and the frame code branches on. AngleSource has no 1, so that 2
// means manual for all three sources.
struct Option
{
    k32s value;
    const kChar* label;
};

// Null units and an empty option list skip the matching calls in DescribeParam.
struct ParamRow
{
    const kChar* name;
    const kChar* label;
    Kind kind;
    const kChar* units;
    std::initializer_list<Option> options;
};

// In the order of the description; every default is 0.
const ParamRow params[] = {
    {"RotationCenterSource", "Rotation Center Source", Kind::Int, kNULL,
     {{0, "From Anchor"}, {1, "From Feature"}, {2, "Manual"}}},
    {"RotationCenter", "Rotation Center", Kind::Feature, kNULL, {}},
    {"CenterX", "Rotation Center X", Kind::Float, "mm", {}},
    {"CenterY", "Rotation Center Y", Kind::Float, "mm", {}},
    {"AngleSource", "Rotation Angle Source", Kind::Int, kNULL, {{0, "From Anchor"}, {2, "Manual"}}},
    {"ZAngle", "Rotation Angle", Kind::Float, "deg.", {}},
    {"TranslationSource", "Translation Source", Kind::Int, kNULL,
     {{0, "From Anchor"}, {1, "From Feature"}, {2, "Manual"}}},
    {"Translation", "Translation", Kind::Feature, kNULL, {}},
    {"TransX", "Translation X", Kind::Float, "mm", {}},
    {"TransY", "Translation Y", Kind::Float, "mm", {}},
    {"InterpolationMethod", "Interpolation Method", Kind::Int, kNULL, {{0, "Nearest Neighbor"}, {1, "Bilinear"}}},
};

// The parameters a source's value makes unnecessary; the rules run in this order and only hide.
struct HideRule
{
    const kChar* source;
    k32s value;
    std::initializer_list<const kChar*> hidden;
};

// With every source at 0, seven of the eleven parameters are hidden, and the three sources and the
// interpolation remain. AngleSource 2 needs no rule, because ZAngle then stays in use.
const HideRule hideRules[] = {
    {"RotationCenterSource", 0, {"RotationCenter", "CenterX", "CenterY"}},
    {"RotationCenterSource", 1, {"CenterX", "CenterY"}},
    {"RotationCenterSource", 2, {"RotationCenter"}},
    {"AngleSource", 0, {"ZAngle"}},
    {"TranslationSource", 0, {"Translation", "TransX", "TransY"}},
    {"TranslationSource", 1, {"TransX", "TransY"}},
    {"TranslationSource", 2, {"Translation"}},
};

kStatus DescribeParam(TbxToolInfo info, TbxParamsInfo paramsInfo, const ParamRow& row)
{
    TbxParamInfo param = kNULL;

    if (row.kind == Kind::Int)
        kCheck(TbxParamsInfo_AddInt(paramsInfo, row.name, row.label, 0, &param));
    else if (row.kind == Kind::Float)
        kCheck(TbxParamsInfo_AddFloat(paramsInfo, row.name, row.label, 0.0, &param));
    else
        kCheck(TbxToolInfo_AddInput(info, TBX_DATA_TYPE_POINT_FEATURE, row.name, row.label, &param));
    if (row.units)
        kCheck(TbxParamInfo_SetUnits(param, row.units));
    for (const Option& option : row.options)
        kCheck(TbxParamInfo_AddOptionInt(param, option.value, option.label));
    // Optional for features too: a frame without the chosen feature is processed with the origin
    // as its position.
    return TbxParamInfo_SetIsOptional(param, kTRUE);
}
} // namespace

const kChar* TbxSurfacePlanarTransform_VName(void)
{
    return "SurfacePlanarTransform";
}

kStatus TbxSurfacePlanarTransform_VDescribe(TbxToolInfo info)
{
    TbxParamsInfo paramsInfo = TbxToolInfo_Params(info);
    TbxToolDataOutputInfo outputInfo = kNULL;

    kCheck(TbxToolInfo_SetLabel(info, "Surface Planar Transform"));
    kCheck(TbxToolInfo_SetTypeName(info, "SurfacePlanarTransform"));
    kCheck(TbxToolInfo_SetInternal(info));
    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    for (k32s source = 0; source <= 3; ++source)
        kCheck(TbxToolInfo_AddSourceOption(info, source));
    TbxToolInfo_EnableAutoVersion(info, kFALSE);
    TbxToolInfo_SetVersionName(info, "Version00");

    // The order of the two feature rows is binding: the frame code reads the rotation centre as
    // feature input 0 and the translation as feature input 1.
    for (const ParamRow& row : params)
        kCheck(DescribeParam(info, paramsInfo, row));

    // These are the anchor components the frame code reads: X and Y for the centre and the shift,
    // the Z angle for the turn.
    for (k32s axis : {TBX_ANCHOR_X, TBX_ANCHOR_Y, TBX_ANCHOR_Z_ANGLE})
        kCheck(TbxToolInfo_EnableAnchoring(info, axis, kTRUE));

    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_SURFACE, "TransformedSurface", "Transformed Surface",
                                 &outputInfo));
    kCheck(TbxToolDataOutputInfo_SetHasIntensity(outputInfo, kTRUE));
    return TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE);
}

kStatus TbxSurfacePlanarTransform_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfacePlanarTransformClass* obj = kCast(TbxSurfacePlanarTransform, tool);
    // Clears only what follows the base class, which TbxTool_VInit has just set up. The two array
    // references must start null, because VProcess releases them after a frame even if it failed
    // before they were built.
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0,
           sizeof(TbxSurfacePlanarTransformClass) - sizeof(TbxToolClass));
    return kOK;
}

// The output arrays are gone by the end of each VProcess, so only the base has something to
// release.
kStatus TbxSurfacePlanarTransform_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

kStatus TbxSurfacePlanarTransform_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    (void)tool;
    TbxParams toolParams = TbxToolCfg_Parameters(config);

    for (const HideRule& rule : hideRules)
    {
        // A value that no rule names, such as 5, leaves that source's parameters visible.
        if (TbxParam_AsInt(TbxParams_Find(toolParams, rule.source)) != rule.value)
            continue;
        for (const kChar* name : rule.hidden)
            kCheck(TbxParam_SetUsed(TbxParams_Find(toolParams, name), kFALSE));
    }
    return kOK;
}

// Copies the configuration into the object, and the frame code reads only these fields, so a
// changed parameter takes effect at the next start. Centre, angle and shift last only for manual
// sources; for the others each frame overwrites them.
kStatus TbxSurfacePlanarTransform_VStart(TbxTool tool)
{
    TbxSurfacePlanarTransformClass* obj = kCast(TbxSurfacePlanarTransform, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxParams toolParams = TbxToolCfg_Parameters(config);
    auto asInt = [&](const kChar* name) { return (k32s)TbxParam_AsInt(TbxParams_Find(toolParams, name)); };
    auto asFloat = [&](const kChar* name) { return TbxParam_AsFloat(TbxParams_Find(toolParams, name)); };

    obj->source = TbxToolCfg_Source(config);
    obj->rotationCenterSource = asInt("RotationCenterSource");
    obj->angleSource = asInt("AngleSource");
    obj->translationSource = asInt("TranslationSource");
    obj->center = {asFloat("CenterX"), asFloat("CenterY"), 0.0};
    // Manual values keep their sign, while those from an anchor or a feature are negated for the
    // shift, and the anchor's angle too. TransX 5 moves the output by +5 mm, an anchor at X 5 by
    // -5 mm.
    obj->angle = asFloat("ZAngle");
    obj->translationX = asFloat("TransX");
    obj->translationY = asFloat("TransY");
    // Any value but 0 or 1 selects no row function, and the workers then write no samples.
    obj->interpolation = asInt("InterpolationMethod");
    return kOK;
}

// VStart stores plain values and acquires nothing, so there is nothing to undo.
kStatus TbxSurfacePlanarTransform_VStop(TbxTool tool)
{
    (void)tool;
    return kOK;
}
