// Threads, recursive locks and semaphores; time-outs run on the manual clock.
#include "ThreadTestSupport.h"

#include <Basis/Basis.h>
#include <Basis/Threads/kLock.h>
#include <Basis/Threads/kSemaphore.h>
#include <Basis/Threads/kThread.h>
#include <RoTest/CheckRecorder.h>

#include <atomic>
#include <pthread.h>

using namespace TestSupport;

namespace
{
// A thread function that waits until the test opens its gate, then returns its status.
struct Gate
{
    // Declared before `opened`, whose initializer takes the future from it.
    std::promise<void> open;
    // Shared, so that it can be waited on repeatedly: once opened, the gate also lets a later run
    // of the function pass.
    std::shared_future<void> opened = open.get_future().share();
    kStatus result = kOK;
    // Atomic, as it is set on the started thread and may be read on another.
    std::atomic<bool> ran{false};
};

kStatus WaitAtGate(kPointer context)
{
    Gate* gate = static_cast<Gate*>(context);

    // Set before the wait, so it tells that the function was entered and not that it has finished.
    gate->ran = true;
    gate->opened.wait();
    return gate->result;
}

// Joins the manual clock with a thread and its gate. Some tests use it for the clock alone; their
// thread is never started, and TearDown then merely destroys it.
class ThreadOnClock : public ManualClock
{
  protected:
    void SetUp() override
    {
        ManualClock::SetUp();
        ASSERT_EQ(kThread_Construct(&thread, kNULL), kOK);
    }

    void TearDown() override
    {
        // The gate opens first because destroying the object waits for its thread, which may still
        // be held there. A promise can be set only once, so a test that opened the gate itself
        // must put a new promise in its place.
        gate.open.set_value();
        EXPECT_EQ(kObject_Destroy(thread), kOK);
        ManualClock::TearDown();
    }

    Gate gate;
    kThread thread = kNULL;
};
} // namespace

TEST(kThread, RunsTheFunctionAndJoinGivesItsResult)
{
    kThread thread = kNULL;
    Gate gate;
    kStatus exitCode = kOK;

    gate.result = kERROR_ABORT;
    // Opened before the start, so the function runs straight through.
    gate.open.set_value();
    ASSERT_EQ(kThread_Construct(&thread, kNULL), kOK);
    ASSERT_EQ(kThread_Start(thread, WaitAtGate, &gate), kOK);

    // The join reports its own success; what the function returned comes separately through the
    // exit code.
    EXPECT_EQ(kThread_Join(thread, kINFINITE, &exitCode), kOK);
    EXPECT_EQ(exitCode, kERROR_ABORT);
    EXPECT_TRUE(gate.ran);
    EXPECT_EQ(kObject_Destroy(thread), kOK);
}

TEST_F(ThreadOnClock, JoinOfARunningThreadTimesOutOnTheClock)
{
    ASSERT_EQ(kThread_Start(thread, WaitAtGate, &gate), kOK);

    auto join = std::async(std::launch::async, [&] { return kThread_Join(thread, 2000000, kNULL); });
    // Only a registered join is measured by the clock, so the advance has to wait for it.
    ASSERT_TRUE(WaitForTimedWaiters(1));
    BasisTest_AdvanceClock(1999999);
    EXPECT_TRUE(StaysBlocked(join));

    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Completes(join));
    EXPECT_EQ(join.get(), kERROR_TIMEOUT);
    // A join that timed out leaves the thread running and can be repeated; a time-out of 0 just
    // asks.
    EXPECT_EQ(kThread_Join(thread, 0, kNULL), kERROR_TIMEOUT);

    // Written before the gate opens, which makes the new value visible to the thread when it
    // wakes.
    gate.result = kERROR_BUSY;
    gate.open.set_value();
    kStatus exitCode = kOK;
    EXPECT_EQ(kThread_Join(thread, kINFINITE, &exitCode), kOK);
    EXPECT_EQ(exitCode, kERROR_BUSY);
    gate.open = std::promise<void>(); // TearDown opens the gate once more
}

