// The health stream: the run state that indicator 20000 reports once the consistency interval has passed,
// the count of sets for the health checks, the system's health queue, and sets that queue refuses.
#include "RoStreamsTestSupport.h"
#include "RoTestClock.h"

#include <RoRer/Messages/RoMessages.h>
#include <RoRer/RoState.h>

using namespace RoStreamsTest;

namespace
{
// The sensor's clock jumps by seconds; it outlives the receivers, whose waits read it.
class RoSensorHealthStream : public StreamFixture
{
protected:
    kMsgQueue Queue() const { return kCast(RoSystem, system)->healthQueue; }

    // Until `count` sets have left the receiver, queued or dropped: it counts a set before it queues it.
    bool WaitForQueuedOrDropped(k64u count)
    {
        return RoTestClock::Eventually(
            [&] { return kMsgQueue_Count(Queue()) + RoSystem_DroppedHealthCount(system) >= count; });
    }

    JumpingClock clock;
};
using Indicator = Rovdat::Indicator;

constexpr uint32_t stateId = 20000;
constexpr k64u second = 1000000;

// Takes every queued health set; each must come from the device.
size_t DrainHealthQueue(RoSystem system, k32u deviceId)
{
    size_t count = 0;
    RoDataSet set = kNULL;
    while (RoSystem_ReceiveHealth(system, &set, 0) == kOK)
    {
        EXPECT_EQ(RoDataSet_SenderId(set), deviceId);
        EXPECT_EQ(kObject_Destroy(set), kOK);
        ++count;
    }
    EXPECT_EQ(set, kNULL);
    return count;
}

TEST_F(RoSensorHealthStream, SetsTheRunStateOnlyAfterTheConsistencyInterval)
{
    ASSERT_EQ(Connect(), kOK); // the information read: READY
    ASSERT_EQ(RoSensor_EnableHealth(sensor, kTRUE), kOK);
    ASSERT_TRUE(emulator.Health().WaitForClients(1, 5000ms));
    ASSERT_EQ(RoSensor_KnownState(sensor), RO_STATE_READY);

    // One report a second on the sensor's clock, each row at its seconds after the read.
    struct Row
    {
        k64u seconds;
        std::initializer_list<Indicator> indicators;
        RoState expected;
    } rows[] = {
        {1, {{stateId, 0, 1}}, RO_STATE_READY},
        {3, {{stateId, 0, 1}}, RO_STATE_READY},
        {5, {{stateId, 0, 1}}, RO_STATE_RUNNING},
        {6, {{stateId, 0, 2}}, RO_STATE_CONNECTED_UNKNOWN},
        {7, {{2017, 0, 7}}, RO_STATE_CONNECTED_UNKNOWN},
        {8, {{stateId, 0, 0}, {2002, 0, 40}, {stateId, 0, 1}}, RO_STATE_RUNNING},
        {9, {{stateId, 0, -1}}, RO_STATE_INCOMPLETE},
        {10, {{stateId, 0, 1}, {stateId, 0, 0}}, RO_STATE_READY},
    };
    k64u elapsed = 0;
    k64u counted = HealthMsgCount();
    for (const Row& row : rows)
    {
        clock.Jump((row.seconds - elapsed) * second);
        elapsed = row.seconds;
        emulator.Health().Publish(HealthSet(row.indicators));
        ASSERT_TRUE(WaitForHealthMsgCount(++counted)) << row.seconds;
        EXPECT_EQ(RoSensor_KnownState(sensor), row.expected) << row.seconds;
    }
    ASSERT_TRUE(WaitForQueuedOrDropped(std::size(rows)));
    EXPECT_EQ(DrainHealthQueue(system, RoSensor_Id(sensor)), std::size(rows));

    // A report without the state indicator counts for health-online all the same: three checks with a set
    // before each keep the sensor health-online even when discovery misses it.
    Locked([](RoSensorClass* s) { s->discoveryCount = 3; });
    for (int check = 0; check < 3; ++check)
    {
        emulator.Health().Publish(HealthSet({{2017, 0, 8}}));
        ASSERT_TRUE(WaitForHealthMsgCount(++counted));
        ASSERT_EQ(RoSensor_CheckHealth(sensor), kOK);
    }
    EXPECT_TRUE(RoSensor_IsHealthOnline(sensor));
}

TEST_F(RoSensorHealthStream, IgnoresTheStateOfAnotherSenderButCountsItsSet)
{
    ASSERT_EQ(Connect(), kOK);
    clock.Jump(5 * second);

    for (k32u sender : {RoSensor_Id(sensor) + 1, RoSensor_Id(sensor)})
    {
        RoDataSet set = kNULL;
        RoHealthMsg msg = kNULL;
        ASSERT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
        ASSERT_EQ(RoHealthMsg_Construct(&msg, kNULL), kOK);
        ASSERT_EQ(RoHealthMsg_Allocate(msg, 1), kOK);
        *RoHealthMsg_At(msg, 0) = RoIndicator{stateId, 0, 1};
        ASSERT_EQ(RoDataSet_Add(set, msg), kOK);
        kCast(RoDataSet, set)->senderId = sender;

        k64u before = HealthMsgCount();
        ASSERT_EQ(RoSensor_UpdateHealthInfo(sensor, set), kOK);
        EXPECT_EQ(HealthMsgCount(), before + 1);
        EXPECT_EQ(RoSensor_KnownState(sensor), sender == RoSensor_Id(sensor) ? RO_STATE_RUNNING : RO_STATE_READY);
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }
}

TEST_F(RoSensorHealthStream, EnablingZeroesTheCountsWithoutAStateCheck)
{
    // An incomplete sensor: no state check, so the stream opens all the same.
    SetRunState(SensorEmulator::RunState::Incomplete);
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_KnownState(sensor), RO_STATE_INCOMPLETE);
    ASSERT_EQ(RoSensor_EnableHealth(sensor, kTRUE), kOK);
    ASSERT_TRUE(emulator.Health().WaitForClients(1, 5000ms));
    emulator.Health().Publish(HealthSet({{stateId, 0, 0}}));
    ASSERT_TRUE(WaitForHealthMsgCount(1));
    Locked([](RoSensorClass* s) {
        s->healthCheckCount = 5;
        s->previousHealthMsgCount = 1;
    });

