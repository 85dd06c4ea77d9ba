// The mesh message: channels and their buffers, the message and channel blocks, and the channel data.
#include <RoRer/Messages/RoMeshMsg.h>
#include <RoRer/Messages/RoMsgLayout.h>
#include <RoRer/Messages/RoMsgPattern.h>

#include <cstring>

namespace
{
// Builds, copies, reads and writes a mesh message whose channels live in two places: a fixed array
// for ids 0 to 5 and a lazily created array for user ids from 6 up. RoMeshMsg_GetChannel hides
// that split, and nearly everything else goes through it. Writing sends a message block, then each
// channel's block and data in id order; reading walks the same order, adding user channels as they
// come. Both local allocation and reading pass CheckAllocation before a buffer is made and
// MarkAllocated after it, so vertices and facets must be allocated before the channels sized after
// them.
constexpr kSize userIdBase = RO_MESH_MSG_SYSTEM_CHANNELS;

RoMeshMsgClass* MeshOf(RoMeshMsg msg)
{
    return xRoMeshMsg_CastRaw(msg);
}

// How a channel's items travel: the item type, and the primitives per item (f32, u32 or u8).
struct ItemWire
{
    kType type;
    kSize primitives;
    enum
    {
        F32,
        U32,
        U8
    } primitive;
};

// The item type of the system channel at a position (0-5), or of a user channel (k8u, bytes).
ItemWire WireAt(kSize position)
{
    // Vertex texture (4) has no case of its own: it falls to the default and travels as bytes,
    // like the user channels.
    switch (position)
    {
    case RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX:
    case RO_MESH_MSG_CHANNEL_ID_SYSTEM_FACET_NORMAL:
    case RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX_NORMAL:
        return {kTypeOf(kPoint3d32f), 3, ItemWire::F32};
    case RO_MESH_MSG_CHANNEL_ID_SYSTEM_FACET:
        return {kTypeOf(RoFacet32u), 3, ItemWire::U32};
    case RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX_CURVATURE:
        return {kTypeOf(k32f), 1, ItemWire::F32};
    default:
        return {kTypeOf(k8u), 1, ItemWire::U8};
    }
}

// Bytes per item on the wire: 12 for points and facets (3 x 4), 4 for a curvature, 1 for a byte.
kSize WireItemSize(const ItemWire& wire)
{
    return wire.primitives * (wire.primitive == ItemWire::U8 ? 1 : 4);
}

// Value-initialisation leaves the state at 0 (unallocated), both counts at 0 and the buffer null,
// which is what CheckAllocation needs to accept the channel later.
RoMeshMsgChannel EmptyChannel(k32s id, k32u type)
{
    RoMeshMsgChannel channel = {};
    channel.id = id;
    channel.type = type;
    return channel;
}

// Every channel of the message, system channels first, to f(channel).
template <typename F>
kStatus EachChannel(RoMeshMsgClass* obj, F f)
{
    for (RoMeshMsgChannel& channel : obj->systemChannels)
        kCheck(f(channel));
    // The null test comes first because the user array does not exist until a user channel is
    // added. The first failing f ends the walk.
    for (kSize i = 0; obj->userChannels && i < obj->numOfUserChannel; ++i)
        kCheck(f(*kArray1_AtT(obj->userChannels, i, RoMeshMsgChannel)));
    return kOK;
}

kStatus WriteData(kSerializer serializer, kSize position, kArray1 buffer)
{
    const void* data = kArray1_Data(buffer);
    kSize count = kArray1_Count(buffer);

    // A user buffer may hold items of any type, so its raw bytes are sent by data size; this
    // agrees with the byte counts WriteChannel puts in the block.
    if (position >= userIdBase)
        return kSerializer_Write8uArray(serializer, (const k8u*)data, kArray1_DataSize(buffer));

    ItemWire wire = WireAt(position);
    // The serializer counts primitives, not items: 100 vertices are sent as 300 f32, 1200 bytes.
    kSize primitives = count * wire.primitives;
    switch (wire.primitive)
    {
    case ItemWire::F32:
        return kSerializer_Write32fArray(serializer, (const k32f*)data, primitives);
    case ItemWire::U32:
        return kSerializer_Write32uArray(serializer, (const k32u*)data, primitives);
    default:
        return kSerializer_Write8uArray(serializer, (const k8u*)data, primitives);
    }
}

kStatus WriteChannel(kSerializer serializer, kSize position, const RoMeshMsgChannel& channel)
{
    // User channels are counted in bytes on the wire: 10 items of 12 bytes go out as 120, and are
    // read back as 120 k8u items. Writing that again gives 120, since the item size is then 1.
    kSize scale = (position >= userIdBase && channel.buffer) ? kArray1_ItemSize(channel.buffer) : 1;
    // The narrowing restores the sign of a received count: -1 is held as the largest kSize and
    // becomes -1 again here.
    k32s allocated = (k32s)(channel.allocatedCount * scale);
    // Data follows exactly when a reader will read it: a buffer behind an allocated count above 0 (a
    // received count of 0 or below, carried as read, is written without data).
    bool hasData = channel.buffer && allocated > 0;

    kCheck(RoMsgLayout::WriteBlock(serializer, [&] {
        // The position is sent as the id. A reader compares it with the id it assigns to a user
        // channel, so channels must be written without gaps and in order.
        kCheck(kSerializer_Write32s(serializer, (k32s)position));
        kCheck(kSerializer_Write32u(serializer, (k32u)channel.type));
        kCheck(kSerializer_Write32s(serializer, (k32s)channel.state));
        kCheck(kSerializer_Write32u(serializer, channel.flag));
        kCheck(kSerializer_Write32s(serializer, allocated));
        return kSerializer_Write32s(serializer, (k32s)(channel.dataCount * scale));
    }));
    // The whole allocated buffer is sent, whatever the used count says, because the reader sizes
    // its data from the allocated count.
    return hasData ? WriteData(serializer, position, channel.buffer) : kOK;
}

kStatus WritePoint(kSerializer serializer, const kPoint3d64f& point)
{
    // Passing the address of x with a length of 3 relies on x, y and z lying next to each other as
    // 64-bit floats.
    return kSerializer_Write64fArray(serializer, &point.x, 3);
}

// The order and widths of these fields must match RoMeshMsg_ReadAttr field by field; a new field
// can only go at the end, where an older reader skips it as the rest of the block.
kStatus WriteMessageBlock(RoMeshMsg msg, kSerializer serializer)
{
    RoMeshMsgClass* obj = MeshOf(msg);

    return RoMsgLayout::WriteBlock(serializer, [&] {
        kCheck(kSerializer_Write8u(serializer, (k8u)obj->source));
        kCheck(kSerializer_Write32s(serializer, obj->base.streamStep));
        kCheck(kSerializer_Write32s(serializer, obj->base.streamStepId));
        kCheck(kSerializer_Write8u(serializer, obj->hasData ? 1 : 0));
        kCheck(kSerializer_Write32s(serializer, (k32s)RO_MESH_MSG_SYSTEM_CHANNELS));
        kCheck(kSerializer_Write32s(serializer, (k32s)obj->maxUserChannel));
        kCheck(kSerializer_Write32s(serializer, (k32s)obj->numOfUserChannel));
        // ReadContent checks that this total equals the system count plus the user count; with 2
        // user channels it is 8.
        kCheck(kSerializer_Write32s(serializer, (k32s)RoMeshMsg_ChannelCount(msg)));
        kCheck(WritePoint(serializer, obj->offset));
        kCheck(WritePoint(serializer, obj->range));
        return kSerializer_Write64fArray(serializer, &obj->transform.xx, 12);
    });
}

// The checks of an allocation of `size` items of the type for the channel id, in order, without
// allocating; on success *channel is the channel to hold the buffer.
kStatus CheckAllocation(RoMeshMsg msg, RoMeshMsgChannelId id, kType type, kSize size, RoMeshMsgChannel** channel)
{
    RoMeshMsgClass* obj = kCast(RoMeshMsg, msg);

    // Only ids past the end are refused here. A negative id goes on to RoMeshMsg_GetChannel, gets
    // null and ends in kERROR instead.
    if (id >= 0 && (kSize)id >= RoMeshMsg_ChannelCount(msg))
        return kERROR_PARAMETER;
    *channel = RoMeshMsg_GetChannel(msg, id);
    if (!*channel)
        return kERROR;
    // The state decides, not the buffer: a channel set back to unallocated may be allocated again
    // even while it still holds a buffer.
    if ((*channel)->state != RO_MESH_MSG_CHANNEL_STATE_UNALLOCATED)
        return kERROR_ALREADY_EXISTS;

    // The sizes to match are the allocated counts of the two base channels. With 500 vertices and
    // 900 facets, facet normals need 900 items, and vertex normals, texture and curvature need 500
    // each.
    kSize facets = obj->systemChannels[RO_MESH_MSG_CHANNEL_ID_SYSTEM_FACET].allocatedCount;
    kSize vertices = obj->systemChannels[RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX].allocatedCount;
    if (id == RO_MESH_MSG_CHANNEL_ID_SYSTEM_FACET_NORMAL && size != facets)
        return kERROR_PARAMETER;
    if (id >= RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX_NORMAL && id <= RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX_CURVATURE &&
        size != vertices)
        return kERROR_PARAMETER;
    // This also catches a dependent channel of size 0 whose base channel is still unallocated,
    // where 0 matches 0 above.
    if (size == 0)
        return kERROR_PARAMETER;
    // The id is known to be non-negative by now, so the cast keeps its value. User channels accept
    // any item type.
    if ((kSize)id < RO_MESH_MSG_SYSTEM_CHANNELS && type != WireAt((kSize)id).type)
        return kERROR_PARAMETER;
    return kOK;
}

// The channel's buffer of `size` items of the type is in place: the channel is allocated and empty, and
// the message has data.
void MarkAllocated(RoMeshMsg msg, RoMeshMsgChannel* channel, kType type, kSize size)
{
    // Call this only once the buffer is complete, since the state then blocks another allocation.
    // When reading, the state and counts set here are replaced by the received ones, while the
    // data type and the has-data flag stay.
    channel->state = RO_MESH_MSG_CHANNEL_STATE_ALLOCATED;
    channel->allocatedCount = size;
    channel->dataCount = 0;
    channel->dataType = type;
    MeshOf(msg)->hasData = kTRUE;
}

// Reads `count` items of the channel's wire form (context: its ItemWire).
kStatus ReadItems(kSerializer serializer, void* items, kSize count, const void* context)
{
    // The context is the ItemWire local to ReadChannel, so it is valid only during the ReadArray
    // call it is passed to.
    const ItemWire& wire = *(const ItemWire*)context;
    // The count is in items and the serializer reads primitives: 10 facets are 30 u32.
    kSize primitives = count * wire.primitives;

    switch (wire.primitive)
    {
    case ItemWire::F32:
        return kSerializer_Read32fArray(serializer, (k32f*)items, primitives);
    case ItemWire::U32:
        return kSerializer_Read32uArray(serializer, (k32u*)items, primitives);
    default:
        return kSerializer_Read8uArray(serializer, (k8u*)items, primitives);
    }
}

// One channel of a body being read, at its position: block, user channel, buffer and data, fields.
kStatus ReadChannel(RoMeshMsg msg, kSerializer serializer, kSize position, k32s systemCount, kAlloc alloc)
{
    RoMeshMsgChannel read = {};

    kCheck(RoMeshMsg_ReadChannelAttr(msg, serializer, &read));

    // A negative system count is taken as 0. Cast directly to kSize it would become huge, and no
    // position would count as a user channel.
    if (position >= (kSize)(systemCount < 0 ? 0 : systemCount))
    {
        RoMeshMsgChannelId assigned = 0;
        // The channel has to exist before its buffer and fields can be placed, since both are
        // found by id below. A sixth user channel gives kERROR_FULL and ends the read.
        kCheck(RoMeshMsg_AddUserChannel(msg, &assigned, read.type));
        // Ids are handed out in sequence from 6, so the id sent must be the next one; a difference
        // is reported.
        if (assigned != read.id)
            xkBasisCheckFailed(__FILE__, __LINE__);
    }

    // Back to signed, so that a received count below 0 takes the path without data, as it did in
    // WriteChannel.
    k32s allocated = (k32s)read.allocatedCount;
    if (allocated > 0)
    {
        // The item type follows the position in the body, while CheckAllocation looks at the id
        // that was read. If that is a system id with another item type, the read ends with
        // kERROR_PARAMETER.
        ItemWire wire = WireAt(position);
        RoMeshMsgChannel* channel = kNULL;

        // The data must lie within the item, and the allocation pass its checks, before anything is
        // allocated; the buffer then grows with the items that arrive.
        if ((k64u)allocated * WireItemSize(wire) > kSerializer_SectionRemaining(serializer))
            return kERROR_FORMAT;
        // The count is compared in 64 bits above because 2147483647 items of 12 bytes need
        // 25769803764 bytes, more than 32 bits hold.
        kCheck(CheckAllocation(msg, read.id, wire.type, (kSize)allocated, &channel));
        // A received state of 0 leaves an earlier block's channel open to allocation, so a second
        // block with the same id can arrive here with a buffer in place.
        kCheck(kDestroyRef(&channel->buffer));
        kCheck(RoMsgPattern::ReadArray(serializer, &channel->buffer, wire.type, (k64u)allocated, WireItemSize(wire),
                                       alloc, ReadItems, &wire));
        // Marked only after the items have arrived; a failed read leaves the channel unallocated.
        MarkAllocated(msg, channel, wire.type, (kSize)allocated);
    }

    // The received fields go in last: a state set earlier would make CheckAllocation refuse the
    // channel, and MarkAllocated would clear the used count. They are copied one by one because
    // the buffer and data type in `read` are empty and would overwrite the real ones.
    if (RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, read.id))
    {
        channel->id = read.id;
        channel->type = read.type;
        channel->state = read.state;
        channel->flag = read.flag;
        channel->allocatedCount = read.allocatedCount;
        channel->dataCount = read.dataCount;
    }
    return kOK;
}

