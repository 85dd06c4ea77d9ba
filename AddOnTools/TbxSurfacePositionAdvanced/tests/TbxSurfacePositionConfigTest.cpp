// The position plug-in's row, description and configuration steps, driven through the host: outputs that follow
// the region count, the percentile band's visibility, and the once-per-process check of a loaded job's regions.
// Each test runs in a fresh process, so every one of them meets the plug-in's statics as loading leaves them.
#include "PositionSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace PositionTest;

namespace
{
// The outputs of a configuration of n regions, in index order.
std::vector<std::string> RegionOutputs(kSize n)
{
    std::vector<std::string> names;
    for (kSize k = 0; k < n; ++k)
        for (const char* type : {"X", "Y", "Z", "Step"})
            names.push_back(OutputName(type, k));
    // All points follow all measurements. For two regions the list is X 1, Y 1, Z 1, Step 1, X 2,
    // Y 2, Z 2, Step 2, Point 1, Point 2.
    for (kSize k = 0; k < n; ++k)
        names.push_back(OutputName("Point", k));
    return names;
}

// A stored job of n regions: its region count and the outputs of every region.
ConfigRecord Job(kSize n)
{
    // Nothing limits n here, so a job can hold more regions than the plug-in allows. The only
    // stored parameter is the count; the regions' own parameters are left out.
    ConfigRecord job;
    job.params.push_back({"RegionCount", "", TBX_PARAM_KIND_INT, std::to_string(n)});
    for (kSize k = 0; k < n; ++k)
        for (const char* type : {"X", "Y", "Z", "Step"})
            job.outputs.push_back({0, OutputKind::Measurement, type, OutputName(type, k), true});
    for (kSize k = 0; k < n; ++k)
        job.outputs.push_back({0, OutputKind::Feature, "Point", OutputName("Point", k), true});
    return job;
}

// Must match the text logged by CheckJobRegionCount character for character, because the tests
// compare whole log lines.
std::string JobLine(kSize regions, kSize limit)
{
    return "Surface Position Advanced: The loaded job uses " + std::to_string(regions) +
           " regions. Reset back to the maximum allowed value of " + std::to_string(limit) + ".";
}

class PositionConfig : public PositionSession
{
protected:
    // Sixteen equal pixels of raw height 100, so the surface lies flat at world z = 100 / 100 +
    // 0.5 = 1.5.
    const Frame frame = TestSurface(4, 4, std::vector<k16s>(16, 100));
};
} // namespace

TEST_F(PositionConfig, PluginRowAndSharedAssembly)
{
    Open(frame);
    ProfileTest::ExpectPluginRow(*plugin, {"0.0.0.8", "AxTools_TbxSurfacePosition", "TbxSurfacePosition",
                                           "SurfacePositionAdvanced", {TbxLib_Construct}, {0, 9, 10, 11, 19, 20, 21, 22, 26}});
    ProfileTest::ExpectSharedAssembly(*plugin);
}

