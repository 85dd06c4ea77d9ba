// The sensor's information read against the emulated sensor: the layout by protocol version, the role taken
// once, what a failed read leaves, and how a lost reply makes the sensor unresponsive and cancelling ends
// a control wait.
#include "RoSensorTestSupport.h"

using namespace RoSensorTest;
using namespace SensorEmulator;

namespace
{
using RoSensorInfoCache = SensorFixture;

TEST_F(RoSensorInfoCache, ChooseTheLayoutByProtocolVersion)
{
    // Minor version 9 is the first to use the V2 command, so 8 and 9 test both sides of the
    // boundary and 21 a later version.
    struct Case
    {
        uint8_t minor;
        uint16_t used;
        uint16_t unused;
    } cases[] = {{8, Command::GetSensorInfo, Command::GetSensorInfoV2}, {9, Command::GetSensorInfoV2, Command::GetSensorInfo},
                 {21, Command::GetSensorInfoV2, Command::GetSensorInfo}};
    for (const Case& test : cases)
    {
        model->Update([&](SensorState& s) {
            s.protocolMinor = test.minor;
            s.runState = RunState::Running;
            s.buddies = {{77, 1}};
        });
        // The counts below are for one round only, so the requests of the round before must go
        // first.
        server.ClearRequests();
        ASSERT_EQ(Connect(), kOK);
        // Makes the following CacheInfo really read, rather than be content with information that
        // is still valid.
        ASSERT_EQ(RoSensor_InvalidateInfo(sensor), kOK);
        ASSERT_EQ(RoSensor_CacheInfo(sensor), kOK) << int(test.minor);
        EXPECT_EQ(Received(test.used), 1u) << int(test.minor);
        EXPECT_EQ(Received(test.unused), 0u) << int(test.minor);
        EXPECT_EQ(Received(Command::GetStates), 1u);
        EXPECT_TRUE(RoSensor_InfoValid(sensor));
        EXPECT_EQ(RoSensor_State(sensor), RO_STATE_RUNNING);
        EXPECT_EQ(Received(Command::GetStates), 1u); // cached
        if (test.minor >= 9)
            EXPECT_EQ(RoSensorInfo_BuddyId(Fields()->localSensorInfo), 77u);
    }
}

TEST_F(RoSensorInfoCache, TakeTheRoleOnlyWhenItIsToBeReadAgain)
{
    EXPECT_EQ(RoSensor_Role(sensor), kERROR_STATE); // disconnected
    model->Update([](SensorState& s) {
        s.role = 1;
        s.buddies = {{5, 1}}; // the sized records name the buddy in the buddy list
    });
    ASSERT_EQ(Connect(), kOK);
    EXPECT_EQ(RoSensor_Role(sensor), RO_ROLE_BUDDY);
    EXPECT_EQ(Fields()->buddyId, 5u);
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_BUSY);

    model->Update([](SensorState& s) {
        s.role = 0;
        s.buddies.clear();
    });
    // Dropping the information alone keeps the role: the emulator already reports role 0, but the
    // sensor still answers buddy. Only the full invalidation below lets the new role in.
    ASSERT_EQ(RoSensor_InvalidateInfo(sensor), kOK);
    EXPECT_EQ(RoSensor_Role(sensor), RO_ROLE_BUDDY);
    ASSERT_EQ(RoSensor_Invalidate(sensor), kOK); // the role and the buddy id too
    EXPECT_EQ(RoSensor_Role(sensor), RO_ROLE_MAIN);
    EXPECT_EQ(Fields()->buddyId, ~0u); // no buddy
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_READY);
}

