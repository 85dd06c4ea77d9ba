// The accelerator manager's object: construction, release, the logging flag and the registrations.
#include <RoRer/RoAcceleratorMgr.h>
#include <RoRer/RoDefExpand.h>

kType xxRoAcceleratorMgr_type = kNULL;
kType xxRoAcceleratorMgrSensorParam_type = kNULL;
kType xxRoAcceleratorMgrSensorBackup_type = kNULL;
kType xxRoAcceleratorMgrSensorEntry_type = kNULL;
kType xxRoAcceleratorMgrWorkerMsg_type = kNULL;

namespace
{
kStatus InitEventEndpoint(RoAcceleratorMgrClass* obj)
{
    kUdpClient* client = &obj->threads.eventUdpClient;

    kCheck(kUdpClient_Construct(client, kIP_VERSION_4, kObject_Alloc(obj)));
    kCheck(kUdpClient_EnableReuseAddress(*client, kTRUE));
    return kUdpClient_Bind(*client, kIpAddress_LoopbackV4(), RO_ACCELERATOR_EVENT_PORT);
}

kStatus InitManager(RoAcceleratorMgrClass* obj)
{
    kCheck(RoAccelSensorPortAlloc_Construct(&obj->portAlloc, kObject_Alloc(obj)));
    return InitEventEndpoint(obj);
}

// A value structure of the manager without registered fields.
kStatus RegisterRecord(kAssembly assembly, kType* type, const kChar* name, kSize size)
{
    return xRoDef_RegisterStructure(assembly, type, name, size, kNULL, 0, kNULL);
}
} // namespace

kStatus RoAcceleratorMgr_Construct(RoAcceleratorMgr* manager, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, kTypeOf(RoAcceleratorMgr), manager));
    kCheck(kObject_Init(*manager, kTypeOf(RoAcceleratorMgr), alloc));

    RoAcceleratorMgrClass* obj = xRoAcceleratorMgr_CastRaw(*manager);
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoAcceleratorMgrClass) - sizeof(kObjectClass));

    kStatus status = InitManager(obj);
    if (!kSuccess(status))
    {
        RoAcceleratorMgr_VRelease(*manager);
        kAlloc_FreeRef(alloc, manager);
        *manager = kNULL;
    }
    return status;
}

kStatus RoAcceleratorMgr_VRelease(RoAcceleratorMgr manager)
{
    RoAcceleratorMgrClass* obj = xRoAcceleratorMgr_CastRaw(manager);

    kDestroyRef(&obj->threads.eventUdpClient);
    kDestroyRef(&obj->portAlloc);
    return kObject_VRelease(manager);
}

kBool RoAcceleratorMgr_IsLoggingEnabled(RoAcceleratorMgr manager)
{
    return kCast(RoAcceleratorMgr, manager)->isLoggingEnabled;
}

kStatus RoAcceleratorMgr_EnableLogging(RoAcceleratorMgr manager, kBool enable)
{
    kCast(RoAcceleratorMgr, manager)->isLoggingEnabled = enable ? kTRUE : kFALSE;
    return kOK;
}

kStatus xxRoAcceleratorMgrSensorParam_Register(kAssembly assembly, const kChar*)
{
    return RegisterRecord(assembly, &xxRoAcceleratorMgrSensorParam_type, "RoAcceleratorMgrSensorParam",
                          sizeof(RoAcceleratorMgrSensorParam));
}

kStatus xxRoAcceleratorMgrSensorBackup_Register(kAssembly assembly, const kChar*)
{
    return RegisterRecord(assembly, &xxRoAcceleratorMgrSensorBackup_type, "RoAcceleratorMgrSensorBackup",
                          sizeof(RoAcceleratorMgrSensorBackup));
}

kStatus xxRoAcceleratorMgrSensorEntry_Register(kAssembly assembly, const kChar*)
{
    return RegisterRecord(assembly, &xxRoAcceleratorMgrSensorEntry_type, "RoAcceleratorMgrSensorEntry",
                          sizeof(RoAcceleratorMgrSensorEntry));
}

kStatus xxRoAcceleratorMgrWorkerMsg_Register(kAssembly assembly, const kChar*)
{
    return RegisterRecord(assembly, &xxRoAcceleratorMgrWorkerMsg_type, "RoAcceleratorMgrWorkerMsg",
                          sizeof(RoAcceleratorMgrWorkerMsg));
}

kStatus xxRoAcceleratorMgr_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoAcceleratorMgr_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoAcceleratorMgr_type, "RoAcceleratorMgr", xxRoAcceleratorMgr_Base(),
                             xxRoAcceleratorMgr_BaseName(), sizeof(RoAcceleratorMgrClass), kNULL, 0, methods,
                             kCountOf(methods));
}
