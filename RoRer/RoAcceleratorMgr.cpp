// The accelerator manager's object: construction, release, settings, the port range, the handler and the
// registrations.
#include <RoRer/RoAcceleratorMgr.h>

#include <RoRer/Internal/RoLockScope.h>
#include <RoRer/RoDefExpand.h>

// Builds, configures and tears down the manager object that the worker, event and callback threads
// share. Construction zeroes the object, then fills in the port allocator, locks, sensor list and
// thread block; a failure on the way goes through the same release as a finished manager. The
// threads are only constructed here, and release stops them before it destroys what they use. The
// update handler and the entry list each have their own lock, while port settings are passed on to
// the port allocator. The type handles stay null until the registration functions at the end fill
// them in.
kType xxRoAcceleratorMgr_type = kNULL;
kType xxRoAcceleratorMgrAccelEvents_type = kNULL;
#define xRO_RECORD_TYPE(NAME) kType xx##NAME##_type = kNULL;
// Expanding the header's record list gives each extern handle declared there its one definition,
// so a record added to the list needs no edit here.
RO_ACCELERATOR_MGR_RECORDS(xRO_RECORD_TYPE)
#undef xRO_RECORD_TYPE

namespace
{
kStatus InitEventEndpoint(RoAcceleratorMgrClass* obj, k32u eventPort)
{
    kUdpClient* client = &obj->threads.eventUdpClient;

    kCheck(kUdpClient_Construct(client, kIP_VERSION_4, kObject_Alloc(obj)));
    // Address reuse has to be set before the bind, because it is the bind that checks whether the
    // port is taken.
    kCheck(kUdpClient_EnableReuseAddress(*client, kTRUE));
    return kUdpClient_Bind(*client, kIpAddress_LoopbackV4(), eventPort);
}

kStatus InitThreadBlock(RoAcceleratorMgrClass* obj, k32u eventPort)
{
    RoAcceleratorMgrThreadBlock* threads = &obj->threads;
    kAlloc alloc = kObject_Alloc(obj);

    kCheck(kMsgQueue_Construct(&threads->workerQueue, kTypeOf(RoAcceleratorMgrWorkerMsg), alloc));
    kCheck(kThread_Construct(&threads->workerThread, alloc));
    kCheck(InitEventEndpoint(obj, eventPort));
    kCheck(kThread_Construct(&threads->eventThread, alloc));
    kCheck(kMsgQueue_Construct(&threads->callbackQueue, kTypeOf(RoAcceleratorMgrWorkerMsg), alloc));
    return kThread_Construct(&threads->callbackThread, alloc);
}

// Returns at the first failure without undoing earlier steps. The members not reached stay null,
// and xRoAcceleratorMgr_ConstructOnPort releases the half-built object.
kStatus InitManager(RoAcceleratorMgrClass* obj, k32u eventPort)
{
    kAlloc alloc = kObject_Alloc(obj);

    kCheck(RoAccelSensorPortAlloc_Construct(&obj->portAlloc, alloc));
    kCheck(kLock_Construct(&obj->updateCallback.lock, alloc));
    kCheck(kArrayList_Construct(&obj->sensors.attachedSensors, kTypeOf(RoAcceleratorMgrSensorEntry), 0, alloc));
    kCheck(kLock_Construct(&obj->sensors.lock, alloc));
    return InitThreadBlock(obj, eventPort);
}

// Between stops repeated by a release, for failures that come at once rather than after a join.
constexpr k64u stopRetryPause = 100000;

// Threads before the queues they read, the endpoint last.
void ReleaseThreadBlock(RoAcceleratorMgrThreadBlock* threads)
{
    kDestroyRef(&threads->workerThread);
    kDestroyRef(&threads->eventThread);
    kDestroyRef(&threads->callbackThread);
    kDestroyRef(&threads->workerQueue);
    kDestroyRef(&threads->callbackQueue);
    kDestroyRef(&threads->eventUdpClient);
}

void ReleaseSensorList(RoAcceleratorMgrSensorListBlock* sensors)
{
    // The list is still null when construction failed before reaching it, and then there are no
    // entries to walk.
    if (sensors->attachedSensors)
    {
        // Entries are plain records holding their process handle, so the process objects are
        // destroyed while the list's storage still exists.
        for (kSize i = 0; i < kArrayList_Count(sensors->attachedSensors); ++i)
            kDestroyRef(&kArrayList_AtT(sensors->attachedSensors, i, RoAcceleratorMgrSensorEntry)->sensorProcess);
    }
    kDestroyRef(&sensors->attachedSensors);
    kDestroyRef(&sensors->lock);
}

} // namespace

