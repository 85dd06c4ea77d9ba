// The bridge core with its real upload service and a stand-in sensor service: construction and teardown,
// ownership, the command thread's coalescing, change detection, sensor commands, the watchdog with its
// warnings on a manual clock, and a slow server connect left to finish.
#include "CoreTestSupport.h"

#include <RoBridge/RoBridgeCore.h>
#include <RoBridge/RoBridgeFrame.h>
#include <RoBridge/RoBridgeLocked.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace RoPeers;

namespace
{
class RoBridgeCore : public testing::Test
{
protected:
    UploadAssembly assembly;
};
} // namespace

TEST_F(RoBridgeCore, ConstructionStateAndDashboardCopy)
{
    Bridge bridge;
    ASSERT_NE(bridge.get(), nullptr);
    RoBridgeCfg defaults{};
    RoBridge_CfgDefault(&defaults);
    EXPECT_EQ(memcmp(&defaults, &bridge->cfg, sizeof(defaults)), 0);
    EXPECT_EQ(bridge->ethercatMeasurementCount, 4u);
    EXPECT_EQ(bridge->ethercatMeasurementQueueCount, 1u);
    EXPECT_EQ(bridge.SensorCommand().sensorState, 1u);
    EXPECT_EQ(kMsgQueue_Count(bridge->measurementDataQueueFree), 1u);

    // The copy carries the upload service's counts, not the dashboard's own.
    FtpClient_SemaphoreWait(bridge->ftpClient);
    bridge->ftpClient->ftpServerArchiveSuccessCount = 7;
    bridge->ftpClient->ftpServerArchiveFailCount = 3;
    FtpClient_SemaphorePost(bridge->ftpClient);
    RoBridgeDashboard dashboard = bridge.Dashboard();
    EXPECT_EQ(dashboard.ftpClientArchiveSuccessCount, 7u);
    EXPECT_EQ(dashboard.ftpClientArchiveFailCount, 3u);
    EXPECT_EQ(RoBridge_CopyDashboard(nullptr, &dashboard), kERROR);

    for (kStatus (*post)(RoBridge*) : {RoBridge_QueueJobUpdate})
        EXPECT_EQ(post(nullptr), kOK);
    EXPECT_EQ(RoBridge_QueueCfgUpdate(nullptr, &defaults), kOK);
}

// A failure at each construction step leaves no thread, queue or allocation and a null handle.
TEST_F(RoBridgeCore, ConstructionFailureLeavesNothing)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    // A thread sanitizer's runtime starts a thread of its own with the process's first new thread: one
    // started and ended first, the baseline counts it.
    std::thread([] {}).join();
    size_t threads = Threads();
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    int failures = 0;
    for (k64s successes = 0; successes < 100; ++successes)
    {
        kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY);
        RoBridge* bridge = (RoBridge*)1;
        kStatus status = xRoBridge_ConstructWith(&bridge, alloc);
        if (kSuccess(status))
        {
            EXPECT_EQ(RoBridge_Destroy(bridge), kOK);
            break;
        }
        ++failures;
        EXPECT_EQ(status, kERROR_MEMORY);
        EXPECT_EQ(bridge, nullptr);
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
        EXPECT_TRUE(WaitFor([&] { return Threads() == threads; }));
    }
    EXPECT_GE(failures, 6); // record, lock, three queues, thread

    // The sensor service failing to start.
    kTestAlloc_FailGetAfter(alloc, -1, kOK);
    FakeSensorService_ConstructStatus = kERROR_NETWORK;
    RoBridge* bridge = (RoBridge*)1;
    EXPECT_EQ(xRoBridge_ConstructWith(&bridge, alloc), kERROR_NETWORK);
    FakeSensorService_ConstructStatus = kOK;
    EXPECT_EQ(bridge, nullptr);
    EXPECT_TRUE(WaitFor([&] { return Threads() == threads; }));
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
    kObject_Destroy(alloc);
}

