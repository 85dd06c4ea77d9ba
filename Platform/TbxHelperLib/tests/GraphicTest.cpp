// The drawing helpers: what each adds to a graphic, for surfaces and for profiles, and circle point lists.
#include "KitObjects.h"

#include <TbxHelperLib/ThlGraphic.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace TbxKit;

namespace
{
// Checks what the drawing helpers put into a graphic by reading the kit's model of it back. Each
// fixture test starts with an empty graphic, makes a series of calls and then looks up line sets
// by position, so the order of the calls decides which index a check refers to. Calls that should
// draw nothing are mixed in, and the total count catches them if they do. The circle tests stand
// apart from the fixture: their helpers return point lists that the test must destroy.
class GraphicTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(TbxGraphic_Construct(&graphic, kNULL), kOK);
    }

    void TearDown() override
    {
        kObject_Destroy(graphic);
    }

    // The points of the line sets added so far, one list per set.
    std::vector<std::vector<kPoint3d32f>> Lines()
    {
        // The points are copied out, so a result taken earlier does not change when more is drawn.
        // Tests that draw again must call this again.
        std::vector<std::vector<kPoint3d32f>> lines;
        for (const Ref& set : ModelOf<GraphicModel>(graphic).lineSets)
            lines.push_back(ModelOf<LineSetModel>(set.Get()).points);
        return lines;
    }

    std::vector<kPoint3d32f> Points()
    {
        std::vector<kPoint3d32f> points;
        // The sets are joined in drawing order, which loses the borders between them, so a test
        // can check the points but not how they were grouped.
        for (const Ref& set : ModelOf<GraphicModel>(graphic).pointSets)
            for (const kPoint3d32f& point : ModelOf<PointSetModel>(set.Get()).points)
                points.push_back(point);
        return points;
    }

    TbxGraphic graphic = kNULL;
};

void ExpectPoint(const kPoint3d32f& actual, k64f x, k64f y, k64f z)
{
    EXPECT_NEAR(actual.x, x, 1e-5);
    EXPECT_NEAR(actual.y, y, 1e-5);
    EXPECT_NEAR(actual.z, z, 1e-5);
}

// The element type is chosen by size alone, so use this just with the two 3D point types: any
// other type that is not as large as kPoint3d64f would be labelled as kPoint3d32f. The caller
// destroys the list.
template <typename Point>
kArrayList ListOf(const std::vector<Point>& points)
{
    kArrayList list = kNULL;
    const kType type = sizeof(Point) == sizeof(kPoint3d64f) ? kTypeOf(kPoint3d64f) : kTypeOf(kPoint3d32f);
    EXPECT_EQ(kArrayList_Construct(&list, type, points.size(), kNULL), kOK);
    for (const Point& point : points)
        kArrayList_Add(list, &point);
    return list;
}
} // namespace

