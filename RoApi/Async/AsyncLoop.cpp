#include <RoApi/Async/AsyncLoop.h>
#include <RoApi/Async/AsyncSupport.h>

#include <Basis/Threads/kSemaphore.h>
#include <Basis/Threads/kThread.h>
#include <Basis/Threads/kTimer.h>

using Ro::AsyncSupport::LockScope;

namespace
{
Ro::AsyncLoop* mainLoop = kNULL;
} // namespace

namespace Ro
{
// Shared by a registration and every event queued for it; lives until the last of them is gone.
struct AsyncLoop::HandlerControlBlock
{
    explicit HandlerControlBlock(IAsyncEventReceiver& receiver) : receiver(receiver)
    {
        RoAsyncTest(kLock_Construct(&lock, kNULL), "Ro::AsyncLoop::RegisterHandler");
    }

    IAsyncEventReceiver& receiver;
    bool active = true; // read and written under `lock`
    Object<kObject> lock;
};

// What a handle points to: the block, and the registration's place in the handler list.
struct AsyncLoop::Registration
{
    std::shared_ptr<HandlerControlBlock> block;
    std::list<Registration*>::iterator position;
};

AsyncLoop::AsyncLoop()
{
    const char* function = "Ro::AsyncLoop::AsyncLoop";

    // The holders give back whatever was built when a later step throws.
    RoAsyncTest(kSemaphore_Construct(&semaphore, 0, kNULL), function);
    RoAsyncTest(kLock_Construct(&lock, kNULL), function);
    RoAsyncTest(kThread_Construct(&thread, kNULL), function);
    RoAsyncTest(kThread_Start(thread.Get(), LoopThreadFx, this), function);
}

AsyncLoop::~AsyncLoop()
{
    bool handlersLeft;
    {
        LockScope guard(lock.Get());
        handlersLeft = !handlers.empty();
    }
    if (handlersLeft)
        Logging::Ro_Debug_Log(__LINE__, __FILE__, AsyncSupport::errorOptions, "Ro::AsyncLoop::~AsyncLoop",
                              "Handlers still registered on loop exit.");

    exitFlag = true;
    kSemaphore_Post(semaphore.Get());
    // Destroying the thread waits for it to end.
    kObject_Destroy(thread.Release());

    // Registrations left behind are freed with the loop: their handles cannot be used without it.
    for (Registration* registration : handlers)
        delete registration;
}

void AsyncLoop::CreateMainLoop()
{
    if (mainLoop == kNULL)
        mainLoop = new AsyncLoop();
}

void AsyncLoop::DestroyMainLoop()
{
    delete mainLoop;
    mainLoop = kNULL;
}

AsyncLoop& AsyncLoop::MainLoop()
{
    CreateMainLoop();
    return *mainLoop;
}

void* AsyncLoop::RegisterHandler(IAsyncEventReceiver& receiver)
{
    Registration* registration = new Registration{std::make_shared<HandlerControlBlock>(receiver), {}};

    try
    {
        LockScope guard(lock.Get());
        registration->position = handlers.insert(handlers.end(), registration);
    }
    catch (...)
    {
        delete registration;
        throw;
    }
    return registration;
}

void AsyncLoop::UnregisterHandler(void* handle)
{
    Registration* registration = static_cast<Registration*>(handle);
    {
        // Waits while the receiver's callback runs on the loop thread.
        LockScope guard(registration->block->lock.Get());
        registration->block->active = false;
    }
    {
        LockScope guard(lock.Get());
        handlers.erase(registration->position);
    }
    // Queued events keep the block alive until they are taken and dropped.
    delete registration;
}

void AsyncLoop::EnqueueImmediate(void* handle)
{
    bool wake;
    {
        LockScope guard(lock.Get());
        immediate.push_back({static_cast<Registration*>(handle)->block, 0});
        wake = NeedsWake();
    }
    Post(wake, "Ro::AsyncLoop::EnqueueImmediate");
}

void AsyncLoop::EnqueueScheduled(void* handle, k64u dueTime)
{
    bool wake;
    {
        LockScope guard(lock.Get());
        scheduled.push({static_cast<Registration*>(handle)->block, dueTime});
        wake = NeedsWake();
    }
    Post(wake, "Ro::AsyncLoop::EnqueueScheduled");
}

bool AsyncLoop::IsLoopThread() const
{
    return kThread_IsSelf(thread.Get());
}

// One post wakes the loop thread for every event queued until its next pass takes the queues: posting once per
// event would cost a semaphore operation on both threads per event, and a pass per post.
bool AsyncLoop::NeedsWake()
{
    bool wake = !wakePosted;
    wakePosted = true;
    return wake;
}

void AsyncLoop::Post(bool wake, const char* function)
{
    if (wake)
        RoAsyncTest(kSemaphore_Post(semaphore.Get()), function);
}

kStatus AsyncLoop::LoopThreadFx(void* loop)
{
    // A receiver's exception ends the thread; whatever it is, it must not leave the thread function.
    try
    {
        static_cast<AsyncLoop*>(loop)->RunLoop();
        return kOK;
    }
    catch (const Exception& exception)
    {
        return exception.Status();
    }
    catch (...)
    {
        return kERROR;
    }
}

void AsyncLoop::RunLoop()
{
    k64u waitTime = kINFINITE;

    for (;;)
    {
        kStatus status = kSemaphore_Wait(semaphore.Get(), waitTime);

        if (status != kOK && status != kERROR_TIMEOUT)
            throw Exception(__LINE__, __FILE__, status, "Ro::AsyncLoop::RunLoop", "Async loop semaphore wait failed (%d).",
                            status);

        if (exitFlag)
        {
            Logging::Ro_Debug_Log(__LINE__, __FILE__, Logging::LibraryEntry, "Ro::AsyncLoop::RunLoop",
                                  "Async loop exiting normally.");
            return;
        }

        ProcessImmediateEvents();
        waitTime = ProcessScheduledEvents();
    }
}

void AsyncLoop::NotifyControl(HandlerControlBlock& block)
{
    LockScope guard(block.lock.Get());

    if (block.active)
        block.receiver.ProcessEvent();
}

// Runs the events queued when the pass begins, taken from the queue under one hold of the lock; those queued
// meanwhile wait for the next pass, which their post starts. Each event's reference goes as soon as it has been
// dispatched. (Taking the blocks into a list of this thread's own, rather than swapping the queue for an empty
// one, leaves the queue its memory: the queuing threads do not allocate anew after every pass.)
void AsyncLoop::ProcessImmediateEvents()
{
    std::vector<std::shared_ptr<HandlerControlBlock>> taken;
    {
        LockScope guard(lock.Get());
        wakePosted = false;
        taken.reserve(immediate.size());
        for (Event& event : immediate)
            taken.push_back(std::move(event.block));
        immediate.clear();
    }

    for (std::shared_ptr<HandlerControlBlock>& block : taken)
    {
        NotifyControl(*block);
        block.reset();
    }
}

// Runs the scheduled events due at the start of the pass, earliest first.
k64u AsyncLoop::ProcessScheduledEvents()
{
    const k64u now = kTimer_Now();
    size_t count;
    {
        LockScope guard(lock.Get());
        count = scheduled.size();
    }

    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<HandlerControlBlock> block;
        {
            LockScope guard(lock.Get());
            const Event& earliest = scheduled.top();

            if (earliest.dueTime > now)
                return earliest.dueTime - now;

            block = earliest.block;
            scheduled.pop();
        }
        NotifyControl(*block);
    }
    return kINFINITE;
}
} // namespace Ro
