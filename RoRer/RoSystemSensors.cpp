// The system's sensors: discovery and its handler, the lists of all and of online sensors with their
// rebuild, the health check, the look-ups and the sensors added by address.
#include <RoRer/RoSensor.h>

#include <RoRer/RoRer.h>

namespace
{
RoSystemClass* SystemOf(RoSystem system)
{
    return kCast(RoSystem, system);
}

RoSensor SensorIn(kArrayList list, kSize index)
{
    return kArrayList_AsT(list, index, RoSensor);
}

// Runs `step` under the state lock; the lock is left whatever the step returns.
template <class Step>
kStatus UnderStateLock(RoSystem system, Step&& step)
{
    // A failed lock returns here, before the step and without an unlock. Inside a step, kCheck
    // returns from the lambda alone, so a failure there still comes back through the unlock below.
    kCheck(RoSystem_LockState(system));
    kStatus status = step();
    kStatus unlocked = RoSystem_UnlockState(system);
    // The step's own failure wins over a failed unlock; the unlock's status is reported only when
    // the step succeeded.
    return kSuccess(status) ? unlocked : status;
}

// The first sensor of the list whose id matches, or kERROR_NOT_FOUND with the handle untouched.
kStatus FindIn(kArrayList list, k64u id, RoSensor* sensor)
{
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        if (RoSensor_Id(SensorIn(list, i)) == id)
        {
            *sensor = SensorIn(list, i);
            return kOK;
        }
    }
    return kERROR_NOT_FOUND;
}

// The sensor reported by a discovery record: found among all sensors, or made and appended.
kStatus Reported(RoSystem system, const RoDiscoveryInfo* info, RoSensor* sensor)
{
    RoSystemClass* obj = SystemOf(system);

    // This look-up takes no lock of its own: OnDiscovery calls here with the state lock already
    // held, which also covers the append below.
    if (kSuccess(RoSystem_FindSensorAll(system, info->id, sensor)))
        return kOK;
    kCheck(RoSensor_Construct(sensor, system, info, kObject_Alloc(system)));
    kStatus added = kArrayList_AddT(obj->allSensors, sensor);
    // A sensor that could not be appended is in no list, so it is destroyed here rather than left
    // without an owner.
    if (!kSuccess(added))
        kDestroyRef(sensor);
    return added;
}

// The first online sensor that is READY or RUNNING.
kStatus FirstNormal(RoSystem system, RoSensor* sensor)
{
    kArrayList online = SystemOf(system)->onlineSensors;

    for (kSize i = 0; i < kArrayList_Count(online); ++i)
    {
        if (RoState_IsNormal(RoSensor_State(SensorIn(online, i))))
        {
            *sensor = SensorIn(online, i);
            return kOK;
        }
    }
    return kERROR_NOT_FOUND;
}
} // namespace

kStatus RoSystem_SetOneDiscoveryInterface(RoSystem system, kIpAddress address, kBool enable)
{
    return RoDiscovery_SetOneInterface(SystemOf(system)->discovery, address, enable);
}

kStatus RoSystem_SetAllDiscoveryInterface(RoSystem system, kBool enable)
{
    return RoDiscovery_SetAllInterface(SystemOf(system)->discovery, enable);
}

kStatus RoSystem_EnableDiscoveryCompatibility(RoSystem system, kBool enable)
{
    return RoDiscovery_EnableCompatMode(SystemOf(system)->discovery, enable);
}

kBool RoSystem_DiscoveryCompatibilityEnabled(RoSystem system)
{
    return RoDiscovery_CompatModeEnabled(SystemOf(system)->discovery);
}

kStatus RoSystem_StartDiscovery(RoSystem system)
{
    kCheck(RoDiscovery_StartEnum(SystemOf(system)->discovery, kTRUE));
    // The refresh must come before the list rebuild, because RefreshSensorList sorts sensors by
    // their state and drops the OFFLINE ones.
    kCheck(RoSystem_SensorRefreshAll(system));
    return RoSystem_RefreshSensorList(system);
}

kStatus RoSystem_GetExtendedDiscoveryInfo(RoSystem system, k32u deviceId, RoDiscoveryExtInfo* info, kAlloc allocator)
{
    return RoDiscovery_GetExtendedInfo(SystemOf(system)->discovery, deviceId, info, allocator);
}

