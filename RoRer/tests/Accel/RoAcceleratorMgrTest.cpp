// The accelerator manager over a system that discovered emulated sensors on loopback, with the fake
// "RoZProcess": requests, the worker's start and stop, events, the monitor, listings, the port range, the
// handler and the threads. Long waits (the 5 s monitor, the 15 s end of a process) run on the manual clock.
#include "RoAccelMgrSupport.h"

#include <RoRer/Internal/RoLockScope.h>
#include <RoRer/RoRer.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace RoAccelMgrTest;
using namespace std::chrono_literals;
using RoAccelProcessTest::Answers;
using RoAccelProcessTest::Sender;

namespace
{
// The id that most tests discover and accelerate. Several expected log texts spell it out as
// "sensor 7", so a change of the value must change those strings too.
constexpr k32u sensorId = 7;

// Compares all six ports, so two sets that share only some of them count as different.
bool SamePorts(const RoAccelSensorPortAllocPorts& a, const RoAccelSensorPortAllocPorts& b)
{
    return a.controlPort == b.controlPort && a.upgradePort == b.upgradePort && a.healthPort == b.healthPort &&
           a.privateDataPort == b.privateDataPort && a.publicDataPort == b.publicDataPort && a.webPort == b.webPort;
}

// A TCP listener on the any-address that holds a port while it lives.
class HeldPort
{
  public:
    // A failure here neither throws nor fails the test, so the caller must assert Held() before
    // relying on the port being taken.
    explicit HeldPort(k16u port)
    {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroing the whole structure leaves sin_addr at 0, which is INADDR_ANY.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        // listen runs only after a successful bind; on an unbound socket it would take a port of
        // the system's choosing.
        held = bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 && listen(fd, 1) == 0;
    }
    ~HeldPort() { close(fd); }
    bool Held() const { return held; }

  private:
    int fd = -1;
    bool held = false;
};

// The helpers work on the system, manager, clock and updates of the Fixture, so a test has to set
// those up before it calls them.
class RoAcceleratorMgrTest : public Fixture
{
  protected:
    // Runs the manager's monitor once on the manual clock: the clock moves by one period.
    void MonitorPass() { clock->Advance(RO_ACCELERATOR_MGR_MONITOR_PERIOD); }

    RoSensor Sensor() { return Online(system, sensorId); }

    // Accelerates the sensor with automatic ports and waits until its process reported success.
    RoAcceleratorMgrSensorParam AccelerateAndWait()
    {
        RoAcceleratorMgrSensorParam param = Automatic();
        // Counted before the request, as the process may report before the wait begins. Waiting
        // for one more than this also lets a test use the helper again: after one earlier
        // acceleration the count is 1 and the wait is for 2.
        const size_t before = updates.Count(sensorId, RO_ACCELERATOR_MGR_EVENT_ACCELERATED);
        // The ASSERT macros need a function that returns void, so a failure is only recorded here
        // and the caller goes on with the returned ports.
        EXPECT_EQ(Accelerate(sensorId, &param), kOK);
        EXPECT_TRUE(updates.WaitFor(sensorId, RO_ACCELERATOR_MGR_EVENT_ACCELERATED, before + 1));
        return param;
    }

    // Counts ports, not sensors: one accelerated sensor with automatic ports accounts for six.
    size_t AllocatedCount()
    {
        RoAccelSensorPortAllocClass* alloc = kCast(RoAccelSensorPortAlloc, xRoAcceleratorMgr_CastRaw(manager)->portAlloc);
        // The worker gives ports back on its own thread, so the map is counted under its lock; the
        // scope ends only after the return value has been computed.
        RoLockScope scope(alloc->allocatedPorts.lock);
        return kMap_Count(alloc->allocatedPorts.ports);
    }
};

// Follows one sensor through the whole round trip: ports chosen, process up, sensor object
// redirected, and then address, ports, entry and allocations all put back.
TEST_F(RoAcceleratorMgrTest, AcceleratesADiscoveredSensorAndDeceleratesIt)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    RoSensor sensor = Sensor();
    // A copy, as the acceleration changes the address information of this same sensor object and
    // the end of the test needs the device's own.
    const RoAddressInfo device = *RoSensor_AddressInfo(sensor);
    const k32u deviceControlPort = RoSensor_ControlPort(sensor);
    const k32u deviceDataPort = RoSensor_DataPort(sensor);
    ASSERT_NO_FATAL_FAILURE(StartManager());

    RoAcceleratorMgrSensorParam param = Automatic();
    ASSERT_EQ(Accelerate(sensorId, &param), kOK);
    // The chosen ports are written back before the request returns.
    for (k16u port : {param.ports.controlPort, param.ports.upgradePort, param.ports.healthPort,
                      param.ports.privateDataPort, param.ports.publicDataPort, param.ports.webPort})
    {
        EXPECT_NE(port, 0);
        EXPECT_TRUE(Allocated(port));
    }

    // The request returns before the sensor is accelerated; the worker and the process do the rest
    // on their own time, so nothing below may be checked before this update.
    ASSERT_TRUE(updates.WaitFor(sensorId, RO_ACCELERATOR_MGR_EVENT_ACCELERATED));
    // Starts at a value other than the expected one, so a call that leaves the output untouched
    // cannot pass.
    RoSensorAccelStatus status = RO_SENSOR_ACCEL_STATUS_STOPPED;
    EXPECT_EQ(RoAcceleratorMgr_AccelerationStatus(manager, sensorId, &status), kOK);
    EXPECT_EQ(status, RO_SENSOR_ACCEL_STATUS_SUCCESS);

