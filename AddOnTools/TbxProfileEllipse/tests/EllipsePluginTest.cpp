// The ellipse tool's plug-in as the host loads it: its row of data, its description, which region parameters
// are shown, and the regions an instance keeps across runs.
#include "EllipseSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

using namespace EllipseTest;
using namespace TbxKit;

namespace
{
// These checks work on the tool's description and configuration through one host session and
// process no frame. A test writes parameters with Set, runs StartAndStop so that VStart reconciles
// the configuration with the instance, then reads the regions back with RegionAt. That order
// matters, because regions are cleared or restored in the configuration at the start, not by Set.
// The parameter visibility test needs no start, since VUpdateConfig decides what is shown.
class EllipsePlugin : public EllipseSession
{
protected:
    // Two points are too few for a conic with five unknowns, but enough here because nothing is
    // fitted.
    void SetUp() override { Open(ProfileFrame({RawProfile({{1, 1}, {2, 3}})})); }

    std::string Region(int i) { return "Region" + std::to_string(i); }
    bool Used(const std::string& name) { return session->Config().Param(name)->used; }

    // Gives the handle in the tool's own configuration, so a test can write a value directly
    // instead of through Set.
    TbxParam Param(const std::string& name)
    {
        return TbxParams_Find(TbxToolCfg_Parameters(session->ToolConfig()), name.c_str());
    }
    TbxProfileRegion64f RegionAt(int i) { return TbxParam_AsProfileRegion(Param(Region(i))); }

    // Each call is one run of the same instance, which is what lets regions survive from call to
    // call. A failed ASSERT leaves only this helper: Stop is then skipped, but the calling test
    // goes on.
    void StartAndStop()
    {
        ASSERT_EQ(session->Start(), kOK);
        ASSERT_EQ(session->Stop(), kOK);
    }
};
} // namespace

TEST_F(EllipsePlugin, CarriesItsRowOfThePluginTable)
{
    // The slots listed are the ten functions declared in TbxProfileEllipseFit.h, so adding or
    // removing an override changes this row too.
    ExpectPluginRow(*plugin, {"1.0.0.2",
                              "AxTools_TbxProfileEllipseFit",
                              "TbxProfileEllipseFit",
                              "ProfileEllipseFit",
                              {TbxLib_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VName,
                               TBX_TOOL_SLOT_VDescribe, TBX_TOOL_SLOT_VNewToolConfig,
                               TBX_TOOL_SLOT_VNewMeasurementConfig, TBX_TOOL_SLOT_VUpdateConfig, TBX_TOOL_SLOT_VStart,
                               TBX_TOOL_SLOT_VStop, TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(EllipsePlugin, DescribesItsSourcesParametersMeasurementsAndFeature)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Ellipse");
    EXPECT_EQ(info.typeName, "ProfileEllipseFit");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_UNIFORM_PROFILE, TBX_DATA_TYPE_RAW_PROFILE}));
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 4, 2, 3}));
    EXPECT_EQ(info.anchoring, (std::array<bool, TBX_ANCHOR_COMPONENT_COUNT>{true, false, true, false}));

    std::vector<ParamRow> params = {{"UseRegion", "Use Region", TBX_PARAM_KIND_BOOL, 0, true},
                                    {"numRegions", "Number of Regions", TBX_PARAM_KIND_INT, 1, false}};
    std::vector<ParamOption> counts;
    for (int i = 1; i <= 16; ++i)
    {
        // Region i sits at parameter index i + 1, behind the switch and the count: Region1 at 2,
        // Region16 at 17.
        params.push_back({Region(i), Region(i), TBX_PARAM_KIND_PROFILE_REGION, 0, false, {0, 0, 1, 1}});
        counts.push_back({i, std::to_string(i)});
    }
    ExpectParams(info, params);
    // Index 1 is "numRegions", which carries the options.
    ExpectOptions(ParamInfoAt(info, 1), counts);

    // Labels only where the tool sets them; the others keep the name.
    ExpectMeasurements(info, {{"CenterX", "X", TBX_VALUE_TYPE_X},
                              {"CenterZ", "Z", TBX_VALUE_TYPE_Z},
                              {"MajorAxis", "MajorAxis", TBX_VALUE_TYPE_PLAIN},
                              {"MinorAxis", "MinorAxis", TBX_VALUE_TYPE_PLAIN},
                              {"StandardDeviation", "StandardDeviation", TBX_VALUE_TYPE_PLAIN},
                              {"Angle", "Angle", TBX_VALUE_TYPE_ANGLE}});
    ExpectFeatures(info, {{"Center", TBX_FEATURE_TYPE_POINT}});
    // Outputs are named by label where there is one, hence "X" rather than "CenterX", and the
    // feature follows the six measurements.
    ExpectOutputNames(session->Config(),
                      {"X", "Z", "MajorAxis", "MinorAxis", "StandardDeviation", "Angle", "Center"});
}

