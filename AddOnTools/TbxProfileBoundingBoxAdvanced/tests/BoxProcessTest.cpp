// The bounding box tool measuring frames through the host: boxes of known points, aligned and rotated, the
// region and the anchor, a sensor pair, the graphics, and the frames that fail.
#include "BoxSession.h"

using namespace BoxTest;

namespace
{
constexpr double Pi = 3.14159265358979323846;
// The tool keeps its colours private to its own source, so they are repeated here and must be
// changed together with it.
constexpr k32u ValueColour = 0xFFFFFFFF, OutlineColour = 0xFFFFFF00;

// The four corners of a rectangle centred at (cx, cz), `along` long in the direction of `angle` degrees
// (from +X towards +Z) and `across` long at right angles to it.
std::vector<kPoint64f> Rectangle(double cx, double cz, double along, double across, double angle)
{
    double c = std::cos(angle * Pi / 180), s = std::sin(angle * Pi / 180);
    std::vector<kPoint64f> corners;
    // u and v are half-unit steps along the two sides. The corners go round from the minus-minus
    // one, in the order in which the tool draws its outline. With (1, 2, 4, 2, 0) they are (-1,
    // 1), (3, 1), (3, 3) and (-1, 3); the point's y field carries z.
    for (auto [u, v] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}})
        corners.push_back({cx + u * along * c - v * across * s, cz + u * along * s + v * across * c});
    return corners;
}

// A raw profile on a grid fine enough for points that are not on the half-unit grid.
ProfileData FineProfile(const std::vector<kPoint64f>& points)
{
    // Raw points are 16-bit, so with this step they reach only about 8 units (32767 / 4096) either
    // side of the profile's offset. Test shapes have to stay within that.
    return RawProfile(points, {1.0 / 4096, 1, 1.0 / 4096});
}

// The expected values in the order of the outputs X to ANGLE, the angle in degrees.
struct Box
{
    double x, z, width, height, angle;
};

class BoxProcess : public BoxSession
{
protected:
    // Opens the session with the profile as the sensor's frame and returns that frame, so the test
    // can run it as it is or alter it first.
    Frame OpenOn(const ProfileData& profile)
    {
        Frame frame = ProfileFrame({profile});
        Open(frame);
        return frame;
    }

    // Checks the five measurements and the centre feature of one frame. The default tolerance of 0
    // demands equality, which suits points that fall exactly on their grid.
    static void ExpectBox(const FrameRecord& record, const Box& box, double tolerance = 0)
    {
        // Indexed by output number below, so the order here must follow the Output enumeration.
        const double values[] = {box.x, box.z, box.width, box.height, box.angle};
        for (kSize i = X; i <= ANGLE; ++i)
        {
            SCOPED_TRACE(record.outputs[i].config.name);
            EXPECT_EQ(record.outputs[i].decision, TBX_DECISION_VALID);
            EXPECT_NEAR(record.outputs[i].value, values[i], tolerance);
        }
        const TbxKit::FeatureModel& centre = record.outputs[CENTER_FEATURE].feature;
        EXPECT_TRUE(centre.written);
        EXPECT_EQ(centre.type, TBX_FEATURE_TYPE_POINT);
        // The feature is compared exactly even when the box has a tolerance: it and the
        // measurements come from the same box, so any rounding is common to both. Its Y is 0, as a
        // profile lies in the XZ plane.
        EXPECT_EQ(centre.frame.origin.x, record.outputs[X].value);
        EXPECT_EQ(centre.frame.origin.y, 0.0);
        EXPECT_EQ(centre.frame.origin.z, record.outputs[Z].value);
    }
};
} // namespace

