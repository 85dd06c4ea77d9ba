// The circle fitting methods of the profile tools, on point sets whose circles are known, and the least-squares
// circle against an independent solution of the same least-squares problem.
#include <CircleFit.h>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

// Points compare and print by their coordinates (found by argument lookup, so in the points' namespace).
static bool operator==(const kPoint64f& a, const kPoint64f& b)
{
    // Exact comparison with no tolerance is enough here, because the tests compare points that
    // were copied through a list and not recalculated. A NaN coordinate makes a point unequal even
    // to itself.
    return a.x == b.x && a.y == b.y;
}

static void PrintTo(const kPoint64f& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}

namespace
{
using Points = std::vector<kPoint64f>;

Ro::Object<kArrayList> List(const Points& points)
{
    Ro::Object<kArrayList> list;
    // The check has to be an EXPECT: an ASSERT returns without a value, which does not compile in
    // a function that returns the list.
    EXPECT_EQ(kArrayList_Construct(&list, kTypeOf(kPoint64f), 0, kNULL), kOK);
    for (const kPoint64f& p : points)
        EXPECT_EQ(kArrayList_Add(list.Get(), &p), kOK);
    return list;
}

Points Items(kArrayList list)
{
    const kPoint64f* p = kArrayList_DataT(list, kPoint64f);
    // The points are copied out, so the result stays valid after the list is changed or destroyed,
    // and its order is the list's order.
    return Points(p, p + kArrayList_Count(list));
}

// Points on the circle (cx, cz, r) at the given angles in degrees, each pushed out by its radial offset.
Points OnCircle(double cx, double cz, double r, const std::vector<double>& degrees,
                const std::vector<double>& offsets = {})
{
    Points points;
    for (size_t i = 0; i < degrees.size(); ++i)
    {
        // Offsets may be fewer than angles; a missing one counts as 0. Angle 0 points along +x, so
        // OnCircle(2, 1, 3, {0}) gives (5, 1).
        double a = degrees[i] * M_PI / 180, d = r + (i < offsets.size() ? offsets[i] : 0.0);
        points.push_back({cx + d * std::cos(a), cz + d * std::sin(a)});
    }
    return points;
}

std::vector<double> Steps(int count, double step)
{
    std::vector<double> degrees;
    // The closing angle is left out: Steps(8, 45) gives 0 to 315, so a full turn does not hold its
    // first point twice.
    for (int i = 0; i < count; ++i)
        degrees.push_back(i * step);
    return degrees;
}

// A generator that hands out the given values in turn, from the start again after the last.
CircleRandom Sequence(std::vector<k32s> values)
{
    // The position lives in the lambda's own copy, hence mutable. The values must not be empty,
    // since the index is taken modulo their count.
    return [values, next = size_t(0)]() mutable { return values[next++ % values.size()]; };
}

struct Circle
{
    kStatus status;
    double centre[2];
    double radius;
};

kStatus Throws(const std::function<void()>& call, std::string* operation)
{
    // Gives the status of the library exception and stores its source in operation. When nothing
    // is thrown the result is kOK and operation keeps its old text; an exception of another type
    // passes through to the test framework.
    try
    {
        call();
    }
    catch (const Ro::Exception& e)
    {
        *operation = e.Source();
        return e.Status();
    }
    return kOK;
}
} // namespace

