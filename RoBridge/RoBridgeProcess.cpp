// What the bridge's command thread applies: a new configuration (reconnecting only the services whose
// settings changed), a job refresh, output enabling, and the sensor commands with their outcomes.
#include <RoBridge/RoBridgeCore.h>
#include <RoBridge/FtpClientService.h>
#include <RoBridge/RoBridgeFrame.h>
#include <RoBridge/RoBridgeLocked.h>
#include <RoBridge/RoBridgeUtils.h>
#include <RoBridge/SensorService.h>

#include <cstring>

namespace
{
// Compares the same five settings that UpdateSensor passes to SensorService_Connect. A setting
// added there must be added here too, or changing it would not reconnect. The enable flag is left
// to the caller.
bool SensorSettingsDiffer(const RoBridgeCfg& a, const RoBridgeCfg& b)
{
    return strcmp(a.sensorIp, b.sensorIp) != 0 || a.sensorControlPort != b.sensorControlPort ||
           a.sensorDataPort != b.sensorDataPort || a.sensorHealthPort != b.sensorHealthPort ||
           a.sensorUpgradePort != b.sensorUpgradePort;
}

// Covers the seven settings handed to FtpClient_Connect. Upload rules, formats and file names are
// absent on purpose of the comparison: changing them takes effect without a new connection.
bool ServerSettingsDiffer(const RoBridgeCfg& a, const RoBridgeCfg& b)
{
    return strcmp(a.ftpServerIp, b.ftpServerIp) != 0 || strcmp(a.ftpServerDnsIp, b.ftpServerDnsIp) != 0 ||
           a.ftpServerPort != b.ftpServerPort || a.ftpServerType != b.ftpServerType ||
           a.ftpMaxQueueSize != b.ftpMaxQueueSize || strcmp(a.ftpServerUsername, b.ftpServerUsername) != 0 ||
           strcmp(a.ftpServerPassword, b.ftpServerPassword) != 0;
}

// The sensor state is held in two records, the dashboard and the command read-back, and both must
// change together. The caller holds the bridge lock.
void SetSensorOffline(RoBridge* bridge, RoBridgeDeviceState serviceState)
{
    bridge->dashboard.sensorState = RO_STATE_OFFLINE;
    bridge->readSensorCommand.sensorState = RO_STATE_OFFLINE;
    bridge->dashboard.sensorServiceState = serviceState;
}

// Step 2: the sensor service. The caller holds the bridge lock.
void UpdateSensor(RoBridge* bridge, const RoBridgeCfg& cfg, kBool detectChange)
{
    // Still the previous configuration, because RoBridge_ProcessUpdateCfg stores the new one after
    // both services are updated.
    const RoBridgeCfg& live = bridge->cfg;
    if (!cfg.sensorEnable)
    {
        // Disabling disconnects whatever detectChange says. The state becomes idle, which tells a
        // sensor switched off from one that could not be reached.
        SensorService_Disconnect(bridge->sensorService);
        SetSensorOffline(bridge, BRIDGE_DEVICE_STATE_IDLE);
        return;
    }
    // Runs for an enabled sensor even when the connection is then kept; a failure is logged and
    // does not stop the update.
    kStatus status = SensorService_GetLayout(bridge->sensorService);
    if (!kSuccess(status))
        RoBridgeLog("RoBridge_ProcessUpdateCfg: Sensor service GetLayout failed, %d\r\n", status);
    // The connection is kept if the caller asked for change detection, the sensor was already
    // enabled and its settings are equal. Going from disabled to enabled therefore connects even
    // with equal settings, and detectChange = kFALSE forces a reconnect.
    if (detectChange && live.sensorEnable && !SensorSettingsDiffer(cfg, live))
        return;
    // Registers onData with the bridge as its context, so the bridge must outlive the connection.
    status = SensorService_Connect(bridge->sensorService, cfg.sensorIp, cfg.sensorControlPort, cfg.sensorDataPort,
                                   cfg.sensorHealthPort, cfg.sensorUpgradePort, onData, bridge);
    if (kSuccess(status))
        bridge->dashboard.sensorServiceState = BRIDGE_DEVICE_STATE_CONNECTED;
    else
    {
        RoBridgeLog("RoBridge_ProcessUpdateCfg: Sensor service Connect failed, %d\r\n", status);
        SetSensorOffline(bridge, BRIDGE_DEVICE_STATE_DISCONNECTED);
    }
}

// Step 3: the upload service. The caller holds the bridge lock.
void UpdateServer(RoBridge* bridge, const RoBridgeCfg& cfg, kBool detectChange)
{
    const RoBridgeCfg& live = bridge->cfg;
    if (!cfg.ftpEnable)
    {
        FtpClient_Disconnect(bridge->ftpClient, kFALSE);
        // The failure reason is cleared along with the state, so an old error is not shown for a
        // disabled service.
        bridge->dashboard.ftpState = BRIDGE_DEVICE_STATE_IDLE;
        bridge->dashboard.ftpStateReason = FTP_SERVER_FAIL_NONE;
        return;
    }
    // Same rule as for the sensor: an unchanged, already enabled server is left alone, and its
    // connection with it.
    if (detectChange && live.ftpEnable && !ServerSettingsDiffer(cfg, live))
        return;
    kStatus status = FtpClient_Connect(bridge->ftpClient, cfg.ftpServerIp, cfg.ftpServerDnsIp, cfg.ftpServerPort,
                                       cfg.ftpServerUsername, cfg.ftpServerPassword, cfg.ftpServerType,
                                       cfg.ftpMaxQueueSize, kFALSE);
    // Unlike the sensor step, this one does not write a state to the dashboard after connecting; a
    // failure is just logged.
    if (!kSuccess(status))
        RoBridgeLog("RoBridge_ProcessUpdateCfg: FTP Client Connect failed, %d\r\n", status);
}

// Passes a sensor command to its service operation; known is false for a value that names none.
kStatus PassOn(RoBridge* bridge, const RoBridgeSensorCommandWrite& command, bool* known)
{
    SensorService* service = bridge->sensorService;
    *known = true;
    switch (command.command)
    {
    case BRIDGE_SENSOR_COMMAND_STOP:
        return SensorService_Stop(service);
    case BRIDGE_SENSOR_COMMAND_START:
        return SensorService_Start(service);
    case BRIDGE_SENSOR_COMMAND_STATIONARY_ALIGNMENT:
        return SensorService_StationaryAlign(service);
    case BRIDGE_SENSOR_COMMAND_MOVING_ALIGNMENT:
        return SensorService_MovingAlign(service);
    case BRIDGE_SENSOR_COMMAND_CLEAR_ALIGNMENT:
        return SensorService_ClearAlign(service);
    // The one command that carries an argument, the name of the job to load.
    case BRIDGE_SENSOR_COMMAND_LOAD_JOB_FILE:
        return SensorService_SwitchJob(service, command.configName);
    case BRIDGE_SENSOR_COMMAND_SOFTWARE_TRIGGER:
        return SensorService_SoftwareTrigger(service);
    default:
        *known = false;
        // The service can fail as well, so the status alone cannot mark an unknown command; known
        // does.
        return kERROR;
    }
}
// Under the lock, a synchronous sensor operation while the sensor is enabled; a failure is only logged.
kStatus RunOnSensor(RoBridge* bridge, kStatus (*operation)(SensorService*), const kChar* failure)
{
    return RoBridge_Locked(bridge, [&] {
        if (bridge->cfg.sensorEnable)
        {
            kStatus status = operation(bridge->sensorService);
            if (!kSuccess(status))
                RoBridgeLog(failure, status);
        }
        return kOK;
    });
}
} // namespace