TEST_F(RoBridgeCore, Ownership)
{
    int first = 0, second = 0, third = 0;
    RoBridge_Main(&first);
    RoBridge* bridge = RoBridge_Bridge(&first);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(RoBridge_Bridge(&second), nullptr);
    RoBridge_Main(&second); // an owner is set: nothing
    EXPECT_EQ(RoBridge_Bridge(&second), nullptr);

    RoBridge_Locked(bridge, [&] {
        bridge->cfg.ftpEnable = kTRUE;
        return kOK;
    });
    RoBridge_Disconnect(&second); // not the owner
    EXPECT_EQ(RoBridge_Bridge(&first), bridge);
    RoBridge_Disconnect(&first);
    EXPECT_EQ(RoBridge_Bridge(&first), nullptr);
    RoBridgeCfg cfg{};
    RoBridge_CopyConfig(bridge, &cfg);
    EXPECT_FALSE(cfg.ftpEnable); // uploads stop at once
    EXPECT_TRUE(cfg.suppressLog);

    RoBridge_Reconnect(&second);
    EXPECT_EQ(RoBridge_Bridge(&second), bridge);
    RoBridge_CopyConfig(bridge, &cfg);
    EXPECT_FALSE(cfg.suppressLog);
    RoBridge_Reconnect(&third); // an owner is set: nothing
    EXPECT_EQ(RoBridge_Bridge(&third), nullptr);
    xRoBridge_MainReset();
}

// Three configurations queued while the thread is busy: only the third is applied. Configuration A, a job
// update and configuration B apply the job and B. Sensor commands and their statuses are never skipped and
// keep their order.
TEST_F(RoBridgeCore, CoalescingKeepsTheNewestOfEachKind)
{
    Bridge bridge;
    SensorService* sensor = bridge.sensor;
    // Everything is posted while the test holds the bridge lock, which the thread takes to apply any
    // command: every post is queued before the thread can apply one. The thread has either taken the
    // outputs update and waits for the lock to apply it, or waits for the lock on a turn of its own with
    // the update still queued; either way the update is applied first. (Waiting for the update to leave
    // the queue could wait for ever in the second case, with the lock held.)
    auto busy = [&](const std::vector<std::function<void()>>& posts, const std::string& lastCall) {
        sensor->Record("--");
        RoBridge_SemaphoreWait(bridge.get());
        EXPECT_EQ(RoBridge_QueueOutputsUpdate(bridge.get(), &bridge->cfg), kOK);
        for (const auto& post : posts)
            post();
        RoBridge_SemaphorePost(bridge.get());
        ASSERT_TRUE(WaitFor([&] { return sensor->Count(lastCall) == 1; }));
    };
    auto cfg = [&](const char* address) {
        RoBridgeCfg update = SensorOnly(address);
        return [&bridge, update] { RoBridge_QueueCfgUpdate(bridge.get(), &update); };
    };
    auto job = [&] { RoBridge_QueueJobUpdate(bridge.get()); };
    auto command = [&](RoBridgeSensorCommand value) {
        return [&bridge, value] {
            RoBridgeSensorCommandWrite write{(k32u)value, "job.cfg"};
            RoBridge_WriteSensorCommand(bridge.get(), &write);
        };
    };
    auto status = [&](kStatus value) { return [&bridge, value] { RoBridge_WriteSensorReturnStatus(bridge.get(), value); }; };

    busy({cfg("10.0.0.1"), cfg("10.0.0.2"), cfg("10.0.0.3")}, "Connect 10.0.0.3:3190");
    busy({cfg("10.0.0.4"), job, cfg("10.0.0.5")}, "Connect 10.0.0.5:3190");
    busy({command(BRIDGE_SENSOR_COMMAND_STOP), cfg("10.0.0.6"), command(BRIDGE_SENSOR_COMMAND_LOAD_JOB_FILE),
          status(kOK), cfg("10.0.0.7"), command(BRIDGE_SENSOR_COMMAND_START)},
         "Start");

    std::vector<std::string> applied;
    for (const std::string& call : sensor->Calls())
        if (call != "Timer" && call != "GetLayout" && call != "Connect 127.0.0.1:3190") // the watchdog's
            applied.push_back(call);
    EXPECT_EQ(applied, (std::vector<std::string>{"--", "EnableOutputs", "Connect 10.0.0.3:3190",  //
                                                 "--", "EnableOutputs", "ReadSensorJob", "Connect 10.0.0.5:3190",
                                                 "--", "EnableOutputs", "Stop", "SwitchJob job.cfg",
                                                 "Connect 10.0.0.7:3190", "Start"}));
    EXPECT_EQ(bridge.SensorCommand().lastSensorCommand, (k32u)BRIDGE_SENSOR_COMMAND_START);
}

