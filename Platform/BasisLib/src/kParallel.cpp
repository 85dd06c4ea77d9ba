// Parallel execution: the calling thread runs worker 0 and a thread per further worker runs the rest.
#include <Basis/Threads/kParallel.h>
#include <BasisTest/kParallelSeams.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Workers for a request of 0: set by tests; 0 means one per processor.
std::atomic<kSize> defaultWorkers{0};

// Start of share `index` of `count` shares of `length` items: index x length / count, rounded down.
kSSize ShareStart(kSize index, kSize count, kSSize first, kSSize last)
{
    if (last <= first || count == 0)
        return first;

    unsigned __int128 length = (unsigned __int128)(last - first);
    return first + (kSSize)(length * index / count);
}
} // namespace

kStatus kParallel_Execute(kParallelFx function, kPointer receiver, kSize workerCount)
{
    if (!function)
        return kERROR_PARAMETER;

    const kSize chosen = defaultWorkers.load();
    kSize count = (workerCount > 0) ? workerCount
                  : (chosen > 0)    ? chosen
                                    : std::max(1u, std::thread::hardware_concurrency());
    std::vector<kParallelArgsClass> args(count);
    std::vector<kStatus> results(count, kOK);
    std::vector<std::thread> threads;

    for (kSize i = 0; i < count; ++i)
        args[i] = {i, count};

    try
    {
        threads.reserve(count - 1);
        for (kSize i = 1; i < count; ++i)
            threads.emplace_back([&, i] { results[i] = function(receiver, &args[i]); });
    }
    catch (const std::exception&)
    {
        // Fewer threads could be started: the calling thread runs the shares that have none.
    }
    for (kSize i = threads.size() + 1; i < count; ++i)
        results[i] = function(receiver, &args[i]);

    results[0] = function(receiver, &args[0]);

    for (std::thread& thread : threads)
        thread.join();

    for (kStatus result : results)
    {
        if (!kSuccess(result))
            return result;
    }
    return kOK;
}

kStatus BasisTest_SetParallelWorkerCount(kSize count)
{
    defaultWorkers = count;
    return kOK;
}

kSSize kParallelArgs_Begin(kParallelArgs args, kSSize first, kSSize last)
{
    return ShareStart(args->index, args->count, first, last);
}

kSSize kParallelArgs_End(kParallelArgs args, kSSize first, kSSize last)
{
    return (last <= first) ? first : ShareStart(args->index + 1, args->count, first, last);
}
