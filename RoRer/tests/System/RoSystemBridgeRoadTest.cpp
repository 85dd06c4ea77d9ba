// The archive bridge's road through the SDK against an emulated sensor: a system without automatic
// discovery and a sensor added by address, its frames and the system's health sets; the short-lived system
// that looks the sensor up; both released in either order; and the faults on the road (a data connection
// cut mid-set, late sets, a reboot) that must lose nothing accepted.
#include "RoSystemTestSupport.h"
#include "RoTestClock.h"

#include <atomic>

using namespace RoSystemTest;
using namespace std::chrono_literals;
using SensorEmulator::Fault;
using SensorEmulator::FaultKind;

namespace
{
constexpr k32u deviceId = 7001;

class RoSystemBridgeRoad : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        emulator = &AddEmulator(deviceId, [](SensorState& s) { s.runState = SensorEmulator::RunState::Running; }, true);
        threadsBefore = ThreadCount();
        frames = std::make_unique<FrameLog>(emulator->Model().Snapshot().frames);
    }

    void TearDown() override
    {
        EXPECT_EQ(kDestroyRef(&sensor), kOK);
        EXPECT_EQ(kDestroyRef(&system), kOK);
        SystemFixture::TearDown();
    }

    // The bridge's connection: system, discovery (results ignored), the sensor added and connected.
    void ConnectAsTheBridge()
    {
        ASSERT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
        RoSystem_SetAllDiscoveryInterface(system, kTRUE);
        RoSystem_StartDiscovery(system);

        SensorEmulator::SensorPorts ports = emulator->Ports();
        RoAddressInfo addressInfo = {kFALSE, Address(), {}, {}};
        ASSERT_EQ(kIpAddress_Parse(&addressInfo.mask, "255.255.255.0"), kOK);
        ASSERT_EQ(kIpAddress_Parse(&addressInfo.gateway, "192.168.1.1"), kOK);
        RoPortInfo portInfo = {ports.control, ports.upgrade, 8000, ports.data, ports.health};
        ASSERT_EQ(RoSystem_AddSensor(system, &addressInfo, &portInfo, &sensor), kOK);
        ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    }

    // Health sets counted by the system's handler, and whether each came on the system's health thread.
    static kStatus OnHealth(kPointer, kObject sender, RoDataSet set)
    {
        ++healthSets;
        if (!kThread_IsSelf(kCast(RoSystem, sender)->healthThread))
            ++healthSetsElsewhere;
        return kObject_Dispose(set);
    }

    // Every frame whole and the generator's, in frame order, none twice, each with the device id as sender.
    void ExpectFramesInOrder()
    {
        std::vector<FrameLog::Entry> entries = frames->Entries();
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_GE(entries[i].index, 0) << "frame " << i;
            EXPECT_EQ(entries[i].senderId, deviceId);
            if (i > 0)
            {
                EXPECT_GT(entries[i].index, entries[i - 1].index) << "frame " << i;
            }
        }
    }

    void WaitForMoreFrames(size_t more)
    {
        size_t target = frames->Count() + more;
        ASSERT_TRUE(frames->WaitForCount(target)) << frames->Count() << " of " << target;
    }

    size_t threadsBefore = 0;
    EmulatedSensor* emulator = nullptr;
    std::unique_ptr<FrameLog> frames;
    FrameLog::Tagged tagged{nullptr, 0};
    RoSystem system = kNULL;
    RoSensor sensor = kNULL;
    static inline std::atomic<int> healthSets{0};
    static inline std::atomic<int> healthSetsElsewhere{0};
};

class RoSystemBridgeRoadRelease : public RoSystemBridgeRoad, public testing::WithParamInterface<bool>
{
};

