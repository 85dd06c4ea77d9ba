/*
 * RoSensor: one sensor on the network. It owns the sensor's control client, its data and health receivers,
 * its cached information records and (while connected) its configuration objects, and derives the sensor's
 * state from flags and histories kept under its system's state lock.
 *
 * Known state, first match wins: cancelled (7); upgrading (12); resetting (2); disconnected: online (0)
 * while discovery-online, else offline (1); neither discovery- nor health-online: unresponsive (6); a control
 * client that lost its control channel: unresponsive (6); not compatible (4); after an information read a
 * buddy is busy (9), any other sensor has the run state it reported; before one, 3.
 *
 * The caches and configuration objects are used by one caller thread at a time; the fields named "under the
 * state lock" are read and written holding it, from any thread.
 */
#ifndef RO_RER_RO_SENSOR_H
#define RO_RER_RO_SENSOR_H

#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kXml.h>
#include <Basis/Threads/kPeriodic.h>
#include <Basis/Threads/kTimer.h>
#include <RoRer/Internal/RoControl.h>
#include <RoRer/Internal/RoDiscoveryInfo.h>
#include <RoRer/Internal/RoReceiver.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoConfigObjects.h>
#include <RoRer/RoGeoCal.h>
#include <RoRer/RoDef.h>
#include <RoRer/RoSensorConfig.h>
#include <RoRer/RoSensorInfo.h>
#include <RoRer/RoSensorOperations.h>
#include <RoRer/RoState.h>
#include <RoRer/RoSystem.h>

kBeginHeader()

typedef kObject RoSensor;

/* The handler of one sensor's data sets (context, sensor, set); it owns the set. */
typedef RoDataFx RoSensorDataSetFx;

/* Accelerator information, kept by the acceleration functions. */
typedef struct RoSensorAccelInfo
{
    RoDiscoveryOpMode opMode;
    RoSensorAccelState state;
    RoPortInfo portInfo;
    kIpAddress accelSensorIp;
} RoSensorAccelInfo;

/* What discovery last reported of the sensor. */
typedef struct RoSensorDiscoveryInfo
{
    kVersion firmwareVersion;
    kText32 partNumber;
    kText32 modelNumber;
    kText32 modelDisplayName;
    kText32 family;
} RoSensorDiscoveryInfo;

#define RO_SENSOR_HISTORY_LENGTH (8)
/* No information read: sensorInfoTime with all bits set. */
#define RO_SENSOR_INFO_TIME_NONE (~(k64u)0)
/* Microseconds after an information read within which it is still consistent. */
#define RO_SENSOR_CONSISTENCY_INTERVAL ((k64u)4000000)

typedef struct RoSensorClass
{
    kObjectClass base;
    kObject system;
    k32u deviceId;
    kVersion protocolVersion;
    kBool discoveryHistory[RO_SENSOR_HISTORY_LENGTH];
    k64u discoveryCount;
    kBool healthCheckEnabled;
    kBool healthHistory[RO_SENSOR_HISTORY_LENGTH];
    k64u healthCheckCount;
    k64u healthMsgCount;
    k64u previousHealthMsgCount;
    k64u sensorInfoTime;
    RoAddressInfo address;
    RoRole role;
    k32u buddyId;
    RoAlignmentState alignmentState;
    RoState runState;
    RoUser user;
    kBool isResetting;
    kBool isCancelled;
    kBool isConnected;
    kBool isCompatible;
    kBool isUpgrading;
    kArrayList fileList;
    kBool fileListValid;
    kArrayList directoryList;
    kBool isDirectoryListValid;
    kArrayList partModelList;
    kBool isSyncPartModels;
    kXml configXml;
    kXmlItem configXmlItem;
    kBool configValid;
    kBool configModified;
    kBool isSyncConfig;
    kBool isFlushConfig;
    kXml transformXml;
    kXmlItem transformXmlItem;
    kBool transformValid;
    kBool transformModified;
    kBool isSyncTransform;
    kTimer timer;
    RoSensorInfo localSensorInfo;
    kArrayList remoteSensorInfo;
    kBool infoValid;
    kArrayList buddySensorInfo;
    kPeriodic resetTimer;
    RoControl control;
    RoReceiver data;
    k32u dataPort;
    RoSensorDataSetFx onDataSet;
    kPointer onDataSetContext;
    RoReceiver health;
    k32u healthPort;
    k32u controlPort;
    k32u upgradePort;
    RoSetup setup;
    ViZovar tools;
    RoOutput output;
    RoTransform transform;
    RoReplay replay;
    RoSensorAccelInfo accelInfo;
    RoSensorDiscoveryInfo discoveryInfo;
    kText64 directoryListFilter;  /* the arguments the cached directory listing was read with */
    kText64 directoryListPath;
    kBool directoryListRecursive;
    kBool isToolsRead; /* the last configuration read gave the tools both their elements */
    k64u configDocumentCount; /* replacements of the kept configuration document (RoSensorConfig.h) */
    kLock dataHandlerLock; /* held while the data handler is read, replaced or called */
    k32s commandsInProgress; /* connection or reset commands running, under the state lock */
    kBool holdsSystem; /* made by RoSystem_AddSensor: holds a reference to its system until its release ends */
} RoSensorClass;

