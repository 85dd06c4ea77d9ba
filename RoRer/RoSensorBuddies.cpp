// A main sensor's buddies: the queries over the buddy records of its information, adding and removing a
// buddy, and the waits for the information and for the buddies to connect.
#include <RoRer/RoSensor.h>

namespace
{
const k64u buddyWait = 30000000;       // µs AddBuddyBlocking waits for the buddy
const k64u connectionPoll = 100000;    // µs between looks at one buddy's connection
const k64u buddiesPoll = 10000;        // µs between passes over all buddies
const k64u singlePassBudget = 100000;  // µs of information retries in a pass without time-out

RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

RoBuddyInfo BuddyAt(RoSensor sensor, kSize index)
{
    return *(RoBuddyInfo*)kArrayList_At(SensorOf(sensor)->buddySensorInfo, index);
}

// A read of the buddy records under the state lock; the value's default when the lock fails.
template <class Read>
auto ReadLocked(RoSensor sensor, Read&& read) -> decltype(read())
{
    decltype(read()) value = {};
    if (kSuccess(RoSensor_LockState(sensor)))
    {
        value = read();
        RoSensor_UnlockState(sensor);
    }
    return value;
}

// Whether the records of the counted buddies all say connected.
bool AllConnected(RoSensor sensor)
{
    return ReadLocked(sensor, [&] {
        kSize count = RoSensor_BuddiesCount(sensor);
        for (kSize i = 0; i < count && i < kArrayList_Count(SensorOf(sensor)->buddySensorInfo); ++i)
        {
            if (BuddyAt(sensor, i).state != RO_BUDDY_STATE_CONNECTED)
                return false;
        }
        return true;
    });
}

// kOK when the buddy of the id is connected, kERROR when it is not listed, kERROR_BUSY while it connects.
kStatus BuddyConnection(RoSensor sensor, k32u buddyId)
{
    return ReadLocked(sensor, [&] {
        kSize count = RoSensor_BuddiesCount(sensor);
        for (kSize i = 0; i < count && i < kArrayList_Count(SensorOf(sensor)->buddySensorInfo); ++i)
        {
            if (BuddyAt(sensor, i).id == buddyId)
                return BuddyAt(sensor, i).state == RO_BUDDY_STATE_CONNECTED ? kOK : kERROR_BUSY;
        }
        return kERROR;
    });
}

kStatus AssignWithBuddy(RoSensor sensor, kArrayList ids, RoSensor buddy)
{
    k32u buddyId = RoSensor_Id(buddy);

    kCheck(RoSensor_CreateBuddyList(sensor, ids));
    kCheck(kArrayList_AddT(ids, &buddyId));
    return RoControl_AssignBuddies(SensorOf(sensor)->control, (const k32u*)kArrayList_Data(ids),
                                   RoSensor_BuddiesCount(sensor) + 1);
}
} // namespace

kSize RoSensor_BuddiesCount(RoSensor sensor)
{
    kStatus locked = RoSensor_LockState(sensor);
    if (!kSuccess(locked))
        return (kSize)locked;

    kSize count = 0;
    if (kSuccess(RoSensor_CacheInfo(sensor)) && RoSensor_Role(sensor) == RO_ROLE_MAIN)
        count = kArrayList_Count(SensorOf(sensor)->buddySensorInfo);
    RoSensor_UnlockState(sensor);
    return count;
}

kBool RoSensor_HasBuddies(RoSensor sensor)
{
    return RoSensor_BuddiesCount(sensor) != 0;
}

kBool RoSensor_HasBuddy(RoSensor sensor)
{
    return RoSensor_Role(sensor) == RO_ROLE_MAIN && RoSensor_HasBuddies(sensor);
}

k32u RoSensor_BuddyId(RoSensor sensor)
{
    kStatus cached = RoSensor_CacheInfo(sensor);
    if (!kSuccess(cached))
        return (k32u)cached;
    return ReadLocked(sensor, [&] {
        kSize count = kArrayList_Count(SensorOf(sensor)->buddySensorInfo);
        return count == 0 ? (k32u)0 : BuddyAt(sensor, count - 1).id;
    });
}

RoSensor RoSensor_Buddy(RoSensor sensor)
{
    RoSensor buddy = kNULL;

    if (RoSensor_HasBuddy(sensor))
        RoSystem_FindSensorById(SensorOf(sensor)->system, RoSensor_BuddyId(sensor), &buddy);
    return buddy;
}

RoSensorInfo RoSensor_BuddiesAt(RoSensor sensor, k32u index)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (index >= kArrayList_Count(obj->buddySensorInfo))
        return kNULL;
    k32u id = BuddyAt(sensor, index).id;
    for (kSize i = 0; i < kArrayList_Count(obj->remoteSensorInfo); ++i)
    {
        RoSensorInfo info = *(RoSensorInfo*)kArrayList_At(obj->remoteSensorInfo, i);
        if (RoSensorInfo_Id(info) == id)
            return info;
    }
    return kNULL;
}

