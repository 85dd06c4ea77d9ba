/*
 * RoEllipseMatchMsg (message id 18, type RO_DATA_MESSAGE_TYPE_ELLIPSE_MATCH): the result of the sensor's
 * ellipse part matching: the overall decision (held signed, handed out as the same byte unsigned), the
 * part's x and y offset and its angle about z, and the ellipse's major and minor axes with their
 * decisions.
 *
 * Body (23 bytes, little-endian, no attribute block): decision (8-bit), x offset, y offset, z angle (s32
 * thousandths each), minor value (s32 thousandths), minor decision (u8), major value (s32 thousandths),
 * major decision (u8): the minor pair travels before the major pair. Thousandths are truncated toward
 * zero when written; values beyond the s32 range are written as its nearer end, NaN as -2147483648.
 */
#ifndef RO_RER_MESSAGES_RO_ELLIPSE_MATCH_MSG_H
#define RO_RER_MESSAGES_RO_ELLIPSE_MATCH_MSG_H

#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoEllipseMatchMsg;

typedef struct RoEllipseMatchMsgClass
{
    RoDataMsgClass base;
    k8s decision;
    k64f xOffset;
    k64f yOffset;
    k64f zAngle;
    k64f majorValue;
    k8u majorDecision;
    k64f minorValue;
    k8u minorDecision;
} RoEllipseMatchMsgClass;

RO_DECLARE_CLASS(RoEllipseMatchMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoEllipseMatchMsg)
RO_DATA_MSG_DECLARE_BODY(RoEllipseMatchMsg, V18)

RO_MSG_GETTER(RoEllipseMatchMsg, Decision, k8u, decision)
RO_MSG_GETTER(RoEllipseMatchMsg, XOffset, k64f, xOffset)
RO_MSG_GETTER(RoEllipseMatchMsg, YOffset, k64f, yOffset)
RO_MSG_GETTER(RoEllipseMatchMsg, ZAngle, k64f, zAngle)
RO_MSG_GETTER(RoEllipseMatchMsg, MajorValue, k64f, majorValue)
RO_MSG_GETTER(RoEllipseMatchMsg, MajorDecision, k8u, majorDecision)
RO_MSG_GETTER(RoEllipseMatchMsg, MinorValue, k64f, minorValue)
RO_MSG_GETTER(RoEllipseMatchMsg, MinorDecision, k8u, minorDecision)

kEndHeader()

#endif
