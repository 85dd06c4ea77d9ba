// The sensor's known state from its flags and histories, the online histories, health checks, the
// consistency interval and the cancel query.
#include "RoSensorTestSupport.h"

#include <RoRer/RoState.h>

using namespace RoSensorTest;

namespace
{
using RoSensorState = SensorFixture;

// Cycles of discovery: true where the sensor was seen.
void Discover(RoSensor sensor, std::initializer_list<bool> seen)
{
    // 0xFFFF in a port field leaves the sensor on its default port, so these records change
    // nothing but the sighting.
    RoDiscoveryInfo info = {};
    info.ports = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    for (bool found : seen)
    {
        // Each cycle takes two calls in this order: the first marks the open history entry as
        // seen, or as missed when the record is null, and the second closes that entry by counting
        // it.
        ASSERT_EQ(RoSensor_UpdateDiscoveryInfo(sensor, found ? &info : kNULL), kOK);
        ASSERT_EQ(RoSensor_UpdateDiscoveryCycle(sensor), kOK);
    }
}

// Each case sets flags that would each give a different state alone, so the expected value shows
// which one wins.
TEST_F(RoSensorState, FollowTheirPrecedence)
{
    ASSERT_EQ(Connect(), kOK);
    // A plain copy of the fields taken while connected. Handles such as the control client are
    // shared with it, so restoring it brings back flags and counters but not what happened to the
    // objects behind them.
    RoSensorClass baseline = *Fields();
    // Only the counters move. The history entries still hold no sighting, so three counted entries
    // read as three misses in a row, for discovery and health alike.
    auto missedThreeTimes = [](RoSensorClass* s) {
        s->discoveryCount = 3;
        s->healthCheckCount = 3;
    };
    // A nonzero sensorInfoTime stands for information already read. While it is 0, a connected and
    // responsive sensor is RO_STATE_CONNECTED_UNKNOWN whatever its role, which is why the run
    // state and buddy cases set it to 1.
    struct Case
    {
        const char* name;
        std::function<void(RoSensorClass*)> set;
        RoState expected;
    } cases[] = {
        {"cancelled over upgrading and resetting", [](RoSensorClass* s) { s->isCancelled = s->isUpgrading = s->isResetting = kTRUE; }, RO_STATE_CANCELLED},
        {"upgrading over resetting", [](RoSensorClass* s) { s->isUpgrading = s->isResetting = kTRUE; }, RO_STATE_UPGRADING},
        {"resetting over everything else", [&](RoSensorClass* s) { s->isResetting = kTRUE; s->isCompatible = kFALSE; missedThreeTimes(s); }, RO_STATE_RESETTING},
        {"disconnected, never discovered", [](RoSensorClass* s) { s->isConnected = kFALSE; }, RO_STATE_ONLINE},
        {"disconnected, three misses", [&](RoSensorClass* s) { s->isConnected = kFALSE; missedThreeTimes(s); }, RO_STATE_OFFLINE},
        {"neither history online", [&](RoSensorClass* s) { missedThreeTimes(s); s->isCompatible = kFALSE; }, RO_STATE_UNRESPONSIVE},
        {"health online alone", [](RoSensorClass* s) { s->discoveryCount = 3; }, RO_STATE_CONNECTED_UNKNOWN},
        {"not compatible", [](RoSensorClass* s) { s->isCompatible = kFALSE; s->sensorInfoTime = 1; }, RO_STATE_INCOMPATIBLE},
        {"a buddy", [](RoSensorClass* s) { s->sensorInfoTime = 1; s->role = RO_ROLE_BUDDY; s->runState = RO_STATE_RUNNING; }, RO_STATE_BUSY},
        {"the reported run state", [](RoSensorClass* s) { s->sensorInfoTime = 1; s->role = RO_ROLE_MAIN; s->runState = RO_STATE_RUNNING; }, RO_STATE_RUNNING},
        {"a buddy role before the first read", [](RoSensorClass* s) { s->role = RO_ROLE_BUDDY; }, RO_STATE_CONNECTED_UNKNOWN},
    };
    for (const Case& test : cases)
    {
        *Fields() = baseline;
        test.set(Fields());
        EXPECT_EQ(RoSensor_KnownState(sensor), test.expected) << test.name;
    }

    // A connected sensor whose client lost its control channel is unresponsive, ahead of compatibility.
    *Fields() = baseline;
    Fields()->isCompatible = kFALSE;
    // Closing the client is not undone by restoring the baseline, so this check has to come after
    // the table.
    ASSERT_EQ(RoControl_Close(Fields()->control), kOK);
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_UNRESPONSIVE);
    // Once the sensor counts as disconnected the closed channel no longer matters: discovery
    // decides, and with fewer than three counted cycles it still says online.
    Fields()->isConnected = kFALSE;
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_ONLINE);
}