    // The sensor object points at the process on the local host; the entry keeps where it pointed before.
    EXPECT_TRUE(kIpAddress_Equals(RoSensor_AddressInfo(sensor)->address, kIpAddress_LoopbackV4()));
    EXPECT_EQ(RoSensor_ControlPort(sensor), param.ports.controlPort);
    EXPECT_EQ(RoSensor_UpgradePort(sensor), param.ports.upgradePort);
    EXPECT_EQ(RoSensor_HealthPort(sensor), param.ports.healthPort);
    // Of the two data ports, the sensor object is given the public one.
    EXPECT_EQ(RoSensor_DataPort(sensor), param.ports.publicDataPort);
    EXPECT_TRUE(Answers(param.ports.controlPort));
    RoAcceleratorMgrSensorEntry entry = Entry(sensorId);
    // The backup is what the deceleration below restores from, so it must hold the device's values
    // and not the loopback address now in the sensor object.
    EXPECT_TRUE(kIpAddress_Equals(entry.backup.sensorAddressInfo.address, device.address));
    EXPECT_EQ(entry.backup.ports.controlPort, deviceControlPort);
    EXPECT_EQ(entry.backup.ports.publicDataPort, deviceDataPort);
    EXPECT_EQ(entry.backup.ports.webPort, RO_ACCELERATOR_MGR_BACKUP_WEB_PORT);
    EXPECT_NE(entry.eventRemoteAddr.port, 0u);

    std::vector<RoAcceleratorMgrSensorInfo> listed = List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].sensorId, sensorId);
    EXPECT_EQ(listed[0].status, RO_SENSOR_ACCEL_STATUS_SUCCESS);
    EXPECT_TRUE(SamePorts(listed[0].param.ports, param.ports));

    ASSERT_EQ(RoAcceleratorMgr_Decelerate(manager, sensorId), kOK);
    // Decelerate also returns before its work is done. The update comes at the end of it, after
    // which the entry and all ports must be gone.
    ASSERT_TRUE(updates.WaitFor(sensorId, RO_ACCELERATOR_MGR_EVENT_DECELERATED));
    EXPECT_EQ(RoAcceleratorMgr_AccelSensorCount(manager), 0u);
    EXPECT_EQ(AllocatedCount(), 0u);
    EXPECT_TRUE(kIpAddress_Equals(RoSensor_AddressInfo(sensor)->address, device.address));
    EXPECT_EQ(RoSensor_ControlPort(sensor), deviceControlPort);
    EXPECT_EQ(RoSensor_DataPort(sensor), deviceDataPort);
    EXPECT_EQ(RoSensor_AccelOpMode(sensor), RO_DISCOVERY_OP_MODE_STANDALONE);
    EXPECT_EQ(RoSensor_AccelState(sensor), RO_SENSOR_ACCEL_STATE_AVAILABLE);
    EXPECT_FALSE(Accepts(param.ports.controlPort)) << "the process ended at \"Terminate\"";

    using Update = std::pair<k32u, RoAcceleratorMgrAccelEvents>;
    // The whole list is compared, so the order counts and an extra or repeated update fails the
    // test as well.
    EXPECT_EQ(updates.Received(), (std::vector<Update>{{sensorId, RO_ACCELERATOR_MGR_EVENT_ACCELERATING},
                                                       {sensorId, RO_ACCELERATOR_MGR_EVENT_ACCELERATED},
                                                       {sensorId, RO_ACCELERATOR_MGR_EVENT_DECELERATED}}));
}