TEST_F(RoSensorInfoCache, LeaveEveryGuardedFieldAsItWasWhenAReadFails)
{
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_CacheInfo(sensor), kOK);
    // A role of -1 marks it as to be read again. A successful read would therefore replace it, and
    // finding -1 afterwards shows that the failed one did not.
    Fields()->role = -1;
    // A plain copy of the fields for comparison. It shares the sensor's handles without owning
    // them, so nothing in it may be destroyed.
    RoSensorClass before = *Fields();

    // Each value now differs from what the sensor has cached, so a read that stored its results
    // before it had all of them would show.
    model->Update([](SensorState& s) {
        s.runState = RunState::Running;
        s.role = 1;
        s.alignmentState = 1;
    });
    // The states are asked for after the sensor information, so the read fails when part of the
    // answer is already there. That is the case in which fields could be left half updated.
    server.InjectFault(Command::GetStates, Fault::Failing(-999));
    // The flag is cleared directly instead of through an invalidate call, which could change other
    // fields and spoil the comparison with the copy.
    Fields()->infoValid = kFALSE;
    EXPECT_EQ(RoSensor_CacheInfo(sensor), -999);
    RoSensorClass* after = Fields();
    EXPECT_FALSE(after->infoValid);
    EXPECT_EQ(after->runState, before.runState);
    EXPECT_EQ(after->role, -1);
    EXPECT_EQ(after->buddyId, before.buddyId);
    EXPECT_EQ(after->user, before.user);
    EXPECT_EQ(after->alignmentState, before.alignmentState);
    EXPECT_EQ(after->sensorInfoTime, before.sensorInfoTime);
}

TEST_F(RoSensorInfoCache, BecomeUnresponsiveWhenAReplyNeverComesAndDisconnectOnRefresh)
{
    ASSERT_EQ(Connect(), kOK);
    ASSERT_EQ(RoSensor_CacheInfo(sensor), kOK);
    ASSERT_EQ(RoSensor_State(sensor), RO_STATE_READY);
    // The control channel is used directly, so that the timeouts come from the command itself and
    // not from a sensor operation around it.
    RoControl control = Fields()->control;
    server.InjectFault(Command::GetTimestamp, Fault::Make(FaultKind::NoReply, 2));
    k64u timestamp = 0;
    {
        // The manual clock lives only in this block, for the two timeouts; the state check and the
        // refresh after it run without it.
        ManualClock clock;
        // The first wait runs out; the next command waits for the lost reply in vain and closes the channel.
        EXPECT_EQ(EndsAtItsTimeout(clock, 1000000, [&] { return RoControl_GetTimestamp(control, &timestamp); }),
                  kERROR_TIMEOUT);
        EXPECT_EQ(EndsAtItsTimeout(clock, 1000000, [&] { return RoControl_GetTimestamp(control, &timestamp); }),
                  kERROR_TIMEOUT);
    }
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_UNRESPONSIVE);
    EXPECT_FALSE(RoSensor_IsReadable(sensor));

    // The refresh of an unresponsive sensor only disconnects it: it ends online with no valid
    // information, unlike a cancelled sensor, which a refresh connects again.
    EXPECT_EQ(RoSensor_Refresh(sensor), kOK);
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_ONLINE);
    EXPECT_FALSE(RoSensor_InfoValid(sensor));
}

TEST_F(RoSensorInfoCache, EndAControlWaitSoonAfterTheSensorIsCancelled)
{
    ASSERT_EQ(Connect(), kOK);
    server.InjectFault(Command::GetScanMode, Fault::Late(std::chrono::milliseconds(3000)));
    RoControl control = Fields()->control;
    RoMode mode = 0;
    Pending wait([&] { return RoControl_GetScanMode(control, &mode); });
    ASSERT_TRUE(server.WaitForRequests(Command::GetScanMode, 1, 2s));
    // The emulator has the request by now; the pause lets the caller settle into waiting for the
    // reply, so that the cancel meets that wait.
    std::this_thread::sleep_for(50ms);

    ASSERT_EQ(RoSensor_Cancel(sensor), kOK);
    // The reply would come only after 3000 ms, so an end within 150 ms can only be the work of the
    // cancel.
    EXPECT_TRUE(wait.EndsWithin(150ms));
    EXPECT_EQ(wait.Result(), kERROR_ABORT);
}
} // namespace
