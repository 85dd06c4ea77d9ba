// The flatness tool's description: its parameters (a group of six per region, then the grid, array and
// global settings), its measurements and plane features, and the result record's data output.
#include "FlatnessNames.h"
#include "TbxSurfaceFlatnessAdvanced.h"

#include <optional>
#include <span>

using namespace Flatness;

namespace
{
// Selects the call AddParam uses to add the parameter. DescribeParam also uses it, through
// IsIntKind, to choose between integer and float limits.
enum class Kind
{
    Int,
    GenericInt, // added through TbxParamsInfo_AddParam with a k32s default
    Float,
    GenericFloat, // added through TbxParamsInfo_AddParam with a k64f default
    Bool,
    Region,
};

// One selectable value of an integer parameter. The value is what the configuration stores and
// VStart copies; the label is only its text in the description.
struct Option
{
    k32s value;
    const kChar* label;
};

// One parameter as data, which DescribeParam turns into calls. Numbers are kept as k64f for every
// kind and cast to k32s for the integer kinds.
struct ParamRow
{
    const kChar* name; // for a region parameter, the name before the region number
    const kChar* label;
    Kind kind;
    k64f defaultValue = 0;
    // An empty limit means no limit, which is different from a limit of 0: ShowPointsID has a
    // minimum of 0 and no maximum.
    std::optional<k64f> min = {};
    std::optional<k64f> max = {};
    const kChar* units = kNULL;
    // The span only refers to an option table, so the table has to outlive the row; the tables
    // here have static storage.
    std::span<const Option> options = {};
    bool optional = true;
};

// The values are those of the TBX_FLATNESS_MODE_ constants, so the two lists must change together.
const Option regionModes[] = {{0, "Flexible"}, {1, "Grid Pattern"}, {2, "Array"}};
// The region group's default of 3 selects "Average Point".
const Option pointTypes[] = {{0, "Max Point"}, {1, "Min Point"}, {2, "Median Point"}, {3, "Average Point"}};
const Option filterings[] = {{0, "None"}, {1, "Percentile"}};
const Option flatnessModes[] = {{0, "All Points"}, {1, "Single Average Point"}, {2, "Single Customized Point"}};
const Option units[] = {{0, "um"}, {1, "mm"}};

const ParamRow regionModeRow = {"RegionMode", "Region Mode", Kind::Int, 0, {}, {}, kNULL, regionModes};
// Described by DescribeRegionCount rather than DescribeParam, because its options depend on the
// region count of the process and cannot stand in a constant table.
const ParamRow regionCountRow = {"FlexibleRegionCount", "Region Number", Kind::Int, 1}; // options 1..N

// Repeated for every region: names get the region number, labels a blank and the number.
const ParamRow regionGroup[] = {
    {RegionParam, "Region", Kind::Region},
    {RegionZOffsetParam, "Z Offset", Kind::Float, 0, {}, {}, "mm"},
    {PointTypeParam, "Point Type", Kind::GenericInt, 3, {}, {}, kNULL, pointTypes},
    {RegionFilteringParam, "Data Filtering", Kind::Int, 0, {}, {}, kNULL, filterings},
    {RegionHighParam, "High Percentile", Kind::Float, 95, 0, 100, "%", {}, false},
    {RegionLowParam, "Low Percentile", Kind::Float, 5, 0, 100, "%"},
};

// VStart looks these parameters up by the same literal names, so a renamed row must be renamed
// there too. ToolVersion is described with 0, while VNewToolConfig writes 2; StartRegions reads
// the point type, filtering and percentiles of each region only for version 2.
const ParamRow generalRows[] = {
    {"GridRegion", "Grid Region", Kind::Region},
    {"ArrayRegion", "Array Region", Kind::Region},
    {"zOffset", "Z Offset", Kind::Float, 0, {}, {}, "mm"},
    {"GridWidth", "Grid Width (X)", Kind::Float, 3, {}, {}, "mm"},
    {"GridLength", "Grid Length (Y)", Kind::Float, 3, {}, {}, "mm"},
    {"ColumnCount", "Column Count", Kind::GenericInt, 1, 1},
    {"RowCount", "Row Count", Kind::GenericInt, 1, 1},
    {"IntervalX", "Interval X", Kind::GenericFloat, 3, {}, {}, "mm"},
    {"IntervalY", "Interval Y", Kind::GenericFloat, 3, {}, {}, "mm"},
    {"FlatnessMode", "Global Flatness Mode", Kind::Int, 0, {}, {}, kNULL, flatnessModes},
    {"DataFiltering", "Data Filtering", Kind::Int, 0, {}, {}, kNULL, filterings},
    {"UpperBound", "High Percentile", Kind::Float, 95, 0, 100, "%", {}, false},
    {"LowerBound", "Low Percentile", Kind::Float, 5, 0, 100, "%"},
    {"ShowPoints", "Display Points in Region", Kind::Bool, 0},
    {"ShowPointsID", "Grid Cell to Display", Kind::Int, 0, 0},
    {"Unit", "Unit", Kind::Int, 0, {}, {}, kNULL, units},
    {"ToolVersion", "ToolVersion", Kind::Int, 0},
};

// The default of every region parameter.
constexpr TbxRegion3d64f defaultRegion = {-1, -1, -10, 2, 2, 20, 0};

struct OutputRow
{
    const kChar* name; // for a region's output, the name before the region number
    const kChar* label;
};

const OutputRow globalMeasurements[] = {
    {"GlobalMax", "Global Max"}, {"GlobalMin", "Global Min"}, {"GlobalFlatness", "Global Flatness"}};
const OutputRow globalPlane = {"GlobalPlane", "Global Plane"};
const OutputRow localMeasurements[] = {{"LocalMax", "Local Max"}, {"LocalMin", "Local Min"}, {"LocalFlatness", "Local Flatness"}};
const OutputRow localPlane = {"LocalPlane", "Local Plane"};

bool IsIntKind(Kind kind)
{
    return kind == Kind::Int || kind == Kind::GenericInt;
}

// Adds the bare parameter and hands its info back through info, on which DescribeParam then sets
// limits, units, options and the optional flag.
kStatus AddParam(TbxParamsInfo params, const ParamRow& row, const kChar* name, const kChar* label, TbxParamInfo* info)
{
    switch (row.kind)
    {
    case Kind::Int:
        return TbxParamsInfo_AddInt(params, name, label, (k32s)row.defaultValue, info);
    case Kind::GenericInt:
    {
        // AddParam takes the default by address, so the k64f of the row is first converted into a
        // real k32s; GenericFloat can pass the row's own field.
        const k32s value = (k32s)row.defaultValue;
        return TbxParamsInfo_AddParam(params, TBX_PARAM_KIND_INT, name, label, &value, info);
    }
    case Kind::Float:
        return TbxParamsInfo_AddFloat(params, name, label, row.defaultValue, info);
    case Kind::GenericFloat:
        return TbxParamsInfo_AddParam(params, TBX_PARAM_KIND_FLOAT, name, label, &row.defaultValue, info);
    case Kind::Bool:
        return TbxParamsInfo_AddBool(params, name, label, row.defaultValue != 0 ? kTRUE : kFALSE, info);
    case Kind::Region:
        // The described box is 2 x 2 x 20 around the origin; VNewToolConfig replaces it with one
        // derived from the data region. The Z angle is enabled on the info just returned, so the
        // add must come first.
        kCheck(TbxParamsInfo_AddSurfaceRegion(params, name, label, &defaultRegion, info));
        return TbxParamInfo_EnableSurfaceRegionZAngle(*info, kTRUE);
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return kERROR_PARAMETER;
}

kStatus DescribeParam(TbxParamsInfo params, const ParamRow& row, const kChar* name, const kChar* label)
{
    TbxParamInfo info = kNULL;

    kCheck(AddParam(params, row, name, label, &info));
    if (row.min)
        kCheck(IsIntKind(row.kind) ? TbxParamInfo_SetMinInt(info, (k32s)*row.min) : TbxParamInfo_SetMinFloat(info, *row.min));
    if (row.max)
        kCheck(IsIntKind(row.kind) ? TbxParamInfo_SetMaxInt(info, (k32s)*row.max) : TbxParamInfo_SetMaxFloat(info, *row.max));
    if (row.units)
        kCheck(TbxParamInfo_SetUnits(info, row.units));
    // Rows without options have an empty span, and the loop does nothing.
    for (const Option& option : row.options)
        kCheck(TbxParamInfo_AddOptionInt(info, option.value, option.label));
    if (row.optional)
        kCheck(TbxParamInfo_SetIsOptional(info, kTRUE));
    return kOK;
}

// Offers the counts 1 to N as options, each labelled with its own number. N is at least 1, so the
// default of 1 is always among them.
kStatus DescribeRegionCount(TbxParamsInfo params, kSize regionCount)
{
    TbxParamInfo info = kNULL;

    kCheck(TbxParamsInfo_AddInt(params, regionCountRow.name, regionCountRow.label, (k32s)regionCountRow.defaultValue,
                                &info));
    for (kSize count = 1; count <= regionCount; ++count)
    {
        NameBuffer label;
        kCheck(kStrPrintf(label, NameCapacity, "%d", (k32s)count));
        kCheck(TbxParamInfo_AddOptionInt(info, (k32s)count, label));
    }
    return TbxParamInfo_SetIsOptional(info, kTRUE);
}

kStatus DescribeParams(TbxParamsInfo params, kSize regionCount)
{
    kCheck(DescribeParam(params, regionModeRow, regionModeRow.name, regionModeRow.label));
    kCheck(DescribeRegionCount(params, regionCount));
    // Numbers start at 1, matching StartRegions, which stores region number i + 1 at index i.
    for (kSize i = 1; i <= regionCount; ++i)
    {
        // The whole group is added for one region before the next begins, giving 6N parameters: 96
        // for 16 regions.
        for (const ParamRow& row : regionGroup)
        {
            NameBuffer name, label;
            kCheck(FormatName(name, row.name, i));
            kCheck(FormatLabel(label, row.label, i));
            kCheck(DescribeParam(params, row, name, label));
        }
    }
    for (const ParamRow& row : generalRows)
        kCheck(DescribeParam(params, row, row.name, row.label));
    return kOK;
}

// Fetches the new output's info because the value type has to be set on it; AddPlane has nothing
// more to set and passes kNULL.
kStatus AddMeasurement(TbxToolInfo info, const kChar* name, const kChar* label)
{
    kObject measurement = kNULL;

    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, name, label, &measurement));
    return TbxMeasurementInfo_SetValueType(measurement, TBX_VALUE_TYPE_PLAIN);
}

