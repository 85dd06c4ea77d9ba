// Plane fit of a masked surface region against the plane the heights were made from.
#include <TbxVisionLib/FitPlane.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
// A 20 x 30 surface at 0.5 x 0.25 spacing from (10, -4), heights on z = 2 + 0.1 x - 0.2 y (raw steps 0.001).
struct TiltedSurface
{
    RvSurfaceMsg msg = kNULL;
    Tvl::Surface surface;

    TiltedSurface()
    {
        EXPECT_EQ(RvSurfaceMsg_ConstructSimple(&msg, 30, 20, kNULL), kOK);
        const kPoint3d64f scale = {0.5, 0.25, 0.001}, offset = {10, -4, 0};
        RvSurfaceMsg_SetScale(msg, &scale);
        RvSurfaceMsg_SetOffset(msg, &offset);
        k16s* heights = (k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(msg, 0));
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 30; ++c)
                heights[r * 30 + c] = (k16s)std::lround(Height(c * 0.5 + 10, r * 0.25 - 4) / 0.001);
        surface = Tvl::Surface(msg);
    }
    ~TiltedSurface()
    {
        surface.Clear();
        kObject_Destroy(msg);
    }
    static double Height(double x, double y)
    {
        return 2 + 0.1 * x - 0.2 * y;
    }
    k16s& At(int c, int r)
    {
        return ((k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(msg, 0)))[r * 30 + c];
    }
};

kArray2 FullMask(int rows, int columns)
{
    kArray2 mask = kNULL;
    EXPECT_EQ(kArray2_Construct(&mask, kTypeOf(k8u), rows, columns, kNULL), kOK);
    memset(kArray2_Data(mask), 1, rows * columns);
    return mask;
}
} // namespace

TEST(TvlFitPlane, FitsTheMaskedValidPointsOfTheBox)
{
    TiltedSurface s;
    s.At(12, 8) = 30000;  // a spike that the mask leaves out
    s.At(14, 9) = -32768; // a point without data under the mask
    kArray2 mask = FullMask(10, 10);
    const Tvl::Rect2d<int> box = {8, 5, 10, 10};
    ((k8u*)kArray2_Data(mask))[(8 - 5) * 10 + (12 - 8)] = 0;

    kPlane3d64f plane = {{0, 0, 0}, {0, 0, 1}};
    ASSERT_EQ(Tvl::FitPlane(s.surface, box, mask, plane), kOK);

    // z = 2 + 0.1 x - 0.2 y has the normal (-0.1, 0.2, 1) / |(-0.1, 0.2, 1)|.
    const double norm = std::sqrt(0.01 + 0.04 + 1);
    EXPECT_NEAR(plane.normal.x, -0.1 / norm, 1e-4);
    EXPECT_NEAR(plane.normal.y, 0.2 / norm, 1e-4);
    EXPECT_NEAR(plane.normal.z, 1 / norm, 1e-4);
    EXPECT_NEAR(plane.point.z, TiltedSurface::Height(plane.point.x, plane.point.y), 1e-3);

    // A box reaching past the surface's right edge (columns 25 to 34 of 30): only its pixels on the surface count.
    const Tvl::Rect2d<int> edge = {25, 5, 10, 10};
    ASSERT_EQ(Tvl::FitPlane(s.surface, edge, mask, plane), kOK);
    EXPECT_NEAR(plane.normal.x, -0.1 / norm, 1e-4);
    EXPECT_NEAR(plane.point.x, 10 + 27 * 0.5, 0.05) << "the centroid of columns 25 to 29";
    kObject_Destroy(mask);
}

TEST(TvlFitPlane, FailureMarksTheNormalAndKeepsTheRest)
{
    TiltedSurface s;
    kArray2 mask = FullMask(2, 2);
    kArray2 tooBig = FullMask(3, 2);
    ((k8u*)kArray2_Data(mask))[3] = 0;
    ((k8u*)kArray2_Data(mask))[2] = 0;

    const struct
    {
        Tvl::Rect2d<int> box;
        kArray2 mask;
        kStatus expected;
    } table[] = {
        {{0, 0, 2, 2}, mask, kERROR_NOT_FOUND},   // two points left
        {{40, 40, 2, 2}, mask, kERROR_NOT_FOUND}, // off the surface
        {{0, 0, 2, 2}, tooBig, kERROR_PARAMETER},
        {{0, 0, 2, 2}, kNULL, kERROR_PARAMETER},
    };
    for (const auto& row : table)
    {
        kPlane3d64f plane = {{0, 0, 0}, {0, 0, 1}};
        EXPECT_EQ(Tvl::FitPlane(s.surface, row.box, row.mask, plane), row.expected);
        EXPECT_EQ(plane.normal.x, -DBL_MAX);
        EXPECT_EQ(plane.normal.z, 1.0);
        EXPECT_EQ(plane.point.x, 0.0);
    }

    kPlane3d64f plane = {{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(Tvl::FitPlane(Tvl::Surface(), {0, 0, 2, 2}, mask, plane), kERROR_PARAMETER);
    kObject_Destroy(mask);
    kObject_Destroy(tooBig);
}
