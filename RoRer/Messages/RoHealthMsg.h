/*
 * RoHealthMsg (message id 0): a sensor's health indicators, (id, instance, value) triples in stream
 * order, and the data source that sent them. Unlike the data messages it derives from kObject: it has
 * no message type and no stream fields.
 *
 * Body, little-endian: count (u32), source (u8), three reserved bytes (written 0, ignored), then count
 * indicators of 16 bytes: id (u32), instance (u32), value (s64).
 */
#ifndef RO_RER_MESSAGES_RO_HEALTH_MSG_H
#define RO_RER_MESSAGES_RO_HEALTH_MSG_H

#include <Basis/Data/kArray1.h>
#include <Basis/Io/kSerializer.h>
#include <RoRer/Messages/RoMsgDef.h>
#include <RoRer/RoClass.h>

kBeginHeader()

typedef kObject RoHealthMsg;

typedef struct RoHealthMsgClass
{
    kObjectClass base;
    RoDataSource source;
    kArray1 indicators; /* kArray1 of RoIndicator, owned; null until allocated or read */
} RoHealthMsgClass;

RO_DECLARE_CLASS(RoHealthMsg, kObject)

kStatus RoHealthMsg_Construct(RoHealthMsg* msg, kAlloc allocator);
/* Writes the object header; source 0, no indicators. */
kStatus RoHealthMsg_Init(RoHealthMsg msg, kType type, kAlloc alloc);
kStatus RoHealthMsg_VInitClone(RoHealthMsg msg, RoHealthMsg source, kAlloc alloc);
/* Replaces the indicators by count zeroed indicators. */
kStatus RoHealthMsg_Allocate(RoHealthMsg msg, kSize count);
kStatus RoHealthMsg_VRelease(RoHealthMsg msg);
kSize RoHealthMsg_VSize(RoHealthMsg msg);

kStatus RoHealthMsg_WriteV0(RoHealthMsg msg, kSerializer serializer);
kStatus RoHealthMsg_ReadV0(RoHealthMsg msg, kSerializer serializer, kAlloc alloc);

RoDataSource RoHealthMsg_Source(RoHealthMsg msg);
/* The number of indicators (0 while none were allocated or read). */
kSize RoHealthMsg_Count(RoHealthMsg msg);
/* The indicator at index; an index at or past the count is reported through the assertion hook and
   gives null. */
RoIndicator* RoHealthMsg_At(RoHealthMsg msg, kSize index);
/* The first indicator, in index order, with that id and instance; null when there is none. */
RoIndicator* RoHealthMsg_Find(RoHealthMsg msg, k32u id, k32u instance);

kEndHeader()

#endif
