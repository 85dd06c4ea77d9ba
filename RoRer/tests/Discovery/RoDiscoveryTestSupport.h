// Helpers of the discovery client's tests. Sensors answer from port 3220, which the SDK fixes, so each
// test takes a loopback address of its own (the first of 127.3.0.1 ... 127.3.0.254 where port 3220 is
// free) and points the broadcast redirect of the loopback network seam at it; tests running at the
// same time then never share a responder. Sensors answer by broadcast to 127.255.255.255, which
// reaches the client's receiver.
#ifndef RO_RER_TESTS_DISCOVERY_RO_DISCOVERY_TEST_SUPPORT_H
#define RO_RER_TESTS_DISCOVERY_RO_DISCOVERY_TEST_SUPPORT_H

#include "RoDiscoveryReplyBytes.h"
#include "RoDiscoveryTestAssembly.h"

#include <RoRer/Internal/RoDiscovery.h>
#include <SensorEmulator/DiscoveryResponder.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RoDiscoveryTest
{
using SensorEmulator::Fault;
using SensorEmulator::FaultKind;
using SensorEmulator::SensorModel;
using SensorEmulator::SensorState;

constexpr uint16_t discoveryPort = 3220;

// The text of an address, "a.b.c.d".
std::string Text(kIpAddress address);
kIpAddress Address(const std::string& text);

// One synchronous cycle's records.
std::vector<RoDiscoveryInfo> Enumerate(RoDiscovery discovery);

// A UDP socket on a free loopback address of its own, port 3220, that sends datagrams of the test's
// making by broadcast to a port, as a sensor would.
class ReplySender
{
  public:
    ReplySender();
    ~ReplySender();
    ReplySender(const ReplySender&) = delete;
    ReplySender& operator=(const ReplySender&) = delete;

    void Send(const RoDiscoveryReplyBytes::Bytes& bytes, k32u port) const;
    const std::string& AddressText() const { return address; }

  private:
    int fd = -1;
    std::string address;
};

// Holds the discovery test assembly for each test.
class AssemblyFixture : public testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    kAssembly assembly = kNULL;
};

// The assembly, an emulator's discovery responder on a loopback address of its own that answers by
// broadcast, the broadcast redirect pointing at it, and a discovery client with every interface on.
class Fixture : public AssemblyFixture
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // A sensor the responder answers for, changed from the emulator's default sensor.
    std::shared_ptr<SensorModel> AddSensor(uint32_t deviceId, const std::function<void(SensorState&)>& change = {});

    std::vector<RoDiscoveryInfo> Enumerate() { return RoDiscoveryTest::Enumerate(discovery); }

    k32u LocalPort() const { return xRoDiscovery_CastRaw(discovery)->localPort; }

    std::unique_ptr<SensorEmulator::DiscoveryResponder> responder;
    std::string responderAddress;
    RoDiscovery discovery = kNULL;
};

// The record of a device in a list of records, or null.
const RoDiscoveryInfo* Find(const std::vector<RoDiscoveryInfo>& records, k32u deviceId);
} // namespace RoDiscoveryTest

#endif
