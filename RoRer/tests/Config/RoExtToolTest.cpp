// The extensible tool in the collection: what its element must hold, the anchors with their support flags,
// the stream, source and anchor setters, the data outputs by position, the accessors, and the element it
// writes back.
#include "RoToolCollectionFixture.h"
#include "RoToolGoldens.h"

#include <RoRer/Tools/RoExtTool.h>
#include <RoTest/CheckRecorder.h>

using RoConfigTest::Document;
using RoToolCollectionTest::Tool;

namespace
{
// A "Custom" kit tool of format 1 offering sources 0 and 1, with this anchor content and these children
// after "Measurements".
std::string Kit(const std::string& anchor, const std::string& extra = "", const std::string& attrs = "")
{
    // The attrs text is joined straight onto the format attribute, so a caller has to start it
    // with a space, as the version rows below do. The extra text follows the closing "Anchor" tag.
    return Tool("Custom", "type=\"Kit\" format=\"1\"" + attrs,
                "<Source options=\"0,1\">0</Source><Anchor>" + anchor + "</Anchor>" + extra);
}

// Builds a "ToolDataOutputs" element with ids and names counted from 0, so a count of 2 gives ids
// 0 and 1 with names o0 and o1. The name argument is the tag of each child, which lets a row put
// "ToolDataOutput" where "Custom" is the default.
std::string DataOutputs(int count, const std::string& name = "Custom")
{
    std::string text = "<ToolDataOutputs>";
    for (int i = 0; i < count; ++i)
        text += "<" + name + " id=\"" + std::to_string(i) + "\" type=\"T\" dataType=\"5\"><Name>o" + std::to_string(i) +
                "</Name><Enabled>1</Enabled></" + name + ">";
    return text + "</ToolDataOutputs>";
}

// The accessors of one anchor axis.
struct AxisAccess
{
    // Serves as the trace label and also as the XML tag of the axis, in the elements built for
    // reading and in the stored path.
    const char* name;
    kBool (*supported)(RoExtTool);
    kSize (*optionCount)(RoExtTool);
    k32u (*optionAt)(RoExtTool, kSize);
    k32s (*anchor)(RoExtTool);
    kBool (*enabled)(RoExtTool);
    // Takes -1 to clear the anchor; other ids are checked against the axis options.
    kStatus (*set)(RoExtTool, k32s);
};
// Stringizes the axis for the name and pastes it into the six function names, so X gives
// RoExtTool_XAnchor and RoExtTool_SetXAnchor. The order has to follow the fields of AxisAccess:
// supported and enabled have the same signature, so swapping those two would still compile.
#define xAXIS(AXIS)                                                                                             \
    AxisAccess                                                                                                  \
    {                                                                                                           \
        #AXIS, RoExtTool_##AXIS##AnchorSupportEnabled, RoExtTool_##AXIS##AnchorOptionCount,                     \
            RoExtTool_##AXIS##AnchorOptionAt, RoExtTool_##AXIS##Anchor, RoExtTool_##AXIS##AnchorEnabled,        \
            RoExtTool_Set##AXIS##Anchor                                                                         \
    }
// The order here is the order of the flags from Supported(), and the expected vectors in
// ReadsTheElement rely on it.
const AxisAccess axes[] = {xAXIS(X), xAXIS(Y), xAXIS(Z), xAXIS(ZAngle)};
#undef xAXIS

class ExtTool : public RoToolCollectionFixture
{
protected:
    // Looked up at each call, so the tests need not hold a handle to a collection tool across a
    // ReadTools. It needs an earlier read that put a tool at index 0.
    RoExtTool Kit0() { return ViZovar_ToolAt(tools, 0); }

    std::vector<bool> Supported()
    {
        std::vector<bool> flags;
        for (const AxisAccess& axis : axes)
            flags.push_back(axis.supported(Kit0()));
        return flags;
    }

    // Writes the whole collection and dumps the anchor element alone, so a comparison covers which
    // axes are written, their order and the lack of attributes.
    std::string WrittenAnchor()
    {
        Document written(WrittenTools());
        return RoConfigTest::Dump(written.xml, written.Item("Custom/Anchor"));
    }
};
} // namespace

