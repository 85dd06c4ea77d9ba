/*
 * RoAcceleratorMgr: accelerates sensors of a sensor system on the local host, one acceleration process
 * "RoZProcess" per sensor on six local ports, followed through the event datagrams the processes send.
 *
 * Three threads do the work: the worker runs the commands clients queue (accelerate, restore, decelerate),
 * the events the processes send and, every 5 s, the monitor that restarts stopped processes; the event
 * thread receives event datagrams and queues them to the worker; the callback thread calls the client's
 * update handler. Only the worker creates, changes and deletes entries, always under the sensor-list lock
 * (re-entrant), which may be held while the system's state lock is taken, never the reverse; the
 * allocator's lock is never taken while the sensor-list lock is held.
 *
 * Units: RoAcceleratorMgr.cpp (object, registrations, settings), RoAcceleratorMgrThreads.cpp (start, stop,
 * the three threads), RoAcceleratorMgrRequests.cpp (client requests, status and listing),
 * RoAcceleratorMgrWorker.cpp (start, stop, events and monitor on the worker) and RoAcceleratorProcess.cpp
 * (the interface to the acceleration processes):
 *
 * Event datagram, exactly 8 bytes, little-endian: sensor id (u32; 0 in the manager's own stop datagram),
 * event code (u16), 2 reserved bytes (written 0, ignored). Processes send them to the manager's event
 * endpoint, UDP 127.0.0.1:3000; the manager sends "Terminate" to the end point a process's status
 * events came from.
 *
 * Process arguments, in order, each a text of at most 63 characters: device id, control, upgrade,
 * health, private data, public data and web port (decimal), the platform address the client gave
 * (dotted IPv4), the manager's logging flag (0 or 1).
 */
#ifndef RO_RER_RO_ACCELERATOR_MGR_H
#define RO_RER_RO_ACCELERATOR_MGR_H

#include <Basis/Data/kArrayList.h>
#include <Basis/Io/kUdpClient.h>
#include <Basis/Threads/kLock.h>
#include <Basis/Threads/kMsgQueue.h>
#include <Basis/Threads/kThread.h>
#include <Basis/Utils/kProcess.h>
#include <RoRer/Internal/RoAccelSensorPortAlloc.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/RoSensor.h>

kBeginHeader()

/* Update events handed to the client's handler. */
typedef k32s RoAcceleratorMgrAccelEvents;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_MGR_EVENT_ACCELERATING = 0;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_MGR_EVENT_ACCELERATED = 1;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_MGR_EVENT_DECELERATING = 2;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_MGR_EVENT_DECELERATED = 3;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_MGR_EVENT_STOPPED = 4;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_MGR_EVENT_DISCONNECTED = 5;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_MGR_EVENT_PROCESS_STOPPED = 6;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_MGR_EVENT_TIME_DATE = 7;

/* Statuses the manager reports beyond the registered enumeration (listings only). */
constexpr RoSensorAccelStatus RO_SENSOR_ACCEL_STATUS_STOPPED_PORT_IN_USE = -9;
constexpr RoSensorAccelStatus RO_SENSOR_ACCEL_STATUS_STOPPED_UNREACHABLE = -10;

/* Columns of the event table where an event sets no entry status or gives the handler no update. */
constexpr RoSensorAccelStatus RO_ACCELERATOR_NO_STATUS = 1;
constexpr RoAcceleratorMgrAccelEvents RO_ACCELERATOR_NO_UPDATE = -1;

/* Event codes: X(ENUMERATOR, CODE, NAME, entry status set, update event to the handler). The name is what
   log lines give. An event that sets a status also records its sender as the process's end point. */
