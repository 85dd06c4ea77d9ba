// The sensor's data and health streams: their receivers, what is done with every set, the run state that
// health sets report, and the recording stream.
#include <RoRer/RoSensor.h>

#include <RoRer/Messages/RoHealthMsg.h>
#include <RoRer/Messages/RoMsgDef.h>
#include <RoRer/RoState.h>

namespace
{
RoSensorClass* SensorOf(RoSensor sensor)
{
    return kCast(RoSensor, sensor);
}

// How a stream's receiver is set up.
struct StreamSettings
{
    k32u RoSensorClass::*port;
    kSSize bufferSize; // socket and client buffers alike
    RoReceiverMessageFx onMessage;
};

const StreamSettings dataStream = {&RoSensorClass::dataPort, 65536, RoSensor_OnData};
const StreamSettings healthStream = {&RoSensorClass::healthPort, 16384, RoSensor_OnHealth};

// Destroys the receiver in `field` and, with settings, opens a new one in its place. A receiver whose
// open failed is kept there for the next call or the disconnection to destroy.
kStatus ReplaceReceiver(RoSensor sensor, RoReceiver* field, const StreamSettings* settings)
{
    RoSensorClass* obj = SensorOf(sensor);
    kIpAddress address = {};
    k32u port = 0;

    kCheck(kDestroyRef(field));
    if (!settings)
        return kOK;

    // The discovery thread writes the address and the ports, under the state lock.
    kCheck(RoSensor_LockState(sensor));
    address = obj->address.address;
    port = obj->*settings->port;
    kCheck(RoSensor_UnlockState(sensor));

    kCheck(RoReceiver_Construct(field, kObject_Alloc(sensor)));
    kCheck(RoReceiver_SetBuffers(*field, settings->bufferSize, settings->bufferSize));
    kCheck(RoReceiver_SetCancelHandler(*field, (kCallbackFx)RoSensor_OnCancelQuery, sensor));
    kCheck(RoReceiver_SetMessageHandler(*field, settings->onMessage, sensor));
    return RoReceiver_Open(*field, address, port);
}

// One set from the stream, read with the application's allocator and stamped with the device id. What a
// failed read built is disposed.
kStatus ReadSet(RoSensor sensor, kSerializer reader, RoDataSet* set)
{
    *set = kNULL;
    kStatus status = kSerializer_ReadObject(reader, set, kAlloc_App());
    if (!kSuccess(status))
    {
        kObject_Dispose(*set);
        *set = kNULL;
        return status;
    }
    kCast(RoDataSet, *set)->senderId = RoSensor_Id(sensor);
    return kOK;
}

// A set the system queue refused is dropped, so that the receiver keeps running.
kStatus Queue(RoSensor sensor, RoDataSet set, kStatus (*append)(RoSystem, kObject, RoDataSet),
              kStatus (*drop)(RoSystem, RoDataSet, kStatus))
{
    RoSystem system = SensorOf(sensor)->system;
    kStatus appended = append(system, sensor, set);

    if (!kSuccess(appended))
        drop(system, set, appended);
    return kOK;
}

// The run state the set's health messages report last, or none; the state lock is held.
void TakeRunState(RoSensorClass* obj, RoDataSet set)
{
    for (kSize i = 0; i < RoDataSet_Count(set); ++i)
    {
        kObject msg = RoDataSet_At(set, i);

        if (!kObject_Is(msg, kTypeOf(RoHealthMsg)))
            continue;
        for (kSize j = 0; j < RoHealthMsg_Count(msg); ++j)
        {
            const RoIndicator* indicator = RoHealthMsg_At(msg, j);

            if (indicator->id == RO_HEALTH_STATE)
                obj->runState = RoSensorInfo_StateOf(indicator->value);
        }
    }
}
} // namespace

kStatus RoSensor_EnableData(RoSensor sensor, kBool enable)
{
    RoSensorClass* obj = SensorOf(sensor);

    // Inside the data handler: the receiver's own thread cannot close it.
    if (RoReceiver_IsReceiveThread(obj->data) || !RoSensor_IsNormal(sensor))
        return kERROR_STATE;
    return ReplaceReceiver(sensor, &obj->data, enable ? &dataStream : kNULL);
}

