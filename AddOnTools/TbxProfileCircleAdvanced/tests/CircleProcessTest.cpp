// The circle tool measuring frames through the host: circles of known centre and radius, the regions and
// the anchor, a sensor pair, the graphics, and the frames that fail.
#include "CircleSession.h"

#include <random>

using namespace CircleTest;

namespace
{
// The tool keeps its colours private to its own source, so they are repeated here and have to
// change together with them.
constexpr k32u KeptColour = 0xFF00FFFF, CentreColour = 0xFFFFFFFF, CircleColour = 0xFFADD8E6;

// Points on the circle (cx, cz, r) at integer degrees, and the raw profile of them on a 1/1024 grid.
std::vector<kPoint64f> OnCircle(double cx, double cz, double r, std::vector<int> degrees)
{
    std::vector<kPoint64f> points;
    for (int d : degrees)
        points.push_back({cx + r * std::cos(d * M_PI / 180), cz + r * std::sin(d * M_PI / 180)});
    return points;
}

// Adds to the session a shared check of a whole measured frame and access to the points drawn.
// Tests open the session themselves, because the sensor has to suit the profile under test.
class CircleProcess : public CircleSession
{
protected:
    // A frame whose data source 0 holds the given profile; the session opened on its sensor.
    Frame OpenOn(const ProfileData& profile)
    {
        Frame frame = ProfileFrame({profile});
        Open(frame);
        return frame;
    }

    static void ExpectCircle(const FrameRecord& record, double cx, double cz, double r, double tolerance)
    {
        for (kSize i = CENTER_X; i <= TIME; ++i)
        {
            // Tests may switch an output off, so decisions are checked for enabled ones only. The
            // X, Z and radius values below are read regardless, so those three must stay enabled.
            if (record.outputs[i].config.enabled)
            {
                EXPECT_EQ(record.outputs[i].decision, TBX_DECISION_VALID) << record.outputs[i].config.name;
            }
        }
        EXPECT_NEAR(record.outputs[CENTER_X].value, cx, tolerance);
        EXPECT_NEAR(record.outputs[CENTER_Z].value, cz, tolerance);
        EXPECT_NEAR(record.outputs[RADIUS].value, r, tolerance);
        EXPECT_GE(record.outputs[TIME].value, 0.0);

        // The feature is compared with the measurement for exact equality, because both are
        // written from the same double values; the tolerance applies only against the true circle.
        const TbxKit::FeatureModel& centre = record.outputs[CENTER_FEATURE].feature;
        EXPECT_TRUE(centre.written);
        EXPECT_EQ(centre.type, TBX_FEATURE_TYPE_POINT);
        EXPECT_EQ(centre.frame.origin.x, record.outputs[CENTER_X].value);
        EXPECT_EQ(centre.frame.origin.y, 0.0);
        EXPECT_EQ(centre.frame.origin.z, record.outputs[CENTER_Z].value);

        const TbxKit::FeatureModel& circle = record.outputs[CIRCLE_FEATURE].feature;
        EXPECT_TRUE(circle.written);
        EXPECT_EQ(circle.type, TBX_FEATURE_TYPE_CIRCLE);
        EXPECT_EQ(circle.frame.origin.x, record.outputs[CENTER_X].value);
        EXPECT_EQ(circle.frame.origin.z, record.outputs[CENTER_Z].value);
        EXPECT_EQ(circle.radius, record.outputs[RADIUS].value);
        // The normal along y says that the circle lies in the x-z plane.
        EXPECT_EQ(circle.normal.x, 0.0);
        EXPECT_EQ(circle.normal.y, 1.0);
        EXPECT_EQ(circle.normal.z, 0.0);
    }

