/*
 * RoControl: the client of a sensor's command protocol. It keeps two TCP channels to the sensor:
 *   - the control channel (3190 unless set): every command of the command set, framed as
 *     u32 size (counting itself), u16 command id, arguments; replies u32 size, u16 id, s32 status,
 *     results (only when the status is 1);
 *   - the upgrade channel (3192 unless set): the upgrade service's two commands, framed as u64 size,
 *     u64 id, arguments; replies u64 size, u64 id, u64 status (its low 32 bits), results.
 * Everything on the wire is little-endian.
 *
 * Opening connects the control channel and asks the sensor for its protocol version: the legacy
 * probe first (a 40-byte answer is a sensor of the legacy protocol and carries its version), else the
 * command GetProtocolVersion. A client is compatible when the sensor's major version is the SDK's.
 *
 * One command: RoControl_BeginCommand (its id and time-out), the arguments written through the
 * channel's serializer, RoControl_SendAndReceive, the results read through the serializer,
 * RoControl_EndResponse. The time-out bounds every blocking step of the exchange; waits run in slices
 * of at most 100 ms, between which the cancel query is asked.
 *
 * The channel stays in step with the sensor's frames: every reply whose header was read is consumed to
 * its declared end, whatever ends the exchange (another id, a failing status, results that do not
 * read). When that cannot be done (the connection broke, the time-out ran out inside a reply, a reply
 * declared shorter than its header) the channel is closed, and its commands answer kERROR_STATE until
 * the client is opened again. A reply still pending when the next command begins (after a time-out, a
 * two-phase Begin or ClearLog) is read first, under the new command's time-out; when it does not come
 * in that time either the channel is closed.
 *
 * A client is used by one thread at a time; only a chunked-data stream thread reads the control
 * channel beside it, while no other command is sent.
 */
#ifndef RO_RER_INTERNAL_RO_CONTROL_H
#define RO_RER_INTERNAL_RO_CONTROL_H

#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kImage.h>
#include <Basis/Data/kString.h>
#include <Basis/Io/kNetwork.h>
#include <Basis/Io/kSerializer.h>
#include <Basis/Io/kTcpClient.h>
#include <Basis/Threads/kAtomic.h>
#include <Basis/Threads/kThread.h>
#include <Basis/Threads/kTimer.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/RoSensorInfo.h>

kBeginHeader()

typedef kObject RoControl;

#define RO_CONTROL_DEFAULT_CONTROL_PORT ((k32u)3190)
#define RO_CONTROL_DEFAULT_UPGRADE_PORT ((k32u)3192)

/* Limits of chunked transfers: one chunk's data, and the whole body of a plain transfer (kept in memory
   until it is written). */
#define RO_CONTROL_DEFAULT_CHUNK_LIMIT ((k64u)64 << 20)
#define RO_CONTROL_DEFAULT_TRANSFER_LIMIT ((k64u)2 << 30)

/* One TCP channel of the client. client, serializer and timer are null while the channel is not
   initialised. */
typedef struct RoControlChannel
{
    RoControl parent;
    k32u port;
    kBool isConnected;
    kBool busy;        /* a command was sent on this channel and its reply header is not read yet */
    k16u commandId;    /* the command last begun here; its reply must carry it */
    kTcpClient client;
    kSerializer serializer;
    kTimer timer;      /* the time-out of the command in progress */
} RoControlChannel;

typedef struct RoControlClass
{
    kObjectClass base;
    kCallback onCancel;       /* the owner's cancel query; none until set */
    kVersion protocolVersion; /* as the sensor reported it at the last opening; 0 before */
    kBool isCompatible;
    kIpAddress remoteAddress;
    RoControlChannel channels[2];
    RoControlChannel* control;  /* channels[0] */
    RoControlChannel* upgrade;  /* channels[1] */
    kThread streamThread;       /* a running chunked-data stream; null when none */
    kAtomic32s streamIsCancelled;
    kAtomic32s controlOpen;     /* 1 while the control channel is connected; read from any thread */
    k64u chunkLimit;            /* largest data of one chunk */
    k64u transferLimit;         /* largest body of a plain transfer */
} RoControlClass;

/* What the stream thread is given: the client and the destination path. Allocated by the starting call
   from the client's allocator, freed by the thread when it ends. */