// Once the real acceleration is over, the events come from the test's own sender, so each status
// change can be tied to one event.
TEST_F(RoAcceleratorMgrTest, EventsDriveTheEntryStatusAndTheUpdates)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    AccelerateAndWait();
    Sender sender;

    // The rows build on each other and their order matters. TIME_DATE_SET gives an update but no
    // status, so it still expects the ACCELERATING of the row before; PROCESS_STOPPED likewise
    // leaves the SUCCESS of its predecessor.
    struct Case
    {
        RoAcceleratorEventType event;
        RoSensorAccelStatus status; // the entry's status afterwards
        RoAcceleratorMgrAccelEvents update;
    } cases[] = {
        {RO_ACCELERATOR_EVENT_DECELERATING, RO_SENSOR_ACCEL_STATUS_DECELERATING, RO_ACCELERATOR_MGR_EVENT_DECELERATING},
        {RO_ACCELERATOR_EVENT_DISCONNECT, RO_SENSOR_ACCEL_STATUS_MISSING, RO_ACCELERATOR_MGR_EVENT_DISCONNECTED},
        {RO_ACCELERATOR_EVENT_ACCELERATING, RO_SENSOR_ACCEL_STATUS_ACCELERATING, RO_ACCELERATOR_MGR_EVENT_ACCELERATING},
        {RO_ACCELERATOR_EVENT_TIME_DATE_SET, RO_SENSOR_ACCEL_STATUS_ACCELERATING, RO_ACCELERATOR_MGR_EVENT_TIME_DATE},
        {RO_ACCELERATOR_EVENT_SUCCESS, RO_SENSOR_ACCEL_STATUS_SUCCESS, RO_ACCELERATOR_MGR_EVENT_ACCELERATED},
        {RO_ACCELERATOR_EVENT_PROCESS_STOPPED, RO_SENSOR_ACCEL_STATUS_SUCCESS, RO_ACCELERATOR_MGR_EVENT_PROCESS_STOPPED},
        {RO_ACCELERATOR_EVENT_STOPPED, RO_SENSOR_ACCEL_STATUS_STOPPED, RO_ACCELERATOR_MGR_EVENT_STOPPED},
    };
    for (const Case& c : cases)
    {
        // Some updates have arrived before: the acceleration already gave one ACCELERATING, so
        // that row counts 1 here and waits for 2. A wait for the first would return at once,
        // before the event was handled.
        const size_t before = updates.Count(sensorId, c.update);
        sender.Send(EventBytes(sensorId, c.event));
        ASSERT_TRUE(updates.WaitFor(sensorId, c.update, before + 1)) << std::hex << c.event;
        RoSensorAccelStatus status = 1;
        EXPECT_EQ(RoAcceleratorMgr_AccelerationStatus(manager, sensorId, &status), kOK);
        EXPECT_EQ(status, c.status) << std::hex << c.event;
    }
    // Status events record where they came from: "Terminate" would go there.
    EXPECT_EQ(Entry(sensorId).eventRemoteAddr.port, sender.Port());

    // Codes without an update reach no handler; a sensor without an entry changes no entry.
    const size_t received = updates.Received().size();
    // A braced list deduces a single element type, so the bare number is cast to match the named
    // codes.
    for (RoAcceleratorEventType event : {RO_ACCELERATOR_EVENT_NONE, RO_ACCELERATOR_EVENT_TERMINATE, (k16u)0x2000})
        sender.Send(EventBytes(sensorId, event));
    // Sent last as a marker. Events are handled in the order sent, so when the update for 99
    // arrives the three codes before it are done with, and a total of received + 1 shows that none
    // of them reached the handler.
    sender.Send(EventBytes(99, RO_ACCELERATOR_EVENT_SUCCESS));
    ASSERT_TRUE(updates.WaitFor(99, RO_ACCELERATOR_MGR_EVENT_ACCELERATED));
    EXPECT_EQ(updates.Received().size(), received + 1);
    EXPECT_EQ(Logged("RoAcceleratorMgr_WorkerHandleEvent: event 0x2000 (Unknown Event)"), 1u);
}

TEST_F(RoAcceleratorMgrTest, TerminatesAProcessThatIgnoresTerminateAfter15Seconds)
{
    // Set before the acceleration, as a process gets its environment when it is launched.
    setenv("RO_FAKE_PROCESS_MODE", "ignore-terminate", 1);
    // The tests that move the clock pass true as the third argument; the others leave it out.
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}, {}, true));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    RoAcceleratorMgrSensorParam param = AccelerateAndWait();
    RoSensor sensor = Sensor();

    ASSERT_EQ(RoAcceleratorMgr_Decelerate(manager, sensorId), kOK);
    // The sensor object points back at the device before the process is asked to end.
    ASSERT_TRUE(RoTestClock::Eventually(
        [&] { return !kIpAddress_Equals(RoSensor_AddressInfo(sensor)->address, kIpAddress_LoopbackV4()); }));
    // The redirected address shows before the worker has begun to wait for the process. This real
    // pause lets it get there; if the clock moved first, the 15 s would count from the later time
    // and the steps below would fall short.
    std::this_thread::sleep_for(100ms);

    // The clock counts in microseconds: this stops one microsecond short of 15 s, and the later
    // step of 1 reaches it exactly.
    clock->Advance(15000000 - 1);
    // Nothing can be waited for when nothing is meant to happen, so a premature end gets some real
    // time in which to show itself.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(updates.Count(sensorId, RO_ACCELERATOR_MGR_EVENT_DECELERATED), 0u);
    EXPECT_TRUE(Accepts(param.ports.controlPort)) << "the process still runs";

    clock->Advance(1);
    ASSERT_TRUE(updates.WaitFor(sensorId, RO_ACCELERATOR_MGR_EVENT_DECELERATED));
    EXPECT_FALSE(Accepts(param.ports.controlPort));
    EXPECT_EQ(RoAcceleratorMgr_AccelSensorCount(manager), 0u);
    EXPECT_EQ(AllocatedCount(), 0u);
}

