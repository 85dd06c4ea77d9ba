/*
 * Moves single values and lists of values between property nodes and JSON. The writer and the
 * reader are each bound to one JSON value, by SetTarget or SetSource, before anything is written
 * or read, and can be bound again for the next node. BeginArray starts a list: the writer then
 * appends, while the reader needs a NextItem that returned true before it reads an element.
 * CheckTexts stands apart and scans a whole input before the tree is filled.
 */
#include "JsonValueIo.h"
#include "PropertiesSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace Ro::Properties
{
void JsonValueWriter::SetTarget(nlohmann::json& target, const std::string* member)
{
    this->target = &target;
    this->member = member;
    // A list left open on the previous target must not make the first write here an append.
    listMode = false;
}

template <typename Value>
void JsonValueWriter::Put(Value&& value)
{
    if (listMode)
        target->push_back(std::forward<Value>(value));
    else
        *target = std::forward<Value>(value);
}

void JsonValueWriter::WriteInt32(int32_t value)
{
    Put((nlohmann::json::number_integer_t)value);
}

void JsonValueWriter::WriteUInt32(uint32_t value)
{
    Put((nlohmann::json::number_unsigned_t)value);
}

void JsonValueWriter::WriteInt64(int64_t value)
{
    Put((nlohmann::json::number_integer_t)value);
}

void JsonValueWriter::WriteUInt64(uint64_t value)
{
    // The unsigned kind is needed: a value above 9223372036854775807 does not fit the signed one.
    Put((nlohmann::json::number_unsigned_t)value);
}

// Written as null, NaN or an infinity would come back as a value of the wrong kind: refused instead.
void JsonValueWriter::WriteDouble(double value)
{
    if (!std::isfinite(value))
        RoPropertiesRaiseMember(kERROR_PARAMETER, "Ro::Properties::JsonValueWriter::WriteDouble", member,
                                "not a finite number");
    Put((nlohmann::json::number_float_t)value);
}

void JsonValueWriter::WriteBool(bool value)
{
    Put(value);
}

void JsonValueWriter::WriteString(const char* value)
{
    // value must not be null, and the text ends at its first NUL.
    std::string text(value);
    if (!Configuration::IsXmlText(text))
        RoPropertiesRaiseMember(kERROR_PARAMETER, "Ro::Properties::JsonValueWriter::WriteString", member,
                                textXmlCannotHold);
    Put(std::move(text));
}

void JsonValueWriter::BeginArray()
{
    *target = nlohmann::json::array();
    listMode = true;
}

void JsonValueWriter::EndArray()
{
    listMode = false;
}

void CheckTexts(const nlohmann::json& value)
{
    // A work list instead of recursion, so deep nesting costs no call stack. The pointers stay
    // valid because the value is not changed during the scan.
    std::vector<const nlohmann::json*> pending{&value};

    while (!pending.empty())
    {
        const nlohmann::json& next = *pending.back();
        pending.pop_back();
        if (next.is_string() && !Configuration::IsXmlText(next.get_ref<const std::string&>()))
            RoPropertiesRaise(kERROR_FORMAT, "Ro::Properties::JsonSerializer::Deserialize");
        if (next.is_structured())
        {
            for (const nlohmann::json& inner : next)
                pending.push_back(&inner);
        }
    }
}

void JsonValueReader::SetSource(const nlohmann::json& source)
{
    // Kept by pointer: the source must outlive the reads.
    this->source = &source;
    state = State::Idle;
    index = 0;
}

namespace
{
// Whether a floating-point number truncated toward zero is a value of the integer type.
template <typename Integer>
bool Truncates(double number)
{
    const double truncated = std::trunc(number);
    // The upper bound is the power of two just above the maximum, and exclusive, because a 64-bit
    // maximum has no exact double. For int32_t, 2147483647.9 truncates to 2147483647 and passes,
    // while 2147483648.0 fails. NaN fails both comparisons.
    return truncated >= (double)std::numeric_limits<Integer>::min() &&
           truncated < std::ldexp(1.0, std::numeric_limits<Integer>::digits);
}
} // namespace

// The library's typed getter. A floating-point number that truncates to no value of an integer type has no
// conversion (the library's would be undefined): it is refused as the XML reader refuses a number out of range.
template <typename Value>
Value JsonValueReader::Get() const
{
    const nlohmann::json& value = state == State::OnElement ? (*source)[index] : *source;
    // bool counts as an integral type but needs no range check: the library converts only a JSON
    // boolean to it.
    if constexpr (std::is_integral_v<Value> && !std::is_same_v<Value, bool>)
    {
        if (value.is_number_float() && !Truncates<Value>(value.get<double>()))
            RoPropertiesRaise(kERROR_FORMAT, "Ro::Properties::JsonValueReader::Get");
    }
    return value.get<Value>();
}

uint32_t JsonValueReader::ReadUInt32()
{
    return Get<uint32_t>();
}

int32_t JsonValueReader::ReadInt32()
{
    return Get<int32_t>();
}

uint64_t JsonValueReader::ReadUInt64()
{
    return Get<uint64_t>();
}

int64_t JsonValueReader::ReadInt64()
{
    return Get<int64_t>();
}

double JsonValueReader::ReadDouble()
{
    return Get<double>();
}

bool JsonValueReader::ReadBool()
{
    return Get<bool>();
}

std::string JsonValueReader::ReadString()
{
    return Get<std::string>();
}

void JsonValueReader::BeginArray()
{
    // A source that is not an array acts as an empty list: the first NextItem returns false and no
    // error is raised.
    state = source->is_array() ? State::ListStarted : State::Idle;
}

bool JsonValueReader::NextItem()
{
    if (state == State::Idle)
        return false;
    // For [7, 8] the calls give index 0, index 1, then 2, which is not below the size and ends the
    // list.
    index = state == State::ListStarted ? 0 : index + 1;
    if (index < source->size())
    {
        state = State::OnElement;
        return true;
    }
    // Further calls keep returning false, and a read would convert the whole source again.
    state = State::Idle;
    return false;
}

void JsonValueReader::EndArray()
{
    state = State::Idle;
}
} // namespace Ro::Properties
