// Waiting for threads under test: in real time, and on the platform's manual clock (kTestClock.h).
#ifndef RO_RER_TESTS_RO_TEST_CLOCK_H
#define RO_RER_TESTS_RO_TEST_CLOCK_H

#include <BasisTest/kTestClock.h>

#include <chrono>
#include <thread>

namespace RoTestClock
{
// Waits in real time until the condition holds (false after 5 s).
template <typename Condition>
bool Eventually(Condition condition)
{
    using namespace std::chrono_literals;
    for (auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return condition();
}

// Moves the manual clock in steps of `step` µs, with a pause of real time after each, until the
// condition holds or `limit` µs have passed; returns how far it moved. The threads under test cannot
// see a time earlier than the start, so what they do after a wait of d µs happens no earlier than d µs in.
template <typename Condition>
k64u AdvanceUntil(Condition condition, k64u step, k64u limit)
{
    using namespace std::chrono_literals;
    k64u advanced = 0;

    while (!condition() && advanced < limit)
    {
        BasisTest_AdvanceClock(step);
        advanced += step;
        std::this_thread::sleep_for(3ms);
    }
    return advanced;
}
} // namespace RoTestClock

#endif
