// The event loop: order of immediate and scheduled events, unregistering, the loop's end.
#include "AsyncTestSupport.h"
#include "LogCapture.h"

#include <RoApi/Async/AsyncLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace AsyncTest;
using Strings = std::vector<std::string>;

// Queueing a handle again before its first event has run adds a second event rather than merging
// the two, hence three entries from two handlers.
TEST(AsyncLoop, ImmediateEventsRunInTheOrderQueued)
{
    Ro::AsyncLoop loop;
    Record record;
    Receiver a([&] { record.Add("a"); });
    Receiver b([&] { record.Add("b"); });
    void* handleA = loop.RegisterHandler(a);
    void* handleB = loop.RegisterHandler(b);
    {
        Gate gate(loop);
        loop.EnqueueImmediate(handleA);
        loop.EnqueueImmediate(handleB);
        loop.EnqueueImmediate(handleA);
    }
    Drain(loop);

    EXPECT_EQ(record.Items(), (Strings{"a", "b", "a"}));
    // The receivers are declared after the loop and so die before it; their handlers must be
    // unregistered while they still exist.
    loop.UnregisterHandler(handleA);
    loop.UnregisterHandler(handleB);
}

// An immediate event queued while the immediate events run waits for the next pass, after the scheduled events
// that are due.
TEST(AsyncLoop, ImmediateEventQueuedDuringAPassRunsAfterTheDueScheduledEvents)
{
    Ro::AsyncLoop loop;
    Record record;
    Receiver later([&] { record.Add("queued during the pass"); });
    Receiver due([&] { record.Add("scheduled"); });
    void* handleLater = loop.RegisterHandler(later);
    void* handleDue = loop.RegisterHandler(due);
    // Queues the immediate event before the scheduled one, so the expected order cannot come from
    // the order of queueing. Both handles must be registered before this receiver runs, as it uses
    // them.
    Receiver first([&] {
        record.Add("immediate");
        loop.EnqueueImmediate(handleLater);
        // The second argument is a point in time, not a delay, so 0 is already due.
        loop.EnqueueScheduled(handleDue, 0);
    });
    void* handleFirst = loop.RegisterHandler(first);
    loop.EnqueueImmediate(handleFirst);
    ASSERT_TRUE(WaitUntil([&] { return record.Size() == 3; }));

    EXPECT_EQ(record.Items(), (Strings{"immediate", "scheduled", "queued during the pass"}));
    for (void* handle : {handleLater, handleFirst, handleDue})
        loop.UnregisterHandler(handle);
}

TEST(AsyncLoop, ScheduledEventsRunEarliestFirstEachWhenDue)
{
    // Set before the loop exists, so that the loop measures no due time against the real clock.
    BasisTest_UseManualClock(clockStart);
    Ro::AsyncLoop loop;
    Record record;
    std::vector<Receiver> receivers;
    std::vector<void*> handles;
    const k64u delays[] = {300, 100, 200};
    // Without the reserve, a growing vector would move receivers that are already registered. The
    // number must keep up with the delays.
    receivers.reserve(3);
    for (k64u delay : delays)
    {
        receivers.emplace_back([&record, delay] {
            // Records the delay together with the clock at the call, so the final comparison
            // checks both the order and the moment.
            record.Add(std::to_string(delay) + " at " + std::to_string(kTimer_Now() - clockStart));
        });
        handles.push_back(loop.RegisterHandler(receivers.back()));
    }
    for (size_t i = 0; i < handles.size(); ++i)
        loop.EnqueueScheduled(handles[i], clockStart + delays[i]);

    // Each step: just short of the next due time nothing runs; at it, the next event runs.
    for (k64u due : {100, 200, 300})
    {
        ASSERT_TRUE(WaitForTimedWait());
        const size_t ran = record.Size();
        // Moves to one tick before the due time: for 200, with 100 elapsed, it advances 200 - 1 -
        // 100 = 99, and the step of 1 below reaches it.
        BasisTest_AdvanceClock(due - 1 - (kTimer_Now() - clockStart));
        // Real time, in which a loop that fires too early would show itself; a correct loop passes
        // however short the sleep is.
        std::this_thread::sleep_for(10ms);
        EXPECT_EQ(record.Size(), ran) << "before " << due;
        BasisTest_AdvanceClock(1);
        ASSERT_TRUE(WaitUntil([&] { return record.Size() == ran + 1; })) << due;
    }

    EXPECT_EQ(record.Items(), (Strings{"100 at 100", "200 at 200", "300 at 300"}));
    for (void* handle : handles)
        loop.UnregisterHandler(handle);
}

