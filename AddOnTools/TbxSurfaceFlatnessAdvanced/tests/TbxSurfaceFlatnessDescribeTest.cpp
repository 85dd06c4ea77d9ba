// The flatness plug-in's row and description as the host sees them: parameters, measurements, plane features
// and the data output, for the region count the settings file grants.
#include "FlatnessSession.h"

#include <PluginRow.h>

#include <cstring>
#include <optional>

using namespace FlatnessTest;
using namespace TbxKit;

namespace
{
// Compares the tool's description with tables built here for a given number of regions.
// ExpectedParams and ExpectedOutputs build the rows in the order in which the plug-in must add
// them, and ExpectDescription walks both sides by index, so a changed order fails just as a
// changed value does. The same output rows then give the indices of a new configuration. The
// region count is read once per process, so tests that expect different counts need separate
// processes, and a settings file must be written before Open.
struct ParamRow
{
    std::string name, label;
    TbxParamKind kind;
    double number; // default of an integer, boolean or float parameter
    // An empty limit is checked too: the description must then set none.
    std::optional<double> min = {}, max = {};
    std::string units = {};
    std::vector<ParamOption> options = {};
    // False only for the high percentiles, the global one and those of the regions.
    bool optional = true;
};

const std::vector<ParamOption> filterings = {{0, "None"}, {1, "Percentile"}};
// Corner and size of the described default: x and y run from -1 to 1 and z from -10 to 10. A new
// configuration replaces it with a region placed on the sensor.
const TbxRegion3d64f defaultRegion = {-1, -1, -10, 2, 2, 20, 0};

// The group of one region, region i.
std::vector<ParamRow> RegionGroup(kSize i)
{
    const std::string n = std::to_string(i);
    // The 0 of the region row is a filler, since ExpectParam compares regions with defaultRegion
    // instead.
    return {
        {"FlexibleRegion" + n, "Region " + n, TBX_PARAM_KIND_SURFACE_REGION, 0},
        {"zOffset" + n, "Z Offset " + n, TBX_PARAM_KIND_FLOAT, 0, {}, {}, "mm"},
        {"PointType" + n, "Point Type " + n, TBX_PARAM_KIND_INT, 3, {}, {}, "",
         {{0, "Max Point"}, {1, "Min Point"}, {2, "Median Point"}, {3, "Average Point"}}},
        {"DataFiltering" + n, "Data Filtering " + n, TBX_PARAM_KIND_INT, 0, {}, {}, "", filterings},
        {"UpperBound" + n, "High Percentile " + n, TBX_PARAM_KIND_FLOAT, 95, 0, 100, "%", {}, false},
        {"LowerBound" + n, "Low Percentile " + n, TBX_PARAM_KIND_FLOAT, 5, 0, 100, "%"},
    };
}

std::vector<ParamRow> ExpectedParams(kSize regions)
{
    std::vector<ParamOption> counts;
    // The choice of region count ends at the granted maximum: 4 regions give the options 1 to 4,
    // each labelled with its number.
    for (kSize c = 1; c <= regions; ++c)
        counts.push_back({(k32s)c, std::to_string(c)});

    std::vector<ParamRow> rows = {
        {"RegionMode", "Region Mode", TBX_PARAM_KIND_INT, 0, {}, {}, "", {{0, "Flexible"}, {1, "Grid Pattern"}, {2, "Array"}}},
        {"FlexibleRegionCount", "Region Number", TBX_PARAM_KIND_INT, 1, {}, {}, "", counts},
    };
    // The groups of all regions stand between the region count and the general parameters. With 2
    // rows before them, 6 per region and 17 after, 16 regions make 115 parameters and 4 make 43.
    for (kSize i = 1; i <= regions; ++i)
        for (const ParamRow& row : RegionGroup(i))
            rows.push_back(row);
    // The description is the same for every setting: "FlatnessMode" has all three options here,
    // and the configuration update removes the third where it does not apply. "ToolVersion"
    // defaults to 0, so a stored job that does not name it counts as version 0, while a new
    // configuration gets 2.
    const std::vector<ParamRow> general = {
        {"GridRegion", "Grid Region", TBX_PARAM_KIND_SURFACE_REGION, 0},
        {"ArrayRegion", "Array Region", TBX_PARAM_KIND_SURFACE_REGION, 0},
        {"zOffset", "Z Offset", TBX_PARAM_KIND_FLOAT, 0, {}, {}, "mm"},
        {"GridWidth", "Grid Width (X)", TBX_PARAM_KIND_FLOAT, 3, {}, {}, "mm"},
        {"GridLength", "Grid Length (Y)", TBX_PARAM_KIND_FLOAT, 3, {}, {}, "mm"},
        {"ColumnCount", "Column Count", TBX_PARAM_KIND_INT, 1, 1},
        {"RowCount", "Row Count", TBX_PARAM_KIND_INT, 1, 1},
        {"IntervalX", "Interval X", TBX_PARAM_KIND_FLOAT, 3, {}, {}, "mm"},
        {"IntervalY", "Interval Y", TBX_PARAM_KIND_FLOAT, 3, {}, {}, "mm"},
        {"FlatnessMode", "Global Flatness Mode", TBX_PARAM_KIND_INT, 0, {}, {}, "",
         {{0, "All Points"}, {1, "Single Average Point"}, {2, "Single Customized Point"}}},
        {"DataFiltering", "Data Filtering", TBX_PARAM_KIND_INT, 0, {}, {}, "", filterings},
        {"UpperBound", "High Percentile", TBX_PARAM_KIND_FLOAT, 95, 0, 100, "%", {}, false},
        {"LowerBound", "Low Percentile", TBX_PARAM_KIND_FLOAT, 5, 0, 100, "%"},
        {"ShowPoints", "Display Points in Region", TBX_PARAM_KIND_BOOL, 0},
        {"ShowPointsID", "Grid Cell to Display", TBX_PARAM_KIND_INT, 0, 0},
        {"Unit", "Unit", TBX_PARAM_KIND_INT, 0, {}, {}, "", {{0, "um"}, {1, "mm"}}},
        {"ToolVersion", "ToolVersion", TBX_PARAM_KIND_INT, 0},
    };
    rows.insert(rows.end(), general.begin(), general.end());
    return rows;
}

void ExpectParam(const ParamInfoModel& param, const ParamRow& row)
{
    SCOPED_TRACE(row.name);
    EXPECT_EQ(param.name, row.name);
    EXPECT_EQ(param.label, row.label);
    EXPECT_EQ(param.kind, row.kind);
    EXPECT_EQ(param.optional, row.optional);
    EXPECT_EQ(param.units, row.units);

    // Integer limits are kept in fields of their own. Every other kind is checked against the
    // float fields, which must be unset for booleans and regions, as their rows have no limits.
    const bool isInt = row.kind == TBX_PARAM_KIND_INT;
    EXPECT_EQ(isInt ? param.hasMinInt : param.hasMinFloat, row.min.has_value());
    EXPECT_EQ(isInt ? param.hasMaxInt : param.hasMaxFloat, row.max.has_value());
    // Without this test, reading the empty optional would be undefined behaviour.
    if (row.min)
    {
        EXPECT_EQ(isInt ? param.minInt : param.minFloat, *row.min);
    }
    if (row.max)
    {
        EXPECT_EQ(isInt ? param.maxInt : param.maxFloat, *row.max);
    }

    // An ASSERT, because the loop below indexes the described options by the length of the
    // expected ones.
    ASSERT_EQ(param.options.size(), row.options.size());
    for (kSize k = 0; k < row.options.size(); ++k)
    {
        EXPECT_EQ(param.options[k].value, row.options[k].value);
        EXPECT_EQ(param.options[k].label, row.options[k].label);
    }

    // A boolean keeps its default in intValue, as an integer does, so the last branch below serves
    // both.
    const ParamValue& value = param.defaultValue;
    if (row.kind == TBX_PARAM_KIND_SURFACE_REGION)
    {
        EXPECT_TRUE(param.zAngleEnabled);
        // A comparison of bytes, so it is stricter than one of numbers: a -0 in place of 0 would
        // fail.
        EXPECT_EQ(std::memcmp(&value.surfaceRegion, &defaultRegion, sizeof defaultRegion), 0);
    }
    else if (row.kind == TBX_PARAM_KIND_FLOAT)
        EXPECT_EQ(value.floatValue, row.number);
    else
        EXPECT_EQ(value.intValue, row.number);
}

// One expected output. The description knows it by name and label; in a configuration, the
// record's type holds this name and the record's name holds this label.
struct OutputRow
{
    OutputKind kind;
    std::string name, label;
};

// Global measurements and plane, then per region its three measurements and plane, then the data output.
std::vector<OutputRow> ExpectedOutputs(kSize regions)
{
    // The four global outputs come first; ExpectDescription later separates the planes from the
    // measurements and keeps the order within each kind.
    std::vector<OutputRow> rows = {{OutputKind::Measurement, "GlobalMax", "Global Max"},
                                   {OutputKind::Measurement, "GlobalMin", "Global Min"},
                                   {OutputKind::Measurement, "GlobalFlatness", "Global Flatness"},
                                   {OutputKind::Feature, "GlobalPlane", "Global Plane"}};
    for (kSize i = 1; i <= regions; ++i)
    {
        const std::string n = std::to_string(i);
        rows.push_back({OutputKind::Measurement, "LocalMax" + n, "Local Max " + n});
        rows.push_back({OutputKind::Measurement, "LocalMin" + n, "Local Min " + n});
        rows.push_back({OutputKind::Measurement, "LocalFlatness" + n, "Local Flatness " + n});
        rows.push_back({OutputKind::Feature, "LocalPlane" + n, "Local Plane " + n});
    }
    // Must stay the last row, because ExpectDescription removes it with pop_back.
    rows.push_back({OutputKind::DataOutput, "OutputMeasurement", "Output Measurement"});
    return rows;
}

class FlatnessDescription : public FlatnessSession
{
protected:
    void ExpectDescription(kSize regions)
    {
        Open(SensorCovering({-20, -10, -5, 40, 20, 10, 0}));
        const ToolInfoModel& info = session->Description();

        const std::vector<ParamRow> params = ExpectedParams(regions);
        const std::vector<Ref>& described = ModelOf<ParamsInfoModel>(info.params.Get()).params;
        // Stops here when the counts differ, as the loop below reads described at every expected
        // index.
        ASSERT_EQ(described.size(), params.size());
        for (kSize i = 0; i < params.size(); ++i)
            ExpectParam(ModelOf<ParamInfoModel>(described[i].Get()), params[i]);

        // The description, in the order added.
        std::vector<OutputRow> measurements, features;
        // Whatever is not a measurement goes to features, which is why the data output ends up
        // there as the last row.
        for (const OutputRow& row : ExpectedOutputs(regions))
            (row.kind == OutputKind::Measurement ? measurements : features).push_back(row);
        features.pop_back(); // the data output
        // Three global measurements and three per region, 15 for 4 regions; the planes below are
        // one global and one per region, 5 in that case.
        ASSERT_EQ(info.measurements.size(), 3 + 3 * regions);
        ASSERT_EQ(info.features.size(), regions + 1);
        for (kSize i = 0; i < measurements.size(); ++i)
        {
            const MeasurementInfoModel& m = ModelOf<MeasurementInfoModel>(info.measurements[i].Get());
            EXPECT_EQ(m.name, measurements[i].name);
            EXPECT_EQ(m.label, measurements[i].label);
            EXPECT_EQ(m.valueType, TBX_VALUE_TYPE_PLAIN);
        }
        for (kSize i = 0; i < features.size(); ++i)
        {
            const FeatureInfoModel& f = ModelOf<FeatureInfoModel>(info.features[i].Get());
            EXPECT_EQ(f.name, features[i].name);
            EXPECT_EQ(f.label, features[i].label);
            EXPECT_EQ(f.type, TBX_FEATURE_TYPE_PLANE);
        }
        ASSERT_EQ(info.dataOutputs.size(), 1u);
        EXPECT_EQ(ModelOf<DataOutputInfoModel>(info.dataOutputs[0].Get()).type, 0x80009002u);

        // Output indices of a new configuration: measurements, then planes, then the record at 4N + 4.
        const ConfigRecord config = session->Config();
        // The sum of 3 + 3N measurements, N + 1 planes and one record: 21 outputs for 4 regions,
        // 69 for 16.
        ASSERT_EQ(config.outputs.size(), 4 * regions + 5);
        kSize index = 0;
        // Rows keep their own kind, so one running index can cover both lists. It ends at 4N + 4,
        // the place of the record: 20 for 4 regions.
        for (const std::vector<OutputRow>* group : {&measurements, &features})
            for (const OutputRow& row : *group)
            {
                EXPECT_EQ(config.outputs[index].type, row.name);
                EXPECT_EQ(config.outputs[index].name, row.label);
                EXPECT_EQ(config.outputs[index].kind, row.kind);
                ++index;
            }
        EXPECT_EQ(config.outputs[4 * regions + 4].type, "OutputMeasurement");
        EXPECT_EQ(config.outputs[4 * regions + 4].dataType, 0x80009002u);
    }
};
} // namespace