#define RO_ACCELERATOR_EVENTS(X)                                                                                 \
    X(RO_ACCELERATOR_EVENT_NONE, 0x1000, "None", RO_ACCELERATOR_NO_STATUS, RO_ACCELERATOR_NO_UPDATE)             \
    X(RO_ACCELERATOR_EVENT_TERMINATE, 0x1001, "Terminate", RO_ACCELERATOR_NO_STATUS, RO_ACCELERATOR_NO_UPDATE)   \
    X(RO_ACCELERATOR_EVENT_ACCELERATING, 0x1002, "Accelerating", RO_SENSOR_ACCEL_STATUS_ACCELERATING,            \
      RO_ACCELERATOR_MGR_EVENT_ACCELERATING)                                                                     \
    X(RO_ACCELERATOR_EVENT_SUCCESS, 0x1003, "Success", RO_SENSOR_ACCEL_STATUS_SUCCESS,                           \
      RO_ACCELERATOR_MGR_EVENT_ACCELERATED)                                                                      \
    X(RO_ACCELERATOR_EVENT_DECELERATING, 0x1004, "Decelerating", RO_SENSOR_ACCEL_STATUS_DECELERATING,            \
      RO_ACCELERATOR_MGR_EVENT_DECELERATING)                                                                     \
    X(RO_ACCELERATOR_EVENT_STOPPED, 0x1005, "Stopped", RO_SENSOR_ACCEL_STATUS_STOPPED,                           \
      RO_ACCELERATOR_MGR_EVENT_STOPPED)                                                                          \
    X(RO_ACCELERATOR_EVENT_DISCONNECT, 0x1006, "Disconnect", RO_SENSOR_ACCEL_STATUS_MISSING,                     \
      RO_ACCELERATOR_MGR_EVENT_DISCONNECTED)                                                                     \
    X(RO_ACCELERATOR_EVENT_DECELERATED, 0x1007, "Decelerated", RO_ACCELERATOR_NO_STATUS,                         \
      RO_ACCELERATOR_MGR_EVENT_DECELERATED) /* the manager, after a stop */                                      \
    X(RO_ACCELERATOR_EVENT_PROCESS_STOPPED, 0x1008, "Stopped", RO_ACCELERATOR_NO_STATUS,                         \
      RO_ACCELERATOR_MGR_EVENT_PROCESS_STOPPED) /* the manager's monitor */                                      \
    X(RO_ACCELERATOR_EVENT_TIME_DATE_SET, 0x1009, "Time Date Set", RO_ACCELERATOR_NO_STATUS,                     \
      RO_ACCELERATOR_MGR_EVENT_TIME_DATE)

typedef k16u RoAcceleratorEventType;
#define xRO_ACCELERATOR_EVENT_CONSTANT(NAME, CODE, ...) constexpr RoAcceleratorEventType NAME = CODE;
RO_ACCELERATOR_EVENTS(xRO_ACCELERATOR_EVENT_CONSTANT)
#undef xRO_ACCELERATOR_EVENT_CONSTANT

typedef struct RoAcceleratorEventMsg
{
    k32u sensorId;
    RoAcceleratorEventType event;
    k16u reserved;
} RoAcceleratorEventMsg;

/* Commands of the manager's worker: X(ENUMERATOR, VALUE, log name). 1, 3 and 4 are start-type. */
#define RO_ACCELERATOR_MGR_COMMANDS(X)                                                                           \
    X(ACCELERATOR_MGR_NO_CMD, 0, "No Cmd") /* ends the thread that receives it */                               \
    X(ACCELERATOR_MGR_START, 1, "Start")                                                                         \
    X(ACCELERATOR_MGR_STOP, 2, "Stop")                                                                           \
    X(ACCELERATOR_MGR_RESTORE_START, 3, "Restore")                                                               \
    X(ACCELERATOR_MGR_RESTART, 4, "Restart")                                                                     \
    X(ACCELERATOR_MGR_EVENT, 5, "Event")

typedef k32s RoAcceleratorMgrWorkerCmd;
#define xRO_ACCELERATOR_MGR_COMMAND_CONSTANT(NAME, VALUE, TEXT) constexpr RoAcceleratorMgrWorkerCmd NAME = VALUE;
RO_ACCELERATOR_MGR_COMMANDS(xRO_ACCELERATOR_MGR_COMMAND_CONSTANT)
#undef xRO_ACCELERATOR_MGR_COMMAND_CONSTANT

/* Why an entry stopped. */
typedef k32s RoAcceleratorMgrStoppedReason;
constexpr RoAcceleratorMgrStoppedReason ACCELERATOR_MGR_ACCEL_STOPPED_NONE = 0;
constexpr RoAcceleratorMgrStoppedReason ACCELERATOR_MGR_ACCEL_STOPPED_PORT_IN_USE = 1;
constexpr RoAcceleratorMgrStoppedReason ACCELERATOR_MGR_ACCEL_STOPPED_UNREACHABLE = 2;