kStatus ReadContent(RoMeshMsg msg, kSerializer serializer, kAlloc alloc)
{
    k32s systemCount = 0, userCount = 0, channelCount = 0;

    // The user count is used only for the check below; the message's own count grows as
    // ReadChannel adds channels.
    kCheck(RoMeshMsg_ReadAttr(msg, serializer, &systemCount, &userCount, &channelCount));
    // The counts come from the wire: their sum is taken in 64 bits, where it cannot overflow.
    if (systemCount != (k32s)RO_MESH_MSG_SYSTEM_CHANNELS || (k64s)channelCount != (k64s)systemCount + userCount)
        xkBasisCheckFailed(__FILE__, __LINE__);

    // Wire order matters: vertices and facets come before the channels whose sizes are checked
    // against theirs. A channel count of 0 or below reads no channels.
    for (k32s i = 0; i < channelCount; ++i)
        kCheck(ReadChannel(msg, serializer, (kSize)i, systemCount, alloc));
    return kOK;
}
} // namespace

kStatus RoMeshMsg_VInit(RoMeshMsg msg, kType type, kAlloc alloc)
{
    RoMeshMsgClass* obj = xRoMeshMsg_CastRaw(msg);

    // The base is set up first, and the clearing below starts just behind it so that the base
    // fields survive.
    kCheck(RoDataMsg_Init(msg, type, RO_DATA_MESSAGE_TYPE_MESH, alloc));
    std::memset((kByte*)obj + sizeof(RoDataMsgClass), 0, sizeof(RoMeshMsgClass) - sizeof(RoDataMsgClass));
    obj->source = -1;
    // Types run one ahead of ids: channel 0 has type 1 and channel 5 has type 6, which leaves 0
    // for the invalid type.
    for (kSize i = 0; i < RO_MESH_MSG_SYSTEM_CHANNELS; ++i)
        obj->systemChannels[i] = EmptyChannel((k32s)i, (k32u)(i + 1));
    return kOK;
}

