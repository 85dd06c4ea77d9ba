// Closed area, gaps and perimeter order, checked against the closed forms of a sampled circle.
#include <ZuZazevo/RvProfileClosedArea.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
const double invalid = -DBL_MAX;
const double scale = 0.005, offsetX = 1.0, offsetZ = 40.0;
const kRect64f everywhere = {-1e3, -1e3, 2e3, 2e3};

struct ClosedArea
{
    RvProfileClosedArea handle = kNULL;
    kPoint64f centre = {invalid, invalid};
    double area = invalid, gapArc = invalid;
    kPoint64f gapPoints[2] = {{invalid, invalid}, {invalid, invalid}};

    ClosedArea(double sampleSpacing, double maxGap)
    {
        EXPECT_EQ(RvProfileClosedArea_Construct(&handle, sampleSpacing, maxGap, kNULL), kOK);
    }
    ~ClosedArea()
    {
        kObject_Destroy(handle);
    }
    kStatus Apply(const std::vector<kPoint16s>& top, const std::vector<kPoint16s>& bottom,
                  const kRect64f& region = everywhere, kBool centreGiven = kFALSE)
    {
        return RvProfileClosedArea_Apply(handle, top.data(), top.size(), bottom.data(), bottom.size(), scale, scale,
                                         offsetX, offsetZ, &region, centreGiven, &centre, &area, &gapArc, gapPoints);
    }
    std::vector<kPoint64f> Sorted()
    {
        kPoint64f* points = kNULL;
        kSize count = 0;
        EXPECT_EQ(RvProfileClosedArea_SortedPoints(handle, &points, &count), kOK);
        return std::vector<kPoint64f>(points, points + count);
    }
    std::vector<k32s> Gaps()
    {
        k32s* indexes = kNULL;
        kSize count = 0;
        EXPECT_EQ(RvProfileClosedArea_GapIndexes(handle, &indexes, &count), kOK);
        return std::vector<k32s>(indexes, indexes + count);
    }
};

kPoint16s Raw(double x, double z)
{
    return {(k16s)std::lround((x - offsetX) / scale), (k16s)std::lround((z - offsetZ) / scale)};
}

// A circle of radius r around (cx, cz) as a sensor pair sees it: the upper half in the first profile, the
// lower half in the second, one point per step degrees from half a step on (so that no point lies on the
// border of two sampling steps), leaving out angles in [skipFrom, skipTo).
void Circle(double cx, double cz, double r, double step, std::vector<kPoint16s>& top, std::vector<kPoint16s>& bottom,
            double skipFrom = 1e9, double skipTo = 1e9)
{
    for (double a = step / 2; a < 360; a += step)
    {
        if (a >= skipFrom && a < skipTo)
            continue;
        double t = a * M_PI / 180;
        (a < 180 ? top : bottom).push_back(Raw(cx + r * std::cos(t), cz + r * std::sin(t)));
    }
}
} // namespace

TEST(RvProfileClosedArea, AreaOfASampledCircleFromTwoProfiles)
{
    std::vector<kPoint16s> top, bottom;
    Circle(5, 42, 20, 0.25, top, bottom);

    for (double spacing : {invalid, 1.0})
    {
        ClosedArea closed(spacing, invalid);
        ASSERT_EQ(closed.Apply(top, bottom), kOK);

        const double trueArea = M_PI * 20 * 20;
        EXPECT_NEAR(closed.area, trueArea, 0.005 * trueArea) << spacing;
        EXPECT_NEAR(closed.centre.x, 5, 0.01);
        EXPECT_NEAR(closed.centre.y, 42, 0.01);
        EXPECT_TRUE(closed.Gaps().empty());
        EXPECT_EQ(closed.Sorted().size(), spacing == 1.0 ? 360u : top.size() + bottom.size());
    }
}

TEST(RvProfileClosedArea, RemovedArcIsTheLongestGapAndSortedPointsStartAfterIt)
{
    // The points from 30.5 to 59.5 degrees are missing: the gap runs from 29.5 to 60.5 degrees.
    std::vector<kPoint16s> top, bottom;
    Circle(0, 40, 20, 1.0, top, bottom, 30, 60);
    ClosedArea closed(1.0, 5.0);
    ASSERT_EQ(closed.Apply(top, bottom), kOK);

    const double gapAngle = 31 * M_PI / 180;
    EXPECT_NEAR(closed.gapArc, 20 * gapAngle, 0.05);
    EXPECT_NEAR(closed.gapPoints[0].x, 20 * std::cos(29.5 * M_PI / 180), 0.02);
    EXPECT_NEAR(closed.gapPoints[0].y, 40 + 20 * std::sin(29.5 * M_PI / 180), 0.02);
    EXPECT_NEAR(closed.gapPoints[1].x, 20 * std::cos(60.5 * M_PI / 180), 0.02);

    // Sorted by angle from the gap's far end round to its near end.
    std::vector<kPoint64f> sorted = closed.Sorted();
    ASSERT_EQ(sorted.size(), 360u - 30u);
    EXPECT_NEAR(sorted.front().x, closed.gapPoints[1].x, 1e-9);
    EXPECT_NEAR(sorted.back().x, closed.gapPoints[0].x, 1e-9);
    double previous = -1e9;
    for (const kPoint64f& p : sorted)
    {
        double angle = std::atan2(p.y - 40, p.x);
        double unwrapped = angle < M_PI / 3 ? angle + 2 * M_PI : angle;
        EXPECT_GT(unwrapped, previous);
        previous = unwrapped;
    }
    EXPECT_TRUE(closed.Gaps().empty()) << "the longest step closes the list, it is not inside it";

    // The area still spans the chord across the gap: circle minus the circular segment cut off.
    const double phi = gapAngle;
    EXPECT_NEAR(closed.area, M_PI * 400 - 0.5 * 400 * (phi - std::sin(phi)), 0.01 * M_PI * 400);
}

