// Helpers of the event-loop tests: a gate that holds the loop thread while a test queues events, a wait for
// the loop to finish what was queued, waits on the manual clock, and a thread-safe record of what ran.
#ifndef RO_API_TESTS_ASYNC_TEST_SUPPORT_H
#define RO_API_TESTS_ASYNC_TEST_SUPPORT_H

#include <BasisTest/kTestClock.h>
#include <RoApi/Async/AsyncLoop.h>
#include <RoApi/Async/AsyncRunner.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace AsyncTest
{
using namespace std::chrono_literals;

// Time on the manual clock when a test starts.
constexpr k64u clockStart = 1000000000;

// Polls (every real millisecond, up to five real seconds) until the condition holds.
inline bool WaitUntil(const std::function<bool()>& condition)
{
    auto giveUp = std::chrono::steady_clock::now() + 5s;

    while (!condition())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Waits until the loop thread has blocked in its timed wait for the next scheduled event and stays there, so
// that advancing the manual clock is seen from that wait. The waits that find the semaphore already posted
// pass as timed waiters only for a moment.
inline bool WaitForTimedWait()
{
    for (int steady = 0; steady < 5; ++steady)
    {
        if (!WaitUntil([] { return BasisTest_TimedWaiters() == 1; }))
            return false;
        if (BasisTest_TimedWaiters() != 1)
            steady = 0;
        std::this_thread::sleep_for(1ms);
    }
    return BasisTest_TimedWaiters() == 1;
}

// Returns once the events queued on the loop's immediate queue before the call have run.
inline void Drain(Ro::AsyncLoop& loop)
{
    Ro::AsyncRunner runner(loop);
    runner.RunAndWait([] {}, kINFINITE);
}

// A receiver that runs a function per event.
class Receiver : public Ro::IAsyncEventReceiver
{
public:
    explicit Receiver(std::function<void()> onEvent) : onEvent(std::move(onEvent))
    {
    }

    void ProcessEvent() override
    {
        onEvent();
    }

private:
    std::function<void()> onEvent;
};

// Records what ran, from any thread.
class Record
{
public:
    void Add(std::string item)
    {
        std::lock_guard<std::mutex> guard(lock);
        items.push_back(std::move(item));
    }

    std::vector<std::string> Items() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return items;
    }

    size_t Size() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return items.size();
    }

private:
    mutable std::mutex lock;
    std::vector<std::string> items;
};

// A switch that one thread waits on until another turns it on.
class Signal
{
public:
    void Set()
    {
        std::lock_guard<std::mutex> guard(lock);
        set = true;
        changed.notify_all();
    }

    bool IsSet() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return set;
    }

    // False when the switch stays off for five real seconds.
    bool Wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, 5s, [this] { return set; });
    }

private:
    mutable std::mutex lock;
    std::condition_variable changed;
    bool set = false;
};

// Holds the loop thread inside a callback of its own from construction until Open, so that the events a test
// queues meanwhile run together afterwards.
class Gate
{
public:
    explicit Gate(Ro::AsyncLoop& loop)
        : loop(loop), receiver([this] {
              entered.Set();
              opened.Wait();
          }),
          handle(loop.RegisterHandler(receiver))
    {
        loop.EnqueueImmediate(handle);
        entered.Wait();
    }

    ~Gate()
    {
        Open();
        loop.UnregisterHandler(handle);
    }

    void Open()
    {
        opened.Set();
    }

private:
    Ro::AsyncLoop& loop;
    Signal entered;
    Signal opened;
    Receiver receiver;
    void* handle;
};
} // namespace AsyncTest

#endif
