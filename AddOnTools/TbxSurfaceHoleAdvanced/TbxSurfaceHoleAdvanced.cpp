// The hole tool's description, configuration steps, start, stop and release. Every operation but VInit, VName
// and VStop runs its body inside one handler: a failed step raises, the handler discards it (its log block is
// written), and the operation still returns kOK with what was done before.
#include "TbxSurfaceHoleAdvanced.h"

#include <CheckedCall.h>
#include <TbxHelperLib/ThlGeometry.h>

#include <cmath>
#include <cstring>

namespace
{
// Describes the tool from constant tables and moves its settings from the configuration into the
// tool object. TbxSurfaceHole_VDescribe walks params and measurements to declare inputs and
// outputs, and TbxSurfaceHole_VUpdateConfigInstanced walks dependents to show or hide parameters.
// TbxSurfaceHole_VStart then copies the values into the fields that TbxSurfaceHole_VInit zeroed.
// The parameter name strings are the only link between these steps, so a rename in params has to
// be repeated in dependents, in the new-configuration step and in the start step.
const kChar* const describe = "TbxSurfaceHole_VDescribe";

struct OptionRow
{
    k32s value;
    // A kNULL label ends the list. The value cannot, because 0 is the real value of "Auto Set".
    const kChar* label;
};

// The values double as counts: the dependents rows compare them with >= 1 and >= 2, so 0 shows
// neither rectangle.
const OptionRow refRegionOptions[] = {{0, "Auto Set"}, {1, "1 Region"}, {2, "2 Regions"}, {0, kNULL}};
const OptionRow tiltOptions[] = {{0, "Auto Set"}, {1, "Custom"}, {0, kNULL}};

// A parameter as described: its default (integers, booleans and floats; the regions have their own), its limits
// (NAN: none), units and options.
struct ParamRow
{
    const kChar* name;
    const kChar* label;
    TbxParamKind kind;
    k64f value;
    // Both limits go through setters for floats, so the rows of other kinds keep NAN here. 0 is a
    // real limit: "NominalRadius" gets a minimum of 0 and no maximum.
    k64f minimum;
    k64f maximum;
    const kChar* units;
    const OptionRow* options;
};

const ParamRow params[] = {
    {"UseRegion", "Use Region", TBX_PARAM_KIND_BOOL, 1, NAN, NAN, kNULL, kNULL},
    {"Region", "Region", TBX_PARAM_KIND_SURFACE_REGION, 0, NAN, NAN, kNULL, kNULL},
    {"NominalRadius", "Nominal Radius", TBX_PARAM_KIND_FLOAT, 10.0, 0, NAN, "mm", kNULL},
    {"RadiusTolerance", "Radius Tolerance", TBX_PARAM_KIND_FLOAT, 1.0, 0, NAN, "mm", kNULL},
    {"PartialDetection", "Partial Detection", TBX_PARAM_KIND_BOOL, 0, NAN, NAN, kNULL, kNULL},
    {"DepthLimitEnabled", "Use Depth Limit", TBX_PARAM_KIND_BOOL, 0, NAN, NAN, kNULL, kNULL},
    {"DepthLimit", "Depth Limit", TBX_PARAM_KIND_FLOAT, 5.0, 0, NAN, "mm", kNULL},
    {"MatchPercentage", "Match Percentage", TBX_PARAM_KIND_FLOAT, 25.0, 0, 100, "%", kNULL},
    {"UseRefRegions", "Use Reference Regions", TBX_PARAM_KIND_BOOL, 1, NAN, NAN, kNULL, kNULL},
    {"RefRegions", "Reference Regions", TBX_PARAM_KIND_INT, 0, NAN, NAN, kNULL, refRegionOptions},
    {"RefRegion1", "Reference Region 1", TBX_PARAM_KIND_SURFACE_REGION_2D, 0, NAN, NAN, kNULL, kNULL},
    {"RefRegion2", "Reference Region 2", TBX_PARAM_KIND_SURFACE_REGION_2D, 0, NAN, NAN, kNULL, kNULL},
    {"TiltCorrection", "Tilt Correction", TBX_PARAM_KIND_INT, 0, NAN, NAN, kNULL, tiltOptions},
    {"XAngle", "X Angle", TBX_PARAM_KIND_FLOAT, 0, -360, 360, "deg", kNULL},
    {"YAngle", "Y Angle", TBX_PARAM_KIND_FLOAT, 0, -360, 360, "deg", kNULL},
};

// The rows follow the order of TbxSurfaceHoleMeasurement, since outputs are added in table order.
// The explicit size makes an extra row a compile error, but a missing row would only leave a
// zeroed entry with a null name.
const struct
{
    const kChar* name;
    TbxValueType valueType;
} measurements[TBX_SURFACE_HOLE_MEASUREMENT_COUNT] = {
    {"X", TBX_VALUE_TYPE_X},          {"Y", TBX_VALUE_TYPE_Y},          {"Z", TBX_VALUE_TYPE_Z},
    {"Radius", TBX_VALUE_TYPE_PLAIN}, {"Match", TBX_VALUE_TYPE_PLAIN},
};

// Searches by name on every call and keeps no handle. Callers use the result untested, so the name
// must be one that params declares.
TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// Raises on the first failed call, so it has to run inside ToolCheck::Guarded.
void DescribeParam(TbxToolInfo info, const ParamRow& row)
{
    // The typed copies stay in function scope because value may point at one of them until
    // TbxParamsInfo_AddParam has read it.
    const k32s integer = (k32s)row.value;
    const kBool flag = row.value != 0 ? kTRUE : kFALSE;
    const TbxRegion2d64f area = {0, 0, 1, 1};
    TbxRegion3d64f region;
    // Starts at the stored double, which is already right for a float row such as 10.0 for
    // "NominalRadius". The other kinds redirect the pointer to a variable of their own type.
    const void* value = &row.value;
    TbxParamInfo param = kNULL;

    ToolCheckCall(describe, ThlRegionInit(&region, -5, -5, -5, 10, 10, 10));
    if (row.kind == TBX_PARAM_KIND_INT)
        value = &integer;
    else if (row.kind == TBX_PARAM_KIND_BOOL)
        value = &flag;
    else if (row.kind == TBX_PARAM_KIND_SURFACE_REGION)
        value = &region;
    else if (row.kind == TBX_PARAM_KIND_SURFACE_REGION_2D)
        value = &area;

    // Has to come before the setters below, which all work on the handle it returns in param.
    ToolCheckCall(describe, TbxParamsInfo_AddParam(TbxToolInfo_Params(info), row.kind, row.name, row.label, value,
                                                   &param));
    // NAN compares unequal even to itself, so only isnan can recognise a missing limit.
    if (!std::isnan(row.minimum))
        ToolCheckCall(describe, TbxParamInfo_SetMinFloat(param, row.minimum));
    if (!std::isnan(row.maximum))
        ToolCheckCall(describe, TbxParamInfo_SetMaxFloat(param, row.maximum));
    if (row.units)
        ToolCheckCall(describe, TbxParamInfo_SetUnits(param, row.units));
    // Tests the pointer first, as most rows have no option list.
    for (const OptionRow* option = row.options; option && option->label; ++option)
        ToolCheckCall(describe, TbxParamInfo_AddOptionInt(param, option->value, option->label));
    ToolCheckCall(describe, TbxParamInfo_SetIsOptional(param, kTRUE));
}

// Whether a dependent parameter is shown, by the values it depends on.
struct Visibility
{
    const kChar* name;
    // A plain function pointer, so the lambdas in the table cannot capture and see only the
    // configuration passed in.
    bool (*shown)(TbxToolCfg config);
};

bool Flag(TbxToolCfg config, const kChar* name)
{
    return TbxParam_AsBool(Param(config, name)) != kFALSE;
}

// Each rule reads the controlling values, not whether those parameters are themselves shown, so
// row order does not matter. That is why the rectangle rows repeat the "UseRefRegions" test: with
// it off and "RefRegions" at 2, both stay hidden. With it on and "RefRegions" at 1, only
// "RefRegion1" shows.
const Visibility dependents[] = {
    {"Region", [](TbxToolCfg c) { return Flag(c, "UseRegion"); }},
    {"DepthLimit", [](TbxToolCfg c) { return Flag(c, "DepthLimitEnabled"); }},
    {"RefRegions", [](TbxToolCfg c) { return Flag(c, "UseRefRegions"); }},
    {"RefRegion1", [](TbxToolCfg c) { return Flag(c, "UseRefRegions") && TbxParam_AsInt(Param(c, "RefRegions")) >= 1; }},
    {"RefRegion2", [](TbxToolCfg c) { return Flag(c, "UseRefRegions") && TbxParam_AsInt(Param(c, "RefRegions")) >= 2; }},
    {"XAngle", [](TbxToolCfg c) { return TbxParam_AsInt(Param(c, "TiltCorrection")) == TBX_SURFACE_HOLE_TILT_CUSTOM; }},
    {"YAngle", [](TbxToolCfg c) { return TbxParam_AsInt(Param(c, "TiltCorrection")) == TBX_SURFACE_HOLE_TILT_CUSTOM; }},
};
} // namespace

