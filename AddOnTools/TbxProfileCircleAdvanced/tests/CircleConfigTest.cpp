// The circle tool's configuration: the regions of a new configuration, the parameters shown for the region
// count and the fitting method, and the regions an instance remembers across starts.
#include "CircleSession.h"

#include <TbxHelperLib/ThlGeometry.h>
#include <TbxKit/Kit.h>

using namespace CircleTest;

namespace
{
// Each test begins with a newly opened session on a one-profile sensor, so parameters set by one
// test do not reach the next.
class CircleConfig : public CircleSession
{
protected:
    void SetUp() override { Open(SensorFrame()); }

    static Frame SensorFrame() { return ProfileFrame({ArcProfile(0, 0, 5, 200, -10, 0.1, 0, 0.01)}); }

    // Takes the configuration anew on each call, so it reflects the latest Set.
    bool Used(const std::string& name) { return session->Config().Param(name)->used; }
    std::string Value(const std::string& name) { return session->Config().Param(name)->value; }

    std::string Region(int i) { return "Region" + std::to_string(i); }

    // Reads the typed region from the tool configuration itself, whereas Value gives the recorded
    // text.
    TbxProfileRegion64f RegionAt(int i)
    {
        return TbxParam_AsProfileRegion(TbxParams_Find(TbxToolCfg_Parameters(session->ToolConfig()), Region(i).c_str()));
    }

    // A failed ASSERT here leaves only this helper, so the calling test carries on with its own
    // checks.
    void StartAndStop()
    {
        ASSERT_EQ(session->Start(), kOK);
        ASSERT_EQ(session->Stop(), kOK);
    }
};
} // namespace

TEST_F(CircleConfig, ANewConfigurationHoldsTheSensorsDefaultRegionInEveryRegion)
{
    // The default region the helper library gives for this sensor's first data source.
    TbxSensorInfo sensor = kNULL;
    ASSERT_EQ(TbxKit::NewSensorInfo(&sensor), kOK);
    // Built from the same frame the fixture opens on, so the expected region and the tool's are
    // derived from the same source data.
    const SourceInfo source = SensorOf(SensorFrame())[0];
    ASSERT_EQ(TbxKit::AddDataSource(sensor, {source.type, source.scale, source.region, source.hasIntensity}), kOK);
    TbxProfileRegion64f expected = {0, 0, 0, 0};
    ThlDefaultProfileRegionInit(TbxSensorInfo_DataSource(sensor, 0), &expected, 0, 0, 0, 0);
    kObject_Destroy(sensor);

    ConfigRecord config = session->Config();
    // The sixteen texts are compared with Region1's, and only Region1 is then compared with the
    // expected value; together the two checks cover all the regions.
    std::string text = config.Param("Region1")->value;
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(config.Param(Region(i))->value, text) << i;
    EXPECT_EQ(RegionAt(1), expected);
}

TEST_F(CircleConfig, ShowsTheRegionsUpToTheirCount)
{
    // Ends by going from 16 down to 3, so that hiding regions is checked as well as showing them;
    // 0 must hide them all.
    for (int count : {0, 1, 5, 16, 3})
    {
        SCOPED_TRACE(count);
        Set("numRegions", std::to_string(count));
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(Used(Region(i)), i <= count) << i;
    }
}

TEST_F(CircleConfig, ShowsTheOutlierShareForLeastSquaresAndIterationsWithToleranceForRansac)
{
    struct Case
    {
        const char* method;
        bool outliers, iterations;
    } table[] = {
        {"Iterative Least Squares", true, false},
        {"RANSAC", false, true},
        {"Iterative Robust Least Squares", true, false},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.method);
        Set("FittingMethod", row.method);
        EXPECT_EQ(Used("OutlierPercentage"), row.outliers);
        EXPECT_EQ(Used("IterateTimes"), row.iterations);
        EXPECT_EQ(Used("Tolerance"), row.iterations);
    }
}

TEST_F(CircleConfig, AnInstanceRemembersTheRegionsALowerCountClears)
{
    const TbxProfileRegion64f zero = {0, 0, 0, 0};
    Set("numRegions", "3");
    Set("Region1", "1,2,3,4");
    Set("Region2", "5,6,7,8");
    Set("Region3", "-9,-10,11,12");
    // This run gives the instance the three regions to remember before the count is lowered.
    StartAndStop();

    Set("numRegions", "1");
    StartAndStop();
    EXPECT_EQ(RegionAt(1), (TbxProfileRegion64f{1, 2, 3, 4}));
    // The regions above the count read as zero in the configuration, so their values can now come
    // only from the instance.
    EXPECT_EQ(RegionAt(2), zero);
    EXPECT_EQ(RegionAt(3), zero);
    EXPECT_EQ(RegionAt(4), zero);

    // Raising the count alone is not enough: the remembered regions are checked after the next
    // start and stop.
    Set("numRegions", "3");
    StartAndStop();
    EXPECT_EQ(RegionAt(2), (TbxProfileRegion64f{5, 6, 7, 8}));
    EXPECT_EQ(RegionAt(3), (TbxProfileRegion64f{-9, -10, 11, 12}));
}

TEST_F(CircleConfig, AFreshInstanceHasNoRegionsToBringBack)
{
    const TbxProfileRegion64f zero = {0, 0, 0, 0};
    Set("numRegions", "3");
    // A new configuration holds the sensor's default region, so zeros are set by hand to imitate
    // regions that a lower count cleared. With nothing remembered, the start must leave them at
    // zero.
    Set("Region2", "0,0,0,0");
    Set("Region3", "0,0,0,0");

    StartAndStop();
    EXPECT_EQ(RegionAt(2), zero);
    EXPECT_EQ(RegionAt(3), zero);
}