RO_DECLARE_CLASS(RoSensor, kObject)

/* The types an assembly holding the sensor object registers, in order (the receivers of its streams first). */
#define RO_SENSOR_TYPES(X)                                                                                       \
    X(RoReceiver)                                                                                                \
    RO_DISCOVERY_TYPES(X)                                                                                        \
    X(RoSystem)                                                                                                  \
    X(RoSensor)                                                                                                  \
    RO_CONFIG_OBJECT_TYPES(X)                                                                                    \
    RO_GEO_CAL_TYPES(X)                                                                                          \
    X(RoMultiplexBank)

/* The sensor's security asks for a login and nobody logged in on the connection. */
#define RO_ERROR_LOGIN_REQUIRED ((kStatus)-2001)

#define RO_SENSOR_DEFAULT_DATA_PORT ((k32u)3196)
#define RO_SENSOR_DEFAULT_HEALTH_PORT ((k32u)3194)
/* The file of the sensor's live recording, streamed by StartRecordingStream. */
#define RO_SENSOR_LIVE_STREAM_FILE "_livestream.rec"

/* A sensor of the system (a RoSystem), from a discovery record (its id, address and firmware version) or
   none. A null allocator means the application's; on failure the handle is left null. */
kStatus RoSensor_Construct(RoSensor* sensor, kPointer system, const RoDiscoveryInfo* discoveryInfo, kAlloc allocator);
kStatus RoSensor_Init(RoSensor sensor, kType type, kPointer system, const RoDiscoveryInfo* discoveryInfo,
                      kAlloc alloc);
/* Disconnects, then destroys what the sensor owns; a sensor made by RoSystem_AddSensor then drops its
   reference to the system. */
kStatus RoSensor_VRelease(RoSensor sensor);
/* For RoSystem_AddSensor: takes the address information and the data, health, control and upgrade ports
   (the control client aimed at them), and a reference to the system, which the sensor's lock and queues
   belong to. */
kStatus xRoSensor_TakeAddress(RoSensor sensor, const RoAddressInfo* addressInfo, const RoPortInfo* portInfo);

/* Flushes pending configuration and transform changes of a configurable sensor, then closes what the sensor
   has open: cancel, control client, configuration objects, receivers; then clears the connected flags and
   invalidates. On a receiver thread of the sensor (inside a stream handler), which cannot close its own
   receiver: kERROR_STATE, nothing changed. Never destroy the sensor from its own data handler: the
   release cannot close that receiver either, and the object is gone when the handler returns. */
kStatus RoSensor_Disconnect(RoSensor sensor);
/* The configuration objects of a connection, in order: setup, tools, outputs, transform, replay. */
kStatus xRoSensor_ConstructConfigObjects(RoSensor sensor);
/* Writes pending configuration, then transform changes (not the part models). */
kStatus RoSensor_Flush(RoSensor sensor);
/* Under the state lock; clearing the connection also clears the cancellation. */
kStatus RoSensor_SetConnected(RoSensor sensor, kBool isConnected, kBool isCompatible);

/* States. A failure to take the state lock is returned in place of a state. */
RoState RoSensor_KnownState(RoSensor sensor);
/* Reads the information once after every invalidation (its failure ignored), then the known state. */
RoState RoSensor_State(RoSensor sensor);
kBool RoSensor_IsConnected(RoSensor sensor);
kBool RoSensor_IsResponsive(RoSensor sensor);
kBool RoSensor_IsCancelled(RoSensor sensor);
kBool RoSensor_IsReadable(RoSensor sensor);
kBool RoSensor_IsConfigurable(RoSensor sensor);
kBool RoSensor_IsReady(RoSensor sensor);
kBool RoSensor_IsRunning(RoSensor sensor);
kBool RoSensor_IsNormal(RoSensor sensor);

