// The flatness plug-in's configurations: new ones, loaded ones of older tool versions, the parameters shown for
// each setting, and the once-per-process correction of a loaded job's region count.
#include "FlatnessSession.h"

#include <set>

using namespace FlatnessTest;

namespace
{
// Checks what a configuration update leaves behind: the used flag of each watched parameter, the
// options of "FlatnessMode" and the stored values. Open starts from a new configuration,
// OpenStored from a loaded job, and both are read back through session->Config(). The correction
// of the region count depends on a flag that lasts as long as the process, so the test that
// expects the correction must run where no configuration has been updated before.
const SensorSetup sensor = SensorCovering({-20, -10, -5, 40, 20, 10, 0});

class FlatnessConfig : public FlatnessSession
{
protected:
    std::set<std::string> Shown(const std::vector<std::string>& names) const
    {
        const ConfigRecord config = session->Config();
        std::set<std::string> shown;
        for (const std::string& name : names)
        {
            const ParamRecord* param = config.Param(name);
            // An EXPECT, as ASSERT macros cannot be used in a function that returns a value; an
            // unknown name fails the test and is left out of the set.
            EXPECT_NE(param, nullptr) << name;
            if (param && param->used)
                shown.insert(name);
        }
        return shown;
    }

    std::vector<k32s> FlatnessModeOptions() const
    {
        const ConfigRecord config = session->Config();
        std::vector<k32s> values;
        for (const TbxKit::ParamOption& option : config.Param("FlatnessMode")->options)
            values.push_back(option.value);
        return values;
    }
};
} // namespace

TEST_F(FlatnessConfig, NewConfigurationPlacesEveryRegionOnTheSensor)
{
    Open(sensor);

    EXPECT_EQ(Value("ToolVersion"), "2");
    // Half the smaller side of the 40 x 20 source, centred on x = y = 0, the source's z and height.
    for (const std::string& name : {Numbered("FlexibleRegion", 1), Numbered("FlexibleRegion", 16),
                                    std::string("GridRegion"), std::string("ArrayRegion")})
        EXPECT_EQ(Value(name), "-5,-5,-5,10,10,10,0") << name;

    // A new configuration has version 2 and Flexible regions, the one combination for which
    // RebuildFlatnessModeOptions adds option 2.
    EXPECT_EQ(FlatnessModeOptions(), (std::vector<k32s>{0, 1, 2}));
    Set("FlatnessMode", "2");
    // Leaving Flexible rebuilds the options without 2, although 2 is the value selected at this
    // moment.
    Set("RegionMode", "1");
    EXPECT_EQ(FlatnessModeOptions(), (std::vector<k32s>{0, 1}));
    EXPECT_EQ(Value("FlatnessMode"), "2"); // the stored value stays
}

namespace
{
// The parameters whose visibility depends on the settings, and those always shown.
const std::vector<std::string> watched = {
    "DataFiltering", "LowerBound",  "UpperBound", "FlexibleRegionCount", "FlexibleRegion3", "zOffset3", "PointType3",
    "DataFiltering3", "UpperBound3", "LowerBound3", "GridRegion", "GridWidth", "GridLength", "zOffset",
    "ArrayRegion", "ColumnCount", "RowCount", "IntervalX", "IntervalY", "ShowPointsID", "ToolVersion",
    "RegionMode", "FlatnessMode", "ShowPoints", "Unit"};
// The update never changes the visibility of these four. "ToolVersion" is watched as well but
// stands in no expected set, because every update hides it.
const std::set<std::string> always = {"RegionMode", "FlatnessMode", "ShowPoints", "Unit"};

// One loaded job and what its first update must show. Parameters that stored does not name take
// their described defaults, so a case without "RegionMode" is Flexible and one without
// "FlexibleRegionCount" has one region.
struct VisibilityCase
{
    const char* what;
    std::map<std::string, std::string> stored; // no "ToolVersion": version 0
    std::set<std::string> shown;               // besides the four always shown
    // The option values expected for "FlatnessMode", in order; the stored value need not be among
    // them.
    std::vector<k32s> flatnessModes;
};

// Region 3 stands for all regions: a count of 3 configures it and a count of 2 does not. In the
// case with region 3 filtered by percentile, the global "DataFiltering" is 1 too, yet "LowerBound"
// and "UpperBound" stay hidden, because version 2 with Flexible regions filters per region. The
// version 0 cases turn this round: "DataFiltering3" is 1 there, but only the global filter is
// shown.
const std::vector<VisibilityCase> visibilityCases = {
    {"version 2, Flexible, three regions, customized point: the third region's point type",
     {{"ToolVersion", "2"}, {"RegionMode", "0"}, {"FlexibleRegionCount", "3"}, {"FlatnessMode", "2"}},
     {"FlexibleRegionCount", "FlexibleRegion3", "zOffset3", "PointType3", "DataFiltering3"},
     {0, 1, 2}},
    {"two regions only",
     {{"ToolVersion", "2"}, {"RegionMode", "0"}, {"FlexibleRegionCount", "2"}, {"FlatnessMode", "2"}},
     {"FlexibleRegionCount"},
     {0, 1, 2}},
    {"all points",
     {{"ToolVersion", "2"}, {"RegionMode", "0"}, {"FlexibleRegionCount", "3"}, {"FlatnessMode", "0"}},
     {"FlexibleRegionCount", "FlexibleRegion3", "zOffset3", "DataFiltering3"},
     {0, 1, 2}},
    {"region 3 filtered by percentile",
     {{"ToolVersion", "2"}, {"FlexibleRegionCount", "3"}, {"DataFiltering3", "1"}, {"DataFiltering", "1"}},
     {"FlexibleRegionCount", "FlexibleRegion3", "zOffset3", "DataFiltering3", "UpperBound3", "LowerBound3"},
     {0, 1, 2}},
    {"Grid Pattern keeps the customized value but not its option",
     {{"ToolVersion", "2"}, {"RegionMode", "1"}, {"FlexibleRegionCount", "3"}, {"FlatnessMode", "2"}},
     {"DataFiltering", "GridRegion", "GridWidth", "GridLength", "zOffset"},
     {0, 1}},
    {"Array with points shown",
     {{"ToolVersion", "2"}, {"RegionMode", "2"}, {"ShowPoints", "1"}, {"DataFiltering", "1"}},
     {"DataFiltering", "LowerBound", "UpperBound", "zOffset", "ArrayRegion", "ColumnCount", "RowCount", "IntervalX",
      "IntervalY", "ShowPointsID"},
     {0, 1}},
    {"Flexible shows no cell to display",
     {{"ToolVersion", "2"}, {"RegionMode", "0"}, {"ShowPoints", "1"}},
     {"FlexibleRegionCount"},
     {0, 1, 2}},
    {"version 0: global filtering, no point types, two options",
     {{"RegionMode", "0"}, {"FlexibleRegionCount", "3"}, {"FlatnessMode", "2"}, {"DataFiltering3", "1"}},
     {"DataFiltering", "FlexibleRegionCount", "FlexibleRegion3", "zOffset3"},
     {0, 1}},
    {"version 0 with percentile filtering",
     {{"RegionMode", "0"}, {"FlexibleRegionCount", "3"}, {"DataFiltering", "1"}},
     {"DataFiltering", "LowerBound", "UpperBound", "FlexibleRegionCount", "FlexibleRegion3", "zOffset3"},
     {0, 1}},
};
} // namespace

