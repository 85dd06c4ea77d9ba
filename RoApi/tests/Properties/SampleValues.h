// Value types a client of the property tree would write (the library has none), and a sample record built
// from them. Shared by the property tests, the fuzz target and the benchmark.
#ifndef RO_API_TESTS_SAMPLE_VALUES_H
#define RO_API_TESTS_SAMPLE_VALUES_H

#include <RoApi/Properties/Properties.h>

#include <functional>
#include <string>
#include <vector>

namespace RoPropertiesTest
{
using namespace Ro::Properties;

// A fixed, write-only text without schema: the "type" member of a value's schema.
class SchemaText : public Internal::ValueBase
{
public:
    explicit SchemaText(std::string text);
    void Read(IValueReader& reader) override;
    void Write(IValueWriter& writer) const override;
    void CopyValues(const Node& other) override;

private:
    std::string text;
};

// One value of type T, written and read with the given member functions of the writer and reader. The
// schema's "type" names the JSON kind.
template <typename T, void (IValueWriter::*WriteFx)(T), T (IValueReader::*ReadFx)()>
class ScalarValue : public Internal::ValueBase
{
public:
    // With a kind, the value has a schema whose "type" is that text.
    explicit ScalarValue(T value = T{}, const char* kind = nullptr) : value(value), schemaType(kind ? kind : "")
    {
        if (kind)
            RegisterSchema("type", schemaType);
    }

    void Read(IValueReader& reader) override
    {
        value = (reader.*ReadFx)();
    }

    void Write(IValueWriter& writer) const override
    {
        (writer.*WriteFx)(value);
    }

    void CopyValues(const Node& other) override
    {
        value = dynamic_cast<const ScalarValue&>(other).value;
    }

    T value;

private:
    SchemaText schemaType;
};

using Int32Value = ScalarValue<int32_t, &IValueWriter::WriteInt32, &IValueReader::ReadInt32>;
using DoubleValue = ScalarValue<double, &IValueWriter::WriteDouble, &IValueReader::ReadDouble>;

// A text; the writer takes a C text, the reader gives a standard string.
class TextValue : public Internal::ValueBase
{
public:
    explicit TextValue(std::string value = "");
    void Read(IValueReader& reader) override;
    void Write(IValueWriter& writer) const override;
    void CopyValues(const Node& other) override;

    std::string value;
};

// A list written between BeginArray and EndArray, read element by element with NextItem.
template <typename T, typename Put, typename Take>
class ListValue : public Internal::ValueBase
{
public:
    explicit ListValue(std::vector<T> values = {}) : values(std::move(values))
    {
    }

    void Read(IValueReader& reader) override
    {
        values.clear();
        reader.BeginArray();
        while (reader.NextItem())
            values.push_back(Take()(reader));
        reader.EndArray();
    }

    void Write(IValueWriter& writer) const override
    {
        writer.BeginArray();
        for (const T& value : values)
            Put()(writer, value);
        writer.EndArray();
    }

    void CopyValues(const Node& other) override
    {
        values = dynamic_cast<const ListValue&>(other).values;
    }

    std::vector<T> values;
};

struct PutDouble
{
    void operator()(IValueWriter& writer, double value) const
    {
        writer.WriteDouble(value);
    }
};

struct TakeDouble
{
    double operator()(IValueReader& reader) const
    {
        return reader.ReadDouble();
    }
};

struct PutText
{
    void operator()(IValueWriter& writer, const std::string& value) const
    {
        writer.WriteString(value.c_str());
    }
};

struct TakeText
{
    std::string operator()(IValueReader& reader) const
    {
        return reader.ReadString();
    }
};

using DoubleListValue = ListValue<double, PutDouble, TakeDouble>;
using TextListValue = ListValue<std::string, PutText, TakeText>;

// A value whose reading and writing are the test's own functions: lets a table drive any reader or writer
// operation.
class ProbeValue : public Internal::ValueBase
{
public:
    std::function<void(IValueReader&)> onRead;
    std::function<void(IValueWriter&)> onWrite;

    void Read(IValueReader& reader) override;
    void Write(IValueWriter& writer) const override;
};

// A point: id, x, name and samples, all with schemas.
struct Point : Structure
{
    Point();

    Int32Value id{0, "integer"};
    DoubleValue x{0, "number"};
    TextValue name;
    DoubleListValue samples;
};

// A record: a count, a label, tags, points and a nested structure holding a reference array to some of
// the points.
struct Record : Structure
{
    Record();

    Int32Value count{0, "integer"};
    TextValue label;
    TextListValue tags;
    Array<Point> points;
    Structure nested;
    Internal::ReferenceArray chosen;
    DoubleValue scale{1, "number"};
};
} // namespace RoPropertiesTest

#endif