TEST_F(GraphicTest, PointsAndLinesFromEitherPointType)
{
    const kPoint3d64f point = {1, 2, 3};
    kArrayList doubles = ListOf<kPoint3d64f>({{0, 0, 0}, {TBX_INVALID_VALUE, 0, 0}, {1, 1, 1}});
    kArrayList floats = ListOf<kPoint3d32f>({{2, 2, 2}, {3, 3, 3}});
    kArrayList other = kNULL;
    // A list of plain numbers, neither of the two point types, to be refused below.
    ASSERT_EQ(kArrayList_Construct(&other, kTypeOf(k64f), 0, kNULL), kOK);

    ASSERT_EQ(ThlGraphicAddPoint(kNULL, graphic, 0, 3.0, 0xFF00FFFF, &point), kOK);
    ASSERT_EQ(ThlGraphicAddPoints(kNULL, graphic, 0, 1.0, 0xFF0000FF, doubles), kOK);
    ASSERT_EQ(ThlGraphicAddLines(kNULL, graphic, 0, 5.0, 0xFF00FFFF, doubles), kOK);
    ASSERT_EQ(ThlGraphicAddLines(kNULL, graphic, 0, 5.0, 0xFF00FFFF, floats), kOK);

    const std::vector<kPoint3d32f> points = Points();
    ASSERT_EQ(points.size(), 3u); // the invalid point is left out
    ExpectPoint(points[0], 1, 2, 3);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The invalid point is dropped without splitting the line, so (0, 0, 0) joins straight to (1,
    // 1, 1) in one set.
    EXPECT_EQ(lines[0].size(), 2u);
    ExpectPoint(lines[1][1], 3, 3, 3);
    EXPECT_EQ(ModelOf<LineSetModel>(ModelOf<GraphicModel>(graphic).lineSets[0].Get()).width, 5.0f);

    // A single invalid point is an error, whereas one inside a list is skipped. The invalid x is
    // enough, although y and z are usable.
    const kPoint3d64f invalid = {TBX_INVALID_VALUE, 0, 0};
    EXPECT_EQ(ThlGraphicAddPoint(kNULL, graphic, 0, 3.0, 0, &invalid), kERROR_PARAMETER);
    EXPECT_EQ(ThlGraphicAddLines(kNULL, graphic, 0, 1.0, 0, other), kERROR_PARAMETER);
    EXPECT_EQ(ThlGraphicAddLines(kNULL, kNULL, 0, 1.0, 0, floats), kERROR_PARAMETER);
    // Drawing from a list does not hand it over, so the test still owns all three.
    kObject_Destroy(doubles);
    kObject_Destroy(floats);
    kObject_Destroy(other);
}

TEST_F(GraphicTest, MeasurementLinesMarkThePointInTheTurnedRegion)
{
    const kPoint3d64f point = {1, 2, 3};
    const TbxRegion3d64f region = {0, 0, -1, 8, 4, 5, 0};

    ASSERT_EQ(ThlGraphicAddMeasurementLines(kNULL, graphic, 1, &point, 0, &region, 0), kOK);
    // An angle of TBX_INVALID_VALUE counts as no turn for a position line, so this one lies along
    // x as it would at 0.
    ASSERT_EQ(ThlGraphicAddMeasurementLines(kNULL, graphic, 2, &point, TBX_INVALID_VALUE, &region, 0), kOK);
    ASSERT_EQ(ThlGraphicAddMeasurementLines(kNULL, graphic, 3, &point, 0, &region, 0), kOK);
    ASSERT_EQ(ThlGraphicAddMeasurementLines(kNULL, graphic, 1, &point, 90, &region, 0), kOK);
    ASSERT_EQ(ThlGraphicAddMeasurementLines(kNULL, graphic, 6, &point, 90, &region, 0), kOK);
    // The angle kind has nothing to draw without a valid angle, and kind 0 on the next line draws
    // nothing either. Both return kOK, so the six lines counted below come from the first five
    // calls.
    ASSERT_EQ(ThlGraphicAddMeasurementLines(kNULL, graphic, 6, &point, TBX_INVALID_VALUE, &region, 0), kOK);
    ASSERT_EQ(ThlGraphicAddMeasurementLines(kNULL, graphic, 0, &point, 0, &region, 0), kOK);
    EXPECT_EQ(ThlGraphicAddMeasurementLines(kNULL, graphic, 4, &point, 0, &region, 0), kERROR_PARAMETER);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    // The line is centred on the point, not on the region: y 2 plus and minus half the length of 4
    // gives 0 to 4.
    ExpectPoint(lines[0][0], 1, 0, 3); // X: along y, as long as the region
    ExpectPoint(lines[0][1], 1, 4, 3);
    ExpectPoint(lines[1][0], -3, 2, 3); // Y: along x, as wide as the region
    ExpectPoint(lines[1][1], 5, 2, 3);
    ExpectPoint(lines[2][0], 1, 2, -1); // Z: through the region's height
    ExpectPoint(lines[2][1], 1, 2, 4);
    // The end (1, 0) lies 2 below the point, and a quarter turn about the point carries it to (3,
    // 2).
    ExpectPoint(lines[3][0], 3, 2, 3); // X turned a quarter: along x
    ExpectPoint(lines[3][1], -1, 2, 3);
    // The smaller side is 4, so both arms are 1 long and start at the point.
    ExpectPoint(lines[4][1], 2, 2, 3); // angle: a quarter of the smaller side along x, then at 90 degrees
    ExpectPoint(lines[5][1], 1, 3, 3);
}

TEST_F(GraphicTest, DistanceLinesRunAlongTheirAxis)
{
    const kPoint3d64f from = {0, 0, 0}, to = {3, 4, 5};

    for (k32s axis = 0; axis <= 3; ++axis)
        ASSERT_EQ(ThlGraphicAddDistanceLines(kNULL, graphic, axis, &from, &to, kNULL), kOK);
    EXPECT_EQ(ThlGraphicAddDistanceLines(kNULL, graphic, 4, &from, &to, kNULL), kERROR_PARAMETER);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 2u);
    // An axis line goes along its axis first and then on to the second point, so its corner is at
    // index 1 and the end at index 2. Axis 0 is the straight line with no corner.
    ExpectPoint(lines[1][1], 3, 0, 0);
    ExpectPoint(lines[2][1], 0, 4, 0);
    ExpectPoint(lines[3][1], 0, 0, 5);
    ExpectPoint(lines[3][2], 3, 4, 5);
}