TEST_F(FlatnessDescription, PluginRowAndTool)
{
    Open(SensorCovering({-20, -10, -5, 40, 20, 10, 0}));
    ProfileTest::ExpectPluginRow(*plugin, {"0.0.0.8", "AxTools_TbxSurfaceFlatnessAdvanced", "TbxSurfaceFlatnessAdvanced",
                                           "SurfaceFlatnessAdvanced", {TbxLib_Construct}, {0, 9, 10, 11, 12, 16, 19, 20, 21}});
    ProfileTest::ExpectSharedAssembly(*plugin);

    const ToolInfoModel& info = session->Description();
    EXPECT_EQ(info.typeName, "SurfaceFlatnessAdvanced");
    EXPECT_EQ(info.label, "Surface Flatness Advanced");
    EXPECT_TRUE(info.internal);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1}));
    EXPECT_EQ(info.anchoring, (std::array<bool, 4>{true, true, true, true}));
}

// The test's own drive has no settings file at this point, so the built-in count applies.
TEST_F(FlatnessDescription, SixteenRegionsWithoutASettingsFile)
{
    ExpectDescription(16);
}

TEST_F(FlatnessDescription, RegionsGrantedByTheSettingsFile)
{
    // Has to come before ExpectDescription, which opens the plug-in and with it fixes the count
    // for the rest of the process.
    GrantRegions(4);
    ExpectDescription(4);
}

