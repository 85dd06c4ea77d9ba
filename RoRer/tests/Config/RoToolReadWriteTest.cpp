// The tool model's own part of reading and writing (RoTool_VRead, RoTool_VWrite) on a profile area tool and
// the rivet: the attributes and children every tool element has, measurements and feature outputs
// matched by position, unknown outputs held and written back after the known ones, and the stream options of
// a tool element.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoProfileTools.h>
#include <RoRer/Tools/RoSurfaceRivet.h>
#include <RoRer/Tools/RoTool.h>

#include <memory>
#include <string>
#include <vector>

using RoConfigTest::Document;

namespace
{
// The names of an element's children in order, each "@attr" first for its attributes.
std::vector<std::string> Shape(kXml xml, kXmlItem item)
{
    // An element such as <T id="1"><Name/></T> gives "@id", "Name", so one comparison checks which
    // parts were written and in what order.
    std::vector<std::string> shape;
    for (kSize i = 0; i < kXml_AttrCount(xml, item); ++i)
        shape.push_back(std::string("@") + kXml_AttrNameAt(xml, item, i));
    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
        shape.push_back(kXml_ItemName(xml, child));
    return shape;
}

// Holds one tool, made by Tool and destroyed in TearDown. A test reads documents of its own into
// it with RoTool_VRead, writes it to a fresh element with Written, and compares the shapes or the
// objects.
class ToolReadWrite : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        // The tests read their own documents: the sensor's must not be re-read under them.
        sensor->configValid = kTRUE;
    }

    void TearDown() override
    {
        // The tool was constructed with the sensor, so it is destroyed before the fixture takes
        // its own parts down.
        EXPECT_EQ(kObject_Destroy(tool), kOK);
        RoConfigFixture::TearDown();
    }

    // Overwrites the member without destroying what it held, so a test may call this only once.
    RoTool Tool(kType type)
    {
        EXPECT_EQ(RoTool_Construct(&tool, type, Sensor(), kNULL), kOK);
        return tool;
    }

    // The tool written into a new element named `name`.
    std::unique_ptr<Document> Written(const char* name = "ProfileArea")
    {
        // RoTool_VWrite fills an element that already exists and does not name it, so the name is
        // chosen here by the caller.
        auto out = std::make_unique<Document>(std::string("<") + name + "/>");
        EXPECT_EQ(RoTool_VWrite(tool, out->xml, out->root), kOK);
        return out;
    }

    // Returns plain handles for comparing before and after a read. They are not owned and must not
    // be used once the tool has dropped the object.
    std::vector<kObject> Measurements()
    {
        std::vector<kObject> list;
        for (kSize i = 0; i < RoTool_MeasurementCount(tool); ++i)
            list.push_back(RoTool_MeasurementAt(tool, i));
        return list;
    }

    // Stays null until Tool is called, which a test with a loop can use to construct the tool in
    // its first pass only.
    RoTool tool = kNULL;
};
} // namespace

