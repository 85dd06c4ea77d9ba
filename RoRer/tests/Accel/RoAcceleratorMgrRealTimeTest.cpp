// The accelerator manager in real time: a process that ends at once is noticed and restarted about every
// 5 s; a stop whose 2 s join a handler overruns.
#include "RoAccelMgrSupport.h"

#include "RoSystemTestSupport.h"
#include "RoTestClock.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace RoAccelMgrTest;
using namespace std::chrono_literals;
using RoAccelProcessTest::Sender;

namespace
{
using RoAcceleratorMgrRealTime = Fixture;

TEST_F(RoAcceleratorMgrRealTime, NoticesAnExitedProcessWithinTwoPasses)
{
    setenv("RO_FAKE_PROCESS_MODE", "exit", 1);
    ASSERT_NO_FATAL_FAILURE(Discover({7}));
    ASSERT_NO_FATAL_FAILURE(StartManager());
    RoAcceleratorMgrSensorParam param = Automatic();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RoAcceleratorMgr_Accelerate(manager, 7, &param), kOK);

    // The first pass comes within 5 s of the start; when that is within the start's 1 s grace, the next.
    bool restarted = false;
    while (!restarted && std::chrono::steady_clock::now() - start < std::chrono::seconds(12))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        restarted = Logged("processing command <Restart> for sensor 7") > 0;
    }
    ASSERT_TRUE(restarted);
    const auto noticed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(noticed, std::chrono::seconds(1));
    EXPECT_LE(noticed, std::chrono::seconds(11));
    ASSERT_TRUE(updates.WaitFor(7, RO_ACCELERATOR_MGR_EVENT_PROCESS_STOPPED));
    EXPECT_EQ(updates.Count(7, RO_ACCELERATOR_MGR_EVENT_PROCESS_STOPPED), 1u);
}

// An update handler that does not return until the test lets it, so that it overruns the stop's 2 s join
// of the callback thread for as long as the test needs.
class BlockedHandler
{
  public:
    static kStatus Call(kPointer receiver, kPointer, kPointer)
    {
        auto* self = static_cast<BlockedHandler*>(receiver);
        self->entered = true;
        while (!self->released)
            std::this_thread::sleep_for(1ms);
        self->returned = true;
        return kOK;
    }

    // Starts the manager with this handler and has it called once.
    static void Install(RoAcceleratorMgr manager, BlockedHandler& handler)
    {
        ASSERT_EQ(RoAcceleratorMgr_SetAccelUpdateHandler(manager, Call, &handler), kOK);
        Sender().Send(EventBytes(7, RO_ACCELERATOR_EVENT_TIME_DATE_SET));
        ASSERT_TRUE(RoTestClock::Eventually([&] { return handler.entered.load(); }));
    }

    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    std::atomic<bool> returned{false};
};

class RoAcceleratorMgrOverrunStop : public Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Discover({7}));
        threadsBefore = RoSystemTest::ThreadCount();
        ASSERT_NO_FATAL_FAILURE(StartManager());
        ASSERT_NO_FATAL_FAILURE(BlockedHandler::Install(manager, handler));
    }

    void TearDown() override
    {
        handler.released = true;
        Fixture::TearDown();
    }

    BlockedHandler handler;
    size_t threadsBefore = 0;
};

TEST_F(RoAcceleratorMgrOverrunStop, IsReportedAndTheManagerStaysRunningUntilAStopSucceeds)
{
    EXPECT_EQ(RoAcceleratorMgr_Stop(manager), kERROR_TIMEOUT);
    EXPECT_TRUE(xRoAcceleratorMgr_CastRaw(manager)->isRunning);
    EXPECT_EQ(RoSystemTest::ThreadCount(), threadsBefore + 3);

    // Each stop again tells every thread to end and joins it for 2 s, which a loaded machine may overrun too.
    handler.released = true;
    kStatus stopped = kERROR_TIMEOUT;
    for (int attempt = 0; attempt < 5 && stopped == kERROR_TIMEOUT; ++attempt)
        stopped = RoAcceleratorMgr_Stop(manager);
    EXPECT_EQ(stopped, kOK);
    EXPECT_TRUE(handler.returned);
    EXPECT_FALSE(xRoAcceleratorMgr_CastRaw(manager)->isRunning);
    EXPECT_TRUE(RoSystemTest::ThreadCountReturnsTo(threadsBefore))
        << RoSystemTest::ThreadCount() << " threads, " << threadsBefore;
}

// The release reports the overrun but frees the manager only once its threads have ended: the handler is
// let go only after the release has logged the overrun.
TEST_F(RoAcceleratorMgrOverrunStop, ReleaseWaitsForTheThreadsBeforeFreeingTheManager)
{
    std::thread letGo([this] {
        WaitForLog("RoAcceleratorMgr_VRelease: error");
        handler.released = true;
    });
    EXPECT_EQ(kDestroyRef(&manager), kERROR_TIMEOUT);
    letGo.join();
    EXPECT_TRUE(handler.returned) << "the release returned while the handler still ran";
    EXPECT_TRUE(RoSystemTest::ThreadCountReturnsTo(threadsBefore))
        << RoSystemTest::ThreadCount() << " threads, " << threadsBefore;
}
} // namespace
