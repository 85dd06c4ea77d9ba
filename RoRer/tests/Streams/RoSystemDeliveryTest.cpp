// The system's delivery of data and health sets: handlers on threads of their own, replaced without a set
// delivered twice, a failing handler, capacities, clearing (with the data streams paused) and polling.
#include "RoStreamsTestSupport.h"
#include "RoTestClock.h"

#include <atomic>
#include <thread>

using namespace RoStreamsTest;

namespace
{
using RoSystemDelivery = StreamFixture;

// A set whose sender id numbers it.
RoDataSet NumberedSet(k32u number)
{
    // The caller owns the set until the system accepts it or the caller destroys it.
    RoDataSet set = kNULL;
    EXPECT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
    kCast(RoDataSet, set)->senderId = number;
    return set;
}

// Records the numbers of the sets it gets and the threads it runs on; fails the set numbered failAt.
struct NumberLog
{
    std::mutex mutex;
    std::vector<k32u> numbers;
    std::vector<std::thread::id> threads;
    // The largest k32u, a number no test here gives a set, so by default no set fails.
    k32u failAt = ~0u;

    static kStatus Handle(kPointer receiver, kObject, RoDataSet set)
    {
        auto* self = static_cast<NumberLog*>(receiver);
        // Read before the destroy, which ends the set. The handler owns the set even when it
        // reports a failure.
        k32u number = RoDataSet_SenderId(set);
        EXPECT_EQ(kObject_Destroy(set), kOK);
        std::lock_guard lock(self->mutex);
        // A failing set is recorded too: with failAt at 2 the log holds 0, 1 and 2 when the error
        // is returned.
        self->numbers.push_back(number);
        self->threads.push_back(std::this_thread::get_id());
        return number == self->failAt ? kERROR : kOK;
    }
    size_t Count()
    {
        std::lock_guard lock(mutex);
        return numbers.size();
    }
};

// One thread queues 3000 sets while the handler is switched 20 times between two logs. How the
// sets split between the logs is left to timing; only their union and the order within each log
// are checked.
TEST_F(RoSystemDelivery, ReplacingAHandlerNeverDeliversASetTwice)
{
    NumberLog first, second;
    constexpr k32u count = 3000;

    ASSERT_EQ(RoSystem_SetDataHandler(system, NumberLog::Handle, &first), kOK);
    std::thread producer([&] {
        for (k32u number = 0; number < count; ++number)
            EXPECT_EQ(RoSystem_OnData(system, kNULL, NumberedSet(number)), kOK);
    });
    // Swap 0 installs the second log, swap 1 the first, and so on. As the first is installed at
    // the start, each call really changes the receiver.
    for (int swap = 0; swap < 20; ++swap)
        ASSERT_EQ(RoSystem_SetDataHandler(system, NumberLog::Handle, swap % 2 ? &first : &second), kOK);
    producer.join();
    ASSERT_TRUE(RoTestClock::Eventually([&] { return first.Count() + second.Count() == count; }));
    // The handler is removed before the logs are read below without their mutex.
    ASSERT_EQ(RoSystem_SetDataHandler(system, kNULL, kNULL), kOK);

    std::vector<k32u> all(first.numbers);
    all.insert(all.end(), second.numbers.begin(), second.numbers.end());
    // After sorting, position and number must agree. Were set 5 lost and set 4 delivered twice,
    // position 5 would hold 4, so a matching total can't hide the pair.
    std::sort(all.begin(), all.end());
    for (k32u number = 0; number < count; ++number)
        ASSERT_EQ(all[number], number);
    // Each log may have gaps where the other handler was installed, but its numbers must rise.
    EXPECT_TRUE(std::is_sorted(first.numbers.begin(), first.numbers.end()));
    EXPECT_TRUE(std::is_sorted(second.numbers.begin(), second.numbers.end()));
}

TEST_F(RoSystemDelivery, AFailingHandlerGetsNoLaterSetUntilInstalledAgain)
{
    NumberLog log;
    log.failAt = 2;
    ASSERT_EQ(RoSystem_SetHealthHandler(system, NumberLog::Handle, &log), kOK);
    for (k32u number = 0; number < 6; ++number)
        ASSERT_EQ(RoSystem_OnHealth(system, kNULL, NumberedSet(number)), kOK);
    // Sets 0, 1 and 2 reach the handler, the last one failing; 3, 4 and 5 stay queued.
    ASSERT_TRUE(RoTestClock::Eventually([&] { return log.Count() == 3; }));
    std::this_thread::sleep_for(250ms); // more than two takes
    EXPECT_EQ(log.Count(), 3u);

    // Installed again, delivery goes on with the next queued set, on a thread that is not the caller's.
    ASSERT_EQ(RoSystem_SetHealthHandler(system, NumberLog::Handle, &log), kOK);
    // Three more sets make six. The failed set 2 isn't delivered again, so failAt can keep its
    // value without stopping the second run.
    ASSERT_TRUE(RoTestClock::Eventually([&] { return log.Count() == 6; }));
    EXPECT_EQ(log.numbers, (std::vector<k32u>{0, 1, 2, 3, 4, 5}));
    for (std::thread::id id : log.threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(RoSystemDelivery, WithoutAHandlerSetsWaitForTheCallerUpToTheCapacity)
{
    RoDataSet set = kNULL;
    EXPECT_EQ(RoSystem_DataCapacity(system), 0x80000000u);
    EXPECT_EQ(RoSystem_HealthCapacity(system), 1000000u);
    // Zero is refused for data and leaves the capacity as it was, while the health capacity
    // accepts it.
    EXPECT_EQ(RoSystem_SetDataCapacity(system, 0), kERROR_PARAMETER);
    EXPECT_EQ(RoSystem_DataCapacity(system), 0x80000000u);
    EXPECT_EQ(RoSystem_SetHealthCapacity(system, 0), kOK);

    // Measures one set. The sets of this test differ only in their number, so a capacity of three
    // times that size takes exactly three and refuses the fourth.
    RoDataSet probe = NumberedSet(0);
    kSize setSize = kObject_Size(probe);
    ASSERT_EQ(kObject_Destroy(probe), kOK);
    ASSERT_EQ(RoSystem_SetDataCapacity(system, 3 * setSize), kOK);
    for (k32u number = 0; number < 3; ++number)
        ASSERT_EQ(RoSystem_OnData(system, kNULL, NumberedSet(number)), kOK);
    // Kept in a variable because a refused set stays with the caller, who has to destroy it.
    RoDataSet refused = NumberedSet(3);
    EXPECT_EQ(RoSystem_OnData(system, kNULL, refused), kERROR_FULL);
    EXPECT_EQ(kObject_Destroy(refused), kOK);

    // The oldest set comes out first and now belongs to the caller. Sets 1 and 2 remain, so the
    // clearing below has something to remove.
    ASSERT_EQ(RoSystem_ReceiveData(system, &set, 0), kOK);
    EXPECT_EQ(RoDataSet_SenderId(set), 0u);
    EXPECT_EQ(kObject_Destroy(set), kOK);
    ASSERT_EQ(RoSystem_ClearData(system), kOK);
    EXPECT_EQ(RoSystem_ReceiveData(system, &set, 0), kERROR_TIMEOUT);

    // Health polled on an empty queue: the time-out at once.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RoSystem_ReceiveHealth(system, &set, 0), kERROR_TIMEOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
    // Accepted although the health capacity was set to 0 above. Clearing must then leave the queue
    // empty again.
    ASSERT_EQ(RoSystem_OnHealth(system, kNULL, NumberedSet(7)), kOK);
    ASSERT_EQ(RoSystem_ClearHealth(system), kOK);
    EXPECT_EQ(RoSystem_ReceiveHealth(system, &set, 0), kERROR_TIMEOUT);
}

TEST_F(RoSystemDelivery, ClearingPausesAndResumesTheDataStreams)
{
    // Set before Connect, so the information read there already shows a running sensor.
    SetRunState(SensorEmulator::RunState::Running);
    ASSERT_EQ(Connect(), kOK);
    // The fixture connects without discovery, so the sensor is entered by hand into the list
    // through which the system reaches it.
    ASSERT_EQ(kArrayList_AddT(kCast(RoSystem, system)->onlineSensors, &sensor), kOK);
    ASSERT_EQ(RoSystem_EnableData(system, kTRUE), kOK);
    ASSERT_TRUE(RoSensor_DataEnabled(sensor));
    // No handler is installed, so frames pile up and the clearing meets a filled queue.
    ASSERT_TRUE(RoTestClock::Eventually([&] { return kMsgQueue_Count(kCast(RoSystem, system)->dataQueue) >= 5; }));
    // Taken before the clearing; exactly one more accepted connection shows that the stream was
    // closed and opened once.
    uint64_t connections = emulator.Data().Accepted();

    ASSERT_EQ(RoSystem_ClearData(system), kOK);
    EXPECT_TRUE(RoSensor_DataEnabled(sensor));
    EXPECT_TRUE(RoTestClock::Eventually([&] { return emulator.Data().Accepted() == connections + 1; })); // reopened

    // What comes after the clearing are frames sent after it, whole and in order.
    FrameLog log{emulator.Model().Snapshot().frames};
    RoDataSet set = kNULL;
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_EQ(RoSystem_ReceiveData(system, &set, 5000000), kOK);
        // Take compares the frame with the generator and destroys it; a damaged or mixed set is
        // logged as -1, which the check below rejects.
        log.Take(set, 0);
    }
    ASSERT_EQ(RoSystem_EnableData(system, kFALSE), kOK);
    EXPECT_FALSE(RoSensor_DataEnabled(sensor));
    for (const FrameLog::Entry& entry : log.Entries())
        EXPECT_GE(entry.index, 0);
    // Emptied before TearDown destroys the sensor, so the system's list doesn't keep a handle to
    // it.
    ASSERT_EQ(kArrayList_Clear(kCast(RoSystem, system)->onlineSensors), kOK);
}

TEST_F(RoSystemDelivery, ReleaseEndsTheHandlersThreadsAndDisposesQueuedSets)
{
    // Both handlers write to this log from threads of their own, so it must outlive the system,
    // which is destroyed within the test.
    NumberLog log;
    ASSERT_EQ(RoSystem_SetDataHandler(system, NumberLog::Handle, &log), kOK);
    ASSERT_EQ(RoSystem_SetHealthHandler(system, NumberLog::Handle, &log), kOK);
    ASSERT_EQ(RoSystem_OnData(system, kNULL, NumberedSet(1)), kOK);
    // Waits until set 1 has been handed over, so the final count doesn't depend on how fast the
    // release is.
    ASSERT_TRUE(RoTestClock::Eventually([&] { return log.Count() == 1; }));
    // Without a handler nothing takes set 2 from the queue. The count of 1 at the end shows that
    // the release didn't deliver it.
    ASSERT_EQ(RoSystem_SetHealthHandler(system, kNULL, kNULL), kOK);
    ASSERT_EQ(RoSystem_OnHealth(system, kNULL, NumberedSet(2)), kOK); // left queued for the release
    ASSERT_EQ(kDestroyRef(&sensor), kOK);
    ASSERT_EQ(kDestroyRef(&system), kOK); // both threads joined, the queued set disposed (LSan)
    EXPECT_EQ(log.Count(), 1u);
}
} // namespace
