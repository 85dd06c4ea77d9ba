/*
 * Runs an emulated sensor with a client, and tests waits without real time passing. Pending runs
 * the blocking call on another thread while the test moves the manual clock. WaitForWaiters must
 * come before each Advance: a step made before the call waits would not count towards its
 * deadline.
 */
#include "RoControlTestSupport.h"
#include "RoControlTestAssembly.h"

#include <BasisTest/kTestClock.h>

#include <thread>

namespace RoControlTest
{
void Fixture::SetUp()
{
    ASSERT_EQ(RoControlTestAssembly::Construct(&assembly), kOK);
    server.Start();
    upgradeServer.Start();
    ASSERT_EQ(RoControl_Construct(&control, kNULL), kOK);
}

void Fixture::TearDown()
{
    // The client goes first, while its servers still run and the assembly holding its class
    // exists.
    EXPECT_EQ(kDestroyRef(&control), kOK);
    server.Stop();
    upgradeServer.Stop();
    kDestroyRef(&assembly);
}

kStatus Fixture::Open()
{
    return RoControl_Open(control, Loopback(), server.Port(), upgradeServer.Port());
}

size_t Fixture::Received(uint16_t id) const
{
    return server.Requests(id).size();
}

RoControlChannel* Fixture::ControlChannel() const
{
    return kCast(RoControl, control)->control;
}

RoControlChannel* Fixture::UpgradeChannel() const
{
    return kCast(RoControl, control)->upgrade;
}

ManualClock::ManualClock()
{
    BasisTest_UseManualClock(1000000);
}

ManualClock::~ManualClock()
{
    BasisTest_SetTimerSource(kNULL, 1, 1);
}

void ManualClock::Advance(k64u microseconds)
{
    BasisTest_AdvanceClock(microseconds);
}

bool ManualClock::WaitForWaiters(k32s count) const
{
    auto end = std::chrono::steady_clock::now() + 5s;
    while (BasisTest_TimedWaiters() < count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

Pending::Pending(std::function<kStatus()> call) : result(std::async(std::launch::async, std::move(call)))
{
}

bool Pending::EndsWithin(std::chrono::milliseconds time)
{
    return result.wait_for(time) == std::future_status::ready;
}

kStatus Pending::Result()
{
    // A future gives its value once, so call this a single time; it blocks until the call has
    // ended.
    return result.get();
}

kStatus EndsAtItsTimeout(ManualClock& clock, k64u timeout, std::function<kStatus()> call,
                         std::function<void()> started)
{
    Pending pending(std::move(call));
    if (started)
        started();
    EXPECT_TRUE(clock.WaitForWaiters());
    // For 3000000 the clock stops at 2999999, where the call must still be waiting, and the last
    // microsecond ends it.
    clock.Advance(timeout - 1);
    EXPECT_FALSE(pending.EndsWithin(30ms));
    EXPECT_TRUE(clock.WaitForWaiters());
    clock.Advance(1);
    EXPECT_TRUE(pending.EndsWithin(5s));
    return pending.Result();
}

kIpAddress Loopback()
{
    return kIpAddress_LoopbackV4();
}

} // namespace RoControlTest