    // The kept points drawn on measurement X.
    static const std::vector<kPoint3d32f>& KeptDrawn(const FrameRecord& record)
    {
        // Static, because the function returns a reference that has to outlive the call.
        static const std::vector<kPoint3d32f> none;
        const auto& rendering = record.outputs[CENTER_X].rendering;
        // Two point sets mean kept points followed by the centre. With any other number the first
        // set might be the centre, so nothing is returned. The reference points into the record,
        // which must outlive its use.
        return rendering && rendering->pointSets.size() == 2 ? rendering->pointSets[0].points : none;
    }

    TbxParam Param(const char* name) { return TbxParams_Find(TbxToolCfg_Parameters(session->ToolConfig()), name); }
};
} // namespace

TEST_F(CircleProcess, EachMethodFindsTheCircleOfAnArc)
{
    // The upper arc of the circle centre (1.5, -2), radius 8, on a uniform profile of 0.1 mm steps with
    // heights in steps of 0.001 mm.
    Frame frame = OpenOn(ArcProfile(1.5, -2, 8, 200, -10, 0.1, -10, 0.001));
    Set("numRegions", "0");

    for (const char* method : {"Iterative Least Squares", "RANSAC", "Iterative Robust Least Squares"})
    {
        SCOPED_TRACE(method);
        Set("FittingMethod", method);
        FrameRecord record = Run(frame);

        // The tolerance is two height steps of 0.001, as the rounded heights do not lie exactly on
        // the circle.
        ExpectCircle(record, 1.5, -2, 8, 2e-3);
        EXPECT_LT(record.outputs[STANDARD_DEVIATION].value, 1e-3);
        // The circle spans x -6.5 to 9.5, which is columns 35 to 195 at 0.1 per step from -10. The
        // 159 columns strictly between them are the arc, and the default outlier percentage of 0
        // drops none.
        EXPECT_EQ(KeptDrawn(record).size(), 159u) << "every point of the arc is kept";
    }
}

TEST_F(CircleProcess, TheRobustMethodDropsTheOutlierShareFromTheKeptPoints)
{
    // 40 points on the circle (2, 1, 6) and 10 gross outliers inside it.
    std::vector<int> degrees;
    // Steps of 9 degrees give 360 / 9 = 40 points.
    for (int d = 0; d < 360; d += 9)
        degrees.push_back(d);
    std::vector<kPoint64f> points = OnCircle(2, 1, 6, degrees);
    std::vector<kPoint64f> outliers = OnCircle(2, 1, 2, {0, 36, 72, 108, 144, 180, 216, 252, 288, 324});
    // Each insertion counts in the already grown list, so the outliers end up at 0, 5, 10 and so
    // on to 45, each followed by four circle points. The outliers are thus spread over the list
    // instead of standing together at one end.
    for (size_t i = 0; i < outliers.size(); ++i)
        points.insert(points.begin() + 5 * (long)i, outliers[i]);
    Frame frame = OpenOn(RawProfile(points, {1.0 / 1024, 1, 1.0 / 1024}));
    Set("numRegions", "0");
    Set("FittingMethod", "Iterative Robust Least Squares");
    // 20 percent of the 50 points is 10, exactly the number of outliers, which leaves the 40
    // circle points.
    Set("OutlierPercentage", "20");

    FrameRecord record = Run(frame);
    ExpectCircle(record, 2, 1, 6, 1e-3);
    EXPECT_EQ(KeptDrawn(record).size(), 40u);
    // The count alone would not show which points were dropped: a kept outlier would lie at
    // distance 2 from the centre and fail here.
    for (const kPoint3d32f& p : KeptDrawn(record))
        EXPECT_NEAR(std::hypot(p.x - 2, p.z - 1), 6, 1e-2);
}

