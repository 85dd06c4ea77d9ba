// The sensor's state: the known state from its flags and histories, the predicates, the online histories,
// health checks, the consistency interval and the history side of discovery.
#include <RoRer/RoSensor.h>

#include <RoRer/RoState.h>

#include <utility>

namespace
{
// Derives one state from the sensor's flags, its cached information and two rings of online marks,
// guarded by the state lock. Discovery marks its current cycle and advances the count in separate
// calls, while a health check does both at once. Predicates on connection, responsiveness and
// cancellation take the known state as it stands; those from RoSensor_IsReadable to
// RoSensor_IsNormal call RoSensor_CacheInfo first, through RoSensor_State.
RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

// Seen in one of the last three entries of the ring, or fewer than three so far.
kBool HistoryOnline(const kBool* history, k64u count)
{
    // Doubt counts as online, so a fresh history cannot report a sensor lost. It also keeps the
    // subtraction below from wrapping under zero.
    if (count < 3)
        return kTRUE;
    for (k64u back = 1; back <= 3; ++back)
    {
        // The count names the next entry to write, so a count of 5 reads entries 4, 3 and 2, each
        // modulo the ring length, and leaves out the unfinished one.
        if (history[(count - back) % RO_SENSOR_HISTORY_LENGTH])
            return kTRUE;
    }
    return kFALSE;
}

// The state from the fields alone; the state lock is held.
RoState KnownStateLocked(RoSensorClass* obj)
{
    // The order of the tests is the precedence: CANCELLED shows even during an upgrade, which is
    // how the loop in RoSensor_Upgrade notices a cancellation.
    if (obj->isCancelled)
        return RO_STATE_CANCELLED;
    if (obj->isUpgrading)
        return RO_STATE_UPGRADING;
    if (obj->isResetting)
        return RO_STATE_RESETTING;
    if (!obj->isConnected)
        return HistoryOnline(obj->discoveryHistory, obj->discoveryCount) ? RO_STATE_ONLINE : RO_STATE_OFFLINE;
    // Either source is enough to count as responsive. RoSensor_EnableHealth zeroes the health
    // count, so after it this test cannot give UNRESPONSIVE until three checks have been recorded.
    if (!HistoryOnline(obj->discoveryHistory, obj->discoveryCount) &&
        !HistoryOnline(obj->healthHistory, obj->healthCheckCount))
        return RO_STATE_UNRESPONSIVE;
    // A client that lost its control channel refuses every command until the sensor is connected again.
    if (!RoControl_IsControlChannelOpen(obj->control))
        return RO_STATE_UNRESPONSIVE;
    if (!obj->isCompatible)
        return RO_STATE_INCOMPATIBLE;
    if (obj->sensorInfoTime != RO_SENSOR_INFO_TIME_NONE && obj->role == RO_ROLE_BUDDY)
        return RO_STATE_BUSY;
    if (obj->sensorInfoTime != RO_SENSOR_INFO_TIME_NONE)
        return obj->runState;
    return RO_STATE_CONNECTED_UNKNOWN;
}

template <class Read>
auto ReadLocked(RoSensor sensor, Read&& read) -> decltype(read(SensorOf(sensor)))
{
    RoSensorClass* obj = SensorOf(sensor);

    kStatus status = RoSensor_LockState(sensor);
    if (!kSuccess(status))
        return (decltype(read(obj)))status;
    auto value = read(obj);
    RoSensor_UnlockState(sensor);
    return value;
}
} // namespace

RoState RoSensor_KnownState(RoSensor sensor)
{
    return ReadLocked(sensor, KnownStateLocked);
}

RoState RoSensor_State(RoSensor sensor)
{
    // The status is dropped: if caching fails, the state still comes from whatever the fields
    // hold.
    RoSensor_CacheInfo(sensor);
    return RoSensor_KnownState(sensor);
}

kBool RoSensor_IsConnected(RoSensor sensor)
{
    return RoState_IsConnected(RoSensor_KnownState(sensor));
}

kBool RoSensor_IsResponsive(RoSensor sensor)
{
    return RoState_IsResponsive(RoSensor_KnownState(sensor));
}

kBool RoSensor_IsCancelled(RoSensor sensor)
{
    return (RoSensor_KnownState(sensor) == RO_STATE_CANCELLED) ? kTRUE : kFALSE;
}

kBool RoSensor_IsReadable(RoSensor sensor)
{
    return RoState_IsReadable(RoSensor_State(sensor));
}

kBool RoSensor_IsConfigurable(RoSensor sensor)
{
    return RoState_IsConfigurable(RoSensor_State(sensor));
}

kBool RoSensor_IsReady(RoSensor sensor)
{
    return (RoSensor_State(sensor) == RO_STATE_READY) ? kTRUE : kFALSE;
}

kBool RoSensor_IsRunning(RoSensor sensor)
{
    return (RoSensor_State(sensor) == RO_STATE_RUNNING) ? kTRUE : kFALSE;
}

