// The time source and timers: tick conversion, the system clock, and timers on the manual clock.
#include "ThreadTestSupport.h"

#include <Basis/Basis.h>
#include <Basis/Threads/kTimer.h>

#include <atomic>
#include <vector>

using namespace TestSupport;

namespace
{
// Read through TestTicks alone, so a test sets the raw tick count by assignment and the time under
// test moves only when it does.
k64u tickCount = 0;

k64u TestTicks()
{
    return tickCount;
}

// Two sources whose query and ratio, mixed in any way, give a time neither gives whole.
k64u ThousandTicks()
{
    return 1000;
}

k64u SevenThousandTicks()
{
    return 7000;
}

class TimerSource : public testing::Test
{
  protected:
    void TearDown() override
    {
        // A null query takes the test's source out again. The source is shared by the whole
        // process, and the test of the system clock below has no fixture of its own to restore
        // real time.
        BasisTest_SetTimerSource(kNULL, 0, 0);
    }
};

class Timer : public ManualClock
{
  protected:
    void SetUp() override
    {
        ManualClock::SetUp();
        ASSERT_EQ(kTimer_Construct(&timer, kNULL), kOK);
    }

    void TearDown() override
    {
        // EXPECT rather than ASSERT, since an ASSERT would return here and leave
        // ManualClock::TearDown undone.
        EXPECT_EQ(kObject_Destroy(timer), kOK);
        ManualClock::TearDown();
    }

    kTimer timer = kNULL;
};
} // namespace

TEST_F(TimerSource, TicksBecomeMicrosecondsByMultiplierAndDivider)
{
    struct Case
    {
        k64u multiplier, divider, ticks, micros;
    };
    // The first row rounds down: 25 x 1000000 / 10000000 is 2.5 and gives 2. In the last row the
    // product is 2^64 + 4, of which 64 bits keep 4.
    const Case table[] = {
        {1000000, 10000000, 25, 2},         // a 10 MHz tick
        {1000000, 10000000, 10000000, 1000000},
        {1, 1, 123456789, 123456789},       // a microsecond tick: kTimer_Now is the tick count
        {1, 1000, 1999, 1},                 // a nanosecond tick, rounded down
        {4, 1, 0x4000000000000001ull, 4},   // the product wraps in 64 bits
    };
    for (const Case& c : table)
    {
        ASSERT_EQ(BasisTest_SetTimerSource(TestTicks, c.multiplier, c.divider), kOK);
        tickCount = c.ticks;

        EXPECT_EQ(kTimer_Ticks(), c.ticks);
        EXPECT_EQ(kTimer_FromTicks(c.ticks), c.micros) << c.multiplier << "/" << c.divider;
        EXPECT_EQ(kTimer_Now(), c.micros);
    }
}

TEST_F(TimerSource, ZeroDividerIsRefused)
{
    EXPECT_EQ(BasisTest_SetTimerSource(TestTicks, 1, 0), kERROR_PARAMETER);
    // The refused call must not leave its zero behind, because the next conversion of ticks would
    // divide by it.
    EXPECT_NE(BasisLib_TimerDivider(), 0u);
}

TEST_F(TimerSource, ReadersOfTheTimeSeeOneSourceWholeWhileItIsReplaced)
{
    // Mixed readings cannot pass for whole ones: 1000 ticks with the other source's 1 / 1000 give
    // 1, and 7000 ticks with 2 / 1 give 14000. Neither is 2000 or 7.
    constexpr k64u wholeA = 2000; // 1000 ticks x 2 / 1
    constexpr k64u wholeB = 7;    // 7000 ticks x 1 / 1000
    // Set before the readers start, so that their first reading is already 2000 and not a value of
    // the clock used before.
    ASSERT_EQ(BasisTest_SetTimerSource(ThousandTicks, 2, 1), kOK);

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> mixed{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!stop)
            {
                k64u now = kTimer_Now();
                if (now != wholeA && now != wholeB)
                    ++mixed;
                ++reads;
            }
        });

    // The count of readings is part of the condition because the replacing thread could finish its
    // 20000 rounds before the readers have run, and the test would then prove nothing.
    for (int i = 0; i < 20000 || reads < 1000; ++i)
    {
        EXPECT_EQ(BasisTest_SetTimerSource(SevenThousandTicks, 1, 1000), kOK);
        EXPECT_EQ(BasisTest_SetTimerSource(ThousandTicks, 2, 1), kOK);
    }
    // Must come before the joins, as the readers loop until they see it.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();

    EXPECT_EQ(mixed, 0) << "of " << reads << " readings";
}

