/*
 * RoDataSet: the messages that a sensor sends together, the messages of one frame on the data stream
 * or those of one report on the health stream, in the order they were added.
 *
 * A set owns its messages, and whoever receives a set owns the set: destroying it destroys every
 * message in it. A message taken with RoDataSet_At is borrowed and lives as long as its set.
 */
#ifndef RO_RER_MESSAGES_RO_DATA_SET_H
#define RO_RER_MESSAGES_RO_DATA_SET_H

#include <Basis/Data/kArrayList.h>
#include <Basis/Io/kSerializer.h>
#include <RoRer/RoClass.h>

kBeginHeader()

typedef kObject RoDataSet;

typedef struct RoDataSetClass
{
    kObjectClass base;
    k32u senderId;      /* device id of the sensor that sent the set; 0 until its handler sets it */
    kArrayList content; /* kArrayList of kObject: the messages; null until the first is added */
} RoDataSetClass;

RO_DECLARE_CLASS(RoDataSet, kObject)

/* An empty set; a null allocator means the application's. On failure the handle is left null. */
kStatus RoDataSet_Construct(RoDataSet* set, kAlloc allocator);
/* Writes the object header; senderId 0, no list. */
kStatus RoDataSet_Init(RoDataSet set, kType type, kAlloc alloc);
/* Appends a message; the set owns it from then on. On failure the caller keeps it. */
kStatus RoDataSet_Add(RoDataSet set, kObject item);
/* Disposes the messages the set holds and gives it an empty list of that capacity. */
kStatus RoDataSet_Allocate(RoDataSet set, kSize minimumCapacity);
k32u RoDataSet_SenderId(RoDataSet set);
/* The number of messages (0 before the first is added). */
kSize RoDataSet_Count(RoDataSet set);
/* The message at index; an index at or past the count is reported through the assertion hook and
   gives null. */
kObject RoDataSet_At(RoDataSet set, kSize index);

/* Same sender id and a clone of every message. */
kStatus RoDataSet_VInitClone(RoDataSet set, RoDataSet source, kAlloc alloc);
/* Disposes the list and its messages, then releases the object header. */
kStatus RoDataSet_VRelease(RoDataSet set);
/* The record's size plus that of the list and its messages. */
kSize RoDataSet_VSize(RoDataSet set);

/* The set in the platform's object format: a header (u16 size not counting itself, then senderId as
   u32), then the message list as one object. The reader skips header bytes it does not know. */
kStatus RoDataSet_WriteDat6V0(RoDataSet set, kSerializer serializer);
kStatus RoDataSet_ReadDat6V0(RoDataSet set, kSerializer serializer, kAlloc alloc);
kStatus RoDataSet_ReadDat6V0Header(RoDataSet set, kSerializer serializer, k32u* senderId);

kEndHeader()

#endif
