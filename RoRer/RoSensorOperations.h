/*
 * The sensor operations that wrap one control command in the same steps: the state they need (else
 * kERROR_STATE with nothing sent), a line logged, pending configuration and transform changes written
 * first, the command, then the caches the command may have changed dropped. One row per operation:
 *
 *   X(NAME, PARAMETERS, NEEDS, FLUSH, DROPS, LOG, COMMAND)
 *
 * NEEDS is a state predicate (RefreshReady: RoSensor_Refresh first, its failure returned, then ready);
 * DROPS: Nothing, Info (RoSensor_InvalidateInfo), All (RoSensor_Invalidate) or AllThenSync (then
 * RoSensor_SyncConfig, so the configuration is read again at once); LOG is a text logged after the state
 * check, or null; COMMAND is the control call, written with `control` and the parameters' names.
 * RoSensor.h declares RoSensor_NAME PARAMETERS from this table and RoSensorOperations.cpp defines it.
 */
#ifndef RO_RER_RO_SENSOR_OPERATIONS_H
#define RO_RER_RO_SENSOR_OPERATIONS_H

/* The begin/end pairs split their work. Begin rows check the state and drop nothing; end rows
   check no state, flush nothing and drop Info or All. BeginStop differs from the other begin rows
   in asking for Responsive and not flushing. AddTool shows a full row: ready, flush, add the tool,
   invalidate, synchronise. COMMAND is expanded inside a lambda, so it may use sensor as well, as
   UploadFile does. Since declarations and definitions both come from here, a changed parameter
   list changes the public function. Each row but the last must end in a backslash. */