kStatus RoAcceleratorMgr_Construct(RoAcceleratorMgr* manager, kAlloc allocator)
{
    return xRoAcceleratorMgr_ConstructOnPort(manager, RO_ACCELERATOR_EVENT_PORT, allocator);
}

kStatus xRoAcceleratorMgr_ConstructOnPort(RoAcceleratorMgr* manager, k32u eventPort, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, kTypeOf(RoAcceleratorMgr), manager));
    kCheck(kObject_Init(*manager, kTypeOf(RoAcceleratorMgr), alloc));

    RoAcceleratorMgrClass* obj = xRoAcceleratorMgr_CastRaw(*manager);
    // kObject_Init has already filled the base header, so only the bytes after it are cleared.
    // This makes every handle null and isRunning false, which the release depends on if
    // InitManager stops halfway.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoAcceleratorMgrClass) - sizeof(kObjectClass));

    kStatus status = InitManager(obj, eventPort);
    if (!kSuccess(status))
    {
        // VRelease tears down the contents and the next call returns the memory. The caller gets
        // the construction error, not the result of this release, and a null handle.
        RoAcceleratorMgr_VRelease(*manager);
        kAlloc_FreeRef(alloc, manager);
        *manager = kNULL;
    }
    return status;
}

kStatus RoAcceleratorMgr_VRelease(RoAcceleratorMgr manager)
{
    RoAcceleratorMgrClass* obj = xRoAcceleratorMgr_CastRaw(manager);

    // A stop that overran its joins is reported, but no thread may outlive the object it runs on: the stop
    // is repeated, each thread told again to end, until all have ended.
    const kStatus stopped = RoAcceleratorMgr_Stop(manager);
    if (!kSuccess(stopped))
    {
        kLogf("%s: error %d stopping; waiting for the threads to end", __func__, stopped);
        // There is no retry limit: the release blocks until a stop succeeds.
        while (!kSuccess(RoAcceleratorMgr_Stop(manager)))
            kThread_Sleep(stopRetryPause);
    }
    // The thread block goes first because the threads use the list, locks and allocator destroyed
    // after it.
    ReleaseThreadBlock(&obj->threads);
    ReleaseSensorList(&obj->sensors);
    kDestroyRef(&obj->updateCallback.lock);
    kDestroyRef(&obj->portAlloc);
    const kStatus released = kObject_VRelease(manager);
    // A failed first stop is still returned when a later retry and the base release succeed, so
    // the caller learns of the overrun although everything was freed.
    return kSuccess(stopped) ? released : stopped;
}

kBool RoAcceleratorMgr_IsLoggingEnabled(RoAcceleratorMgr manager)
{
    return kCast(RoAcceleratorMgr, manager)->isLoggingEnabled;
}

kStatus RoAcceleratorMgr_EnableLogging(RoAcceleratorMgr manager, kBool enable)
{
    // Any nonzero value is stored as kTRUE, so 5 and 1 give the same flag. Processes receive it as
    // an argument when started, so a change does not reach those already running.
    kCast(RoAcceleratorMgr, manager)->isLoggingEnabled = enable ? kTRUE : kFALSE;
    return kOK;
}

kStatus RoAcceleratorMgr_SetSystem(RoAcceleratorMgr manager, kObject system)
{
    // No reference is taken here, so the caller must keep the system alive for as long as the
    // manager may use it.
    kCast(RoAcceleratorMgr, manager)->system = system;
    return kOK;
}

kStatus RoAcceleratorMgr_SetAccelUpdateHandler(RoAcceleratorMgr manager, kCallbackFx function, kPointer context)
{
    kObj(RoAcceleratorMgr, manager);
    RoLockScope scope(obj->updateCallback.lock);

    kCheck(scope.Status());
    // Function and context are replaced together under the lock, so a reader holding it cannot
    // pair a new function with an old context. If the lock cannot be taken, the previous handler
    // stays.
    obj->updateCallback.onAccelUpdate = {function, context};
    return kOK;
}

// Linear search that returns the first match. The pointer leads into the list's own storage, so it
// must not be kept after the lock is released or after entries are added or removed.
RoAcceleratorMgrSensorEntry* xRoAcceleratorMgr_FindEntry(RoAcceleratorMgrClass* obj, k32u sensorId)
{
    for (kSize i = 0; i < kArrayList_Count(obj->sensors.attachedSensors); ++i)
    {
        RoAcceleratorMgrSensorEntry* entry = kArrayList_AtT(obj->sensors.attachedSensors, i, RoAcceleratorMgrSensorEntry);
        if (entry->sensorId == sensorId)
            return entry;
    }
    return kNULL;
}

kSize RoAcceleratorMgr_AccelSensorCount(RoAcceleratorMgr manager)
{
    kObj(RoAcceleratorMgr, manager);
    RoLockScope scope(obj->sensors.lock);

    return kSuccess(scope.Status()) ? kArrayList_Count(obj->sensors.attachedSensors) : 0;
}