TEST_F(EllipsePlugin, ANewConfigurationHoldsTheSensorsDefaultRegionInEveryRegion)
{
    const TbxProfileRegion64f first = RegionAt(1);
    // {0, 0, 1, 1} is the default in the description, so a different value shows that
    // VNewToolConfig replaced it.
    EXPECT_NE(first, (TbxProfileRegion64f{0, 0, 1, 1}));
    for (int i = 2; i <= 16; ++i)
        EXPECT_EQ(RegionAt(i), first) << i;
}

TEST_F(EllipsePlugin, ShowsTheCountWithTheRegionsAndEachRegionWithinTheCount)
{
    // The rows share one session, so each starts from the state the previous one left: {"0", 16}
    // hides sixteen shown regions, and {"1", 3} must show just three although the count was 16.
    struct Case
    {
        const char* use;
        int count;
    } table[] = {{"0", 1}, {"1", 1}, {"1", 5}, {"1", 16}, {"0", 16}, {"1", 3}};

    for (const Case& row : table)
    {
        SCOPED_TRACE(std::string("UseRegion ") + row.use + ", numRegions " + std::to_string(row.count));
        Set("numRegions", std::to_string(row.count));
        Set("UseRegion", row.use);
        bool use = std::string(row.use) == "1";
        EXPECT_EQ(Used("numRegions"), use);
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(Used(Region(i)), use && i <= row.count) << i;
    }
}

TEST_F(EllipsePlugin, AnInstanceBringsBackTheRegionsThatDroppedOut)
{
    // A cleared region reads as all zeros, which differs from the description's default of {0, 0,
    // 1, 1}.
    const TbxProfileRegion64f zero = {0, 0, 0, 0};
    Set("UseRegion", "1");
    Set("numRegions", "3");
    Set(Region(1), "1,2,3,4");
    Set(Region(2), "5,6,7,8");
    Set(Region(3), "-9,-10,11,12");
    // This run hands the three regions to the instance; without it there would be nothing to bring
    // back later.
    StartAndStop();

    // Lowering the count clears the regions above it, raising it brings them back.
    Set("numRegions", "1");
    StartAndStop();
    EXPECT_EQ(RegionAt(1), (TbxProfileRegion64f{1, 2, 3, 4}));
    EXPECT_EQ(RegionAt(2), zero);
    EXPECT_EQ(RegionAt(3), zero);
    Set("numRegions", "3");
    StartAndStop();
    EXPECT_EQ(RegionAt(2), (TbxProfileRegion64f{5, 6, 7, 8}));
    EXPECT_EQ(RegionAt(3), (TbxProfileRegion64f{-9, -10, 11, 12}));

    // Switching the regions off clears them all, switching them on brings them all back.
    Set("UseRegion", "0");
    // With the switch off VStart takes the count as 0, whatever "numRegions" holds, so even
    // Region1 is cleared.
    StartAndStop();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(RegionAt(i), zero) << i;
    Set("UseRegion", "1");
    StartAndStop();
    // "numRegions" is still 3 from before the switch went off, so Region3 returns as well.
    EXPECT_EQ(RegionAt(1), (TbxProfileRegion64f{1, 2, 3, 4}));
    EXPECT_EQ(RegionAt(3), (TbxProfileRegion64f{-9, -10, 11, 12}));
}

TEST_F(EllipsePlugin, AStoredRegionCountOutsideItsOptionsIsTakenAtTheNearestEnd)
{
    // The stored count is written past the user's checks, as a configuration from elsewhere could hold it.
    Set("UseRegion", "1");
    Set(Region(1), "1,2,3,4");
    Set(Region(2), "5,6,7,8");

    // VStart clamps 0 to 1, so Region1 stays in use and Region2 drops out.
    ASSERT_EQ(TbxParam_SetInt(Param("numRegions"), 0), kOK);
    StartAndStop();
    EXPECT_EQ(RegionAt(1), (TbxProfileRegion64f{1, 2, 3, 4})) << "0 counts as 1";
    EXPECT_EQ(RegionAt(2), (TbxProfileRegion64f{0, 0, 0, 0}));

    ASSERT_EQ(TbxParam_SetInt(Param("numRegions"), 40), kOK);
    // The run above left Region2 zeroed, so it is written again before the next start.
    Set(Region(2), "5,6,7,8");
    Set(Region(16), "-1,-2,3,4");
    StartAndStop();
    EXPECT_EQ(RegionAt(2), (TbxProfileRegion64f{5, 6, 7, 8})) << "40 counts as 16";
    // Region16 is the last one the instance has room for, so it shows that 40 was clamped to 16
    // and not to something lower.
    EXPECT_EQ(RegionAt(16), (TbxProfileRegion64f{-1, -2, 3, 4}));
}
