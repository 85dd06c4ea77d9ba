// Region shapes rasterised into masks: every shape, turned, at the surface's edges, and with the pixels
// that heights, the Z window and intensities leave out. The surfaces here have a pitch of 1 and offset 0
// unless a test says otherwise, so pixel (c, r) lies at (c, r).
#include "RegionMask.h"

#include <Basis/Data/kArray2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

using Thl::PixelFilter;
using Thl::RegionShape;
using Pixel = std::pair<int, int>; // column, row
using Pixels = std::set<Pixel>;

namespace
{
struct Surface
{
    kSize columns, rows;
    std::vector<k16s> heights;
    std::vector<k8u> intensity;
    Thl::SurfaceGrid grid;

    Surface(kSize c, kSize r, k16s height = 0) : columns(c), rows(r), heights(c * r, height)
    {
        grid.columns = c;
        grid.rows = r;
        grid.heights = heights.data();
    }
    k16s& At(int c, int r)
    {
        return heights[(kSize)r * columns + (kSize)c];
    }
};

RegionShape Shape(k32s type, k64f x, k64f y, k64f width, k64f length, k64f zAngle = 0)
{
    RegionShape shape;
    shape.type = type;
    shape.x = x;
    shape.y = y;
    shape.width = width;
    shape.length = length;
    shape.zAngle = zAngle;
    return shape;
}

// The set pixels of a region, in surface columns and rows.
Pixels SetPixels(const Tvl::ROI& roi)
{
    Pixels pixels;
    const Tvl::Rect2d<int>& box = roi.GetBoundingBox();

    for (int r = 0; r < box.height; ++r)
        for (int c = 0; c < box.width; ++c)
            if (*kArray2_AtT(roi.GetMask(), (kSize)r, (kSize)c, k8u))
                pixels.insert({box.x + c, box.y + r});
    return pixels;
}

Pixels Rasterise(const RegionShape* shape, const Surface& surface, const PixelFilter& filter = {})
{
    Tvl::ROI roi;
    EXPECT_EQ(Thl::RasteriseRegion(shape, surface.grid, filter, kNULL, roi), kOK);
    return roi.IsEmpty() ? Pixels{} : SetPixels(roi);
}

Pixels Block(int column, int row, int width, int height)
{
    Pixels pixels;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c)
            pixels.insert({c, r});
    return pixels;
}

bool Has(const Pixels& pixels, int column, int row)
{
    return pixels.count({column, row}) != 0;
}
} // namespace

TEST(RegionMask, RectangleTakesThePixelsOnItsEdges)
{
    Surface surface(20, 20);
    const RegionShape shape = Shape(THL_REGION_TYPE_RECTANGLE, 2, 3, 4, 2);
    Tvl::ROI roi;

    ASSERT_EQ(Thl::RasteriseRegion(&shape, surface.grid, {}, kNULL, roi), kOK);
    EXPECT_EQ(roi.GetBoundingBox().x, 2);
    EXPECT_EQ(roi.GetBoundingBox().y, 3);
    EXPECT_EQ(roi.GetBoundingBox().width, 5);
    EXPECT_EQ(roi.GetBoundingBox().height, 3);
    EXPECT_EQ(SetPixels(roi), Block(2, 3, 5, 3));
}

// An unturned rectangle's mask is built a row at a time (its columns tested once); it must take the pixels that
// the point test takes, also for edges that fall between pixels or on them, across rows longer than one block.
TEST(RegionMask, UnturnedRectanglesTakeThePixelsOfThePointTest)
{
    Surface surface(37, 9, 100);
    surface.grid.offset = {-1.3, 0.25, 0};
    surface.grid.scale = {0.1, 0.5, 0.01};
    surface.At(20, 4) = THL_INVALID_HEIGHT;
    surface.At(21, 4) = 250; // above the window below
    const struct
    {
        k64f x, y, width, length;
    } rectangles[] = {{-1.3, 0.25, 3.6, 4.0}, {-1.25, 0.3, 2.0, 1.0}, {-1.0, 0.75, 1.7, 2.5},
                      {0.1, 1.25, 0.05, 0.1}, {-2.0, -1.0, 10.0, 10.0}};

    for (bool windowed : {false, true})
    {
        PixelFilter filter;
        if (windowed)
            filter.zHigh = 2.0;
        for (const auto& r : rectangles)
        {
            const RegionShape shape = Shape(THL_REGION_TYPE_RECTANGLE, r.x, r.y, r.width, r.length);
            Pixels expected;
            for (int row = 0; row < 9; ++row)
                for (int c = 0; c < 37; ++c)
                    if (surface.At(c, row) != THL_INVALID_HEIGHT && (!windowed || surface.At(c, row) <= 200) &&
                        Thl::ShapeContains(shape, c * 0.1 - 1.3, row * 0.5 + 0.25, 1e-6 * 0.1))
                        expected.insert({c, row});
            EXPECT_EQ(Rasterise(&shape, surface, filter), expected) << r.x << " " << r.y << " windowed " << windowed;
        }
    }
}

