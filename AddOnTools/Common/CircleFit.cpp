/*
 * Fits circles to profile points and cuts the point list down to the points a method kept. The
 * iterative and RANSAC methods both solve through the same algebraic fit, which throws on failure,
 * while the robust method hands the raw points to a function from the caller or to the vision
 * library. All three run their body inside one wrapper that turns a thrown status into a returned
 * one. The iterative and robust methods shorten the caller's list in place and RANSAC replaces it,
 * so an element pointer taken before a call must not be used after it.
 */
#include "CircleFit.h"

#include <Basis/Data/kArray2.h>
#include <Optic/kMatrix.h>
#include <TbxVisionLib/FitCircle.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <new>
#include <random>
#include <utility>
#include <vector>

namespace
{
// Throws the located exception of the operation when status is not kOK.
#define xCircleFitCheck(EXPR, OPERATION)                                                                   \
    do                                                                                                     \
    {                                                                                                      \
        kStatus circleFitStatus = (EXPR);                                                                  \
        if (!kSuccess(circleFitStatus))                                                                    \
            throw Ro::Exception(__LINE__, __FILE__, circleFitStatus, OPERATION, kNULL);                    \
    } while (0)

constexpr const char* SimpleName = "FitCircleSimple";
constexpr const char* SampleName = "Get3RandomPoints";
constexpr const char* RansacName = "TbxProfileCircleFit_CircleFitRansac";

// The distance is measured from the circle line, so inside and outside count alike: with centre
// (0, 0) and radius 4, the point (3, 4) gives |5 - 4| = 1 and the point (0, 3) gives |3 - 4| = 1.
k64f RadialResidual(const kPoint64f& point, const k64f centre[2], k64f radius)
{
    return std::fabs(std::sqrt((point.x - centre[0]) * (point.x - centre[0]) +
                               (point.y - centre[1]) * (point.y - centre[1])) -
                     radius);
}

// The pointer leads into the list's own storage, so it has to be fetched again once the list has
// changed.
const kPoint64f* Points(kArrayList points)
{
    return kArrayList_DataT(points, kPoint64f);
}

k64f& At(kArray2 array, kSize row, kSize column)
{
    return *(k64f*)kArray2_At(array, row, column);
}

// Runs a fitting method: the exceptions it raises become its status, and no exception leaves it.
template <typename Method>
kStatus CatchAll(Method&& method)
{
    try
    {
        // A kCheck inside the method's lambda leaves just the lambda, so its status reaches the
        // caller through this return.
        return method();
    }
    catch (const Ro::Exception& e)
    {
        return e.Status();
    }
    catch (const std::bad_alloc&)
    {
        // The index and flag vectors report exhausted memory by exception rather than by status,
        // hence this second handler.
        return kERROR_MEMORY;
    }
}
} // namespace

CircleRandom TimeSeededCircleRandom()
{
    // The engine lives inside the lambda and advances with each draw, which is why the lambda is
    // mutable. Copying the function copies the engine's state, and the copy then repeats the same
    // sequence; two generators made within the same second do so too.
    return [engine = std::minstd_rand((std::minstd_rand::result_type)std::time(kNULL)),
            spread = std::uniform_int_distribution<k32s>(0, CircleRandomMax)]() mutable { return spread(engine); };
}

