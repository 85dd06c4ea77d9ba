// Runs a callback on a loop's thread periodically, each period counted from the moment the callback's event ran.
#ifndef RO_API_ASYNC_TIMER_H
#define RO_API_ASYNC_TIMER_H

#include <RoApi/Async/AsyncLoop.h>

#include <atomic>
#include <functional>

namespace Ro
{
/*
 * Stopped (not registered with the loop) until Start. Start and Stop may be called on any thread, and the
 * callback may stop its own timer. Start on a started timer queues one more event besides the one already
 * queued. An exception of the callback derived from the standard exception is logged and goes no further.
 */
class RoApiExport AsyncTimer : public IAsyncEventReceiver
{
public:
    AsyncTimer(AsyncLoop& loop, std::function<void(AsyncTimer&)> callback);
    AsyncTimer(AsyncLoop& loop, std::function<void()> callback);
    // On the main loop.
    explicit AsyncTimer(std::function<void(AsyncTimer&)> callback);
    // Stops, waiting for a running callback.
    ~AsyncTimer() override;

    AsyncTimer(const AsyncTimer&) = delete;
    AsyncTimer& operator=(const AsyncTimer&) = delete;

    // Period in microseconds. The first run comes at once when `immediate` is true, otherwise one period from now.
    void Start(k64u period, bool immediate);
    // No further run after it returns; events already queued for the timer are dropped.
    void Stop();
    // Queues the next run one period from now, then runs the callback.
    void ProcessEvent() override;

private:
    AsyncLoop& loop;
    void* handle = kNULL;
    std::function<void()> callback;
    std::atomic<k64u> period{0};
};
} // namespace Ro

#endif
