// The ellipse tool measuring frames through the host: the worked ellipse and its orientations, agreement with
// OpenCV's direct ellipse fit and with an SVD least-squares reference, the regions, a sensor pair, the
// graphics, and the frames that fail.
#include "EllipseSession.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>

using namespace EllipseTest;

namespace
{
constexpr k32u ValueColour = 0xFFFFFFFF, OutlineColour = 0xFFADD8E6;

struct Fit
{
    double cx, cz, major, minor, residual;
};

// The reference: the conic A dx² + B dz² + C dx dz + D dx + E dz = 1 about the points' centroid by SVD, its
// mean absolute residual times √(π/2), and the ellipse of that conic in closed form (centre shift, scaling to
// the centre, eigenvalues of the quadratic part).
Fit ReferenceFit(const std::vector<kPoint64f>& points)
{
    const int n = (int)points.size();
    double mx = 0, mz = 0;
    for (const kPoint64f& p : points)
        mx += p.x, mz += p.y;
    mx /= n, mz /= n;

    cv::Mat design(n, 5, CV_64F), ones(n, 1, CV_64F, cv::Scalar(1)), x;
    for (int k = 0; k < n; ++k)
    {
        double dx = points[k].x - mx, dz = points[k].y - mz;
        double row[5] = {dx * dx, dz * dz, dx * dz, dx, dz};
        for (int j = 0; j < 5; ++j)
            design.at<double>(k, j) = row[j];
    }
    EXPECT_TRUE(cv::solve(design, ones, x, cv::DECOMP_SVD));
    double residual = 0;
    for (int k = 0; k < n; ++k)
        residual += std::fabs(1 - design.row(k).dot(x.t()));
    residual = residual / n * std::sqrt(Pi / 2);

    double A = x.at<double>(0), B = x.at<double>(1), C = x.at<double>(2), D = x.at<double>(3), E = x.at<double>(4);
    double den = 4 * A * B - C * C;
    double x0 = (C * E - 2 * B * D) / den, z0 = (C * D - 2 * A * E) / den;
    double l = A * x0 * x0 + B * z0 * z0 + C * x0 * z0;
    double root = std::sqrt((A - B) * (A - B) + C * C);
    double large = (A + B + root) / 2 / (1 + l), small = (A + B - root) / 2 / (1 + l);
    return {mx + x0, mz + z0, 1 / std::sqrt(small), 1 / std::sqrt(large), residual};
}

void ExpectRelative(double value, double expected, double tolerance, const char* what)
{
    EXPECT_LE(std::fabs(value - expected), tolerance * std::fabs(expected)) << what << ": " << value << " vs " << expected;
}

// The direction of the major axis as a doubled-angle vector, so that directions 180 degrees apart agree.
cv::Point2d Orientation(double degrees)
{
    return {std::cos(2 * degrees * Pi / 180), std::sin(2 * degrees * Pi / 180)};
}

class EllipseProcess : public EllipseSession
{
protected:
    static void ExpectValid(const FrameRecord& record)
    {
        for (kSize i = CENTER_X; i <= ANGLE; ++i)
            EXPECT_EQ(record.outputs[i].decision, TBX_DECISION_VALID) << record.outputs[i].config.name;
        const TbxKit::FeatureModel& centre = record.outputs[CENTER_FEATURE].feature;
        EXPECT_TRUE(centre.written);
        EXPECT_EQ(centre.frame.origin.x, record.outputs[CENTER_X].value);
        EXPECT_EQ(centre.frame.origin.y, 0.0);
        EXPECT_EQ(centre.frame.origin.z, record.outputs[CENTER_Z].value);
    }

