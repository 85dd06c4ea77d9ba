// The sensor's command operations against the emulator: each operation's state requirement, flush, command
// and invalidation as the sensor's documentation states them (written here, not taken from the code's
// table), the queries' defaults, file copies, voltage and the buddies.
#include "RoSensorConnectionFixture.h"

#include <cmath>
#include <functional>
#include <cstdio>
#include <filesystem>

using namespace RoSensorTest;

namespace
{
// The state an operation asks for. BreakRequirement turns each value into a state that violates
// it, so a new value needs a case there, and one in the test's loop if Ready does not satisfy it.
enum class Needs
{
    Ready,
    Running,
    Normal,
    Responsive,
    Readable,
    RefreshReady // refreshed first, then ready
};

// What an operation invalidates. Info leaves the file list valid; All drops the list too;
// AllThenSync drops everything and then reads the information and the configuration back, so that
// only the file list stays invalid.
enum class Drops
{
    Nothing,
    Info,
    All,
    AllThenSync
};

class RoSensorOperations : public RoSensorConnection
{
protected:
    void SetUp() override
    {
        RoSensorConnection::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        local = (std::filesystem::temp_directory_path() / ("ro-sensor-ops-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(local);
        // The upload row needs a real file on the host; the download and the exports write beside
        // it.
        FILE* file = fopen((local + "/upload.bin").c_str(), "wb");
        fputs("uploaded", file);
        fclose(file);
    }

    void TearDown() override
    {
        // The sensor is destroyed before the directory it may have been writing to is removed.
        RoSensorConnection::TearDown();
        std::filesystem::remove_all(local);
    }

    void SetRunState(int32_t runState)
    {
        // The model changes without the sensor being told, so its caches must be invalidated as
        // well. Otherwise it would go on judging operations by the run state it read before.
        emulator.Model().Update([&](SensorState& s) { s.runState = runState; });
        ASSERT_EQ(RoSensor_Invalidate(sensor), kOK);
    }

    // A connected sensor in the run state, with its configuration and file list cached.
    void Bring(int32_t runState)
    {
        // Rows that need a responsive or readable sensor disconnect it first, so the connection is
        // made again here when it is gone.
        if (!RoSensor_IsConnected(sensor))
            ASSERT_EQ(RoSensor_Connect(sensor), kOK);
        SetRunState(runState);
        // Caching has to follow SetRunState, whose invalidation would drop the configuration and
        // the file list again.
        ASSERT_EQ(RoSensor_CacheConfig(sensor), kOK);
        // The count itself is not wanted. The call fills the file list cache, so that a test can
        // see afterwards whether an operation dropped it.
        RoSensor_FileCount(sensor);
    }

    // A state in which the requirement does not hold.
    void BreakRequirement(Needs needs)
    {
        // Running violates Ready, Ready violates Running, and Incomplete violates Normal. The last
        // two requirements are both broken by disconnecting, since any connected run state might
        // satisfy them.
        switch (needs)
        {
        case Needs::Ready:
        case Needs::RefreshReady:
            return Bring(RunState::Running);
        case Needs::Running:
            return Bring(RunState::Ready);
        case Needs::Normal:
            return Bring(RunState::Incomplete);
        case Needs::Responsive:
        case Needs::Readable:
            ASSERT_EQ(RoSensor_Disconnect(sensor), kOK);
        }
    }

    // Counts from the start of the emulator, so callers take the count before an operation and
    // compare the difference.
    size_t Sent(uint16_t id) { return Control().Requests(id).size(); }

    // The commands sent since the count of requests given, but those of an information read.
    std::vector<uint64_t> CommandsSince(size_t before)
    {
        std::vector<uint64_t> ids;
        std::vector<CapturedRequest> requests = Control().Requests();
        for (size_t i = before; i < requests.size(); ++i)
        {
            uint64_t id = requests[i].id;
            // An operation may read the information to learn the state before it refuses. These
            // three commands belong to that read and do not count as the operation having been
            // sent.
            if (id != Command::GetStates && id != Command::GetSensorInfoV2 && id != Command::GetProtocolVersion)
                ids.push_back(id);
        }
        return ids;
    }

    std::string local;
};

// One operation and what is expected of it. The call receives the sensor and the local directory;
// flush tells whether a pending configuration change is written to the sensor before the command
// goes out.
struct Row
{
    const char* name;
    std::function<kStatus(RoSensor, const std::string&)> call;
    Needs needs;
    bool flush;
    uint16_t command;
    Drops drops;
};

// Each row runs twice. With its requirement broken it must return kERROR_STATE and send no command
// of its own; with it met it must send its command, flush or leave the pending change, and
// invalidate just what the row says.
TEST_F(RoSensorOperations, HoldEveryOperationToItsStateFlushCommandAndInvalidation)
{
    // These receive the results of the queries. The rows capture them by reference, so they must
    // live as long as the table; their values are not checked here.
    kBool flag = kFALSE;
    k64u timestamp = 0;
    k64s encoder = 0;
    RoAlignmentRef reference = RO_ALIGNMENT_REF_FIXED;
    kChar job[64] = {};
    // The order matters where one row leaves something for a later one: the model "Gear" is
    // created before its edges are detected, the replay data is cleared after the playback rows,
    // and up.bin is uploaded before it is deleted.
    const std::vector<Row> rows = {
        {"Align", [](RoSensor s, auto&) { return RoSensor_Align(s); }, Needs::Ready, true, Command::BeginAlignment,
         Drops::All},
        {"ClearAlignment", [](RoSensor s, auto&) { return RoSensor_ClearAlignment(s); }, Needs::Readable, false,
         Command::ClearAlignment, Drops::Nothing},
        {"SetAlignmentReference",
         [](RoSensor s, auto&) { return RoSensor_SetAlignmentReference(s, RO_ALIGNMENT_REF_DYNAMIC); },
         Needs::Responsive, false, Command::SetAlignmentReference, Drops::Nothing},
        {"AlignmentReference", [&](RoSensor s, auto&) { return RoSensor_AlignmentReference(s, &reference); },
         Needs::Readable, false, Command::GetAlignmentReference, Drops::Nothing},
        {"ExposureAutoSet", [](RoSensor s, auto&) { return RoSensor_ExposureAutoSet(s, RO_ROLE_MAIN); }, Needs::RefreshReady,
         true, Command::BeginExposureAutoSet, Drops::Info},
        {"Start", [](RoSensor s, auto&) { return RoSensor_Start(s); }, Needs::Ready, true, Command::BeginStart,
         Drops::Info},
        {"ScheduledStart", [](RoSensor s, auto&) { return RoSensor_ScheduledStart(s, 1000); }, Needs::Ready, true,
         Command::BeginScheduledStart, Drops::Info},
        {"Stop", [](RoSensor s, auto&) { return RoSensor_Stop(s); }, Needs::Responsive, false, Command::BeginStop,
         Drops::All},
        {"Snapshot", [](RoSensor s, auto&) { return RoSensor_Snapshot(s); }, Needs::Ready, true, Command::BeginSnapshot,
         Drops::Info},
        {"EmitDigital", [](RoSensor s, auto&) { return RoSensor_EmitDigital(s, 0, 10, 1); }, Needs::Running, false,
         Command::ScheduleDigital, Drops::Nothing},
        {"EmitAnalog", [](RoSensor s, auto&) { return RoSensor_EmitAnalog(s, 0, 10, 5); }, Needs::Running, false,
         Command::ScheduleAnalog, Drops::Nothing},
        {"Trigger", [](RoSensor s, auto&) { return RoSensor_Trigger(s); }, Needs::Running, false, Command::Trigger,
         Drops::Nothing},
        {"ResetEncoder", [](RoSensor s, auto&) { return RoSensor_ResetEncoder(s); }, Needs::Responsive, true,
         Command::ResetEncoder, Drops::Nothing},
        {"Timestamp", [&](RoSensor s, auto&) { return RoSensor_Timestamp(s, &timestamp); }, Needs::Normal, false,
         Command::GetTimestamp, Drops::Nothing},
        {"Encoder", [&](RoSensor s, auto&) { return RoSensor_Encoder(s, &encoder); }, Needs::Normal, false,
         Command::GetEncoder, Drops::Nothing},
        {"EnableRecording", [](RoSensor s, auto&) { return RoSensor_EnableRecording(s, kTRUE); }, Needs::Ready, true,
         Command::SetRecordingEnabled, Drops::All},
        {"SetInputSource", [](RoSensor s, auto&) { return RoSensor_SetInputSource(s, RO_INPUT_SOURCE_RECORDING); },
         Needs::Ready, true, Command::SetInputSource, Drops::All},
        {"Simulate", [&](RoSensor s, auto&) { return RoSensor_Simulate(s, &flag); }, Needs::Ready, true,
         Command::Simulate, Drops::All},
        {"PlaybackStep", [](RoSensor s, auto&) { return RoSensor_PlaybackStep(s, RO_SEEK_DIRECTION_FORWARD); },
         Needs::Ready, true, Command::PlaybackStep, Drops::All},
        {"PlaybackSeek", [](RoSensor s, auto&) { return RoSensor_PlaybackSeek(s, 1); }, Needs::Ready, true,
         Command::PlaybackSeek, Drops::All},
        {"ClearReplayData", [](RoSensor s, auto&) { return RoSensor_ClearReplayData(s); }, Needs::Ready, true,
         Command::ClearReplayData, Drops::All},
        {"ClearMeasurementStats", [](RoSensor s, auto&) { return RoSensor_ClearMeasurementStats(s); }, Needs::Ready,
         true, Command::ClearMeasurementStats, Drops::All},
        {"ExportBitmap",
         [](RoSensor s, auto& dir) {
             return RoSensor_ExportBitmap(s, RO_REPLAY_EXPORT_SOURCE_INTENSITY, RO_DATA_SOURCE_TOP,
                                          (dir + "/export.bmp").c_str());
         },
         Needs::Ready, true, Command::ExportBitmap, Drops::All},
        {"ExportCsv", [](RoSensor s, auto& dir) { return RoSensor_ExportCsv(s, (dir + "/export.csv").c_str()); },
         Needs::Ready, true, Command::ExportCsv, Drops::All},
        {"EnableAutoStart", [](RoSensor s, auto&) { return RoSensor_EnableAutoStart(s, kTRUE); }, Needs::Ready, true,
         Command::SetAutoStartEnabled, Drops::All},
        {"EnableQuickEdit", [](RoSensor s, auto&) { return RoSensor_EnableQuickEdit(s, kTRUE); }, Needs::Ready, true,
         Command::SetQuickEditEnabled, Drops::All},
        {"PartMatchCreateModel", [](RoSensor s, auto&) { return RoSensor_PartMatchCreateModel(s, "Gear"); },
         Needs::Ready, true, Command::CreateModel, Drops::All},
        {"PartMatchDetectModelEdges",
         [](RoSensor s, auto&) { return RoSensor_PartMatchDetectModelEdges(s, "Gear", 5); }, Needs::Ready, true,
         Command::DetectModelEdges, Drops::All},
        {"AddTool", [](RoSensor s, auto&) { return RoSensor_AddTool(s, "ProfileLine", "Line"); }, Needs::Ready, true,
         Command::AddTool, Drops::AllThenSync},
        {"AddMeasurement", [](RoSensor s, auto&) { return RoSensor_AddMeasurement(s, 0, "StdDev", "Deviation"); },
         Needs::Ready, true, Command::AddMeasurement, Drops::AllThenSync},
        {"SetDefaultJob", [](RoSensor s, auto&) { return RoSensor_SetDefaultJob(s, "Default.job"); },
         Needs::Responsive, false, Command::SetDefaultJob, Drops::Nothing},
        {"DefaultJob", [&](RoSensor s, auto&) { return RoSensor_DefaultJob(s, job, sizeof(job)); }, Needs::Responsive,
         false, Command::GetDefaultJob, Drops::Nothing},
        {"LoadedJob", [&](RoSensor s, auto&) { return RoSensor_LoadedJob(s, job, sizeof(job), &flag); },
         Needs::Responsive, false, Command::GetLoadedJob, Drops::Nothing},
        {"SetSecurityLevel", [](RoSensor s, auto&) { return RoSensor_SetSecurityLevel(s, RO_SECURITY_NONE); },
         Needs::Responsive, false, Command::SetSecurityLevel, Drops::Info},
        {"SetFlag", [](RoSensor s, auto&) { return RoSensor_SetFlag(s, "Mode", "2"); }, Needs::Responsive, false,
         Command::SetFlag, Drops::Info},
        {"GetFlag",
         [](RoSensor s, auto&) {
             // The flag's value comes back in a kString that the caller makes and destroys, so the
             // status is kept aside until the string is gone.
             kString value = kNULL;
             kString_Construct(&value, "", kNULL);
             kStatus status = RoSensor_GetFlag(s, "Mode", value);
             kObject_Destroy(value);
             return status;
         },
         Needs::Responsive, false, Command::GetFlag, Drops::Nothing},
        {"ClearLog", [](RoSensor s, auto&) { return RoSensor_ClearLog(s); }, Needs::Readable, false, Command::ClearLog,
         Drops::Nothing},
        {"UploadFile",
         [](RoSensor s, auto& dir) { return RoSensor_UploadFile(s, (dir + "/upload.bin").c_str(), "up.bin"); },
         Needs::Normal, true, Command::WriteFile, Drops::All},
        {"DownloadFile",
         [](RoSensor s, auto& dir) { return RoSensor_DownloadFile(s, "_live.tfm", (dir + "/down.tfm").c_str()); },
         Needs::Normal, false, Command::ReadFileStreamed, Drops::Nothing},
        {"DeleteFile", [](RoSensor s, auto&) { return RoSensor_DeleteFile(s, "up.bin"); }, Needs::Normal, true,
         Command::DeleteFile, Drops::All},
    };
    // Gives the playback rows something to step and seek through. It is set before the first
    // Bring, whose invalidation makes the sensor read afresh.
    emulator.Model().Update([](SensorState& s) { s.playbackCount = 4; });

    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        BreakRequirement(row.needs);
        // Taken after the requirement was broken, so that the connecting and caching done for that
        // are not counted against the operation.
        size_t before = Control().Requests().size();
        EXPECT_EQ(row.call(sensor, local), kERROR_STATE);
        EXPECT_EQ(CommandsSince(before), std::vector<uint64_t>{}); // at most the state's information read

        // In the requirement, with a configuration change pending where the sensor takes it.
        Bring(row.needs == Needs::Running ? RunState::Running : RunState::Ready);
        // The pending change is what a flush would write. A running sensor is given none, so its
        // rows can show no flush.
        if (row.needs != Needs::Running)
            ASSERT_EQ(RoSensor_SetConfigModified(sensor), kOK);
        // These counts are taken after Bring, which reads the configuration files itself.
        size_t writes = Sent(Command::WriteFile);
        size_t configReads = Sent(Command::ReadFile);
        size_t commands = Sent(row.command);

        EXPECT_EQ(row.call(sensor, local), kOK);
        size_t flushed = row.flush ? 1 : 0;
        // An upload uses the same command as a flush. UploadFile therefore sends WriteFile twice,
        // 1 for the flush and 1 for the file, where Start sends it once and Stop not at all.
        size_t uploads = row.command == Command::WriteFile ? 1 : 0;
        // A command whose reply is read later (ClearLog) may still be on its way.
        EXPECT_TRUE(Control().WaitForRequests(row.command, commands + 1 + flushed * uploads, 1000ms));
        EXPECT_EQ(Sent(Command::WriteFile) - writes, flushed + uploads);
        // The change is still pending only if one was made and the row does not flush: true for
        // Stop, false for Start, and false for Trigger, which had none to begin with.
        EXPECT_EQ(RoSensor_ConfigModified(sensor), row.needs != Needs::Running && !row.flush);
        // The information is valid in two cases: it was never dropped, or it was dropped and read
        // back by the sync.
        EXPECT_EQ(RoSensor_InfoValid(sensor), row.drops == Drops::Nothing || row.drops == Drops::AllThenSync);
        // The refresh before an exposure auto-set drops every cache itself.
        bool refreshed = row.needs == Needs::RefreshReady;
        EXPECT_EQ(RoSensor_FileListValid(sensor),
                  !refreshed && (row.drops == Drops::Nothing || row.drops == Drops::Info));
        // After a sync the configuration is valid again at the cost of one more ReadFile. Checking
        // the count as well shows that it was really read back and not simply kept.
        if (row.drops == Drops::AllThenSync)
        {
            EXPECT_TRUE(RoSensor_ConfigValid(sensor));
            EXPECT_EQ(Sent(Command::ReadFile), configReads + 1);
        }
        kCast(RoSensor, sensor)->configModified = kFALSE; // what the row left pending is not the next row's
    }
}

TEST_F(RoSensorOperations, AnswerQueriesWithTheirDefaultsWhenTheyCannotAsk)
{
    // Each value is nonzero so that it cannot be mistaken for the default of 0. The storage sizes
    // are 255 << 20 = 267386880 free and 1 << 20 = 1048576 used.
    struct Case
    {
        const char* name;
        uint16_t command;
        std::function<k64u()> query;
        k64u value; // what the emulator holds
    } cases[] = {
        {"RecordingEnabled", Command::GetRecordingEnabled, [&] { return (k64u)RoSensor_RecordingEnabled(sensor); }, 1},
        {"InputSource", Command::GetInputSource, [&] { return (k64u)RoSensor_InputSource(sensor); }, 1},
        {"AutoStartEnabled", Command::GetAutoStartEnabled, [&] { return (k64u)RoSensor_AutoStartEnabled(sensor); }, 1},
        {"QuickEditEnabled", Command::GetQuickEditEnabled, [&] { return (k64u)RoSensor_QuickEditEnabled(sensor); }, 1},
        {"UserStorageFree", Command::GetUserStorageFree, [&] { return RoSensor_UserStorageFree(sensor); }, 255u << 20},
        {"UserStorageUsed", Command::GetUserStorageUsed, [&] { return RoSensor_UserStorageUsed(sensor); }, 1u << 20},
        {"RuntimeVariableCount", Command::RuntimeVariableCount,
         [&] { return (k64u)RoSensor_GetRuntimeVariableCount(sensor); }, 16},
    };
    emulator.Model().Update([](SensorState& s) { s.recordingEnabled = s.playbackSource = 1;
        s.autoStartEnabled = s.quickEditEnabled = 1; });
    for (const Case& c : cases)
        EXPECT_EQ(c.query(), 0u) << c.name; // not readable
    Bring(RunState::Ready);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.query(), c.value) << c.name;
        // The query has just answered with the real value, so a 0 now shows two things: the error
        // is turned into the default, and the earlier answer was not cached.
        Control().InjectFault(c.command, Fault::Failing(-998));
        EXPECT_EQ(c.query(), 0u) << c.name;
    }
}

