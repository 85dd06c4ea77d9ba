// The discovery client's waits and periodic cycles on the platform's manual clock: reply time-outs
// of 5 and 6 s, the two halves of a periodic cycle, a stop between them, a handler slower than the
// period. The emulator answers in real time; the client's time moves only when a test advances it.
#include "RoDiscoveryTestSupport.h"

#include <BasisTest/kTestClock.h>

#include <atomic>
#include <future>
#include <thread>

using namespace RoDiscoveryTest;
using namespace std::chrono_literals;

namespace
{
constexpr k64u clockStart = 1000000000;

// Waits in real time until the condition holds (false after 5 s).
template <typename Condition>
bool Eventually(Condition condition)
{
    for (auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return condition();
}

bool SomeoneWaits()
{
    return Eventually([] { return BasisTest_TimedWaiters() > 0; });
}

class DiscoveryOnClock : public Fixture
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(BasisTest_UseManualClock(clockStart), kOK);
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        BasisTest_SetTimerSource(kNULL, 0, 0);
    }

    // Runs a directed request on a thread of its own; advances the clock by `first` once it waits,
    // checks that it still waits, then advances by `second` and returns its status.
    kStatus Expire(const std::function<kStatus()>& request, k64u first, k64u second)
    {
        std::future<kStatus> result = std::async(std::launch::async, request);
        EXPECT_TRUE(SomeoneWaits());
        std::this_thread::sleep_for(50ms); // any reply there is has been received and refused
        EXPECT_EQ(BasisTest_AdvanceClock(first), kOK);
        EXPECT_EQ(result.wait_for(100ms), std::future_status::timeout);
        EXPECT_EQ(BasisTest_AdvanceClock(second), kOK);
        return result.get();
    }

    size_t Requests() { return responder->Requests().size(); }

    // Handler calls, and how far the clock moves inside each (a handler slower than the period).
    static kStatus OnEnumerate(kPointer receiver, RoDiscovery, kArrayList list)
    {
        auto* self = static_cast<DiscoveryOnClock*>(receiver);
        self->found = kArrayList_Count(list);
        if (self->handlerTakes > 0)
            BasisTest_AdvanceClock(self->handlerTakes);
        if (self->stopFromHandler)
            RoDiscovery_StopEnum(self->discovery);
        ++self->handlerCalls;
        return kOK;
    }

    std::atomic<int> handlerCalls{0};
    std::atomic<kSize> found{0};
    std::atomic<k64u> handlerTakes{0};
    std::atomic<bool> stopFromHandler{false};
};
} // namespace

TEST_F(DiscoveryOnClock, DirectedRequestsWaitTheirTimeOutForAnAcceptableReply)
{
    AddSensor(10001);
    const RoAddressInfo address = {kFALSE, Address("10.1.2.3"), Address("255.0.0.0"), Address("10.0.0.1")};

    // A sensor refusing the change: its reply does not count.
    responder->InjectFault(2, Fault::Failing(-997));
    EXPECT_EQ(Expire([&] { return RoDiscovery_SetAddress(discovery, 10001, &address); }, 5900000, 200000),
              kERROR_NOT_FOUND);

    responder->InjectFault(5, Fault::Make(FaultKind::NoReply));
    RoDiscoveryExtInfo info = kNULL;
    EXPECT_EQ(Expire([&] { return RoDiscovery_GetExtendedInfo(discovery, 10001, &info, kNULL); }, 4900000, 200000),
              kERROR_NOT_FOUND);
    EXPECT_EQ(info, kNULL);

    // Without an interface the set-address test sends nothing and waits its 6 s.
    ASSERT_EQ(RoDiscovery_SetAllInterface(discovery, kFALSE), kOK);
    EXPECT_EQ(Expire([&] { return RoDiscovery_SetAddressTest(discovery, 10001, &address); }, 5900000, 200000),
              kERROR_NOT_FOUND);
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(DiscoveryOnClock, StartingTwiceOrWithoutAHandlerIsRefused)
{
    EXPECT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kERROR_STATE);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);
    EXPECT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kERROR_STATE);
    ASSERT_EQ(RoDiscovery_StopEnum(discovery), kOK);
    EXPECT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);
}

