/*
 * RoSystem: a sensor system. So far the state lock, one re-entrant lock that the system and every sensor
 * it creates share to guard the sensors' state flags, histories and cached identity; and the delivery of
 * the sets its sensors receive: a data and a health queue, each with an optional handler that a thread of
 * its own feeds.
 *
 * A set in a queue belongs to the queue; whoever takes it out (a handler, or a caller of Receive) owns it
 * and destroys it. A queue refuses a set beyond its byte limit (each set counted by its size with its
 * messages); the sensor then drops the set: it is disposed and counted here, and the first drop of each
 * kind is logged.
 */
#ifndef RO_RER_RO_SYSTEM_H
#define RO_RER_RO_SYSTEM_H

#include <Basis/Data/kArrayList.h>
#include <Basis/Threads/kAtomic.h>
#include <Basis/Threads/kLock.h>
#include <Basis/Threads/kMsgQueue.h>
#include <Basis/Threads/kThread.h>
#include <RoRer/Messages/RoDataSet.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoMultiplexBank.h>

kBeginHeader()

typedef kObject RoSystem;

/* The handler of data or health sets, of a system or of one sensor (the sender): it owns the set. */
typedef kStatus (*RoDataFx)(kPointer receiver, kObject sender, RoDataSet set);

typedef struct RoSystemClass
{
    kObjectClass base;
    kLock stateLock;
    kArrayList onlineSensors;   /* of RoSensor, references only */
    kArrayList tempList;        /* of RoSensor, references only: scratch list of the operations on all */
    kAtomic32s dataQuit;        /* tells the data thread to end */
    kMsgQueue dataQueue;        /* of RoDataSet */
    kThread dataThread;         /* null while no data handler is installed */
    kCallback onData;           /* RoDataFx and its receiver; a null function: none */
    kAtomic32s healthQuit;
    kMsgQueue healthQueue;      /* of RoDataSet */
    kThread healthThread;
    kCallback onHealth;
    kArrayList bankList;        /* the multiplexing banks, owned */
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
/* Removes both handlers (ending their threads), disposes the queues with the sets they hold and destroys
   the state lock last; every sensor of the system must be destroyed before. */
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

/* Installs (null function: removes) the handler of a kind. The old handler's thread has ended before the
   new one starts (within one 100 ms take), so no set is delivered twice. The handler runs on that thread
   and owns each set; a failure it returns ends the thread until a handler is installed again. From inside
   a handler of the same kind: kERROR_STATE (the thread cannot wait for itself). */
kStatus RoSystem_SetDataHandler(RoSystem system, RoDataFx function, kPointer receiver);
kStatus RoSystem_SetHealthHandler(RoSystem system, RoDataFx function, kPointer receiver);
kStatus RoSystem_DataThreadEntry(RoSystem system);
kStatus RoSystem_HealthThreadEntry(RoSystem system);

/* Byte limits of the queues. A data capacity of 0 is refused (kERROR_PARAMETER); any health capacity is
   taken, 0 included (which the platform queue reads as no limit). */
kStatus RoSystem_SetDataCapacity(RoSystem system, kSize capacity);
kSize RoSystem_DataCapacity(RoSystem system);
kStatus RoSystem_SetHealthCapacity(RoSystem system, kSize capacity);
kSize RoSystem_HealthCapacity(RoSystem system);

/* ClearData pauses the data stream of every online sensor that has one, disposes the queued sets and
   resumes those streams in order; ClearHealth disposes the queued health sets. First failure ends. */
kStatus RoSystem_ClearData(RoSystem system);
kStatus RoSystem_ClearHealth(RoSystem system);
/* RoSensor_EnableData on every online sensor that is READY or RUNNING; first failure ends. */
kStatus RoSystem_EnableData(RoSystem system, kBool enable);

/* A set its queue refused with `refusal`: disposed and counted; the first of each kind is logged. */
kStatus RoSystem_DropData(RoSystem system, RoDataSet data, kStatus refusal);
kStatus RoSystem_DropHealth(RoSystem system, RoDataSet health, kStatus refusal);
k64u RoSystem_DroppedDataCount(RoSystem system);
k64u RoSystem_DroppedHealthCount(RoSystem system);

/*
 * Exposure-multiplexing banks, owned by the system; their order is their turn order. A new bank's id is the
 * largest id plus 1 (1 for the first). Removing needs an index below the count (else kERROR_PARAMETER).
 *
 * The updates visit the sensors bank by bank, each in its bank's order: a sensor that is not connected is
 * connected for its visit and disconnected after it, which writes its configuration; a connected one keeps
 * its changes pending in its cached configuration. UpdateMultiplexDelay enables single multiplexing on
 * every sensor and gives the sensors of each bank the sum of the largest exposure durations of the banks
 * before it. UpdateMultiplexPeriod sets every sensor's period: 0 takes the largest minimum period, a period
 * below it (or NaN) is refused with kERROR_PARAMETER and nothing is changed. The first failing connection,
 * setting or disconnection ends an update with its status; sensors visited before keep their new values,
 * and no failure status is ever taken for a duration. The maximum functions give 0 without sensors and a
 * failed visit's status (as a k64f, negative) in place of the maximum.
 */
kSize RoSystem_MultiplexBankCount(RoSystem system);
/* An index at or past the count is reported to the assertion hook and gives null. */
RoMultiplexBank RoSystem_MultiplexBankAt(RoSystem system, kSize index);
/* The bank, when asked for, stays the system's. */
kStatus RoSystem_AddMultiplexBank(RoSystem system, RoMultiplexBank* bank);
kStatus RoSystem_RemoveMultiplexBank(RoSystem system, kSize index);
kStatus RoSystem_ClearMultiplexBanks(RoSystem system);
kStatus RoSystem_UpdateMultiplexDelay(RoSystem system);
k64f RoSystem_MaxBankExposureDuration(RoSystem system, RoMultiplexBank bank);
k64f RoSystem_MaxMinimumMultiplexPeriod(RoSystem system);
kStatus RoSystem_UpdateMultiplexPeriod(RoSystem system, k64f period);
kStatus RoSystem_UpdateAllMultiplexParameters(RoSystem system, k64f period);

kEndHeader()

#endif