TEST_F(CircleProcess, DrawsTheKeptPointsTheCentreAndTheCircleOnCentreAndRadius)
{
    // The grid of 1/1024 is a power of two, so scaling the stored integers is exact and the drawn
    // points can be compared without a tolerance.
    Frame frame = OpenOn(RawProfile(OnCircle(0, 0, 5, {0, 40, 90, 150, 200, 270, 330}), {1.0 / 1024, 1, 1.0 / 1024}));
    Set("numRegions", "0");
    FrameRecord record = Run(frame);
    const ProfileData& profile = frame.sources[0].profile;

    for (kSize i : {CENTER_X, CENTER_Z, RADIUS})
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(record.outputs[i].rendering);
        const GraphicRecord& graphic = *record.outputs[i].rendering;
        ASSERT_EQ(graphic.pointSets.size(), 2u);
        ASSERT_EQ(graphic.lineSets.size(), 1u);

        const TbxKit::PointSetModel& kept = graphic.pointSets[0];
        EXPECT_EQ(kept.colour, KeptColour);
        EXPECT_EQ(kept.size, 2.0f);
        EXPECT_EQ(kept.shape, 1);
        // No method or outlier percentage is set, so the defaults apply and every profile point
        // has to be drawn, in profile order.
        ASSERT_EQ(kept.points.size(), profile.points.size());
        for (kSize k = 0; k < kept.points.size(); ++k)
        {
            EXPECT_EQ(kept.points[k].x, (k32f)(profile.points[k].x / 1024.0));
            EXPECT_EQ(kept.points[k].y, 0.0f);
            EXPECT_EQ(kept.points[k].z, (k32f)(profile.points[k].y / 1024.0));
        }

        const TbxKit::PointSetModel& centre = graphic.pointSets[1];
        EXPECT_EQ(centre.colour, CentreColour);
        ASSERT_EQ(centre.points.size(), 1u);
        // The centre is drawn from the measured value narrowed to single precision, hence the same
        // cast here.
        EXPECT_EQ(centre.points[0].x, (k32f)record.outputs[CENTER_X].value);
        EXPECT_EQ(centre.points[0].z, (k32f)record.outputs[CENTER_Z].value);

        const TbxKit::LineSetModel& circle = graphic.lineSets[0];
        EXPECT_EQ(circle.colour, CircleColour);
        EXPECT_EQ(circle.width, 2.0f);
        ASSERT_FALSE(circle.points.empty());
        // The outline's points lie on the fitted circle, whose centre is (0, 0), so each one's
        // distance from the origin is the radius.
        for (const kPoint3d32f& p : circle.points)
            EXPECT_NEAR(std::hypot(p.x, p.z), 5, 1e-3);
    }
    // The deviation and the time are written as bare values, without a graphic.
    EXPECT_FALSE(record.outputs[STANDARD_DEVIATION].rendering);
    EXPECT_FALSE(record.outputs[TIME].rendering);
}

TEST_F(CircleProcess, DrawsEverySecondPointOfTwentyFiveThousandKeptPoints)
{
    // 25000 points of an arc of radius 200 about (0, 0), x from -125 in steps of 0.01.
    Frame frame = OpenOn(ArcProfile(0, 0, 200, 25000, -125, 0.01, 178, 0.002));
    Set("numRegions", "0");
    Set("FittingMethod", "Iterative Least Squares");
    FrameRecord record = Run(frame);

    ExpectCircle(record, 0, 0, 200, 0.05);
    const std::vector<kPoint3d32f>& drawn = KeptDrawn(record);
    // 25000 / 10000 gives a step of 2, so 12500 points are drawn, more than the limit of 10000.
    ASSERT_EQ(drawn.size(), 12500u);
    const std::vector<k16s>& ranges = frame.sources[0].profile.ranges;
    // The first two show the step and the last one the end of the list: drawn point 12499 is
    // profile point 24998.
    for (kSize k : {kSize(0), kSize(1), kSize(12499)})
    {
        EXPECT_EQ(drawn[k].x, (k32f)((k64f)(2 * k) * 0.01 - 125)) << k;
        EXPECT_EQ(drawn[k].z, (k32f)(ranges[2 * k] * 0.002 + 178)) << k;
    }
}

