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

kInlineFx(kTimerQueryFx) BasisLib_TimerQueryHandler(void)
{
    return xBasisLib_timerQueryFx;
}

kInlineFx(k64u) BasisLib_TimerMultiplier(void)
{
    return xBasisLib_timerMultiplier;
}

kInlineFx(k64u) BasisLib_TimerDivider(void)
{
    return xBasisLib_timerDivider;
}

kEndHeader()

#endif