typedef struct RoControlChunkedDataStreamInfo
{
    RoControl control;
    kChar destPath[512];
} RoControlChunkedDataStreamInfo;

RO_DECLARE_CLASS(RoControl, kObject)

/* A client with no channel open, ports 3190 and 3192, the any-address; null allocator: the
   application's. */
kStatus RoControl_Construct(RoControl* control, kAlloc allocator);
kStatus RoControl_Init(RoControl control, kType type, kAlloc alloc);
/* Stops a running stream, closes both channels, then releases the object. */
kStatus RoControl_VRelease(RoControl control);

/* Address and ports take effect at the next connect of a channel. */
kStatus RoControl_SetRemoteAddress(RoControl control, kIpAddress address);
kStatus RoControl_SetControlPort(RoControl control, k32u port);
k32u RoControl_ControlPort(RoControl control);
kStatus RoControl_SetUpgradePort(RoControl control, k32u port);
k32u RoControl_UpgradePort(RoControl control);
/* The owner's cancel query, asked at least every 100 ms while a command waits: function(receiver,
   client, null) gives 1 to go on, anything else ends the wait with that status. */
kStatus RoControl_SetCancelHandler(RoControl control, kCallbackFx function, kPointer receiver);

/* Closes the client, then connects the control channel and detects the protocol version. On failure
   the client is closed and the version and compatibility keep their earlier values. */
kStatus RoControl_Open(RoControl control, kIpAddress address, k32u controlPort, k32u upgradePort);
/* Stops a running stream, then closes both channels. Closing a closed client does nothing. */
kStatus RoControl_Close(RoControl control);
kBool RoControl_IsConnected(RoControl control);
/* Whether the control channel is connected; safe to ask from any thread. */
kBool RoControl_IsControlChannelOpen(RoControl control);
kVersion RoControl_ProtocolVersion(RoControl control);
kBool RoControl_IsCompatible(RoControl control);

/* Steps of a command. BeginCommand answers kERROR_STATE, sending nothing, on a channel that is not
   open. */
kStatus RoControl_BeginCommand(RoControl control, RoControlChannel* channel, k16u commandId, k64u timeout);
kStatus RoControl_Send(RoControl control, RoControlChannel* channel);
/* Reads the reply header: kERROR for another id, the reply's status when it is not 1 (the reply then
   consumed); on success the results can be read up to the reply's end. */
kStatus RoControl_Receive(RoControl control, RoControlChannel* channel);
kStatus RoControl_SendAndReceive(RoControl control, RoControlChannel* channel);
/* Skips whatever of the reply was not read. */
kStatus RoControl_EndResponse(RoControl control, RoControlChannel* channel);
kStatus RoControl_BeginLegacyCommand(RoControl control, RoControlChannel* channel, k16u commandId, k64u timeout);
kStatus RoControl_LegacyReceive(RoControl control, RoControlChannel* channel);
kStatus RoControl_LegacySendAndReceive(RoControl control, RoControlChannel* channel);

/* Internal steps. */
kStatus RoControl_InitChannel(RoControl control, RoControlChannel* channel);
kStatus RoControl_ConnectChannel(RoControl control, RoControlChannel* channel);
kStatus RoControl_DetectProtocolVersion(RoControl control, kVersion* version);
kStatus RoControl_Wait(RoControl control, RoControlChannel* channel);
/* Asked by a channel's TCP client while it blocks: kERROR_ABORT while a stream stop is requested,
   kERROR_TIMEOUT once the command's time-out has run out, else the owner's query (1 without one). */
kStatus RoControl_CancelHandler(RoControlChannel* channel, kPointer sender, kPointer args);

/* GetProtocolVersion (0x4511, 1 s): major.minor.0.0. Sent to any opened sensor. */
kStatus RoControl_GetProtocolVersion(RoControl control, kVersion* version);

/*
 * The command set. Every function returns kERROR_STATE, sending nothing, on a client that is not
 * compatible, except ResetEncoder, ClearAlignment, Reset, RestoreFactory, BeginStop and the End halves of
 * the two-phase commands. Texts travel in zero-filled fields (64 characters, flag names 256), cut to fit;
 * kBool as one byte, enumerations as s32 (RoVoltageSetting as u16), kSize as u32. A received flag byte is
 * true when not 0 (the recording flag only when 1). Outputs are written only on success.
 *
 * Two-phase commands: Begin sends without waiting; End reads the reply within what is left of the
 * time-out begun by Begin.
 */
