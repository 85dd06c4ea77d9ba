// The accelerator manager's worker: starting, restoring and restarting an acceleration, stopping it, the
// processes' events, and the monitor that restarts stopped processes. Entries change only here, each change
// under the sensor-list lock; the allocator is called with that lock left.
#include <RoRer/RoAcceleratorMgr.h>

#include <RoRer/Internal/RoLockScope.h>
namespace
{
// Names the operation in the helpers' log lines, where __func__ would give the name of the helper
// or lambda.
constexpr const kChar* startOperation = "RoAcceleratorMgr_WorkerStartAcceleration";

// Runs change(entry) under the sensor-list lock; kERROR_NOT_FOUND without an entry.
template <class Change>
kStatus WithEntry(RoAcceleratorMgrClass* obj, k32u sensorId, Change&& change)
{
    RoLockScope scope(obj->sensors.lock);

    kCheck(scope.Status());
    // The pointer is good for this call alone: once the lock is left the list may change, so
    // change must not keep it.
    RoAcceleratorMgrSensorEntry* entry = xRoAcceleratorMgr_FindEntry(obj, sensorId);
    return entry ? change(entry) : kERROR_NOT_FOUND;
}

// Puts the manager's own events into the worker's queue, so they go the same way as those received
// from a process: the entry's update first, then the callback thread. The remote address stays
// zero.
kStatus QueueEvent(RoAcceleratorMgrClass* obj, k32u sensorId, RoAcceleratorEventType event)
{
    RoAcceleratorMgrWorkerMsg message = {};
    message.command = ACCELERATOR_MGR_EVENT;
    message.sensorId = sensorId;
    message.data.eventData.event = event;
    return kMsgQueue_Add(obj->threads.workerQueue, &message);
}

// The entry status an event sets, or RO_ACCELERATOR_NO_STATUS.
RoSensorAccelStatus StatusOf(RoAcceleratorEventType event)
{
    switch (event)
    {
// One case per row of the event table, giving the row's STATUS column. The callback thread reads
// the UPDATE column of the same table.
#define xRO_STATUS(NAME, CODE, TEXT, STATUS, UPDATE)                                                             \
    case CODE:                                                                                                   \
        return STATUS;
        RO_ACCELERATOR_EVENTS(xRO_STATUS)
#undef xRO_STATUS
    default:
        return RO_ACCELERATOR_NO_STATUS;
    }
}

// Compares the codes as numbers, so it depends on the order of the event values. An event numbered
// outside this range can still change an entry's status but is not passed to the callback thread.
bool Handled(RoAcceleratorEventType event)
{
    return event >= RO_ACCELERATOR_EVENT_ACCELERATING && event <= RO_ACCELERATOR_EVENT_TIME_DATE_SET;
}

// Does not look for duplicates itself; it relies on RoAcceleratorMgr_WorkerStartAcceleration
// having found no entry for this sensor.
kStatus AppendEntry(RoAcceleratorMgrClass* obj, const RoAcceleratorMgrWorkerMsg& message)
{
    RoLockScope scope(obj->sensors.lock);
    RoAcceleratorMgrSensorEntry entry = {};

    kCheck(scope.Status());
    entry.sensorId = message.sensorId;
    entry.status = RO_SENSOR_ACCEL_STATUS_ACCELERATING;
    entry.platformIpAddress = message.data.param.platformIpAddress;
    entry.portInfo = message.data.param.ports;
    // Port 0 holds until the first event that carries a status, whose sender address then replaces
    // this one.
    entry.eventRemoteAddr = {kIpAddress_LoopbackV4(), 0};
    return kArrayList_AddT(obj->sensors.attachedSensors, &entry);
}

// Step 3: a restore or restart needs its ports free (a still-running program may hold them).
kStatus CheckPorts(RoAcceleratorMgrClass* obj, const RoAcceleratorMgrWorkerMsg& message)
{
    kBool free = kTRUE;

    // Asked before WithEntry takes the lock; the answer is then carried into the change below.
    if (message.command != ACCELERATOR_MGR_START)
        free = RoAccelSensorPortAlloc_UserSelectedPortsFree(obj->portAlloc, &message.data.param.ports, kFALSE);
    if (!free)
        kLogf("%s: port in use detected for sensor %u", startOperation, message.sensorId);

    return WithEntry(obj, message.sensorId, [&](RoAcceleratorMgrSensorEntry* entry) {
        // Read by RoAcceleratorMgr_RefineAccelStoppedStatus, which reports a port in use from it.
        // A later attempt that finds the ports free clears it.
        entry->stoppedReason = free ? ACCELERATOR_MGR_ACCEL_STOPPED_NONE : ACCELERATOR_MGR_ACCEL_STOPPED_PORT_IN_USE;
        // Set on failure too, so the monitor waits the full grace time before the next attempt. A
        // restarted process needs that time as well, because its entry stays STOPPED until an
        // event changes the status.
        entry->lastStartTime = kTimer_Now();
        return free ? kOK : kERROR_NETWORK;
    });
}

// Step 5: what the sensor object pointed at before. A restart keeps the backup of the entry's first start,
// since its sensor object points at the local host by then.
kStatus TakeBackup(RoAcceleratorMgrClass* obj, const RoAcceleratorMgrWorkerMsg& message, RoSensor sensor)
{
    if (message.command == ACCELERATOR_MGR_RESTART)
        return kOK;

    RoAddressInfo address = {};
    // Read before the entry is touched, so a failure leaves the backup as it was.
    kCheck(RoSensor_Address(sensor, &address));
    return WithEntry(obj, message.sensorId, [&](RoAcceleratorMgrSensorEntry* entry) {
        RoAccelSensorPortAllocPorts& ports = entry->backup.ports;
        ports.controlPort = (k16u)RoSensor_ControlPort(sensor);
        ports.upgradePort = (k16u)RoSensor_UpgradePort(sensor);
        ports.healthPort = (k16u)RoSensor_HealthPort(sensor);
        ports.publicDataPort = (k16u)RoSensor_DataPort(sensor);
        // The web port is a constant, not read from the sensor object, and SetPorts does not write
        // it back either.
        ports.webPort = RO_ACCELERATOR_MGR_BACKUP_WEB_PORT;
        entry->backup.sensorAddressInfo = address;
        return kOK;
    });
}

// The list lock is held while the process is started, since the process object is stored straight
// into the entry.
kStatus StartProcess(RoAcceleratorMgr manager, RoAcceleratorMgrClass* obj, k32u sensorId)
{
    return WithEntry(obj, sensorId, [&](RoAcceleratorMgrSensorEntry* entry) {
        kStatus status = RoAcceleratorMgr_StartAccelerationProcess(manager, entry);
        if (!kSuccess(status))
            kLogf("%s: error %d starting accelerator process for sensor %u", startOperation, status, sensorId);
        return status;
    });
}

// Serves both directions: a start passes the entry's ports to point the sensor object at the
// process, a stop passes the backup's to point it back. The private data port and the web port are
// not set here.
kStatus SetPorts(RoSensor sensor, const RoAccelSensorPortAllocPorts& ports)
{
    kCheck(RoSensor_SetControlPort(sensor, ports.controlPort));
    kCheck(RoSensor_SetUpgradePort(sensor, ports.upgradePort));
    kCheck(RoSensor_SetHealthPort(sensor, ports.healthPort));
    return RoSensor_SetDataPort(sensor, ports.publicDataPort);
}

// Step 9: the sensor object at 127.0.0.1 and the entry's ports.
kStatus PointAtProcess(RoSensor sensor, const RoAccelSensorPortAllocPorts& ports)
{
    kCheck(RoSensor_LockState(sensor));
    // Changes the address field and leaves the rest of the address information; the stop writes
    // the whole structure back from the backup.
    RoSensor_AddressInfo(sensor)->address = kIpAddress_LoopbackV4();
    kCheck(RoSensor_UnlockState(sensor));
    return SetPorts(sensor, ports);
}

// Steps 1 to 9; `step` counts them for the failure's log line.
kStatus RunStart(RoAcceleratorMgr manager, RoAcceleratorMgrClass* obj, const RoAcceleratorMgrWorkerMsg& message,
                 RoSensor* sensor, k32u* step)
{
    const k32u id = message.sensorId;

    *step = 1;
    // A restart works on the entry it already has; appending would list the sensor twice.
    if (message.command != ACCELERATOR_MGR_RESTART)
        kCheck(AppendEntry(obj, message));
    *step = 2;
    // Ends a restart whose entry is gone. With a stop and then a restart in the queue, the stop
    // deletes the entry and the restart fails here at step 2, before a process is started. The
    // command stored here later tells the monitor whether to watch the process.
    kCheck(WithEntry(obj, id, [&](RoAcceleratorMgrSensorEntry* entry) {
        entry->cmdInProgress = message.command;
        return kOK;
    }));
    *step = 3;
    kCheck(CheckPorts(obj, message));
    *step = 4;
    // Handed out through the parameter, so the caller releases the reference whichever later step
    // fails.
    kCheck(RoAcceleratorMgr_ShareSensor(manager, id, sensor));
    *step = 5;
    // Has to come before step 9, which overwrites the address and ports saved here.
    kCheck(TakeBackup(obj, message, *sensor));
    *step = 6;
    // Checked before the disconnect, so a sensor with other firmware is not disconnected and gets
    // no process.
    kCheck(xRoAcceleratorMgr_CheckFirmware(*sensor, startOperation));
    *step = 7;
    kCheck(RoSensor_Disconnect(*sensor));
    *step = 8;
    kCheck(StartProcess(manager, obj, id));
    *step = 9;
    // If this fails, the process is already running. The caller marks the entry STOPPED, and the
    // monitor then ends that process and queues a restart.
    return PointAtProcess(*sensor, message.data.param.ports);
}

// Step 3 of the stop: the sensor object disconnected and pointed back at the device.
kStatus RestoreSensor(RoSensor sensor, const RoAcceleratorMgrSensorBackup& backup)
{
    // Undoes PointAtProcess: the connection is closed first, then the ports and the address
    // information come back from the backup.
    kCheck(RoSensor_Disconnect(sensor));
    kCheck(SetPorts(sensor, backup.ports));
    kCheck(RoSensor_LockState(sensor));
    *RoSensor_AddressInfo(sensor) = backup.sensorAddressInfo;
    return RoSensor_UnlockState(sensor);
}

// A new accelerate request demands standalone mode, so this lets the sensor be accelerated again.
kStatus MarkAvailable(RoSensor sensor)
{
    kCheck(RoSensor_SetAccelOpMode(sensor, RO_DISCOVERY_OP_MODE_STANDALONE));
    return RoSensor_SetAccelState(sensor, RO_SENSOR_ACCEL_STATE_AVAILABLE);
}

kStatus DeleteEntry(RoAcceleratorMgrClass* obj, k32u sensorId)
{
    RoLockScope scope(obj->sensors.lock);

    kCheck(scope.Status());
    for (kSize i = 0; i < kArrayList_Count(obj->sensors.attachedSensors); ++i)
    {
        RoAcceleratorMgrSensorEntry* entry = kArrayList_AtT(obj->sensors.attachedSensors, i, RoAcceleratorMgrSensorEntry);
        if (entry->sensorId == sensorId)
        {
            // The listed entry holds the process reference, so it is given up before the entry is
            // discarded.
            kDestroyRef(&entry->sensorProcess);
            return kArrayList_Discard(obj->sensors.attachedSensors, i);
        }
    }
    return kERROR_NOT_FOUND;
}

// A step that fails before the deletion leaves the entry listed, so a further decelerate request
// is still accepted for it.
kStatus RunStop(RoAcceleratorMgr manager, RoAcceleratorMgrClass* obj, k32u id, RoSensor sensor)
{
    RoAcceleratorMgrSensorEntry entry = {};

    kCheck(WithEntry(obj, id, [&](RoAcceleratorMgrSensorEntry* held) {
        held->status = RO_SENSOR_ACCEL_STATUS_DECELERATING;
        // Works on a copy from here, so that the list lock is free while the process is given time
        // to exit. The copy takes no reference of its own to the process; it stays valid because
        // entries are deleted on this same thread.
        entry = *held;
        return kOK;
    }));
    // The sensor may be gone from the system; its process and ports are cleared up all the same.
    if (sensor)
        kCheck(RestoreSensor(sensor, entry.backup));
    // The process is ended before its ports are given back, so that the allocator does not hand
    // them out while they are still in use.
    kCheck(RoAcceleratorMgr_EndAccelerationProcess(manager, &entry));
    kCheck(RoAccelSensorPortAlloc_RemoveAllocatedPorts(obj->portAlloc, id, &entry.portInfo));
    kCheck(DeleteEntry(obj, id));
    if (sensor)
    {
        // A failure is just logged, since the process, the ports and the entry are gone by now.
        kStatus status = MarkAvailable(sensor);
        if (!kSuccess(status))
            kLogf("RoAcceleratorMgr_WorkerStopAcceleration: error %d marking sensor available", status);
    }
    // The entry no longer exists when the worker handles this event, so no status is updated and
    // it can only go on to the callback thread.
    return QueueEvent(obj, id, RO_ACCELERATOR_EVENT_DECELERATED);
}

// Monitor steps 2 and 3 for one entry; the process object of a stopped entry is given up (ending the
// program if it still runs, so that the restart finds its ports free).
kStatus CheckEntry(RoAcceleratorMgr manager, RoAcceleratorMgrClass* obj, RoAcceleratorMgrSensorEntry* entry)
{
    const kChar* operation = "RoAcceleratorMgr_CheckSensorAcceleration";

    if (RoAcceleratorMgr_ShouldBeAccelerated(entry->cmdInProgress) && entry->sensorProcess)
    {
        // A dead process turns the entry to STOPPED. A live one clears raisedStopFlag, so that the
        // next stop raises its event again.
        if (!kProcess_IsAlive(entry->sensorProcess))
        {
            kLogf("%s: sensor %u stopped accelerating", operation, entry->sensorId);
            entry->status = RO_SENSOR_ACCEL_STATUS_STOPPED;
        }
        else
            entry->raisedStopFlag = kFALSE;
    }
    if (entry->status != RO_SENSOR_ACCEL_STATUS_STOPPED)
        return kOK;

    // Three failed restarts in a row raise one event: the first scan queues it and sets the flag,
    // and the later ones find the flag set.
    if (!entry->raisedStopFlag)
    {
        kCheck(QueueEvent(obj, entry->sensorId, RO_ACCELERATOR_EVENT_PROCESS_STOPPED));
        kLogf("%s: raise stop event for sensor %u", operation, entry->sensorId);
        entry->raisedStopFlag = kTRUE;
    }
    // A STOPPED entry can still have a live process, for instance when step 9 of its start failed.
    if (entry->sensorProcess && kProcess_IsAlive(entry->sensorProcess))
    {
        kProcess_Terminate(entry->sensorProcess);
        kProcess_Reap(entry->sensorProcess);
    }
    // Must be empty before the restart, because RoAcceleratorMgr_StartAccelerationProcess
    // overwrites the pointer without releasing it.
    kDestroyRef(&entry->sensorProcess);
    return RoAcceleratorMgr_RestartAcceleration(manager, entry);
}
} // namespace