TEST_F(RoSensorOperations, StopASensorWhoseInformationWasNotReadYet)
{
    // Opens the connection without reading the information, so the run state is still unknown when
    // the stop is asked for.
    ASSERT_EQ(RoSensor_StartConnection(sensor), kOK);
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_CONNECTED_UNKNOWN);
    // An unknown run state must not hold the stop back: it needs a responsive sensor, not a known
    // one, and the command goes out once.
    EXPECT_EQ(RoSensor_Stop(sensor), kOK);
    EXPECT_EQ(Sent(Command::BeginStop), 1u);
}

TEST_F(RoSensorOperations, StopARunningSensorOnlyToReplaceItsLiveJob)
{
    struct Case
    {
        const char* destination;
        bool stops;
    } cases[] = {{"_live.job", true}, {"Other.job", false}};
    for (const Case& c : cases)
    {
        // Brought to running in each round, because the copy onto the live job in the first one
        // stops the sensor.
        Bring(RunState::Running);
        size_t stops = Sent(Command::BeginStop);
        size_t configReads = Sent(Command::ReadFile);

        EXPECT_EQ(RoSensor_CopyFile(sensor, "Default.job", c.destination), kOK) << c.destination;
        // Replacing _live.job takes one stop and leaves the sensor ready, not started again.
        // Copying to Other.job sends no stop and the sensor runs on.
        EXPECT_EQ(Sent(Command::BeginStop) - stops, c.stops ? 1u : 0u) << c.destination;
        EXPECT_EQ(RoSensor_State(sensor), c.stops ? RO_STATE_READY : RO_STATE_RUNNING) << c.destination;
        EXPECT_TRUE(RoSensor_ConfigValid(sensor));
        EXPECT_EQ(Sent(Command::ReadFile), configReads + 1) << c.destination; // the configuration read back
        EXPECT_TRUE(emulator.Model().Files().Contains(c.destination));
    }
}

