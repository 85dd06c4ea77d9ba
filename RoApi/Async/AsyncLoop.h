// The event loop: one thread of its own calls the receivers registered with it, once per event queued for
// them, immediate events in the order queued and scheduled events when they are due, earliest first.
#ifndef RO_API_ASYNC_LOOP_H
#define RO_API_ASYNC_LOOP_H

#include <Basis/Basis.h>
#include <RoApi/Object.h>
#include <RoApi/RoApiDef.h>

#include <atomic>
#include <deque>
#include <list>
#include <memory>
#include <queue>
#include <vector>

namespace Ro
{
// What a loop calls: ProcessEvent runs on the loop thread, once per event queued for the receiver's handle.
class RoApiExport IAsyncEventReceiver
{
public:
    virtual ~IAsyncEventReceiver() = default;
    virtual void ProcessEvent() = 0;
};

/*
 * Any thread may register, unregister and queue events. A receiver's ProcessEvent runs with its registration's
 * lock held, and unregistering takes that lock, so UnregisterHandler returns only after a running callback of
 * that handle has returned, and no later event of the handle reaches the receiver. The lock admits its holder
 * again: a receiver may unregister its own handle from inside ProcessEvent. Every receiver unregisters before
 * its loop is destroyed.
 */
class RoApiExport AsyncLoop
{
public:
    // Starts the loop thread; a failed platform call throws.
    AsyncLoop();
    // Ends the loop thread (events still queued are not run) and frees the loop, including registrations left.
    ~AsyncLoop();

    AsyncLoop(const AsyncLoop&) = delete;
    AsyncLoop& operator=(const AsyncLoop&) = delete;

    // The process-wide main loop. None of these takes a lock: create it before other threads use it and destroy
    // it after they are done.
    static void CreateMainLoop();
    static void DestroyMainLoop();
    // Creates the main loop first when there is none.
    static AsyncLoop& MainLoop();

    // The handle is the caller's until UnregisterHandler.
    void* RegisterHandler(IAsyncEventReceiver& receiver);
    // Disables the handle at once (waiting for its running callback) and frees it; its queued events are dropped.
    void UnregisterHandler(void* handle);
    void EnqueueImmediate(void* handle);
    // Due at `dueTime` microseconds on kTimer_Now.
    void EnqueueScheduled(void* handle, k64u dueTime);

    // True on the loop's own thread.
    bool IsLoopThread() const;

private:
    struct HandlerControlBlock;
    struct Registration;

    struct Event
    {
        std::shared_ptr<HandlerControlBlock> block;
        k64u dueTime;
    };

    // Orders the scheduled heap so that the earliest due time is on top.
    struct LaterDue
    {
        bool operator()(const Event& a, const Event& b) const
        {
            return a.dueTime > b.dueTime;
        }
    };

    static kStatus LoopThreadFx(void* loop);
    void RunLoop();
    void ProcessImmediateEvents();
    // Microseconds until the next scheduled event is due, or kINFINITE.
    k64u ProcessScheduledEvents();
    static void NotifyControl(HandlerControlBlock& block);
    // Posts the semaphore when `wake` (what NeedsWake returned).
    void Post(bool wake, const char* function);
    // Marks a wake-up as due and tells whether it must be posted; called under `lock`.
    bool NeedsWake();

    std::atomic<bool> exitFlag{false};
    Object<kObject> thread;
    Object<kObject> lock;
    std::list<Registration*> handlers;
    Object<kObject> semaphore;
    std::priority_queue<Event, std::vector<Event>, LaterDue> scheduled;
    std::deque<Event> immediate;
    // Under `lock`: the semaphore has been posted since the loop thread last took the queues, so an event queued
    // now is seen by the pass that post starts and needs no post of its own.
    bool wakePosted = false;
};
} // namespace Ro

#endif