    static void ExpectReference(const FrameRecord& record, const Fit& reference, double tolerance)
    {
        ExpectValid(record);
        ExpectRelative(record.outputs[CENTER_X].value, reference.cx, tolerance, "CenterX");
        ExpectRelative(record.outputs[CENTER_Z].value, reference.cz, tolerance, "CenterZ");
        ExpectRelative(record.outputs[MAJOR_AXIS].value, reference.major, tolerance, "MajorAxis");
        ExpectRelative(record.outputs[MINOR_AXIS].value, reference.minor, tolerance, "MinorAxis");
        ExpectRelative(record.outputs[STANDARD_DEVIATION].value, reference.residual, tolerance, "StandardDeviation");
    }
};

// Uniform noise of the given amplitude on each coordinate.
std::vector<kPoint64f> Noisy(std::vector<kPoint64f> points, double amplitude, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-amplitude, amplitude);
    for (kPoint64f& p : points)
        p.x += noise(random), p.y += noise(random);
    return points;
}
} // namespace

TEST_F(EllipseProcess, FitsTheWorkedEllipseInEachOrientation)
{
    // 40 points of the ellipse centred at (5, -3) with semi-axes 10 and 4. The tilted ellipses lie on a fine
    // grid; the upright ones on a grid of 1/64 whose points are exactly symmetric about both axes.
    const kPoint3d64f coarse = {1.0 / 64, 1, 1.0 / 64};
    struct Case
    {
        double turn;
        bool fine;
        double angle, tolerance;
    } table[] = {
        {30, true, 120, 1e-3}, {0, false, 90, 0}, {120, true, 30, 1e-3}, {170, true, 80, 1e-3}, {90, false, 0, 0},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE("major axis turned by " + std::to_string(row.turn));
        std::vector<kPoint64f> points = OnEllipse({5, -3, 10, 4, row.turn}, 40);
        ProfileData profile = row.fine ? FineProfile(points) : RawProfile(points, coarse);
        FrameRecord record = Run(OpenOn(profile));

        ExpectValid(record);
        double axes = row.fine ? 1e-3 : 5e-3; // the grid of 1/64 moves the points by up to 0.008
        EXPECT_NEAR(record.outputs[CENTER_X].value, 5, axes);
        EXPECT_NEAR(record.outputs[CENTER_Z].value, -3, axes);
        EXPECT_NEAR(record.outputs[MAJOR_AXIS].value, 10, axes);
        EXPECT_NEAR(record.outputs[MINOR_AXIS].value, 4, axes);
        EXPECT_NEAR(record.outputs[ANGLE].value, row.angle, row.tolerance);
        EXPECT_LT(record.outputs[STANDARD_DEVIATION].value, row.fine ? 1e-4 : 5e-3);
    }
}

TEST_F(EllipseProcess, AgreesWithOpenCvsDirectFitOnNoiselessEllipses)
{
    const Ellipse table[] = {
        {5, -3, 10, 4, 30}, {-20, 12, 25, 6, 75}, {0.5, 40, 3, 1.5, 120}, {100, -60, 40, 15, 170}, {-7, 2, 8, 3, 5},
    };

    for (const Ellipse& e : table)
    {
        SCOPED_TRACE("ellipse at (" + std::to_string(e.cx) + ", " + std::to_string(e.cz) + ") turned by " +
                     std::to_string(e.angle));
        ProfileData profile = FineProfile(OnEllipse(e, 200, 1));
        FrameRecord record = Run(OpenOn(profile));
        ExpectValid(record);

        std::vector<cv::Point2f> points;
        for (const kPoint64f& p : RealPoints(profile))
            points.push_back({(float)p.x, (float)p.y});
        cv::RotatedRect cv = cv::fitEllipseDirect(points);
        double cvMajor = std::max(cv.size.width, cv.size.height) / 2, cvMinor = std::min(cv.size.width, cv.size.height) / 2;
        double cvDirection = cv.size.width >= cv.size.height ? cv.angle : cv.angle + 90;

        EXPECT_NEAR(record.outputs[CENTER_X].value, cv.center.x, 1e-5 * e.major);
        EXPECT_NEAR(record.outputs[CENTER_Z].value, cv.center.y, 1e-5 * e.major);
        ExpectRelative(record.outputs[MAJOR_AXIS].value, cvMajor, 1e-5, "MajorAxis");
        ExpectRelative(record.outputs[MINOR_AXIS].value, cvMinor, 1e-5, "MinorAxis");
        // The tool's Angle is the minor axis's direction: the major axis lies 90 degrees from it.
        cv::Point2d tool = Orientation(record.outputs[ANGLE].value - 90), reference = Orientation(cvDirection);
        EXPECT_LE(cv::norm(tool - reference), 1e-5) << record.outputs[ANGLE].value << " vs " << cvDirection;
    }
}