// What the element must hold and how the anchor axes read: support flags and the written "Anchor".
TEST_F(ExtTool, ReadsTheElement)
{
    const std::string source = "<Source options=\"0\">0</Source>";
    // An axis counts as supported when "used" is absent or 1, and used="0" drops it from the
    // written anchor. In "every axis" the input order ZAngle, X, Z comes back as X, ZAngle. The
    // length rows sit at the limits: a version of 31 characters is read and one of 32 is refused.
    // The last two rows show that a "ToolDataOutput" child is refused for the format 1 tool from
    // Kit but accepted for a tool without a format.
    const struct
    {
        const char* name;
        std::string element;
        kStatus status;
        std::vector<bool> supported; // X, Y, Z, ZAngle
        std::string anchor;         // the written "Anchor"
    } cases[] = {
        {"anchor without children", Kit(""), kOK, {false, false, false, false}, "<Anchor></Anchor>"},
        {"axis without used", Kit("<Y options=\"2\">2</Y>"), kOK, {false, true, false, false}, "<Anchor><Y>2</Y></Anchor>"},
        {"every axis", Kit(R"(<ZAngle used="1" options="4">4</ZAngle><X used="1" options="1">1</X><Z used="0" options="3">3</Z>)"),
         kOK, {true, false, false, true}, "<Anchor><X>1</X><ZAngle>4</ZAngle></Anchor>"},
        {"no anchor", Tool("Custom", "type=\"Kit\"", source), kERROR},
        {"axis without options", Kit("<X>1</X>"), kERROR_NOT_FOUND},
        {"axis text not a number", Kit("<X options=\"1\">one</X>"), kERROR_FORMAT},
        {"no source", Tool("Custom", "type=\"Kit\"", "<Anchor/>"), kERROR_NOT_FOUND},
        {"source without options", Tool("Custom", "type=\"Kit\"", "<Source>0</Source><Anchor/>"), kERROR_NOT_FOUND},
        {"stream without id", Kit("", "<Stream><Step>3</Step></Stream>"), kERROR_NOT_FOUND},
        {"version of 31 characters", Kit("", "", " version=\"" + std::string(31, 'v') + "\""), kOK,
         {false, false, false, false}, "<Anchor></Anchor>"},
        {"version of 32 characters", Kit("", "", " version=\"" + std::string(32, 'v') + "\""), kERROR_INCOMPLETE},
        {"type of 128 characters", Tool("Custom", "type=\"" + std::string(128, 't') + "\"", source + "<Anchor/>"),
         kERROR_INCOMPLETE},
        {"user tool with a ToolDataOutput", Kit("", DataOutputs(1, "ToolDataOutput")), kERROR_STATE},
        {"other tool with a ToolDataOutput", Tool("Custom", "type=\"Kit\"", source + "<Anchor/>" + DataOutputs(1, "ToolDataOutput")),
         kOK, {false, false, false, false}, "<Anchor></Anchor>"},
    };
    // One fixture serves the rows in turn, so a row must not depend on a fresh collection. "every
    // axis" follows a row that enabled Y and still expects Y unsupported, because its own element
    // has no Y.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ReadTools(c.element), c.status);
        // Rows that expect a failure leave supported and anchor empty, so there is nothing to
        // compare after a refused read.
        if (c.status != kOK)
            continue;
        EXPECT_EQ(Supported(), c.supported);
        EXPECT_EQ(WrittenAnchor(), c.anchor);
    }
}

// Support and the stored anchor are separate state. The second read has no Z, which turns support
// off and leaves Z out of the written element, yet id 3 and the options 3 and 4 stay in the tool.
TEST_F(ExtTool, AxisMissingAtAReReadIsUnsupportedAndKeepsItsId)
{
    ASSERT_EQ(ReadTools(Kit(R"(<X options="1">1</X><Z used="1" options="3,4">3</Z>)")), kOK);
    ASSERT_TRUE(RoExtTool_ZAnchorSupportEnabled(Kit0()));
    ASSERT_EQ(ReadTools(Kit(R"(<X options="1">1</X>)")), kOK);
    EXPECT_FALSE(RoExtTool_ZAnchorSupportEnabled(Kit0()));
    EXPECT_EQ(RoExtTool_ZAnchor(Kit0()), 3);
    EXPECT_EQ(RoExtTool_ZAnchorOptionCount(Kit0()), 2u);
    EXPECT_EQ(WrittenAnchor(), "<Anchor><X>1</X></Anchor>");
}

