/* Periodic timers: a thread of their own calls a callback at the period of the last start until
   stopped. */
#ifndef BASIS_K_PERIODIC_H
#define BASIS_K_PERIODIC_H

#include <Basis/BasisRecords.h>

kBeginHeader()

typedef kObject kPeriodic;
typedef kStatus (*kPeriodicElapsedFx)(kPointer receiver, kPeriodic timer);

extern kExportData(kType) xxkPeriodic_type;

/* A stopped timer whose thread has the given name; stackSize 0 is the default stack and priority 0
   the normal priority (other offsets are not applied). */
kExportFx(kStatus) xkPeriodic_Construct(kPeriodic* timer, const kChar* threadName, kSize stackSize, k32s priority,
                                        kAlloc allocator);
/* (Re)starts: the callback runs `period` microseconds from now (0: at once), then every period after
   the previous due time (at once when a callback overran). Called from the callback, it re-arms with
   the new period counted from that moment. */
kExportFx(kStatus) kPeriodic_Start(kPeriodic timer, k64u period, kPeriodicElapsedFx onElapsed, kPointer receiver);
/* No further callback runs; from another thread, also waits for a running callback to return. */
kExportFx(kStatus) kPeriodic_Stop(kPeriodic timer);
/* 1 between a start and a stop. */
kExportFx(kBool) kPeriodic_Enabled(kPeriodic timer);

kEndHeader()

#include <Basis/Threads/kPeriodic.x.h>

#endif
