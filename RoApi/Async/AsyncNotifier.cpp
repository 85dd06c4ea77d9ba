/*
 * Merges bursts of Notify calls into one queued event: the call that moves pending from 0 to 1
 * queues it, and ProcessEvent resets the flag on the loop thread.
 */
#include <RoApi/Async/AsyncNotifier.h>
#include <RoApi/Async/AsyncSupport.h>

namespace Ro
{
AsyncNotifier::AsyncNotifier(AsyncLoop& loop, std::function<void()> callback)
    : loop(loop), handle(loop.RegisterHandler(*this)), callback(std::move(callback))
{
    kAtomic32s_Init(&pending, 0);
}

AsyncNotifier::AsyncNotifier(std::function<void()> callback) : AsyncNotifier(AsyncLoop::MainLoop(), std::move(callback))
{
}

AsyncNotifier::~AsyncNotifier()
{
    // Must come while callback still exists: members are destroyed only after this body.
    loop.UnregisterHandler(handle);
}

void AsyncNotifier::Notify()
{
    if (kAtomic32s_CompareExchange(&pending, 0, 1))
        loop.EnqueueImmediate(handle);
}

void AsyncNotifier::ProcessEvent()
{
    kAtomic32s_Exchange(&pending, 0);
    AsyncSupport::RunGuarded(callback, "AsyncNotifier callback exception: %s", "Ro::AsyncNotifier::ProcessEvent");
}
} // namespace Ro