TEST_F(ThreadOnClock, StartsAgainOnlyAfterAJoin)
{
    ASSERT_EQ(kThread_Start(thread, WaitAtGate, &gate), kOK);
    // The first run is still held at the gate, so the object is in use and refuses a second start.
    EXPECT_EQ(kThread_Start(thread, WaitAtGate, &gate), kERROR_STATE);

    gate.open.set_value();
    ASSERT_EQ(kThread_Join(thread, kINFINITE, kNULL), kOK);
    // Works without a new gate: `opened` still refers to the state that was set, so the second run
    // doesn't wait.
    EXPECT_EQ(kThread_Start(thread, WaitAtGate, &gate), kOK);
    EXPECT_EQ(kThread_Join(thread, kINFINITE, kNULL), kOK);
    // Replaces only the promise, for the set_value in TearDown.
    gate.open = std::promise<void>();
}

TEST(kThread, JoinOfAThreadNotRunningSucceedsAtOnce)
{
    kThread thread = kNULL;

    ASSERT_EQ(kThread_Construct(&thread, kNULL), kOK);
    // With a time-out of 0, success means that there was nothing to wait for.
    EXPECT_EQ(kThread_Join(thread, 0, kNULL), kOK);
    EXPECT_EQ(kObject_Destroy(thread), kOK);
}

TEST(kThread, JoinOnItselfIsRefused)
{
    struct Context
    {
        // Filled in by the construct below, before the thread that reads it is started.
        kThread thread;
        std::promise<void> start;
        std::shared_future<void> started = start.get_future().share();
        kStatus joinResult = kOK;
        kBool isSelf = kFALSE;
    } context;

    ASSERT_EQ(kThread_Construct(&context.thread, kNULL), kOK);
    ASSERT_EQ(kThread_Start(context.thread,
                            [](kPointer argument) {
                                Context* c = static_cast<Context*>(argument);
                                c->started.wait(); // the start has returned
                                // An infinite wait for itself could never end, so the join has to
                                // be refused for this test to finish.
                                c->joinResult = kThread_Join(c->thread, kINFINITE, kNULL);
                                c->isSelf = kThread_IsSelf(c->thread);
                                return kOK;
                            },
                            &context),
              kOK);
    context.start.set_value();
    // The join also orders the memory: the results written by the thread can be read after it
    // without a lock.
    EXPECT_EQ(kThread_Join(context.thread, kINFINITE, kNULL), kOK);
    EXPECT_EQ(context.joinResult, kERROR_STATE);
    EXPECT_EQ(context.isSelf, kTRUE);
    // The same question from the test's thread gets the opposite answer.
    EXPECT_EQ(kThread_IsSelf(context.thread), kFALSE);
    EXPECT_EQ(kObject_Destroy(context.thread), kOK);
}

TEST(kThread, KnowsItselfFromItsFirstStep)
{
    // Asked before the start has returned, as a handler that runs at once would ask.
    for (int run = 0; run < 50; ++run)
    {
        struct Context
        {
            kThread thread = kNULL;
            kBool isSelf = kFALSE;
        } context;

        ASSERT_EQ(kThread_Construct(&context.thread, kNULL), kOK);
        ASSERT_EQ(kThread_Start(context.thread,
                                [](kPointer argument) {
                                    Context* c = static_cast<Context*>(argument);
                                    c->isSelf = kThread_IsSelf(c->thread);
                                    return kOK;
                                },
                                &context),
                  kOK);
        EXPECT_EQ(kThread_Join(context.thread, kINFINITE, kNULL), kOK);
        // Prints the number of the run, as a failure may appear in only some of them.
        EXPECT_EQ(context.isSelf, kTRUE) << run;
        EXPECT_EQ(kObject_Destroy(context.thread), kOK);
    }
}

TEST(kThread, DestroyWaitsForTheThreadToEnd)
{
    kThread thread = kNULL;
    Gate gate;
    std::atomic<bool> destroyed{false};

    ASSERT_EQ(kThread_Construct(&thread, kNULL), kOK);
    ASSERT_EQ(kThread_Start(thread, WaitAtGate, &gate), kOK);

    auto destroy = std::async(std::launch::async, [&] {
        kStatus status = kObject_Destroy(thread);
        destroyed = true;
        return status;
    });
    // The thread is held at the gate, so the destroy has to wait as well.
    EXPECT_TRUE(StaysBlocked(destroy));
    // Lets the function return, which is what the destroy is waiting for.
    gate.open.set_value();
    ASSERT_TRUE(Completes(destroy));
    EXPECT_EQ(destroy.get(), kOK);
}

