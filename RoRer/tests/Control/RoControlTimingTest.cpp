// Time-outs, late replies and cancellation of the control client on the platform's manual clock: each
// command runs on a thread of its own while the test moves the clock.
#include "RoControlTestSupport.h"

#include <mutex>

using namespace RoControlTest;
using namespace SensorEmulator;

namespace
{
using RoControlTimeouts = Fixture;

kStatus Compose(RoControl control, k16u id, k64u timeout)
{
    RoControlChannel* channel = kCast(RoControl, control)->control;

    kCheck(RoControl_BeginCommand(control, channel, id, timeout));
    kCheck(RoControl_SendAndReceive(control, channel));
    return RoControl_EndResponse(control, channel);
}

TEST_F(RoControlTimeouts, EndAnOpeningThatTheSensorDoesNotAnswerAfterOneSecond)
{
    server.InjectFault(Command::Probe, Fault::Make(FaultKind::NoReply));
    ManualClock clock;

    // The connect waits with a deadline of its own: the clock moves once the probe has been sent.
    EXPECT_EQ(EndsAtItsTimeout(
                  clock, 1000000, [&] { return Open(); },
                  [&] { EXPECT_TRUE(server.WaitForRequests(Command::Probe, 1, 5s)); }),
              kERROR_TIMEOUT);
    EXPECT_FALSE(RoControl_IsConnected(control));
}

TEST_F(RoControlTimeouts, EndACommandAtItsOwnTimeout)
{
    ASSERT_EQ(Open(), kOK);
    ManualClock clock;
    kVersion version = 0;

    server.InjectFault(Command::GetProtocolVersion, Fault::Make(FaultKind::NoReply));
    EXPECT_EQ(EndsAtItsTimeout(clock, 1000000, [&] { return RoControl_GetProtocolVersion(control, &version); }),
              kERROR_TIMEOUT);

    // The lost reply is drained by the next command; it does not come, so the channel is closed.
    server.InjectFault(Command::GetStates, Fault::Make(FaultKind::NoReply));
    EXPECT_EQ(EndsAtItsTimeout(clock, 3000000, [&] { return Compose(control, Command::GetStates, 3000000); }),
              kERROR_TIMEOUT);
    EXPECT_EQ(Received(Command::GetStates), 0u);
    EXPECT_FALSE(ControlChannel()->isConnected);

    EXPECT_EQ(RoControl_GetProtocolVersion(control, &version), kERROR_STATE);
    EXPECT_EQ(Received(Command::GetProtocolVersion), 2u); // the opening's and the lost one
}

TEST_F(RoControlTimeouts, DrainALateReplyWithinTheNextCommandsTimeout)
{
    ASSERT_EQ(Open(), kOK);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::once_flag first;
    server.SetHandler(Command::GetProtocolVersion, [&first, released](Session&, ByteReader&) {
        std::call_once(first, [&] { released.wait_for(5s); });
        return Reply{Status::Ok, {101, 21}};
    });
    ManualClock clock;
    kVersion version = 0;

    EXPECT_EQ(EndsAtItsTimeout(clock, 1000000, [&] { return RoControl_GetProtocolVersion(control, &version); }),
              kERROR_TIMEOUT);

    // The late reply comes at 1.5 times the time-out, while the next command drains it.
    Pending next([&] { return RoControl_GetProtocolVersion(control, &version); });
    EXPECT_TRUE(clock.WaitForWaiters());
    clock.Advance(500000);
    EXPECT_FALSE(next.EndsWithin(30ms));
    release.set_value();
    EXPECT_TRUE(next.EndsWithin(5s));
    EXPECT_EQ(next.Result(), kOK);
    EXPECT_EQ(version, 0x65150000u);
    EXPECT_EQ(Received(Command::GetProtocolVersion), 3u);
}

TEST_F(RoControlTimeouts, EndAWaitOnAStreamStopRequest)
{
    ASSERT_EQ(Open(), kOK);
    server.InjectFault(Command::BeginStop, Fault::Make(FaultKind::NoReply));
    ManualClock clock;

    Pending pending([&] { return Compose(control, Command::BeginStop, 15000000); });
    EXPECT_TRUE(clock.WaitForWaiters());
    kAtomic32s_Exchange(&kCast(RoControl, control)->streamIsCancelled, 1);
    clock.Advance(100000);
    EXPECT_TRUE(pending.EndsWithin(5s));
    EXPECT_EQ(pending.Result(), kERROR_ABORT);
}

TEST_F(RoControlTimeouts, AskTheOwnerAfterEverySlice)
{
    struct Query
    {
        std::atomic<int> asked{0};
        std::atomic<kStatus> answer{kOK};
    } query;
    auto ask = [](kPointer receiver, kPointer sender, kPointer) -> kStatus {
        Query* q = static_cast<Query*>(receiver);
        EXPECT_NE(sender, nullptr);
        ++q->asked;
        return q->answer.load();
    };
    ASSERT_EQ(Open(), kOK);
    ASSERT_EQ(RoControl_SetCancelHandler(control, ask, &query), kOK);
    server.InjectFault(Command::BeginStop, Fault::Make(FaultKind::NoReply));
    ManualClock clock;

    Pending pending([&] { return Compose(control, Command::BeginStop, 15000000); });
    for (int slice = 1; slice <= 3; ++slice)
    {
        EXPECT_TRUE(clock.WaitForWaiters());
        clock.Advance(100000);
        while (query.asked < slice)
            std::this_thread::yield();
    }
    query.answer = kERROR_ABORT;
    EXPECT_TRUE(clock.WaitForWaiters());
    clock.Advance(100000);
    EXPECT_TRUE(pending.EndsWithin(5s));
    EXPECT_EQ(pending.Result(), kERROR_ABORT);
    EXPECT_EQ(query.asked, 4);
}
} // namespace
