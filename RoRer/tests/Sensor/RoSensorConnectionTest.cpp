// Connecting a sensor made as the bridge makes it (address and ports, no discovery record) to an emulated
// sensor, logging in, resets with the emulator's reboot, and what discovery records change.
#include "RoSensorConnectionFixture.h"

#include "RoLogLines.h"
#include "RoTestClock.h"

#include <RoRer/RoRer.h>

#include <future>
#include <thread>

using namespace RoSensorTest;
using namespace SensorEmulator;

namespace
{
// The emulator records requests in order of arrival, so comparing the whole list of ids catches an
// added, dropped or reordered command as well as a wrong one. Changing what a connect reads or
// caches means changing this list.
TEST_F(RoSensorConnection, ConnectWithTheCommandSequenceAndCacheTheConfiguration)
{
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_READY);

    // Opening (probe, protocol version); the first state read reads the information; the states; the
    // information again; configuration, transform; the host's time.
    const std::vector<uint64_t> expected = {
        Command::Probe,         Command::GetProtocolVersion, Command::GetProtocolVersion, Command::GetSensorInfoV2,
        Command::GetStates,     Command::GetStates,          Command::GetProtocolVersion, Command::GetSensorInfoV2,
        Command::GetStates,     Command::ReadFile,           Command::ReadFile,           Command::SetDataTime};
    EXPECT_EQ(SentIds(), expected);
    RoSensorClass* fields = kCast(RoSensor, sensor);
    EXPECT_TRUE(fields->configValid);
    EXPECT_NE(RoSensor_Setup(sensor), kNULL);
    EXPECT_NE(RoSensor_Transform(sensor), kNULL);
    EXPECT_EQ(RoSensor_Id(sensor), emulator.Model().Snapshot().deviceId);
    EXPECT_NE(RoSensor_ProtocolVersion(sensor), 0u);

    // Disconnecting drops what belonged to the connection: the setup is null again and the
    // protocol version goes back to 0. The sensor object itself stays usable and counts as online.
    ASSERT_EQ(RoSensor_Disconnect(sensor), kOK);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_ONLINE);
    EXPECT_EQ(RoSensor_Setup(sensor), kNULL);
    EXPECT_EQ(RoSensor_ProtocolVersion(sensor), 0u);
}

TEST_F(RoSensorConnection, RequireALoginWhenTheSensorIsSecured)
{
    // The security level is raised before the first connect, so that the plain connect below meets
    // a sensor that asks for a login.
    emulator.Model().Update([](SensorState& s) { s.security = Security::Basic; });

    EXPECT_EQ(RoSensor_Connect(sensor), RO_ERROR_LOGIN_REQUIRED);
    EXPECT_FALSE(RoSensor_IsConnected(sensor));
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_ONLINE);
    // A refused login leaves no half-made connection behind: the sensor is online but not
    // connected, and nothing of its configuration is cached.
    EXPECT_EQ(RoSensor_Setup(sensor), kNULL);

    // The same sensor object connects after the refusal, without being constructed again.
    ASSERT_EQ(RoSensor_ConnectAndLogin(sensor, RO_USER_ADMIN, ""), kOK);
    EXPECT_EQ(RoSensor_User(sensor), RO_USER_ADMIN);
    EXPECT_TRUE(RoSensor_ConfigValid(sensor));
    // Wrong credentials give kERROR_PARAMETER, which callers can tell from the
    // RO_ERROR_LOGIN_REQUIRED of a connect without a login.
    EXPECT_EQ(RoSensor_LogIn(sensor, RO_USER_ADMIN, "wrong"), kERROR_PARAMETER);
}

TEST_F(RoSensorConnection, LeaveAnIncompatibleSensorDisconnected)
{
    emulator.Model().Update([](SensorState& s) { s.legacyProbe = true; });

    // The failure is a plain kERROR, and the connection that was being opened is taken down again,
    // so no setup is left to use.
    EXPECT_EQ(RoSensor_Connect(sensor), kERROR);
    EXPECT_FALSE(RoSensor_IsConnected(sensor));
    EXPECT_EQ(RoSensor_Setup(sensor), kNULL);
}

