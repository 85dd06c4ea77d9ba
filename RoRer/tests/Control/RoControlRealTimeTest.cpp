// The control client's time-out and the owner's cancel query in real time.
#include "RoControlTestSupport.h"

#include <atomic>
#include <thread>

using namespace RoControlTest;
using namespace SensorEmulator;

namespace
{
using RoControlInRealTime = Fixture;
using Clock = std::chrono::steady_clock;

TEST_F(RoControlInRealTime, EndsACommandAtItsTimeoutWithinFiftyMilliseconds)
{
    ASSERT_EQ(Open(), kOK);
    server.InjectFault(Command::GetProtocolVersion, Fault::Make(FaultKind::NoReply));
    kVersion version = 0;

    auto begun = Clock::now();
    EXPECT_EQ(RoControl_GetProtocolVersion(control, &version), kERROR_TIMEOUT);
    auto took = Clock::now() - begun;
    EXPECT_GE(took, 950ms);
    EXPECT_LE(took, 1050ms);
}

TEST_F(RoControlInRealTime, WaitsHalfASecondForALogin)
{
    ASSERT_EQ(Open(), kOK);
    server.InjectFault(Command::Login, Fault::Make(FaultKind::NoReply));

    auto begun = Clock::now();
    EXPECT_EQ(RoControl_Login(control, RO_USER_ADMIN, ""), kERROR_TIMEOUT);
    auto took = Clock::now() - begun;
    EXPECT_GE(took, 450ms);
    EXPECT_LE(took, 550ms);
}

// A reply that stops after its first bytes for several 100 ms slices is read to its end: between the slices
// the client asks the channel's cancel handler, which lets it go on; the next command is in step.
TEST_F(RoControlInRealTime, ReadsAReplyThatStallsMidwayForSeveralSlices)
{
    ASSERT_EQ(Open(), kOK);
    Fault stall = Fault::Make(FaultKind::StallMidway);
    stall.value = 11; // all but the last byte of the version reply
    stall.delay = 350ms;
    server.InjectFault(Command::GetProtocolVersion, stall);
    kVersion stalled = 0, again = 0;

    auto begun = Clock::now();
    EXPECT_EQ(RoControl_GetProtocolVersion(control, &stalled), kOK);
    EXPECT_GE(Clock::now() - begun, 300ms);
    EXPECT_EQ(RoControl_GetProtocolVersion(control, &again), kOK);
    EXPECT_EQ(stalled, again);
    EXPECT_NE(stalled, 0u);
}

TEST_F(RoControlInRealTime, EndsALongWaitSoonAfterTheOwnerCancels)
{
    std::atomic<bool> cancelled{false};
    auto query = [](kPointer receiver, kPointer, kPointer) -> kStatus {
        return static_cast<std::atomic<bool>*>(receiver)->load() ? kERROR_ABORT : kOK;
    };
    ASSERT_EQ(RoControl_SetCancelHandler(control, query, &cancelled), kOK);
    ASSERT_EQ(Open(), kOK);
    server.InjectFault(Command::BeginStop, Fault::Make(FaultKind::NoReply));
    RoControlChannel* channel = kCast(RoControl, control)->control;

    ASSERT_EQ(RoControl_BeginCommand(control, channel, Command::BeginStop, 15000000), kOK);
    Clock::time_point cancelledAt;
    std::thread canceller([&] {
        std::this_thread::sleep_for(250ms);
        cancelledAt = Clock::now();
        cancelled = true;
    });
    EXPECT_EQ(RoControl_SendAndReceive(control, channel), kERROR_ABORT);
    auto ended = Clock::now();
    canceller.join();
    EXPECT_LE(ended - cancelledAt, 150ms);
}
} // namespace
