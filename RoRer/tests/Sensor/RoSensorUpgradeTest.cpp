// The sensor's upgrade against the emulator's stage scripts, on the platform's manual clock (the 100 ms
// polling, the 120 s upgrade timer, the 10 s reset hold and the 90 s reconnection), then backup, restore
// and the factory settings.
#include "RoSensorConnectionFixture.h"
#include "RoTestClock.h"

#include <Basis/Io/kFile.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

using namespace RoSensorTest;

namespace
{
// A folder of the test's own for the local files.
class LocalFiles
{
public:
    LocalFiles()
    {
        std::filesystem::create_directories(folder);
    }
    ~LocalFiles() { std::filesystem::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
        return Path(name);
    }
    Bytes Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ro-sensor-upgrade-" + std::to_string(getpid()));
};

const Bytes package = {'p', 'a', 'c', 'k', 'a', 'g', 'e', 0, 1, 2, 3};

UpgradeStep Stage(int64_t stage, int64_t progress)
{
    return UpgradeStep{stage, progress, false};
}

UpgradeStep Restart()
{
    return UpgradeStep{0, 0, true};
}

// What the progress callback saw at each pass.
struct Observed
{
    std::mutex mutex;
    std::vector<k64f> progress;
    std::vector<RoState> states;
    std::vector<kStatus> cancelQueries;
    std::vector<bool> healthOpen;
    kStatus answer = kOK;
    std::function<void(size_t pass)> duringPass; // run inside each pass, after the records

    static kStatus OnProgress(kPointer receiver, kObject sender, RoUpgradeFxArgs* args)
    {
        Observed* self = (Observed*)receiver;
        RoSensor sensor = (RoSensor)sender;
        std::lock_guard lock(self->mutex);
        self->progress.push_back(args->progress);
        self->states.push_back(RoSensor_KnownState(sensor));
        self->cancelQueries.push_back(RoSensor_OnCancelQuery(sensor, kNULL, kNULL));
        self->healthOpen.push_back(kCast(RoSensor, sensor)->health != kNULL);
        if (self->duringPass)
            self->duringPass(self->progress.size());
        return self->answer;
    }
};

class RoSensorUpgrade : public RoSensorConnection
{
protected:
    void SetUp() override
    {
        clock = std::make_unique<ManualClock>();
        RoSensorConnection::SetUp();
        packagePath = files.Write("package.bin", package);
        ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    }

    void TearDown() override
    {
        RoSensorConnection::TearDown();
        clock.reset();
    }

    void Script(std::vector<UpgradeStep> steps)
    {
        emulator.Model().Update([&](SensorState& s) { s.upgradeSteps = std::move(steps); });
    }

    // Runs the upgrade on a thread of its own while the clock moves in steps of 100 ms, each taken once a
    // thread waits with a deadline and the emulator has read and answered every request (a reply is then in
    // the client's socket, where its wait finds it whatever the clock says), so no reply on its way is
    // overtaken by its 3 s time-out however slowly the emulator runs. Returns the result and how far the
    // clock moved.
    std::pair<kStatus, k64u> Upgrade(Observed* observed)
    {
        const k64u step = 100000;
        auto upgrade = std::async(std::launch::async, [&] {
            return RoSensor_Upgrade(sensor, packagePath.c_str(), observed ? Observed::OnProgress : nullptr, observed);
        });
        auto done = [&] { return upgrade.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        auto settled = [&] {
            return done() || (BasisTest_TimedWaiters() > 0 && emulator.Control().Idle() && emulator.Upgrade().Idle());
        };
        k64u advanced = 0;
        while (!done() && advanced < 400000000)
        {
            RoTestClock::Eventually(settled);
            clock->Advance(step);
            advanced += step;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done());
        return {upgrade.get(), advanced};
    }

    size_t StatusQueries() { return emulator.Upgrade().Requests(UpgradeCommand::GetUpgradeStatusEx).size(); }
    RoSensorClass* Fields() const { return kCast(RoSensor, sensor); }

    std::unique_ptr<ManualClock> clock;
    LocalFiles files;
    std::string packagePath;
};

TEST_F(RoSensorUpgrade, ReportProgressWhileUpgradingThenReconnectAfterTheResetHold)
{
    Script({Stage(1, 10), Stage(1, 60), Stage(0, 100)});
    Observed observed;

    auto [status, advanced] = Upgrade(&observed);
    EXPECT_EQ(status, kOK);
    EXPECT_GE(advanced, 10000000u); // the reset hold before the reconnection
    EXPECT_EQ(observed.progress, (std::vector<k64f>{10, 60, 100}));
    // Meanwhile: upgrading, control waits allowed to continue, the health stream closed.
    EXPECT_EQ(observed.states, std::vector<RoState>(3, RO_STATE_UPGRADING));
    EXPECT_EQ(observed.cancelQueries, std::vector<kStatus>(3, kOK));
    EXPECT_EQ(observed.healthOpen, std::vector<bool>(3, false));

    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_READY);
    EXPECT_NE(Fields()->health, kNULL); // opened again by the reconnection
    EXPECT_FALSE(Fields()->isUpgrading);
    std::vector<CapturedRequest> uploads = emulator.Upgrade().Requests(UpgradeCommand::BeginUpgrade);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(Bytes(uploads[0].arguments.begin() + 8, uploads[0].arguments.end()), package);
}

TEST_F(RoSensorUpgrade, EndAFinishedUpgradeWithoutResetUnlessItSucceeded)
{
    struct Case
    {
        int64_t stage;
        kStatus result;
    } cases[] = {{2, kERROR_INCOMPLETE}, {-1, kERROR}, {-7, kERROR}};
    for (const Case& c : cases)
    {
        Script({Stage(1, 50), Stage(c.stage, 100)});
        EXPECT_EQ(Upgrade(nullptr).first, c.result) << c.stage;
        EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_READY) << c.stage; // neither held nor disconnected
        EXPECT_TRUE(RoSensor_IsConnected(sensor));
        EXPECT_EQ(StatusQueries(), 2u) << c.stage;
        emulator.Upgrade().ClearRequests();
    }
}

