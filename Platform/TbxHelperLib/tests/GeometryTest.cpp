// Regions, pixel windows and turns, as the ellipse, flatness, planar-transform and profile tools use them.
#include "KitObjects.h"

#include <TbxHelperLib/ThlGeometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

namespace
{
// Checks the region and transform helpers against numbers worked out by hand. Each test builds a
// small input, calls a helper and compares the result, with a narrow tolerance where the
// arithmetic rounds and exactly where it should not. The turn tests push single points through a
// transform at z 0, while the sampling tests first make a turn from a region and then pass both to
// the point helper, so the two must agree on the centre. Error returns are tested beside the good
// cases, and lists the helpers make are destroyed by the test.
void ExpectRegion(const TbxRegion3d64f& actual, const TbxRegion3d64f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.length, expected.length, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
    EXPECT_EQ(actual.zAngle, expected.zAngle);
}

// A failed call is reported with EXPECT because ASSERT needs a function returning void. The test
// then goes on with whatever the point holds, so read the first failure before the later ones.
kPoint3d64f Apply(const kL3dTransform3d& transform, k64f x, k64f y)
{
    kPoint3d64f point;
    EXPECT_EQ(kL3dTransform3d_Apply(&transform, x, y, 0, &point.x, &point.y, &point.z), kOK);
    return point;
}
} // namespace

TEST(ThlGetRegionPixel, ColumnsAndRowsAreHalfOpenHeightsInclusive)
{
    // 10 x 8 pixels from (-1, 2) with a pitch of 0.5 x 0.25, heights of 0.01.
    ThlInputData data = {10, 8, kNULL, kNULL, {-1, 2, 0}, {0.5, 0.25, 0.01}, kFALSE};
    struct Case
    {
        const char* what;
        TbxRegion3d64f region;
        kBool clip;
        ThlPixelRegion expected;
    };
    // Start and size are converted separately: x 0 lies (0 + 1) / 0.5 = 2 columns in, and a width
    // of 1 is 2 columns. Unclipped, x -3 gives column -4 with 8 columns, which clipping cuts to
    // columns 0 to 3. Heights clip to -32767..32767, so their size of 65534 is the difference of
    // the ends, not a count. A window wholly off the grid keeps its start of 22, 32 and gets zero
    // columns and rows, yet still returns kOK.
    const Case cases[] = {
        {"the data's extent is its grid", {-1, 2, -327.67, 5, 2, 655.34, 0}, kTRUE, {0, 0, -32767, 10, 8, 65534}},
        {"a part", {0, 2.5, 0.5, 1, 0.5, 0.5, 0}, kTRUE, {2, 2, 50, 2, 2, 50}},
        {"the turn does not count", {0, 2.5, 0.5, 1, 0.5, 0.5, 30}, kTRUE, {2, 2, 50, 2, 2, 50}},
        {"beyond the grid, unclipped", {-3, 1, -400, 4, 4, 800, 0}, kFALSE, {-4, -4, -40000, 8, 16, 80000}},
        {"beyond the grid, clipped", {-3, 1, -400, 4, 4, 800, 0}, kTRUE, {0, 0, -32767, 4, 8, 65534}},
        {"off the grid, clipped", {10, 10, 0, 1, 1, 1, 0}, kTRUE, {22, 32, 0, 0, 0, 100}},
    };

    for (const Case& c : cases)
    {
        ThlPixelRegion window = {};
        ASSERT_EQ(ThlGetRegionPixel(&data, c.clip, &c.region, &window), kOK) << c.what;
        EXPECT_EQ(std::tie(window.x, window.y, window.z, window.width, window.length, window.height),
                  std::tie(c.expected.x, c.expected.y, c.expected.z, c.expected.width, c.expected.length,
                           c.expected.height))
            << c.what;
    }

    ThlPixelRegion window = {};
    const TbxRegion3d64f region = {0, 0, 0, 1, 1, 1, 0};
    data.scale.y = 0;
    EXPECT_EQ(ThlGetRegionPixel(&data, kTRUE, &region, &window), kERROR_PARAMETER);
    // The pitch is put back so that the next refusal can come from the NAN alone.
    data.scale.y = 0.25;
    const TbxRegion3d64f notFinite = {NAN, 0, 0, 1, 1, 1, 0};
    EXPECT_EQ(ThlGetRegionPixel(&data, kTRUE, &notFinite, &window), kERROR_PARAMETER);
}

