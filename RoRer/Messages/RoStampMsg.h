/*
 * RoStampMsg (message id 1, type RO_DATA_MESSAGE_TYPE_STAMP): the stamps of a frame (frame index, time
 * stamp, encoder positions, status) and the data source that produced them.
 *
 * Body, little-endian: count (u32), stamp size (u16; written as 64), source (u8), a reserved byte
 * (written 0, ignored), then count records of the stamp size: the nine RoStamp fields in order, the
 * PTP time only in records of 64 bytes or more; bytes beyond the known ones are skipped.
 */
#ifndef RO_RER_MESSAGES_RO_STAMP_MSG_H
#define RO_RER_MESSAGES_RO_STAMP_MSG_H

#include <Basis/Data/kArray1.h>
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoMsgDef.h>

kBeginHeader()

typedef kObject RoStampMsg;

typedef struct RoStampMsgClass
{
    RoDataMsgClass base;
    RoDataSource source;
    kArray1 stamps; /* kArray1 of RoStamp, owned; null until allocated or read */
} RoStampMsgClass;

RO_DECLARE_CLASS(RoStampMsg, RoDataMsg)

kStatus RoStampMsg_Construct(RoStampMsg* msg, kAlloc allocator);
/* Message type 0, source 0, no stamps. */
kStatus RoStampMsg_VInit(RoStampMsg msg, kType type, kAlloc alloc);
kStatus RoStampMsg_VInitClone(RoStampMsg msg, RoStampMsg source, kAlloc alloc);
/* Replaces the stamps by count zeroed stamps. */
kStatus RoStampMsg_Allocate(RoStampMsg msg, kSize count);
kStatus RoStampMsg_VRelease(RoStampMsg msg);
kSize RoStampMsg_VSize(RoStampMsg msg);

kStatus RoStampMsg_WriteV1(RoStampMsg msg, kSerializer serializer);
kStatus RoStampMsg_ReadV1(RoStampMsg msg, kSerializer serializer, kAlloc alloc);

RoDataSource RoStampMsg_Source(RoStampMsg msg);
/* The number of stamps (0 while none were allocated or read). */
kSize RoStampMsg_Count(RoStampMsg msg);
/* The stamp at index; an index at or past the count is reported through the assertion hook and gives
   null. */
RoStamp* RoStampMsg_At(RoStampMsg msg, kSize index);

kEndHeader()

#endif
