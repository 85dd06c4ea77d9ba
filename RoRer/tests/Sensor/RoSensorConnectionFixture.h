// A sensor made as the bridge makes it (address and ports, no discovery record) beside an emulated sensor
// with its streams, for the connection's tests.
#ifndef RO_RER_TESTS_SENSOR_RO_SENSOR_CONNECTION_FIXTURE_H
#define RO_RER_TESTS_SENSOR_RO_SENSOR_CONNECTION_FIXTURE_H

#include "RoSensorTestSupport.h"

#include <SensorEmulator/EmulatedSensor.h>

namespace RoSensorTest
{
using namespace SensorEmulator;

class RoSensorConnection : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ConstructAssembly(&assembly), kOK);
        emulator.Start();
        ASSERT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
        // Health checks are driven by the tests; the system's periodic one would wait beside them on a manual clock.
        ASSERT_EQ(kPeriodic_Stop(kCast(RoSystem, system)->healthCheck), kOK);
        ASSERT_EQ(RoSensor_Construct(&sensor, system, kNULL, kNULL), kOK);
        SensorPorts ports = emulator.Ports();
        kCast(RoSensor, sensor)->address.address = Loopback();
        ASSERT_EQ(RoSensor_SetControlPort(sensor, ports.control), kOK);
        ASSERT_EQ(RoSensor_SetUpgradePort(sensor, ports.upgrade), kOK);
        ASSERT_EQ(RoSensor_SetHealthPort(sensor, ports.health), kOK);
        ASSERT_EQ(RoSensor_SetDataPort(sensor, ports.data), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(kDestroyRef(&sensor), kOK);
        EXPECT_EQ(kDestroyRef(&system), kOK);
        emulator.Stop();
        kDestroyRef(&assembly);
    }

    std::vector<uint64_t> SentIds()
    {
        std::vector<uint64_t> ids;
        for (const CapturedRequest& request : emulator.Control().Requests())
            ids.push_back(request.id);
        return ids;
    }

    ControlServer& Control() { return emulator.Control(); }

    kAssembly assembly = kNULL;
    RoSystem system = kNULL;
    RoSensor sensor = kNULL;
    EmulatedSensor emulator{EmulatedSensorOptions{.generateFrames = false}};
};
} // namespace RoSensorTest

#endif
