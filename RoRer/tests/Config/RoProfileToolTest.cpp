// The built-in tool engine and the profile tool base, through a profile class of the test described to the
// engine like the built-in classes: a guarded flag, a plainly set number, an element record and a region,
// read before the base's part and written in another order, two measurements and a feature output.
#include "RoConfigFixture.h"
#include "RoToolCollectionFixture.h"

#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileTool.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <algorithm>
#include <string>
#include <vector>

// Builds one test tool class out of tables and macros, then checks how it constructs, reads,
// writes and refuses changes. Most tests take the XML text from ToolElement, often edited in one
// place, pass its root to the tool's read, and compare the fields or the element that a write
// produces. The ProfileTool fixture registers the class before it constructs a tool with it. The
// sensor is the shared state: its run state decides whether guarded setters work, and
// configModified shows whether a setter recorded a change. Stream and source checks depend on a
// tool collection, so they have a fixture of their own.
typedef kObject TestProfileTool;
typedef struct TestProfileToolClass
{
    // The base struct has to stay first: a pointer to this struct is then also a pointer to the
    // base's fields, which the RoProfileTool functions need when they are given a test tool.
    RoProfileToolClass base;
    kBool regionEnabled;
    k64f width;
    // Has no accessor, so the tests reach it through Obj(). Its value comes from the element's
    // text and not from the attribute "value": text 4 with value="3" reads as 4.
    RoElement64f limit;
    RoProfileRegion region;
} TestProfileToolClass;

// Together with RO_BUILTIN_TOOL_DEFINE below, this supplies the type object, Construct, the cast
// and the VInit, VRead, VWrite and VRelease functions that the tests call. The second argument
// becomes the class's first base.
RO_BUILTIN_TOOL_DECLARE(TestProfileTool, RoProfileTool)

#define TEST_PROFILE_TOOL_ACCESSORS(X)                                                                           \
    X(TestProfileTool, FIELD, TestProfileTool_RegionEnabled, kBool, regionEnabled)                               \
    X(TestProfileTool, SET, TestProfileTool_EnableRegion, kBool, regionEnabled, kOK)                             \
    X(TestProfileTool, FIELD, TestProfileTool_Width, k64f, width)                                                \
    X(TestProfileTool, PSET, TestProfileTool_SetWidth, k64f, width)                                              \
    X(TestProfileTool, HANDLE, TestProfileTool_Region, RoProfileRegion, region)

#define TEST_PROFILE_TOOL_LOOKUPS(X)                                                                             \
    X(TestProfileTool, MEASUREMENT, TestProfileTool_ZMeasurement, 83)                                            \
    X(TestProfileTool, MEASUREMENT, TestProfileTool_WidthMeasurement, 85)                                        \
    X(TestProfileTool, FEATURE, TestProfileTool_CenterPoint, 57)                                                 \
    X(TestProfileTool, FEATURE, TestProfileTool_CornerPoint, 58)

TEST_PROFILE_TOOL_ACCESSORS(RO_ACCESSOR_DECLARE)
TEST_PROFILE_TOOL_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

