// Configuration defaults and the operations the services share with the bridge core.
#include <RoBridge/RoBridgeLocked.h>
#include <RoBridge/RoBridgeUtils.h>

#include <cfloat>

namespace
{
// Each copy is bounded by the destination field's own size, so a resized field in
// RoBridgeNetworking needs no change here.
void SetNetworking(RoBridgeNetworking* networking, RoBridgeNetworkType type, const kChar* ip, const kChar* subnet,
                   const kChar* gateway)
{
    networking->networkType = type;
    kStrCopy(networking->networkIp, sizeof(networking->networkIp), ip);
    kStrCopy(networking->networkSubnet, sizeof(networking->networkSubnet), subnet);
    kStrCopy(networking->networkGateway, sizeof(networking->networkGateway), gateway);
}
} // namespace

void RoBridge_CfgDefault(RoBridgeCfg* cfg)
{
    // Read before any field is set, because the server login and the two bridge passwords below
    // are copied out of this local structure.
    RoBridgeSettings settings;
    RoBridgeSettings_Read(&settings);

    cfg->sensorEnable = kTRUE;
    kStrCopy(cfg->sensorIp, sizeof(cfg->sensorIp), "127.0.0.1");
    cfg->sensorControlPort = 3190;
    cfg->sensorDataPort = 3196;
    cfg->sensorHealthPort = 3194;
    cfg->sensorUpgradePort = 3192;
    cfg->autoColorScale = kFALSE;
    cfg->manualColorScaleMax = DBL_MAX;
    cfg->manualColorScaleMin = DBL_MIN;
    // These are the two entries that RO_BRIDGE_NETWORKING_KEYS saves and loads; entry 1 carries
    // fixed addresses because its type is manual.
    SetNetworking(&cfg->networking[0], BRIDGE_NETWORK_TYPE_DHCP, "0.0.0.0", "0.0.0.0", "0.0.0.0");
    SetNetworking(&cfg->networking[1], BRIDGE_NETWORK_TYPE_MANUAL, "192.168.1.8", "255.255.255.0", "192.168.1.1");
    cfg->ftpEnable = kFALSE;
    kStrCopy(cfg->ftpServerIp, sizeof(cfg->ftpServerIp), "192.168.2.3");
    kStrCopy(cfg->ftpServerDnsIp, sizeof(cfg->ftpServerDnsIp), "0.0.0.0");
    // Port 22 is the standard SSH port and belongs with the SFTP connection type set below; change
    // the two together.
    cfg->ftpServerPort = 22;
    kStrCopy(cfg->ftpServerUsername, sizeof(cfg->ftpServerUsername), settings.ftpServerUsername);
    kStrCopy(cfg->ftpServerPassword, sizeof(cfg->ftpServerPassword), settings.ftpServerPassword);
    cfg->ftpUploadFilePathFormat = FTP_UPLOAD_FILE_PATH_FORMAT_DEFAULT;
    kStrCopy(cfg->ftpServerFilePath, sizeof(cfg->ftpServerFilePath), "");
    kStrCopy(cfg->ftpServerFilePathNG, sizeof(cfg->ftpServerFilePathNG), "/home/qolbavi/Bad");
    cfg->ftpServerType = FTP_CLIENT_CONNECTION_TYPE_SFTP;
    cfg->ftpMaxQueueSize = 100;
    cfg->ftpUploadRule = FTP_UPLOAD_ALWAYS;
    cfg->ftpUploadMeasurementId = 0;
    cfg->ftpMeasurementFailedRule = FTP_MEASUREMENT_FAIL_RULE_ANY_MEASUREMENT_FAILED;
    cfg->ftpMeasurementFailedId = 0;
    cfg->ftpUploadRec = kTRUE;
    cfg->ftpUploadPic = kFALSE;
    cfg->ftpUploadPicFormat = FTP_UPLOAD_PIC_FORMAT_PNG;
    kStrCopy(cfg->ftpUploadFileNamePrefix, sizeof(cfg->ftpUploadFileNamePrefix), "");
    kStrCopy(cfg->ftpUploadFileNameSuffix, sizeof(cfg->ftpUploadFileNameSuffix), "");
    cfg->ftpUploadFileNameAppendGoodNG = kFALSE;
    cfg->ftpUploadFileNamePrefixMeasurement = kFALSE;
    cfg->ftpUploadFileNamePrefixMeasurementId = 0;
    cfg->ftpUploadMeasurement = kFALSE;
    cfg->logDestination = LOG_DESTINATION_NONE;
    cfg->ethercatEnable = kFALSE;
    // The setup file stores these two under keys without the Cfg ending, so renaming the fields
    // does not change the file format.
    cfg->ethercatMeasurementCountCfg = 4;
    cfg->ethercatMeasurementQueueCountCfg = 1;
    kStrCopy(cfg->bridgeAdminPassword, sizeof(cfg->bridgeAdminPassword), settings.bridgeAdminPassword);
    kStrCopy(cfg->bridgeTechPassword, sizeof(cfg->bridgeTechPassword), settings.bridgeTechPassword);
}