TEST_F(BoxProcess, BoxesKnownPointsAlignedAndRotated)
{
    // Width is the side at the reported angle and height the side 90 degrees further on. A 4 x 2
    // rectangle turned by 120 degrees is therefore a 2 x 4 box at 120 - 90 = 30, and one turned by
    // -30 degrees a 2 x 4 box at 60. Lines follow the same rule with one side of 0, and coinciding
    // points give a box of no size at angle 0.
    struct Case
    {
        const char* name;
        std::vector<kPoint64f> points;
        bool rotated;
        Box box;
        // Applies to all five values of the row, not to the angle alone.
        double tolerance;
    } table[] = {
        {"three points, aligned", {{1, 5}, {4, 2}, {3, 7}}, false, {2.5, 4.5, 3, 5, 0}, 0},
        {"upright 4 x 2 rectangle, rotated", Rectangle(1, 2, 4, 2, 0), true, {1, 2, 4, 2, 0}, 0},
        {"upright 4 x 2 rectangle, aligned", Rectangle(1, 2, 4, 2, 0), false, {1, 2, 4, 2, 0}, 0},
        {"upright 2 x 4 rectangle, rotated", Rectangle(1, 2, 2, 4, 0), true, {1, 2, 2, 4, 0}, 0},
        // The angle is that of the side in [0, 90); the raw grid (1/4096) limits the precision to a few
        // thousandths of a degree.
        {"4 x 2 turned by 30 degrees", Rectangle(-1, 0.5, 4, 2, 30), true, {-1, 0.5, 4, 2, 30}, 3e-3},
        {"4 x 2 turned by 120 degrees", Rectangle(-1, 0.5, 4, 2, 120), true, {-1, 0.5, 2, 4, 30}, 3e-3},
        {"4 x 2 turned by 75 degrees", Rectangle(2, 3, 4, 2, 75), true, {2, 3, 4, 2, 75}, 3e-3},
        {"4 x 2 turned by 165 degrees", Rectangle(2, 3, 4, 2, 165), true, {2, 3, 2, 4, 75}, 3e-3},
        {"4 x 2 turned by -30 degrees", Rectangle(2, 3, 4, 2, -30), true, {2, 3, 2, 4, 60}, 3e-3},
        {"one point, aligned", {{1.5, -2}}, false, {1.5, -2, 0, 0, 0}, 0},
        {"one point, rotated", {{1.5, -2}}, true, {1.5, -2, 0, 0, 0}, 0},
        {"one point three times, rotated", {{1.5, -2}, {1.5, -2}, {1.5, -2}}, true, {1.5, -2, 0, 0, 0}, 0},
        {"two points along X, rotated", {{1, 1}, {5, 1}}, true, {3, 1, 4, 0, 0}, 0},
        {"two points along Z, rotated", {{1, 1}, {1, 5}}, true, {1, 3, 0, 4, 0}, 0},
        {"a line at 30 degrees, rotated", Rectangle(0, 0, 4, 0, 30), true, {0, 0, 4, 0, 30}, 3e-3},
        {"a line at 120 degrees, rotated", Rectangle(0, 0, 4, 0, 120), true, {0, 0, 0, 4, 30}, 3e-3},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        // Each row opens a session on its own profile, and "Rotated" is set afterwards because it
        // belongs to that session's configuration.
        Frame frame = OpenOn(FineProfile(row.points));
        Set("Rotated", row.rotated ? "1" : "0");
        ExpectBox(Run(frame), row.box, row.tolerance);
    }
}

TEST_F(BoxProcess, ValuesAreTheBoxsSinglePrecisionNumbers)
{
    // Points at x 0.05 and 0.15 on a grid of 0.05: the centre 0.1 is reported as the 32-bit float nearest it.
    Frame frame = OpenOn(RawProfile({{0.05, 0.25}, {0.15, 0.35}}, {0.05, 1, 0.05}));
    FrameRecord record = Run(frame);

    // The output is a 64-bit number, but the box holds 32-bit floats, so the value is the float
    // 0.1f widened. The next check makes sure that it differs from the 64-bit 0.1.
    EXPECT_EQ(record.outputs[X].value, (double)0.1f);
    EXPECT_NE(record.outputs[X].value, 0.1);
    EXPECT_EQ(record.outputs[Z].value, (double)0.3f);
    // The difference is taken in double precision and rounded to a float once. The third grid
    // point, 3 * 0.05, is 0.15000000000000002 in doubles, hence the odd literal.
    EXPECT_EQ(record.outputs[WIDTH].value, (double)(float)(0.15000000000000002 - 0.05));
}

