// The sensor's information cache: the information records and the states, read together and stored under
// the state lock; the role and the scan mode that depend on them.
#include <RoRer/RoSensor.h>

#include <RoRer/RoState.h>

namespace
{
// A cast of the handle to its class record; it takes no reference and no lock, so callers that
// touch the shared state fields lock it themselves.
RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

// Sensors below this protocol version know only the first information layout.
kVersion SizedRecordsVersion()
{
    return kVersion_Create(101, 9, 0, 0);
}
} // namespace

// Fills the cache on first need and does nothing while it is valid. RoSensor_InvalidateInfo makes
// the next call read again.
kStatus RoSensor_CacheInfo(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (obj->infoValid)
        return kOK;
    // A failed read returns here, before the flag is set, so the cache stays invalid and the next
    // call tries again.
    kCheck(RoSensor_ReadInfo(sensor));
    obj->infoValid = kTRUE;
    return kOK;
}

// Marks the cache stale without reading anything. The records and the role keep their last values
// until the next RoSensor_ReadInfo; just the flag and the time stamp change here, the stamp under
// the state lock.
kStatus RoSensor_InvalidateInfo(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    obj->infoValid = kFALSE;
    kCheck(RoSensor_LockState(sensor));
    obj->sensorInfoTime = RO_SENSOR_INFO_TIME_NONE;
    return RoSensor_UnlockState(sensor);
}

kBool RoSensor_InfoValid(RoSensor sensor)
{
    return SensorOf(sensor)->infoValid;
}

// Reads the records and the states from the control connection first and takes the state lock only
// afterwards, so the lock is not held while commands are under way. It does not set infoValid;
// RoSensor_CacheInfo does that once this succeeds.
kStatus RoSensor_ReadInfo(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);
    // Taken before the commands, so the stored time is never later than the data it describes.
    k64u now = kTimer_Now();
    kVersion version = 0;
    RoStates states = {};

    if (!RoState_IsResponsive(RoSensor_KnownState(sensor)))
        return kERROR_STATE;
    kCheck(RoControl_GetProtocolVersion(obj->control, &version));
    if (kVersion_Compare(SizedRecordsVersion(), version) > 0)
        kCheck(RoControl_GetSensorInfo(obj->control, obj->localSensorInfo, obj->remoteSensorInfo));
    else
        kCheck(RoControl_GetSensorInfoV2(obj->control, obj->localSensorInfo, obj->remoteSensorInfo,
                                         obj->buddySensorInfo));
    // The first buddy's id is copied into the local record here, ahead of the block below that
    // asks that record for its buddy.
    if (kArrayList_Count(obj->buddySensorInfo) > 0)
        kCast(RoSensorInfo, obj->localSensorInfo)->buddyId =
            (k32s)kArrayList_AtT(obj->buddySensorInfo, 0, RoBuddyInfo)->id;
    kCheck(RoControl_GetStates(obj->control, &states));

    kCheck(RoSensor_LockState(sensor));
    obj->user = states.loginType;
    obj->runState = RoSensorInfo_State(obj->localSensorInfo);
    obj->alignmentState = states.alignmentState;
    // -1 stands for a role not yet known. Role and buddy are settled by the first read that finds
    // it so and are left alone by later reads.
    if (obj->role == -1)
    {
        obj->role = RoSensorInfo_Role(obj->localSensorInfo);
        // A sensor without a buddy gets 4294967295, all bits set, as its buddy id.
        obj->buddyId = RoSensorInfo_HasBuddy(obj->localSensorInfo) ? RoSensorInfo_BuddyId(obj->localSensorInfo)
                                                                   : ~(k32u)0;
    }
    obj->sensorInfoTime = now;
    return RoSensor_UnlockState(sensor);
}

// Makes sure the information is cached, then copies the role under the state lock, since
// RoSensor_ReadInfo writes it under the same lock. A failed cache read is handed back in the
// role's place, cast from its status.
RoRole RoSensor_Role(RoSensor sensor)
{
    RoRole role = -1;

    kStatus status = RoSensor_CacheInfo(sensor);
    if (!kSuccess(status))
        return (RoRole)status;
    kCheck(RoSensor_LockState(sensor));
    role = SensorOf(sensor)->role;
    kCheck(RoSensor_UnlockState(sensor));
    return role;
}

RoMode RoSensor_ScanMode(RoSensor sensor)
{
    RoMode mode = -1;

    // Pending changes are written first, so the mode reported takes them into account.
    kCheck(RoSensor_Flush(sensor));
    if (!RoSensor_IsReadable(sensor) || !kSuccess(RoControl_GetScanMode(SensorOf(sensor)->control, &mode)))
        return -1;
    return mode;
}