TEST_F(PositionConfig, DescriptionOfTheToolItsPlaneItsRegionParametersAndTheOutputsOfRegionOne)
{
    Open(frame);
    const TbxKit::ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface Position Advanced");
    EXPECT_EQ(info.typeName, "SurfacePositionAdvanced");
    EXPECT_EQ(info.versionName, "1.0");
    EXPECT_FALSE(info.autoVersion);
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    EXPECT_EQ(info.anchoring, (std::array<bool, 4>{true, true, true, true}));

    const TbxKit::ParamInfoModel& plane = ParamInfoNamed(info, "ReferencePlane");
    // Compares addresses, so it proves that the named parameter is the very one at index 0, not
    // just one that looks the same.
    EXPECT_EQ(&plane, &ProfileTest::ParamInfoAt(info, 0)) << "the plane comes first";
    EXPECT_EQ(plane.label, "Reference Plane");
    EXPECT_EQ(plane.kind, TBX_PARAM_KIND_GEOMETRIC_FEATURE);
    EXPECT_EQ(plane.dataTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_PLANE_FEATURE});
    EXPECT_EQ(plane.defaultValue.intValue, -1);
    EXPECT_TRUE(plane.optional);

    // The helper's region parameters for up to 16 regions, each with the tool's four.
    EXPECT_EQ(ParamInfoNamed(info, "RegionCount").maxInt, 16);
    // Samples both ends of the index range, 0 and 15 for a limit of 16. The labels carry the same
    // index from 0 as the names; the numbers 90 and 10 are the defaults set in FlexRegCallback.
    for (const ParamRow& row : {ParamRow{"PercentileFilter15", "Use Percentile Filter 15", TBX_PARAM_KIND_BOOL, 0, ""},
                                ParamRow{"PercentileHigh0", "Percentile High 0", TBX_PARAM_KIND_FLOAT, 90, "%"},
                                ParamRow{"PercentileLow0", "Percentile Low 0", TBX_PARAM_KIND_FLOAT, 10, "%"},
                                ParamRow{"FeatureType0", "Feature 0", TBX_PARAM_KIND_INT, 0, ""}})
        ExpectParam(info, row);
    EXPECT_TRUE(ParamInfoNamed(info, "PercentileLow0").hasMinFloat);
    EXPECT_EQ(ParamInfoNamed(info, "PercentileLow0").maxFloat, 100.0);
    // The list has to stop at 8, the last method that FlexRegCallback lets through.
    ProfileTest::ExpectOptions(ParamInfoNamed(info, "FeatureType3"),
                               {{0, "Average"}, {1, "Median"}, {2, "Centroid"}, {3, "Max X"}, {4, "Min X"},
                                {5, "Max Y"}, {6, "Min Y"}, {7, "Max Z"}, {8, "Min Z"}});

    // Only region 1 is described, however many regions are allowed; the other outputs appear in
    // the configuration alone.
    ProfileTest::ExpectMeasurements(info, {{"X", "X 1", TBX_VALUE_TYPE_X},
                                           {"Y", "Y 1", TBX_VALUE_TYPE_Y},
                                           {"Z", "Z 1", TBX_VALUE_TYPE_Z},
                                           {"Step", "Step 1", TBX_VALUE_TYPE_PLAIN}});
    ProfileTest::ExpectFeatures(info, {{"Point", TBX_FEATURE_TYPE_POINT}});
    EXPECT_EQ(TbxKit::ModelOf<TbxKit::FeatureInfoModel>(info.features[0].Get()).label, "Point 1");
}

TEST_F(PositionConfig, OutputsFollowTheRegionCountAndKeepTheirSettings)
{
    Open(frame);
    EXPECT_EQ(OutputNames(session->Config()), RegionOutputs(1));

    // The disabled output marks region 1. If the update rebuilt the outputs instead of adding and
    // removing at the end, the mark would be lost.
    Enable("Y 1", false);
    Set("RegionCount", "3");
    ConfigRecord config = session->Config();
    // Three regions make 12 measurements and 3 points, 15 outputs in all.
    EXPECT_EQ(OutputNames(config), RegionOutputs(3));
    EXPECT_FALSE(config.Output("Y 1")->enabled);
    EXPECT_EQ(config.Output("Step 3")->type, "Step");
    EXPECT_EQ(config.Output("Point 3")->type, "Point");

    // Shrinking removes "Step 3" first and works back to "X 2", so the disabled "Y 1" must still
    // be there afterwards.
    Set("RegionCount", "1");
    config = session->Config();
    EXPECT_EQ(OutputNames(config), RegionOutputs(1));
    EXPECT_FALSE(config.Output("Y 1")->enabled);
}

