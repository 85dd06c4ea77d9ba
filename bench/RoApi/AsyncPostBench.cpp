// Posts dispatched per second: a batch of posts from one thread, timed until the last has run on the consuming
// thread. Our loop (raw immediate events to a receiver, and functions through a work runner) beside a plain queue
// of functions under a mutex with a condition variable and one consumer thread. The rate of such a queue moves
// with where its two threads run, so the program pins itself (both sides alike) to the first two processors it
// may use: choose them with taskset. Run with --benchmark_repetitions=3 --benchmark_enable_random_interleaving.
#include <RoApi/Async/AsyncLoop.h>
#include <RoApi/Async/AsyncRunner.h>

#include <benchmark/benchmark.h>

#include <RatioReporter.h>

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
constexpr long batch = 10000;

// Counts what ran and lets the posting thread wait for the end of a batch.
class BatchEnd
{
public:
    void Expect(long count)
    {
        std::lock_guard<std::mutex> guard(lock);
        target = count;
        done = 0;
    }

    void Ran()
    {
        if (++done == target)
        {
            std::lock_guard<std::mutex> guard(lock);
            finished.notify_one();
        }
    }

    void Wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        finished.wait(guard, [this] { return done == target; });
    }

private:
    std::mutex lock;
    std::condition_variable finished;
    std::atomic<long> done{0};
    std::atomic<long> target{-1};
};

class CountingReceiver : public Ro::IAsyncEventReceiver
{
public:
    explicit CountingReceiver(BatchEnd& end) : end(end)
    {
    }

    void ProcessEvent() override
    {
        end.Ran();
    }

private:
    BatchEnd& end;
};

// The anchor: functions queued under a mutex, a condition variable to wake the one consumer.
class MutexQueue
{
public:
    MutexQueue() : consumer([this] { Consume(); })
    {
    }

    ~MutexQueue()
    {
        Post(nullptr);
        consumer.join();
    }

    // An empty function ends the consumer.
    void Post(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            queue.push_back(std::move(work));
        }
        ready.notify_one();
    }

private:
    void Consume()
    {
        for (;;)
        {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> guard(lock);
                ready.wait(guard, [this] { return !queue.empty(); });
                work = std::move(queue.front());
                queue.pop_front();
            }
            if (!work)
                return;
            work();
        }
    }

    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::function<void()>> queue;
    std::thread consumer;
};

void LoopImmediateEvents(benchmark::State& state)
{
    Ro::AsyncLoop loop;
    BatchEnd end;
    CountingReceiver receiver(end);
    void* handle = loop.RegisterHandler(receiver);

    for (auto _ : state)
    {
        end.Expect(batch);
        for (long i = 0; i < batch; ++i)
            loop.EnqueueImmediate(handle);
        end.Wait();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    loop.UnregisterHandler(handle);
}

void RunnerFunctions(benchmark::State& state)
{
    Ro::AsyncLoop loop;
    Ro::AsyncRunner runner(loop);
    BatchEnd end;

    for (auto _ : state)
    {
        end.Expect(batch);
        for (long i = 0; i < batch; ++i)
            runner.Run([&end] { end.Ran(); });
        end.Wait();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

void MutexConditionQueue(benchmark::State& state)
{
    MutexQueue queue;
    BatchEnd end;

    for (auto _ : state)
    {
        end.Expect(batch);
        for (long i = 0; i < batch; ++i)
            queue.Post([&end] { end.Ran(); });
        end.Wait();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
} // namespace

BENCHMARK(MutexConditionQueue)->UseRealTime();
BENCHMARK(LoopImmediateEvents)->UseRealTime();
BENCHMARK(RunnerFunctions)->UseRealTime();

namespace
{
// Narrows the process to the first two processors of those it may run on.
void PinToTwoProcessors()
{
    cpu_set_t allowed, pinned;
    CPU_ZERO(&pinned);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
    {
        if (CPU_ISSET(cpu, &allowed))
        {
            CPU_SET(cpu, &pinned);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof(pinned), &pinned);
}
} // namespace

int main(int argc, char** argv)
{
    PinToTwoProcessors();
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        reporter.PrintRateRatio("loop posts / mutex queue (rate)", "LoopImmediateEvents/real_time",
                                "MutexConditionQueue/real_time");
        reporter.PrintRateRatio("runner Run / mutex queue (rate)", "RunnerFunctions/real_time",
                                "MutexConditionQueue/real_time");
    });
}
