// Plane and circle fits against closed-form references, and vector normalisation.
#include <Optic/kS3dCircle2d.h>
#include <Optic/kS3dMath.h>
#include <Optic/kS3dPlane3d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Checks plane fits, circle fits and vector normalisation against inputs whose answer is known in
// closed form. The vector helpers build an orthonormal frame for synthetic points and measure how
// far points lie from a fitted plane. The plane tests cover exact recovery, minimality under
// random noise and the sign of the normal. The refusal tests preset the outputs with marker
// values, so a write on failure shows up.
kPoint3d64f Cross(kPoint3d64f a, kPoint3d64f b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The vector must not be zero, since its length is the divisor.
kPoint3d64f Unit(kPoint3d64f v)
{
    double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

double Dot(kPoint3d64f a, kPoint3d64f b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The quantity a least-squares plane minimises. The dot product is a distance only while
// plane.normal has unit length, so a changed normal has to be normalised again before it is passed
// in.
double SumOfSquaredDistances(const std::vector<kPoint3d64f>& points, const kPlane3d64f& plane)
{
    double sum = 0;
    for (const kPoint3d64f& p : points)
    {
        double d = Dot({p.x - plane.point.x, p.y - plane.point.y, p.z - plane.point.z}, plane.normal);
        sum += d * d;
    }
    return sum;
}
} // namespace

TEST(kS3dPlane3d, FitsTheTruePlaneWhenNoiseIsUncorrelatedWithPosition)
{
    // Points p0 + i u + j v + e(i, j) n on a symmetric grid, with e = +-0.05 alternating like a
    // checkerboard: the noise is orthogonal to i and j, so the least-squares plane keeps the true normal
    // and is offset along it by the noise mean, 0.05 / 21^2.
    const kPoint3d64f n = Unit({0.2, -0.3, 1.0});
    // The cross product with the y axis is perpendicular to n and non-zero because n is not
    // parallel to that axis. The next vector needs no scaling, as the cross product of two
    // perpendicular unit vectors already has length 1.
    const kPoint3d64f u = Unit(Cross({0, 1, 0}, n));
    const kPoint3d64f v = Cross(n, u);
    const kPoint3d64f p0 = {12.5, -4.0, 30.0};
    const int half = 10;
    const double noise = 0.05;

    std::vector<kPoint3d64f> points;
    for (int i = -half; i <= half; ++i)
    {
        for (int j = -half; j <= half; ++j)
        {
            // An odd negative sum gives a remainder of -1, which also selects -noise. Of the 441
            // points 221 get +0.05 and 220 get -0.05, which leaves one unbalanced 0.05 in the
            // mean.
            double e = ((i + j) % 2 == 0) ? noise : -noise;
            points.push_back({p0.x + i * u.x + j * v.x + e * n.x, p0.y + i * u.y + j * v.y + e * n.y,
                              p0.z + i * u.z + j * v.z + e * n.z});
        }
    }

    kPlane3d64f plane = {};
    ASSERT_EQ(kS3dPlane3d_FitPoint64f(points.data(), (k32u)points.size(), &plane), kOK);

    // Comparing components directly also fixes the sign: n has a positive z, and the fit has to
    // return that one of the two opposite normals.
    EXPECT_NEAR(plane.normal.x, n.x, 1e-12);
    EXPECT_NEAR(plane.normal.y, n.y, 1e-12);
    EXPECT_NEAR(plane.normal.z, n.z, 1e-12);
    EXPECT_NEAR(Dot(plane.normal, plane.normal), 1.0, 1e-14);
    const double offset = Dot({plane.point.x - p0.x, plane.point.y - p0.y, plane.point.z - p0.z}, n);
    EXPECT_NEAR(offset, noise / ((2 * half + 1) * (2 * half + 1)), 1e-12);
}

TEST(kS3dPlane3d, RandomNoiseFitIsALeastSquaresMinimum)
{
    // No tilt of the fitted normal lowers the sum of squared distances.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.2);
    std::uniform_real_distribution<double> position(-50, 50);
    std::vector<kPoint3d64f> points;
    for (int i = 0; i < 500; ++i)
    {
        double x = position(random), y = position(random);
        points.push_back({x, y, 0.05 * x + 0.01 * y + 7 + noise(random)});
    }

    kPlane3d64f plane = {};
    ASSERT_EQ(kS3dPlane3d_FitPoint64f(points.data(), (k32u)points.size(), &plane), kOK);
    const double best = SumOfSquaredDistances(points, plane);

    // Only the normal is tilted; the plane still passes through the fitted point. With x and y
    // spread evenly over 100 units (variance about 833), a slope of 1e-3 adds roughly 500 * 833 *
    // 1e-6 = 0.4 to the sum, far above rounding error, so a strict comparison works.
    for (kPoint3d64f tilt : {kPoint3d64f{1e-3, 0, 0}, {-1e-3, 0, 0}, {0, 1e-3, 0}, {0, -1e-3, 0}})
    {
        kPlane3d64f other = plane;
        other.normal = Unit({plane.normal.x + tilt.x, plane.normal.y + tilt.y, plane.normal.z});
        EXPECT_GT(SumOfSquaredDistances(points, other), best);
    }
    // The plane z = a x + b y + c has a normal along (-a, -b, 1), so these ratios give back the
    // slopes. Their standard error is about 0.2 / sqrt(500 * 833) = 3e-4, well inside the
    // tolerance.
    EXPECT_NEAR(-plane.normal.x / plane.normal.z, 0.05, 2e-3);
    EXPECT_NEAR(-plane.normal.y / plane.normal.z, 0.01, 2e-3);
}

TEST(kS3dPlane3d, NormalPointsUpEvenWhenThePointsAreListedClockwise)
{
    const kPoint3d64f ccw[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    const kPoint3d64f cw[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}};
    // A vertical plane at x = 0 has no upward normal, so z cannot decide the sign; positive x is
    // expected instead.
    const kPoint3d64f wall[] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}};
    kPlane3d64f plane;

    for (const kPoint3d64f* points : {ccw, cw})
    {
        ASSERT_EQ(kS3dPlane3d_FitPoint64f(points, 3, &plane), kOK);
        EXPECT_NEAR(plane.normal.z, 1.0, 1e-15);
        EXPECT_NEAR(plane.point.z, 1.0, 1e-15);
    }
    ASSERT_EQ(kS3dPlane3d_FitPoint64f(wall, 4, &plane), kOK);
    EXPECT_NEAR(plane.normal.x, 1.0, 1e-15);
}