/* Seen in at least one of the last three discovery cycles (or health checks), or fewer than three so far. */
kBool RoSensor_IsDiscoveryOnline(RoSensor sensor);
kBool RoSensor_IsHealthOnline(RoSensor sensor);
/* More than 4 s since the last information read. */
kBool RoSensor_ConsistencyIntervalElapsed(RoSensor sensor);
/* One health check: whether a health set arrived since the previous one (only while enabled). */
kStatus RoSensor_CheckHealth(RoSensor sensor);
/* A discovery cycle: with null, marks the sensor unseen in the cycle's slot; with a record, takes its
   address, ports and texts and marks it seen. The cycle's end counts it. */
kStatus RoSensor_UpdateDiscoveryInfo(RoSensor sensor, const RoDiscoveryInfo* info);
kStatus RoSensor_UpdateDiscoveryCycle(RoSensor sensor);

kStatus RoSensor_Cancel(RoSensor sensor);
/* The cancel query of the control client and receivers: kERROR_ABORT when cancelled; kOK while responsive,
   upgrading, or running a connection or reset command (the sensor does not count as responsive then);
   else kERROR_ABORT. */
kStatus RoSensor_OnCancelQuery(RoSensor sensor, kObject sender, kPointer args);
kStatus RoSensor_LockState(RoSensor sensor);
kStatus RoSensor_UnlockState(RoSensor sensor);

/* Cancelled: connects again; unresponsive: disconnects; else invalidates. */
kStatus RoSensor_Refresh(RoSensor sensor);
kStatus RoSensor_Invalidate(RoSensor sensor);
kStatus RoSensor_InvalidateRole(RoSensor sensor);
kStatus RoSensor_InvalidateConfig(RoSensor sensor);
kStatus RoSensor_InvalidateTransform(RoSensor sensor);
kStatus RoSensor_InvalidateFileList(RoSensor sensor);
kStatus RoSensor_InvalidateDirectoryList(RoSensor sensor);
kStatus RoSensor_InvalidateBuddyId(RoSensor sensor);
kStatus RoSensor_InvalidateBuddyInfoList(RoSensor sensor);

/* The role as the information read gives it; the information read's failure in its place. */
RoRole RoSensor_Role(RoSensor sensor);
/* Flushes (its failure returned in place of a mode), then the scan mode of a readable sensor; -1 when it is
   not readable or the command fails. */
RoMode RoSensor_ScanMode(RoSensor sensor);

kStatus RoSensor_SetControlPort(RoSensor sensor, k32u port);
kStatus RoSensor_SetUpgradePort(RoSensor sensor, k32u port);
kStatus RoSensor_SetHealthPort(RoSensor sensor, k32u port);
kStatus RoSensor_SetDataPort(RoSensor sensor, k32u port);
k32u RoSensor_Id(RoSensor sensor);

/*
 * Data and health streams, each read by a receiver on a thread of its own. Every set is read with the
 * application's allocator and stamped with the device id as sender. A data set goes to the sensor's data
 * handler on the data receiver's thread or, without one, to the system's data queue; a health set first
 * updates the run state and health count, then goes to the system's health queue. A set that a queue
 * refuses is dropped: disposed, counted by the system, and the receiver keeps running. A set that cannot
 * be read, or a failing data handler, ends that receiver's thread until the stream is enabled again.
 *
 * EnableData needs a READY or RUNNING sensor, also to turn data off (else kERROR_STATE); inside the data
 * handler it answers kERROR_STATE before changing anything (the receiver's thread cannot close its own
 * receiver). After a failed open the receiver stays in place until the next enable or disconnection.
 * EnableHealth has no state check; it zeroes the health counters under the state lock.
 *
 * SetDataHandler may be called while data flows, also from the handler itself: once it returns, the old
 * handler is neither running nor called again. A null function sends sets to the system queue again.
 */
kStatus RoSensor_EnableData(RoSensor sensor, kBool enable);
kBool RoSensor_DataEnabled(RoSensor sensor);
kStatus RoSensor_SetDataHandler(RoSensor sensor, RoSensorDataSetFx function, kPointer context);
kStatus RoSensor_OnData(RoSensor sensor, RoReceiver receiver, kSerializer reader);
kStatus RoSensor_EnableHealth(RoSensor sensor, kBool enable);
kStatus RoSensor_OnHealth(RoSensor sensor, RoReceiver receiver, kSerializer reader);
/* Under the state lock: when the set is the sensor's own (its sender id is RoSensor_Id) and more than the
   consistency interval has passed since the information read, indicator 20000 of its health messages sets
   the run state (0 READY, 1 RUNNING, -1 INCOMPLETE, else 3; the last one wins). Every set counts for the
   health checks. */