TEST_F(EllipseProcess, FollowsTheLeastSquaresConicOnNoisyPoints)
{
    struct Case
    {
        Ellipse ellipse;
        double noise;
    } table[] = {{{5, -3, 10, 4, 30}, 0.05}, {{-12, 7, 20, 9, 100}, 0.2}, {{0, 0, 6, 5, 45}, 0.02}};

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.ellipse.angle);
        ProfileData profile = FineProfile(Noisy(OnEllipse(row.ellipse, 150), row.noise, 11));
        FrameRecord record = Run(OpenOn(profile));
        ExpectReference(record, ReferenceFit(RealPoints(profile)), 1e-7);
        EXPECT_GT(record.outputs[STANDARD_DEVIATION].value, 1e-3);
    }
}

TEST_F(EllipseProcess, RegionsKeepThePointsInAnyOfThemOnceAndFollowTheAnchor)
{
    // Noisy points of an ellipse; region 1 holds the right part, region 2 the upper part, overlapping in the
    // upper right. A point in both must count once, which the least-squares result shows.
    std::vector<kPoint64f> all = Noisy(OnEllipse({0, 0, 10, 5, 20}, 120), 0.05, 3);
    ProfileData profile = FineProfile(all);
    std::vector<kPoint64f> real = RealPoints(profile);
    Frame frame = OpenOn(profile);
    Set("UseRegion", "1");
    Set("numRegions", "3");
    Set("Region1", "2,-20,20,40");
    Set("Region2", "-20,1,40,20");
    Set("Region3", "-100,-100,200,200"); // beyond the count: plays no part
    Set("numRegions", "2");

    for (double shift : {0.0, -1.5})
    {
        SCOPED_TRACE(shift);
        frame.anchor = {shift, 0, shift, 0};
        std::vector<kPoint64f> kept;
        for (const kPoint64f& p : real)
        {
            if ((p.x >= 2 + shift && p.x <= 22 + shift) || (p.y >= 1 + shift && p.y <= 21 + shift))
                kept.push_back(p);
        }
        ASSERT_LT(kept.size(), real.size());
        ExpectReference(Run(frame), ReferenceFit(kept), 1e-7);
    }
}

TEST_F(EllipseProcess, APairIsFittedWithEachProfilesOwnOffsetAndScale)
{
    // The upper half of the ellipse in one profile, the lower half in another of its own offset and scale.
    std::vector<kPoint64f> upper, lower;
    for (const kPoint64f& p : Noisy(OnEllipse({3, 4, 9, 5, 10}, 100, 2), 0.03, 5))
        (p.y >= 4 ? upper : lower).push_back(p);
    ProfileData first = RawProfile(upper, {1.0 / 2048, 1, 1.0 / 2048});
    ProfileData second = RawProfile(lower, {1.0 / 1000, 1, 1.0 / 500}, {2, 0, 3});
    Frame frame = ProfileFrame({first, second});
    Open(frame);
    ASSERT_EQ(session->SetSource(4), kOK);

    std::vector<kPoint64f> both = RealPoints(first), second_points = RealPoints(second);
    both.insert(both.end(), second_points.begin(), second_points.end());
    ExpectReference(Run(frame), ReferenceFit(both), 1e-7);
}