kStatus AddPlane(TbxToolInfo info, const kChar* name, const kChar* label)
{
    return TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_PLANE_FEATURE, name, label, kNULL);
}

// The global measurements and plane, then each region's three measurements and plane.
kStatus DescribeOutputs(TbxToolInfo info, kSize regionCount)
{
    for (const OutputRow& row : globalMeasurements)
        kCheck(AddMeasurement(info, row.name, row.label));
    kCheck(AddPlane(info, globalPlane.name, globalPlane.label));

    // With the global outputs this makes 3 + 3N measurements and N + 1 planes, for example 51 and
    // 17 for 16 regions.
    for (kSize i = 1; i <= regionCount; ++i)
    {
        NameBuffer name, label;
        for (const OutputRow& row : localMeasurements)
        {
            kCheck(FormatName(name, row.name, i));
            kCheck(FormatLabel(label, row.label, i));
            kCheck(AddMeasurement(info, name, label));
        }
        kCheck(FormatName(name, localPlane.name, i));
        kCheck(FormatLabel(label, localPlane.label, i));
        kCheck(AddPlane(info, name, label));
    }
    return kOK;
}
} // namespace

kStatus TbxSurfaceFlatnessAdvanced_VDescribe(TbxToolInfo info)
{
    // The count is fixed for the process, so the parameters described here are the same 1 to N
    // that VNewToolConfig and VStart later look up by name.
    const kSize regionCount = TbxSurfaceFlatnessAdvanced_MaxRegionCount();

    kCheck(TbxToolInfo_SetTypeName(info, TypeName));
    kCheck(TbxToolInfo_SetLabel(info, "Surface Flatness Advanced"));
    kCheck(TbxToolInfo_SetInternal(info));
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));
    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    kCheck(TbxToolInfo_AddSourceOption(info, 0));
    kCheck(TbxToolInfo_AddSourceOption(info, 1));
    // Enables anchoring for each component from X through the Z angle, relying on the constants
    // being consecutive.
    for (k32s component = TBX_ANCHOR_X; component <= TBX_ANCHOR_Z_ANGLE; ++component)
        kCheck(TbxToolInfo_EnableAnchoring(info, component, kTRUE));

    kCheck(DescribeParams(TbxToolInfo_Params(info), regionCount));
    kCheck(DescribeOutputs(info, regionCount));
    // The record's data output; a description that refuses it still describes the rest of the tool.
    TbxToolInfo_AddOutput(info, DataOutputCode, DataOutputType, "Output Measurement", kNULL);
    return TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE);
}
