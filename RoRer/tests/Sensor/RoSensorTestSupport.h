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

// A file of the emulated sensor's store as text (empty when missing), and the file with the first
// occurrence of a piece of its text replaced (a test failure when the piece is not there).
std::string StoredText(SensorEmulator::SensorModel& model, const std::string& name);
void EditStoredText(SensorEmulator::SensorModel& model, const std::string& name, const std::string& from,
                    const std::string& to);

class SensorFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes what a connection before left open, opens the sensor's control client to the emulator, marks the
    // sensor connected and constructs its configuration objects, as the connection does.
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