TEST_F(RoSensorOperations, CheckVoltageAndCableLengthBeforeSending)
{
    // At 24 V the length may be 0 to 25 m, both included, so 25.001 is refused. At 48 V that limit
    // does not apply, but 5e6 m would be 5000000000 mm, more than the 4294967295 a 32-bit field
    // holds. NaN compares false with everything, so a check must accept what lies in range rather
    // than refuse what lies outside.
    struct Case
    {
        RoVoltageSetting voltage;
        k64f metres;
        kStatus expected;
        uint32_t sentMillimetres;
    } cases[] = {
        {RO_VOLTAGE_24, 25.0, kOK, 25000},
        {RO_VOLTAGE_24, 0.0, kOK, 0},
        {RO_VOLTAGE_24, 25.001, kERROR_PARAMETER, 0},
        {RO_VOLTAGE_24, -0.1, kERROR_PARAMETER, 0},
        {RO_VOLTAGE_24, NAN, kERROR_PARAMETER, 0},
        {RO_VOLTAGE_48, 30.0, kOK, 30000},
        {RO_VOLTAGE_48, 1234.5678, kOK, 1234567},
        {RO_VOLTAGE_48, -1.0, kERROR_PARAMETER, 0},
        {RO_VOLTAGE_48, NAN, kERROR_PARAMETER, 0},
        {RO_VOLTAGE_48, 5e6, kERROR_PARAMETER, 0},
        {(RoVoltageSetting)2, 10.0, kERROR_PARAMETER, 0},
    };
    RoVoltageSetting voltage = RO_VOLTAGE_48;
    k64f metres = 0;
    // Without a connection this query gives kERROR_COMMAND, not the kERROR_STATE of the operations
    // in the table above.
    EXPECT_EQ(RoSensor_GetVoltage(sensor, &voltage, &metres), kERROR_COMMAND); // disconnected

    Bring(RunState::Ready);
    for (const Case& c : cases)
    {
        size_t sent = Sent(Command::SetVoltage);
        EXPECT_EQ(RoSensor_SetVoltage(sensor, c.voltage, c.metres), c.expected) << c.metres;
        // A refused setting must not reach the sensor at all, so the command count has to stay as
        // it was.
        EXPECT_EQ(Sent(Command::SetVoltage) - sent, c.expected == kOK ? 1u : 0u) << c.metres;
        if (c.expected != kOK)
            continue;
        EXPECT_EQ(emulator.Model().Snapshot().cableLength, c.sentMillimetres);
        ASSERT_EQ(RoSensor_GetVoltage(sensor, &voltage, &metres), kOK);
        EXPECT_EQ(voltage, c.voltage);
        // What comes back is the length as sent, so 1234.5678 m reads back as 1234.567.
        EXPECT_EQ(metres, c.sentMillimetres / 1000.0);
    }
    // The length is optional: a caller that wants only the voltage may pass null for it.
    EXPECT_EQ(RoSensor_GetVoltage(sensor, &voltage, kNULL), kOK);
}

