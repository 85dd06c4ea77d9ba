// Helpers of the sensor stream tests: an assembly with the messages, the receiver and the sensor's
// classes; an emulated sensor with its control channel and both streams, and a sensor connected to it;
// frames checked against the emulator's generator; a handler that records the frames it receives.
#ifndef RO_RER_TESTS_STREAMS_RO_STREAMS_TEST_SUPPORT_H
#define RO_RER_TESTS_STREAMS_RO_STREAMS_TEST_SUPPORT_H

#include "RoControlTestSupport.h"

#include <RoRer/RoSensor.h>
#include <SensorEmulator/EmulatedSensor.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace RoStreamsTest
{
using namespace RoControlTest;
namespace Rovdat = SensorEmulator::Rovdat;

// Builds the assembly "RoRerStreamsTest" (over the control client's, which holds the messages) once per
// process.
kStatus ConstructAssembly(kAssembly* assembly);

// The frame index of a set that equals the generator's frame of that index for the settings, else -1.
int64_t GeneratedFrameIndex(RoDataSet set, const SensorEmulator::FrameSettings& frames);

// The platform's clock runs in real time from construction, and Jump moves it ahead; the system clock is
// back after destruction. Waits keep working while a test moves the sensor's time by seconds.
class JumpingClock
{
public:
    JumpingClock();
    ~JumpingClock();
    void Jump(k64u microseconds);
};

// A health report of the given indicators.
Rovdat::EncodedSet HealthSet(std::initializer_list<Rovdat::Indicator> indicators);

// Frames received by handlers or taken from a queue: each frame's index (-1 when it was not the generator's
// whole frame), its sender id and its receiver's tag, in arrival order.
class FrameLog
{
public:
    struct Entry
    {
        int64_t index;
        k32u senderId;
        int tag;
    };

    explicit FrameLog(SensorEmulator::FrameSettings frames) : frames(std::move(frames)) {}

    // Records the set under the tag and destroys it.
    void Take(RoDataSet set, int tag);
    std::vector<Entry> Entries();
    size_t Count();
    bool WaitForCount(size_t count);

    // A data handler whose context is a Tagged.
    struct Tagged
    {
        FrameLog* log;
        int tag;
    };
    static kStatus Handler(kPointer context, kObject sender, RoDataSet set);

private:
    SensorEmulator::FrameSettings frames;
    std::mutex mutex;
    std::vector<Entry> entries;
};

class StreamFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the sensor's control client to the emulator and marks the sensor connected, as the connection
    // does; then reads the information.
    kStatus Connect();
    // Sets the emulator's run state (RunState::...) and lets the sensor read it anew.
    void SetRunState(int32_t runState);
    RoSensorClass* Fields() const { return kCast(RoSensor, sensor); }
    // Changes fields under the state lock, as the receiver threads read them.
    template <class Change>
    void Locked(Change&& change)
    {
        ASSERT_EQ(RoSensor_LockState(sensor), kOK);
        change(Fields());
        ASSERT_EQ(RoSensor_UnlockState(sensor), kOK);
    }
    k64u HealthMsgCount();
    bool WaitForHealthMsgCount(k64u count);

    kAssembly assembly = kNULL;
    RoSystem system = kNULL;
    RoSensor sensor = kNULL;
    SensorEmulator::EmulatedSensor emulator{[] {
        SensorEmulator::EmulatedSensorOptions options;
        options.generateHealth = false;
        return options;
    }()};
};
} // namespace RoStreamsTest

#endif