TEST_F(GraphicTest, BoxOutlineFollowsItsTurnAndHeight)
{
    const TbxRegion3d64f flat = {0, 0, 1, 4, 2, 0, 90}; // centre (2, 1)
    const TbxRegion3d64f tall = {0, 0, 0, 1, 1, 2, 0};

    ASSERT_EQ(ThlGraphicAddBBox(kNULL, graphic, 0xFF00FFFF, &flat, kNULL), kOK);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 5u);
    // The corner (0, 0) is (-2, -1) from the centre, and a quarter turn makes that (1, -2), hence
    // (3, -1). The fifth point repeats it to close the outline.
    ExpectPoint(lines[0][0], 3, -1, 1);
    ExpectPoint(lines[0][2], 1, 3, 1);
    ExpectPoint(lines[0][4], 3, -1, 1);

    ASSERT_EQ(ThlGraphicAddBBox(kNULL, graphic, 0xFF00FFFF, &tall, kNULL), kOK);
    lines = Lines();
    // A box without height adds one outline and a box with height adds six sets, so the second box
    // starts at index 1.
    ASSERT_EQ(lines.size(), 7u); // bottom, top and four edges
    ExpectPoint(lines[2][0], 0, 0, 2);
    ExpectPoint(lines[6][1], 0, 1, 2);
}

TEST_F(GraphicTest, ProfileLinesLieInTheXzPlane)
{
    // The y of a 2D profile point is its height and is drawn as z, while the y drawn is 0.
    const kPoint64f point = {1, 2};
    const kPoint64f other = {4, 6};
    const TbxRegion3d64f region = {-10, 0, -5, 20, 0, 8, 0};

    ASSERT_EQ(ThlGraphicAddProfileMeasurementLines(kNULL, graphic, 1, &point, TBX_INVALID_VALUE, &region), kOK);
    ASSERT_EQ(ThlGraphicAddProfileMeasurementLines(kNULL, graphic, 3, &point, TBX_INVALID_VALUE, &region), kOK);
    ASSERT_EQ(ThlGraphicAddProfileMeasurementLines(kNULL, graphic, 6, &point, 90, &region), kOK);
    ASSERT_EQ(ThlGraphicAddProfileDistanceLines(kNULL, graphic, 1, &point, &other), kOK);
    ASSERT_EQ(ThlGraphicAddProfileDistanceLines(kNULL, graphic, 3, &point, &other), kOK);
    EXPECT_EQ(ThlGraphicAddProfileDistanceLines(kNULL, graphic, 2, &point, &other), kERROR_PARAMETER);
    EXPECT_EQ(ThlGraphicAddProfileMeasurementLines(kNULL, graphic, 2, &point, 0, &region), kERROR_PARAMETER);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    ExpectPoint(lines[0][0], 1, 0, -5);
    // The upright line spans the region's own heights, -5 to -5 + 8, wherever the point lies.
    ExpectPoint(lines[0][1], 1, 0, 3);
    ExpectPoint(lines[1][0], -10, 0, 2);
    ExpectPoint(lines[1][1], 10, 0, 2);
    // The region's length is 0 here, so the arm is sized by the height: 2 + 8 / 4 = 4.
    ExpectPoint(lines[3][1], 1, 0, 4); // a quarter of the height towards +z
    // The distance lines start at the first point and keep its other coordinate: along x at height
    // 2 to x 4, along z at x 1 to height 6.
    ExpectPoint(lines[4][1], 4, 0, 2);
    ExpectPoint(lines[5][1], 1, 0, 6);
}

