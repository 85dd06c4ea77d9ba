// The multi-exposure tool's plug-in as the host loads it: its row of data (without a release of its own), its
// description, and the data outputs kept at "DataOutputCount".
#include "MultiExposureSession.h"

#include <DescriptionChecks.h>
#include <PluginRow.h>

using namespace MultiExposureTest;
using namespace TbxKit;

namespace
{
// Starts with the tool's default configuration. Each TEST_F gets a fresh fixture, but within one
// test the session keeps its configuration, so successive Set calls build on each other.
class MultiExposurePlugin : public MultiExposureSession
{
protected:
    void SetUp() override { Open(MultiExposureFrame({Exposure(0), Exposure(1)})); }

    // Picks the outputs by kind, so the measurement "Exposure Count" drops out, and keeps the
    // configuration's order. Comparing the list therefore checks the positions of the data outputs
    // as well as their names.
    std::vector<std::string> DataOutputs()
    {
        std::vector<std::string> names;
        for (const OutputCfgRecord& output : session->Config().outputs)
        {
            if (output.kind == OutputKind::DataOutput)
                names.push_back(output.name);
        }
        return names;
    }
};
} // namespace

TEST_F(MultiExposurePlugin, CarriesItsRowOfThePluginTable)
{
    ExpectPluginRow(*plugin, {"1.0.0.3",
                              "AxTools_TbxProfileSeparateMultiExposure",
                              "TbxProfileSeparateMultiExposure",
                              "ProfileSeparateMultiExposure",
                              {TbxLib_Construct},
                              {TBX_TOOL_SLOT_VName, TBX_TOOL_SLOT_VDescribe, TBX_TOOL_SLOT_VInit,
                               TBX_TOOL_SLOT_VUpdateConfigInstanced, TBX_TOOL_SLOT_VStart, TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(MultiExposurePlugin, DescribesItsSourceCountExposureCountAndFirstDataOutput)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Separate Multi Exposure");
    EXPECT_EQ(info.typeName, "ProfileSeparateMultiExposure");
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_MULTI_EXPOSURE}));
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0}));

    // The default is 2 although the description carries a single data output: the second one comes
    // from the configuration update, which adds outputs until the count is met.
    ExpectParams(info, {{"DataOutputCount", "Data Output Count", TBX_PARAM_KIND_INT, 2, false}});
    const ParamInfoModel& count = ParamInfoAt(info, 0);
    EXPECT_TRUE(count.hasMinInt && count.minInt == 1 && count.hasMaxInt && count.maxInt == 8);
    EXPECT_TRUE(count.configOptional);

    ExpectMeasurements(info, {{"ExposureCount", "Exposure Count", TBX_VALUE_TYPE_PLAIN}});
    // Stops the test here on a wrong size, because the next line indexes element 0.
    ASSERT_EQ(info.dataOutputs.size(), 1u);
    const DataOutputInfoModel& output = ModelOf<DataOutputInfoModel>(info.dataOutputs[0].Get());
    EXPECT_EQ(output.type, TBX_DATA_TYPE_RAW_PROFILE);
    EXPECT_EQ(output.name, "RawProfile");
    EXPECT_EQ(output.label, "Raw Profile 1");
    EXPECT_TRUE(output.hasIntensity);
}

TEST_F(MultiExposurePlugin, KeepsAsManyDataOutputsAsTheCountAddingAndRemovingAtTheEnd)
{
    ExpectOutputNames(session->Config(), {"Exposure Count", "Raw Profile 1", "Raw Profile 2"});

    struct Case
    {
        int count;
        std::vector<std::string> outputs;
    } table[] = {
        {4, {"Raw Profile 1", "Raw Profile 2", "Raw Profile 3", "Raw Profile 4"}},
        {1, {"Raw Profile 1"}},
        {8, {"Raw Profile 1", "Raw Profile 2", "Raw Profile 3", "Raw Profile 4", "Raw Profile 5", "Raw Profile 6",
             "Raw Profile 7", "Raw Profile 8"}},
        {2, {"Raw Profile 1", "Raw Profile 2"}},
    };
    // The rows share one session, so each starts from the count before it: 2 to 4 adds two
    // outputs, 4 to 1 removes three, 1 to 8 adds seven and 8 to 2 removes six. Reordering the rows
    // changes which steps are covered.
    for (const Case& row : table)
    {
        Set("DataOutputCount", std::to_string(row.count));
        EXPECT_EQ(DataOutputs(), row.outputs) << row.count;
    }

    // An output that stays keeps its settings.
    ASSERT_EQ(session->EnableOutput("Raw Profile 2", false), kOK);
    // Going from 2 to 3 must only append. If the update rebuilt the list instead, "Raw Profile 2"
    // would come back enabled, as the newly added "Raw Profile 3" does.
    Set("DataOutputCount", "3");
    ConfigRecord config = session->Config();
    EXPECT_FALSE(config.Output("Raw Profile 2")->enabled);
    EXPECT_TRUE(config.Output("Raw Profile 3")->enabled);
}
