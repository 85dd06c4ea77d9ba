// The sensor service against emulated sensors on loopback: what a connect asks of the sensor and in which
// order, the sources it selects, the layout and model it reads, the live job it keeps, and the device commands.
#include "SensorServiceFixture.h"

using namespace SensorServiceTest;

namespace
{
// Where returns positions in one request log, so two results taken from the same vector can be
// compared: the smaller index arrived first.
class SensorServiceConnect : public SensorServiceFixture
{
protected:
    // Indexes of the control requests in arrival order that match.
    static std::vector<size_t> Where(const std::vector<CapturedRequest>& requests, uint64_t id,
                                     const std::string& file = "")
    {
        std::vector<size_t> found;
        // An empty file name matches on the id alone. FileOf is called last and just when a file
        // is named, because it reads the first 64 argument bytes unconditionally and other
        // commands need not carry that many.
        for (size_t i = 0; i < requests.size(); ++i)
            if (requests[i].id == id && (file.empty() || FileOf(requests[i]) == file))
                found.push_back(i);
        return found;
    }
};

TEST_F(SensorServiceConnect, SelectsEveryOfferedSourceThenOpensTheDataAndKeepsTheJob)
{
    EmulatedSensor& emulator = Sensor("archive-road.cfg");
    // With the reply to the configuration write held back, the connect stands still at a known
    // point. The check that the data stream is unopened then tests the order of steps rather than
    // a lucky moment.
    emulator.Control().HoldReplies(Command::WriteFile);
    ASSERT_EQ(Connect(emulator.Ports()), kOK);
    // Without this wait the data count could be zero merely because the connect had not come this
    // far.
    ASSERT_TRUE(emulator.Control().WaitForRequests(Command::WriteFile, 1, 60s));
    EXPECT_EQ(emulator.Data().Accepted(), 0u) << "the data stream waits for the configuration";
    // The reply has to be released before Settled, which would otherwise poll while the connect
    // still waits for it.
    emulator.Control().ReleaseReplies(Command::WriteFile);
    ASSERT_TRUE(Settled());

    // One copy of the log serves the four searches below, so their indexes refer to the same
    // sequence.
    std::vector<CapturedRequest> requests = emulator.Control().Requests();
    std::vector<size_t> configReads = Where(requests, Command::ReadFile, "_live.cfg");
    std::vector<size_t> configWrites = Where(requests, Command::WriteFile, "_live.cfg");
    std::vector<size_t> jobQueries = Where(requests, Command::GetLoadedJob);
    std::vector<size_t> jobReads = Where(requests, Command::ReadFile, "_live.job");
    // These are fatal checks because front() and [0] below are undefined on an empty vector. The
    // configuration may be read more than once, so just its first read is placed in the order; the
    // other three requests must occur exactly once.
    ASSERT_FALSE(configReads.empty());
    ASSERT_EQ(configWrites.size(), 1u);
    ASSERT_EQ(jobQueries.size(), 1u);
    ASSERT_EQ(jobReads.size(), 1u);
    EXPECT_LT(configReads.front(), configWrites[0]);
    EXPECT_LT(configWrites[0], jobQueries[0]);
    EXPECT_LT(jobQueries[0], jobReads[0]);
    EXPECT_GE(emulator.Data().Accepted(), 1u);

    // The texts are compared exactly, the order of the ids included. An empty text for the
    // measurements still requires the element to exist, since StoredText gives "<missing>" for an
    // absent one.
    const std::pair<const char*, const char*> selected[] = {{"Output/Ethernet/Surfaces", "0,1"},
                                                            {"Output/Ethernet/Profiles", "0,1"},
                                                            {"Output/Ethernet/SurfaceIntensities", "0,1"},
                                                            {"Output/Ethernet/ProfileIntensities", "1"},
                                                            {"Output/Ethernet/Measurements", ""}};
    for (auto [path, ids] : selected)
        EXPECT_EQ(StoredText(emulator, path), ids) << path;
    // The service writes the configuration file back, so an element it does not know has to
    // survive that write.
    EXPECT_NE(StoredText(emulator, "ArchiveNote"), "<missing>") << "the fixture's unknown element";

    // The start values differ from the expected ones, so an output that the call left unwritten
    // would fail the checks.
    kBool connected = kFALSE;
    k32u id = 0;
    k32s state = 0;
    ASSERT_EQ(SensorService_ConnectInfo(service, &connected, &id, &state), kOK);
    EXPECT_TRUE(connected);
    EXPECT_EQ(id, mainId);
    EXPECT_EQ(state, RO_STATE_READY);
    // The lambda returns the record by value, so the fields are checked on a copy after the bridge
    // lock has been released.
    const RoBridgeSensorCommandRead told = BridgeLocked([](const RoBridge& b) { return b.readSensorCommand; });
    EXPECT_EQ(told.sensorSerial, mainId);
    EXPECT_EQ(told.sensorState, (k32u)RO_STATE_READY);
    EXPECT_STREQ(told.currentConfigName, "Default.job");
    EXPECT_EQ(BridgeLocked([](const RoBridge& b) { return b.dashboard.sensorServiceState; }),
              BRIDGE_DEVICE_STATE_CONNECTED);

    RoBridgeSensorSnapshotRef snapshot = SensorService_SensorSnapshot(service);
    EXPECT_EQ(snapshot->liveJob, SensorEmulator::LiveJobBytes());
    EXPECT_EQ(snapshot->sensorId, mainId);
    EXPECT_STRNE(snapshot->sensorModel, "");
    EXPECT_TRUE(bridgeLog.Contains("Job file retrieved successfully"));

    // Everything offered is selected: enabling the outputs again writes nothing.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(SensorService_EnableOutputs(service), kOK);
    // The one write counted here is the connect's own, checked above; a write by either of the two
    // calls would make it two or three.
    EXPECT_EQ(emulator.Control().Requests(Command::WriteFile).size(), 1u);
}

// An id already selected is never added again, whatever refresh or reconnect follows; the selection would
// otherwise grow on every update until the sensor's configuration can no longer be written.
TEST_F(SensorServiceConnect, NeverRepeatsAnIdAlreadySelected)
{
    // The full-feature configuration offers profiles 0, 1, 2 with 0 and 2 selected, surfaces 0, 1 with 1,
    // profile intensities 0, 1, 2 with 1 and surface intensities 0, 1 with both.
    EmulatedSensor& emulator = Sensor();
    // Each list is the finished selection: where profiles 0 and 2 were selected out of 0, 1 and 2,
    // just 1 is to be added. The measurement id 4000000000 exceeds the signed 32-bit range but
    // fits the unsigned one, so it also shows that large ids survive the rewrite.
    const std::pair<const char*, std::vector<std::string>> expected[] = {
        {"Output/Ethernet/Surfaces", {"0", "1"}},
        {"Output/Ethernet/Profiles", {"0", "1", "2"}},
        {"Output/Ethernet/SurfaceIntensities", {"0", "1"}},
        {"Output/Ethernet/ProfileIntensities", {"0", "1", "2"}},
        {"Output/Ethernet/Measurements", {"2", "4000000000"}}};
    // Sorting makes the check independent of where a new id is inserted but keeps duplicates: a
    // stored "0,2,1,1" becomes 0, 1, 1, 2 and differs from 0, 1, 2. The ids are sorted as text, so
    // the expected lists must be in text order too.
    auto expectEachOnce = [&](const char* after) {
        for (const auto& [path, ids] : expected)
        {
            std::vector<std::string> stored = Ids(StoredText(emulator, path));
            std::sort(stored.begin(), stored.end());
            EXPECT_EQ(stored, ids) << path << " after " << after;
        }
    };

    ConnectAndSettle(emulator);
    // The assertions inside ConnectAndSettle return from that helper alone, so the test needs one
    // of its own to stop after a failed connect.
    ASSERT_TRUE(Connected());
    expectEachOnce("the connect");
    // From here on the selection is already complete, so a correct pass changes nothing. Both ways
    // of adding ids are repeated, the update on the live connection and the reconnect, and the
    // check follows each to tell which one added an id.
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_EQ(SensorService_EnableOutputs(service), kOK);
        EXPECT_EQ(SensorService_GetLayout(service), kOK);
        expectEachOnce("an update");
        ConnectAndSettle(emulator);
        ASSERT_TRUE(Connected());
        expectEachOnce("a reconnect");
    }
}

