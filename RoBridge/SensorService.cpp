// The sensor service's record and the operations other threads call: construction and destruction, the
// posting operations, the lock, and the published connection state and snapshot.
#include <RoBridge/SensorServiceDef.h>
#include <RoBridge/RoBridgeUtils.h>

#include <cstring>
#include <new>

namespace
{
// The posting operations end here. The queue is constructed for items of the size of
// SensorServiceCommand and takes the command by value, so the caller's local one may go out of
// scope at once. A null service gives kERROR, which spares the simple operations a check of their
// own.
kStatus Post(SensorService* service, const SensorServiceCommand& command)
{
    if (!service || !service->commandQueue)
        return kERROR;
    return kMsgQueue_Add(service->commandQueue, &command);
}

kStatus PostSimple(SensorService* service, SensorServiceCommandType type)
{
    SensorServiceCommand command{};
    command.command = type;
    return Post(service, command);
}

void FreeFile(kByte** data, kSize* size)
{
    // Pointer and size are cleared together, so a null buffer never keeps an old length.
    kAlloc_FreeRef(kAlloc_App(), data);
    *size = 0;
}

// Ends the thread (waiting for it), then releases what the record holds.
void DestroyParts(SensorService* service)
{
    // The thread goes first, since it works with the queue, the lock and the sensor until it ends.
    // The sensor goes before the system it was added to.
    kObject_Destroy(service->commandThread);
    kObject_Destroy(service->commandQueue);
    kObject_Destroy(service->semaphore);
    RoDestroy(service->sensor);
    RoDestroy(service->system);
    kObject_Destroy(service->sensorIds);
    FreeFile(&service->liveJob, &service->liveJobSize);
    FreeFile(&service->liveCfg, &service->liveCfgSize);
    FreeFile(&service->liveTfm, &service->liveTfmSize);
    delete service;
}

kStatus ConstructParts(SensorService* service)
{
    // A count of 1 makes the semaphore a lock: the first wait takes it to 0 and the next one
    // blocks until a post. It is not recursive, so a holder that waits again blocks itself for
    // good.
    kCheck(kSemaphore_Construct(&service->semaphore, 1, kNULL));
    kCheck(kMsgQueue_ConstructEx(&service->commandQueue, kNULL, sizeof(SensorServiceCommand), kNULL));
    kCheck(kThread_Construct(&service->commandThread, kNULL));
    // Started last, because the thread uses the queue at once and the lock with its first command.
    return kThread_Start(service->commandThread, SensorService_Thread, service);
}
} // namespace

kStatus SensorService_Construct(SensorService** service, kPointer bridgeCtx)
{
    if (!service)
        return kERROR;

    // The braces zero the record, so a construction that fails halfway hands DestroyParts null
    // handles instead of random ones.
    SensorService* created = new (std::nothrow) SensorService{};
    *service = kNULL;
    if (!created)
        return kERROR_MEMORY;

    created->bridgeCtx = bridgeCtx;
    kIpAddress_Parse(&created->sensorIp, "127.0.0.1");
    created->sensorControlPort = 3190;
    created->sensorDataPort = 3196;
    created->sensorHealthPort = 3194;
    created->sensorUpgradePort = 3192;
    // Zeroes alone would not do: a top or bottom index of 0 means the main sensor, while -1 means
    // none.
    SensorService_ResetConnection(created);
    // Set directly so that a reader sees offline before the thread has handled its first command.
    created->publishedState = RO_STATE_OFFLINE;

    kStatus status = ConstructParts(created);
    if (!kSuccess(status))
    {
        DestroyParts(created);
        return status;
    }
    *service = created;
    return kOK;
}

kStatus SensorService_Destroy(SensorService* service)
{
    if (!service)
        return kOK;

    // The live job and the description are freed once the thread has ended, since it may still use them. A
    // destroy that cannot be queued leaves the service running.
    SensorService_Disconnect(service);
    // The thread waits on the queue without a time limit, so it needs this command to leave its
    // loop; only then can DestroyParts wait for its end. It is queued behind the disconnect, which
    // is therefore handled first.
    kCheck(PostSimple(service, SENSOR_SERVICE_DESTROY));
    DestroyParts(service);
    return kOK;
}

kStatus SensorService_Connect(SensorService* service, const kChar* address, k32u controlPort, k32u dataPort,
                              k32u healthPort, k32u upgradePort, RoDataFx onData, kPointer receiver)
{
    // Whatever was still queued is dropped, starts and stops included, and the queue then holds a
    // disconnect followed by the connect below. A null service already fails here, so it is not
    // tested again.
    kCheck(SensorService_Disconnect(service));

    SensorServiceCommand command{};
    command.command = SENSOR_SERVICE_CONNECT;
    kStrCopy(command.sensorIp, sizeof(command.sensorIp), address ? address : "");
    command.sensorControlPort = controlPort;
    command.sensorDataPort = dataPort;
    command.sensorHealthPort = healthPort;
    command.sensorUpgradePort = upgradePort;
    command.function = onData;
    command.receiver = receiver;

    // Counted before posting, because the thread may handle the command and count it down before
    // Post returns. Counting afterwards could take the number from 0 to -1 and hide a running
    // connect. A failed post takes the count back.
    service->connectsPending++;
    kStatus status = Post(service, command);
    if (!kSuccess(status))
        service->connectsPending--;
    return status;
}