TEST_F(RoSensorConnection, WaitForSlowRepliesWhileConnectingAndResetting)
{
    // Both opening commands are slowed, first by 150 ms and then by 900 ms each. The faults are
    // injected anew in each round, and the disconnect makes the next round open from the start.
    for (int delay : {150, 900})
    {
        Fault slow{FaultKind::Delay, std::chrono::milliseconds(delay)};
        Control().InjectFault(Command::Probe, slow);
        Control().InjectFault(Command::GetProtocolVersion, slow);
        EXPECT_EQ(RoSensor_Connect(sensor), kOK) << delay;
        EXPECT_EQ(RoSensor_Disconnect(sensor), kOK);
    }

    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    // A late reply to the reset must not be taken for a failed one. The count of one reset in the
    // emulator shows that the command was not sent a second time while waiting.
    Control().InjectFault(Command::Reset, Fault{FaultKind::Delay, std::chrono::milliseconds(150)});
    EXPECT_EQ(RoSensor_Reset(sensor, kFALSE), kOK);
    EXPECT_EQ(emulator.Model().Snapshot().resets, 1u);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_RESETTING);
}

TEST_F(RoSensorConnection, AbortAConnectionWhenCancelled)
{
    // The 3000 ms delay is far longer than the 1000 ms wait below, so the connect can only end in
    // time if the cancel ends it, not because the reply arrived.
    Control().InjectFault(Command::GetProtocolVersion, Fault{FaultKind::Delay, std::chrono::milliseconds(3000)});
    // The connect blocks, so it runs on its own thread. A future from std::async waits in its
    // destructor, so even a failed assertion does not let that thread outlive the test body and
    // use a destroyed sensor.
    auto connecting = std::async(std::launch::async, [&] { return RoSensor_Connect(sensor); });
    // The cancel has to meet a connection in progress. Without this wait it could come before the
    // connect had sent anything, and the test would check something else.
    ASSERT_TRUE(Control().WaitForRequests(Command::GetProtocolVersion, 1, std::chrono::milliseconds(2000)));

    // The time is taken before the cancel, so the 150 ms bound covers the cancel call itself as
    // well as the end of the connect. The 1000 ms wait only keeps a failing test from hanging
    // here.
    auto cancelled = std::chrono::steady_clock::now();
    ASSERT_EQ(RoSensor_Cancel(sensor), kOK);
    ASSERT_EQ(connecting.wait_for(std::chrono::milliseconds(1000)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::milliseconds(150));
    EXPECT_NE(connecting.get(), kOK);
    EXPECT_FALSE(RoSensor_IsConnected(sensor));
}

TEST_F(RoSensorConnection, ConnectACancelledSensorAgainOnRefresh)
{
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    ASSERT_EQ(RoSensor_Cancel(sensor), kOK);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_CANCELLED);

    // Refresh alone leads out of the cancelled state and back to ready; no connect call is needed
    // in between.
    EXPECT_EQ(RoSensor_Refresh(sensor), kOK);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_READY);
}

// The platform's clock under the test's hand from before the sensor exists (its reset-hold timer included).
class RoSensorConnectionOnManualClock : public RoSensorConnection
{
protected:
    void SetUp() override
    {
        clock = std::make_unique<ManualClock>();
        RoSensorConnection::SetUp();
    }

    void TearDown() override
    {
        // The sensor and the system go first, so that neither outlives the clock it was built on.
        RoSensorConnection::TearDown();
        clock.reset();
    }

    // Held by pointer so that SetUp and TearDown decide exactly when the manual clock starts and
    // stops being in force.
    std::unique_ptr<ManualClock> clock;
};

TEST_F(RoSensorConnectionOnManualClock, HoldAResetSensorThenGiveUpWhenTheRebootOutlastsTheBudget)
{
    // One minute outlasts the 20 s budget of the wait below. It also outlasts all the test moves
    // the clock, at most about 9.9 + 0.2 + 30 = 40.1 s, so no reconnect can succeed by accident.
    emulator.Model().Update([](SensorState& s) { s.rebootTime = std::chrono::minutes(1); });
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    ASSERT_EQ(RoSensor_Reset(sensor, kFALSE), kOK);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_RESETTING);

    // The waiter needs its own thread, because the clock moves only when this one advances it. The
    // budget is in microseconds: 20000000 is 20 s.
    auto waiting = std::async(std::launch::async, [&] { return RoSensor_WaitForReconnect(sensor, 20000000); });
    // A zero timeout only polls the future and does not block the thread that has to move the
    // clock.
    auto done = [&] { return waiting.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    // Each connection attempt of the waiter disconnects first, and a disconnecting sensor counts as cancelled
    // for a moment: only the other states end the hold.
    auto holdIsOver = [&] {
        // The known state is polled because reading it does not ask the sensor for its
        // information, so the poll does not disturb the waiter with commands.
        RoState state = RoSensor_KnownState(sensor);
        return state != RO_STATE_RESETTING && state != RO_STATE_CANCELLED;
    };
    // Just before its 10 s the hold still stands; once they have passed it ends without the clock moving on
    // (stepping the clock until it ends would overshoot whenever the timer's thread runs late).
    ASSERT_EQ(BasisTest_AdvanceClock(9900000), kOK);
    // A real pause, not one of the manual clock: it gives the timer's thread the chance to end the
    // hold too early. Without it the next check could pass merely because that thread had not run
    // yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(holdIsOver());
    // The clock now stands at 9.9 + 0.2 = 10.1 s, just past the hold.
    ASSERT_EQ(BasisTest_AdvanceClock(200000), kOK);
    EXPECT_TRUE(RoTestClock::Eventually(holdIsOver));
    // The end of the hold is not the end of the wait: about 9.9 s of the 20 s budget are still
    // left.
    EXPECT_FALSE(done());
    RoTestClock::AdvanceUntil(done, 100000, 30000000);
    ASSERT_TRUE(done());
    EXPECT_EQ(waiting.get(), kERROR_TIMEOUT);
    EXPECT_FALSE(RoSensor_IsConnected(sensor));
    // Still one reset: neither the end of the hold nor the failed attempts to reconnect reset the
    // sensor again.
    EXPECT_EQ(emulator.Model().Snapshot().resets, 1u);
}

