/*
 * RoEdgeMatchMsg (message id 16, type RO_DATA_MESSAGE_TYPE_EDGE_MATCH): the result of the sensor's edge
 * part matching: the overall decision, the part's x and y offset and its angle about z, and the match
 * quality with its decision.
 *
 * Body (20 bytes, little-endian, no attribute block): decision (u8), x offset, y offset, z angle, quality
 * (s32 thousandths each, truncated toward zero when written), quality decision (u8), 2 reserved bytes
 * (written 0, ignored). Values whose thousandfold leaves the s32 range are written as its nearer end,
 * NaN as -2147483648.
 */
#ifndef RO_RER_MESSAGES_RO_EDGE_MATCH_MSG_H
#define RO_RER_MESSAGES_RO_EDGE_MATCH_MSG_H

#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoEdgeMatchMsg;

typedef struct RoEdgeMatchMsgClass
{
    RoDataMsgClass base;
    k8u decision;
    k64f xOffset;
    k64f yOffset;
    k64f zAngle;
    k64f qualityValue;
    k8u qualityDecision;
} RoEdgeMatchMsgClass;

RO_DECLARE_CLASS(RoEdgeMatchMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoEdgeMatchMsg)
RO_DATA_MSG_DECLARE_BODY(RoEdgeMatchMsg, V16)

RO_MSG_GETTER(RoEdgeMatchMsg, Decision, k8u, decision)
RO_MSG_GETTER(RoEdgeMatchMsg, XOffset, k64f, xOffset)
RO_MSG_GETTER(RoEdgeMatchMsg, YOffset, k64f, yOffset)
RO_MSG_GETTER(RoEdgeMatchMsg, ZAngle, k64f, zAngle)
RO_MSG_GETTER(RoEdgeMatchMsg, QualityValue, k64f, qualityValue)
RO_MSG_GETTER(RoEdgeMatchMsg, QualityDecision, k8u, qualityDecision)

kEndHeader()

#endif
