// The accelerator manager's interface to its acceleration processes, with the fake "RoZProcess" as the
// process: its start with the nine arguments, the event datagrams on 127.0.0.1:3000 in both directions,
// the stop datagram, the event names, and the ending (graceful, or by the 15 s wait on the manual clock
// and forced termination). The event endpoint is a fixed port: the programs take the lock "udp3000" and the
// file lock of RoAccelEventPort.h.
#include "RoAccelProcessSupport.h"

#include <BasisTest/kFileSeams.h>
#include <BasisTest/kTestClock.h>

#include <future>
#include <thread>

using namespace RoAccelProcessTest;
using namespace std::chrono_literals;

namespace
{
using Process = Fixture;
} // namespace

TEST_F(Process, StartsTheProgramWithItsNineArgumentsAndEndsItGracefully)
{
    // Logging goes on before the start, because the ninth argument carries it: "1" here, "0" in
    // the test of the silent process, which leaves it off.
    ASSERT_EQ(RoAcceleratorMgr_EnableLogging(manager, kTRUE), kOK);
    EXPECT_TRUE(RoAcceleratorMgr_IsLoggingEnabled(manager));
    RoAcceleratorMgrSensorEntry& entry = Entry(10001, "192.168.5.7");

    ASSERT_EQ(RoAcceleratorMgr_StartAccelerationProcess(manager, &entry), kOK);
    ASSERT_TRUE(entry.sensorProcess);
    const RoAccelSensorPortAllocPorts& p = entry.portInfo;
    // The six ports are taken from the entry, in the order control, upgrade, health, private data,
    // public data, web, so the check holds for whatever ports were allocated.
    EXPECT_EQ(RecordedArguments(),
              (std::vector<std::string>{"10001", std::to_string(p.controlPort), std::to_string(p.upgradePort),
                                        std::to_string(p.healthPort), std::to_string(p.privateDataPort),
                                        std::to_string(p.publicDataPort), std::to_string(p.webPort), "192.168.5.7",
                                        "1"}));
    EXPECT_TRUE(Answers(p.controlPort)); // as the sensor, on its ports

    // Its status events arrive from one socket; "Terminate" goes back there and ends it.
    std::vector<RoAcceleratorMgrWorkerMsg> events = ReceiveEvents(2);
    // Stops the test here if an event is missing, since events[0] and events[1] are indexed below.
    ASSERT_EQ(events.size(), 2u);
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].command, ACCELERATOR_MGR_EVENT);
        EXPECT_EQ(events[i].sensorId, 10001u);
        // The codes are consecutive: i = 0 gives 0x1002 (Accelerating) and i = 1 gives 0x1003
        // (Success), the same two that the log lines below show.
        EXPECT_EQ(events[i].data.eventData.event, RO_ACCELERATOR_EVENT_ACCELERATING + i);
        EXPECT_EQ(Text(events[i].data.eventData.remoteAddr.address), "127.0.0.1");
        EXPECT_NE(events[i].data.eventData.remoteAddr.port, 0u);
        EXPECT_EQ(events[i].data.eventData.remoteAddr.port, events[0].data.eventData.remoteAddr.port);
    }
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"RoAcceleratorMgr_ReceiveEvent: event 0x1002",
                                                    "RoAcceleratorMgr_ReceiveEvent: event 0x1003"}));

    // The ending sends "Terminate" to the address held in the entry, so the sender's address must
    // be copied there first. Without it the call would have to sit out the 15 s wait, as in the
    // test of the process that never reported.
    entry.eventRemoteAddr = events[1].data.eventData.remoteAddr;
    ASSERT_EQ(RoAcceleratorMgr_EndAccelerationProcess(manager, &entry), kOK);
    // Exit code 0 means that the process left by itself; a killed one gives 128 + 9.
    EXPECT_EQ(kProcess_ExitCode(entry.sensorProcess), 0);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(Process, OnlyDatagramsOfEightBytesAreEvents)
{
    Sender other;
    // The sizes lie on both sides of eight and include an empty datagram and 16, a multiple of
    // eight, so neither a minimum length nor a divisibility check would be enough.
    for (size_t size : {7u, 9u, 0u, 16u, 100u})
        other.Send(std::vector<uint8_t>(size, 0x10));
    // Little-endian fields: 0x11 0x27 0 0 is sensor 0x2711 = 10001, 0x09 0x10 is event 0x1009, and
    // the last two bytes are the reserved ones.
    other.Send({0x11, 0x27, 0, 0, 0x09, 0x10, 0xAA, 0xBB}); // reserved bytes are ignored

    // A datagram of the wrong size is not skipped: it uses up one receive, which fails. Five
    // failures therefore come before the valid event.
    for (int i = 0; i < 5; ++i)
    {
        RoAcceleratorMgrWorkerMsg message = {};
        EXPECT_EQ(Receive(&message), kERROR_INCOMPLETE);
    }
    RoAcceleratorMgrWorkerMsg message = {};
    ASSERT_EQ(Receive(&message), kOK);
    EXPECT_EQ(message.sensorId, 10001u);
    EXPECT_EQ(message.data.eventData.event, RO_ACCELERATOR_EVENT_TIME_DATE_SET);
    EXPECT_EQ(message.data.eventData.remoteAddr.port, other.Port());

    std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[i], "RoAcceleratorMgr_ReceiveEvent: error -992 receiving events");
    EXPECT_EQ(lines[5], "RoAcceleratorMgr_ReceiveEvent: event 0x1009");
}