kStatus RoSensor_UpdateHealthInfo(RoSensor sensor, RoDataSet healthSet);

/*
 * Recording stream: the control client copies the sensor's live recording into a local file on a thread
 * of its own (READY or RUNNING sensors, else kERROR_STATE). Stopping it ends the stream, which closes the
 * control channel, then disconnects and connects the sensor again.
 * IsRecordingStreaming answers the client's "streaming stopped" flag, despite its name: true while a stop
 * is pending and after a stream that failed; false while a stream simply runs, and without a stream.
 */
kStatus RoSensor_StartRecordingStream(RoSensor sensor, const kChar* destination);
kStatus RoSensor_StopRecordingStream(RoSensor sensor);
kBool RoSensor_IsRecordingStreaming(RoSensor sensor);

/*
 * Information. ReadInfo needs a responsive sensor (else kERROR_STATE); below protocol 101.9 it uses
 * GetSensorInfo, from it GetSensorInfoV2 (the local record's buddy id from the first buddy), then GetStates;
 * then, together under the state lock: user, run state, alignment state, the role and buddy id (only while
 * the role is -1) and the read's time. A failing step changes nothing under the lock.
 */
kStatus RoSensor_CacheInfo(RoSensor sensor);
kStatus RoSensor_InvalidateInfo(RoSensor sensor);
kBool RoSensor_InfoValid(RoSensor sensor);
kStatus RoSensor_ReadInfo(RoSensor sensor);

/*
 * File list and directory listing. The file list (all top-level files) is read once per invalidation; a
 * count is 0 when it cannot be read. The directory listing cache keeps the listing of the filter, path and
 * recursion it was read with: a call with other arguments reads anew and replaces it. Its count gives the
 * failing status in its place. Readable sensors only (else kERROR_STATE); an index at or past the count
 * gives kERROR_PARAMETER.
 */
kStatus RoSensor_CacheFileList(RoSensor sensor);
kStatus RoSensor_ReadFileList(RoSensor sensor);
kBool RoSensor_FileListValid(RoSensor sensor);
kSize RoSensor_FileCount(RoSensor sensor);
kStatus RoSensor_FileNameAt(RoSensor sensor, kSize index, kChar* name, kSize capacity);
kStatus RoSensor_CacheDirectoryList(RoSensor sensor, const kChar* extensionFilter, const kChar* path,
                                    kBool isRecursive);
kStatus RoSensor_ListDirectory(RoSensor sensor, const kChar* extension, const kChar* root, kBool isRecursive,
                               kArrayList list);
kBool RoSensor_DirectoryListValid(RoSensor sensor);
kSize RoSensor_DirectoryFileCount(RoSensor sensor, const kChar* extensionFilter, const kChar* path, kBool isRecursive);
kStatus RoSensor_DirectoryFileNameAt(RoSensor sensor, const kChar* extensionFilter, const kChar* path,
                                     kBool isRecursive, kSize index, kChar* name, kSize capacity);

/*
 * Connection. StartConnection: disconnect; the state must be ONLINE (else kERROR_STATE); the control client
 * opened with the sensor's address and ports; connected and compatible flags; the health stream (compatible
 * only); the configuration objects. CompleteConnection (compatible only): information, device id,
 * configuration, the listed part models, transform, the host's time. Connect runs both, failing with
 * RO_ERROR_LOGIN_REQUIRED when the sensor's security is on and nobody is logged in; every failed connection
 * leaves the sensor disconnected. States: kERROR whatever the reason when they cannot be read.
 */
kStatus RoSensor_StartConnection(RoSensor sensor);
kStatus RoSensor_CompleteConnection(RoSensor sensor);
kStatus RoSensor_Connect(RoSensor sensor);
kStatus RoSensor_States(RoSensor sensor, RoStates* states);
kStatus RoSensor_ConnectAndLogin(RoSensor sensor, RoUser user, const kChar* password);
kStatus RoSensor_LogIn(RoSensor sensor, RoUser user, const kChar* password);
kStatus RoSensor_ChangePassword(RoSensor sensor, RoUser user, const kChar* password);
/* Sends the host's date and time; the command's result is ignored. */
kStatus RoSensor_SetTimeDate(RoSensor sensor);
kVersion RoSensor_ProtocolVersion(RoSensor sensor);
kBool RoSensor_IsCompatible(RoSensor sensor);
RoControl RoSensor_Control(RoSensor sensor);
/* Runs a control command marked in progress for the cancel query. */
kStatus xRoSensor_RunCommandInProgress(RoSensor sensor, kStatus (*command)(RoControl));

