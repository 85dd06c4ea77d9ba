/* Test seams of parallel execution. */
#ifndef BASIS_TEST_K_PARALLEL_SEAMS_H
#define BASIS_TEST_K_PARALLEL_SEAMS_H

#include <Basis/BasisDef.h>

kBeginHeader()

/* The number of workers kParallel_Execute runs when asked for 0 (0: one per processor again). */
kExportFx(kStatus) BasisTest_SetParallelWorkerCount(kSize count);

kEndHeader()

#endif