// The monitor leaves an entry alone within 1 s of its start; then a process that ended is noticed, the
// handler hears of it once, and every pass restarts it while it stays stopped, keeping the backup of the
// first start.
TEST_F(RoAcceleratorMgrTest, RestartsAnExitedProcessEveryPassAndReportsItOnce)
{
    setenv("RO_FAKE_PROCESS_MODE", "exit", 1);
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}, {}, true));
    // Noted before the acceleration for the check at the end: a backup taken anew at a restart
    // could hold a redirected address instead of this one.
    const kIpAddress device = RoSensor_AddressInfo(Sensor())->address;
    ASSERT_NO_FATAL_FAILURE(StartManager());
    std::this_thread::sleep_for(100ms); // the worker has set its first pass 5 s ahead

    // With the first pass due at 5 s, an acceleration at 4.5 s is only 0.5 s old when that pass
    // comes, inside the 1 s grace. The passes at 10, 15 and 20 s find it older than that and
    // restart it.
    clock->Advance(4500000);
    RoAcceleratorMgrSensorParam param = Automatic();
    ASSERT_EQ(Accelerate(sensorId, &param), kOK);
    // First that a process was started, then that it ended; without this wait, an entry whose
    // process is still to come could be taken for one that has exited.
    ASSERT_TRUE(RoTestClock::Eventually([&] { return Entry(sensorId).sensorProcess != kNULL; }));
    ASSERT_TRUE(RoTestClock::Eventually([&] { return !ProcessAlive(sensorId); }));

    clock->Advance(500000); // the first pass, 0.5 s after the start
    // Real time for the pass to run, so that the missing log line means the entry was left alone
    // and not that the worker was slow.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(Logged("stopped accelerating"), 0u);

    const std::string restart = "processing command <Restart> for sensor 7";
    for (size_t pass = 1; pass <= 3; ++pass)
    {
        MonitorPass();
        // Log lines add up over the test, so the number of the pass is also the number of restarts
        // to wait for.
        ASSERT_TRUE(WaitForLog(restart, pass)) << "pass " << pass;
        // The restarted process has ended before the next pass looks.
        ASSERT_TRUE(RoTestClock::Eventually([&] { return Entry(sensorId).sensorProcess && !ProcessAlive(sensorId); }));
    }
    EXPECT_EQ(updates.Count(sensorId, RO_ACCELERATOR_MGR_EVENT_PROCESS_STOPPED), 1u);
    EXPECT_EQ(Logged("raise stop event for sensor 7"), 1u);
    RoAcceleratorMgrSensorEntry entry = Entry(sensorId);
    EXPECT_EQ(entry.status, RO_SENSOR_ACCEL_STATUS_STOPPED);
    EXPECT_TRUE(kIpAddress_Equals(entry.backup.sensorAddressInfo.address, device));
}

// A process that reports "Stopped" but keeps running is ended by the monitor, so its restart finds the
// ports free.
TEST_F(RoAcceleratorMgrTest, EndsAStoppedProcessThatStillRunsBeforeRestartingIt)
{
    // The restarted process is launched with the same environment and so reports the same events,
    // which is why a second STOPPED is awaited below.
    setenv("RO_FAKE_PROCESS_EVENTS", "0x1002,0x1005", 1);
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}, {}, true));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    RoAcceleratorMgrSensorParam param = Automatic();
    ASSERT_EQ(Accelerate(sensorId, &param), kOK);
    ASSERT_TRUE(updates.WaitFor(sensorId, RO_ACCELERATOR_MGR_EVENT_STOPPED));

    // One period is enough, as the entry is then 5 s old on the manual clock and past the grace of
    // 1 s.
    MonitorPass();
    ASSERT_TRUE(WaitForLog("processing command <Restart> for sensor 7"));
    ASSERT_TRUE(updates.WaitFor(sensorId, RO_ACCELERATOR_MGR_EVENT_STOPPED, 2)) << "the restarted process reported";
    // Were the old process still holding its ports, the restart would log this text and leave
    // PORT_IN_USE as the entry's reason.
    EXPECT_EQ(Logged("port in use detected"), 0u);
    EXPECT_EQ(Entry(sensorId).stoppedReason, ACCELERATOR_MGR_ACCEL_STOPPED_NONE);
}

TEST_F(RoAcceleratorMgrTest, RestoreWithHeldPortsStopsWithPortInUse)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    // Six ports inside the allocator's range, the first held by another program.
    RoAcceleratorMgrSensorParam param = Automatic();
    // The allocator serves only to pick six numbers from its range. The purge gives them back at
    // once, so that the restore finds them free in the allocator and only the held socket stands
    // in its way.
    ASSERT_EQ(RoAccelSensorPortAlloc_AllocatePorts(xRoAcceleratorMgr_CastRaw(manager)->portAlloc, 1, &param.ports), kOK);
    ASSERT_EQ(RoAccelSensorPortAlloc_PurgeAllAllocatedPorts(xRoAcceleratorMgr_CastRaw(manager)->portAlloc), kOK);
    // Lives until the test ends, so the port is still taken when the worker gets to check it.
    HeldPort held(param.ports.controlPort);
    ASSERT_TRUE(held.Held());

    // Accepted although a port is taken: the conflict is found later, by the worker, and shows in
    // the log and the entry instead of the returned status.
    ASSERT_EQ(RoAcceleratorMgr_RestoreAccelerate(manager, sensorId, &param), kOK);
    ASSERT_TRUE(WaitForLog("RoAcceleratorMgr_WorkerStartAcceleration: port in use detected for sensor 7"));
    // Both lines are awaited before the entry is read, as the worker fills it in on its own
    // thread.
    ASSERT_TRUE(WaitForLog("accelerating sensor 7 at step 3"));

    RoAcceleratorMgrSensorEntry entry = Entry(sensorId);
    EXPECT_EQ(entry.status, RO_SENSOR_ACCEL_STATUS_STOPPED);
    EXPECT_EQ(entry.stoppedReason, ACCELERATOR_MGR_ACCEL_STOPPED_PORT_IN_USE);
    EXPECT_EQ(entry.sensorProcess, kNULL);
    std::vector<RoAcceleratorMgrSensorInfo> listed = List();
    ASSERT_EQ(listed.size(), 1u);
    // The listing refines a stopped status by its reason, while AccelerationStatus below returns
    // the held value, so one entry reads differently through the two calls.
    EXPECT_EQ(listed[0].status, RO_SENSOR_ACCEL_STATUS_STOPPED_PORT_IN_USE);
    RoSensorAccelStatus status = 1;
    EXPECT_EQ(RoAcceleratorMgr_AccelerationStatus(manager, sensorId, &status), kOK);
    EXPECT_EQ(status, RO_SENSOR_ACCEL_STATUS_STOPPED) << "the status as held";
}