kStatus SensorService_Disconnect(SensorService* service)
{
    // Purging first keeps older commands from running ahead of the disconnect.
    kCheck(SensorService_PurgeCommands(service));
    return PostSimple(service, SENSOR_SERVICE_DISCONNECT);
}

kStatus SensorService_PurgeCommands(SensorService* service)
{
    if (!service || !service->commandQueue)
        return kERROR;

    SensorServiceCommand command{};
    // The time-out of 0 ends the loop as soon as the queue is empty. Each dropped connect gives
    // back its count: with connect, timer, connect queued, the count falls from 2 to 0. A command
    // the thread has already taken is not affected and is counted down by the thread.
    while (kMsgQueue_Remove(service->commandQueue, &command, 0) == kOK)
    {
        if (command.command == SENSOR_SERVICE_CONNECT)
            service->connectsPending--;
    }
    return kOK;
}

kStatus SensorService_Timer(SensorService* service)
{
    return PostSimple(service, SENSOR_SERVICE_TIMER);
}

kStatus SensorService_ConnectInfo(SensorService* service, kBool* connected, k32u* sensorId, k32s* state)
{
    if (!service || !connected || !sensorId || !state)
        return kERROR;
    *connected = service->publishedConnected;
    *sensorId = service->publishedId;
    *state = service->publishedState;
    return kOK;
}

kBool SensorService_ConnectInProgress(SensorService* service)
{
    // The count falls only after the thread has told the bridge the outcome, so false also means
    // that the bridge has been told of the handled connects.
    return service && service->connectsPending > 0;
}

RoBridgeSensorSnapshotRef SensorService_SensorSnapshot(SensorService* service)
{
    return service ? service->snapshot.Current() : std::make_shared<const RoBridgeSensorSnapshot>();
}

kStatus SensorService_Start(SensorService* service)
{
    return PostSimple(service, SENSOR_SERVICE_START);
}

kStatus SensorService_Stop(SensorService* service)
{
    return PostSimple(service, SENSOR_SERVICE_STOP);
}

kStatus SensorService_StationaryAlign(SensorService* service)
{
    return PostSimple(service, SENSOR_SERVICE_STATIONARY_ALIGNMENT);
}

kStatus SensorService_MovingAlign(SensorService* service)
{
    return PostSimple(service, SENSOR_SERVICE_MOVING_ALIGNMENT);
}

kStatus SensorService_ClearAlign(SensorService* service)
{
    return PostSimple(service, SENSOR_SERVICE_CLEAR_ALIGNMENT);
}

kStatus SensorService_SoftwareTrigger(SensorService* service)
{
    return PostSimple(service, SENSOR_SERVICE_SOFTWARE_TRIGGER);
}

kStatus SensorService_SwitchJob(SensorService* service, const kChar* jobName)
{
    SensorServiceCommand command{};
    command.command = SENSOR_SERVICE_LOAD_JOB;
    // The name is copied into the command, so the caller's text need not outlive the call. A null
    // name becomes an empty one.
    kStrCopy(command.configName, sizeof(command.configName), jobName ? jobName : "");
    return Post(service, command);
}

kStatus SensorService_SemaphoreWait(SensorService* service)
{
    if (!service)
    {
        RoBridgeLog("SensorService_SemaphoreWait Invalid handle\n");
        return kERROR;
    }
    return kSemaphore_Wait(service->semaphore, kINFINITE);
}

kStatus SensorService_SemaphorePost(SensorService* service)
{
    if (!service)
    {
        RoBridgeLog("SensorService_SemaphorePost Invalid handle\n");
        return kERROR;
    }
    // Each post must match one successful wait; an extra one would raise the count to 2 and let
    // two threads in together.
    return kSemaphore_Post(service->semaphore);
}

void SensorService_ResetConnection(SensorService* service)
{
    // The model, version, address and live job are left alone; only what describes the current
    // connection is reset.
    service->sensorConnected = kFALSE;
    service->sensorId = 0;
    service->sensorsTopRow = 0;
    service->sensorTop = service->sensorBot = service->sensorOrientation = -1;
    kDestroyRef(&service->sensorIds);
    service->sensorState = RO_STATE_OFFLINE;
}

void SensorService_PublishSnapshot(SensorService* service)
{
    // A new object is filled on every call and never changed after it is published, so a reader
    // that still holds the previous snapshot keeps a consistent one.
    auto snapshot = std::make_shared<RoBridgeSensorSnapshot>();
    // The bytes are copied, which lets the record free or replace its own job buffer later without
    // touching a published snapshot.
    if (service->liveJob)
        snapshot->liveJob.assign(service->liveJob, service->liveJob + service->liveJobSize);
    snapshot->sensorId = service->sensorId;
    snapshot->sensorVersion = service->sensorVersion;
    kStrCopy(snapshot->sensorModel, sizeof(snapshot->sensorModel), service->sensorModel);
    // Without an id array the loop does not run and the list stays empty.
    for (kSize i = 0; service->sensorIds && i < kArray1_Count(service->sensorIds); ++i)
        snapshot->sensorIds.push_back(*(k32u*)kArray1_At(service->sensorIds, i));
    snapshot->sensorsTopRow = service->sensorsTopRow;
    snapshot->sensorTop = service->sensorTop;
    snapshot->sensorBot = service->sensorBot;
    service->snapshot.Publish(std::move(snapshot));
}
