// Percentile bounds of a list of values.
#ifndef TBX_HELPER_LIB_THL_PERCENTILE_H
#define TBX_HELPER_LIB_THL_PERCENTILE_H

#include <TbxHelperLib/ThlDef.h>

/*
 * The values at the low and the high percentile of a kArrayList of k64f: percentile p (clamped to 0..100)
 * is the value at position round(p / 100 x (n - 1)) of the n values in ascending order (values that are
 * not numbers are left out). The list itself is neither sorted nor changed. kERROR_NOT_FOUND for a list
 * without values, kERROR_PARAMETER for a list of another item type or missing outputs.
 */
ThlExport kStatus ThlFilterPercentileDistanceUnsorted(kArrayList values, k64f lowPercentile, k64f highPercentile,
                                                      k64f* lower, k64f* upper);

#endif
