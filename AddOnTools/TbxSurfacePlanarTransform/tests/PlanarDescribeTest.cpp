// The planar transform plug-in as the host loads it: its row of data, its description and the rule that hides
// the parameters the chosen sources make unnecessary.
#include <DescriptionChecks.h>
#include <PluginRow.h>
#include <SurfaceSession.h>

using namespace SurfaceTest;
using namespace ProfileTest;
using namespace TbxKit;

namespace
{
// Opens the plug-in on a flat 4 x 3 surface. These tests read the description and the
// configuration and run no frame, so the zero heights are mere filling; there must be 12 of them
// to match 4 columns by 3 rows.
class PlanarDescription : public SurfaceSession
{
protected:
    // Besides the call the test framework makes, one test below calls this again in its loop to
    // start over with a new configuration.
    void SetUp() override
    {
        Open(TBX_SURFACE_PLANAR_TRANSFORM_PLUGIN,
             SurfaceFrame(4, 3, std::vector<k16s>(12, 0), {0.1, 0.1, 0.01}, {}));
    }

    // Reads the configuration anew on each call, so the result shows the state after the latest
    // setting. The names come in parameter order; a caller must compare with a list in that order
    // or sort both sides.
    std::vector<std::string> Hidden()
    {
        std::vector<std::string> hidden;
        for (const ParamRecord& param : session->Config().params)
            if (!param.used)
                hidden.push_back(param.name);
        return hidden;
    }
};

using Names = std::vector<std::string>;
} // namespace

