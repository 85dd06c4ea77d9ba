// Operations on every online sensor: one command each, the two-phase ones that send every begin command
// before waiting for any end, exposure auto-set in its two passes, and the reset with one shared budget.
#include <RoRer/RoSensor.h>

#include <functional>

namespace
{
using SensorTest = std::function<kBool(RoSensor)>;
using SensorStep = std::function<kStatus(RoSensor)>;

RoSystemClass* SystemOf(RoSystem system)
{
    return kCast(RoSystem, system);
}

RoSensor SensorIn(kArrayList list, kSize index)
{
    return kArrayList_AsT(list, index, RoSensor);
}

// `step` on every online sensor in order; the first failure ends the walk.
kStatus ForEachOnline(RoSystem system, const SensorStep& step)
{
    kArrayList online = SystemOf(system)->onlineSensors;

    for (kSize i = 0; i < kArrayList_Count(online); ++i)
        kCheck(step(SensorIn(online, i)));
    return kOK;
}

// Phase 1: `begin` on every online sensor that passes `test`, each noted in the scratch list; phase 2:
// `end` on each noted sensor in order. With a null `end` only the first phase runs.
kStatus TwoPhase(RoSystem system, const SensorTest& test, const SensorStep& begin, const SensorStep& end)
{
    kArrayList begun = SystemOf(system)->tempList;

    kCheck(kArrayList_Allocate(begun, kTypeOf(RoSensor), 0));
    kCheck(ForEachOnline(system, [&](RoSensor sensor) {
        if (!test(sensor))
            return kOK;
        kCheck(begin(sensor));
        return kArrayList_AddT(begun, &sensor);
    }));
    for (kSize i = 0; end && i < kArrayList_Count(begun); ++i)
        kCheck(end(SensorIn(begun, i)));
    return kOK;
}

kBool ConnectedAndReady(RoSensor sensor)
{
    return RoSensor_IsConnected(sensor) && RoSensor_State(sensor) == RO_STATE_READY;
}

kBool ReadyMain(RoSensor sensor)
{
    return ConnectedAndReady(sensor) && RoSensor_Role(sensor) == RO_ROLE_MAIN;
}
} // namespace

kStatus RoSystem_Connect(RoSystem system)
{
    return ForEachOnline(system, RoSensor_Connect);
}

kStatus RoSystem_Disconnect(RoSystem system)
{
    return ForEachOnline(system, RoSensor_Disconnect);
}

kStatus RoSystem_Cancel(RoSystem system)
{
    return ForEachOnline(system, RoSensor_Cancel);
}

kStatus RoSystem_Start(RoSystem system)
{
    return TwoPhase(system, ConnectedAndReady, RoSensor_BeginStart, RoSensor_EndStart);
}

kStatus RoSystem_ScheduledStart(RoSystem system, k64s value)
{
    return TwoPhase(
        system, ConnectedAndReady, [&](RoSensor sensor) { return RoSensor_BeginScheduledStart(sensor, value); },
        RoSensor_EndScheduledStart);
}

kStatus RoSystem_StartAlignment(RoSystem system)
{
    return TwoPhase(system, ConnectedAndReady, RoSensor_BeginAlign, RoSensor_EndAlign);
}

kStatus RoSystem_StartExposureAutoSet(RoSystem system)
{
    auto beginAs = [](RoRole role) { return [=](RoSensor sensor) { return RoSensor_BeginExposureAutoSet(sensor, role); }; };

    kCheck(TwoPhase(system, ReadyMain, beginAs(RO_ROLE_MAIN), RoSensor_EndExposureAutoSet));
    return TwoPhase(
        system, [](RoSensor sensor) { return ReadyMain(sensor) && RoSensor_HasBuddy(sensor); }, beginAs(RO_ROLE_BUDDY),
        RoSensor_EndExposureAutoSet);
}

kStatus RoSystem_Stop(RoSystem system)
{
    return TwoPhase(
        system, [](RoSensor sensor) { return RoSensor_IsConnected(sensor) && RoSensor_IsResponsive(sensor); },
        RoSensor_BeginStop, RoSensor_EndStop);
}

kStatus RoSystem_Reset(RoSystem system, kBool wait)
{
    RoSystemClass* obj = SystemOf(system);

    kCheck(TwoPhase(
        system, [](RoSensor sensor) { return RoSensor_IsConnected(sensor) && RoSensor_State(sensor) != RO_STATE_BUSY; },
        [](RoSensor sensor) { return RoSensor_Reset(sensor, kFALSE); }, kNULL));
    if (!wait)
        return kOK;

    // One budget for all: each wait gets what the ones before it left.
    kCheck(kTimer_Start(obj->timer, RO_SYSTEM_RESET_BUDGET));
    for (kSize i = 0; i < kArrayList_Count(obj->tempList); ++i)
        kCheck(RoSensor_WaitForReconnect(SensorIn(obj->tempList, i), kTimer_Remaining(obj->timer)));
    return kOK;
}
