// Periodic timers: one thread per timer waits on the platform clock for the next due time and runs
// the callback without holding the timer's lock. Every start and stop bumps a generation, so the
// thread can tell whether the callback re-armed the timer itself.
#include "Clock.h"
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Threads/kPeriodic.h>
#include <Basis/Threads/kThread.h>

#include <algorithm>
#include <memory>
#include <thread>

using namespace BasisLib;

// Runs a callback at regular intervals on a thread of its own. The timer record and the thread
// share one PeriodicState. Start and Stop only change that state under its lock and signal the
// condition variable; PeriodicMain reacts by sleeping until armed, waiting for the due time or
// running the callback. Release sets the quit flag before it destroys the thread object, because
// the thread's loop ends only on that flag.
kType xxkPeriodic_type = kNULL;

namespace
{
// The fields are guarded by lock. The thread holds its own shared_ptr, so the state lives until
// both the record and the thread have let go of it.
struct PeriodicState
{
    std::mutex lock;
    std::condition_variable changed;
    kPeriodic timer = kNULL;
    std::thread::id timerThread;
    bool enabled = false;
    bool quit = false;
    bool inCallback = false;
    k64u generation = 0;
    k64u period = 0;
    // An absolute time on the kTimer_Now clock, not an interval.
    k64u due = 0;
    kPeriodicElapsedFx onElapsed = kNULL;
    kPointer receiver = kNULL;
};

struct kPeriodicClass
{
    kObjectClass base;
    std::shared_ptr<PeriodicState> state;
    kThread thread = kNULL;
};

k64u SaturatingAdd(k64u a, k64u b)
{
    // Comparing with the difference avoids the overflow that adding first could cause; a huge
    // period then means a due time of kINFINITE, not one in the past.
    return (b > kINFINITE - a) ? kINFINITE : a + b;
}

void RunCallback(PeriodicState& state, std::unique_lock<std::mutex>& lock)
{
    // Copies are taken while the lock is held, since a Start during the callback may overwrite
    // these fields.
    k64u generation = state.generation;
    kPeriodicElapsedFx onElapsed = state.onElapsed;
    kPointer receiver = state.receiver;

    state.inCallback = true;
    // The callback may itself call Start or Stop, which take this same non-recursive mutex, so it
    // must not be held here.
    lock.unlock();
    onElapsed(receiver, state.timer);
    lock.lock();
    state.inCallback = false;
    state.changed.notify_all();

    // An unchanged generation means nobody re-armed or stopped the timer. The next due time counts
    // from the old one, so callback time adds no drift: due 1000 with period 100 and an end at
    // 1030 gives 1100. An end at 1350 gives 1350, so missed beats are dropped instead of being
    // made up in a burst.
    if (state.generation == generation)
        state.due = std::max(SaturatingAdd(state.due, state.period), kTimer_Now());
}

kStatus PeriodicMain(kPointer context)
{
    auto* holder = static_cast<std::shared_ptr<PeriodicState>*>(context);
    // The thread takes over the heap-allocated holder and must delete it.
    std::shared_ptr<PeriodicState> state = std::move(*holder);
    std::unique_lock<std::mutex> lock(state->lock);

    delete holder;
    state->timerThread = std::this_thread::get_id();

    while (!state->quit)
    {
        k64u generation = state->generation;
        k64u now = kTimer_Now();

        if (!state->enabled)
        {
            state->changed.wait(lock);
        }
        else if (now < state->due)
        {
            Deadline deadline(state->due - now);
            // A Start or Stop ends the wait early, and the loop then judges the new state afresh.
            // On a plain timeout the next pass finds the due time reached and runs the callback.
            WaitUntil(state->changed, lock, deadline, [&] { return state->generation != generation || state->quit; });
        }
        else
        {
            RunCallback(*state, lock);
        }
    }
    return kOK;
}

// Disarms the timer; from another thread than the timer's, waits for a running callback.
void Disarm(PeriodicState& state, bool quit)
{
    std::unique_lock<std::mutex> lock(state.lock);

    state.enabled = false;
    // Once set, quit stays set; a later Stop passes false and must not clear it.
    state.quit = state.quit || quit;
    ++state.generation;
    state.changed.notify_all();

    // On the timer's own thread this wait would never end, because inCallback is cleared only
    // after the callback returns.
    if (std::this_thread::get_id() != state.timerThread)
        state.changed.wait(lock, [&] { return !state.inCallback; });
}
} // namespace

kDeclareCastFx(kPeriodic, kPeriodicClass, "../../../Platform/Basis/Basis/Threads/kPeriodic.h")

namespace
{
kStatus PeriodicVRelease(kObject timer)
{
    kPeriodicClass* obj = kCast(kPeriodic, timer);

    if (obj->thread)
        Disarm(*obj->state, true);

    kStatus status = kObject_Destroy(obj->thread);
    ReleaseRecord(obj);
    return status;
}

kStatus InitPeriodic(kPeriodicClass* obj, const kChar* threadName, kSize stackSize, k32s priority)
{
    obj->state = std::make_shared<PeriodicState>();
    obj->state->timer = obj;
    kCheck(kThread_Construct(&obj->thread, kObject_Alloc(obj)));

    auto* holder = new std::shared_ptr<PeriodicState>(obj->state);
    kStatus status = kThread_StartEx(obj->thread, PeriodicMain, holder, stackSize, threadName, priority);
    // The thread never ran, so the holder is still owned here.
    if (!kSuccess(status))
    {
        delete holder;
        kDestroyRef(&obj->thread);
    }
    return status;
}
} // namespace

namespace BasisLib
{
kStatus RegisterPeriodicType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkPeriodic_type, "kPeriodic", xxkObject_type, "kObject",
                               sizeof(kPeriodicClass)));
    return xkType_AddVMethod(xxkPeriodic_type, 0, (kFunction)PeriodicVRelease, "VRelease");
}
} // namespace BasisLib

kStatus xkPeriodic_Construct(kPeriodic* timer, const kChar* threadName, kSize stackSize, k32s priority,
                             kAlloc allocator)
{
    return NewObject<kPeriodicClass>(timer, xxkPeriodic_type, allocator, [&](kPeriodicClass* obj) {
        return InitPeriodic(obj, threadName, stackSize, priority);
    });
}

kStatus kPeriodic_Start(kPeriodic timer, k64u period, kPeriodicElapsedFx onElapsed, kPointer receiver)
{
    xkObjOr(kPeriodic, timer, kERROR_PARAMETER);
    PeriodicState& state = *obj->state;

    if (!onElapsed)
        return kERROR_PARAMETER;
    {
        std::lock_guard<std::mutex> guard(state.lock);

        state.period = period;
        // The first call comes one period after the start. With a period of 0 the callback is due
        // at once and then again each time it returns.
        state.due = SaturatingAdd(kTimer_Now(), period);
        state.onElapsed = onElapsed;
        state.receiver = receiver;
        state.enabled = true;
        // Makes a waiting thread drop its old deadline, and keeps RunCallback from overwriting the
        // due time just set.
        ++state.generation;
        state.changed.notify_all();
    }
    return kOK;
}

kStatus kPeriodic_Stop(kPeriodic timer)
{
    xkObjOr(kPeriodic, timer, kERROR_PARAMETER);

    Disarm(*obj->state, false);
    return kOK;
}

kBool kPeriodic_Enabled(kPeriodic timer)
{
    xkObjOr(kPeriodic, timer, kFALSE);
    std::lock_guard<std::mutex> guard(obj->state->lock);

    return obj->state->enabled ? kTRUE : kFALSE;
}