namespace
{
// Each entry ties a field to its child element. The flag and the number also carry the value a new
// tool starts with, here kTRUE and 2.5. A missing Required child fails the read, while a missing
// Optional one leaves the field as it was. The record "Limit" carries no such mark and may be
// absent too.
const RoToolSetting testSettings[] = {
    RO_TOOL_VALUE(TestProfileToolClass, Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
    RO_TOOL_VALUE(TestProfileToolClass, Number, width, "Width", 2.5, Optional),
    RO_TOOL_RECORD(TestProfileToolClass, limit, "Limit"),
    RO_TOOL_OBJECT(TestProfileToolClass, region, "Region", RoProfileRegion, Required),
};
// The place of RO_TOOL_BASE decides what a failed read leaves behind. With it last, a missing
// "RegionEnabled" or "Region" stops the read before the base has read its stream, source or
// anchors.
const kChar* const testRead[] = {"RegionEnabled", "Width", "Limit", "Region", RO_TOOL_BASE};
// Swaps the first two names against the read order, so that a write which followed testRead or
// testSettings instead of this list would fail the order checks.
const kChar* const testWrite[] = {"Width", "RegionEnabled", "Limit", "Region", RO_TOOL_BASE};
// The order here is the order of the outputs in a new tool: box X gets index 0 and box Z index 1.
// It is also the order of the children under "Measurements" when the tool is written.
kType* const testMeasurements[] = {&xxRoProfileBoxX_type, &xxRoProfileBoxZ_type};
kType* const testFeatures[] = {&xxRoProfileBoundingBoxCenterPoint_type};

// The number 21 is what RoTool_Type returns for a tool of this class. The five lists are the
// tables above, so a new setting needs an entry in testSettings and its name in both the read and
// the write list.
const RoToolDescriptor testDescriptor = {
    "TestProfileTool",           &RoProfileToolFamily,           21, "TestTool", RoToolRelease::StopAtFailure,
    RO_TOOL_LIST(testSettings),  RO_TOOL_LIST(testRead),         RO_TOOL_LIST(testWrite),
    RO_TOOL_LIST(testMeasurements), RO_TOOL_LIST(testFeatures)};
} // namespace

RO_BUILTIN_TOOL_DEFINE(TestProfileTool, testDescriptor)
TEST_PROFILE_TOOL_ACCESSORS(RO_ACCESSOR_DEFINE)
TEST_PROFILE_TOOL_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

namespace
{
// Lives longer than a single test, because each SetUp hands its address to ConstructShared again.
// A test keeps its own handle in testAssembly and destroys that one.
kAssembly sharedAssembly = kNULL;

kStatus ConstructAssembly(kAssembly* assembly)
{
    // Adds the test class to the types of the assembly. Without this entry xxTestProfileTool_type
    // would not be registered, and the fixture could not construct its tool.
    static const std::vector<RoTestAssembly::TypeEntry> types = {{"TestProfileTool", xxTestProfileTool_Register}};
    return RoTestAssembly::ConstructShared(assembly, &sharedAssembly, "RoRerProfileToolTest",
                                           RoConfigTestAssembly::Construct, types);
}

// The children of one measurement, put into both "X" and "Z" of the tool element so that the two
// differ in element name and id alone.
const char* const kMeasurement = "<Name>m</Name><Enabled>1</Enabled><DecisionMin>0</DecisionMin>"
                                 "<DecisionMax>1</DecisionMax><HoldEnabled>0</HoldEnabled>"
                                 "<SmoothingEnabled>0</SmoothingEnabled><SmoothingWindow>1</SmoothingWindow>"
                                 "<Scale>1</Scale><Offset>0</Offset>";

// A test tool's element: every child of the class and of the base, content no class reads, and the tool
// model's part.
std::string ToolElement()
{
    // Other tests use pieces of this text as search strings for RoConfigTest::Edited, so a change
    // of spelling or attribute order here has to be made there as well. Some values are chosen for
    // an edge: "1,x,3" holds an entry that is no number, the ids "0,1" and "5" make three stream
    // options out of two elements, and the Z anchor has an empty option list.
    return std::string(R"(<TestTool id="4" format="1" extra="e">
  <RegionEnabled>0</RegionEnabled>
  <Width>7.5</Width>
  <Limit min="1" max="9" value="3">4</Limit>
  <Region><X>1</X><Z>2</Z><Width>3</Width><Height>4</Height></Region>
  <Foo a="1"><Bar/></Foo>
  <StreamOptions><Option step="2" ids="0,1"/><Option step="3" ids="5"/></StreamOptions>
  <Stream><Step>3</Step><Id>5</Id></Stream>
  <Source options="1,x,3">3</Source>
  <Anchor><X options="7,8">7</X><Z options="">-1</Z></Anchor>
  <Name>tool</Name>
  <Measurements><X id="1">)") +
           kMeasurement + R"(</X><Z id="2">)" + kMeasurement + R"(</Z></Measurements>
  <Features><CenterPoint id="3" dataType="PointFeature"><Name>c</Name><Enabled>1</Enabled></CenterPoint></Features>
</TestTool>)";
}

// The element's attributes ("@name=value") and its children in order ("Name=text"; "Name/Child=text" one
// level down).
std::vector<std::string> Content(kXml xml, kXmlItem item, const std::string& prefix = "")
{
    std::vector<std::string> content;
    // Attributes come before children, so written[0] and its followers in the tests are the
    // attributes of the tool's element.
    for (kSize i = 0; i < kXml_AttrCount(xml, item); ++i)
    {
        const kChar* name = kXml_AttrNameAt(xml, item, i);
        kText256 value = "";
        kXml_AttrText(xml, item, name, value, sizeof(value));
        content.push_back(prefix + "@" + name + "=" + value);
    }
    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
    {
        const std::string name = prefix + kXml_ItemName(xml, child);
        // An empty prefix marks the top level, which limits the recursion to one step. "Region"
        // with children gives "Region" and then "Region/X=1". A child at the second level is
        // listed by its text even if it has children, as in "Measurements/X=". Attributes of a
        // child that is not entered, such as those of "Limit", do not appear, so tests ask for
        // them with Attr.
        if (kXml_FirstChild(xml, child) && prefix.empty())
        {
            content.push_back(name);
            for (const std::string& inner : Content(xml, child, name + "/"))
                content.push_back(inner);
            continue;
        }
        kText256 text = "";
        kXml_ItemText(xml, child, text, sizeof(text));
        content.push_back(name + "=" + text);
    }
    return content;
}

std::vector<std::string> Names(const std::vector<std::string>& content)
{
    std::vector<std::string> names;
    // Drops attributes and second-level lines. "Width=7.5" becomes "Width"; "Region" has no equals
    // sign, so find gives npos and substr keeps the whole line.
    for (const std::string& line : content)
        if (line.find('/') == std::string::npos && line[0] != '@')
            names.push_back(line.substr(0, line.find('=')));
    return names;
}

class ProfileTool : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        // Comes before the tool is constructed, since the tool's type is registered by this
        // assembly.
        ASSERT_EQ(ConstructAssembly(&testAssembly), kOK);
        ASSERT_EQ(RoSensor_CacheConfig(Sensor()), kOK); // the sensor's document, so that changes can be written
        ASSERT_EQ(TestProfileTool_Construct(&tool, Sensor(), kNULL), kOK);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the tool goes before the assembly that registered its type, and
        // both go before the base fixture, whose sensor the tool was constructed with.
        EXPECT_EQ(kObject_Destroy(tool), kOK);
        EXPECT_EQ(kObject_Destroy(testAssembly), kOK);
        RoConfigFixture::TearDown();
    }

    // Gives direct access to the struct for what the tests cannot get as a whole through
    // accessors, such as the limit record and the option lists of the base.
    TestProfileToolClass* Obj() { return xTestProfileTool_CastRaw(tool); }

    kStatus Read(const RoConfigTest::Document& document) { return TestProfileTool_VRead(tool, document.xml, document.root); }

    // The tool written into a new element "TestTool".
    std::vector<std::string> Written()
    {
        // Each call writes into a new document, so repeated calls within a test do not see each
        // other's output.
        RoConfigTest::Document out("<TestTool/>");
        EXPECT_EQ(TestProfileTool_VWrite(tool, out.xml, out.root), kOK);
        return Content(out.xml, out.root);
    }

    static std::vector<k32u> Options(kArrayList list)
    {
        // Reads the list's storage as k32u, so it suits lists with that item type, such as the
        // source and anchor options. An empty list gives an empty vector.
        return std::vector<k32u>(kArrayList_DataT(list, k32u), kArrayList_DataT(list, k32u) + kArrayList_Count(list));
    }

    kAssembly testAssembly = kNULL;
    TestProfileTool tool = kNULL;
};
} // namespace