TEST(kThread, ThreadMayDestroyItsOwnObject)
{
    struct Context
    {
        kThread thread;
        std::promise<void> start;
        std::shared_future<void> started = start.get_future().share();
        std::promise<kStatus> destroyed;
    } context;

    ASSERT_EQ(kThread_Construct(&context.thread, kNULL), kOK);
    // Taken before the start, so that the test holds the future before the thread can set the
    // promise.
    auto destroyed = context.destroyed.get_future();
    ASSERT_EQ(kThread_Start(context.thread,
                            [](kPointer argument) {
                                Context* c = static_cast<Context*>(argument);
                                c->started.wait(); // the start has returned
                                // The destroy runs to its end before set_value is called, so the
                                // test learns its status only when the object is gone. An object
                                // that waited for its own thread here would never get that far.
                                c->destroyed.set_value(kObject_Destroy(c->thread));
                                return kOK;
                            },
                            &context),
              kOK);
    context.start.set_value();
    ASSERT_TRUE(Completes(destroyed));
    EXPECT_EQ(destroyed.get(), kOK);
}

TEST(kThread, StartExNamesTheThreadWithinTheSystemLimit)
{
    struct Names
    {
        static kStatus Read(kPointer argument)
        {
            char name[32] = {};
            // Asks the system and not the library, so the test sees the name the thread really
            // carries.
            pthread_getname_np(pthread_self(), name, sizeof(name));
            *static_cast<std::string*>(argument) = name;
            return kOK;
        }
    };
    // Linux keeps 15 characters and a terminator. "kPeriodic.Legacy" has 16 and loses its last
    // letter; the start must shorten it, because the system refuses longer names instead of
    // cutting them.
    const std::pair<const char*, const char*> table[] = {
        {"worker", "worker"},
        {"kPeriodic.Legacy", "kPeriodic.Legac"},
    };
    for (const auto& [given, seen] : table)
    {
        kThread thread = kNULL;
        std::string name;

        ASSERT_EQ(kThread_Construct(&thread, kNULL), kOK);
        // `name` lives on this stack and is written by the thread; the join below comes before it
        // is read.
        ASSERT_EQ(kThread_StartEx(thread, Names::Read, &name, 256 * 1024, given, 0), kOK);
        ASSERT_EQ(kThread_Join(thread, kINFINITE, kNULL), kOK);
        EXPECT_EQ(name, seen);
        EXPECT_EQ(kObject_Destroy(thread), kOK);
    }
}

TEST_F(ThreadOnClock, SleepLastsItsDurationOnTheClock)
{
    auto sleep = std::async(std::launch::async, [] { return kThread_Sleep(10000000); });

    ASSERT_TRUE(WaitForTimedWaiters(1));
    // One microsecond short of ten seconds, none of it spent in real time.
    BasisTest_AdvanceClock(9999999);
    EXPECT_TRUE(StaysBlocked(sleep));
    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Completes(sleep));
    EXPECT_EQ(sleep.get(), kOK);
}

TEST(kThread, WrongObjectIsRefusedAndReported)
{
    kLock lock = kNULL;

    ASSERT_EQ(kLock_Construct(&lock, kNULL), kOK);
    // A lock is a valid object of the wrong type, so the call must check the type and not only for
    // null.
    EXPECT_EQ(kThread_Start(lock, WaitAtGate, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kThread_Join(kNULL, 0, kNULL), kERROR_PARAMETER);

    // Both refusals are expected, so they are taken from the recorder and checked here. The first
    // is the cast failure of the lock passed as a thread.
    auto failures = RoTest::TakeCheckFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Cast);
    EXPECT_EQ(kObject_Destroy(lock), kOK);
}

TEST(kLock, OwnerEntersAgainAndOtherThreadsWaitForTheLastExit)
{
    kLock lock = kNULL;
    std::atomic<bool> entered{false};

    ASSERT_EQ(kLock_Construct(&lock, kNULL), kOK);
    ASSERT_EQ(kLock_Enter(lock), kOK);
    // The second enter by the owner must not block; it has to be matched by an exit of its own.
    ASSERT_EQ(kLock_Enter(lock), kOK);

    auto other = std::async(std::launch::async, [&] {
        kStatus status = kLock_Enter(lock);
        entered = true;
        // Exits only if the enter succeeded, and on the thread that entered, since others are
        // refused.
        return kSuccess(status) ? kLock_Exit(lock) : status;
    });
    // One of two enters is undone. The lock is still held, so the other thread must keep waiting.
    ASSERT_EQ(kLock_Exit(lock), kOK);
    EXPECT_TRUE(StaysBlocked(other));
    EXPECT_FALSE(entered);

    ASSERT_EQ(kLock_Exit(lock), kOK);
    ASSERT_TRUE(Completes(other));
    EXPECT_EQ(other.get(), kOK);
    EXPECT_EQ(kObject_Destroy(lock), kOK);
}

