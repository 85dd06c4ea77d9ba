/*
 * RoRangeMsg (message id 3, type RO_DATA_MESSAGE_TYPE_RANGE): the range values of a frame, signed 16-bit
 * each, with the Z scale and offset that turn them into positions, as the sensor sends them.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 36 bytes written
 *   layer 1: count (u32), z resolution (u32), z offset (s32), source (u8), exposure (u32), 3 reserved
 *            bytes (written 0, ignored)
 *   layer 2: stream step, stream step id (s32 each)
 *   layer 3: arrayed count, arrayed index (s32 each)
 * then count ranges (s16). Layers 2 and 3 are read only while the block holds unread bytes.
 */
#ifndef RO_RER_MESSAGES_RO_RANGE_MSG_H
#define RO_RER_MESSAGES_RO_RANGE_MSG_H

#include <Basis/Data/kArray1.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoRangeMsg;

typedef struct RoRangeMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    k32u zResolution;
    k32s zOffset;
    kArray1 content; /* kArray1 of k16s, owned; null until allocated or read */
    k32u exposure;
} RoRangeMsgClass;

RO_DECLARE_CLASS(RoRangeMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoRangeMsg)
RO_DATA_MSG_DECLARE_BODY(RoRangeMsg, V3)

/* Replaces the values by count zeroed values. */
kStatus RoRangeMsg_Allocate(RoRangeMsg msg, kSize count);
/* The block: the count handed out, the other fields stored (the source once every layer is read); its
   later layers one by one, each only while the block holds unread bytes. */
kStatus RoRangeMsg_ReadV3Attr(RoRangeMsg msg, kSerializer serializer, k32u* count);
kStatus RoRangeMsg_ReadV3AttrProtoVer2(RoRangeMsg msg, kSerializer serializer);
kStatus RoRangeMsg_ReadV3AttrProtoVer3(RoRangeMsg msg, kSerializer serializer);

/* The number of values; a message without values is reported (cast-failure handler) and answers 0. */
kSize RoRangeMsg_Count(RoRangeMsg msg);
/* The value at index; an index at or past the count is reported (assertion hook) and gives null. */
k16s* RoRangeMsg_At(RoRangeMsg msg, kSize index);

RO_MSG_GETTER(RoRangeMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoRangeMsg, ZResolution, k32u, zResolution)
RO_MSG_GETTER(RoRangeMsg, ZOffset, k32s, zOffset)
RO_MSG_GETTER(RoRangeMsg, Exposure, k32u, exposure)

kEndHeader()

#endif
