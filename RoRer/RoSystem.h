/*
 * RoSystem: a sensor system, the SDK's entry object. It owns the discovery client and one sensor object per
 * device discovery has reported (`allSensors`); those not OFFLINE at the last rebuild of the list are the
 * online sensors, which the look-ups and the operations on all sensors walk. A periodic timer checks the
 * online sensors' health every 2 s. The state lock is one re-entrant lock that the system and every sensor
 * of it share to guard the lists, the sensors' state flags, histories and cached identity. The delivery of
 * the sets its sensors receive: a data and a health queue, each with an optional handler that a thread of
 * its own feeds.
 *
 * A sensor made by RoSystem_AddSensor belongs to its caller and to no list; it holds a reference to its
 * system (dropped at the end of its own release), so the system and such a sensor may be destroyed in
 * either order.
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
#include <Basis/Threads/kPeriodic.h>
#include <Basis/Threads/kThread.h>
#include <Basis/Threads/kTimer.h>
#include <RoRer/Internal/RoDiscovery.h>
#include <RoRer/Messages/RoDataSet.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/RoMultiplexBank.h>

kBeginHeader()

typedef kObject RoSystem;
/* RoSensor.h declares the sensor; repeated here for the system's signatures. */
typedef kObject RoSensor;

/* The handler of data or health sets, of a system or of one sensor (the sender): it owns the set. */
typedef kStatus (*RoDataFx)(kPointer receiver, kObject sender, RoDataSet set);

typedef struct RoSystemClass
{
    kObjectClass base;
    kLock stateLock;
    kTimer timer;               /* the budget of a reset's waits */
    RoDiscovery discovery;
    kPeriodic healthCheck;      /* runs RoSystem_OnHealthCheck every 2 s */
    kArrayList allSensors;      /* of RoSensor, owned: every sensor discovery reported, not yet dropped */
    kArrayList onlineSensors;   /* of RoSensor, references only: allSensors not OFFLINE at the last rebuild */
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

/* Microseconds between health checks and between discovery cycles; the budget of RoSystem_Reset's waits. */
#define RO_SYSTEM_HEALTH_CHECK_PERIOD ((k64u)2000000)
#define RO_SYSTEM_DISCOVERY_PERIOD ((k64u)2000000)
#define RO_SYSTEM_RESET_BUDGET ((k64u)90000000)

/* Construct: with automatic discovery (every local interface enabled, a first cycle waited for, the online
   list filled before it returns); ConstructEx: without (no interface enabled, nothing discovered until
   RoSystem_StartDiscovery). A null allocator means the application's. On failure the handle is null. */
kStatus RoSystem_Construct(RoSystem* system, kAlloc allocator);
kStatus RoSystem_ConstructEx(RoSystem* system, kAlloc allocator);
kStatus RoSystem_Init(RoSystem system, kType type, kBool autoDiscovery, kAlloc alloc);
/* In order: both handlers removed (their threads ended), the health check and discovery stopped and
   destroyed, the lists (with the discovered sensors and the banks), the queues with their sets, the timer,
   the state lock last. */
kStatus RoSystem_VRelease(RoSystem system);

/* Discovery. StartDiscovery: periodic cycles after a first one waited for, then every sensor refreshed and
   the online list rebuilt (kERROR_STATE while the cycles run already). Refresh: one synchronous cycle, then
   the same. Only these two rebuild the online list; periodic cycles update allSensors and histories. */
kStatus RoSystem_SetOneDiscoveryInterface(RoSystem system, kIpAddress address, kBool enable);
kStatus RoSystem_SetAllDiscoveryInterface(RoSystem system, kBool enable);
kStatus RoSystem_EnableDiscoveryCompatibility(RoSystem system, kBool enable);
kBool RoSystem_DiscoveryCompatibilityEnabled(RoSystem system);
kStatus RoSystem_StartDiscovery(RoSystem system);
/* The caller owns the information handed out. */
kStatus RoSystem_GetExtendedDiscoveryInfo(RoSystem system, k32u deviceId, RoDiscoveryExtInfo* info, kAlloc allocator);
kStatus RoSystem_Refresh(RoSystem system);
/* Whether a rebuild would change the online list or a sensor asks for a refresh. */
kBool RoSystem_HasChanges(RoSystem system);

/* The discovery handler (under the state lock): every sensor marked unseen, a sensor made for every new
   device id, each reported sensor updated from its record, then the cycle counted for the sensors known
   before it. */
kStatus RoSystem_OnDiscovery(RoSystem system, RoDiscovery discovery, kArrayList list);
/* Under the state lock: OFFLINE sensors dropped (destroyed), the others the new online list. */
kStatus RoSystem_RefreshSensorList(RoSystem system);
/* RoSensor_Refresh of every sensor of allSensors, outside the state lock (which the discovery thread needs):
   the walk goes over a copy of the list taken under the lock. */
kStatus RoSystem_SensorRefreshAll(RoSystem system);
/* Under the state lock: RoSensor_CheckHealth of every online sensor. */
kStatus RoSystem_OnHealthCheck(RoSystem system, kPeriodic timer);

/* Online sensors. The look-ups give kERROR_NOT_FOUND and leave the handle untouched when none matches; by
   address only the address member of each sensor's address information is compared. FindSensorAll looks
   among all sensors. */
kSize RoSystem_SensorCount(RoSystem system);
RoSensor RoSystem_SensorAt(RoSystem system, kSize index);
kStatus RoSystem_FindSensorById(RoSystem system, k32u id, RoSensor* sensor);
kStatus RoSystem_FindSensorByIpAddress(RoSystem system, const kIpAddress* address, RoSensor* sensor);
kStatus RoSystem_FindSensorAll(RoSystem system, kSize id, RoSensor* sensor);
/* A sensor for a known address and ports (the web port is not used): in no list, owned by the caller. */
kStatus RoSystem_AddSensor(RoSystem system, const RoAddressInfo* addressInfo, const RoPortInfo* portInfo,
                           RoSensor* sensor);
/* Of the first online sensor that is READY or RUNNING; kERROR_NOT_FOUND when none is. */
kStatus RoSystem_Timestamp(RoSystem system, k64u* time);
kStatus RoSystem_Encoder(RoSystem system, k64s* encoder);
kVersion RoSystem_ProtocolVersion(void);
kVersion RoSystem_SdkVersion(void);

/* Operations on every online sensor, in order; the first failure ends the walk. The two-phase ones send
   every begin command before waiting for any end. Start, ScheduledStart, StartAlignment: connected and
   READY sensors; StartExposureAutoSet: connected, READY main sensors, then those with a buddy once more in
   the buddy role; Stop: connected and responsive; Reset: connected and not BUSY, and with wait every reset
   sensor's reconnection within one 90 s budget for all. */
kStatus RoSystem_Connect(RoSystem system);
kStatus RoSystem_Disconnect(RoSystem system);
kStatus RoSystem_Cancel(RoSystem system);
kStatus RoSystem_Start(RoSystem system);
kStatus RoSystem_ScheduledStart(RoSystem system, k64s value);
kStatus RoSystem_StartAlignment(RoSystem system);
kStatus RoSystem_StartExposureAutoSet(RoSystem system);
kStatus RoSystem_Stop(RoSystem system);
kStatus RoSystem_Reset(RoSystem system, kBool wait);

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