// Threads queue events while the loop runs them, so that events arrive before, during and after each pass: every
// event runs once (a wake-up lost between a pass and the next wait would leave some queued for good), and each
// thread's functions given to a runner run in the order that thread queued them.
TEST(AsyncLoop, EveryEventQueuedFromSeveralThreadsWhileTheLoopRunsRunsOnce)
{
    constexpr int threadCount = 4, perThread = 3000;
    Ro::AsyncLoop loop;
    Ro::AsyncRunner runner(loop);
    std::atomic<int> immediate{0}, scheduled{0};
    Receiver countImmediate([&] { ++immediate; });
    Receiver countScheduled([&] { ++scheduled; });
    void* handleImmediate = loop.RegisterHandler(countImmediate);
    void* handleScheduled = loop.RegisterHandler(countScheduled);
    std::vector<std::vector<int>> ran(threadCount); // written on the loop thread only
    std::vector<std::thread> threads;

    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
            {
                loop.EnqueueImmediate(handleImmediate);
                if (i % 3 == 0)
                    loop.EnqueueScheduled(handleScheduled, 0);
                // t and i are captured by value because the function may run after this iteration
                // has ended.
                runner.Run([&ran, t, i] { ran[t].push_back(i); });
                if (i % 500 == 0)
                    std::this_thread::sleep_for(1ms); // let the loop catch up and wait again
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    // A third, rounded up: i = 0, 3, ..., 2997 makes (3000 + 2) / 3 = 1000 per thread, so 4000
    // scheduled and 12000 immediate events are awaited.
    const int scheduledPerThread = (perThread + 2) / 3;
    ASSERT_TRUE(WaitUntil([&] {
        return immediate == threadCount * perThread && scheduled == threadCount * scheduledPerThread;
    }));
    // The two counters say nothing about the functions given to the runner, so those must be
    // drained before this thread reads ran.
    Drain(loop);
    for (int t = 0; t < threadCount; ++t)
    {
        std::vector<int> expected(perThread);
        for (int i = 0; i < perThread; ++i)
            expected[i] = i;
        // Comparing with 0 to 2999 in order catches a lost, a repeated and a swapped function
        // alike.
        EXPECT_EQ(ran[t], expected) << "thread " << t;
    }
    loop.UnregisterHandler(handleImmediate);
    loop.UnregisterHandler(handleScheduled);
}

TEST(AsyncLoop, UnregisteringDropsTheEventsStillQueued)
{
    Ro::AsyncLoop loop;
    Record record;
    Receiver receiver([&] { record.Add("called"); });
    void* handle = loop.RegisterHandler(receiver);
    {
        // The expected count of zero holds only if none of these events runs before the handler is
        // unregistered, so queueing and unregistering share one gate.
        Gate gate(loop);
        loop.EnqueueImmediate(handle);
        loop.EnqueueImmediate(handle);
        loop.EnqueueScheduled(handle, 0);
        loop.UnregisterHandler(handle);
    }
    Drain(loop);

    EXPECT_EQ(record.Size(), 0u);
}

TEST(AsyncLoop, UnregisterReturnsOnlyAfterTheRunningCallbackReturned)
{
    Ro::AsyncLoop loop;
    Record record;
    Signal entered;
    Signal release;
    Receiver receiver([&] {
        entered.Set();
        release.Wait();
        record.Add("callback returned");
    });
    void* handle = loop.RegisterHandler(receiver);
    loop.EnqueueImmediate(handle);
    // The callback must be running before the handler is unregistered; otherwise its event would
    // just be dropped and nothing would be waited for.
    ASSERT_TRUE(entered.Wait());

    // Needs a thread of its own: the call blocks until the callback returns, and the callback
    // waits for the release that this thread gives.
    std::thread other([&] {
        loop.UnregisterHandler(handle);
        record.Add("unregister returned");
    });
    // Gives an UnregisterHandler that wrongly returns early the time to record its entry.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(record.Size(), 0u);
    release.Set();
    other.join();

    EXPECT_EQ(record.Items(), (Strings{"callback returned", "unregister returned"}));
}

TEST(AsyncLoop, ReceiverMayUnregisterItselfFromItsCallback)
{
    Ro::AsyncLoop loop;
    Record record;
    // Declared first and captured by reference, as the handle exists only after the receiver is
    // registered; it is set before an event is queued.
    void* handle = kNULL;
    Receiver receiver([&] {
        record.Add("called");
        // Called on the loop's own thread, this must not wait for the running callback, which
        // would be waiting for itself. The second queued event is dropped, leaving one call.
        loop.UnregisterHandler(handle);
    });
    handle = loop.RegisterHandler(receiver);
    {
        Gate gate(loop);
        loop.EnqueueImmediate(handle);
        loop.EnqueueImmediate(handle);
    }
    Drain(loop);

    EXPECT_EQ(record.Size(), 1u);
}

TEST(AsyncLoop, DestructionLogsHandlersLeftThenTheNormalExit)
{
    const LogEntry handlersLeft{0x8000000000000002, "Ro::AsyncLoop::~AsyncLoop",
                                "Handlers still registered on loop exit."};
    const LogEntry exiting{0x8000000000000000, "Ro::AsyncLoop::RunLoop", "Async loop exiting normally."};
    // Outlives each loop below, so it still exists when a loop is destroyed with its handler
    // registered.
    Receiver receiver([] {});

    for (bool leaveHandler : {false, true})
    {
        LogCapture log;
        {
            // The inner scope destroys the loop before the log is read, since the expected entries
            // are written during destruction.
            Ro::AsyncLoop loop;
            void* handle = loop.RegisterHandler(receiver);
            if (!leaveHandler)
                loop.UnregisterHandler(handle);
        }
        const std::vector<LogEntry> expected =
            leaveHandler ? std::vector<LogEntry>{handlersLeft, exiting} : std::vector<LogEntry>{exiting};
        EXPECT_EQ(log.Entries(), expected);
    }
}

// A receiver's exception ends the loop thread: the events after it never run, and the loop still destroys.
TEST(AsyncLoop, ReceiverExceptionEndsTheLoopThread)
{
    // One standard exception and one plain int, so handling only std::exception would not be
    // enough.
    const std::function<void()> throwers[] = {[] { throw std::runtime_error("receiver failed"); },
                                              [] { throw 7; }};

    for (const std::function<void()>& thrower : throwers)
    {
        LogCapture log;
        Record record;
        Receiver failing(thrower);
        Receiver next([&] { record.Add("next"); });
        {
            Ro::AsyncLoop loop;
            void* failingHandle = loop.RegisterHandler(failing);
            void* nextHandle = loop.RegisterHandler(next);
            {
                Gate gate(loop);
                loop.EnqueueImmediate(failingHandle);
                loop.EnqueueImmediate(nextHandle);
            }
            // Gives the loop thread time to end, so the calls below meet a loop that no longer
            // runs; they must still return.
            std::this_thread::sleep_for(20ms);
            loop.EnqueueImmediate(nextHandle);
            loop.UnregisterHandler(failingHandle);
            loop.UnregisterHandler(nextHandle);
        }

        EXPECT_EQ(record.Size(), 0u);
        // Not even the normal exit entry may appear, as the thread did not leave its loop the
        // normal way.
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(AsyncLoop, MainLoopIsMadeOnDemandAndAgainAfterItWasDestroyed)
{
    Ro::AsyncLoop::CreateMainLoop();
    Ro::AsyncLoop* first = &Ro::AsyncLoop::MainLoop();
    // With a main loop present this call keeps it, which the unchanged address shows.
    Ro::AsyncLoop::CreateMainLoop();
    EXPECT_EQ(&Ro::AsyncLoop::MainLoop(), first);
    Drain(Ro::AsyncLoop::MainLoop());

    Ro::AsyncLoop::DestroyMainLoop();
    // Destroying again without a main loop must do no harm.
    Ro::AsyncLoop::DestroyMainLoop();
    // Draining shows that the new loop really runs. Its address is not compared with the first,
    // since memory may be reused.
    Drain(Ro::AsyncLoop::MainLoop());
    Ro::AsyncLoop::DestroyMainLoop();
}
