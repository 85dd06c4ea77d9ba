// The accelerator manager's interface to the acceleration processes: event datagrams, the process's
// start with its nine arguments, and its ending.
#include <RoRer/RoAcceleratorMgr.h>

#include <Basis/Io/kPath.h>

#include <initializer_list>

namespace
{
// Four bytes of sensor id, two of event code and two zero bytes.
constexpr kSize eventSize = 8;
constexpr kSize receiveCapacity = 64; // longer datagrams are refused like shorter ones
constexpr k64u sendTimeout = 5000000;
constexpr k64u exitTimeout = 15000000;
constexpr kSize pathCapacity = 512;
constexpr kSize addressCapacity = 16;

// The operation of the worker's stop that ends a process, named in the lines it logs.
constexpr const kChar* stopOperation = "RoAcceleratorMgr_WorkerStopAcceleration";

kIpEndPoint OwnEndpoint()
{
    return kIpEndPoint{kIpAddress_LoopbackV4(), RO_ACCELERATOR_EVENT_PORT};
}

// Writes the fields byte by byte, lowest first, so the layout depends neither on the machine's
// byte order nor on structure padding. Sensor id 0x12345 becomes 45 23 01 00 and event code 0x0102
// becomes 02 01.
void Encode(const RoAcceleratorEventMsg& event, kByte bytes[eventSize])
{
    for (kSize i = 0; i < 4; ++i)
        bytes[i] = (kByte)(event.sensorId >> (8 * i));
    bytes[4] = (kByte)event.event;
    bytes[5] = (kByte)(event.event >> 8);
    bytes[6] = bytes[7] = 0;
}

RoAcceleratorEventMsg Decode(const kByte bytes[eventSize])
{
    RoAcceleratorEventMsg event = {};

    // The cast comes before the shift: a byte of 0x80 or more moved up by 24 bits would not fit
    // the signed int it is otherwise promoted to.
    for (kSize i = 0; i < 4; ++i)
        event.sensorId |= (k32u)bytes[i] << (8 * i);
    // Bytes 6 and 7 are not read, whatever the sender put there.
    event.event = (RoAcceleratorEventType)(bytes[4] | (bytes[5] << 8));
    return event;
}

kStatus ReceiveOne(RoAcceleratorMgrClass* obj, RoAcceleratorMgrWorkerMsg* message)
{
    kByte bytes[receiveCapacity];
    kIpEndPoint sender = {};
    kSize received = 0;

    // Waits without a timeout, so the event thread sleeps here until a datagram comes. Stopping
    // that thread therefore takes a datagram too.
    kCheck(kUdpClient_ReadFrom(obj->threads.eventUdpClient, bytes, sizeof(bytes), &sender.address, &sender.port,
                               &received, kINFINITE));
    return xRoAcceleratorMgr_ParseEvent(bytes, received, &sender, message);
}

kStatus Argument(kProcess process, const kChar* format, k32u value)
{
    kText64 text;

    kCheck(kStrPrintf(text, sizeof(text), format, value));
    return kProcess_AddArgument(process, text);
}

// The arguments are complete before the process is started. On an error a process object may be
// left in the entry, and the caller releases it.
kStatus StartProcess(RoAcceleratorMgrClass* obj, RoAcceleratorMgrSensorEntry* entry)
{
    kChar path[pathCapacity];

    kCheck(kPath_Application(RO_ACCELERATOR_PROCESS_NAME, path, sizeof(path)));
    if (!kPath_IsAbsolute(path))
        return kERROR_PARAMETER; // only the program in the application's own folder is run
    kCheck(kProcess_Construct(&entry->sensorProcess, path, kObject_Alloc(obj)));
    kCheck(RoAcceleratorMgr_SetupProcessArguments(obj, entry));
    return kProcess_Start(entry->sensorProcess);
}
} // namespace

// The size is checked before a byte is read, and a wrong size leaves message as it was. The sender
// is kept with the event, since the stop check and the entry's event address both depend on it.
kStatus xRoAcceleratorMgr_ParseEvent(const void* bytes, kSize size, const kIpEndPoint* sender,
                                     RoAcceleratorMgrWorkerMsg* message)
{
    if (size != eventSize)
        return kERROR_INCOMPLETE;

    RoAcceleratorEventMsg event = Decode((const kByte*)bytes);
    *message = {};
    message->command = ACCELERATOR_MGR_EVENT;
    message->sensorId = event.sensorId;
    message->data.eventData = {event.event, *sender};
    return kOK;
}

// Sends through the same UDP client that receives, so the message comes from the manager's event
// endpoint. RoAcceleratorMgr_IsStopEvent depends on that for the manager's own stop.
kStatus RoAcceleratorMgr_SendEvent(RoAcceleratorMgr manager, const kIpEndPoint* remote, const RoAcceleratorEventMsg* event)
{
    kObj(RoAcceleratorMgr, manager);
    kByte bytes[eventSize];

    Encode(*event, bytes);
    return kUdpClient_WriteTo(obj->threads.eventUdpClient, bytes, sizeof(bytes), remote->address, remote->port,
                              sendTimeout);
}

kStatus RoAcceleratorMgr_ReceiveEvent(RoAcceleratorMgr manager, RoAcceleratorMgrWorkerMsg* message)
{
    kObj(RoAcceleratorMgr, manager);
    kStatus status = ReceiveOne(obj, message);

    if (kSuccess(status))
        kLogf("%s: event %#x", __func__, message->data.eventData.event);
    else
        kLogf("%s: error %d receiving events", __func__, status);
    return status;
}