TEST_F(CircleProcess, RegionsFollowTheAnchorAndHoldThePointsOnTheirEdges)
{
    // The circle (10, 3, 5) through (5, 3), (10, 8) and (15, 3), with points half a unit beyond the right and
    // the top edge of the anchored region.
    Frame frame = OpenOn(RawProfile({{5, 3}, {15.5, 3}, {10, 8}, {10.5, 8.5}, {15, 3}}));
    // The region is x, z, width and height relative to the anchor. The region count stays at its
    // default of 1, so this is the only region in use.
    Set("Region1", "0,0,10,10");
    Set("FittingMethod", "Iterative Least Squares");
    // The second row keeps only (10, 8) and (15, 3), and the third only (5, 3) and (10, 8). Two
    // points cannot define a circle, so both frames fail.
    struct Case
    {
        const char* name;
        k64f anchorX, anchorZ;
        bool valid;
    } table[] = {
        {"region at x 5..15, z -2..8: the three points on its edges", 5, -2, true},
        {"region at x 5.25..15.25: (5, 3) left out", 5.25, -2, false},
        {"no anchor shift: region at x 0..10, z 0..10", 0, 0, false},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        // The y anchor of 7 must have no effect, as a profile region has only x and z.
        frame.anchor = {row.anchorX, 7, row.anchorZ, 0};
        FrameRecord record = Run(frame);

        if (row.valid)
        {
            ExpectCircle(record, 10, 3, 5, 1e-9);
            // Exactly three points are kept here, and for three the deviation is reported as
            // exactly 0, so no tolerance is needed.
            EXPECT_EQ(record.outputs[STANDARD_DEVIATION].value, 0.0);
            EXPECT_EQ(KeptDrawn(record).size(), 3u);
        }
        else
            ExpectAllInvalid(record, TBX_DECISION_INVALID_VALUE);
    }
}

TEST_F(CircleProcess, ThreeKeptPointsGiveAStandardDeviationOfZeroEvenOffTheCircle)
{
    // A quarter of four points leaves three; the circle reported is the fit of all four, which misses them.
    Frame frame = OpenOn(RawProfile({{-5, 0}, {0, 5}, {5, 0}, {1, 1}}));
    Set("numRegions", "0");
    Set("FittingMethod", "Iterative Least Squares");
    // 25 percent of four points is one, so three remain.
    Set("OutlierPercentage", "25");

    FrameRecord record = Run(frame);
    EXPECT_EQ(record.outputs[STANDARD_DEVIATION].decision, TBX_DECISION_VALID);
    EXPECT_EQ(record.outputs[STANDARD_DEVIATION].value, 0.0);
    EXPECT_EQ(KeptDrawn(record).size(), 3u);
    // The circle through the first three points has radius 5. A radius more than 0.1 away from it
    // shows that the circle was not fitted again to those three.
    EXPECT_GT(std::fabs(record.outputs[RADIUS].value - 5), 0.1);
}

TEST_F(CircleProcess, APairSourceFitsBothProfilesTheFirstItemsPointsFirst)
{
    // All eight points lie exactly on the circle of radius 5 about the origin, as with 3, 4, 5
    // triangles. The left points have negative x and the right ones positive x, so the order in
    // which they were joined can be seen.
    std::vector<kPoint64f> left = {{-5, 0}, {-4, 3}, {-3, 4}, {-4, -3}};
    std::vector<kPoint64f> right = {{3, 4}, {4, 3}, {5, 0}, {4, -3}};
    Frame frame = ProfileFrame({RawProfile(left), RawProfile(right)});
    Open(frame);
    Set("numRegions", "0");
    Set("FittingMethod", "Iterative Least Squares");
    // Source 4 joins both sensors' profiles; source 1, used further down, takes the second one
    // alone.
    ASSERT_EQ(session->SetSource(4), kOK);

    FrameRecord record = Run(frame);
    ExpectCircle(record, 0, 0, 5, 1e-9);
    std::vector<kPoint64f> expected = left;
    expected.insert(expected.end(), right.begin(), right.end());
    const std::vector<kPoint3d32f>& drawn = KeptDrawn(record);
    ASSERT_EQ(drawn.size(), expected.size());
    for (kSize k = 0; k < drawn.size(); ++k)
    {
        EXPECT_EQ(drawn[k].x, (k32f)expected[k].x) << k;
        EXPECT_EQ(drawn[k].z, (k32f)expected[k].y) << k;
    }

    ASSERT_EQ(session->SetSource(1), kOK);
    record = Run(frame);
    EXPECT_EQ(KeptDrawn(record).size(), right.size());
}