TEST_F(BoxProcess, LeavesOutPointsWithoutData)
{
    // A raw point without z is no point whatever its x; a uniform range without data likewise.
    ProfileData raw = RawProfile({{1, 1}, {2, 3}, {60, 0}});
    // The raw point's y field holds its z. If the point still counted, its x of 60 would stretch
    // the box far beyond the expected width of 1.
    raw.points[2].y = TBX_INVALID_RANGE;
    ProfileData uniform = UniformProfile({NAN, 1, 3, NAN, 2, NAN});

    for (const ProfileData& profile : {raw, uniform})
    {
        SCOPED_TRACE(profile.raw ? "raw" : "uniform");
        Frame frame = OpenOn(profile);
        // Raw: (1, 1) and (2, 3) give centre (1.5, 2) and size 1 x 2. Uniform: the ranges at
        // positions 1, 2 and 4 lie at x 0.5, 1 and 2 on a step of 0.5, so the centre x is 1.25 and
        // the width 1.5, with z from 1 to 3.
        ExpectBox(Run(frame), profile.raw ? Box{1.5, 2, 1, 2, 0} : Box{1.25, 2, 1.5, 2, 0});
    }
}

TEST_F(BoxProcess, TheRegionKeepsPointsOnItsEdgesAndFollowsTheAnchor)
{
    // Points on a 0.5 grid around the region (1, 1, 2, 2); the edges are inside.
    std::vector<kPoint64f> points;
    for (double x = 0; x <= 4; x += 0.5)
        for (double z : {0.5, 1.0, 2.0, 3.0, 3.5})
            points.push_back({x, z});
    Frame frame = OpenOn(RawProfile(points));
    Set("UseRegion", "1");
    Set("Region1", "1,1,2,2");
    // The region spans 1 to 3 both ways, and points lie exactly on all four edges. Were the edges
    // left out, the box would shrink to x 1.5 to 2.5 with no height.
    ExpectBox(Run(frame), {2, 2, 2, 2, 0});

    // The anchor moves the region by (0.5, 0.5): it now spans x 1.5..3.5 and z 1.5..3.5.
    frame.anchor = {0.5, 7, 0.5, 0};
    // Of the z rows, 2, 3 and 3.5 lie in the moved region, so z spans 2 to 3.5: centre 2.75 and
    // height 1.5. The anchor's Y of 7 has no effect.
    ExpectBox(Run(frame), {2.5, 2.75, 2, 1.5, 0});

    // The anchor is still set in this frame. With the region off it changes nothing: the box
    // covers every point, x 0 to 4 and z 0.5 to 3.5.
    Set("UseRegion", "0");
    ExpectBox(Run(frame), {2, 2, 4, 3, 0});
}

TEST_F(BoxProcess, APairIsBoxedTogetherEachProfileWithItsOwnOffsetAndScale)
{
    ProfileData first = RawProfile({{1, 1}, {2, 2}}, {0.5, 1, 0.5}, {0, 0, 0});
    // This profile differs from the first in both step and offset. Its x of 10 is 8 steps of 0.25
    // past the offset 8, so reading it with the first profile's numbers would give another box.
    ProfileData second = RawProfile({{10, -3}, {11, -4}}, {0.25, 1, 0.125}, {8, 0, -5});
    Frame frame = ProfileFrame({first, second});
    Open(frame);
    ASSERT_EQ(session->SetSource(4), kOK);
    // Together the points span x 1 to 11 and z -4 to 2, hence centre (6, -1) and size 10 x 6.
    ExpectBox(Run(frame), {6, -1, 10, 6, 0});

    // A uniform pair: each profile's points at its own grid.
    Frame uniform = ProfileFrame({UniformProfile({1, 2}, {1, 1, 0.5}, {0, 0, 0}),
                                  UniformProfile({3, NAN, 4}, {0.5, 1, 0.25}, {10, 0, 1})});
    // The first profile lies at x 0 and 1, the second at 10 and 11 with a gap between, and z runs
    // from 1 to 4. The session was opened on a raw pair and takes the uniform one with the same
    // source setting.
    ExpectBox(Run(uniform), {5.5, 2.5, 11, 3, 0});
}

