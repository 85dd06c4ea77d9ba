// The region parameter table built from a customisation record: names of single and prefixed regions,
// index formats, limits, and kinds the helper does not offer.
#include "RegionParams.h"

#include <TbxHelperLib/ThlFlexibleRegion.h>
#include <TbxKit/Kit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Thl;

namespace
{
// Takes the same path as the helper's users: Customise turns the callback into a record with its
// limits applied, and RegionParams turns that record into the table. The names keep the table's
// order.
std::vector<std::string> NamesOf(ThlFlexibleRegionCallback callback)
{
    std::vector<RegionParam> params;
    std::vector<std::string> names;

    EXPECT_EQ(RegionParams(Customise(callback), params), kOK);
    for (const RegionParam& param : params)
        names.push_back(param.name);
    return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void SingleRegion(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    params->singleRegion = 1;
    params->rectangleRegion.name = "Region";
}

// Both values lie below the smallest allowed, to show that Customise raises them.
void OddLimits(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    params->maxRegionCount = 0;
    params->settingCount = 1;
}

void HugeLimits(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    params->maxRegionCount = 100000;
    params->settingCount = 100000;
}

// This entry is well formed except for its kind, so the refusal can only come from that.
void PlainIntegerParam(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    ThlFlexibleRegionSpecParam param;
    param.param = ThlFlexibleRegionParam("Count%d", "Count %d");
    param.kind = 2;
    params->specificParams.push_back(param);
}
} // namespace

// With a single region the region index disappears from the names, while a vertex keeps its own,
// as in PointSetRegionVertex0X. There is no count to choose, so RegionCount is absent, and the
// custom name takes the place of RectangleRegion instead of standing beside it.
TEST(RegionParams, SingleRegionNamesCarryNoIndex)
{
    const std::vector<std::string> names = NamesOf(SingleRegion);

    for (const char* name : {"UseRegion", "RegionType", "Region", "AnnularRegion", "VerticesCount",
                             "PointSetRegionVertex0X", "MaskSource", "LowIntensityThreshold"})
        EXPECT_TRUE(Contains(names, name)) << name;
    EXPECT_FALSE(Contains(names, "RegionCount"));
    EXPECT_FALSE(Contains(names, "RectangleRegion"));
    EXPECT_FALSE(Contains(names, "Region0"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Region"), 1);
}

// Only the first %d is filled: "%d%d" with 3 gives "3%d". A doubled percent sign becomes one, and
// other sequences such as %s or %n stay plain text, so a name from a callback is not treated as a
// full printf format. Text without a place for the index comes back unchanged.
TEST(RegionParams, IndexFillsTheFirstPercentD)
{
    struct Case
    {
        const char* format;
        int index;
        const char* text;
    };
    const Case cases[] = {{"PercentileFilter%d", 0, "PercentileFilter0"}, {"Feature %d", 12, "Feature 12"},
                          {"%d%d", 3, "3%d"},                           {"100%% of %d", 2, "100% of 2"},
                          {"%s %n %d", 1, "%s %n 1"},                   {"Plain", 5, "Plain"},
                          {"Tail%", 1, "Tail%"}};

    for (const Case& c : cases)
        EXPECT_EQ(FillIndex(c.format, c.index), c.text) << c.format;
}

// Values are moved to the nearest limit, not refused: 0 regions become 1, 1 setting becomes 3, and
// 100000 of either becomes 64. Indices start at 0, so the last names carry 63.
TEST(RegionParams, LimitsAreKeptWithinWhatTheHelperOffers)
{
    ThlFlexibleRegionUniformSurfaceCustomizedParams low = Customise(OddLimits);
    EXPECT_EQ(low.maxRegionCount, 1u);
    EXPECT_EQ(low.settingCount, 3u);

    ThlFlexibleRegionUniformSurfaceCustomizedParams high = Customise(HugeLimits);
    EXPECT_EQ(high.maxRegionCount, 64u);
    EXPECT_EQ(high.settingCount, 64u);

    const std::vector<std::string> names = NamesOf(HugeLimits);
    EXPECT_TRUE(Contains(names, "RegionType63"));
    EXPECT_FALSE(Contains(names, "RegionType64"));
    EXPECT_TRUE(Contains(names, "PointSetRegion0Vertex63Y"));
}

TEST(RegionParams, ToolParametersOfOtherKindsAreRefused)
{
    std::vector<RegionParam> params;
    TbxToolInfo info = kNULL;

    EXPECT_EQ(RegionParams(Customise(PlainIntegerParam), params), kERROR_PARAMETER);

    ASSERT_EQ(TbxKit::NewToolInfo(&info), kOK);
    // The public entry point must pass on the same refusal that the table builder gives.
    EXPECT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Describe(info, PlainIntegerParam), kERROR_PARAMETER);
    kObject_Destroy(info);
}