/*
 * Reset and waits. BeginReset holds the state at RESETTING for 10 s. Reset: responsive only; flush, hold,
 * reset command, disconnect, then with wait WaitForReconnect (90 s). WaitForReboot waits in 2 s steps for
 * ONLINE; WaitForReconnect connects every 2 s, then refreshes an incomplete or inconsistent sensor every 2 s
 * for at most 15 s more. Both give kERROR_TIMEOUT when their time runs out. SetAddress sends the new
 * address through a temporary discovery client (the sensor's own address comes with the next record).
 */
kStatus RoSensor_BeginReset(RoSensor sensor);
kStatus RoSensor_Reset(RoSensor sensor, kBool wait);
kStatus RoSensor_WaitForReboot(RoSensor sensor, k64u timeout);
kStatus RoSensor_WaitForReconnect(RoSensor sensor, k64u timeout);
kStatus RoSensor_SetAddress(RoSensor sensor, const RoAddressInfo* info, kBool wait);

/* Addresses and ports. */
kStatus RoSensor_Address(RoSensor sensor, RoAddressInfo* info);
RoAddressInfo* RoSensor_AddressInfo(RoSensor sensor);
k32u RoSensor_ControlPort(RoSensor sensor);
k32u RoSensor_UpgradePort(RoSensor sensor);
k32u RoSensor_DataPort(RoSensor sensor);
k32u RoSensor_HealthPort(RoSensor sensor);
/* Not in virtual op mode: whether the sensor's address is a loopback one (it then takes the discovery
   server's address from each record). */
kBool RoSensor_UseDiscoveryServerAddr(RoSensor sensor);

/*
 * Identity. The part number is discovery's, else (information valid) the information record's, else empty.
 * Family: discovery's text ("FamA", "FamB", "FamC", any case; anything else logs a warning and gives B),
 * or, without one, FillFamily: -1 while the information is invalid, else the thousands of the number after
 * the two letters of the part number's first "-" piece (1 A, 3 C, anything else B).
 */
kVersion RoSensor_FirmwareVersion(RoSensor sensor);
kStatus RoSensor_PartNumber(RoSensor sensor, kChar* text, kSize capacity);
kStatus RoSensor_Model(RoSensor sensor, kChar* text, kSize capacity);
kStatus RoSensor_ModelNumber(RoSensor sensor, kChar* text, kSize capacity);
kStatus RoSensor_ModelDisplayName(RoSensor sensor, kChar* text, kSize capacity);
RoUser RoSensor_User(RoSensor sensor);
RoAlignmentState RoSensor_AlignmentState(RoSensor sensor);
RoFamily RoSensor_Family(RoSensor sensor);
RoFamily RoSensor_FillFamily(RoSensor sensor);

/*
 * Acceleration information, under the state lock. From a discovery record: the op mode; unless virtual, also
 * the state (firmware other than the SDK's: FW_MISMATCH; standalone: AVAILABLE; else ACCELERATED), the
 * ports and the accelerated sensor's address (accelerator mode: the record's accelerated-sensor address,
 * else the device's own).
 */
kStatus RoSensor_UpdateAccelInfo(RoSensor sensor, const RoDiscoveryInfo* info);
kStatus RoSensor_UpdateAccelState(RoSensor sensor, const RoDiscoveryInfo* info, RoDiscoveryOpMode opMode);
kStatus RoSensor_UpdateAccelSensorIpAddr(RoSensor sensor, const RoDiscoveryInfo* info, RoDiscoveryOpMode opMode);
RoDiscoveryOpMode RoSensor_AccelOpMode(RoSensor sensor);
kStatus RoSensor_SetAccelOpMode(RoSensor sensor, RoDiscoveryOpMode opMode);
RoSensorAccelState RoSensor_AccelState(RoSensor sensor);
kStatus RoSensor_SetAccelState(RoSensor sensor, RoSensorAccelState state);
RoPortInfo RoSensor_AccelPortInfo(RoSensor sensor);
kStatus RoSensor_SetAccelPortInfo(RoSensor sensor, RoPortInfo portInfo);
kStatus RoSensor_AccelSensorIpAddress(RoSensor sensor, kIpAddress* address);
kStatus RoSensor_SetAccelSensorIpAddress(RoSensor sensor, kIpAddress address);