// Discovery records and identity need no connection.
class RoSensorDiscoveryRecord : public RoSensorConnection
{
protected:
    // The sensor's own address, the accelerator's and the discovery server's all differ, so a test
    // can tell from the result which one was taken.
    RoDiscoveryInfo Record(RoDiscoveryOpMode opMode, kVersion version) const
    {
        RoDiscoveryInfo info = {};
        info.id = 77;
        kIpAddress_Parse(&info.address.address, "192.168.1.20");
        // In order: control, upgrade, a port not checked by these tests, data and health. The
        // 0xFFFF in the data port's place counts as not reported.
        info.ports = {3190, 3192, 80, 0xFFFF, 3194};
        info.version = version;
        info.opMode = opMode;
        kIpAddress_Parse(&info.accelSensorIpAddress, "192.168.1.99");
        kIpAddress_Parse(&info.discoveryServerAddress, "10.0.0.5");
        return info;
    }
};

TEST_F(RoSensorDiscoveryRecord, TakeThePortsThatAreReported)
{
    // The port is set beforehand to a value the record does not hold. Finding 4000 afterwards
    // shows that 0xFFFF was skipped, while the reported ports replaced the emulator's.
    ASSERT_EQ(RoSensor_SetDataPort(sensor, 4000), kOK);
    RoDiscoveryInfo info = Record(RO_DISCOVERY_OP_MODE_STANDALONE, RoRer_Version());

    ASSERT_EQ(RoSensor_UpdateDiscoveryInfo(sensor, &info), kOK);
    EXPECT_EQ(RoSensor_DataPort(sensor), 4000u);
    EXPECT_EQ(RoSensor_ControlPort(sensor), 3190u);
    EXPECT_EQ(RoSensor_UpgradePort(sensor), 3192u);
    EXPECT_EQ(RoSensor_HealthPort(sensor), 3194u);
}

TEST_F(RoSensorDiscoveryRecord, AdoptTheDiscoveryServersAddressForALoopbackSensorUnlessVirtual)
{
    struct Case
    {
        RoDiscoveryOpMode opMode;
        const char* expected;
    } cases[] = {{RO_DISCOVERY_OP_MODE_STANDALONE, "10.0.0.5"}, {RO_DISCOVERY_OP_MODE_VIRTUAL, "127.0.0.1"}};
    for (const Case& c : cases)
    {
        kIpAddress expected = {};
        kIpAddress_Parse(&expected, c.expected);
        // A sensor on this host reports a loopback address; the reply came from the discovery server.
        RoDiscoveryInfo info = Record(c.opMode, RoRer_Version());
        info.address.address = Loopback();
        // The mode is given to the sensor as well as to the record, so the two agree. In the
        // second round the sensor still holds the server's address from the first, so finding
        // loopback shows that the record's own address was taken.
        ASSERT_EQ(RoSensor_SetAccelOpMode(sensor, c.opMode), kOK);

        ASSERT_EQ(RoSensor_UpdateDiscoveryInfo(sensor, &info), kOK);
        EXPECT_TRUE(kIpAddress_Equals(kCast(RoSensor, sensor)->address.address, expected)) << c.expected;
    }
}

