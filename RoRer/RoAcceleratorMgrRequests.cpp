// The accelerator manager's client requests: accelerate, restore, decelerate, the status of one sensor and
// the listing of every entry. They run on the callers' threads, read entries under the sensor-list lock and
// hand the work to the worker.
#include <RoRer/RoAcceleratorMgr.h>

#include <RoRer/Internal/RoLockScope.h>
#include <RoRer/RoRer.h>

namespace
{
// Answers under the sensor-list lock, which is left again on return, so the answer can be outdated
// by the time the caller uses it. The worker therefore looks for an entry once more before it
// starts anything. A failed lock counts as no entry.
bool HasEntry(RoAcceleratorMgrClass* obj, k32u sensorId)
{
    RoLockScope scope(obj->sensors.lock);

    return kSuccess(scope.Status()) && xRoAcceleratorMgr_FindEntry(obj, sensorId);
}

// What every start-type request checks first.
kStatus CheckRequest(RoAcceleratorMgrClass* obj, k32u sensorId, const RoAcceleratorMgrSensorParam* param)
{
    if (!obj->isRunning)
        return kERROR_STATE;
    // Id 0 is no sensor: the message that stops the event thread carries it.
    return (sensorId == 0 || !param) ? kERROR_PARAMETER : kOK;
}

// Queues a start-type request; the ports its request took are given back when it cannot be queued.
kStatus QueueStart(RoAcceleratorMgrClass* obj, RoAcceleratorMgrWorkerCmd command, k32u sensorId,
                   const RoAcceleratorMgrSensorParam& param)
{
    RoAcceleratorMgrWorkerMsg message = {};
    message.command = command;
    message.sensorId = sensorId;
    message.data.param = param;

    kStatus status = kMsgQueue_Add(obj->threads.workerQueue, &message);
    // The result of the release is dropped; the caller gets the queue's error.
    if (!kSuccess(status))
        RoAccelSensorPortAlloc_RemoveAllocatedPorts(obj->portAlloc, sensorId, &param.ports);
    return status;
}

// Firmware is compared first, so a mismatch gives kERROR_VERSION even if the operating mode is
// wrong too. A mode other than standalone gives kERROR_STATE.
kStatus CheckSensor(RoSensor sensor, const kChar* operation)
{
    kCheck(xRoAcceleratorMgr_CheckFirmware(sensor, operation));
    return RoSensor_AccelOpMode(sensor) == RO_DISCOVERY_OP_MODE_STANDALONE ? kOK : kERROR_STATE;
}

// RoAcceleratorMgr_ListSensors gets here with the sensor-list lock held and HasEntry takes it
// again, so that lock must let the same thread in twice.
RoSensorAccelStatus RefineByState(RoAcceleratorMgrClass* obj, k32u sensorId, RoSensorAccelState state)
{
    switch (state)
    {
    // An accelerated sensor without an entry in this manager is accelerated by someone else; with
    // an entry it stays plain STOPPED.
    case RO_SENSOR_ACCEL_STATE_ACCELERATED:
        return HasEntry(obj, sensorId) ? RO_SENSOR_ACCEL_STATUS_STOPPED
                                       : RO_SENSOR_ACCEL_STATUS_STOPPED_ACCELERATED_BY_OTHER;
    case RO_SENSOR_ACCEL_STATE_FW_MISMATCH:
        return RO_SENSOR_ACCEL_STATUS_STOPPED_FW_MISMATCH;
    case RO_SENSOR_ACCEL_STATE_AVAILABLE:
        return RO_SENSOR_ACCEL_STATUS_STOPPED_AVAILABLE;
    default:
        kLogf("RoAcceleratorMgr_RefineAccelStoppedStatus: unexpected sensor accelerated state %u while accelerator "
              "process stopped",
              state);
        return RO_SENSOR_ACCEL_STATUS_STOPPED;
    }
}
} // namespace