TEST_F(PositionConfig, PercentileBandShownOnlyWhileItsRegionFilters)
{
    Open(frame);
    Set("RegionCount", "2");
    // Fetches the configuration on every call, so each check sees the state after the latest Set.
    auto shown = [&](const char* name) { return session->Config().Param(name)->used; };

    EXPECT_TRUE(shown("PercentileFilter0"));
    // The filter is off by default, so a new region starts with its band hidden while the switch
    // itself is shown.
    EXPECT_FALSE(shown("PercentileHigh0"));
    EXPECT_FALSE(shown("PercentileLow0"));

    Set("PercentileFilter1", "1");
    EXPECT_TRUE(shown("PercentileHigh1"));
    EXPECT_TRUE(shown("PercentileLow1"));
    // Region 0 keeps its filter off, which shows that the switch of region 1 affects only the band
    // with its own index.
    EXPECT_FALSE(shown("PercentileHigh0"));

    Set("PercentileFilter1", "0");
    EXPECT_FALSE(shown("PercentileHigh1"));
    EXPECT_FALSE(shown("PercentileLow1"));
}

TEST_F(PositionConfig, FirstLoadedJobIsCutToTheLimitOnceAndALaterOneIsNot)
{
    OpenStored(TBX_SURFACE_POSITION_PLUGIN, frame, Job(20));
    // Expects exactly one line: the first update of the process cuts 20 regions to 16 and then
    // marks the check as done.
    EXPECT_EQ(session->TakeLog(), std::vector<std::string>{JobLine(20, 16)});
    ConfigRecord config = session->Config();
    EXPECT_EQ(config.Param("RegionCount")->value, "16");
    EXPECT_EQ(OutputNames(config), RegionOutputs(16));

    // The regions still work after the cut.
    Set("RectangleRegion15", RegionText(frame.sources.at(0).surface, {3, 3, 1, 1}));
    // "Z 16" belongs to the region with index 15, the last one kept. Its point lies on the flat
    // surface, at z = 1.5.
    EXPECT_EQ(Output(Run(frame), "Z 16").value, 1.5);

    // Same process, so checkJob is already kTRUE: the second job is neither logged nor cut, and
    // its outputs are built for all 20 regions.
    OpenStored(TBX_SURFACE_POSITION_PLUGIN, frame, Job(20));
    EXPECT_TRUE(session->TakeLog().empty());
    config = session->Config();
    EXPECT_EQ(config.Param("RegionCount")->value, "20");
    EXPECT_EQ(OutputNames(config), RegionOutputs(20));
}

TEST_F(PositionConfig, FirstUpdateOfANewConfigurationSpendsTheJobCheck)
{
    // A new configuration has nothing to cut, yet its first update sets checkJob all the same. The
    // job stored with 20 regions, opened next, therefore keeps them.
    Open(frame);
    OpenStored(TBX_SURFACE_POSITION_PLUGIN, frame, Job(20));
    EXPECT_TRUE(session->TakeLog().empty());
    EXPECT_EQ(session->Config().Param("RegionCount")->value, "20");
}

TEST_F(PositionConfig, RegionLimitFromTheSettingsFile)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "position-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
    // string.
    const fs::path root = mkdtemp(pattern.data());
    const fs::path settings = root / "C/ViZovar/Settings/TbxToolConfiguration.xml";
    fs::create_directories(settings.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the plug-in reads it.
    std::ofstream(settings) << "<TbxToolConfiguration><Tool Type=\"SurfacePositionAdvanced\">"
                               "<MaxRegionCount>4</MaxRegionCount></Tool></TbxToolConfiguration>";
    // Must be set before the plug-in first asks for its limit, because the value read then stays
    // for the life of the process.
    setenv("RO_DRIVE_ROOT", root.c_str(), 1);

    OpenStored(TBX_SURFACE_POSITION_PLUGIN, frame, Job(6));
    EXPECT_EQ(session->TakeLog(), std::vector<std::string>{JobLine(6, 4)});
    // The description and the job check take their limit from the same callback, so both must show
    // 4 instead of the default 16.
    EXPECT_EQ(ParamInfoNamed(session->Description(), "RegionCount").maxInt, 4);
    // The job's 24 measurements and 6 points shrink to 16 and 4.
    EXPECT_EQ(OutputNames(session->Config()), RegionOutputs(4));

    unsetenv("RO_DRIVE_ROOT");
    fs::remove_all(root);
}