TEST_F(RoSensorDiscoveryRecord, DeriveTheAccelerationInformation)
{
    kVersion other = kVersion_Create(5, 0, 0, 0);
    // Version and mode act separately. Another version gives FW_MISMATCH whatever the mode, while
    // the address follows the mode alone: only ACCELERATOR takes the accelerator's address, even
    // in the mismatched last row.
    struct Case
    {
        RoDiscoveryOpMode opMode;
        kVersion version;
        RoSensorAccelState state;
        const char* address;
    } cases[] = {
        {RO_DISCOVERY_OP_MODE_STANDALONE, RoRer_Version(), RO_SENSOR_ACCEL_STATE_AVAILABLE, "192.168.1.20"},
        {RO_DISCOVERY_OP_MODE_NOT_AVAILABLE, RoRer_Version(), RO_SENSOR_ACCEL_STATE_ACCELERATED, "192.168.1.20"},
        {RO_DISCOVERY_OP_MODE_ACCELERATOR, RoRer_Version(), RO_SENSOR_ACCEL_STATE_ACCELERATED, "192.168.1.99"},
        {RO_DISCOVERY_OP_MODE_STANDALONE, other, RO_SENSOR_ACCEL_STATE_FW_MISMATCH, "192.168.1.20"},
        {RO_DISCOVERY_OP_MODE_ACCELERATOR, other, RO_SENSOR_ACCEL_STATE_FW_MISMATCH, "192.168.1.99"},
    };
    for (const Case& c : cases)
    {
        RoDiscoveryInfo info = Record(c.opMode, c.version);
        kIpAddress address = {}, expected = {};
        kIpAddress_Parse(&expected, c.address);
        ASSERT_EQ(RoSensor_UpdateAccelInfo(sensor, &info), kOK);
        EXPECT_EQ(RoSensor_AccelOpMode(sensor), c.opMode);
        EXPECT_EQ(RoSensor_AccelState(sensor), c.state) << (int)c.opMode;
        EXPECT_EQ(RoSensor_AccelPortInfo(sensor).healthPort, 3194);
        ASSERT_EQ(RoSensor_AccelSensorIpAddress(sensor, &address), kOK);
        EXPECT_TRUE(kIpAddress_Equals(address, expected)) << c.address;
    }

    // Virtual changes the mode only.
    RoDiscoveryInfo info = Record(RO_DISCOVERY_OP_MODE_VIRTUAL, kVersion_Create(1, 0, 0, 0));
    // The port is changed to 1 so that a copy would show; the 3194 found below is what the last
    // row of the table left.
    info.ports.healthPort = 1;
    ASSERT_EQ(RoSensor_UpdateAccelInfo(sensor, &info), kOK);
    EXPECT_EQ(RoSensor_AccelOpMode(sensor), RO_DISCOVERY_OP_MODE_VIRTUAL);
    EXPECT_EQ(RoSensor_AccelState(sensor), RO_SENSOR_ACCEL_STATE_FW_MISMATCH);
    EXPECT_EQ(RoSensor_AccelPortInfo(sensor).healthPort, 3194);
}

TEST_F(RoSensorDiscoveryRecord, TellTheFamily)
{
    RoLogLines log;
    // The text is matched without regard to case. An unknown text falls back to family B and logs
    // one warning, which a known one does not.
    struct Case
    {
        const char* text;
        RoFamily family;
        size_t warnings;
    } cases[] = {{"famc", RO_FAMILY_C, 0}, {"FAMA", RO_FAMILY_A, 0}, {"FamB", RO_FAMILY_B, 0}, {"X", RO_FAMILY_B, 1}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(kStrCopy(kCast(RoSensor, sensor)->discoveryInfo.family, sizeof(kText32), c.text), kOK);
        EXPECT_EQ(RoSensor_Family(sensor), c.family) << c.text;
        EXPECT_EQ(log.Take().size(), c.warnings) << c.text;
    }

    // With no family text and no connection there is nothing to tell the family from, hence -1 and
    // not the family B of an unknown text.
    kCast(RoSensor, sensor)->discoveryInfo.family[0] = 0;
    EXPECT_EQ(RoSensor_Family(sensor), -1); // the information is not valid
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    // The first digit decides in these cases: 1 gives A, 2 gives B and 3 gives C. A part number
    // too short to have one gives B. Only the first entry spells out std::pair; the others take
    // their type from it.
    for (auto [partNumber, family] : {std::pair{"AB1200-2A", RO_FAMILY_A}, {"AB2500", RO_FAMILY_B},
                                      {"AB3100-x", RO_FAMILY_C}, {"A", RO_FAMILY_B}})
    {
        // The part number is overwritten in the information cached by the connect, so the emulator
        // needs no model of each family.
        ASSERT_EQ(kStrCopy(kCast(RoSensorInfo, kCast(RoSensor, sensor)->localSensorInfo)->partNumber,
                           sizeof(kText32), partNumber),
                  kOK);
        EXPECT_EQ(RoSensor_FillFamily(sensor), family) << partNumber;
    }
}
} // namespace
