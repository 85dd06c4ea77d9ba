/* Counting semaphores. */
#ifndef BASIS_K_SEMAPHORE_H
#define BASIS_K_SEMAPHORE_H

#include <Basis/BasisRecords.h>

kBeginHeader()

typedef kObject kSemaphore;

extern kExportData(kType) xxkSemaphore_type;

kExportFx(kStatus) kSemaphore_Construct(kSemaphore* semaphore, kSize initialCount, kAlloc allocator);
/* Adds one to the count, waking one waiter. */
kExportFx(kStatus) kSemaphore_Post(kSemaphore semaphore);
/* Takes one from the count, waiting up to timeout microseconds (0: none, kINFINITE: no limit) while it
   is 0; kERROR_TIMEOUT when none could be taken. */
kExportFx(kStatus) kSemaphore_Wait(kSemaphore semaphore, k64u timeout);

kEndHeader()

#endif