kStatus RoMeshMsg_Construct(RoMeshMsg* msg, kAlloc allocator)
{
    return RoMsgPattern::Construct(msg, kTypeOf(RoMeshMsg), RoMeshMsg_VInit, allocator);
}

// The copy owns an array and buffers of its own: the record is copied with every buffer handle cleared,
// then the user channel array and each buffer are cloned.
kStatus RoMeshMsg_VInitClone(RoMeshMsg msg, RoMeshMsg source, kAlloc alloc)
{
    RoMeshMsgClass* obj = xRoMeshMsg_CastRaw(msg);
    RoMeshMsgClass* from = kCast(RoMeshMsg, source);

    return RoMsgPattern::Build(
        msg, [&] { return RoDataMsg_VInitClone(msg, source, alloc); },
        [&] {
            std::memcpy((kByte*)obj + sizeof(RoDataMsgClass), (kByte*)from + sizeof(RoDataMsgClass),
                        sizeof(RoMeshMsgClass) - sizeof(RoDataMsgClass));
            // After the raw copy these handles still point at the source's objects. They are
            // cleared before any clone can fail, so that releasing a half-built copy never
            // disposes of something the source owns.
            obj->userChannels = kNULL;
            for (RoMeshMsgChannel& channel : obj->systemChannels)
                channel.buffer = kNULL;
            if (from->userChannels)
            {
                kCheck(kObject_Clone(&obj->userChannels, from->userChannels, alloc));
                // The cloned items carry the source's buffer handles too, so every item of the
                // array is cleared, not just those in use.
                for (kSize i = 0; i < kArray1_Count(obj->userChannels); ++i)
                    kArray1_AtT(obj->userChannels, i, RoMeshMsgChannel)->buffer = kNULL;
            }
            // The user channel count came over with the raw copy, so each id valid in the source
            // finds its channel in the copy.
            for (kSize i = 0; i < RoMeshMsg_ChannelCount(source); ++i)
            {
                kArray1 buffer = RoMeshMsg_GetChannel(source, (RoMeshMsgChannelId)i)->buffer;
                if (buffer)
                    kCheck(kObject_Clone(&RoMeshMsg_GetChannel(msg, (RoMeshMsgChannelId)i)->buffer, buffer, alloc));
            }
            return kOK;
        },
        RoMeshMsg_VRelease);
}