TEST(RegionMask, TurnedRectanglesTurnAboutTheirCentre)
{
    Surface surface(20, 20);

    // 4 x 2 about (4, 4), turned a quarter: 2 wide and 4 long.
    const RegionShape quarter = Shape(THL_REGION_TYPE_RECTANGLE, 2, 3, 4, 2, 90);
    EXPECT_EQ(Rasterise(&quarter, surface), Block(3, 2, 3, 5));

    // A square of side 6 about (10, 10) turned by 45 degrees: a diamond reaching 4.24 from the centre
    // along the axes, while the corners of the unturned square fall outside.
    const RegionShape diamond = Shape(THL_REGION_TYPE_RECTANGLE, 7, 7, 6, 6, 45);
    const Pixels pixels = Rasterise(&diamond, surface);
    EXPECT_TRUE(Has(pixels, 10, 10));
    EXPECT_TRUE(Has(pixels, 14, 10));
    EXPECT_TRUE(Has(pixels, 10, 6));
    EXPECT_TRUE(Has(pixels, 12, 12));
    EXPECT_FALSE(Has(pixels, 15, 10));
    EXPECT_FALSE(Has(pixels, 7, 7));
    EXPECT_FALSE(Has(pixels, 13, 13));
    for (const Pixel& p : pixels)
        EXPECT_LE(std::fabs(p.first - 10.0) + std::fabs(p.second - 10.0), 3 * std::sqrt(2.0) + 1e-9);
}

TEST(RegionMask, CircleAnnulusAndSector)
{
    Surface surface(21, 21);
    RegionShape circle = Shape(THL_REGION_TYPE_CIRCLE, 7, 7, 6, 6);

    Pixels disc = Rasterise(&circle, surface);
    EXPECT_TRUE(Has(disc, 10, 10));
    EXPECT_TRUE(Has(disc, 13, 10)); // on the rim
    EXPECT_FALSE(Has(disc, 13, 11));
    EXPECT_EQ(disc.size(), 29u); // pixel centres within 3 of the centre

    circle.innerDiameter = 2;
    Pixels ring = Rasterise(&circle, surface);
    EXPECT_FALSE(Has(ring, 10, 10));
    EXPECT_TRUE(Has(ring, 11, 10)); // on the inner rim, kept
    EXPECT_EQ(ring.size(), 28u);

    // A quarter from the x axis towards +y; turning the shape turns the sector.
    circle.sectorStart = 0;
    circle.sectorRange = 90;
    Pixels quarter = Rasterise(&circle, surface);
    EXPECT_TRUE(Has(quarter, 12, 10));
    EXPECT_TRUE(Has(quarter, 10, 12));
    EXPECT_TRUE(Has(quarter, 12, 12));
    EXPECT_FALSE(Has(quarter, 8, 10));
    EXPECT_FALSE(Has(quarter, 10, 8));
    EXPECT_FALSE(Has(quarter, 12, 8));

    circle.zAngle = 180;
    Pixels turned = Rasterise(&circle, surface);
    EXPECT_TRUE(Has(turned, 8, 8));
    EXPECT_FALSE(Has(turned, 12, 12));
}

