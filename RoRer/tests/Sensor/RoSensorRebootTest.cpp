// What takes real time: a reset of a connected sensor against the emulator's reboot (the 10 s hold, then the
// reconnection), and a reply that never comes.
#include "RoSensorConnectionFixture.h"

using namespace RoSensorTest;

namespace
{
TEST_F(RoSensorConnection, ReconnectAfterARebootInRealTime)
{
    emulator.Model().Update([](SensorState& s) { s.rebootTime = std::chrono::milliseconds(3000); });
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RoSensor_Reset(sensor, kTRUE), kOK);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)); // the reset hold
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_READY);
    EXPECT_EQ(emulator.Model().Snapshot().resets, 1u);
}
TEST_F(RoSensorConnection, DisconnectAnUnresponsiveSensorOnRefreshAndConnectAgain)
{
    ASSERT_EQ(RoSensor_Connect(sensor), kOK);
    // The reply never comes, nor does it while the next command waits for it: the channel is given up.
    Control().InjectFault(Command::GetStates, Fault::Make(FaultKind::NoReply));
    RoStates states = {};
    EXPECT_EQ(RoSensor_States(sensor, &states), kERROR);
    EXPECT_EQ(RoSensor_States(sensor, &states), kERROR);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_UNRESPONSIVE);

    EXPECT_EQ(RoSensor_Refresh(sensor), kOK);
    EXPECT_FALSE(RoSensor_IsConnected(sensor));
    EXPECT_EQ(RoSensor_Connect(sensor), kOK);
    EXPECT_EQ(RoSensor_State(sensor), RO_STATE_READY);
}

} // namespace
