/*
 * What the configuration and tool model asks of its sensor: the change protocol of the cached
 * configuration ("_live.cfg"), the transform ("_live.tfm") and the part models.
 *
 * Configuration: a getter syncs first (RoSensor_SyncConfig: write pending changes, then read what the sensor
 * made of them; kOK at once while a sync or flush of the sensor is under way); a setter tests
 * RoSensor_IsConfigurable, caches (RoSensor_CacheConfig: read only when the cache is not valid), checks,
 * stores and marks (RoSensor_SetConfigModified). The transform pair works the same way on its own flags.
 *
 * Document count: the sensor counts every replacement of the configuration document it keeps. A
 * configuration object remembers the count with the element it read; once the count moved on, the element
 * lies in a freed document and is no longer looked at (RoRemembered.h).
 */
#ifndef RO_RER_RO_SENSOR_CONFIG_H
#define RO_RER_RO_SENSOR_CONFIG_H

#include <Basis/Data/kXml.h>
#include <RoRer/RoDef.h>

kBeginHeader()

typedef kObject RoSensor;
typedef kObject ViZovar;
typedef kObject RoOutput;
typedef kObject RoTransform;

kBool RoSensor_IsConfigurable(RoSensor sensor);
/* Refreshes the sensor's information and states; kERROR_STATE when it does not respond. */
kStatus RoSensor_ReadInfo(RoSensor sensor);

kStatus RoSensor_SyncConfig(RoSensor sensor);
kStatus RoSensor_FlushConfig(RoSensor sensor);
kStatus RoSensor_CacheConfig(RoSensor sensor);
kStatus RoSensor_ReadConfig(RoSensor sensor);
kStatus RoSensor_WriteConfig(RoSensor sensor);
/* RoSensor_WriteConfig with another store of the written document (RoSensor_SetLiveConfig's place). */
kStatus xRoSensor_WriteConfigWith(RoSensor sensor, kStatus (*store)(RoSensor sensor, kXml xml));
kStatus RoSensor_SetConfigModified(RoSensor sensor);
kBool RoSensor_ConfigModified(RoSensor sensor);
kBool RoSensor_ConfigValid(RoSensor sensor);
/* How many times the sensor replaced the configuration document it keeps. */
k64u RoSensor_ConfigDocumentCount(RoSensor sensor);

kStatus RoSensor_SyncTransform(RoSensor sensor);
kStatus RoSensor_SetTransformModified(RoSensor sensor);

kStatus RoSensor_SyncPartModels(RoSensor sensor);

/* The sensor adds a tool of the type name with the name, or a measurement of the type to the tool of that
   id (ready state, else kERROR_STATE); then the configuration is read again. */
kStatus RoSensor_AddTool(RoSensor sensor, const kChar* type, const kChar* name);
kStatus RoSensor_AddMeasurement(RoSensor sensor, kSize index, const kChar* type, const kChar* name);

ViZovar RoSensor_Tools(RoSensor sensor);
RoOutput RoSensor_Output(RoSensor sensor);
RoTransform RoSensor_Transform(RoSensor sensor);

kEndHeader()

#endif