TEST(CircleFit, EveryMethodFindsTheCircleThroughEightPointsAtFortyFiveDegreeSteps)
{
    using Method = std::function<kStatus(kArrayList*, double*, double*)>;
    // With eight points the first three values pick indices 0, 3 and 7 (16383 x 7 / 32767 =
    // 3.4999, rounded to 3). Every point lies on the circle, so any three different ones give the
    // right answer.
    CircleRandom random = Sequence({0, 16383, 32767, 5000, 20000});
    struct Case
    {
        const char* method;
        Method fit;
    } table[] = {
        {"least squares", [](kArrayList* p, double* c, double* r) {
             FitCircleSimple(*p, c, r, kNULL);
             return kOK;
         }},
        {"iterative, no outliers", [](kArrayList* p, double* c, double* r) {
             return FitCircleIterativeLeastSquares(*p, 0, c, r, kNULL);
         }},
        {"iterative, 25 %", [](kArrayList* p, double* c, double* r) {
             return FitCircleIterativeLeastSquares(*p, 25, c, r, kNULL);
         }},
        {"RANSAC", [&](kArrayList* p, double* c, double* r) {
             return FitCircleRansac(p, 10, 1e-6, c, r, kNULL, random);
         }},
        {"robust", [](kArrayList* p, double* c, double* r) { return FitCircleRobust(*p, 0, 7, c, r); }},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.method);
        Ro::Object<kArrayList> list = List(OnCircle(2, 1, 3, Steps(8, 45)));
        // The RANSAC fit takes the address of the handle, so the wrapper gives up ownership and
        // the test destroys whichever handle is left after the call.
        kArrayList points = list.Release();
        // The starting values are far from the expected circle (2, 1, 3), so a method that returns
        // kOK without writing its results fails the checks below.
        double centre[2] = {0, 0}, radius = -DBL_MAX;

        EXPECT_EQ(row.fit(&points, centre, &radius), kOK);
        EXPECT_NEAR(centre[0], 2, 1e-9);
        EXPECT_NEAR(centre[1], 1, 1e-9);
        EXPECT_NEAR(radius, 3, 1e-9);
        kObject_Destroy(points);
    }
}

TEST(FitCircleSimple, ThrowsParameterForTooFewPointsAndForASingularSystem)
{
    // Three points do not suffice by themselves. In the last row they form a proper triangle, but
    // its 3 x 3 system has determinant 1e-6, and the normal equations square that to 1e-12, which
    // must still count as singular.
    struct Case
    {
        const char* points;
        Points input;
    } table[] = {
        {"none", {}},
        {"two", {{0, 0}, {1, 1}}},
        {"three on a line", {{0, 0}, {1, 0}, {2, 0}}},
        {"determinant 1e-12", {{0, 0}, {1e-3, 0}, {0, 1e-3}}},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.points);
        Ro::Object<kArrayList> list = List(row.input);
        double centre[2], radius;
        std::string operation;

        EXPECT_EQ(Throws([&] { FitCircleSimple(list.Get(), centre, &radius, kNULL); }, &operation),
                  kERROR_PARAMETER);
        EXPECT_EQ(operation, "FitCircleSimple");
    }
}

TEST(FitCircleIterativeLeastSquares, KeepsTheOutlierShareRoundedHalfAwayFromZeroAndAtLeastThree)
{
    struct Case
    {
        double percent;
        // The number kept is what gets rounded: 25 % of 10 points leaves 7.5, so 8 stay, and 35 %
        // leaves 6.5, so 7 stay, where rounding half to even would give 6. Shares of 100 and 250
        // stop at three points, and -20 removes nothing.
        size_t kept;
    } table[] = {
        {0, 10}, {25, 8}, {35, 7}, {50, 5}, {100, 3}, {-20, 10}, {250, 3},
    };
    Points input = OnCircle(0, 0, 10, Steps(10, 36), {0, 0.4, 0, -0.3, 0, 0.2, 0, -0.1, 0.05, 0});

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.percent);
        Ro::Object<kArrayList> list = List(input);
        double centre[2], radius = -DBL_MAX;

        EXPECT_EQ(FitCircleIterativeLeastSquares(list.Get(), row.percent, centre, &radius, kNULL), kOK);
        EXPECT_EQ(kArrayList_Count(list.Get()), row.kept);
        // The points lie between 9.7 and 10.4 from the origin, so a radius above 9 shows that a
        // fit was written over the starting value, also when only three points are left.
        EXPECT_GT(radius, 9);
    }
}