TEST(ThlCircleLines, SurfaceCirclesAreHorizontalProfileCirclesUpright)
{
    const kPoint3d64f centre = {1, 2, 3};

    kArrayList whole = ThlCreateCircleLines(kNULL, &centre, 2, 0, 0);
    ASSERT_NE(whole, kNULL);
    // A sweep of 0 means the whole circle. Steps of 5 degrees give 72 points, and one more repeats
    // the first to close it, so index 18 is at 90 degrees.
    ASSERT_EQ(kArrayList_Count(whole), 73u);
    ExpectPoint(*kArrayList_AtT(whole, 0, kPoint3d32f), 3, 2, 3);
    ExpectPoint(*kArrayList_AtT(whole, 18, kPoint3d32f), 1, 4, 3);
    ExpectPoint(*kArrayList_AtT(whole, 72, kPoint3d32f), 3, 2, 3);
    kObject_Destroy(whole);

    kArrayList arc = ThlCreateCircleLines(kNULL, &centre, 2, 90, 45);
    ASSERT_NE(arc, kNULL);
    EXPECT_EQ(kArrayList_Count(arc), 10u);
    // The arc starts at 90 and sweeps 45 degrees, so it ends at 135, where both offsets from the
    // centre are the square root of 2.
    ExpectPoint(*kArrayList_AtT(arc, 9, kPoint3d32f), 1 - std::sqrt(2.0), 2 + std::sqrt(2.0), 3);
    kObject_Destroy(arc);

    kArrayList upright = ThlCreateCircleLinesType(kNULL, &centre, 2, 0, 360, 5);
    ASSERT_NE(upright, kNULL);
    ASSERT_EQ(kArrayList_Count(upright), 73u);
    // At 90 degrees the upright circle has gone up in z, from 3 to 5, and y has stayed at 2.
    ExpectPoint(*kArrayList_AtT(upright, 18, kPoint3d32f), 1, 2, 5);
    kObject_Destroy(upright);

    kArrayList uneven = ThlCreateCircleLinesType(kNULL, &centre, 2, 0, 100, 30);
    ASSERT_NE(uneven, kNULL);
    EXPECT_EQ(kArrayList_Count(uneven), 5u); // 0, 30, 60, 90 and the end at 100
    kObject_Destroy(uneven);

    const kPoint3d64f invalid = {TBX_INVALID_VALUE, 0, 0};
    EXPECT_EQ(ThlCreateCircleLines(kNULL, &centre, 0, 0, 0), kNULL);
    EXPECT_EQ(ThlCreateCircleLines(kNULL, &invalid, 2, 0, 0), kNULL);
    EXPECT_EQ(ThlCreateCircleLinesType(kNULL, &centre, 2, 0, 360, 0), kNULL);
    // The number of steps would be 1e600, beyond what a double can hold, so it has to be caught
    // before it is used as a size.
    EXPECT_EQ(ThlCreateCircleLinesType(kNULL, &centre, 2, 0, 1e300, 1e-300), kNULL);
}