typedef struct RoAcceleratorMgrSensorParam
{
    RoAccelSensorPortAllocPorts ports; /* all zero: automatic ports */
    kIpAddress platformIpAddress;      /* IPv4 */
} RoAcceleratorMgrSensorParam;

typedef struct RoAcceleratorMgrSensorBackup
{
    RoAccelSensorPortAllocPorts ports;
    RoAddressInfo sensorAddressInfo;
} RoAcceleratorMgrSensorBackup;

/* Item of RoAcceleratorMgr_ListSensors. */
typedef struct RoAcceleratorMgrSensorInfo
{
    k32u sensorId;
    RoSensorAccelStatus status;
    RoAcceleratorMgrSensorParam param; /* the entry's ports and platform address */
    RoAcceleratorMgrSensorBackup backup;
} RoAcceleratorMgrSensorInfo;

/* The update handler's argument, valid during the call only. */
typedef struct RoAcceleratorMgrAccelUpdate
{
    k32u sensorId;
    RoAcceleratorMgrAccelEvents accelEvent;
} RoAcceleratorMgrAccelUpdate;

typedef struct RoAcceleratorMgrEventData
{
    RoAcceleratorEventType event;
    kIpEndPoint remoteAddr; /* the sender */
} RoAcceleratorMgrEventData;

/* Item of the worker and callback queues. */
typedef struct RoAcceleratorMgrWorkerMsg
{
    RoAcceleratorMgrWorkerCmd command;
    k32u sensorId;
    union
    {
        RoAcceleratorMgrSensorParam param;     /* start-type commands */
        RoAcceleratorMgrEventData eventData; /* ACCELERATOR_MGR_EVENT */
    } data;
} RoAcceleratorMgrWorkerMsg;

/* One accelerated sensor. */
typedef struct RoAcceleratorMgrSensorEntry
{
    k32u sensorId;
    RoAcceleratorMgrWorkerCmd cmdInProgress;
    RoSensorAccelStatus status;
    kIpAddress platformIpAddress;
    RoAccelSensorPortAllocPorts portInfo;
    RoAcceleratorMgrSensorBackup backup;
    kProcess sensorProcess;     /* owned; null when none */
    kIpEndPoint eventRemoteAddr; /* where the latest status event came from; 127.0.0.1, port 0 at first */
    k64u lastStartTime;
    RoAcceleratorMgrStoppedReason stoppedReason;
    kBool raisedStopFlag;
} RoAcceleratorMgrSensorEntry;

typedef struct RoAcceleratorMgrThreadBlock
{
    kThread workerThread;
    kMsgQueue workerQueue;
    kThread eventThread;
    kUdpClient eventUdpClient; /* the event endpoint, 127.0.0.1:3000 */
    kThread callbackThread;
    kMsgQueue callbackQueue;
} RoAcceleratorMgrThreadBlock;

typedef struct RoAcceleratorMgrCallbackBlock
{
    kCallback onAccelUpdate;
    kLock lock;
} RoAcceleratorMgrCallbackBlock;

typedef struct RoAcceleratorMgrSensorListBlock
{
    kArrayList attachedSensors; /* RoAcceleratorMgrSensorEntry */
    kLock lock;
} RoAcceleratorMgrSensorListBlock;

typedef kObject RoAcceleratorMgr;

typedef struct RoAcceleratorMgrClass
{
    kObjectClass base;
    kBool isRunning;
    kBool isLoggingEnabled; /* the ninth argument of every process started */
    kObject system;         /* RoSystem, not owned */
    RoAcceleratorMgrThreadBlock threads;
    RoAcceleratorMgrCallbackBlock updateCallback;
    RoAcceleratorMgrSensorListBlock sensors;
    RoAccelSensorPortAlloc portAlloc; /* owned */
} RoAcceleratorMgrClass;

RO_DECLARE_CLASS(RoAcceleratorMgr, kObject)

/* The manager's event endpoint. */
#define RO_ACCELERATOR_EVENT_PORT ((k32u)3000)
/* The program started per accelerated sensor, looked up in the application's folder. */
#define RO_ACCELERATOR_PROCESS_NAME "RoZProcess"