// The caller may touch shared bridge state only after a success, and then owes exactly one
// RoBridge_SemaphorePost.
kStatus RoBridge_SemaphoreWait(RoBridge* bridge)
{
    if (!bridge)
    {
        RoBridgeLog("RoBridge_SemaphoreWait Invalid handle\n");
        return kERROR;
    }
    // There is no timeout, so a path that returns without posting can block later callers for
    // good. A semaphore has no owning thread, so waiting again while holding it is not recognised
    // as re-entry.
    return kSemaphore_Wait(bridge->semaphore, kINFINITE);
}

// Post only after a successful wait: a surplus post raises the count and could let two threads
// into the locked state together.
kStatus RoBridge_SemaphorePost(RoBridge* bridge)
{
    if (!bridge)
    {
        RoBridgeLog("RoBridge_SemaphorePost Invalid handle\n");
        return kERROR;
    }
    return kSemaphore_Post(bridge->semaphore);
}

kStatus RoBridge_UpdateSensorInfo(RoBridge* bridge, k32u sensorSerial, kBool connected, k32s sensorState,
                                  const kChar* currentJobName)
{
    return RoBridge_Locked(bridge, [&] {
        RoBridgeSensorCommandRead* read = &bridge->readSensorCommand;
        // A null job name is stored as an empty text, so the previous job's name does not linger.
        kStrCopy(read->currentConfigName, sizeof(read->currentConfigName), currentJobName ? currentJobName : "");
        read->sensorSerial = sensorSerial;
        // The cast keeps the bits: state -1 is stored here as 4294967295, while the dashboard
        // below is given the signed argument.
        read->sensorState = (k32u)sensorState;

        // The enable flag is read under the same lock as the writes. When it is off, connected is
        // ignored, but the serial, state and job name are still stored.
        if (bridge->cfg.sensorEnable)
            bridge->dashboard.sensorServiceState =
                connected ? BRIDGE_DEVICE_STATE_CONNECTED : BRIDGE_DEVICE_STATE_DISCONNECTED;
        else
            bridge->dashboard.sensorServiceState = BRIDGE_DEVICE_STATE_IDLE;
        bridge->dashboard.sensorState = sensorState;
        return kOK;
    });
}

kStatus RoBridge_UpdateFtpInfo(RoBridge* bridge, kBool connected, FtpServerConnectFailReason reason)
{
    return RoBridge_Locked(bridge, [&] {
        RoBridgeDashboard* dashboard = &bridge->dashboard;
        // Both branches write the state and the reason, so an old failure reason cannot survive
        // once uploading is disabled. While it is enabled, the reason is stored as given even when
        // connected is true.
        if (bridge->cfg.ftpEnable)
        {
            dashboard->ftpState = connected ? BRIDGE_DEVICE_STATE_CONNECTED : BRIDGE_DEVICE_STATE_DISCONNECTED;
            dashboard->ftpStateReason = reason;
        }
        else
        {
            dashboard->ftpState = BRIDGE_DEVICE_STATE_IDLE;
            dashboard->ftpStateReason = FTP_SERVER_FAIL_NONE;
        }
        return kOK;
    });
}

// The status travels as a queued command and not through the bridge lock, so the null check has to
// be made here.
kStatus RoBridge_WriteSensorReturnStatus(RoBridge* bridge, kStatus status)
{
    if (!bridge)
        return kERROR;

    BridgeCommand command{};
    command.command = BRIDGE_WRITE_SENSOR_COMMAND_STATUS;
    command.data.sensorWriteCommandStatus.sensorReturnStatus = status;
    return kMsgQueue_Add(bridge->commandQueue, &command);
}

// The caller gets a snapshot that does not follow later changes. It includes the clear passwords,
// so handle the copy accordingly.
kStatus RoBridge_CopyConfig(RoBridge* bridge, RoBridgeCfg* cfg)
{
    if (!cfg)
        return kERROR;
    return RoBridge_Locked(bridge, [&] {
        *cfg = bridge->cfg;
        return kOK;
    });
}

// The name, serial and state in the copy come from one RoBridge_UpdateSensorInfo call, since that
// writes them inside a single locked section.
kStatus RoBridge_ReadSensorCommandCopy(RoBridge* bridge, RoBridgeSensorCommandRead* out)
{
    if (!out)
        return kERROR;
    return RoBridge_Locked(bridge, [&] {
        *out = bridge->readSensorCommand;
        return kOK;
    });
}