TEST_F(ProfileTool, ClassBindsItsFourOperationsAndTheBaseOnlyItsRelease)
{
    const RoToolVTable* table = (const RoToolVTable*)kType_VTable(xxTestProfileTool_type);
    EXPECT_EQ((void*)table->base.VRelease, (void*)TestProfileTool_VRelease);
    EXPECT_EQ((void*)table->VInit, (void*)TestProfileTool_VInit);
    EXPECT_EQ((void*)table->VRead, (void*)TestProfileTool_VRead);
    EXPECT_EQ((void*)table->VWrite, (void*)TestProfileTool_VWrite);
    EXPECT_STREQ(kType_Name(xkType_CastMin(xxTestProfileTool_type)->bases[0]), "RoProfileTool");

    // The base has its own release but keeps RoTool_VInit from its parent. That is why the direct
    // construction at the end of this test reports kERROR_UNIMPLEMENTED and leaves the handle
    // null: the profile base can be derived from but not used alone.
    const RoToolVTable* base = (const RoToolVTable*)kType_VTable(xxRoProfileTool_type);
    EXPECT_EQ((void*)base->base.VRelease, (void*)RoProfileTool_VRelease);
    EXPECT_EQ((void*)base->VInit, (void*)RoTool_VInit);
    EXPECT_STREQ(kType_Name(xkType_CastMin(xxRoProfileTool_type)->bases[0]), "RoTool");

    RoTool alone = kNULL;
    EXPECT_EQ(RoTool_Construct(&alone, xxRoProfileTool_type, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(alone, kNULL);
}

TEST_F(ProfileTool, NewToolHoldsTheInitialValuesAndItsBuiltInOutputsInOrder)
{
    EXPECT_EQ(RoTool_Type(tool), 21);
    const RoDataStream stream = RoProfileTool_Stream(tool);
    EXPECT_EQ(stream.step, RO_DATA_STEP_PROFILE);
    EXPECT_EQ(stream.id, 0);
    EXPECT_EQ(RoProfileTool_Source(tool), RO_DATA_SOURCE_TOP);
    // A negative id means no anchor, which is why both enabled checks give false for a new tool.
    EXPECT_EQ(RoProfileTool_XAnchor(tool), -1);
    EXPECT_EQ(RoProfileTool_ZAnchor(tool), -1);
    EXPECT_FALSE(RoProfileTool_XAnchorEnabled(tool));
    EXPECT_FALSE(RoProfileTool_ZAnchorEnabled(tool));
    EXPECT_EQ(RoProfileTool_StreamOptionCount(tool), 0u);
    EXPECT_EQ(RoProfileTool_SourceOptionCount(tool), 0u);
    EXPECT_EQ(RoProfileTool_XAnchorOptionCount(tool), 0u);
    EXPECT_EQ(RoProfileTool_ZAnchorOptionCount(tool), 0u);

    EXPECT_TRUE(TestProfileTool_RegionEnabled(tool));
    EXPECT_EQ(TestProfileTool_Width(tool), 2.5);
    EXPECT_EQ(Obj()->limit.value, 0.0);
    EXPECT_FALSE(Obj()->limit.enabled);
    ASSERT_NE(TestProfileTool_Region(tool), kNULL);
    // The settings table gives no starting value for the region, so this 1.0 is the region class's
    // own.
    EXPECT_EQ(RoProfileRegion_Width(TestProfileTool_Region(tool)), 1.0);

    ASSERT_EQ(RoTool_MeasurementCount(tool), 2u);
    EXPECT_EQ(kObject_Type(RoTool_MeasurementAt(tool, 0)), xxRoProfileBoxX_type);
    EXPECT_EQ(kObject_Type(RoTool_MeasurementAt(tool, 1)), xxRoProfileBoxZ_type);
    ASSERT_EQ(RoTool_FeatureOutputCount(tool), 1u);
    EXPECT_EQ(kObject_Type(RoTool_FeatureOutputAt(tool, 0)), xxRoProfileBoundingBoxCenterPoint_type);

    // Lookups: the first output of the type, null for a type the tool lacks.
    EXPECT_EQ(TestProfileTool_ZMeasurement(tool), RoTool_MeasurementAt(tool, 1));
    EXPECT_EQ(TestProfileTool_WidthMeasurement(tool), kNULL);
    EXPECT_EQ(TestProfileTool_CenterPoint(tool), RoTool_FeatureOutputAt(tool, 0));
    EXPECT_EQ(TestProfileTool_CornerPoint(tool), kNULL);
}

TEST_F(ProfileTool, NeverReadToolWritesItsInitialValuesInWriteOrderAndNothingMerged)
{
    const std::vector<std::string> written = Written();
    // Follows testWrite for the class's children, then the base's stream, source and anchors, then
    // the tool model's name and outputs. There is no "@id" and no "StreamOptions", as this tool
    // has read no element to take them from.
    const std::vector<std::string> expected = {
        "@format=0", "Width=2.5", "RegionEnabled=1", "Limit=0", "Region", "Region/X=0", "Region/Z=0",
        "Region/Width=1", "Region/Height=1", "Stream", "Stream/Step=2", "Stream/Id=0", "Source=0", "Anchor",
        "Anchor/X=-1", "Anchor/Z=-1", "Name=", "Measurements", "Measurements/X=", "Measurements/Z=", "Features",
        "Features/CenterPoint="};
    EXPECT_EQ(written, expected);
}

TEST_F(ProfileTool, ReadsEveryPartAndWritesOwnChildrenBaseModelThenMergedContent)
{
    RoConfigTest::Document document(ToolElement());
    ASSERT_EQ(Read(document), kOK);

    EXPECT_FALSE(TestProfileTool_RegionEnabled(tool));
    EXPECT_EQ(TestProfileTool_Width(tool), 7.5);
    EXPECT_EQ(Obj()->limit.value, 4.0);
    EXPECT_EQ(RoProfileRegion_Height(TestProfileTool_Region(tool)), 4.0);
    EXPECT_EQ(RoProfileTool_Stream(tool).step, 3);
    EXPECT_EQ(RoProfileTool_Stream(tool).id, 5);
    EXPECT_EQ(RoProfileTool_Source(tool), 3);
    // The entry "x" does not parse and is skipped, so "1,x,3" yields two options and not three.
    EXPECT_EQ(Options(Obj()->base.sourceOptions), (std::vector<k32u>{1, 3}));
    EXPECT_EQ(RoProfileTool_XAnchor(tool), 7);
    EXPECT_TRUE(RoProfileTool_XAnchorEnabled(tool));
    EXPECT_EQ(Options(Obj()->base.xAnchorOptions), (std::vector<k32u>{7, 8}));
    EXPECT_EQ(RoProfileTool_ZAnchor(tool), -1);
    EXPECT_EQ(RoProfileTool_ZAnchorOptionCount(tool), 0u);
    // The first option element has step 2 with ids 0 and 1, the second step 3 with id 5. Flattened
    // they are (2,0), (2,1) and (3,5), so index 2 is the pair from the second element.
    ASSERT_EQ(RoProfileTool_StreamOptionCount(tool), 3u);
    EXPECT_EQ(RoProfileTool_StreamOptionAt(tool, 2).step, 3);
    EXPECT_EQ(RoProfileTool_StreamOptionAt(tool, 2).id, 5);

    const std::vector<std::string> written = Written();
    // "Foo" and "StreamOptions" come last because no class writes them: they are carried over from
    // the element that was read. The names before them follow the write order, which is not the
    // order of the document.
    const std::vector<std::string> names = {"Width",        "RegionEnabled", "Limit",    "Region",
                                            "Stream",       "Source",        "Anchor",   "Name",
                                            "Measurements", "Features",      "Foo",      "StreamOptions"};
    EXPECT_EQ(Names(written), names);
    // The model's attributes first, then the merged one; "options" is the sensor's and is not written back.
    EXPECT_EQ(written[0], "@id=4");
    EXPECT_EQ(written[1], "@format=1");
    EXPECT_EQ(written[2], "@extra=e");
    RoConfigTest::Document out("<TestTool/>");
    ASSERT_EQ(TestProfileTool_VWrite(tool, out.xml, out.root), kOK);
    EXPECT_EQ(out.Attr("Source", "options"), "<none>");
    EXPECT_EQ(out.Attr("Anchor/X", "options"), "<none>");
    EXPECT_EQ(out.Attr("Anchor/Z", "options"), "<none>");
    // The attribute comes back as it was read, although the tool holds 4 from the text.
    EXPECT_EQ(out.Attr("Limit", "value"), "3");
    EXPECT_EQ(out.Text("Anchor/X"), "7");
}

// What a read that fails has read before it: the class's children first, then the base's part in the order
// tool model, stream options, stream, source with its options, anchors.
TEST_F(ProfileTool, BaseReadFailsWhereItsRulesSayAndKeepsWhatWasReadBefore)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        kStatus status;
        // Shows how far the read got: 0 is the value of a new tool, 3 the value in the document. A
        // source without its options still gives 3, because the value is stored before the options
        // are looked up.
        k32s source; // the source after the read
    };
    const Case cases[] = {
        {"no Anchor", "<Anchor><X options=\"7,8\">7</X><Z options=\"\">-1</Z></Anchor>", "", kERROR_PARAMETER, 3},
        {"Source without options", "<Source options=\"1,x,3\">", "<Source>", kERROR_NOT_FOUND, 3},
        {"no Source", "<Source options=\"1,x,3\">3</Source>", "", kERROR_NOT_FOUND, 0},
        {"X without options", "<X options=\"7,8\">", "<X>", kERROR_NOT_FOUND, 3},
        {"no Z", "<Z options=\"\">-1</Z>", "", kERROR_NOT_FOUND, 3},
        {"Stream without Id", "<Id>5</Id>", "", kERROR_NOT_FOUND, 0},
        {"no Region", "<Region><X>1</X><Z>2</Z><Width>3</Width><Height>4</Height></Region>", "", kERROR, 0},
        {"no RegionEnabled", "<RegionEnabled>0</RegionEnabled>", "", kERROR_NOT_FOUND, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new tool for each case, since a reused one could still hold source 3 from the case
        // before and hide a read that stopped early.
        TestProfileTool fresh = kNULL;
        ASSERT_EQ(TestProfileTool_Construct(&fresh, Sensor(), kNULL), kOK);
        RoConfigTest::Document document(RoConfigTest::Edited(ToolElement(), c.from, c.to));
        EXPECT_EQ(TestProfileTool_VRead(fresh, document.xml, document.root), c.status);
        EXPECT_EQ(RoProfileTool_Source(fresh), c.source);
        EXPECT_EQ(kObject_Destroy(fresh), kOK);
    }

    // No "Anchor": the tool model's part, the stream options and the stream were read before.
    RoConfigTest::Document document(
        RoConfigTest::Edited(ToolElement(), "<Anchor><X options=\"7,8\">7</X><Z options=\"\">-1</Z></Anchor>", ""));
    EXPECT_EQ(Read(document), kERROR_PARAMETER);
    EXPECT_EQ(RoTool_Id(tool), 4);
    EXPECT_EQ(RoProfileTool_StreamOptionCount(tool), 3u);
    EXPECT_EQ(RoProfileTool_Stream(tool).step, 3);
    EXPECT_EQ(RoProfileTool_XAnchor(tool), -1);
}

TEST_F(ProfileTool, OptionalPartsKeepTheirValuesAndOptionTextsSkipWhatDoesNotParse)
{
    const std::string element = RoConfigTest::Edited(
        RoConfigTest::Edited(RoConfigTest::Edited(ToolElement(), "<Stream><Step>3</Step><Id>5</Id></Stream>", ""),
                             "<Width>7.5</Width>", ""),
        "<StreamOptions><Option step=\"2\" ids=\"0,1\"/><Option step=\"3\" ids=\"5\"/></StreamOptions>", "");
    // Empties the X option list but leaves the X anchor at 7, so the read has to accept an anchor
    // id that its options do not list.
    RoConfigTest::Document document(RoConfigTest::Edited(element, "options=\"7,8\"", "options=\"\""));
    ASSERT_EQ(Read(document), kOK);
    EXPECT_EQ(RoProfileTool_Stream(tool).step, RO_DATA_STEP_PROFILE);
    EXPECT_EQ(RoProfileTool_Stream(tool).id, 0);
    EXPECT_EQ(RoProfileTool_StreamOptionCount(tool), 0u);
    EXPECT_EQ(TestProfileTool_Width(tool), 2.5);
    EXPECT_EQ(Options(Obj()->base.sourceOptions), (std::vector<k32u>{1, 3}));
    EXPECT_TRUE(Options(Obj()->base.xAnchorOptions).empty());

    // A record that is absent keeps its value and limits.
    RoConfigTest::Document with(ToolElement());
    ASSERT_EQ(Read(with), kOK);
    RoConfigTest::Document without(RoConfigTest::Edited(ToolElement(), "<Limit min=\"1\" max=\"9\" value=\"3\">4</Limit>", ""));
    ASSERT_EQ(Read(without), kOK);
    EXPECT_EQ(Obj()->limit.value, 4.0);
    EXPECT_EQ(Obj()->limit.max, 9.0);
}

TEST_F(ProfileTool, AnchorSettersTestOnlyIdsOfZeroOrMore)
{
    RoConfigTest::Document document(ToolElement());
    ASSERT_EQ(Read(document), kOK);

    // Cleared first so that the check two lines down can be put down to the setter alone.
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoProfileTool_SetXAnchor(tool, -5), kOK);
    EXPECT_TRUE(sensor->configModified);
    EXPECT_FALSE(RoProfileTool_XAnchorEnabled(tool));
    RoConfigTest::Document out("<TestTool/>");
    ASSERT_EQ(TestProfileTool_VWrite(tool, out.xml, out.root), kOK);
    EXPECT_EQ(out.Text("Anchor/X"), "-5");

    // The options are 7 and 8, so 9 is refused and the earlier -5 stays, while 8 is accepted. The
    // -5 had passed without a test against the list, and it is stored and written as given rather
    // than turned into -1.
    EXPECT_EQ(RoProfileTool_SetXAnchor(tool, 9), kERROR);
    EXPECT_EQ(RoProfileTool_XAnchor(tool), -5);
    EXPECT_EQ(RoProfileTool_SetXAnchor(tool, 8), kOK);
    EXPECT_EQ(RoProfileTool_XAnchor(tool), 8);
    EXPECT_EQ(RoProfileTool_SetZAnchor(tool, 0), kERROR); // Z offers none
    EXPECT_EQ(RoProfileTool_SetZAnchor(tool, -1), kOK);
}

