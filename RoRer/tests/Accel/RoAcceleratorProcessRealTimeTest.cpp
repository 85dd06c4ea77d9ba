// The ending of an acceleration process that ignores "Terminate", in real time: the manager waits its
// 15 s, then terminates the process. Label "slow".
#include "RoAccelProcessSupport.h"

#include <chrono>

using namespace RoAccelProcessTest;

namespace
{
using ProcessInRealTime = Fixture;
}

TEST_F(ProcessInRealTime, AProcessIgnoringTerminateIsKilledAfterFifteenSeconds)
{
    setenv("RO_FAKE_PROCESS_MODE", "ignore-terminate", 1);
    RoAcceleratorMgrSensorEntry& entry = Entry(10001, "10.0.0.1");
    ASSERT_EQ(RoAcceleratorMgr_StartAccelerationProcess(manager, &entry), kOK);
    std::vector<RoAcceleratorMgrWorkerMsg> events = ReceiveEvents(1);
    ASSERT_EQ(events.size(), 1u);
    entry.eventRemoteAddr = events[0].data.eventData.remoteAddr;

    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RoAcceleratorMgr_EndAccelerationProcess(manager, &entry), kOK);
    auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_GE(waited, std::chrono::seconds(15));
    EXPECT_LT(waited, std::chrono::seconds(25));
    EXPECT_EQ(kProcess_ExitCode(entry.sensorProcess), 128 + 9);
    EXPECT_EQ(log.Take().size(), 1u); // the event received; "Terminate" was sent, the ending logged nothing
}