TEST_F(PlanarDescription, CarriesItsRowOfData)
{
    // A change to the plug-in's version, names, construct function or list of slots has to be
    // repeated here, or this test fails.
    ExpectPluginRow(*plugin, {"1.0.0.0",
                              "AxTools_TbxSurfacePlanarTransform",
                              "TbxSurfacePlanarTransform",
                              "SurfacePlanarTransform",
                              {TbxLib_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VName,
                               TBX_TOOL_SLOT_VDescribe, TBX_TOOL_SLOT_VUpdateConfigInstanced, TBX_TOOL_SLOT_VStart,
                               TBX_TOOL_SLOT_VStop, TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(PlanarDescription, DescribesASurfaceToolAnchoredInXYAndAngle)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface Planar Transform");
    EXPECT_EQ(info.typeName, "SurfacePlanarTransform");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.versionName, "Version00");
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    // The components stand in the order x, y, z, Z angle, so height is the one without anchoring.
    // That fits the frame tests, where an anchor without z still gives an output.
    EXPECT_EQ(info.anchoring, (std::array<bool, TBX_ANCHOR_COMPONENT_COUNT>{true, true, false, true}));

    ASSERT_TRUE(info.measurements.empty());
    // Stops the test here if the count is wrong, because the next line reads element 0.
    ASSERT_EQ(info.dataOutputs.size(), 1u);
    const DataOutputInfoModel& output = ModelOf<DataOutputInfoModel>(info.dataOutputs[0].Get());
    EXPECT_EQ(output.type, TBX_DATA_TYPE_SURFACE);
    EXPECT_EQ(output.name, "TransformedSurface");
    EXPECT_EQ(output.label, "Transformed Surface");
    EXPECT_TRUE(output.hasIntensity);
    EXPECT_EQ(session->Config().outputs.at(0).index, 0u);
}

TEST_F(PlanarDescription, DescribesNineParametersAndTwoPointFeatureInputs)
{
    const ToolInfoModel& info = session->Description();
    // The position in this table is the index the checks below use: 0, 4 and 6 are the sources, 1
    // and 7 the feature inputs, 10 the interpolation. Moving a row means changing those numbers as
    // well.
    const ProfileTest::ParamRow rows[] = {
        {"RotationCenterSource", "Rotation Center Source", TBX_PARAM_KIND_INT, 0, true},
        {"RotationCenter", "Rotation Center", TBX_PARAM_KIND_GEOMETRIC_FEATURE, -1, true},
        {"CenterX", "Rotation Center X", TBX_PARAM_KIND_FLOAT, 0, true, {}, "mm"},
        {"CenterY", "Rotation Center Y", TBX_PARAM_KIND_FLOAT, 0, true, {}, "mm"},
        {"AngleSource", "Rotation Angle Source", TBX_PARAM_KIND_INT, 0, true},
        {"ZAngle", "Rotation Angle", TBX_PARAM_KIND_FLOAT, 0, true, {}, "deg."},
        {"TranslationSource", "Translation Source", TBX_PARAM_KIND_INT, 0, true},
        {"Translation", "Translation", TBX_PARAM_KIND_GEOMETRIC_FEATURE, -1, true},
        {"TransX", "Translation X", TBX_PARAM_KIND_FLOAT, 0, true, {}, "mm"},
        {"TransY", "Translation Y", TBX_PARAM_KIND_FLOAT, 0, true, {}, "mm"},
        {"InterpolationMethod", "Interpolation Method", TBX_PARAM_KIND_INT, 0, true},
    };
    ExpectParams(info, std::vector<ProfileTest::ParamRow>(std::begin(rows), std::end(rows)));

    const std::vector<ParamOption> anchorFeatureManual = {{0, "From Anchor"}, {1, "From Feature"}, {2, "Manual"}};
    ExpectOptions(ParamInfoAt(info, 0), anchorFeatureManual);
    // The angle can't come from a feature. Its options skip 1, so that 2 means "Manual" for all
    // three sources.
    ExpectOptions(ParamInfoAt(info, 4), {{0, "From Anchor"}, {2, "Manual"}});
    ExpectOptions(ParamInfoAt(info, 6), anchorFeatureManual);
    ExpectOptions(ParamInfoAt(info, 10), {{0, "Nearest Neighbor"}, {1, "Bilinear"}});
    for (kSize index : {1, 7})
        EXPECT_EQ(ParamInfoAt(info, index).dataTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_POINT_FEATURE});
}

TEST_F(PlanarDescription, SourcesHideWhatTheyMakeUnnecessaryAndNeverShow)
{
    // Each row runs on a fresh configuration (everything shown), then a second change shows nothing again.
    const struct
    {
        // Applied one after the other. The empty list checks what opening alone hides, before any
        // setting is made.
        std::vector<std::pair<std::string, std::string>> settings;
        Names hidden;
    } cases[] = {
        {{}, {"RotationCenter", "CenterX", "CenterY", "ZAngle", "Translation", "TransX", "TransY"}},
        {{{"RotationCenterSource", "1"}, {"AngleSource", "2"}, {"TranslationSource", "1"}},
         {"RotationCenter", "CenterX", "CenterY", "ZAngle", "Translation", "TransX", "TransY"}},
        {{{"RotationCenterSource", "2"}, {"TranslationSource", "2"}},
         {"RotationCenter", "CenterX", "CenterY", "ZAngle", "Translation", "TransX", "TransY"}},
    };
    // The first update of a new configuration runs with every source 0: everything but the sources and the
    // interpolation is hidden, and no later choice shows a parameter again.
    for (const auto& c : cases)
    {
        // Without a new session the parameters hidden in one case would still be hidden in the
        // next, and the case would prove nothing.
        SetUp();
        for (const auto& [name, value] : c.settings)
            Set(name, value);
        // Compared without sorting, so the expected names must stand in parameter order.
        EXPECT_EQ(Hidden(), c.hidden);
    }
}

TEST_F(PlanarDescription, EachSourceValueHidesItsParameters)
{
    // A stored configuration whose parameters are all shown, so each rule shows on its own.
    const struct
    {
        const char* source;
        const char* value;
        // Names just what the source under test hides; the loop adds what the two others hide. The
        // value 3 is not among the options and hides nothing.
        Names hidden;
    } cases[] = {
        {"RotationCenterSource", "0", {"RotationCenter", "CenterX", "CenterY"}},
        {"RotationCenterSource", "1", {"CenterX", "CenterY"}},
        {"RotationCenterSource", "2", {"RotationCenter"}},
        {"RotationCenterSource", "3", {}},
        {"AngleSource", "0", {"ZAngle"}},
        {"AngleSource", "2", {}},
        {"TranslationSource", "0", {"Translation", "TransX", "TransY"}},
        {"TranslationSource", "1", {"TransX", "TransY"}},
        {"TranslationSource", "2", {"Translation"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.source) + " " + c.value);
        ConfigRecord stored;
        stored.params = {{"RotationCenterSource", "", TBX_PARAM_KIND_INT, "2", true, {}},
                         {"AngleSource", "", TBX_PARAM_KIND_INT, "2", true, {}},
                         {"TranslationSource", "", TBX_PARAM_KIND_INT, "2", true, {}},
                         {c.source, "", TBX_PARAM_KIND_INT, c.value, true, {}}};
        // The source under test is in the list twice by now, first with "2" and last with its own
        // value. The search finds the first entry, so the "2" goes and the case's value stays. It
        // can't come up empty, since the name was just added.
        stored.params.erase(std::find_if(stored.params.begin(), stored.params.end(),
                                         [&](const ParamRecord& p) { return p.name == c.source; }));
        // Replaces the session SetUp opened. In that one the first update has already hidden seven
        // parameters, and the cases would look alike.
        OpenStored(TBX_SURFACE_PLANAR_TRANSFORM_PLUGIN,
                   SurfaceFrame(4, 3, std::vector<k16s>(12, 0), {0.1, 0.1, 0.01}, {}), stored);
        // A source's name contains that of its own feature input, which the search below uses to
        // leave that input out. "RotationCenterSource" at "0" thus expects its own three names
        // plus "Translation"; "AngleSource" contains neither name and gets both.
        Names expected = c.hidden;
        // The other two sources stand at "Manual": the feature inputs hide.
        for (const char* other : {"RotationCenter", "Translation"})
            if (std::string(c.source).find(other) == std::string::npos)
                expected.push_back(other);
        // The added names stand at the end, not in parameter order, so both lists are sorted
        // before they are compared.
        std::sort(expected.begin(), expected.end());
        Names hidden = Hidden();
        std::sort(hidden.begin(), hidden.end());
        EXPECT_EQ(hidden, expected);
    }
}