// The layout fields from the main device's and the buddy's grid rows, and whether the grid is used.
struct LayoutCase
{
    // Also becomes the test's name suffix, which googletest requires to be unique within the suite
    // and made of letters and digits.
    const char* name;
    // When false, both rows are still written into the document, but the sensor reports no second
    // device for the buddy's row.
    bool buddy;
    const char* mainRow;
    const char* buddyRow;
    const char* gridUsed;
    // In the cases below topRow equals the number of devices in row 0, and top and bot hold 0 for
    // the main device, 1 for the buddy and -1 for none. Without a buddy both are -1, even though
    // the main device has a row. The orientation is -1 where the grid is used and the main row is
    // 1, and 1 where both are 0.
    k32s topRow, top, bot, orientation;
};

// googletest finds this overload through the type's namespace and prints the case name in failures
// instead of the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class SensorServiceLayout : public SensorServiceFixture, public testing::WithParamInterface<LayoutCase>
{
};

TEST_P(SensorServiceLayout, ComesFromTheGridRowsOfTheDevices)
{
    const LayoutCase& c = GetParam();
    std::string document = CorpusText("full-feature.cfg");
    // Replaces the first match alone. A text that is not found fails the test, but the fatal
    // assertion returns just from the lambda, so the code after the call still runs.
    auto edit = [&](const std::string& from, const std::string& to) {
        size_t at = document.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        document.replace(at, from.size(), to);
    };
    // The search text spans a line break and twelve spaces, so it depends on the document's exact
    // indentation. It starts at the Grid element to tie the row to the grid; the shorter text of
    // the next edit takes its first occurrence in the document.
    edit("<Grid used=\"1\">\n            <Row value=\"0\">1</Row>",
         std::string("<Grid used=\"") + c.gridUsed + "\">\n            <Row value=\"0\">" + c.mainRow + "</Row>");
    edit("<Row value=\"1\">0</Row>", std::string("<Row value=\"1\">") + c.buddyRow + "</Row>");
    EmulatedSensor& emulator = Sensor(nullptr, [&](SensorState& s) {
        if (c.buddy)
        {
            // The buddy is entered twice under the same id, as a buddy and as a remote sensor with
            // its part number.
            s.buddies.push_back({7002, 1, std::chrono::steady_clock::now()});
            s.remotes.push_back(SensorEmulator::RemoteSensor{.id = 7002, .partNumber = "ST2340-1A"});
        }
    });
    // Sensor takes the name of a document and not its text, so the edited one is stored
    // separately. This has to come before the connect, which reads the layout from it.
    StoreConfig(emulator, document);

    ConnectAndSettle(emulator);
    ASSERT_TRUE(Connected());
    RoBridgeSensorSnapshotRef snapshot = SensorService_SensorSnapshot(service);
    // The list holds buddies alone; the main device's 7001 is not in it.
    EXPECT_EQ(snapshot->sensorIds, c.buddy ? std::vector<k32u>{7002} : std::vector<k32u>{});
    EXPECT_EQ(snapshot->sensorsTopRow, c.topRow);
    EXPECT_EQ(snapshot->sensorTop, c.top);
    EXPECT_EQ(snapshot->sensorBot, c.bot);
    // The orientation is read from the service record under the service lock, unlike the fields
    // above, which come from the snapshot.
    EXPECT_EQ(Locked([](SensorService& s) { return s.sensorOrientation; }), c.orientation);
}

