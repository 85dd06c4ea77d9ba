// Helpers of the accelerator manager's tests: a sensor system that has discovered emulated sensors on a
// loopback address of the test's own, a manager over it with the fake "RoZProcess" as the application's
// program, and the update events its handler received.
#ifndef RO_RER_TESTS_ACCEL_RO_ACCEL_MGR_SUPPORT_H
#define RO_RER_TESTS_ACCEL_RO_ACCEL_MGR_SUPPORT_H

#include "RoAccelProcessSupport.h"
#include "RoSystemTestSupport.h"

#include <RoRer/RoAcceleratorMgr.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace RoAccelMgrTest
{
using RoAccelProcessTest::Accepts;
using RoAccelProcessTest::FreePort;
using RoControlTest::ManualClock;

// The 8-byte event datagram a process sends: sensor id and event code, little-endian.
std::vector<uint8_t> EventBytes(k32u id, RoAcceleratorEventType event);

// What the update handler received, in order.
class Updates
{
  public:
    static kStatus Record(kPointer receiver, kPointer sender, kPointer args);

    std::vector<std::pair<k32u, RoAcceleratorMgrAccelEvents>> Received();
    size_t Count(k32u sensorId, RoAcceleratorMgrAccelEvents event);
    // Waits in real time (up to 5 s) until the event has come `count` times.
    bool WaitFor(k32u sensorId, RoAcceleratorMgrAccelEvents event, size_t count = 1);

  private:
    std::mutex lock;
    std::vector<std::pair<k32u, RoAcceleratorMgrAccelEvents>> received;
};

class Fixture : public RoSystemTest::SystemFixture
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Emulated sensors discovered by a system; `change` adjusts each model before it starts. With a manual
    // clock, the clock is installed before the system's threads run (and removed after they end), and the
    // discovery cycle's wait is moved along by the test.
    void Discover(std::initializer_list<k32u> ids, const std::function<void(SensorEmulator::SensorState&)>& change = {},
                  bool manualClock = false);
    bool AllOnline(std::initializer_list<k32u> ids);
    // The manager over the system, with the update handler recording into `updates`, started.
    void StartManager();

    kStatus Accelerate(k32u sensorId, RoAcceleratorMgrSensorParam* param);
    RoAcceleratorMgrSensorParam Automatic() const;
    // The entry of the sensor, copied under the sensor-list lock (sensorId 0 when none).
    RoAcceleratorMgrSensorEntry Entry(k32u sensorId);
    // Whether the entry's process runs, asked under the sensor-list lock (the worker's own lock for it).
    bool ProcessAlive(k32u sensorId);
    std::vector<RoAcceleratorMgrSensorInfo> List();
    // Whether the allocator holds the port.
    bool Allocated(k16u port);
    // Log lines that contain the text.
    size_t Logged(const std::string& text);
    // Waits in real time (up to 5 s) until the text has been logged `count` times.
    bool WaitForLog(const std::string& text, size_t count = 1);

    RoSystem system = kNULL;
    RoAcceleratorMgr manager = kNULL;
    kAssembly accelAssembly = kNULL;
    std::optional<ManualClock> clock;
    Updates updates;
    RoLogLines log;
    std::string folder;
};
} // namespace RoAccelMgrTest

#endif
