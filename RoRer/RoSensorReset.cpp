// Resetting a sensor, the 10 s hold that follows, waiting for it to come back, and changing its address.
#include <RoRer/RoSensor.h>

#include <RoRer/Internal/RoDiscovery.h>

#include <algorithm>

namespace
{
// Takes a sensor through a restart: the resetting flag goes up under the state lock, the sensor is
// disconnected, and the caller may then block until it is back. While the flag is up, the known
// state reads RESETTING unless a cancellation or upgrade outranks it, so work that depends on the
// old state has to come before RoSensor_BeginReset. Both waits start the sensor's one timer,
// replacing any deadline already running on it.
const k64u resetHold = 10000000;       // µs the sensor counts as resetting after a reset or address change
const k64u retryPause = 2000000;       // µs between connection attempts and refreshes
const k64u incompleteBudget = 15000000; // µs a connected sensor may stay incomplete or inconsistent
const k64u rebootBudget = 90000000;     // µs a reset or address change waits for the sensor

RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

kStatus OnResetHoldComplete(kPointer receiver, kPeriodic)
{
    RoSensor sensor = (RoSensor)receiver;

    kCheck(RoSensor_LockState(sensor));
    SensorOf(sensor)->isResetting = kFALSE;
    return RoSensor_UnlockState(sensor);
}

kStatus SendAddress(RoSensor sensor, const RoAddressInfo* info)
{
    RoDiscovery discovery = kNULL;

    kCheck(RoDiscovery_Construct(&discovery, kTRUE, kObject_Alloc(sensor)));
    // The status is kept rather than checked, so the temporary discovery object is destroyed on
    // failure too.
    kStatus status = RoDiscovery_SetAddress(discovery, RoSensor_Id(sensor), info);
    kObject_Destroy(discovery);
    return status;
}
} // namespace

kStatus RoSensor_BeginReset(RoSensor sensor)
{
    kCheck(RoSensor_LockState(sensor));
    SensorOf(sensor)->isResetting = kTRUE;
    kCheck(RoSensor_UnlockState(sensor));
    return kPeriodic_Start(SensorOf(sensor)->resetTimer, resetHold, OnResetHoldComplete, sensor);
}

kStatus RoSensor_Reset(RoSensor sensor, kBool wait)
{
    if (!RoSensor_IsResponsive(sensor))
        return kERROR_STATE;
    kCheck(RoSensor_Flush(sensor));
    kCheck(RoSensor_BeginReset(sensor));
    kCheck(xRoSensor_RunCommandInProgress(sensor, RoControl_Reset));
    kCheck(RoSensor_Disconnect(sensor));
    return wait ? RoSensor_WaitForReconnect(sensor, rebootBudget) : kOK;
}

// Needs no connection: ONLINE means unconnected but recently seen by discovery. The reset flag
// outranks that, so sightings from before the restart cannot end the wait while the hold lasts.
kStatus RoSensor_WaitForReboot(RoSensor sensor, k64u timeout)
{
    kTimer timer = SensorOf(sensor)->timer;

    kCheck(kTimer_Start(timer, timeout));
    while (RoSensor_State(sensor) != RO_STATE_ONLINE && !kTimer_IsExpired(timer))
        kCheck(kThread_Sleep(retryPause));
    return RoSensor_State(sensor) == RO_STATE_ONLINE ? kOK : kERROR_TIMEOUT;
}

kStatus RoSensor_WaitForReconnect(RoSensor sensor, k64u timeout)
{
    kTimer timer = SensorOf(sensor)->timer;

    kCheck(kTimer_Start(timer, timeout));
    while (!kSuccess(RoSensor_Connect(sensor)) && !kTimer_IsExpired(timer))
        kCheck(kThread_Sleep(retryPause));

    // The second phase gets what is left of the timeout, capped at 15 s: connecting 30 s into a 90
    // s budget leaves 60 s, cut to 15 s, while connecting after 80 s leaves 10 s.
    kCheck(kTimer_Start(timer, std::min(kTimer_Remaining(timer), incompleteBudget)));
    for (RoState state = RoSensor_State(sensor);
         (state == RO_STATE_INCOMPLETE || state == RO_STATE_INCONSISTENT) && !kTimer_IsExpired(timer);
         state = RoSensor_State(sensor))
    {
        kCheck(kThread_Sleep(retryPause));
        kCheck(RoSensor_Refresh(sensor));
    }
    return RoSensor_IsConnected(sensor) ? kOK : kERROR_TIMEOUT;
}

kStatus RoSensor_SetAddress(RoSensor sensor, const RoAddressInfo* info, kBool wait)
{
    // Read before RoSensor_BeginReset masks the connection; it later decides between reconnecting
    // and just waiting for discovery to see the sensor.
    kBool wasConnected = RoSensor_IsConnected(sensor);

    if (wasConnected)
        kCheck(RoSensor_Flush(sensor));
    kCheck(RoSensor_BeginReset(sensor));
    kCheck(RoSensor_Disconnect(sensor));
    kCheck(SendAddress(sensor, info));
    if (!wait)
        return kOK;
    return wasConnected ? RoSensor_WaitForReconnect(sensor, rebootBudget) : RoSensor_WaitForReboot(sensor, rebootBudget);
}
