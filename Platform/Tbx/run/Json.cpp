/*
 * Builds JSON text without added whitespace in one growing string. Every value, container opening
 * and key passes through Separate, which decides on a comma from a stack holding one flag per open
 * container. Callers must pair each Begin with its End and follow each Key with exactly one value.
 */
#include "Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void JsonWriter::Separate()
{
    if (afterKey)
    {
        // A value after its key takes no comma; the key already cleared the container's flag.
        afterKey = false;
        return;
    }
    if (!first.empty())
    {
        if (!first.back())
            text += ',';
        first.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject()
{
    Separate();
    text += '{';
    first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    text += '}';
    first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    Separate();
    text += '[';
    first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    text += ']';
    first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(const std::string& key)
{
    // The comma between members comes from here; afterKey must be set later, or this call would
    // consume it.
    String(key);
    text += ':';
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(const std::string& value)
{
    Separate();
    text += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up pass unchanged instead of comparing below 0x20.
    for (unsigned char c : value)
    {
        switch (c)
        {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            if (c < 0x20)
            {
                char escaped[8];
                snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                text += escaped;
            }
            else
            {
                text += (char)c;
            }
        }
    }
    text += '"';
    return *this;
}

JsonWriter& JsonWriter::Number(double value)
{
    Separate();
    if (!std::isfinite(value))
    {
        text += "null";
        return *this;
    }
    char buffer[64];
    // to_chars writes no terminator, so result.ptr bounds the append.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::Integer(long long value)
{
    Separate();
    text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    Separate();
    text += value ? "true" : "false";
    return *this;
}