// Every axis through its own six accessors: -1 clears without options, an id not offered is refused but
// leaves the axis supported, an offered one is stored.
TEST_F(ExtTool, AnchorSetters)
{
    for (const AxisAccess& axis : axes)
    {
        SCOPED_TRACE(axis.name);
        ASSERT_EQ(ReadTools(Kit("")), kOK);
        // With no options read for the axis, -1 is still accepted, and it leaves support off.
        EXPECT_EQ(axis.set(Kit0(), -1), kOK);
        EXPECT_FALSE(axis.enabled(Kit0()));
        EXPECT_FALSE(axis.supported(Kit0()));
        // The refused id still switches support on, from false just above to true below, while the
        // anchor stays at -1.
        EXPECT_EQ(axis.set(Kit0(), 5), kERROR);
        EXPECT_TRUE(axis.supported(Kit0()));
        EXPECT_EQ(axis.anchor(Kit0()), -1);

        const std::string element = std::string("<") + axis.name + " options=\"7,9\">7</" + axis.name + ">";
        ASSERT_EQ(ReadTools(Kit(element)), kOK);
        ASSERT_EQ(axis.optionCount(Kit0()), 2u);
        EXPECT_EQ(axis.optionAt(Kit0(), 1), 9u);
        // The options 7 and 9 have indexes 0 and 1, so index 2 is one past the end: it yields 0
        // and records a check failure. Taking the failures inside the loop keeps the count at 1
        // for each axis.
        EXPECT_EQ(axis.optionAt(Kit0(), 2), 0u);
        EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
        EXPECT_EQ(axis.set(Kit0(), 9), kOK);
        EXPECT_EQ(axis.anchor(Kit0()), 9);
        EXPECT_TRUE(axis.enabled(Kit0()));
        // The sync has to come before Stored() is read, so that the stored configuration carries
        // the new id.
        ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);
        EXPECT_EQ(Stored().Text((std::string("Tools/Custom/Anchor/") + axis.name).c_str()), "9");

        sensor->SetState(RO_STATE_RUNNING);
        // 7 is an offered id, so the refusal comes from the running state alone, and the anchor
        // keeps 9.
        EXPECT_EQ(axis.set(Kit0(), 7), kERROR_STATE);
        EXPECT_EQ(axis.anchor(Kit0()), 9);
        // The next axis starts with reads and setters that expect kOK, so the sensor must be ready
        // again.
        sensor->SetState(RO_STATE_READY);
    }
}

