// The bridge object: construction in order, teardown of what exists, posting to its command thread and the
// dashboard copies.
#include <RoBridge/RoBridgeCore.h>
#include <RoBridge/FtpClientService.h>
#include <RoBridge/RoBridgeLocked.h>
#include <RoBridge/RoBridgeUtils.h>
#include <RoBridge/SensorService.h>

namespace
{
// A field-bus count in force: the configured one, unless it is 0 or above 1000.
k32u CountInForce(k32u configured, k32u fallback)
{
    // Both ends of the range matter: 1000 is kept, while 0 and 1001 give the fallback.
    return (configured == 0 || configured > 1000) ? fallback : configured;
}

// Wraps the payload in one BridgeCommand and hands it to the command thread through its queue. The
// size must not exceed BridgeCommandData, because the copy goes straight into that union.
kStatus Post(RoBridge* bridge, BridgeCommandType type, const void* data, kSize size)
{
    if (!bridge)
        return kOK;
    // Zeroing first means a command without payload, such as BRIDGE_UPDATE_JOB, carries zeros and
    // not stack contents.
    BridgeCommand command{};
    command.command = type;
    if (data)
        memcpy(&command.data, data, size);
    return kMsgQueue_Add(bridge->commandQueue, &command);
}

// The handle is stored before the limit is set, so if setting the limit fails the caller's
// teardown still finds the queue.
kStatus ConstructMeasurementQueue(kMsgQueue* queue, k32u maxCount, kAlloc allocator)
{
    kCheck(kMsgQueue_ConstructEx(queue, kNULL, sizeof(RoBridgeMeasurementData), allocator));
    return kMsgQueue_SetMaxCount(*queue, maxCount);
}

// Steps 2 to 13 of the construction; the caller tears down what exists when one fails.
kStatus ConstructParts(RoBridge* bridge, kAlloc allocator)
{
    // The defaults come first because the two counts below are derived from them.
    RoBridge_CfgDefault(&bridge->cfg);
    bridge->readSensorCommand.sensorState = RO_STATE_OFFLINE;
    // A configured 0 gives 4 slots per record here, and one buffer in the pool on the next line.
    bridge->ethercatMeasurementCount = CountInForce(bridge->cfg.ethercatMeasurementCountCfg, 4);
    bridge->ethercatMeasurementQueueCount = CountInForce(bridge->cfg.ethercatMeasurementQueueCountCfg, 1);
    bridge->dashboard = {};
    // A count of 1 makes the semaphore a lock. It must exist before the dashboard reset below,
    // which already takes it.
    kCheck(kSemaphore_Construct(&bridge->semaphore, 1, allocator));
    kCheck(RoBridge_ResetDashboardHistory(bridge));
    kCheck(RoBridge_MeasurementDataConstruct(bridge, &bridge->measurementData));
    kCheck(FtpClient_Construct(&bridge->ftpClient, bridge));
    kCheck(SensorService_Construct(&bridge->sensorService, bridge));
    kCheck(kMsgQueue_ConstructEx(&bridge->commandQueue, kNULL, sizeof(BridgeCommand), allocator));
    // The free and busy queues get the same limit as the number of buffers made below, so either
    // one can hold the whole pool.
    kCheck(ConstructMeasurementQueue(&bridge->measurementDataQueueFree, bridge->ethercatMeasurementQueueCount,
                                     allocator));
    kCheck(ConstructMeasurementQueue(&bridge->measurementDataQueueBusy, bridge->ethercatMeasurementQueueCount,
                                     allocator));
    for (k32u i = 0; i < bridge->ethercatMeasurementQueueCount; ++i)
    {
        RoBridgeMeasurementData record;
        kCheck(RoBridge_MeasurementDataConstruct(bridge, &record));
        // The queue takes over the record's array pointers. If the add fails, no queue holds them
        // and the teardown cannot reach them, so they are released here.
        kStatus status = kMsgQueue_Add(bridge->measurementDataQueueFree, &record);
        if (!kSuccess(status))
        {
            RoBridge_MeasurementDataDestroy(&record);
            return status;
        }
    }
    // The thread comes last because it starts working on the bridge at once and needs the services
    // and queues in place.
    kCheck(kThread_Construct(&bridge->commandThread, allocator));
    return kThread_Start(bridge->commandThread, RoBridge_MsgProcessingThreadEntry, bridge);
}

void DestroyMeasurementQueue(RoBridge* bridge, kMsgQueue queue)
{
    // The queue is null when construction failed before reaching it.
    if (!queue)
        return;
    RoBridgeMeasurementData record;
    // The records own their arrays, so each one is taken out and released before the queue goes.
    // The zero timeout ends the loop once nothing is left, without waiting.
    while (kSuccess(kMsgQueue_Remove(queue, &record, 0)))
        RoBridge_MeasurementDataDestroy(&record);
    kObject_Destroy(queue);
}
} // namespace

