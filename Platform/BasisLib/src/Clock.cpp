// The platform's time source (a monotonic nanosecond tick), its test seam, and the deadline
// bookkeeping of every blocking operation.
#include "Clock.h"

#include <BasisTest/kTestClock.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <time.h>

namespace
{
k64u SystemTicks()
{
    timespec now;

    clock_gettime(CLOCK_MONOTONIC, &now);
    return (k64u)now.tv_sec * 1000000000u + (k64u)now.tv_nsec;
}

std::atomic<k64u> manualNow{0};
std::mutex sourceLock;
std::atomic<k32s> timedWaiters{0};

k64u ManualTicks()
{
    return manualNow.load();
}

bool SystemClockInstalled()
{
    return BasisLib_TimerQueryHandler() == SystemTicks;
}

// The clock time `timeout` microseconds from now, short of the all-ones value.
k64u ClockEnd(k64u timeout)
{
    k64u now = kTimer_Now();

    return (timeout > kINFINITE - 1 - now) ? kINFINITE - 1 : now + timeout;
}
} // namespace

kTimerQueryFx xBasisLib_timerQueryFx = SystemTicks;
k64u xBasisLib_timerMultiplier = 1;
k64u xBasisLib_timerDivider = 1000;
k32u xBasisLib_timerVersion = 0;

kStatus BasisTest_SetTimerSource(kTimerQueryFx query, k64u multiplier, k64u divider)
{
    if (!query)
        return BasisTest_SetTimerSource(SystemTicks, 1, 1000);

    if (divider == 0)
        return kERROR_PARAMETER;

    // One writer at a time; readers retry while the version is odd or has moved (BasisLib.x.h).
    std::lock_guard<std::mutex> guard(sourceLock);
    __atomic_add_fetch(&xBasisLib_timerVersion, 1, __ATOMIC_SEQ_CST);
    __atomic_store_n(&xBasisLib_timerQueryFx, query, __ATOMIC_SEQ_CST);
    __atomic_store_n(&xBasisLib_timerMultiplier, multiplier, __ATOMIC_SEQ_CST);
    __atomic_store_n(&xBasisLib_timerDivider, divider, __ATOMIC_SEQ_CST);
    __atomic_add_fetch(&xBasisLib_timerVersion, 1, __ATOMIC_SEQ_CST);
    return kOK;
}

kStatus BasisTest_UseManualClock(k64u now)
{
    manualNow.store(now);
    return BasisTest_SetTimerSource(ManualTicks, 1, 1);
}

kStatus BasisTest_AdvanceClock(k64u microseconds)
{
    manualNow.fetch_add(microseconds);
    return kOK;
}

k32s BasisTest_TimedWaiters(void)
{
    return timedWaiters.load();
}

namespace BasisLib
{
Deadline::Deadline(k64u timeout) : Deadline(ClockEnd(timeout), timeout == kINFINITE, timeout != kINFINITE)
{
}

Deadline::Deadline(k64u end, bool infinite, bool counted) : end(end), infinite(infinite), counted(counted)
{
    if (counted)
        timedWaiters.fetch_add(1);
}

Deadline::~Deadline()
{
    if (counted)
        timedWaiters.fetch_sub(1);
}

Deadline Deadline::Slice(k64u length) const
{
    k64u sliceEnd = ClockEnd(length);

    return Deadline((!infinite && end <= sliceEnd) ? end : sliceEnd, false, true);
}

bool Deadline::Passed() const
{
    return !infinite && kTimer_Now() >= end;
}

k64u Deadline::Remaining() const
{
    if (infinite)
        return kINFINITE;

    k64u now = kTimer_Now();
    return (now >= end) ? 0 : end - now;
}

std::chrono::microseconds Deadline::RealSlice(k64u limit) const
{
    k64u slice = std::min(Remaining(), limit);

    if (!SystemClockInstalled())
        slice = std::min<k64u>(slice, 1000);

    // Bounded so that the conversion to the wait functions' clocks cannot overflow.
    return std::chrono::microseconds((k64s)std::min<k64u>(slice, 3600000000ull));
}

void SleepFor(k64u duration)
{
    Deadline deadline(duration);

    while (!deadline.Passed())
        std::this_thread::sleep_for(deadline.RealSlice());
}
} // namespace BasisLib
