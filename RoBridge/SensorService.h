/*
 * The bridge's connection to its sensor: what the bridge core and the frame handler call of the sensor
 * service. The posting operations only queue a command for the service's own thread and return at once;
 * GetLayout, ReadSensorJob and EnableOutputs talk to the sensor before they return. Every operation takes
 * the service first.
 */
#ifndef RO_BRIDGE_SENSOR_SERVICE_H
#define RO_BRIDGE_SENSOR_SERVICE_H

#include <RoBridge/RoBridgeSensorSnapshot.h>
#include <RoRer/RoSensor.h>

struct SensorService;

/* Creates the service and starts its thread; bridgeCtx is the RoBridge it reports to. On failure nothing
   is left and the handle is null. */
kStatus SensorService_Construct(SensorService** service, kPointer bridgeCtx);
/* Frees the live job, disconnects, ends the thread and releases everything; a null service is kOK. */
kStatus SensorService_Destroy(SensorService* service);

/* Posts a connect to the sensor at the address and ports; frames go to onData with the receiver. */
kStatus SensorService_Connect(SensorService* service, const kChar* address, k32u controlPort, k32u dataPort,
                              k32u healthPort, k32u upgradePort, RoSensorDataSetFx onData, kPointer receiver);
kStatus SensorService_Disconnect(SensorService* service);
/* Drops every queued command without waiting; kERROR without a service or queue. */
kStatus SensorService_PurgeCommands(SensorService* service);
kStatus SensorService_Timer(SensorService* service);

/* The connection state the service thread published last; never waits for a connect. */
kStatus SensorService_ConnectInfo(SensorService* service, kBool* connected, k32u* sensorId, k32s* state);
/* Whether a connect is queued or running. */
kBool SensorService_ConnectInProgress(SensorService* service);
/* The sensor description and live job published last (an empty one for a null service); never waits. */
RoBridgeSensorSnapshotRef SensorService_SensorSnapshot(SensorService* service);

/* Synchronous: refresh the layout, the live job, and enable every Ethernet output source. */
kStatus SensorService_GetLayout(SensorService* service);
kStatus SensorService_ReadSensorJob(SensorService* service);
kStatus SensorService_EnableOutputs(SensorService* service);

/* Sensor commands, posted; the outcome comes back through RoBridge_WriteSensorReturnStatus. */
kStatus SensorService_Start(SensorService* service);
kStatus SensorService_Stop(SensorService* service);
kStatus SensorService_StationaryAlign(SensorService* service);
kStatus SensorService_MovingAlign(SensorService* service);
kStatus SensorService_ClearAlign(SensorService* service);
kStatus SensorService_SwitchJob(SensorService* service, const kChar* jobName);
kStatus SensorService_SoftwareTrigger(SensorService* service);

/* The service lock; a null service logs "Invalid handle" and gives kERROR. */
kStatus SensorService_SemaphoreWait(SensorService* service);
kStatus SensorService_SemaphorePost(SensorService* service);

/* Reads a file of the connected sensor into a new buffer of the sensor's allocator (the application's).
   kERROR_STATE (outputs untouched) unless the sensor is ready or running; a failed transfer gives kERROR
   with null and 0. The caller holds the service lock. */
kStatus SensorService_ReadSensorFile(SensorService* service, const kChar* fileName, kByte** data, kSize* size);

/* The health handler the service installs: the set is destroyed. */
kStatus onHealth(kPointer context, kObject sender, RoDataSet health);

/* The configuration writes of the SDK with a 3-s time-out for the file transfer; nothing calls them. */
kStatus RoControl_WriteFileEx(RoControl control, const kChar* fileName, const void* data, kSize size);
kStatus RoSensor_SetLiveConfigEx(RoSensor sensor, kXml xml);
kStatus RoSensor_WriteConfigEx(RoSensor sensor);

#endif
