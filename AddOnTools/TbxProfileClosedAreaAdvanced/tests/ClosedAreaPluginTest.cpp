// The closed area tool's plug-in as the host loads it: its row of data, its versioned description, which
// parameters it shows, and the region of a new configuration.
#include "ClosedAreaSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

#include <TbxKit/Model.h>

using namespace ClosedAreaTest;
using namespace TbxKit;

namespace
{
// Each test gets a freshly opened session, set up from a ring of radius 10 about x 0 and z 20. No
// frame is run here: these tests only read the plug-in's row, its description and its
// configuration.
class ClosedAreaPlugin : public ClosedAreaSession
{
protected:
    void SetUp() override { Open(RingPair(0, 20, 10)); }
};

// A sensor whose first source covers 100 mm by 50 mm from x -50 and z 10.
SensorSetup SensorOfRegion()
{
    SourceInfo source;
    source.type = TBX_DATA_TYPE_RAW_PROFILE;
    source.scale = {0.01, 1, 0.01};
    // The offsets come first (x, y, z), then the extents along the same axes. Read that way, the
    // region runs from x -50 to 50 and from z 10 to 60, and these are the numbers the last test's
    // expected region derives from.
    source.region = {-50, 0, 10, 100, 0, 50, 0};
    return {source, source};
}
} // namespace

TEST_F(ClosedAreaPlugin, CarriesItsRowOfThePluginTable)
{
    ExpectPluginRow(*plugin, {"1.0.0.3",
                              "AxTools_TbxProfileClosedAreaAdvanced",
                              "TbxProfileClosedAreaAdvanced",
                              "ProfileClosedAreaAdvanced",
                              {TbxLib_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VName, TBX_TOOL_SLOT_VDescribe,
                               TBX_TOOL_SLOT_VNewToolConfig, TBX_TOOL_SLOT_VUpdateConfig, TBX_TOOL_SLOT_VStart,
                               TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(ClosedAreaPlugin, DescribesAVersionedToolOfRawProfilesWithItsDiagnostic)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Closed Area Advanced");
    EXPECT_TRUE(info.internal);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.versionName, "Auto1516620621");
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_RAW_PROFILE}));
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{4, 0, 1}));
    EXPECT_EQ(info.anchoring, (std::array<bool, TBX_ANCHOR_COMPONENT_COUNT>{true, false, true, false}));
    // An assertion, not an expectation, because the next statement reads element 0 and must not
    // run on an empty list.
    ASSERT_EQ(info.diagnostics.size(), 1u);
    const DiagnosticInfoModel& plot = ModelOf<DiagnosticInfoModel>(info.diagnostics[0].Get());
    EXPECT_EQ(plot.name, "Plot");
    EXPECT_EQ(plot.kind, 0);
    EXPECT_EQ(plot.flags, 0);
}

TEST_F(ClosedAreaPlugin, DescribesTheParametersAndAreaInTheDefaultVersion)
{
    const ToolInfoModel& info = session->Description();
    ASSERT_TRUE(info.defaultVersion);

    // The order of this list matters as well as its content: the checks below fetch parameters by
    // position, so index 2 is Method, 3 is CenterMode and 4 is Center. A parameter inserted before
    // them shifts those indices.
    ExpectParams(info, {{"UseRegion", "Use Region", TBX_PARAM_KIND_BOOL, 0, false},
                        {"Region", "Region", TBX_PARAM_KIND_PROFILE_REGION, 0, false},
                        {"Method", "Method", TBX_PARAM_KIND_INT, 0, true},
                        {"CenterMode", "Center Selection", TBX_PARAM_KIND_INT, 0, true},
                        {"Center", "Center", TBX_PARAM_KIND_GEOMETRIC_FEATURE, -1, true},
                        {"UseMaxGap", "Use Max Gap", TBX_PARAM_KIND_BOOL, 0, false},
                        {"MaxGap", "Max Gap (Arc Length)", TBX_PARAM_KIND_FLOAT, 1.0, false, {}, "mm"},
                        {"MaxGapContour", "Max Gap", TBX_PARAM_KIND_FLOAT, 1.0, false, {}, "mm"},
                        {"SampleSpacing", "Sample Spacing", TBX_PARAM_KIND_FLOAT, 1.0, true, {}, "deg"}});
    ExpectOptions(ParamInfoAt(info, 2), {{0, "Sector"}, {1, "Contour"}});
    ExpectOptions(ParamInfoAt(info, 3), {{0, "Bounding Box"}, {1, "Feature Input"}});
    EXPECT_EQ(ParamInfoAt(info, 4).dataTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_POINT_FEATURE}));
    ExpectMeasurements(info, {{"Area", "Area", TBX_VALUE_TYPE_PLAIN}});
    ExpectFeatures(info, {});
    ExpectOutputNames(session->Config(), {"Area"});
}