kStatus RoBridge_ProcessUpdateCfg(RoBridge* bridge, const RoBridgeCfg* cfg, kBool detectChange)
{
    if (!cfg)
        return kERROR;
    return RoBridge_Locked(bridge, [&] {
        RoBridgeCfg update = *cfg; // the caller's record may be the live one
        UpdateSensor(bridge, update, detectChange);
        UpdateServer(bridge, update, detectChange);
        // Stored last, since both steps compare against the old values, and stored even if a
        // connection failed. Trying again with the same settings then needs detectChange = kFALSE.
        bridge->cfg = update;
        return kOK;
    });
}

kStatus RoBridge_ProcessUpdateJob(RoBridge* bridge)
{
    return RunOnSensor(bridge, SensorService_ReadSensorJob, "RoBridge_ProcessUpdateJob: Sensor service Download failed, %d\r\n");
}

kStatus RoBridge_ProcessUpdateOutputs(RoBridge* bridge)
{
    return RunOnSensor(bridge, SensorService_EnableOutputs,
                       "RoBridge_ProcessUpdateOutputs: Sensor service Enable Outputs failed, %d\r\n");
}

// Records the command and its first outcome. A start command the service accepts reads as
// PROCESSING until RoBridge_ProcessWriteSensorReturnStatus replaces that with the final result.
kStatus RoBridge_ProcessWriteSensorCommand(RoBridge* bridge, const RoBridgeSensorCommandWrite* command)
{
    if (!command)
        return kERROR;
    return RoBridge_Locked(bridge, [&] {
        RoBridgeSensorCommandRead& read = bridge->readSensorCommand;
        // Set before any check, so refused and unknown commands show up in the read-back too.
        read.lastSensorCommand = command->command;
        // Tested before the command itself, so an unknown value sent to a disabled sensor reads as
        // disconnected, not as invalid.
        if (!bridge->cfg.sensorEnable)
            read.lastSensorCommandStatus = BRIDGE_SENSOR_COMMAND_STATUS_SENSOR_DISCONNECTED;
        else
        {
            bool known = false;
            kStatus status = PassOn(bridge, *command, &known);
            // known is tested first because an unknown command also returns kERROR and would
            // otherwise read as a service error.
            read.lastSensorCommandStatus = !known               ? BRIDGE_SENSOR_COMMAND_STATUS_INVALID_COMMAND
                                           : kSuccess(status) ? BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING
                                                              : BRIDGE_SENSOR_COMMAND_STATUS_ERROR;
        }
        RoBridgeLog("Last send command %d, status %d\n", (k32s)read.lastSensorCommand, read.lastSensorCommandStatus);
        return kOK;
    });
}

// Gets no command number, so the result is credited to the command recorded last.
kStatus RoBridge_ProcessWriteSensorReturnStatus(RoBridge* bridge, kStatus status)
{
    return RoBridge_Locked(bridge, [&] {
        RoBridgeSensorCommandRead& read = bridge->readSensorCommand;
        // kERROR_STATE is reported as a disconnected sensor; any other failure means that the
        // command ended with an error.
        read.lastSensorCommandStatus = status == kERROR_STATE ? BRIDGE_SENSOR_COMMAND_STATUS_SENSOR_DISCONNECTED
                                       : status == kOK        ? BRIDGE_SENSOR_COMMAND_STATUS_COMPLETED_OK
                                                              : BRIDGE_SENSOR_COMMAND_STATUS_COMPLETED_ERROR;
        RoBridgeLog("Last send command %d, status %d\n", (k32s)read.lastSensorCommand, read.lastSensorCommandStatus);
        return kOK;
    });
}