// Worked through for MainBelowBuddyInGrid: the main device is in row 1 and the buddy in row 0, so
// one device is in the top row, the top is the buddy (1) and the bottom the main device (0).
INSTANTIATE_TEST_SUITE_P(
    Cases, SensorServiceLayout,
    testing::Values(LayoutCase{"NoBuddies", false, "1", "0", "1", 0, -1, -1, -1},
                    LayoutCase{"MainBelowBuddyInGrid", true, "1", "0", "1", 1, 1, 0, -1},
                    LayoutCase{"MainAboveBuddyNoGrid", true, "0", "1", "0", 1, 0, 1, 1},
                    LayoutCase{"BothInRowZero", true, "0", "0", "0", 2, 0, -1, 1}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(SensorServiceConnect, LayoutRefreshTakesABuddyAddedLater)
{
    EmulatedSensor& emulator = Sensor();
    ConnectAndSettle(emulator);
    ASSERT_TRUE(Connected());
    // Shows the state before the change, so the id found later must come from the refresh and not
    // from the connect.
    EXPECT_TRUE(SensorService_SensorSnapshot(service)->sensorIds.empty());

    emulator.Model().Update([](SensorState& s) {
        s.buddies.push_back({7002, 1, std::chrono::steady_clock::now()});
        s.remotes.push_back(SensorEmulator::RemoteSensor{.id = 7002, .partNumber = "ST2340-1A"});
    });
    EXPECT_EQ(SensorService_GetLayout(service), kOK);
    // The snapshot is fetched anew after the refresh, because a refresh replaces it.
    RoBridgeSensorSnapshotRef snapshot = SensorService_SensorSnapshot(service);
    EXPECT_EQ(snapshot->sensorIds, std::vector<k32u>{7002});
    EXPECT_EQ(snapshot->sensorsTopRow, 1); // the full-feature document: main in row 1, buddy in row 0
    EXPECT_EQ(snapshot->sensorTop, 1);
    EXPECT_EQ(snapshot->sensorBot, 0);
    std::vector<std::string> lines = platformLog.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GetLayout: Refill2: 1, count: 1"), lines.end());
}

// The model look-up: by address through discovery, by id when discovery reports another address, and from
// the connected sensor when discovery does not answer; each with its platform-log line.
enum class Discovery
{
    // The values 0, 1 and 2 index the names in DiscoveryName and the expected log lines in the
    // test, so a new order or a new value has to be carried into both arrays.
    Answers,
    ReportsAnotherAddress,
    Silent
};

std::string DiscoveryName(Discovery discovery)
{
    static const char* const names[] = {"Answers", "ReportsAnotherAddress", "Silent"};
    return names[(int)discovery];
}

void PrintTo(Discovery discovery, std::ostream* os)
{
    *os << DiscoveryName(discovery);
}

class SensorServiceModel : public SensorServiceFixture, public testing::WithParamInterface<Discovery>
{
};

TEST_P(SensorServiceModel, IsLookedUpOnceAndLogged)
{
    Discovery discovery = GetParam();
    // This display name is what the service is expected to report as the model when discovery
    // answers.
    EmulatedSensor& emulator = Sensor(nullptr, [&](SensorState& s) { s.displayName = "Sentrel 2340 Wide"; });
    if (discovery == Discovery::ReportsAnotherAddress)
        emulator.Model().Update([](SensorState& s) { s.network.address = {192, 0, 2, 10}; }); // never used
    // Silent, the responder still holds its address: stopped, it would free the address for another test
    // program's responder, which would then answer the look-up in its place.
    if (discovery == Discovery::Silent)
        for (uint64_t request : {SensorEmulator::Discovery::Request::GetAddress,
                                 SensorEmulator::Discovery::Request::GetExtendedInfo})
            responder->InjectFault(request, SensorEmulator::Fault::Make(SensorEmulator::FaultKind::NoReply, -1));

    ConnectAndSettle(emulator);
    ASSERT_TRUE(Connected());
    // The added sensor knows no model of its own: without discovery the model stays empty.
    const char* model = discovery == Discovery::Silent ? "" : "Sentrel 2340 Wide";
    EXPECT_STREQ(SensorService_SensorSnapshot(service)->sensorModel, model);

    // The lines are copied before the second connect, so the checks on them concern the first
    // look-up alone.
    std::vector<std::string> lines = platformLog.Lines();
    auto logged = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(logged("FindSensorByIpAddress: " + address));
    const std::string expected[] = {"FindSensorByIpAddress: sensor found: " + address + " Model: Sentrel 2340 Wide",
                                    "FindSensorById: sensor found: 7001 Model: Sentrel 2340 Wide",
                                    "FindSensor: sensor not found: 7001-" + address};
    // Exactly one of the three outcomes may be logged. For ReportsAnotherAddress, value 1, the
    // line by id must be there and the lines at 0 and 2 must be absent.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(logged(expected[i]), i == (size_t)discovery) << expected[i];

    // Taken once: a reconnect looks again only while the model is empty.
    ConnectAndSettle(emulator);
    // The log still holds the first connect, so the count covers both. The start of a look-up and
    // its success share a prefix; leaving out lines with "found" counts starts alone, giving 1
    // when the model was found and 2 when it stayed empty.
    size_t lookups = 0;
    for (const std::string& line : platformLog.Lines())
        lookups += line.rfind("FindSensorByIpAddress: ", 0) == 0 && line.find("found") == std::string::npos;
    EXPECT_EQ(lookups, discovery == Discovery::Silent ? 2u : 1u);
    if (discovery == Discovery::Silent)
    {
        // Requests that arrived with no reply sent show that the model is empty because discovery
        // was silent, not because the responder was out of reach.
        EXPECT_FALSE(responder->Requests().empty()) << "the look-up went to the test's own responder";
        EXPECT_EQ(responder->RepliesSent(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Branches, SensorServiceModel,
                         testing::Values(Discovery::Answers, Discovery::ReportsAnotherAddress, Discovery::Silent),
                         [](const testing::TestParamInfo<Discovery>& info) { return DiscoveryName(info.param); });

class SensorServiceJob : public SensorServiceFixture
{
};

TEST_F(SensorServiceJob, AFailedRefreshKeepsTheJobAndAFailedConnectLeavesNone)
{
    EmulatedSensor& emulator = Sensor();
    ConnectAndSettle(emulator);
    ASSERT_EQ(SensorService_SensorSnapshot(service)->liveJob, SensorEmulator::LiveJobBytes());

    // The content differs from the emulator's default job, so equality below proves that the
    // refresh fetched the new file.
    SensorEmulator::Bytes other(4096, 0x5A);
    emulator.Model().Files().Put("_live.job", other);
    EXPECT_EQ(SensorService_ReadSensorJob(service), kOK);
    EXPECT_EQ(SensorService_SensorSnapshot(service)->liveJob, other);

    // From here to the end the file is missing, so the refresh and the reconnect meet the same
    // failure but must treat the old job differently.
    emulator.Model().Files().Remove("_live.job");
    EXPECT_EQ(SensorService_ReadSensorJob(service), kERROR);
    EXPECT_EQ(SensorService_SensorSnapshot(service)->liveJob, other) << "a refresh keeps the previous job";
    EXPECT_TRUE(bridgeLog.Contains("RoSensor_ReadFile failed:0"));

    ConnectAndSettle(emulator);
    ASSERT_TRUE(Connected()) << "a failed download does not undo the connection";
    EXPECT_TRUE(SensorService_SensorSnapshot(service)->liveJob.empty()) << "a connect leaves no job";
    // The size in the service record has to agree with the emptied snapshot, so it is checked as
    // well, under the service lock.
    EXPECT_EQ(Locked([](SensorService& s) { return s.liveJobSize; }), 0u);
}

TEST_F(SensorServiceJob, ASensorNeitherReadyNorRunningKeepsThePreviousJob)
{
    EmulatedSensor& emulator = Sensor();
    ConnectAndSettle(emulator);
    ASSERT_EQ(SensorService_SensorSnapshot(service)->liveJob, SensorEmulator::LiveJobBytes());

    emulator.Model().Update([](SensorState& s) { s.runState = SensorEmulator::RunState::Incomplete; });
    // The file is changed too, so a download made in spite of the state would show up as a
    // different job.
    emulator.Model().Files().Put("_live.job", SensorEmulator::Bytes(16, 1));
    EXPECT_EQ(SensorService_GetLayout(service), kOK); // reads the sensor's state anew
    // The refusal has its own status, distinct from the kERROR that a failed download returns.
    EXPECT_EQ(SensorService_ReadSensorJob(service), kERROR_STATE);
    EXPECT_EQ(SensorService_SensorSnapshot(service)->liveJob, SensorEmulator::LiveJobBytes());
}

TEST_F(SensorServiceJob, NotConnectedTheSynchronousOperationsDoNothing)
{
    // The three functions share one signature, which lets the loop deduce a single pointer type.
    // Without a connection, and even for a null service, they report success rather than an error.
    for (auto operation : {SensorService_ReadSensorJob, SensorService_GetLayout, SensorService_EnableOutputs})
    {
        EXPECT_EQ(operation(service), kOK);
        EXPECT_EQ(operation(nullptr), kOK);
    }
    EXPECT_TRUE(SensorService_SensorSnapshot(service)->liveJob.empty());
}

class SensorServiceDevice : public SensorServiceFixture
{
};

TEST_F(SensorServiceDevice, CommandsWhileNotConnectedPostNotReady)
{
    // SwitchJob is called apart because it also takes a job name; with these six it makes the
    // seven statuses expected below.
    kStatus (*const commands[])(SensorService*) = {SensorService_Start,         SensorService_Stop,
                                                   SensorService_StationaryAlign, SensorService_MovingAlign,
                                                   SensorService_ClearAlign,    SensorService_SoftwareTrigger};
    // The call itself succeeds even without a sensor: the refusal arrives later as a status in the
    // bridge's command queue.
    for (auto command : commands)
        ASSERT_EQ(command(service), kOK);
    ASSERT_EQ(SensorService_SwitchJob(service, "Other.job"), kOK);

    EXPECT_EQ(PostedStatuses(7), std::vector<kStatus>(7, kERROR_STATE));
}

TEST_F(SensorServiceDevice, BothAlignmentsAlignAndAJobSwitchLoadsTheJob)
{
    EmulatedSensor& emulator = Sensor();
    // The job has to be on the sensor before the switch, which can load just a file that exists
    // there.
    emulator.Model().Files().Put("Other.job", SensorEmulator::Bytes(32, 7));
    ConnectAndSettle(emulator);
    ASSERT_TRUE(Connected());

    ASSERT_EQ(SensorService_StationaryAlign(service), kOK);
    ASSERT_EQ(SensorService_MovingAlign(service), kOK);
    ASSERT_EQ(SensorService_SwitchJob(service, "Other.job"), kOK);
    // Waiting for the three statuses comes first, because the calls above return before their work
    // is known to be done; the requests and the loaded job are inspected after that.
    EXPECT_EQ(PostedStatuses(3), std::vector<kStatus>(3, kOK));
    // Both alignments send the same request, so the count shows that two were made, and the log
    // lines below tell them apart.
    EXPECT_EQ(emulator.Control().Requests(Command::BeginAlignment).size(), 2u);
    EXPECT_EQ(emulator.Model().Snapshot().loadedJob, "Other.job");
    EXPECT_TRUE(bridgeLog.Contains("Sensor service received stationary command"));
    EXPECT_TRUE(bridgeLog.Contains("Sensor service received moving command"));
    EXPECT_TRUE(bridgeLog.Contains("Sensor service received load job command, job Other.job"));
}

TEST_F(SensorServiceDevice, AnAddressOf64CharactersOrMoreIsCut)
{
    // Of the 80 characters 63 are kept, which with the terminating null fill 64.
    std::string longAddress(80, '1');
    ASSERT_EQ(SensorService_Connect(service, longAddress.c_str(), 1, 1, 1, 1, CountFrame, &frames), kOK);
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Connected());
    // The line end is part of the expected text, because the 63 characters alone would also match
    // the beginning of an uncut address.
    EXPECT_TRUE(bridgeLog.Contains("Sensor service received connect command, " + longAddress.substr(0, 63) + "\r\n"));
    EXPECT_TRUE(bridgeLog.Contains("RoSystem_FindSensor failed:"));
}
} // namespace
