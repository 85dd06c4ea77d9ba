// The dimension plug-in's row, description and configuration steps, driven through the host.
#include "DimensionSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

using namespace DimensionTest;

namespace
{
// The first count names of measurementNames, in index order. count may not exceed 13, or the
// pointer range runs past the array. The tests use 8, which ends at "CenterZ", and 13, which adds
// the five height statistics.
std::vector<std::string> Measurements(kSize count)
{
    return std::vector<std::string>(measurementNames, measurementNames + count);
}

// The position of a parameter in the description; the count when there is none.
kSize PositionOf(const TbxKit::ToolInfoModel& info, const std::string& name)
{
    const auto& params = TbxKit::ModelOf<TbxKit::ParamsInfoModel>(info.params.Get()).params;
    for (kSize i = 0; i < params.size(); ++i)
        if (ProfileTest::ParamInfoAt(info, i).name == name)
            return i;
    // An unknown name gives an index no parameter has, so a caller must compare the result with
    // params.size() before it uses it as an index.
    return params.size();
}

class DimensionConfig : public DimensionSession
{
protected:
    // Opens a fresh session before each test, on a 4 x 4 surface of raw height 100, which is z =
    // 1. The tests of this fixture place no regions and run no frame: they read only the plug-in
    // row, the description and the configuration.
    void SetUp() override
    {
        Open(TestSurface(4, 4, std::vector<k16s>(16, 100)));
    }
};
} // namespace

TEST_F(DimensionConfig, PluginRowAndSharedAssembly)
{
    ProfileTest::ExpectPluginRow(*plugin, {"0.0.0.8", "AxTools_TbxSurfaceDimension", "TbxSurfaceDimension",
                                           "SurfaceDimensionAdvanced", {TbxLib_Construct},
                                           {0, 9, 10, 11, 19, 20, 21, 22, 26}});
    ProfileTest::ExpectSharedAssembly(*plugin);
}

TEST_F(DimensionConfig, DescriptionOfTheToolItsTwoRegionsAndTheirExtraction)
{
    const TbxKit::ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface Dimension Advanced");
    EXPECT_EQ(info.typeName, "SurfaceDimensionAdvanced");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    EXPECT_EQ(info.anchoring, (std::array<bool, 4>{true, true, true, true}));

    // The reference region's parameters, its extraction, the measured region's, its extraction, "Absolute".
    const auto& params = TbxKit::ModelOf<TbxKit::ParamsInfoModel>(info.params.Get()).params;
    const kSize refMethod = PositionOf(info, "ExtractionMethodRef");
    const kSize measureMethod = PositionOf(info, "ExtractionMethodMeasure");
    // A missing "ExtractionMethodMeasure" would have the position params.size(). Stopping here
    // keeps that value out of the loop's ranges and out of ParamInfoAt further down.
    ASSERT_LT(measureMethod, params.size());
    for (kSize i = 0; i < params.size(); ++i)
    {
        const std::string& name = ProfileTest::ParamInfoAt(info, i).name;
        // The prefix follows from the position alone: "Ref" before the reference method, "Measure"
        // from there up to the measured region's method, none after it.
        const char* prefix = i < refMethod ? "Ref" : i < measureMethod ? "Measure" : "";
        // The reference method and the two parameters behind it are left out, as is everything
        // from the measured method on. With refMethod at 5, for example, positions 5 to 7 are
        // skipped and position 8 must begin with "Measure". The search by rfind from position 0
        // can match only at the start of the name.
        if (i < refMethod || (i > refMethod + 2 && i < measureMethod))
            EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    }
    EXPECT_LT(PositionOf(info, "RefRegion"), refMethod);
    EXPECT_LT(refMethod, PositionOf(info, "MeasureRegion"));
    // These two positions are exact, unlike the order checks above: the high percentile stands
    // directly behind its method, and "Absolute" closes the list.
    EXPECT_EQ(PositionOf(info, "MeasureHighPercentile"), measureMethod + 1);
    EXPECT_EQ(PositionOf(info, "Absolute"), params.size() - 1);

    for (const ParamRow& row : {ParamRow{"ExtractionMethodRef", "FeatureRef", TBX_PARAM_KIND_INT, 0, ""},
                                ParamRow{"RefHighPercentile", "High Percentile", TBX_PARAM_KIND_FLOAT, 90, "%"},
                                ParamRow{"RefLowPercentile", "Low Percentile", TBX_PARAM_KIND_FLOAT, 10, "%"},
                                ParamRow{"ExtractionMethodMeasure", "Feature", TBX_PARAM_KIND_INT, 0, ""},
                                ParamRow{"MeasureHighPercentile", "High Percentile", TBX_PARAM_KIND_FLOAT, 90, "%"},
                                ParamRow{"MeasureLowPercentile", "Low Percentile", TBX_PARAM_KIND_FLOAT, 10, "%"},
                                ParamRow{"Absolute", "Absolute", TBX_PARAM_KIND_BOOL, 1, ""}})
    {
        ExpectParam(info, row);
        const TbxKit::ParamInfoModel& param = ParamInfoNamed(info, row.name);
        EXPECT_TRUE(param.configOptional) << row.name;
        // Only the four percentile rows are of kind float, so they alone are checked for limits,
        // which must be present and span 0 to 100.
        if (param.kind == TBX_PARAM_KIND_FLOAT)
        {
            EXPECT_TRUE(param.hasMinFloat && param.hasMaxFloat) << row.name;
            EXPECT_EQ(param.minFloat, 0.0) << row.name;
            EXPECT_EQ(param.maxFloat, 100.0) << row.name;
        }
    }

    const std::vector<TbxKit::ParamOption> methods = {{0, "Average"}, {1, "Median"}, {2, "Centroid"}, {3, "Max X"},
                                                      {4, "Min X"},   {5, "Max Y"},  {6, "Min Y"},    {7, "Max Z"},
                                                      {8, "Min Z"},   {9, "Plane"},  {10, "Percentile"}};
    ProfileTest::ExpectOptions(ProfileTest::ParamInfoAt(info, refMethod), methods);
    std::vector<TbxKit::ParamOption> measured = methods;
    // Up to here each option's value equals its index, so index 9 is "Plane", which the measured
    // region does not offer. "Percentile" moves to index 9 but keeps its value 10, so the values
    // are no longer the positions.
    measured.erase(measured.begin() + 9);
    ProfileTest::ExpectOptions(ProfileTest::ParamInfoAt(info, measureMethod), measured);

    // The description lists just the eight dimensions. The five height statistics join the
    // configuration's outputs once the reference method is "Plane".
    ProfileTest::ExpectMeasurements(info, {{"Width", "Width", TBX_VALUE_TYPE_X},
                                           {"Length", "Length", TBX_VALUE_TYPE_Y},
                                           {"Height", "Height", TBX_VALUE_TYPE_Z},
                                           {"Distance", "Distance", TBX_VALUE_TYPE_PLAIN},
                                           {"PlaneDistance", "PlaneDistance", TBX_VALUE_TYPE_PLAIN},
                                           {"CenterX", "CenterX", TBX_VALUE_TYPE_X},
                                           {"CenterY", "CenterY", TBX_VALUE_TYPE_Y},
                                           {"CenterZ", "CenterZ", TBX_VALUE_TYPE_Z}});
    EXPECT_TRUE(info.features.empty());
    EXPECT_TRUE(info.dataOutputs.empty());
}