kStatus RoAcceleratorMgr_WorkerStartAcceleration(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg* message)
{
    kObj(RoAcceleratorMgr, manager);

    // A start or restore for a sensor that has an entry gives back the ports its request took.
    if (message->command != ACCELERATOR_MGR_RESTART &&
        kSuccess(WithEntry(obj, message->sensorId, [](RoAcceleratorMgrSensorEntry*) { return kOK; })))
        return RoAccelSensorPortAlloc_RemoveAllocatedPorts(obj->portAlloc, message->sensorId, &message->data.param.ports);

    RoSensor sensor = kNULL;
    // Keeps the number of the step that failed, so a firmware mismatch is logged as step 6.
    k32u step = 0;
    kStatus status = RunStart(manager, obj, *message, &sensor, &step);
    if (!kSuccess(status))
    {
        // A failed start keeps its entry and its ports. The monitor looks for STOPPED, so once the
        // grace time has passed it tries to restart the sensor. Without an entry this does
        // nothing.
        WithEntry(obj, message->sensorId, [](RoAcceleratorMgrSensorEntry* entry) {
            entry->status = RO_SENSOR_ACCEL_STATUS_STOPPED;
            return kOK;
        });
        kLogf("%s: error %d accelerating sensor %u at step %u", __func__, status, message->sensorId, step);
    }
    kDestroyRef(&sensor);
    return status;
}

