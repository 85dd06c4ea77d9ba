// The sensor object: registration, construction and release, disconnection as far as it exists, the state
// lock, cancellation, refresh and invalidation.
#include <RoRer/RoSensor.h>

#include <RoRer/RoState.h>

#include <atomic>
#include <initializer_list>

kType xxRoSensor_type = kNULL;

namespace
{
RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

// Runs a change of the sensor's guarded fields under the state lock.
template <class Change>
kStatus Locked(RoSensor sensor, Change&& change)
{
    kCheck(RoSensor_LockState(sensor));
    change(SensorOf(sensor));
    return RoSensor_UnlockState(sensor);
}

// Builds what the sensor owns, in order; the first failure ends it.
kStatus ConstructMembers(RoSensor sensor, const RoDiscoveryInfo* discoveryInfo, kAlloc alloc)
{
    RoSensorClass* obj = xRoSensor_CastRaw(sensor);

    kCheck(RoSensorInfo_Construct(&obj->localSensorInfo, alloc));
    kCheck(kArrayList_Construct(&obj->fileList, kTypeOf(kText64), 0, alloc));
    kCheck(kArrayList_Construct(&obj->directoryList, kTypeOf(kText64), 0, alloc));
    kCheck(kArrayList_Construct(&obj->partModelList, kTypeOf(kObject), 0, alloc));
    kCheck(kTimer_Construct(&obj->timer, alloc));
    kCheck(kPeriodic_Construct(&obj->resetTimer, alloc));
    kCheck(kArrayList_Construct(&obj->remoteSensorInfo, kTypeOf(RoSensorInfo), 0, alloc));
    kCheck(kArrayList_Construct(&obj->buddySensorInfo, kTypeOf(RoBuddyInfo), 0, alloc));
    kCheck(kLock_Construct(&obj->dataHandlerLock, alloc));
    kCheck(RoControl_Construct(&obj->control, alloc));
    if (discoveryInfo)
        kCheck(RoControl_SetRemoteAddress(obj->control, discoveryInfo->address.address));
    return RoControl_SetCancelHandler(obj->control, (kCallbackFx)RoSensor_OnCancelQuery, sensor);
}
} // namespace

kStatus xxRoSensor_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoSensor_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoSensor_type, name, xxRoSensor_Base(), xxRoSensor_BaseName(),
                             sizeof(RoSensorClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoSensor_Construct(RoSensor* sensor, kPointer system, const RoDiscoveryInfo* discoveryInfo, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, kTypeOf(RoSensor), sensor));

    kStatus status = RoSensor_Init(*sensor, kTypeOf(RoSensor), system, discoveryInfo, alloc);
    if (!kSuccess(status))
    {
        kAlloc_FreeRef(alloc, sensor);
        *sensor = kNULL;
    }
    return status;
}

kStatus RoSensor_Init(RoSensor sensor, kType type, kPointer system, const RoDiscoveryInfo* discoveryInfo, kAlloc alloc)
{
    RoSensorClass* obj = xRoSensor_CastRaw(sensor);

    kCheck(kObject_Init(sensor, type, alloc));
    // Counters, histories, flags, handles and the accelerator and discovery records start at zero.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoSensorClass) - sizeof(kObjectClass));
    obj->system = (kObject)system;
    obj->sensorInfoTime = RO_SENSOR_INFO_TIME_NONE;
    obj->role = -1;
    obj->dataPort = RO_SENSOR_DEFAULT_DATA_PORT;
    obj->healthPort = RO_SENSOR_DEFAULT_HEALTH_PORT;
    obj->controlPort = RO_CONTROL_DEFAULT_CONTROL_PORT;
    obj->upgradePort = RO_CONTROL_DEFAULT_UPGRADE_PORT;
    if (discoveryInfo)
    {
        obj->deviceId = discoveryInfo->id;
        obj->address = discoveryInfo->address;
        obj->discoveryInfo.firmwareVersion = discoveryInfo->version;
    }

    kStatus status = ConstructMembers(sensor, discoveryInfo, alloc);
    if (!kSuccess(status))
        RoSensor_VRelease(sensor);
    return status;
}

