/* Test seams of the platform library's allocators: an allocator that fails on demand, and live
   allocation counts of any allocator of the platform. */
#ifndef BASIS_TEST_K_TEST_ALLOC_H
#define BASIS_TEST_K_TEST_ALLOC_H

#include <Basis/Basis.h>

kBeginHeader()

extern kExportData(kType) xxkTestAlloc_type;

/* An allocator over the application allocator with the given traits; it succeeds until told otherwise. */
kExportFx(kStatus) kTestAlloc_Construct(kAlloc* alloc, kAllocTrait traits);
/* After `successes` more successful gets, every get fails with `status` (a negative count: never). */
kExportFx(kStatus) kTestAlloc_FailGetAfter(kAlloc alloc, k64s successes, kStatus status);
/* Every free fails with `status` and frees nothing while `fail` is set. */
kExportFx(kStatus) kTestAlloc_FailFree(kAlloc alloc, kBool fail, kStatus status);
kExportFx(k64s) kTestAlloc_GetCount(kAlloc alloc);
/* From now on counts the gets of at least `size` bytes, from 0 (kTestAlloc_LargeGetCount). */
kExportFx(kStatus) kTestAlloc_CountLargeGets(kAlloc alloc, kSize size);
kExportFx(k64s) kTestAlloc_LargeGetCount(kAlloc alloc);

/* Blocks got and not yet freed through the application, system or a test allocator. */
kExportFx(k64s) BasisTest_LiveAllocations(kAlloc alloc);

kEndHeader()

#endif
