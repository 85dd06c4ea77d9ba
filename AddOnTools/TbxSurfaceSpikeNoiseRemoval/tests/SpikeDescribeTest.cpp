// The spike noise removal plug-in as the host loads it: its row of data and the description it gives.
#include <DescriptionChecks.h>
#include <PluginRow.h>
#include <SurfaceSession.h>

using namespace SurfaceTest;
using namespace ProfileTest;
using namespace TbxKit;

namespace
{
// Loads the built plug-in through the host session and compares what it declares with tables
// written out here. SetUp opens it on a flat 4 x 3 surface, whose heights play no part since no
// test runs a frame. The first test checks the plug-in's own data, the others the description and
// the configuration made from it. The expected names, defaults and order repeat the tables behind
// VDescribe, so a change there has to be made here too.
class SpikeDescription : public SurfaceSession
{
protected:
    void SetUp() override
    {
        Open(TBX_SPIKE_NOISE_REMOVAL_PLUGIN, SurfaceFrame(4, 3, std::vector<k16s>(12, 0), {0.1, 0.1, 0.01}, {}));
    }
};
} // namespace

TEST_F(SpikeDescription, CarriesItsRowOfData)
{
    // The slot list names the nine functions that the tool supplies itself; one added or dropped
    // in the tool must be matched here.
    ExpectPluginRow(*plugin, {"0.0.0.8",
                              "AxTools_TbxSpikeNoiseRemoval",
                              "TbxSpikeNoiseRemoval",
                              "SpikeNoiseRemoval",
                              {TbxLib_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VName,
                               TBX_TOOL_SLOT_VDescribe, TBX_TOOL_SLOT_VNewToolConfigInstanced,
                               TBX_TOOL_SLOT_VUpdateConfigInstanced, TBX_TOOL_SLOT_VStart, TBX_TOOL_SLOT_VStop,
                               TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(SpikeDescription, DescribesAnInternalSurfaceToolOnTheTopSource)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Surface Spike Noise Removal");
    EXPECT_EQ(info.typeName, "SpikeNoiseRemoval");
    EXPECT_TRUE(info.internal);
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.versionName, "1.0");
    EXPECT_EQ(info.sourceTypes, std::vector<TbxDataType>{TBX_DATA_TYPE_SURFACE});
    EXPECT_EQ(info.sourceOptions, std::vector<k32s>{0});
    // VDescribe makes no anchoring call, so each component must be off.
    for (kSize component = 0; component < TBX_ANCHOR_COMPONENT_COUNT; ++component)
        EXPECT_FALSE(info.anchoring[component]) << component;
}

TEST_F(SpikeDescription, DescribesThreeParametersInMillimetres)
{
    const ToolInfoModel& info = session->Description();
    ExpectParams(info, {{"SmoothX", "Smooth X", TBX_PARAM_KIND_FLOAT, 20.0, true, {}, "mm"},
                        {"SmoothY", "Smooth Y", TBX_PARAM_KIND_FLOAT, 20.0, true, {}, "mm"},
                        {"HeightThresh", "Height Threshold", TBX_PARAM_KIND_FLOAT, 20.0, true, {}, "mm"}});
    for (kSize i = 0; i < 3; ++i)
    {
        const ParamInfoModel& param = ParamInfoAt(info, i);
        SCOPED_TRACE(param.name);
        // Only the two kernel sizes, at indices 0 and 1, have a minimum. The height threshold also
        // reads 0.0 as minFloat, so hasMinFloat is what tells them apart.
        EXPECT_EQ(param.hasMinFloat, i < 2);
        EXPECT_EQ(param.minFloat, 0.0);
        EXPECT_FALSE(param.hasMaxFloat);
    }

    // A negative threshold is taken; a negative kernel is not.
    std::string error;
    // The same value -0.5 goes to both kinds of parameter, so only the minimum can make the
    // difference. The error text is printed if the threshold is refused.
    EXPECT_EQ(session->SetParam("HeightThresh", "-0.5", error), kOK) << error;
    EXPECT_NE(session->SetParam("SmoothX", "-0.5", error), kOK);
}

TEST_F(SpikeDescription, DescribesTheTimeAndThreeSurfaces)
{
    const ToolInfoModel& info = session->Description();
    // The time is the only measurement, which is why the frame code can address it as measurement
    // 0.
    ExpectMeasurements(info, {{"ProcessingTime", "Processing Time", TBX_VALUE_TYPE_PLAIN}});
    ASSERT_TRUE(info.features.empty());

    const struct
    {
        const char* name;
        const char* label;
        bool hasIntensity;
    } surfaces[] = {{"SmoothedSurface", "Smoothed Surface", true},
                    {"DifferenceSurface", "Difference Surface", false},
                    {"FilteredSurface", "Filtered Surface", true}};
    // An assertion rather than an expectation: the loop below indexes three entries and must not
    // run on a shorter list.
    ASSERT_EQ(info.dataOutputs.size(), 3u);
    for (kSize i = 0; i < 3; ++i)
    {
        const DataOutputInfoModel& output = ModelOf<DataOutputInfoModel>(info.dataOutputs[i].Get());
        EXPECT_EQ(output.type, TBX_DATA_TYPE_SURFACE);
        EXPECT_EQ(output.name, surfaces[i].name);
        EXPECT_EQ(output.label, surfaces[i].label);
        // The difference surface declares no intensity, unlike the other two.
        EXPECT_EQ(output.hasIntensity, surfaces[i].hasIntensity) << surfaces[i].name;
    }

    // One index space: the time, then the surfaces.
    const ConfigRecord config = session->Config();
    ASSERT_EQ(config.outputs.size(), 4u);
    // The position in this list is the expected index. The time must be 0, as the frame code
    // writes it there, and the type strings are the ones VStart uses to find the surfaces.
    const char* const types[] = {"ProcessingTime", "SmoothedSurface", "DifferenceSurface", "FilteredSurface"};
    for (kSize i = 0; i < 4; ++i)
    {
        EXPECT_EQ(config.outputs[i].index, i);
        EXPECT_EQ(config.outputs[i].type, types[i]);
    }
}
