// The XML serializer over platform XML documents: element layout, the list text form, reading any
// children of an array, schemas and refused values.
#include "SampleValues.h"
#include "StatusOf.h"

#include <Basis/Data/kXml.h>
#include <RoApi/Object.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace RoPropertiesTest;

namespace
{
const XmlSerializer serializer;

// A document with the root element "Root", built from text when given.
class Document
{
public:
    explicit Document(const char* text = "<Root/>")
    {
        EXPECT_EQ(kXml_FromText(&xml, text, kNULL), kOK);
    }

    kXml Xml() const
    {
        return xml.Get();
    }

    kXmlItem Root() const
    {
        return kXml_Root(xml.Get());
    }

    // The document's text without the declaration.
    std::string Text() const
    {
        Ro::Object<kString> text;
        Ro::Test(kString_Construct(&text, "", kNULL));
        Ro::Test(kXml_ToString(xml.Get(), text.Get()));
        std::string all = kString_Chars(text.Get());
        return all.substr(all.find("?>\n") + 3);
    }

    std::string ItemText(const char* path) const
    {
        kChar text[256] = "";
        EXPECT_EQ(kXml_ChildText(xml.Get(), Root(), path, text, sizeof(text)), kOK) << path;
        return text;
    }

private:
    Ro::Object<kXml> xml;
};

std::string Written(const Node& node)
{
    Document document;
    serializer.Serialize(node, document.Xml(), document.Root());
    return document.Text();
}
} // namespace

TEST(RoPropertiesXml, MembersBecomeChildrenInNameOrderAndArrayElementsItems)
{
    Structure structure(false);
    TextValue b("2"), a("1");
    Array<Point> points;
    Internal::ReferenceArray references;
    points.Resize(3);
    references.Add(&points[2]);
    structure.Register("b", b);
    structure.Register("a", a);
    structure.Register("points", points);
    structure.Register("refs", references);
    points[0].id.value = -4;
    points[0].x.value = 3.14159265;
    points[0].samples.values = {1, 2, 3};

    EXPECT_EQ(Written(structure),
              "<Root>\n"
              "  <a>1</a>\n"
              "  <b>2</b>\n"
              "  <points>\n"
              "    <Item>\n      <id>-4</id>\n      <name></name>\n      <samples>1,2,3</samples>\n      <x>3.14159265</x>\n"
              "    </Item>\n"
              "    <Item>\n      <id>0</id>\n      <name></name>\n      <samples></samples>\n      <x>0</x>\n    </Item>\n"
              "    <Item>\n      <id>0</id>\n      <name></name>\n      <samples></samples>\n      <x>0</x>\n    </Item>\n"
              "  </points>\n"
              "  <refs>\n"
              "    <Item>\n      <id>0</id>\n      <name></name>\n      <samples></samples>\n      <x>0</x>\n    </Item>\n"
              "  </refs>\n"
              "</Root>\n");
}

// Lists are the elements joined by ","; doubles keep six significant digits, unlike a single double.
TEST(RoPropertiesXml, ListsAreCommaSeparatedInStreamForm)
{
    struct Case
    {
        const char* name;
        std::function<void(IValueWriter&)> write;
        const char* text;
    };
    const Case table[] = {
        {"integers", [](IValueWriter& w) { w.BeginArray(); w.WriteInt32(1); w.WriteInt32(2); w.WriteInt32(3); w.EndArray(); },
         "1,2,3"},
        {"empty", [](IValueWriter& w) { w.BeginArray(); w.EndArray(); }, ""},
        {"double in a list", [](IValueWriter& w) { w.BeginArray(); w.WriteDouble(3.14159265); w.EndArray(); }, "3.14159"},
        {"single double", [](IValueWriter& w) { w.WriteDouble(3.14159265); }, "3.14159265"},
        {"every kind", [](IValueWriter& w) {
             w.BeginArray();
             w.WriteUInt32(4000000000u);
             w.WriteInt64(-5000000000);
             w.WriteUInt64(18000000000000000000u);
             w.WriteBool(true);
             w.WriteBool(false);
             w.WriteString("a b");
             w.EndArray();
         }, "4000000000,-5000000000,18000000000000000000,1,0,a b"},
        {"single bool", [](IValueWriter& w) { w.WriteBool(true); }, "1"},
    };

    for (const Case& test : table)
    {
        SCOPED_TRACE(test.name);
        Structure structure(false);
        ProbeValue value;
        value.onWrite = test.write;
        structure.Register("v", value);
        Document document;
        serializer.Serialize(structure, document.Xml(), document.Root());
        EXPECT_EQ(document.ItemText("v"), test.text);
    }
}

