/*
 * RoExposureCalMsg (message id 12, type RO_DATA_MESSAGE_TYPE_EXPOSURE_CAL): the outcome of an exposure
 * auto-set the sensor ran: the operation's id (no accessor), a status and the exposure found.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 8 bytes written: operation
 * id (u32), status (s32); bytes beyond them are skipped; then, after the block, the exposure in
 * thousandths (u32; 0xFFFFFFFF: none).
 */
#ifndef RO_RER_MESSAGES_RO_EXPOSURE_CAL_MSG_H
#define RO_RER_MESSAGES_RO_EXPOSURE_CAL_MSG_H

#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoExposureCalMsg;

typedef struct RoExposureCalMsgClass
{
    RoDataMsgClass base;
    k32u opId;      /* 0 after initialisation */
    kStatus status; /* 1 after initialisation */
    k32u exposure;  /* 0xFFFFFFFF (none) after initialisation */
} RoExposureCalMsgClass;

RO_DECLARE_CLASS(RoExposureCalMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoExposureCalMsg)
RO_DATA_MSG_DECLARE_BODY(RoExposureCalMsg, V12)

/* The block: operation id and status stored. */
kStatus RoExposureCalMsg_ReadV12Attr(RoExposureCalMsg msg, kSerializer serializer);

RO_MSG_GETTER(RoExposureCalMsg, Status, kStatus, status)
/* The exposure divided by 1000.0; the lowest finite double (the negative of DBL_MAX) for none. */
k64f RoExposureCalMsg_Exposure(RoExposureCalMsg msg);

kEndHeader()

#endif