kStatus RoAcceleratorMgr_WorkerStopAcceleration(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg* message)
{
    kObj(RoAcceleratorMgr, manager);
    RoSensor sensor = kNULL;

    kStatus status = RoAcceleratorMgr_ShareSensor(manager, message->sensorId, &sensor);
    // Does not end the stop: sensor stays kNULL and RunStop leaves out the steps that need it.
    if (!kSuccess(status))
        kLogf("%s: status %d getting sensor %u object", __func__, status, message->sensorId);

    status = RunStop(manager, obj, message->sensorId, sensor);
    if (!kSuccess(status))
        kLogf("%s: error %d stopping acceleration for sensor %u", __func__, status, message->sensorId);
    kDestroyRef(&sensor);
    return status;
}

kStatus RoAcceleratorMgr_WorkerHandleEvent(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg* message)
{
    kObj(RoAcceleratorMgr, manager);
    const RoAcceleratorMgrEventData& data = message->data.eventData;
    const RoSensorAccelStatus status = StatusOf(data.event);

    kLogf("%s: event %#x (%s)", __func__, data.event, RoAcceleratorMgr_GetEventName(data.event));
    if (status != RO_ACCELERATOR_NO_STATUS)
    {
        // An event for a sensor without an entry changes nothing here but can still reach the
        // callback thread.
        WithEntry(obj, message->sensorId, [&](RoAcceleratorMgrSensorEntry* entry) {
            entry->status = status;
            // The terminate message is sent to this address when the acceleration ends.
            entry->eventRemoteAddr = data.remoteAddr;
            return kOK;
        });
    }
    // Queued after the entry's update, so a handler that asks for the status does not read the one
    // from before the event.
    return Handled(data.event) ? kMsgQueue_Add(obj->threads.callbackQueue, message) : kOK;
}