TEST(FitCircleIterativeLeastSquares, RemovesTheFurthestPointsAndReportsTheFitBeforeTheLastRemoval)
{
    // 8 points on the circle and 2 well off it: 20 % removes exactly the two, the reported circle is the fit
    // of the 9 points left before the second removal.
    Points circle = OnCircle(4, -2, 6, Steps(8, 45));
    Points input = circle;
    // This point is 11 from the centre, 5 off the circle, and the next one is 9 from it, 3 off.
    // This one is therefore expected to go first, which fixes which nine points remain for the
    // reported fit.
    input.insert(input.begin() + 2, {4, 9});
    input.insert(input.begin() + 6, {13, -2});

    Ro::Object<kArrayList> list = List(input);
    double centre[2], radius;
    ASSERT_EQ(FitCircleIterativeLeastSquares(list.Get(), 20, centre, &radius, kNULL), kOK);
    EXPECT_EQ(Items(list.Get()), circle);

    Points nine = circle;
    // Position 5, not 6, because the outlier at index 2 is already gone. Keeping the order the
    // same makes the sums run in the same order, which the near-exact comparisons below rely on.
    nine.insert(nine.begin() + 5, {13, -2});
    Ro::Object<kArrayList> before = List(nine);
    double expectedCentre[2], expectedRadius;
    FitCircleSimple(before.Get(), expectedCentre, &expectedRadius, kNULL);
    EXPECT_DOUBLE_EQ(centre[0], expectedCentre[0]);
    EXPECT_DOUBLE_EQ(centre[1], expectedCentre[1]);
    EXPECT_DOUBLE_EQ(radius, expectedRadius);
    EXPECT_GT(std::fabs(radius - 6), 0.01) << "not the circle of the points kept";
}

TEST(FitCircleIterativeLeastSquares, RemovesTheEarlierOfTwoPointsWithTheSameGreatestResidual)
{
    // Points in mirror pairs about x = 0: the fitted centre lies exactly on x = 0, so the two points inside
    // the circle, (3, 2) and (-3, 2), have exactly the same residual, the greatest.
    struct Case
    {
        kPoint64f first, second;
    } table[] = {{{3, 2}, {-3, 2}}, {{-3, 2}, {3, 2}}};

    // The second row swaps the pair, so a choice made by the sign of x instead of by list position
    // fails in one of the two rows.
    for (const Case& row : table)
    {
        SCOPED_TRACE(row.first.x);
        Points input = {{5, 0}, {-5, 0}, row.first, row.second, {4, 3}, {-4, 3}, {3, -4}, {-3, -4}, {0, 5}, {0, -5}};
        Ro::Object<kArrayList> list = List(input);
        double centre[2], radius;

        ASSERT_EQ(FitCircleIterativeLeastSquares(list.Get(), 10, centre, &radius, kNULL), kOK);
        // Guards the premise of the test: the two residuals tie exactly only while the centre lies
        // on x = 0 to the last bit.
        ASSERT_EQ(centre[0], 0.0);
        Points left = Items(list.Get());
        EXPECT_EQ(left.size(), 9u);
        // Ten percent of ten points removes one. If the first of the pair (index 2) went, the
        // second has moved up into its place; if the later one went, index 2 would still hold the
        // first.
        EXPECT_EQ(left[2], row.second);
    }
}

TEST(CircleFit, TooFewOrCollinearPointsFailWithTheMethodsStatus)
{
    using Method = std::function<kStatus(kArrayList*, double*, double*)>;
    // For the five points on the line these values map to indices 0, 1, 2, 4 and 1. That is at
    // least three different ones, so drawing again after a repeat comes to an end, and every
    // sample is collinear.
    CircleRandom random = Sequence({0, 9000, 20000, 32767, 12000});
    Method iterative = [](kArrayList* p, double* c, double* r) {
        return FitCircleIterativeLeastSquares(*p, 0, c, r, kNULL);
    };
    Method ransac = [&](kArrayList* p, double* c, double* r) {
        return FitCircleRansac(p, 50, 0.5, c, r, kNULL, random);
    };
    Method robust = [](kArrayList* p, double* c, double* r) { return FitCircleRobust(*p, 0, 1, c, r); };
    Points two = {{0, 0}, {1, 1}}, line = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    struct Case
    {
        const char* name;
        Method fit;
        Points input;
        // The status depends on the method as well as the input: two points give kERROR
        // throughout, while a line gives a different status for each method.
        kStatus status;
    } table[] = {
        {"iterative, two points", iterative, two, kERROR},
        {"RANSAC, two points", ransac, two, kERROR},
        {"robust, two points", robust, two, kERROR},
        {"iterative, a line", iterative, line, kERROR_PARAMETER},
        {"RANSAC, a line", ransac, line, kERROR_NOT_FOUND},
        {"robust, a line", robust, line, kERROR},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        Ro::Object<kArrayList> list = List(row.input);
        kArrayList points = list.Release();
        double centre[2] = {0, 0}, radius = -DBL_MAX;

        EXPECT_EQ(row.fit(&points, centre, &radius), row.status);
        // A failed fit must not remove or reorder points, even in the methods that shorten the
        // list when they succeed.
        EXPECT_EQ(Items(points), row.input) << "the points stay as they were";
        kObject_Destroy(points);
    }
}