// What the settings file gives, each in a fresh process (the count is read once per process).
struct LimitCase
{
    // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string settings; // the file's text; empty: no file
    kSize regions;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the count as text, unlike GrantRegions, so that values such as "-3" or "many" can be
// written too.
std::string Granting(const std::string& count)
{
    return "<TbxToolConfiguration><Tool Type=\"SurfaceFlatnessAdvanced\"><MaxRegionCount>" + count +
           "</MaxRegionCount></Tool></TbxToolConfiguration>";
}

class FlatnessRegionLimit : public FlatnessSession, public testing::WithParamInterface<LimitCase>
{
};

TEST_P(FlatnessRegionLimit, FromTheSettingsFile)
{
    // The "NoFile" case writes nothing, so the plug-in finds no file at all rather than an empty
    // one.
    if (!GetParam().settings.empty())
        drive.Write(SettingsPath, GetParam().settings);
    Open(SensorCovering({-20, -10, -5, 40, 20, 10, 0}));
    // The count shows in two places, the measurements and the options of "FlexibleRegionCount": 64
    // regions give 195 measurements and 64 options.
    EXPECT_EQ(session->Description().measurements.size(), 3 + 3 * GetParam().regions);
    EXPECT_EQ(session->Config().Param("FlexibleRegionCount")->options.size(), GetParam().regions);
}

// A missing or malformed file, zero, a negative number and a text that is no number all fall back
// to 16. A count of 1 is taken as it is, and 1000000 is cut to 64. The lambda names each test
// after its case, as in "Huge", where GoogleTest would otherwise use the index.
INSTANTIATE_TEST_SUITE_P(Counts, FlatnessRegionLimit,
                         testing::Values(LimitCase{"NoFile", "", 16}, LimitCase{"Malformed", "<TbxToolConfiguration><Tool", 16},
                                         LimitCase{"Zero", Granting("0"), 16}, LimitCase{"Negative", Granting("-3"), 16},
                                         LimitCase{"NotANumber", Granting("many"), 16}, LimitCase{"One", Granting("1"), 1},
                                         LimitCase{"Huge", Granting("1000000"), 64}),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });
