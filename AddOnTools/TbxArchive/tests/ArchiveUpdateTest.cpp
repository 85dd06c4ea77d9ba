// Configuration updates as the bridge sees them: the tool's instances drive the plug-in's own bridge, whose
// upload service logs in to a scripted FTP server on loopback each time a posted configuration names a
// new login, and whose sensor service connects to an emulated sensor. The drop window runs on the
// platform's manual clock: it runs while the bridge first connects the sensor (discovery waits on it), then
// moves only when a test advances it, so the bridge's once-a-second work never runs and every login the
// server sees comes from a posted configuration.
#include "ArchiveSensorPeer.h"
#include "ArchiveSession.h"

#include <RoPeers/FtpPeers.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <regex>
#include <thread>

using namespace ArchiveTest;

namespace
{
const k64u second = 1000000;

class ArchiveUpdate : public ArchivePlugin
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(BasisTest_UseManualClock(1000 * second), kOK);
        EnterNetworkOfOwn();
        ASSERT_NO_THROW(peer = std::make_unique<ArchiveSensorPeer>());
        ASSERT_TRUE(server.Start());
        ArchivePlugin::SetUp();
        clock.Run();
    }

    // The server settings of a configuration, as stored parameters, with uploads still off.
    ConfigRecord Stored(const std::string& user) const
    {
        ConfigRecord stored;
        stored.params = {{"toolVersion", "", TBX_PARAM_KIND_INT, "1", true, {}},
                         {"ftpServerIp", "", TBX_PARAM_KIND_STRING, "127.0.0.1", true, {}},
                         {"ftpServerPort", "", TBX_PARAM_KIND_INT, std::to_string(server.port), true, {}},
                         {"ftpConnectionType", "", TBX_PARAM_KIND_INT, "0", true, {}},
                         {"ftpCredentials", "", TBX_PARAM_KIND_BOOL, "1", true, {}},
                         {"ftpServerUsername", "", TBX_PARAM_KIND_STRING, user, true, {}},
                         {"ftpServerPasswordShown", "", TBX_PARAM_KIND_STRING, server.password, true, {}}};
        return stored;
    }

    // Opens an instance; the first one creates the bridge, and the clock runs until its sensor is connected.
    std::unique_ptr<ToolSession> OpenStored(const ConfigRecord& stored)
    {
        std::unique_ptr<ToolSession> session;
        std::string error;
        EXPECT_EQ(ToolSession::OpenStored(*plugin, Sensor(), stored, session, error), kOK) << error;
        if (!sensorConnected)
        {
            sensorConnected = ArchiveSensorPeer::WaitForConnect(peer->Main());
            EXPECT_TRUE(sensorConnected) << "the bridge did not connect the sensor";
            clock.Hold();
        }
        return session;
    }

    // Moves the clock on, then changes the parameter (which runs an update).
    void Update(ToolSession& session, k64u advance, const std::string& name, const std::string& value)
    {
        ASSERT_EQ(BasisTest_AdvanceClock(advance), kOK);
        Set(session, name, value);
    }

    // Every "USER" and "PASS" argument the server received, in order.
    std::vector<std::string> Received(const std::string& word) const
    {
        std::vector<std::string> found;
        const std::string log = server.process.Log();
        const std::regex line("received b'" + word + " ([^\\\\']*)");
        for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
        return found;
    }

    // Waits (real time) until the server has received the command word with the value.
    bool WaitForReceived(const std::string& word, const std::string& value) const
    {
        for (int i = 0; i < 500; ++i)
        {
            std::vector<std::string> values = Received(word);
            if (std::find(values.begin(), values.end(), value) != values.end())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Waits (real time) until the server has seen a login of the user.
    bool WaitForLogin(const std::string& user) const { return WaitForReceived("USER", user); }

    // A last posted update: once its login arrives, everything posted before it has been applied.
    std::vector<std::string> LoginsAfterSentinel(ToolSession& session)
    {
        Update(session, 2 * second, "ftpServerUsername", "sentinel");
        EXPECT_TRUE(WaitForLogin("sentinel"));
        return Received("USER");
    }

    std::unique_ptr<ArchiveSensorPeer> peer;
    RoPeers::ScriptedFtpServer server;
    RunningClock clock;
    bool sensorConnected = false;
};
} // namespace

