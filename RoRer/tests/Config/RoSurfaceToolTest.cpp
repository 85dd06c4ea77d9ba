// The surface tool base, through a surface class of the test described to the engine like the built-in
// classes: one guarded flag read before the base's part, one measurement and no feature output.
#include "RoConfigFixture.h"
#include "RoToolCollectionFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoSurfaceShapeTools.h>
#include <RoRer/Tools/RoSurfaceTool.h>
#include <RoTest/CheckRecorder.h>

#include <string>
#include <vector>

// Describes a small surface tool class to the engine, registers it in a test assembly, and drives
// it through construction, reading, writing and its setters. The fixture builds a new tool for
// each test and keeps the document it was last read from, because the tool goes on referring to an
// element inside it. The tests compare values, option counts, status codes and the sensor's
// modified flag, so a refusal and its lack of side effects are checked together. A second fixture
// reads a built-in box tool through a tool collection, since only there can the tool options list
// the tool's class, and that decides whether stream and source are validated.
typedef kObject TestSurfaceTool;
// The surface tool's record has to come first, so that a pointer to this record is also a valid
// pointer to the base record; the class's own flag follows it.
typedef struct TestSurfaceToolClass
{
    RoSurfaceToolClass base;
    kBool regionEnabled;
} TestSurfaceToolClass;

RO_BUILTIN_TOOL_DECLARE(TestSurfaceTool, RoSurfaceTool)

#define TEST_SURFACE_TOOL_ACCESSORS(X)                                                                           \
    X(TestSurfaceTool, FIELD, TestSurfaceTool_RegionEnabled, kBool, regionEnabled)                               \
    X(TestSurfaceTool, SET, TestSurfaceTool_EnableRegion, kBool, regionEnabled, kOK)

TEST_SURFACE_TOOL_ACCESSORS(RO_ACCESSOR_DECLARE)

