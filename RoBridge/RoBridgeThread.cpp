// The bridge's command thread. Each turn applies at most one command (of several queued configuration, job
// or output commands only the newest of a kind), refreshes the dashboard once a second, and keeps the
// sensor and the upload server connected, with a warning now and then while the server stays away.
#include <RoBridge/RoBridgeCore.h>
#include <RoBridge/FtpClientService.h>
#include <RoBridge/RoBridgeFrame.h>
#include <RoBridge/RoBridgeUtils.h>
#include <RoBridge/SensorService.h>

#include <Basis/Threads/kTimer.h>

#include <algorithm>
#include <deque>
#include <iterator>

namespace
{
constexpr k64u kSecond = 1000000;
constexpr k64u kCommandWait = kSecond;
// A connect pending for longer than this is taken as lost and requested again.
constexpr k64u kConnectPendingLimit = 30 * kSecond;

struct Warning
{
    const kChar* text;
    k64u interval;
};
constexpr Warning kWarnings[] = {{"1 second", kSecond},         {"10 seconds", 10 * kSecond},
                                 {"20 seconds", 20 * kSecond},  {"30 seconds", 30 * kSecond},
                                 {"a minute", 60 * kSecond},    {"30 minutes", 1800 * kSecond},
                                 {"hour", 3600 * kSecond}};
constexpr size_t kLastWarning = std::size(kWarnings) - 1;

struct Loop
{
    RoBridge* bridge;
    // Commands taken off the queue and not yet applied, oldest first. Only this thread removes from the
    // queue, so looking ahead here never reorders what the posters add meanwhile.
    std::deque<BridgeCommand> pending;
    bool destroy = false;
    size_t warningIndex = 0;
    bool serverStillNotConnected = false;
    k64u lastTime = 0;        // end of the last housekeeping
    k64u lastWarningTime = 0; // time of the last reconnection warning
};

bool Coalesced(BridgeCommandType type)
{
    return type == BRIDGE_UPDATE_CONFIG || type == BRIDGE_UPDATE_JOB || type == BRIDGE_UPDATE_OUTPUTS;
}

kStatus Apply(Loop& loop, const BridgeCommand& command)
{
    RoBridge* bridge = loop.bridge;
    switch (command.command)
    {
    case BRIDGE_UPDATE_CONFIG:
        return RoBridge_ProcessUpdateCfg(bridge, &command.data.updateConfig.newCfg, kTRUE);
    case BRIDGE_WRITE_SENSOR_COMMAND:
        return RoBridge_ProcessWriteSensorCommand(bridge, &command.data.sensorWriteCommand.writeSensorCommand);
    case BRIDGE_WRITE_SENSOR_COMMAND_STATUS:
        return RoBridge_ProcessWriteSensorReturnStatus(bridge, command.data.sensorWriteCommandStatus.sensorReturnStatus);
    case BRIDGE_UPDATE_JOB:
        return RoBridge_ProcessUpdateJob(bridge);
    case BRIDGE_UPDATE_OUTPUTS:
        return RoBridge_ProcessUpdateOutputs(bridge);
    case BRIDGE_DESTROY:
        loop.destroy = true;
        return kOK;
    default:
        return kOK;
    }
}

// Takes one command (waiting up to a second) and applies it, unless a newer one of its kind is queued.
kStatus Commands(Loop& loop)
{
    kMsgQueue queue = loop.bridge->commandQueue;
    BridgeCommand command;
    if (!loop.pending.empty())
    {
        command = loop.pending.front();
        loop.pending.pop_front();
    }
    else if (!kSuccess(kMsgQueue_Remove(queue, &command, kCommandWait)))
        return kOK;

    if (Coalesced(command.command))
    {
        BridgeCommand later;
        while (kSuccess(kMsgQueue_Remove(queue, &later, 0)))
            loop.pending.push_back(later);
        for (const BridgeCommand& queued : loop.pending)
            if (queued.command == command.command)
                return kOK;
    }
    return Apply(loop, command);
}

kStatus Housekeeping(Loop& loop)
{
    RoBridge* bridge = loop.bridge;
    k64u now = kTimer_Now();
    if (now - loop.lastTime <= kSecond)
        return kOK;

    kCheck(RoBridge_SemaphoreWait(bridge));
    RoBridgeDashboard& dashboard = bridge->dashboard;
    if (loop.lastTime != 0)
        dashboard.uptime += (k32u)((now - loop.lastTime) / kSecond);
    dashboard.measurementUpdateRate = bridge->measurementDataCopyCountLive;
    bridge->measurementDataCopyCountLive = 0;
    k64u resident = 0, peakResident = 0, virtualSize = 0, peakVirtual = 0;
    RoBridge_GetMemoryUsage(&resident, &peakResident, &virtualSize, &peakVirtual);
    dashboard.bridgeMemoryUsage = (k32u)resident;
    dashboard.bridgeMemoryCapacity = (k32u)peakResident;
    FtpClient_QueueCount(bridge->ftpClient, &dashboard.ftpClientQueueCount);
    RoBridgeUploadRefusals_Flush(&bridge->uploadRefusals);
    kCheck(RoBridge_SemaphorePost(bridge));
    loop.lastTime = kTimer_Now();
    return kOK;
}

// The sensor: a timer while connected, else a new connect; nothing is posted while a connect is under
// way, so connects stay one at a time. The caller holds the bridge lock.
void WatchSensor(Loop& loop)
{
    RoBridge* bridge = loop.bridge;
    const RoBridgeCfg& cfg = bridge->cfg;
    kBool inProgress = SensorService_ConnectInProgress(bridge->sensorService);
    kBool connected = kFALSE;
    k32u sensorId = 0;
    k32s state = 0;
    SensorService_ConnectInfo(bridge->sensorService, &connected, &sensorId, &state);
    if (connected)
    {
        if (!inProgress)
            SensorService_Timer(bridge->sensorService);
        return;
    }
    bridge->dashboard.sensorState = RO_STATE_OFFLINE;
    bridge->readSensorCommand.sensorState = RO_STATE_OFFLINE;
    bridge->dashboard.sensorServiceState = BRIDGE_DEVICE_STATE_DISCONNECTED;
    if (!inProgress)
        SensorService_Connect(bridge->sensorService, cfg.sensorIp, cfg.sensorControlPort, cfg.sensorDataPort,
                              cfg.sensorHealthPort, cfg.sensorUpgradePort, onData, bridge);
}

// The server: a ping while connected, else a new connect, the first of a series logged and the later ones
// quiet, with a warning at growing intervals. A connect still pending (for less than its limit) is left
// to finish: another one queued behind it would close the connection it opens. The caller holds the lock.
void WatchServer(Loop& loop)
{
    RoBridge* bridge = loop.bridge;
    const RoBridgeCfg& cfg = bridge->cfg;
    kBool connected = kFALSE;
    FtpServerConnectFailReason reason = FTP_SERVER_FAIL_NONE;
    FtpClient_ConnectInfo(bridge->ftpClient, &connected, &reason);
    if (connected)
    {
        FtpClient_Timer(bridge->ftpClient);
        loop.serverStillNotConnected = false;
        loop.warningIndex = 0;
        return;
    }
    bridge->dashboard.ftpState = BRIDGE_DEVICE_STATE_DISCONNECTED;
    bridge->dashboard.ftpStateReason = reason;

    kBool pending = kFALSE;
    k64u requested = 0;
    FtpClient_ConnectPending(bridge->ftpClient, &pending, &requested);
    if (pending && kTimer_Now() - requested < kConnectPendingLimit)
        return;

    if (loop.serverStillNotConnected)
    {
        k64u now = kTimer_Now();
        if (loop.lastWarningTime == 0 || now - loop.lastWarningTime > kWarnings[loop.warningIndex].interval)
        {
            loop.warningIndex = std::min(loop.warningIndex + 1, kLastWarning);
            loop.lastWarningTime = now;
            RoBridgeLog("Still trying to reconnect to FTP. Next update in %s...\r\n", kWarnings[loop.warningIndex].text);
        }
    }
    FtpClient_Connect(bridge->ftpClient, cfg.ftpServerIp, cfg.ftpServerDnsIp, cfg.ftpServerPort,
                      cfg.ftpServerUsername, cfg.ftpServerPassword, cfg.ftpServerType, cfg.ftpMaxQueueSize,
                      loop.serverStillNotConnected);
    loop.serverStillNotConnected = true;
}

kStatus Connections(Loop& loop)
{
    RoBridge* bridge = loop.bridge;
    kCheck(RoBridge_SemaphoreWait(bridge));
    if (bridge->cfg.sensorEnable)
        WatchSensor(loop);
    if (bridge->cfg.ftpEnable)
        WatchServer(loop);
    else
        loop.warningIndex = 0;
    return RoBridge_SemaphorePost(bridge);
}
} // namespace

kStatus RoBridge_MsgProcessingThreadEntry(kPointer context)
{
    Loop loop{(RoBridge*)context};
    for (;;)
    {
        kCheck(Commands(loop));
        if (loop.destroy)
            return kOK;
        kCheck(Housekeeping(loop));
        kCheck(Connections(loop));
    }
}