TEST_F(BoxProcess, DrawsTheCentreTheSidesAndTheOutlineOnTheMeasurements)
{
    // At 30 degrees the box's width is the rectangle's long side, so the corners can be compared
    // one by one. From 90 degrees on the sides would swap and the two lists would start at
    // different corners.
    Frame frame = OpenOn(FineProfile(Rectangle(1, 2, 4, 2, 30)));
    Set("Rotated", "1");
    FrameRecord record = Run(frame);
    // The lines and the centre are compared with the measured values, not the ideal ones, which
    // allows much tighter tolerances than for the corners.
    const double angle = record.outputs[ANGLE].value, cx = record.outputs[X].value, cz = record.outputs[Z].value;

    for (kSize i = X; i <= ANGLE; ++i)
    {
        SCOPED_TRACE(record.outputs[i].config.name);
        ASSERT_TRUE(record.outputs[i].rendering);
        // Width and Height draw their side's line before the outline, so the outline is their
        // second line set. The others start with a point set, which leaves the outline as the
        // first line set.
        const GraphicRecord& graphic = *record.outputs[i].rendering;

        // The outline: the rectangle's four corners, closed.
        const TbxKit::LineSetModel& outline = graphic.lineSets[(i == WIDTH || i == HEIGHT) ? 1 : 0];
        EXPECT_EQ(outline.colour, OutlineColour);
        ASSERT_EQ(outline.points.size(), 5u);
        EXPECT_EQ(outline.points[4].x, outline.points[0].x);
        EXPECT_EQ(outline.points[4].z, outline.points[0].z);
        std::vector<kPoint64f> corners = Rectangle(1, 2, 4, 2, 30);
        for (kSize k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(outline.points[k].x, corners[k].x, 1e-3) << k;
            EXPECT_NEAR(outline.points[k].y, 0, 0) << k;
            EXPECT_NEAR(outline.points[k].z, corners[k].y, 1e-3) << k;
        }

        if (i == WIDTH || i == HEIGHT)
        {
            // The side's line through the centre, as long as the side, in its direction.
            ASSERT_EQ(graphic.lineSets.size(), 2u);
            EXPECT_TRUE(graphic.pointSets.empty());
            const TbxKit::LineSetModel& side = graphic.lineSets[0];
            EXPECT_EQ(side.colour, ValueColour);
            ASSERT_EQ(side.points.size(), 2u);
            // The height's line stands at right angles to the width's, hence the added 90 degrees.
            double direction = (i == WIDTH ? angle : angle + 90) * Pi / 180;
            double half = record.outputs[i].value / 2;
            // The line runs from the negative end to the positive one, each half the side away
            // from the centre. The small tolerance allows for its 32-bit coordinates.
            EXPECT_NEAR(side.points[1].x, cx + std::cos(direction) * half, 1e-5);
            EXPECT_NEAR(side.points[1].z, cz + std::sin(direction) * half, 1e-5);
            EXPECT_NEAR(side.points[0].x, cx - std::cos(direction) * half, 1e-5);
            EXPECT_NEAR(side.points[0].z, cz - std::sin(direction) * half, 1e-5);
        }
        else
        {
            // The centre, then the outline and the helper's measurement lines.
            ASSERT_GE(graphic.pointSets.size(), 1u);
            const TbxKit::PointSetModel& centre = graphic.pointSets[0];
            EXPECT_EQ(centre.colour, ValueColour);
            ASSERT_EQ(centre.points.size(), 1u);
            // Exact equality holds because the measured centre was a float before it was widened,
            // so casting it back loses nothing.
            EXPECT_EQ(centre.points[0].x, (float)cx);
            EXPECT_EQ(centre.points[0].z, (float)cz);
            // Only a lower bound is checked here, as the number of lines is up to the helper that
            // draws them.
            EXPECT_GE(graphic.lineSets.size(), 2u) << "the measurement lines follow the outline";
        }
    }
}

TEST_F(BoxProcess, ADisabledMeasurementGetsNeitherValueNorGraphicWhileTheCentreIsWritten)
{
    Frame frame = OpenOn(RawProfile({{1, 5}, {4, 2}, {3, 7}}));
    ASSERT_EQ(session->EnableOutput("Width", false), kOK);
    ASSERT_EQ(session->EnableOutput("Angle", false), kOK);
    FrameRecord record = Run(frame);

    // A disabled output is not written at all, which is different from being written as invalid.
    for (kSize i : {WIDTH, ANGLE})
    {
        EXPECT_FALSE(record.outputs[i].written) << i;
        EXPECT_FALSE(record.outputs[i].rendering) << i;
    }
    for (kSize i : {X, Z, HEIGHT})
        EXPECT_TRUE(record.outputs[i].written && record.outputs[i].rendering) << i;
    EXPECT_EQ(record.outputs[HEIGHT].value, 5);
    EXPECT_TRUE(record.outputs[CENTER_FEATURE].feature.written);
    // The feature does not depend on which measurements are enabled; its x is (1 + 4) / 2 = 2.5.
    EXPECT_EQ(record.outputs[CENTER_FEATURE].feature.frame.origin.x, 2.5);
}