TEST(kLock, ExitWithoutHoldingIsRefused)
{
    kLock lock = kNULL;

    ASSERT_EQ(kLock_Construct(&lock, kNULL), kOK);
    // Nobody holds the lock yet, so there is nothing to give up.
    EXPECT_EQ(kLock_Exit(lock), kERROR_STATE);

    ASSERT_EQ(kLock_Enter(lock), kOK);
    // The lock is held, but by the test's thread; an exit from another thread is refused and must
    // not release it.
    auto other = std::async(std::launch::async, [&] { return kLock_Exit(lock); });
    EXPECT_EQ(other.get(), kERROR_STATE);
    // Succeeds only because the refused exit left the ownership as it was.
    EXPECT_EQ(kLock_Exit(lock), kOK);
    EXPECT_EQ(kObject_Destroy(lock), kOK);
}

TEST(kSemaphore, InitialCountIsTakenWithoutWaiting)
{
    kSemaphore semaphore = kNULL;

    ASSERT_EQ(kSemaphore_Construct(&semaphore, 2, kNULL), kOK);
    EXPECT_EQ(kSemaphore_Wait(semaphore, 0), kOK);
    EXPECT_EQ(kSemaphore_Wait(semaphore, 0), kOK);
    // The two waits above used up the count of 2, and a wait of 0 doesn't block for a post.
    EXPECT_EQ(kSemaphore_Wait(semaphore, 0), kERROR_TIMEOUT);
    EXPECT_EQ(kObject_Destroy(semaphore), kOK);
}

TEST(kSemaphore, PostWakesAWaiterWithoutLimit)
{
    kSemaphore semaphore = kNULL;

    ASSERT_EQ(kSemaphore_Construct(&semaphore, 0, kNULL), kOK);
    auto wait = std::async(std::launch::async, [&] { return kSemaphore_Wait(semaphore, kINFINITE); });
    EXPECT_TRUE(StaysBlocked(wait));

    ASSERT_EQ(kSemaphore_Post(semaphore), kOK);
    ASSERT_TRUE(Completes(wait));
    EXPECT_EQ(wait.get(), kOK);
    // One post lets one wait through: the waiter took it, so the count is back at 0.
    EXPECT_EQ(kSemaphore_Wait(semaphore, 0), kERROR_TIMEOUT);
    EXPECT_EQ(kObject_Destroy(semaphore), kOK);
}

TEST_F(ThreadOnClock, SemaphoreWaitTimesOutOnTheClock)
{
    kSemaphore semaphore = kNULL;

    ASSERT_EQ(kSemaphore_Construct(&semaphore, 0, kNULL), kOK);
    auto wait = std::async(std::launch::async, [&] { return kSemaphore_Wait(semaphore, 1000000); });
    // Makes sure that the deadline was set from the old clock value before the clock moves.
    ASSERT_TRUE(WaitForTimedWaiters(1));
    BasisTest_AdvanceClock(999999);
    EXPECT_TRUE(StaysBlocked(wait));

    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Completes(wait));
    EXPECT_EQ(wait.get(), kERROR_TIMEOUT);
    EXPECT_EQ(kObject_Destroy(semaphore), kOK);
}

TEST(kSemaphore, CountOfOneKeepsThreadsOutOfEachOther)
{
    kSemaphore semaphore = kNULL;
    // Plain integers on purpose: nothing but the semaphore keeps the three threads from changing
    // them at once.
    int inside = 0, most = 0, total = 0;

    ASSERT_EQ(kSemaphore_Construct(&semaphore, 1, kNULL), kOK);
    auto work = [&] {
        for (int i = 0; i < 2000; ++i)
        {
            kSemaphore_Wait(semaphore, kINFINITE);
            // Counts the threads between wait and post; if a second one got in, `most` could rise
            // to 2.
            most = std::max(most, ++inside);
            ++total;
            --inside;
            kSemaphore_Post(semaphore);
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();

    EXPECT_EQ(most, 1);
    // Three threads with 2000 rounds each; lost updates would leave the total below 6000.
    EXPECT_EQ(total, 6000);
    EXPECT_EQ(kObject_Destroy(semaphore), kOK);
}
