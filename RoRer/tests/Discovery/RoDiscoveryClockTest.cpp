// The discovery client's waits and periodic cycles on the platform's manual clock: reply time-outs
// of 5 and 6 s, the two halves of a periodic cycle, a stop between them, a handler slower than the
// period. The emulator answers in real time; the client's time moves only when a test advances it.
#include "RoDiscoveryTestSupport.h"
#include "RoTestClock.h"

#include <BasisTest/kTestClock.h>

#include <atomic>
#include <future>
#include <thread>

using namespace RoDiscoveryTest;
using namespace RoTestClock;
using namespace std::chrono_literals;

namespace
{
constexpr k64u clockStart = 1000000000;

constexpr k64u step = 20000;
constexpr k64u margin = 400000; // for the threads under test to reach their waits, in steps of real time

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

    // Runs a directed request on a thread of its own and moves the clock until it returns; it must
    // wait its whole time-out.
    kStatus Expire(const std::function<kStatus()>& request, k64u timeout)
    {
        std::future<kStatus> result = std::async(std::launch::async, request);
        auto done = [&] { return result.wait_for(0s) == std::future_status::ready; };
        k64u advanced = AdvanceUntil(done, step, timeout + margin);

        EXPECT_TRUE(done()) << "still waiting after " << advanced << " us";
        EXPECT_GE(advanced, timeout);
        BasisTest_AdvanceClock(timeout); // a request still waiting ends all the same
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
    EXPECT_EQ(Expire([&] { return RoDiscovery_SetAddress(discovery, 10001, &address); }, 6000000), kERROR_NOT_FOUND);
    EXPECT_EQ(responder->RepliesSent(), 1u);

    responder->InjectFault(5, Fault::Make(FaultKind::NoReply));
    RoDiscoveryExtInfo info = kNULL;
    EXPECT_EQ(Expire([&] { return RoDiscovery_GetExtendedInfo(discovery, 10001, &info, kNULL); }, 5000000),
              kERROR_NOT_FOUND);
    EXPECT_EQ(info, kNULL);

    // Without an interface the set-address test sends nothing and waits its 6 s.
    ASSERT_EQ(RoDiscovery_SetAllInterface(discovery, kFALSE), kOK);
    EXPECT_EQ(Expire([&] { return RoDiscovery_SetAddressTest(discovery, 10001, &address); }, 6000000),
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
    k64u advanced = AdvanceUntil([&] { return started.wait_for(0s) == std::future_status::ready; }, step, 500000 + margin);
    EXPECT_GE(advanced, 500000u); // the synchronous cycle collects 500 ms after sending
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

    // The first cycle's requests go out at once, its replies are collected 500 ms later, and the next
    // cycle starts 2 s after the first.
    ASSERT_TRUE(Eventually([&] { return Requests() == 1; }));
    k64u collected = AdvanceUntil([&] { return handlerCalls == 1; }, step, 500000 + margin);
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_GE(collected, 500000u);
    EXPECT_LE(collected, 500000u + margin);
    EXPECT_EQ(found, 1u);

    k64u next = collected + AdvanceUntil([&] { return Requests() == 2; }, step, 2000000 + margin);
    EXPECT_EQ(Requests(), 2u);
    EXPECT_GE(next, 2000000u);
    EXPECT_LE(next, 2000000u + margin);
}

TEST_F(DiscoveryOnClock, AHandlerSlowerThanThePeriodStartsTheNextCycleAtOnce)
{
    AddSensor(10001);
    ASSERT_EQ(RoDiscovery_SetEnumPeriod(discovery, 600000), kOK);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);
    handlerTakes = 1000000;
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);
    ASSERT_TRUE(Eventually([&] { return Requests() == 1; }));
    AdvanceUntil([&] { return handlerCalls == 1; }, step, 500000 + margin);
    ASSERT_EQ(handlerCalls, 1);

    // The handler's second took the cycle past its period: the next requests go out without the
    // clock moving again.
    EXPECT_TRUE(Eventually([&] { return Requests() == 2; }));
}

TEST_F(DiscoveryOnClock, StoppingBetweenTheHalvesLeavesTheClientFree)
{
    AddSensor(10001);
    ASSERT_EQ(RoDiscovery_SetEnumPeriod(discovery, 2000000), kOK);
    ASSERT_EQ(RoDiscovery_SetEnumHandler(discovery, OnEnumerate, this), kOK);
    ASSERT_EQ(RoDiscovery_StartEnum(discovery, kFALSE), kOK);
    ASSERT_TRUE(Eventually([&] { return Requests() == 1; })); // sent: the lock is held until collection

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
    AdvanceUntil([&] { return handlerCalls == 1; }, step, 500000 + margin);
    ASSERT_EQ(handlerCalls, 1);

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

    EXPECT_EQ(kObject_Destroy(discovery), kOK);
    discovery = kNULL;
    EXPECT_EQ(handlerCalls, 0);
}