// An empty piece ends a list, so a text with ",," or a leading "," is cut there.
TEST(RoPropertiesXml, ListsReadUpToTheFirstEmptyElement)
{
    struct Case
    {
        const char* document;
        std::vector<double> numbers;
        std::vector<std::string> texts;
    };
    const Case table[] = {
        {"<Root><n>1,2,3</n><t>a,b c</t></Root>", {1, 2, 3}, {"a", "b c"}},
        {"<Root><n/><t></t></Root>", {}, {}},
        {"<Root><n>1,,3</n><t>a,,b</t></Root>", {1}, {"a"}},
        {"<Root><n>,1</n><t>,a</t></Root>", {}, {}},
        {"<Root><n>1,2,</n><t>a,</t></Root>", {1, 2}, {"a"}},
        {"<Root><n>x,2.5e1</n><t>1</t></Root>", {0, 25}, {"1"}},
    };

    for (const Case& test : table)
    {
        SCOPED_TRACE(test.document);
        Structure structure(false);
        DoubleListValue numbers({9});
        TextListValue texts({"old"});
        structure.Register("n", numbers);
        structure.Register("t", texts);
        Document document(test.document);

        serializer.Deserialize(structure, document.Xml(), document.Root());
        EXPECT_EQ(numbers.values, test.numbers);
        EXPECT_EQ(texts.values, test.texts);
    }
}

// List elements are parsed with stream extraction of their type; a boolean takes 1 or 0 only.
TEST(RoPropertiesXml, ListElementsParseWithStreamExtraction)
{
    ProbeValue probe;
    std::vector<std::string> got;
    probe.onRead = [&](IValueReader& reader) {
        reader.BeginArray();
        got.push_back(std::to_string(reader.ReadInt32())); // before NextItem: the empty element
        reader.NextItem();
        got.push_back(std::to_string(reader.ReadInt32()));
        reader.NextItem();
        got.push_back(std::to_string(reader.ReadUInt64()));
        reader.NextItem();
        got.push_back(std::to_string(reader.ReadBool()));
        reader.NextItem();
        got.push_back(std::to_string(reader.ReadBool()));
        reader.NextItem();
        got.push_back(std::to_string(reader.ReadInt64()));
        got.push_back(reader.ReadString());
        got.push_back(std::to_string(reader.NextItem()));
        reader.EndArray();
    };
    Document document("<Root>-7,18000000000000000000,1,2,x</Root>");

    serializer.Deserialize(probe, document.Xml(), document.Root());
    EXPECT_EQ(got, (std::vector<std::string>{"0", "-7", "18000000000000000000", "1", "0", "0", "x", "0"}));
}

TEST(RoPropertiesXml, RoundTripRestoresReadableMembersAndSkipsTheRest)
{
    Record source, target;
    Point outside;
    source.count.value = 2;
    source.label.value = "run";
    source.tags.values = {"a", "b"};
    source.points.Resize(2);
    source.points[1].x.value = -1.5e-300;
    source.points[1].samples.values = {0.5};
    source.chosen.Add(&source.points[0]);
    source.scale.value = 0.1;
    target.chosen.Add(&outside);
    target.label.SetWriteOnly(true);

    Document document;
    serializer.Serialize(source, document.Xml(), document.Root());
    serializer.Deserialize(target, document.Xml(), document.Root());

    EXPECT_EQ(target.count.value, 2);
    EXPECT_EQ(target.tags.values, source.tags.values);
    EXPECT_EQ(target.points.Count(), 2u);
    EXPECT_EQ(target.points[1].x.value, -1.5e-300);
    EXPECT_EQ(target.points[1].samples.values, (std::vector<double>{0.5}));
    EXPECT_EQ(target.scale.value, 0.1);
    EXPECT_EQ(target.label.value, "");
    EXPECT_FALSE(target.label.IsRead());
    EXPECT_EQ(target.chosen.Count(), 1u);
    EXPECT_EQ(target.chosen.At(0), &outside);
    EXPECT_FALSE(outside.IsRead());
}