// The stream is tested against its options only when the sensor's tool options list the class; the source
// always.
TEST_F(ExtTool, StreamAndSourceSetters)
{
    // One "Option" with two ids expands to two stream options, {3, 0} and {3, 1}.
    const std::string kit = Kit("", "<StreamOptions><Option step=\"3\" ids=\"0,1\"/></StreamOptions>");
    const RoDataStream offered = {3, 1};
    const RoDataStream other = {5, 9};

    ASSERT_EQ(ReadTools(kit), kOK);
    // No tool options are given in this read, so {5, 9} is stored although the kit does not offer
    // it.
    ASSERT_EQ(RoExtTool_SetStream(Kit0(), other), kOK);
    EXPECT_EQ(RoExtTool_Stream(Kit0()).id, 9);

    // The kit has no "Stream" element, so this read keeps {5, 9}. That is why the step is still 5
    // after the refused call below.
    ASSERT_EQ(ReadTools(kit, "<ToolOptions><Custom isCustom=\"1\"/></ToolOptions>"), kOK);
    ASSERT_EQ(RoExtTool_StreamOptionCount(Kit0()), 2u);
    // The step matches an option but the id does not; both have to match for the stream to be
    // accepted.
    EXPECT_EQ(RoExtTool_SetStream(Kit0(), RoDataStream{3, 2}), kERROR);
    EXPECT_EQ(RoExtTool_Stream(Kit0()).step, 5);
    EXPECT_EQ(RoExtTool_SetStream(Kit0(), offered), kOK);
    EXPECT_EQ(RoExtTool_Stream(Kit0()).id, 1);
    const RoDataStream past = RoExtTool_StreamOptionAt(Kit0(), 2);
    EXPECT_EQ(past.step, -1);
    EXPECT_EQ(past.id, -1);

    EXPECT_EQ(RoExtTool_SetSource(Kit0(), 7), kERROR);
    EXPECT_EQ(RoExtTool_SetSource(Kit0(), 1), kOK);
    EXPECT_EQ(RoExtTool_Source(Kit0()), 1);
    EXPECT_EQ(RoExtTool_SourceOptionAt(Kit0(), 2), 0u);
    // The two failures belong to the reads at index 2, one past the end of the stream options and
    // one past the end of the source options. A refused setter reports through its status instead.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 2u);

    ASSERT_EQ(RoSensor_SyncConfig(Sensor()), kOK);
    Document stored = Stored();
    EXPECT_EQ(stored.Text("Tools/Custom/Source"), "1");
    EXPECT_EQ(stored.Text("Tools/Custom/Stream/Id"), "1");
}

// A re-read reuses the outputs already in the tool by their place in the list. Going from three to
// one keeps the first object, so its handle stays equal, and drops the others.
TEST_F(ExtTool, DataOutputsMatchByPosition)
{
    ASSERT_EQ(ReadTools(Kit("", DataOutputs(3))), kOK);
    ASSERT_EQ(RoExtTool_ToolDataOutputCount(Kit0()), 3u);
    RoExtToolDataOutput first = RoExtTool_ToolDataOutputAt(Kit0(), 0);

    ASSERT_EQ(ReadTools(Kit("", DataOutputs(1))), kOK);
    ASSERT_EQ(RoExtTool_ToolDataOutputCount(Kit0()), 1u);
    EXPECT_EQ(RoExtTool_ToolDataOutputAt(Kit0(), 0), first);
    EXPECT_EQ(RoExtTool_ToolDataOutputAt(Kit0(), 1), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);

    // Leaving out "ToolDataOutputs" empties the list, unlike "Parameters", which a re-read without
    // them keeps.
    ASSERT_EQ(ReadTools(Kit("")), kOK);
    EXPECT_EQ(RoExtTool_ToolDataOutputCount(Kit0()), 0u);
    Document written(WrittenTools());
    EXPECT_EQ(kXml_ChildCount(written.xml, written.Item("Custom/ToolDataOutputs")), 0u);
}

TEST_F(ExtTool, MeasurementsParametersAndNames)
{
    // Adds a type attribute equal to the name and an empty "Parameters" before the closing tag, so
    // measurement("7", "Gap") has the type "Gap".
    auto measurement = [](const std::string& id, const std::string& name) {
        const std::string element = RoToolCollectionTest::Measurement("Custom", id, name);
        return RoConfigTest::Edited(RoConfigTest::Edited(element, "\">", "\" type=\"" + name + "\">"), "</Custom>",
                                    "<Parameters/></Custom>");
    };
    const std::string measurements = measurement("7", "Gap") + measurement("8", "Flush");
    const std::string parameters =
        R"(<Parameters><Gain type="Float" label="Gain">1.5</Gain><Side type="Int" label="Side">1</Side></Parameters>)";
    // Kit produces an empty "Measurements" element, which is swapped here for one holding both
    // measurements.
    ASSERT_EQ(ReadTools(RoConfigTest::Edited(Kit("", parameters), "<Measurements></Measurements>",
                               "<Measurements>" + measurements + "</Measurements>")),
              kOK);

    ASSERT_EQ(RoExtTool_MeasurementCount(Kit0()), 2u);
    EXPECT_EQ(RoExtTool_MeasurementAt(Kit0(), 2), kNULL);
    EXPECT_EQ(RoExtTool_FindMeasurementByName(Kit0(), "Flush"), RoExtTool_MeasurementAt(Kit0(), 1));
    // The lookup by name is case-sensitive.
    EXPECT_EQ(RoExtTool_FindMeasurementByName(Kit0(), "flush"), kNULL);

    ASSERT_EQ(RoExtTool_ParameterCount(Kit0()), 2u);
    // The id of a parameter is its tag, so "Side" finds the second one.
    EXPECT_EQ(RoExtTool_FindParameterById(Kit0(), "Side"), RoExtTool_ParameterAt(Kit0(), 1));
    EXPECT_EQ(RoExtTool_ParameterAt(Kit0(), 2), kNULL);

    EXPECT_STREQ(RoExtTool_Type(Kit0()), "Kit");
    EXPECT_STREQ(RoExtTool_DisplayName(Kit0()), "n");
    ASSERT_EQ(RoExtTool_SetDisplayName(Kit0(), "Door gap"), kOK);
    EXPECT_STREQ(RoExtTool_DisplayName(Kit0()), "Door gap");

    // A re-read without "Parameters" keeps them.
    ASSERT_EQ(ReadTools(Kit("")), kOK);
    EXPECT_EQ(RoExtTool_ParameterCount(Kit0()), 2u);
}