TEST(RegionMask, EllipseAndEllipticRing)
{
    Surface surface(21, 21);
    RegionShape ellipse = Shape(THL_REGION_TYPE_ELLIPSE, 6, 8, 8, 4); // semi-axes 4 along x, 2 along y

    Pixels filled = Rasterise(&ellipse, surface);
    EXPECT_TRUE(Has(filled, 14, 10));
    EXPECT_TRUE(Has(filled, 10, 12));
    EXPECT_TRUE(Has(filled, 13, 11)); // 9/16 + 1/4 <= 1
    EXPECT_FALSE(Has(filled, 13, 12));
    EXPECT_FALSE(Has(filled, 10, 13));

    // The inner major axis lies along the longer side, here x.
    ellipse.innerMajorAxis = 4;
    ellipse.innerMinorAxis = 2;
    Pixels ring = Rasterise(&ellipse, surface);
    EXPECT_FALSE(Has(ring, 10, 10));
    EXPECT_FALSE(Has(ring, 11, 10));
    EXPECT_TRUE(Has(ring, 12, 10));
    EXPECT_TRUE(Has(ring, 10, 11));

    // Turned a quarter, the long axis runs along y.
    ellipse.innerMajorAxis = ellipse.innerMinorAxis = 0;
    ellipse.zAngle = 90;
    Pixels turned = Rasterise(&ellipse, surface);
    EXPECT_TRUE(Has(turned, 10, 14));
    EXPECT_FALSE(Has(turned, 14, 10));
}

TEST(RegionMask, PolygonVerticesAreOffsetsFromTheBoxCentre)
{
    Surface surface(21, 21);
    RegionShape triangle = Shape(THL_REGION_TYPE_POLYGON, 8, 8, 4, 4); // centre (10, 10)
    triangle.vertices = {{-3, -3}, {3, -3}, {-3, 3}};

    Pixels pixels = Rasterise(&triangle, surface);
    EXPECT_TRUE(Has(pixels, 7, 7));
    EXPECT_TRUE(Has(pixels, 13, 7));
    EXPECT_TRUE(Has(pixels, 10, 10)); // on the long side
    EXPECT_FALSE(Has(pixels, 11, 11));
    EXPECT_FALSE(Has(pixels, 13, 13));
    EXPECT_EQ(pixels.size(), 28u); // 7 + 6 + ... + 1

    triangle.zAngle = 180;
    Pixels turned = Rasterise(&triangle, surface);
    EXPECT_TRUE(Has(turned, 13, 13));
    EXPECT_FALSE(Has(turned, 7, 7));

    triangle.vertices.resize(2);
    EXPECT_TRUE(Rasterise(&triangle, surface).empty());
}

TEST(RegionMask, RegionsAreCutAtTheSurfaceEdges)
{
    Surface surface(10, 8);

    const RegionShape overLeftTop = Shape(THL_REGION_TYPE_RECTANGLE, -3, -2, 6, 4);
    EXPECT_EQ(Rasterise(&overLeftTop, surface), Block(0, 0, 4, 3));

    const RegionShape overRightBottom = Shape(THL_REGION_TYPE_RECTANGLE, 7, 6, 10, 10);
    EXPECT_EQ(Rasterise(&overRightBottom, surface), Block(7, 6, 3, 2));

    const RegionShape circleOverCorner = Shape(THL_REGION_TYPE_CIRCLE, -2, -2, 4, 4);
    EXPECT_EQ(Rasterise(&circleOverCorner, surface), (Pixels{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}));

    const RegionShape offSurface = Shape(THL_REGION_TYPE_RECTANGLE, 30, 30, 5, 5);
    Tvl::ROI roi;
    ASSERT_EQ(Thl::RasteriseRegion(&offSurface, surface.grid, {}, kNULL, roi), kOK);
    EXPECT_TRUE(roi.IsEmpty());
    EXPECT_EQ(roi.GetMask(), nullptr);
}

TEST(RegionMask, PixelsWithoutHeightOrOutsideTheWindowAreLeftOut)
{
    Surface surface(10, 10, 100); // heights 100 x 0.01 = 1.0
    surface.grid.scale = {1, 1, 0.01};
    surface.At(2, 2) = THL_INVALID_HEIGHT;
    surface.At(3, 2) = 300; // 3.0
    surface.At(4, 2) = 50;  // 0.5
    surface.At(5, 2) = 200; // 2.0, on the window's edge
    const RegionShape shape = Shape(THL_REGION_TYPE_RECTANGLE, 0, 0, 9, 9);

    Pixels all = Rasterise(&shape, surface);
    EXPECT_FALSE(Has(all, 2, 2));
    EXPECT_TRUE(Has(all, 3, 2));
    EXPECT_EQ(all.size(), 99u);

    PixelFilter window;
    window.zLow = 0.6;
    window.zHigh = 2.0;
    Pixels windowed = Rasterise(&shape, surface, window);
    EXPECT_FALSE(Has(windowed, 2, 2));
    EXPECT_FALSE(Has(windowed, 3, 2));
    EXPECT_FALSE(Has(windowed, 4, 2));
    EXPECT_TRUE(Has(windowed, 5, 2));
    EXPECT_EQ(windowed.size(), 97u);

    // The whole surface (no shape) follows the same rules.
    EXPECT_EQ(Rasterise(nullptr, surface, window), windowed);
}

