/*
 * Replay buffer of the RoSensor library: the recording of sensor data that a replay can play back. It has
 * channels of items (message informations of the Cadence library carrying vision messages) and named
 * descriptors (the replay information, arrays of numbers), and writes itself whole into any stream in the
 * recording format of the library's README.
 */
#ifndef RO_SENSOR_LIB_RS_REPLAY_BUFFER_H
#define RO_SENSOR_LIB_RS_REPLAY_BUFFER_H

#include <Basis/Basis.h>
#include <Basis/Io/kStream.h>

kBeginHeader()

typedef kObject RsReplayBuffer;

extern kExportData(kType) xxRsReplayBuffer_type;

/* A buffer of channelCount (at least 1) unnamed channels. maxItemCount: items a channel holds at most,
   maxByteCount: bytes all items hold at most once encoded (-1: no limit for either); options must be 0;
   allocator: the object's memory (null: the application allocator). */
kExportFx(kStatus) RsReplayBuffer_Construct(RsReplayBuffer* buffer, k32u channelCount, k64s maxItemCount,
                                            k64s maxByteCount, k32u options, kAlloc allocator);

/* Names the channel (at most 1024 bytes). */
kExportFx(kStatus) RsReplayBuffer_SetChannelName(RsReplayBuffer buffer, k32u channel, const kChar* name);

/* Appends an item to the channel: one kMsgInfo, or a kArray1 of kMsgInfo, whose messages are surface or
   profile messages. The item is encoded at once; the caller keeps its handles and may release them right
   away. kERROR_PARAMETER for anything else; kERROR_FULL past a limit. */
kExportFx(kStatus) RsReplayBuffer_AddItem(RsReplayBuffer buffer, k32u channel, kObject item);

/* Sets the named descriptor to a copy of the object: an RsReplayInfo, or a kArray1 of k32u. A descriptor
   of the same name is replaced in its place. kERROR_PARAMETER for other objects. */
kExportFx(kStatus) RsReplayBuffer_SetDescriptor(RsReplayBuffer buffer, const kChar* name, kObject object);

/* Writes the recording into the stream and flushes it: every descriptor, then every channel with its
   items from firstItem on, at most itemCount of them (0: all). */
kExportFx(kStatus) RsReplayBuffer_Write(RsReplayBuffer buffer, kStream stream, k64u firstItem, k64u itemCount);

kEndHeader()

#endif