// Holds the list lock for the whole scan. CheckEntry queues messages but neither adds nor deletes
// entries, so the index stays right. The first error ends the scan, and the entries behind it wait
// for the next one.
kStatus RoAcceleratorMgr_CheckSensorAcceleration(RoAcceleratorMgr manager)
{
    kObj(RoAcceleratorMgr, manager);
    RoLockScope scope(obj->sensors.lock);
    kStatus status = scope.Status();

    for (kSize i = 0; kSuccess(status) && i < kArrayList_Count(obj->sensors.attachedSensors); ++i)
    {
        RoAcceleratorMgrSensorEntry* entry = kArrayList_AtT(obj->sensors.attachedSensors, i, RoAcceleratorMgrSensorEntry);
        // A recently started entry is left alone, which gives its process time to come up and
        // report.
        if (kTimer_Now() - entry->lastStartTime > RO_ACCELERATOR_MGR_START_GRACE)
            status = CheckEntry(manager, obj, entry);
    }
    if (!kSuccess(status))
        kLogf("%s: error %d scanning sensors", __func__, status);
    return status;
}

// Queues the restart and does not run it: the caller holds the list lock, and the worker takes the
// message after the scan has left it. Returns kOK even when no restart is possible, because an
// error would end the scan for the entries behind this one.
kStatus RoAcceleratorMgr_RestartAcceleration(RoAcceleratorMgr manager, const RoAcceleratorMgrSensorEntry* entry)
{
    kObj(RoAcceleratorMgr, manager);
    RoSensor sensor = kNULL;

    kLogf("%s: re-accelerate sensor %u", __func__, entry->sensorId);
    if (!kSuccess(RoAcceleratorMgr_ShareSensor(manager, entry->sensorId, &sensor)))
    {
        kLogf("%s: cannot re-accelerate sensor %u - missing", __func__, entry->sensorId);
        return kOK;
    }

    const RoDiscoveryOpMode opMode = RoSensor_AccelOpMode(sensor);
    kDestroyRef(&sensor);
    if (opMode != RO_DISCOVERY_OP_MODE_STANDALONE)
    {
        kLogf("%s: cannot re-accelerate sensor %u - op mode (%d) not standalone", __func__, entry->sensorId, opMode);
        return kOK;
    }

    RoAcceleratorMgrWorkerMsg restart = {};
    restart.command = ACCELERATOR_MGR_RESTART;
    restart.sensorId = entry->sensorId;
    // The same ports and platform address as before; a stopped entry keeps its ports allocated.
    restart.data.param = {entry->portInfo, entry->platformIpAddress};
    // If the message cannot be queued the entry stays STOPPED, so a later scan tries again.
    kStatus status = kMsgQueue_Add(obj->threads.workerQueue, &restart);
    if (!kSuccess(status))
        kLogf("%s: error %d restarting acceleration process", __func__, status);
    return kOK;
}
