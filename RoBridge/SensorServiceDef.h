/*
 * The sensor service's record and commands, shared by its operations, its thread and its tests.
 *
 * The service lock guards every field of the record but the published ones: the connection state the
 * bridge asks for on every turn and the sensor snapshot the frames read are published by the service
 * thread (atomics, and the snapshot slot with a short lock of its own), so neither reader ever waits for a
 * connect that holds the service lock.
 */
#ifndef RO_BRIDGE_SENSOR_SERVICE_DEF_H
#define RO_BRIDGE_SENSOR_SERVICE_DEF_H

#include <RoBridge/SensorService.h>

#include <Basis/Data/kArray1.h>
#include <Basis/Threads/kMsgQueue.h>
#include <Basis/Threads/kSemaphore.h>
#include <Basis/Threads/kThread.h>
#include <RoRer/RoRer.h>

#include <atomic>

/* What a command asks of the service thread: X(NAME, VALUE). */
#define SENSOR_SERVICE_COMMANDS(X)                                                                            \
    X(SENSOR_SERVICE_CONNECT, 0)                                                                              \
    X(SENSOR_SERVICE_DISCONNECT, 1)                                                                           \
    X(SENSOR_SERVICE_DESTROY, 2)                                                                              \
    X(SENSOR_SERVICE_STOP, 3)                                                                                 \
    X(SENSOR_SERVICE_START, 4)                                                                                \
    X(SENSOR_SERVICE_STATIONARY_ALIGNMENT, 5)                                                                 \
    X(SENSOR_SERVICE_MOVING_ALIGNMENT, 6)                                                                     \
    X(SENSOR_SERVICE_CLEAR_ALIGNMENT, 7)                                                                      \
    X(SENSOR_SERVICE_LOAD_JOB, 8)                                                                             \
    X(SENSOR_SERVICE_SOFTWARE_TRIGGER, 9)                                                                     \
    X(SENSOR_SERVICE_TIMER, 10)

typedef k32s SensorServiceCommandType;
#define xSENSOR_SERVICE_COMMAND(NAME, VALUE) constexpr SensorServiceCommandType NAME = VALUE;
SENSOR_SERVICE_COMMANDS(xSENSOR_SERVICE_COMMAND)
#undef xSENSOR_SERVICE_COMMAND

/* A command, queued by value; only the fields the command uses are filled. */
typedef struct SensorServiceCommand
{
    SensorServiceCommandType command;
    kText64 sensorIp;
    k32u sensorControlPort;
    k32u sensorDataPort;
    k32u sensorHealthPort;
    k32u sensorUpgradePort;
    RoDataFx function;
    kPointer receiver;
    kText64 configName;
} SensorServiceCommand;

/* The texts and intervals (us) of the reconnect message's back-off, the last one repeating. */
#define SENSOR_SERVICE_BACKOFF(X)                                                                             \
    X("1 second", 1000000)                                                                                    \
    X("10 seconds", 10000000)                                                                                 \
    X("20 seconds", 20000000)                                                                                 \
    X("30 seconds", 30000000)                                                                                 \
    X("a minute", 60000000)                                                                                   \
    X("30 minutes", 1800000000)                                                                               \
    X("hour", 3600000000)

struct SensorService
{
    kPointer bridgeCtx;     /* the owning RoBridge */
    kMsgQueue commandQueue; /* of SensorServiceCommand */
    kThread commandThread;
    kSemaphore semaphore;   /* the service lock */
    RoSystem system;        /* of the current connection attempt, or null */
    RoSensor sensor;        /* from RoSystem_AddSensor, owned; released before the system */
    kBool sensorConnected;
    kBool discoveryStarted; /* never set: each new system starts discovery */
    kIpAddress sensorIp;
    k32u sensorControlPort;
    k32u sensorDataPort;
    k32u sensorHealthPort;
    k32u sensorUpgradePort;
    RoDataFx function;
    kPointer receiver;
    kByte* liveJob; /* "_live.job" as downloaded, of the application's allocator */
    kSize liveJobSize;
    kByte* liveCfg; /* reserved: nothing fills them */
    kSize liveCfgSize;
    kByte* liveTfm;
    kSize liveTfmSize;
    k32u sensorId;
    kVersion sensorVersion;
    kText32 sensorModel;
    kArray1 sensorIds; /* of k32u: the buddies' ids, or null */
    k32s sensorsTopRow;
    k32s sensorTop;
    k32s sensorBot;
    RoOrientation sensorOrientation; /* -1 when the layout grid is used */
    RoState sensorState;
    kText64 currentConfigName;

    /* Published by the service thread for readers that must not wait. */
    std::atomic<kBool> publishedConnected;
    std::atomic<k32u> publishedId;
    std::atomic<k32s> publishedState;
    std::atomic<k32s> connectsPending; /* connect commands queued or being handled */
    RoBridgeSensorSnapshotSlot snapshot;

    /* The back-off of the reconnect message; the service thread's own. */
    kSize backoffStep;
    k64u lastReconnectMessage;
};

/* The service thread: takes commands until a destroy command or a failed wait. */
kStatus SensorService_Thread(kPointer context);

/* Resets the connection fields: not connected, id 0, layout 0, -1, -1, -1 without buddy ids, offline. */
void SensorService_ResetConnection(SensorService* service);

/* A snapshot of the record's sensor description and live job, published for the frames; the caller holds
   the service lock. */
void SensorService_PublishSnapshot(SensorService* service);

/* The layout fields from the sensor's setup and buddies (a new buddy id array); the lock is held. */
kStatus SensorService_ApplyLayout(SensorService* service);

/* The sensor's model name and firmware version, looked up by a short-lived discovering system (by address,
   then by id) or else taken from the connected sensor; the lock is held. */
void SensorService_LookupModel(SensorService* service);

/* Selects every offered source of the four recorded kinds that is not selected yet; true when one was
   added. Nothing is written. */
kBool SensorService_SelectOfferedSources(RoSensor sensor);

#endif