TEST_P(RoSystemBridgeRoadRelease, DeliverFramesAndHealthThenReleaseInEitherOrder)
{
    const bool systemFirst = GetParam();
    ConnectAsTheBridge();
    ASSERT_EQ(RoSystem_SensorCount(system), 1u);
    RoSensor discovered = Online(system, deviceId);
    EXPECT_NE(discovered, sensor); // the added sensor is another object, in no list

    // Repeated on the next connection attempt: the start fails and changes nothing.
    RoSystem_SetAllDiscoveryInterface(system, kTRUE);
    EXPECT_EQ(RoSystem_StartDiscovery(system), kERROR_STATE);
    EXPECT_EQ(RoSystem_SensorCount(system), 1u);
    EXPECT_EQ(Online(system, deviceId), discovered);

    tagged = {frames.get(), 1};
    ASSERT_EQ(RoSensor_SetDataHandler(sensor, FrameLog::Handler, &tagged), kOK);
    ASSERT_EQ(RoSystem_SetHealthHandler(system, OnHealth, kNULL), kOK);
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    WaitForMoreFrames(100);
    ExpectFramesInOrder();
    EXPECT_TRUE(RoTestClock::Eventually([] { return healthSets > 0; }));
    EXPECT_EQ(healthSetsElsewhere.load(), 0);

    // The model look-up: a short-lived system with automatic discovery has the sensor online at once.
    RoSystem lookup = kNULL;
    ASSERT_EQ(RoSystem_Construct(&lookup, kNULL), kOK);
    RoSensor found = kNULL;
    kIpAddress ip = Address();
    EXPECT_EQ(RoSystem_FindSensorByIpAddress(lookup, &ip, &found), kOK);
    EXPECT_EQ(RoSystem_FindSensorById(lookup, deviceId, &found), kOK);
    EXPECT_EQ(RoSensor_Id(found), deviceId);
    EXPECT_EQ(kObject_Destroy(lookup), kOK);

    // Either order is safe: the added sensor holds its system until its own release ends.
    if (systemFirst)
    {
        EXPECT_EQ(kDestroyRef(&system), kOK);
        EXPECT_EQ(RoSensor_State(sensor), RO_STATE_RUNNING); // still uses the system's lock
        EXPECT_EQ(kDestroyRef(&sensor), kOK);
    }
    else
    {
        EXPECT_EQ(kDestroyRef(&sensor), kOK);
        EXPECT_EQ(kDestroyRef(&system), kOK);
    }
    EXPECT_TRUE(ThreadCountReturnsTo(threadsBefore)) << ThreadCount() << " threads, " << threadsBefore << " before";
}

INSTANTIATE_TEST_SUITE_P(Order, RoSystemBridgeRoadRelease, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "SystemFirst" : "SensorFirst";
                         });

class RoSystemBridgeRoadFaults : public RoSystemBridgeRoad
{
protected:
    JumpingClock clock;
};

// Frames through the system's queue and data thread while the data connection is cut mid-set, sets come
// late and the sensor reboots.
TEST_F(RoSystemBridgeRoadFaults, LoseNothingAccepted)
{
    ConnectAsTheBridge();
    tagged = {frames.get(), 1};
    ASSERT_EQ(RoSystem_SetDataHandler(system, FrameLog::Handler, &tagged), kOK);
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    WaitForMoreFrames(30);

    // A set cut off ends the receiver; enabling the stream again brings frames back.
    emulator->Data().InjectFault(Fault::Make(FaultKind::CloseMidway));
    ASSERT_TRUE(RoTestClock::Eventually([&] { return emulator->Data().Clients() == 0; }));
    ASSERT_EQ(RoSensor_EnableData(sensor, kFALSE), kOK);
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    WaitForMoreFrames(30);

    emulator->Data().InjectFault(Fault::Late(150ms, 5));
    WaitForMoreFrames(30);

    // A reboot: the reset hold is skipped on the clock; the sensor reconnects and its frames come back.
    emulator->Model().Update([](SensorState& s) { s.rebootTime = 500ms; });
    ASSERT_EQ(RoSensor_Reset(sensor, kFALSE), kOK);
    clock.Jump(10000000);
    ASSERT_EQ(RoSensor_WaitForReconnect(sensor, 30000000), kOK);
    ASSERT_EQ(RoSensor_EnableData(sensor, kTRUE), kOK);
    WaitForMoreFrames(30);

    ExpectFramesInOrder();
    EXPECT_EQ(RoSystem_DroppedDataCount(system), 0u);
}
} // namespace