TEST_F(BoxProcess, FramesWithoutUsablePointsFail)
{
    const ProfileData points = RawProfile({{1, 1}, {2, 2}});
    // These points keep their x but lose their z, so the profile is not empty and yet has nothing
    // to box.
    ProfileData withoutZ = RawProfile({{1, 1}, {2, 2}});
    for (kPoint16s& p : withoutZ.points)
        p.y = TBX_INVALID_RANGE;
    const double missing = TBX_INVALID_VALUE;

    struct Case
    {
        const char* name;
        Frame frame;
        k32s source;
        // A missing anchor has a decision of its own; every other failure in the table gives the
        // invalid value.
        k8u decision;
    } table[] = {
        {"no item for the source", ProfileFrame({}), 0, TBX_DECISION_INVALID_VALUE},
        {"a pair without its second item", ProfileFrame({points}), 4, TBX_DECISION_INVALID_VALUE},
        {"a pair without its first item", {}, 4, TBX_DECISION_INVALID_VALUE},
        {"anchor x missing", ProfileFrame({points}), 0, TBX_DECISION_INVALID_ANCHOR},
        {"anchor z missing", ProfileFrame({points}), 0, TBX_DECISION_INVALID_ANCHOR},
        {"an empty profile", ProfileFrame({RawProfile({})}), 0, TBX_DECISION_INVALID_VALUE},
        {"no range has data", ProfileFrame({UniformProfile({NAN, NAN, NAN})}), 0, TBX_DECISION_INVALID_VALUE},
        {"no raw point has a z", ProfileFrame({withoutZ}), 0, TBX_DECISION_INVALID_VALUE},
        {"no point in the region", ProfileFrame({points}), 0, TBX_DECISION_INVALID_VALUE},
        {"a surface as input", {}, 0, TBX_DECISION_INVALID_VALUE},
        {"a pair of a raw and a uniform profile", ProfileFrame({points, UniformProfile({1, 2})}), 4,
         TBX_DECISION_INVALID_VALUE},
    };
    // The rows that need more than a constructor are completed here by their index, so inserting
    // or moving a row means adjusting these numbers. Row 2 gets its only profile in the second
    // place, leaving the first empty.
    table[2].frame.sources[1] = ProfileFrame({points}).sources[0];
    table[3].frame.anchor[TBX_ANCHOR_X] = missing;
    table[4].frame.anchor[TBX_ANCHOR_Z] = missing;
    table[9].frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    table[9].frame.sources[0].surface = MakeSurface({});

    // One session on a good pair serves all rows, so that both source 0 and the pair, source 4,
    // can be chosen whatever the row's own frame lacks.
    Open(ProfileFrame({points, points}));
    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(session->SetSource(row.source), kOK);
        // The region is switched on for one row only; it covers 10 to 11 both ways, away from the
        // points (1, 1) and (2, 2).
        Set("UseRegion", std::string(row.name) == "no point in the region" ? "1" : "0");
        // Set anew for each row, because a start with the region off leaves zeros in the
        // configuration.
        Set("Region1", "10,10,1,1");
        ExpectAllInvalid(Run(row.frame), row.decision);
    }
}

TEST_F(BoxProcess, BoxesTheDemosTiltedRectangle)
{
    // The outline of a 12 x 4 rectangle turned by 20 degrees about (0, 1), as tbx-run's "rectangle" input.
    Frame frame;
    // An unknown name would leave nothing to open, so the test ends here in that case.
    ASSERT_TRUE(MakeNamedFrame("rectangle", 0, frame));
    Open(frame);
    Set("Rotated", "1");
    // The tolerance of 0.02 holds for position, size and angle alike.
    ExpectBox(Run(frame), {0, 1, 12, 4, 20}, 0.02);
}
