// The tool collection on the fake sensor: "Tools" read by position into the built-in tool classes and the
// model's script and extensible tools, written back with the unknown elements after the tools, and the
// edits of the list with their synchronisation.
#include "RoConfigFixture.h"
#include "RoToolCollectionFixture.h"

#include <RoRer/Tools/RoBuiltInToolClasses.h>
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoScript.h>
#include <RoRer/Tools/ViZovar.h>

using RoConfigTest::Document;
using RoToolCollectionTest::KitTool;
using RoToolCollectionTest::Tool;

namespace
{
class ToolCollection : public RoToolCollectionFixture
{
};
} // namespace

// Each case reads a first "Tools", then a second, and tells which tools of the first read are the same
// objects at which positions of the second; then the second is written back.
TEST_F(ToolCollection, ToolsMatchByPosition)
{
    const struct
    {
        const char* name;
        std::string first;
        std::string second;
        std::vector<int> kept; // per tool of the second read: the position in the first read, -1 for a new one
        std::vector<kSize> indexes;
        std::vector<std::string> written;
    } cases[] = {
        {"same document", Tool("ProfileArea") + Tool("ProfileLine"), Tool("ProfileArea") + Tool("ProfileLine"),
         {0, 1}, {0, 1}, {"ProfileArea", "ProfileLine"}},
        {"empty", Tool("ProfileArea"), "", {}, {}, {}},
        {"class change at 1", Tool("ProfileArea") + Tool("ProfileArea") + Tool("ProfileStrip"),
         Tool("ProfileArea") + Tool("ProfileLine") + Tool("ProfileStrip"), {0, -1, 2}, {0, 1, 2},
         {"ProfileArea", "ProfileLine", "ProfileStrip"}},
        {"unknown between", Tool("ProfileArea") + Tool("SurfaceRivet") + Tool("ProfileLine"),
         Tool("ProfileArea") + Tool("SurfaceRivet") + Tool("ProfileLine"), {0, 1}, {0, 2},
         {"ProfileArea", "ProfileLine", "SurfaceRivet"}},
        {"letter case", Tool("ProfileArea"), Tool("profileArea") + Tool("ProfileArea"), {0}, {1},
         {"ProfileArea", "profileArea"}},
        {"fewer", Tool("ProfileArea") + Tool("ProfileLine"), Tool("ProfileArea"), {0}, {0}, {"ProfileArea"}},
        {"custom types swapped", KitTool("Custom", "type=\"A\"") + KitTool("Custom", "type=\"B\""),
         KitTool("Custom", "type=\"B\"") + KitTool("Custom", "type=\"A\""), {-1, -1}, {0, 1}, {"Custom", "Custom"}},
        {"custom types kept", KitTool("Custom", "type=\"A\"") + KitTool("Tool", "type=\"B\""),
         KitTool("Custom", "type=\"A\"") + KitTool("Custom", "type=\"B\""), {0, 1}, {0, 1}, {"Custom", "Custom"}},
        {"custom without type", KitTool("Custom", "type=\"A\""), Tool("Custom") + KitTool("Custom", "type=\"A\""), {0},
         {1}, {"Custom", "Custom"}},
        {"kit-internal", KitTool("Custom", "type=\"A\" format=\"2\""), KitTool("Custom", "type=\"A\" format=\"2\""), {0},
         {0}, {"Tool"}},
        {"script", Tool("Script", "", "<Code>x=1</Code>"), Tool("Script", "", "<Code>x=2</Code>"), {0}, {0},
         {"Script"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ReadTools(c.first), kOK);
        std::vector<RoTool> first = Tools();
        ASSERT_EQ(ReadTools(c.second), kOK);
        std::vector<RoTool> second = Tools();

        ASSERT_EQ(second.size(), c.kept.size());
        for (kSize i = 0; i < second.size(); ++i)
        {
            if (c.kept[i] >= 0)
                EXPECT_EQ(second[i], first[c.kept[i]]) << i;
            EXPECT_EQ(kCast(RoTool, second[i])->index, c.indexes[i]) << i;
        }
        Document written(WrittenTools());
        EXPECT_EQ(ChildNames(written.xml, written.root), c.written);
    }
}

TEST_F(ToolCollection, UnknownToolComesBackVerbatimAfterTheTools)
{
    const std::string rivet = "<SurfaceRivet id=\"9\" a=\"1\"><Name>r</Name><Deep><Deeper>d</Deeper></Deep></SurfaceRivet>";
    ASSERT_EQ(ReadTools(Tool("ProfileArea") + rivet + Tool("ProfileLine")), kOK);
    Document written(WrittenTools());
    EXPECT_EQ(ChildNames(written.xml, written.root),
              (std::vector<std::string>{"ProfileArea", "ProfileLine", "SurfaceRivet"}));
    EXPECT_EQ(written.Attr("SurfaceRivet", "id"), "9");
    EXPECT_EQ(written.Attr("SurfaceRivet", "a"), "1");
    EXPECT_EQ(written.Text("SurfaceRivet/Deep/Deeper"), "d");
}

// Unknown children of one name, repeated, survive a read and a write (twice) whole and in their order.
TEST_F(ToolCollection, RepeatedUnknownChildrenOfAToolComeBackAll)
{
    ASSERT_EQ(ReadTools(Tool("ProfileLine", "", R"(<Extra n="1"/><Extra n="2"><Deep/></Extra><Extra n="3"/>)")), kOK);
    for (int trip = 0; trip < 2; ++trip)
    {
        ASSERT_EQ(RoSensor_SetConfigModified(Sensor()), kOK);
        ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);
        Document stored = Stored();
        std::vector<k32s> extras;
        for (kXmlItem child = kXml_FirstChild(stored.xml, stored.Item("Tools/ProfileLine")); child;
             child = kXml_NextSibling(stored.xml, child))
        {
            k32s n = 0;
            if (std::string(kXml_ItemName(stored.xml, child)) == "Extra" && kSuccess(kXml_Attr32s(stored.xml, child, "n", &n)))
                extras.push_back(kXml_ChildExists(stored.xml, child, "Deep") ? -n : n);
        }
        EXPECT_EQ(extras, (std::vector<k32s>{1, -2, 3})) << "trip " << trip;
    }
}

