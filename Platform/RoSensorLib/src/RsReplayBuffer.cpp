// The replay buffer: channels of items encoded when they are added, descriptors encoded when they are set,
// written out in the recording format.
#include <RoSensorLib/RsReplayBuffer.h>

#include "RoSensorTypes.h"

#include <algorithm>

// Keeps a recording in memory as bytes that are ready to be written. Items and descriptors are
// encoded when they are handed in, so the caller's objects are not needed later and a write only
// joins stored pieces with names and counts. The public functions after construction go through
// Run, which checks the handle and turns a failed allocation into a status. The class has to be
// registered before a buffer can be constructed.
kType xxRsReplayBuffer_type = kNULL;

namespace
{
using RoSensor::ByteWriter;

struct Descriptor
{
    std::string name;
    uint8_t kind;
    std::vector<uint8_t> payload;
};

struct Channel
{
    std::string name;
    std::vector<std::vector<uint8_t>> items;
};

// The item limit applies to each channel, the byte limit to all channels together. itemBytes is
// the sum of the sizes of all stored items, and AddItem has to keep it so; names and descriptors
// are not counted.
struct BufferContent
{
    std::vector<Channel> channels;
    std::vector<Descriptor> descriptors;
    k64s maxItemCount = -1;
    k64s maxByteCount = -1;
    uint64_t itemBytes = 0;
};

struct RsReplayBufferClass
{
    kObjectClass base;
    BufferContent content;
};

kDeclareCastFx(RsReplayBuffer, RsReplayBufferClass,
               "../../../Platform/RoSensorLib/include/RoSensorLib/RsReplayBuffer.h")

kStatus VRelease(RsReplayBuffer buffer)
{
    kObj(RsReplayBuffer, buffer);
    // The allocator knows nothing of C++ members, so the content is destroyed by hand, and before
    // the base release while the object's memory is still held.
    std::destroy_at(&obj->content);
    return kObject_VRelease(buffer);
}

// Runs an operation on the buffer's content.
template <typename Operation>
kStatus Run(const kChar* point, RsReplayBuffer buffer, Operation operation)
{
    return RoSensor::Run(
        point,
        [buffer] {
            // The cast sits in a lambda so that it runs after the fault point. It gives null for
            // an object of another class, which becomes kERROR_PARAMETER.
            RsReplayBufferClass* obj = kCast(RsReplayBuffer, buffer);
            return obj ? &obj->content : nullptr;
        },
        operation);
}

// The descriptor's kind and payload for the object.
kStatus EncodeDescriptor(kObject object, Descriptor* descriptor)
{
    // The payload is built apart and moved over only at the end, so a failed encoding leaves the
    // descriptor's payload empty.
    ByteWriter payload;
    if (kObject_Is(object, kTypeOf(RsReplayInfo)))
    {
        descriptor->kind = RoSensor::kDescriptorReplayInfo;
        kCheck(RoSensor::EncodeReplayInfo(object, &payload));
    }
    else if (kObject_Is(object, kTypeOf(kArray1)) && kArray1_ItemType(object) == kTypeOf(k32u) &&
             kArray1_Length(object) <= UINT32_MAX)
    {
        descriptor->kind = RoSensor::kDescriptorValues;
        // An array of two values takes 12 bytes: the count 2 in four bytes, then four bytes for
        // each value.
        payload.Value<uint32_t>((uint32_t)kArray1_Length(object));
        payload.Raw(kArray1_Data(object), kArray1_DataSize(object));
    }
    else
        return kERROR_PARAMETER;
    descriptor->payload = std::move(payload.bytes);
    return kOK;
}

kStatus WriteBytes(kStream stream, const std::vector<uint8_t>& bytes)
{
    return bytes.empty() ? kOK : kStream_Write(stream, bytes.data(), bytes.size());
}
} // namespace

namespace RoSensor
{
kStatus RegisterReplayBuffer(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRsReplayBuffer_type, "RsReplayBuffer", xxkObject_type, "kObject",
                               sizeof(RsReplayBufferClass)));
    return xkType_AddVMethod(xxRsReplayBuffer_type, 0, (kFunction)VRelease, "VRelease");
}
} // namespace RoSensor

kStatus RsReplayBuffer_Construct(RsReplayBuffer* buffer, k32u channelCount, k64s maxItemCount, k64s maxByteCount,
                                 k32u options, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    RsReplayBufferClass* obj = kNULL;

    kCheck(xBasisTest_FaultCheck("RsReplayBuffer_Construct"));
    // A limit of 0 is accepted and means that no item fits; only -1 switches a limit off.
    if (!buffer || channelCount == 0 || maxItemCount < -1 || maxByteCount < -1 || options != 0)
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(alloc, xxRsReplayBuffer_type, &obj));
    try
    {
        // The object's memory comes from the allocator without constructed members, so the content
        // has to be constructed in place before it is used.
        new (&obj->content) BufferContent();
        obj->content.channels.resize(channelCount);
    }
    catch (const std::bad_alloc&)
    {
        // kObject_Init has not run yet, so the object is taken apart by hand instead of through
        // kObject_Destroy. The content itself is already constructed, as it is the resize that can
        // run out of memory.
        std::destroy_at(&obj->content);
        kAlloc_Free(alloc, obj);
        return kERROR_MEMORY;
    }
    obj->content.maxItemCount = maxItemCount;
    obj->content.maxByteCount = maxByteCount;
    kObject_Init(obj, xxRsReplayBuffer_type, alloc);
    *buffer = obj;
    return kOK;
}

