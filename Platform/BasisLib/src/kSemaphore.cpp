// Counting semaphores: a count under a mutex, waits on the platform clock.
#include "Clock.h"
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Threads/kSemaphore.h>

using namespace BasisLib;

// Implements a semaphore as a plain counter guarded by a mutex. Post raises the count and wakes a
// waiter through the condition variable; Wait blocks until the count is positive or its deadline
// passes, then takes one unit.
kType xxkSemaphore_type = kNULL;

namespace
{
struct kSemaphoreClass
{
    kObjectClass base;
    std::mutex lock;
    std::condition_variable posted;
    kSize count = 0;
};
} // namespace

kDeclareCastFx(kSemaphore, kSemaphoreClass, "../../../Platform/Basis/Basis/Threads/kSemaphore.h")

namespace
{
kStatus SemaphoreVRelease(kObject semaphore)
{
    return ReleaseRecord(kCast(kSemaphore, semaphore));
}
} // namespace

namespace BasisLib
{
kStatus RegisterSemaphoreType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkSemaphore_type, "kSemaphore", xxkObject_type, "kObject",
                               sizeof(kSemaphoreClass)));
    return xkType_AddVMethod(xxkSemaphore_type, 0, (kFunction)SemaphoreVRelease, "VRelease");
}
} // namespace BasisLib

kStatus kSemaphore_Construct(kSemaphore* semaphore, kSize initialCount, kAlloc allocator)
{
    return NewObject<kSemaphoreClass>(semaphore, xxkSemaphore_type, allocator, [&](kSemaphoreClass* obj) {
        obj->count = initialCount;
        return kOK;
    });
}

kStatus kSemaphore_Post(kSemaphore semaphore)
{
    xkObjOr(kSemaphore, semaphore, kERROR_PARAMETER);
    std::lock_guard<std::mutex> guard(obj->lock);

    ++obj->count;
    // One new unit can satisfy only one waiter, so waking one is enough.
    obj->posted.notify_one();
    return kOK;
}

kStatus kSemaphore_Wait(kSemaphore semaphore, k64u timeout)
{
    xkObjOr(kSemaphore, semaphore, kERROR_PARAMETER);
    Deadline deadline(timeout);
    std::unique_lock<std::mutex> lock(obj->lock);

    // The count is tested under the lock, because another thread may take the unit before a woken
    // waiter runs.
    if (!WaitUntil(obj->posted, lock, deadline, [&] { return obj->count > 0; }))
        return kERROR_TIMEOUT;

    // The lock has been held since the test, so the unsigned count cannot drop below 0.
    --obj->count;
    return kOK;
}
