/*
 * The bridge's frame handling: what the data handler hands over for each frame (the upload files under
 * their remote names, the measurement values and the stamp for the field bus) and how it names the files.
 */
#ifndef RO_BRIDGE_FRAME_H
#define RO_BRIDGE_FRAME_H

#include <RoBridge/RoBridge.h>
#include <Basis/Io/kMemory.h>
#include <RoRer/Messages/RoDataSet.h>
#include <RoRer/Messages/RoMsgDef.h>
#include <RoRer/RoSensor.h>

/* The data handler of the bridge (ctx), installed on the sensor: handles one frame, destroys the set and
   returns kOK whatever happened. */
kStatus onData(kPointer ctx, RoSensor sys, kObject dataset);

/* The type of a message the handler uses, when the object is of that type's class; otherwise (another
   type, or a class that does not match its type) RO_DATA_MESSAGE_TYPE_UNKNOWN. */
RoDataMessageType RoBridge_FrameMessageType(kObject message);

/* True when a profile point cloud, uniform profile, uniform surface or surface point cloud of the set comes
   from a grid source (above 99). */
kBool GridPresent(RoDataSet dataset);

/* The remote path of one upload file: folder (the NG folder for an NG frame when sorting), prefix
   measurement, file-name prefix, "frame_time_kind", suffix, "_OK"/"_NG", extension; each step bounded
   to 255 characters. Always kOK. */
kStatus OnData_RemoteFilePath(const RoBridgeCfg* cfg, k64u frameNumber, k64u stampTime, RoDecision uploadMeasurementDecision,
                              const kChar* uploadMeasurementPrefix, const kChar* fileTypeName,
                              const kChar* fileExtension, kChar* remoteFileName);

/* Hands an in-memory file to the upload service, which owns the memory from then on; counts it when the
   service accepted it. kERROR for a null bridge; otherwise kOK. */
kStatus RoBridge_OnMemory(RoBridge* bridge, const kChar* remoteFileName, kMemory dataMemory, kBool suppressLog);
/* The same for a file on the local disk. Nothing calls it. */
kStatus RoBridge_OnFile(RoBridge* bridge, const kChar* remoteFileName, const kChar* localFileName, kBool suppressLog);
/* Stores one result in the field-bus record (ids at or above its item count ignored). */
kStatus RoBridge_OnMeasurement(RoBridge* bridge, k32u id, k64f value, k8u decision);
/* Writes the stamp into the field-bus record as fourteen words (high word first) and counts the frame. */
kStatus RoBridge_OnStamp(RoBridge* bridge, const RoStamp* stamp);
/* Takes and gives back the bridge lock. Nothing calls it. */
kStatus RoBridge_OnMeasurementPost(RoBridge* bridge);

#endif