// Each step moves the clock and may change the login's user name; whatever is posted logs in with the user
// name it carries. An update within the window is held, and the window moves with every update; a held
// update is posted when the window that held it ends, one second after the update (or posting) before it,
// with no start, frame or stop: the newest configuration then. The first posted update is the one that
// switches uploads on.
TEST_F(ArchiveUpdate, UpdatesWithinTheDropWindowAreHeldUntilItEnds)
{
    struct Step
    {
        k64u advance;
        std::string user;   // "": the clock alone moves
        std::string posted; // the login this step brings at once, or "": none
    };
    const std::vector<Step> steps = {
        {second / 2, "half", ""},       // 0.5 s after the posted one
        {second * 4 / 10, "one", ""},   // 0.4 s after the held one: its window ends 1 s after "half"
        {second * 3 / 10, "moved", ""}, // 1.2 s after the posted one, 0.3 s after "one": the window moves
        {second * 7 / 10 - 1, "", ""},  // the last microsecond of the window that held "moved"
        {1, "", "moved"},               // one second after "one": posted without a frame
        {second, "just-past", "just-past"}, // 1,000,000 us after that posting
        {3 * second / 2, "later", "later"},
        {second - 1, "within", ""},     // 999,999 us: the window's last microsecond
        {1, "", "within"},
    };

    std::unique_ptr<ToolSession> session = OpenStored(Stored("stored"));
    ASSERT_TRUE(session);
    Set(*session, "ftpEnable", "1"); // the second update of the process, posted at once
    ASSERT_TRUE(WaitForLogin("stored"));

    std::vector<std::string> expected = {"stored"};
    for (const Step& step : steps)
    {
        SCOPED_TRACE("advance " + std::to_string(step.advance) + ", user " + step.user);
        ASSERT_EQ(BasisTest_AdvanceClock(step.advance), kOK);
        if (!step.user.empty())
            Set(*session, "ftpServerUsername", step.user);
        if (step.posted.empty())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(Received("USER"), expected) << server.process.Log();
            continue;
        }
        expected.push_back(step.posted);
        ASSERT_TRUE(WaitForLogin(step.posted)) << server.process.Log();
        EXPECT_EQ(Received("USER"), expected) << server.process.Log();
    }
    expected.push_back("sentinel");
    EXPECT_EQ(LoginsAfterSentinel(*session), expected);
}

// A held update is not lost: the first start, frame or stop after the window posts the newest
// configuration, once, unless the timer at the window's end came first; those within the window post
// nothing.
enum class Operation
{
    Start,
    Frame,
    Stop
};

class ArchiveDroppedUpdate : public ArchiveUpdate, public ::testing::WithParamInterface<Operation>
{
protected:
    void Run(ToolSession& session, Operation operation)
    {
        FrameRecord record;
        switch (operation)
        {
        case Operation::Start:
            ASSERT_EQ(session.Start(), kOK);
            break;
        case Operation::Frame:
            ASSERT_EQ(session.Process(SurfaceFrame(), record), kOK);
            break;
        case Operation::Stop:
            ASSERT_EQ(session.Stop(), kOK);
            break;
        }
    }
};

TEST_P(ArchiveDroppedUpdate, IsPostedAfterTheWindow)
{
    const Operation operation = GetParam();
    std::unique_ptr<ToolSession> session = OpenStored(Stored("stored"));
    ASSERT_TRUE(session);
    Set(*session, "ftpEnable", "1");
    ASSERT_TRUE(WaitForLogin("stored"));

    // Within the window: a start, a frame and, before a start, a stop.
    Update(*session, second / 2, "ftpServerUsername", "dropped");
    ASSERT_NO_FATAL_FAILURE(Run(*session, Operation::Start));
    ASSERT_NO_FATAL_FAILURE(Run(*session, Operation::Frame));
    if (operation == Operation::Start)
    {
        ASSERT_NO_FATAL_FAILURE(Run(*session, Operation::Stop));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Received("USER"), std::vector<std::string>{"stored"}) << server.process.Log();

    ASSERT_EQ(BasisTest_AdvanceClock(second), kOK); // past the end of the window that held it
    ASSERT_NO_FATAL_FAILURE(Run(*session, operation));
    ASSERT_TRUE(WaitForLogin("dropped")) << server.process.Log();
    EXPECT_EQ(LoginsAfterSentinel(*session), (std::vector<std::string>{"stored", "dropped", "sentinel"}));
}

