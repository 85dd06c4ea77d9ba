#include <RoApi/Async/AsyncRunner.h>
#include <RoApi/Async/AsyncSupport.h>

#include <Basis/Threads/kSemaphore.h>

#include <memory>
#include <optional>
#include <vector>

using Ro::AsyncSupport::LockScope;

namespace
{
const char* const callbackFormat = "AsyncRunner callback exception: %s";
const char* const processFunction = "Ro::AsyncRunner::ProcessEvent";

// The outcome of one RunAndWait: posted once the function has returned or thrown. Each call has its own, so a
// completion that comes after its waiter gave up is never taken by another waiter. A thrown error is kept as a
// copy that the caller throws on its own thread: the exception object the function threw lives and ends on the
// loop thread alone.
struct Completion
{
    Ro::Object<kObject> done;
    std::optional<Ro::Exception> error;
};

// Callers catch Ro::Exception: the function's own is kept as it is, anything else as one of status kERROR
// carrying its text where it has one. Called inside the handler of the function's exception.
Ro::Exception CurrentError()
{
    try
    {
        throw;
    }
    catch (const Ro::Exception& exception)
    {
        return exception;
    }
    catch (const std::exception& exception)
    {
        return Ro::Exception(kERROR, std::string(exception.what()));
    }
    catch (...)
    {
        return Ro::Exception(kERROR);
    }
}
} // namespace

namespace Ro
{
AsyncRunner::AsyncRunner(AsyncLoop& loop) : loop(loop), handle(loop.RegisterHandler(*this))
{
    kAtomic32s_Init(&pending, 0);
    try
    {
        RoAsyncTest(kLock_Construct(&lock, kNULL), "Ro::AsyncRunner::AsyncRunner");
    }
    catch (...)
    {
        loop.UnregisterHandler(handle);
        throw;
    }
}

AsyncRunner::AsyncRunner() : AsyncRunner(AsyncLoop::MainLoop())
{
}

AsyncRunner::~AsyncRunner()
{
    loop.UnregisterHandler(handle);
}

void AsyncRunner::Run(std::function<void()> callback)
{
    {
        LockScope guard(lock.Get());
        work.push_back(std::move(callback));
    }
    if (kAtomic32s_CompareExchange(&pending, 0, 1))
        loop.EnqueueImmediate(handle);
}

void AsyncRunner::RunAndWait(std::function<void()> callback, k64u timeout)
{
    const char* function = "Ro::AsyncRunner::RunAndWait";

    if (timeout == kINFINITE && loop.IsLoopThread())
        throw Exception(__LINE__, __FILE__, kERROR_STATE, function, kNULL);

    auto completion = std::make_shared<Completion>();
    RoAsyncTest(kSemaphore_Construct(&completion->done, 0, kNULL), function);

    Run([completion, callback = std::move(callback)] {
        try
        {
            callback();
        }
        catch (const std::exception& exception)
        {
            AsyncSupport::LogCallbackException(exception, callbackFormat, processFunction);
            completion->error = CurrentError();
        }
        catch (...)
        {
            completion->error = CurrentError();
        }
        RoAsyncTest(kSemaphore_Post(completion->done.Get()), "Ro::AsyncRunner::RunAndWait completion");
    });

    RoAsyncTest(kSemaphore_Wait(completion->done.Get(), timeout), function);
    if (completion->error)
        throw Exception(*completion->error);
}

// Runs every function queued up to the moment the queue is found empty, those added meanwhile included. The
// functions are taken from the queue all at once (into a list of this thread's own, which leaves the queue its
// memory), so the queue's lock is taken once per batch, not per function.
void AsyncRunner::ProcessEvent()
{
    kAtomic32s_Exchange(&pending, 0);

    for (;;)
    {
        std::vector<std::function<void()>> taken;
        {
            LockScope guard(lock.Get());
            taken.reserve(work.size());
            for (std::function<void()>& function : work)
                taken.push_back(std::move(function));
            work.clear();
        }
        if (taken.empty())
            return;

        for (std::function<void()>& next : taken)
        {
            AsyncSupport::RunGuarded(next, callbackFormat, processFunction);
            // What the function holds goes with it; a failure there is logged the same way.
            AsyncSupport::RunGuarded([&next] { next = nullptr; }, callbackFormat, processFunction);
        }
    }
}
} // namespace Ro