/*
 * Configuration ("_live.cfg", root "Configuration" version 101) and transform ("_live.tfm", root "Transform"
 * version 100). Cache reads unless valid; Flush writes when modified, and a successful write clears both
 * modified and valid, so the next synchronisation reads back what the sensor made of it; a failed write
 * keeps the modified flag. Sync flushes then caches, and does nothing while a sync or flush of the same
 * cache runs (configuration objects sync from inside their readers and writers). Reading needs a readable
 * sensor, writing a configurable one (else kERROR_STATE); a document without a root fails with kERROR, a
 * version other than the file's with kERROR_VERSION.
 *
 * The configuration read keeps its document (also when its content fails to read) and reads "Setup",
 * "Output" and "Replay" when present, and the tools only when both "Tools" and "ToolOptions" are. The write
 * builds "Setup", "Tools" (only when the last read read the tools), "Output" and "Replay", then merges back
 * every root attribute and top-level element of the kept document that it lacks. The transform object
 * takes its document over.
 */
kStatus RoSensor_SyncConfig(RoSensor sensor);
kStatus RoSensor_FlushConfig(RoSensor sensor);
kStatus RoSensor_CacheConfig(RoSensor sensor);
kBool RoSensor_ConfigValid(RoSensor sensor);
kStatus RoSensor_SetConfigModified(RoSensor sensor);
kBool RoSensor_ConfigModified(RoSensor sensor);
kStatus RoSensor_ReadConfig(RoSensor sensor);
kStatus RoSensor_WriteConfig(RoSensor sensor);
kStatus RoSensor_GetLiveConfig(RoSensor sensor, kXml* xml, kAlloc allocator);
kStatus RoSensor_SetLiveConfig(RoSensor sensor, kXml xml);

kStatus RoSensor_SyncTransform(RoSensor sensor);
kStatus RoSensor_FlushTransform(RoSensor sensor);
kStatus RoSensor_CacheTransform(RoSensor sensor);
kBool RoSensor_TransformValid(RoSensor sensor);
kStatus RoSensor_SetTransformModified(RoSensor sensor);
kBool RoSensor_TransformModified(RoSensor sensor);
kStatus RoSensor_ReadTransform(RoSensor sensor);
kStatus RoSensor_WriteTransform(RoSensor sensor);
kStatus RoSensor_GetLiveTransform(RoSensor sensor, kXml* xml, kAlloc allocator);
kStatus RoSensor_SetLiveTransform(RoSensor sensor, kXml xml);

/* The configuration objects; null while disconnected. */
RoSetup RoSensor_Setup(RoSensor sensor);
ViZovar RoSensor_Tools(RoSensor sensor);
RoOutput RoSensor_Output(RoSensor sensor);
RoTransform RoSensor_Transform(RoSensor sensor);
RoReplay RoSensor_Replay(RoSensor sensor);

/*
 * Part models, one per "mdl" entry of the live job's listing (cut at its first "."), each in
 * "_live.job/<name>.mdl/config.xml". Sync writes the modified models, then reconciles the list with the
 * listing: models no longer listed are dropped, invalid ones read again, new ones constructed, read and
 * appended. A model is written only when the listing has it (else kERROR_NOT_FOUND); a written model is
 * neither modified nor valid. The count of a sensor that is not readable is all ones, 0 when the
 * synchronisation fails.
 */
kStatus RoSensor_SyncPartModels(RoSensor sensor);
kStatus RoSensor_FlushPartModels(RoSensor sensor);
kStatus RoSensor_CachePartModels(RoSensor sensor);
kStatus RoSensor_InvalidatePartModels(RoSensor sensor);
kStatus RoSensor_ReadPartModels(RoSensor sensor);
kStatus RoSensor_ReadPartModel(RoSensor sensor, RoPartModel model);
kStatus RoSensor_WritePartModel(RoSensor sensor, RoPartModel model);
kStatus RoSensor_GetLivePartModel(RoSensor sensor, const kChar* name, kXml* xml, kAlloc allocator);
kStatus RoSensor_SetLivePartModel(RoSensor sensor, const kChar* name, kXml xml);
kSize RoSensor_PartMatchModelCount(RoSensor sensor);
RoPartModel RoSensor_PartMatchModelAt(RoSensor sensor, kSize index);
/* The last model of the list with exactly that name, or null. */
RoPartModel RoSensor_PartMatchModel(RoSensor sensor, const kChar* name);