kStatus RoControl_BeginStart(RoControl control);
kStatus RoControl_EndStart(RoControl control);
kStatus RoControl_BeginScheduledStart(RoControl control, k64s value);
kStatus RoControl_EndScheduledStart(RoControl control);
kStatus RoControl_BeginStop(RoControl control);
kStatus RoControl_EndStop(RoControl control);
kStatus RoControl_BeginSnapshot(RoControl control);
kStatus RoControl_EndSnapshot(RoControl control);
kStatus RoControl_BeginAlignment(RoControl control);
kStatus RoControl_EndAlignment(RoControl control);
kStatus RoControl_BeginExposureAutoSet(RoControl control, RoRole role);
kStatus RoControl_EndExposureAutoSet(RoControl control);

kStatus RoControl_GetScanMode(RoControl control, RoMode* mode);
kStatus RoControl_GetTimestamp(RoControl control, k64u* timestamp);
kStatus RoControl_GetEncoder(RoControl control, k64s* encoder);
kStatus RoControl_ResetEncoder(RoControl control);
kStatus RoControl_Trigger(RoControl control);
kStatus RoControl_SetDataTime(RoControl control, k64s dateTime);

/* The password travels in clear (the protocol has no other form); its field and the channel's write
   buffers are cleared once the command has left. */
kStatus RoControl_Login(RoControl control, RoUser user, const kChar* password);
kStatus RoControl_ChangePassword(RoControl control, RoUser user, const kChar* password);
kStatus RoControl_SetSecurityLevel(RoControl control, RoSecurityLevel level);

/* ChangeBuddy sends the id when adding and 0 when removing. A removal of 0 buddies is refused with
   kERROR_PARAMETER, unsent; an assignment of 0 buddies is sent. */
kStatus RoControl_ChangeBuddy(RoControl control, kBool add, k32u buddyId);
kStatus RoControl_AssignBuddies(RoControl control, const k32u* buddyIds, kSize count);
kStatus RoControl_RemoveBuddiesById(RoControl control, const k32u* buddyIds, kSize count);
kStatus RoControl_RemoveBuddies(RoControl control, const kSize* buddyIndexes, kSize count);

kStatus RoControl_ClearAlignment(RoControl control);
kStatus RoControl_SetAlignmentReference(RoControl control, RoAlignmentRef reference);
kStatus RoControl_GetAlignmentReference(RoControl control, RoAlignmentRef* reference);
kStatus RoControl_Reset(RoControl control);
kStatus RoControl_RestoreFactory(RoControl control, kBool restoreAddress);

kStatus RoControl_PlaybackStep(RoControl control, RoSeekDirection direction);
kStatus RoControl_PlaybackPosition(RoControl control, kSize* position, kSize* count);
kStatus RoControl_PlaybackSeek(RoControl control, kSize position);
kStatus RoControl_ClearReplayData(RoControl control);
kStatus RoControl_SetRecordingEnabled(RoControl control, kBool enable);
kStatus RoControl_GetRecordingEnabled(RoControl control, kBool* enabled);
kStatus RoControl_SetInputSource(RoControl control, RoInputSource source);
kStatus RoControl_GetInputSource(RoControl control, RoInputSource* source);
kStatus RoControl_Simulate(RoControl control, kBool* isBufferValid);
kStatus RoControl_ClearMeasurementStats(RoControl control);

kStatus RoControl_ScheduleDigital(RoControl control, k16u index, k64s target, k8u value);
kStatus RoControl_ScheduleAnalog(RoControl control, k16u index, k64s target, k32s value);
kStatus RoControl_SetVoltage(RoControl control, RoVoltageSetting voltage, k32u cableLength);
/* Either output may be null. */
kStatus RoControl_GetVoltage(RoControl control, RoVoltageSetting* voltage, k32u* cableLength);
kStatus RoControl_SetLaserState(RoControl control, kBool enable);
kStatus RoControl_SetLeanAndMean(RoControl control, kBool enable);
kStatus RoControl_SetIsEmulator(RoControl control, kBool value);

