// Recursive locks over POSIX recursive mutexes, which also refuse an exit by a thread that does
// not hold them.
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Threads/kLock.h>

#include <pthread.h>

using namespace BasisLib;

kType xxkLock_type = kNULL;

namespace
{
struct kLockClass
{
    kObjectClass base;
    pthread_mutex_t mutex;
};
} // namespace

kDeclareCastFx(kLock, kLockClass, "../../../Platform/Basis/Basis/Threads/kLock.h")

namespace
{
kStatus LockVRelease(kObject lock)
{
    kLockClass* obj = kCast(kLock, lock);

    pthread_mutex_destroy(&obj->mutex);
    return ReleaseRecord(obj);
}

kStatus InitLock(kLockClass* obj)
{
    pthread_mutexattr_t attributes;

    if (pthread_mutexattr_init(&attributes) != 0)
        return kERROR;

    int result = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    if (result == 0)
        result = pthread_mutex_init(&obj->mutex, &attributes);

    pthread_mutexattr_destroy(&attributes);
    return (result == 0) ? kOK : kERROR;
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
    return NewObject<kLockClass>(lock, xxkLock_type, allocator, InitLock);
}

kStatus kLock_Enter(kLock lock)
{
    xkObjOr(kLock, lock, kERROR_PARAMETER);

    return (pthread_mutex_lock(&obj->mutex) == 0) ? kOK : kERROR;
}

kStatus kLock_Exit(kLock lock)
{
    xkObjOr(kLock, lock, kERROR_PARAMETER);

    return (pthread_mutex_unlock(&obj->mutex) == 0) ? kOK : kERROR_STATE;
}