/*
 * Buddies. The count is 0 unless the information reads and the sensor is a main sensor (under the state
 * lock, its failure in place of the count); BuddyId is the last record's id (the information read's failure
 * in its place). BuddiesAt gives the remote record of the buddy at the index, null past the records or when
 * no remote record has its id. Adding needs both sensors configurable and a buddy without buddies of its
 * own (else kERROR_STATE); the buddy object then counts as disconnected, its channels left open. Removing
 * takes the last buddy of a configurable main sensor and invalidates the buddy's object when the system has
 * it online. WaitForCacheinfo re-reads the information while it
 * times out, until the absolute expiry (kTimer_Now µs); WaitForBuddyConnection gives kERROR when the
 * buddy is not listed; WaitForBuddies takes milliseconds (0: one pass) and gives kERROR_TIMEOUT.
 */
kSize RoSensor_BuddiesCount(RoSensor sensor);
kBool RoSensor_HasBuddies(RoSensor sensor);
kBool RoSensor_HasBuddy(RoSensor sensor);
k32u RoSensor_BuddyId(RoSensor sensor);
/* The online sensor of the system whose id is BuddyId; null without a buddy or when the system has none
   online with that id. */
RoSensor RoSensor_Buddy(RoSensor sensor);
RoSensorInfo RoSensor_BuddiesAt(RoSensor sensor, k32u index);
kSize RoSensor_RemoteInfoCount(RoSensor sensor);
RoSensorInfo RoSensor_RemoteInfoAt(RoSensor sensor, kSize index);
kBool RoSensor_CanStart(RoSensor sensor);
kStatus RoSensor_AddBuddy(RoSensor sensor, RoSensor buddy);
kStatus RoSensor_AppendBuddy(RoSensor sensor, RoSensor buddy);
kStatus RoSensor_CreateBuddyList(RoSensor sensor, kArrayList list);
kStatus RoSensor_AddBuddyBlocking(RoSensor sensor, RoSensor buddy);
kStatus RoSensor_RemoveBuddy(RoSensor sensor);
kStatus RoSensor_WaitForCacheinfo(RoSensor sensor, k64u expiryTime);
kStatus RoSensor_WaitForBuddyConnection(RoSensor sensor, k32u buddyId, k64u expiryTime);
kStatus RoSensor_WaitForBuddies(RoSensor sensor, k64u timeout);

/*
 * Command operations (RoSensorOperations.h): the table's operations, and the begin/end pairs run together
 * (Align logs "MidAlign" between its halves). The queries never fail: their default when the sensor is not
 * readable or the command fails.
 */
#define xRO_SENSOR_OPERATION_DECLARE(NAME, PARAMETERS, NEEDS, FLUSH, DROPS, LOG, COMMAND) \
    kStatus RoSensor_##NAME PARAMETERS;
RO_SENSOR_OPERATIONS(xRO_SENSOR_OPERATION_DECLARE)
#undef xRO_SENSOR_OPERATION_DECLARE
#define xRO_SENSOR_QUERY_DECLARE(NAME, TYPE, COMMAND, DEFAULT) TYPE RoSensor_##NAME(RoSensor sensor);
RO_SENSOR_QUERIES(xRO_SENSOR_QUERY_DECLARE)
#undef xRO_SENSOR_QUERY_DECLARE
kStatus RoSensor_Align(RoSensor sensor);
kStatus RoSensor_ExposureAutoSet(RoSensor sensor, RoRole role);
kStatus RoSensor_Start(RoSensor sensor);
kStatus RoSensor_ScheduledStart(RoSensor sensor, k64s value);
kStatus RoSensor_Stop(RoSensor sensor);
kStatus RoSensor_Snapshot(RoSensor sensor);
/* The sensor's count of runtime variables, 0 when the command fails; no state test. */
kSize RoSensor_GetRuntimeVariableCount(RoSensor sensor);
/* The local file's bytes written as the destination (the operation table's upload command). */
kStatus xRoSensor_UploadFile(RoSensor sensor, RoControl control, const kChar* sourcePath, const kChar* destination);

/* Normal only; flush; to "_live.job" a running sensor is stopped first; copy; invalidate; the configuration
   read again. */
kStatus RoSensor_CopyFile(RoSensor sensor, const kChar* source, const kChar* destination);
/* Whether the listing of every file (no filter, empty path, recursive) has the name; a failing listing's
   status in place of the answer. */
kBool RoSensor_FileExists(RoSensor sensor, const kChar* name);
/* kERROR (0) when not readable or the command fails. */
kStatus RoSensor_PlaybackPosition(RoSensor sensor, kSize* position, kSize* count);
/* kERROR_PARAMETER for another voltage, for 24 V a cable length outside 0 to 25 m, and for any voltage a
   length whose millimetres a u32 cannot carry (negative, NaN, too large), all before the state test; then
   ready, flush, the command with the length in millimetres truncated, invalidate. */
