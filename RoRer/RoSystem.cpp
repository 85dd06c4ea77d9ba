// The sensor system: its registration, construction, release and state lock.
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/RoSensor.h>

kType xxRoSystem_type = kNULL;

namespace
{
kStatus ConstructQueue(kMsgQueue* queue, kSize maxSize, kAlloc alloc)
{
    kCheck(kMsgQueue_Construct(queue, kTypeOf(RoDataSet), alloc));
    return kMsgQueue_SetMaxSize(*queue, maxSize);
}

kStatus ConstructMembers(RoSystemClass* obj, kAlloc alloc)
{
    kCheck(kLock_Construct(&obj->stateLock, alloc));
    kCheck(kArrayList_Construct(&obj->onlineSensors, kTypeOf(RoSensor), 0, alloc));
    kCheck(kArrayList_Construct(&obj->bankList, kTypeOf(kObject), 0, alloc));
    kCheck(kArrayList_Construct(&obj->tempList, kTypeOf(RoSensor), 0, alloc));
    kCheck(ConstructQueue(&obj->dataQueue, RO_SYSTEM_DATA_CAPACITY, alloc));
    return ConstructQueue(&obj->healthQueue, RO_SYSTEM_HEALTH_CAPACITY, alloc);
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
    return RoMsgPattern::Construct(system, kTypeOf(RoSystem), RoSystem_Init, allocator);
}

kStatus RoSystem_Init(RoSystem system, kType type, kAlloc alloc)
{
    RoSystemClass* obj = xRoSystem_CastRaw(system);

    kCheck(kObject_Init(system, type, alloc));
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoSystemClass) - sizeof(kObjectClass));

    kStatus status = ConstructMembers(obj, alloc);
    if (!kSuccess(status))
        RoSystem_VRelease(system);
    return status;
}

kStatus RoSystem_VRelease(RoSystem system)
{
    RoSystemClass* obj = xRoSystem_CastRaw(system);

    kCheck(RoSystem_SetDataHandler(system, kNULL, kNULL));
    kCheck(RoSystem_SetHealthHandler(system, kNULL, kNULL));
    kCheck(kDestroyRef(&obj->onlineSensors));
    kCheck(kDestroyRef(&obj->tempList));
    kCheck(kDisposeRef(&obj->bankList));
    kCheck(kDisposeRef(&obj->dataQueue));
    kCheck(kDisposeRef(&obj->healthQueue));
    kCheck(kDestroyRef(&obj->stateLock));
    return kObject_VRelease(system);
}

kStatus RoSystem_LockState(RoSystem system)
{
    return kLock_Enter(kCast(RoSystem, system)->stateLock);
}

kStatus RoSystem_UnlockState(RoSystem system)
{
    return kLock_Exit(kCast(RoSystem, system)->stateLock);
}
