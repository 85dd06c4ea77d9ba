/*
 * RoBoundingBoxMatchMsg (message id 17, type RO_DATA_MESSAGE_TYPE_BOUNDING_BOX_MATCH): the result of the
 * sensor's bounding-box part matching: the overall decision (held signed, handed out as the same byte
 * unsigned), the part's x and y offset and its angle about z, and the box's length and width with their
 * decisions.
 *
 * Body (23 bytes, little-endian, no attribute block): decision (8-bit), x offset, y offset, z angle (s32
 * thousandths each), width value (s32 thousandths), width decision (u8), length value (s32 thousandths),
 * length decision (u8): the width pair travels before the length pair. Thousandths are truncated toward
 * zero when written; values beyond the s32 range are written as its nearer end, NaN as -2147483648.
 */
#ifndef RO_RER_MESSAGES_RO_BOUNDING_BOX_MATCH_MSG_H
#define RO_RER_MESSAGES_RO_BOUNDING_BOX_MATCH_MSG_H

#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoBoundingBoxMatchMsg;

typedef struct RoBoundingBoxMatchMsgClass
{
    RoDataMsgClass base;
    k8s decision;
    k64f xOffset;
    k64f yOffset;
    k64f zAngle;
    k64f lengthValue;
    k8u lengthDecision;
    k64f widthValue;
    k8u widthDecision;
} RoBoundingBoxMatchMsgClass;

RO_DECLARE_CLASS(RoBoundingBoxMatchMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoBoundingBoxMatchMsg)
RO_DATA_MSG_DECLARE_BODY(RoBoundingBoxMatchMsg, V17)

RO_MSG_GETTER(RoBoundingBoxMatchMsg, Decision, k8u, decision)
RO_MSG_GETTER(RoBoundingBoxMatchMsg, XOffset, k64f, xOffset)
RO_MSG_GETTER(RoBoundingBoxMatchMsg, YOffset, k64f, yOffset)
RO_MSG_GETTER(RoBoundingBoxMatchMsg, ZAngle, k64f, zAngle)
RO_MSG_GETTER(RoBoundingBoxMatchMsg, LengthValue, k64f, lengthValue)
RO_MSG_GETTER(RoBoundingBoxMatchMsg, LengthDecision, k8u, lengthDecision)
RO_MSG_GETTER(RoBoundingBoxMatchMsg, WidthValue, k64f, widthValue)
RO_MSG_GETTER(RoBoundingBoxMatchMsg, WidthDecision, k8u, widthDecision)

kEndHeader()

#endif