kStatus RoSensor_SetVoltage(RoSensor sensor, RoVoltageSetting voltage, k64f cableLength);
/* kERROR_COMMAND when not readable; the cable length (metres) may be null. */
kStatus RoSensor_GetVoltage(RoSensor sensor, RoVoltageSetting* voltage, k64f* cableLength);
/* Null values give kERROR_PARAMETER; no state test. */
kStatus RoSensor_SetRuntimeVariables(RoSensor sensor, kSize startIndex, kSize length, const k32s* values);
kStatus RoSensor_GetRuntimeVariables(RoSensor sensor, kSize startIndex, kSize length, k32s* values);
kStatus RoSensor_GetRuntimeVariableAt(RoSensor sensor, kSize index, k32s* value);
/* Sends the laser state; no state test, the command's result not reported: kOK. */
kStatus RoSensor_SetLaserState(RoSensor sensor, k8u enable);

/*
 * Upgrade, backup and restore (local files, loaded whole). BeginUpgrade sets the upgrading flag (the state
 * is UPGRADING, and the cancel query lets control waits continue), loads the package and sends it on the
 * upgrade channel; a failure ends the upgrade again. EndUpgrade clears the upgrading and cancelled flags.
 * PostUpgrade holds the sensor as resetting, then waits up to 90 s for it to reconnect.
 *
 * Upgrade: flush (its result ignored), health stream off, a 120 s timer, the package sent, then a pass
 * every 100 ms: the sensor's stage and progress, the progress to the callback. Stage 0 succeeded, 2 must be
 * applied again, negative failed, other positive values still running. A pass whose sleep, status query or
 * callback fails counts as complete and successful: the package is on the sensor by then, which restarts
 * and drops the channel, so the outcome is the reconnection's. Polling ends when complete, cancelled
 * (RoSensor_Cancel from another thread) or at the timer's end. Not complete: kERROR_TIMEOUT; applied again:
 * kERROR_INCOMPLETE; failed: kERROR; succeeded: the result of PostUpgrade.
 *
 * Backup and Restore need a READY sensor (else kERROR_STATE); Restore invalidates before it sends.
 * RestoreDefaults needs a connected one; it invalidates, restores the factory settings and reads the
 * information, configuration and transform again.
 */
typedef struct RoUpgradeFxArgs
{
    k64f progress; /* as the sensor reported it */
} RoUpgradeFxArgs;

/* The progress callback (receiver, the sensor, args); a failure it returns ends the polling. */
typedef kStatus (*RoUpgradeFx)(kPointer receiver, kObject sender, RoUpgradeFxArgs* args);

kStatus RoSensor_BeginUpgrade(RoSensor sensor, const kChar* packagePath);
kStatus RoSensor_EndUpgrade(RoSensor sensor);
kStatus RoSensor_PostUpgrade(RoSensor sensor);
kStatus RoSensor_Upgrade(RoSensor sensor, const kChar* packagePath, RoUpgradeFx onProgress, kPointer receiver);
kStatus RoSensor_Backup(RoSensor sensor, const kChar* destinationPath);
kStatus RoSensor_Restore(RoSensor sensor, const kChar* sourcePath);
kStatus RoSensor_RestoreDefaults(RoSensor sensor, kBool restoreAddress);

/*
 * RAM image: a local image file (binary PGM or PPM) written into the sensor's RAM image for a role, camera,
 * state and frame. Needs a configurable sensor and an existing file (else kERROR_STATE). With resize, the
 * role's active area is first fitted so that the front camera window matches the image: the area scaled by
 * the window's pixels per unit, the configuration written, then narrowed and lowered in 0.05 steps while
 * the window the sensor derives is still larger than the image, the area's Z set to its minimum, and the
 * sensor started and stopped once. A refused value ends the fitting with its status, and nothing is sent.
 */
kStatus RoSensor_WriteRamImage(RoSensor sensor, RoRole role, kBool resizeActiveArea, kSize cameraIndex,
                               kSize stateIndex, kSize frameIndex, const kChar* imagePath);


/* The sensor's geometric calibration from its "GeoCal.xml"; the caller owns it. A file that cannot be read
   gives a null calibration and kOK; a document that does not read gives its failure and null. */
kStatus RoSensor_GeoCal(RoSensor sensor, RoGeoCal* geoCal);

kEndHeader()

#endif
