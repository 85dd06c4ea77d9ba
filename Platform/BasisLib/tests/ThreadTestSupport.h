// Helpers of the thread and time tests: the manual clock fixture and waits for blocked threads.
#ifndef BASIS_LIB_THREAD_TEST_SUPPORT_H
#define BASIS_LIB_THREAD_TEST_SUPPORT_H

#include <BasisTest/kTestClock.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace TestSupport
{
using namespace std::chrono_literals;

// Time on the manual clock when a test starts.
constexpr k64u clockStart = 1000000000;

// Runs each test on the manual clock.
class ManualClock : public testing::Test
{
  protected:
    void SetUp() override
    {
        BasisTest_UseManualClock(clockStart);
    }

    void TearDown() override
    {
        BasisTest_SetTimerSource(kNULL, 0, 0);
    }
};

// Waits (up to five real seconds) until `count` threads block in platform waits with a time-out.
inline bool WaitForTimedWaiters(k32s count)
{
    auto giveUp = std::chrono::steady_clock::now() + 5s;

    while (BasisTest_TimedWaiters() < count)
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// True when the operation behind the future is still blocked a moment later.
template <class T>
bool StaysBlocked(std::future<T>& result)
{
    return result.wait_for(50ms) == std::future_status::timeout;
}

// True when the operation behind the future completes within five real seconds.
template <class T>
bool Completes(std::future<T>& result)
{
    return result.wait_for(5s) == std::future_status::ready;
}
} // namespace TestSupport

#endif