void FitCircleSimple(kArrayList points, k64f centre[2], k64f* radius, kAlloc allocator)
{
    kSize n = kArrayList_Count(points);

    if (n < 3)
        xCircleFitCheck(kERROR_PARAMETER, SimpleName);

    // The matrices sit in owning objects because the checks below can throw at almost any step.
    Ro::Object<kArray2> a, b, inverse, solution;
    xCircleFitCheck(kArray2_Construct(&a, kTypeOf(k64f), 3, 3, allocator), SimpleName);
    xCircleFitCheck(kArray2_Zero(a.Get()), SimpleName);
    xCircleFitCheck(kArray2_Construct(&b, kTypeOf(k64f), 3, 1, allocator), SimpleName);
    xCircleFitCheck(kArray2_Zero(b.Get()), SimpleName);

    // Sums for the normal equations, named after the factors: xz is the sum of x·z, and a 1 stands
    // for the constant term, so x1 is the sum of x. b0 and b1 are the negated sums of x·(x² + z²)
    // and z·(x² + z²).
    k64f xx = 0, xz = 0, x1 = 0, zz = 0, z1 = 0, b0 = 0, b1 = 0;
    const kPoint64f* p = Points(points);
    for (kSize i = 0; i < n; ++i)
    {
        k64f x = p[i].x, z = p[i].y;
        xx += x * x;
        xz += x * z;
        x1 += x;
        zz += z * z;
        z1 += z;
        b0 += -x * x * x - x * z * z;
        b1 += -x * x * z - z * z * z;
    }
    // The matrix is symmetric, so each off-diagonal sum is stored on both sides of the diagonal.
    At(a.Get(), 0, 0) = xx;
    At(a.Get(), 0, 1) = At(a.Get(), 1, 0) = xz;
    At(a.Get(), 0, 2) = At(a.Get(), 2, 0) = x1;
    At(a.Get(), 1, 1) = zz;
    At(a.Get(), 1, 2) = At(a.Get(), 2, 1) = z1;
    At(a.Get(), 2, 2) = (k64f)n;
    At(b.Get(), 0, 0) = b0;
    At(b.Get(), 1, 0) = b1;
    At(b.Get(), 2, 0) = -xx - zz;

    k64f determinant = 0;
    xCircleFitCheck(kArray2_Construct(&inverse, kTypeOf(k64f), 3, 3, allocator), SimpleName);
    xCircleFitCheck(kMatrix_Invert(a.Get(), inverse.Get(), &determinant), SimpleName);
    // For three points the determinant is the square of twice their triangle's area, so points on
    // a line give 0. The bound depends on the units: a right triangle with legs of 0.01 gives 1e-8
    // and passes, one with legs of 0.005 gives 6.25e-10 and is refused.
    if (std::fabs(determinant) < 1e-9)
        xCircleFitCheck(kERROR_PARAMETER, SimpleName);

    xCircleFitCheck(kArray2_Construct(&solution, kTypeOf(k64f), 3, 1, allocator), SimpleName);
    xCircleFitCheck(kMatrix_Mul64f(inverse.Get(), b.Get(), solution.Get()), SimpleName);

    // Completing the square turns D, E and F into centre and radius. The points (1, 0), (0, 1) and
    // (-1, 0) solve to D = 0, E = 0, F = -1, hence centre (0, 0) and radius sqrt(4) / 2 = 1. The
    // outputs are written last, so a throw leaves them untouched.
    k64f d = At(solution.Get(), 0, 0), e = At(solution.Get(), 1, 0), f = At(solution.Get(), 2, 0);
    centre[0] = -d / 2;
    centre[1] = -e / 2;
    *radius = std::sqrt(d * d + e * e - 4 * f) / 2;
}

void Get3RandomPoints(kArrayList points, Ro::Object<kArrayList>& sample, kAlloc allocator, CircleRandom& random)
{
    kSize n = kArrayList_Count(points);

    if (n < 3)
        xCircleFitCheck(kERROR_PARAMETER, SampleName);

    kSize drawn[3];
    kSize held = 0;
    // A repeated index is drawn again, so the loop ends only after the source has led to three
    // different indices; a generator that returns a constant cannot be used here.
    while (held < 3)
    {
        // The clamp holds the index within 0..n-1 even if a caller's generator leaves its range.
        k64f r = (k64f)std::clamp(random(), 0, CircleRandomMax);
        // Scales the draw to 0..n-1 and rounds to nearest. With n = 11, a draw of 16384 gives
        // 5.0002 + 0.5 and so index 5, and 32767 gives index 10. The first and last index get
        // about half as many draws as the others.
        kSize index = (kSize)std::floor(r / CircleRandomMax * (k64f)(n - 1) + 0.5);
        bool repeated = false;
        for (kSize k = 0; k < held; ++k)
            repeated = repeated || drawn[k] == index;
        if (!repeated)
            drawn[held++] = index;
    }

    Ro::Object<kArrayList> list;
    xCircleFitCheck(kArrayList_Construct(&list, kTypeOf(kPoint64f), 3, allocator), SampleName);
    for (kSize index : drawn)
    {
        kPoint64f point;
        xCircleFitCheck(kArrayList_Item(points, index, &point), SampleName);
        xCircleFitCheck(kArrayList_Add(list.Get(), &point), SampleName);
    }
    // Handed over only when complete, so a throw above leaves the caller's sample as it was.
    sample = std::move(list);
}

