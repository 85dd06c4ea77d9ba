// Least-trimmed-squares circle fit: random three-point starts, each improved by concentration steps
// (fit the kept points, keep the points nearest to that fit, repeat while the trimmed sum falls).
#include <TbxVisionLib/FitCircle.h>

#include <Optic/kS3dCircle2d.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
constexpr int startCount = 50;
constexpr int maxConcentrationSteps = 30;
constexpr int maxRefineSteps = 50;

struct Circle
{
    double x = 0, y = 0, r = 0;
};

// Unsigned distance to the circumference, not to the centre: for radius 5 about the origin, the
// point (3, 0) gives |3 - 5| = 2.
double Distance(const kPoint64f& p, const Circle& c)
{
    return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - c.r);
}

// Gathers the indexed points into one contiguous array, the form the library fit takes. circle is
// written only on success, so after a failure the caller still holds its previous circle.
bool AlgebraicFit(const kPoint64f* points, const kSize* indexes, kSize count, Circle& circle)
{
    std::vector<kPoint64f> subset(count);
    for (kSize i = 0; i < count; ++i)
        subset[i] = points[indexes[i]];

    kPoint64f centre;
    k64f radius;
    if (!kSuccess(kS3dCircle2d_FitPoint64f(subset.data(), count, &centre, &radius)))
        return false;

    circle = {centre.x, centre.y, radius};
    return true;
}

// Orders `order` so that its first `keep` entries are the points nearest to the circle; returns the sum of
// their squared distances.
double KeepNearest(const kPoint64f* points, const Circle& circle, std::vector<kSize>& order, kSize keep,
                   std::vector<double>& distance)
{
    // Distances are stored by point number, not by position in order, so they stay valid while
    // order is being permuted.
    for (kSize i = 0; i < distance.size(); ++i)
        distance[i] = Distance(points[i], circle);

    // A partial partition is enough because only the set of kept points matters, not their
    // ranking. keep must be at least 1.
    std::nth_element(order.begin(), order.begin() + (keep - 1), order.end(),
                     [&](kSize a, kSize b) { return distance[a] < distance[b]; });

    double sum = 0;
    for (kSize i = 0; i < keep; ++i)
        sum += distance[order[i]] * distance[order[i]];
    return sum;
}

struct Random
{
    k32u state;

    k32u Next()
    {
        // Xorshift generator: a state of 0 would stay 0 for ever, so it must start non-zero.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Gauss-Newton on the perpendicular distances; false when a step cannot be solved.
bool GeometricRefine(const kPoint64f* points, const kSize* indexes, kSize count, Circle& circle)
{
    // Iterates on a copy, so that a false return leaves the caller's circle unchanged.
    Circle c = circle;

    for (int step = 0; step < maxRefineSteps; ++step)
    {
        double a[3][3] = {}, b[3] = {};

        for (kSize i = 0; i < count; ++i)
        {
            const kPoint64f& p = points[indexes[i]];
            double d = std::hypot(p.x - c.x, p.y - c.y);
            // A point exactly at the centre gives no direction for the derivative and would divide
            // by zero below.
            if (d == 0)
                return false;

            // j is the gradient of the residual e by x, y and r. With centre (0, 0), r = 4 and the
            // point (5, 0), d = 5, j = (-1, 0, -1) and e = 1: moving the centre towards the point
            // or enlarging the radius both shrink e.
            double j[3] = {(c.x - p.x) / d, (c.y - p.y) / d, -1.0}, e = d - c.r;
            for (int r = 0; r < 3; ++r)
            {
                b[r] -= j[r] * e;
                for (int k = 0; k < 3; ++k)
                    a[r][k] += j[r] * j[k];
            }
        }

        double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        // Written as a negated comparison so that a NaN determinant is refused too.
        if (!(std::fabs(det) > 1e-300) || !std::isfinite(det))
            return false;

        // Cramer's rule: unknown col is the determinant with that column replaced by b, divided by
        // det.
        double delta[3];
        for (int col = 0; col < 3; ++col)
        {
            double m[3][3];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    m[r][k] = (k == col) ? b[r] : a[r][k];
            delta[col] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                          m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                          m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
                         det;
        }

        c.x += delta[0];
        c.y += delta[1];
        c.r += delta[2];
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !(c.r > 0))
            return false;
        // The tolerance grows with the radius. Running out of steps without meeting it still
        // counts as success, with the last circle reached.
        if (std::fabs(delta[0]) + std::fabs(delta[1]) + std::fabs(delta[2]) <= 1e-12 * (1.0 + c.r))
            break;
    }
    circle = c;
    return true;
}
} // namespace

