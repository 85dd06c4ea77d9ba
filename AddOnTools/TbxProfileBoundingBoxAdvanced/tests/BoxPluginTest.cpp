// The bounding box tool's plug-in as the host loads it: its row of data, its description, the region a new
// configuration holds, when "Region1" is shown, and the region an instance keeps across runs.
#include "BoxSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

#include <TbxHelperLib/ThlGeometry.h>
#include <TbxKit/Kit.h>

using namespace BoxTest;
using namespace TbxKit;

namespace
{
// Each test starts from a session already opened on the same four-point frame, so a test only
// changes the settings it is about.
class BoxPlugin : public BoxSession
{
protected:
    void SetUp() override { Open(SensorFrame()); }

    // The points are spread so that a region can part them: x from 1.5 to 4.5 keeps (2, 3) and (4,
    // 6) and drops (1, 1) and (5, 2).
    static Frame SensorFrame() { return ProfileFrame({RawProfile({{1, 1}, {2, 3}, {5, 2}, {4, 6}})}); }

    // Reads the session's live configuration on every call, so it shows what a start has written
    // back to "Region1" as well as what a test has set.
    TbxProfileRegion64f Region1()
    {
        return TbxParam_AsProfileRegion(TbxParams_Find(TbxToolCfg_Parameters(session->ToolConfig()), "Region1"));
    }

    // Runs a start without any frame, which is enough for the instance and the configuration to
    // exchange the region. A failed ASSERT leaves only this helper, not the test that called it.
    void StartAndStop()
    {
        ASSERT_EQ(session->Start(), kOK);
        ASSERT_EQ(session->Stop(), kOK);
    }
};
} // namespace

TEST_F(BoxPlugin, CarriesItsRowOfThePluginTable)
{
    ExpectPluginRow(*plugin, {"1.0.0.3",
                              "AxTools_TbxProfileBoundingBox",
                              "TbxProfileBoundingBox",
                              "ProfileBoundingBoxAdvanced",
                              {TbxLib_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VName,
                               TBX_TOOL_SLOT_VDescribe, TBX_TOOL_SLOT_VNewToolConfig,
                               TBX_TOOL_SLOT_VNewMeasurementConfig, TBX_TOOL_SLOT_VUpdateConfig, TBX_TOOL_SLOT_VStart,
                               TBX_TOOL_SLOT_VStop, TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(BoxPlugin, DescribesItsSourcesParametersMeasurementsAndFeature)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Bounding Box Advanced");
    EXPECT_EQ(info.typeName, "ProfileBoundingBoxAdvanced");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_UNIFORM_PROFILE, TBX_DATA_TYPE_RAW_PROFILE}));
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 4}));
    // The first and third anchor components are taken, X and Z; a profile has no use for Y or for
    // a rotation.
    EXPECT_EQ(info.anchoring, (std::array<bool, TBX_ANCHOR_COMPONENT_COUNT>{true, false, true, false}));

    // The region {0, 0, 1, 1} is only the description's default. A new configuration gets another
    // one from the sensor, as the next test checks.
    ExpectParams(info, {{"UseRegion", "Use Region", TBX_PARAM_KIND_BOOL, 0, true},
                        {"Region1", "Region1", TBX_PARAM_KIND_PROFILE_REGION, 0, false, {0, 0, 1, 1}},
                        {"Rotated", "Rotated", TBX_PARAM_KIND_BOOL, 0, true}});
    ExpectMeasurements(info, {{"X", "X", TBX_VALUE_TYPE_X},
                              {"Z", "Z", TBX_VALUE_TYPE_Z},
                              {"Width", "Width", TBX_VALUE_TYPE_X},
                              {"Height", "Height", TBX_VALUE_TYPE_Z},
                              {"Angle", "Angle", TBX_VALUE_TYPE_ANGLE}});
    ExpectFeatures(info, {{"Center", TBX_FEATURE_TYPE_POINT}});
    EXPECT_TRUE(info.dataOutputs.empty());

    // The output numbering the other tests rely on.
    ExpectOutputNames(session->Config(), {"X", "Z", "Width", "Height", "Angle", "Center"});
}

TEST_F(BoxPlugin, ANewConfigurationHoldsTheSensorsDefaultRegion)
{
    // A second sensor with the same data source is built by hand, so that the expected region
    // comes from the helper and not from the session under test.
    TbxSensorInfo sensor = kNULL;
    ASSERT_EQ(NewSensorInfo(&sensor), kOK);
    const SourceInfo source = SensorOf(SensorFrame())[0];
    ASSERT_EQ(AddDataSource(sensor, {source.type, source.scale, source.region, source.hasIntensity}), kOK);
    TbxProfileRegion64f expected = {0, 0, 0, 0};
    ThlDefaultProfileRegionInit(TbxSensorInfo_DataSource(sensor, 0), &expected, 0, 0, 0, 0);
    kObject_Destroy(sensor);

    EXPECT_EQ(Region1(), expected);
    // Guards the comparison above: it would prove nothing if the sensor's default happened to
    // equal the description's {0, 0, 1, 1}.
    EXPECT_NE(Region1(), (TbxProfileRegion64f{0, 0, 1, 1}));
}

TEST_F(BoxPlugin, ShowsRegion1OnlyWhileTheRegionIsUsed)
{
    EXPECT_FALSE(session->Config().Param("Region1")->used);
    // On, off and on again, so that both directions of the switch are seen; "Rotated" has to stay
    // in use throughout.
    for (const char* use : {"1", "0", "1"})
    {
        Set("UseRegion", use);
        EXPECT_EQ(session->Config().Param("Region1")->used, std::string(use) == "1") << use;
        EXPECT_TRUE(session->Config().Param("Rotated")->used);
    }
}

TEST_F(BoxPlugin, AnInstanceBringsBackItsRegionWhenTheRegionIsUsedAgain)
{
    // The first start hands the region to the instance, which is the only place it survives the
    // next step.
    Set("UseRegion", "1");
    Set("Region1", "1.5,0,3,10");
    StartAndStop();

    // A start with the region off clears "Region1" in the configuration to zeros, while the
    // instance keeps its copy.
    Set("UseRegion", "0");
    StartAndStop();
    EXPECT_EQ(Region1(), (TbxProfileRegion64f{0, 0, 0, 0}));

    // Now the configuration holds zeros and the region is on, so the run takes the instance's copy
    // and writes it back.
    Set("UseRegion", "1");
    FrameRecord record = Run(SensorFrame());
    EXPECT_EQ(Region1(), (TbxProfileRegion64f{1.5, 0, 3, 10}));
    // Only (2, 3) and (4, 6) lie in the region brought back.
    EXPECT_EQ(record.outputs[X].value, 3);
    // The kept points span x 2 to 4: centre (2 + 4) / 2 = 3 and width 4 - 2 = 2.
    EXPECT_EQ(record.outputs[WIDTH].value, 2);
}