kStatus RoSystem_Refresh(RoSystem system)
{
    RoSystemClass* obj = SystemOf(system);
    kArrayList list = kNULL;

    kCheck(kArrayList_Construct(&list, kTypeOf(RoDiscoveryInfo), 10, kNULL));
    kStatus status = RoDiscovery_Enumerate(obj->discovery, list);
    // From here failures are carried in status instead of returned by kCheck, so that the record
    // list is destroyed on every path. Each stage runs only if the one before it succeeded.
    if (kSuccess(status))
        status = RoSystem_OnDiscovery(system, obj->discovery, list);
    if (kSuccess(status))
        status = RoSystem_SensorRefreshAll(system);
    if (kSuccess(status))
        status = RoSystem_RefreshSensorList(system);
    kObject_Destroy(list);
    return status;
}

kBool RoSystem_HasChanges(RoSystem system)
{
    RoSystemClass* obj = SystemOf(system);
    kBool changes = kFALSE;

    UnderStateLock(system, [&] {
        // RefreshSensorList leaves the same sensors in both lists, so a difference in count means
        // the lists have moved apart since. With 3 online sensors and a fourth appended by
        // discovery, 4 against 3 is already a change and no state is looked at. With equal counts,
        // the first known state that asks for a refresh decides.
        changes = kArrayList_Count(obj->onlineSensors) != kArrayList_Count(obj->allSensors);
        for (kSize i = 0; i < kArrayList_Count(obj->allSensors) && !changes; ++i)
            changes = RoState_ShouldRefresh(RoSensor_KnownState(SensorIn(obj->allSensors, i)));
        return kOK;
    });
    return changes;
}

kStatus RoSystem_OnDiscovery(RoSystem system, RoDiscovery, kArrayList list)
{
    RoSystemClass* obj = SystemOf(system);

    // The records are read below through a plain pointer cast, so a list of another item type
    // would be misread.
    xkCheckIn(__FILE__, kArrayList_ItemType(list) == kTypeOf(RoDiscoveryInfo));
    return UnderStateLock(system, [&] {
        // Taken before Reported can append: indices below this count are the sensors of earlier
        // cycles, those from it on were made in this one. With 2 known sensors and a list naming
        // one of them and a new one, both known ones are first given a null record, the reported
        // one and the new one at index 2 then get theirs, and the cycle update runs for 0 and 1
        // only.
        kSize known = kArrayList_Count(obj->allSensors);

        for (kSize i = 0; i < known; ++i)
            kCheck(RoSensor_UpdateDiscoveryInfo(SensorIn(obj->allSensors, i), kNULL));
        for (kSize i = 0; i < kArrayList_Count(list); ++i)
        {
            const RoDiscoveryInfo* info = (const RoDiscoveryInfo*)kArrayList_At(list, i);
            RoSensor sensor = kNULL;

            kCheck(Reported(system, info, &sensor));
            kCheck(RoSensor_UpdateDiscoveryInfo(sensor, info));
        }
        // Sensors made in this cycle start their history with it.
        for (kSize i = 0; i < known; ++i)
            kCheck(RoSensor_UpdateDiscoveryCycle(SensorIn(obj->allSensors, i)));
        return kOK;
    });
}

kStatus RoSystem_RefreshSensorList(RoSystem system)
{
    RoSystemClass* obj = SystemOf(system);

    return UnderStateLock(system, [&] {
        // Cleared before any sensor is destroyed, so the online list never keeps a handle to one
        // destroyed below.
        kCheck(kArrayList_Clear(obj->onlineSensors));
        // The index advances only past a sensor that stays. Discarding moves the next one into the
        // same place: of A, B (OFFLINE), C, index 1 is looked at twice, first for B and then for
        // C.
        for (kSize i = 0; i < kArrayList_Count(obj->allSensors);)
        {
            RoSensor sensor = SensorIn(obj->allSensors, i);

            if (RoSensor_State(sensor) == RO_STATE_OFFLINE)
            {
                // The entry leaves the list before its sensor is destroyed; if the discard fails,
                // the sensor still exists and is still listed. Handles a caller kept to an OFFLINE
                // sensor must not be used after this.
                kCheck(kArrayList_Discard(obj->allSensors, i));
                kCheck(kObject_Destroy(sensor));
                continue;
            }
            kCheck(kArrayList_AddT(obj->onlineSensors, &sensor));
            ++i;
        }
        return kOK;
    });
}