namespace
{
// The stream and source checks ask the sensor's tool collection whether its options list the tool's class:
// a class of the name table (the profile area) read from "Tools" beside the options.
class ProfileToolInCollection : public RoToolCollectionFixture
{
};
} // namespace

TEST_F(ProfileToolInCollection, StreamAndSourceAreTestedOnlyWhenTheToolOptionsListTheClass)
{
    const std::string area = RoToolCollectionTest::Tool(
        "ProfileArea", "", R"(<StreamOptions><Option step="3" ids="5"/></StreamOptions><Stream><Step>3</Step><Id>5</Id></Stream>
<Source options="1,3">3</Source><Anchor><X options="">-1</X><Z options="">-1</Z></Anchor>)");
    // Matches the single stream option of the area. The next two each differ from it in one part,
    // so they show that both step and id have to match.
    const RoDataStream offered = {3, 5};
    const RoDataStream otherId = {3, 1};
    const RoDataStream otherStep = {2, 5};

    ASSERT_EQ(ReadTools(area), kOK);
    RoTool tool = ViZovar_ToolAt(tools, 0);
    ASSERT_TRUE(kObject_Is(tool, xxRoProfileArea_type));
    // Id 1 is not among the options, yet it is accepted, because this collection was read without
    // "ToolOptions". The same goes for source 2 against "1,3".
    EXPECT_EQ(RoProfileTool_SetStream(tool, otherId), kOK);
    EXPECT_EQ(RoProfileTool_SetSource(tool, 2), kOK);
    EXPECT_EQ(RoProfileTool_Source(tool), 2);

    ASSERT_EQ(ReadTools(area, R"(<ToolOptions><ProfileArea isCustom="0"/></ToolOptions>)"), kOK);
    ASSERT_TRUE(ViZovar_IsToolInOptionsList(tools, xxRoProfileArea_type));
    // The second read filled the collection anew, so the tool has to be fetched again; the handle
    // from the first read must not be used.
    tool = ViZovar_ToolAt(tools, 0);
    EXPECT_EQ(RoProfileTool_SetStream(tool, otherStep), kERROR);
    EXPECT_EQ(RoProfileTool_SetStream(tool, otherId), kERROR);
    EXPECT_EQ(RoProfileTool_SetStream(tool, offered), kOK);
    EXPECT_EQ(RoProfileTool_SetSource(tool, 2), kERROR);
    EXPECT_EQ(RoProfileTool_SetSource(tool, 1), kOK);
    EXPECT_EQ(RoProfileTool_Source(tool), 1);
}