TEST_F(RoAcceleratorMgrTest, RefinesStoppedStatuses)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    // Constructed but not started: with no worker running, the test can edit the entry list
    // directly between the cases.
    ASSERT_EQ(RoAcceleratorMgr_Construct(&manager, kNULL), kOK);
    ASSERT_EQ(RoAcceleratorMgr_SetSystem(manager, system), kOK);
    RoSensor sensor = Sensor();
    RoAcceleratorMgrSensorEntry held = {};
    held.sensorId = sensorId;
    held.status = RO_SENSOR_ACCEL_STATUS_STOPPED;

    // The stopped reason outranks the sensor's state. The first two rows have the state AVAILABLE,
    // which alone gives STOPPED_AVAILABLE as in the fourth row, yet they expect the status of
    // their reason.
    struct Case
    {
        const char* name;
        // Hides the constant of the same name inside the struct only; the rows below still pass
        // the constant, 7, except for the one with 99, which the system does not know.
        k32u sensorId;
        RoAcceleratorMgrStoppedReason reason;
        RoSensorAccelState state;
        // Tells this manager's acceleration from another's. For a sensor in state ACCELERATED, an
        // entry in the list gives plain STOPPED, and no entry gives STOPPED_ACCELERATED_BY_OTHER.
        bool managerHasEntry;
        RoSensorAccelStatus expected;
    } cases[] = {
        {"port in use", sensorId, ACCELERATOR_MGR_ACCEL_STOPPED_PORT_IN_USE, RO_SENSOR_ACCEL_STATE_AVAILABLE, true,
         RO_SENSOR_ACCEL_STATUS_STOPPED_PORT_IN_USE},
        {"unreachable", sensorId, ACCELERATOR_MGR_ACCEL_STOPPED_UNREACHABLE, RO_SENSOR_ACCEL_STATE_AVAILABLE, true,
         RO_SENSOR_ACCEL_STATUS_STOPPED_UNREACHABLE},
        {"not in the system", 99, ACCELERATOR_MGR_ACCEL_STOPPED_NONE, RO_SENSOR_ACCEL_STATE_AVAILABLE, false,
         RO_SENSOR_ACCEL_STATUS_MISSING},
        {"available", sensorId, ACCELERATOR_MGR_ACCEL_STOPPED_NONE, RO_SENSOR_ACCEL_STATE_AVAILABLE, true,
         RO_SENSOR_ACCEL_STATUS_STOPPED_AVAILABLE},
        {"firmware mismatch", sensorId, ACCELERATOR_MGR_ACCEL_STOPPED_NONE, RO_SENSOR_ACCEL_STATE_FW_MISMATCH, true,
         RO_SENSOR_ACCEL_STATUS_STOPPED_FW_MISMATCH},
        {"accelerated, by this manager", sensorId, ACCELERATOR_MGR_ACCEL_STOPPED_NONE, RO_SENSOR_ACCEL_STATE_ACCELERATED,
         true, RO_SENSOR_ACCEL_STATUS_STOPPED},
        {"accelerated, by another", sensorId, ACCELERATOR_MGR_ACCEL_STOPPED_NONE, RO_SENSOR_ACCEL_STATE_ACCELERATED,
         false, RO_SENSOR_ACCEL_STATUS_STOPPED_ACCELERATED_BY_OTHER},
        {"unknown state", sensorId, ACCELERATOR_MGR_ACCEL_STOPPED_NONE, RO_SENSOR_ACCEL_STATE_UNKNOWN, true,
         RO_SENSOR_ACCEL_STATUS_STOPPED},
    };
    kArrayList entries = xRoAcceleratorMgr_CastRaw(manager)->sensors.attachedSensors;
    for (const Case& c : cases)
    {
        // An entry left by the previous case would make a row with managerHasEntry false look like
        // one with it true.
        ASSERT_EQ(kArrayList_Clear(entries), kOK);
        if (c.managerHasEntry)
            ASSERT_EQ(kArrayList_AddT(entries, &held), kOK);
        ASSERT_EQ(RoSensor_SetAccelState(sensor, c.state), kOK);
        // The entry to refine is a copy apart from the list. It carries the id and reason of the
        // case, while the one in the list only shows that this manager has the sensor.
        RoAcceleratorMgrSensorEntry entry = held;
        entry.sensorId = c.sensorId;
        entry.stoppedReason = c.reason;

        EXPECT_EQ(RoAcceleratorMgr_RefineAccelStoppedStatus(manager, &entry), c.expected) << c.name;
    }
    // The entry was put in by hand, so it is taken out again before the fixture releases the
    // manager.
    ASSERT_EQ(kArrayList_Clear(entries), kOK);
    // A count of one shows that the row with the unknown state logged this and that the others did
    // not.
    EXPECT_EQ(Logged("RoAcceleratorMgr_RefineAccelStoppedStatus: unexpected sensor accelerated state 0 while "
                     "accelerator process stopped"),
              1u);
}

