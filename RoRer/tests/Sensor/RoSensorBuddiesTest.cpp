// A main sensor's buddies against the emulator: the counts and records of its information, adding and
// removing buddies, and the waits for buddies that connect later.
#include "RoSensorConnectionFixture.h"

using namespace RoSensorTest;

namespace
{
class RoSensorBuddies : public RoSensorConnection
{
protected:
    // The main sensor reports buddies of these ids (connecting for the delay), and remote records for some.
    void ReportBuddies(const std::vector<uint32_t>& ids, std::chrono::milliseconds connecting = {},
                       const std::vector<uint32_t>& remoteIds = {})
    {
        emulator.Model().Update([&](SensorState& s) {
            s.buddies.clear();
            for (uint32_t id : ids)
                s.buddies.push_back({id, 1, std::chrono::steady_clock::now() + connecting});
            s.remotes.clear();
            for (uint32_t id : remoteIds)
                s.remotes.push_back(RemoteSensor{.id = id, .partNumber = "AB1200"});
        });
        ASSERT_EQ(RoSensor_InvalidateInfo(sensor), kOK);
    }
};

TEST_F(RoSensorBuddies, CountAndFindTheBuddiesOfAMainSensorOnly)
{
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    ReportBuddies({21, 22}, {}, {22, 30});

    EXPECT_EQ(RoSensor_BuddiesCount(sensor), 2u);
    EXPECT_TRUE(RoSensor_HasBuddy(sensor));
    EXPECT_EQ(RoSensor_BuddyId(sensor), 22u);
    EXPECT_EQ(RoSensor_BuddiesAt(sensor, 0), kNULL); // no remote record of 21
    ASSERT_NE(RoSensor_BuddiesAt(sensor, 1), kNULL);
    EXPECT_EQ(RoSensorInfo_Id(RoSensor_BuddiesAt(sensor, 1)), 22u);
    EXPECT_EQ(RoSensor_BuddiesAt(sensor, 2), kNULL); // the index equal to the count
    EXPECT_EQ(RoSensor_RemoteInfoCount(sensor), 2u);

    // The same records reported by a buddy sensor count nothing.
    emulator.Model().Update([](SensorState& s) { s.role = RO_ROLE_BUDDY; });
    ASSERT_EQ(RoSensor_Invalidate(sensor), kOK);
    EXPECT_EQ(RoSensor_BuddiesCount(sensor), 0u);
    EXPECT_EQ(RoSensor_Role(sensor), RO_ROLE_BUDDY);
    EXPECT_FALSE(RoSensor_HasBuddy(sensor));
}

TEST_F(RoSensorBuddies, WaitForBuddiesThatConnectLater)
{
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    EXPECT_TRUE(RoSensor_CanStart(sensor)); // no buddies

    ReportBuddies({21}, std::chrono::milliseconds(300));
    size_t reads = Control().Requests(Command::GetStates).size();
    EXPECT_FALSE(RoSensor_CanStart(sensor));
    EXPECT_EQ(Control().Requests(Command::GetStates).size(), reads + 1); // one pass, one information read
    EXPECT_EQ(RoSensor_WaitForBuddies(sensor, 5000), kOK);

    ReportBuddies({21}, std::chrono::seconds(60));
    EXPECT_EQ(RoSensor_WaitForBuddies(sensor, 200), kERROR_TIMEOUT);
    EXPECT_EQ(RoSensor_WaitForBuddyConnection(sensor, 99, kTimer_Now() + 1000000), kERROR); // not listed
}

TEST_F(RoSensorBuddies, RemoveTheLastBuddy)
{
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    EXPECT_EQ(RoSensor_RemoveBuddy(sensor), kOK); // nothing to remove
    EXPECT_EQ(Control().Requests(Command::RemoveBuddies).size(), 0u);

    ReportBuddies({21, 22, 23});
    ASSERT_EQ(RoSensor_RemoveBuddy(sensor), kOK);
    std::vector<CapturedRequest> sent = Control().Requests(Command::RemoveBuddies);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].arguments, (Bytes{1, 0, 0, 0, 2, 0, 0, 0})); // one index: 2
    EXPECT_EQ(RoSensor_BuddiesCount(sensor), 2u);
}

TEST_F(RoSensorBuddies, AddABuddyAndLeaveItsChannelsOpen)
{
    EmulatedSensor other{EmulatedSensorOptions{.generateFrames = false}};
    other.Model().Update([](SensorState& s) { s.deviceId = 20002; });
    other.Start();
    RoSensor buddy = kNULL;
    ASSERT_EQ(RoSensor_Construct(&buddy, system, kNULL, kNULL), kOK);
    kCast(RoSensor, buddy)->address.address = Loopback();
    ASSERT_EQ(RoSensor_SetControlPort(buddy, other.Ports().control), kOK);
    ASSERT_EQ(RoSensor_SetHealthPort(buddy, other.Ports().health), kOK);
    ASSERT_EQ(RoSensor_Connect(buddy), kOK);
    EXPECT_EQ(RoSensor_AddBuddy(sensor, buddy), kERROR_STATE); // the main sensor is not connected
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    emulator.Model().Update([](SensorState& s) { s.buddyConnectDelay = std::chrono::milliseconds(200); });

    ASSERT_EQ(RoSensor_AddBuddyBlocking(sensor, buddy), kOK);
    std::vector<CapturedRequest> sent = Control().Requests(Command::AssignBuddies);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].arguments, (Bytes{1, 0, 0, 0, 0x22, 0x4E, 0, 0})); // one id: 20002
    EXPECT_FALSE(RoSensor_IsConnected(buddy));
    EXPECT_TRUE(RoControl_IsControlChannelOpen(RoSensor_Control(buddy)));
    EXPECT_EQ(RoSensor_BuddiesCount(sensor), 1u);

    EXPECT_EQ(kDestroyRef(&buddy), kOK);
    other.Stop();
}
} // namespace