// Arrays take every child whatever its name; a member is looked up by name, and one that is missing keeps
// its value and is not read.
TEST(RoPropertiesXml, ArraysReadAnyChildrenAndMissingMembersKeepTheirValues)
{
    Record record;
    record.count.value = 6;
    record.points.Resize(5);
    Document document("<Root><points><P><id>1</id></P><Q/><!-- note --><R><id>3</id></R></points>"
                      "<other>x</other></Root>");

    serializer.Deserialize(record, document.Xml(), document.Root());
    ASSERT_EQ(record.points.Count(), 3u);
    EXPECT_EQ(record.points[0].id.value, 1);
    EXPECT_EQ(record.points[2].id.value, 3);
    EXPECT_FALSE(record.points[1].id.IsRead());
    EXPECT_TRUE(record.points[1].IsRead());
    EXPECT_EQ(record.count.value, 6);
    EXPECT_FALSE(record.count.IsRead());
    EXPECT_FALSE(record.nested.IsRead());
}

// A value the platform cannot read raises its status; what was read before stays.
TEST(RoPropertiesXml, UnreadableValuesRaiseThePlatformsStatus)
{
    Record record;
    Document document("<Root><count>twelve</count><label>new</label></Root>");

    EXPECT_EQ(StatusOf([&] { serializer.Deserialize(record, document.Xml(), document.Root()); }), kERROR_FORMAT);
    EXPECT_EQ(record.label.value, "new");
    EXPECT_EQ(record.count.value, 0);

    // A second root cannot be added: the platform's refusal passes out.
    Document full;
    TextValue value;
    Structure structure(false);
    structure.Register("v", value);
    EXPECT_EQ(StatusOf([&] { serializer.Serialize(structure, full.Xml(), kNULL); }), kERROR_ALREADY_EXISTS);
}

TEST(RoPropertiesXml, SchemaWritesPropertiesAndTypeOrClearsTheItem)
{
    Document document;
    serializer.SerializeSchema(Record(), document.Xml(), document.Root());
    EXPECT_EQ(document.Text(), "<Root>\n"
                               "  <properties>\n"
                               "    <count>\n      <type>integer</type>\n    </count>\n"
                               "    <nested>\n"
                               "      <properties>\n        <scale>\n          <type>number</type>\n        </scale>\n"
                               "      </properties>\n"
                               "      <type>object</type>\n"
                               "    </nested>\n"
                               "    <points>\n      <type>array</type>\n    </points>\n"
                               "  </properties>\n"
                               "  <type>object</type>\n"
                               "</Root>\n");

    Document filled("<Root a=\"1\">text<child/></Root>");
    serializer.SerializeSchema(Structure(false), filled.Xml(), filled.Root());
    EXPECT_EQ(filled.Text(), "<Root />\n");
}

// Member names become element names: one that is not an XML name fails the write, whatever names the
// platform's writer takes (it also takes names only it reads back, such as x×y or bytes that are not UTF-8).
TEST(RoPropertiesXml, MemberNamesThatAreNotXmlNamesFailTheWrite)
{
    for (const std::string name : {"a b", "1a", "x\xC3\x97y", "Gain\xC2\xB2", "a\xFF" "b"})
    {
        SCOPED_TRACE(name);
        Structure structure(false);
        TextValue value("1");
        structure.Register(name, value);
        Document document;
        EXPECT_EQ(StatusOf([&] { serializer.Serialize(structure, document.Xml(), document.Root()); }),
                  kERROR_PARAMETER);
    }
}

