// The hole plug-in's row, description and configuration steps, driven through the host.
#include <SurfaceSession.h>

#include <DescriptionChecks.h>
#include <PluginRow.h>

#include <set>
#include <sstream>

using namespace SurfaceTest;

namespace
{
// Shown() looks at these names only. A new parameter whose visibility depends on another has to be
// added here, or the visibility test will not notice it.
const char* const dependents[] = {"Region", "DepthLimit", "RefRegions", "RefRegion1", "RefRegion2", "XAngle",
                                  "YAngle"};

// Gives each test a fresh session with a new configuration on one small flat surface. The tests
// read the description or the configuration and run no frame, so the heights themselves hardly
// matter.
class HoleConfig : public SurfaceSession
{
protected:
    void SetUp() override
    {
        // The frame is a member with an initialiser, so it is already built when this runs.
        Open(TBX_SURFACE_HOLE_PLUGIN, frame);
    }

    // Reads the configuration anew on each call and so reflects every Set() made before it. The
    // result is a set, which makes the comparison independent of the order of the names.
    std::set<std::string> Shown() const
    {
        std::set<std::string> shown;
        const ConfigRecord config = session->Config();
        for (const char* name : dependents)
            if (config.Param(name)->used)
                shown.insert(name);
        return shown;
    }

    // 40 by 30 points make the 1200 heights. At 0.2 and 0.1 mm spacing they cover 8 by 3 mm, and
    // the offset of -4, -1.5 puts the middle at the origin.
    const Frame frame = SurfaceFrame(40, 30, std::vector<k16s>(1200, 100), {0.2, 0.1, 0.01}, {-4, -1.5, 0});
};
} // namespace

TEST_F(HoleConfig, PluginRowAndSharedAssembly)
{
    ProfileTest::ExpectPluginRow(*plugin, {"0.0.0.8", "AxTools_TbxSurfaceHole", "TbxSurfaceHole",
                                           "SurfaceHoleAdvanced", {TbxLib_Construct},
                                           {0, 9, 10, 11, 19, 20, 21, 22, 26}});
    ProfileTest::ExpectSharedAssembly(*plugin);
}

TEST_F(HoleConfig, DescriptionOfTheToolItsParametersAndOutputs)
{
    using ProfileTest::ParamInfoAt;
    const TbxKit::ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface Hole Advanced");
    EXPECT_EQ(info.typeName, "SurfaceHoleAdvanced");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.versionName, "1.0");
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    EXPECT_EQ(info.anchoring, (std::array<bool, 4>{true, true, true, true}));

    const TbxParamKind boolean = TBX_PARAM_KIND_BOOL, number = TBX_PARAM_KIND_FLOAT, integer = TBX_PARAM_KIND_INT;
    // The position in this list is the index used by the checks further down: Region is 1,
    // RefRegions 9, RefRegion1 and RefRegion2 are 10 and 11, TiltCorrection 12. Inserting a
    // parameter shifts all that follow it.
    ProfileTest::ExpectParams(info, {{"UseRegion", "Use Region", boolean, 1, true},
                                     {"Region", "Region", TBX_PARAM_KIND_SURFACE_REGION, 0, true},
                                     {"NominalRadius", "Nominal Radius", number, 10, true, {}, "mm"},
                                     {"RadiusTolerance", "Radius Tolerance", number, 1, true, {}, "mm"},
                                     {"PartialDetection", "Partial Detection", boolean, 0, true},
                                     {"DepthLimitEnabled", "Use Depth Limit", boolean, 0, true},
                                     {"DepthLimit", "Depth Limit", number, 5, true, {}, "mm"},
                                     {"MatchPercentage", "Match Percentage", number, 25, true, {}, "%"},
                                     {"UseRefRegions", "Use Reference Regions", boolean, 1, true},
                                     {"RefRegions", "Reference Regions", integer, 0, true},
                                     {"RefRegion1", "Reference Region 1", TBX_PARAM_KIND_SURFACE_REGION_2D, 0, true},
                                     {"RefRegion2", "Reference Region 2", TBX_PARAM_KIND_SURFACE_REGION_2D, 0, true},
                                     {"TiltCorrection", "Tilt Correction", integer, 0, true},
                                     {"XAngle", "X Angle", number, 0, true, {}, "deg"},
                                     {"YAngle", "Y Angle", number, 0, true, {}, "deg"}});

    const TbxRegion3d64f& region = ParamInfoAt(info, 1).defaultValue.surfaceRegion;
    // A corner at -5 with sides of 10 centres the box on the origin, and so on the anchor once
    // SearchRegion has added it.
    EXPECT_EQ(std::vector<double>({region.x, region.y, region.z, region.width, region.length, region.height}),
              std::vector<double>({-5, -5, -5, 10, 10, 10}));
    for (kSize i : {10, 11})
    {
        const TbxRegion2d64f& area = ParamInfoAt(info, i).defaultValue.surfaceRegion2d;
        // For these regions x and y are the centre, as ReferenceRects reads them: 0, 0, 1, 1 means
        // from -0.5 to 0.5 about the hole's centre in both directions.
        EXPECT_EQ(std::vector<double>({area.x, area.y, area.width, area.length}), std::vector<double>({0, 0, 1, 1}));
    }

    // Limits: the three lengths from 0, the match from 0 to 100, the angles from -360 to 360.
    const struct
    {
        // One row for each limited number, found by its index in the list above. Where hasMax is
        // false, the row's maximum is not compared.
        kSize index;
        bool hasMax;
        double minimum, maximum;
    } limits[] = {{2, false, 0, 0}, {3, false, 0, 0}, {6, false, 0, 0}, {7, true, 0, 100}, {13, true, -360, 360},
                  {14, true, -360, 360}};
    for (const auto& l : limits)
    {
        const TbxKit::ParamInfoModel& param = ParamInfoAt(info, l.index);
        SCOPED_TRACE(param.name);
        EXPECT_TRUE(param.hasMinFloat);
        EXPECT_EQ(param.minFloat, l.minimum);
        EXPECT_EQ(param.hasMaxFloat, l.hasMax);
        // The three lengths have no upper limit, so just the absence of a maximum is checked for
        // them.
        if (l.hasMax)
        {
            EXPECT_EQ(param.maxFloat, l.maximum);
        }
    }
    // The option values matter beyond their labels: ReferenceRects takes 1 and 2 directly as the
    // number of stored regions to use, and 0 as the automatic frame.
    ProfileTest::ExpectOptions(ParamInfoAt(info, 9), {{0, "Auto Set"}, {1, "1 Region"}, {2, "2 Regions"}});
    ProfileTest::ExpectOptions(ParamInfoAt(info, 12), {{0, "Auto Set"}, {1, "Custom"}});

    // The order is part of the contract: ProcessFrame pairs its results with the measurements by
    // index, so reordering this list alone would put values under wrong names.
    ProfileTest::ExpectMeasurements(info, {{"X", "X", TBX_VALUE_TYPE_X},
                                           {"Y", "Y", TBX_VALUE_TYPE_Y},
                                           {"Z", "Z", TBX_VALUE_TYPE_Z},
                                           {"Radius", "Radius", TBX_VALUE_TYPE_PLAIN},
                                           {"Match", "Match", TBX_VALUE_TYPE_PLAIN}});
    ProfileTest::ExpectFeatures(info, {{"Point", TBX_FEATURE_TYPE_POINT}});
}