// A tool that has a type is compared by that type alone, with case; the class name matches only
// while there is no type.
TEST_F(ExtTool, EqualsItsOwnTypeOrTheClassName)
{
    RoTool tool = kNULL;
    EXPECT_EQ(RoExtTool_Construct(&tool, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
    // The class's own constructor reports kERROR_UNIMPLEMENTED, so the tool is made through the
    // general one. It never reads an element and so stays without a type.
    ASSERT_EQ(RoTool_Construct(&tool, kTypeOf(RoExtTool), Sensor(), kNULL), kOK);
    ASSERT_EQ(ReadTools(Kit("")), kOK);

    const struct
    {
        const char* text;
        bool untyped; // the result for the tool without a type
        bool kit;     // the result for the tool of type "Kit"
    } cases[] = {{nullptr, false, false}, {"", false, false}, {"RoExtTool", true, false}, {"Kit", false, true},
                 {"kit", false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "null");
        kString text = kNULL;
        // The null row skips the construction, so both comparisons get kNULL.
        if (c.text)
            ASSERT_EQ(kString_Construct(&text, c.text, kNULL), kOK);
        EXPECT_EQ(RoExtTool_Equals(tool, text), c.untyped);
        EXPECT_EQ(RoExtTool_Equals(Kit0(), text), c.kit);
        kObject_Destroy(text);
    }
    // This tool was constructed outside the collection, so the test destroys it itself.
    EXPECT_EQ(kObject_Destroy(tool), kOK);
}

TEST_F(ExtTool, ConstructionIsCleanOnEveryAllocationFailure)
{
    // The allocator is passed through to the constructor so that the helper can make its
    // allocations fail.
    RoConfigTest::ExpectConstructionCleanOnEveryAllocationFailure("RoExtTool", [&](kObject* tool, kAlloc allocator) {
        return RoTool_Construct(tool, kTypeOf(RoExtTool), Sensor(), allocator);
    });
}

// The corpus's kit tool with an attribute no class knows: the golden written element, and the attributes in
// their order (the comparison ignores it): the written ones first, then the merged one.
TEST_F(ExtTool, WritesItsGolden)
{
    RoToolGoldens::Expect(kTypeOf(RoExtTool), Sensor(), "Custom");

    ASSERT_EQ(ReadTools(RoToolGoldens::Text("Custom", "full.xml")), kOK);
    Document written(WrittenTools());
    std::vector<std::string> attributes;
    kXmlItem kit = written.Item("Custom");
    for (kSize i = 0; i < kXml_AttrCount(written.xml, kit); ++i)
        attributes.push_back(kXml_AttrNameAt(written.xml, kit, i));
    // The first four are the attributes the tool writes, and "note" is the merged one.
    EXPECT_EQ(attributes, (std::vector<std::string>{"type", "version", "id", "format", "note"}));
}