kBool RoSensor_DataEnabled(RoSensor sensor)
{
    return SensorOf(sensor)->data ? kTRUE : kFALSE;
}

kStatus RoSensor_SetDataHandler(RoSensor sensor, RoSensorDataSetFx function, kPointer context)
{
    RoSensorClass* obj = SensorOf(sensor);

    kCheck(kLock_Enter(obj->dataHandlerLock));
    obj->onDataSet = function;
    obj->onDataSetContext = context;
    return kLock_Exit(obj->dataHandlerLock);
}

kStatus RoSensor_OnData(RoSensor sensor, RoReceiver, kSerializer reader)
{
    RoSensorClass* obj = SensorOf(sensor);
    RoDataSet set = kNULL;

    kCheck(ReadSet(sensor, reader, &set));

    // The lock is held through the call, so a replaced handler has returned before its replacement does.
    kStatus status = kLock_Enter(obj->dataHandlerLock);
    if (!kSuccess(status))
    {
        kObject_Dispose(set);
        return status;
    }
    if (obj->onDataSet)
        status = obj->onDataSet(obj->onDataSetContext, sensor, set);
    else
        status = Queue(sensor, set, RoSystem_OnData, RoSystem_DropData);

    kStatus left = kLock_Exit(obj->dataHandlerLock);
    return kSuccess(status) ? left : status;
}

kStatus RoSensor_EnableHealth(RoSensor sensor, kBool enable)
{
    RoSensorClass* obj = SensorOf(sensor);

    if (RoReceiver_IsReceiveThread(obj->health))
        return kERROR_STATE;
    kCheck(ReplaceReceiver(sensor, &obj->health, enable ? &healthStream : kNULL));

    kCheck(RoSensor_LockState(sensor));
    obj->healthCheckEnabled = enable;
    obj->previousHealthMsgCount = 0;
    obj->healthCheckCount = 0;
    obj->healthMsgCount = 0;
    return RoSensor_UnlockState(sensor);
}

kStatus RoSensor_OnHealth(RoSensor sensor, RoReceiver, kSerializer reader)
{
    RoDataSet set = kNULL;

    kCheck(ReadSet(sensor, reader, &set));

    kStatus status = RoSensor_UpdateHealthInfo(sensor, set);
    if (!kSuccess(status))
    {
        kObject_Dispose(set);
        return status;
    }
    return Queue(sensor, set, RoSystem_OnHealth, RoSystem_DropHealth);
}

kStatus RoSensor_UpdateHealthInfo(RoSensor sensor, RoDataSet healthSet)
{
    RoSensorClass* obj = SensorOf(sensor);

    kCheck(RoSensor_LockState(sensor));
    // For the consistency interval after an information read, the state that read delivered stands.
    if (RoSensor_ConsistencyIntervalElapsed(sensor) && RoDataSet_SenderId(healthSet) == RoSensor_Id(sensor))
        TakeRunState(obj, healthSet);
    obj->healthMsgCount++;
    return RoSensor_UnlockState(sensor);
}

kStatus RoSensor_StartRecordingStream(RoSensor sensor, const kChar* destination)
{
    if (!RoSensor_IsNormal(sensor))
        return kERROR_STATE;
    return RoControl_ReadFileStreamed(SensorOf(sensor)->control, RO_SENSOR_LIVE_STREAM_FILE, destination, kTRUE);
}

kStatus RoSensor_StopRecordingStream(RoSensor sensor)
{
    kCheck(RoControl_StopStreaming(SensorOf(sensor)->control));
    kCheck(RoSensor_Disconnect(sensor));
    return RoSensor_Connect(sensor);
}

kBool RoSensor_IsRecordingStreaming(RoSensor sensor)
{
    return RoControl_IsStreamingStopped(SensorOf(sensor)->control);
}