TEST_F(ToolCollection, FailingToolReadEndsTheRead)
{
    ASSERT_EQ(ReadTools(Tool("ProfileArea") + Tool("ProfileLine")), kOK);
    std::vector<RoTool> before = Tools();
    // The strip lacks its required children.
    EXPECT_EQ(ReadTools(Tool("ProfileArea") + "<ProfileStrip><Name>n</Name></ProfileStrip>" + Tool("ProfileLine")),
              kERROR_NOT_FOUND);
    // The tool matched before the failure stays; the one at the failing position was replaced (another
    // class) and its replacement, whose read failed, never entered the list.
    EXPECT_EQ(Tools(), std::vector<RoTool>{before[0]});
}

TEST_F(ToolCollection, ReadWithoutToolsIsRefused)
{
    Document any("<Tools/>");
    EXPECT_EQ(ViZovar_Read(tools, any.xml, kNULL, any.root), kERROR);
}

TEST_F(ToolCollection, AddToolRefusesTypesWithoutAClass)
{
    ASSERT_EQ(ReadTools(Tool("ProfileArea")), kOK);
    for (k32s type : {RO_TOOL_SURFACE_RIVET, RO_TOOL_PROFILE_X_LINE, RO_TOOL_UNKNOWN, (RoToolType)1001})
    {
        SCOPED_TRACE(type);
        RoTool added = (RoTool)1;
        EXPECT_EQ(ViZovar_AddTool(tools, (RoToolType)type, &added), kERROR_PARAMETER);
        EXPECT_EQ(added, kNULL);
        EXPECT_EQ(kArrayList_Count(Collection()->tools), 1u);
    }
}

TEST_F(ToolCollection, AddToolWritesTheNewToolToTheSensor)
{
    // The sensor gives the new line the options of the line it has.
    ASSERT_EQ(ReadTools(Tool("ProfileArea") + Tool("ProfileLine")), kOK);
    RoTool added = kNULL;
    ASSERT_EQ(ViZovar_AddTool(tools, RO_TOOL_PROFILE_LINE, &added), kOK);
    EXPECT_EQ(ChildNames(Stored().xml, Stored().Item("Tools")),
              (std::vector<std::string>{"ProfileArea", "ProfileLine", "ProfileLine"}));
    ASSERT_EQ(ViZovar_ToolCount(tools), 3u);
    EXPECT_EQ(ViZovar_ToolAt(tools, 2), added);

    // Refused by a sensor that is not configurable: the list is as before.
    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(ViZovar_AddTool(tools, RO_TOOL_SCRIPT, &added), kERROR_STATE);
    EXPECT_EQ(added, kNULL);
    EXPECT_EQ(kArrayList_Count(Collection()->tools), 3u);
}