kBool RoSensor_IsNormal(RoSensor sensor)
{
    return RoState_IsNormal(RoSensor_State(sensor));
}

kBool RoSensor_IsDiscoveryOnline(RoSensor sensor)
{
    return ReadLocked(sensor, [](RoSensorClass* obj) { return HistoryOnline(obj->discoveryHistory, obj->discoveryCount); });
}

kBool RoSensor_IsHealthOnline(RoSensor sensor)
{
    return ReadLocked(sensor, [](RoSensorClass* obj) { return HistoryOnline(obj->healthHistory, obj->healthCheckCount); });
}

// RoSensor_UpdateHealthInfo calls this with the state lock already held, so the lock has to admit
// its own thread again. With no information time the answer is no, which keeps health messages
// from setting the run state.
kBool RoSensor_ConsistencyIntervalElapsed(RoSensor sensor)
{
    k64u infoTime = ReadLocked(sensor, [](RoSensorClass* obj) { return obj->sensorInfoTime; });

    if (infoTime == RO_SENSOR_INFO_TIME_NONE)
        return kFALSE;
    return (kTimer_Now() - infoTime > RO_SENSOR_CONSISTENCY_INTERVAL) ? kTRUE : kFALSE;
}

kStatus RoSensor_CheckHealth(RoSensor sensor)
{
    kCheck(RoSensor_LockState(sensor));
    RoSensorClass* obj = SensorOf(sensor);
    if (obj->healthCheckEnabled)
    {
        // A counter that changed since the last check marks the sensor online: going from 7 to 9
        // records a hit, and still 9 at the next check a miss.
        obj->healthHistory[obj->healthCheckCount % RO_SENSOR_HISTORY_LENGTH] =
            (obj->healthMsgCount != obj->previousHealthMsgCount) ? kTRUE : kFALSE;
        obj->healthCheckCount++;
        obj->previousHealthMsgCount = obj->healthMsgCount;
    }
    return RoSensor_UnlockState(sensor);
}

// Marks the current discovery cycle as seen, or as missed when info is null. The count stays put,
// so a later call in the same cycle overwrites the mark, and a cycle without a call keeps the
// entry from one turn of the ring earlier. Failures collect in status so that the lock is still
// released; fields already written stay changed, but the mark is not set.
kStatus RoSensor_UpdateDiscoveryInfo(RoSensor sensor, const RoDiscoveryInfo* info)
{
    RoSensorClass* obj = SensorOf(sensor);

    kCheck(RoSensor_LockState(sensor));
    kSize slot = (kSize)(obj->discoveryCount % RO_SENSOR_HISTORY_LENGTH);
    kStatus status = kOK;

    if (info)
    {
        obj->address = info->address;
        const struct
        {
            k16u port;
            kStatus (*set)(RoSensor, k32u);
        } ports[] = {{info->ports.controlPort, RoSensor_SetControlPort},
                     {info->ports.upgradePort, RoSensor_SetUpgradePort},
                     {info->ports.healthPort, RoSensor_SetHealthPort},
                     {info->ports.dataPort, RoSensor_SetDataPort}};
        for (const auto& port : ports)
        {
            // A port of 0xFFFF is passed over, so the sensor keeps the one it has.
            if (kSuccess(status) && port.port != 0xFFFF)
                status = port.set(sensor, port.port);
        }
        if (kSuccess(status))
            status = RoSensor_UpdateAccelInfo(sensor, info);
        if (kSuccess(status))
            obj->discoveryInfo.firmwareVersion = info->version;
        // The arrays decay to pointers in the pairs, so the size has to come from kText32 and not
        // from the target.
        for (auto [to, from] : {std::pair{obj->discoveryInfo.partNumber, info->partNumber},
                                {obj->discoveryInfo.modelNumber, info->modelNumber},
                                {obj->discoveryInfo.modelDisplayName, info->modelDisplayName},
                                {obj->discoveryInfo.family, info->family}})
        {
            if (kSuccess(status))
                status = kStrCopy(to, sizeof(kText32), from);
        }
        // Has to follow the assignment of the whole address above, which would otherwise overwrite
        // it.
        if (kSuccess(status) && RoSensor_UseDiscoveryServerAddr(sensor))
            obj->address.address = info->discoveryServerAddress;
    }
    if (kSuccess(status))
        obj->discoveryHistory[slot] = info ? kTRUE : kFALSE;
    kCheck(RoSensor_UnlockState(sensor));
    return status;
}

// Closes the cycle: HistoryOnline looks back from the count, so the cycle's mark must be written
// before this call.
kStatus RoSensor_UpdateDiscoveryCycle(RoSensor sensor)
{
    kCheck(RoSensor_LockState(sensor));
    SensorOf(sensor)->discoveryCount++;
    return RoSensor_UnlockState(sensor);
}
