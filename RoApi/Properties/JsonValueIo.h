// The JSON serializer's value writer and reader (inside the library).
#ifndef RO_API_PROPERTIES_JSON_VALUE_IO_H
#define RO_API_PROPERTIES_JSON_VALUE_IO_H

#include <RoApi/Properties/ValueIo.h>

#include <nlohmann/json.hpp>

namespace Ro::Properties
{
// Outside a list each write replaces the target; BeginArray makes it an empty array that writes append to.
// A double that is not finite (JSON has no such number) and a text XML cannot hold are refused with
// Ro::Exception(kERROR_PARAMETER) naming the member.
class JsonValueWriter : public IValueWriter
{
public:
    // member: the name of the member written (null for the node written itself), named in refusals.
    void SetTarget(nlohmann::json& target, const std::string* member);

    void WriteInt32(int32_t value) override;
    void WriteUInt32(uint32_t value) override;
    void WriteInt64(int64_t value) override;
    void WriteUInt64(uint64_t value) override;
    void WriteDouble(double value) override;
    void WriteBool(bool value) override;
    void WriteString(const char* value) override;
    void BeginArray() override;
    void EndArray() override;

private:
    template <typename Value>
    void Put(Value&& value);

    nlohmann::json* target = nullptr;
    const std::string* member = nullptr;
    bool listMode = false;
};

// Throws Ro::Exception(kERROR_FORMAT) when a text anywhere in the value is one XML cannot hold, so that a
// tree is never filled with such a text, nor partly filled from a value holding one.
void CheckTexts(const nlohmann::json& value);

/*
 * Conversions are the JSON library's typed getters: the 32-bit reads take any number or a boolean, the
 * 64-bit and double reads any number; anything else raises its type error 302. On an element of a list
 * (state OnElement) the reads convert that element instead of the source.
 */
class JsonValueReader : public IValueReader
{
public:
    void SetSource(const nlohmann::json& source);

    uint32_t ReadUInt32() override;
    int32_t ReadInt32() override;
    uint64_t ReadUInt64() override;
    int64_t ReadInt64() override;
    double ReadDouble() override;
    bool ReadBool() override;
    std::string ReadString() override;
    void BeginArray() override;
    bool NextItem() override;
    void EndArray() override;

private:
    enum class State
    {
        Idle,
        ListStarted,
        OnElement
    };

    template <typename Value>
    Value Get() const;

    const nlohmann::json* source = nullptr;
    State state = State::Idle;
    uint64_t index = 0;
};
} // namespace Ro::Properties

#endif