TEST_F(RoSensorState, KeepADisconnectedSensorOnlineWhileOneOfTheLastThreeCyclesSawIt)
{
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_ONLINE); // never discovered
    Discover(sensor, {false, false});
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_ONLINE); // fewer than three cycles
    Discover(sensor, {false});
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_OFFLINE);
    // The sighting is now the oldest of the newest three entries, just enough to stay online; the
    // single miss that follows pushes it out.
    Discover(sensor, {true, false, false});
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_ONLINE);
    Discover(sensor, {false});
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_OFFLINE);

    // The ring of 8 wraps: only the newest three entries decide.
    Discover(sensor, {true, true, true, true, true, false, false, false});
    // Seven cycles came before these eight. The count runs on past the ring's size, and the five
    // sightings still held in the ring are ignored because the newest three entries are misses.
    EXPECT_EQ(Fields()->discoveryCount, 15u);
    EXPECT_FALSE(RoSensor_IsDiscoveryOnline(sensor));
    Discover(sensor, {false, false, true});
    EXPECT_TRUE(RoSensor_IsDiscoveryOnline(sensor));
}

TEST_F(RoSensorState, TakeAddressPortsAndTextsFromADiscoveryRecord)
{
    RoDiscoveryInfo info = {};
    info.address.address = kIpAddress_LoopbackV4();
    info.discoveryServerAddress = kIpAddress_LoopbackV4(); // a loopback sensor takes the server's address
    info.ports = {4190, 0xFFFF, 0xFFFF, 4196, 4194};
    info.version = kVersion_Create(6, 3, 10, 10);
    kStrCopy(info.partNumber, sizeof(info.partNumber), "ST2340-1A");
    kStrCopy(info.family, sizeof(info.family), "Sentrel");
    ASSERT_EQ(RoSensor_UpdateDiscoveryInfo(sensor, &info), kOK);

    RoSensorClass* s = Fields();
    // The sighting goes into the entry of the cycle still open, here the first.
    EXPECT_TRUE(s->discoveryHistory[0]);
    EXPECT_EQ(s->discoveryCount, 0u); // counted by the cycle's end
    EXPECT_EQ(s->controlPort, 4190u);
    // The control client takes the ports when it opens, not from the discovery thread.
    EXPECT_EQ(RoControl_ControlPort(s->control), RO_CONTROL_DEFAULT_CONTROL_PORT);
    // The record gave 0xFFFF for this port, so the default stays.
    EXPECT_EQ(s->upgradePort, RO_CONTROL_DEFAULT_UPGRADE_PORT);
    EXPECT_EQ(s->healthPort, 4194u);
    EXPECT_EQ(s->dataPort, 4196u);
    EXPECT_TRUE(kIpAddress_Equals(s->address.address, kIpAddress_LoopbackV4()));
    EXPECT_STREQ(s->discoveryInfo.partNumber, "ST2340-1A");
    EXPECT_STREQ(s->discoveryInfo.family, "Sentrel");
    EXPECT_EQ(s->discoveryInfo.firmwareVersion, info.version);
}