TEST_F(RoBridgeCore, SensorCommandsAndTheirStatuses)
{
    Bridge bridge;
    struct Case
    {
        k32u command;
        kBool sensorEnable;
        kStatus serviceStatus;
        const char* call;
        RoBridgeSensorCommandStatus status;
    };
    std::vector<Case> cases = {
        {BRIDGE_SENSOR_COMMAND_STOP, kTRUE, kOK, "Stop", BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING},
        {BRIDGE_SENSOR_COMMAND_START, kTRUE, kOK, "Start", BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING},
        {BRIDGE_SENSOR_COMMAND_STATIONARY_ALIGNMENT, kTRUE, kOK, "StationaryAlign", BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING},
        {BRIDGE_SENSOR_COMMAND_MOVING_ALIGNMENT, kTRUE, kOK, "MovingAlign", BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING},
        {BRIDGE_SENSOR_COMMAND_CLEAR_ALIGNMENT, kTRUE, kOK, "ClearAlign", BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING},
        {BRIDGE_SENSOR_COMMAND_LOAD_JOB_FILE, kTRUE, kOK, "SwitchJob a.job", BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING},
        {BRIDGE_SENSOR_COMMAND_SOFTWARE_TRIGGER, kTRUE, kOK, "SoftwareTrigger", BRIDGE_SENSOR_COMMAND_STATUS_PROCESSING},
        {BRIDGE_SENSOR_COMMAND_START, kTRUE, kERROR_STATE, "Start", BRIDGE_SENSOR_COMMAND_STATUS_ERROR},
        {BRIDGE_SENSOR_COMMAND_IDLE, kTRUE, kOK, nullptr, BRIDGE_SENSOR_COMMAND_STATUS_INVALID_COMMAND},
        {99, kTRUE, kOK, nullptr, BRIDGE_SENSOR_COMMAND_STATUS_INVALID_COMMAND},
        {BRIDGE_SENSOR_COMMAND_START, kFALSE, kOK, nullptr, BRIDGE_SENSOR_COMMAND_STATUS_SENSOR_DISCONNECTED},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.command);
        RoBridge_Locked(bridge.get(), [&] {
            bridge->cfg.sensorEnable = test.sensorEnable;
            return kOK;
        });
        bridge.sensor->status = test.serviceStatus;
        size_t before = test.call ? bridge.sensor->Count(test.call) : 0;
        RoBridgeSensorCommandWrite write{test.command, "a.job"};
        ASSERT_EQ(RoBridge_ProcessWriteSensorCommand(bridge.get(), &write), kOK);
        if (test.call)
            EXPECT_EQ(bridge.sensor->Count(test.call), before + 1);
        EXPECT_EQ(bridge.SensorCommand().lastSensorCommand, test.command);
        EXPECT_EQ(bridge.SensorCommand().lastSensorCommandStatus, test.status);
    }
    bridge.sensor->status = kOK;

    struct Outcome
    {
        kStatus status;
        RoBridgeSensorCommandStatus shown;
    };
    for (Outcome outcome : {Outcome{kERROR_STATE, BRIDGE_SENSOR_COMMAND_STATUS_SENSOR_DISCONNECTED},
                            Outcome{kOK, BRIDGE_SENSOR_COMMAND_STATUS_COMPLETED_OK},
                            Outcome{kERROR_TIMEOUT, BRIDGE_SENSOR_COMMAND_STATUS_COMPLETED_ERROR}})
    {
        ASSERT_EQ(RoBridge_ProcessWriteSensorReturnStatus(bridge.get(), outcome.status), kOK);
        EXPECT_EQ(bridge.SensorCommand().lastSensorCommandStatus, outcome.shown);
    }
}