TEST(ThlRotation, TurnsAboutTheBoxCentreFromXTowardsY)
{
    const TbxRegion3d64f region = {2, 4, 0, 4, 2, 0, 90}; // centre (4, 5)
    kL3dTransform3d turn;

    ASSERT_EQ(ThlGetRotationTransform(&region, &turn), kOK);
    EXPECT_NEAR(Apply(turn, 4, 5).x, 4, 1e-12);
    EXPECT_NEAR(Apply(turn, 4, 5).y, 5, 1e-12);
    // (6, 5) lies 2 to the right of the centre, so a quarter turn puts it 2 above, at (4, 7). A
    // turn the other way would give y 3.
    EXPECT_NEAR(Apply(turn, 6, 5).x, 4, 1e-12);
    EXPECT_NEAR(Apply(turn, 6, 5).y, 7, 1e-12);

    const kPoint3d64f centre = {1, 1, 3};
    const kL3dTransform3d there = ThlGetRotationAroundPoint(&centre, 30);
    const kL3dTransform3d back = ThlGetRotationAroundPoint(&centre, -30);
    const kPoint3d64f turned = Apply(there, 3, 1);
    EXPECT_NEAR(turned.x, 1 + 2 * std::cos(std::numbers::pi / 6), 1e-12);
    EXPECT_NEAR(turned.y, 1 + 2 * std::sin(std::numbers::pi / 6), 1e-12);
    // Turning by -30 about the same centre must undo the first turn, which also shows that the
    // angles are taken in degrees.
    EXPECT_NEAR(Apply(back, turned.x, turned.y).x, 3, 1e-12);
    EXPECT_NEAR(Apply(back, turned.x, turned.y).y, 1, 1e-12);

    // Without a centre the result is the identity rather than a turn about the origin, which would
    // move x from 3 to about 2.1.
    const kL3dTransform3d none = ThlGetRotationAroundPoint(nullptr, 30);
    EXPECT_EQ(Apply(none, 3, 1).x, 3);
    EXPECT_EQ(ThlGetRotationTransform(nullptr, &turn), kERROR_PARAMETER);
}

TEST(ThlDefaultRegion, CentredInItsCellWithHalfItsSize)
{
    TbxKit::Ref surface =
        KitObjects::Sensor(KitObjects::Info(TBX_DATA_TYPE_SURFACE, {1, 1, 1}, {0, 0, -5, 100, 50, 10, 0}));
    TbxDataInfo source = TbxSensorInfo_DataSource(surface.Get(), 0);
    TbxRegion3d64f region;

    // Zero counts act as a single cell. Half of 100 x 50, centred, starts at a quarter of each
    // side: 25 and 12.5. The height is not halved.
    ASSERT_EQ(ThlDefaultRegionInit(source, &region, 0, 0, 0, 0), kOK);
    ExpectRegion(region, {25, 12.5, -5, 50, 25, 10, 0});
    // Two columns make cells 50 wide. Column 1 runs from 50 to 100 with its middle at 75, so half
    // a cell of 25 starts at 62.5.
    ASSERT_EQ(ThlDefaultRegionInit(source, &region, 2, 1, 1, 0), kOK);
    ExpectRegion(region, {62.5, 12.5, -5, 25, 25, 10, 0});
    // Cell indices count from zero, so column 2 of 2 is out of range.
    EXPECT_EQ(ThlDefaultRegionInit(source, &region, 2, 1, 2, 0), kERROR_PARAMETER);

    // A missing source is reported, but the region is still filled with a box about the origin, so
    // a caller may carry on with it.
    EXPECT_EQ(ThlDefaultRegionInit(kNULL, &region, 0, 0, 0, 0), kERROR_NOT_FOUND);
    ExpectRegion(region, {-5, -5, -10, 10, 10, 20, 0});

    TbxKit::Ref profile =
        KitObjects::Sensor(KitObjects::Info(TBX_DATA_TYPE_UNIFORM_PROFILE, {1, 1, 1}, {-50, 0, 10, 100, 0, 50, 0}));
    TbxProfileRegion64f profileRegion;
    // For a profile the second count divides z, and here the height is halved too: 50 becomes 25
    // about the middle at 35, so z starts at 22.5.
    ASSERT_EQ(ThlDefaultProfileRegionInit(TbxSensorInfo_DataSource(profile.Get(), 0), &profileRegion, 2, 1, 0, 0), kOK);
    EXPECT_EQ(std::tie(profileRegion.x, profileRegion.z, profileRegion.width, profileRegion.height),
              std::make_tuple(-37.5, 22.5, 25.0, 25.0));
}

