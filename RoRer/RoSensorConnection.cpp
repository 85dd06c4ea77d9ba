// Connecting to a sensor, logging in, the host's time, and the sensor's addresses and ports.
#include <RoRer/RoSensor.h>

#include <RoRer/Internal/RoCommandInProgress.h>
#include <RoRer/RoState.h>

#include <atomic>

namespace
{
RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

// A port as the state lock guards it (the discovery thread writes the ports); 0 when the lock fails.
k32u PortOf(RoSensor sensor, k32u RoSensorClass::*port)
{
    if (!kSuccess(RoSensor_LockState(sensor)))
        return 0;
    k32u value = SensorOf(sensor)->*port;
    RoSensor_UnlockState(sensor);
    return value;
}

// Steps 3 to 6 of a connection: the control client opened, the sensor marked connected, the health stream
// on (compatible sensors only) and the configuration objects constructed.
kStatus OpenConnection(RoSensor sensor, kBool* isCompatible)
{
    RoSensorClass* obj = SensorOf(sensor);
    RoAddressInfo address = {};
    k32u controlPort = 0, upgradePort = 0;

    // The discovery thread writes the address and the ports, under the state lock.
    kCheck(RoSensor_LockState(sensor));
    address = obj->address;
    controlPort = obj->controlPort;
    upgradePort = obj->upgradePort;
    kCheck(RoSensor_UnlockState(sensor));
    {
        RoCommandInProgress opening(sensor);
        kCheck(RoControl_Open(obj->control, address.address, controlPort, upgradePort));
    }
    *isCompatible = RoControl_IsCompatible(obj->control);
    kCheck(RoSensor_SetConnected(sensor, kTRUE, *isCompatible));
    if (*isCompatible)
        kCheck(RoSensor_EnableHealth(sensor, kTRUE));
    return xRoSensor_ConstructConfigObjects(sensor);
}

// Runs the connection steps; any failure disconnects the sensor (that result ignored) and is returned.
template <class Steps>
kStatus ConnectOrDisconnect(RoSensor sensor, Steps&& steps)
{
    kStatus status = steps();
    if (!kSuccess(status))
        RoSensor_Disconnect(sensor);
    return status;
}
} // namespace

kStatus RoSensor_StartConnection(RoSensor sensor)
{
    kBool isCompatible = kFALSE;

    kCheck(RoSensor_Disconnect(sensor));
    if (RoSensor_State(sensor) != RO_STATE_ONLINE)
        return kERROR_STATE;

    kStatus status = OpenConnection(sensor, &isCompatible);
    if (!kSuccess(status))
    {
        kStatus cleared = RoSensor_SetConnected(sensor, kFALSE, isCompatible);
        return kSuccess(cleared) ? status : cleared;
    }
    return kOK;
}

kStatus RoSensor_CompleteConnection(RoSensor sensor)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (!RoControl_IsCompatible(obj->control))
        return kOK;

    kStatus status = RoSensor_ReadInfo(sensor);
    if (kSuccess(status))
    {
        // The stream receivers already run and read the id for every set.
        std::atomic_ref<k32u>(obj->deviceId).store(RoSensorInfo_Id(obj->localSensorInfo), std::memory_order_relaxed);
        status = RoSensor_CacheConfig(sensor);
    }
    if (kSuccess(status))
        status = RoSensor_ReadPartModels(sensor);
    if (kSuccess(status))
        status = RoSensor_ReadTransform(sensor);
    if (kSuccess(status))
        status = RoSensor_SetTimeDate(sensor);
    if (!kSuccess(status))
    {
        kStatus cleared = RoSensor_SetConnected(sensor, kFALSE, RoControl_IsCompatible(obj->control));
        return kSuccess(cleared) ? status : cleared;
    }
    return kOK;
}

kStatus RoSensor_Connect(RoSensor sensor)
{
    return ConnectOrDisconnect(sensor, [&] {
        RoStates states = {};
        kCheck(RoSensor_StartConnection(sensor));
        kCheck(RoSensor_States(sensor, &states));
        if (states.security != RO_SECURITY_NONE && states.loginType == RO_USER_NONE)
            return RO_ERROR_LOGIN_REQUIRED;
        return RoSensor_CompleteConnection(sensor);
    });
}

kStatus RoSensor_States(RoSensor sensor, RoStates* states)
{
    if (!RoSensor_IsReadable(sensor) || !kSuccess(RoControl_GetStates(SensorOf(sensor)->control, states)))
        return kERROR;
    return kOK;
}

kStatus RoSensor_ConnectAndLogin(RoSensor sensor, RoUser user, const kChar* password)
{
    return ConnectOrDisconnect(sensor, [&] {
        kCheck(RoSensor_StartConnection(sensor));
        kCheck(RoControl_Login(SensorOf(sensor)->control, user, password));
        kCheck(RoSensor_CompleteConnection(sensor));
        return RoSensor_InvalidateInfo(sensor);
    });
}

kStatus RoSensor_LogIn(RoSensor sensor, RoUser user, const kChar* password)
{
    if (!RoSensor_IsResponsive(sensor))
        return kERROR_STATE;
    kCheck(RoControl_Login(SensorOf(sensor)->control, user, password));
    return RoSensor_InvalidateInfo(sensor);
}

kStatus RoSensor_ChangePassword(RoSensor sensor, RoUser user, const kChar* password)
{
    if (!RoSensor_IsResponsive(sensor))
        return kERROR_STATE;
    return RoControl_ChangePassword(SensorOf(sensor)->control, user, password);
}

kStatus RoSensor_SetTimeDate(RoSensor sensor)
{
    // A sensor that keeps its own clock may refuse; the connection does not depend on it.
    RoControl_SetDataTime(SensorOf(sensor)->control, kDateTime_Now());
    return kOK;
}

kVersion RoSensor_ProtocolVersion(RoSensor sensor)
{
    return RoSensor_IsConnected(sensor) ? RoControl_ProtocolVersion(SensorOf(sensor)->control) : 0;
}

kBool RoSensor_IsCompatible(RoSensor sensor)
{
    return RoControl_IsCompatible(SensorOf(sensor)->control);
}

RoControl RoSensor_Control(RoSensor sensor)
{
    return SensorOf(sensor)->control;
}

kBool RoSensor_IsCommandInProgress(RoSensor sensor)
{
    return SensorOf(sensor)->commandsInProgress > 0;
}

kStatus xRoSensor_RunCommandInProgress(RoSensor sensor, kStatus (*command)(RoControl))
{
    RoCommandInProgress running(sensor);
    return command(SensorOf(sensor)->control);
}

kStatus RoSensor_Address(RoSensor sensor, RoAddressInfo* info)
{
    kCheck(RoSensor_LockState(sensor));
    *info = SensorOf(sensor)->address;
    return RoSensor_UnlockState(sensor);
}

RoAddressInfo* RoSensor_AddressInfo(RoSensor sensor)
{
    return &SensorOf(sensor)->address;
}

k32u RoSensor_ControlPort(RoSensor sensor)
{
    return PortOf(sensor, &RoSensorClass::controlPort);
}

k32u RoSensor_UpgradePort(RoSensor sensor)
{
    return PortOf(sensor, &RoSensorClass::upgradePort);
}

k32u RoSensor_DataPort(RoSensor sensor)
{
    return PortOf(sensor, &RoSensorClass::dataPort);
}

k32u RoSensor_HealthPort(RoSensor sensor)
{
    return PortOf(sensor, &RoSensorClass::healthPort);
}
