// Parallel execution: every worker runs once, at the same time as the others; shares cover a range
// exactly once; a failing worker's status is passed on.
#include <Basis/Basis.h>
#include <Basis/Threads/kParallel.h>
#include <BasisTest/kParallelSeams.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// Shared by the workers of one kParallel_Execute call. A test sets expected, and results if it
// needs them, before the call; the workers fill in the rest under the lock. Once the call has
// returned, the tests read the fields without locking.
struct Meeting
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<kSize> indices;
    std::vector<std::thread::id> threads;
    kSize arrived = 0;
    // Must equal the number of workers the call will really start: the wait in MeetAll ends early
    // only when arrived reaches exactly this value.
    kSize expected = 0;
    // When not empty it needs an entry for every worker index, as MeetAll reads it without a range
    // check.
    std::vector<kStatus> results; // per index; empty: all kOK
};

// Records the worker and waits until all workers have arrived, which only happens when they run
// at the same time (gives up after five seconds).
kStatus MeetAll(kPointer receiver, kParallelArgs args)
{
    Meeting* run = static_cast<Meeting*>(receiver);
    std::unique_lock<std::mutex> lock(run->lock);

    run->indices.push_back(args->index);
    run->threads.push_back(std::this_thread::get_id());
    EXPECT_EQ(args->count, run->expected);
    ++run->arrived;
    run->changed.notify_all();
    // The wait gives up the lock while it sleeps, which lets the next worker in to record itself.
    // The condition is tested before sleeping, so the last worker to arrive passes straight
    // through and a notification sent earlier is not missed.
    run->changed.wait_for(lock, std::chrono::seconds(5), [&] { return run->arrived == run->expected; });

    return run->results.empty() ? kOK : run->results[args->index];
}
} // namespace

TEST(kParallel, RunsEveryWorkerOnceAtTheSameTime)
{
    for (kSize workers : {1, 2, 4, 7})
    {
        Meeting run;
        run.expected = workers;

        ASSERT_EQ(kParallel_Execute(MeetAll, &run, workers), kOK);
        ASSERT_EQ(run.arrived, workers);

        // Workers arrive in no fixed order, so the indices are sorted first; then entry i equals i
        // only if each index from 0 to workers - 1 was handed out once.
        std::vector<kSize> indices = run.indices;
        std::sort(indices.begin(), indices.end());
        for (kSize i = 0; i < workers; ++i)
            EXPECT_EQ(indices[i], i);

        // std::unique finds only neighbouring duplicates, hence the sort. It returns end() when no
        // thread id occurs twice.
        std::sort(run.threads.begin(), run.threads.end());
        EXPECT_EQ(std::unique(run.threads.begin(), run.threads.end()), run.threads.end()) << "distinct threads";
    }
}

TEST(kParallel, ZeroWorkersMeansOnePerProcessor)
{
    Meeting run;
    // hardware_concurrency may return 0 when the number is unknown; at least one worker is
    // expected even then.
    run.expected = std::max(1u, std::thread::hardware_concurrency());

    ASSERT_EQ(kParallel_Execute(MeetAll, &run, 0), kOK);
    EXPECT_EQ(run.arrived, run.expected);
}

TEST(kParallel, TestsChooseTheWorkerCountOfZero)
{
    for (kSize workers : {1, 3})
    {
        Meeting run;
        run.expected = workers;
        ASSERT_EQ(BasisTest_SetParallelWorkerCount(workers), kOK);

        ASSERT_EQ(kParallel_Execute(MeetAll, &run, 0), kOK);
        EXPECT_EQ(run.arrived, workers);
    }
    // An explicit count is kept.
    Meeting run;
    // The count chosen by the last pass of the loop, 3, is still in force here, so two arrivals
    // show that it replaces only a count of 0.
    run.expected = 2;
    ASSERT_EQ(kParallel_Execute(MeetAll, &run, 2), kOK);
    EXPECT_EQ(run.arrived, 2u);
    ASSERT_EQ(BasisTest_SetParallelWorkerCount(0), kOK);
}

TEST(kParallel, FirstFailingWorkerStatusIsPassedOnAfterAllFinish)
{
    Meeting run;
    run.expected = 4;
    // Workers 1 and 3 fail with different codes. The expected result is that of worker 1, so
    // "first" means the lowest index, not the worker that happens to return first.
    run.results = {kOK, kERROR_MEMORY, kOK, kERROR_ABORT};

    EXPECT_EQ(kParallel_Execute(MeetAll, &run, 4), kERROR_MEMORY);
    EXPECT_EQ(run.arrived, 4u);
}

TEST(kParallel, MissingFunctionIsRefused)
{
    EXPECT_EQ(kParallel_Execute(kNULL, kNULL, 2), kERROR_PARAMETER);
}

TEST(kParallelArgs, SharesCoverTheRangeOnceInWorkerOrder)
{
    struct Case
    {
        kSSize first, last;
    };
    // Includes empty, negative and reversed ranges. {3, 2} counts as length 0, so each worker must
    // get begin and end 3.
    const Case ranges[] = {{0, 0}, {0, 1}, {0, 7}, {0, 100}, {10, 17}, {-5, 5}, {3, 2}};

    for (kSize workers : {1, 2, 3, 8})
    {
        for (const Case& range : ranges)
        {
            // Carries the end of one share to the next worker, which must begin exactly there;
            // this rules out both gaps and overlaps.
            kSSize expectedBegin = range.first;
            kSSize length = std::max<kSSize>(0, range.last - range.first);

            for (kSize i = 0; i < workers; ++i)
            {
                kParallelArgsClass args = {i, workers};
                kSSize begin = kParallelArgs_Begin(&args, range.first, range.last);
                kSSize end = kParallelArgs_End(&args, range.first, range.last);

                EXPECT_EQ(begin, expectedBegin) << workers << " workers, worker " << i;
                EXPECT_GE(end, begin);
                // Shares differ by at most one element: 7 elements for 3 workers give shares of 2
                // or 3, and 1 element for 8 workers gives shares of 0 or 1.
                EXPECT_LE(end - begin, length / (kSSize)workers + 1);
                EXPECT_GE(end - begin, length / (kSSize)workers);
                expectedBegin = end;
            }
            EXPECT_EQ(expectedBegin, range.first + length) << workers << " workers";
        }
    }
}
