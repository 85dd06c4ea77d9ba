// Helpers of the sensor object's tests: an assembly with the sensor's classes, a system with a sensor, and
// an emulated sensor on loopback that the sensor's control client connects to.
#ifndef RO_RER_TESTS_SENSOR_RO_SENSOR_TEST_SUPPORT_H
#define RO_RER_TESTS_SENSOR_RO_SENSOR_TEST_SUPPORT_H

#include "RoControlTestSupport.h"

#include <RoRer/RoSensor.h>

namespace RoSensorTest
{
using namespace RoControlTest;

// Builds the assembly "RoRerSensorTest" (over the control client's) once per process and shares it.
kStatus ConstructAssembly(kAssembly* assembly);

class SensorFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the sensor's control client to the emulator, marks the sensor connected and constructs its
    // configuration objects, as the connection does.
    kStatus Connect();
    RoSensorClass* Fields() const { return kCast(RoSensor, sensor); }
    size_t Received(uint16_t id) const { return server.Requests(id).size(); }

    kAssembly assembly = kNULL;
    RoSystem system = kNULL;
    RoSensor sensor = kNULL;
    std::shared_ptr<SensorEmulator::SensorModel> model = std::make_shared<SensorEmulator::SensorModel>();
    SensorEmulator::ControlServer server{model};
};
} // namespace RoSensorTest

#endif
