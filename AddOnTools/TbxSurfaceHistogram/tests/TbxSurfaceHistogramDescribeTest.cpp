// What the histogram plug-in tells the host about itself: its assembly, its description, a new configuration
// and the limits the host enforces from the description.
#include "HistogramSession.h"

using namespace HistogramTest;
using namespace TbxKit;

namespace
{
// Each test gets a session freshly opened by SetUp, so a value one test sets does not carry over
// to the next.
class HistogramDescription : public HistogramSession
{
protected:
    void SetUp() override
    {
        // Opening needs a frame because the sensor is modelled on it and the region is sized from
        // it. Two pixels in one row are enough here, as these tests never run a frame.
        Open(RowFrame({100, 101}));
    }

    // Searches the described parameters in order and returns the first with this name. An unknown
    // name records a failure without ending the test, and the caller's checks then run against a
    // default model.
    const ParamInfoModel& Described(const std::string& name)
    {
        // Static, so that the reference returned for an unknown name outlives the call.
        static const ParamInfoModel none;

        for (const Ref& ref : ModelOf<ParamsInfoModel>(session->Description().params.Get()).params)
        {
            const ParamInfoModel& param = ModelOf<ParamInfoModel>(ref.Get());
            if (param.name == name)
                return param;
        }
        ADD_FAILURE() << name << " is not described";
        return none;
    }
};
} // namespace

TEST_F(HistogramDescription, PluginBuildsItsAssemblyAroundTheToolClass)
{
    EXPECT_EQ(plugin->AssemblyVersion(), "1.0.0.0");
    EXPECT_EQ(plugin->PlatformVersion(), "6.3.10.10");
    // The names come back as C strings, so their characters are compared, not their pointers.
    EXPECT_STREQ(kAssembly_Name(plugin->Assembly()), "AxTools_TbxSurfaceHistogram");
    EXPECT_STREQ(kType_Name(plugin->ToolType()), "TbxSurfaceHistogram");
    EXPECT_EQ(plugin->ToolName(), "SurfaceHistogram");
}

TEST_F(HistogramDescription, DescribesASurfaceToolWithAnchoring)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface Histogram");
    EXPECT_EQ(info.typeName, "SurfaceHistogram");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    // The vectors are compared whole: a missing, extra or reordered option fails.
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 2, 3}));
    for (kSize component = 0; component < TBX_ANCHOR_COMPONENT_COUNT; ++component)
        EXPECT_TRUE(info.anchoring[component]) << component;
}

TEST_F(HistogramDescription, DescribesItsTwoParameters)
{
    const ParamInfoModel& bins = Described("NumBins");
    EXPECT_EQ(bins.label, "Number of Bins");
    EXPECT_EQ(bins.kind, TBX_PARAM_KIND_INT);
    EXPECT_EQ(bins.defaultValue.intValue, 256);
    EXPECT_TRUE(bins.hasMinInt);
    // Zero is a permitted count: the frame tests show that it gives a single bin.
    EXPECT_EQ(bins.minInt, 0);
    // With no upper limit described, the host lets a huge count through. It is the tool that ends
    // such a frame, with a log line naming NumBins.
    EXPECT_FALSE(bins.hasMaxInt);
    EXPECT_TRUE(bins.optional);

    const ParamInfoModel& percentile = Described("PeakPercentile");
    EXPECT_EQ(percentile.label, "Peak Percentile");
    EXPECT_EQ(percentile.kind, TBX_PARAM_KIND_FLOAT);
    // This is half a percent, not half: a peak of 2000 points gives a level of 10. For peaks below
    // 1200 the minimum level of 5 applies instead.
    EXPECT_EQ(percentile.defaultValue.floatValue, 0.5);
    EXPECT_TRUE(percentile.hasMinFloat && percentile.hasMaxFloat);
    EXPECT_EQ(percentile.minFloat, 0.0);
    EXPECT_EQ(percentile.maxFloat, 100.0);
    EXPECT_TRUE(percentile.optional);
    EXPECT_EQ(percentile.units, "%");
}