TEST_F(FlatnessConfig, ShownParametersFollowModeVersionAndSettings)
{
    for (const VisibilityCase& c : visibilityCases)
    {
        SCOPED_TRACE(c.what);
        // Each case opens a session of its own, so no setting carries over to the next. The region
        // counts stay at 3 or below, which leaves the correction of the count out of play.
        OpenStored(c.stored, sensor);
        std::set<std::string> expected = c.shown;
        expected.insert(always.begin(), always.end());

        EXPECT_EQ(Shown(watched), expected);
        EXPECT_EQ(FlatnessModeOptions(), c.flatnessModes);
        // The update may drop an option but must not touch the value, so the stored one is
        // expected back, or the default 0 where the case names none.
        EXPECT_EQ(Value("FlatnessMode"), c.stored.count("FlatnessMode") ? c.stored.at("FlatnessMode") : "0");
    }
}

TEST_F(FlatnessConfig, NewConfigurationShowsTheFirstRegionOnly)
{
    Open(sensor);
    // With the default count of 1, region 2 is hidden. "PointType1" is hidden because
    // "FlatnessMode" is 0, and "DataFiltering" because version 2 filters each Flexible region by
    // itself.
    EXPECT_EQ(Shown({"FlexibleRegion1", "zOffset1", "DataFiltering1", "FlexibleRegion2", "PointType1", "DataFiltering",
                     "GridRegion", "ToolVersion"}),
              (std::set<std::string>{"FlexibleRegion1", "zOffset1", "DataFiltering1"}));
}

TEST_F(FlatnessConfig, LoadedJobWithTooManyRegionsIsCorrectedOncePerProcess)
{
    // Must be the first update in the process: CheckLoadedRegionCount acts only while jobChecked
    // is false. No settings file is written, so the maximum is 16.
    OpenStored({{"FlexibleRegionCount", "20"}}, sensor);
    EXPECT_EQ(Value("FlexibleRegionCount"), "16");
    EXPECT_EQ(session->TakeLog(), std::vector<std::string>{"Surface Flatness Advanced: The loaded job uses 20 regions. "
                                                           "Reset back to the maximum allowed value of 16."});

    // The same job again: jobChecked is set by now, so the count of 20 passes unchanged and
    // nothing is logged.
    OpenStored({{"FlexibleRegionCount", "20"}}, sensor);
    EXPECT_EQ(Value("FlexibleRegionCount"), "20");
    EXPECT_TRUE(session->TakeLog().empty());
}

TEST_F(FlatnessConfig, FirstUpdateOfTheProcessIsTheOneChecked)
{
    // Its single region needs no correction, but the check still sets jobChecked, so the oversized
    // job that follows is left alone.
    Open(sensor); // a new configuration's update passes the check
    OpenStored({{"FlexibleRegionCount", "20"}}, sensor);
    EXPECT_EQ(Value("FlexibleRegionCount"), "20");
    EXPECT_TRUE(session->TakeLog().empty());
}