TEST_F(EllipseProcess, DrawsTheCentreTheAxesAndTheOutline)
{
    FrameRecord record = Run(OpenOn(FineProfile(OnEllipse({5, -3, 10, 4, 30}, 40))));
    const double cx = record.outputs[CENTER_X].value, cz = record.outputs[CENTER_Z].value;
    const double angle = record.outputs[ANGLE].value;

    for (kSize i = CENTER_X; i <= ANGLE; ++i)
    {
        SCOPED_TRACE(record.outputs[i].config.name);
        ASSERT_TRUE(record.outputs[i].rendering);
        const GraphicRecord& graphic = *record.outputs[i].rendering;

        ASSERT_GE(graphic.pointSets.size(), 1u);
        EXPECT_EQ(graphic.pointSets[0].colour, ValueColour);
        ASSERT_EQ(graphic.pointSets[0].points.size(), 1u);
        EXPECT_EQ(graphic.pointSets[0].points[0].x, (float)cx);
        EXPECT_EQ(graphic.pointSets[0].points[0].z, (float)cz);

        // The outline: 73 points every 5 degrees of the ellipse's parameter, closed, on the ellipse.
        bool axis = (i == MAJOR_AXIS || i == MINOR_AXIS);
        ASSERT_GE(graphic.lineSets.size(), axis ? 2u : 1u);
        const TbxKit::LineSetModel& outline = graphic.lineSets[axis ? 1 : 0];
        EXPECT_EQ(outline.colour, OutlineColour);
        ASSERT_EQ(outline.points.size(), 73u);
        EXPECT_EQ(outline.points.back().x, outline.points.front().x);
        EXPECT_EQ(outline.points.back().z, outline.points.front().z);
        for (const kPoint3d32f& p : outline.points)
        {
            // The outline's axes lie along the whole degrees of the Angle, so its points lie within a
            // degree's turn of the ellipse.
            double phi = -30 * Pi / 180, u = (p.x - 5) * std::cos(phi) - (p.z + 3) * std::sin(phi),
                   v = (p.x - 5) * std::sin(phi) + (p.z + 3) * std::cos(phi);
            EXPECT_NEAR(u * u / 100 + v * v / 16, 1, 0.05);
        }

        if (axis)
        {
            // The axis: a line through the centre, as long as the axis, the major along Angle + 90.
            const TbxKit::LineSetModel& line = graphic.lineSets[0];
            ASSERT_EQ(line.points.size(), 2u);
            double half = record.outputs[i].value;
            double direction = (i == MAJOR_AXIS ? (float)angle + 90.0f : (float)angle + 180.0f) * Pi / 180;
            EXPECT_NEAR(line.points[1].x, cx + std::cos(direction) * half, 1e-4);
            EXPECT_NEAR(line.points[1].z, cz + std::sin(direction) * half, 1e-4);
            EXPECT_NEAR(line.points[0].x, cx - std::cos(direction) * half, 1e-4);
            EXPECT_NEAR(line.points[0].z, cz - std::sin(direction) * half, 1e-4);
        }
        bool lines = (i == CENTER_X || i == CENTER_Z || i == ANGLE);
        EXPECT_EQ(graphic.lineSets.size() > (axis ? 2u : 1u), lines) << "the helper's measurement lines";
    }
}

TEST_F(EllipseProcess, ADisabledMeasurementGetsNeitherValueNorGraphicWhileTheCentreIsWritten)
{
    Frame frame = OpenOn(FineProfile(OnEllipse({5, -3, 10, 4, 30}, 40)));
    ASSERT_EQ(session->EnableOutput("MajorAxis", false), kOK);
    ASSERT_EQ(session->EnableOutput("Angle", false), kOK);
    FrameRecord record = Run(frame);

    for (kSize i : {MAJOR_AXIS, ANGLE})
        EXPECT_TRUE(!record.outputs[i].written && !record.outputs[i].rendering) << i;
    for (kSize i : {CENTER_X, CENTER_Z, MINOR_AXIS, STANDARD_DEVIATION})
        EXPECT_TRUE(record.outputs[i].written && record.outputs[i].rendering) << i;
    EXPECT_NEAR(record.outputs[MINOR_AXIS].value, 4, 1e-3);
    EXPECT_TRUE(record.outputs[CENTER_FEATURE].feature.written);
}

