// Timers: the start time and the duration on the platform clock.
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Threads/kTimer.h>

using namespace BasisLib;

// Measures elapsed and remaining time against a start time taken from kTimer_Now. Nothing runs in
// the background: each query reads the clock again and compares it with the stored start and
// duration.
kType xxkTimer_type = kNULL;

namespace
{
struct kTimerClass
{
    kObjectClass base;
    k64u start;
    k64u duration;
    bool started;
};
} // namespace

kDeclareCastFx(kTimer, kTimerClass, "../../../Platform/Basis/Basis/Threads/kTimer.h")

namespace BasisLib
{
kStatus RegisterTimerType(kAssembly assembly)
{
    return xkAssembly_AddClass(assembly, &xxkTimer_type, "kTimer", xxkObject_type, "kObject", sizeof(kTimerClass));
}
} // namespace BasisLib

kStatus kTimer_Construct(kTimer* timer, kAlloc allocator)
{
    return NewObject<kTimerClass>(timer, xxkTimer_type, allocator);
}

kStatus kTimer_Start(kTimer timer, k64u totalTime)
{
    xkObjOr(kTimer, timer, kERROR_PARAMETER);

    // Starting a running timer again simply replaces its start and duration.
    obj->start = kTimer_Now();
    obj->duration = totalTime;
    obj->started = true;
    return kOK;
}

k64u kTimer_Elapsed(kTimer timer)
{
    xkObjOr(kTimer, timer, 0);

    return obj->started ? kTimer_Now() - obj->start : 0;
}

k64u kTimer_Remaining(kTimer timer)
{
    xkObjOr(kTimer, timer, 0);

    // A timer not yet started, or started with kINFINITE, does not expire.
    if (!obj->started || obj->duration == kINFINITE)
        return kINFINITE;

    k64u elapsed = kTimer_Now() - obj->start;
    // The comparison keeps the unsigned subtraction from wrapping. For a duration of 1000, 400
    // elapsed leaves 600 and 1200 elapsed gives 0.
    return (elapsed >= obj->duration) ? 0 : obj->duration - elapsed;
}

kBool kTimer_IsExpired(kTimer timer)
{
    // A duration of 0 expires at once. A handle rejected by kTimer_Remaining yields 0 and so reads
    // as expired too.
    return kTimer_Remaining(timer) == 0;
}