TEST(RvProfileClosedArea, StepsLongerThanMaxGapInsideTheListAreGapIndexes)
{
    // Two missing arcs: 30-60 degrees (the longest) and 200-215 degrees; the second gap ends at 215.5.
    std::vector<kPoint16s> top, bottom;
    Circle(0, 40, 20, 1.0, top, bottom, 30, 60);
    std::vector<kPoint16s> lower;
    for (const kPoint16s& p : bottom)
    {
        double a = std::atan2(p.y * scale + offsetZ - 40, p.x * scale + offsetX) * 180 / M_PI + 360;
        if (a < 200 || a >= 215)
            lower.push_back(p);
    }

    ClosedArea closed(1.0, 2.0);
    ASSERT_EQ(closed.Apply(top, lower), kOK);
    std::vector<k32s> gaps = closed.Gaps();
    std::vector<kPoint64f> sorted = closed.Sorted();
    ASSERT_EQ(gaps.size(), 1u);
    const kPoint64f& after = sorted[gaps[0]];
    EXPECT_NEAR(std::atan2(after.y - 40, after.x) * 180 / M_PI + 360, 215.5, 0.05);

    ClosedArea noLimit(1.0, invalid);
    ASSERT_EQ(noLimit.Apply(top, lower), kOK);
    EXPECT_TRUE(noLimit.Gaps().empty());
}

TEST(RvProfileClosedArea, GivenCentreIsUsedAndInvalidOneGivesNoArea)
{
    // A square of side 10 around (0, 45) measured around its own centre and around an offset centre:
    // the polygon area is the same.
    std::vector<kPoint16s> square;
    for (int i = -50; i < 50; ++i)
    {
        double t = i / 10.0;
        for (kPoint64f p : {kPoint64f{t, 40}, {5, 45 + t}, {-t, 50}, {-5, 45 - t}})
            square.push_back(Raw(p.x, p.y));
    }
    ClosedArea closed(invalid, invalid);
    closed.centre = {1, 46};
    ASSERT_EQ(closed.Apply(square, {}, everywhere, kTRUE), kOK);
    EXPECT_EQ(closed.centre.x, 1);
    EXPECT_NEAR(closed.area, 100, 1e-6);

    closed.centre = {invalid, invalid};
    closed.area = 7;
    ASSERT_EQ(closed.Apply(square, {}, everywhere, kTRUE), kOK);
    EXPECT_EQ(closed.area, invalid);
    EXPECT_EQ(closed.gapArc, invalid);
    EXPECT_EQ(closed.centre.x, invalid);
}

TEST(RvProfileClosedArea, OnlyValidPointsInsideTheRegionTakePart)
{
    std::vector<kPoint16s> top, bottom;
    Circle(0, 40, 20, 1.0, top, bottom);
    top.push_back({-32768, 10});
    top.push_back({10, -32768});

    // The region keeps the right half of the circle (x from 0, edge included).
    ClosedArea closed(invalid, invalid);
    const kRect64f rightHalf = {0.0, 0.0, 100.0, 100.0};
    ASSERT_EQ(closed.Apply(top, bottom, rightHalf), kOK);
    for (const kPoint64f& p : closed.Sorted())
        EXPECT_GE(p.x, 0.0);
    const double left = 20 * std::cos(89.5 * M_PI / 180), right = 20 * std::cos(0.5 * M_PI / 180);
    EXPECT_NEAR(closed.centre.x, (left + right) / 2, 0.005) << "bounding box of the kept points";
    EXPECT_EQ(closed.Sorted().size(), 180u);
}

TEST(RvProfileClosedArea, FewerThanThreePerimeterPointsGiveNoResult)
{
    const std::vector<std::vector<kPoint16s>> cases = {{}, {Raw(0, 40)}, {Raw(0, 40), Raw(10, 50)}};
    for (const auto& points : cases)
    {
        ClosedArea closed(invalid, invalid);
        closed.area = 3;
        ASSERT_EQ(closed.Apply(points, {}), kOK);
        EXPECT_EQ(closed.area, invalid);
        EXPECT_EQ(closed.gapArc, invalid);
        EXPECT_EQ(closed.gapPoints[1].y, invalid);
    }
}

TEST(RvProfileClosedArea, RefusesMissingArguments)
{
    ClosedArea closed(invalid, invalid);
    kPoint64f centre = {0, 0};
    double area, arc;
    kPoint64f gap[2];
    EXPECT_EQ(RvProfileClosedArea_Apply(closed.handle, kNULL, 5, kNULL, 0, 1, 1, 0, 0, &everywhere, kFALSE, &centre,
                                        &area, &arc, gap),
              kERROR_PARAMETER);
    EXPECT_EQ(RvProfileClosedArea_Apply(closed.handle, kNULL, 0, kNULL, 0, 1, 1, 0, 0, kNULL, kFALSE, &centre, &area,
                                        &arc, gap),
              kERROR_PARAMETER);
    EXPECT_EQ(RvProfileClosedArea_Construct(kNULL, 1, 1, kNULL), kERROR_PARAMETER);
}