TEST(kTimer_Now, SystemClockCountsRealMicroseconds)
{
    k64u before = kTimer_Now();
    std::this_thread::sleep_for(20ms);
    k64u after = kTimer_Now();

    // sleep_for waits at least the time asked, which gives the firm lower bound. The upper one is
    // loose, two seconds, to allow for a busy machine.
    EXPECT_GE(after - before, 20000u);
    EXPECT_LT(after - before, 2000000u);
}

TEST_F(Timer, NeverStartedTimerHasNotExpired)
{
    // The clock moves far ahead, yet an unstarted timer has no start to count from: its elapsed
    // time stays 0 and its remaining time infinite.
    BasisTest_AdvanceClock(1ull << 40);

    EXPECT_EQ(kTimer_IsExpired(timer), kFALSE);
    EXPECT_EQ(kTimer_Remaining(timer), kINFINITE);
    EXPECT_EQ(kTimer_Elapsed(timer), 0u);
}

TEST_F(Timer, ExpiresExactlyWhenItsTimeHasRun)
{
    ASSERT_EQ(kTimer_Start(timer, 1000000), kOK);
    BasisTest_AdvanceClock(999999);
    EXPECT_EQ(kTimer_IsExpired(timer), kFALSE);
    EXPECT_EQ(kTimer_Remaining(timer), 1u);
    EXPECT_EQ(kTimer_Elapsed(timer), 999999u);

    BasisTest_AdvanceClock(1);
    // The limit is inclusive: 1000000 elapsed of 1000000 counts as expired.
    EXPECT_EQ(kTimer_IsExpired(timer), kTRUE);
    EXPECT_EQ(kTimer_Remaining(timer), 0u);

    BasisTest_AdvanceClock(5);
    // Remaining stops at 0, where an unsigned 1000000 - 1000005 would wrap to a huge value;
    // elapsed goes on counting.
    EXPECT_EQ(kTimer_Remaining(timer), 0u);
    EXPECT_EQ(kTimer_Elapsed(timer), 1000005u);
}

TEST_F(Timer, ZeroDurationExpiresAtOnce)
{
    ASSERT_EQ(kTimer_Start(timer, 0), kOK);
    EXPECT_EQ(kTimer_IsExpired(timer), kTRUE);
}

TEST_F(Timer, AllOnesDurationNeverExpires)
{
    ASSERT_EQ(kTimer_Start(timer, kINFINITE), kOK);
    BasisTest_AdvanceClock(1ull << 62);

    EXPECT_EQ(kTimer_IsExpired(timer), kFALSE);
    // Remaining stays kINFINITE and is not reduced by the 2^62 that have elapsed.
    EXPECT_EQ(kTimer_Remaining(timer), kINFINITE);
    EXPECT_EQ(kTimer_Elapsed(timer), 1ull << 62);
}

TEST_F(Timer, StartNearTheTopOfTheClockDoesNotOverflow)
{
    // A stored end time would wrap here: the start plus 100 is 89, which the clock already
    // exceeds, so the timer would look expired at once. Unsigned subtraction of the start from the
    // wrapped clock still gives 99 after the first advance.
    BasisTest_UseManualClock(kINFINITE - 10);
    ASSERT_EQ(kTimer_Start(timer, 100), kOK);

    BasisTest_AdvanceClock(99); // the clock wraps past zero here
    EXPECT_EQ(kTimer_IsExpired(timer), kFALSE);
    EXPECT_EQ(kTimer_Remaining(timer), 1u);

    BasisTest_AdvanceClock(1);
    EXPECT_EQ(kTimer_IsExpired(timer), kTRUE);
}

TEST_F(Timer, RestartCountsFromTheNewStart)
{
    ASSERT_EQ(kTimer_Start(timer, 100), kOK);
    BasisTest_AdvanceClock(150);
    ASSERT_EQ(kTimer_IsExpired(timer), kTRUE);

    // Starting again needs no stop in between, and must clear the expiry along with the old start.
    ASSERT_EQ(kTimer_Start(timer, 100), kOK);
    EXPECT_EQ(kTimer_IsExpired(timer), kFALSE);
    EXPECT_EQ(kTimer_Remaining(timer), 100u);
    EXPECT_EQ(kTimer_Elapsed(timer), 0u);
}