const kChar* TbxSurfaceHole_VName(void)
{
    return "SurfaceHoleAdvanced";
}

// One handler covers the whole description, so a failure in a parameter row also leaves out the
// later parameters, the measurements and the point.
kStatus TbxSurfaceHole_VDescribe(TbxToolInfo info)
{
    ToolCheck::Guarded([&] {
        ToolCheckCall(describe, TbxToolInfo_SetLabel(info, "Surface Hole Advanced"));
        ToolCheckCall(describe, TbxToolInfo_SetTypeName(info, "SurfaceHoleAdvanced"));
        ToolCheckCall(describe, TbxToolInfo_SetInternal(info));
        ToolCheckCall(describe, TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
        ToolCheckCall(describe, TbxToolInfo_EnableAutoVersion(info, kFALSE));
        ToolCheckCall(describe, TbxToolInfo_SetVersionName(info, "1.0"));
        ToolCheckCall(describe, TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
        for (k32s source = 0; source <= 3; ++source)
            ToolCheckCall(describe, TbxToolInfo_AddSourceOption(info, source));
        // Relies on the anchor enumerators being consecutive from TBX_ANCHOR_X to
        // TBX_ANCHOR_Z_ANGLE.
        for (k32s component = TBX_ANCHOR_X; component <= TBX_ANCHOR_Z_ANGLE; ++component)
            ToolCheckCall(describe, TbxToolInfo_EnableAnchoring(info, component, kTRUE));

        for (const ParamRow& row : params)
            DescribeParam(info, row);
        for (const auto& row : measurements)
        {
            // Receives the new output so that its value type can be set. The point output below
            // needs no further setup and passes kNULL.
            kObject measurement = kNULL;

            ToolCheckCall(describe,
                          TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, row.name, row.name, &measurement));
            ToolCheckCall(describe, TbxMeasurementInfo_SetValueType(measurement, row.valueType));
        }
        ToolCheckCall(describe, TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_POINT_FEATURE, "Point", "Point", kNULL));
    });
    return kOK;
}