#define RO_SENSOR_OPERATIONS(X)                                                                                       \
    X(BeginAlign, (RoSensor sensor), Ready, kTRUE, Nothing, "IsReady", RoControl_BeginAlignment(control))             \
    X(EndAlign, (RoSensor sensor), None, kFALSE, All, kNULL, RoControl_EndAlignment(control))                          \
    X(ClearAlignment, (RoSensor sensor), None, kFALSE, Nothing, kNULL, RoControl_ClearAlignment(control))              \
    X(SetAlignmentReference, (RoSensor sensor, RoAlignmentRef reference), Responsive, kFALSE, Nothing, kNULL,          \
      RoControl_SetAlignmentReference(control, reference))                                                             \
    X(AlignmentReference, (RoSensor sensor, RoAlignmentRef * reference), Readable, kFALSE, Nothing, kNULL,             \
      RoControl_GetAlignmentReference(control, reference))                                                             \
    X(BeginExposureAutoSet, (RoSensor sensor, RoRole role), RefreshReady, kTRUE, Nothing, kNULL,                       \
      RoControl_BeginExposureAutoSet(control, role))                                                                   \
    X(EndExposureAutoSet, (RoSensor sensor), None, kFALSE, Info, kNULL, RoControl_EndExposureAutoSet(control))         \
    X(BeginStart, (RoSensor sensor), Ready, kTRUE, Nothing, kNULL, RoControl_BeginStart(control))                      \
    X(EndStart, (RoSensor sensor), None, kFALSE, Info, kNULL, RoControl_EndStart(control))                             \
    X(BeginScheduledStart, (RoSensor sensor, k64s value), Ready, kTRUE, Nothing, kNULL,                                \
      RoControl_BeginScheduledStart(control, value))                                                                   \
    X(EndScheduledStart, (RoSensor sensor), None, kFALSE, Info, kNULL, RoControl_EndScheduledStart(control))           \
    X(BeginStop, (RoSensor sensor), Responsive, kFALSE, Nothing, kNULL, RoControl_BeginStop(control))                  \
    X(EndStop, (RoSensor sensor), None, kFALSE, All, kNULL, RoControl_EndStop(control))                                \
    X(BeginSnapshot, (RoSensor sensor), Ready, kTRUE, Nothing, kNULL, RoControl_BeginSnapshot(control))                \
    X(EndSnapshot, (RoSensor sensor), None, kFALSE, Info, kNULL, RoControl_EndSnapshot(control))                       \
    X(EmitDigital, (RoSensor sensor, k16u index, k64s target, k8u value), Running, kFALSE, Nothing, kNULL,             \
      RoControl_ScheduleDigital(control, index, target, value))                                                        \
    X(EmitAnalog, (RoSensor sensor, k16u index, k64s target, k32s value), Running, kFALSE, Nothing, kNULL,             \
      RoControl_ScheduleAnalog(control, index, target, value))                                                         \
    X(Trigger, (RoSensor sensor), Running, kFALSE, Nothing, kNULL, RoControl_Trigger(control))                         \
    X(ResetEncoder, (RoSensor sensor), Responsive, kTRUE, Nothing, kNULL, RoControl_ResetEncoder(control))             \
    X(Timestamp, (RoSensor sensor, k64u * timestamp), Normal, kFALSE, Nothing, kNULL,                                  \
      RoControl_GetTimestamp(control, timestamp))                                                                      \
    X(Encoder, (RoSensor sensor, k64s * encoder), Normal, kFALSE, Nothing, kNULL, RoControl_GetEncoder(control, encoder)) \
    X(EnableRecording, (RoSensor sensor, kBool enable), Ready, kTRUE, All, kNULL,                                      \
      RoControl_SetRecordingEnabled(control, enable))                                                                  \
    X(SetInputSource, (RoSensor sensor, RoInputSource source), Ready, kTRUE, All, kNULL,                               \
      RoControl_SetInputSource(control, source))                                                                       \
    X(Simulate, (RoSensor sensor, kBool * isBufferValid), Ready, kTRUE, All, kNULL,                                    \
      RoControl_Simulate(control, isBufferValid))                                                                      \
    X(PlaybackStep, (RoSensor sensor, RoSeekDirection direction), Ready, kTRUE, All, kNULL,                            \
      RoControl_PlaybackStep(control, direction))                                                                      \
    X(PlaybackSeek, (RoSensor sensor, kSize position), Ready, kTRUE, All, kNULL, RoControl_PlaybackSeek(control, position)) \
    X(ClearReplayData, (RoSensor sensor), Ready, kTRUE, All, kNULL, RoControl_ClearReplayData(control))                \
    X(ClearMeasurementStats, (RoSensor sensor), Ready, kTRUE, All, kNULL, RoControl_ClearMeasurementStats(control))    \
    X(ExportBitmap, (RoSensor sensor, RoReplayExportSourceType type, RoDataSource source, const kChar* destination),   \
      Ready, kTRUE, All, kNULL, RoControl_ExportBitmap(control, type, source, destination))                            \
    X(ExportCsv, (RoSensor sensor, const kChar* destination), Ready, kTRUE, All, kNULL,                                \
      RoControl_ExportCsv(control, destination))                                                                       \
    X(EnableAutoStart, (RoSensor sensor, kBool enable), Ready, kTRUE, All, kNULL,                                      \
      RoControl_SetAutoStartEnabled(control, enable))                                                                  \
    X(EnableQuickEdit, (RoSensor sensor, kBool enable), Ready, kTRUE, All, kNULL,                                      \
      RoControl_SetQuickEditEnabled(control, enable))                                                                  \
    X(PartMatchCreateModel, (RoSensor sensor, const kChar* name), Ready, kTRUE, All, kNULL,                            \
      RoControl_CreateModel(control, name))                                                                            \
    X(PartMatchDetectModelEdges, (RoSensor sensor, const kChar* name, k16u sensitivity), Ready, kTRUE, All, kNULL,     \
      RoControl_DetectModelEdges(control, name, sensitivity))                                                          \
    X(AddTool, (RoSensor sensor, const kChar* type, const kChar* name), Ready, kTRUE, AllThenSync, kNULL,              \
      RoControl_AddTool(control, type, name))                                                                          \
    X(AddMeasurement, (RoSensor sensor, kSize index, const kChar* type, const kChar* name), Ready, kTRUE, AllThenSync, \
      kNULL, RoControl_AddMeasurement(control, index, type, name))                                                     \
    X(SetDefaultJob, (RoSensor sensor, const kChar* fileName), Responsive, kFALSE, Nothing, kNULL,                     \
      RoControl_SetDefaultJob(control, fileName))                                                                      \
    X(DefaultJob, (RoSensor sensor, kChar* fileName, kSize capacity), Responsive, kFALSE, Nothing, kNULL,              \
      RoControl_GetDefaultJob(control, fileName, capacity))                                                            \
    X(LoadedJob, (RoSensor sensor, kChar* fileName, kSize capacity, kBool* changed), Responsive, kFALSE, Nothing,      \
      kNULL, RoControl_GetLoadedJob(control, fileName, capacity, changed))                                             \
    X(SetSecurityLevel, (RoSensor sensor, RoSecurityLevel level), Responsive, kFALSE, Info, kNULL,                     \
      RoControl_SetSecurityLevel(control, level))                                                                      \
    X(SetFlag, (RoSensor sensor, const kChar* name, const kChar* value), Responsive, kFALSE, Info, kNULL,              \
      RoControl_SetFlag(control, name, value))                                                                         \
    X(GetFlag, (RoSensor sensor, const kChar* name, kString value), Responsive, kFALSE, Nothing, kNULL,                \
      RoControl_GetFlag(control, name, value))                                                                         \
    X(ClearLog, (RoSensor sensor), Readable, kFALSE, Nothing, kNULL, RoControl_ClearLog(control))                      \
    X(UploadFile, (RoSensor sensor, const kChar* sourcePath, const kChar* destination), Normal, kTRUE, All, kNULL,     \
      xRoSensor_UploadFile(sensor, control, sourcePath, destination))                                                  \
    X(DownloadFile, (RoSensor sensor, const kChar* source, const kChar* destinationPath), Normal, kFALSE, Nothing,     \
      kNULL, RoControl_ReadFileStreamed(control, source, destinationPath, kFALSE))                                     \
    X(DeleteFile, (RoSensor sensor, const kChar* name), Normal, kTRUE, All, kNULL, RoControl_DeleteFile(control, name))

/* The queries that never fail: X(NAME, TYPE, COMMAND, DEFAULT); the default when the sensor is not readable
   or the command fails. */
#define RO_SENSOR_QUERIES(X)                                                                                          \
    X(RecordingEnabled, kBool, RoControl_GetRecordingEnabled, kFALSE)                                                  \
    X(InputSource, RoInputSource, RoControl_GetInputSource, RO_INPUT_SOURCE_LIVE)                                      \
    X(AutoStartEnabled, kBool, RoControl_GetAutoStartEnabled, kFALSE)                                                  \
    X(QuickEditEnabled, kBool, RoControl_GetQuickEditEnabled, kFALSE)                                                  \
    X(RamImageEnabled, kBool, RoControl_GetRamImageEnabled, kFALSE)                                                    \
    X(UserStorageFree, k64u, RoControl_GetUserStorageFree, 0)                                                          \
    X(UserStorageUsed, k64u, RoControl_GetUserStorageUsed, 0)

#endif
