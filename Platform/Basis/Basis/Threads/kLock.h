/* Recursive locks: the owning thread may enter again; each enter needs its exit. */
#ifndef BASIS_K_LOCK_H
#define BASIS_K_LOCK_H

#include <Basis/BasisRecords.h>

kBeginHeader()

typedef kObject kLock;

extern kExportData(kType) xxkLock_type;

kExportFx(kStatus) kLock_Construct(kLock* lock, kAlloc allocator);
kExportFx(kStatus) kLock_Enter(kLock lock);
/* kERROR_STATE when the calling thread does not hold the lock. */
kExportFx(kStatus) kLock_Exit(kLock lock);

kEndHeader()

#endif