TEST(Get3RandomPoints, MapsEachDrawnValueToItsIndexAndDrawsAgainOnARepeat)
{
    Points input = {{0, 0}, {1, 1}, {2, 4}};
    struct Case
    {
        // A value v maps to v x (n - 1) / 32767, rounded. With three points 8191 gives 0.49998 and
        // so index 0, while 8192 gives 0.50002 and so index 1. In the fourth row 16000, 16000 and
        // 20000 all give 1, so two draws are thrown away.
        std::vector<k32s> drawn;
        std::vector<size_t> picked;
    } table[] = {
        {{0, 8192, 24576}, {0, 1, 2}},
        {{8191, 24575, 32767}, {0, 1, 2}},
        {{24576, 8192, 0}, {2, 1, 0}},
        {{16000, 16000, 20000, 8191, 30000}, {1, 0, 2}},
        {{0, 0, 8191, 32767, 30000, 16000}, {0, 2, 1}},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.drawn.size());
        Ro::Object<kArrayList> list = List(input);
        Ro::Object<kArrayList> sample;
        CircleRandom random = Sequence(row.drawn);

        Get3RandomPoints(list.Get(), sample, kNULL, random);
        EXPECT_EQ(kArrayList_Capacity(sample.Get()), 3u);
        EXPECT_EQ(Items(sample.Get()), (Points{input[row.picked[0]], input[row.picked[1]], input[row.picked[2]]}));
    }
}

TEST(Get3RandomPoints, ThrowsParameterForFewerThanThreePoints)
{
    Ro::Object<kArrayList> list = List({{0, 0}, {1, 1}});
    Ro::Object<kArrayList> sample;
    // Two points offer only the indices 0 and 1, so a third different one could never be drawn.
    // The count has to be checked before the drawing starts.
    CircleRandom random = Sequence({0, 32767});
    std::string operation;

    EXPECT_EQ(Throws([&] { Get3RandomPoints(list.Get(), sample, kNULL, random); }, &operation), kERROR_PARAMETER);
    EXPECT_EQ(operation, "Get3RandomPoints");
    EXPECT_EQ(sample.Get(), kNULL);
}