TEST(kS3dPlane3d, RefusesPointsThatDoNotSpanAPlane)
{
    const double inf = std::numeric_limits<double>::infinity();
    const kPoint3d64f line[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const kPoint3d64f same[] = {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}};
    const kPoint3d64f infinite[] = {{0, 0, 0}, {1, 0, 0}, {0, inf, 0}};
    const kPlane3d64f untouched = {{9, 9, 9}, {9, 9, 9}};
    const struct
    {
        const kPoint3d64f* points;
        // The rows cover collinear points, coincident points, a coordinate that is not finite,
        // fewer than three points and a null pointer.
        k32u count;
    } table[] = {{line, 4}, {same, 3}, {infinite, 3}, {line, 2}, {kNULL, 3}};

    for (const auto& row : table)
    {
        kPlane3d64f plane = untouched;
        EXPECT_EQ(kS3dPlane3d_FitPoint64f(row.points, row.count, &plane), kERROR_PARAMETER);
        // The whole plane has to keep its bytes, so a caller may hold an earlier result across a
        // failed fit.
        EXPECT_EQ(memcmp(&plane, &untouched, sizeof(plane)), 0);
    }
}

TEST(kS3dCircle2d, FitsPointsOfAKnownCircleFarFromTheOrigin)
{
    // Eight points at 45-degree steps on (x - 1e4)^2 + (y + 2e4)^2 = 3^2.
    std::vector<kPoint64f> points;
    // Far from the origin, squared coordinates reach 4e8, where neighbouring doubles are about
    // 6e-8 apart. A fit working on raw squares would struggle to meet the 1e-9 tolerance below.
    for (int k = 0; k < 8; ++k)
        points.push_back({1e4 + 3 * std::cos(k * M_PI / 4), -2e4 + 3 * std::sin(k * M_PI / 4)});

    kPoint64f centre = {};
    double radius = 0;
    ASSERT_EQ(kS3dCircle2d_FitPoint64f(points.data(), points.size(), &centre, &radius), kOK);
    EXPECT_NEAR(centre.x, 1e4, 1e-9);
    EXPECT_NEAR(centre.y, -2e4, 1e-9);
    EXPECT_NEAR(radius, 3.0, 1e-9);
}

TEST(kS3dCircle2d, RefusesTooFewAndCollinearPoints)
{
    const kPoint64f line[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    kPoint64f centre = {7, 7};
    double radius = 7;
    EXPECT_EQ(kS3dCircle2d_FitPoint64f(line, 4, &centre, &radius), kERROR_PARAMETER);
    // Two points leave infinitely many circles, whatever their position.
    EXPECT_EQ(kS3dCircle2d_FitPoint64f(line, 2, &centre, &radius), kERROR_PARAMETER);
    EXPECT_EQ(centre.x, 7);
    EXPECT_EQ(radius, 7);
}

TEST(kS3dMath, NormalizeGivesUnitLengthAndRefusesZero)
{
    kPoint3d64f v = {3, 0, 4};
    // Input and output are the same vector, so the length has to be known before a component is
    // overwritten: 3 / 5 = 0.6 and 4 / 5 = 0.8.
    ASSERT_EQ(kS3dMath_Normalize64f(&v, &v), kOK);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);

    const kPoint3d64f zero = {0, 0, 0};
    kPoint3d64f out = {1, 2, 3};
    EXPECT_EQ(kS3dMath_Normalize64f(&zero, &out), kERROR_PARAMETER);
    EXPECT_EQ(out.y, 2);
    // The square of the largest double overflows to infinity, so no usable length comes from the
    // sum of squares.
    const kPoint3d64f invalid = {-std::numeric_limits<double>::max(), 0, 1};
    EXPECT_EQ(kS3dMath_Normalize64f(&invalid, &out), kERROR_PARAMETER);
}