TEST_F(ProfileTool, NotConfigurableRefusesGuardedSettersWhileAPlainSetterStores)
{
    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    // The values passed here are the ones the tool already holds, which leaves the sensor's state
    // as the reason for the refusal.
    EXPECT_EQ(RoProfileTool_SetStream(tool, RoDataStream{2, 0}), kERROR_STATE);
    EXPECT_EQ(RoProfileTool_SetSource(tool, 0), kERROR_STATE);
    EXPECT_EQ(RoProfileTool_SetXAnchor(tool, -1), kERROR_STATE);
    EXPECT_EQ(RoProfileTool_SetZAnchor(tool, -1), kERROR_STATE);
    EXPECT_EQ(TestProfileTool_EnableRegion(tool, kFALSE), kERROR_STATE);
    EXPECT_TRUE(TestProfileTool_RegionEnabled(tool));

    // Width is declared with PSET, which checks no state and leaves configModified alone.
    // RegionEnabled is declared with SET, which does both, as the lines around this one show.
    EXPECT_EQ(TestProfileTool_SetWidth(tool, 9.0), kOK);
    EXPECT_EQ(TestProfileTool_Width(tool), 9.0);
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_READY);
    EXPECT_EQ(TestProfileTool_EnableRegion(tool, kFALSE), kOK);
    EXPECT_FALSE(TestProfileTool_RegionEnabled(tool));
    EXPECT_TRUE(sensor->configModified);
}

