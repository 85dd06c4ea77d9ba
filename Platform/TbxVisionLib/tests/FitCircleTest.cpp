// The robust circle fit against circles known in closed form, with gross outliers among the points.
#include <TbxVisionLib/FitCircle.h>

#include <Optic/kS3dCircle2d.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// gross[i] tells whether points[i] was replaced by an outlier.
struct Sample
{
    std::vector<kPoint64f> points;
    std::vector<bool> gross;
};

// count points on an arc of the circle (cx, cy, r) from `from` to `to` degrees with Gaussian noise,
// a share of them replaced by points at least 2 units off the circle inside its bounding square.
Sample NoisyArc(double cx, double cy, double r, double from, double to, kSize count, double grossShare, double noise,
                unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> jitter(0.0, noise);
    std::uniform_real_distribution<double> square(-1.5 * r, 1.5 * r);
    Sample sample;

    for (kSize i = 0; i < count; ++i)
    {
        // Outliers take the first places of every ten points: a share of 0.3 picks i % 10 = 0, 1
        // and 2, so 400 points hold exactly 120.
        bool gross = i % 10 < grossShare * 10;
        kPoint64f p;
        if (gross)
        {
            // Draws again until the point is clearly off the circle, so that an outlier cannot
            // pass for a noisy good point.
            do
                p = {cx + square(random), cy + square(random)};
            while (std::fabs(std::hypot(p.x - cx, p.y - cy) - r) < 2.0);
        }
        else
        {
            // The end angle itself is never reached, so a full turn does not repeat its first
            // point.
            double a = (from + (to - from) * i / count) * M_PI / 180;
            p = {cx + r * std::cos(a) + jitter(random), cy + r * std::sin(a) + jitter(random)};
        }
        sample.points.push_back(p);
        sample.gross.push_back(gross);
    }
    return sample;
}
} // namespace

TEST(FitCircleByRLTS, RecoversTheCircleWithThirtyPercentGrossOutliers)
{
    Sample sample = NoisyArc(3.0, -7.0, 25.0, 0, 360, 400, 0.3, 0.01, 11);

    // A plain least-squares fit is pulled far off by the outliers.
    kPoint64f plainCentre;
    double plainRadius;
    ASSERT_EQ(kS3dCircle2d_FitPoint64f(sample.points.data(), sample.points.size(), &plainCentre, &plainRadius), kOK);
    // Radius error and centre error are added, and together they must exceed one unit.
    EXPECT_GT(std::fabs(plainRadius - 25.0) + std::hypot(plainCentre.x - 3, plainCentre.y + 7), 1.0);

    kPoint64f centre = {0, 0};
    double radius = -DBL_MAX;
    std::vector<k32s> outliers(sample.points.size(), 0);
    k32u seed = 12345;
    // 30 percent of 400 trims 120 points, exactly the number of outliers made, which is why the
    // flags can be compared one by one below.
    ASSERT_EQ(Tvl::FitCircleByRLTS(sample.points.data(), sample.points.size(), 30.0, centre, radius, outliers.data(),
                                   &seed, 1),
              kOK);

    EXPECT_NEAR(centre.x, 3.0, 0.005);
    EXPECT_NEAR(centre.y, -7.0, 0.005);
    EXPECT_NEAR(radius, 25.0, 0.005);
    for (kSize i = 0; i < sample.points.size(); ++i)
        EXPECT_EQ(outliers[i] != 0, sample.gross[i]) << i;
    EXPECT_NE(seed, 12345u) << "the seed advances";
}

TEST(FitCircleByRLTS, GeometricRefinementRemovesTheBiasOfAShortNoisyArc)
{
    // On a 60-degree arc with noise, the algebraic fit underestimates the radius; the geometric fit far less.
    const double r = 40.0;
    // Signed errors are summed, so random scatter largely cancels over the runs while a systematic
    // bias adds up.
    double algebraicError = 0, geometricError = 0;
    for (unsigned run = 0; run < 20; ++run)
    {
        // Each run has its own noise, but both fits below get the same points.
        Sample sample = NoisyArc(0, 0, r, 60, 120, 300, 0.0, 0.3, 100 + run);
        kPoint64f centre;
        double algebraic = 0, geometric = 0;
        // At 0 percent no random starts are made, so no seed is needed and the two calls differ
        // only in the refinement.
        ASSERT_EQ(Tvl::FitCircleByRLTS(sample.points.data(), 300, 0.0, centre, algebraic, nullptr, nullptr, 0), kOK);
        ASSERT_EQ(Tvl::FitCircleByRLTS(sample.points.data(), 300, 0.0, centre, geometric, nullptr, nullptr, 1), kOK);
        algebraicError += algebraic - r;
        geometricError += geometric - r;
    }
    // The plain fit must come out more than 1 unit too small on average, for a radius of 40.
    EXPECT_LT(algebraicError / 20, -1.0);
    EXPECT_LT(std::fabs(geometricError), std::fabs(algebraicError) / 4);
}

