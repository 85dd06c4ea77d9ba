// The sensor service when the sensor fails it: replies withheld or late, the sensor gone and back, many
// failed connects, and frames read while the service replaces what they read.
#include "SensorServiceFixture.h"

#include <BasisTest/kTestAlloc.h>
#include <BasisTest/kTestClock.h>

#include <filesystem>

using namespace SensorServiceTest;
using SensorEmulator::Fault;
using SensorEmulator::FaultKind;

namespace
{
k64u FastNow()
{
    return (k64u)std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

size_t Descriptors()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class SensorServiceFaults : public SensorServiceFixture
{
protected:
    // What a frame reads of the snapshot; lives until the service is gone.
    struct SnapshotReader
    {
        SensorService* service = nullptr;
        std::atomic<int> frames{0};
        std::atomic<size_t> bytes{0};
    } reader;

    // Turns of the bridge's watchdog, every 50 ms, until the condition holds.
    bool TurnUntil(EmulatedSensor& emulator, const std::function<bool()>& condition)
    {
        return WaitFor([&] {
            if (condition())
                return true;
            BridgeTurn(emulator);
            std::this_thread::sleep_for(50ms);
            return false;
        });
    }
};

TEST_F(SensorServiceFaults, WithheldRepliesMakeTheTimerReconnect)
{
    EmulatedSensor& emulator = Sensor();
    ConnectAndSettle(emulator);
    ASSERT_TRUE(Connected());
    uint64_t connections = emulator.Control().Accepted();

    // The next state reads go unanswered: the read times out and the control channel is closed.
    for (uint16_t id : {Command::GetStates, Command::GetSensorInfo, Command::GetSensorInfoV2})
        emulator.Control().InjectFault(id, Fault::Make(FaultKind::NoReply, 1));
    ASSERT_TRUE(TurnUntil(emulator, [&] { return !Connected() || emulator.Control().Accepted() > connections; }));
    ASSERT_TRUE(TurnUntil(emulator, [&] { return Connected() && !SensorService_ConnectInProgress(service); }));
    EXPECT_GT(emulator.Control().Accepted(), connections) << "a new connection";
    EXPECT_TRUE(bridgeLog.Contains("RoSensor_Disconnect success"));
    EXPECT_EQ(SensorService_SensorSnapshot(service)->liveJob, SensorEmulator::LiveJobBytes());
}

TEST_F(SensorServiceFaults, ASensorStoppedAndStartedAgainIsReconnected)
{
    EmulatedSensor& emulator = Sensor();
    ConnectAndSettle(emulator);
    ASSERT_TRUE(Connected());

    emulator.Stop();
    // The service notices the loss first and clears the serial and the dashboard just after.
    ASSERT_TRUE(TurnUntil(emulator, [&] {
        return !Connected() && BridgeLocked([](const RoBridge& b) {
                   return b.readSensorCommand.sensorSerial == 0u &&
                          b.dashboard.sensorServiceState == BRIDGE_DEVICE_STATE_DISCONNECTED;
               });
    }));

    emulator.Start();
    ASSERT_TRUE(TurnUntil(emulator, [&] { return Connected() && !SensorService_ConnectInProgress(service); }));
    EXPECT_EQ(BridgeLocked([](const RoBridge& b) { return b.readSensorCommand.sensorSerial; }), mainId);
}

// The platform's clock runs 20 times faster, so the first discovery cycle each connect waits for is short. It
// is set before the fixture starts any thread and restored after the last has ended.
class SensorServiceOnAFastClock : public SensorServiceFaults
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(BasisTest_SetTimerSource(FastNow, 20, 1), kOK);
        SensorServiceFaults::SetUp();
    }

    void TearDown() override
    {
        SensorServiceFaults::TearDown();
        BasisTest_SetTimerSource(kNULL, 1, 1);
    }
};

TEST_F(SensorServiceOnAFastClock, FailedConnectsLeaveNothingBehind)
{
    SensorEmulator::SensorPorts nowhere{1, 1, 1, 1};
    auto failConnects = [&](int count) {
        for (int i = 0; i < count; ++i)
        {
            ASSERT_EQ(Connect(nowhere), kOK);
            ASSERT_TRUE(Settled());
        }
    };
    failConnects(3);
    size_t threads = ThreadCount();
    size_t descriptors = Descriptors();
    k64s allocations = BasisTest_LiveAllocations(kAlloc_App());

    failConnects(100);
    EXPECT_FALSE(Connected());
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == threads; }, 10s)) << ThreadCount() << " threads, " << threads;
    EXPECT_EQ(Descriptors(), descriptors);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), allocations);
}

TEST_F(SensorServiceFaults, ConnectInfoDoesNotWaitForASlowConnect)
{
    EmulatedSensor& emulator = Sensor();
    emulator.Control().InjectFault(Command::ReadFile, Fault::Late(5s));
    ASSERT_EQ(Connect(emulator.Ports()), kOK);
    ASSERT_TRUE(emulator.Control().WaitForRequests(Command::ReadFile, 1, 60s));

    std::vector<std::chrono::microseconds> durations;
    for (int i = 0; i < 9; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        kBool connected = kTRUE;
        k32u id = 1;
        k32s state = 0;
        EXPECT_EQ(SensorService_ConnectInfo(service, &connected, &id, &state), kOK);
        EXPECT_TRUE(SensorService_ConnectInProgress(service));
        durations.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
        EXPECT_FALSE(connected);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(state, RO_STATE_OFFLINE);
    }
    std::sort(durations.begin(), durations.end());
    EXPECT_LT(durations[durations.size() / 2], 10ms); // the median: a loaded machine may preempt one call
    EXPECT_LT(durations.back(), 1s);                   // none waited for the connect

    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Connected());
}

// Frames take the sensor snapshot while job and layout refreshes replace it (run under tsan).
TEST_F(SensorServiceFaults, FramesReadTheSnapshotWhileItIsReplaced)
{
    EmulatedSensor& emulator = Sensor(nullptr, [](SensorState& s) { s.runState = SensorEmulator::RunState::Running; });
    reader.service = service;
    ASSERT_EQ(SensorService_Connect(
                  service, address.c_str(), emulator.Ports().control, emulator.Ports().data, emulator.Ports().health,
                  emulator.Ports().upgrade,
                  [](kPointer receiver, kObject, RoDataSet set) {
                      SnapshotReader* r = static_cast<SnapshotReader*>(receiver);
                      RoBridgeSensorSnapshotRef snapshot = SensorService_SensorSnapshot(r->service);
                      size_t sum = 0;
                      for (kByte b : snapshot->liveJob)
                          sum += b;
                      r->bytes += sum + snapshot->sensorIds.size();
                      ++r->frames;
                      return kObject_Destroy(set);
                  },
                  &reader),
              kOK);
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Connected());

    for (int round = 0; round < 20; ++round)
    {
        emulator.Model().Files().Put("_live.job", SensorEmulator::Bytes(1024 + round, (uint8_t)round));
        EXPECT_EQ(SensorService_ReadSensorJob(service), kOK);
        EXPECT_EQ(SensorService_GetLayout(service), kOK);
    }
    EXPECT_TRUE(WaitFor([&] { return reader.frames > 20; }));
    EXPECT_EQ(SensorService_SensorSnapshot(service)->liveJob, SensorEmulator::Bytes(1043, 19));
}
} // namespace