// Runs one table of requests twice, before and after the start, and then the refusals that need an
// accelerated sensor or concern the port range.
TEST_F(RoAcceleratorMgrTest, RefusesRequestsAsItsFailureTableSays)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    ASSERT_EQ(RoAcceleratorMgr_Construct(&manager, kNULL), kOK);
    EXPECT_EQ(RoAcceleratorMgr_Start(manager), kERROR_STATE) << "no system";
    ASSERT_EQ(RoAcceleratorMgr_SetSystem(manager, system), kOK);

    RoAcceleratorMgrSensorParam param = Automatic();
    RoAcceleratorMgrSensorParam ipv6 = Automatic();
    ipv6.platformIpAddress = kIpAddress_LoopbackV6();
    RoSensorAccelStatus status = 1;
    kArrayList list = kNULL, wrongList = kNULL;
    ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(RoAcceleratorMgrSensorInfo), 0, kNULL), kOK);
    ASSERT_EQ(kArrayList_Construct(&wrongList, kTypeOf(k32u), 0, kNULL), kOK);

    // Before the start each row gives kERROR_STATE, even with bad arguments, so the running check
    // comes before the argument checks. Once running, a missing entry is kERROR_NOT_FOUND for a
    // status request but kERROR_PARAMETER for a deceleration.
    struct Case
    {
        const char* name;
        // Captures by reference and reads the manager at the time of the call, so the same row can
        // run in both states.
        std::function<kStatus()> call;
        kStatus whenStopped;
        kStatus whenRunning;
    } cases[] = {
        {"accelerate sensor 0", [&] { return Accelerate(0, &param); }, kERROR_STATE, kERROR_PARAMETER},
        {"accelerate without param", [&] { return Accelerate(sensorId, kNULL); }, kERROR_STATE, kERROR_PARAMETER},
        {"accelerate an unknown sensor", [&] { return Accelerate(99, &param); }, kERROR_STATE, kERROR_NOT_FOUND},
        {"accelerate to IPv6", [&] { return Accelerate(sensorId, &ipv6); }, kERROR_STATE, kERROR_PARAMETER},
        {"restore sensor 0", [&] { return RoAcceleratorMgr_RestoreAccelerate(manager, 0, &param); }, kERROR_STATE,
         kERROR_PARAMETER},
        {"restore without param", [&] { return RoAcceleratorMgr_RestoreAccelerate(manager, 8, kNULL); }, kERROR_STATE,
         kERROR_PARAMETER},
        {"decelerate sensor 0", [&] { return RoAcceleratorMgr_Decelerate(manager, 0); }, kERROR_STATE, kERROR_PARAMETER},
        {"decelerate without entry", [&] { return RoAcceleratorMgr_Decelerate(manager, 99); }, kERROR_STATE,
         kERROR_PARAMETER},
        {"status", [&] { return RoAcceleratorMgr_AccelerationStatus(manager, 99, &status); }, kERROR_STATE,
         kERROR_NOT_FOUND},
        {"status of sensor 0", [&] { return RoAcceleratorMgr_AccelerationStatus(manager, 0, &status); }, kERROR_STATE,
         kERROR_PARAMETER},
        {"status without output", [&] { return RoAcceleratorMgr_AccelerationStatus(manager, sensorId, kNULL); },
         kERROR_STATE, kERROR_PARAMETER},
        {"list", [&] { return RoAcceleratorMgr_ListSensors(manager, list); }, kERROR_STATE, kOK},
        {"list of another type", [&] { return RoAcceleratorMgr_ListSensors(manager, wrongList); }, kERROR_STATE,
         kERROR_PARAMETER},
        {"list without list", [&] { return RoAcceleratorMgr_ListSensors(manager, kNULL); }, kERROR_STATE,
         kERROR_PARAMETER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.whenStopped) << c.name << " before the start";
    // This test starts the manager itself, so it also installs the recording handler, without
    // which AccelerateAndWait would see no update.
    ASSERT_EQ(RoAcceleratorMgr_SetAccelUpdateHandler(manager, Updates::Record, &updates), kOK);
    ASSERT_EQ(RoAcceleratorMgr_Start(manager), kOK);
    EXPECT_EQ(RoAcceleratorMgr_Start(manager), kOK) << "already running";
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.whenRunning) << c.name;
    AccelerateAndWait();
    // Refused at once because the worker has made the entry by now. A second request made before
    // that is accepted, and its ports are freed by the worker instead.
    EXPECT_EQ(Accelerate(sensorId, &param), kERROR_PARAMETER) << "a sensor with an entry";

    k16u a = 0, b = 0;
    // One null output is enough for a refusal, whatever the others are.
    EXPECT_EQ(RoAcceleratorMgr_GetPortRange(manager, &a, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoAcceleratorMgr_GetPortRangeLimits(manager, &a, &b, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(Logged("RoAcceleratorMgr_GetPortRange: error - received null arguments for ports"), 1u);
    EXPECT_EQ(Logged("RoAcceleratorMgr_GetPortRangeLimits: error - received null arguments for port range limits"), 1u);
    kDestroyRef(&list);
    kDestroyRef(&wrongList);
}

TEST_F(RoAcceleratorMgrTest, RefusesASensorThatIsNotStandaloneOrRunsOtherFirmware)
{
    struct Case
    {
        const char* name;
        // Edits the emulated sensor's state, so that the refusal comes from what the sensor
        // reports and not from the request.
        std::function<void(SensorEmulator::SensorState&)> change;
        kStatus expected;
        // For the firmware case the versions differ in the last byte: build 11 shows as 0x0b
        // against the accelerator's 0x0a.
        const char* logged;
    } cases[] = {
        {"accelerator op mode", [](SensorEmulator::SensorState& s) { s.opMode = RO_DISCOVERY_OP_MODE_ACCELERATOR; },
         kERROR_STATE, "RoAcceleratorMgr_ValidateSensorState: error -1000 validating sensor"},
        {"other firmware", [](SensorEmulator::SensorState& s) { s.firmware.build = 11; }, kERROR_VERSION,
         "RoAcceleratorMgr_ValidateSensorState: error mismatched firmware versions, accelerator: 0x6030a0a, sensor: "
         "0x6030a0b"},
    };
    // Counted up before each use, so the cases get the ids 21 and 22. The second loop starts from
    // 20 again to pair each case with its own emulator.
    k32u id = 20;
    for (const Case& c : cases)
        AddEmulator(++id, c.change);
    // Made after the emulators have been added with their changes, so that these are what it
    // discovers.
    system = DiscoveringSystem();
    ASSERT_NO_FATAL_FAILURE(StartManager());

    id = 20;
    for (const Case& c : cases)
    {
        RoAcceleratorMgrSensorParam param = Automatic();
        EXPECT_EQ(Accelerate(++id, &param), c.expected) << c.name;
        EXPECT_EQ(Logged(c.logged), 1u) << c.name;
        // The sensor is validated before ports are chosen: none is written back, and the allocator
        // is still empty after the loop.
        EXPECT_EQ(param.ports.controlPort, 0) << c.name;
    }
    // The firmware case logs two lines, the mismatch with both versions and then this general one;
    // the other case logs the general line with its own status.
    EXPECT_EQ(Logged("RoAcceleratorMgr_ValidateSensorState: error -989 validating sensor"), 1u);
    EXPECT_EQ(AllocatedCount(), 0u);
    EXPECT_EQ(RoAcceleratorMgr_AccelSensorCount(manager), 0u);
}

// Two requests with automatic ports before the worker has run the first: the second takes ports of its
// own, which the worker gives back when it meets the second start.
TEST_F(RoAcceleratorMgrTest, FreesTheSecondRequestsPortsForASensorWithAnEntry)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    ASSERT_EQ(RoAcceleratorMgr_Construct(&manager, kNULL), kOK);
    ASSERT_EQ(RoAcceleratorMgr_SetSystem(manager, system), kOK);
    RoAcceleratorMgrClass* obj = xRoAcceleratorMgr_CastRaw(manager);
    obj->isRunning = kTRUE; // requests accepted, no worker yet

    RoAcceleratorMgrSensorParam first = Automatic(), second = Automatic();
    ASSERT_EQ(Accelerate(sensorId, &first), kOK);
    // Accepted because the entry is made by the worker, not by the request, so nothing yet tells
    // that the sensor is taken.
    ASSERT_EQ(Accelerate(sensorId, &second), kOK);
    EXPECT_NE(first.ports.controlPort, second.ports.controlPort);

    // The test plays the worker, handling both messages on its own thread in the order they were
    // queued, so the overlap of the two requests comes out the same on each run.
    for (int i = 0; i < 2; ++i)
    {
        RoAcceleratorMgrWorkerMsg message = {};
        // A time-out of 0 suffices, as both messages were queued before the loop.
        ASSERT_EQ(kMsgQueue_Remove(obj->threads.workerQueue, &message, 0), kOK);
        // The second start is no error either: the worker returns kOK for it, leaves the first
        // entry as it is and frees the ports that came with the message.
        EXPECT_EQ(RoAcceleratorMgr_WorkerStartAcceleration(manager, &message), kOK);
    }
    EXPECT_EQ(RoAcceleratorMgr_AccelSensorCount(manager), 1u);
    EXPECT_TRUE(SamePorts(Entry(sensorId).portInfo, first.ports));
    EXPECT_TRUE(Allocated(first.ports.controlPort));
    EXPECT_FALSE(Allocated(second.ports.controlPort));
    // The two requests took twelve ports between them; the six of the entry remain.
    EXPECT_EQ(AllocatedCount(), 6u);
}

// The range is refused while any sensor is accelerated; removing the last entry sends the allocator back
// to the range's start, so the next acceleration gets the same ports again.
TEST_F(RoAcceleratorMgrTest, PortRangeAndStartPortFollowTheEntries)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    // Set while there is no entry, the only time the range may change.
    ASSERT_EQ(RoAcceleratorMgr_SetPortRange(manager, 20000, 20999), kOK);

    RoAcceleratorMgrSensorParam first = AccelerateAndWait();
    EXPECT_EQ(RoAcceleratorMgr_SetPortRange(manager, 21000, 21999), kERROR_STATE);
    EXPECT_EQ(Logged("RoAcceleratorMgr_SetPortRange: error - not allowed to reconfigure port range while "
                     "accelerating sensors"),
              1u);
    // Read back to show that the refused call left the earlier range in place.
    k16u start = 0, end = 0;
    ASSERT_EQ(RoAcceleratorMgr_GetPortRange(manager, &start, &end), kOK);
    EXPECT_EQ(start, 20000);
    EXPECT_EQ(end, 20999);

    ASSERT_EQ(RoAcceleratorMgr_Decelerate(manager, sensorId), kOK);
    ASSERT_TRUE(updates.WaitFor(sensorId, RO_ACCELERATOR_MGR_EVENT_DECELERATED));
    RoAcceleratorMgrSensorParam again = AccelerateAndWait();
    EXPECT_TRUE(SamePorts(again.ports, first.ports));

    ASSERT_EQ(RoAcceleratorMgr_Decelerate(manager, sensorId), kOK);
    // The count covers the whole test, and the first deceleration already gave 1. Without the 2
    // this would return at once, and the range could still be refused because of the entry.
    ASSERT_TRUE(updates.WaitFor(sensorId, RO_ACCELERATOR_MGR_EVENT_DECELERATED, 2));
    EXPECT_EQ(RoAcceleratorMgr_SetPortRange(manager, 21000, 21999), kOK);
}

