// The notifier and the work runner, and how all three receivers keep their callbacks' exceptions from the loop.
#include "AsyncTestSupport.h"
#include "LogCapture.h"

#include <RoApi/Async/AsyncNotifier.h>
#include <RoApi/Async/AsyncRunner.h>
#include <RoApi/Async/AsyncTimer.h>
#include <RoApi/Exceptions/Exception.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace AsyncTest;
using Strings = std::vector<std::string>;

// The gate decides the outcome here: while it holds the loop thread, the callback cannot run
// between the three calls. Without it the loop could serve the first notification before the
// second was made, and the count could be 2 or 3.
TEST(AsyncNotifier, NotificationsBeforeTheCallbackRunsGiveOneCallback)
{
    Ro::AsyncLoop loop;
    std::atomic<int> calls{0};
    Ro::AsyncNotifier notifier(loop, [&] { ++calls; });
    {
        Gate gate(loop);
        notifier.Notify();
        notifier.Notify();
        notifier.Notify();
    }
    // Stands outside the gate's scope because it waits on the same loop thread; inside, it would
    // stall until the gate's own five-second wait ran out.
    Drain(loop);

    EXPECT_EQ(calls, 1);
}

TEST(AsyncNotifier, NotificationsDuringTheCallbackGiveExactlyOneMore)
{
    Ro::AsyncLoop loop;
    std::atomic<int> calls{0};
    // The callback needs the notifier, which does not exist yet while the lambda is written. The
    // pointer is filled in before the first Notify, so the callback does not see it null.
    Ro::AsyncNotifier* self = kNULL;
    Ro::AsyncNotifier notifier(loop, [&] {
        // Only the first run notifies again, otherwise the chain would not end. Its two calls must
        // merge into one further run: 1 + 1 = 2 runs, not 3.
        if (++calls == 1)
        {
            self->Notify();
            self->Notify();
        }
    });
    self = &notifier;
    notifier.Notify();
    ASSERT_TRUE(WaitUntil([&] { return calls == 2; }));
    // The wait above shows that the second run came; draining lets a wrongly queued third one run
    // before the count is checked.
    Drain(loop);

    EXPECT_EQ(calls, 2);
}

TEST(AsyncRunner, RunsFunctionsInTheOrderQueuedOnTheLoopThread)
{
    Ro::AsyncLoop loop;
    Ro::AsyncRunner runner(loop);
    Record record;
    // Sized in advance, so each function writes a slot of its own and nothing reallocates. Drain
    // returns after the last function, so the reads below come after the writes.
    std::vector<std::thread::id> threads(3);
    const char* names[] = {"A", "B", "C"};

    // The index is captured by value, as the function may run after the loop has moved on; the
    // rest is captured by reference and outlives Drain.
    for (int i = 0; i < 3; ++i)
        runner.Run([&, i] {
            record.Add(names[i]);
            threads[i] = std::this_thread::get_id();
        });
    Drain(loop);

    EXPECT_EQ(record.Items(), (Strings{"A", "B", "C"}));
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
}

// A waiter that gave up leaves its function queued; that function's completion later must not end the wait of
// the next caller before the next caller's own function has run.
TEST(AsyncRunner, RunAndWaitReturnsOnlyAfterItsOwnFunctionRan)
{
    Ro::AsyncLoop loop;
    Ro::AsyncRunner runner(loop);
    std::atomic<bool> firstRan{false};
    std::atomic<bool> secondRan{false};
    {
        Gate gate(loop);
        try
        {
            // With the loop thread held and a limit of 0, the wait can only time out. The function
            // stays queued and sets firstRan after the gate opens, which is why the flag is
            // declared outside this block.
            runner.RunAndWait([&] { firstRan = true; }, 0);
            ADD_FAILURE() << "no time-out";
        }
        catch (const Ro::Exception& exception)
        {
            EXPECT_EQ(exception.Status(), kERROR_TIMEOUT);
            EXPECT_STREQ(exception.Source(), "Ro::AsyncRunner::RunAndWait");
        }
        EXPECT_FALSE(firstRan);
    }

    // The abandoned function completes just before this one. The 20 ms sleep leaves a caller
    // released by that earlier completion time to return while secondRan is still false, which the
    // check below would show.
    runner.RunAndWait(
        [&] {
            std::this_thread::sleep_for(20ms);
            secondRan = true;
        },
        kINFINITE);

    EXPECT_TRUE(firstRan);
    EXPECT_TRUE(secondRan);
}

