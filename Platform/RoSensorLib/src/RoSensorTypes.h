// What the library's units share: the registration of its classes, the byte writer of the recording format
// and the encoders of the replay information and of channel items.
#ifndef RO_SENSOR_LIB_TYPES_H
#define RO_SENSOR_LIB_TYPES_H

#include <RoSensorLib/RsReplayInfo.h>

#include <BasisTest/kFaultInjection.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the recording format is little-endian");

namespace RoSensor
{
kStatus RegisterReplayInfo(kAssembly assembly);
kStatus RegisterReplayBuffer(kAssembly assembly);

// Longest text of the format (names of channels, descriptors, data items and streams), in bytes.
constexpr size_t kMaxText = 1024;

// Format constants of the README's table.
constexpr char kMagic[4] = {'R', 'S', 'R', 'P'};
constexpr uint16_t kFormatVersion = 1;
enum DescriptorKind : uint8_t
{
    kDescriptorReplayInfo = 1,
    kDescriptorValues = 2
};
enum ItemKind : uint8_t
{
    kItemOne = 1,
    kItemArray = 2
};
enum MessageKind : uint8_t
{
    kMessageUniformSurface = 1,
    kMessageUnresampledSurface = 2,
    kMessageUniformProfile = 3,
    kMessagePointProfile = 4
};

// Appends values in the recording's byte order (the host's: little-endian).
class ByteWriter
{
public:
    template <typename T>
    void Value(T value)
    {
        Raw(&value, sizeof(value));
    }
    void Raw(const void* data, size_t size)
    {
        const uint8_t* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
    }
    // A length of 16 bits and the characters; false for a text longer than kMaxText.
    bool Text(const std::string& text)
    {
        if (text.size() > kMaxText)
            return false;
        Value<uint16_t>((uint16_t)text.size());
        Raw(text.data(), text.size());
        return true;
    }
    std::vector<uint8_t> bytes;
};

// A text that fits the format: at most kMaxText bytes, and a text at all.
inline bool FitsText(const kChar* text)
{
    return text && strnlen(text, kMaxText + 1) <= kMaxText;
}

// Runs an operation on an object's content: its fault point first, then kERROR_PARAMETER when the object
// is not of the class (content gives null), and a failed allocation inside it as kERROR_MEMORY.
template <typename Content, typename Operation>
kStatus Run(const kChar* point, Content content, Operation operation)
{
    kCheck(xBasisTest_FaultCheck(point));
    auto* target = content();
    if (!target)
        return kERROR_PARAMETER;
    try
    {
        return operation(target);
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
}

// The payload of a replay-information descriptor.
kStatus EncodeReplayInfo(RsReplayInfo info, ByteWriter* out);
// A channel item: one kMsgInfo or a kArray1 of them; kERROR_PARAMETER for anything else.
kStatus EncodeItem(kObject item, ByteWriter* out);
} // namespace RoSensor

#endif
