/*
 * Replay information of the RoSensor library: what a replay needs to know of the recorded system, its
 * sensors, data items such as the job file, and the names of the recorded streams. A recording carries
 * it as a descriptor of its replay buffer.
 */
#ifndef RO_SENSOR_LIB_RS_REPLAY_INFO_H
#define RO_SENSOR_LIB_RS_REPLAY_INFO_H

#include <Basis/Basis.h>
#include <Basis/Data/kArray1.h>

kBeginHeader()

typedef kObject RsReplayInfo;

/* One recorded sensor. */
typedef struct RsReplayInfoSensor
{
    k32u id;
    k32u version;
    kText32 modelName;
} RsReplayInfoSensor;

extern kExportData(kType) xxRsReplayInfo_type;

/* An empty information (content version 0), its memory from the allocator (null: the application's). */
kExportFx(kStatus) RsReplayInfo_Construct(RsReplayInfo* info, kAlloc allocator);

kExportFx(kStatus) RsReplayInfo_SetContentVersion(RsReplayInfo info, k32u version);

/* Appends a copy of the sensor record (the model name up to its terminator, at most 31 bytes). */
kExportFx(kStatus) RsReplayInfo_AddSensor(RsReplayInfo info, const RsReplayInfoSensor* sensor);

/* Keeps a copy of the bytes of a kArray1 of k8u under the name (at most 1024 bytes); a data item of the
   same name is replaced in its place. */
kExportFx(kStatus) RsReplayInfo_SetData(RsReplayInfo info, const kChar* name, kArray1 data);

/* Appends a stream name (at most 1024 bytes). */
kExportFx(kStatus) RsReplayInfo_AddStream(RsReplayInfo info, const kChar* name);
kExportFx(kSize) RsReplayInfo_StreamCount(RsReplayInfo info);
/* The stream name at the index, or null past the last. */
kExportFx(const kChar*) RsReplayInfo_StreamNameAt(RsReplayInfo info, kSize index);

kEndHeader()

#endif
