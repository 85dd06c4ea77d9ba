// What discovery says of the sensor's acceleration. Every field is read and written under the sensor's state
// lock (re-entrant: the update from a discovery record calls the setters while holding it).
#include <RoRer/RoSensor.h>

#include <RoRer/RoRer.h>

namespace
{
RoSensorAccelInfo* AccelOf(RoSensor sensor)
{
    return &kCast(RoSensor, sensor)->accelInfo;
}

// Runs the change with the state lock held. A kCheck inside the change returns only from the
// lambda, so the unlock below still runs. If the lock fails, the change is not run and the lock's
// status is returned.
template <class Change>
kStatus Locked(RoSensor sensor, Change&& change)
{
    kCheck(RoSensor_LockState(sensor));
    kStatus status = change(AccelOf(sensor));
    kStatus unlocked = RoSensor_UnlockState(sensor);
    // The change's failure takes precedence; the unlock's status is reported only when the change
    // succeeded.
    return kSuccess(status) ? unlocked : status;
}

// The status of the lock is dropped, so after a failed lock the caller gets the zero-initialised
// value and cannot tell it from a stored one.
template <class Field>
Field Read(RoSensor sensor, Field RoSensorAccelInfo::*field)
{
    Field value = {};
    Locked(sensor, [&](RoSensorAccelInfo* info) {
        value = info->*field;
        return kOK;
    });
    return value;
}

template <class Field>
kStatus Write(RoSensor sensor, Field RoSensorAccelInfo::*field, Field value)
{
    return Locked(sensor, [&](RoSensorAccelInfo* info) {
        info->*field = value;
        return kOK;
    });
}
} // namespace

// Holds the lock over all the setters, so a reader never sees the mode of one record with the
// address of another. The first failing step ends the update, and fields set before it keep their
// new values.
kStatus RoSensor_UpdateAccelInfo(RoSensor sensor, const RoDiscoveryInfo* info)
{
    return Locked(sensor, [&](RoSensorAccelInfo*) {
        RoDiscoveryOpMode opMode = RoDiscoveryInfo_OpMode(info);

        kCheck(RoSensor_SetAccelOpMode(sensor, opMode));
        // A virtual sensor's record changes only the mode; state, ports and address keep what an
        // earlier record gave them.
        if (opMode == RO_DISCOVERY_OP_MODE_VIRTUAL)
            return kOK;
        kCheck(RoSensor_UpdateAccelState(sensor, info, opMode));
        kCheck(RoSensor_SetAccelPortInfo(sensor, RoDiscoveryInfo_Ports(info)));
        return RoSensor_UpdateAccelSensorIpAddr(sensor, info, opMode);
    });
}

// A version difference outranks the mode: a standalone record of another version gives
// FW_MISMATCH, one of the same version AVAILABLE, and an accelerator record of the same version
// ACCELERATED.
kStatus RoSensor_UpdateAccelState(RoSensor sensor, const RoDiscoveryInfo* info, RoDiscoveryOpMode opMode)
{
    RoSensorAccelState state = RO_SENSOR_ACCEL_STATE_ACCELERATED;

    if (kVersion_Compare(RoDiscoveryInfo_Version(info), RoRer_Version()) != 0)
        state = RO_SENSOR_ACCEL_STATE_FW_MISMATCH;
    else if (opMode == RO_DISCOVERY_OP_MODE_STANDALONE)
        state = RO_SENSOR_ACCEL_STATE_AVAILABLE;
    return RoSensor_SetAccelState(sensor, state);
}

kStatus RoSensor_UpdateAccelSensorIpAddr(RoSensor sensor, const RoDiscoveryInfo* info, RoDiscoveryOpMode opMode)
{
    // In accelerator mode the sensor's address comes from a field of its own in the record; in the
    // other modes the record's general address is used.
    kIpAddress address = (opMode == RO_DISCOVERY_OP_MODE_ACCELERATOR) ? RoDiscoveryInfo_AccelSensorIpAddress(info)
                                                                      : RoDiscoveryInfo_Address(info).address;
    return RoSensor_SetAccelSensorIpAddress(sensor, address);
}

RoDiscoveryOpMode RoSensor_AccelOpMode(RoSensor sensor)
{
    return Read(sensor, &RoSensorAccelInfo::opMode);
}

kStatus RoSensor_SetAccelOpMode(RoSensor sensor, RoDiscoveryOpMode opMode)
{
    return Write(sensor, &RoSensorAccelInfo::opMode, opMode);
}

RoSensorAccelState RoSensor_AccelState(RoSensor sensor)
{
    return Read(sensor, &RoSensorAccelInfo::state);
}

kStatus RoSensor_SetAccelState(RoSensor sensor, RoSensorAccelState state)
{
    return Write(sensor, &RoSensorAccelInfo::state, state);
}

RoPortInfo RoSensor_AccelPortInfo(RoSensor sensor)
{
    return Read(sensor, &RoSensorAccelInfo::portInfo);
}

kStatus RoSensor_SetAccelPortInfo(RoSensor sensor, RoPortInfo portInfo)
{
    return Write(sensor, &RoSensorAccelInfo::portInfo, portInfo);
}

// Unlike the other getters this one returns the lock's status; when locking fails, the caller's
// address is left untouched.
kStatus RoSensor_AccelSensorIpAddress(RoSensor sensor, kIpAddress* address)
{
    return Locked(sensor, [&](RoSensorAccelInfo* info) {
        *address = info->accelSensorIp;
        return kOK;
    });
}

kStatus RoSensor_SetAccelSensorIpAddress(RoSensor sensor, kIpAddress address)
{
    return Write(sensor, &RoSensorAccelInfo::accelSensorIp, address);
}