namespace Tvl
{
kStatus FitCircleByRLTS(const kPoint64f* points, kSize count, k64f outlierPercent, kPoint64f& centre, k64f& radius,
                        k32s* outliers, k32u* seed, k32s refine)
{
    if (!points && count > 0)
        return kERROR_PARAMETER;
    if (count < 3)
        return kERROR_NOT_FOUND;

    // NaN counts as 0 and the share is limited to 0..100. For 10 points, 25 percent drops
    // llround(2.5) = 3 and keeps 7; 100 percent would keep none, so the minimum of 3 applies.
    const double percent = std::clamp(std::isnan(outlierPercent) ? 0.0 : outlierPercent, 0.0, 100.0);
    const kSize keep = std::max<kSize>(3, count - (kSize)std::llround(count * percent / 100.0));

    std::vector<kSize> order(count);
    std::vector<double> distance(count);
    std::iota(order.begin(), order.end(), 0);

    Circle best;
    bool found = false;

    // With nothing to trim, a single fit of all points suffices and the seed is neither read nor
    // advanced.
    if (keep == count)
    {
        found = AlgebraicFit(points, order.data(), count, best);
    }
    else
    {
        Random random = {(seed && *seed) ? *seed : 0x9E3779B9u};
        double bestSum = INFINITY;

        for (int start = 0; start < startCount; ++start)
        {
            kSize sample[3] = {random.Next() % count, random.Next() % count, random.Next() % count};
            Circle circle;

            // A repeated index or a failed fit uses up this start; it is not drawn again.
            if (sample[0] == sample[1] || sample[1] == sample[2] || sample[0] == sample[2] ||
                !AlgebraicFit(points, sample, 3, circle))
                continue;

            double sum = KeepNearest(points, circle, order, keep, distance);
            for (int step = 0; step < maxConcentrationSteps; ++step)
            {
                Circle next;
                if (!AlgebraicFit(points, order.data(), keep, next))
                    break;

                double nextSum = KeepNearest(points, next, order, keep, distance);
                // On this exit order already belongs to the rejected next, while circle is still
                // the better fit.
                if (!(nextSum < sum))
                    break;
                circle = next;
                sum = nextSum;
            }
            if (sum < bestSum)
            {
                bestSum = sum;
                best = circle;
                found = true;
            }
        }
        if (seed)
            *seed = random.state;
    }
    if (!found)
        return kERROR_NOT_FOUND;

    // order reflects the last circle tried, not the best one, so the kept set must be rebuilt
    // before it is refined or reported.
    KeepNearest(points, best, order, keep, distance);
    // Refinement works on a fixed kept set; a moved circle can change which points are nearest,
    // hence the second ranking.
    if (refine && GeometricRefine(points, order.data(), keep, best))
        KeepNearest(points, best, order, keep, distance);

    // Centre, radius and outliers are written only from here on, so every error return leaves them
    // as they were.
    centre = {best.x, best.y};
    radius = best.r;
    if (outliers)
    {
        std::fill(outliers, outliers + count, 1);
        for (kSize i = 0; i < keep; ++i)
            outliers[order[i]] = 0;
    }
    return kOK;
}
} // namespace Tvl