// Four threads share one runner and make 50 waits each, 200 in all. Each wait has a flag of its
// own, so a caller woken by another caller's function finds its flag still false and raises the
// count.
TEST(AsyncRunner, RunAndWaitFromSeveralThreadsEachReturnAfterTheirOwnFunction)
{
    Ro::AsyncLoop loop;
    Ro::AsyncRunner runner(loop);
    std::atomic<int> early{0};
    std::vector<std::thread> callers;

    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
            {
                std::atomic<bool> ran{false};
                runner.RunAndWait([&] { ran = true; }, kINFINITE);
                if (!ran)
                    ++early;
            }
        });
    // The joins come before the count is read and before the runner and the loop, which the
    // threads use by reference, are destroyed.
    for (std::thread& caller : callers)
        caller.join();

    EXPECT_EQ(early, 0);
}

// A function that throws ends the wait at once, with or without a limit, and callers that catch Ro::Exception
// only always get one.
TEST(AsyncRunner, RunAndWaitEndsWithRoExceptionWhateverTheFunctionThrows)
{
    // The function to throw, then what the caller must catch (status, message, source) and the log
    // messages in their order. A row that leaves out the source expects an empty one.
    struct Case
    {
        const char* what;
        std::function<void()> function;
        int status;
        std::string message;
        Strings logged;
        std::string source;
    };
    const std::string kError = kStatus_Name(kERROR);
    // The log order tells where the Ro::Exception is made. For a standard exception the callback
    // line comes first and the exception built from it is logged after; a Ro::Exception is logged
    // when thrown, before the callback line. The thrown int has no text, so no callback line
    // appears and the status name serves as the message.
    const Case table[] = {
        {"standard exception", [] { throw std::runtime_error("out of range"); }, kERROR, "out of range",
         {"AsyncRunner callback exception: out of range", "*** Exception thrown ***", "Status: 0",
          "Reason: out of range"}},
        {"platform status", [] { Ro::Test(kERROR_NOT_FOUND); }, kERROR_NOT_FOUND, "kERROR_NOT_FOUND",
         {"*** Exception thrown ***", "Status: -999", "Reason: kERROR_NOT_FOUND",
          "AsyncRunner callback exception: kERROR_NOT_FOUND"}},
        {"own exception with its source",
         [] { throw Ro::Exception(0, nullptr, kERROR_NOT_FOUND, "Caller::Step", "step %d failed", 3); },
         kERROR_NOT_FOUND, "step 3 failed",
         {"*** Exception thrown ***", "Status: -999", "Reason: step 3 failed",
          "AsyncRunner callback exception: step 3 failed"},
         "Caller::Step"},
        {"other exception", [] { throw 7; }, kERROR, kError,
         {"*** Exception thrown ***", "Status: 0", "Reason: " + kError}},
    };
    const k64u waits[] = {5000000, kINFINITE};

    for (const Case& row : table)
    {
        for (k64u wait : waits)
        {
            // A new loop, runner and capture for each pair of row and wait keep one run's messages
            // out of the next one's comparison.
            Ro::AsyncLoop loop;
            Ro::AsyncRunner runner(loop);
            LogCapture log;
            const auto start = std::chrono::steady_clock::now();
            try
            {
                runner.RunAndWait(row.function, wait);
                ADD_FAILURE() << row.what << " returned";
            }
            catch (const Ro::Exception& exception)
            {
                EXPECT_EQ(exception.Status(), row.status) << row.what;
                EXPECT_STREQ(exception.what(), row.message.c_str()) << row.what;
                EXPECT_EQ(exception.Source(), row.source) << row.what;
            }
            catch (...)
            {
                // Reached only when something else crosses the wait, such as the raw runtime_error
                // or the int.
                ADD_FAILURE() << row.what << ": not a Ro::Exception";
            }

            // A waiter that the throw did not wake would sit out its limit, so the elapsed time is
            // checked as well as the exception.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << row.what;
            EXPECT_EQ(log.Messages(), row.logged) << row.what << " " << wait;
            // The loop goes on.
            runner.RunAndWait([] {}, kINFINITE);
        }
    }
}