// Accepts an equal version and nothing else; a newer sensor fails like an older one. It runs for
// the accelerate request and again in step 6 of the worker's start, since time passes in the queue
// between the two.
kStatus xRoAcceleratorMgr_CheckFirmware(RoSensor sensor, const kChar* operation)
{
    const kVersion sensorVersion = RoSensor_FirmwareVersion(sensor);

    if (kVersion_Compare(sensorVersion, RoRer_Version()) == 0)
        return kOK;
    kLogf("%s: error mismatched firmware versions, accelerator: %#x, sensor: %#x", operation, RoRer_Version(),
          sensorVersion);
    return kERROR_VERSION;
}

// The reference is taken before the system's state lock is left, so the sensor cannot be destroyed
// between the lookup and its use. The caller owns that reference and gives it up with kDestroyRef.
kStatus RoAcceleratorMgr_ShareSensor(RoAcceleratorMgr manager, k32u sensorId, RoSensor* sensor)
{
    kObj(RoAcceleratorMgr, manager);
    RoSensor found = kNULL;

    kCheck(RoSystem_LockState(obj->system));
    kStatus status = RoSystem_FindSensorById(obj->system, sensorId, &found);
    if (kSuccess(status))
    {
        kObject_Share(found);
        *sensor = found;
    }
    kStatus unlocked = RoSystem_UnlockState(obj->system);
    // A failed lookup wins over the result of the unlock, since
    // RoAcceleratorMgr_RefineAccelStoppedStatus tells kERROR_NOT_FOUND from other errors.
    return kSuccess(status) ? unlocked : status;
}

kStatus RoAcceleratorMgr_ValidateSensorState(RoAcceleratorMgr manager, k32u sensorId)
{
    RoSensor sensor = kNULL;

    kCheck(RoAcceleratorMgr_ShareSensor(manager, sensorId, &sensor));
    kStatus status = CheckSensor(sensor, __func__);
    // The reference is given up before the status is judged, so success and failure release it
    // alike.
    kDestroyRef(&sensor);
    if (!kSuccess(status))
        kLogf("%s: error %d validating sensor", __func__, status);
    return status;
}

// The ports are allocated after the other checks, so a request refused by those has nothing to
// give back. A return of kOK means that the start is queued, not that the sensor is accelerated.
kStatus RoAcceleratorMgr_Accelerate(RoAcceleratorMgr manager, k32u sensorId, RoAcceleratorMgrSensorParam* param)
{
    kObj(RoAcceleratorMgr, manager);

    kCheck(CheckRequest(obj, sensorId, param));
    kCheck(RoAcceleratorMgr_ValidateSensorState(manager, sensorId));
    // The platform address must be IPv4, as it is later written as text into a buffer sized for
    // that form.
    if (param->platformIpAddress.version != kIP_VERSION_4 || HasEntry(obj, sensorId))
        return kERROR_PARAMETER;
    // The allocator gets the caller's ports by a pointer it may write through, and what it leaves
    // there is what is queued.
    kCheck(RoAccelSensorPortAlloc_AllocatePorts(obj->portAlloc, sensorId, &param->ports));
    return QueueStart(obj, ACCELERATOR_MGR_START, sensorId, *param);
}

// Unlike an accelerate request, this one neither looks up the sensor nor searches for an entry.
// The worker does both: it finds a duplicate before step 1, the sensor in step 4 and its firmware
// in step 6.
kStatus RoAcceleratorMgr_RestoreAccelerate(RoAcceleratorMgr manager, k32u sensorId,
                                           const RoAcceleratorMgrSensorParam* param)
{
    kObj(RoAcceleratorMgr, manager);

    kCheck(CheckRequest(obj, sensorId, param));
    kCheck(RoAccelSensorPortAlloc_AllocateRestoredPorts(obj->portAlloc, sensorId, &param->ports));
    return QueueStart(obj, ACCELERATOR_MGR_RESTORE_START, sensorId, *param);
}

// Queues the stop and returns. The entry stays listed until the worker has ended the process and
// given back the ports; the DECELERATED event is queued after that.
kStatus RoAcceleratorMgr_Decelerate(RoAcceleratorMgr manager, k32u sensorId)
{
    kObj(RoAcceleratorMgr, manager);
    RoAcceleratorMgrWorkerMsg message = {};

    if (!obj->isRunning)
        return kERROR_STATE;
    if (sensorId == 0 || !HasEntry(obj, sensorId))
        return kERROR_PARAMETER;
    message.command = ACCELERATOR_MGR_STOP;
    message.sensorId = sensorId;
    return kMsgQueue_Add(obj->threads.workerQueue, &message);
}