namespace
{
// kTRUE is the value the flag holds before any read: the never-read test sees it written as 1, and
// the refused setter test still finds it true.
const RoToolSetting testSettings[] = {
    RO_TOOL_VALUE(TestSurfaceToolClass, Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
};
// The order of this list is the order of the elements: the flag, then everything the base handles.
// The descriptor takes the same list twice, and the expected output shows "RegionEnabled" ahead of
// "Stream".
const kChar* const testSteps[] = {"RegionEnabled", RO_TOOL_BASE};
// The one measurement class that a new tool starts with; it accounts for the single "X" element
// under "Measurements" in the never-read output.
kType* const testMeasurements[] = {&xxRoSurfaceHoleX_type};

// Ties the class to the element name "TestSurface" and to the lists above. RO_TOOL_NONE fills the
// last place, and a constructed tool accordingly reports zero feature outputs.
const RoToolDescriptor testDescriptor = {
    "TestSurfaceTool",          &RoSurfaceToolFamily,   13, "TestSurface", RoToolRelease::IgnoreDestroy,
    RO_TOOL_LIST(testSettings), RO_TOOL_LIST(testSteps), RO_TOOL_LIST(testSteps), RO_TOOL_LIST(testMeasurements),
    RO_TOOL_NONE};
} // namespace

RO_BUILTIN_TOOL_DEFINE(TestSurfaceTool, testDescriptor)
TEST_SURFACE_TOOL_ACCESSORS(RO_ACCESSOR_DEFINE)

namespace
{
// Kept at file level so that it outlives a single test. Tests work through their own handle,
// testAssembly, which TearDown destroys.
kAssembly sharedAssembly = kNULL;

// Adds the test class to the types of the configuration test assembly. This has to succeed before
// TestSurfaceTool_Construct is called, because construction needs the registered type.
kStatus ConstructAssembly(kAssembly* assembly)
{
    static const std::vector<RoTestAssembly::TypeEntry> types = {{"TestSurfaceTool", xxTestSurfaceTool_Register}};
    return RoTestAssembly::ConstructShared(assembly, &sharedAssembly, "RoRerSurfaceToolTest",
                                           RoConfigTestAssembly::Construct, types);
}

// Chosen so that the four anchors have 2, 1, 0 and 2 options. The ZAngle option 4294967291 is 2^32
// - 5, the unsigned 32-bit form of -5, so the signed value and its option match only when compared
// as unsigned.
const char* const kAnchor = "<Anchor><X options=\"1,2\">2</X><Y options=\"3\">3</Y><Z options=\"\">-1</Z>"
                            "<ZAngle options=\"4294967291,6\">-5</ZAngle></Anchor>";

// A test tool's element: the class's child, every child of the base, content no class reads, the tool
// model's part.
std::string ToolElement(const std::string& anchor = kAnchor)
{
    // The single "Option" with ids "0,1" stands for two stream options, step 3 with id 0 and step
    // 3 with id 1. The anchor text goes in after "Source", so a case with a bad anchor still
    // exercises the stream and source reads.
    return R"(<TestSurface id="4" format="0">
  <RegionEnabled>0</RegionEnabled>
  <StreamOptions><Option step="3" ids="0,1"/></StreamOptions>
  <Stream><Step>3</Step><Id>1</Id></Stream>
  <Source options="0,1">1</Source>
  )" + anchor + R"(
  <Name>tool</Name>
  <Measurements/>
</TestSurface>)";
}

// Owns one tool, the assembly that defines its type and the document it was read from. Helper
// methods act on the member tool, so a test that wants another tool has to swap it in.
class SurfaceTool : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(ConstructAssembly(&testAssembly), kOK);
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK); // the sensor's document, so that changes can be written
        ASSERT_EQ(TestSurfaceTool_Construct(&tool, Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        // Tear-down runs against the order of set-up: the tool goes first because it refers to an
        // element of the document and its type lives in the assembly.
        EXPECT_EQ(kObject_Destroy(tool), kOK);
        document.reset();
        EXPECT_EQ(kObject_Destroy(testAssembly), kOK);
        RoConfigFixture::TearDown();
    }

    RoSurfaceToolClass* Obj() { return xRoSurfaceTool_CastRaw(tool); }

    // Read from a document kept until the next read, as the sensor keeps its own: the tool remembers the element
    // and a later write merges from it. Replacing the document counts as the sensor's replacement does.
    kStatus Read(const std::string& text)
    {
        document = std::make_unique<RoConfigTest::Document>(text);
        // The count moves before the read, so whatever the tool records about its element during
        // the read is recorded under the new document and not the one just replaced.
        ++sensor->configDocumentCount;
        return TestSurfaceTool_VRead(tool, document->xml, document->root);
    }

    // The four anchors, in element order.
    std::vector<k32s> Anchors()
    {
        return {RoSurfaceTool_XAnchor(tool), RoSurfaceTool_YAnchor(tool), RoSurfaceTool_ZAnchor(tool),
                RoSurfaceTool_ZAngleAnchor(tool)};
    }

    // Uses the same X, Y, Z, ZAngle order as Anchors, so entry i of both vectors describes the
    // same anchor.
    std::vector<kSize> OptionCounts()
    {
        return {RoSurfaceTool_XAnchorOptionCount(tool), RoSurfaceTool_YAnchorOptionCount(tool),
                RoSurfaceTool_ZAnchorOptionCount(tool), RoSurfaceTool_ZAngleAnchorOptionCount(tool)};
    }

    kAssembly testAssembly = kNULL;
    TestSurfaceTool tool = kNULL;
    std::unique_ptr<RoConfigTest::Document> document;
};
} // namespace