/* The monitor's period, the grace after a start within which it leaves an entry alone, how long stop
   waits for each thread, and the monitor's early start (µs). */
#define RO_ACCELERATOR_MGR_MONITOR_PERIOD ((k64u)5000000)
#define RO_ACCELERATOR_MGR_START_GRACE ((k64u)999999)
#define RO_ACCELERATOR_MGR_JOIN_TIMEOUT ((k64u)2000000)
#define RO_ACCELERATOR_MGR_MONITOR_SLACK ((k64u)100000)
/* The web port a sensor's backup records. */
#define RO_ACCELERATOR_MGR_BACKUP_WEB_PORT ((k16u)80)

/* A manager with its port allocator, callback lock, sensor list and lock, and its thread block (worker
   queue and thread, the event endpoint bound to 127.0.0.1:3000 with address reuse, event thread,
   callback queue and thread); a null allocator means the application's. On failure the object is freed. */
kStatus RoAcceleratorMgr_Construct(RoAcceleratorMgr* manager, kAlloc allocator);
/* Stops the manager, then destroys the threads, queues and endpoint, the entries' process objects (the
   processes are not ended), the list, the locks and the allocator. */
kStatus RoAcceleratorMgr_VRelease(RoAcceleratorMgr manager);
/* Internal: a manager whose event endpoint is bound to another loopback port (0: one the system picks), for
   programs that must not take the machine-wide port 3000 (the event fuzz target). */
kStatus xRoAcceleratorMgr_ConstructOnPort(RoAcceleratorMgr* manager, k32u eventPort, kAlloc allocator);

kBool RoAcceleratorMgr_IsLoggingEnabled(RoAcceleratorMgr manager);
kStatus RoAcceleratorMgr_EnableLogging(RoAcceleratorMgr manager, kBool enable);
/* The sensor system (RoSystem, not owned) whose sensors are accelerated. */
kStatus RoAcceleratorMgr_SetSystem(RoAcceleratorMgr manager, kObject system);

/* Start: kERROR_STATE without a system; kOK when running; else the worker, event and callback threads
   in that order. Stop, when running: the callback, event and worker thread ended in that order (each
   joined for 2 s; a failure is returned at once and the manager stays running), then the worker queue
   emptied. Stop neither decelerates sensors nor ends processes; the entries stay. */
kStatus RoAcceleratorMgr_Start(RoAcceleratorMgr manager);
kStatus RoAcceleratorMgr_Stop(RoAcceleratorMgr manager);

/*
 * Requests, answered on the caller's thread (the outcome comes through the update handler and the status
 * queries). Not running: kERROR_STATE. Accelerate: sensorId 0 or null param kERROR_PARAMETER; the sensor
 * validated; a platform address that is not IPv4 or a sensor with an entry kERROR_PARAMETER; the ports
 * allocated (automatic ports written back into param) and the start queued. Restore: ports a running
 * acceleration still uses stored unchecked and the restore queued. Decelerate: sensorId 0 or without an
 * entry kERROR_PARAMETER; the stop queued.
 */
kStatus RoAcceleratorMgr_Accelerate(RoAcceleratorMgr manager, k32u sensorId, RoAcceleratorMgrSensorParam* param);
kStatus RoAcceleratorMgr_RestoreAccelerate(RoAcceleratorMgr manager, k32u sensorId,
                                           const RoAcceleratorMgrSensorParam* param);
kStatus RoAcceleratorMgr_Decelerate(RoAcceleratorMgr manager, k32u sensorId);
/* The sensor among the system's online sensors (kERROR_NOT_FOUND), its firmware the SDK's (kERROR_VERSION)
   and its accelerated-sensor op mode standalone (kERROR_STATE). */
kStatus RoAcceleratorMgr_ValidateSensorState(RoAcceleratorMgr manager, k32u sensorId);
/* The entry's status as held: not running kERROR_STATE, sensorId 0 or null kERROR_PARAMETER, no entry
   kERROR_NOT_FOUND. */
kStatus RoAcceleratorMgr_AccelerationStatus(RoAcceleratorMgr manager, k32u sensorId, RoSensorAccelStatus* status);
/* One RoAcceleratorMgrSensorInfo per entry appended to the list, a stopped status refined; not running
   kERROR_STATE, a list of another item type kERROR_PARAMETER. */