kStatus FitCircleIterativeLeastSquares(kArrayList points, k64f outlierPercent, k64f centre[2], k64f* radius,
                                       kAlloc allocator)
{
    k32s n = (k32s)kArrayList_Count(points);

    if (n < 3)
        return kERROR;

    // A share outside 0..100 (a stored configuration is not checked against the limits) is taken at the
    // nearest bound, so that the number kept never exceeds the points and at least one fit always runs.
    k64f percent = (outlierPercent > 100) ? 100 : (outlierPercent >= 0) ? outlierPercent : 0;
    // The number to keep is rounded to nearest: 10 points at 25 percent give 7.5, so 8 stay and 2
    // go. A NaN percentage fails both comparisons above and counts as 0.
    k64f q = n * (100 - percent) / 100;
    const k32s least = 3;
    const k32s rounded = (k32s)((q > 0) ? q + 0.5 : q - 0.5);
    k32s keep = kMath_Max32s(&least, &rounded);

    return CatchAll([&]() -> kStatus {
        // With nothing to remove the loop below would not run and no circle would be set, so the
        // fit is made here.
        if (keep == n)
        {
            FitCircleSimple(points, centre, radius, allocator);
            return kOK;
        }
        while (n > keep)
        {
            // Each round fits first and removes afterwards: 10 points at 20 percent are fitted as
            // 10 and as 9, and 8 remain in the list.
            FitCircleSimple(points, centre, radius, allocator);

            const kPoint64f* p = Points(points);
            k64f worst = -DBL_MAX;
            kSize worstIndex = 0;
            for (k32s i = 0; i < n; ++i)
            {
                k64f residual = RadialResidual(p[i], centre, *radius);
                // The strict comparison picks the first of equally distant points.
                if (residual > worst)
                {
                    worst = residual;
                    worstIndex = (kSize)i;
                }
            }
            // The local count must follow the list, since it bounds both loops. Points removed
            // before a later failure stay removed.
            kCheck(kArrayList_Remove(points, worstIndex, kNULL));
            --n;
        }
        return kOK;
    });
}

kStatus FitCircleRansac(kArrayList* points, k64s iterateTimes, k64f tolerance, k64f centre[2], k64f* radius,
                        kAlloc allocator, CircleRandom& random)
{
    kSize n = kArrayList_Count(*points);

    if (n < 3)
        return kERROR;

    return CatchAll([&]() -> kStatus {
        std::vector<k64u> inliersIndices, inliersIndicesMax;
        inliersIndices.reserve(n);
        inliersIndicesMax.reserve(n);

        for (k64s iteration = 0; iteration < iterateTimes; ++iteration)
        {
            Ro::Object<kArrayList> sample;
            // Drawn outside the inner try, so a failing draw ends the whole method, whereas a
            // sample that cannot be fitted costs one iteration.
            Get3RandomPoints(*points, sample, allocator, random);

            k64f c[2], r;
            try
            {
                FitCircleSimple(sample.Get(), c, &r, allocator);
            }
            catch (const Ro::Exception&)
            {
                continue;
            }

            const kPoint64f* p = Points(*points);
            inliersIndices.clear();
            for (kSize i = 0; i < n; ++i)
            {
                if (RadialResidual(p[i], c, r) <= tolerance)
                    inliersIndices.push_back(i);
            }
            // Swapping instead of copying keeps both reserved buffers in use; the losing indices
            // are cleared in the next iteration.
            if (inliersIndices.size() > inliersIndicesMax.size())
                std::swap(inliersIndices, inliersIndicesMax);
        }

        // This is also the way out when iterateTimes is zero or negative.
        if (inliersIndicesMax.size() < 3)
            xCircleFitCheck(kERROR_NOT_FOUND, RansacName);

        Ro::Object<kArrayList> kept;
        xCircleFitCheck(kArrayList_Construct(&kept, kTypeOf(kPoint64f), inliersIndicesMax.size(), allocator),
                        RansacName);
        // The indices were collected in ascending order, so the new list keeps the order of the
        // profile.
        for (k64u index : inliersIndicesMax)
        {
            kPoint64f point;
            xCircleFitCheck(kArrayList_Item(*points, index, &point), RansacName);
            xCircleFitCheck(kArrayList_Add(kept.Get(), &point), RansacName);
        }
        // The final fit comes before the old list is destroyed, so if it fails the caller still
        // has the original points.
        FitCircleSimple(kept.Get(), centre, radius, allocator);

        xCircleFitCheck(kDestroyRef(points), RansacName);
        *points = kept.Release();
        return kOK;
    });
}

kStatus FitCircleRobust(kArrayList points, k64f outlierPercent, k32u seed, k64f centre[2], k64f* radius,
                        RobustCircleFx robustFit)
{
    kSize n = kArrayList_Count(points);
    kPoint64f* p = kArrayList_DataT(points, kPoint64f);

    return CatchAll([&]() -> kStatus {
        std::vector<k32s> outliers(n, 0);
        kPoint64f fitted = {0, 0};

        *radius = -DBL_MAX;
        (robustFit ? robustFit : &Tvl::FitCircleByRLTS)(p, n, outlierPercent, fitted, *radius, outliers.data(),
                                                        &seed, 1);
        // Success is read from the radius set before the call, not from the returned status. On
        // this return the caller's radius is still -DBL_MAX and the list is unchanged.
        if (*radius == -DBL_MAX)
            return kERROR;

        centre[0] = fitted.x;
        centre[1] = fitted.y;

        // Compacts in place: kept cannot pass i, so no unread point is overwritten. Flags 0, 1, 0
        // move the third point to index 1, and the list is cut to 2.
        kSize kept = 0;
        for (kSize i = 0; i < n; ++i)
        {
            if (outliers[i] == 0)
                p[kept++] = p[i];
        }
        return kArrayList_Resize(points, kept);
    });
}
