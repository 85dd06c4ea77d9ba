// Threads over POSIX threads. The state a running thread shares with its object lives apart from the
// object, so an object destroyed by its own thread can let the thread run to its end (detached).
#include "Clock.h"
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Threads/kThread.h>

#include <cerrno>
#include <memory>
#include <utility>
#include <pthread.h>
#include <string>

using namespace BasisLib;

// Runs a caller's function on a POSIX thread and lets others wait for its end with a timeout.
// Starting creates a shared run record, held by both the object and the new thread; the thread
// stores its result there and signals, and joining waits for that signal before collecting the
// thread. A joined object can be started again, and the record of the last run stays for its
// result.
kType xxkThread_type = kNULL;

namespace
{
struct ThreadRun
{
    kThreadFx function = kNULL;
    kPointer context = kNULL;
    std::string name;
    std::mutex lock;
    std::condition_variable changed;
    // Written together with result under the lock; ended is the condition that kThread_Join waits
    // for.
    bool ended = false;
    kStatus result = kOK;
};

struct kThreadClass
{
    kObjectClass base;
    std::shared_ptr<ThreadRun> run; // the last run, kept for its result
    pthread_t handle{};
    // The handle has a meaning only while this is true.
    bool joinable = false; // started and not yet joined
};

// Longest name the system keeps for a thread.
constexpr size_t maxSystemNameLength = 15;

void* ThreadMain(void* argument)
{
    // Takes over the heap-allocated reference made by kThread_StartEx. The thread then owns a
    // share of the record and needs nothing from the thread object, which may be gone before the
    // function returns.
    std::shared_ptr<ThreadRun> run = std::move(*static_cast<std::shared_ptr<ThreadRun>*>(argument));

    delete static_cast<std::shared_ptr<ThreadRun>*>(argument);

    // A name over the limit would be refused as a whole, so it is cut: "acquisition-worker"
    // becomes "acquisition-wor".
    if (!run->name.empty())
        pthread_setname_np(pthread_self(), run->name.substr(0, maxSystemNameLength).c_str());

    kStatus result = run->function(run->context);
    {
        std::lock_guard<std::mutex> guard(run->lock);
        run->ended = true;
        run->result = result;
        run->changed.notify_all();
    }
    return kNULL;
}

bool IsSelf(kThreadClass* obj)
{
    return obj->joinable && pthread_equal(obj->handle, pthread_self());
}
} // namespace

kDeclareCastFx(kThread, kThreadClass, "../../../Platform/Basis/Basis/Threads/kThread.h")

namespace
{
kStatus ThreadVRelease(kObject thread)
{
    kThreadClass* obj = kCast(kThread, thread);

    // A thread cannot join itself, so releasing the object from its own thread detaches it. From
    // another thread the release blocks until the function has returned, however long that takes.
    if (IsSelf(obj))
        pthread_detach(obj->handle);
    else if (obj->joinable)
        kThread_Join(thread, kINFINITE, kNULL);

    return ReleaseRecord(obj);
}
} // namespace

namespace BasisLib
{
kStatus RegisterThreadType(kAssembly assembly)
{
    kCheck(
        xkAssembly_AddClass(assembly, &xxkThread_type, "kThread", xxkObject_type, "kObject", sizeof(kThreadClass)));
    return xkType_AddVMethod(xxkThread_type, 0, (kFunction)ThreadVRelease, "VRelease");
}
} // namespace BasisLib

kStatus kThread_Construct(kThread* thread, kAlloc allocator)
{
    return NewObject<kThreadClass>(thread, xxkThread_type, allocator);
}

kStatus kThread_Start(kThread thread, kThreadFx function, kPointer context)
{
    return kThread_StartEx(thread, function, context, 0, kNULL, 0);
}

kStatus kThread_StartEx(kThread thread, kThreadFx function, kPointer context, kSize stackSize, const kChar* name,
                        k32s)
{
    xkObjOr(kThread, thread, kERROR_PARAMETER);
    pthread_attr_t attributes;

    if (!function)
        return kERROR_PARAMETER;
    // A thread whose function has ended still counts as started until kThread_Join collects it.
    if (obj->joinable)
        return kERROR_STATE;

    auto run = std::make_shared<ThreadRun>();
    run->function = function;
    run->context = context;
    run->name = name ? name : "";

    if (pthread_attr_init(&attributes) != 0)
        return kERROR;
    // A size of 0 keeps the system default; a size the system rejects is reported as a bad
    // parameter.
    if (stackSize > 0 && pthread_attr_setstacksize(&attributes, stackSize) != 0)
    {
        pthread_attr_destroy(&attributes);
        return kERROR_PARAMETER;
    }

    // The thread may ask kThread_IsSelf at once: the record is complete before it starts.
    auto* argument = new std::shared_ptr<ThreadRun>(run);
    // The earlier run is kept aside so that a failed start can put it back and its result remains
    // readable.
    std::shared_ptr<ThreadRun> previous = std::exchange(obj->run, run);
    obj->joinable = true;
    int created = pthread_create(&obj->handle, &attributes, ThreadMain, argument);
    pthread_attr_destroy(&attributes);

    if (created != 0)
    {
        obj->joinable = false;
        obj->run = std::move(previous);
        // No thread was created, so ThreadMain will not free the argument.
        delete argument;
        return (created == EAGAIN) ? kERROR_MEMORY : kERROR;
    }
    return kOK;
}

kStatus kThread_Join(kThread thread, k64u timeout, kStatus* exitCode)
{
    xkObjOr(kThread, thread, kERROR_PARAMETER);

    // Waiting for oneself would never end.
    if (IsSelf(obj))
        return kERROR_STATE;

    if (obj->joinable)
    {
        ThreadRun& run = *obj->run;
        Deadline deadline(timeout);
        std::unique_lock<std::mutex> lock(run.lock);

        // pthread_join has no time limit, so the wait happens on the condition. After a timeout
        // the thread is still joinable and the call can be repeated.
        if (!WaitUntil(run.changed, lock, deadline, [&] { return run.ended; }))
            return kERROR_TIMEOUT;

        lock.unlock();
        pthread_join(obj->handle, kNULL);
        obj->joinable = false;
    }
    // Read without the lock, as the thread has been collected by now. Joining again returns the
    // same result, and an object that was never started gives kOK.
    if (exitCode)
        *exitCode = obj->run ? obj->run->result : kOK;
    return kOK;
}

kStatus kThread_Sleep(k64u duration)
{
    SleepFor(duration);
    return kOK;
}

kBool kThread_IsSelf(kThread thread)
{
    xkObjOr(kThread, thread, kFALSE);

    return IsSelf(obj) ? kTRUE : kFALSE;
}