TEST_F(ToolCollection, MoveRemoveAndClear)
{
    ASSERT_EQ(ReadTools(Tool("ProfileArea") + Tool("ProfileLine") + Tool("ProfileStrip")), kOK);
    std::vector<RoTool> tools3 = Tools();

    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(ViZovar_MoveTool(tools, 0, 3), kERROR_PARAMETER);
    EXPECT_EQ(ViZovar_MoveTool(tools, 0, 2), kERROR_STATE);
    EXPECT_EQ(ViZovar_RemoveTool(tools, 0), kERROR_STATE);
    // Clearing refuses before anything changes: nothing is left to delete the sensor's tools later.
    EXPECT_EQ(ViZovar_ClearTools(tools), kERROR_STATE);
    EXPECT_EQ(Tools(), tools3);
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_READY);
    ASSERT_EQ(ViZovar_MoveTool(tools, 0, 2), kOK);
    EXPECT_EQ(ChildNames(Stored().xml, Stored().Item("Tools")),
              (std::vector<std::string>{"ProfileLine", "ProfileStrip", "ProfileArea"}));
    EXPECT_EQ(ViZovar_RemoveTool(tools, 3), kERROR_PARAMETER);
    ASSERT_EQ(ViZovar_RemoveTool(tools, 1), kOK);
    EXPECT_EQ(ChildNames(Stored().xml, Stored().Item("Tools")), (std::vector<std::string>{"ProfileLine", "ProfileArea"}));
    ASSERT_EQ(ViZovar_ClearTools(tools), kOK);
    EXPECT_EQ(ChildNames(Stored().xml, Stored().Item("Tools")), std::vector<std::string>{});
    EXPECT_EQ(ViZovar_ToolCount(tools), 0u);
}

TEST_F(ToolCollection, MeasurementIds)
{
    auto area = [](const std::string& ids) { return Tool("ProfileArea", "", "", ids); };
    ASSERT_EQ(ReadTools(area("Area:0,CentroidX:-1") + area("Area:3,CentroidZ:1")), kOK);

    RoMeasurement unassigned = RoTool_MeasurementAt(ViZovar_ToolAt(tools, 0), 1);
    ASSERT_EQ(ViZovar_AssignMeasurementId(tools, unassigned), kOK);
    EXPECT_EQ(RoMeasurement_Id(unassigned), 2);
    EXPECT_EQ(ViZovar_FindMeasurementById(tools, 3), RoTool_MeasurementAt(ViZovar_ToolAt(tools, 1), 0));
    EXPECT_EQ(ViZovar_FindMeasurementById(tools, 7), kNULL);

    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(ViZovar_AssignMeasurementId(tools, unassigned), kERROR_STATE);
}

TEST_F(ToolCollection, AddToolByNameHandsBackTheSensorsNewTool)
{
    ASSERT_EQ(ReadTools(""), kOK);
    sensor->onAddCommand = [](const RoFakeSensor::AddCommand& command, RoConfigSimulator& config) {
        config.Load(RoConfigTest::Edited(config.Text(), "<Tools>", "<Tools>" + Tool(command.type)));
    };
    RoTool added = kNULL;
    ASSERT_EQ(ViZovar_AddToolByName(tools, "ProfileStrip", &added), kOK);
    ASSERT_EQ(sensor->AddCommands().size(), 1u);
    EXPECT_EQ(sensor->AddCommands()[0].name, "ProfileStrip");
    EXPECT_TRUE(kObject_Is(added, xxRoProfileStrip_type));

    EXPECT_EQ(ViZovar_AddToolByName(tools, std::string(64, 'n').c_str(), &added), kERROR_INCOMPLETE);
    EXPECT_EQ(sensor->AddCommands().size(), 1u);
}