kStatus RsReplayBuffer_SetChannelName(RsReplayBuffer buffer, k32u channel, const kChar* name)
{
    // The length is checked here so that Text cannot refuse the name when the recording is
    // written.
    return Run("RsReplayBuffer_SetChannelName", buffer, [&](BufferContent* content) {
        if (channel >= content->channels.size() || !RoSensor::FitsText(name))
            return kERROR_PARAMETER;
        content->channels[channel].name = name;
        return kOK;
    });
}

kStatus RsReplayBuffer_AddItem(RsReplayBuffer buffer, k32u channel, kObject item)
{
    return Run("RsReplayBuffer_AddItem", buffer, [&](BufferContent* content) {
        if (channel >= content->channels.size())
            return kERROR_PARAMETER;
        // Encoding comes before the limits because the byte limit needs the encoded size. An
        // unsuitable item therefore gives kERROR_PARAMETER even when the channel is full.
        ByteWriter encoded;
        kCheck(RoSensor::EncodeItem(item, &encoded));

        std::vector<std::vector<uint8_t>>& items = content->channels[channel].items;
        // With maxByteCount 100 and 60 bytes stored, an item of 40 bytes still fits and one of 41
        // gives kERROR_FULL. A refused item changes nothing.
        if ((content->maxItemCount >= 0 && items.size() >= (uint64_t)content->maxItemCount) ||
            (content->maxByteCount >= 0 && content->itemBytes + encoded.bytes.size() > (uint64_t)content->maxByteCount))
            return kERROR_FULL;
        items.push_back(std::move(encoded.bytes));
        // The total grows only after push_back has succeeded; if that throws, the count still
        // matches the stored items.
        content->itemBytes += items.back().size();
        return kOK;
    });
}

kStatus RsReplayBuffer_SetDescriptor(RsReplayBuffer buffer, const kChar* name, kObject object)
{
    return Run("RsReplayBuffer_SetDescriptor", buffer, [&](BufferContent* content) {
        if (!RoSensor::FitsText(name))
            return kERROR_PARAMETER;
        Descriptor descriptor{name, 0, {}};
        // The old descriptor is looked up only after encoding has succeeded, so an unsuitable
        // object leaves it in place.
        kCheck(EncodeDescriptor(object, &descriptor));

        // Names stay unique, and a replaced descriptor keeps its position, so the recording lists
        // descriptors in the order in which their names were first set.
        auto same = std::find_if(content->descriptors.begin(), content->descriptors.end(),
                                 [&](const Descriptor& existing) { return existing.name == descriptor.name; });
        if (same != content->descriptors.end())
            *same = std::move(descriptor);
        else
            content->descriptors.push_back(std::move(descriptor));
        return kOK;
    });
}

kStatus RsReplayBuffer_Write(RsReplayBuffer buffer, kStream stream, k64u firstItem, k64u itemCount)
{
    return Run("RsReplayBuffer_Write", buffer, [&](BufferContent* content) {
        if (!kObject_Is(stream, kTypeOf(kStream)))
            return kERROR_PARAMETER;

        // Everything before the first channel is collected and written in one call. A stream error
        // after that leaves an incomplete recording in the stream, while the buffer itself is
        // unchanged and can be written again.
        ByteWriter head;
        head.Raw(RoSensor::kMagic, sizeof(RoSensor::kMagic));
        head.Value<uint16_t>(RoSensor::kFormatVersion);
        head.Value<uint16_t>(0);
        head.Value<uint32_t>((uint32_t)content->descriptors.size());
        for (const Descriptor& descriptor : content->descriptors)
        {
            head.Text(descriptor.name);
            head.Value<uint8_t>(descriptor.kind);
            // The size goes before the payload, so a reader can find the next descriptor without
            // decoding this one.
            head.Value<uint64_t>(descriptor.payload.size());
            head.Raw(descriptor.payload.data(), descriptor.payload.size());
        }
        head.Value<uint32_t>((uint32_t)content->channels.size());
        kCheck(WriteBytes(stream, head.bytes));

        for (const Channel& channel : content->channels)
        {
            // The range applies to each channel separately. With 10 items, firstItem 7 and
            // itemCount 5, first is 7, left is 3 and end is 10; with firstItem 12, first becomes
            // 10 and the channel is written with a count of 0. Comparing itemCount with left, not
            // adding it to first beforehand, keeps a huge count from overflowing.
            size_t first = (size_t)std::min<k64u>(firstItem, channel.items.size());
            size_t left = channel.items.size() - first;
            size_t end = first + ((itemCount == 0 || itemCount > left) ? left : (size_t)itemCount);
            ByteWriter channelHead;
            channelHead.Text(channel.name);
            channelHead.Value<uint32_t>((uint32_t)(end - first));
            kCheck(WriteBytes(stream, channelHead.bytes));
            // Items carry no size in front of them, so a reader has to decode each one to find the
            // next.
            for (size_t i = first; i < end; ++i)
                kCheck(WriteBytes(stream, channel.items[i]));
        }
        return kStream_Flush(stream);
    });
}
