/*
 * RoRangeIntensityMsg (message id 4, type RO_DATA_MESSAGE_TYPE_RANGE_INTENSITY): the intensities that
 * belong to the range values of a frame, unsigned 8-bit each.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 28 bytes written
 *   layer 1: count (u32), source (u8), exposure (u32), 3 reserved bytes (written 0, ignored)
 *   layer 2: stream step, stream step id (s32 each)
 *   layer 3: arrayed count, arrayed index (s32 each)
 * then count intensities (u8). Layers 2 and 3 are read only while the block holds unread bytes.
 */
#ifndef RO_RER_MESSAGES_RO_RANGE_INTENSITY_MSG_H
#define RO_RER_MESSAGES_RO_RANGE_INTENSITY_MSG_H

#include <Basis/Data/kArray1.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoRangeIntensityMsg;

typedef struct RoRangeIntensityMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    kArray1 content;     /* kArray1 of k8u, owned; null until allocated or read */
    k32u exposure;
} RoRangeIntensityMsgClass;

RO_DECLARE_CLASS(RoRangeIntensityMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoRangeIntensityMsg)
RO_DATA_MSG_DECLARE_BODY(RoRangeIntensityMsg, V4)

/* Replaces the intensities by count zeroed intensities. */
kStatus RoRangeIntensityMsg_Allocate(RoRangeIntensityMsg msg, kSize count);
/* The block: the count handed out, the other fields stored (the source once every layer is read); its
   later layers one by one, each only while the block holds unread bytes. */
kStatus RoRangeIntensityMsg_ReadV4Attr(RoRangeIntensityMsg msg, kSerializer serializer, k32u* count);
kStatus RoRangeIntensityMsg_ReadV4AttrProtoVer2(RoRangeIntensityMsg msg, kSerializer serializer);
kStatus RoRangeIntensityMsg_ReadV4AttrProtoVer3(RoRangeIntensityMsg msg, kSerializer serializer);

/* The number of intensities; a message without them is reported (cast-failure handler) and answers 0. */
kSize RoRangeIntensityMsg_Count(RoRangeIntensityMsg msg);
/* The intensity at index; an index at or past the count is reported (assertion hook) and gives null. */
k8u* RoRangeIntensityMsg_At(RoRangeIntensityMsg msg, kSize index);

RO_MSG_GETTER(RoRangeIntensityMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoRangeIntensityMsg, Exposure, k32u, exposure)

kEndHeader()

#endif
