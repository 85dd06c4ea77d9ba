// Data and health delivery: the queues the sensors' receiver threads append to, the handlers with their
// threads, the takes of callers without a handler, clearing, and the count of sets a full queue made the
// sensors drop.
#include <RoRer/RoSensor.h>

#include <atomic>

namespace
{
constexpr k64u takeTimeout = 100000;

RoSystemClass* SystemOf(RoSystem system)
{
    return kCast(RoSystem, system);
}

// The fields of one kind of delivery.
struct Delivery
{
    kAtomic32s RoSystemClass::*quit;
    kMsgQueue RoSystemClass::*queue;
    kThread RoSystemClass::*thread;
    kCallback RoSystemClass::*handler;
    kThreadFx entry;
};

const Delivery dataDelivery = {&RoSystemClass::dataQuit, &RoSystemClass::dataQueue, &RoSystemClass::dataThread,
                               &RoSystemClass::onData, (kThreadFx)RoSystem_DataThreadEntry};
const Delivery healthDelivery = {&RoSystemClass::healthQuit, &RoSystemClass::healthQueue,
                                 &RoSystemClass::healthThread, &RoSystemClass::onHealth,
                                 (kThreadFx)RoSystem_HealthThreadEntry};

// The old thread has ended before the new one starts, so no set is delivered twice or by two threads.
kStatus SetHandler(RoSystem system, const Delivery& kind, RoDataFx function, kPointer receiver)
{
    RoSystemClass* obj = SystemOf(system);
    kThread& thread = obj->*kind.thread;

    // A handler that replaces its own kind would wait for its own thread to end.
    if (thread && kThread_IsSelf(thread))
        return kERROR_STATE;

    kAtomic32s_Exchange(&(obj->*kind.quit), 1);
    kCheck(kDestroyRef(&thread));
    kAtomic32s_Exchange(&(obj->*kind.quit), 0);
    obj->*kind.handler = kCallback{(kCallbackFx)function, receiver};
    if (!function)
        return kOK;

    kCheck(kThread_Construct(&thread, kObject_Alloc(system)));
    return kThread_Start(thread, kind.entry, system);
}

// Hands every queued set to the handler until told to quit; a failing handler or take ends it.
kStatus Deliver(RoSystem system, const Delivery& kind)
{
    RoSystemClass* obj = SystemOf(system);
    kCallback handler = obj->*kind.handler;

    while (kAtomic32s_Get(&(obj->*kind.quit)) == 0)
    {
        RoDataSet set = kNULL;
        kStatus status = kMsgQueue_Remove(obj->*kind.queue, &set, takeTimeout);

        if (status == kERROR_TIMEOUT)
            continue;
        kCheck(status);
        kCheck(((RoDataFx)handler.function)(handler.receiver, system, set));
    }
    return kOK;
}

kStatus Receive(kMsgQueue queue, RoDataSet* set, k64u timeout)
{
    *set = kNULL;
    return kMsgQueue_Remove(queue, set, timeout);
}

// Disposes every set left in the queue, without waiting.
kStatus Empty(kMsgQueue queue)
{
    RoDataSet set = kNULL;

    while (kSuccess(kMsgQueue_Remove(queue, &set, 0)))
        kCheck(kObject_Dispose(set));
    return kOK;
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

kStatus RoSystem_SetDataHandler(RoSystem system, RoDataFx function, kPointer receiver)
{
    return SetHandler(system, dataDelivery, function, receiver);
}

kStatus RoSystem_SetHealthHandler(RoSystem system, RoDataFx function, kPointer receiver)
{
    return SetHandler(system, healthDelivery, function, receiver);
}

kStatus RoSystem_DataThreadEntry(RoSystem system)
{
    return Deliver(system, dataDelivery);
}

kStatus RoSystem_HealthThreadEntry(RoSystem system)
{
    return Deliver(system, healthDelivery);
}

kStatus RoSystem_SetDataCapacity(RoSystem system, kSize capacity)
{
    if (capacity == 0)
        return kERROR_PARAMETER;
    return kMsgQueue_SetMaxSize(SystemOf(system)->dataQueue, capacity);
}

kSize RoSystem_DataCapacity(RoSystem system)
{
    return kMsgQueue_MaxSize(SystemOf(system)->dataQueue);
}

kStatus RoSystem_SetHealthCapacity(RoSystem system, kSize capacity)
{
    return kMsgQueue_SetMaxSize(SystemOf(system)->healthQueue, capacity);
}

kSize RoSystem_HealthCapacity(RoSystem system)
{
    return kMsgQueue_MaxSize(SystemOf(system)->healthQueue);
}

kStatus RoSystem_ReceiveData(RoSystem system, RoDataSet* data, k64u timeout)
{
    return Receive(SystemOf(system)->dataQueue, data, timeout);
}

kStatus RoSystem_ReceiveHealth(RoSystem system, RoDataSet* health, k64u timeout)
{
    return Receive(SystemOf(system)->healthQueue, health, timeout);
}

kStatus RoSystem_ClearData(RoSystem system)
{
    RoSystemClass* obj = SystemOf(system);

    // The streams pause while the queue is emptied, so no set of before the clearing comes after it.
    kCheck(kArrayList_Allocate(obj->tempList, kTypeOf(RoSensor), 0));
    for (kSize i = 0; i < kArrayList_Count(obj->onlineSensors); ++i)
    {
        RoSensor sensor = kArrayList_AsT(obj->onlineSensors, i, RoSensor);

        if (!RoSensor_DataEnabled(sensor))
            continue;
        kCheck(RoSensor_EnableData(sensor, kFALSE));
        kCheck(kArrayList_AddT(obj->tempList, &sensor));
    }
    kCheck(Empty(obj->dataQueue));
    for (kSize i = 0; i < kArrayList_Count(obj->tempList); ++i)
        kCheck(RoSensor_EnableData(kArrayList_AsT(obj->tempList, i, RoSensor), kTRUE));
    return kOK;
}

kStatus RoSystem_ClearHealth(RoSystem system)
{
    return Empty(SystemOf(system)->healthQueue);
}

kStatus RoSystem_EnableData(RoSystem system, kBool enable)
{
    RoSystemClass* obj = SystemOf(system);

    for (kSize i = 0; i < kArrayList_Count(obj->onlineSensors); ++i)
    {
        RoSensor sensor = kArrayList_AsT(obj->onlineSensors, i, RoSensor);

        if (RoState_IsNormal(RoSensor_State(sensor)))
            kCheck(RoSensor_EnableData(sensor, enable));
    }
    return kOK;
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