TEST_F(RoSensorOperations, RefuseNullRuntimeVariableArrays)
{
    Bring(RunState::Ready);
    k32s values[3] = {7, 8, 9};
    EXPECT_EQ(RoSensor_SetRuntimeVariables(sensor, 0, 3, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoSensor_GetRuntimeVariables(sensor, 0, 3, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoSensor_GetRuntimeVariableAt(sensor, 0, kNULL), kERROR_PARAMETER);
    // The null arrays are refused before anything is sent; neither command has reached the
    // emulator so far.
    EXPECT_EQ(Sent(Command::SetRuntimeVariables) + Sent(Command::GetRuntimeVariables), 0u);

    // Writes 7, 8 and 9 to the indexes 2, 3 and 4, so index 3 read alone must give 8. Starting at
    // 2 rather than 0 shows that the start index is respected.
    ASSERT_EQ(RoSensor_SetRuntimeVariables(sensor, 2, 3, values), kOK);
    k32s value = 0;
    ASSERT_EQ(RoSensor_GetRuntimeVariableAt(sensor, 3, &value), kOK);
    EXPECT_EQ(value, 8);
}
TEST_F(RoSensorOperations, FindFilesWhicheverListingWasCachedBefore)
{
    // The error comes back through the kBool result as a nonzero code, so it has to be compared
    // with kERROR_STATE and not merely tested for truth.
    EXPECT_EQ(RoSensor_FileExists(sensor, "_live.cfg"), (kBool)kERROR_STATE); // not readable
    Bring(RunState::Ready);
    ASSERT_EQ(RoSensor_PartMatchModelCount(sensor), 1u); // caches the part-model listing

    // The listing cached last holds part models only. If it were searched here, the configuration
    // file would seem to be missing.
    EXPECT_TRUE(RoSensor_FileExists(sensor, "_live.cfg"));
    EXPECT_FALSE(RoSensor_FileExists(sensor, "Missing.cfg"));
    // Forces the models to be listed again while the full listing from FileExists is the cached
    // one. Built from that, the models would include a "_live" made from the live files.
    ASSERT_EQ(RoSensor_InvalidatePartModels(sensor), kOK);
    EXPECT_EQ(RoSensor_PartMatchModelCount(sensor), 1u); // and the full listing makes no model "_live"
    EXPECT_EQ(RoSensor_PartMatchModel(sensor, "_live"), kNULL);
}
} // namespace
