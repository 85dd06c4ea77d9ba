/* Closed area of a profile: the area that the profile points of one or two profiles (a part seen from
   above and from below) enclose around a centre, the largest gap of that perimeter, and the perimeter
   points in angular order. */
#ifndef ZUZAZEVO_RV_PROFILE_CLOSED_AREA_H
#define ZUZAZEVO_RV_PROFILE_CLOSED_AREA_H

#include <Basis/Basis.h>

kBeginHeader()

typedef kObject RvProfileClosedArea;

extern kExportData(kType) xxRvProfileClosedArea_type;

/* sampleSpacing: angular step in degrees at which the perimeter is sampled around the centre; the lowest
   finite double (or a value that is not above 0) keeps every point. maxGap: an arc length in real units;
   steps of the perimeter longer than it are reported by RvProfileClosedArea_GapIndexes; the lowest finite
   double reports none. */
kExportFx(kStatus) RvProfileClosedArea_Construct(RvProfileClosedArea* closedArea, k64f sampleSpacing, k64f maxGap,
                                                 kAlloc allocator);

/* Measures the closed area of the raw points (x, z; -32768 marks a missing coordinate) of ranges and
   ranges2, converted as raw x scale + offset, that lie in region (x, z, width, height; edges included).
   centre (x, z): with centreGiven, the centre to measure around, which must be valid; otherwise it receives
   the centre of the points' bounding box. Outputs, each the lowest finite double when absent: centre (no
   valid centre), area (fewer than 3 perimeter points or no centre), gapArc and gapPoints[0..1] (the arc
   length of the longest step of the closed perimeter, and its two ends, x and z). Absent results are no
   failure. Null outputs, a null region or null ranges with a count above 0: kERROR_PARAMETER. */
kExportFx(kStatus) RvProfileClosedArea_Apply(RvProfileClosedArea closedArea, const kPoint16s* ranges, kSize count,
                                             const kPoint16s* ranges2, kSize count2, k64f scaleX, k64f scaleZ,
                                             k64f offsetX, k64f offsetZ, const kRect64f* region, kBool centreGiven,
                                             kPoint64f* centre, k64f* area, k64f* gapArc, kPoint64f* gapPoints);

/* The perimeter of the last Apply, in ascending polar angle around the centre, starting after the longest
   step (so that the longest step is the one between the last point and the first). Owned by the object. */
kExportFx(kStatus) RvProfileClosedArea_SortedPoints(RvProfileClosedArea closedArea, kPoint64f** points,
                                                    kSize* count);

/* Ascending positions g in the sorted points (0 < g < count) where the step from point g - 1 to point g is
   an arc longer than maxGap. Owned by the object. */
kExportFx(kStatus) RvProfileClosedArea_GapIndexes(RvProfileClosedArea closedArea, k32s** indexes, kSize* count);

kEndHeader()

#endif
