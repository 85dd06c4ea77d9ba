// The timer's cadence on the manual clock: each period is counted from the run before it.
#include "AsyncTestSupport.h"

#include <RoApi/Async/AsyncTimer.h>

#include <gtest/gtest.h>

#include <thread>

using namespace AsyncTest;

namespace
{
constexpr k64u period = 100000;

// Installs the manual clock before the fixture's loop thread starts.
class OnManualClock : public testing::Test
{
protected:
    OnManualClock()
    {
        BasisTest_UseManualClock(clockStart);
    }
};

class AsyncTimerCadence : public OnManualClock
{
protected:
    // The callback's run times, in microseconds from the test's start.
    std::vector<k64u> Runs() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return runs;
    }

    void Ran()
    {
        std::lock_guard<std::mutex> guard(lock);
        runs.push_back(kTimer_Now() - clockStart);
    }

    // Moves the clock to `time` from the test's start, once the loop waits for its next event.
    static void AdvanceTo(k64u time)
    {
        ASSERT_TRUE(WaitForTimedWait());
        BasisTest_AdvanceClock(clockStart + time - kTimer_Now());
    }

    // True when the timer has run `count` times (waiting for it), and still so a little later.
    bool RunsSettleAt(size_t count)
    {
        if (!WaitUntil([&] { return Runs().size() >= count; }))
            return false;
        std::this_thread::sleep_for(10ms);
        return Runs().size() == count;
    }

    Ro::AsyncLoop loop;
    Ro::AsyncTimer timer{loop, [this] { Ran(); }};

private:
    mutable std::mutex lock;
    std::vector<k64u> runs;
};
} // namespace

TEST_F(AsyncTimerCadence, ImmediateStartRunsAtOnceThenOnePeriodAfterEachRun)
{
    timer.Start(period, true);
    ASSERT_TRUE(RunsSettleAt(1));

    AdvanceTo(period - 1);
    ASSERT_TRUE(RunsSettleAt(1));
    AdvanceTo(period);
    ASSERT_TRUE(RunsSettleAt(2));
    // A run that comes late moves the cadence: the next is one period after it, not after its due time.
    AdvanceTo(period + 150000);
    ASSERT_TRUE(RunsSettleAt(3));
    AdvanceTo(period + 150000 + period - 1);
    ASSERT_TRUE(RunsSettleAt(3));
    AdvanceTo(period + 150000 + period);
    ASSERT_TRUE(RunsSettleAt(4));

    EXPECT_EQ(Runs(), (std::vector<k64u>{0, period, period + 150000, 2 * period + 150000}));
    timer.Stop();
}

TEST_F(AsyncTimerCadence, DelayedStartFirstRunsOnePeriodLater)
{
    timer.Start(period, false);
    AdvanceTo(period - 1);
    ASSERT_TRUE(RunsSettleAt(0));
    AdvanceTo(period);
    ASSERT_TRUE(RunsSettleAt(1));

    EXPECT_EQ(Runs(), std::vector<k64u>{period});
    timer.Stop();
}

// The event queued before the stop comes up and is dropped; a new start begins a chain of its own.
TEST_F(AsyncTimerCadence, StopFromAnotherThreadEndsTheChainAndStartBeginsANewOne)
{
    timer.Start(period, true);
    ASSERT_TRUE(RunsSettleAt(1));
    ASSERT_TRUE(WaitForTimedWait());

    timer.Stop();
    AdvanceTo(period);
    ASSERT_TRUE(WaitUntil([] { return BasisTest_TimedWaiters() == 0; }));
    ASSERT_TRUE(RunsSettleAt(1));

    timer.Start(period, false);
    AdvanceTo(2 * period - 1);
    ASSERT_TRUE(RunsSettleAt(1));
    AdvanceTo(2 * period);
    ASSERT_TRUE(RunsSettleAt(2));

    EXPECT_EQ(Runs(), (std::vector<k64u>{0, 2 * period}));
    timer.Stop();
}

TEST_F(AsyncTimerCadence, CallbackMayStopItsOwnTimer)
{
    std::atomic<int> calls{0};
    Ro::AsyncTimer selfStopping(loop, [&](Ro::AsyncTimer& running) {
        ++calls;
        running.Stop();
    });

    selfStopping.Start(period, true);
    ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));
    AdvanceTo(period);
    ASSERT_TRUE(WaitUntil([] { return BasisTest_TimedWaiters() == 0; }));
    Drain(loop);

    EXPECT_EQ(calls, 1);
}