// A member reads the first child of its name, wherever it stands among the others.
TEST(RoPropertiesXml, MembersReadTheFirstChildOfTheirName)
{
    Record record;
    Document document("<Root><scale>9</scale><label>first</label><count>4</count><label>second</label>"
                      "<nested><scale>2</scale></nested><count>5</count></Root>");

    serializer.Deserialize(record, document.Xml(), document.Root());
    EXPECT_EQ(record.label.value, "first");
    EXPECT_EQ(record.count.value, 4);
    EXPECT_EQ(record.scale.value, 2);
}

// A text XML cannot hold (a control character other than tab, line feed and carriage return, U+FFFF, bytes
// that are not UTF-8) in any element below the item is refused with kERROR_FORMAT before anything is read.
TEST(RoPropertiesXml, TextsXmlCannotHoldAreRefusedBeforeAnythingIsRead)
{
    struct Case
    {
        const char* name;
        std::string label;
        int status;
    };
    const Case table[] = {
        {"backspace as a reference", "a&#8;c", kERROR_FORMAT},
        {"U+0001 as it is", "a\x01" "c", kERROR_FORMAT},
        {"U+FFFF", "&#xFFFF;", kERROR_FORMAT},
        {"not UTF-8", "caf\xe9", kERROR_FORMAT},
        {"tab, line feed, carriage return and U+00E9", "&#9;&#10;&#13;\xc3\xa9", kOK},
    };

    for (const Case& test : table)
    {
        SCOPED_TRACE(test.name);
        Record record;
        record.label.value = "old";
        Document document(("<Root><count>7</count><points><Item><name>" + test.label +
                           "</name></Item></points><label>" + test.label + "</label></Root>")
                              .c_str());

        EXPECT_EQ(StatusOf([&] { serializer.Deserialize(record, document.Xml(), document.Root()); }), test.status);
        if (test.status != kOK)
        {
            EXPECT_EQ(record.label.value, "old");
            EXPECT_EQ(record.count.value, 0);
            EXPECT_EQ(record.points.Count(), 0u);
            EXPECT_FALSE(record.IsRead() || record.count.IsRead());
        }
        else
        {
            EXPECT_EQ(record.label.value, "\t\n\r\xc3\xa9");
            EXPECT_EQ(record.points[0].name.value, record.label.value);
        }
    }
}

// The writer refuses a text XML cannot hold, naming the member, rather than writing a document no
// conforming reader takes; a double that is not finite is written as the platform writes it and reads back.
TEST(RoPropertiesXml, WriterRefusesTextsXmlCannotHoldAndKeepsNonFiniteNumbers)
{
    struct Case
    {
        const char* name;
        std::function<void(Record&)> fill;
        const char* member;
    };
    const Case table[] = {
        {"backspace", [](Record& r) { r.label.value = "a\bc"; }, "label"},
        {"U+001F in a list", [](Record& r) { r.tags.values = {"a", "\x1f"}; }, "tags"},
        {"not UTF-8 in a point", [](Record& r) { r.points.Resize(1), r.points[0].name.value = "caf\xe9"; }, "name"},
    };
    for (const Case& test : table)
    {
        SCOPED_TRACE(test.name);
        Record record;
        test.fill(record);
        Document document;

        Raised raised = RaisedBy([&] { serializer.Serialize(record, document.Xml(), document.Root()); });
        EXPECT_EQ(raised.status, kERROR_PARAMETER);
        EXPECT_NE(raised.message.find(std::string("\"") + test.member + "\""), std::string::npos) << raised.message;
    }

    Record source, target;
    source.scale.value = std::nan("");
    source.count.value = 1;
    source.points.Resize(1);
    source.points[0].x.value = -HUGE_VAL;
    Document document;
    serializer.Serialize(source, document.Xml(), document.Root());
    serializer.Deserialize(target, document.Xml(), document.Root());
    EXPECT_TRUE(std::isnan(target.scale.value));
    EXPECT_EQ(target.points[0].x.value, -HUGE_VAL);
}
