/*
 * RoProfileIntensityMsg (message id 7, type RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY, 6): the intensities
 * that belong to count profiles of width points, unsigned 8-bit each. Resolutions are millionths and
 * offsets thousandths of the length unit.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 40 bytes written
 *   layer 1: count (u32), width (u32), x resolution (u32), x offset (s32), source (u8), exposure (u32),
 *            camera index (u8), 2 reserved bytes (written 0, ignored)
 *   layer 2: stream step, stream step id (s32 each)
 *   layer 3: arrayed count, arrayed index (s32 each)
 * then count x width intensities (u8), profile 0 first. Layers 2 and 3 are read only while the block
 * holds unread bytes. The stream step is read through RoDataMsg_StreamStep.
 */
#ifndef RO_RER_MESSAGES_RO_PROFILE_INTENSITY_MSG_H
#define RO_RER_MESSAGES_RO_PROFILE_INTENSITY_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoProfileIntensityMsg;

typedef struct RoProfileIntensityMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    k32u xResolution;
    k32s xOffset;
    kArray2 content; /* kArray2 of k8u, count x width, owned; null until allocated or read */
    k32u exposure;
    k8u cameraIndex;
} RoProfileIntensityMsgClass;

RO_DECLARE_CLASS(RoProfileIntensityMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoProfileIntensityMsg)
RO_DATA_MSG_DECLARE_BODY(RoProfileIntensityMsg, V7)

/* Replaces the content by count x width zeroed intensities. */
kStatus RoProfileIntensityMsg_Allocate(RoProfileIntensityMsg msg, kSize count, kSize width);
/* The block (layer 1 inline), and its later layers one by one, each only while the block holds unread
   bytes. */
kStatus RoProfileIntensityMsg_ReadV7Attr(RoProfileIntensityMsg msg, kSerializer serializer, k32u* count,
                                         k32u* width);
kStatus RoProfileIntensityMsg_ReadV7AttrProtoVer2(RoProfileIntensityMsg msg, kSerializer serializer);
kStatus RoProfileIntensityMsg_ReadV7AttrProtoVer3(RoProfileIntensityMsg msg, kSerializer serializer);

/* Profiles and points per profile; a message without content is reported (cast-failure handler) and
   answers 0. */
kSize RoProfileIntensityMsg_Count(RoProfileIntensityMsg msg);
kSize RoProfileIntensityMsg_Width(RoProfileIntensityMsg msg);
/* The first intensity of the profile; an index at or past the count is reported (assertion hook) and
   gives null. */
k8u* RoProfileIntensityMsg_At(RoProfileIntensityMsg msg, kSize index);

RO_MSG_GETTER(RoProfileIntensityMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoProfileIntensityMsg, XResolution, k32u, xResolution)
RO_MSG_GETTER(RoProfileIntensityMsg, XOffset, k32s, xOffset)
RO_MSG_GETTER(RoProfileIntensityMsg, Exposure, k32u, exposure)
RO_MSG_GETTER(RoProfileIntensityMsg, CameraIndex, k8u, cameraIndex)

kEndHeader()

#endif
