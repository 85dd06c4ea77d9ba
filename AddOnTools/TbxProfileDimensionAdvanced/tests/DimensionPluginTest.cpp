// The dimension tool's plug-in as the host loads it: its row of data with the element library as second
// dependency, its description, and the regions of a new configuration.
#include "DimensionSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

#include <TbxHelperLib/ThlGeometry.h>
#include <TbxKit/Kit.h>

using namespace DimensionTest;
using namespace TbxKit;

namespace
{
// Loads the plug-in in SetUp against a sensor with one uniform profile, so each test starts from a
// configuration that nothing has changed yet. The test of the default regions depends on that.
class DimensionPlugin : public DimensionSession
{
protected:
    void SetUp() override { Open(SensorFrame()); }
    // Kept as a function so that a test can build the same frame again and derive from it the
    // sensor data that the session was opened with.
    static Frame SensorFrame() { return ProfileFrame({UniformProfile(StepHeights())}); }
};

// One list serves both feature parameters, so a choice offered for only one of them fails the
// test. The numbers are the stored values and must stay tied to their labels, or saved
// configurations would select another feature.
const std::vector<ParamOption> FeatureOptions = {
    {0, "Max Z"},         {1, "Min Z"},      {2, "Max X"},       {3, "Min X"},        {4, "Corner"},
    {5, "Average"},       {6, "Rising Edge"}, {7, "Falling Edge"}, {8, "Any Edge"},    {9, "Top Corner"},
    {10, "Bottom Corner"}, {11, "Left Corner"}, {12, "Right Corner"}, {13, "Median"},
};
} // namespace

TEST_F(DimensionPlugin, CarriesItsRowWithTheElementLibraryAsSecondDependency)
{
    // The two constructors are compared in order, with the element library second. The slots cover
    // the seven functions that the tool's header declares.
    ExpectPluginRow(*plugin, {"1.0.0.3",
                              "AxTools_TbxProfileDimension",
                              "TbxProfileDimension",
                              "ProfileDimensionAdvanced",
                              {TbxLib_Construct, TelAsm_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VName,
                               TBX_TOOL_SLOT_VDescribe, TBX_TOOL_SLOT_VNewToolConfig, TBX_TOOL_SLOT_VStart,
                               TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(DimensionPlugin, DescribesItsSourcesParametersMeasurementsAndFeature)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Dimension Advanced");
    EXPECT_EQ(info.typeName, "ProfileDimensionAdvanced");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_UNIFORM_PROFILE, TBX_DATA_TYPE_RAW_PROFILE}));
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    // The first and third components, x and z, are the ones that the tool adds to its regions when
    // it processes a frame.
    EXPECT_EQ(info.anchoring, (std::array<bool, TBX_ANCHOR_COMPONENT_COUNT>{true, false, true, false}));

    ExpectParams(info, {{"Feature1", "Feature 1", TBX_PARAM_KIND_INT, 0, true},
                        {"Region1", "Region 1", TBX_PARAM_KIND_PROFILE_REGION, 0, true, {0, 0, 1, 1}},
                        {"Feature2", "Feature 2", TBX_PARAM_KIND_INT, 0, true},
                        {"Region2", "Region 2", TBX_PARAM_KIND_PROFILE_REGION, 0, true, {0, 0, 1, 1}}});
    // Entries 0 and 2 are the two feature parameters, because each feature is directly followed by
    // its region in the list above.
    ExpectOptions(ParamInfoAt(info, 0), FeatureOptions);
    ExpectOptions(ParamInfoAt(info, 2), FeatureOptions);
    // The order and the value types have to agree with the indices and the types array that the
    // tool uses while processing.
    ExpectMeasurements(info, {{"Width", "Width", TBX_VALUE_TYPE_PLAIN},
                              {"Height", "Height", TBX_VALUE_TYPE_PLAIN},
                              {"Distance", "Distance", TBX_VALUE_TYPE_PLAIN},
                              {"CenterX", "Center X", TBX_VALUE_TYPE_X},
                              {"CenterZ", "Center Z", TBX_VALUE_TYPE_Z}});
    // The centre feature follows the five measurements in the list of outputs, which gives it
    // output index 5.
    ExpectFeatures(info, {{"Center", TBX_FEATURE_TYPE_POINT}});
    ExpectOutputNames(session->Config(), {"Width", "Height", "Distance", "Center X", "Center Z", "Center"});
}

TEST_F(DimensionPlugin, ANewConfigurationPutsTheRegionsInTheTwoHalvesOfTheSensorsRange)
{
    // The expected regions come from the geometry helper, applied to a sensor with the same type,
    // scale and region as the session's, so the test does not fix numbers that depend on the
    // sensor's range.
    TbxSensorInfo sensor = kNULL;
    ASSERT_EQ(NewSensorInfo(&sensor), kOK);
    const SourceInfo source = SensorOf(SensorFrame())[0];
    ASSERT_EQ(AddDataSource(sensor, {source.type, source.scale, source.region, source.hasIntensity}), kOK);
    TbxProfileRegion64f expected[2] = {};
    for (k32s cell = 0; cell < 2; ++cell)
        ThlDefaultProfileRegionInit(TbxSensorInfo_DataSource(sensor, 0), &expected[cell], 2, 1, cell, 0);
    // The regions were written into the local array, so the sensor is no longer needed for the
    // comparisons.
    kObject_Destroy(sensor);

    TbxParams params = TbxToolCfg_Parameters(session->ToolConfig());
    EXPECT_EQ(TbxParam_AsProfileRegion(TbxParams_Find(params, "Region1")), expected[0]);
    EXPECT_EQ(TbxParam_AsProfileRegion(TbxParams_Find(params, "Region2")), expected[1]);
    // Comparing with the helper alone would also pass if it returned the same region for both
    // cells; this makes sure that the first region lies to the left.
    EXPECT_LT(expected[0].x, expected[1].x);
}
