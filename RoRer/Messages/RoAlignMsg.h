/*
 * RoAlignMsg (message id 11, type RO_DATA_MESSAGE_TYPE_ALIGNMENT): the outcome of an alignment the sensor
 * ran: the operation's id (the one the starting command answered; no accessor) and the alignment status,
 * carried unchanged whether or not the enumeration names it.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 8 bytes written: operation
 * id (u32), status (s32); bytes beyond them are skipped.
 */
#ifndef RO_RER_MESSAGES_RO_ALIGN_MSG_H
#define RO_RER_MESSAGES_RO_ALIGN_MSG_H

#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoAlignMsg;

typedef struct RoAlignMsgClass
{
    RoDataMsgClass base;
    k32u opId;                /* 0 after initialisation */
    RoAlignmentStatus status; /* RO_ALIGNMENT_STATUS_OK after initialisation */
} RoAlignMsgClass;

RO_DECLARE_CLASS(RoAlignMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoAlignMsg)
RO_DATA_MSG_DECLARE_BODY(RoAlignMsg, V11)

/* The block: operation id and status stored. */
kStatus RoAlignMsg_ReadV11Attr(RoAlignMsg msg, kSerializer serializer);

RO_MSG_GETTER(RoAlignMsg, Status, RoAlignmentStatus, status)

kEndHeader()

#endif
