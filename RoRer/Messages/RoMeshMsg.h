/*
 * RoMeshMsg (message id 36, type RO_DATA_MESSAGE_TYPE_MESH): one triangle mesh held in channels: six
 * system channels (vertices, facets, facet normals, vertex normals, vertex texture, vertex curvature;
 * ids 0-5) and up to five user channels (ids 6-10), each with one buffer of items, a state, a flag and an
 * allocated and a used count; and the mesh's offset, range and 3x4 transform.
 *
 * Body, little-endian, each block a section led by a u16 size that does not count itself (bytes a block
 * holds beyond its fields are skipped):
 *   message block: source (u8; -1 travels as 255), stream step (s32), step id (s32), has data (u8),
 *     system channel count (s32, 6), maximum user channels (s32), user channels (s32), channels (s32),
 *     offset (3 f64), range (3 f64), transform (12 f64: xx xy xz xt yx yy yz yt zx zy zz zt);
 *   per channel in id order: a block of id (s32), type (u32), state (s32), flag (u32), allocated count
 *     (s32), used count (s32) (both in bytes for a user channel with a buffer), then, when the channel has
 *     a buffer and an allocated count above 0, its whole buffer: x y z f32 per item (vertices and normals),
 *     three u32 per facet, u8 texture values, f32 curvatures, the bytes of a user channel.
 * A user channel read back holds bytes (k8u items, byte counts) under the type sent.
 */
#ifndef RO_RER_MESSAGES_RO_MESH_MSG_H
#define RO_RER_MESSAGES_RO_MESH_MSG_H

#include <Basis/Data/kArray1.h>
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/RoDef.h>

kBeginHeader()

typedef kObject RoMeshMsg;

#define RO_MESH_MSG_SYSTEM_CHANNELS ((kSize)6)
#define RO_MESH_MSG_MAX_USER_CHANNELS ((kSize)5)

typedef struct RoMeshMsgClass
{
    RoDataMsgClass base;
    RoDataSource source;        /* -1 after initialisation */
    kBool hasData;              /* true once a buffer was allocated, or as read */
    kSize maxUserChannel;       /* 0 until the first user channel, then 5 */
    kSize numOfUserChannel;
    kPoint3d64f offset;
    kPoint3d64f range;
    Ro3dTransform64f transform; /* all 0 after initialisation */
    RoMeshMsgChannel systemChannels[RO_MESH_MSG_SYSTEM_CHANNELS]; /* channel i: id i, type i + 1 */
    kArray1 userChannels;       /* RoMeshMsgChannel, 5 items; null until the first user channel */
} RoMeshMsgClass;

RO_DECLARE_CLASS(RoMeshMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoMeshMsg)
RO_DATA_MSG_DECLARE_BODY(RoMeshMsg, )

/* The reader's steps: the message block (the three channel counts handed out) and one channel block
   (its six fields as read, into `channel`). */
kStatus RoMeshMsg_ReadAttr(RoMeshMsg msg, kSerializer serializer, k32s* systemCount, k32s* userCount,
                           k32s* channelCount);
kStatus RoMeshMsg_ReadChannelAttr(RoMeshMsg msg, kSerializer serializer, RoMeshMsgChannel* channel);

RO_MSG_GETTER(RoMeshMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoMeshMsg, HasData, kBool, hasData)
RO_MSG_GETTER(RoMeshMsg, Offset, kPoint3d64f, offset)
RO_MSG_GETTER(RoMeshMsg, Range, kPoint3d64f, range)
RO_MSG_GETTER(RoMeshMsg, Transform, Ro3dTransform64f, transform)
RO_MSG_GETTER(RoMeshMsg, MaxUserChannelCount, kSize, maxUserChannel)
RO_MSG_GETTER(RoMeshMsg, UserChannelCount, kSize, numOfUserChannel)
RO_MSG_STREAM_STEP_GETTERS(RoMeshMsg)
kSize RoMeshMsg_ChannelCount(RoMeshMsg msg);
kStatus RoMeshMsg_SetSource(RoMeshMsg msg, RoDataSource source);
kStatus RoMeshMsg_SetHasData(RoMeshMsg msg, kBool hasData);
kStatus RoMeshMsg_SetOffset(RoMeshMsg msg, kPoint3d64f offset);
kStatus RoMeshMsg_SetRange(RoMeshMsg msg, kPoint3d64f range);
kStatus RoMeshMsg_SetTransform(RoMeshMsg msg, Ro3dTransform64f transform);

/* The channel of the id (system 0-5, user 6 to 5 + user count), or null. */
RoMeshMsgChannel* RoMeshMsg_GetChannel(RoMeshMsg msg, RoMeshMsgChannelId id);

/* Channel accessors; for an id without a channel: type 0, state -1, flag 0xFFFFFFFF, counts 0, null
   item type and data, setters of state and flag kERROR_PARAMETER, of the used count kERROR. */
RoMeshMsgChannelType RoMeshMsg_ChannelType(RoMeshMsg msg, RoMeshMsgChannelId id);
RoMeshMsgChannelState RoMeshMsg_ChannelState(RoMeshMsg msg, RoMeshMsgChannelId id);
kStatus RoMeshMsg_SetChannelState(RoMeshMsg msg, RoMeshMsgChannelId id, RoMeshMsgChannelState state);
k32u RoMeshMsg_ChannelFlag(RoMeshMsg msg, RoMeshMsgChannelId id);
kStatus RoMeshMsg_SetChannelFlag(RoMeshMsg msg, RoMeshMsgChannelId id, k32u flag);
kSize RoMeshMsg_AllocatedChannelDataCount(RoMeshMsg msg, RoMeshMsgChannelId id);
kSize RoMeshMsg_UsedChannelDataCount(RoMeshMsg msg, RoMeshMsgChannelId id);
kStatus RoMeshMsg_SetUsedChannelDataCount(RoMeshMsg msg, RoMeshMsgChannelId id, kSize count);
kType RoMeshMsg_ChannelDataType(RoMeshMsg msg, RoMeshMsgChannelId id);
kArray1 RoMeshMsg_ChannelData(RoMeshMsg msg, RoMeshMsgChannelId id);

/* Adds a user channel of the type; kERROR_FULL when five exist. */
kStatus RoMeshMsg_AddUserChannel(RoMeshMsg msg, RoMeshMsgChannelId* id, RoMeshMsgChannelType type);
/* Gives a channel whose state is 0 a zeroed buffer of `size` items of `type`. kERROR_PARAMETER for an id
   beyond the channels, a size of 0, a size other than the base channel's (facet normals: facets; vertex
   attributes: vertices) or a system channel's wrong item type; kERROR for a negative id;
   kERROR_ALREADY_EXISTS for a channel whose state is not 0. */
kStatus RoMeshMsg_AllocateChannelData(RoMeshMsg msg, RoMeshMsgChannelId id, kType type, kSize size, kAlloc allocator);

kEndHeader()

#endif
