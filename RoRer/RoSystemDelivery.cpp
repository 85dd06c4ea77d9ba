// The system's data and health queues: appends from the sensors' receiver threads, takes by the caller,
// and the count of sets a full queue made the sensors drop.
#include <RoRer/RoSystem.h>

#include <atomic>

namespace
{
RoSystemClass* SystemOf(RoSystem system)
{
    return kCast(RoSystem, system);
}

kStatus Receive(kMsgQueue queue, RoDataSet* set, k64u timeout)
{
    *set = kNULL;
    kStatus status = kMsgQueue_Remove(queue, set, timeout);
    if (!kSuccess(status))
        *set = kNULL;
    return status;
}

kStatus Drop(k64u* counter, RoDataSet set, kStatus refusal, const kChar* operation, const kChar* queueName)
{
    kStatus disposed = kObject_Dispose(set);

    // One line for the first drop: a queue nobody empties refuses every later set as well.
    if (std::atomic_ref<k64u>(*counter).fetch_add(1) == 0)
        kLogf("%s: the %s queue refused a set (%d); sets it refuses are dropped and counted", operation, queueName,
              refusal);
    return disposed;
}
} // namespace

kStatus RoSystem_OnData(RoSystem system, kObject, RoDataSet data)
{
    return kMsgQueue_Add(SystemOf(system)->dataQueue, &data);
}

kStatus RoSystem_OnHealth(RoSystem system, kObject, RoDataSet health)
{
    return kMsgQueue_Add(SystemOf(system)->healthQueue, &health);
}

kStatus RoSystem_ReceiveData(RoSystem system, RoDataSet* data, k64u timeout)
{
    return Receive(SystemOf(system)->dataQueue, data, timeout);
}

kStatus RoSystem_ReceiveHealth(RoSystem system, RoDataSet* health, k64u timeout)
{
    return Receive(SystemOf(system)->healthQueue, health, timeout);
}

kStatus RoSystem_DropData(RoSystem system, RoDataSet data, kStatus refusal)
{
    return Drop(&SystemOf(system)->droppedDataCount, data, refusal, __func__, "data");
}

kStatus RoSystem_DropHealth(RoSystem system, RoDataSet health, kStatus refusal)
{
    return Drop(&SystemOf(system)->droppedHealthCount, health, refusal, __func__, "health");
}

k64u RoSystem_DroppedDataCount(RoSystem system)
{
    return std::atomic_ref<k64u>(SystemOf(system)->droppedDataCount).load();
}

k64u RoSystem_DroppedHealthCount(RoSystem system)
{
    return std::atomic_ref<k64u>(SystemOf(system)->droppedHealthCount).load();
}