kStatus RoMeshMsg_VRelease(RoMeshMsg msg)
{
    RoMeshMsgClass* obj = kCast(RoMeshMsg, msg);

    // Buffers go before the array, because the user channels' handles are stored in the array's
    // items. The base is released last.
    kCheck(EachChannel(obj, [](RoMeshMsgChannel& channel) { return kDisposeRef(&channel.buffer); }));
    kCheck(kDisposeRef(&obj->userChannels));
    return RoDataMsg_VRelease(msg);
}

kSize RoMeshMsg_VSize(RoMeshMsg msg)
{
    RoMeshMsgClass* obj = kCast(RoMeshMsg, msg);
    kSize size = sizeof(RoMeshMsgClass);

    // The status can be ignored, as the lambda returns kOK for each channel.
    EachChannel(obj, [&](RoMeshMsgChannel& channel) {
        size += channel.buffer ? kObject_Size(channel.buffer) : 0;
        return kOK;
    });
    return size;
}

kStatus RoMeshMsg_Write(RoMeshMsg msg, kSerializer serializer)
{
    kCheck(WriteMessageBlock(kCast(RoMeshMsg, msg), serializer));
    // The index serves as both id and wire position, which keeps the two equal for the reader.
    for (kSize i = 0; i < RoMeshMsg_ChannelCount(msg); ++i)
        kCheck(WriteChannel(serializer, i, *RoMeshMsg_GetChannel(msg, (RoMeshMsgChannelId)i)));
    return kOK;
}