INSTANTIATE_TEST_SUITE_P(Operations, ArchiveDroppedUpdate,
                         ::testing::Values(Operation::Start, Operation::Frame, Operation::Stop),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                             return std::string(info.param == Operation::Start   ? "Start"
                                                : info.param == Operation::Frame ? "Frame"
                                                                                 : "Stop");
                         });

// The first update of the process creates the bridge, which starts from its own defaults (uploads off):
// the stored configuration that asks for uploads is not posted by it.
TEST_F(ArchiveUpdate, FirstUpdateCreatesTheBridgeAndPostsNothing)
{
    ConfigRecord stored = Stored("stored");
    stored.params.push_back({"ftpEnable", "", TBX_PARAM_KIND_BOOL, "1", true, {}});
    std::unique_ptr<ToolSession> session = OpenStored(stored);
    ASSERT_TRUE(session);

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(Received("USER").empty());

    Set(*session, "ftpServerUsername", "second");
    ASSERT_TRUE(WaitForLogin("second"));
    EXPECT_EQ(LoginsAfterSentinel(*session), (std::vector<std::string>{"second", "sentinel"}));
}

// A loaded job makes only the first update, which creates the bridge: its configuration reaches the bridge
// at the start.
TEST_F(ArchiveUpdate, TheFirstUpdatesConfigurationIsPostedAtTheStart)
{
    ConfigRecord stored = Stored("stored");
    stored.params.push_back({"ftpEnable", "", TBX_PARAM_KIND_BOOL, "1", true, {}});
    std::unique_ptr<ToolSession> session = OpenStored(stored);
    ASSERT_TRUE(session);

    ASSERT_EQ(session->Start(), kOK);
    ASSERT_TRUE(WaitForLogin("stored")) << server.process.Log();
    EXPECT_EQ(LoginsAfterSentinel(*session), (std::vector<std::string>{"stored", "sentinel"}));
}

// A typed password is stored protected in the hidden parameter and the entry shows the mask; the bridge
// logs in with the typed text. Typing the mask, or nothing, keeps the stored password.
TEST_F(ArchiveUpdate, TypedPasswordIsStoredProtectedAndKept)
{
    ConfigRecord stored = Stored("stored");
    stored.params.push_back({"ftpServerPasswordShown", "", TBX_PARAM_KIND_STRING, "wrong", true, {}});
    std::unique_ptr<ToolSession> session = OpenStored(stored);
    ASSERT_TRUE(session);
    EXPECT_EQ(Value(*session, "ftpServerPasswordShown"), "********");

    Update(*session, 2 * second, "ftpServerPasswordShown", server.password);
    EXPECT_EQ(Value(*session, "ftpServerPasswordShown"), "********");
    const std::string protectedText = Value(*session, "ftpServerPassword");
    EXPECT_EQ(protectedText.rfind("enc1:", 0), 0u);
    EXPECT_EQ(protectedText.find(server.password), std::string::npos);
    EXPECT_FALSE(Used(*session, "ftpServerPassword"));

    Update(*session, 2 * second, "ftpEnable", "1");
    ASSERT_TRUE(WaitForLogin("stored"));
    Update(*session, 2 * second, "ftpServerPasswordShown", "********");
    Update(*session, 2 * second, "ftpServerUsername", "after-mask");
    ASSERT_TRUE(WaitForLogin("after-mask"));
    Update(*session, 2 * second, "ftpServerPasswordShown", "");
    EXPECT_EQ(Value(*session, "ftpServerPassword"), protectedText);
    LoginsAfterSentinel(*session);

    // Every login gave the right password, so none was refused.
    EXPECT_EQ(Received("PASS"), (std::vector<std::string>{server.password, server.password, server.password}));
}