TEST_F(ToolReadWrite, AttributesAndNameRoundTrip)
{
    // Without "id" and "format" both read as -1 and are not written. In the second case the
    // unknown attribute "extra" and the unknown child "Own" come back after the known ones.
    // "Features" is written in both cases, though neither document has it.
    const struct
    {
        const char* element;
        k32s id;
        k32s format;
        std::vector<std::string> written;
    } cases[] = {
        {"<ProfileArea><Name>a</Name><Measurements/></ProfileArea>", -1, -1,
         {"Name", "Measurements", "Features"}},
        {"<ProfileArea id=\"4\" format=\"1\" extra=\"e\"><Name>a</Name><Measurements/><Own>x</Own></ProfileArea>", 4,
         1, {"@id", "@format", "@extra", "Name", "Measurements", "Features", "Own"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        Document in(c.element);
        // The same tool serves both cases, so the second one also shows that a read replaces the
        // -1 values left by the first.
        if (!tool)
            Tool(xxRoProfileArea_type);
        ASSERT_EQ(RoTool_VRead(tool, in.xml, in.root), kOK);
        EXPECT_EQ(RoTool_Id(tool), c.id);
        EXPECT_EQ(kCast(RoTool, tool)->format, c.format);
        auto out = Written();
        EXPECT_EQ(Shape(out->xml, out->root), c.written);
        EXPECT_EQ(out->Text("Name"), "a");
    }
}

// A new tool has format 0, unlike one read from an element without the attribute, which has -1 and
// writes none. The id is not written in either case.
TEST_F(ToolReadWrite, NeverReadToolWritesFormatZero)
{
    Tool(xxRoProfileArea_type);
    auto out = Written();
    EXPECT_EQ(Shape(out->xml, out->root), (std::vector<std::string>{"@format", "Name", "Measurements", "Features"}));
    EXPECT_EQ(out->Attr(kNULL, "format"), "0");
}

TEST_F(ToolReadWrite, BadElementsFail)
{
    // A missing "Name" or "Measurements" gives the plain error, a number that can't be parsed the
    // format error, and a name of 128 characters the incomplete one. An empty "format" counts as
    // malformed and not as absent.
    const struct
    {
        std::string element;
        kStatus status;
    } cases[] = {
        {"<ProfileArea><Measurements/></ProfileArea>", kERROR},
        {"<ProfileArea><Name>a</Name></ProfileArea>", kERROR},
        {"<ProfileArea id=\"x\"><Name>a</Name><Measurements/></ProfileArea>", kERROR_FORMAT},
        {"<ProfileArea format=\"\"><Name>a</Name><Measurements/></ProfileArea>", kERROR_FORMAT},
        {"<ProfileArea><Name>" + std::string(128, 'n') + "</Name><Measurements/></ProfileArea>", kERROR_INCOMPLETE},
    };
    Tool(xxRoProfileArea_type);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        Document in(c.element);
        EXPECT_EQ(RoTool_VRead(tool, in.xml, in.root), c.status);
    }
    // A malformed measurement id is no failure: the measurement reads -1.
    Document in("<ProfileArea><Name>a</Name><Measurements><Area id=\"x\"><Name/><Enabled>1</Enabled>"
                "<DecisionMin>0</DecisionMin><DecisionMax>0</DecisionMax><HoldEnabled>0</HoldEnabled>"
                "<SmoothingEnabled>0</SmoothingEnabled><SmoothingWindow>1</SmoothingWindow><Scale>1</Scale>"
                "<Offset>0</Offset></Area></Measurements></ProfileArea>");
    ASSERT_EQ(RoTool_VRead(tool, in.xml, in.root), kOK);
    EXPECT_EQ(RoMeasurement_Id(RoTool_MeasurementAt(tool, 0)), -1);
}

namespace
{
// A filterable measurement element of a name.
std::string Measurement(const std::string& name, int id)
{
    return "<" + name + " id=\"" + std::to_string(id) +
           "\"><Name>m</Name><Enabled>1</Enabled><DecisionMin>0</DecisionMin><DecisionMax>1</DecisionMax>"
           "<HoldEnabled>0</HoldEnabled><SmoothingEnabled>0</SmoothingEnabled><SmoothingWindow>1</SmoothingWindow>"
           "<Scale>1</Scale><Offset>0</Offset></" +
           name + ">";
}

std::string AreaTool(const std::string& measurements, const std::string& features = "")
{
    return "<ProfileArea><Name>a</Name><Measurements>" + measurements + "</Measurements>" + features +
           "</ProfileArea>";
}
} // namespace

// The unknown element comes first in the document on purpose. It must not take a position: Area is
// still measurement 0 and CentroidX is 1.
TEST_F(ToolReadWrite, UnknownMeasurementIsHeldAndWrittenAfterTheKnownOnes)
{
    Tool(xxRoProfileArea_type);
    Document in(AreaTool("<Unknown k=\"1\"><Deep>d</Deep></Unknown>" + Measurement("Area", 1) +
                         Measurement("CentroidX", 2)));
    ASSERT_EQ(RoTool_VRead(tool, in.xml, in.root), kOK);
    std::vector<kObject> first = Measurements();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(kObject_Is(first[0], xxRoProfileAreaArea_type));
    EXPECT_TRUE(kObject_Is(first[1], xxRoProfileAreaCentroidX_type));

    auto out = Written();
    kXmlItem measurements = out->Item("Measurements");
    EXPECT_EQ(Shape(out->xml, measurements), (std::vector<std::string>{"Area", "CentroidX", "Unknown"}));
    // The held element is written back with its content, not just its name.
    EXPECT_EQ(out->Text("Measurements/Unknown/Deep"), "d");

    // Read again: the same objects, nothing constructed.
    ASSERT_EQ(RoTool_VRead(tool, in.xml, in.root), kOK);
    EXPECT_EQ(Measurements(), first);
    EXPECT_EQ(Shape(Written()->xml, Written()->Item("Measurements")),
              (std::vector<std::string>{"Area", "CentroidX", "Unknown"}));
}

// Each position is compared on its own: same class, same object. A matching object elsewhere in
// the list is not looked for.
TEST_F(ToolReadWrite, MeasurementsMatchByPosition)
{
    Tool(xxRoProfileArea_type);
    Document first(AreaTool(Measurement("Area", 1) + Measurement("CentroidX", 2) + Measurement("CentroidZ", 3)));
    ASSERT_EQ(RoTool_VRead(tool, first.xml, first.root), kOK);
    std::vector<kObject> before = Measurements();

    // The class changes at position 1 only; then the list shrinks to one.
    Document changed(AreaTool(Measurement("Area", 1) + Measurement("CentroidZ", 2) + Measurement("CentroidZ", 3)));
    ASSERT_EQ(RoTool_VRead(tool, changed.xml, changed.root), kOK);
    std::vector<kObject> after = Measurements();
    ASSERT_EQ(after.size(), 3u);
    // Position 0 stays Area and position 2 stays CentroidZ, so both objects are kept. Position 1
    // goes from CentroidX to CentroidZ and gets a new object; the CentroidZ that already existed
    // at position 2 is not moved there.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_TRUE(kObject_Is(after[1], xxRoProfileAreaCentroidZ_type));
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(RoMeasurement_Id(after[1]), 2);

    // The shorter list drops positions 1 and 2, while the object at 0 is kept and read again: its
    // id goes from 1 to 5.
    Document shorter(AreaTool(Measurement("Area", 5)));
    ASSERT_EQ(RoTool_VRead(tool, shorter.xml, shorter.root), kOK);
    EXPECT_EQ(Measurements(), std::vector<kObject>{before[0]});
    EXPECT_EQ(RoMeasurement_Id(before[0]), 5);
}

// "Features" is optional in a read, and leaving it out differs from giving it with other children.
// The first keeps the center point that came with the construction, the second replaces the list.
TEST_F(ToolReadWrite, FeaturesKeepWhatTheClassMadeWithoutAFeaturesChild)
{
    Tool(xxRoProfileArea_type);
    ASSERT_EQ(RoTool_FeatureOutputCount(tool), 1u);
    RoFeature created = RoTool_FeatureOutputAt(tool, 0);

    Document in(AreaTool(Measurement("Area", 1)));
    ASSERT_EQ(RoTool_VRead(tool, in.xml, in.root), kOK);
    ASSERT_EQ(RoTool_FeatureOutputCount(tool), 1u);
    EXPECT_EQ(RoTool_FeatureOutputAt(tool, 0), created);
    auto out = Written();
    EXPECT_EQ(Shape(out->xml, out->Item("Features")), std::vector<std::string>{"CenterPoint"});

    // With "Features", the outputs follow its children: an unknown one is held, the known list is emptied.
    Document with(AreaTool(Measurement("Area", 1), "<Features><Odd/></Features>"));
    ASSERT_EQ(RoTool_VRead(tool, with.xml, with.root), kOK);
    EXPECT_EQ(RoTool_FeatureOutputCount(tool), 0u);
    auto again = Written();
    EXPECT_EQ(Shape(again->xml, again->Item("Features")), std::vector<std::string>{"Odd"});
}

TEST_F(ToolReadWrite, KitInternalToolWritesGenericOutputNames)
{
    Tool(xxRoProfileArea_type); // its area, centroid X and Z measurements and its center point
    // Format 2 makes the write use the same generic name for each output instead of its class
    // name. The three measurements thus all become "Measurement" and the center point becomes
    // "Feature".
    kCast(RoTool, tool)->format = 2;
    auto out = Written("Tool");
    EXPECT_EQ(Shape(out->xml, out->Item("Measurements")), std::vector<std::string>(3, "Measurement"));
    EXPECT_EQ(Shape(out->xml, out->Item("Features")), std::vector<std::string>{"Feature"});
}

// None of the rivet's outputs is known by name here, so even "X" and "Point" are held as unknown:
// the tool lists no measurement, yet the write gives both elements back.
TEST_F(ToolReadWrite, ClassWithoutARowHoldsEveryOutput)
{
    Tool(xxRoSurfaceRivet_type);
    Document in("<SurfaceRivet><Name>r</Name><Measurements>" + Measurement("X", 1) +
                "</Measurements><Features><Point/></Features></SurfaceRivet>");
    ASSERT_EQ(RoTool_VRead(tool, in.xml, in.root), kOK);
    EXPECT_EQ(RoTool_MeasurementCount(tool), 0u);
    auto out = Written("SurfaceRivet");
    EXPECT_EQ(Shape(out->xml, out->Item("Measurements")), std::vector<std::string>{"X"});
    EXPECT_EQ(Shape(out->xml, out->Item("Features")), std::vector<std::string>{"Point"});
}

// A read that fails on its "id" after the read of another document holds nothing of the first: the write
// copies nothing from it (under the address sanitizer, a copy would read the freed document).
TEST_F(ToolReadWrite, FailedReadHoldsNothingOfTheReplacedDocument)
{
    // The inner scope ends the life of the first document while the tool still has elements of it
    // on hold.
    Tool(xxRoProfileArea_type);
    {
        Document first(AreaTool("<Unknown/>" + Measurement("Area", 1), "<Features><Odd/></Features>"));
        ASSERT_EQ(RoTool_VRead(tool, first.xml, first.root), kOK);
    }
    ++sensor->configDocumentCount; // the sensor replaced its document
    // The malformed id stops the read before it gets to the measurements, so "Other" is neither
    // read nor held.
    Document bad("<ProfileArea id=\"bad\"><Name>b</Name><Measurements><Other/></Measurements></ProfileArea>");
    EXPECT_EQ(RoTool_VRead(tool, bad.xml, bad.root), kERROR_FORMAT);

    auto out = Written();
    // Area is an object of the tool and outlives its document, so it is written. "Unknown" existed
    // only as an element of the first document and must be gone.
    EXPECT_EQ(Shape(out->xml, out->Item("Measurements")), std::vector<std::string>{"Area"});
    // The first read emptied the known features, because "Odd" was the only child, and "Odd"
    // itself is no longer held, so nothing remains to write.
    EXPECT_EQ(Shape(out->xml, out->Item("Features")), std::vector<std::string>{});
}

// All cases share one list, which starts with the record {7, 7}. That record shows whether a parse
// left the list alone or cleared it, so the case without "StreamOptions" has to come first.
TEST_F(ToolReadWrite, StreamOptions)
{
    Tool(xxRoProfileArea_type);
    kArrayList list = kNULL;
    ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(RoDataStream), 0, kNULL), kOK);
    const RoDataStream kept = {7, 7};
    ASSERT_EQ(kArrayList_Add(list, &kept), kOK);

    // Without "StreamOptions" the list is left as it is; an empty one clears it. Each id makes a
    // record with the step of its element: step 1 with ids "0,1" gives {1, 0} and {1, 1}. A
    // failure keeps the records added before it, so "5,x" leaves {3, 5}. An empty piece is a
    // format error, but a leading space, a plus sign and letters after the digits are accepted.
    const struct
    {
        const char* element;
        kStatus status;
        std::vector<std::pair<k32s, k32s>> records;
    } cases[] = {
        {"<T/>", kOK, {{7, 7}}},
        {"<T><StreamOptions><A step=\"1\" ids=\"0,1\"/><B step=\"2\" ids=\"3\"/></StreamOptions></T>", kOK,
         {{1, 0}, {1, 1}, {2, 3}}},
        {"<T><StreamOptions/></T>", kOK, {}},
        {"<T><StreamOptions><A step=\"1\" ids=\"4\"/><B ids=\"3\"/></StreamOptions></T>", kERROR_NOT_FOUND, {{1, 4}}},
        {"<T><StreamOptions><A step=\"1\"/></StreamOptions></T>", kERROR_NOT_FOUND, {}},
        {"<T><StreamOptions><A step=\"3\" ids=\"5,x\"/></StreamOptions></T>", kERROR_FORMAT, {{3, 5}}},
        {"<T><StreamOptions><A step=\"3\" ids=\"5,,6\"/></StreamOptions></T>", kERROR_FORMAT, {{3, 5}}},
        {"<T><StreamOptions><A step=\"3\" ids=\",5\"/></StreamOptions></T>", kERROR_FORMAT, {}},
        {"<T><StreamOptions><A step=\"3\" ids=\"5,\"/></StreamOptions></T>", kERROR_FORMAT, {{3, 5}}},
        {"<T><StreamOptions><A step=\"3\" ids=\"\"/></StreamOptions></T>", kERROR_FORMAT, {}},
        {"<T><StreamOptions><A step=\"3\" ids=\" 5,+6,7x\"/></StreamOptions></T>", kOK, {{3, 5}, {3, 6}, {3, 7}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        Document in(c.element);
        // The status is checked without stopping the test, because the records left by a failed
        // parse are compared too.
        EXPECT_EQ(RoToolUtil_ParseStreamOptions(tool, in.xml, in.root, list), c.status);
        std::vector<std::pair<k32s, k32s>> records;
        for (kSize i = 0; i < kArrayList_Count(list); ++i)
        {
            const RoDataStream* stream = (const RoDataStream*)kArrayList_At(list, i);
            records.push_back({stream->step, stream->id});
        }
        EXPECT_EQ(records, c.records);
    }
    kObject_Destroy(list);
}
