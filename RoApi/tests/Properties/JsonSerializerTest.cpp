// The JSON serializer against the JSON library's own values and errors.
#include "SampleValues.h"
#include "StatusOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace RoPropertiesTest;
using json = nlohmann::json;

namespace
{
const JsonSerializer serializer;

// A filled record: two points, one of them chosen by the reference array.
struct FilledRecord : Record
{
    FilledRecord()
    {
        count.value = 2;
        label.value = "run";
        tags.values = {"a", "b,c"};
        points.Resize(2);
        points[0].id.value = 1;
        points[0].x.value = 0.5;
        points[0].name.value = "first";
        points[0].samples.values = {1.25, -3};
        points[1].id.value = -2;
        points[1].name.value = "second";
        chosen.Add(&points[1]);
        scale.value = 0.1;
    }
};

const char* const filledJson = R"({
  "count": 2, "label": "run", "tags": ["a", "b,c"],
  "nested": {"chosen": [{"id": -2, "name": "second", "samples": [], "x": 0.0}], "scale": 0.1},
  "points": [{"id": 1, "name": "first", "samples": [1.25, -3.0], "x": 0.5},
             {"id": -2, "name": "second", "samples": [], "x": 0.0}]
})";

// Id and text (without the library's "[json.exception...] " prefix) of the JSON library's error, if any.
struct JsonError
{
    int id = 0;
    std::string text;
};

template <typename Call>
std::optional<JsonError> JsonErrorOf(Call&& call)
{
    try
    {
        call();
    }
    catch (const json::exception& error)
    {
        std::string what = error.what();
        return JsonError{error.id, what.substr(what.find("] ") + 2)};
    }
    return std::nullopt;
}
} // namespace

TEST(RoPropertiesJson, SerializesEachNodeKind)
{
    Structure empty;
    Array<Point> emptyArray;
    ProbeValue emptyList;
    emptyList.onWrite = [](IValueWriter& writer) {
        writer.BeginArray();
        writer.EndArray();
    };
    ProbeValue kinds;
    kinds.onWrite = [](IValueWriter& writer) {
        writer.WriteInt32(1); // replaced by the next write
        writer.BeginArray();
        writer.WriteInt32(-1);
        writer.WriteUInt32(4000000000u);
        writer.WriteInt64(-5000000000);
        writer.WriteUInt64(18000000000000000000u);
        writer.WriteDouble(0.25);
        writer.WriteBool(true);
        writer.WriteString("t");
        writer.EndArray();
    };

    EXPECT_EQ(serializer.Serialize(empty), json::object());
    EXPECT_EQ(serializer.Serialize(emptyArray), json::array());
    EXPECT_EQ(serializer.Serialize(emptyList), json::array());

    json written = serializer.Serialize(kinds);
    EXPECT_EQ(written, json::parse(R"([-1, 4000000000, -5000000000, 18000000000000000000, 0.25, true, "t"])"));
    EXPECT_TRUE(written[0].is_number_integer() && !written[0].is_number_unsigned());
    EXPECT_TRUE(written[1].is_number_unsigned());
    EXPECT_TRUE(written[4].is_number_float());

    EXPECT_EQ(serializer.Serialize(FilledRecord()), json::parse(filledJson));
}

TEST(RoPropertiesJson, RoundTripRestoresEveryReadableMember)
{
    FilledRecord source;
    Record target;

    serializer.Deserialize(target, serializer.Serialize(source));
    EXPECT_EQ(serializer.Serialize(target)["points"], json::parse(filledJson)["points"]);
    EXPECT_EQ(target.tags.values, source.tags.values);
    EXPECT_TRUE(target.IsRead() && target.points.IsRead() && target.points[1].name.IsRead());
    // The reference array is never read.
    EXPECT_EQ(target.chosen.Count(), 0u);
    EXPECT_FALSE(target.chosen.IsRead());
}