TEST(ThlGetFullRegion, CoversTheItemsData)
{
    const kPoint3d64f scale = {0.1, 0.2, 0.01}, offset = {5, 6, 7};
    TbxKit::Ref surface =
        KitObjects::SurfaceItem(3, 2, std::vector<k16s>(6, 0), scale, offset, {}, {0, 0, -1, 0, 0, 4, 0});
    TbxKit::Ref uniform = KitObjects::ProfileItem(false, 4, scale, offset);
    TbxKit::Ref raw = KitObjects::ProfileItem(true, 4, scale, offset);
    TbxRegion3d64f region;

    ASSERT_EQ(ThlGetFullRegion(surface.Get(), &region), kOK);
    // x, y and the sides come from the offset and the grid, 3 * 0.1 by 2 * 0.2, while z and height
    // come from the item's own region. The zeros given there for the other fields are not used.
    ExpectRegion(region, {5, 6, -1, 0.3, 0.4, 4, 0});
    ASSERT_EQ(ThlGetFullRegion(uniform.Get(), &region), kOK);
    // A uniform profile has no height range of its own here, so the region spans the 16-bit range:
    // -32768 * 0.01 from the offset, 65535 * 0.01 high.
    ExpectRegion(region, {5, 6, 7 - 327.68, 0.4, 0, 655.35, 0});
    ASSERT_EQ(ThlGetFullRegion(raw.Get(), &region), kOK);
    // Raw points store x as a 16-bit number as well, so the width is 65535 * 0.1 and does not
    // depend on the count of 4.
    ExpectRegion(region, {5 - 3276.8, 6, 7 - 327.68, 6553.5, 0, 655.35, 0});
    EXPECT_EQ(ThlGetFullRegion(kNULL, &region), kERROR_PARAMETER);
}

TEST(ThlSetInputData, DescribesASurfaceItem)
{
    TbxKit::Ref surface = KitObjects::SurfaceItem(3, 2, std::vector<k16s>(6, 0), {0.1, 0.2, 0.01}, {5, 6, 7},
                                                  std::vector<k8u>(6, 9));
    TbxKit::Ref profile = KitObjects::ProfileItem(false, 4, {1, 1, 1}, {0, 0, 0});
    ThlInputData data;

    ASSERT_EQ(ThlSetInputData(surface.Get(), &data), kOK);
    EXPECT_EQ(data.columnCount, 3u);
    EXPECT_EQ(data.rowCount, 2u);
    EXPECT_EQ(data.item, surface.Get());
    EXPECT_EQ(data.offset.y, 6);
    EXPECT_EQ(data.scale.x, 0.1);
    EXPECT_TRUE(data.hasIntensity);
    EXPECT_EQ(ThlSetInputData(profile.Get(), &data), kERROR_UNSUPPORTED);
}

TEST(ThlGetTransformedPointsFromRegion, SamplesTheUnturnedBoxAndTakesTheNearestHeights)
{
    // Every other pixel has z 1.0, inside the window from 0 to 2, so a sample is lost just where
    // one of the three pixels below says so.
    std::vector<k16s> heights(100, 100);
    heights[2 * 10 + 4] = 300;              // pixel (4, 2): z 3.0, above the window
    heights[3 * 10 + 4] = TBX_INVALID_RANGE; // pixel (4, 3): no height
    heights[2 * 10 + 3] = 150;               // pixel (3, 2): z 1.5
    TbxKit::Ref surface = KitObjects::SurfaceItem(10, 10, heights, {1, 1, 0.01}, {0, 0, 0});
    const TbxRegion3d64f region = {2, 2, 0, 2, 2, 2, 90}; // columns and rows 2 and 3, about (3, 3)
    kL3dTransform3d turn;
    kArrayList points = kNULL;

    ASSERT_EQ(ThlGetRotationTransform(&region, &turn), kOK);
    ASSERT_EQ(ThlGetTransformedPointsFromRegion(kNULL, surface.Get(), &region, &turn, &points), kOK);
    ASSERT_NE(points, kNULL);

    // (2, 2) lands on (4, 2), (3, 2) on (4, 3), (2, 3) on (3, 2), (3, 3) stays.
    std::set<std::tuple<int, int, int>> found;
    for (kSize i = 0; i < kArrayList_Count(points); ++i)
    {
        const kPoint3d64f& p = *kArrayList_AtT(points, i, kPoint3d64f);
        // Rounding to whole pixels and hundredths lets the points be compared as a set without
        // tolerance. A set hides order and duplicates, which the next test covers.
        found.insert({(int)std::lround(p.x), (int)std::lround(p.y), (int)std::lround(p.z * 100)});
    }
    EXPECT_EQ(found, (std::set<std::tuple<int, int, int>>{{3, 2, 150}, {3, 3, 100}}));

    // A list given back is emptied and refilled.
    const TbxRegion3d64f plain = {2, 2, 0, 1, 1, 2, 0};
    kL3dTransform3d identity;
    kL3dTransform3d_Identity(&identity);
    ASSERT_EQ(ThlGetTransformedPointsFromRegion(kNULL, surface.Get(), &plain, &identity, &points), kOK);
    // The window is the single pixel (2, 2). Had the two earlier points been kept, the count would
    // be 3.
    EXPECT_EQ(kArrayList_Count(points), 1u);
    kObject_Destroy(points);
}