TEST_F(RoAcceleratorMgrTest, AStoppedManagerKeepsItsEntries)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    AccelerateAndWait();

    ASSERT_EQ(RoAcceleratorMgr_Stop(manager), kOK);
    // The count is answered by a stopped manager too, whereas the status request below is refused
    // until the next start.
    EXPECT_EQ(RoAcceleratorMgr_AccelSensorCount(manager), 1u);
    RoSensorAccelStatus status = 1;
    EXPECT_EQ(RoAcceleratorMgr_AccelerationStatus(manager, sensorId, &status), kERROR_STATE);

    ASSERT_EQ(RoAcceleratorMgr_Start(manager), kOK);
    EXPECT_EQ(RoAcceleratorMgr_AccelerationStatus(manager, sensorId, &status), kOK);
    // No new acceleration was requested, so this status can only come from the entry kept over the
    // stop.
    EXPECT_EQ(status, RO_SENSOR_ACCEL_STATUS_SUCCESS);
    EXPECT_EQ(List().size(), 1u);
}

// The handler checks, at the start and the end of each call, that it is still the one installed; the
// test replaces it (same function, another context) while events keep coming.
TEST_F(RoAcceleratorMgrTest, NeverReplacesTheHandlerDuringACall)
{
    // Both contexts point at the same two counters. These are atomic because the handler runs on a
    // thread of the manager while the test reads them.
    struct Context
    {
        RoAcceleratorMgrClass* manager;
        std::atomic<int>* calls;
        std::atomic<int>* replacedDuringCall;
    };
    // Captures nothing, so it converts to the plain function pointer the manager takes; what it
    // needs comes through the receiver.
    static auto handler = [](kPointer receiver, kPointer, kPointer) -> kStatus {
        auto* context = static_cast<Context*>(receiver);
        const kCallback before = context->manager->updateCallback.onAccelUpdate;
        // Keeps the call open for a while, giving a replacement that did not wait for it the
        // chance to show between the two reads.
        std::this_thread::sleep_for(200us);
        const kCallback after = context->manager->updateCallback.onAccelUpdate;
        // The function is the same for both contexts, so only the receiver can tell that the
        // handler was replaced.
        if (before.receiver != context || after.receiver != context)
            ++*context->replacedDuringCall;
        ++*context->calls;
        return kOK;
    };

    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    std::atomic<int> calls{0}, replaced{0};
    Context contexts[2] = {{xRoAcceleratorMgr_CastRaw(manager), &calls, &replaced},
                           {xRoAcceleratorMgr_CastRaw(manager), &calls, &replaced}};
    Sender sender;
    std::atomic<bool> sending{true};
    std::thread events([&] {
        while (sending)
        {
            // Sensor 5 has no entry, but its events still reach the handler, so no process is
            // needed to keep the calls coming.
            sender.Send(EventBytes(5, RO_ACCELERATOR_EVENT_TIME_DATE_SET));
            std::this_thread::sleep_for(100us);
        }
    });
    // Ends after 300 calls, or after 2000 replacements on a slow machine. Alternating the context
    // makes each pass install a different receiver.
    for (int i = 0; i < 2000 && calls < 300; ++i)
    {
        ASSERT_EQ(RoAcceleratorMgr_SetAccelUpdateHandler(manager, handler, &contexts[i % 2]), kOK);
        std::this_thread::sleep_for(50us);
    }
    // The order matters: the sender ends first, then the manager, so that no call can still use
    // the contexts and counters when they go out of scope.
    sending = false;
    events.join();
    ASSERT_EQ(RoAcceleratorMgr_Stop(manager), kOK);

    // Without a single call, the zero count of replacements would prove nothing.
    EXPECT_GT(calls.load(), 0);
    EXPECT_EQ(replaced.load(), 0);
}