TEST_F(RoSensorUpgrade, GiveUpOnASensorThatNeverFinishesAfterTwoMinutes)
{
    Script({Stage(1, 42)});
    auto [status, advanced] = Upgrade(nullptr);
    EXPECT_EQ(status, kERROR_TIMEOUT);
    EXPECT_GE(advanced, 120000000u);
    EXPECT_LE(advanced, 180000000u); // the clock also moves while a reply is on its way
    EXPECT_FALSE(Fields()->isUpgrading);
    EXPECT_NE(RoSensor_KnownState(sensor), RO_STATE_UPGRADING);
}

TEST_F(RoSensorUpgrade, StopPollingAtTheNextPassWhenCancelledFromAnotherThread)
{
    Script({Stage(1, 42)});
    Observed observed;
    // In the second pass another thread cancels; the pass goes on and the loop ends after it.
    observed.duringPass = [&](size_t pass) {
        if (pass == 2)
        {
            EXPECT_EQ(std::async(std::launch::async, [&] { return RoSensor_Cancel(sensor); }).get(), kOK);
        }
    };

    auto [status, advanced] = Upgrade(&observed);
    EXPECT_EQ(status, kERROR_TIMEOUT);
    EXPECT_EQ(StatusQueries(), 2u);
    EXPECT_LT(advanced, 120000000u); // not the timer
    // Ending the upgrade also clears the cancellation.
    EXPECT_FALSE(Fields()->isCancelled);
    EXPECT_FALSE(Fields()->isUpgrading);
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_READY);
}

// A failing pass is the sensor restarting with its new firmware: the outcome is the reconnection's.
TEST_F(RoSensorUpgrade, CountAFailingCallbackAsACompletePassAndReconnect)
{
    Script({Stage(1, 5)});
    Observed observed;
    observed.answer = kERROR_ABORT;

    auto [status, advanced] = Upgrade(&observed);
    EXPECT_EQ(status, kOK);
    EXPECT_EQ(observed.progress.size(), 1u);
    EXPECT_EQ(StatusQueries(), 1u);
    EXPECT_GE(advanced, 10000000u);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_READY);
}

TEST_F(RoSensorUpgrade, EndAsTheReconnectionDoesWhenTheStatusChannelClosesAtTheRestart)
{
    struct Case
    {
        std::chrono::milliseconds reboot; // real time the sensor stays away
        kStatus result;
        bool connected;
    } cases[] = {
        {std::chrono::milliseconds(200), kOK, true},
        {std::chrono::minutes(2), kERROR_TIMEOUT, false}, // longer than the 90 s the manual clock runs through
    };
    for (const Case& c : cases)
    {
        if (!RoSensor_IsConnected(sensor))
        {
            emulator.Stop();
            emulator.Start();
            ASSERT_EQ(RoSensor_Connect(sensor), kOK);
        }
        emulator.Model().Update([&](SensorState& s) { s.rebootTime = c.reboot; });
        Script({Stage(1, 20), Restart()});

        auto [status, advanced] = Upgrade(nullptr);
        EXPECT_EQ(status, c.result) << c.reboot.count();
        EXPECT_EQ(RoSensor_IsConnected(sensor), c.connected) << c.reboot.count();
        if (!c.connected)
        {
            EXPECT_GE(advanced, 90000000u);
        }
    }
}