// Only a change of the sensor's address or ports reconnects the sensor; only a change of the server
// settings reconnects the server. Uploads off show IDLE at once; on again, they connect.
TEST_F(RoBridgeCore, ChangeDetection)
{
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start());
    Bridge bridge;
    RoBridgeCfg cfg = ServerOnly(server.port);
    cfg.sensorEnable = kTRUE;
    strcpy(cfg.sensorIp, "10.0.0.1");
    ASSERT_EQ(RoBridge_ProcessUpdateCfg(bridge.get(), &cfg, kTRUE), kOK);
    ASSERT_TRUE(WaitFor([&] { return bridge.Dashboard().ftpState == BRIDGE_DEVICE_STATE_CONNECTED; }));
    EXPECT_EQ(bridge.sensor->Count("Connect 10.0.0.1:3190"), 1u);

    cfg.ftpUploadRule = FTP_UPLOAD_ANY_MEASUREMENT_FAILED; // rule only
    cfg.ftpUploadPic = kTRUE;
    ASSERT_EQ(RoBridge_QueueCfgUpdate(bridge.get(), &cfg), kOK);
    EXPECT_TRUE(WaitFor([&] { return bridge.Cfg().ftpUploadRule == FTP_UPLOAD_ANY_MEASUREMENT_FAILED; }));
    kThread_Sleep(1500000);
    EXPECT_EQ(Logins(server), 1u);
    EXPECT_EQ(bridge.sensor->Count("Connect 10.0.0.1:3190"), 1u);

    strcpy(cfg.ftpServerUsername, "other"); // the server accepts any user with its password
    ASSERT_EQ(RoBridge_QueueCfgUpdate(bridge.get(), &cfg), kOK);
    EXPECT_TRUE(WaitFor([&] { return Logins(server) == 2; }));
    cfg.sensorControlPort = 4190;
    ASSERT_EQ(RoBridge_QueueCfgUpdate(bridge.get(), &cfg), kOK);
    EXPECT_TRUE(WaitFor([&] { return bridge.sensor->Count("Connect 10.0.0.1:4190") == 1; }));
    EXPECT_TRUE(WaitFor([&] { return bridge.Dashboard().ftpState == BRIDGE_DEVICE_STATE_CONNECTED; }));
    EXPECT_EQ(Logins(server), 2u);

    cfg.ftpEnable = kFALSE;
    ASSERT_EQ(RoBridge_ProcessUpdateCfg(bridge.get(), &cfg, kTRUE), kOK);
    EXPECT_EQ(bridge.Dashboard().ftpState, BRIDGE_DEVICE_STATE_IDLE);
    EXPECT_EQ(bridge.Dashboard().ftpStateReason, FTP_SERVER_FAIL_NONE);
    cfg.ftpEnable = kTRUE;
    ASSERT_EQ(RoBridge_ProcessUpdateCfg(bridge.get(), &cfg, kTRUE), kOK);
    EXPECT_TRUE(WaitFor([&] { return Logins(server) == 3; }));

    cfg.sensorEnable = kFALSE;
    ASSERT_EQ(RoBridge_ProcessUpdateCfg(bridge.get(), &cfg, kTRUE), kOK);
    EXPECT_EQ(bridge.Dashboard().sensorServiceState, BRIDGE_DEVICE_STATE_IDLE);
    EXPECT_EQ(bridge.Dashboard().sensorState, 1);
    EXPECT_EQ(bridge.sensor->Calls().back(), "Disconnect");
}

// A server whose greeting takes 1.5 s: the watchdog leaves the pending connect alone, so the service ends
// connected and stays so, and a queued upload arrives.
TEST_F(RoBridgeCore, SlowServerConnectIsLeftToFinish)
{
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start("late-greeting"));
    Bridge bridge;
    RoBridgeCfg cfg = ServerOnly(server.port);
    ASSERT_EQ(RoBridge_QueueCfgUpdate(bridge.get(), &cfg), kOK);
    ASSERT_TRUE(WaitFor([&] { return bridge.Dashboard().ftpState == BRIDGE_DEVICE_STATE_CONNECTED; }, 20000));
    kThread_Sleep(3000000);
    EXPECT_EQ(bridge.Dashboard().ftpState, BRIDGE_DEVICE_STATE_CONNECTED);
    EXPECT_EQ(Logins(server), 1u);

    ASSERT_EQ(RoBridge_OnMemory(bridge.get(), "a.bin", MemoryOf("12345"), kTRUE), kOK);
    EXPECT_TRUE(WaitFor([&] { return bridge.Dashboard().ftpClientArchiveSuccessCount == 1; }));
    EXPECT_EQ(ReadFile(server.dir.Path() / "a.bin"), "12345");
}

// The sensor: a timer while connected, a connect while not, and nothing posted while a connect is under way.
TEST_F(RoBridgeCore, SensorWatchdogPostsOneConnectAtATime)
{
    Bridge bridge;
    SensorService* sensor = bridge.sensor;
    sensor->connectsSucceed = false;
    RoBridgeCfg cfg = SensorOnly("10.0.0.9");
    ASSERT_EQ(RoBridge_ProcessUpdateCfg(bridge.get(), &cfg, kTRUE), kOK);
    EXPECT_TRUE(WaitFor([&] { return sensor->Count("Connect 10.0.0.9:3190") >= 3; }));
    EXPECT_EQ(bridge.Dashboard().sensorServiceState, BRIDGE_DEVICE_STATE_DISCONNECTED);

    sensor->connectInProgress = true;
    kThread_Sleep(1100000); // a turn that began before
    size_t connects = sensor->Count("Connect 10.0.0.9:3190");
    kThread_Sleep(2500000);
    EXPECT_EQ(sensor->Count("Connect 10.0.0.9:3190"), connects);

    sensor->connectInProgress = false;
    sensor->connectsSucceed = true;
    EXPECT_TRUE(WaitFor([&] { return sensor->Count("Timer") >= 2; }));
}
