// Recursive locks: an owner and a depth under a mutex. Keeping the owner here (rather than relying on
// the system mutex's error checks) lets an exit by a thread that does not hold the lock be refused.
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Threads/kLock.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace BasisLib;

kType xxkLock_type = kNULL;

namespace
{
struct kLockClass
{
    kObjectClass base;
    std::mutex guard;
    std::condition_variable released;
    std::thread::id owner;
    kSize depth = 0;
};
} // namespace

kDeclareCastFx(kLock, kLockClass, "../../../Platform/Basis/Basis/Threads/kLock.h")

namespace
{
kStatus LockVRelease(kObject lock)
{
    return ReleaseRecord(kCast(kLock, lock));
}
} // namespace

namespace BasisLib
{
kStatus RegisterLockType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkLock_type, "kLock", xxkObject_type, "kObject", sizeof(kLockClass)));
    return xkType_AddVMethod(xxkLock_type, 0, (kFunction)LockVRelease, "VRelease");
}
} // namespace BasisLib

kStatus kLock_Construct(kLock* lock, kAlloc allocator)
{
    return NewObject<kLockClass>(lock, xxkLock_type, allocator);
}

kStatus kLock_Enter(kLock lock)
{
    xkObjOr(kLock, lock, kERROR_PARAMETER);
    std::unique_lock<std::mutex> guard(obj->guard);
    std::thread::id self = std::this_thread::get_id();

    if (obj->depth == 0 || obj->owner != self)
    {
        obj->released.wait(guard, [&] { return obj->depth == 0; });
        obj->owner = self;
    }
    ++obj->depth;
    return kOK;
}

kStatus kLock_Exit(kLock lock)
{
    xkObjOr(kLock, lock, kERROR_PARAMETER);
    std::lock_guard<std::mutex> guard(obj->guard);

    if (obj->depth == 0 || obj->owner != std::this_thread::get_id())
        return kERROR_STATE;

    if (--obj->depth == 0)
    {
        obj->owner = std::thread::id();
        obj->released.notify_one();
    }
    return kOK;
}