TEST_F(ProfileTool, OptionGettersPastTheCountReportAndGiveNeutralValues)
{
    RoConfigTest::Document document(ToolElement());
    ASSERT_EQ(Read(document), kOK);

    // Three stream options give valid indexes 0 to 2, so 3 is the first one past the end. The
    // calls below do the same for two source options, two X options and an empty Z list, which
    // makes four reported failures.
    const RoDataStream stream = RoProfileTool_StreamOptionAt(tool, 3);
    EXPECT_EQ(stream.step, RO_DATA_STEP_NONE);
    EXPECT_EQ(stream.id, -1);
    EXPECT_EQ(RoProfileTool_SourceOptionAt(tool, 2), 0);
    EXPECT_EQ(RoProfileTool_XAnchorOptionAt(tool, 2), 0u);
    EXPECT_EQ(RoProfileTool_ZAnchorOptionAt(tool, 0), 0u);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 4u);
    EXPECT_EQ(RoProfileTool_SourceOptionAt(tool, 1), 3);
    EXPECT_EQ(RoProfileTool_XAnchorOptionAt(tool, 1), 8u);
}

TEST_F(ProfileTool, WrongClassHandleReachesTheCastHandlerAndChangesNothing)
{
    // A region is a valid object of another class, so the calls below get past a null test and
    // reach the class check. Getters answer with a neutral value and setters with
    // kERROR_PARAMETER.
    RoProfileRegion region = TestProfileTool_Region(tool);
    const k64f width = RoProfileRegion_Width(region);

    EXPECT_EQ(RoProfileTool_Source(region), 0);
    EXPECT_EQ(RoProfileTool_SetXAnchor(region, 5), kERROR_PARAMETER);
    EXPECT_EQ(TestProfileTool_SetWidth(region, 5.0), kERROR_PARAMETER);
    EXPECT_EQ(TestProfileTool_ZMeasurement(region), kNULL);
    EXPECT_EQ(RoProfileTool_StreamOptionAt(region, 0).id, -1);
    std::vector<RoTest::CheckFailure> failures = RoTest::TakeCheckFailures();
    EXPECT_EQ(failures.size(), 5u);
    for (const RoTest::CheckFailure& failure : failures)
        EXPECT_EQ(failure.kind, RoTest::CheckFailure::Cast);
    // Had a setter written through the wrong struct layout, it could have changed the region's own
    // fields.
    EXPECT_EQ(RoProfileRegion_Width(region), width);
}

