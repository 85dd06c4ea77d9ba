/*
 * RoAcceleratorMgr: accelerates sensors of a sensor system on the local host, one acceleration process
 * "RoZProcess" per sensor on six local ports, followed through the event datagrams the processes send.
 *
 * So far: the record, the port allocator and event endpoint the manager owns, and its interface to the
 * acceleration processes (RoAcceleratorProcess.cpp):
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

kBeginHeader()

/* Event codes with the names log lines give them: X(ENUMERATOR, CODE, NAME). */
#define RO_ACCELERATOR_EVENTS(X)                                                                                 \
    X(RO_ACCELERATOR_EVENT_NONE, 0x1000, "None")                   /* the manager, to itself */                \
    X(RO_ACCELERATOR_EVENT_TERMINATE, 0x1001, "Terminate")         /* the manager, to a process */             \
    X(RO_ACCELERATOR_EVENT_ACCELERATING, 0x1002, "Accelerating")   /* process */                               \
    X(RO_ACCELERATOR_EVENT_SUCCESS, 0x1003, "Success")             /* process */                               \
    X(RO_ACCELERATOR_EVENT_DECELERATING, 0x1004, "Decelerating")   /* process */                               \
    X(RO_ACCELERATOR_EVENT_STOPPED, 0x1005, "Stopped")             /* process */                               \
    X(RO_ACCELERATOR_EVENT_DISCONNECT, 0x1006, "Disconnect")       /* process */                               \
    X(RO_ACCELERATOR_EVENT_DECELERATED, 0x1007, "Decelerated")     /* the manager, after a stop */             \
    X(RO_ACCELERATOR_EVENT_PROCESS_STOPPED, 0x1008, "Stopped")     /* the manager's monitor */                 \
    X(RO_ACCELERATOR_EVENT_TIME_DATE_SET, 0x1009, "Time Date Set") /* process */

typedef k16u RoAcceleratorEventType;
#define xRO_ACCELERATOR_EVENT_CONSTANT(NAME, CODE, TEXT) constexpr RoAcceleratorEventType NAME = CODE;
RO_ACCELERATOR_EVENTS(xRO_ACCELERATOR_EVENT_CONSTANT)
#undef xRO_ACCELERATOR_EVENT_CONSTANT

typedef struct RoAcceleratorEventMsg
{
    k32u sensorId;
    RoAcceleratorEventType event;
    k16u reserved;
} RoAcceleratorEventMsg;

/* Commands of the manager's worker. */
typedef k32s RoAcceleratorMgrWorkerCmd;
constexpr RoAcceleratorMgrWorkerCmd ACCELERATOR_MGR_NO_CMD = 0;
constexpr RoAcceleratorMgrWorkerCmd ACCELERATOR_MGR_START = 1;
constexpr RoAcceleratorMgrWorkerCmd ACCELERATOR_MGR_STOP = 2;
constexpr RoAcceleratorMgrWorkerCmd ACCELERATOR_MGR_RESTORE_START = 3;
constexpr RoAcceleratorMgrWorkerCmd ACCELERATOR_MGR_RESTART = 4;
constexpr RoAcceleratorMgrWorkerCmd ACCELERATOR_MGR_EVENT = 5;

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

/* A manager with its port allocator and its event endpoint (IPv4, address reuse, bound to
   127.0.0.1:3000); a null allocator means the application's. On failure the object is freed. */
kStatus RoAcceleratorMgr_Construct(RoAcceleratorMgr* manager, kAlloc allocator);
kStatus RoAcceleratorMgr_VRelease(RoAcceleratorMgr manager);

kBool RoAcceleratorMgr_IsLoggingEnabled(RoAcceleratorMgr manager);
kStatus RoAcceleratorMgr_EnableLogging(RoAcceleratorMgr manager, kBool enable);

/* Sends the 8-byte datagram to the end point from the event endpoint (5 s write time-out). */
kStatus RoAcceleratorMgr_SendEvent(RoAcceleratorMgr manager, const kIpEndPoint* remote, const RoAcceleratorEventMsg* event);
/* Waits without time-out for one datagram on the event endpoint. Exactly 8 bytes give a worker message
   ACCELERATOR_MGR_EVENT with the sensor id, the event code and the sender's end point; any other length
   kERROR_INCOMPLETE. Every failure is logged. */
kStatus RoAcceleratorMgr_ReceiveEvent(RoAcceleratorMgr manager, RoAcceleratorMgrWorkerMsg* message);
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

/* The manager's types that an assembly holding the SDK registers so far: X(NAME) per type. */
#define RO_ACCELERATOR_MGR_TYPES(X)                                                                              \
    X(RoAccelSensorPortAllocPorts)                                                                               \
    X(RoAccelSensorPortAlloc)                                                                                    \
    X(RoAcceleratorMgrSensorParam)                                                                               \
    X(RoAcceleratorMgrSensorBackup)                                                                              \
    X(RoAcceleratorMgrSensorEntry)                                                                               \
    X(RoAcceleratorMgrWorkerMsg)                                                                                 \
    X(RoAcceleratorMgr)

extern kType xxRoAcceleratorMgrSensorParam_type;
extern kType xxRoAcceleratorMgrSensorBackup_type;
extern kType xxRoAcceleratorMgrSensorEntry_type;
extern kType xxRoAcceleratorMgrWorkerMsg_type;
kStatus xxRoAcceleratorMgrSensorParam_Register(kAssembly assembly, const kChar* name);
kStatus xxRoAcceleratorMgrSensorBackup_Register(kAssembly assembly, const kChar* name);
kStatus xxRoAcceleratorMgrSensorEntry_Register(kAssembly assembly, const kChar* name);
kStatus xxRoAcceleratorMgrWorkerMsg_Register(kAssembly assembly, const kChar* name);

kEndHeader()

#endif
