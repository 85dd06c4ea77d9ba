// What the nine geometry-engine plug-ins tell the host about themselves and ask of the engine to do so: their
// rows, the class template built by the describe step and shared by every session of a class, and the copies
// the instances take of it.
#include "PluginRow.h"
#include "TopoGeomSession.h"

#include <TbxKit/Kit.h>

#include <numeric>

using namespace TopoGeomTest;
using namespace TbxKit;

namespace
{
// Both ends are included: Range(8, 334) has 327 values.
std::vector<int> Range(int first, int last)
{
    std::vector<int> values(last - first + 1);
    std::iota(values.begin(), values.end(), first);
    return values;
}

// Joins the parts in the order given, with a comma before each value but the first. There is no
// trailing comma, so the number of entries is the number of commas plus one.
std::string Entries(std::initializer_list<std::vector<int>> parts)
{
    std::string text;
    for (const std::vector<int>& part : parts)
        for (int value : part)
            text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// What one plug-in must show. The flags exported and renamed each stand for one more engine call
// in the describe step, region for one more bound slot, and hidden lists the entries in the order
// they are hidden.
struct Row
{
    std::string plugin, toolClass, typeName;
    k32s tree;
    std::string order; // the define-order entries passed, "" for none
    std::vector<std::string> hidden;
    bool exported, renamed, autoVersion, region;
};

const std::vector<Row>& Rows()
{
    // An order lists each entry once, so its length can be checked against the parameter counts
    // further down: 12 + 327 + 2 = 341 for the mesh simulator, 8 + 47 = 55 for the polygonizing
    // tool and 14 for the import transform. An empty order means that no reorder call is expected
    // at all.
    static const std::vector<Row> rows = {
        {"TbxAppMeshSimulator", "TbxMeshEmulator", "TbxMeshEmulator", 7052,
         Entries({{0, 3, 5, 1, 6, 7, 2, 4, 337, 335, 336, 338}, Range(8, 334), {339, 340}}), {}, true, false, true,
         false},
        {"TbxAppSensorRadialAlignmentRXYZ", "TbxMultiAxesAlignment", "SensorAlignmentRxyz", 7016,
         Entries({{0, 2, 4, 42, 1, 3, 104, 106}, Range(5, 41), Range(43, 102), {105, 103}}),
         {"SensorConfig34", "SensorConfig38", "SensorConfig134", "SensorConfig138", "SensorConfig234",
          "SensorConfig238", "SensorConfig334", "SensorConfig336", "SensorConfig337", "SensorConfig338",
          "GlobalConfig52"},
         true, false, true, true},
        {"TbxAppMeshRadialScanning", "TbxMultiAxesPolygonizing", "PolygonizingTool", 7017,
         Entries({{0, 2, 4, 1, 3, 52, 53, 54}, Range(5, 51)}),
         {"SensorConfig34", "SensorConfig35", "SensorConfig134", "SensorConfig135", "SensorConfig234",
          "SensorConfig235", "SensorConfig334", "SensorConfig335", "SensorConfig336", "SensorConfig337",
          "GlobalConfig31", "BcdOutputFileName", "GlobalConfig56"},
         true, false, true, true},
        {"TbxAppSurfaceDistortionResample", "TbxSurfaceDistortionResample", "TbxSurfaceDistortionResample", 7058,
         Entries({{0, 3, 5, 1, 17, 20, 21, 2, 4, 12, 18, 19, 10, 15, 14, 16, 6, 7, 8, 9, 13, 22, 11}}), {}, false,
         false, true, true},
        {"TbxAppSurfaceImportTransform", "TbxSurfaceImportTransform", "SurfaceImportTrans", 7015,
         Entries({{3, 4, 5, 13, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2}}), {}, true, false, true, false},
        {"TbxAppSurfaceSegmentationAdvanced", "TbxPartSegmentTool", "PartSegmentationTest", 7037,
         Entries({{6, 0, 1, 2, 3, 4, 5}}), {}, true, false, true, false},
        {"TbxAppSurfaceResampleTopView", "TbxSurfaceResampleTopView", "SurfaceResampleTopView", 7059, "", {}, true,
         false, true, true},
        {"TbxAppSurfaceSphereFit", "TbxCheckerSphere", "SurfeceSphereChecker", 7005, Entries({{3, 0, 1, 2}}), {},
         true, true, false, false},
        {"TbxAppSurfacePlaneFit", "TbxCheckerPlane", "PlaneCheckerTool", 7008, Entries({{5, 3, 4, 0, 1, 2}}), {},
         true, false, false, false},
    };
    return rows;
}

// ExpectPluginRow compares these with every slot of the table, so a slot too many fails just as a
// missing one does. The set has 11 slots, or 12 with the region.
std::set<kSize> BoundSlots(bool region)
{
    std::set<kSize> slots = {TBX_TOOL_SLOT_VRelease,   TBX_TOOL_SLOT_VInit,
                             TBX_TOOL_SLOT_VName,      TBX_TOOL_SLOT_VDescribe,
                             TBX_TOOL_SLOT_VNewToolConfigInstanced, TBX_TOOL_SLOT_VNewMeasurementConfig,
                             TBX_TOOL_SLOT_VUpdateConfigInstanced,  TBX_TOOL_SLOT_VStart,
                             TBX_TOOL_SLOT_VStop,      TBX_TOOL_SLOT_VProcess,
                             TBX_TOOL_SLOT_VIsVisible};
    if (region)
        slots.insert(TBX_TOOL_SLOT_VCalcDataOutputRegionInstanced);
    return slots;
}

// Gives access to the class's operations themselves, so that a test can call VDescribe without
// opening a host session.
TbxToolVTable* VTableOf(kType type)
{
    return (TbxToolVTable*)kType_VTable(type);
}

// A description written by the class's VDescribe, which starts with automatic versioning off.
Ref DescribeWith(const TbxHost::Plugin& plugin, kStatus expected = kOK)
{
    TbxToolInfo info = kNULL;
    EXPECT_EQ(NewToolInfo(&info), kOK);
    // Turned off beforehand so that a true value afterwards can only have been set by VDescribe.
    ModelOf<ToolInfoModel>(info).autoVersion = false;
    EXPECT_EQ(VTableOf(plugin.ToolType())->VDescribe(info), expected);
    // The description is handed back even when the describe step failed as expected; the Ref
    // releases it.
    return Ref(info);
}

class TopoGeomDescribe : public TopoGeomSession
{
protected:
    void Load(const std::string& name)
    {
        std::string error;
        ASSERT_EQ(Plugin::Load(PluginPath(name), plugin, error), kOK) << error;
    }

    // Opens a session (a description, an instance, a new configuration) and returns the engine calls it made.
    std::vector<TgIoTest::Call> OpenSession(const std::string& name, std::unique_ptr<ToolSession>& opened)
    {
        std::string error;
        // A plug-in that is already loaded is kept, whatever name is passed. Two sessions opened
        // in one test therefore share one tool class, and with it the template.
        if (!plugin)
            Load(name);
        EXPECT_EQ(ToolSession::Open(*plugin, SensorOf(FlatFrame()), opened, error), kOK) << error;
        return NewCalls();
    }
};
} // namespace

TEST_F(TopoGeomDescribe, EachPluginDescribesItselfThroughTheEngineAsItsRowSays)
{
    for (const Row& row : Rows())
    {
        SCOPED_TRACE(row.plugin);
        // Drops the previous row's plug-in before the next one is loaded.
        plugin.reset();
        Load(row.plugin);
        ProfileTest::ExpectPluginRow(*plugin, {"1.0.0.3", "AxTools_" + row.toolClass, row.toolClass, row.typeName,
                                               {TbxLib_Construct, TglLib_Construct, TgIoLib_Construct},
                                               BoundSlots(row.region)});

        // Recording starts after the load and the row check, so the list holds the calls of this
        // one VDescribe.
        TgIoTest::StartRecording();
        Ref info = DescribeWith(*plugin);
        const std::vector<TgIoTest::Call> calls = TgIoTest::Recording();

        // The whole sequence is compared, so order and number of calls both count. The sphere row
        // expects Construct, CreateBuildInTree, RenameApp, ReplaceDefineTableOrder,
        // ExportDefineItems, WriteToolInfo. WriteToolInfo comes last because the description has
        // to show the template with all changes made. Operations gives the names without the
        // prefix that CallsOf takes.
        std::vector<std::string> expected = {"Construct", "CreateBuildInTree"};
        if (row.renamed)
            expected.push_back("RenameApp");
        if (!row.order.empty())
            expected.push_back("ReplaceDefineTableOrder");
        if (row.exported)
            expected.push_back("ExportDefineItems");
        expected.insert(expected.end(), row.hidden.size(), "ChangeDefineDisplayMode");
        expected.push_back("WriteToolInfo");
        EXPECT_EQ(Operations(calls), expected);

        EXPECT_EQ(CallsOf(calls, "TbxTopoGeomIO_CreateBuildInTree").at(0).args,
                  std::vector<std::string>{std::to_string(row.tree)});
        if (!row.order.empty())
        {
            const std::vector<std::string> args = CallsOf(calls, "TbxTopoGeomIO_ReplaceDefineTableOrder").at(0).args;
            EXPECT_EQ(args.at(0), row.order);
            // The engine is also told the number of entries: "3,0,1,2" has three commas and needs
            // the count "4".
            EXPECT_EQ(args.at(1), std::to_string(std::count(row.order.begin(), row.order.end(), ',') + 1));
        }
        if (row.exported)
        {
            EXPECT_EQ(CallsOf(calls, "TbxTopoGeomIO_ExportDefineItems").at(0).args, std::vector<std::string>{"1"});
        }
        // Collected in call order, so the comparison with the row covers the order as well as the
        // names.
        std::vector<std::string> hidden;
        for (const TgIoTest::Call& call : CallsOf(calls, "TbxTopoGeomIO_ChangeDefineDisplayMode"))
        {
            hidden.push_back(call.args.at(0));
            EXPECT_EQ(call.args.at(1), "0");
        }
        EXPECT_EQ(hidden, row.hidden);
        if (row.renamed)
        {
            EXPECT_EQ(CallsOf(calls, "TbxTopoGeomIO_RenameApp").at(0).args,
                      (std::vector<std::string>{"SurfeceSphereChecker", "Surface Sphere Fit"}));
        }

        const ToolInfoModel& model = ModelOf<ToolInfoModel>(info.Get());
        EXPECT_EQ(model.autoVersion, row.autoVersion);
        EXPECT_TRUE(model.internal);
        EXPECT_EQ(model.typeName, row.typeName);
        TgIoTest::StopRecording();
    }
}

TEST_F(TopoGeomDescribe, TheSphereToolShowsItsOwnNameAndLabel)
{
    // Opened through the host, so the two strings given to RenameApp are checked where a user of
    // the session reads them: the first as type name, the second as label.
    std::unique_ptr<ToolSession> opened;
    OpenSession("TbxAppSurfaceSphereFit", opened);

    EXPECT_EQ(opened->Description().typeName, "SurfeceSphereChecker");
    EXPECT_EQ(opened->Description().label, "Surface Sphere Fit");
}

TEST_F(TopoGeomDescribe, ANullDescriptionIsRefusedAndBuildsNoTemplate)
{
    Load("TbxAppSurfacePlaneFit");
    TgIoTest::StartRecording();

    EXPECT_EQ(VTableOf(plugin->ToolType())->VDescribe(kNULL), kERROR_PARAMETER);
    // An empty recording shows that the null check comes before the first engine call, so not even
    // Construct has run.
    EXPECT_TRUE(TgIoTest::Recording().empty());
}

TEST_F(TopoGeomDescribe, AFailingDescribeStepDestroysTheTemplateAndTheNextStartsAfresh)
{
    Load("TbxAppMeshRadialScanning");
    TgIoTest::StartRecording();
    // The failing step lies after the template is constructed and its tree created but before
    // WriteToolInfo, so a half-built template exists that has to be cleaned up.
    TgIoTest::FailOperation("TbxTopoGeomIO_ChangeDefineDisplayMode", kERROR_ABORT, 1, 4);

    DescribeWith(*plugin, kERROR_ABORT);
    std::vector<TgIoTest::Call> failed = NewCalls();
    ASSERT_FALSE(failed.empty());
    // The last call must release the very object that the first call constructed. A template kept
    // after the failure would reach the next description with part of its entries still shown.
    EXPECT_EQ(failed.back().operation, "TbxTopoGeomIO_VRelease");
    EXPECT_EQ(failed.back().object, failed.front().object);
    EXPECT_TRUE(CallsOf(failed, "TbxTopoGeomIO_WriteToolInfo").empty());

    Ref info = DescribeWith(*plugin);
    const std::vector<TgIoTest::Call> again = NewCalls();
    EXPECT_EQ(Operations(again).front(), "Construct");
    // A different object shows that the second attempt did not pick up the failed template. It
    // must then run to the end: 13 hidden entries as in the row, and all 55 parameters.
    EXPECT_NE(again.front().object, failed.front().object);
    EXPECT_EQ(CallsOf(again, "TbxTopoGeomIO_ChangeDefineDisplayMode").size(), 13u);
    EXPECT_EQ(ModelOf<ParamsInfoModel>(ModelOf<ToolInfoModel>(info.Get()).params.Get()).params.size(), 55u);
}

TEST_F(TopoGeomDescribe, ASecondSessionOfAClassGetsTheFullDescriptionFromTheSameTemplate)
{
    std::unique_ptr<ToolSession> first, second;
    TgIoTest::StartRecording();
    const std::vector<TgIoTest::Call> firstCalls = OpenSession("TbxAppMeshSimulator", first);
    const std::vector<TgIoTest::Call> secondCalls = OpenSession("TbxAppMeshSimulator", second);

    // Instances are engine objects too, so the template is recognised as the object whose tree was
    // created.
    const k32u templateObject = CallsOf(firstCalls, "TbxTopoGeomIO_CreateBuildInTree").at(0).object;
    EXPECT_TRUE(CallsOf(secondCalls, "TbxTopoGeomIO_CreateBuildInTree").empty());
    ASSERT_EQ(CallsOf(secondCalls, "TbxTopoGeomIO_WriteToolInfo").size(), 1u);
    EXPECT_EQ(CallsOf(secondCalls, "TbxTopoGeomIO_WriteToolInfo").at(0).object, templateObject);

    const ConfigRecord a = first->Config(), b = second->Config();
    EXPECT_EQ(b.params.size(), 341u);
    ASSERT_EQ(b.params.size(), a.params.size());
    // Compared index by index, so the second session must list the parameters in the same order,
    // not just the same set.
    for (kSize i = 0; i < a.params.size(); ++i)
        EXPECT_EQ(b.params[i].name, a.params[i].name);
    ASSERT_EQ(b.outputs.size(), 2u);
    EXPECT_EQ(b.outputs[0].name, "Valid Points");
    EXPECT_EQ(b.outputs[1].dataType, TBX_DATA_TYPE_SURFACE);
}

TEST_F(TopoGeomDescribe, TheImportTransformToolRebuildsItsTemplateOnEveryDescribe)
{
    std::unique_ptr<ToolSession> first, second;
    TgIoTest::StartRecording();
    const std::vector<TgIoTest::Call> firstCalls = OpenSession("TbxAppSurfaceImportTransform", first);
    const std::vector<TgIoTest::Call> secondCalls = OpenSession("TbxAppSurfaceImportTransform", second);

    const k32u templateObject = CallsOf(firstCalls, "TbxTopoGeomIO_CreateBuildInTree").at(0).object;
    // Here the tree is created once more, unlike for the mesh simulator, but on the object that
    // already served the first session.
    ASSERT_EQ(CallsOf(secondCalls, "TbxTopoGeomIO_CreateBuildInTree").size(), 1u);
    EXPECT_EQ(CallsOf(secondCalls, "TbxTopoGeomIO_CreateBuildInTree").at(0).object, templateObject);
    // The template is loaded again, not constructed again: the only new object is the second instance.
    EXPECT_EQ(CallsOf(secondCalls, "TbxTopoGeomIO_Construct").size(), 1u);
    EXPECT_EQ(Operations(secondCalls).at(0), "CreateBuildInTree");
    // Still 14 after loading the tree twice: the second load replaces the entries instead of
    // adding to them.
    EXPECT_EQ(second->Config().params.size(), 14u);
}

TEST_F(TopoGeomDescribe, TheSensorReachesTheTemplateBeforeTheInstanceCopiesIt)
{
    std::unique_ptr<ToolSession> opened;
    TgIoTest::StartRecording();
    const std::vector<TgIoTest::Call> calls = OpenSession("TbxAppSensorRadialAlignmentRXYZ", opened);
    const std::vector<std::string> operations = Operations(calls);

    // The first occurrence of each is taken. Both iterators point into the same vector, so
    // comparing them compares the order of the calls.
    const auto fov = std::find(operations.begin(), operations.end(), "SetSensorFov");
    const auto assign = std::find(operations.begin(), operations.end(), "Assign");
    ASSERT_NE(fov, operations.end());
    ASSERT_NE(assign, operations.end());
    EXPECT_LT(fov, assign);

    // Operations gives one name per call in call order, so a position in the names is also the
    // position in the calls.
    const TgIoTest::Call& fovCall = calls[(size_t)(fov - operations.begin())];
    const TgIoTest::Call& assignCall = calls[(size_t)(assign - operations.begin())];
    // Assign is logged on the instance, with the source object's number after "#". Matching it
    // with the object that got the field of view proves that the copy was taken from the template
    // that knows the sensor; assigned earlier, the instance would miss it.
    EXPECT_EQ(assignCall.args, std::vector<std::string>{"#" + std::to_string(fovCall.object)});

    TgIoTest::State instance;
    ASSERT_TRUE(TgIoTest::ObjectState(assignCall.object, instance));
    const TbxRegion3d64f sensor = SensorOf(FlatFrame()).at(0).region;
    // Checked first, since the sizes compared below mean nothing without a field of view.
    ASSERT_TRUE(instance.hasFov);
    EXPECT_EQ(instance.fov.width, sensor.width);
    EXPECT_EQ(instance.fov.length, sensor.length);
}

TEST_F(TopoGeomDescribe, AnInstanceBeforeAnySuccessfulDescribeFailsAndLeavesNoEngineObject)
{
    // The class is loaded but never described, so it has no template for an instance to copy.
    Load("TbxAppSurfaceSphereFit");
    TbxToolInfo info = kNULL;
    TbxToolCfg config = kNULL;
    TbxSensorInfo sensor = kNULL;
    TbxTool tool = kNULL;
    ASSERT_EQ(NewToolInfo(&info), kOK);
    // Each object is held as soon as it exists, so that a later ASSERT leaving the test still
    // releases it.
    Ref heldInfo(info);
    ASSERT_EQ(NewToolCfg(info, &config), kOK);
    Ref heldConfig(config);
    ASSERT_EQ(NewSensorInfo(&sensor), kOK);
    Ref heldSensor(sensor);

    TgIoTest::StartRecording();
    // Constructs the tool directly, because opening a session would describe the class first and
    // so build the template.
    EXPECT_EQ(ConstructTool(&tool, plugin->ToolType(), config, sensor, kNULL), kERROR);
    EXPECT_EQ(tool, kNULL);
    const std::vector<TgIoTest::Call> calls = TgIoTest::Recording();
    // The instance makes its own engine object before it finds that there is no template, and must
    // release it on the way out. No Assign appears between the two calls.
    EXPECT_EQ(Operations(calls), (std::vector<std::string>{"Construct", "VRelease"}));
    TgIoTest::State state;
    // The lookup must fail, which shows that the object is really gone and not just that a release
    // was logged.
    EXPECT_FALSE(TgIoTest::ObjectState(calls.at(0).object, state));
}
