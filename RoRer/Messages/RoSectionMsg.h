/*
 * RoSectionMsg (message id 20, type RO_DATA_MESSAGE_TYPE_SECTION): the heights of a frame's surface cut
 * along one configured section, count rows of width signed 16-bit heights (-32768 marks a missing point),
 * with the section's id and pose as the sensor sends them. A section message belongs to the section step
 * from its initialisation: stream step RO_DATA_STEP_SECTION (4), step id 0, kept unless the block carries
 * its second layer (the id read does not change the step id).
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 53 bytes written
 *   layer 1: count (u32), width (u32), x/z resolution (u32 each), x/z offset (s32 each), source (u8),
 *            id (u32), exposure (u32), then the pose as angle, x, y (s32 each)
 *   layer 2: stream step, stream step id (s32 each)
 * then count x width heights (s16), row 0 first. No arrayed fields: they stay -1.
 */
#ifndef RO_RER_MESSAGES_RO_SECTION_MSG_H
#define RO_RER_MESSAGES_RO_SECTION_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoSectionMsg;

typedef struct RoSectionMsgClass
{
    RoDataMsgClass base;
    k32u id;
    RoDataSource source; /* 0 to 255 when read */
    k32u xResolution;
    k32u zResolution;
    k32s xOffset;
    k32s zOffset;
    k32s xPose;
    k32s yPose;
    k32s anglePose;
    kArray2 content; /* kArray2 of k16s, count x width, owned; null until allocated or read */
    k32u exposure;
} RoSectionMsgClass;

RO_DECLARE_CLASS(RoSectionMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoSectionMsg)
RO_DATA_MSG_DECLARE_BODY(RoSectionMsg, V20)

/* Replaces the content by count x width zeroed heights. */
kStatus RoSectionMsg_Allocate(RoSectionMsg msg, kSize count, kSize width);
/* The block (layer 1 inline), and its second layer alone, read only while the block holds unread bytes. */
kStatus RoSectionMsg_ReadV20Attr(RoSectionMsg msg, kSerializer serializer, k32u* count, k32u* width);
kStatus RoSectionMsg_ReadV20AttrProtoVer2(RoSectionMsg msg, kSerializer serializer);

/* Rows and points per row; a message without content is reported (cast-failure handler) and answers 0. */
kSize RoSectionMsg_Count(RoSectionMsg msg);
kSize RoSectionMsg_Width(RoSectionMsg msg);
/* The first height of the row; a row at or past the count is reported (assertion hook) and gives null. */
k16s* RoSectionMsg_At(RoSectionMsg msg, kSize index);

RO_MSG_GETTER(RoSectionMsg, Id, k32u, id)
RO_MSG_GETTER(RoSectionMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoSectionMsg, XResolution, k32u, xResolution)
RO_MSG_GETTER(RoSectionMsg, ZResolution, k32u, zResolution)
RO_MSG_GETTER(RoSectionMsg, XOffset, k32s, xOffset)
RO_MSG_GETTER(RoSectionMsg, ZOffset, k32s, zOffset)
RO_MSG_GETTER(RoSectionMsg, XPose, k32s, xPose)
RO_MSG_GETTER(RoSectionMsg, YPose, k32s, yPose)
RO_MSG_GETTER(RoSectionMsg, AnglePose, k32s, anglePose)
RO_MSG_GETTER(RoSectionMsg, Exposure, k32u, exposure)

kEndHeader()

#endif
