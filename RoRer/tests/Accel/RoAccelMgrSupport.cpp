#include "RoAccelMgrSupport.h"
#include "RoAccelEventPort.h"
#include "RoAccelTestAssembly.h"

#include <BasisTest/kFileSeams.h>
#include <RoRer/Internal/RoLockScope.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace RoAccelMgrTest
{
// Builds the eight bytes of an event message: the id in four bytes and the event in two, both
// lowest byte first, then two zero bytes. Id 0x00012345 starts 45 23 01 00.
std::vector<uint8_t> EventBytes(k32u id, RoAcceleratorEventType event)
{
    return {(uint8_t)id, (uint8_t)(id >> 8), (uint8_t)(id >> 16), (uint8_t)(id >> 24), (uint8_t)event,
            (uint8_t)(event >> 8), 0, 0};
}

// The receiver is the Updates object registered in StartManager. The mutex is needed because
// updates can arrive while the test thread is reading the list.
kStatus Updates::Record(kPointer receiver, kPointer, kPointer args)
{
    auto* self = static_cast<Updates*>(receiver);
    auto* update = static_cast<RoAcceleratorMgrAccelUpdate*>(args);
    std::lock_guard<std::mutex> guard(self->lock);
    self->received.emplace_back(update->sensorId, update->accelEvent);
    return kOK;
}

std::vector<std::pair<k32u, RoAcceleratorMgrAccelEvents>> Updates::Received()
{
    std::lock_guard<std::mutex> guard(lock);
    return received;
}

// Counts on the copy from Received() and takes no lock itself: the mutex is not recursive, so
// locking it here around that call would deadlock.
size_t Updates::Count(k32u sensorId, RoAcceleratorMgrAccelEvents event)
{
    std::vector<std::pair<k32u, RoAcceleratorMgrAccelEvents>> all = Received();
    return (size_t)std::count(all.begin(), all.end(), std::pair{sensorId, event});
}

// Satisfied by count or more, so a surplus event does not show here; a test that needs an exact
// number has to check Count as well.
bool Updates::WaitFor(k32u sensorId, RoAcceleratorMgrAccelEvents event, size_t count)
{
    return RoTestClock::Eventually([&] { return Count(sensorId, event) >= count; });
}

void Fixture::SetUp()
{
    // Comes before the base set-up, because the lock must be held before anything binds the event
    // port or sends to it.
    ASSERT_TRUE(RoAccelEventPort::Hold()) << "the event port's file lock stayed taken";
    SystemFixture::SetUp();
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/roaccelmgr-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
    // Child processes get their environment when they are launched, so these variables must be
    // settled before the manager starts one. The two unset calls drop values left by an earlier
    // test in the same program.
    setenv("RO_FAKE_PROCESS_RECORD", (folder + "/arguments").c_str(), 1);
    unsetenv("RO_FAKE_PROCESS_MODE");
    unsetenv("RO_FAKE_PROCESS_EVENTS");
    ASSERT_EQ(BasisTest_SetApplicationDirectory(FAKE_ACCEL_PROCESS_DIR), kOK);
    ASSERT_EQ(RoAccelTestAssembly::Construct(&accelAssembly), kOK);
}

void Fixture::TearDown()
{
    // The manager is null when the test failed or ended before StartManager. The processes have to
    // be ended before the manager is destroyed, since their handles are reached through its sensor
    // entries.
    if (manager)
    {
        // Processes outlive a manager's release; the test ends its own.
        EXPECT_EQ(RoAcceleratorMgr_Stop(manager), kOK);
        RoAcceleratorMgrClass* obj = xRoAcceleratorMgr_CastRaw(manager);
        for (kSize i = 0; i < kArrayList_Count(obj->sensors.attachedSensors); ++i)
        {
            kProcess process = kArrayList_AtT(obj->sensors.attachedSensors, i, RoAcceleratorMgrSensorEntry)->sensorProcess;
            if (process && kProcess_IsAlive(process))
                kProcess_Terminate(process);
        }
        EXPECT_EQ(kDestroyRef(&manager), kOK);
    }
    kDestroyRef(&accelAssembly);
    BasisTest_SetApplicationDirectory(kNULL);
    std::filesystem::remove_all(folder);
    SystemFixture::TearDown();
    clock.reset(); // the platform's threads have ended
}

bool Fixture::AllOnline(std::initializer_list<k32u> ids)
{
    return std::all_of(ids.begin(), ids.end(), [&](k32u id) { return Online(system, id) != kNULL; });
}

void Fixture::Discover(std::initializer_list<k32u> ids, const std::function<void(SensorEmulator::SensorState&)>& change,
                       bool manualClock)
{
    for (k32u id : ids)
        AddEmulator(id, change);
    if (!manualClock)
        system = DiscoveringSystem();
    else
    {
        // The manual clock is put in place before the system is constructed, so that the system
        // runs on it from the start.
        clock.emplace();
        ASSERT_EQ(RoSystem_ConstructEx(&system, kNULL), kOK);
        systems.push_back(system);
        ASSERT_EQ(RoSystem_SetAllDiscoveryInterface(system, kTRUE), kOK);
        // Cycles until every sensor answered (a reply can miss a window that the clock moves along quickly).
        for (int cycle = 0; cycle < 5 && !AllOnline(ids); ++cycle)
        {
            // The refresh is run as a pending call because it waits on the clock, which this
            // thread has to move on meanwhile. The short real sleep after each step gives the
            // other threads time to act.
            RoControlTest::Pending refresh([&] { return RoSystem_Refresh(system); });
            // Moved on until the refresh has ended, however slowly it runs (its result is awaited only then).
            for (auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                 !refresh.EndsWithin(std::chrono::milliseconds(0)) && std::chrono::steady_clock::now() < giveUp;)
            {
                BasisTest_AdvanceClock(10000);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
            ASSERT_TRUE(refresh.EndsWithin(std::chrono::milliseconds(0))) << "the refresh never ended";
            ASSERT_EQ(refresh.Result(), kOK);
        }
    }
    // Checked for both kinds of clock. A failed ASSERT ends this function but not the calling
    // test, which goes on unless it checks for fatal failures.
    for (k32u id : ids)
        ASSERT_NE(Online(system, id), kNULL) << "sensor " << id << " not discovered";
}

void Fixture::StartManager()
{
    ASSERT_EQ(RoAcceleratorMgr_Construct(&manager, kNULL), kOK);
    ASSERT_EQ(RoAcceleratorMgr_SetSystem(manager, system), kOK);
    // The handler is set before the start, so that the first updates are recorded too.
    ASSERT_EQ(RoAcceleratorMgr_SetAccelUpdateHandler(manager, Updates::Record, &updates), kOK);
    ASSERT_EQ(RoAcceleratorMgr_Start(manager), kOK);
}

kStatus Fixture::Accelerate(k32u sensorId, RoAcceleratorMgrSensorParam* param)
{
    return RoAcceleratorMgr_Accelerate(manager, sensorId, param);
}

// Everything but the platform address stays zero. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
RoAcceleratorMgrSensorParam Fixture::Automatic() const
{
    RoAcceleratorMgrSensorParam param = {};
    EXPECT_EQ(kIpAddress_Parse(&param.platformIpAddress, "192.0.2.77"), kOK);
    return param;
}

// Returns a copy made under the lock, or a zeroed entry for an unknown sensor. The process handle
// in the copy is still the manager's and must not be destroyed by the test.
RoAcceleratorMgrSensorEntry Fixture::Entry(k32u sensorId)
{
    RoAcceleratorMgrClass* obj = xRoAcceleratorMgr_CastRaw(manager);
    RoLockScope scope(obj->sensors.lock);
    RoAcceleratorMgrSensorEntry* entry = xRoAcceleratorMgr_FindEntry(obj, sensorId);
    return entry ? *entry : RoAcceleratorMgrSensorEntry{};
}

// Does not go through Entry(), because the process must be queried while the lock is still held;
// with a copied handle the manager could release it in between.
bool Fixture::ProcessAlive(k32u sensorId)
{
    RoAcceleratorMgrClass* obj = xRoAcceleratorMgr_CastRaw(manager);
    RoLockScope scope(obj->sensors.lock);
    RoAcceleratorMgrSensorEntry* entry = xRoAcceleratorMgr_FindEntry(obj, sensorId);
    return entry && entry->sensorProcess && kProcess_IsAlive(entry->sensorProcess);
}

std::vector<RoAcceleratorMgrSensorInfo> Fixture::List()
{
    kArrayList list = kNULL;
    std::vector<RoAcceleratorMgrSensorInfo> items;

    EXPECT_EQ(kArrayList_Construct(&list, kTypeOf(RoAcceleratorMgrSensorInfo), 0, kNULL), kOK);
    EXPECT_EQ(RoAcceleratorMgr_ListSensors(manager, list), kOK);
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        items.push_back(*kArrayList_AtT(list, i, RoAcceleratorMgrSensorInfo));
    kDestroyRef(&list);
    return items;
}

// A port counts as allocated if it is a key in the allocator's map; value is there just to receive
// the lookup's output.
bool Fixture::Allocated(k16u port)
{
    RoAccelSensorPortAllocClass* alloc = kCast(RoAccelSensorPortAlloc, xRoAcceleratorMgr_CastRaw(manager)->portAlloc);
    RoLockScope scope(alloc->allocatedPorts.lock);
    k16u value = 0;
    return kSuccess(kMap_Find(alloc->allocatedPorts.ports, &port, &value));
}

// Counts lines, not occurrences: a line that contains the text twice counts once.
size_t Fixture::Logged(const std::string& text)
{
    std::vector<std::string> lines = log.Lines();
    return (size_t)std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool Fixture::WaitForLog(const std::string& text, size_t count)
{
    return RoTestClock::Eventually([&] { return Logged(text) >= count; });
}
} // namespace RoAccelMgrTest
