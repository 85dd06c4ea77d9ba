// Helpers of the control client's tests: an emulated sensor (its model, control and upgrade servers) on
// loopback with a client for it, the platform's manual clock, and commands run on a thread of their own
// while a test moves that clock.
#ifndef RO_RER_TESTS_CONTROL_RO_CONTROL_TEST_SUPPORT_H
#define RO_RER_TESTS_CONTROL_RO_CONTROL_TEST_SUPPORT_H

#include <RoRer/Internal/RoControl.h>
#include <SensorEmulator/ControlServer.h>
#include <SensorEmulator/UpgradeServer.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace RoControlTest
{
using SensorEmulator::Bytes;
using namespace std::chrono_literals;

// The emulator's servers and a client of the control-test assembly; the client is opened by Open.
class Fixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    kStatus Open();
    // Commands of an id the control server received so far.
    size_t Received(uint16_t id) const;
    // The channel records of the client.
    RoControlChannel* ControlChannel() const;
    RoControlChannel* UpgradeChannel() const;

    kAssembly assembly = kNULL;
    std::shared_ptr<SensorEmulator::SensorModel> model = std::make_shared<SensorEmulator::SensorModel>();
    SensorEmulator::ControlServer server{model};
    SensorEmulator::UpgradeServer upgradeServer{model};
    RoControl control = kNULL;
};

// The platform's clock stands still from construction, moved only by Advance; the system clock is back
// after destruction.
class ManualClock
{
public:
    ManualClock();
    ~ManualClock();
    void Advance(k64u microseconds);
    // Waits (in real time, up to 5 s) until `count` threads block in a platform wait with a deadline.
    bool WaitForWaiters(k32s count = 1) const;
};

// A call run on a thread of its own.
class Pending
{
public:
    explicit Pending(std::function<kStatus()> call);
    // Whether it has ended within the real time given.
    bool EndsWithin(std::chrono::milliseconds time);
    kStatus Result();

private:
    std::future<kStatus> result;
};

// Runs the call and, once it waits (and `started` has returned), moves the clock to 1 µs before the
// time-out (it must still be waiting), then to it; returns the call's result.
kStatus EndsAtItsTimeout(ManualClock& clock, k64u timeout, std::function<kStatus()> call,
                         std::function<void()> started = {});

// An IPv4 address on this machine: 127.0.0.1.
kIpAddress Loopback();

// Bytes from hex text, a text in a zero-filled field, bytes joined.
using EmulatorTest::Field;
using EmulatorTest::Hex;
using EmulatorTest::Join;
} // namespace RoControlTest

#endif
