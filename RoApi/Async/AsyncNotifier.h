// Runs a callback on a loop's thread after Notify, once however many notifications came before it ran.
#ifndef RO_API_ASYNC_NOTIFIER_H
#define RO_API_ASYNC_NOTIFIER_H

#include <Basis/Threads/kAtomic.h>
#include <RoApi/Async/AsyncLoop.h>

#include <functional>

namespace Ro
{
/*
 * Notify may be called on any thread. The pending flag is cleared before the callback runs, so a notification
 * that arrives while it runs is not lost: it runs the callback once more. An exception of the callback derived
 * from the standard exception is logged and goes no further. The notifier must not be destroyed from its own
 * callback.
 */
class RoApiExport AsyncNotifier : public IAsyncEventReceiver
{
public:
    AsyncNotifier(AsyncLoop& loop, std::function<void()> callback);
    // On the main loop.
    explicit AsyncNotifier(std::function<void()> callback);
    // Unregisters, waiting for a running callback.
    ~AsyncNotifier() override;

    AsyncNotifier(const AsyncNotifier&) = delete;
    AsyncNotifier& operator=(const AsyncNotifier&) = delete;

    void Notify();
    void ProcessEvent() override;

private:
    AsyncLoop& loop;
    void* handle;
    std::function<void()> callback;
    kAtomic32s pending;
};
} // namespace Ro

#endif
