/*
 * Carries values between tree nodes and the reader or writer it is handed, and builds the sample
 * structures by registering their own members under the names they are stored by.
 */
#include "SampleValues.h"

namespace RoPropertiesTest
{
SchemaText::SchemaText(std::string text) : text(std::move(text))
{
    // Read does nothing, so the flag makes deserialization skip this node instead of marking it as
    // read.
    SetWriteOnly(true);
}

void SchemaText::Read(IValueReader&)
{
}

void SchemaText::Write(IValueWriter& writer) const
{
    writer.WriteString(text.c_str());
}

void SchemaText::CopyValues(const Node& other)
{
    // A node of another type makes the cast throw std::bad_cast and leaves the text as it was.
    text = dynamic_cast<const SchemaText&>(other).text;
}

TextValue::TextValue(std::string value) : value(std::move(value))
{
}

void TextValue::Read(IValueReader& reader)
{
    value = reader.ReadString();
}

void TextValue::Write(IValueWriter& writer) const
{
    writer.WriteString(value.c_str());
}

void TextValue::CopyValues(const Node& other)
{
    value = dynamic_cast<const TextValue&>(other).value;
}

void ProbeValue::Read(IValueReader& reader)
{
    onRead(reader);
}

void ProbeValue::Write(IValueWriter& writer) const
{
    onWrite(writer);
}

Point::Point()
{
    Register("id", id);
    Register("x", x);
    Register("name", name);
    Register("samples", samples);
}

Record::Record()
{
    Register("count", count);
    Register("label", label);
    Register("tags", tags);
    Register("points", points);
    Register("nested", nested);
    // Both are members of Record but hang below "nested", so a "scale" directly under the record's
    // own element is not read.
    nested.Register("chosen", chosen);
    nested.Register("scale", scale);
}
} // namespace RoPropertiesTest