// A member missing from the source keeps its content and is not read; one present as JSON null is read
// as present: a structure's members are then all missing, an array becomes empty, a value fails (302).
TEST(RoPropertiesJson, MissingMembersDifferFromNullMembers)
{
    struct Case
    {
        const char* input;
        bool nestedRead, scaleRead, pointsRead;
        size_t pointCount;
        int error;
    };
    const Case table[] = {
        {R"({})", false, false, false, 1, 0},
        {R"({"nested": null, "points": null})", true, false, true, 0, 0},
        {R"({"nested": {"scale": null}})", true, true, false, 1, 302},
        {R"({"nested": [1], "points": []})", true, false, true, 0, 0},
    };

    for (const Case& test : table)
    {
        SCOPED_TRACE(test.input);
        Record record;
        record.points.Resize(1);
        record.points[0].id.value = 9;
        record.scale.value = 4;

        auto error = JsonErrorOf([&] { serializer.Deserialize(record, json::parse(test.input)); });
        EXPECT_EQ(error ? error->id : 0, test.error);
        EXPECT_TRUE(record.IsRead());
        EXPECT_EQ(record.nested.IsRead(), test.nestedRead);
        EXPECT_EQ(record.scale.IsRead(), test.scaleRead);
        EXPECT_EQ(record.points.IsRead(), test.pointsRead);
        EXPECT_EQ(record.points.Count(), test.pointCount);
        EXPECT_EQ(record.scale.value, 4);
        if (test.pointCount)
        {
            EXPECT_EQ(record.points[0].id.value, 9);
        }
    }
}

TEST(RoPropertiesJson, WriteOnlyMembersAndReferenceArraysAreWrittenButNeverRead)
{
    Record record;
    Point outside;
    outside.id.value = 5;
    record.chosen.Add(&outside);
    record.label.value = "fixed";
    record.label.SetWriteOnly(true);

    json written = serializer.Serialize(record);
    EXPECT_EQ(written["label"], "fixed");
    EXPECT_EQ(written["nested"]["chosen"][0]["id"], 5);

    serializer.Deserialize(record, json::parse(R"({"label": "changed", "nested": {"chosen": [{"id": 6}, {}]}})"));
    EXPECT_EQ(record.label.value, "fixed");
    EXPECT_FALSE(record.label.IsRead());
    EXPECT_EQ(record.chosen.Count(), 1u);
    EXPECT_EQ(outside.id.value, 5);
    EXPECT_FALSE(outside.IsRead());

    // A schema's type text cannot be changed by reading.
    serializer.Deserialize(*record.Schema(), json::parse(R"({"type": "array"})"));
    EXPECT_EQ(serializer.SerializeSchema(record)["type"], "object");
}

namespace
{
struct ReadCase
{
    const char* source;
    const char* operation;
    std::function<json(IValueReader&)> read;
    std::optional<json> value;
    int error;
    const char* errorText;
};

json ReadInt32(IValueReader& r) { return r.ReadInt32(); }
json ReadUInt32(IValueReader& r) { return r.ReadUInt32(); }
json ReadInt64(IValueReader& r) { return r.ReadInt64(); }
json ReadUInt64(IValueReader& r) { return r.ReadUInt64(); }
json ReadDouble(IValueReader& r) { return r.ReadDouble(); }
json ReadBool(IValueReader& r) { return r.ReadBool(); }
json ReadString(IValueReader& r) { return r.ReadString(); }
} // namespace

