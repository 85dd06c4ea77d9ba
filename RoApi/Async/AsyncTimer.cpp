/*
 * Repeats a callback on a loop by letting each event queue its successor. Start registers the
 * timer if it has no handle and queues an event; ProcessEvent then keeps the chain going until
 * Stop gives up the handle.
 */
#include <RoApi/Async/AsyncTimer.h>
#include <RoApi/Async/AsyncSupport.h>

#include <Basis/Threads/kTimer.h>

namespace Ro
{
AsyncTimer::AsyncTimer(AsyncLoop& loop, std::function<void(AsyncTimer&)> callback)
    : loop(loop), callback([this, callback = std::move(callback)] { callback(*this); })
{
}

AsyncTimer::AsyncTimer(AsyncLoop& loop, std::function<void()> callback) : loop(loop), callback(std::move(callback))
{
}

AsyncTimer::AsyncTimer(std::function<void(AsyncTimer&)> callback) : AsyncTimer(AsyncLoop::MainLoop(), std::move(callback))
{
}

AsyncTimer::~AsyncTimer()
{
    Stop();
}

void AsyncTimer::Start(k64u newPeriod, bool immediate)
{
    if (handle == kNULL)
        handle = loop.RegisterHandler(*this);

    period = newPeriod;
    if (immediate)
        loop.EnqueueImmediate(handle);
    else
        loop.EnqueueScheduled(handle, kTimer_Now() + newPeriod);
}

void AsyncTimer::Stop()
{
    if (handle != kNULL)
    {
        loop.UnregisterHandler(handle);
        handle = kNULL;
    }
}

void AsyncTimer::ProcessEvent()
{
    // Queued before the callback runs, so that a Stop inside the callback drops this event too;
    // afterwards the handle could already be null.
    loop.EnqueueScheduled(handle, kTimer_Now() + period);
    AsyncSupport::RunGuarded(callback, "AsyncTimer callback exception: %s", "Ro::AsyncTimer::ProcessEvent");
}
} // namespace Ro
