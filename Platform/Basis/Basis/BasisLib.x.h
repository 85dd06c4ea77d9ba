/* The platform's time source: a tick query and the ratio that turns ticks into microseconds
   (ticks x multiplier / divider). */
#ifndef BASIS_LIB_X_H
#define BASIS_LIB_X_H

#include <Basis/BasisDef.h>

kBeginHeader()

typedef k64u (*kTimerQueryFx)(void);

extern kExportData(kTimerQueryFx) xBasisLib_timerQueryFx;
extern kExportData(k64u) xBasisLib_timerMultiplier;
extern kExportData(k64u) xBasisLib_timerDivider;
/* Odd while the clock seam replaces the three data above, even otherwise: a reader that finds the same
   even value before and after reading them has read one source whole. */
extern kExportData(k32u) xBasisLib_timerVersion;

/* Each datum is read atomically, since the clock seam may replace it while other threads read the time. */
kInlineFx(kTimerQueryFx) BasisLib_TimerQueryHandler(void)
{
    return __atomic_load_n(&xBasisLib_timerQueryFx, __ATOMIC_SEQ_CST);
}

kInlineFx(k64u) BasisLib_TimerMultiplier(void)
{
    return __atomic_load_n(&xBasisLib_timerMultiplier, __ATOMIC_SEQ_CST);
}

kInlineFx(k64u) BasisLib_TimerDivider(void)
{
    return __atomic_load_n(&xBasisLib_timerDivider, __ATOMIC_SEQ_CST);
}

/* The three data as one set: never one source's query with another's ratio. */
kInlineFx(void) xBasisLib_TimerSource(kTimerQueryFx* query, k64u* multiplier, k64u* divider)
{
    k32u version;

    do
    {
        version = __atomic_load_n(&xBasisLib_timerVersion, __ATOMIC_SEQ_CST);
        *query = BasisLib_TimerQueryHandler();
        *multiplier = BasisLib_TimerMultiplier();
        *divider = BasisLib_TimerDivider();
    } while ((version & 1) != 0 || __atomic_load_n(&xBasisLib_timerVersion, __ATOMIC_SEQ_CST) != version);
}

kEndHeader()

#endif