// A class that reads its own children before the base's part remembers the element first: a read that fails
// there leaves nothing of the document read before, which the sensor has freed by then (under asan a merge or
// a copy from it would be reported), and the next write merges what the new element holds.
TEST_F(ProfileTool, FailedClassReadKeepsNothingOfTheFreedDocument)
{
    {
        // The inner block ends this document's life before the next read. "Unlisted" sits inside
        // "Measurements", so content merged below the top level is covered along with "Foo".
        RoConfigTest::Document first(RoConfigTest::Edited(
            ToolElement(), "</Measurements>", "<Unlisted id=\"9\"><Name>u</Name></Unlisted></Measurements>"));
        ASSERT_EQ(Read(first), kOK);
    }
    ++sensor->configDocumentCount; // the sensor replaced its document
    // "RegionEnabled" is the first name in testRead, so this read fails at its very first child.
    // "Other" in place of "Foo" tells the two documents apart in the write that follows.
    RoConfigTest::Document second(
        RoConfigTest::Edited(RoConfigTest::Edited(ToolElement(), "<RegionEnabled>0</RegionEnabled>", ""),
                             "<Foo a=\"1\"><Bar/></Foo>", "<Other/>"));
    EXPECT_EQ(Read(second), kERROR_NOT_FOUND);

    const std::vector<std::string> names = Names(Written());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Foo"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Other"), 1);
    const std::vector<std::string> written = Written();
    EXPECT_EQ(std::count(written.begin(), written.end(), "Measurements/Unlisted="), 0);
}

TEST_F(ProfileTool, AllocationFailureAtEveryStepOfConstructionLeavesNothing)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    bool constructed = false;
    k64s successes = 0;
    // Lets one more allocation succeed in each round until construction gets through. If it needed
    // 12, rounds 0 to 11 would fail and round 12 succeed, and the closing increment would leave
    // 13. The bound of 64 ends the loop if construction never succeeds, and the check after it
    // then fails.
    for (; successes < 64 && !constructed; ++successes)
    {
        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);
        TestProfileTool built = kNULL;
        const kStatus status = TestProfileTool_Construct(&built, Sensor(), alloc);
        constructed = kSuccess(status);
        if (!constructed)
        {
            EXPECT_EQ(status, kERROR_MEMORY) << successes;
            EXPECT_EQ(built, kNULL) << successes;
        }
        // Also runs after a failed round, where built is null and the destroy is expected to
        // return kOK. The count of live allocations must be zero either way, so a part left over
        // from a half-built tool shows in the round that caused it.
        EXPECT_EQ(kObject_Destroy(built), kOK);
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << successes;
    }
    EXPECT_TRUE(constructed);
    EXPECT_GT(successes, 10); // the lists, the region, the measurements and the feature output each allocate
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}