TEST_F(RoAcceleratorMgrTest, StopAndReleaseLeaveNoThread)
{
    ASSERT_NO_FATAL_FAILURE(Discover({sensorId}));
    // Taken after the discovery, so that the system's own threads are part of the base and the
    // difference of 3 is the manager's alone.
    const size_t before = RoSystemTest::ThreadCount();
    ASSERT_NO_FATAL_FAILURE(StartManager());
    AccelerateAndWait();
    EXPECT_EQ(RoSystemTest::ThreadCount(), before + 3);

    RoAcceleratorMgrSensorEntry entry = Entry(sensorId);
    // The extra reference keeps the process object valid after the manager has gone, so it can
    // still be queried and ended below.
    ASSERT_EQ(kObject_Share(entry.sensorProcess), kOK); // the test ends the process the release leaves
    ASSERT_EQ(kDestroyRef(&manager), kOK);
    EXPECT_TRUE(RoSystemTest::ThreadCountReturnsTo(before)) << RoSystemTest::ThreadCount() << " threads, " << before;
    EXPECT_TRUE(kProcess_IsAlive(entry.sensorProcess)) << "a released manager leaves its processes running";
    kProcess_Terminate(entry.sensorProcess);
    kDestroyRef(&entry.sensorProcess);
}
} // namespace
