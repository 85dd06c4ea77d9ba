// Robust circle fit of 2-D points.
#ifndef TBX_VISION_LIB_FIT_CIRCLE_H
#define TBX_VISION_LIB_FIT_CIRCLE_H

#include <TbxVisionLib/TvlDef.h>

namespace Tvl
{
/*
 * Least-trimmed-squares circle: finds the circle for which the count - round(count * outlierPercent / 100)
 * points (at least 3) nearest to it have the smallest sum of squared distances to it, from random
 * three-point starts refined by concentration steps. With refine non-zero the circle is then refined by
 * geometric least squares (perpendicular distances) on the kept points; otherwise it is the algebraic fit
 * of the kept points.
 *
 * Writes centre and radius, and outliers[i] = 1 for each point left out, 0 for each point kept (outliers may
 * be null). seed is the state of the random starts: read, and advanced so that the next call draws other
 * starts (null: a fixed start). Any count is accepted: with fewer than 3 points, or points on one line,
 * nothing is written and the result is kERROR_NOT_FOUND. outlierPercent is clamped to 0..100. Null points
 * with a count above 0: kERROR_PARAMETER.
 */
TvlExport kStatus FitCircleByRLTS(const kPoint64f* points, kSize count, k64f outlierPercent, kPoint64f& centre,
                                  k64f& radius, k32s* outliers, k32u* seed, k32s refine);
} // namespace Tvl

#endif