TEST_F(HoleConfig, NewConfigurationSearchesTheSourcesDefaultRegion)
{
    const ConfigRecord config = session->Config();
    const TbxRegion3d64f source = RegionOf(frame.sources.at(0));
    // Starting a quarter in and spanning half leaves equal margins on both sides: a source from 0
    // to 8 gives a corner at 2 and a width of 4, ending at 6.
    const kPoint3d64f corner = {source.x + source.width / 4, source.y + source.length / 4, source.z};

    EXPECT_EQ(config.Param("UseRegion")->value, "1");
    EXPECT_TRUE(config.Param("Region")->used);
    // Half the source's width and length, centred, over its whole height.
    std::vector<double> v;
    // The value is text with its numbers separated by commas. It is split and parsed so that the
    // comparison can allow for rounding in the written digits.
    std::stringstream text(config.Param("Region")->value);
    for (std::string item; std::getline(text, item, ',');)
        v.push_back(std::stod(item));
    // Seven items are expected, in the order of the region's fields; the last is 0 and plays no
    // part in the region SearchRegion builds.
    const std::vector<double> expected = {corner.x, corner.y, corner.z, source.width / 2, source.length / 2,
                                          source.height, 0};
    // Fatal on purpose, because the loop below indexes both vectors by the same i.
    ASSERT_EQ(v.size(), expected.size());
    for (kSize i = 0; i < v.size(); ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-6) << i;
}

TEST_F(HoleConfig, DependentParametersShownByTheValuesTheyDependOn)
{
    // Each row lists the changes made to a new configuration and the complete set expected
    // afterwards, so a parameter shown by mistake fails as well. The row without changes holds the
    // defaults: region and reference regions in use, their count 0, hence Region and RefRegions
    // but neither rectangle.
    const struct
    {
        std::vector<std::pair<std::string, std::string>> set;
        std::set<std::string> shown;
    } cases[] = {
        {{}, {"Region", "RefRegions"}},
        {{{"UseRegion", "0"}}, {"RefRegions"}},
        {{{"DepthLimitEnabled", "1"}}, {"Region", "DepthLimit", "RefRegions"}},
        {{{"RefRegions", "1"}}, {"Region", "RefRegions", "RefRegion1"}},
        {{{"RefRegions", "2"}}, {"Region", "RefRegions", "RefRegion1", "RefRegion2"}},
        // Without reference regions their count and both rectangles are hidden, whatever the count holds.
        {{{"RefRegions", "2"}, {"UseRefRegions", "0"}}, {"Region"}},
        {{{"TiltCorrection", "1"}}, {"Region", "RefRegions", "XAngle", "YAngle"}},
    };

    for (const auto& c : cases)
    {
        // Opened again for each row, so that changes made by the row before do not carry over.
        Open(TBX_SURFACE_HOLE_PLUGIN, frame);
        for (const auto& [name, value] : c.set)
            Set(name, value);
        // The message names the last parameter set; the empty row needs its own text because
        // back() on an empty vector is undefined.
        EXPECT_EQ(Shown(), c.shown) << (c.set.empty() ? "new configuration" : c.set.back().first);
    }
}