kStatus RoSensor_VRelease(RoSensor sensor)
{
    RoSensorClass* obj = xRoSensor_CastRaw(sensor);
    kObject heldSystem = obj->holdsSystem ? obj->system : kNULL;

    // A sensor whose construction failed early has no system to lock or client to close.
    if (obj->control)
        kCheck(RoSensor_Disconnect(sensor));
    kCheck(kDestroyRef(&obj->control));
    if (obj->resetTimer)
        kCheck(kPeriodic_Stop(obj->resetTimer));
    kCheck(kDestroyRef(&obj->resetTimer));
    kCheck(kDisposeRef(&obj->remoteSensorInfo));
    kCheck(kDisposeRef(&obj->buddySensorInfo));
    kCheck(kDestroyRef(&obj->localSensorInfo));
    kCheck(kDisposeRef(&obj->partModelList));
    kCheck(kDisposeRef(&obj->directoryList));
    kCheck(kDisposeRef(&obj->fileList));
    kCheck(kDestroyRef(&obj->timer));
    kCheck(kDestroyRef(&obj->configXml));
    kCheck(kDestroyRef(&obj->transformXml));
    kCheck(kDestroyRef(&obj->dataHandlerLock));
    kCheck(kObject_VRelease(sensor));
    // Last: the system's lock and queues were in use until here.
    return kObject_Destroy(heldSystem);
}

kStatus xRoSensor_TakeAddress(RoSensor sensor, const RoAddressInfo* addressInfo, const RoPortInfo* portInfo)
{
    RoSensorClass* obj = SensorOf(sensor);

    kCheck(RoSensor_LockState(sensor));
    obj->address = *addressInfo;
    kCheck(RoSensor_UnlockState(sensor));
    kCheck(RoSensor_SetDataPort(sensor, portInfo->dataPort));
    kCheck(RoSensor_SetHealthPort(sensor, portInfo->healthPort));
    kCheck(RoSensor_SetControlPort(sensor, portInfo->controlPort));
    kCheck(RoSensor_SetUpgradePort(sensor, portInfo->upgradePort));
    kCheck(RoControl_SetRemoteAddress(obj->control, addressInfo->address));
    kCheck(kObject_Share(obj->system));
    obj->holdsSystem = kTRUE;
    return kOK;
}

kStatus RoSensor_Disconnect(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    // A stream handler cannot close the receiver whose thread runs it.
    if (RoReceiver_IsReceiveThread(obj->data) || RoReceiver_IsReceiveThread(obj->health))
        return kERROR_STATE;

    // Pending changes reach the sensor while it still takes them; a failure here does not keep it connected.
    if (RoSensor_IsConnected(sensor) && RoSensor_IsConfigurable(sensor))
        RoSensor_Flush(sensor);

    // Cancelling first makes pending control waits and both receiver threads give up.
    kStatus closed = RoSensor_Cancel(sensor);
    if (kSuccess(closed))
        closed = RoControl_Close(obj->control);

    for (kObject* member : {&obj->replay, &obj->transform, &obj->output, &obj->tools, &obj->setup, &obj->data,
                            &obj->health})
        kCheck(kDisposeRef(member));

    kCheck(RoSensor_SetConnected(sensor, kFALSE, kFALSE));
    kCheck(RoSensor_Invalidate(sensor));
    return closed;
}

kStatus RoSensor_SetConnected(RoSensor sensor, kBool isConnected, kBool isCompatible)
{
    return Locked(sensor, [&](RoSensorClass* obj) {
        obj->isConnected = isConnected;
        obj->isCompatible = isCompatible;
        if (!isConnected)
            obj->isCancelled = kFALSE;
    });
}

kStatus RoSensor_LockState(RoSensor sensor)
{
    return RoSystem_LockState(SensorOf(sensor)->system);
}

kStatus RoSensor_UnlockState(RoSensor sensor)
{
    return RoSystem_UnlockState(SensorOf(sensor)->system);
}

kStatus RoSensor_Cancel(RoSensor sensor)
{
    return Locked(sensor, [](RoSensorClass* obj) { obj->isCancelled = kTRUE; });
}

