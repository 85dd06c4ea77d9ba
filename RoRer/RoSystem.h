/*
 * RoSystem: a sensor system. So far what its sensors need of it: the state lock, one re-entrant lock
 * that the system and every sensor it creates share to guard the sensors' state flags, histories and
 * cached identity; and the queues into which the sensors' receiver threads pass data and health sets.
 *
 * A set in a queue belongs to the queue; whoever takes it out owns it and destroys it. A queue refuses
 * a set beyond its byte limit (each set counted by its size with its messages); the sensor then drops
 * the set: it is disposed and counted here, and the first drop of each kind is logged.
 */
#ifndef RO_RER_RO_SYSTEM_H
#define RO_RER_RO_SYSTEM_H

#include <Basis/Threads/kLock.h>
#include <Basis/Threads/kMsgQueue.h>
#include <RoRer/Messages/RoDataSet.h>
#include <RoRer/RoClass.h>

kBeginHeader()

typedef kObject RoSystem;

/* The handler of data or health sets, of a system or of one sensor (the sender): it owns the set. */
typedef kStatus (*RoDataFx)(kPointer receiver, kObject sender, RoDataSet set);

typedef struct RoSystemClass
{
    kObjectClass base;
    kLock stateLock;
    kMsgQueue dataQueue;        /* of RoDataSet */
    kMsgQueue healthQueue;      /* of RoDataSet */
    k64u droppedDataCount;      /* sets the data queue refused; atomic */
    k64u droppedHealthCount;    /* sets the health queue refused; atomic */
} RoSystemClass;

RO_DECLARE_CLASS(RoSystem, kObject)

/* Byte limits of the queues at construction. */
#define RO_SYSTEM_DATA_CAPACITY ((kSize)0x80000000u)
#define RO_SYSTEM_HEALTH_CAPACITY ((kSize)1000000)

/* A null allocator means the application's. On failure the handle is left null. */
kStatus RoSystem_Construct(RoSystem* system, kAlloc allocator);
kStatus RoSystem_Init(RoSystem system, kType type, kAlloc alloc);
/* Disposes the queues with the sets they hold and destroys the state lock last; every sensor of the
   system must be destroyed before. */
kStatus RoSystem_VRelease(RoSystem system);

/* Enter and leave the state lock; a thread that holds it may enter again (and leaves as often). */
kStatus RoSystem_LockState(RoSystem system);
kStatus RoSystem_UnlockState(RoSystem system);

/* Appends a sensor's set to the data or health queue; the append's status (kERROR_FULL at the limit,
   the set then still the caller's). Called on the sensors' receiver threads. */
kStatus RoSystem_OnData(RoSystem system, kObject sensor, RoDataSet data);
kStatus RoSystem_OnHealth(RoSystem system, kObject sensor, RoDataSet health);
/* Takes the oldest queued set, waiting up to timeout µs (kERROR_TIMEOUT when none came; the handle is
   then null). The caller owns the set. */
kStatus RoSystem_ReceiveData(RoSystem system, RoDataSet* data, k64u timeout);
kStatus RoSystem_ReceiveHealth(RoSystem system, RoDataSet* health, k64u timeout);

/* A set its queue refused with `refusal`: disposed and counted; the first of each kind is logged. */
kStatus RoSystem_DropData(RoSystem system, RoDataSet data, kStatus refusal);
kStatus RoSystem_DropHealth(RoSystem system, RoDataSet health, kStatus refusal);
k64u RoSystem_DroppedDataCount(RoSystem system);
k64u RoSystem_DroppedHealthCount(RoSystem system);

kEndHeader()

#endif
