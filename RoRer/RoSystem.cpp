// The sensor system: its registration and its state lock.
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/RoSystem.h>

kType xxRoSystem_type = kNULL;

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
    obj->stateLock = kNULL;

    kStatus status = kLock_Construct(&obj->stateLock, alloc);
    if (!kSuccess(status))
        RoSystem_VRelease(system);
    return status;
}

kStatus RoSystem_VRelease(RoSystem system)
{
    kCheck(kDestroyRef(&xRoSystem_CastRaw(system)->stateLock));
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