// Wakes the event thread from its endless wait with a datagram the manager sends to itself. Sensor
// id 0 with event NONE is the pattern RoAcceleratorMgr_IsStopEvent looks for.
kStatus RoAcceleratorMgr_StopEventThread(RoAcceleratorMgr manager)
{
    const kIpEndPoint own = OwnEndpoint();
    const RoAcceleratorEventMsg stop = {0, RO_ACCELERATOR_EVENT_NONE, 0};

    return RoAcceleratorMgr_SendEvent(manager, &own, &stop);
}

// Any local process may send to the event endpoint; the stop that ends event handling for good is
// taken only from the endpoint itself, the one sender that stops the event thread.
kBool RoAcceleratorMgr_IsStopEvent(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg* message)
{
    kObj(RoAcceleratorMgr, manager);
    kIpEndPoint own = {};

    // If the own endpoint cannot be read, the message is not taken for a stop and goes to the
    // worker like other events.
    if (message->command != ACCELERATOR_MGR_EVENT || message->sensorId != 0 ||
        message->data.eventData.event != RO_ACCELERATOR_EVENT_NONE ||
        !kSuccess(kUdpClient_LocalEndPoint(obj->threads.eventUdpClient, &own)))
        return kFALSE;

    const kIpEndPoint& sender = message->data.eventData.remoteAddr;
    // Address and port must both match: another local program can share the loopback address while
    // its port differs.
    return (kIpAddress_Equals(sender.address, own.address) && sender.port == own.port) ? kTRUE : kFALSE;
}

// The destination is the sender of the last event that set the entry's status; before such an
// event it is the loopback address with port 0.
kStatus RoAcceleratorMgr_TerminateGraceful(RoAcceleratorMgr manager, const RoAcceleratorMgrSensorEntry* entry)
{
    const RoAcceleratorEventMsg terminate = {entry->sensorId, RO_ACCELERATOR_EVENT_TERMINATE, 0};

    return RoAcceleratorMgr_SendEvent(manager, &entry->eventRemoteAddr, &terminate);
}

const kChar* RoAcceleratorMgr_GetEventName(RoAcceleratorEventType event)
{
    switch (event)
    {
// The trailing dots take in the table columns that are not needed for the name.
#define xRO_EVENT_NAME(NAME, CODE, TEXT, ...)                                                                       \
    case CODE:                                                                                                   \
        return TEXT;
        RO_ACCELERATOR_EVENTS(xRO_EVENT_NAME)
#undef xRO_EVENT_NAME
    default:
        return "Unknown Event";
    }
}

// Adds the arguments in a fixed order: the sensor id, six ports, the platform address and the
// logging flag, which makes nine. They carry no names, so the program can tell them apart only by
// position, and a change of order here needs the same change there.
kStatus RoAcceleratorMgr_SetupProcessArguments(RoAcceleratorMgr manager, RoAcceleratorMgrSensorEntry* entry)
{
    kObj(RoAcceleratorMgr, manager);
    kProcess process = entry->sensorProcess;
    const RoAccelSensorPortAllocPorts& ports = entry->portInfo;
    kChar address[addressCapacity];

    kCheck(Argument(process, "%u", entry->sensorId));
    for (k16u port : {ports.controlPort, ports.upgradePort, ports.healthPort, ports.privateDataPort,
                      ports.publicDataPort, ports.webPort})
        kCheck(Argument(process, "%u", port));

    kCheck(kIpAddress_Format(entry->platformIpAddress, address, sizeof(address)));
    kText64 text;
    kCheck(kStrPrintf(text, sizeof(text), "%s", address));
    kCheck(kProcess_AddArgument(process, text));

    return Argument(process, "%u", obj->isLoggingEnabled ? 1u : 0u);
}

kStatus RoAcceleratorMgr_StartAccelerationProcess(RoAcceleratorMgr manager, RoAcceleratorMgrSensorEntry* entry)
{
    kObj(RoAcceleratorMgr, manager);

    // Overwrites the pointer without releasing it, so the caller must have given up an earlier
    // process object first.
    entry->sensorProcess = kNULL;

    kStatus status = StartProcess(obj, entry);
    // Leaves a failed entry without a process object, and the monitor then skips its check for a
    // live process.
    if (!kSuccess(status))
        kDestroyRef(&entry->sensorProcess);
    return status;
}

// Asks the process to end, waits for it, and uses force if the wait runs out. A request that
// cannot be sent is just logged, because the wait and the forced end still follow.
kStatus RoAcceleratorMgr_EndAccelerationProcess(RoAcceleratorMgr manager, RoAcceleratorMgrSensorEntry* entry)
{
    kStatus status = RoAcceleratorMgr_TerminateGraceful(manager, entry);

    if (!kSuccess(status))
        kLogf("%s: error %d initiating graceful termination for sensor %u", stopOperation, status, entry->sensorId);
    // Without a process object there is nothing to wait for; the terminate message has been tried
    // all the same.
    if (!entry->sensorProcess)
        return kOK;

    status = kProcess_WaitImpl(entry->sensorProcess, exitTimeout);
    // A timeout alone leads to the forced end; a different error of the wait is logged and the
    // process is reaped.
    if (status == kERROR_TIMEOUT)
        status = kProcess_Terminate(entry->sensorProcess);
    if (!kSuccess(status))
        kLogf("%s: error %d waiting for sensor %u exit", stopOperation, status, entry->sensorId);

    // Runs after a normal exit and a forced one alike. The reference is not given up here: RunStop
    // passes a copy of the entry, and DeleteEntry releases the one in the list.
    return kProcess_Reap(entry->sensorProcess);
}