kSize RoSensor_RemoteInfoCount(RoSensor sensor)
{
    return kArrayList_Count(SensorOf(sensor)->remoteSensorInfo);
}

RoSensorInfo RoSensor_RemoteInfoAt(RoSensor sensor, kSize index)
{
    // The list's accessor reports an index past the count through the assertion hook.
    RoSensorInfo* info = (RoSensorInfo*)kArrayList_At(SensorOf(sensor)->remoteSensorInfo, index);
    return info ? *info : kNULL;
}

kBool RoSensor_CanStart(RoSensor sensor)
{
    return kSuccess(RoSensor_WaitForBuddies(sensor, 0));
}

kStatus RoSensor_AddBuddy(RoSensor sensor, RoSensor buddy)
{
    if (!RoSensor_IsConfigurable(sensor) || !RoSensor_IsConfigurable(buddy) || RoSensor_HasBuddy(buddy))
        return kERROR_STATE;
    kCheck(RoSensor_Flush(sensor));
    kCheck(RoSensor_Flush(buddy));
    kCheck(RoSensor_AppendBuddy(sensor, buddy));
    kCheck(RoSensor_Invalidate(sensor));
    kCheck(RoSensor_Invalidate(buddy));
    // The main sensor drives the buddy from now on: its object counts as disconnected, channels open.
    kCheck(RoSensor_SetConnected(buddy, kFALSE, kTRUE));
    return RoSensor_SyncConfig(sensor);
}

kStatus RoSensor_AppendBuddy(RoSensor sensor, RoSensor buddy)
{
    kArrayList ids = kNULL;

    kCheck(kArrayList_Construct(&ids, kTypeOf(k32u), 16, kObject_Alloc(sensor)));
    kStatus status = AssignWithBuddy(sensor, ids, buddy);
    kObject_Destroy(ids);
    return status;
}

kStatus RoSensor_CreateBuddyList(RoSensor sensor, kArrayList list)
{
    for (kSize i = 0; i < kArrayList_Count(SensorOf(sensor)->buddySensorInfo); ++i)
    {
        k32u id = BuddyAt(sensor, i).id;
        kCheck(kArrayList_AddT(list, &id));
    }
    return kOK;
}

kStatus RoSensor_AddBuddyBlocking(RoSensor sensor, RoSensor buddy)
{
    k32u buddyId = RoSensor_Id(buddy);

    kCheck(RoSensor_AddBuddy(sensor, buddy));
    k64u expiry = kTimer_Now() + buddyWait;
    kCheck(RoSensor_WaitForCacheinfo(sensor, expiry));
    if (kArrayList_Count(SensorOf(sensor)->buddySensorInfo) != 0)
        kCheck(RoSensor_WaitForBuddyConnection(sensor, buddyId, expiry));
    return RoSensor_SyncConfig(sensor);
}

kStatus RoSensor_RemoveBuddy(RoSensor sensor)
{
    if (!RoSensor_IsConfigurable(sensor) || RoSensor_Role(sensor) != RO_ROLE_MAIN)
        return kERROR_STATE;
    if (!RoSensor_HasBuddy(sensor))
        return kOK;

    RoSensor buddy = RoSensor_Buddy(sensor);
    kSize last = RoSensor_BuddiesCount(sensor) - 1;
    kCheck(RoSensor_Flush(sensor));
    kCheck(RoControl_RemoveBuddies(SensorOf(sensor)->control, &last, 1));
    kCheck(RoSensor_Invalidate(sensor));
    // The removed sensor comes back as a main sensor of its own: its object reads everything anew.
    return buddy ? RoSensor_Invalidate(buddy) : kOK;
}

kStatus RoSensor_WaitForCacheinfo(RoSensor sensor, k64u expiryTime)
{
    kStatus status = kERROR_TIMEOUT;

    kCheck(RoSensor_InvalidateInfo(sensor));
    do
        status = RoSensor_CacheInfo(sensor);
    while (status == kERROR_TIMEOUT && kTimer_Now() < expiryTime);
    return status;
}

kStatus RoSensor_WaitForBuddyConnection(RoSensor sensor, k32u buddyId, k64u expiryTime)
{
    while (kTimer_Now() < expiryTime)
    {
        kCheck(RoSensor_WaitForCacheinfo(sensor, expiryTime));
        kStatus connection = BuddyConnection(sensor, buddyId);
        if (connection != kERROR_BUSY)
            return connection;
        kCheck(kThread_Sleep(connectionPoll));
    }
    return kERROR_TIMEOUT;
}

kStatus RoSensor_WaitForBuddies(RoSensor sensor, k64u timeout)
{
    k64u start = kTimer_Now();
    k64u budget = timeout * 1000;

    for (;;)
    {
        kCheck(RoSensor_WaitForCacheinfo(sensor, start + (timeout == 0 ? singlePassBudget : budget)));
        if (!RoSensor_HasBuddies(sensor) || AllConnected(sensor))
            return kOK;
        kCheck(kThread_Sleep(buddiesPoll));
        if (kTimer_Now() - start >= budget)
            return kERROR_TIMEOUT;
    }
}