kStatus RoControl_SetAutoStartEnabled(RoControl control, kBool enable);
kStatus RoControl_GetAutoStartEnabled(RoControl control, kBool* enabled);
kStatus RoControl_SetReplayProtectionEnabled(RoControl control, kBool enable);
kStatus RoControl_GetReplayProtectionEnabled(RoControl control, kBool* enabled);
kStatus RoControl_SetQuickEditEnabled(RoControl control, kBool enable);
kStatus RoControl_GetQuickEditEnabled(RoControl control, kBool* enabled);
kStatus RoControl_SetRamImageEnabled(RoControl control, kBool enable);
kStatus RoControl_GetRamImageEnabled(RoControl control, kBool* enabled);
/* The image travels in the serializer's object format, after its role and indexes. */
kStatus RoControl_WriteRamImage(RoControl control, RoRole role, kSize cameraIndex, kSize stateIndex, kSize frameIndex,
                                kImage image);

kStatus RoControl_AddTool(RoControl control, const kChar* type, const kChar* name);
kStatus RoControl_AddMeasurement(RoControl control, kSize index, const kChar* type, const kChar* name);
kStatus RoControl_AddNewTool(RoControl control, const kChar* type, const kChar* name);
kStatus RoControl_DeleteNewTool(RoControl control, const kChar* type, const kChar* name);
kStatus RoControl_CreateModel(RoControl control, const kChar* name);
kStatus RoControl_DetectModelEdges(RoControl control, const kChar* name, k16u sensitivity);

/* Flags: a name that cannot be copied into its 256-character field (kStrCopy gives kERROR) is refused
   with kERROR_PARAMETER, unsent. GetFlag fails with kERROR_FORMAT when the value's length passes the
   reply's end, before anything is allocated. */
kStatus RoControl_SetFlag(RoControl control, const kChar* name, const kChar* value);
kStatus RoControl_GetFlag(RoControl control, const kChar* name, kString value);
/* Null values or count: kERROR_PARAMETER, unsent. GetRuntimeVariables stores `length` values, the
   count the caller asked for. */
kStatus RoControl_GetRuntimeVariables(RoControl control, kSize startIndex, kSize length, k32s* values);
kStatus RoControl_SetRuntimeVariables(RoControl control, kSize startIndex, kSize length, const k32s* values);
kStatus RoControl_RuntimeVariableCount(RoControl control, kSize* count);

/*
 * Information and states. GetSensorInfo (first layout) and GetSensorInfoV2 (sized records) fill the local
 * record and replace the remote list's records (disposed, then one new RoSensorInfo per record read, made
 * with the client's allocator); a record that fails is destroyed and the records before it stay. Counts are
 * not believed beyond the reply: reading ends at its end. A buddy record size below 8 fails with
 * kERROR_FORMAT; the rest of a larger one is skipped. A null buddy list leaves the buddies unread.
 * GetStates clears the record once the client is found compatible, then fills the fields the reply's count
 * announces (the first eleven always); the voltage keeps the low 16 bits of its field.
 */
kStatus RoControl_GetSensorInfo(RoControl control, RoSensorInfo localInfo, kArrayList remoteInfoList);
kStatus RoControl_GetSensorInfoV2(RoControl control, RoSensorInfo localInfo, kArrayList remoteInfoList,
                                  kArrayList buddyInfoList);
kStatus RoControl_GetStates(RoControl control, RoStates* states);

/*
 * Files, lists and jobs. ReadFile gives a new buffer of the file's bytes from the allocator (null: the
 * application's), which the caller frees with it; a size that passes the reply's end fails with
 * kERROR_FORMAT before anything is allocated, and data and size are written only on success. The lists
 * are emptied and re-typed to kText64 before anything is sent; a list cut short keeps the names read.
 * A null filter sends an all-zero field. Received names are terminated within their 64 characters.
 */
kStatus RoControl_ReadFile(RoControl control, const kChar* fileName, kByte** data, kSize* size, kAlloc allocator);
kStatus RoControl_WriteFile(RoControl control, const kChar* fileName, const void* data, kSize size);
kStatus RoControl_DeleteFile(RoControl control, const kChar* fileName);
kStatus RoControl_CopyFile(RoControl control, const kChar* source, const kChar* destination);
kStatus RoControl_ReadFileList(RoControl control, kArrayList files, const kChar* extensionFilter);
kStatus RoControl_ListDirectory(RoControl control, const kChar* extension, const kChar* root, kBool isRecursive,
                                kArrayList fileList);
