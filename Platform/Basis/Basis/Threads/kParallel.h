/* Parallel execution: one function run by several workers at once, each told its share of a range. */
#ifndef BASIS_K_PARALLEL_H
#define BASIS_K_PARALLEL_H

#include <Basis/BasisRecords.h>

kBeginHeader()

/* What a worker is told: its index among `count` workers. */
typedef struct kParallelArgsClass
{
    kSize index;
    kSize count;
} kParallelArgsClass;

typedef const kParallelArgsClass* kParallelArgs;
typedef kStatus (*kParallelFx)(kPointer receiver, kParallelArgs args);

/* Runs function(receiver, args) on `workerCount` workers (0: one per processor), the calling thread
   being one of them, and returns when all have finished: kOK, or the failure of the first failing
   worker by index. */
kExportFx(kStatus) kParallel_Execute(kParallelFx function, kPointer receiver, kSize workerCount);

/* The worker's share [begin, end) of the range [first, last): consecutive shares, in worker order,
   that cover the range exactly once and differ in length by at most one. */
kExportFx(kSSize) kParallelArgs_Begin(kParallelArgs args, kSSize first, kSSize last);
kExportFx(kSSize) kParallelArgs_End(kParallelArgs args, kSSize first, kSSize last);

kEndHeader()

#endif
