// The sensor service's thread: the only one that connects and disconnects the sensor. It takes one command
// at a time; it tells the bridge of every change of the connection while it holds no lock of its own, and
// it never holds its lock while the sensor's system is destroyed (that waits for the data thread, which may
// wait for the bridge lock, whose holder may wait for the service lock).
#include <RoBridge/SensorServiceDef.h>
#include <RoBridge/RoBridge.h>
#include <RoBridge/RoBridgeLocked.h>
#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Threads/kTimer.h>

namespace
{
struct BackoffStep
{
    const kChar* text;
    k64u interval;
};

#define xSENSOR_SERVICE_BACKOFF_STEP(TEXT, INTERVAL) {TEXT, INTERVAL},
const BackoffStep backoffSteps[] = {SENSOR_SERVICE_BACKOFF(xSENSOR_SERVICE_BACKOFF_STEP)};
#undef xSENSOR_SERVICE_BACKOFF_STEP
constexpr kSize backoffLast = sizeof(backoffSteps) / sizeof(backoffSteps[0]) - 1;

// What the thread took out of the record to release without the lock.
struct Released
{
    RoSystem system = kNULL;
    RoSensor sensor = kNULL;
};

kBool SuppressLog(SensorService* service)
{
    kBool suppress = kFALSE;
    RoBridge_Locked((RoBridge*)service->bridgeCtx, [&] {
        suppress = ((RoBridge*)service->bridgeCtx)->cfg.suppressLog;
        return kOK;
    });
    return suppress;
}

// Connects and disconnects are quiet after the first connect: then only the reconnect message is logged, at
// the growing intervals of the back-off (unless the bridge's configuration suppresses it).
kBool IsQuiet(SensorService* service, SensorServiceCommandType type)
{
    if (type != SENSOR_SERVICE_CONNECT && type != SENSOR_SERVICE_DISCONNECT)
        return kFALSE;

    kBool suppressLog = SuppressLog(service);
    k64u now = kTimer_Now();
    if (service->lastReconnectMessage == 0)
    {
        if (type == SENSOR_SERVICE_CONNECT)
            service->lastReconnectMessage = now;
        return kFALSE;
    }
    if (now - service->lastReconnectMessage > backoffSteps[service->backoffStep].interval)
    {
        if (service->backoffStep < backoffLast)
            service->backoffStep++;
        service->lastReconnectMessage = now;
        if (!suppressLog)
            RoBridgeLog("Still trying to reconnect to sensor. Next update in %s...\r\n",
                        backoffSteps[service->backoffStep].text);
    }
    return kTRUE;
}

// Publishes the connection state under the lock for the bridge's turns.
void PublishState(SensorService* service)
{
    service->publishedConnected = service->sensorConnected;
    service->publishedId = service->sensorId;
    service->publishedState = service->sensorState;
}

void TellBridge(SensorService* service)
{
    RoBridge_UpdateSensorInfo((RoBridge*)service->bridgeCtx, service->sensorId, service->sensorConnected,
                              service->sensorState, service->currentConfigName);
}

// Takes the sensor and its system out of the record; the caller holds the lock.
Released Detach(SensorService* service)
{
    Released released{service->system, service->sensor};
    service->system = kNULL;
    service->sensor = kNULL;
    return released;
}

// The sensor first: it holds its system until its own release ends.
void Release(Released& released)
{
    RoDestroy(released.sensor);
    RoDestroy(released.system);
    released = {};
}

kStatus AddSensor(SensorService* service, const SensorServiceCommand& command)
{
    RoAddressInfo address{};
    address.useDhcp = kFALSE;
    kCheck(kIpAddress_Parse(&address.address, command.sensorIp));
    kIpAddress_Parse(&address.mask, "255.255.255.0");
    kIpAddress_Parse(&address.gateway, "192.168.1.1");
    RoPortInfo ports{};
    ports.controlPort = (k16u)command.sensorControlPort;
    ports.upgradePort = (k16u)command.sensorUpgradePort;
    ports.webPort = 8000;
    ports.dataPort = (k16u)command.sensorDataPort;
    ports.healthPort = (k16u)command.sensorHealthPort;
    return RoSystem_AddSensor(service->system, &address, &ports, &service->sensor);
}

// The live job replaced by the sensor's: a failed transfer leaves none, a sensor that cannot be read
// (neither ready nor running) the previous one.
void DownloadJob(SensorService* service)
{
    kByte* job = service->liveJob;
    kSize size = service->liveJobSize;
    kStatus status = SensorService_ReadSensorFile(service, "_live.job", &job, &size);
    if (job != service->liveJob)
    {
        kAlloc_Free(kAlloc_App(), service->liveJob);
        service->liveJob = job;
        service->liveJobSize = size;
    }
    if (kSuccess(status))
    {
        RoBridgeLog("Job file retrieved successfully\n");
        kLogf("Job file retrieved successfully");
    }
    else
    {
        RoBridgeLog("Failed to retrieve job file: %d\n", status);
        kLogf("Failed to retrieve job file: %d", status);
    }
}

// The steps of a connect under the lock, up to the first failure: its line logged, the connection reset.
kStatus ConnectSteps(SensorService* service, const SensorServiceCommand& command, kBool quiet)
{
    auto fail = [&](const kChar* line, kStatus status) {
        if (line)
            RoBridgeLog(line, status);
        SensorService_ResetConnection(service);
        return status;
    };

    kIpAddress_Parse(&service->sensorIp, command.sensorIp);
    service->sensorControlPort = command.sensorControlPort;
    service->sensorDataPort = command.sensorDataPort;
    service->sensorHealthPort = command.sensorHealthPort;
    service->sensorUpgradePort = command.sensorUpgradePort;
    service->function = command.function;
    service->receiver = command.receiver;

    kStatus status = kOK;
    if (!service->system && !kSuccess(status = RoSystem_ConstructEx(&service->system, kNULL)))
        return fail("RoSystem_Construct failed:%d\n", status);
    if (!service->discoveryStarted)
    {
        RoSystem_SetAllDiscoveryInterface(service->system, kTRUE);
        RoSystem_StartDiscovery(service->system);
    }
    if (!kSuccess(status = AddSensor(service, command)))
        return fail("RoSystem_FindSensor failed:%d\n", status);
    if (!kSuccess(status = RoSensor_Connect(service->sensor)))
        return fail(quiet ? kNULL : "RoSensor_Connect failed:%d\n", status);

    RoSensor_ReadConfig(service->sensor);
    SensorService_SelectOfferedSources(service->sensor);
    RoSensor_WriteConfig(service->sensor);
    RoBridgeLog("RoSensor_Connect success\n");

    status = RoSensor_SetDataHandler(service->sensor, service->function, service->receiver);
    if (kSuccess(status))
        status = RoSystem_SetHealthHandler(service->system, onHealth, kNULL);
    if (!kSuccess(status))
        return fail("RoSensor_SetDataHandler failed:%d\n", status);
    RoBridgeLog("RoSensor_SetDataHandler success\n");

    if (!kSuccess(status = RoSensor_EnableData(service->sensor, kTRUE)))
        return fail("RoSensor_EnableData failed:%d\n", status);
    RoBridgeLog("RoSensor_EnableData success\n");

    service->sensorConnected = kTRUE;
    service->sensorId = RoSensor_Id(service->sensor);
    service->sensorState = RoSensor_State(service->sensor);
    if (RoSensor_BuddiesCount(service->sensor) > 0)
        SensorService_ApplyLayout(service);
    if (service->sensorModel[0] == 0)
        SensorService_LookupModel(service);
    kBool changed = kFALSE;
    RoSensor_LoadedJob(service->sensor, service->currentConfigName, sizeof(service->currentConfigName), &changed);
    DownloadJob(service);
    return kOK;
}

kStatus HandleConnect(SensorService* service, const SensorServiceCommand& command, kBool quiet)
{
    if (!quiet)
        RoBridgeLog("Sensor service received connect command, %s\r\n", command.sensorIp);
    kCheck(SensorService_SemaphoreWait(service));
    ConnectSteps(service, command, quiet);
    Released released;
    if (!service->sensorConnected)
        released = Detach(service);
    SensorService_PublishSnapshot(service);
    PublishState(service);
    kCheck(SensorService_SemaphorePost(service));

    Release(released);
    TellBridge(service);
    // Handled once the bridge knows the outcome: whoever sees no connect in progress sees the bridge told.
    service->connectsPending--;
    return kOK;
}

// Ends the data stream, the connection and the system, logging each; failures do not stop the sequence.
// The sensor and system were taken out of the record.
void CloseConnection(Released& released, kBool connected)
{
    if (connected)
    {
        kStatus status = released.sensor ? RoSensor_EnableData(released.sensor, kFALSE) : kOK;
        if (kSuccess(status))
            RoBridgeLog("RoSensor_DisableData success\n");
        else
            RoBridgeLog("RoSensor_EnableData (disable) failed:%d\n", status);

        status = released.sensor ? RoSensor_Disconnect(released.sensor) : kOK;
        if (kSuccess(status))
            RoBridgeLog("RoSensor_Disconnect success\n");
        else
            RoBridgeLog("RoSensor_Disconnect failed:%d\n", status);
    }
    kStatus status = RoDestroy(released.sensor);
    if (kSuccess(status))
        status = RoDestroy(released.system);
    if (connected)
    {
        if (kSuccess(status))
            RoBridgeLog("RoDestroy(system) success\n");
        else
            RoBridgeLog("RoDestroy(system) failed:%d\n", status);
    }
    released = {};
}

kStatus HandleDisconnect(SensorService* service, kBool quiet)
{
    if (!quiet)
        RoBridgeLog("Sensor service received disconnect command\r\n");
    kCheck(SensorService_SemaphoreWait(service));
    kBool connected = service->sensorConnected;
    Released released = Detach(service);
    SensorService_ResetConnection(service);
    SensorService_PublishSnapshot(service);
    PublishState(service);
    kCheck(SensorService_SemaphorePost(service));

    CloseConnection(released, connected);
    TellBridge(service);
    return kOK;
}

kStatus HandleDestroy(SensorService* service)
{
    RoBridgeLog("Sensor service received destroy command\r\n");
    kCheck(SensorService_SemaphoreWait(service));
    kBool connected = service->sensorConnected;
    Released released = Detach(service);
    service->sensorConnected = kFALSE;
    service->sensorId = 0;
    service->sensorState = RO_STATE_OFFLINE;
    PublishState(service);
    kCheck(SensorService_SemaphorePost(service));

    CloseConnection(released, connected);
    return kOK;
}

// A connected sensor that stopped answering is connected anew (the queue purged, a disconnect and a connect
// posted); otherwise its state is read, and the bridge told when it changed.
kStatus HandleTimer(SensorService* service)
{
    kCheck(SensorService_SemaphoreWait(service));
    RoState before = service->sensorState;
    kBool reconnect = kFALSE;
    kText64 address = "";
    if (service->sensorConnected)
    {
        reconnect = !RoSensor_IsResponsive(service->sensor);
        if (reconnect)
        {
            RoBridgeLogNull("Sensor service detect non-response sensor, try to reconnect\r\n");
            kIpAddress_Format(service->sensorIp, address, sizeof(address));
        }
        else
            RoSensor_InvalidateInfo(service->sensor); // asked anew: a sensor that stopped answering shows it
        service->sensorState = RoSensor_State(service->sensor);
        PublishState(service);
    }
    kBool changed = service->sensorState != before;
    kCheck(SensorService_SemaphorePost(service));

    if (reconnect)
        kCheck(SensorService_Connect(service, address, service->sensorControlPort, service->sensorDataPort,
                                     service->sensorHealthPort, service->sensorUpgradePort, service->function,
                                     service->receiver));
    if (changed)
        TellBridge(service);
    return kOK;
}

struct DeviceCommand
{
    SensorServiceCommandType type;
    const kChar* receivedLine;
    const kChar* failureLine;
    kStatus (*operation)(RoSensor sensor, const SensorServiceCommand& command);
};

const DeviceCommand deviceCommands[] = {
    {SENSOR_SERVICE_STOP, "Sensor service received stop command\r\n", "RoSensor_Stop failed:%d\n",
     [](RoSensor sensor, const SensorServiceCommand&) { return RoSensor_Stop(sensor); }},
    {SENSOR_SERVICE_START, "Sensor service received start command\r\n", "RoSensor_Start failed:%d\n",
     [](RoSensor sensor, const SensorServiceCommand&) { return RoSensor_Start(sensor); }},
    {SENSOR_SERVICE_STATIONARY_ALIGNMENT, "Sensor service received stationary command\r\n",
     "RoSensor_Align failed:%d\n", [](RoSensor sensor, const SensorServiceCommand&) { return RoSensor_Align(sensor); }},
    {SENSOR_SERVICE_MOVING_ALIGNMENT, "Sensor service received moving command\r\n", "RoSensor_Align failed:%d\n",
     [](RoSensor sensor, const SensorServiceCommand&) { return RoSensor_Align(sensor); }},
    {SENSOR_SERVICE_CLEAR_ALIGNMENT, "Sensor service received clear align command\r\n",
     "RoSensor_ClearAlignment failed:%d\n",
     [](RoSensor sensor, const SensorServiceCommand&) { return RoSensor_ClearAlignment(sensor); }},
    {SENSOR_SERVICE_LOAD_JOB, "Sensor service received load job command, job %s\r\n",
     "RoSensor_CopyFile (switch job) failed:%d\n",
     [](RoSensor sensor, const SensorServiceCommand& command) {
         return RoSensor_CopyFile(sensor, command.configName, "_live.job");
     }},
    {SENSOR_SERVICE_SOFTWARE_TRIGGER, "Sensor service received software trigger command\r\n",
     "RoSensor_Trigger failed:%d\n",
     [](RoSensor sensor, const SensorServiceCommand&) { return RoSensor_Trigger(sensor); }},
};

// Runs the operation on a connected sensor and posts its status to the bridge; kERROR_STATE when not
// connected.
kStatus HandleDeviceCommand(SensorService* service, const DeviceCommand& device, const SensorServiceCommand& command)
{
    RoBridgeLog(device.receivedLine, command.configName);
    kCheck(SensorService_SemaphoreWait(service));
    kStatus status = kERROR_STATE;
    if (service->sensorConnected)
    {
        status = device.operation(service->sensor, command);
        if (status != kOK)
            RoBridgeLog(device.failureLine, status);
    }
    kCheck(SensorService_SemaphorePost(service));
    RoBridge_WriteSensorReturnStatus((RoBridge*)service->bridgeCtx, status);
    return kOK;
}

kStatus Handle(SensorService* service, const SensorServiceCommand& command, kBool quiet)
{
    switch (command.command)
    {
    case SENSOR_SERVICE_CONNECT:
        return HandleConnect(service, command, quiet);
    case SENSOR_SERVICE_DISCONNECT:
        return HandleDisconnect(service, quiet);
    case SENSOR_SERVICE_DESTROY:
        return HandleDestroy(service);
    case SENSOR_SERVICE_TIMER:
        return HandleTimer(service);
    default:
        break;
    }
    for (const DeviceCommand& device : deviceCommands)
        if (device.type == command.command)
            return HandleDeviceCommand(service, device, command);
    RoBridgeLog("Sensor service received unknown command %d\r\n", command.command);
    return kOK;
}
} // namespace

kStatus SensorService_Thread(kPointer context)
{
    SensorService* service = (SensorService*)context;
    SensorServiceCommand command{};

    while (kSuccess(kMsgQueue_Remove(service->commandQueue, &command, kINFINITE)))
    {
        kBool quiet = IsQuiet(service, command.command);
        kCheck(Handle(service, command, quiet));
        if (command.command == SENSOR_SERVICE_DESTROY)
            break;
    }
    RoBridgeLog("Sensor service command thread destroyed\r\n");
    return kOK;
}