// Returns the status as stored; a STOPPED entry is not refined here as it is in
// RoAcceleratorMgr_ListSensors.
kStatus RoAcceleratorMgr_AccelerationStatus(RoAcceleratorMgr manager, k32u sensorId, RoSensorAccelStatus* status)
{
    kObj(RoAcceleratorMgr, manager);

    if (!obj->isRunning)
        return kERROR_STATE;
    if (sensorId == 0 || !status)
        return kERROR_PARAMETER;

    RoLockScope scope(obj->sensors.lock);
    kCheck(scope.Status());
    const RoAcceleratorMgrSensorEntry* entry = xRoAcceleratorMgr_FindEntry(obj, sensorId);
    if (entry)
    {
        *status = entry->status;
        return kOK;
    }
    return kERROR_NOT_FOUND;
}

// The reason stored in the entry goes first, then whether the system still knows the sensor, then
// the state the sensor reports. An entry stopped with PORT_IN_USE, for example, is reported as
// that even when its sensor has gone missing.
RoSensorAccelStatus RoAcceleratorMgr_RefineAccelStoppedStatus(RoAcceleratorMgr manager,
                                                              const RoAcceleratorMgrSensorEntry* entry)
{
    kObj(RoAcceleratorMgr, manager);
    RoSensor sensor = kNULL;

    if (entry->stoppedReason == ACCELERATOR_MGR_ACCEL_STOPPED_PORT_IN_USE)
        return RO_SENSOR_ACCEL_STATUS_STOPPED_PORT_IN_USE;
    if (entry->stoppedReason == ACCELERATOR_MGR_ACCEL_STOPPED_UNREACHABLE)
        return RO_SENSOR_ACCEL_STATUS_STOPPED_UNREACHABLE;

    kStatus found = RoAcceleratorMgr_ShareSensor(manager, entry->sensorId, &sensor);
    if (found == kERROR_NOT_FOUND)
        return RO_SENSOR_ACCEL_STATUS_MISSING;
    // Another failure says nothing about the sensor itself, so plain STOPPED stays.
    if (!kSuccess(found))
        return RO_SENSOR_ACCEL_STATUS_STOPPED;

    const RoSensorAccelState state = RoSensor_AccelState(sensor);
    kDestroyRef(&sensor);
    return RefineByState(obj, entry->sensorId, state);
}

// Appends to the caller's list without clearing it, so items already there remain in front.
kStatus RoAcceleratorMgr_ListSensors(RoAcceleratorMgr manager, kArrayList sensorList)
{
    kObj(RoAcceleratorMgr, manager);

    if (!obj->isRunning)
        return kERROR_STATE;
    if (!sensorList || kArrayList_ItemType(sensorList) != kTypeOf(RoAcceleratorMgrSensorInfo))
        return kERROR_PARAMETER;

    // Held for the whole loop, so that the worker cannot add or delete entries while the index
    // runs.
    RoLockScope scope(obj->sensors.lock);
    kCheck(scope.Status());
    for (kSize i = 0; i < kArrayList_Count(obj->sensors.attachedSensors); ++i)
    {
        const RoAcceleratorMgrSensorEntry* entry =
            kArrayList_AtT(obj->sensors.attachedSensors, i, RoAcceleratorMgrSensorEntry);
        RoAcceleratorMgrSensorInfo info = {entry->sensorId, entry->status,
                                           {entry->portInfo, entry->platformIpAddress}, entry->backup};
        if (info.status == RO_SENSOR_ACCEL_STATUS_STOPPED)
            info.status = RoAcceleratorMgr_RefineAccelStoppedStatus(manager, entry);
        // An error ends the listing, with the items added so far left in the caller's list.
        kCheck(kArrayList_AddT(sensorList, &info));
    }
    return kOK;
}
