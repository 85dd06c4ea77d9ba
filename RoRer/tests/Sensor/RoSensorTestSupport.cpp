#include "RoSensorTestSupport.h"

#include "RoControlTestAssembly.h"
#include "RoTestAssembly.h"

#include <RoRer/Internal/RoCommandInProgress.h>

namespace RoSensorTest
{
namespace
{
kAssembly assemblyStatic = kNULL;
}

kStatus ConstructAssembly(kAssembly* assembly)
{
#define xRO_SENSOR_TYPE(CLASS, ...) {#CLASS, xx##CLASS##_Register},
    static const std::vector<RoTestAssembly::TypeEntry> types = {RO_SENSOR_TYPES(xRO_SENSOR_TYPE)};
#undef xRO_SENSOR_TYPE
    return RoTestAssembly::ConstructShared(assembly, &assemblyStatic, "RoRerSensorTest",
                                           RoControlTestAssembly::Construct, types);
}

std::string StoredText(SensorEmulator::SensorModel& model, const std::string& name)
{
    std::optional<SensorEmulator::Bytes> file = model.Files().Get(name);
    return file ? std::string(file->begin(), file->end()) : std::string();
}

void EditStoredText(SensorEmulator::SensorModel& model, const std::string& name, const std::string& from,
                    const std::string& to)
{
    std::string text = StoredText(model, name);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    model.Files().Put(name, SensorEmulator::Bytes(text.begin(), text.end()));
}

void SensorFixture::SetUp()
{
    ASSERT_EQ(ConstructAssembly(&assembly), kOK);
    server.Start();
    ASSERT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
    // Health checks are driven by the tests; the system's periodic one would wait beside them on a manual clock.
    ASSERT_EQ(kPeriodic_Stop(kCast(RoSystem, system)->healthCheck), kOK);
    ASSERT_EQ(RoSensor_Construct(&sensor, system, kNULL, kNULL), kOK);
}

void SensorFixture::TearDown()
{
    EXPECT_EQ(kDestroyRef(&sensor), kOK);
    EXPECT_EQ(kDestroyRef(&system), kOK);
    server.Stop();
    kDestroyRef(&assembly);
}

kStatus SensorFixture::Connect()
{
    RoControl control = Fields()->control;

    // What a connection closes first (the configuration objects of the one before among them), as the sensor's
    // own connection does.
    kCheck(RoSensor_Disconnect(sensor));
    // The open counts as a connection command in progress, as in the sensor's own connection: the cancel query
    // asked while it waits for a slow reply lets it go on.
    {
        RoCommandInProgress opening(sensor);
        kCheck(RoControl_Open(control, Loopback(), server.Port(), 1));
    }
    kCheck(RoSensor_SetConnected(sensor, kTRUE, RoControl_IsCompatible(control)));
    return xRoSensor_ConstructConfigObjects(sensor);
}
} // namespace RoSensorTest