// The JSON library's typed getters: 32-bit reads take numbers and booleans (truncating toward zero), the
// others numbers only; a wrong kind is type error 302.
TEST(RoPropertiesJson, ValueReadsConvertLikeTheLibrarysGetters)
{
    const ReadCase table[] = {
        {"2.9", "ReadInt32", ReadInt32, json(2), 0, ""},
        {"-2.9", "ReadInt32", ReadInt32, json(-2), 0, ""},
        {"true", "ReadInt32", ReadInt32, json(1), 0, ""},
        {"true", "ReadUInt32", ReadUInt32, json(1), 0, ""},
        {"7", "ReadUInt64", ReadUInt64, json(7), 0, ""},
        {"-7", "ReadInt64", ReadInt64, json(-7), 0, ""},
        {"3", "ReadDouble", ReadDouble, json(3.0), 0, ""},
        {"false", "ReadBool", ReadBool, json(false), 0, ""},
        {"\"x\"", "ReadString", ReadString, json("x"), 0, ""},
        {"true", "ReadInt64", ReadInt64, std::nullopt, 302, "type must be number, but is boolean"},
        {"true", "ReadDouble", ReadDouble, std::nullopt, 302, "type must be number, but is boolean"},
        {"\"1\"", "ReadInt32", ReadInt32, std::nullopt, 302, "type must be number, but is string"},
        {"null", "ReadUInt32", ReadUInt32, std::nullopt, 302, "type must be number, but is null"},
        {"1", "ReadBool", ReadBool, std::nullopt, 302, "type must be boolean, but is number"},
        {"[\"a\"]", "ReadString", ReadString, std::nullopt, 302, "type must be string, but is array"},
        {"{}", "ReadString", ReadString, std::nullopt, 302, "type must be string, but is object"},
    };

    for (const ReadCase& test : table)
    {
        SCOPED_TRACE(std::string(test.operation) + " of " + test.source);
        ProbeValue probe;
        std::optional<json> got;
        probe.onRead = [&](IValueReader& reader) { got = test.read(reader); };

        auto error = JsonErrorOf([&] { serializer.Deserialize(probe, json::parse(test.source)); });
        EXPECT_EQ(error ? error->id : 0, test.error);
        if (error)
        {
            EXPECT_EQ(error->text.rfind(test.errorText, 0), 0u) << error->text;
        }
        EXPECT_EQ(got, test.value);
        EXPECT_TRUE(probe.IsRead());
    }
}

// A floating-point number converts to an integer by truncation toward zero; one whose truncation is no value of
// the type (outside its range) is refused with kERROR_FORMAT, as the XML reader refuses one, instead of being
// converted (undefined).
TEST(RoPropertiesJson, NumbersBeyondAnIntegerTypeAreRefused)
{
    const ReadCase table[] = {
        {"2147483647.9", "ReadInt32", ReadInt32, json(2147483647), kOK, ""},
        {"-2147483648.9", "ReadInt32", ReadInt32, json(-2147483648), kOK, ""},
        {"-0.9", "ReadUInt32", ReadUInt32, json(0), kOK, ""},
        {"4294967295.5", "ReadUInt32", ReadUInt32, json(4294967295u), kOK, ""},
        {"2147483648.0", "ReadInt32", ReadInt32, std::nullopt, kERROR_FORMAT, ""},
        {"5.5e35", "ReadInt32", ReadInt32, std::nullopt, kERROR_FORMAT, ""},
        {"-1.5", "ReadUInt32", ReadUInt32, std::nullopt, kERROR_FORMAT, ""},
        {"4294967296.0", "ReadUInt32", ReadUInt32, std::nullopt, kERROR_FORMAT, ""},
        {"9.3e18", "ReadInt64", ReadInt64, std::nullopt, kERROR_FORMAT, ""},
        {"-1e300", "ReadInt64", ReadInt64, std::nullopt, kERROR_FORMAT, ""},
        {"1.9e19", "ReadUInt64", ReadUInt64, std::nullopt, kERROR_FORMAT, ""},
        {"1e300", "ReadDouble", ReadDouble, json(1e300), kOK, ""},
    };

    for (const ReadCase& test : table)
    {
        SCOPED_TRACE(std::string(test.operation) + " of " + test.source);
        ProbeValue probe;
        std::optional<json> got;
        probe.onRead = [&](IValueReader& reader) { got = test.read(reader); };

        EXPECT_EQ(StatusOf([&] { serializer.Deserialize(probe, json::parse(test.source)); }), test.error);
        EXPECT_EQ(got, test.value);
    }
}