TEST_F(DiscoveryOnClock, WaitFirstRunsOneCycleAndTheHandlerBeforeReturning)
{
    AddSensor(10001);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);

    std::future<kStatus> started = std::async(std::launch::async, [&] { return RoDiscovery_StartEnum(discovery, kTRUE); });
    ASSERT_TRUE(SomeoneWaits()); // the synchronous cycle sleeps its 500 ms
    ASSERT_TRUE(Eventually([&] { return Requests() == 1; }));
    ASSERT_EQ(BasisTest_AdvanceClock(500000), kOK);
    ASSERT_EQ(started.get(), kOK);
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(found, 1u);
}

TEST_F(DiscoveryOnClock, PeriodicCyclesCollectHalfASecondAfterSendingAndStartEveryPeriod)
{
    AddSensor(10001);
    ASSERT_EQ(RoDiscovery_SetEnumPeriod(discovery, 2000000), kOK);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);

    // The first cycle's requests go out at once; its replies are collected 500 ms later.
    ASSERT_TRUE(Eventually([&] { return Requests() == 1; }));
    ASSERT_TRUE(SomeoneWaits());
    ASSERT_EQ(BasisTest_AdvanceClock(499000), kOK);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(handlerCalls, 0);
    ASSERT_EQ(BasisTest_AdvanceClock(1000), kOK);
    ASSERT_TRUE(Eventually([&] { return handlerCalls == 1; }));
    EXPECT_EQ(found, 1u);

    // The next cycle starts 2 s after the first.
    ASSERT_TRUE(SomeoneWaits());
    ASSERT_EQ(BasisTest_AdvanceClock(1499000), kOK);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Requests(), 1u);
    ASSERT_EQ(BasisTest_AdvanceClock(1000), kOK);
    EXPECT_TRUE(Eventually([&] { return Requests() == 2; }));
}

TEST_F(DiscoveryOnClock, AHandlerSlowerThanThePeriodStartsTheNextCycleAtOnce)
{
    AddSensor(10001);
    ASSERT_EQ(RoDiscovery_SetEnumPeriod(discovery, 600000), kOK);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);
    handlerTakes = 1000000;
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);

    ASSERT_TRUE(Eventually([&] { return Requests() == 1; }));
    ASSERT_TRUE(SomeoneWaits());
    ASSERT_EQ(BasisTest_AdvanceClock(500000), kOK);

    // The handler's second took the cycle past its period: the next requests go out without the
    // clock moving again.
    ASSERT_TRUE(Eventually([&] { return handlerCalls == 1; }));
    EXPECT_TRUE(Eventually([&] { return Requests() == 2; }));
}

TEST_F(DiscoveryOnClock, StoppingBetweenTheHalvesLeavesTheClientFree)
{
    AddSensor(10001);
    ASSERT_EQ(RoDiscovery_SetEnumPeriod(discovery, 2000000), kOK);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);
    ASSERT_TRUE(Eventually([&] { return Requests() == 1; }));
    ASSERT_TRUE(SomeoneWaits()); // the sending half is done and holds the lock until collection

    ASSERT_EQ(RoDiscovery_StopEnum(discovery), kOK);

    // A directed request gets the lock, and the abandoned cycle never calls the handler.
    RoAddressInfo address = {};
    EXPECT_EQ(RoDiscovery_GetAddress(discovery, 10001, &address), kOK);
    EXPECT_EQ(BasisTest_AdvanceClock(5000000), kOK);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_EQ(Requests(), 2u);

    // The cycles can start again.
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);
    EXPECT_TRUE(Eventually([&] { return Requests() == 3; }));
}

TEST_F(DiscoveryOnClock, AHandlerCanStopTheCycles)
{
    AddSensor(10001);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);
    stopFromHandler = true;
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);
    ASSERT_TRUE(Eventually([&] { return Requests() == 1; }));
    ASSERT_TRUE(SomeoneWaits());
    ASSERT_EQ(BasisTest_AdvanceClock(500000), kOK);
    ASSERT_TRUE(Eventually([&] { return handlerCalls == 1; }));

    EXPECT_EQ(BasisTest_AdvanceClock(10000000), kOK);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Requests(), 1u);
    RoAddressInfo address = {};
    EXPECT_EQ(RoDiscovery_GetAddress(discovery, 10001, &address), kOK);
}

TEST_F(DiscoveryOnClock, DestroyingTheClientBetweenTheHalvesReturns)
{
    AddSensor(10001);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);
    ASSERT_TRUE(Eventually([&] { return Requests() == 1; }));
    ASSERT_TRUE(SomeoneWaits());

    EXPECT_EQ(kObject_Destroy(discovery), kOK);
    discovery = kNULL;
    EXPECT_EQ(handlerCalls, 0);
}
