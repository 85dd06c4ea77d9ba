/*
 * RoNullMsg (message id 30, type id 30): an output that produced no data: its error status and the
 * message's arrayed count and index.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 12 bytes written: error
 * status (s32), arrayed count (s32), arrayed index (s32); bytes beyond them are skipped.
 */
#ifndef RO_RER_MESSAGES_RO_NULL_MSG_H
#define RO_RER_MESSAGES_RO_NULL_MSG_H

#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoNullMsg;

typedef struct RoNullMsgClass
{
    RoDataMsgClass base;
    k32s errorStatus; /* 0 after initialisation */
} RoNullMsgClass;

/* The type id of the null message; RoDataMessageType names no enumerator for it. */
#define RO_NULL_MSG_TYPE_ID ((RoDataMessageType)30)

RO_DECLARE_CLASS(RoNullMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoNullMsg)
RO_DATA_MSG_DECLARE_BODY(RoNullMsg, )

/* The block: error status, arrayed count and index stored. */
kStatus RoNullMsg_ReadAttr(RoNullMsg msg, kSerializer serializer);

/* The error status; the handle's type is verified. */
kStatus RoNullMsg_Status(RoNullMsg msg);

kEndHeader()

#endif
