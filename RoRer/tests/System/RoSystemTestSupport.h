// Helpers of the sensor system's tests: a discovery responder on a loopback address of the test's own
// (the first of 127.4.0.1 ... where port 3220 is free) with the broadcast redirect pointed at it, and
// emulated sensors served on that address, each reported by the responder with its own device id.
#ifndef RO_RER_TESTS_SYSTEM_RO_SYSTEM_TEST_SUPPORT_H
#define RO_RER_TESTS_SYSTEM_RO_SYSTEM_TEST_SUPPORT_H

#include "RoStreamsTestSupport.h"

#include <SensorEmulator/DiscoveryResponder.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RoSystemTest
{
using namespace RoStreamsTest;
using SensorEmulator::EmulatedSensor;
using SensorEmulator::SensorState;

// Threads of this process.
size_t ThreadCount();
// Whether the count of threads comes back to `count` within 5 s: a joined thread stays in the process's
// task list for a moment after its join returned.
bool ThreadCountReturnsTo(size_t count);

class SystemFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A started emulated sensor on the fixture's address, reported by discovery; `change` adjusts its model
    // before it starts.
    EmulatedSensor& AddEmulator(uint32_t deviceId, const std::function<void(SensorState&)>& change = {},
                                bool generateHealth = false);
    kIpAddress Address() const;
    // A system without automatic discovery, every interface enabled and one cycle run (RoSystem_Refresh).
    RoSystem DiscoveringSystem();
    // The online sensor of the device id, or null.
    static RoSensor Online(RoSystem system, k32u id);

    kAssembly assembly = kNULL;
    std::string address;
    std::unique_ptr<SensorEmulator::DiscoveryResponder> responder;
    std::vector<std::unique_ptr<EmulatedSensor>> emulators;
    std::vector<RoSystem> systems; // destroyed at tear-down
};
} // namespace RoSystemTest

#endif