TEST_F(Process, OnlyTheManagersOwnStopDatagramIsTheStop)
{
    // The manager's own, from its event endpoint.
    ASSERT_EQ(RoAcceleratorMgr_StopEventThread(manager), kOK);
    RoAcceleratorMgrWorkerMsg stop = {};
    ASSERT_EQ(Receive(&stop), kOK);
    EXPECT_EQ(stop.sensorId, 0u);
    EXPECT_EQ(stop.data.eventData.event, RO_ACCELERATOR_EVENT_NONE);
    EXPECT_EQ(Text(stop.data.eventData.remoteAddr.address), "127.0.0.1");
    EXPECT_EQ(stop.data.eventData.remoteAddr.port, 3000u);
    EXPECT_TRUE(RoAcceleratorMgr_IsStopEvent(manager, &stop));

    // The same bytes from any other local socket, and other datagrams from the endpoint itself, are not.
    Sender other;
    // Sensor 0 and event 0x1000 in little-endian order, so the content equals the stop datagram's
    // and only the sender's port differs.
    other.Send({0, 0, 0, 0, 0x00, 0x10, 0, 0});
    RoAcceleratorMgrWorkerMsg forged = {};
    ASSERT_EQ(Receive(&forged), kOK);
    EXPECT_EQ(forged.data.eventData.event, RO_ACCELERATOR_EVENT_NONE);
    EXPECT_FALSE(RoAcceleratorMgr_IsStopEvent(manager, &forged));

    // The reverse case: the sender is right and one field is wrong each time, first the sensor (1
    // instead of 0), then the event (Terminate instead of None). A stop needs sender, sensor and
    // event to match together.
    const kIpEndPoint own = {kIpAddress_LoopbackV4(), 3000};
    for (RoAcceleratorEventMsg event : {RoAcceleratorEventMsg{1, RO_ACCELERATOR_EVENT_NONE, 0},
                                        RoAcceleratorEventMsg{0, RO_ACCELERATOR_EVENT_TERMINATE, 0}})
    {
        ASSERT_EQ(RoAcceleratorMgr_SendEvent(manager, &own, &event), kOK);
        RoAcceleratorMgrWorkerMsg message = {};
        ASSERT_EQ(Receive(&message), kOK);
        EXPECT_FALSE(RoAcceleratorMgr_IsStopEvent(manager, &message));
    }
}

TEST_F(Process, EventCodesHaveTheirDisplayNames)
{
    // 0x1005 and 0x1008 share the name "Stopped", so a name does not identify its code. 0x0FFF and
    // 0x100A are the neighbours just outside the known range, 0 and 0xFFFF the ends of 16 bits.
    const std::pair<RoAcceleratorEventType, const char*> names[] = {
        {0x1000, "None"},        {0x1001, "Terminate"},    {0x1002, "Accelerating"}, {0x1003, "Success"},
        {0x1004, "Decelerating"}, {0x1005, "Stopped"},     {0x1006, "Disconnect"},   {0x1007, "Decelerated"},
        {0x1008, "Stopped"},     {0x1009, "Time Date Set"}, {0x0FFF, "Unknown Event"}, {0x100A, "Unknown Event"},
        {0, "Unknown Event"},    {0xFFFF, "Unknown Event"},
    };
    for (const auto& [code, name] : names)
        EXPECT_STREQ(RoAcceleratorMgr_GetEventName(code), name) << code;
}