TEST(FitCircleByRLTS, KeepsAllPointsWithoutOutlierShareAndAtLeastThreeWithAll)
{
    // Without noise, any three kept points define the same circle, so the result is exact however
    // many are trimmed.
    Sample sample = NoisyArc(1, 2, 5, 0, 360, 10, 0.0, 0.0, 1);
    const struct
    {
        double percent;
        // Of 10 points, 25 percent rounds 2.5 up to 3; 100 percent still keeps 3 and marks 7. -20
        // and 250 act as 0 and 100.
        int outlierCount;
    } table[] = {{0, 0}, {-20, 0}, {25, 3}, {100, 7}, {250, 7}};

    for (const auto& row : table)
    {
        // Starts at 9 so that an entry the fit did not write would be noticed.
        std::vector<k32s> outliers(10, 9);
        kPoint64f centre;
        double radius = 0;
        k32u seed = 1;
        ASSERT_EQ(
            Tvl::FitCircleByRLTS(sample.points.data(), 10, row.percent, centre, radius, outliers.data(), &seed, 1),
            kOK);
        int marked = 0;
        for (k32s o : outliers)
        {
            EXPECT_TRUE(o == 0 || o == 1);
            marked += o;
        }
        EXPECT_EQ(marked, row.outlierCount) << row.percent;
        EXPECT_NEAR(radius, 5, 1e-9) << row.percent;
        EXPECT_NEAR(centre.x, 1, 1e-9) << row.percent;
    }
}

TEST(FitCircleByRLTS, NoCircleLeavesTheOutputsUntouched)
{
    // Points on one line have no circle through them.
    const kPoint64f line[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    // The rows cover too few points, a line without trimming, and a line with 40 percent trimmed,
    // where every start fails. A null array is a parameter error only when the count is above 0.
    const struct
    {
        const kPoint64f* points;
        kSize count;
        double percent;
        kStatus expected;
    } table[] = {
        {line, 0, 0, kERROR_NOT_FOUND}, {line, 2, 0, kERROR_NOT_FOUND},  {line, 5, 0, kERROR_NOT_FOUND},
        {line, 5, 40, kERROR_NOT_FOUND}, {nullptr, 4, 0, kERROR_PARAMETER}, {nullptr, 0, 0, kERROR_NOT_FOUND},
    };
    for (const auto& row : table)
    {
        // Recognisable starting values show whether a failed call wrote to its outputs.
        kPoint64f centre = {7, 7};
        double radius = -DBL_MAX;
        k32s outliers[5] = {0, 0, 0, 0, 0};
        k32u seed = 3;
        EXPECT_EQ(Tvl::FitCircleByRLTS(row.points, row.count, row.percent, centre, radius, outliers, &seed, 1),
                  row.expected);
        EXPECT_EQ(radius, -DBL_MAX);
        EXPECT_EQ(centre.x, 7);
        EXPECT_EQ(outliers[0] + outliers[4], 0);
    }
}

TEST(FitCircleByRLTS, SameSeedGivesTheSameFit)
{
    Sample sample = NoisyArc(0, 0, 10, 0, 180, 100, 0.4, 0.05, 5);
    double radii[2];
    for (double& radius : radii)
    {
        kPoint64f centre;
        // Set anew for each pass, because the call advances it.
        k32u seed = 77;
        ASSERT_EQ(Tvl::FitCircleByRLTS(sample.points.data(), 100, 40, centre, radius, nullptr, &seed, 1), kOK);
    }
    // Exact equality is intended: the same seed draws the same samples, and the same arithmetic
    // follows.
    EXPECT_EQ(radii[0], radii[1]);
}
