/*
 * RoProfilePointCloudMsg (message id 5, type RO_DATA_MESSAGE_TYPE_PROFILE): count profiles of width
 * points each, a point being x and z as signed 16-bit raw steps (kPoint16s: y holds z). Resolutions are
 * millionths and offsets thousandths of the length unit.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 48 bytes written
 *   layer 1: count (u32), width (u32), x/z resolution (u32 each), x/z offset (s32 each), source (u8),
 *            exposure (u32), camera index (u8), 2 reserved bytes (written 0, ignored)
 *   layer 2: stream step, stream step id (s32 each)
 *   layer 3: arrayed count, arrayed index (s32 each)
 * then count x width points (s16 x, s16 z), profile 0 first. Layers 2 and 3 are read only while the
 * block holds unread bytes. The stream step is read through RoDataMsg_StreamStep.
 */
#ifndef RO_RER_MESSAGES_RO_PROFILE_POINT_CLOUD_MSG_H
#define RO_RER_MESSAGES_RO_PROFILE_POINT_CLOUD_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoProfilePointCloudMsg;

typedef struct RoProfilePointCloudMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    k32u xResolution;
    k32u zResolution;
    k32s xOffset;
    k32s zOffset;
    kArray2 content; /* kArray2 of kPoint16s, count x width, owned; null until allocated or read */
    k32u exposure;
    k8u cameraIndex;
} RoProfilePointCloudMsgClass;

RO_DECLARE_CLASS(RoProfilePointCloudMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoProfilePointCloudMsg)
RO_DATA_MSG_DECLARE_BODY(RoProfilePointCloudMsg, V5)

/* Replaces the content by count x width zeroed points. */
kStatus RoProfilePointCloudMsg_Allocate(RoProfilePointCloudMsg msg, kSize count, kSize width);
/* The block (layer 1 inline), and its later layers one by one, each only while the block holds unread
   bytes. */
kStatus RoProfilePointCloudMsg_ReadV5Attr(RoProfilePointCloudMsg msg, kSerializer serializer, k32u* count,
                                          k32u* width);
kStatus RoProfilePointCloudMsg_ReadV5AttrProtoVer2(RoProfilePointCloudMsg msg, kSerializer serializer);
kStatus RoProfilePointCloudMsg_ReadV5AttrProtoVer3(RoProfilePointCloudMsg msg, kSerializer serializer);

/* Profiles and points per profile; a message without content is reported (cast-failure handler) and
   answers 0. */
kSize RoProfilePointCloudMsg_Count(RoProfilePointCloudMsg msg);
kSize RoProfilePointCloudMsg_Width(RoProfilePointCloudMsg msg);
/* The first point of the profile; an index at or past the count is reported (assertion hook) and gives
   null. */
kPoint16s* RoProfilePointCloudMsg_At(RoProfilePointCloudMsg msg, kSize index);

RO_MSG_GETTER(RoProfilePointCloudMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoProfilePointCloudMsg, XResolution, k32u, xResolution)
RO_MSG_GETTER(RoProfilePointCloudMsg, ZResolution, k32u, zResolution)
RO_MSG_GETTER(RoProfilePointCloudMsg, XOffset, k32s, xOffset)
RO_MSG_GETTER(RoProfilePointCloudMsg, ZOffset, k32s, zOffset)
RO_MSG_GETTER(RoProfilePointCloudMsg, Exposure, k32u, exposure)
RO_MSG_GETTER(RoProfilePointCloudMsg, CameraIndex, k8u, cameraIndex)

kEndHeader()

#endif