TEST(AsyncRunner, RunAndWaitWithoutLimitOnTheLoopThreadIsRefused)
{
    Ro::AsyncLoop loop;
    Ro::AsyncRunner runner(loop);
    std::atomic<bool> ran{false};
    int status = kOK;

    // The outer call brings the body onto the loop thread. There the inner call would block the
    // very thread that has to run its function, and without a limit it could not end.
    runner.RunAndWait(
        [&] {
            try
            {
                // Caught inside the function, so that the outer call returns normally; status is
                // written before that return and read after it.
                runner.RunAndWait([&] { ran = true; }, kINFINITE);
            }
            catch (const Ro::Exception& exception)
            {
                status = exception.Status();
            }
        },
        kINFINITE);
    // Runs whatever is still queued, so a false flag means that the refused function was not
    // queued at all, rather than merely late.
    Drain(loop);

    EXPECT_EQ(status, kERROR_STATE);
    EXPECT_FALSE(ran);
}

// Each receiver logs its callback's standard exception (an empty callable included) and the loop goes on.
TEST(AsyncReceivers, CallbackExceptionsAreLoggedAndGoNoFurther)
{
    // Creates a receiver on the given loop, triggers it once and drains the loop. Draining has to
    // come before the return, since the receiver is a local and is destroyed there with its event
    // possibly still waiting.
    typedef std::function<void(Ro::AsyncLoop&, std::function<void()>)> Fire;
    const Fire notify = [](Ro::AsyncLoop& loop, std::function<void()> callback) {
        Ro::AsyncNotifier notifier(loop, std::move(callback));
        notifier.Notify();
        Drain(loop);
    };
    const Fire run = [](Ro::AsyncLoop& loop, std::function<void()> callback) {
        Ro::AsyncRunner runner(loop);
        runner.Run(std::move(callback));
        Drain(loop);
    };
    const Fire time = [](Ro::AsyncLoop& loop, std::function<void()> callback) {
        Ro::AsyncTimer timer(loop, std::move(callback));
        // Starts at once, with a period of one hour in microseconds, so no second run falls into
        // the test.
        timer.Start(3600000000, true);
        Drain(loop);
    };
    struct Case
    {
        // Refers to one of the three named functions above, which outlive the table.
        const Fire& fire;
        std::function<void()> callback;
        LogEntry logged;
    };
    // The rows with nullptr need no throwing code: calling an empty std::function throws
    // std::bad_function_call, itself a standard exception.
    const std::function<void()> failing = [] { throw std::logic_error("bad state"); };
    const Case table[] = {
        {notify, failing,
         {0x8000000000000002, "Ro::AsyncNotifier::ProcessEvent", "AsyncNotifier callback exception: bad state"}},
        {notify, nullptr,
         {0x8000000000000002, "Ro::AsyncNotifier::ProcessEvent", "AsyncNotifier callback exception: bad_function_call"}},
        {run, failing, {0x8000000000000002, "Ro::AsyncRunner::ProcessEvent", "AsyncRunner callback exception: bad state"}},
        {run, nullptr,
         {0x8000000000000002, "Ro::AsyncRunner::ProcessEvent", "AsyncRunner callback exception: bad_function_call"}},
        {time, failing, {0x8000000000000002, "Ro::AsyncTimer::ProcessEvent", "AsyncTimer callback exception: bad state"}},
        {time, nullptr,
         {0x8000000000000002, "Ro::AsyncTimer::ProcessEvent", "AsyncTimer callback exception: bad_function_call"}},
    };

    for (const Case& row : table)
    {
        Ro::AsyncLoop loop;
        LogCapture log;
        row.fire(loop, row.callback);
        EXPECT_EQ(log.Entries(), std::vector<LogEntry>{row.logged});

        // Fires the same kind of receiver on the same loop with a working callback; the flag is
        // set only if the loop thread outlived the exception.
        std::atomic<bool> ran{false};
        row.fire(loop, [&] { ran = true; });
        EXPECT_TRUE(ran) << row.logged.message;
    }
}

TEST(AsyncRunner, NextQueuedFunctionRunsAfterOneThatThrew)
{
    Ro::AsyncLoop loop;
    Ro::AsyncRunner runner(loop);
    Record record;
    {
        // Both functions are queued before either runs, so the throw happens while the second is
        // already waiting behind it.
        Gate gate(loop);
        runner.Run([] { throw std::runtime_error("first failed"); });
        runner.Run([&] { record.Add("second"); });
    }
    Drain(loop);

    EXPECT_EQ(record.Items(), Strings{"second"});
}