// A password typed on a fresh install, before the settings folder exists, is stored protected: the folder
// is made (owner only) with the key file. Where the folder cannot be made, the typed password serves the
// instance for as long as it lives, never the stored default, and the log says it could not be stored.
TEST_F(ArchiveUpdate, TypedPasswordServesEveryUpdateWithoutASettingsFolder)
{
    struct Case
    {
        std::string name;
        bool folderCanBeMade;
    };
    for (const Case& test : {Case{"no settings folder", true}, Case{"no folder can be made", false}})
    {
        SCOPED_TRACE(test.name);
        const std::filesystem::path settings = drive.Native("C:/ViZovar/Settings");
        std::filesystem::remove_all(drive.root / "C");
        if (!test.folderCanBeMade)
            drive.Write("C:/ViZovar", "a file where the folder would be");

        std::unique_ptr<ToolSession> session = OpenStored(Stored(test.name));
        ASSERT_TRUE(session);
        const std::string stored = Value(*session, "ftpServerPassword");
        EXPECT_NE(stored, server.password);
        if (test.folderCanBeMade)
        {
            EXPECT_EQ(stored.rfind("enc1:", 0), 0u);
            for (const std::filesystem::path& made : {settings.parent_path().parent_path(), settings.parent_path(), settings})
                EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all) << made;
            EXPECT_EQ(std::filesystem::status(settings / "TbxArchive.key").permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        const std::vector<std::string> log = session->TakeLog();
        const std::string logText = std::accumulate(log.begin(), log.end(), std::string(), [](std::string all, const std::string& line) {
            return all + line + "\n";
        });
        EXPECT_EQ(logText.find("password cannot be stored") != std::string::npos, !test.folderCanBeMade) << logText;
        EXPECT_EQ(logText.find(server.password), std::string::npos) << logText;

        const size_t before = Received("PASS").size();
        Update(*session, 2 * second, "ftpEnable", "1");
        ASSERT_TRUE(WaitForLogin(test.name));
        for (const std::string user : {"again", "once more"})
        {
            Update(*session, 2 * second, "ftpServerUsername", test.name + " " + user);
            ASSERT_TRUE(WaitForLogin(test.name + " " + user));
        }
        // The last login's password line follows its user line.
        for (int i = 0; i < 500 && Received("PASS").size() < before + 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::vector<std::string> passwords = Received("PASS");
        EXPECT_EQ(std::vector<std::string>(passwords.begin() + (long)before, passwords.end()),
                  std::vector<std::string>(3, server.password));
        session.reset();
    }
}

// A stored password in the clear (an older configuration) is used and stored protected at the update; a
// protected text that does not open counts as empty.
TEST_F(ArchiveUpdate, ClearStoredPasswordIsProtectedAndAnAlteredOneIsEmpty)
{
    ConfigRecord stored = Stored("stored");
    stored.params.back() = {"ftpServerPasswordShown", "", TBX_PARAM_KIND_STRING, "********", true, {}};
    stored.params.push_back({"ftpServerPassword", "", TBX_PARAM_KIND_STRING, server.password, true, {}});
    std::unique_ptr<ToolSession> session = OpenStored(stored);
    ASSERT_TRUE(session);
    EXPECT_EQ(Value(*session, "ftpServerPassword").rfind("enc1:", 0), 0u);

    Update(*session, 0, "ftpEnable", "1");
    ASSERT_TRUE(WaitForLogin("stored"));
    Update(*session, 2 * second, "ftpServerPassword", "enc1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    Update(*session, 2 * second, "ftpServerUsername", "altered");
    ASSERT_TRUE(WaitForLogin("altered"));
    EXPECT_EQ(Received("PASS").front(), server.password);
    // The altered login's password line follows its user line: an empty password.
    EXPECT_TRUE(WaitForReceived("PASS", ""));
}

// "Test FTP Server" logs in at once with the settings just read, whether uploads are on or not, and the
// operation shows "Normal" again.
TEST_F(ArchiveUpdate, TestFtpServerRunsTheTestAndResetsTheOperation)
{
    std::unique_ptr<ToolSession> session = OpenStored(Stored("tester"));
    ASSERT_TRUE(session);

    Update(*session, 2 * second, "ftpServerTest", "Test FTP Server");
    EXPECT_EQ(Received("USER"), std::vector<std::string>{"tester"});
    EXPECT_EQ(Value(*session, "ftpServerTest"), "0");

    Update(*session, 2 * second, "ftpServerTest", "Update Sensors and Outputs");
    EXPECT_EQ(Value(*session, "ftpServerTest"), "0");
}

// Only the owner's parameters reach the bridge. When the owner is released, uploads stop; the next
// instance that initialises owns the bridge and its parameters are posted.
TEST_F(ArchiveUpdate, OnlyTheOwnersParametersReachTheBridge)
{
    std::unique_ptr<ToolSession> first = OpenStored(Stored("first"));
    ASSERT_TRUE(first);
    std::unique_ptr<ToolSession> second_ = OpenStored(Stored("second"));
    ASSERT_TRUE(second_);

    Update(*second_, 2 * second, "ftpEnable", "1");
    Update(*second_, 2 * second, "ftpServerUsername", "second-again");
    Update(*first, 2 * second, "ftpEnable", "1");
    ASSERT_TRUE(WaitForLogin("first"));

    first.reset();
    Update(*second_, 2 * second, "ftpServerUsername", "second-after-release");
    std::unique_ptr<ToolSession> third = OpenStored(Stored("third"));
    ASSERT_TRUE(third);
    Update(*third, 2 * second, "ftpEnable", "1");
    ASSERT_TRUE(WaitForLogin("third"));
    EXPECT_EQ(LoginsAfterSentinel(*third), (std::vector<std::string>{"first", "third", "sentinel"}));
}

// A configuration from before the recording and picture switches existed takes them from its upload format.
TEST_F(ArchiveUpdate, ConfigurationWithoutToolVersionMigratesItsUploadFormat)
{
    ConfigRecord stored;
    stored.params = {{"toolVersion", "", TBX_PARAM_KIND_INT, "0", true, {}},
                     {"ftpUploadFormat", "", TBX_PARAM_KIND_INT, "1", true, {}},
                     {"ftpUploadRec", "", TBX_PARAM_KIND_BOOL, "1", true, {}},
                     {"ftpUploadPicFormat", "", TBX_PARAM_KIND_INT, "2", true, {}}};
    std::unique_ptr<ToolSession> session = OpenStored(stored);
    ASSERT_TRUE(session);

    EXPECT_EQ(Value(*session, "ftpUploadRec"), "0");
    EXPECT_EQ(Value(*session, "ftpUploadPic"), "1");
    EXPECT_EQ(Value(*session, "ftpUploadPicFormat"), "1");
    EXPECT_EQ(Value(*session, "toolVersion"), "1");
    EXPECT_TRUE(Used(*session, "ftpUploadPicFormat"));
    EXPECT_FALSE(Used(*session, "ftpUploadFormat"));
}

// While custom sensor configuration is off, the sensor settings typed into the parameters are hidden and the
// bridge stays on 127.0.0.1 with the default ports; switched on, they are shown and the bridge connects there.
TEST_F(ArchiveUpdate, SensorSettingsAreIgnoredWhileCustomConfigurationIsOff)
{
    const std::vector<std::string> sensorParams = {"sensorIp", "sensorControlPort", "sensorDataPort", "sensorHealthPort",
                                                   "sensorUpgradePort"};
    EmulatedSensor& typed = peer->AddOther(ArchiveSensorPeer::deviceId + 1);
    const SensorEmulator::SensorPorts ports = typed.Ports();
    ConfigRecord stored = Stored("custom-off");
    stored.params.push_back({"customSensorConfiguration", "", TBX_PARAM_KIND_BOOL, "0", true, {}});
    stored.params.push_back({"sensorIp", "", TBX_PARAM_KIND_STRING, peer->Address(), true, {}});
    for (auto [name, port] : {std::pair{"sensorControlPort", ports.control}, {"sensorDataPort", ports.data},
                              {"sensorHealthPort", ports.health}, {"sensorUpgradePort", ports.upgrade}})
        stored.params.push_back({name, "", TBX_PARAM_KIND_INT, std::to_string(port), true, {}});
    std::unique_ptr<ToolSession> session = OpenStored(stored);
    ASSERT_TRUE(session);
    for (const std::string& name : sensorParams)
        EXPECT_FALSE(Used(*session, name)) << name;

    const uint64_t mainConnections = peer->Main().Control().Accepted();
    Update(*session, 2 * second, "ftpEnable", "1");
    ASSERT_TRUE(WaitForLogin("custom-off")); // the configuration was applied
    EXPECT_EQ(peer->Main().Control().Accepted(), mainConnections) << "the bridge reconnected its sensor";
    EXPECT_EQ(typed.Control().Accepted(), 0u);

    clock.Run(); // the connect to the typed sensor runs its discovery
    Update(*session, 2 * second, "customSensorConfiguration", "1");
    for (const std::string& name : sensorParams)
        EXPECT_TRUE(Used(*session, name)) << name;
    EXPECT_TRUE(ArchiveSensorPeer::WaitForConnect(typed)) << "the bridge did not connect the typed sensor";
}

// "Update Sensors and Outputs" makes the next stop, besides the job refresh of every stop, enable the sensor's
// outputs: its configuration is read and written back with every offered source selected. Before each stop
// the sensor offers sources again that are not selected, so an outputs update would always write.
TEST_F(ArchiveUpdate, UpdateSensorsAndOutputsMakesTheNextStopEnableTheOutputs)
{
    EmulatedSensor& sensor = peer->Main();
    const std::optional<SensorEmulator::Bytes> offered = sensor.Model().Files().Get("_live.cfg");
    ASSERT_TRUE(offered);
    std::unique_ptr<ToolSession> session = OpenStored(Stored("stored"));
    ASSERT_TRUE(session);
    // The first start posts the stored configuration with a job refresh of its own, which the bridge reads
    // with the stop's or apart from it. Both are read once a later configuration has been applied (its login
    // shows it); from then on each stop gives exactly one.
    ASSERT_EQ(session->Start(), kOK);
    ASSERT_EQ(session->Stop(), kOK);
    Update(*session, 2 * second, "ftpEnable", "1");
    ASSERT_TRUE(WaitForLogin("stored"));
    sensor.Control().ClearRequests();

    const std::vector<bool> chosenBefore = {false, true, false, false}; // the last stop closes the sequence
    for (size_t stop = 0; stop < chosenBefore.size(); ++stop)
    {
        if (chosenBefore[stop])
            Update(*session, 2 * second, "ftpServerTest", "Update Sensors and Outputs");
        sensor.Model().Files().Put("_live.cfg", *offered);
        ASSERT_EQ(session->Start(), kOK);
        ASSERT_EQ(session->Stop(), kOK);
        ASSERT_TRUE(WaitFor([&] { return ArchiveSensorPeer::FileRequests(sensor, Command::ReadFile, "_live.job") > stop; }))
            << "stop " << stop;
    }

    // The job reads and configuration writes in the order the sensor received them; one outputs update may
    // write more than once (the SDK first writes back the configuration it holds as changed).
    std::vector<std::string> seen;
    for (const SensorEmulator::CapturedRequest& request : sensor.Control().Requests())
    {
        const std::string file = ArchiveSensorPeer::FileOf(request);
        if (request.id == Command::ReadFile && file == "_live.job")
            seen.push_back("job");
        else if (request.id == Command::WriteFile && file == "_live.cfg")
            seen.push_back("write");
    }
    seen.erase(std::unique(seen.begin(), seen.end(), [](const std::string& a, const std::string& b) {
                   return a == "write" && b == "write";
               }),
               seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"job", "job", "write", "job", "job"}));
}