TEST(RegionMask, IntensityBandMasksWhenAsked)
{
    Surface surface(4, 1);
    surface.intensity = {10, 100, 200, 250};
    const RegionShape shape = Shape(THL_REGION_TYPE_RECTANGLE, 0, 0, 3, 0);
    PixelFilter band;
    band.byIntensity = true;
    band.low = 100;
    band.high = 200;

    EXPECT_TRUE(Rasterise(&shape, surface, band).empty()); // no intensities to pass the band

    surface.grid.intensity = surface.intensity.data();
    EXPECT_EQ(Rasterise(&shape, surface, band), (Pixels{{1, 0}, {2, 0}}));
}

TEST(RegionMask, GridPositionFollowsOffsetAndScale)
{
    Surface surface(40, 20);
    surface.grid.offset = {-2, 1, 0};
    surface.grid.scale = {0.1, 0.2, 1};
    // x from -1.0 to -0.5 is columns 10 to 15; y from 2.0 to 2.4 is rows 5 to 7.
    const RegionShape shape = Shape(THL_REGION_TYPE_RECTANGLE, -1.0, 2.0, 0.5, 0.4);

    EXPECT_EQ(Rasterise(&shape, surface), Block(10, 5, 6, 3));
}

TEST(RegionMask, UnusableShapesAndGrids)
{
    Surface surface(10, 10);
    const RegionShape notFinite = Shape(THL_REGION_TYPE_RECTANGLE, NAN, 0, 5, 5);
    const RegionShape huge = Shape(THL_REGION_TYPE_RECTANGLE, -1e300, -1e300, 1e308, 1e308);
    const RegionShape unknown = Shape(99, 0, 0, 5, 5);
    Tvl::ROI roi;

    EXPECT_TRUE(Rasterise(&notFinite, surface).empty());
    EXPECT_TRUE(Rasterise(&unknown, surface).empty());
    EXPECT_EQ(Rasterise(&huge, surface), Block(0, 0, 10, 10));

    surface.grid.scale.x = 0;
    EXPECT_EQ(Thl::RasteriseRegion(&huge, surface.grid, {}, kNULL, roi), kERROR_PARAMETER);
    surface.grid.scale.x = 1;
    surface.grid.heights = nullptr;
    EXPECT_EQ(Thl::RasteriseRegion(&huge, surface.grid, {}, kNULL, roi), kERROR_PARAMETER);
}

TEST(RegionMask, UnionCoversEveryRegion)
{
    Surface surface(20, 20);
    const RegionShape a = Shape(THL_REGION_TYPE_RECTANGLE, 1, 1, 2, 2);
    const RegionShape b = Shape(THL_REGION_TYPE_RECTANGLE, 10, 5, 1, 3);
    const RegionShape off = Shape(THL_REGION_TYPE_RECTANGLE, 50, 50, 1, 1);
    std::vector<Tvl::ROI> regions(3);

    ASSERT_EQ(Thl::RasteriseRegion(&a, surface.grid, {}, kNULL, regions[0]), kOK);
    ASSERT_EQ(Thl::RasteriseRegion(&off, surface.grid, {}, kNULL, regions[1]), kOK);
    ASSERT_EQ(Thl::RasteriseRegion(&b, surface.grid, {}, kNULL, regions[2]), kOK);

    Tvl::ROI united;
    ASSERT_EQ(Thl::UniteRegions(regions, kNULL, united), kOK);
    EXPECT_EQ(united.GetBoundingBox().x, 1);
    EXPECT_EQ(united.GetBoundingBox().y, 1);
    EXPECT_EQ(united.GetBoundingBox().width, 11);
    EXPECT_EQ(united.GetBoundingBox().height, 8);

    Pixels expected = Block(1, 1, 3, 3);
    const Pixels second = Block(10, 5, 2, 4);
    expected.insert(second.begin(), second.end());
    EXPECT_EQ(SetPixels(united), expected);

    Tvl::ROI none;
    ASSERT_EQ(Thl::UniteRegions({regions[1]}, kNULL, none), kOK);
    EXPECT_TRUE(none.IsEmpty());
}