TEST(RoPropertiesJson, ListReadingStepsThroughTheElements)
{
    ProbeValue probe;
    std::vector<json> steps;
    probe.onRead = [&](IValueReader& reader) {
        steps.push_back(reader.NextItem()); // before BeginArray: no list
        reader.BeginArray();
        while (reader.NextItem())
            steps.push_back(reader.ReadInt32());
        steps.push_back(reader.NextItem()); // the list is over
        reader.EndArray();
    };

    serializer.Deserialize(probe, json::parse("[4, 5.5, true]"));
    EXPECT_EQ(steps, (std::vector<json>{false, 4, 5, 1, false}));

    steps.clear();
    serializer.Deserialize(probe, json::parse("{\"a\": 4}"));
    EXPECT_EQ(steps, (std::vector<json>{false, false}));

    // Before the first NextItem a read takes the whole source, which is no number.
    probe.onRead = [](IValueReader& reader) {
        reader.BeginArray();
        reader.ReadInt32();
    };
    auto error = JsonErrorOf([&] { serializer.Deserialize(probe, json::parse("[1]")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->id, 302);
}

namespace
{
// An element-typed array that never holds fewer than two elements.
struct AtLeastTwo : Array<Point>
{
    void Resize(size_t count) override
    {
        Array<Point>::Resize(count < 2 ? 2 : count);
    }
};
} // namespace

// An array fed from something other than an array fails on its first element (304); an element beyond the
// source's length with 401.
TEST(RoPropertiesJson, ArraysFedWithTheWrongValueRaiseTheLibrarysErrors)
{
    struct Case
    {
        const char* source;
        int error;
        const char* errorText;
    };
    const Case table[] = {
        {R"("text")", 304, "cannot use at() with string"},
        {"5", 304, "cannot use at() with number"},
        {R"({"a": {}})", 304, "cannot use at() with object"},
        {"[{}]", 401, "array index 1 is out of range"},
        {"[{}, {}]", 0, ""},
    };

    for (const Case& test : table)
    {
        SCOPED_TRACE(test.source);
        AtLeastTwo array;
        auto error = JsonErrorOf([&] { serializer.Deserialize(array, json::parse(test.source)); });
        EXPECT_EQ(error ? error->id : 0, test.error);
        if (error)
        {
            EXPECT_EQ(error->text.rfind(test.errorText, 0), 0u) << error->text;
        }
        EXPECT_TRUE(array.IsRead());
    }
}

// Members are finished in reverse name order; a failure stops there and leaves what was read before.
TEST(RoPropertiesJson, FailureKeepsWhatWasReadBefore)
{
    Record record;
    record.count.value = 3;
    record.label.value = "old";

    auto error = JsonErrorOf([&] { serializer.Deserialize(record, json::parse(R"({"count": "x", "label": "new"})")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->id, 302);
    EXPECT_EQ(record.label.value, "new");
    EXPECT_TRUE(record.label.IsRead());
    EXPECT_EQ(record.count.value, 3);

    // A value node's own exception passes out unchanged.
    ProbeValue probe;
    probe.onRead = [](IValueReader&) { throw Ro::Exception(kERROR_FORMAT); };
    EXPECT_EQ(StatusOf([&] { serializer.Deserialize(probe, json(1)); }), kERROR_FORMAT);
}

TEST(RoPropertiesJson, SchemaOfStructureArrayAndNodeWithout)
{
    EXPECT_EQ(serializer.SerializeSchema(Record()), json::parse(R"({
      "properties": {
        "count": {"type": "integer"},
        "nested": {"properties": {"scale": {"type": "number"}}, "type": "object"},
        "points": {"type": "array"}
      },
      "type": "object"})"));
    EXPECT_EQ(serializer.SerializeSchema(Array<Point>()), json::parse(R"({"type": "array"})"));
    EXPECT_EQ(serializer.SerializeSchema(TextValue()), json());
    EXPECT_EQ(serializer.SerializeSchema(Structure(false)), json());
}

// A text XML cannot hold (a control character other than tab, line feed and carriage return, NUL, U+FFFE or
// U+FFFF, bytes that are not UTF-8), anywhere in the source, is refused with kERROR_FORMAT before anything is
// read: the tree is left as it was, members read before it included.
TEST(RoPropertiesJson, TextsXmlCannotHoldAreRefusedBeforeAnythingIsRead)
{
    struct Case
    {
        const char* name;
        json source;
        int status;
    };
    const std::string nul("a\0b", 3);
    const Case table[] = {
        {"backspace", json::parse(R"({"count": 7, "label": "a\bc"})"), kERROR_FORMAT},
        {"U+0001 in a list", json::parse(R"({"count": 7, "tags": ["ok", "a\u0001b"]})"), kERROR_FORMAT},
        {"U+001F in a point", json::parse(R"({"count": 7, "points": [{"name": "x\u001fy"}]})"), kERROR_FORMAT},
        {"vertical tab under a key no member has", json::parse(R"({"count": 7, "other": "\u000b"})"), kERROR_FORMAT},
        {"NUL", json{{"count", 7}, {"label", nul}}, kERROR_FORMAT},
        {"U+FFFF", json::parse(R"({"count": 7, "label": "\uffff"})"), kERROR_FORMAT},
        {"not UTF-8", json{{"count", 7}, {"label", "caf\xe9"}}, kERROR_FORMAT},
        {"tab, line feed, carriage return and U+00E9", json::parse(R"({"count": 7, "label": "\t\n\r\u00e9"})"), kOK},
    };

    for (const Case& test : table)
    {
        SCOPED_TRACE(test.name);
        Record record;
        record.label.value = "old";
        record.tags.values = {"old"};
        record.points.Resize(1);
        const json before = serializer.Serialize(record);

        EXPECT_EQ(StatusOf([&] { serializer.Deserialize(record, test.source); }), test.status);
        if (test.status != kOK)
        {
            EXPECT_EQ(serializer.Serialize(record), before);
            EXPECT_FALSE(record.IsRead() || record.count.IsRead());
        }
        else
        {
            EXPECT_EQ(record.label.value, "\t\n\r\xc3\xa9");
        }
    }
}

// What the writer writes, its reader reads: a double that is not finite (JSON has no such number; it used to
// be written as null, which the reader refuses) and a text XML cannot hold are refused with kERROR_PARAMETER,
// the message naming the member.
TEST(RoPropertiesJson, WriterRefusesNonFiniteNumbersAndTextsNamingTheMember)
{
    struct Case
    {
        const char* name;
        std::function<void(Record&)> fill;
        const char* member;
    };
    const Case table[] = {
        {"NaN", [](Record& r) { r.scale.value = std::nan(""); }, "scale"},
        {"infinity", [](Record& r) { r.scale.value = HUGE_VAL; }, "scale"},
        {"minus infinity in a point", [](Record& r) { r.points.Resize(1), r.points[0].x.value = -HUGE_VAL; }, "x"},
        {"NaN in a list", [](Record& r) { r.points.Resize(1), r.points[0].samples.values = {1, std::nan("")}; },
         "samples"},
        {"backspace", [](Record& r) { r.label.value = "a\bc"; }, "label"},
        {"U+0001 in a list", [](Record& r) { r.tags.values = {"a", "\x01"}; }, "tags"},
        {"not UTF-8", [](Record& r) { r.label.value = "caf\xe9"; }, "label"},
    };

    for (const Case& test : table)
    {
        SCOPED_TRACE(test.name);
        Record record;
        test.fill(record);

        Raised raised = RaisedBy([&] { serializer.Serialize(record); });
        EXPECT_EQ(raised.status, kERROR_PARAMETER);
        EXPECT_NE(raised.message.find(std::string("\"") + test.member + "\""), std::string::npos) << raised.message;
    }
}