kStatus TbxSurfaceHole_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceHoleClass* obj = kCast(TbxSurfaceHole, tool);
    // Clears only the bytes after the base part, which TbxTool_VInit has just set up. This depends
    // on base being the first member and on the added fields being plain data for which zero bytes
    // are a valid start.
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0, sizeof(TbxSurfaceHoleClass) - sizeof(TbxToolClass));
    return kOK;
}

kStatus TbxSurfaceHole_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

kStatus TbxSurfaceHole_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    const kChar* const function = "TbxSurfaceHole_VNewToolConfigInstanced";

    ToolCheck::Guarded([&] {
        TbxRegion3d64f region;

        ToolCheckCall(function, TbxParam_SetBool(Param(config, "UseRegion"), kTRUE));
        // The helper writes its fallback region when the sensor has no source to size it from.
        ThlDefaultRegionInit(TbxSensorInfo_DataSource(TbxTool_SensorInfo(tool), 0), &region, 0, 0, 0, 0);
        ToolCheckCall(function, TbxParam_SetSurfaceRegion(Param(config, "Region"), &region));
        // Matches the rule for "Region" in dependents, given that "UseRegion" was just switched
        // on.
        ToolCheckCall(function, TbxParam_SetUsed(Param(config, "Region"), kTRUE));
    });
    return kOK;
}

// Changes only the used state, so a hidden parameter keeps its value and shows it again later.
// Parameters without a row in dependents are left alone.
kStatus TbxSurfaceHole_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    const kChar* const function = "TbxSurfaceHole_VUpdateConfigInstanced";
    (void)tool;

    ToolCheck::Guarded([&] {
        for (const Visibility& dependent : dependents)
            ToolCheckCall(function, TbxParam_SetUsed(Param(config, dependent.name), dependent.shown(config)));
    });
    return kOK;
}

// Takes a snapshot: a later configuration change reaches these fields only at the next start.
// Values are copied whether or not the parameter is shown, so the flags and modes must be
// consulted before the fields that depend on them.
kStatus TbxSurfaceHole_VStart(TbxTool tool)
{
    TbxSurfaceHoleClass* obj = kCast(TbxSurfaceHole, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    ToolCheck::Guarded([&] {
        auto number = [&](const kChar* name) { return TbxParam_AsFloat(Param(config, name)); };

        obj->source = TbxToolCfg_Source(config);
        obj->useRegion = TbxParam_AsBool(Param(config, "UseRegion"));
        obj->region = TbxParam_AsSurfaceRegion(Param(config, "Region"));
        obj->nominalRadius = number("NominalRadius");
        obj->radiusTolerance = number("RadiusTolerance");
        obj->partialDetection = TbxParam_AsBool(Param(config, "PartialDetection"));
        obj->depthLimitEnabled = TbxParam_AsBool(Param(config, "DepthLimitEnabled"));
        obj->depthLimit = number("DepthLimit");
        obj->matchPercentage = number("MatchPercentage");
        obj->useRefRegions = TbxParam_AsBool(Param(config, "UseRefRegions"));
        // 0 here means automatic reference regions, not none; useRefRegions is what turns them
        // off.
        obj->refRegionCount = TbxParam_AsInt(Param(config, "RefRegions"));
        // Both rectangles are loaded whatever the count, so a filled entry does not mean it is
        // selected.
        obj->refRegions[0] = TbxParam_AsSurfaceRegion2d(Param(config, "RefRegion1"));
        obj->refRegions[1] = TbxParam_AsSurfaceRegion2d(Param(config, "RefRegion2"));
        obj->tiltCorrection = TbxParam_AsInt(Param(config, "TiltCorrection"));
        // Loaded in automatic mode too; the angles count only when tiltCorrection equals
        // TBX_SURFACE_HOLE_TILT_CUSTOM.
        obj->xAngle = number("XAngle");
        obj->yAngle = number("YAngle");
    });
    return kOK;
}

// Nothing to undo, as the start step only copies values; they stay in the object until the next
// start overwrites them.
kStatus TbxSurfaceHole_VStop(TbxTool tool)
{
    (void)tool;
    return kOK;
}
