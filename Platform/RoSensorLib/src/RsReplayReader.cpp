// Reads the recording format back, checking every length against what is left before taking it.
#include <RoSensorLib/RsReplayReader.h>

#include "RoSensorTypes.h"

#include <cstring>

namespace
{
using namespace RsReplayReader;

// Least bytes of the records that counts announce, so a count that cannot fit is refused before anything
// is reserved.
constexpr uint64_t kLeastSensor = 4 + 4 + 2;
constexpr uint64_t kLeastDataItem = 2 + 8;
constexpr uint64_t kLeastText = 2;
// Name length, kind and 64-bit payload size, with an empty name and an empty payload.
constexpr uint64_t kLeastDescriptor = 2 + 1 + 8;
constexpr uint64_t kLeastChannel = 2 + 4;
constexpr uint64_t kLeastItem = 1;
// Kind, stamp (five 8-byte and four 4-byte values), offset and scale (six doubles), two sizes and
// the intensity flag: 114 bytes for a message without points.
constexpr uint64_t kLeastMessage = 1 + 56 + 48 + 8 + 1;
constexpr uint64_t kLeastInfo = 16 + kLeastMessage;

// Thrown at whatever depth the bytes stop making sense; Read catches it and turns it into
// kERROR_FORMAT.
struct FormatError
{
};

class Reader
{
public:
    // Keeps pointers into the caller's bytes and copies nothing, so the bytes must outlive the
    // reader.
    Reader(const uint8_t* data, uint64_t size) : at(data), end(data + size) {}

    uint64_t Remaining() const { return (uint64_t)(end - at); }

    const uint8_t* Take(uint64_t count)
    {
        // Compares counts instead of computing at + count, which could run past the buffer or wrap
        // for a huge count.
        if (count > Remaining())
            throw FormatError();
        const uint8_t* taken = at;
        at += count;
        return taken;
    }

    template <typename T>
    T Value()
    {
        T value;
        // Copied rather than read through a cast pointer, because the position in the bytes need
        // not be aligned for T.
        std::memcpy(&value, Take(sizeof(T)), sizeof(T));
        return value;
    }

    std::string Text()
    {
        uint16_t length = Value<uint16_t>();
        if (length > RoSensor::kMaxText)
            throw FormatError();
        const char* characters = (const char*)Take(length);
        // A zero inside the text is refused, so the string's size and the length seen through
        // c_str() agree.
        if (std::memchr(characters, 0, length))
            throw FormatError();
        return std::string(characters, length);
    }

    // A count of records of at least `least` bytes each, refused when they cannot all fit.
    uint32_t Count(uint64_t least)
    {
        uint32_t count = Value<uint32_t>();
        // The product cannot overflow: the count has 32 bits and the least sizes are small. Three
        // sensors need 30 bytes, so with 29 left the count is refused.
        if (count * least > Remaining())
            throw FormatError();
        return count;
    }