TEST_F(RoSensorState, CountHealthChecksOnlyWhileEnabled)
{
    ASSERT_EQ(Connect(), kOK);
    Fields()->discoveryCount = 3; // discovery misses the sensor: health decides
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(RoSensor_CheckHealth(sensor), kOK);
    // A disabled check still returns kOK but counts nothing, so the sensor cannot drift to
    // unresponsive by it.
    EXPECT_EQ(Fields()->healthCheckCount, 0u);

    Fields()->healthCheckEnabled = kTRUE;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(RoSensor_CheckHealth(sensor), kOK);
    EXPECT_TRUE(RoSensor_IsHealthOnline(sensor)); // fewer than three checks
    // The third counted check without a new health message fills the window with misses, and with
    // discovery already missing the sensor neither history is online.
    ASSERT_EQ(RoSensor_CheckHealth(sensor), kOK);
    EXPECT_FALSE(RoSensor_IsHealthOnline(sensor));
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_UNRESPONSIVE);

    // A check compares this total with the one it saw last: 4 against 0 is a sign of life. It then
    // stores the 4, so the same messages are not taken as new again.
    Fields()->healthMsgCount = 4; // sets arrived
    ASSERT_EQ(RoSensor_CheckHealth(sensor), kOK);
    EXPECT_TRUE(RoSensor_IsHealthOnline(sensor));
    EXPECT_EQ(Fields()->previousHealthMsgCount, 4u);
    EXPECT_EQ(RoSensor_KnownState(sensor), RO_STATE_CONNECTED_UNKNOWN);
}

TEST_F(RoSensorState, ElapseTheConsistencyIntervalOnlyAfterFourSeconds)
{
    // The clock must exist before the time stamp is taken, so that the stamp and the later checks
    // read the same manual time.
    ManualClock clock;
    EXPECT_FALSE(RoSensor_ConsistencyIntervalElapsed(sensor)); // no information read
    Fields()->sensorInfoTime = kTimer_Now();
    // Microseconds: exactly 4 s is not yet enough, and one more microsecond is.
    clock.Advance(4000000);
    EXPECT_FALSE(RoSensor_ConsistencyIntervalElapsed(sensor));
    clock.Advance(1);
    EXPECT_TRUE(RoSensor_ConsistencyIntervalElapsed(sensor));
}

TEST_F(RoSensorState, AnswerTheCancelQueryByResponsiveness)
{
    ASSERT_EQ(Connect(), kOK);
    // Restored before each case so that flags do not add up, and once after the last so that the
    // fixture does not end with a sensor marked as resetting.
    RoSensorClass baseline = *Fields();
    struct Case
    {
        const char* name;
        std::function<void(RoSensorClass*)> set;
        kStatus expected;
    } cases[] = {
        {"connected", [](RoSensorClass*) {}, kOK},
        {"upgrading", [](RoSensorClass* s) { s->isUpgrading = kTRUE; }, kOK},
        {"cancelled", [](RoSensorClass* s) { s->isCancelled = kTRUE; }, kERROR_ABORT},
        {"disconnected", [](RoSensorClass* s) { s->isConnected = kFALSE; }, kERROR_ABORT},
        {"resetting", [](RoSensorClass* s) { s->isResetting = kTRUE; }, kERROR_ABORT},
    };
    for (const Case& test : cases)
    {
        *Fields() = baseline;
        test.set(Fields());
        // kOK lets the operation that asks go on, and kERROR_ABORT ends it. An upgrade in progress
        // must not abort, whereas a reset does.
        EXPECT_EQ(RoSensor_OnCancelQuery(sensor, kNULL, kNULL), test.expected) << test.name;
    }
    *Fields() = baseline;
}

TEST_F(RoSensorState, ClearTheCancellationWhenDisconnected)
{
    ASSERT_EQ(Connect(), kOK);
    // The cancellation stays set after the call returns; it is the disconnection that clears it,
    // so the next connection does not start out cancelled.
    ASSERT_EQ(RoSensor_Cancel(sensor), kOK);
    EXPECT_TRUE(RoSensor_IsCancelled(sensor));
    ASSERT_EQ(RoSensor_Disconnect(sensor), kOK);
    EXPECT_FALSE(RoSensor_IsCancelled(sensor));
    EXPECT_FALSE(RoSensor_IsConnected(sensor));
    EXPECT_FALSE(RoControl_IsConnected(Fields()->control));
    // With the connection gone no role is known, and -1 marks that.
    EXPECT_EQ(Fields()->role, -1);
}
} // namespace
