// Periodic timers on the manual clock: first call, period, restart from the callback, overruns,
// stopping from the callback and from another thread, a lock held across callbacks.
#include "ThreadTestSupport.h"

#include <Basis/Basis.h>
#include <Basis/Threads/kLock.h>
#include <Basis/Threads/kPeriodic.h>

#include <mutex>
#include <pthread.h>
#include <vector>

using namespace TestSupport;

namespace
{
// Gives each test a fresh timer on the manual clock. Record runs on the timer's thread while the
// test reads from its own, so the recorded calls are guarded by the mutex. Tests set onCall before
// they start the timer.
class Periodic : public ManualClock
{
  protected:
    void SetUp() override
    {
        // The manual clock must be in place before the timer is constructed, and TearDown undoes
        // the two in reverse order.
        ManualClock::SetUp();
        ASSERT_EQ(kPeriodic_Construct(&timer, kNULL), kOK);
    }

    void TearDown() override
    {
        // A test that has already destroyed its timer sets the field to kNULL; this line then
        // expects kOK for the null object.
        EXPECT_EQ(kObject_Destroy(timer), kOK);
        ManualClock::TearDown();
    }

    // Records the clock time of every call; `onCall` may act inside the callback.
    static kStatus Record(kPointer receiver, kPeriodic timer)
    {
        Periodic* test = static_cast<Periodic*>(receiver);
        // The action is copied under the mutex but run after it is released: the tests' actions
        // call Calls(), which takes the same mutex and would otherwise deadlock. As the call is
        // recorded first, an action sees itself counted, so the size is 1 during the first call.
        std::function<void(kPeriodic)> onCall;
        {
            std::lock_guard<std::mutex> guard(test->lock);
            // Relative to the start of the manual clock, so the tests can expect plain values such
            // as 1000 and 2000.
            test->calls.push_back(kTimer_Now() - clockStart);
            onCall = test->onCall;
        }
        if (onCall)
            onCall(timer);
        return kOK;
    }

    std::vector<k64u> Calls()
    {
        std::lock_guard<std::mutex> guard(lock);
        return calls;
    }

    // Waits until the timer thread has made `count` calls and waits for its next due time.
    bool Settle(size_t count)
    {
        // Uses real time, because the manual clock stands still until a test advances it and could
        // never end this wait.
        auto giveUp = std::chrono::steady_clock::now() + 5s;

        // The count alone is not enough: it is reached while the callback may still be running.
        // Only when a thread also waits for a due time can the test advance the clock with a
        // predictable result.
        while (Calls().size() < count || BasisTest_TimedWaiters() < 1)
        {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    kPeriodic timer = kNULL;
    std::mutex lock;
    std::vector<k64u> calls;
    std::function<void(kPeriodic)> onCall;
};
} // namespace

TEST_F(Periodic, CallsAfterEachPeriodFromTheStart)
{
    EXPECT_EQ(kPeriodic_Enabled(timer), kFALSE);
    ASSERT_EQ(kPeriodic_Start(timer, 1000, Record, this), kOK);
    EXPECT_EQ(kPeriodic_Enabled(timer), kTRUE);

    // With a count of 0 this only waits for the timer thread to begin waiting, before the clock is
    // moved.
    ASSERT_TRUE(Settle(0));
    BasisTest_AdvanceClock(999);
    // Real time in which a call made too early would show up; the clock stands one microsecond
    // before the due time.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(Calls().empty());

    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Settle(1));
    BasisTest_AdvanceClock(1000);
    ASSERT_TRUE(Settle(2));
    EXPECT_EQ(Calls(), (std::vector<k64u>{1000, 2000}));
}

TEST_F(Periodic, RestartFromTheCallbackFollowsTheNewPeriod)
{
    // As a discovery cycle does: at once, then 500 ms, then what is left of a 2 s period.
    const k64u next[] = {500000, 1500000, 500000};
    onCall = [&](kPeriodic t) {
        // The current call is already recorded, so the first has index 0 and picks 500000. The
        // fourth has index 3, past the table, and does not restart the timer. Summing the periods
        // gives the expected times 0, 500000, 2000000 and 2500000.
        size_t index = Calls().size() - 1;
        if (index < kCountOf(next))
            kPeriodic_Start(t, next[index], Record, this);
    };
    ASSERT_EQ(kPeriodic_Start(timer, 0, Record, this), kOK);
    ASSERT_TRUE(Settle(1));

    BasisTest_AdvanceClock(499999);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Calls().size(), 1u);
    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Settle(2));

    BasisTest_AdvanceClock(1500000);
    ASSERT_TRUE(Settle(3));
    BasisTest_AdvanceClock(500000);
    ASSERT_TRUE(Settle(4));
    EXPECT_EQ(Calls(), (std::vector<k64u>{0, 500000, 2000000, 2500000}));
}

TEST_F(Periodic, OverrunningCallbackIsFollowedAtOnce)
{
    // The first call begins at 1000 and ends at 4500, passing the due times 2000, 3000 and 4000.
    // One call follows at 4500, and the next is due a full period after that, at 5500.
    onCall = [&](kPeriodic) {
        if (Calls().size() == 1)
            BasisTest_AdvanceClock(3500); // the first call takes three and a half periods
    };
    ASSERT_EQ(kPeriodic_Start(timer, 1000, Record, this), kOK);
    ASSERT_TRUE(Settle(0));
    BasisTest_AdvanceClock(1000);

    // The second call follows at once; the periods missed are not made up.
    ASSERT_TRUE(Settle(2));
    // Brings the clock to 5499, where a timer that kept to the old grid of thousands would already
    // have called again at 5000.
    BasisTest_AdvanceClock(999);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Calls(), (std::vector<k64u>{1000, 4500}));
    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Settle(3));
    EXPECT_EQ(Calls().back(), 5500u);
}

