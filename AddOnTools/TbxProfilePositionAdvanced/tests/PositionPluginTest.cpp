// The position tool's plug-in as the host loads it: its row of data with the element library as second
// dependency, its description, the region of a new configuration, and "Region" shown with "UseRegion".
#include "PositionSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

#include <TbxHelperLib/ThlGeometry.h>
#include <TbxKit/Kit.h>

using namespace PositionTest;
using namespace TbxKit;

namespace
{
// Opens a session on one uniform step profile before each test and compares what the host reports
// with literal expectations or, for the default region, with the helper the tool itself calls. The
// first two tests only read the plug-in's row and description; the last one edits "UseRegion" and
// watches the configuration react. A change to the tool's parameters, options or outputs therefore
// has to be repeated here.
class PositionPlugin : public PositionSession
{
protected:
    void SetUp() override { Open(SensorFrame()); }
    static Frame SensorFrame() { return ProfileFrame({UniformProfile(StepHeights())}); }
};
} // namespace

TEST_F(PositionPlugin, CarriesItsRowWithTheElementLibraryAsSecondDependency)
{
    // The ten slots match the ten functions declared in TbxProfilePosition.h, so a callback added
    // there belongs in this list too.
    ExpectPluginRow(*plugin, {"1.0.0.3",
                              "AxTools_TbxProfilePosition",
                              "TbxProfilePosition",
                              "ProfilePositionAdvanced",
                              {TbxLib_Construct, TelAsm_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VName,
                               TBX_TOOL_SLOT_VDescribe, TBX_TOOL_SLOT_VNewToolConfig,
                               TBX_TOOL_SLOT_VNewMeasurementConfig, TBX_TOOL_SLOT_VUpdateConfigInstanced,
                               TBX_TOOL_SLOT_VStart, TBX_TOOL_SLOT_VStop, TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(PositionPlugin, DescribesItsSourcesParametersMeasurementsAndFeature)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Position Advanced");
    EXPECT_EQ(info.typeName, "ProfilePositionAdvanced");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_UNIFORM_PROFILE, TBX_DATA_TYPE_RAW_PROFILE}));
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    // Only x and z can be anchored, the two components the process step adds to the region.
    EXPECT_EQ(info.anchoring, (std::array<bool, TBX_ANCHOR_COMPONENT_COUNT>{true, false, true, false}));

    // The region expected here is the described default; a new configuration gets a different one,
    // covered by the next test.
    ExpectParams(info, {{"Feature", "Feature", TBX_PARAM_KIND_INT, 0, true},
                        {"UseRegion", "Use Region", TBX_PARAM_KIND_BOOL, 1, true},
                        {"Region", "Region", TBX_PARAM_KIND_PROFILE_REGION, 0, true, {-3, -3, 6, 6}},
                        {"ResetInvalid", "Reset Invalid Measurement to 0", TBX_PARAM_KIND_BOOL, 0, true}});
    // The numbers matter as much as the labels: start reads the chosen one as an integer and hands
    // it on as the feature type.
    ExpectOptions(ParamInfoAt(info, 0), {{0, "Max Z"},
                                         {1, "Min Z"},
                                         {2, "Max X"},
                                         {3, "Min X"},
                                         {4, "Corner"},
                                         {5, "Average"},
                                         {6, "Rising Edge"},
                                         {7, "Falling Edge"},
                                         {8, "Any Edge"},
                                         {9, "Top Corner"},
                                         {10, "Bottom Corner"},
                                         {11, "Left Corner"},
                                         {12, "Right Corner"},
                                         {13, "Median"}});
    ExpectMeasurements(info, {{"X", "X", TBX_VALUE_TYPE_X}, {"Z", "Z", TBX_VALUE_TYPE_Z}});
    ExpectFeatures(info, {{"Point", TBX_FEATURE_TYPE_POINT}});
    // The feature's name follows those of the measurements.
    ExpectOutputNames(session->Config(), {"X", "Z", "Point"});
}

TEST_F(PositionPlugin, ANewConfigurationHoldsTheSensorsDefaultRegion)
{
    TbxSensorInfo sensor = kNULL;
    ASSERT_EQ(NewSensorInfo(&sensor), kOK);
    // The sensor is rebuilt from the same frame the session was opened with, so both regions
    // derive from equal data.
    const SourceInfo source = SensorOf(SensorFrame())[0];
    ASSERT_EQ(AddDataSource(sensor, {source.type, source.scale, source.region, source.hasIntensity}), kOK);
    TbxProfileRegion64f expected = {0, 0, 0, 0};
    ThlDefaultProfileRegionInit(TbxSensorInfo_DataSource(sensor, 0), &expected, 0, 0, 0, 0);
    // The expected region is held by value, so the sensor is no longer needed for the comparison.
    kObject_Destroy(sensor);

    EXPECT_EQ(TbxParam_AsProfileRegion(TbxParams_Find(TbxToolCfg_Parameters(session->ToolConfig()), "Region")),
              expected);
}

TEST_F(PositionPlugin, ShowsTheRegionOnlyWhileItIsUsed)
{
    // Used from the start, because "UseRegion" is described with kTRUE as its default.
    EXPECT_TRUE(session->Config().Param("Region")->used);
    // Going off, on and off again shows that the flag follows in both directions, not just on the
    // first edit.
    for (const char* use : {"0", "1", "0"})
    {
        Set("UseRegion", use);
        EXPECT_EQ(session->Config().Param("Region")->used, std::string(use) == "1") << use;
    }
}