TEST_F(DimensionConfig, NewConfigurationMeasuresAveragesWithAbsoluteValues)
{
    // Read before any Set, so these are the values a new configuration starts with. They are text:
    // "0" is the option "Average", and "1" switches "Absolute" on.
    const ConfigRecord config = session->Config();

    EXPECT_EQ(config.Param("ExtractionMethodRef")->value, "0");
    EXPECT_EQ(config.Param("ExtractionMethodMeasure")->value, "0");
    EXPECT_EQ(config.Param("Absolute")->value, "1");
    EXPECT_EQ(OutputNames(config), Measurements(8));
}

TEST_F(DimensionConfig, PlaneAppendsTheFiveHeightMeasurementsOnce)
{
    // 9 is the value of "Plane" in the reference method's options.
    Set("ExtractionMethodRef", "9");
    EXPECT_EQ(OutputNames(session->Config()), Measurements(13));
    EXPECT_EQ(session->Config().Output("StandardDeviation")->type, "StandardDeviation");

    Set("Absolute", "0"); // another update with the method still "Plane"
    // Had the second update appended the five again, there would be 18 names instead of 13.
    EXPECT_EQ(OutputNames(session->Config()), Measurements(13));

    // Leaving "Plane" for "Median" must take the five statistics away and keep the first eight in
    // their order.
    Set("ExtractionMethodRef", "1");
    EXPECT_EQ(OutputNames(session->Config()), Measurements(8));
}

TEST_F(DimensionConfig, PercentileBandsHiddenWithAnotherMethodAndLeftHiddenAfterIt)
{
    // Fetches the configuration anew on each call, so it sees the state after the latest Set.
    auto shown = [&](const char* name) { return session->Config().Param(name)->used; };

    for (const char* name : {"RefLowPercentile", "RefHighPercentile", "MeasureLowPercentile", "MeasureHighPercentile"})
        EXPECT_FALSE(shown(name)) << name;

    // The tool never shows them again: "Percentile" leaves their state as the kit keeps it.
    Set("ExtractionMethodMeasure", "10");
    EXPECT_FALSE(shown("MeasureLowPercentile"));
    EXPECT_FALSE(shown("MeasureHighPercentile"));
}
