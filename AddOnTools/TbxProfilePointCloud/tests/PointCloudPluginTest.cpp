// The point cloud tool's plug-in as the host loads it: its row of data, its description, and the data outputs
// its configuration keeps in step with the source.
#include "PointCloudSession.h"

#include <PluginRow.h>

#include <TbxKit/Model.h>

using namespace PointCloudTest;
using namespace TbxKit;

namespace
{
// Opens the plug-in in a host session and compares its table row, its description and its live
// configuration with lists written out here. SetUp opens the session anew for each test, so the
// output list has already been through its first update when a test body begins. DataOutputs reads
// the configuration afresh at each call, which lets a test change the source and compare again.
// None of the tests looks at the profile's heights.
class PointCloudPlugin : public PointCloudSession
{
protected:
    void SetUp() override { Open(ProfileFrame({UniformProfile({1, 2, 3})})); }

    // Gives each output as "name (type)", for example "Uniform Profile (Profile)", in
    // configuration order. It also checks on the way that the output is an enabled data output, so
    // a caller comparing names tests that too.
    std::vector<std::string> DataOutputs()
    {
        std::vector<std::string> names;
        for (const OutputCfgRecord& output : session->Config().outputs)
        {
            EXPECT_EQ(output.kind, OutputKind::DataOutput);
            EXPECT_TRUE(output.enabled) << output.name;
            names.push_back(output.name + " (" + output.type + ")");
        }
        return names;
    }
};
} // namespace

TEST_F(PointCloudPlugin, CarriesItsRowOfThePluginTable)
{
    // The slots listed are the eight operations that the tool's header declares.
    ExpectPluginRow(*plugin, {"1.0.0.2",
                              "AxTools_TbxProfilePointCloud",
                              "TbxProfilePointCloud",
                              "ProfilePointCloud",
                              {TbxLib_Construct},
                              {TBX_TOOL_SLOT_VRelease, TBX_TOOL_SLOT_VName, TBX_TOOL_SLOT_VDescribe,
                               TBX_TOOL_SLOT_VInit, TBX_TOOL_SLOT_VNewToolConfigInstanced,
                               TBX_TOOL_SLOT_VUpdateConfigInstanced, TBX_TOOL_SLOT_VStart, TBX_TOOL_SLOT_VProcess}});
    ExpectSharedAssembly(*plugin);
}

TEST_F(PointCloudPlugin, DescribesItsSourcesAndFourDataOutputs)
{
    const ToolInfoModel& info = session->Description();

    EXPECT_EQ(info.label, "Profile Point Cloud");
    EXPECT_EQ(info.typeName, "ProfilePointCloud");
    EXPECT_TRUE(info.multiRefFrameCompatible);
    EXPECT_FALSE(info.autoVersion);
    EXPECT_EQ(info.versionName, "1.0");
    EXPECT_TRUE(info.internal);
    EXPECT_EQ(info.sourceTypes, (std::vector<TbxDataType>{TBX_DATA_TYPE_UNIFORM_PROFILE, TBX_DATA_TYPE_RAW_PROFILE}));
    // Vectors compare in order, so each pair must directly follow the two sources it joins: 4
    // after 0 and 1, 5 after 2 and 3.
    EXPECT_EQ(info.sourceOptions, (std::vector<k32s>{0, 1, 4, 2, 3, 5}));
    EXPECT_TRUE(info.measurements.empty());
    EXPECT_TRUE(info.features.empty());
    EXPECT_EQ(ModelOf<ParamsInfoModel>(info.params.Get()).params.size(), 0u);

    // Repeated here because the tool's own table is local to its source file. A change to a type,
    // name or label there must be made here as well.
    struct Row
    {
        TbxDataType type;
        std::string name, label;
    } rows[] = {{TBX_DATA_TYPE_UNIFORM_PROFILE, "Profile", "Uniform Profile"},
                {TBX_DATA_TYPE_RAW_PROFILE, "RawProfile", "Point Cloud Profile"},
                {TBX_DATA_TYPE_UNIFORM_PROFILE, "ProfileSec", "Uniform Profile Sec"},
                {TBX_DATA_TYPE_RAW_PROFILE, "RawProfileSec", "Point Cloud Profile Sec"}};
    // Stops the test on a different count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(info.dataOutputs.size(), std::size(rows));
    for (kSize i = 0; i < std::size(rows); ++i)
    {
        const DataOutputInfoModel& output = ModelOf<DataOutputInfoModel>(info.dataOutputs[i].Get());
        EXPECT_EQ(output.type, rows[i].type) << i;
        EXPECT_EQ(output.name, rows[i].name) << i;
        EXPECT_EQ(output.label, rows[i].label) << i;
    }
}

TEST_F(PointCloudPlugin, KeepsTwoDataOutputsForOneSourceAndFourForAPair)
{
    // The kit's new configuration holds all four described outputs; the first update keeps two for source 0.
    const std::vector<std::string> single = {"Uniform Profile (Profile)", "Point Cloud Profile (RawProfile)"};
    const std::vector<std::string> pair = {"Uniform Profile (Profile)", "Point Cloud Profile (RawProfile)",
                                           "Uniform Profile Sec (ProfileSec)",
                                           "Point Cloud Profile Sec (RawProfileSec)"};
    EXPECT_EQ(DataOutputs(), single);

    // The order of the rows matters, as each starts from the list the previous one left: 4 grows
    // it from two to four, 5 finds four and keeps them, 0 shrinks it, 5 grows it again, 3 shrinks
    // it, and 1 finds two and keeps them.
    struct Case
    {
        k32s source;
        const std::vector<std::string>& outputs;
    } table[] = {{4, pair}, {5, pair}, {0, single}, {5, pair}, {3, single}, {1, single}};
    for (const Case& row : table)
    {
        ASSERT_EQ(session->SetSource(row.source), kOK);
        EXPECT_EQ(DataOutputs(), row.outputs) << "source " << row.source;
    }
}
