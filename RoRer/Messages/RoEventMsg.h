/*
 * RoEventMsg (message id 22, type RO_DATA_MESSAGE_TYPE_EVENT): an event of the sensor happened; the one
 * event type is the end of an exposure.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 8 bytes written: event type
 * (s32), reserved (u32, written 0, skipped when read); bytes beyond them are skipped.
 */
#ifndef RO_RER_MESSAGES_RO_EVENT_MSG_H
#define RO_RER_MESSAGES_RO_EVENT_MSG_H

#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoEventMsg;

typedef struct RoEventMsgClass
{
    RoDataMsgClass base;
    RoEventType type; /* RO_EVENT_TYPE_EXPOSURE_END after initialisation */
} RoEventMsgClass;

RO_DECLARE_CLASS(RoEventMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoEventMsg)
RO_DATA_MSG_DECLARE_BODY(RoEventMsg, V22)

/* The block: the event type stored. */
kStatus RoEventMsg_ReadV22Attr(RoEventMsg msg, kSerializer serializer);

RO_MSG_GETTER(RoEventMsg, Type, RoEventType, type)

kEndHeader()

#endif
