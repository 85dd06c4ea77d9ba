// Runs queued functions on a loop's thread, one after another, and lets a caller wait until its function ran.
#ifndef RO_API_ASYNC_RUNNER_H
#define RO_API_ASYNC_RUNNER_H

#include <Basis/Threads/kAtomic.h>
#include <RoApi/Async/AsyncLoop.h>

#include <deque>
#include <functional>

namespace Ro
{
/*
 * Run and RunAndWait may be called on any thread. The functions run in the order queued, outside the queue's
 * lock. An exception of a function derived from the standard exception is logged and goes no further; the next
 * queued function still runs. The runner must not be destroyed from one of its functions.
 */
class RoApiExport AsyncRunner : public IAsyncEventReceiver
{
public:
    explicit AsyncRunner(AsyncLoop& loop);
    // On the main loop.
    AsyncRunner();
    // Unregisters (waiting for a running function) and drops the functions not yet run.
    ~AsyncRunner() override;

    AsyncRunner(const AsyncRunner&) = delete;
    AsyncRunner& operator=(const AsyncRunner&) = delete;

    void Run(std::function<void()> callback);
    /*
     * Runs the function on the loop thread and returns once it has returned; `timeout` in microseconds, kINFINITE
     * for no limit. A function that throws ends the wait at once, and the caller gets Ro::Exception: the function's
     * own as it is, any other exception as one of status kERROR with its text where it has one (one derived from
     * the standard exception is also logged). When the function has not finished within the time-out, throws
     * Ro::Exception with kERROR_TIMEOUT; the function still runs later. On the loop thread the function cannot
     * run while the caller waits: without a limit that is refused at once with kERROR_STATE, nothing queued.
     */
    void RunAndWait(std::function<void()> callback, k64u timeout);
    void ProcessEvent() override;

private:
    AsyncLoop& loop;
    void* handle;
    Object<kObject> lock;
    std::deque<std::function<void()>> work;
    kAtomic32s pending;
};
} // namespace Ro

#endif
