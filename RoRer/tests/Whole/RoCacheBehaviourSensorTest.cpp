// The configuration cache's behaviours against the real sensor object, connected to the emulated sensor on
// loopback; reads and writes are the file requests the emulator received.
#include "RoCacheBehaviour.h"
#include "RoSensorTestSupport.h"

#include <RoRer/RoSensor.h>

namespace
{
using namespace RoCacheBehaviour;
using namespace SensorEmulator;

class RealSensor : public Sensor
{
public:
    RealSensor(RoSensor sensor, SensorModel& model, ControlServer& server)
        : sensor(sensor), model(model), server(server)
    {
    }

    RoSensor Handle() override { return sensor; }
    RoOutput Output() override { return RoSensor_Output(sensor); }
    void Serve(const char* file, const std::string& text) override
    {
        // Goes straight into the emulator's file store, so it does not count as a write request.
        model.Files().Put(file, Bytes(text.begin(), text.end()));
    }
    std::string Stored(const char* file) override { return RoSensorTest::StoredText(model, file); }
    void Invalidate() override
    {
        EXPECT_EQ(RoSensor_InvalidateConfig(sensor), kOK);
        EXPECT_EQ(RoSensor_InvalidateTransform(sensor), kOK);
    }
    // Sets the object's member directly, which imitates a running flush without starting one.
    void SetFlushing(bool flushing) override { kCast(RoSensor, sensor)->isFlushConfig = flushing; }
    void SetRunning() override
    {
        // The emulator changes first, then the sensor drops what it knows, so its next look at the
        // state finds it running.
        model.Update([](SensorState& state) { state.runState = RunState::Running; });
        EXPECT_EQ(RoSensor_Invalidate(sensor), kOK);
    }
    size_t Reads() override { return FileRequests(Command::ReadFile); }
    size_t Writes() override { return FileRequests(Command::WriteFile); }

private:
    size_t FileRequests(uint16_t id) const
    {
        size_t count = 0;
        // The first 64 argument bytes hold the file name. Going through c_str() cuts the text at
        // the first zero byte; without it the 64-character string would never equal the 9
        // characters of "_live.cfg". Requests must carry at least 64 argument bytes. Each match
        // adds 1.
        for (const CapturedRequest& request : server.Requests(id))
            count += std::string(request.arguments.begin(), request.arguments.begin() + 64).c_str() ==
                     std::string(configFile);
        return count;
    }

    RoSensor sensor;
    SensorModel& model;
    ControlServer& server;
};

// SensorFixture already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class CacheBehaviourOfTheSensor : public RoSensorTest::SensorFixture, public testing::WithParamInterface<Behaviour>
{
protected:
    void SetUp() override
    {
        RoSensorTest::SensorFixture::SetUp();
        const std::string text = StartDocument();
        // Stored before connecting, so the sensor object never meets another configuration.
        model->Files().Put(configFile, Bytes(text.begin(), text.end()));
        ASSERT_EQ(Connect(), kOK);
    }
};

TEST_P(CacheBehaviourOfTheSensor, Holds)
{
    RealSensor real(sensor, *model, server);
    GetParam().check(real);
}

INSTANTIATE_TEST_SUITE_P(Table, CacheBehaviourOfTheSensor, testing::ValuesIn(Behaviours()),
                         [](const testing::TestParamInfo<Behaviour>& info) { return std::string(info.param.name); });
} // namespace