TEST(ThlGetTransformedPointsFromRegion, VisitsOnlyWhatCanLandOnTheSurface)
{
    std::vector<k16s> heights(100);
    // 14 of the 100 pixels are without height. The others have z from 0 to 9.9, far inside the
    // window of -1000 to 1000, so height does not reject them.
    for (kSize i = 0; i < heights.size(); ++i)
        heights[i] = (k16s)(i % 7 == 3 ? TBX_INVALID_RANGE : 10 * i);
    TbxKit::Ref surface = KitObjects::SurfaceItem(10, 10, heights, {1, 1, 0.01}, {0, 0, 0});

    // Square regions about the point (4.5, 4.5), 100 pixels and 2,000,000 pixels wide: both sample the whole pixel
    // lattice, so the samples landing on the 10 x 10 surface are the same, in the same order. Walked step by step
    // the larger box would take hours.
    auto pointsOf = [&](k64f half, k64f zAngle) {
        // Both boxes start on a half pixel, at -45.5 and -999995.5, which keeps their samples on
        // the same lattice. Another half width could shift one against the other and break the
        // exact comparison.
        const TbxRegion3d64f region = {4.5 - half, 4.5 - half, -1000, 2 * half, 2 * half, 2000, zAngle};
        kL3dTransform3d turn;
        kArrayList points = kNULL;
        std::vector<std::tuple<k64f, k64f, k64f>> found;

        EXPECT_EQ(ThlGetRotationTransform(&region, &turn), kOK);
        EXPECT_EQ(ThlGetTransformedPointsFromRegion(kNULL, surface.Get(), &region, &turn, &points), kOK);
        // The checks above do not stop the lambda, so a call that failed without making a list
        // must not be read from.
        for (kSize i = 0; points && i < kArrayList_Count(points); ++i)
        {
            const kPoint3d64f& p = *kArrayList_AtT(points, i, kPoint3d64f);
            found.emplace_back(p.x, p.y, p.z);
        }
        kObject_Destroy(points);
        return found;
    };
    for (const k64f zAngle : {0.0, 30.0, -45.0})
    {
        const auto moderate = pointsOf(50, zAngle);
        // Guards the comparison below, which two empty results would also pass. The bound is under
        // 86, the number of pixels with height, since a turned lattice rounded to the nearest
        // pixel can miss some.
        EXPECT_GT(moderate.size(), 80u) << zAngle;
        EXPECT_EQ(pointsOf(1e6, zAngle), moderate) << zAngle;
    }
}

TEST(ThlIsSortedPoints, XMustNeverDecrease)
{
    struct Case
    {
        std::vector<kPoint16s> points;
        kBool skipInvalid;
        kBool sorted;
    };
    // Equal x values count as sorted and y has no say in the order. An invalid point breaks the
    // order by its x of -32768 unless it is skipped. The last case shows that y alone marks a
    // point to skip: {4, -32768} drops out, so 1 is followed by 2.
    const Case cases[] = {
        {{}, kFALSE, kTRUE},
        {{{1, 5}, {1, 2}, {3, 0}}, kFALSE, kTRUE},
        {{{1, 5}, {0, 2}}, kFALSE, kFALSE},
        {{{1, 5}, {-32768, -32768}, {2, 0}}, kFALSE, kFALSE},
        {{{1, 5}, {-32768, -32768}, {2, 0}}, kTRUE, kTRUE},
        {{{1, 5}, {4, -32768}, {2, 0}}, kTRUE, kTRUE},
    };

    for (const Case& c : cases)
        EXPECT_EQ(ThlIsSortedPoints(c.points.data(), c.points.size(), c.skipInvalid), c.sorted);
}