TEST_F(ClosedAreaPlugin, ShowsTheParametersOfTheChosenMethodAndOptions)
{
    struct Case
    {
        const char* method;
        const char* useRegion;
        const char* useMaxGap;
        const char* centerMode;
        // Shown: Region, MaxGap, MaxGapContour, CenterMode, SampleSpacing, Center.
        std::array<bool, 6> shown;
    };
    // Region follows UseRegion under both methods. UseMaxGap brings up MaxGap for Sector but
    // MaxGapContour for Contour, never both. CenterMode and SampleSpacing belong to Sector alone.
    // The last row holds the less obvious rule: Center is shown for CenterMode 1 even under
    // Contour, where CenterMode itself is hidden.
    const Case cases[] = {
        {"Sector", "0", "0", "0", {false, false, false, true, true, false}},
        {"Sector", "1", "1", "0", {true, true, false, true, true, false}},
        {"Sector", "0", "0", "1", {false, false, false, true, true, true}},
        {"Contour", "0", "1", "0", {false, false, true, false, false, false}},
        {"Contour", "1", "0", "1", {true, false, false, false, false, true}},
    };
    const char* names[] = {"Region", "MaxGap", "MaxGapContour", "CenterMode", "SampleSpacing", "Center"};

    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + " UseRegion " + c.useRegion + " UseMaxGap " + c.useMaxGap +
                     " CenterMode " + c.centerMode);
        // All cases share one session, and settings carry over from one case to the next. Each
        // case therefore sets all four switches, including those it wants at 0.
        Set("CenterMode", c.centerMode);
        Set("Method", c.method);
        Set("UseRegion", c.useRegion);
        Set("UseMaxGap", c.useMaxGap);
        // Read only after the fourth setting, so that the flags reflect the whole combination and
        // not a state in between.
        const ConfigRecord config = session->Config();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(config.Param(names[i])->used, c.shown[i]) << names[i];
        // The two switches that decide what else is shown must stay visible in every case, or a
        // user could not switch back.
        EXPECT_TRUE(config.Param("UseRegion")->used);
        EXPECT_TRUE(config.Param("Method")->used);
    }
}

TEST(ClosedAreaNewConfiguration, PlacesTheRegionByTheSensorsDataRegion)
{
    // Declared before the session so that it is destroyed after it: locals go in reverse order,
    // and the session is opened on this plug-in.
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
    std::string error;
    ASSERT_EQ(Plugin::Load(CLOSED_AREA_PLUGIN, plugin, error), kOK) << error;
    ASSERT_EQ(ToolSession::Open(*plugin, SensorOfRegion(), session, error), kOK) << error;

    // The value reads x, z, width, height. Width 10 and height 5 are a tenth of the sensor's 100
    // and 50. In x the region is centred, from -5 to 5 within -50 to 50; in z it starts at 15,
    // which is 5 above the lower edge at 10.
    EXPECT_EQ(session->Config().Param("Region")->value, "-5,15,10,5");
    EXPECT_FALSE(session->Config().Param("Region")->used) << "hidden while UseRegion is off";
}