    ASSERT_EQ(RoSensor_EnableHealth(sensor, kFALSE), kOK);
    EXPECT_EQ(Fields()->health, kNULL);
    EXPECT_FALSE(Fields()->healthCheckEnabled);
    EXPECT_EQ(Fields()->healthMsgCount + Fields()->healthCheckCount + Fields()->previousHealthMsgCount, 0u);
    ASSERT_TRUE(emulator.Health().WaitForClients(0, 5000ms));
}

TEST_F(RoSensorHealthStream, DropsAndCountsSetsAFullQueueRefusesAndKeepsRunning)
{
    ASSERT_EQ(Connect(), kOK);
    clock.Jump(5 * second);

    // Room for three sets; nobody takes them.
    ASSERT_EQ(RoSensor_EnableHealth(sensor, kTRUE), kOK);
    ASSERT_TRUE(emulator.Health().WaitForClients(1, 5000ms));
    emulator.Health().Publish(HealthSet({{stateId, 0, 0}}));
    ASSERT_TRUE(WaitForHealthMsgCount(1));
    ASSERT_TRUE(WaitForQueuedOrDropped(1));
    kMsgQueue queue = Queue();
    ASSERT_EQ(kMsgQueue_SetMaxSize(queue, 3 * kMsgQueue_Size(queue)), kOK);

    for (int i = 0; i < 9; ++i)
        emulator.Health().Publish(HealthSet({{stateId, 0, i % 2}}));
    ASSERT_TRUE(WaitForHealthMsgCount(10));
    ASSERT_TRUE(WaitForQueuedOrDropped(10));
    EXPECT_EQ(kMsgQueue_Count(queue), 3u);
    EXPECT_EQ(RoSystem_DroppedHealthCount(system), 7u);
    EXPECT_EQ(RoSystem_DroppedDataCount(system), 0u);

    // The receiver still runs and the state still follows the reports.
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_READY);
    emulator.Health().Publish(HealthSet({{stateId, 0, 1}}));
    ASSERT_TRUE(WaitForHealthMsgCount(11));
    ASSERT_TRUE(WaitForQueuedOrDropped(11));
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_RUNNING);
    EXPECT_EQ(RoSystem_DroppedHealthCount(system), 8u);
    // The sets left queued are disposed with the system.
}

TEST_F(RoSensorHealthStream, ASetCutMidwayEndsTheStreamAndIsDisposed)
{
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_EnableHealth(sensor, kTRUE), kOK);
    ASSERT_TRUE(emulator.Health().WaitForClients(1, 5000ms));

    emulator.Health().InjectFault(SensorEmulator::Fault::Amount(SensorEmulator::FaultKind::CloseMidway, 20));
    emulator.Health().Publish(HealthSet({{stateId, 0, 1}, {2017, 0, 3}}));
    ASSERT_TRUE(emulator.Health().WaitForClients(0, 5000ms));
    std::this_thread::sleep_for(200ms);

    EXPECT_EQ(HealthMsgCount(), 0u);
    EXPECT_EQ(DrainHealthQueue(system, RoSensor_Id(sensor)), 0u);
    // The stream returns when health is enabled again.
    ASSERT_EQ(RoSensor_EnableHealth(sensor, kTRUE), kOK);
    ASSERT_TRUE(emulator.Health().WaitForClients(1, 5000ms));
    emulator.Health().Publish(HealthSet({{stateId, 0, 1}}));
    EXPECT_TRUE(WaitForHealthMsgCount(1));
}

TEST_F(RoSensorHealthStream, ReceiveGivesTimeOutOnAnEmptyQueue)
{
    RoDataSet set = kNULL;
    EXPECT_EQ(RoSystem_ReceiveHealth(system, &set, 0), kERROR_TIMEOUT);
    EXPECT_EQ(RoSystem_ReceiveData(system, &set, 1000), kERROR_TIMEOUT);
    EXPECT_EQ(set, kNULL);
    EXPECT_EQ(kMsgQueue_MaxSize(kCast(RoSystem, system)->dataQueue), 0x80000000u);
    EXPECT_EQ(kMsgQueue_MaxSize(kCast(RoSystem, system)->healthQueue), 1000000u);
}
} // namespace