    // `count` values of type T; the product is checked against what is left before anything is taken.
    template <typename T>
    std::vector<T> Values(uint64_t count)
    {
        // Dividing avoids the overflow that count * sizeof(T) could have. With 7 bytes left, three
        // 16-bit values pass and four are refused, before the vector is allocated.
        if (count > Remaining() / sizeof(T))
            throw FormatError();
        std::vector<T> values(count);
        if (count)
            std::memcpy(values.data(), Take(count * sizeof(T)), count * sizeof(T));
        return values;
    }

private:
    const uint8_t* at;
    const uint8_t* end;
};

void ReadReplayInfo(Reader& in, Descriptor* descriptor)
{
    descriptor->contentVersion = in.Value<uint32_t>();
    for (uint32_t i = in.Count(kLeastSensor); i > 0; --i)
    {
        RsReplayInfoSensor sensor{};
        sensor.id = in.Value<uint32_t>();
        sensor.version = in.Value<uint32_t>();
        std::string model = in.Text();
        // A name as long as the field is refused too, since the copy below takes size() + 1 bytes
        // to bring the terminator along.
        if (model.size() >= sizeof(sensor.modelName))
            throw FormatError();
        std::memcpy(sensor.modelName, model.c_str(), model.size() + 1);
        descriptor->sensors.push_back(sensor);
    }
    for (uint32_t i = in.Count(kLeastDataItem); i > 0; --i)
    {
        DataItem item;
        item.name = in.Text();
        item.bytes = in.Values<uint8_t>(in.Value<uint64_t>());
        descriptor->data.push_back(std::move(item));
    }
    for (uint32_t i = in.Count(kLeastText); i > 0; --i)
        descriptor->streams.push_back(in.Text());
}

Descriptor ReadDescriptor(Reader& in)
{
    Descriptor descriptor;
    descriptor.name = in.Text();
    descriptor.kind = in.Value<uint8_t>();
    uint64_t size = in.Value<uint64_t>();
    // The payload gets a reader of its own, limited to the announced size, so its content cannot
    // run into the next descriptor. The outer reader already stands behind it.
    Reader payload(in.Take(size), size);
    if (descriptor.kind == RoSensor::kDescriptorReplayInfo)
        ReadReplayInfo(payload, &descriptor);
    else if (descriptor.kind == RoSensor::kDescriptorValues)
        descriptor.values = payload.Values<uint32_t>(payload.Count(4));
    else
        throw FormatError();
    // The announced size must match the content exactly; leftover bytes are an error.
    if (payload.Remaining() != 0)
        throw FormatError();
    return descriptor;
}

Message ReadMessage(Reader& in)
{
    Message message;
    message.kind = in.Value<uint8_t>();
    // Values per point. Every kind that passes the switch sets at least 1, so the division by it
    // further down is defined.
    uint64_t coordinates = 0;
    switch (message.kind)
    {
    case RoSensor::kMessageUniformSurface:
    case RoSensor::kMessageUniformProfile:
        coordinates = 1;
        break;
    case RoSensor::kMessageUnresampledSurface:
        coordinates = 3;
        break;
    case RoSensor::kMessagePointProfile:
        coordinates = 2;
        break;
    default:
        throw FormatError();
    }
    kStamp& stamp = message.stamp;
    stamp.frame = in.Value<uint64_t>();
    stamp.time = in.Value<uint64_t>();
    stamp.encoder = in.Value<int64_t>();
    stamp.encoderSnapshot = in.Value<int64_t>();
    stamp.status = in.Value<uint64_t>();
    stamp.id = in.Value<uint32_t>();
    for (k32u& reserved : stamp.reserved)
        reserved = in.Value<uint32_t>();
    for (kPoint3d64f* point : {&message.offset, &message.scale})
    {
        point->x = in.Value<double>();
        point->y = in.Value<double>();
        point->z = in.Value<double>();
    }

    // Relies on the surface kinds being numbered below the profile kinds. Surfaces store width
    // first and then rows, profiles store rows first and then width.
    bool surface = message.kind <= RoSensor::kMessageUnresampledSurface;
    uint32_t first = in.Value<uint32_t>(), second = in.Value<uint32_t>();
    message.width = surface ? first : second;
    message.rows = surface ? second : first;
    uint64_t points = (uint64_t)first * second;
    // A product too large for 64 bits becomes UINT64_MAX, which Values refuses. An unresampled
    // surface of 3 x 2 has 6 points and so 18 values, or 36 bytes.
    message.values = in.Values<int16_t>(points > UINT64_MAX / coordinates ? UINT64_MAX : points * coordinates);

    uint8_t flag = in.Value<uint8_t>();
    if (flag > 1)
        throw FormatError();
    message.hasIntensity = flag == 1;
    // One byte per point, whatever the number of coordinates.
    if (message.hasIntensity)
        message.intensity = in.Values<uint8_t>(points);
    return message;
}

MessageInfo ReadInfo(Reader& in)
{
    MessageInfo info;
    info.nodeId = in.Value<uint32_t>();
    info.blockId = in.Value<uint32_t>();
    info.portId = in.Value<uint32_t>();
    info.tag = in.Value<uint32_t>();
    info.message = ReadMessage(in);
    return info;
}

Item ReadItem(Reader& in)
{
    Item item;
    item.kind = in.Value<uint8_t>();
    // This kind holds exactly one information; an array may hold none, so infos can be empty.
    if (item.kind == RoSensor::kItemOne)
        item.infos.push_back(ReadInfo(in));
    else if (item.kind == RoSensor::kItemArray)
        for (uint32_t i = in.Count(kLeastInfo); i > 0; --i)
            item.infos.push_back(ReadInfo(in));
    else
        throw FormatError();
    return item;
}

void ReadRecording(Reader& in, Recording* recording)
{
    // The operands of || run from left to right, which keeps the three reads in file order: magic,
    // version, and two bytes that must be zero.
    if (std::memcmp(in.Take(4), RoSensor::kMagic, 4) != 0 || in.Value<uint16_t>() != RoSensor::kFormatVersion ||
        in.Value<uint16_t>() != 0)
        throw FormatError();

    for (uint32_t i = in.Count(kLeastDescriptor); i > 0; --i)
    {
        Descriptor descriptor = ReadDescriptor(in);
        // Descriptor names must be unique within a recording.
        for (const Descriptor& earlier : recording->descriptors)
            if (earlier.name == descriptor.name)
                throw FormatError();
        recording->descriptors.push_back(std::move(descriptor));
    }
    uint32_t channels = in.Count(kLeastChannel);
    // At least one channel is required, though a channel may have no items.
    if (channels == 0)
        throw FormatError();
    for (; channels > 0; --channels)
    {
        Channel channel;
        channel.name = in.Text();
        for (uint32_t i = in.Count(kLeastItem); i > 0; --i)
            channel.items.push_back(ReadItem(in));
        recording->channels.push_back(std::move(channel));
    }
    if (in.Remaining() != 0)
        throw FormatError();
}
} // namespace

namespace RsReplayReader
{
kStatus Read(const void* data, size_t size, Recording* recording)
{
    // Null data with size 0 passes here and then ends as kERROR_FORMAT, because the magic cannot
    // be taken.
    if ((!data && size) || !recording)
        return kERROR_PARAMETER;

    // Filled on the side and moved out only after the whole recording was read, so a failed call
    // leaves the caller's recording unchanged.
    Recording read;
    Reader in((const uint8_t*)data, size);
    try
    {
        ReadRecording(in, &read);
    }
    catch (const FormatError&)
    {
        return kERROR_FORMAT;
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
    *recording = std::move(read);
    return kOK;
}
} // namespace RsReplayReader
