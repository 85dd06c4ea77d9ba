/*
 * Operations on the bridge object that its services and the frame handling share with the bridge
 * core: configuration defaults, the bridge lock, the state the services push into the dashboard,
 * copies, and the pool of field-bus measurement buffers. Each takes the bridge first; a null bridge
 * gives kERROR.
 */
#ifndef RO_BRIDGE_H
#define RO_BRIDGE_H

#include <RoBridge/RoBridgeDef.h>

/* Writes the configuration defaults; ftpUploadMeasurementFormat and suppressLog keep their values.
   The server login and the two bridge passwords come from the archive's settings file. */
void RoBridge_CfgDefault(RoBridgeCfg* cfg);

/* The bridge lock: waits without limit, releases. */
kStatus RoBridge_SemaphoreWait(RoBridge* bridge);
kStatus RoBridge_SemaphorePost(RoBridge* bridge);

/* State pushed by the sensor service: serial, state and job name into readSensorCommand, and the
   service state into the dashboard (IDLE while sensorEnable is off). */
kStatus RoBridge_UpdateSensorInfo(RoBridge* bridge, k32u sensorSerial, kBool connected, k32s sensorState,
                                  const kChar* currentJobName);
/* State pushed by the upload service; IDLE and FTP_SERVER_FAIL_NONE while ftpEnable is off. */
kStatus RoBridge_UpdateFtpInfo(RoBridge* bridge, kBool connected, FtpServerConnectFailReason reason);
/* Queues a BRIDGE_WRITE_SENSOR_COMMAND_STATUS command; the queue's status. */
kStatus RoBridge_WriteSensorReturnStatus(RoBridge* bridge, kStatus status);

/* Copies made under the bridge lock; a null output gives kERROR. */
kStatus RoBridge_CopyConfig(RoBridge* bridge, RoBridgeCfg* cfg);
kStatus RoBridge_ReadSensorCommandCopy(RoBridge* bridge, RoBridgeSensorCommandRead* out);

/* The measurement buffer pool. A record holds ethercatMeasurementCount slots. */
kStatus RoBridge_MeasurementDataConstruct(RoBridge* bridge, RoBridgeMeasurementData* record);
kStatus RoBridge_MeasurementDataDestroy(RoBridgeMeasurementData* record);
/* kERROR when the destination is null, the item counts differ, or either record has no arrays. */
kStatus RoBridge_MeasurementDataCopy(RoBridge* bridge, RoBridgeMeasurementData* destination,
                                     const RoBridgeMeasurementData* source);
/* Stores one result at its id: 1000 x value truncated toward zero (-2147483648 outside the signed
   32-bit range), and the decision byte. Ids at or above itemCount, and records without arrays, are
   left alone. The caller holds the bridge lock. */
void RoBridge_MeasurementDataStore(RoBridgeMeasurementData* record, k32u id, k64f value, k8u decision);
/* Takes every record out of the queue, without waiting, and destroys its arrays. */
kStatus RoBridge_PurgeMeasurementDataQueue(RoBridge* bridge, kMsgQueue queue);
/* Moves one frame into the pool, recycling the filled buffers when no empty one is left. */
kStatus RoBridge_MeasurementDataPost(RoBridge* bridge, const RoBridgeMeasurementData* record);
/* Takes the oldest filled buffer into out (out unchanged when there is none) and counts one poll. */
kStatus RoBridge_MeasurementDataGet(RoBridge* bridge, RoBridgeMeasurementData* out);

#endif
