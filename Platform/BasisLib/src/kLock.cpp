// Recursive locks: a plain mutex, its owner and a depth. Only the owner enters again (depth + 1) without
// taking the mutex; keeping the owner here (rather than relying on the system mutex's error checks) lets an
// exit by a thread that does not hold the lock be refused. An uncontended enter and exit is one mutex lock
// and unlock.
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Threads/kLock.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace BasisLib;

kType xxkLock_type = kNULL;

namespace
{
struct kLockClass
{
    kObjectClass base;
    std::mutex mutex;
    // Written by the thread that holds the mutex; read by any thread, which can only find its own id
    // there when it holds the lock itself.
    std::atomic<std::thread::id> owner;
    kSize depth = 0; // the owner's only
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
    std::thread::id self = std::this_thread::get_id();

    if (obj->owner.load(std::memory_order_relaxed) != self)
    {
        obj->mutex.lock();
        obj->owner.store(self, std::memory_order_relaxed);
    }
    ++obj->depth;
    return kOK;
}

kStatus kLock_Exit(kLock lock)
{
    xkObjOr(kLock, lock, kERROR_PARAMETER);

    if (obj->owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return kERROR_STATE;

    if (--obj->depth == 0)
    {
        obj->owner.store(std::thread::id(), std::memory_order_relaxed);
        obj->mutex.unlock();
    }
    return kOK;
}