TEST_F(HistogramDescription, DescribesThreeHeightMeasurementsAndTwoDataOutputs)
{
    const ToolInfoModel& info = session->Description();
    const std::pair<const char*, const char*> measurements[] = {{"PeakZ", "Peak Z"}, {"MinZ", "Min Z"}, {"MaxZ", "Max Z"}};
    // The last field tells whether the output carries intensity, which only the filtered surface
    // does.
    const DataOutputInfoModel dataOutputs[] = {{TBX_DATA_TYPE_UNIFORM_PROFILE, "Profile", "Histogram Profile", false},
                                               {TBX_DATA_TYPE_SURFACE, "FilteredSurface", "Filtered Surface", true}};

    // The size must be asserted, not just expected, because the loop below indexes three entries.
    // The order counts too, as entry i is compared with row i.
    ASSERT_EQ(info.measurements.size(), 3u);
    for (kSize i = 0; i < 3; ++i)
    {
        const MeasurementInfoModel& m = ModelOf<MeasurementInfoModel>(info.measurements[i].Get());
        EXPECT_EQ(m.name, measurements[i].first);
        EXPECT_EQ(m.label, measurements[i].second);
        EXPECT_EQ(m.valueType, TBX_VALUE_TYPE_Z) << m.name;
    }
    EXPECT_TRUE(info.features.empty());
    ASSERT_EQ(info.dataOutputs.size(), 2u);
    for (kSize i = 0; i < 2; ++i)
    {
        const DataOutputInfoModel& d = ModelOf<DataOutputInfoModel>(info.dataOutputs[i].Get());
        EXPECT_EQ(d.type, dataOutputs[i].type);
        EXPECT_EQ(d.name, dataOutputs[i].name);
        EXPECT_EQ(d.label, dataOutputs[i].label);
        EXPECT_EQ(d.hasIntensity, dataOutputs[i].hasIntensity) << d.name;
    }
}

TEST_F(HistogramDescription, NewConfigurationHoldsTheDefaultsAndOneRegionNamedRegion)
{
    Open(RowFrame({100, 101})); // a fresh configuration, the region left as the tool made it
    const ConfigRecord config = session->Config();

    // Ends the test when the parameter is missing, since the next line dereferences the pointer.
    ASSERT_NE(config.Param("NumBins"), nullptr);
    EXPECT_EQ(config.Param("NumBins")->value, "256");
    ASSERT_NE(config.Param("PeakPercentile"), nullptr);
    // Compared as a number, so the check does not depend on how the host writes the decimals.
    EXPECT_EQ(std::stod(config.Param("PeakPercentile")->value), 0.5);
    ASSERT_NE(config.Param("Region"), nullptr);
    EXPECT_EQ(config.Param("Region")->kind, TBX_PARAM_KIND_SURFACE_REGION);
    // Param gives null for a name the configuration lacks. These three checks rule out a region
    // under another name, a numbered region and a region count.
    EXPECT_EQ(config.Param("RectangleRegion"), nullptr);
    EXPECT_EQ(config.Param("Region0"), nullptr);
    EXPECT_EQ(config.Param("RegionCount"), nullptr);
}

TEST_F(HistogramDescription, OutputsAreNumberedMeasurementsFirst)
{
    const ConfigRecord config = session->Config();
    const struct
    {
        const char* type;
        TbxDataType dataType;
    } outputs[] = {{"PeakZ", TBX_DATA_TYPE_MEASUREMENT},
                   {"MinZ", TBX_DATA_TYPE_MEASUREMENT},
                   {"MaxZ", TBX_DATA_TYPE_MEASUREMENT},
                   {"Profile", TBX_DATA_TYPE_UNIFORM_PROFILE},
                   {"FilteredSurface", TBX_DATA_TYPE_SURFACE}};

    ASSERT_EQ(config.outputs.size(), 5u);
    for (kSize i = 0; i < 5; ++i)
    {
        // The index must equal the position in the list: the measurements take 0 to 2, the profile
        // 3 and the filtered surface 4.
        EXPECT_EQ(config.outputs[i].index, i);
        EXPECT_EQ(config.outputs[i].type, outputs[i].type);
        EXPECT_EQ(config.outputs[i].dataType, outputs[i].dataType) << outputs[i].type;
        // Outputs start enabled, so a test that wants fewer has to switch them off itself.
        EXPECT_TRUE(config.outputs[i].enabled) << outputs[i].type;
    }
}

TEST_F(HistogramDescription, HostKeepsParametersWithinTheirLimits)
{
    // Both percentile limits are inclusive: 0 and 100 are accepted, -0.1 and 100.1 refused. The
    // cases share one session, so accepted values stay set while later ones are tried.
    const struct
    {
        const char* name;
        const char* value;
        kStatus status;
    } cases[] = {
        {"NumBins", "0", kOK},
        {"NumBins", "-1", kERROR_PARAMETER},
        {"NumBins", "2147483647", kOK},
        {"PeakPercentile", "0", kOK},
        {"PeakPercentile", "100", kOK},
        {"PeakPercentile", "-0.1", kERROR_PARAMETER},
        {"PeakPercentile", "100.1", kERROR_PARAMETER},
    };

    for (const auto& c : cases)
    {
        std::string error;
        // Calls SetParam directly because a refusal is an expected result here. Only the status is
        // compared, not the error text.
        EXPECT_EQ(session->SetParam(c.name, c.value, error), c.status) << c.name << " = " << c.value;
    }
}