TEST_F(Periodic, StopFromTheCallbackEndsTheCalls)
{
    onCall = [&](kPeriodic t) { EXPECT_EQ(kPeriodic_Stop(t), kOK); };
    ASSERT_EQ(kPeriodic_Start(timer, 0, Record, this), kOK);

    // Settle would not do here, as it needs a thread waiting for a due time and a stopped timer
    // has none to wait for. The time limit keeps a failure from hanging the test.
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (kPeriodic_Enabled(timer) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);

    // About twelve days in microseconds, far enough to make any call still planned due.
    BasisTest_AdvanceClock(1ull << 40);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(kPeriodic_Enabled(timer), kFALSE);
}

TEST_F(Periodic, StopFromAnotherThreadWaitsForTheRunningCallback)
{
    // The first promise tells the test that the callback is running, the second lets the callback
    // end.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    onCall = [&](kPeriodic) {
        // Only the first call may do this: setting the promise a second time would throw on the
        // timer's thread.
        if (Calls().size() == 1)
        {
            entered.set_value();
            released.wait();
        }
    };
    ASSERT_EQ(kPeriodic_Start(timer, 0, Record, this), kOK);
    entered.get_future().wait();

    auto stop = std::async(std::launch::async, [&] { return kPeriodic_Stop(timer); });
    // Must be checked before the callback is released; afterwards the stop is free to return at
    // any moment.
    EXPECT_TRUE(StaysBlocked(stop));
    release.set_value();
    ASSERT_TRUE(Completes(stop));
    EXPECT_EQ(stop.get(), kOK);

    BasisTest_AdvanceClock(1ull << 40);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(Periodic, LockEnteredInOneCallbackIsLeftInTheNext)
{
    // Hides the fixture's mutex of the same name. This lock belongs to the thread that entered it,
    // so leaving it in the second callback works only if both callbacks run on the same thread.
    kLock lock = kNULL;
    ASSERT_EQ(kLock_Construct(&lock, kNULL), kOK);
    std::vector<kStatus> results;

    onCall = [&](kPeriodic t) {
        if (Calls().size() == 1)
            results.push_back(kLock_Enter(lock));
        else
        {
            // Stored before the timer is stopped, so both results are there once the test sees the
            // timer disabled.
            results.push_back(kLock_Exit(lock));
            kPeriodic_Stop(t);
        }
    };
    ASSERT_EQ(kPeriodic_Start(timer, 1000, Record, this), kOK);
    ASSERT_TRUE(Settle(0));
    BasisTest_AdvanceClock(1000);
    ASSERT_TRUE(Settle(1));

    // Held by the timer's thread between its callbacks: no other thread may leave it.
    EXPECT_EQ(kLock_Exit(lock), kERROR_STATE);

    BasisTest_AdvanceClock(1000);
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (kPeriodic_Enabled(timer) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);

    EXPECT_EQ(results, (std::vector<kStatus>{kOK, kOK}));
    // Entering from the test's thread shows that the second callback really gave the lock up.
    EXPECT_EQ(kLock_Enter(lock), kOK);
    EXPECT_EQ(kLock_Exit(lock), kOK);
    EXPECT_EQ(kObject_Destroy(lock), kOK);
}

TEST_F(Periodic, CallbacksRunOnTheNamedTimerThread)
{
    std::string name;
    onCall = [&](kPeriodic t) {
        char text[32] = {};
        pthread_getname_np(pthread_self(), text, sizeof(text));
        // Must precede the stop, because the test reads the name as soon as the timer is no longer
        // enabled.
        name = text;
        kPeriodic_Stop(t);
    };
    ASSERT_EQ(kPeriodic_Start(timer, 0, Record, this), kOK);
    auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (kPeriodic_Enabled(timer) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);

    EXPECT_EQ(name, "kPeriodic.Legac"); // "kPeriodic.Legacy" within the system's 15 characters
}

TEST_F(Periodic, TimerMayBeDestroyedFromItsOwnCallback)
{
    // Carries the status out of the callback; the timer itself cannot be asked any more once it is
    // destroyed.
    std::promise<kStatus> destroyed;
    // Record does not use the timer after this action returns, so destroying it here leaves
    // nothing behind that Record still needs.
    onCall = [&](kPeriodic t) { destroyed.set_value(kObject_Destroy(t)); };
    ASSERT_EQ(kPeriodic_Start(timer, 0, Record, this), kOK);

    auto result = destroyed.get_future();
    ASSERT_TRUE(Completes(result));
    EXPECT_EQ(result.get(), kOK);
    // Keeps TearDown from destroying the same timer again.
    timer = kNULL;
}

TEST_F(Periodic, StartWithoutCallbackIsRefused)
{
    // A refused start must also leave the timer disabled, which the next line checks.
    EXPECT_EQ(kPeriodic_Start(timer, 1000, kNULL, this), kERROR_PARAMETER);
    EXPECT_EQ(kPeriodic_Enabled(timer), kFALSE);
}