kStatus RoMeshMsg_Read(RoMeshMsg msg, kSerializer serializer, kAlloc alloc)
{
    // Initialisation runs before the content is read, so the system channels start out unallocated
    // and can pass CheckAllocation.
    return RoMsgPattern::Build(
        msg, [&] { return RoMeshMsg_VInit(msg, kTypeOf(RoMeshMsg), alloc); },
        [&] { return ReadContent(msg, serializer, alloc); }, RoMeshMsg_VRelease);
}

kStatus RoMeshMsg_ReadAttr(RoMeshMsg msg, kSerializer serializer, k32s* systemCount, k32s* userCount,
                           k32s* channelCount)
{
    RoMeshMsgClass* obj = MeshOf(msg);

    return RoMsgLayout::ReadBlock(serializer, [&] {
        k8u source = 0, hasData = 0;
        k32s maxUser = 0;

        kCheck(kSerializer_Read8u(serializer, &source));
        // The byte is widened without a sign, so a source sent as -1 is held as 255 after reading.
        obj->source = source;
        kCheck(RoDataMsg_ReadStreamStepAndId(msg, serializer));
        kCheck(kSerializer_Read8u(serializer, &hasData));
        obj->hasData = hasData ? kTRUE : kFALSE;
        kCheck(kSerializer_Read32s(serializer, systemCount));
        kCheck(kSerializer_Read32s(serializer, &maxUser));
        // Kept as read only while there are no user channels; the first RoMeshMsg_AddUserChannel
        // sets it to 5.
        obj->maxUserChannel = (kSize)maxUser;
        kCheck(kSerializer_Read32s(serializer, userCount));
        kCheck(kSerializer_Read32s(serializer, channelCount));
        kCheck(kSerializer_Read64fArray(serializer, &obj->offset.x, 3));
        kCheck(kSerializer_Read64fArray(serializer, &obj->range.x, 3));
        return kSerializer_Read64fArray(serializer, &obj->transform.xx, 12);
    });
}

