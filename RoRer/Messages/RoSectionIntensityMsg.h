/*
 * RoSectionIntensityMsg (message id 21, type RO_DATA_MESSAGE_TYPE_SECTION_INTENSITY): the intensities
 * along one configured section of a frame, count rows of width unsigned 8-bit values, with the section's
 * id and pose. Like RoSectionMsg it starts with stream step RO_DATA_STEP_SECTION (4) and step id 0.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 45 bytes written
 *   layer 1: count (u32), width (u32), x resolution (u32), x offset (s32), source (u8), id (u32),
 *            exposure (u32), then the pose as angle, x, y (s32 each)
 *   layer 2: stream step, stream step id (s32 each)
 * then count x width intensities (u8), row 0 first. No arrayed fields: they stay -1.
 */
#ifndef RO_RER_MESSAGES_RO_SECTION_INTENSITY_MSG_H
#define RO_RER_MESSAGES_RO_SECTION_INTENSITY_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoSectionIntensityMsg;

typedef struct RoSectionIntensityMsgClass
{
    RoDataMsgClass base;
    k32u id;
    RoDataSource source; /* 0 to 255 when read */
    k32u xResolution;
    k32s xOffset;
    k32s xPose;
    k32s yPose;
    k32s anglePose;
    kArray2 content; /* kArray2 of k8u, count x width, owned; null until allocated or read */
    k32u exposure;
} RoSectionIntensityMsgClass;

RO_DECLARE_CLASS(RoSectionIntensityMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoSectionIntensityMsg)
RO_DATA_MSG_DECLARE_BODY(RoSectionIntensityMsg, V21)

/* Replaces the content by count x width zeroed intensities. */
kStatus RoSectionIntensityMsg_Allocate(RoSectionIntensityMsg msg, kSize count, kSize width);
/* The block (layer 1 inline), and its second layer alone, read only while the block holds unread bytes. */
kStatus RoSectionIntensityMsg_ReadV21Attr(RoSectionIntensityMsg msg, kSerializer serializer, k32u* count,
                                          k32u* width);
kStatus RoSectionIntensityMsg_ReadV21AttrProtoVer2(RoSectionIntensityMsg msg, kSerializer serializer);

/* Rows and points per row; a message without content is reported (cast-failure handler) and answers 0. */
kSize RoSectionIntensityMsg_Count(RoSectionIntensityMsg msg);
kSize RoSectionIntensityMsg_Width(RoSectionIntensityMsg msg);
/* The first intensity of the row; a row at or past the count is reported (assertion hook) and gives
   null. */
k8u* RoSectionIntensityMsg_At(RoSectionIntensityMsg msg, kSize index);

RO_MSG_GETTER(RoSectionIntensityMsg, Id, k32u, id)
RO_MSG_GETTER(RoSectionIntensityMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoSectionIntensityMsg, XResolution, k32u, xResolution)
RO_MSG_GETTER(RoSectionIntensityMsg, XOffset, k32s, xOffset)
RO_MSG_GETTER(RoSectionIntensityMsg, XPose, k32s, xPose)
RO_MSG_GETTER(RoSectionIntensityMsg, YPose, k32s, yPose)
RO_MSG_GETTER(RoSectionIntensityMsg, AnglePose, k32s, anglePose)
RO_MSG_GETTER(RoSectionIntensityMsg, Exposure, k32u, exposure)

kEndHeader()

#endif