kStatus RoSensor_OnCancelQuery(RoSensor sensor, kObject, kPointer)
{
    kBool inProgress = kFALSE;
    RoState state = RO_STATE_CANCELLED;

    // Opening the client and sending a reset happen before the sensor counts as responsive: a slow reply
    // must not abort them, only a cancellation.
    kCheck(Locked(sensor, [&](RoSensorClass* obj) { inProgress = obj->commandsInProgress > 0; }));
    state = RoSensor_KnownState(sensor);
    if (state == RO_STATE_CANCELLED)
        return kERROR_ABORT;
    return (RoState_IsResponsive(state) || RoState_IsUpgrading(state) || inProgress) ? kOK : kERROR_ABORT;
}

kStatus RoSensor_Refresh(RoSensor sensor)
{
    switch (RoSensor_State(sensor))
    {
    case RO_STATE_CANCELLED:
        return RoSensor_Connect(sensor);
    case RO_STATE_UNRESPONSIVE:
        return RoSensor_Disconnect(sensor);
    default:
        return RoSensor_Invalidate(sensor);
    }
}

kStatus RoSensor_Invalidate(RoSensor sensor)
{
    kCheck(RoSensor_InvalidateRole(sensor));
    kCheck(RoSensor_InvalidateInfo(sensor));
    kCheck(RoSensor_InvalidateConfig(sensor));
    kCheck(RoSensor_InvalidateTransform(sensor));
    kCheck(RoSensor_InvalidateFileList(sensor));
    kCheck(RoSensor_InvalidateDirectoryList(sensor));
    kCheck(RoSensor_InvalidateBuddyId(sensor));
    return RoSensor_InvalidateBuddyInfoList(sensor);
}

kStatus RoSensor_InvalidateRole(RoSensor sensor)
{
    return Locked(sensor, [](RoSensorClass* obj) { obj->role = -1; });
}

kStatus RoSensor_InvalidateConfig(RoSensor sensor)
{
    SensorOf(sensor)->configValid = kFALSE;
    return kOK;
}

kStatus RoSensor_InvalidateTransform(RoSensor sensor)
{
    SensorOf(sensor)->transformValid = kFALSE;
    return kOK;
}

kStatus RoSensor_InvalidateFileList(RoSensor sensor)
{
    SensorOf(sensor)->fileListValid = kFALSE;
    return kOK;
}

kStatus RoSensor_InvalidateDirectoryList(RoSensor sensor)
{
    SensorOf(sensor)->isDirectoryListValid = kFALSE;
    return kOK;
}

kStatus RoSensor_InvalidateBuddyId(RoSensor sensor)
{
    return Locked(sensor, [](RoSensorClass* obj) {
        obj->buddyId = 0;
        kCast(RoSensorInfo, obj->localSensorInfo)->buddyId = 0;
    });
}

kStatus RoSensor_InvalidateBuddyInfoList(RoSensor sensor)
{
    return Locked(sensor, [](RoSensorClass* obj) { kArrayList_Clear(obj->buddySensorInfo); });
}

// The control and upgrade ports go to the control client only with its next opening (RoControl_Open's
// arguments): the discovery thread sets them while a connection may be opening the client. Discovery and the
// accelerator manager's worker write the ports on threads of their own: they are set under the state lock.
kStatus RoSensor_SetControlPort(RoSensor sensor, k32u port)
{
    return Locked(sensor, [port](RoSensorClass* obj) { obj->controlPort = port; });
}

kStatus RoSensor_SetUpgradePort(RoSensor sensor, k32u port)
{
    return Locked(sensor, [port](RoSensorClass* obj) { obj->upgradePort = port; });
}

kStatus RoSensor_SetHealthPort(RoSensor sensor, k32u port)
{
    return Locked(sensor, [port](RoSensorClass* obj) { obj->healthPort = port; });
}

kStatus RoSensor_SetDataPort(RoSensor sensor, k32u port)
{
    return Locked(sensor, [port](RoSensorClass* obj) { obj->dataPort = port; });
}

// The id is replaced on the connecting thread while the stream receivers stamp every set with it.
k32u RoSensor_Id(RoSensor sensor)
{
    return std::atomic_ref<k32u>(SensorOf(sensor)->deviceId).load(std::memory_order_relaxed);
}