TEST_F(SurfaceTool, BaseAloneCannotBeBuiltAndBindsOnlyItsRelease)
{
    // The surface base supplies its own release, but its VInit slot still holds RoTool's. That
    // inherited VInit cannot build a tool, which is why constructing the base alone below gives
    // kERROR_UNIMPLEMENTED and leaves the handle null.
    const RoToolVTable* base = (const RoToolVTable*)kType_VTable(xxRoSurfaceTool_type);
    EXPECT_EQ((void*)base->base.VRelease, (void*)RoSurfaceTool_VRelease);
    EXPECT_EQ((void*)base->VInit, (void*)RoTool_VInit);
    EXPECT_STREQ(kType_Name(xkType_CastMin(xxRoSurfaceTool_type)->bases[0]), "RoTool");

    RoTool alone = kNULL;
    EXPECT_EQ(RoTool_Construct(&alone, xxRoSurfaceTool_type, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(alone, kNULL);
}

TEST_F(SurfaceTool, NeverReadToolWritesTheBaseInitialValuesAndAllFourAnchors)
{
    EXPECT_EQ(RoTool_FeatureOutputCount(tool), 0u);
    RoConfigTest::Document out("<TestSurface/>");
    ASSERT_EQ(TestSurfaceTool_VWrite(tool, out.xml, out.root), kOK);
    // Anchors that are off are still written, as -1, and the stream starts at step 3 with id 0.
    // The root gets a format but no id, while the measurement does write its id of -1.
    EXPECT_EQ(RoConfigTest::Dump(out.xml, out.root),
              "<TestSurface format=\"0\"><RegionEnabled>1</RegionEnabled><Stream><Step>3</Step><Id>0</Id></Stream>"
              "<Source>0</Source><Anchor><X>-1</X><Y>-1</Y><Z>-1</Z><ZAngle>-1</ZAngle></Anchor><Name></Name>"
              "<Measurements><X id=\"-1\"><Name></Name><Enabled>0</Enabled><DecisionMin>0</DecisionMin>"
              "<DecisionMax>0</DecisionMax><HoldEnabled>0</HoldEnabled>"
              "<PreserveInvalidsEnabled>0</PreserveInvalidsEnabled><SmoothingEnabled>0</SmoothingEnabled>"
              "<SmoothingWindow>1</SmoothingWindow><Scale>1</Scale><Offset>0</Offset></X></Measurements>"
              "<Features></Features></TestSurface>");
}

TEST_F(SurfaceTool, ReadsEveryAnchorWithItsOptionsAndWritesValuesOnly)
{
    ASSERT_EQ(Read(ToolElement()), kOK);
    EXPECT_FALSE(TestSurfaceTool_RegionEnabled(tool));
    EXPECT_EQ(RoSurfaceTool_Stream(tool).id, 1);
    EXPECT_EQ(RoSurfaceTool_Source(tool), 1);
    EXPECT_EQ(RoSurfaceTool_SourceOptionAt(tool, 1), 1u);
    EXPECT_EQ(Anchors(), (std::vector<k32s>{2, 3, -1, -5}));
    EXPECT_EQ(OptionCounts(), (std::vector<kSize>{2, 1, 0, 2}));
    // The option getter returns the unsigned form, while the anchor getter above returns the same
    // 32 bits as -5.
    EXPECT_EQ(RoSurfaceTool_ZAngleAnchorOptionAt(tool, 0), 4294967291u);
    // Only -1 is off: -5 counts as anchored.
    EXPECT_TRUE(RoSurfaceTool_ZAngleAnchorEnabled(tool));
    EXPECT_FALSE(RoSurfaceTool_ZAnchorEnabled(tool));

    // The element that was read had "options" on all five paths checked below. The write merges
    // from that element, yet must not bring those attributes back.
    RoConfigTest::Document out("<TestSurface/>");
    ASSERT_EQ(TestSurfaceTool_VWrite(tool, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("Anchor/ZAngle"), "-5");
    for (const char* path : {"Source", "Anchor/X", "Anchor/Y", "Anchor/Z", "Anchor/ZAngle"})
        EXPECT_EQ(out.Attr(path, "options"), "<none>") << path;
}

// Each anchor child is optional; one that is present needs its "options". "Anchor" itself is required.
TEST_F(SurfaceTool, AnchorChildrenAreOptionalButNeedTheirOptionsWhenPresent)
{
    struct Case
    {
        const char* name;
        std::string anchor;
        kStatus status;
        std::vector<k32s> anchors;
        std::vector<kSize> counts;
    };
    // The expected values show where a read stops. In "Z without options", X becomes 1 and Z takes
    // its value 2 before the missing attribute ends the read, so ZAngle stays -1 although its
    // element holds 0. In "Y that does not parse", Y keeps -1 because the text fails before
    // anything is stored.
    const Case cases[] = {
        {"empty Anchor", "<Anchor/>", kOK, {-1, -1, -1, -1}, {0, 0, 0, 0}},
        {"only Y", "<Anchor><Y options=\"3,4\">4</Y></Anchor>", kOK, {-1, 4, -1, -1}, {0, 2, 0, 0}},
        {"Z without options", "<Anchor><X options=\"1\">1</X><Z>2</Z><ZAngle options=\"\">0</ZAngle></Anchor>",
         kERROR_NOT_FOUND, {1, -1, 2, -1}, {1, 0, 0, 0}},
        {"Y that does not parse", "<Anchor><X options=\"1\">1</X><Y options=\"\">y</Y></Anchor>", kERROR_FORMAT,
         {1, -1, -1, -1}, {1, 0, 0, 0}},
        {"no Anchor", "", kERROR_PARAMETER, {-1, -1, -1, -1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSurfaceTool fresh = kNULL;
        ASSERT_EQ(TestSurfaceTool_Construct(&fresh, Sensor(), kNULL), kOK);
        // Read, Anchors and OptionCounts use the member tool, so the fresh one takes its place for
        // this case. Without a new tool, values from the previous case would hide what this read
        // left untouched.
        std::swap(fresh, tool);
        EXPECT_EQ(Read(ToolElement(c.anchor)), c.status);
        EXPECT_EQ(Anchors(), c.anchors);
        EXPECT_EQ(OptionCounts(), c.counts);
        // The base's part before "Anchor" has been read whatever the anchors gave.
        EXPECT_EQ(RoSurfaceTool_Source(tool), 1);
        EXPECT_EQ(RoSurfaceTool_StreamOptionCount(tool), 2u);
        // Swapped back before the destroy, so that the case's tool is freed here and TearDown
        // still finds the original.
        std::swap(fresh, tool);
        EXPECT_EQ(kObject_Destroy(fresh), kOK);
    }

    // Anchors a read leaves out keep what an earlier read gave them.
    ASSERT_EQ(Read(ToolElement()), kOK);
    ASSERT_EQ(Read(ToolElement("<Anchor><Y options=\"7\">7</Y></Anchor>")), kOK);
    EXPECT_EQ(Anchors(), (std::vector<k32s>{2, 7, -1, -5}));
    // Y still has one option: the second read replaced the list "3" with "7" and did not append to
    // it, which would have given two. The X and ZAngle lists remain from the first read.
    EXPECT_EQ(OptionCounts(), (std::vector<kSize>{2, 1, 0, 2}));
}

TEST_F(SurfaceTool, AbsentStreamKeepsTheSurfaceStep)
{
    // Only the chosen stream is removed; the stream options stay in the element. This is the
    // tool's first read, so the step and id checked below are the initial ones.
    ASSERT_EQ(Read(RoConfigTest::Edited(ToolElement(), "<Stream><Step>3</Step><Id>1</Id></Stream>", "")), kOK);
    EXPECT_EQ(RoSurfaceTool_Stream(tool).step, RO_DATA_STEP_SURFACE);
    EXPECT_EQ(RoSurfaceTool_Stream(tool).id, 0);
}

TEST_F(SurfaceTool, AnchorSettersExemptOnlyMinusOneAndCompareOtherIdsUnsigned)
{
    // Cleared first, so that a true value after the next call can only come from that setter.
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoSurfaceTool_SetZAngleAnchor(tool, -1), kOK);
    EXPECT_TRUE(sensor->configModified);
    EXPECT_FALSE(RoSurfaceTool_ZAngleAnchorEnabled(tool));
    // No read has supplied options yet. -1 was accepted without any, but -5 and 0 are ordinary ids
    // and are refused against the empty lists, leaving the anchor at -1.
    EXPECT_EQ(RoSurfaceTool_SetZAngleAnchor(tool, -5), kERROR);
    EXPECT_EQ(RoSurfaceTool_SetXAnchor(tool, 0), kERROR);
    EXPECT_EQ(RoSurfaceTool_ZAngleAnchor(tool), -1);

    ASSERT_EQ(Read(ToolElement()), kOK);
    EXPECT_EQ(RoSurfaceTool_SetZAnchor(tool, -5), kERROR); // Z offers none
    EXPECT_EQ(RoSurfaceTool_SetZAngleAnchor(tool, 6), kOK);
    EXPECT_EQ(RoSurfaceTool_SetZAngleAnchor(tool, -5), kOK); // offered as 4294967291
    EXPECT_EQ(RoSurfaceTool_ZAngleAnchor(tool), -5);
    EXPECT_EQ(RoSurfaceTool_SetYAnchor(tool, 2), kERROR);
    EXPECT_EQ(RoSurfaceTool_SetXAnchor(tool, 1), kOK);
    EXPECT_EQ(Anchors(), (std::vector<k32s>{1, 3, -1, -5}));
}

TEST_F(SurfaceTool, StreamAndSourceAreTestedAgainstTheirOptionsOnlyWhenTheClassIsNotOffered)
{
    ASSERT_EQ(Read(ToolElement()), kOK);
    // The element offers sources 0 and 1 and streams of step 3 only. Source 4 and stream step 2,
    // id 1 are accepted all the same, because this tool's class is not listed in any tool options.
    EXPECT_EQ(RoSurfaceTool_SetSource(tool, 4), kOK);
    EXPECT_EQ(RoSurfaceTool_SetStream(tool, RoDataStream{2, 1}), kOK);
    EXPECT_EQ(RoSurfaceTool_Source(tool), 4);
}

namespace
{
// Whether the sensor's tool options list the tool's class is the collection's answer: a bounding box tool read
// from "Tools" beside the options.
class SurfaceToolInCollection : public RoToolCollectionFixture
{
protected:
    // The collection's first tool, read from the golden "full.xml" beside the options.
    RoTool ReadBox(const std::string& options)
    {
        EXPECT_EQ(ReadTools(RoToolGoldens::Text("SurfaceBoundingBox", "full.xml"), options), kOK);
        RoTool tool = ViZovar_ToolAt(tools, 0);
        EXPECT_TRUE(kObject_Is(tool, xxRoSurfaceBox_type));
        return tool;
    }
};
} // namespace

TEST_F(SurfaceToolInCollection, StreamAndSourceAreTestedOnlyWhenTheToolOptionsListTheClass)
{
    // With an empty options list the class is not offered, so a stream and a source outside the
    // tool's own options go through.
    RoTool tool = ReadBox("<ToolOptions/>");
    EXPECT_EQ(RoSurfaceTool_SetStream(tool, RoDataStream{3, 4}), kOK);
    EXPECT_EQ(RoSurfaceTool_SetSource(tool, 2), kOK);

    tool = ReadBox(R"(<ToolOptions><SurfaceBoundingBox isCustom="0"/></ToolOptions>)");
    ASSERT_TRUE(ViZovar_IsToolInOptionsList(tools, xxRoSurfaceBox_type));
    EXPECT_EQ(RoSurfaceTool_SetStream(tool, RoDataStream{3, 1}), kERROR); // step 3 offers ids 0 and 2
    EXPECT_EQ(RoSurfaceTool_SetSource(tool, 2), kERROR);
    // The refused 2 left the value from "full.xml" in place. The 2 set earlier belonged to the
    // tool of the previous read.
    EXPECT_EQ(RoSurfaceTool_Source(tool), 1);
    EXPECT_EQ(RoSurfaceTool_SetStream(tool, RoDataStream{2, 1}), kOK);
    EXPECT_EQ(RoSurfaceTool_SetSource(tool, 0), kOK);
    // The anchors do not ask the collection.
    EXPECT_EQ(RoSurfaceTool_SetXAnchor(tool, -1), kOK);
}

TEST_F(SurfaceTool, NotConfigurableRefusesEveryGuardedSetterAndChangesNothing)
{
    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    // These values would be accepted in a configurable state: -1 is exempt from the anchor
    // options, and stream and source are not tested for this class. The running state is therefore
    // the one reason left for a refusal.
    const kStatus statuses[] = {
        RoSurfaceTool_SetStream(tool, RoDataStream{3, 0}), RoSurfaceTool_SetSource(tool, 0),
        RoSurfaceTool_SetXAnchor(tool, -1),                RoSurfaceTool_SetYAnchor(tool, -1),
        RoSurfaceTool_SetZAnchor(tool, -1),                RoSurfaceTool_SetZAngleAnchor(tool, -1),
        TestSurfaceTool_EnableRegion(tool, kFALSE)};
    for (kStatus status : statuses)
        EXPECT_EQ(status, kERROR_STATE);
    // The last call asked for kFALSE, so a true flag proves that the value was not stored before
    // the state was tested.
    EXPECT_TRUE(TestSurfaceTool_RegionEnabled(tool));
    EXPECT_FALSE(sensor->configModified);
}

TEST_F(SurfaceTool, OptionGettersPastTheCountReportAndGiveNeutralValues)
{
    ASSERT_EQ(Read(ToolElement()), kOK);
    // Each index here equals the count of its list, the first one past the end: 2 for stream,
    // source, X and ZAngle, 1 for Y, and 0 for the empty Z list. A stream reports id -1 as its
    // neutral value, the unsigned ids report 0.
    EXPECT_EQ(RoSurfaceTool_StreamOptionAt(tool, 2).id, -1);
    EXPECT_EQ(RoSurfaceTool_SourceOptionAt(tool, 2), 0u);
    EXPECT_EQ(RoSurfaceTool_XAnchorOptionAt(tool, 2), 0u);
    EXPECT_EQ(RoSurfaceTool_YAnchorOptionAt(tool, 1), 0u);
    EXPECT_EQ(RoSurfaceTool_ZAnchorOptionAt(tool, 0), 0u);
    EXPECT_EQ(RoSurfaceTool_ZAngleAnchorOptionAt(tool, 2), 0u);
    // Six calls past the end leave exactly six recorded failures, one per call.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 6u);
}

TEST_F(SurfaceTool, AllocationFailureAtEveryStepOfConstructionLeavesNothing)
{
    // The lambda forwards the allocator it is given, so that the tool's own allocations are the
    // ones made to fail; the other tests pass kNULL instead.
    RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure(
        "TestSurfaceTool", [&](kObject* built, kAlloc alloc) { return TestSurfaceTool_Construct(built, Sensor(), alloc); });
}
