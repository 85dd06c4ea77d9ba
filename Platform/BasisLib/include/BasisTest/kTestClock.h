/* Test seam of the platform's time source. Every time-out of the platform (timers, sleeps, joins,
   semaphore and queue waits, periodic timers, socket and process waits) runs on kTimer_Now, so a
   test can replace the clock and drive long waits without waiting. */
#ifndef BASIS_TEST_K_TEST_CLOCK_H
#define BASIS_TEST_K_TEST_CLOCK_H

#include <Basis/Threads/kTimer.h>

kBeginHeader()

/* Installs a tick query with its ratio (ticks x multiplier / divider = microseconds); a null query
   restores the system clock. kERROR_PARAMETER for a zero divider. Other threads may read the time
   meanwhile: each reading takes the query and its ratio from one source, the old or the new. */
kExportFx(kStatus) BasisTest_SetTimerSource(kTimerQueryFx query, k64u multiplier, k64u divider);
/* Installs a clock that stands still at `now` microseconds until advanced. */
kExportFx(kStatus) BasisTest_UseManualClock(k64u now);
kExportFx(kStatus) BasisTest_AdvanceClock(k64u microseconds);
/* Threads now blocked in a platform wait with a finite time-out (their deadline is fixed). */
kExportFx(k32s) BasisTest_TimedWaiters(void);

kEndHeader()

#endif