kStatus RoBridge_QueueCfgUpdate(RoBridge* bridge, const RoBridgeCfg* cfg)
{
    return Post(bridge, BRIDGE_UPDATE_CONFIG, cfg, sizeof(*cfg));
}

kStatus RoBridge_QueueJobUpdate(RoBridge* bridge)
{
    return Post(bridge, BRIDGE_UPDATE_JOB, kNULL, 0);
}

kStatus RoBridge_QueueOutputsUpdate(RoBridge* bridge, const RoBridgeCfg* cfg)
{
    // The payload is the same as for a configuration update; only the command type tells the two
    // apart.
    return Post(bridge, BRIDGE_UPDATE_OUTPUTS, cfg, sizeof(*cfg));
}

kStatus RoBridge_WriteSensorCommand(RoBridge* bridge, const RoBridgeSensorCommandWrite* command)
{
    return Post(bridge, BRIDGE_WRITE_SENSOR_COMMAND, command, sizeof(*command));
}

kStatus RoBridge_CopyDashboard(RoBridge* bridge, RoBridgeDashboard* dashboard)
{
    if (!dashboard)
        return kERROR;
    return RoBridge_Locked(bridge, [&] {
        *dashboard = bridge->dashboard;
        // The service's own counts are written after the whole-record copy, which would otherwise
        // overwrite them.
        FtpClient_ArchiveCount(bridge->ftpClient, &dashboard->ftpClientArchiveSuccessCount,
                               &dashboard->ftpClientArchiveFailCount);
        return kOK;
    });
}

kStatus RoBridge_ResetDashboardHistory(RoBridge* bridge)
{
    return RoBridge_Locked(bridge, [&] {
        // Only history is cleared: device states, uptime, the encoder value and process times 5 to
        // 8 keep their values.
        RoBridgeDashboard& d = bridge->dashboard;
        d.ftpClientArchiveRequestCount = d.ftpClientArchiveSuccessCount = d.ftpClientArchiveFailCount = 0;
        d.ftpClientQueueCount = d.ftpUploadRuleMetCount = d.frameCount = 0;
        d.measurementUpdateRate = d.measurementBufferFailCount = 0;
        d.processTime1 = d.processTime2 = d.processTime3 = d.processTime4 = 0;
        return kOK;
    });
}

void RoBridge_GetMemoryUsage(k64u* currentResident, k64u* peakResident, k64u* currentVirtual, k64u* peakVirtual)
{
    *currentResident = *peakResident = *currentVirtual = *peakVirtual = 0;
}

kStatus RoBridge_Construct(RoBridge** bridge)
{
    return xRoBridge_ConstructWith(bridge, kNULL);
}

kStatus xRoBridge_ConstructWith(RoBridge** bridge, kAlloc allocator)
{
    if (!bridge)
        return kERROR;
    *bridge = kNULL;
    // The new bridge stays in a local until it is complete, so the caller's handle is null on
    // every failure.
    RoBridge* created = kNULL;
    kAlloc alloc = allocator ? allocator : kAlloc_App();
    // Zeroed memory lets RoBridge_Destroy tell the parts that were built from those that were not.
    kCheck(kAlloc_GetZero(alloc, sizeof(RoBridge), &created));
    // Stored before any step that can fail, since RoBridge_Destroy frees the record through it.
    created->allocator = alloc;

    kStatus status = ConstructParts(created, allocator);
    if (!kSuccess(status))
    {
        RoBridge_Destroy(created);
        return status;
    }
    *bridge = created;
    return kOK;
}

kStatus RoBridge_Destroy(RoBridge* bridge)
{
    if (!bridge)
        return kOK;
    RoBridgeLog("RoBridge_Destroy Initiated\n");
    // The thread is ended before the queue and services it works with are destroyed. It is null
    // when construction stopped early.
    if (bridge->commandThread)
    {
        Post(bridge, BRIDGE_DESTROY, kNULL, 0);
        // The wait has no time limit, so this must not be called from the command thread itself,
        // which would wait for its own end.
        kThread_Join(bridge->commandThread, kINFINITE, kNULL);
        kObject_Destroy(bridge->commandThread);
    }
    kObject_Destroy(bridge->commandQueue);
    FtpClient_Destroy(bridge->ftpClient);
    SensorService_Destroy(bridge->sensorService);
    DestroyMeasurementQueue(bridge, bridge->measurementDataQueueFree);
    DestroyMeasurementQueue(bridge, bridge->measurementDataQueueBusy);
    RoBridge_MeasurementDataDestroy(&bridge->measurementData);
    kObject_Destroy(bridge->semaphore);
    // The record goes last, as the handles above and the allocator are read from it.
    return kAlloc_Free(bridge->allocator, bridge);
}