TEST_F(CircleProcess, AMissingXOrZAnchorMakesEveryEnabledMeasurementInvalidWithDecisionFour)
{
    Frame frame = OpenOn(ArcProfile(0, 0, 5, 100, -5, 0.1, 0, 0.01));
    Set("numRegions", "0");
    // One measurement is switched off so that the frames also run with an output that is not
    // enabled.
    ASSERT_EQ(session->EnableOutput("Standard Deviation", false), kOK);
    struct Case
    {
        const char* missing;
        std::array<k64f, 4> anchor;
    } table[] = {
        {"x", {-DBL_MAX, 0, 0, 0}},
        {"z", {0, 0, -DBL_MAX, 0}},
        {"x and z", {-DBL_MAX, 0, -DBL_MAX, 0}},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.missing);
        frame.anchor = row.anchor;
        ExpectAllInvalid(Run(frame), TBX_DECISION_INVALID_ANCHOR);
    }

    // A missing y anchor alone does not stop the frame, because processing tests only x and z. The
    // tolerance of 0.01 is one height step of the profile.
    frame.anchor = {0, -DBL_MAX, 0, 0};
    ExpectCircle(Run(frame), 0, 0, 5, 0.01);
}

TEST_F(CircleProcess, AFailedFrameMakesEveryEnabledMeasurementInvalidWithDecisionTwo)
{
    ProfileData two = RawProfile({{0, 0}, {1, 1}});
    ProfileData line = RawProfile({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    ProfileData arc = ArcProfile(0, 0, 5, 100, -5, 0.1, 0, 0.01);
    // A surface is neither of the two profile types, so the frame fails while its points are
    // collected, before any fit.
    Frame surface;
    surface.sources[0].type = TBX_DATA_TYPE_SURFACE;
    surface.sources[0].surface = MakeSurface(SurfaceSpec{});
    // The rows fail at different stages: two points and points on a line in the fit, method 5 in
    // the choice of the fit, the surface and the incomplete pair in the collection of points. All
    // of them must end in the same decision.
    struct Case
    {
        const char* name;
        Frame frame;
        k32s method;
        k32s source;
    } table[] = {
        {"two points, iterative least squares", ProfileFrame({two}), 0, 0},
        {"two points, RANSAC", ProfileFrame({two}), 1, 0},
        {"two points, robust", ProfileFrame({two}), 2, 0},
        {"points on a line, iterative least squares", ProfileFrame({line}), 0, 0},
        {"points on a line, RANSAC", ProfileFrame({line}), 1, 0},
        {"points on a line, robust", ProfileFrame({line}), 2, 0},
        {"fitting method 5", ProfileFrame({arc}), 5, 0},
        {"a surface", surface, 0, 0},
        {"a pair without its second item", ProfileFrame({arc}), 0, 4},
    };
    // Opened with two profile sources so that the pair can be selected as source 4, although the
    // frame run for that row carries only one.
    Open(ProfileFrame({arc, arc}));
    Set("numRegions", "0");

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        // Set in the configuration as a stored one would hold it, past the host's check of the options.
        ASSERT_EQ(TbxParam_SetInt(Param("FittingMethod"), row.method), kOK);
        // Set in every row, because the session is shared and the previous row's source would
        // otherwise stay selected.
        ASSERT_EQ(session->SetSource(row.source), kOK);
        ExpectAllInvalid(Run(row.frame), TBX_DECISION_INVALID_VALUE);
    }
}