kStatus RoAcceleratorMgr_ListSensors(RoAcceleratorMgr manager, kArrayList sensorList);
/* What a stopped entry's status means: port in use -9, unreachable -10, else by the system's sensor
   (missing -3; accelerated by another -7; firmware mismatch -8; available -6; otherwise stopped). */
RoSensorAccelStatus RoAcceleratorMgr_RefineAccelStoppedStatus(RoAcceleratorMgr manager,
                                                              const RoAcceleratorMgrSensorEntry* entry);
/* Installs the update handler under the callback lock; it is called as function(context, manager,
   RoAcceleratorMgrAccelUpdate*) on the callback thread, one call at a time. */
kStatus RoAcceleratorMgr_SetAccelUpdateHandler(RoAcceleratorMgr manager, kCallbackFx function, kPointer context);
/* The port range: refused with kERROR_STATE while any sensor is accelerated; null outputs kERROR_PARAMETER. */
kStatus RoAcceleratorMgr_SetPortRange(RoAcceleratorMgr manager, k16u startPort, k16u endPort);
kStatus RoAcceleratorMgr_GetPortRange(RoAcceleratorMgr manager, k16u* startPort, k16u* endPort);
kStatus RoAcceleratorMgr_GetPortRangeLimits(RoAcceleratorMgr manager, k16u* startLimit, k16u* endLimit,
                                            k16u* minNumPorts);
/* The number of entries; 0 when the lock cannot be taken. */
kSize RoAcceleratorMgr_AccelSensorCount(RoAcceleratorMgr manager);
/* The log name of a worker command ("Unknown Cmd" for other values). */
const kChar* RoAcceleratorMgr_GetCommandName(RoAcceleratorMgrWorkerCmd command);
/* Start, restore and restart. */
kBool RoAcceleratorMgr_ShouldBeAccelerated(RoAcceleratorMgrWorkerCmd command);
/* A shared reference to the system's online sensor of that id, taken under the system's state lock. */
kStatus RoAcceleratorMgr_ShareSensor(RoAcceleratorMgr manager, k32u sensorId, RoSensor* sensor);

/* Internal: the sensor's entry or null (the sensor-list lock held); the firmware test, kERROR_VERSION with
   the mismatch logged under the operation's name. */
RoAcceleratorMgrSensorEntry* xRoAcceleratorMgr_FindEntry(RoAcceleratorMgrClass* obj, k32u sensorId);
kStatus xRoAcceleratorMgr_CheckFirmware(RoSensor sensor, const kChar* operation);

/* The threads' functions, with the manager as context. */
kStatus RoAcceleratorMgr_WorkerThread(kPointer manager);
kStatus RoAcceleratorMgr_EventThread(kPointer manager);
kStatus RoAcceleratorMgr_CallbackThread(kPointer manager);
/* The worker's work: a start, restore or restart; a stop; an event; one monitoring pass; a restart
   request for a stopped entry (queued to the worker when its sensor is online and standalone). */
kStatus RoAcceleratorMgr_WorkerStartAcceleration(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg* message);
kStatus RoAcceleratorMgr_WorkerStopAcceleration(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg* message);
kStatus RoAcceleratorMgr_WorkerHandleEvent(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg* message);
kStatus RoAcceleratorMgr_CheckSensorAcceleration(RoAcceleratorMgr manager);
kStatus RoAcceleratorMgr_RestartAcceleration(RoAcceleratorMgr manager, const RoAcceleratorMgrSensorEntry* entry);

/* Sends the 8-byte datagram to the end point from the event endpoint (5 s write time-out). */
kStatus RoAcceleratorMgr_SendEvent(RoAcceleratorMgr manager, const kIpEndPoint* remote, const RoAcceleratorEventMsg* event);
/* Waits without time-out for one datagram on the event endpoint. Exactly 8 bytes give a worker message
   ACCELERATOR_MGR_EVENT with the sensor id, the event code and the sender's end point; any other length
   kERROR_INCOMPLETE. Every failure is logged. */