TEST(FitCircleRansac, KeepsTheLargestConsensusAndTheEarliestOfEqualOnes)
{
    // Points 0 to 5 on circle A, 6 to 11 on circle B; with n points the value 32767·i/(n - 1) draws index i.
    Points a = OnCircle(0, 0, 5, Steps(6, 60)), b = OnCircle(30, 0, 8, Steps(6, 60));
    struct Case
    {
        const char* name;
        Points extraOnA;
        // Two samples of three indices. In the first row B is tried first and gathers 6 points,
        // then A gathers 8 with its two extras and replaces it; in the other rows both gather 6
        // and the first one stays.
        std::vector<int> samples;
        double cx, radius;
    } table[] = {
        {"B first, A larger", {{5, 0.0}, {-5, 0.0}}, {6, 8, 10, 0, 2, 4}, 0, 5},
        {"B first, equal sizes", {}, {7, 9, 11, 1, 3, 5}, 30, 8},
        {"A first, equal sizes", {}, {1, 3, 5, 7, 9, 11}, 0, 5},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        Points input = a;
        input.insert(input.end(), b.begin(), b.end());
        Ro::Object<kArrayList> list = List(input);
        // Extra points on A go after B, so that the drawn indices stay as they are for the first 12.
        for (const kPoint64f& p : row.extraOnA)
            kArrayList_Add(list.Get(), &p);
        kSize n = kArrayList_Count(list.Get());
        // The inverse of the index mapping, so it needs the final count with the extras included.
        // For n = 14 and i = 6 the value is 15123, and 15123 x 13 / 32767 = 5.9999 rounds back to
        // 6.
        std::vector<k32s> values;
        for (int i : row.samples)
            values.push_back((k32s)std::lround(32767.0 * i / (n - 1)));
        CircleRandom random = Sequence(values);
        kArrayList points = list.Release();
        double centre[2], radius;

        ASSERT_EQ(FitCircleRansac(&points, 2, 1e-6, centre, &radius, kNULL, random), kOK);
        EXPECT_NEAR(centre[0], row.cx, 1e-9);
        EXPECT_NEAR(radius, row.radius, 1e-9);
        Points expected = row.cx == 0 ? a : b;
        // Appending to the expected points is right for every row, because extras exist only in
        // the row that A wins.
        expected.insert(expected.end(), row.extraOnA.begin(), row.extraOnA.end());
        EXPECT_EQ(Items(points), expected) << "the winning points, in their order";
        kObject_Destroy(points);
    }
}

TEST(FitCircleSimple, AgreesWithAnIndependentLeastSquaresSolutionOnRandomNoisyArcs)
{
    // The same algebraic problem, min Σ (x² + z² + D·x + E·z + F)², solved by singular value decomposition of
    // the n x 3 system instead of the normal equations.
    std::mt19937 engine(20240501);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);

    for (int arc = 0; arc < 40; ++arc)
    {
        // The order of these draws decides which arcs the fixed seed gives; moving or adding one
        // changes every arc after it.
        double cx = -50 + 100 * uniform(engine), cz = 20 + 80 * uniform(engine), r = 2 + 40 * uniform(engine);
        double from = 360 * uniform(engine), span = 45 + 315 * uniform(engine);
        int count = 10 + (int)(1990 * uniform(engine));
        std::normal_distribution<double> noise(0.0, 0.01 * r);
        SCOPED_TRACE(testing::Message() << "arc " << arc << ": " << count << " points over " << span << " degrees");

        Points points;
        cv::Mat a(count, 3, CV_64F), b(count, 1, CV_64F), solution;
        for (int i = 0; i < count; ++i)
        {
            double t = (from + span * uniform(engine)) * M_PI / 180;
            double x = cx + r * std::cos(t) + noise(engine), z = cz + r * std::sin(t) + noise(engine);
            points.push_back({x, z});
            a.at<double>(i, 0) = x;
            a.at<double>(i, 1) = z;
            a.at<double>(i, 2) = 1;
            b.at<double>(i, 0) = -(x * x + z * z);
        }
        ASSERT_TRUE(cv::solve(a, b, solution, cv::DECOMP_SVD));
        double d = solution.at<double>(0), e = solution.at<double>(1), f = solution.at<double>(2);
        // Completing the square turns the coefficients into a circle: the centre is (-D/2, -E/2)
        // and the radius is the root of D² + E² - 4F, halved.
        double expectedRadius = std::sqrt(d * d + e * e - 4 * f) / 2;

        Ro::Object<kArrayList> list = List(points);
        double centre[2], radius;
        FitCircleSimple(list.Get(), centre, &radius, kNULL);

        // The tolerance grows with the circle's size and distance from the origin, as the rounding
        // of the squared coordinates does. For centre (30, 50) and radius 10 it is 1e-7 x (10 +
        // 116.6), about 1.3e-5.
        double tolerance = 1e-7 * (std::fabs(expectedRadius) + std::hypot(d, e));
        EXPECT_NEAR(centre[0], -d / 2, tolerance);
        EXPECT_NEAR(centre[1], -e / 2, tolerance);
        EXPECT_NEAR(radius, expectedRadius, tolerance);
    }
}