TEST_F(Process, AProcessThatNeverReportedIsEndedByTheWaitAndForcedTermination)
{
    setenv("RO_FAKE_PROCESS_MODE", "silent", 1);
    RoAcceleratorMgrSensorEntry& entry = Entry(10001, "10.0.0.1");
    ASSERT_EQ(RoAcceleratorMgr_StartAccelerationProcess(manager, &entry), kOK);
    EXPECT_EQ(RecordedArguments().back(), "0"); // logging off
    // Shows that the process is up although it sends no events, so the exit code checked below
    // comes from ending a running process.
    ASSERT_TRUE(Answers(entry.portInfo.controlPort));

    // Its end point is still 127.0.0.1 port 0: "Terminate" cannot reach it.
    ASSERT_EQ(BasisTest_UseManualClock(1000000000), kOK);
    // The ending blocks until the manual clock has moved far enough, so it runs on a second thread
    // while this one advances the clock.
    std::future<kStatus> ended =
        std::async(std::launch::async, [&] { return RoAcceleratorMgr_EndAccelerationProcess(manager, &entry); });
    // Steps of 0.1 s in microseconds, up to 16 s: the 15 s wait takes about 150 steps and the
    // limit leaves 1 s to spare.
    k64u waited = AdvanceUntil([&] { return ended.wait_for(0s) == std::future_status::ready; }, 100000, 16000000);
    // Another 16 s covers a whole wait, so that ended.get() does not block for good if the loop
    // stopped at its limit.
    BasisTest_AdvanceClock(16000000);
    EXPECT_EQ(ended.get(), kOK);
    // The timer source is put back only after get() has returned, when the ending no longer waits
    // on the manual clock.
    BasisTest_SetTimerSource(kNULL, 0, 0);

    EXPECT_GE(waited, 15000000u);
    EXPECT_EQ(kProcess_ExitCode(entry.sensorProcess), 128 + 9); // killed
    std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The status number that follows it is left out of
    // the comparison, and the rest of the text is looked for separately.
    EXPECT_EQ(lines[0].rfind("RoAcceleratorMgr_WorkerStopAcceleration: error ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" initiating graceful termination for sensor 10001"), std::string::npos) << lines[0];
}

TEST_F(Process, AFailedStartLeavesNoProcess)
{
    struct Case
    {
        const char* what;
        const char* address;
        bool program;
        kStatus expected;
    };
    const Case cases[] = {
        {"no program in the application's folder", "10.0.0.1", false, kERROR_NOT_FOUND},
        {"a platform address too long for its 16 characters", "2001:db8:85a3::8a2e:370:7334", true,
         kERROR_INCOMPLETE},
    };
    for (const Case& c : cases)
    {
        // Only the first case points the application's folder at one without the program. The
        // second keeps the program in place, so its failure can come only from the address, which
        // has 28 characters.
        ASSERT_EQ(BasisTest_SetApplicationDirectory(c.program ? FAKE_ACCEL_PROCESS_DIR : folder.c_str()), kOK);
        RoAcceleratorMgrSensorEntry& entry = Entry(10001, c.address);
        EXPECT_EQ(RoAcceleratorMgr_StartAccelerationProcess(manager, &entry), c.expected) << c.what;
        EXPECT_EQ(entry.sensorProcess, kNULL) << c.what;
    }
}

TEST_F(Process, AProcessThatEndedAtOnceIsReaped)
{
    setenv("RO_FAKE_PROCESS_MODE", "exit", 1);
    RoAcceleratorMgrSensorEntry& entry = Entry(10001, "10.0.0.1");
    ASSERT_EQ(RoAcceleratorMgr_StartAccelerationProcess(manager, &entry), kOK);
    // The recorded arguments prove that the program did run before it ended.
    ASSERT_EQ(RecordedArguments().size(), 9u);

    ASSERT_EQ(RoAcceleratorMgr_EndAccelerationProcess(manager, &entry), kOK);
    // 3 is the process's own exit code, not 128 + 9: the ending collected a process that was
    // already gone, and still returned kOK.
    EXPECT_EQ(kProcess_ExitCode(entry.sensorProcess), 3);
}