kStatus RoAcceleratorMgr_ReceiveEvent(RoAcceleratorMgr manager, RoAcceleratorMgrWorkerMsg* message);
/* Internal: what RoAcceleratorMgr_ReceiveEvent makes of a datagram received from the sender, without the
   socket or the log: exactly 8 bytes give the event message, any other length kERROR_INCOMPLETE with the
   message untouched. */
kStatus xRoAcceleratorMgr_ParseEvent(const void* bytes, kSize size, const kIpEndPoint* sender,
                                     RoAcceleratorMgrWorkerMsg* message);
/* Sends the stop datagram {0, "None"} to the manager's own event endpoint. */
kStatus RoAcceleratorMgr_StopEventThread(RoAcceleratorMgr manager);
/* Whether a received event is the manager's stop: {0, "None"} sent from its own event endpoint. The
   same datagram from any other sender is not. */
kBool RoAcceleratorMgr_IsStopEvent(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg* message);
/* Sends "Terminate" for the entry's sensor to the end point its status events came from. */
kStatus RoAcceleratorMgr_TerminateGraceful(RoAcceleratorMgr manager, const RoAcceleratorMgrSensorEntry* entry);
/* The display name of an event code ("Unknown Event" for codes without one). */
const kChar* RoAcceleratorMgr_GetEventName(RoAcceleratorEventType event);

/* Adds the nine arguments to the entry's process object. */
kStatus RoAcceleratorMgr_SetupProcessArguments(RoAcceleratorMgr manager, RoAcceleratorMgrSensorEntry* entry);
/* Starts "RoZProcess" from the application's folder (an absolute path, argument vector, no shell) with
   the nine arguments. On failure the entry holds no process. */
kStatus RoAcceleratorMgr_StartAccelerationProcess(RoAcceleratorMgr manager, RoAcceleratorMgrSensorEntry* entry);
/* Ends the entry's process: "Terminate" to its end point, then up to 15 s for it to end, then forced
   termination, then the process is reaped (its object stays with the entry). A failed "Terminate", wait
   or termination is logged and the ending goes on; a failed reap is returned. */
kStatus RoAcceleratorMgr_EndAccelerationProcess(RoAcceleratorMgr manager, RoAcceleratorMgrSensorEntry* entry);

/* The manager's types that an assembly holding the SDK registers: X(NAME) per type. */
#define RO_ACCELERATOR_MGR_TYPES(X)                                                                              \
    X(RoAccelSensorPortAllocPorts)                                                                               \
    X(RoAccelSensorPortAlloc)                                                                                    \
    X(RoAcceleratorMgrSensorParam)                                                                               \
    X(RoAcceleratorMgrSensorBackup)                                                                              \
    X(RoAcceleratorMgrSensorEntry)                                                                               \
    X(RoAcceleratorMgrWorkerMsg)                                                                                 \
    X(RoAcceleratorMgr)                                                                                          \
    X(RoAcceleratorMgrAccelUpdate)                                                                               \
    X(RoAcceleratorMgrSensorInfo)                                                                                \
    X(RoAcceleratorMgrAccelEvents)

/* The value structures, registered without fields, each the size of its record: X(NAME). */
#define RO_ACCELERATOR_MGR_RECORDS(X)                                                                            \
    X(RoAcceleratorMgrSensorParam)                                                                               \
    X(RoAcceleratorMgrSensorBackup)                                                                              \
    X(RoAcceleratorMgrSensorEntry)                                                                               \
    X(RoAcceleratorMgrWorkerMsg)                                                                                 \
    X(RoAcceleratorMgrAccelUpdate)                                                                               \
    X(RoAcceleratorMgrSensorInfo)

#define xRO_ACCELERATOR_MGR_RECORD_DECLARATION(NAME)                                                             \
    extern kType xx##NAME##_type;                                                                                \
    kStatus xx##NAME##_Register(kAssembly assembly, const kChar* name);
RO_ACCELERATOR_MGR_RECORDS(xRO_ACCELERATOR_MGR_RECORD_DECLARATION)
#undef xRO_ACCELERATOR_MGR_RECORD_DECLARATION
extern kType xxRoAcceleratorMgrAccelEvents_type;
kStatus xxRoAcceleratorMgrAccelEvents_Register(kAssembly assembly, const kChar* name);

kEndHeader()

#endif
