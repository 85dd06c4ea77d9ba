// The sensor system: its registration, construction, release and state lock.
#include <RoRer/RoSensor.h>

// Null until xxRoSystem_Register passes its address to xRoClass_Register.
kType xxRoSystem_type = kNULL;

namespace
{
kStatus ConstructQueue(kMsgQueue* queue, kSize maxSize, kAlloc alloc)
{
    kCheck(kMsgQueue_Construct(queue, kTypeOf(RoDataSet), alloc));
    // The queue already sits in the system's field here, so a failure to set the limit leaves it
    // for RoSystem_VRelease to dispose.
    return kMsgQueue_SetMaxSize(*queue, maxSize);
}

// Builds what the callbacks use before anything can call them: the lock, lists and queues exist
// before the health timer and the discovery cycles start.
kStatus ConstructMembers(RoSystem system, kBool autoDiscovery, kAlloc alloc)
{
    RoSystemClass* obj = xRoSystem_CastRaw(system);

    kCheck(kLock_Construct(&obj->stateLock, alloc));
    kCheck(kTimer_Construct(&obj->timer, alloc));
    kCheck(RoDiscovery_Construct(&obj->discovery, autoDiscovery, alloc));
    kCheck(RoDiscovery_SetEnumPeriod(obj->discovery, RO_SYSTEM_DISCOVERY_PERIOD));
    // Set before StartEnum below, so that the first cycle already reports its devices to the
    // system.
    kCheck(RoDiscovery_SetEnumHandler(obj->discovery, (RoDiscoveryEnumFx)RoSystem_OnDiscovery, system));
    kCheck(RoDiscovery_EnableCompatMode(obj->discovery, kFALSE));
    kCheck(kPeriodic_Construct(&obj->healthCheck, alloc));
    kCheck(kArrayList_Construct(&obj->allSensors, kTypeOf(RoSensor), 0, alloc));
    kCheck(kArrayList_Construct(&obj->onlineSensors, kTypeOf(RoSensor), 0, alloc));
    kCheck(kArrayList_Construct(&obj->bankList, kTypeOf(kObject), 0, alloc));
    kCheck(kArrayList_Construct(&obj->tempList, kTypeOf(RoSensor), 0, alloc));
    kCheck(ConstructQueue(&obj->dataQueue, RO_SYSTEM_DATA_CAPACITY, alloc));
    kCheck(ConstructQueue(&obj->healthQueue, RO_SYSTEM_HEALTH_CAPACITY, alloc));
    kCheck(kPeriodic_Start(obj->healthCheck, RO_SYSTEM_HEALTH_CHECK_PERIOD, (kPeriodicElapsedFx)RoSystem_OnHealthCheck,
                           system));
    // Without automatic discovery the health check still runs, over an online list that is empty
    // at first.
    if (!autoDiscovery)
        return kOK;
    kCheck(RoDiscovery_StartEnum(obj->discovery, kTRUE));
    // The cycle waited for above fills only allSensors; the refresh is what rebuilds the online
    // list before construction returns.
    return RoSystem_Refresh(system);
}
} // namespace

kStatus xxRoSystem_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoSystem_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoSystem_type, name, xxRoSystem_Base(), xxRoSystem_BaseName(),
                             sizeof(RoSystemClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoSystem_Construct(RoSystem* system, kAlloc allocator)
{
    return xRoClass_Construct(system, kTypeOf(RoSystem), allocator, RoSystem_Init, kTRUE);
}

kStatus RoSystem_ConstructEx(RoSystem* system, kAlloc allocator)
{
    return xRoClass_Construct(system, kTypeOf(RoSystem), allocator, RoSystem_Init, kFALSE);
}

kStatus RoSystem_Init(RoSystem system, kType type, kBool autoDiscovery, kAlloc alloc)
{
    RoSystemClass* obj = xRoSystem_CastRaw(system);

    kCheck(kObject_Init(system, type, alloc));
    // Clears everything after the base part, which kObject_Init has just filled. RoSystem_VRelease
    // relies on the nulls to tell which members were built when ConstructMembers stops halfway.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoSystemClass) - sizeof(kObjectClass));
    return xRoClass_InitChecked(system, RoSystem_VRelease, [&] { return ConstructMembers(system, autoDiscovery, alloc); });
}

kStatus RoSystem_VRelease(RoSystem system)
{
    RoSystemClass* obj = xRoSystem_CastRaw(system);

    // Each step acts only on what exists, so a half-built system is taken apart the same way.
    kCheck(RoSystem_SetDataHandler(system, kNULL, kNULL));
    kCheck(RoSystem_SetHealthHandler(system, kNULL, kNULL));
    // The health check walks the online sensors under the state lock, so it has to end before the
    // lists and the lock go.
    if (obj->healthCheck)
        kCheck(kPeriodic_Stop(obj->healthCheck));
    kCheck(kDestroyRef(&obj->healthCheck));
    if (obj->discovery)
        kCheck(RoDiscovery_StopEnum(obj->discovery));
    // onlineSensors and tempList only refer to sensors and are destroyed as lists; allSensors,
    // bankList and the queues own their items and are disposed with them.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(discovery), RO_DESTROY(onlineSensors), RO_DISPOSE(allSensors),
                                  RO_DESTROY(tempList), RO_DISPOSE(bankList), RO_DISPOSE(dataQueue),
                                  RO_DISPOSE(healthQueue), RO_DESTROY(timer), RO_DESTROY(stateLock)}));
    return kObject_VRelease(system);
}

kStatus RoSystem_LockState(RoSystem system)
{
    // Each successful enter needs its own RoSystem_UnlockState on the same thread, nested ones
    // included.
    return kLock_Enter(kCast(RoSystem, system)->stateLock);
}

kStatus RoSystem_UnlockState(RoSystem system)
{
    return kLock_Exit(kCast(RoSystem, system)->stateLock);
}