kStatus RoSystem_SensorRefreshAll(RoSystem system)
{
    RoSystemClass* obj = SystemOf(system);
    kArrayList sensors = kNULL;

    // The discovery thread appends to allSensors under the lock; only the caller's thread removes sensors,
    // so the copy's handles stay valid while each refresh runs without the lock.
    kCheck(kArrayList_Construct(&sensors, kTypeOf(RoSensor), 0, kNULL));
    kStatus status = UnderStateLock(system, [&] {
        for (kSize i = 0; i < kArrayList_Count(obj->allSensors); ++i)
            kCheck(kArrayList_Add(sensors, kArrayList_At(obj->allSensors, i)));
        return kOK;
    });
    // The first failed refresh ends the walk and leaves the later sensors as they were. Destroying
    // the copy afterwards frees the list only; its sensors still belong to allSensors.
    for (kSize i = 0; kSuccess(status) && i < kArrayList_Count(sensors); ++i)
        status = RoSensor_Refresh(SensorIn(sensors, i));
    kObject_Destroy(sensors);
    return status;
}

kStatus RoSystem_OnHealthCheck(RoSystem system, kPeriodic)
{
    RoSystemClass* obj = SystemOf(system);

    return UnderStateLock(system, [&] {
        // The lock is held for the whole walk, so RefreshSensorList cannot clear the list or
        // destroy a sensor meanwhile. A failed check ends the walk for this period.
        for (kSize i = 0; i < kArrayList_Count(obj->onlineSensors); ++i)
            kCheck(RoSensor_CheckHealth(SensorIn(obj->onlineSensors, i)));
        return kOK;
    });
}

kSize RoSystem_SensorCount(RoSystem system)
{
    return kArrayList_Count(SystemOf(system)->onlineSensors);
}

RoSensor RoSystem_SensorAt(RoSystem system, kSize index)
{
    kArrayList online = SystemOf(system)->onlineSensors;

    // Valid indices run from 0 to the count less one, so an empty list refuses even 0.
    if (index >= kArrayList_Count(online))
    {
        xkBasisCheckFailed(__FILE__, __LINE__);
        return kNULL;
    }
    return SensorIn(online, index);
}

kStatus RoSystem_FindSensorById(RoSystem system, k32u id, RoSensor* sensor)
{
    // Only online sensors are searched: one that discovery has just appended is found by
    // RoSystem_FindSensorAll at once, but here only after the next RefreshSensorList.
    return FindIn(SystemOf(system)->onlineSensors, id, sensor);
}

kStatus RoSystem_FindSensorAll(RoSystem system, kSize id, RoSensor* sensor)
{
    return FindIn(SystemOf(system)->allSensors, id, sensor);
}

kStatus RoSystem_FindSensorByIpAddress(RoSystem system, const kIpAddress* address, RoSensor* sensor)
{
    kArrayList online = SystemOf(system)->onlineSensors;

    for (kSize i = 0; i < kArrayList_Count(online); ++i)
    {
        RoAddressInfo info = {};

        // A sensor whose address cannot be read ends the search with that status, even if a later
        // one would match.
        kCheck(RoSensor_Address(SensorIn(online, i), &info));
        if (kIpAddress_Equals(info.address, *address))
        {
            *sensor = SensorIn(online, i);
            return kOK;
        }
    }
    return kERROR_NOT_FOUND;
}

kStatus RoSystem_AddSensor(RoSystem system, const RoAddressInfo* addressInfo, const RoPortInfo* portInfo,
                           RoSensor* sensor)
{
    RoSensor added = kNULL;

    // Unlike a sensor made by Reported, this one starts with no discovery record and gets its
    // address in the next step. If the construction itself fails, the caller's handle is left
    // untouched; if the address is refused, it is set to null.
    kCheck(RoSensor_Construct(&added, system, kNULL, kObject_Alloc(system)));
    kStatus status = xRoSensor_TakeAddress(added, addressInfo, portInfo);
    if (!kSuccess(status))
    {
        kObject_Destroy(added);
        *sensor = kNULL;
        return status;
    }
    *sensor = added;
    return kOK;
}

kStatus RoSystem_Timestamp(RoSystem system, k64u* time)
{
    RoSensor sensor = kNULL;

    // The value comes from whichever READY or RUNNING sensor stands first in the online list, so
    // it may come from another sensor after a rebuild. With none in those states the result is
    // kERROR_NOT_FOUND and the output is not written.
    kCheck(FirstNormal(system, &sensor));
    return RoSensor_Timestamp(sensor, time);
}

kStatus RoSystem_Encoder(RoSystem system, k64s* encoder)
{
    RoSensor sensor = kNULL;

    // Picks its sensor as RoSystem_Timestamp does, with the same result when there is none.
    kCheck(FirstNormal(system, &sensor));
    return RoSensor_Encoder(sensor, encoder);
}

kVersion RoSystem_ProtocolVersion(void)
{
    return RoRer_ProtocolVersion();
}

kVersion RoSystem_SdkVersion(void)
{
    return RoRer_Version();
}
