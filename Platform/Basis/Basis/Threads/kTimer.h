/* The time source in microseconds, and timers that measure elapsed and remaining time on it. */
#ifndef BASIS_K_TIMER_H
#define BASIS_K_TIMER_H

#include <Basis/BasisRecords.h>
#include <Basis/BasisLib.x.h>

kBeginHeader()

kInlineFx(k64u) kTimer_Ticks(void)
{
    return BasisLib_TimerQueryHandler()();
}

/* ticks x multiplier (wrapping 64-bit product) / divider. */
kInlineFx(k64u) kTimer_FromTicks(k64u ticks)
{
    return ticks * BasisLib_TimerMultiplier() / BasisLib_TimerDivider();
}

/* Microseconds since a platform-defined origin; monotonic. */
kInlineFx(k64u) kTimer_Now(void)
{
    kTimerQueryFx query;
    k64u multiplier, divider;

    /* kTimer_FromTicks(kTimer_Ticks()), with the query and its ratio taken from one source. */
    xBasisLib_TimerSource(&query, &multiplier, &divider);
    return query() * multiplier / divider;
}

typedef kObject kTimer;

extern kExportData(kType) xxkTimer_type;

kExportFx(kStatus) kTimer_Construct(kTimer* timer, kAlloc allocator);
/* Starts counting now; the timer expires after totalTime microseconds (kINFINITE: never). */
kExportFx(kStatus) kTimer_Start(kTimer timer, k64u totalTime);
/* Microseconds since the start; 0 for a timer never started. */
kExportFx(k64u) kTimer_Elapsed(kTimer timer);
/* Microseconds left, 0 once expired; kINFINITE without a limit or when never started. */
kExportFx(k64u) kTimer_Remaining(kTimer timer);
/* 1 once a started timer has run its time; a timer never started has not expired. */
kExportFx(kBool) kTimer_IsExpired(kTimer timer);

kEndHeader()

#endif