kStatus RoMeshMsg_ReadChannelAttr(RoMeshMsg, kSerializer serializer, RoMeshMsgChannel* channel)
{
    // The output channel is assigned only after all six fields were read, so a failed field leaves
    // it as it was.
    return RoMsgLayout::ReadBlock(serializer, [&] {
        k32s id = 0, state = 0, allocated = 0, used = 0;
        k32u type = 0, flag = 0;

        kCheck(kSerializer_Read32s(serializer, &id));
        kCheck(kSerializer_Read32u(serializer, &type));
        kCheck(kSerializer_Read32s(serializer, &state));
        kCheck(kSerializer_Read32u(serializer, &flag));
        kCheck(kSerializer_Read32s(serializer, &allocated));
        kCheck(kSerializer_Read32s(serializer, &used));
        *channel = EmptyChannel(id, type);
        channel->state = state;
        channel->flag = flag;
        // Counts are carried as read, negative ones included (they write back unchanged).
        channel->allocatedCount = (kSize)(kSSize)allocated;
        channel->dataCount = (kSize)(kSSize)used;
        return kOK;
    });
}

kSize RoMeshMsg_ChannelCount(RoMeshMsg msg)
{
    return RO_MESH_MSG_SYSTEM_CHANNELS + MeshOf(msg)->numOfUserChannel;
}

kStatus RoMeshMsg_SetSource(RoMeshMsg msg, RoDataSource source)
{
    MeshOf(msg)->source = source;
    return kOK;
}

// Changes the flag alone and leaves the buffers as they are; a later allocation sets it to true
// again.
kStatus RoMeshMsg_SetHasData(RoMeshMsg msg, kBool hasData)
{
    MeshOf(msg)->hasData = hasData;
    return kOK;
}

kStatus RoMeshMsg_SetOffset(RoMeshMsg msg, kPoint3d64f offset)
{
    MeshOf(msg)->offset = offset;
    return kOK;
}

kStatus RoMeshMsg_SetRange(RoMeshMsg msg, kPoint3d64f range)
{
    MeshOf(msg)->range = range;
    return kOK;
}

kStatus RoMeshMsg_SetTransform(RoMeshMsg msg, Ro3dTransform64f transform)
{
    MeshOf(msg)->transform = transform;
    return kOK;
}

// The pointer leads into the message itself, so changes through it take effect directly and it
// must not outlive the message.
RoMeshMsgChannel* RoMeshMsg_GetChannel(RoMeshMsg msg, RoMeshMsgChannelId id)
{
    RoMeshMsgClass* obj = MeshOf(msg);

    // Tested before the casts below, which would turn a negative id into a huge unsigned one.
    if (id < 0)
        return kNULL;
    if ((kSize)id < RO_MESH_MSG_SYSTEM_CHANNELS)
        return &obj->systemChannels[id];
    // Id 7 is item 1 of the user array. While that array is null the user count is 0, so the test
    // fails before the array is touched.
    if ((kSize)id - userIdBase < obj->numOfUserChannel)
        return kArray1_AtT(obj->userChannels, (kSize)id - userIdBase, RoMeshMsgChannel);
    return kNULL;
}

RoMeshMsgChannelType RoMeshMsg_ChannelType(RoMeshMsg msg, RoMeshMsgChannelId id)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    return channel ? channel->type : RO_MESH_MSG_CHANNEL_TYPE_INVALID;
}

RoMeshMsgChannelState RoMeshMsg_ChannelState(RoMeshMsg msg, RoMeshMsgChannelId id)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    return channel ? channel->state : RO_MESH_MSG_CHANNEL_STATE_ERROR;
}

