/*
 * RoUniformProfileMsg (message id 6, type RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE, 7): count profiles
 * resampled to a uniform x spacing, width signed 16-bit heights each; -32768 marks a missing point.
 * Resolutions are millionths and offsets thousandths of the length unit.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 48 bytes written
 *   layer 1: count (u32), width (u32), x/z resolution (u32 each), x/z offset (s32 each), source (u8),
 *            exposure (u32), 3 reserved bytes (written 0, ignored)
 *   layer 2: stream step, stream step id (s32 each)
 *   layer 3: arrayed count, arrayed index (s32 each)
 * then count x width heights (s16), profile 0 first. Layers 2 and 3 are read only while the block
 * holds unread bytes.
 */
#ifndef RO_RER_MESSAGES_RO_UNIFORM_PROFILE_MSG_H
#define RO_RER_MESSAGES_RO_UNIFORM_PROFILE_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoUniformProfileMsg;

typedef struct RoUniformProfileMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    k32u xResolution;
    k32u zResolution;
    k32s xOffset;
    k32s zOffset;
    kArray2 content; /* kArray2 of k16s, count x width, owned; null until allocated or read */
    k32u exposure;
} RoUniformProfileMsgClass;

RO_DECLARE_CLASS(RoUniformProfileMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoUniformProfileMsg)
RO_DATA_MSG_DECLARE_BODY(RoUniformProfileMsg, V6)

/* Replaces the content by count x width zeroed heights. */
kStatus RoUniformProfileMsg_Allocate(RoUniformProfileMsg msg, kSize count, kSize width);
/* The block, and its layers one by one (layers 2 and 3 only while the block holds unread bytes). */
kStatus RoUniformProfileMsg_ReadV6Attr(RoUniformProfileMsg msg, kSerializer serializer, k32u* count, k32u* width);
kStatus RoUniformProfileMsg_ReadV6AttrProtoVer1(RoUniformProfileMsg msg, kSerializer serializer, k32u* count,
                                                k32u* width);
kStatus RoUniformProfileMsg_ReadV6AttrProtoVer2(RoUniformProfileMsg msg, kSerializer serializer);
kStatus RoUniformProfileMsg_ReadV6AttrProtoVer3(RoUniformProfileMsg msg, kSerializer serializer);

/* Profiles and points per profile; a message without content is reported (cast-failure handler) and
   answers 0. */
kSize RoUniformProfileMsg_Count(RoUniformProfileMsg msg);
kSize RoUniformProfileMsg_Width(RoUniformProfileMsg msg);
/* The first height of the profile; an index at or past the count is reported (assertion hook) and gives
   null. */
k16s* RoUniformProfileMsg_At(RoUniformProfileMsg msg, kSize index);

RO_MSG_GETTER(RoUniformProfileMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoUniformProfileMsg, XResolution, k32u, xResolution)
RO_MSG_GETTER(RoUniformProfileMsg, ZResolution, k32u, zResolution)
RO_MSG_GETTER(RoUniformProfileMsg, XOffset, k32s, xOffset)
RO_MSG_GETTER(RoUniformProfileMsg, ZOffset, k32s, zOffset)
RO_MSG_GETTER(RoUniformProfileMsg, Exposure, k32u, exposure)
RO_MSG_STREAM_STEP_GETTERS(RoUniformProfileMsg)

kEndHeader()

#endif
