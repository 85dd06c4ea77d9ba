// Time-outs on the platform's clock. Every blocking operation of the stand-in measures its time-out
// with kTimer_Now, so the clock seam (BasisTest/kTestClock.h) drives all of them.
#ifndef BASIS_LIB_CLOCK_H
#define BASIS_LIB_CLOCK_H

#include <Basis/Threads/kTimer.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace BasisLib
{
// The end of a time-out, fixed when constructed. A finite deadline counts its thread as a timed
// waiter for the clock seam while it exists.
class Deadline
{
  public:
    explicit Deadline(k64u timeout);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    bool Infinite() const
    {
        return infinite;
    }
    bool Passed() const;
    // Clock microseconds left: 0 once passed, kINFINITE without a limit.
    k64u Remaining() const;
    // How long to block before the clock is read again: the time left (at most `limit` clock
    // microseconds) on the system clock; at most one millisecond on any other clock, whose
    // progress is not tied to real time.
    std::chrono::microseconds RealSlice(k64u limit = kINFINITE) const;
    // A deadline `length` clock microseconds from now, or this one when it comes first (a waiter of
    // its own for the clock seam).
    Deadline Slice(k64u length) const;

  private:
    Deadline(k64u end, bool infinite, bool counted);

    k64u end;
    bool infinite;
    bool counted;
};

// Waits on `changed` until `ready` holds (true) or the deadline passes (false); `ready` is tested
// first, so a time-out of 0 polls.
template <class Ready>
bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, const Deadline& deadline,
               Ready ready)
{
    while (!ready())
    {
        if (deadline.Infinite())
            changed.wait(lock);
        else if (deadline.Passed())
            return false;
        else
            changed.wait_for(lock, deadline.RealSlice());
    }
    return true;
}

void SleepFor(k64u duration);
} // namespace BasisLib

#endif