// Setting the state back to unallocated keeps the buffer but lets RoMeshMsg_AllocateChannelData
// replace it.
kStatus RoMeshMsg_SetChannelState(RoMeshMsg msg, RoMeshMsgChannelId id, RoMeshMsgChannelState state)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    if (!channel)
        return kERROR_PARAMETER;
    channel->state = state;
    return kOK;
}

k32u RoMeshMsg_ChannelFlag(RoMeshMsg msg, RoMeshMsgChannelId id)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    return channel ? channel->flag : 0xFFFFFFFFu;
}

kStatus RoMeshMsg_SetChannelFlag(RoMeshMsg msg, RoMeshMsgChannelId id, k32u flag)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    if (!channel)
        return kERROR_PARAMETER;
    channel->flag = flag;
    return kOK;
}

// For a user channel that was read this is a number of bytes. A negative received count shows up
// as a very large value, because kSize is unsigned.
kSize RoMeshMsg_AllocatedChannelDataCount(RoMeshMsg msg, RoMeshMsgChannelId id)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    return channel ? channel->allocatedCount : 0;
}

kSize RoMeshMsg_UsedChannelDataCount(RoMeshMsg msg, RoMeshMsgChannelId id)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    return channel ? channel->dataCount : 0;
}

// Allocation resets the used count to 0, so set it after allocating.
kStatus RoMeshMsg_SetUsedChannelDataCount(RoMeshMsg msg, RoMeshMsgChannelId id, kSize count)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    if (!channel)
        return kERROR;
    channel->dataCount = count;
    return kOK;
}

// Null as well for a channel that has never been given a buffer.
kType RoMeshMsg_ChannelDataType(RoMeshMsg msg, RoMeshMsgChannelId id)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    return channel ? channel->dataType : kNULL;
}

// The message keeps ownership of the array, and a later allocation for the channel destroys it.
kArray1 RoMeshMsg_ChannelData(RoMeshMsg msg, RoMeshMsgChannelId id)
{
    RoMeshMsgChannel* channel = RoMeshMsg_GetChannel(msg, id);
    return channel ? channel->buffer : kNULL;
}

kStatus RoMeshMsg_AddUserChannel(RoMeshMsg msg, RoMeshMsgChannelId* id, RoMeshMsgChannelType type)
{
    RoMeshMsgClass* obj = kCast(RoMeshMsg, msg);

    // The array is made once at its full size of 5, so adding more channels does not move the
    // earlier ones.
    if (!obj->userChannels)
    {
        kCheck(kArray1_Construct(&obj->userChannels, kTypeOf(RoMeshMsgChannel), RO_MESH_MSG_MAX_USER_CHANNELS,
                                 kAlloc_App()));
        kCheck(kArray1_Zero(obj->userChannels));
        obj->maxUserChannel = RO_MESH_MSG_MAX_USER_CHANNELS;
        obj->numOfUserChannel = 0;
    }
    if (obj->numOfUserChannel >= obj->maxUserChannel)
        return kERROR_FULL;

    // The first user channel gets id 6 and the fifth gets id 10.
    RoMeshMsgChannelId added = (RoMeshMsgChannelId)(userIdBase + obj->numOfUserChannel);
    *kArray1_AtT(obj->userChannels, obj->numOfUserChannel, RoMeshMsgChannel) = EmptyChannel(added, type);
    obj->numOfUserChannel++;
    *id = added;
    return kOK;
}

kStatus RoMeshMsg_AllocateChannelData(RoMeshMsg msg, RoMeshMsgChannelId id, kType type, kSize size, kAlloc allocator)
{
    RoMeshMsgChannel* channel = kNULL;

    // All checks come before the old buffer is destroyed, so a refused call changes nothing.
    kCheck(CheckAllocation(msg, id, type, size, &channel));
    // A channel whose state was set back to 0 may hold a buffer already: it is replaced, not lost.
    kCheck(kDestroyRef(&channel->buffer));
    // If this fails, the channel is still unallocated and the call can be repeated.
    kCheck(kArray1_Construct(&channel->buffer, type, size, allocator));
    kCheck(kArray1_Zero(channel->buffer));
    MarkAllocated(msg, channel, type, size);
    return kOK;
}

// Registers the body under id 36. The empty last argument matches the empty suffix in the header's
// body declaration, which is why the functions are plain RoMeshMsg_Write and RoMeshMsg_Read.
RO_DATA_MSG_REGISTER(RoMeshMsg, 36, )