// The count is read under the sensor-list lock, which is left before the allocator's is taken.
kStatus RoAcceleratorMgr_SetPortRange(RoAcceleratorMgr manager, k16u startPort, k16u endPort)
{
    kObj(RoAcceleratorMgr, manager);

    if (RoAcceleratorMgr_AccelSensorCount(manager) > 0)
    {
        kLogf("%s: error - not allowed to reconfigure port range while accelerating sensors", __func__);
        return kERROR_STATE;
    }
    return RoAccelSensorPortAlloc_SetPortRange(obj->portAlloc, startPort, endPort);
}

kStatus RoAcceleratorMgr_GetPortRange(RoAcceleratorMgr manager, k16u* startPort, k16u* endPort)
{
    kObj(RoAcceleratorMgr, manager);

    // Both outputs are required; if either is null, neither is written.
    if (!startPort || !endPort)
    {
        kLogf("%s: error - received null arguments for ports", __func__);
        return kERROR_PARAMETER;
    }
    return RoAccelSensorPortAlloc_GetPortRange(obj->portAlloc, startPort, endPort);
}

kStatus RoAcceleratorMgr_GetPortRangeLimits(RoAcceleratorMgr manager, k16u* startLimit, k16u* endLimit,
                                            k16u* minNumPorts)
{
    kObj(RoAcceleratorMgr, manager);

    if (!startLimit || !endLimit || !minNumPorts)
    {
        kLogf("%s: error - received null arguments for port range limits", __func__);
        return kERROR_PARAMETER;
    }
    return RoAccelSensorPortAlloc_GetPortRangeLimits(obj->portAlloc, startLimit, endLimit, minNumPorts);
}

const kChar* RoAcceleratorMgr_GetCommandName(RoAcceleratorMgrWorkerCmd command)
{
    switch (command)
    {
// Each command in the header's list becomes one case: ACCELERATOR_MGR_RESTART, 4, "Restart"
// expands to case 4 returning "Restart". The texts are literals, so callers must not free them.
#define xRO_COMMAND_NAME(NAME, VALUE, TEXT)                                                                      \
    case VALUE:                                                                                                  \
        return TEXT;
        RO_ACCELERATOR_MGR_COMMANDS(xRO_COMMAND_NAME)
#undef xRO_COMMAND_NAME
    default:
        return "Unknown Cmd";
    }
}

kBool RoAcceleratorMgr_ShouldBeAccelerated(RoAcceleratorMgrWorkerCmd command)
{
    // True for 1, 3 and 4, the commands whose message carries data.param; 0, 2, 5 and unknown
    // values give kFALSE.
    return (command == ACCELERATOR_MGR_START || command == ACCELERATOR_MGR_RESTORE_START ||
            command == ACCELERATOR_MGR_RESTART)
               ? kTRUE
               : kFALSE;
}

// #NAME turns the type's identifier into its registered name, so renaming a record also changes
// the name it is registered under.
#define xRO_RECORD_REGISTER(NAME)                                                                                \
    kStatus xx##NAME##_Register(kAssembly assembly, const kChar*)                                                \
    {                                                                                                            \
        return xRoDef_RegisterStructure(assembly, &xx##NAME##_type, #NAME, sizeof(NAME), kNULL, 0, kNULL);      \
    }
RO_ACCELERATOR_MGR_RECORDS(xRO_RECORD_REGISTER)
#undef xRO_RECORD_REGISTER

// An enumeration with its one k32s field "value" and no enumerators.
kStatus xxRoAcceleratorMgrAccelEvents_Register(kAssembly assembly, const kChar*)
{
    return xRoDef_RegisterEnumerationOn(assembly, &xxRoAcceleratorMgrAccelEvents_type, "RoAcceleratorMgrAccelEvents",
                                        xxkValue_type, xRoDef_valueBaseName, sizeof(RoAcceleratorMgrAccelEvents),
                                        kNULL, 0);
}

kStatus xxRoAcceleratorMgr_Register(kAssembly assembly, const kChar*)
{
    // Puts VRelease in the class's release slot. The cast to kFunction hides its signature from
    // the compiler, so a changed parameter list would not be reported here.
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoAcceleratorMgr_VRelease, "VRelease"}};

    // The size is that of RoAcceleratorMgrClass, since RoAcceleratorMgr itself is only a kObject
    // handle.
    return xRoClass_Register(assembly, &xxRoAcceleratorMgr_type, "RoAcceleratorMgr", xxRoAcceleratorMgr_Base(),
                             xxRoAcceleratorMgr_BaseName(), sizeof(RoAcceleratorMgrClass), kNULL, 0, methods,
                             kCountOf(methods));
}
