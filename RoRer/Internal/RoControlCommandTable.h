/*
 * The commands of the control channel, one row each, in order of command id:
 *   X(NAME, ID, TIMEOUT, CHECKED)
 * NAME is the command function without its prefix (two-phase pairs: the Begin function's), ID the
 * command id, TIMEOUT the time-out in microseconds (kINFINITE: none), CHECKED 1 when the command is
 * refused with kERROR_STATE, unsent, by a client that is not compatible.
 */
#ifndef RO_RER_INTERNAL_RO_CONTROL_COMMAND_TABLE_H
#define RO_RER_INTERNAL_RO_CONTROL_COMMAND_TABLE_H

/* Feeds each row to a macro X that the including code supplies, so the command list is kept once
   and can be expanded into whatever form is needed. RoControlExchange.h expands it into one
   constexpr Command per row, which Begin reads for the id, time-out and compatibility check. NAME
   becomes a C++ identifier there, so it must be unique, also against the upgrade rows. ID must fit
   16 bits, because the braced initialiser rejects a larger constant. The row X(Login, 0x4003,
   500000, 1), for example, becomes Login with id 0x4003, half a second and checked true. Every row
   but the last needs its trailing backslash. */
#define RO_CONTROL_COMMANDS(X)                                                                                   \
    X(BeginStop, 0x1001, 15000000, 0)                                                                            \
    X(GetScanMode, 0x1005, 3000000, 1)                                                                           \
    X(WriteFile, 0x1006, 300000000, 1)                                                                           \
    X(ReadFile, 0x1007, 15000000, 1)                                                                             \
    X(DeleteFile, 0x1008, 15000000, 1)                                                                           \
    X(GetTimestamp, 0x100A, 1000000, 1)                                                                          \
    X(BeginStart, 0x100D, 15000000, 1)                                                                           \
    X(BeginScheduledStart, 0x100F, 15000000, 1)                                                                  \
    X(Backup, 0x1013, 15000000, 1)                                                                               \
    X(Restore, 0x1014, 60000000, 1)                                                                              \
    X(ReadFileList, 0x101A, 3000000, 1)                                                                          \
    X(CopyFile, 0x101B, 15000000, 1)                                                                             \
    X(GetEncoder, 0x101C, 1000000, 1)                                                                            \
    X(ClearLog, 0x101D, 1000000, 1)                                                                              \
    X(ResetEncoder, 0x101E, 1000000, 0)                                                                          \
    X(GetUserStorageUsed, 0x1021, 15000000, 1)                                                                   \
    X(GetUserStorageFree, 0x1022, 15000000, 1)                                                                   \
    X(GetSensorInfo, 0x4002, 2000000, 1)                                                                         \
    X(Login, 0x4003, 500000, 1)                                                                                  \
    X(ChangePassword, 0x4004, 3000000, 1)                                                                        \
    X(ChangeBuddy, 0x4005, 10000000, 1)                                                                          \
    X(GetSensorInfoV2, 0x4010, 2000000, 1)                                                                       \
    X(AssignBuddies, 0x4011, 10000000, 1)                                                                        \
    X(RemoveBuddiesById, 0x4012, 10000000, 1)                                                                    \
    X(RemoveBuddies, 0x4013, 10000000, 1)                                                                        \
    X(GetDefaultJob, 0x4100, 1000000, 1)                                                                         \
    X(SetDefaultJob, 0x4101, 15000000, 1)                                                                        \
    X(ClearAlignment, 0x4102, 3000000, 0)                                                                        \
    X(SetAlignmentReference, 0x4103, 5000000, 1)                                                                 \
    X(GetAlignmentReference, 0x4104, 3000000, 1)                                                                 \
    X(Reset, 0x4300, 3000000, 0)                                                                                 \
    X(RestoreFactory, 0x4301, 30000000, 0)                                                                       \
    X(PlaybackStep, 0x4501, 1000000, 1)                                                                          \
    X(PlaybackPosition, 0x4502, 3000000, 1)                                                                      \
    X(PlaybackSeek, 0x4503, 1000000, 1)                                                                          \
    X(ExportCsv, 0x4507, kINFINITE, 1)                                                                           \
    X(ExportBitmap, 0x4508, kINFINITE, 1)                                                                        \
    X(Trigger, 0x4510, 1000000, 1)                                                                               \
    X(GetProtocolVersion, 0x4511, 1000000, 0)                                                                    \
    X(GetLoadedJob, 0x4512, 1000000, 1)                                                                          \
    X(ClearReplayData, 0x4513, 1000000, 1)                                                                       \
    X(SetRecordingEnabled, 0x4516, 1000000, 1)                                                                   \
    X(GetRecordingEnabled, 0x4517, 1000000, 1)                                                                   \
    X(ScheduleDigital, 0x4518, 1000000, 1)                                                                       \
    X(ScheduleAnalog, 0x4519, 1000000, 1)                                                                        \
    X(Simulate, 0x4522, 1000000, 1)                                                                              \
    X(SetInputSource, 0x4523, 60000000, 1)                                                                       \
    X(GetInputSource, 0x4524, 3000000, 1)                                                                        \
    X(GetStates, 0x4525, 3000000, 1)                                                                             \
    X(ClearMeasurementStats, 0x4526, 1000000, 1)                                                                 \
    X(BeginSnapshot, 0x4528, 5000000, 1)                                                                         \
    X(ReadFileStreamed, 0x4529, kINFINITE, 1)                                                                    \
    X(SetAutoStartEnabled, 0x452B, 5000000, 1)                                                                   \
    X(GetAutoStartEnabled, 0x452C, 1000000, 1)                                                                   \
    X(SetReplayProtectionEnabled, 0x452D, 1000000, 1)                                                            \
    X(GetReplayProtectionEnabled, 0x452E, 1000000, 1)                                                            \
    X(SetIsEmulator, 0x452F, 60000000, 1)                                                                        \
    X(AddTool, 0x4530, 1000000, 1)                                                                               \
    X(AddMeasurement, 0x4531, 1000000, 1)                                                                        \
    X(GetFlag, 0x4533, 10000000, 1)                                                                              \
    X(SetFlag, 0x4534, 10000000, 1)                                                                              \
    X(GetRuntimeVariables, 0x4535, 1000000, 1)                                                                   \
    X(SetRuntimeVariables, 0x4536, 1000000, 1)                                                                   \
    X(RuntimeVariableCount, 0x4537, 1000000, 1)                                                                  \
    X(SetVoltage, 0x4538, 1000000, 1)                                                                            \
    X(GetVoltage, 0x4539, 1000000, 1)                                                                            \
    X(SetQuickEditEnabled, 0x4540, 1000000, 1)                                                                   \
    X(GetQuickEditEnabled, 0x4541, 1000000, 1)                                                                   \
    X(AddNewTool, 0x4542, 1000000, 1)                                                                            \
    X(DeleteNewTool, 0x4543, 1000000, 1)                                                                         \
    X(SetLaserState, 0x4544, 1000000, 1)                                                                         \
    X(BeginAlignment, 0x4600, 15000000, 1)                                                                       \
    X(BeginExposureAutoSet, 0x4601, 5000000, 1)                                                                  \
    X(CreateModel, 0x4602, 5000000, 1)                                                                           \
    X(DetectModelEdges, 0x4604, 1000000, 1)                                                                      \
    X(ListDirectory, 0x4605, 1000000, 1)                                                                         \
    X(SetRamImageEnabled, 0x4606, 1000000, 1)                                                                    \
    X(GetRamImageEnabled, 0x4607, 1000000, 1)                                                                    \
    X(WriteRamImage, 0x4608, 10000000, 1)                                                                        \
    X(SetLeanAndMean, 0x4609, 1000000, 1)                                                                        \
    X(SetSecurityLevel, 0x460A, 15000000, 1)                                                                     \
    X(SetDataTime, 0x4610, 1000000, 1)

/* The upgrade channel's commands, in the legacy framing; neither is checked. */
#define RO_CONTROL_UPGRADE_COMMANDS(X)                                                                           \
    X(BeginUpgrade, 0, 40000000, 0)                                                                              \
    X(GetUpgradeStatusEx, 1, 3000000, 0)

#endif