/* Sends the command and returns; its reply is read by the next command, whose result a failing reply
   becomes (that command is then not sent). */
kStatus RoControl_ClearLog(RoControl control);
kStatus RoControl_GetUserStorageUsed(RoControl control, k64u* spaceUsed);
kStatus RoControl_GetUserStorageFree(RoControl control, k64u* spaceAvailable);
kStatus RoControl_GetDefaultJob(RoControl control, kChar* fileName, kSize capacity);
kStatus RoControl_SetDefaultJob(RoControl control, const kChar* fileName);
kStatus RoControl_GetLoadedJob(RoControl control, kChar* fileName, kSize capacity, kBool* isModified);

/*
 * Chunked transfers. ExportCsv, ExportBitmap and ReadFileStreamed send their command (no time-out), then
 * the sensor sends the body in chunks after the reply. Plain mode (ReadChunkedData) collects the body in
 * memory and creates the file only once the ending chunk (no data) has come: a failed transfer leaves no
 * file. Continuous mode (StartStreamingChunkedData) starts a stream thread that writes each chunk to the
 * file as it arrives until StopStreaming; no other command may be sent meanwhile.
 *
 * A chunk of another type or status fails with kERROR_PARAMETER; a chunk above the chunk limit, or a
 * plain body above the transfer limit, with kERROR_FORMAT before anything is allocated for it. A transfer
 * that fails before its last chunk was read closes the control channel, as does a stop: the sensor's
 * chunks would otherwise be read as replies. ExportBitmap with the primary type returns kERROR, unsent.
 */
kStatus RoControl_SetChunkLimits(RoControl control, k64u chunkLimit, k64u transferLimit);
kStatus RoControl_ExportCsv(RoControl control, const kChar* dstFileName);
kStatus RoControl_ExportBitmap(RoControl control, RoReplayExportSourceType type, RoDataSource source,
                               const kChar* dstFileName);
kStatus RoControl_ReadFileStreamed(RoControl control, const kChar* srcFileName, const kChar* dstFileName,
                                   kBool continuous);
kStatus RoControl_ReadChunkedData(RoControl control, const kChar* dstFileName);
/* One stream at a time (kERROR_STATE while one runs). A failed start leaves the stop flag set until the
   client is opened again. */
kStatus RoControl_StartStreamingChunkedData(RoControl control, const kChar* dstFileName);
/* The stream thread's body; its result is the thread's. */
kStatus RoControl_ReadChunkedDataStream(RoControlChunkedDataStreamInfo* context);
/* Requests the stop and waits for the thread: it acknowledges after its next chunk (clearing the flag), or
   a read it blocks in ends with kERROR_ABORT and the flag stays set until the client is opened again. */
kStatus RoControl_StopStreaming(RoControl control);
kBool RoControl_IsStreamingStopped(RoControl control);

/*
 * Upgrade, backup and restore. The upgrade channel is initialised (after a close) and connected (5 s) by
 * the first upgrade command and kept until the client is closed; its commands leave a pending control reply
 * where it is and work on any opened client. The status keeps the low 32 bits of stage and progress;
 * GetUpgradeStatus is complete for a stage <= 0 or 2, and succeeded for 0. Backup gives a new buffer from
 * the allocator (null: the application's), as ReadFile does; Backup and Restore need a compatible client.
 */
kStatus RoControl_BeginUpgrade(RoControl control, const void* data, kSize size);
kStatus RoControl_GetUpgradeStatusEx(RoControl control, k32s* stage, k32s* progress);
kStatus RoControl_GetUpgradeStatus(RoControl control, kBool* complete, kBool* succeeded, k32s* progress);
kStatus RoControl_Backup(RoControl control, kByte** fileData, kSize* size, kAlloc allocator);
/* A package above 4 GiB - 1 (its size travels as u32) is refused with kERROR_PARAMETER, unsent. */
kStatus RoControl_Restore(RoControl control, const void* fileData, kSize size);

kEndHeader()

#endif