TEST_F(EllipseProcess, FramesThatGiveNoEllipseFail)
{
    const ProfileData ellipse = FineProfile(OnEllipse({5, -3, 10, 4, 30}, 40));
    // Twelve points exactly on the circle of radius 5 (whole coordinates): the conic has no orientation.
    const ProfileData circle = RawProfile(
        {{5, 0}, {-5, 0}, {0, 5}, {0, -5}, {3, 4}, {3, -4}, {-3, 4}, {-3, -4}, {4, 3}, {4, -3}, {-4, 3}, {-4, -3}});
    std::vector<kPoint64f> hyperbola;
    for (double t : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5})
    {
        hyperbola.push_back({4 * std::cosh(t), 2 * std::sinh(t)});
        hyperbola.push_back({-4 * std::cosh(t), 2 * std::sinh(t)});
    }
    const double missing = TBX_INVALID_VALUE;

    struct Case
    {
        const char* name;
        Frame frame;
        k32s source;
        k8u decision;
    } table[] = {
        {"no item for the source", ProfileFrame({}), 0, TBX_DECISION_INVALID_VALUE},
        {"a pair without its second item", ProfileFrame({ellipse}), 4, TBX_DECISION_INVALID_VALUE},
        {"anchor x missing", ProfileFrame({ellipse}), 0, TBX_DECISION_INVALID_ANCHOR},
        {"anchor z missing", ProfileFrame({ellipse}), 0, TBX_DECISION_INVALID_ANCHOR},
        {"no point kept", ProfileFrame({RawProfile({})}), 0, TBX_DECISION_INVALID_VALUE},
        {"four points", ProfileFrame({RawProfile({{1, 0}, {0, 2}, {-1, 0}, {0, -2}})}), 0, TBX_DECISION_INVALID_VALUE},
        {"five points on a line", ProfileFrame({RawProfile({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}})}), 0,
         TBX_DECISION_INVALID_VALUE},
        {"points exactly on a circle", ProfileFrame({circle}), 0, TBX_DECISION_INVALID_VALUE},
        {"points of a hyperbola", ProfileFrame({FineProfile(hyperbola)}), 0, TBX_DECISION_INVALID_VALUE},
        {"a surface as input", {}, 0, TBX_DECISION_INVALID_VALUE},
    };
    table[2].frame.anchor[TBX_ANCHOR_X] = missing;
    table[3].frame.anchor[TBX_ANCHOR_Z] = missing;
    table[9].frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    table[9].frame.sources[0].surface = MakeSurface({});

    Open(ProfileFrame({ellipse, ellipse}));
    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(session->SetSource(row.source), kOK);
        ExpectAllInvalid(Run(row.frame), row.decision);
    }
}

TEST_F(EllipseProcess, FitsTheDemosEllipse)
{
    // The outline of tbx-run's "ellipse" input: centre (0, 1), semi-axes 8 and 3, major axis at 25 degrees.
    Frame frame;
    ASSERT_TRUE(MakeNamedFrame("ellipse", 0, frame));
    Open(frame);
    FrameRecord record = Run(frame);
    ExpectValid(record);
    EXPECT_NEAR(record.outputs[CENTER_X].value, 0, 0.01);
    EXPECT_NEAR(record.outputs[CENTER_Z].value, 1, 0.01);
    EXPECT_NEAR(record.outputs[MAJOR_AXIS].value, 8, 0.01);
    EXPECT_NEAR(record.outputs[MINOR_AXIS].value, 3, 0.01);
    EXPECT_NEAR(record.outputs[ANGLE].value, 115, 0.1);
}
