// Circle fitting of profile points: the algebraic least-squares circle, the random three-point sample, and the
// three methods a profile tool chooses from (iterative least squares, RANSAC, robust least squares).
//
// Points are kArrayList of kPoint64f: the profile's x first, its z second. A centre is two k64f (x, z).
// Every method leaves in the list only the points it kept.
#ifndef RO_PROFILE_CIRCLE_FIT_H
#define RO_PROFILE_CIRCLE_FIT_H

#include <Basis/Basis.h>
#include <Basis/Data/kArrayList.h>
#include <RoApi/Object.h>

#include <functional>

// The source of RANSAC's samples: integers from 0 to CircleRandomMax.
using CircleRandom = std::function<k32s()>;
constexpr k32s CircleRandomMax = 32767;

// A generator seeded with the current calendar time in whole seconds.
CircleRandom TimeSeededCircleRandom();

// The least-squares circle x² + z² + D·x + E·z + F = 0 through the normal equations. Throws Ro::Exception
// (operation "FitCircleSimple"): kERROR_PARAMETER for fewer than 3 points or a determinant below 1e-9 in
// magnitude; the status of a failing matrix operation.
void FitCircleSimple(kArrayList points, k64f centre[2], k64f* radius, kAlloc allocator);

// Three points at distinct indices drawn with `random`, in the order drawn, in a new list of capacity 3.
// Throws Ro::Exception (operation "Get3RandomPoints"): kERROR_PARAMETER for fewer than 3 points; the status
// of a failing list operation.
void Get3RandomPoints(kArrayList points, Ro::Object<kArrayList>& sample, kAlloc allocator, CircleRandom& random);

// Removes the point furthest from the fitted circle, one at a time, until the share of points given by
// outlierPercent (taken within 0..100) is gone, keeping at least 3. The circle reported is the one fitted
// before the last removal. kERROR for fewer than 3 points; otherwise the status of a failing fit or removal.
kStatus FitCircleIterativeLeastSquares(kArrayList points, k64f outlierPercent, k64f centre[2], k64f* radius,
                                       kAlloc allocator);

// RANSAC: iterateTimes random three-point circles; the one with the most points within tolerance wins
// (the earliest of equals), and the circle is fitted again to those points, which replace *points (the old
// list is destroyed). An iteration whose three points give no circle counts as an iteration without a
// candidate. kERROR for fewer than 3 points, kERROR_NOT_FOUND when no candidate holds 3 points.
kStatus FitCircleRansac(kArrayList* points, k64s iterateTimes, k64f tolerance, k64f centre[2], k64f* radius,
                        kAlloc allocator, CircleRandom& random);

// The robust circle of the vision library, or a stand-in of it in tests.
using RobustCircleFx = kStatus (*)(const kPoint64f* points, kSize count, k64f outlierPercent, kPoint64f& centre,
                                   k64f& radius, k32s* outliers, k32u* seed, k32s refine);

// Iterative robust least squares: the points the robust fit rejects are removed, the others keep their order.
// kERROR when the fit finds no circle; the status of a failing list operation.
kStatus FitCircleRobust(kArrayList points, k64f outlierPercent, k32u seed, k64f centre[2], k64f* radius,
                        RobustCircleFx robustFit = kNULL);

#endif
