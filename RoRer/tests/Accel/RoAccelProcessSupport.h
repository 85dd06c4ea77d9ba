// Helpers of the tests of the manager's process interface: a manager (its event endpoint on
// 127.0.0.1:3000), the fake "RoZProcess" as the application's program, entries with free ports, the
// arguments the process recorded, and a local socket that sends event datagrams.
#ifndef RO_RER_TESTS_ACCEL_RO_ACCEL_PROCESS_SUPPORT_H
#define RO_RER_TESTS_ACCEL_RO_ACCEL_PROCESS_SUPPORT_H

#include "RoAccelTestAssembly.h"
#include "RoLogLines.h"
#include "RoTestClock.h"

#include <RoRer/RoAcceleratorMgr.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace RoAccelProcessTest
{
using RoTestClock::AdvanceUntil;

std::string Text(kIpAddress address);

// A port the system hands out for TCP on loopback, free again once returned.
k16u FreePort();
// Whether a TCP connection to 127.0.0.1:port is accepted now, or within 5 s.
bool Accepts(k16u port);
bool Answers(k16u port);

// A UDP socket on 127.0.0.1 that sends datagrams to the event endpoint.
class Sender
{
  public:
    Sender();
    ~Sender();
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    void Send(const std::vector<uint8_t>& bytes) const;
    k32u Port() const;

  private:
    int fd = -1;
};

class Fixture : public testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // An entry for the sensor with six free local ports, the platform address and the end point a
    // process has before it reports (127.0.0.1, port 0). It lives as long as the test; a process left
    // in it is ended after the test.
    RoAcceleratorMgrSensorEntry& Entry(k32u sensorId, const char* platformAddress);

    // The arguments the fake process recorded (waits for them up to 5 s).
    std::vector<std::string> RecordedArguments();

    // RoAcceleratorMgr_ReceiveEvent once a datagram waits (up to 5 s; kERROR_TIMEOUT without one).
    kStatus Receive(RoAcceleratorMgrWorkerMsg* message);
    std::vector<RoAcceleratorMgrWorkerMsg> ReceiveEvents(size_t count);

    kAssembly assembly = kNULL;
    RoAcceleratorMgr manager = kNULL;
    std::string folder; // a folder of the test's own, removed afterwards
    RoLogLines log;

  private:
    std::deque<RoAcceleratorMgrSensorEntry> entries;
};
} // namespace RoAccelProcessTest

#endif