TEST_F(RoSensorUpgrade, LeaveTheUpgradingStateWhenThePackageIsNotSent)
{
    // A package that cannot be loaded: nothing is sent.
    EXPECT_NE(RoSensor_BeginUpgrade(sensor, files.Path("missing.bin").c_str()), kOK);
    EXPECT_FALSE(Fields()->isUpgrading);
    EXPECT_EQ(emulator.Upgrade().Requests(UpgradeCommand::BeginUpgrade).size(), 0u);

    // A package the sensor refuses: the upgrade ends with the refusal.
    emulator.Upgrade().InjectFault(UpgradeCommand::BeginUpgrade, Fault::Failing(kERROR_PARAMETER));
    EXPECT_EQ(RoSensor_Upgrade(sensor, packagePath.c_str(), nullptr, nullptr), kERROR_PARAMETER);
    EXPECT_FALSE(Fields()->isUpgrading);
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_READY);
    EXPECT_EQ(StatusQueries(), 0u);
}

class RoSensorBackup : public RoSensorConnection
{
protected:
    size_t Requests(uint16_t id) { return Control().Requests(id).size(); }

    size_t FileReads(const std::string& name)
    {
        size_t count = 0;
        for (const CapturedRequest& request : Control().Requests(Command::ReadFile))
            count += std::string((const char*)request.arguments.data()) == name;
        return count;
    }

    LocalFiles files;
};

TEST_F(RoSensorBackup, RestoreWhatABackupSaved)
{
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    std::string path = files.Path("sensor.bak");

    ASSERT_EQ(RoSensor_Backup(sensor, path.c_str()), kOK);
    SensorState state = emulator.Model().Snapshot();
    EXPECT_EQ(files.Read("sensor.bak"), state.backupPackage);

    ASSERT_EQ(RoSensor_Restore(sensor, path.c_str()), kOK);
    state = emulator.Model().Snapshot();
    ASSERT_EQ(state.restores.size(), 1u);
    EXPECT_EQ(state.restores[0], state.backupPackage);
}

TEST_F(RoSensorBackup, RefuseWhenTheSensorIsNotInTheRequiredState)
{
    std::string path = files.Write("sensor.bak", Bytes{1, 2, 3});
    // Disconnected: none of them.
    EXPECT_EQ(RoSensor_RestoreDefaults(sensor, kFALSE), kERROR_STATE);
    EXPECT_EQ(RoSensor_Backup(sensor, path.c_str()), kERROR_STATE);

    // Running: backup and restore need a ready sensor.
    emulator.Model().Update([](SensorState& s) { s.runState = RunState::Running; });
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    EXPECT_EQ(RoSensor_Backup(sensor, path.c_str()), kERROR_STATE);
    EXPECT_EQ(RoSensor_Restore(sensor, path.c_str()), kERROR_STATE);
    EXPECT_EQ(Requests(Command::Backup) + Requests(Command::Restore) + Requests(Command::RestoreFactory), 0u);
    EXPECT_TRUE(emulator.Model().Snapshot().restores.empty());
}

TEST_F(RoSensorBackup, RestoreTheFactorySettingsAndReadEverythingAgain)
{
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    size_t states = Requests(Command::GetStates);
    size_t configReads = FileReads("_live.cfg");
    size_t transformReads = FileReads("_live.tfm");

    ASSERT_EQ(RoSensor_RestoreDefaults(sensor, kTRUE), kOK);
    EXPECT_EQ(emulator.Model().Snapshot().factoryRestores, std::vector<bool>{true});
    EXPECT_EQ(Requests(Command::GetStates), states + 1);
    EXPECT_EQ(FileReads("_live.cfg"), configReads + 1);
    EXPECT_EQ(FileReads("_live.tfm"), transformReads + 1);
    EXPECT_TRUE(RoSensor_InfoValid(sensor));
}
} // namespace
