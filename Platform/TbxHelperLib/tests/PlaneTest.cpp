// Planes in coefficient form and the signed distance the dimension and position tools rely on.
#include <TbxHelperLib/ThlPlane.h>

#include <gtest/gtest.h>

#include <cmath>

// Subtracting s times (a, b, c) reaches the plane only if the coefficients were scaled to unit
// length. Here the normal has length sqrt(21), about 4.58, and its product with measured - point
// is 12 + 7 - 16 = 3, so s is about 0.65. Without the scaling, the step would be 21 times too
// long.
TEST(ThlPlane, FootOfAPointLiesOnThePlane)
{
    const kPoint3d64f point = {1, -2, 3};
    const kPoint3d64f normal = {2, 1, 4}; // not of unit length
    const ThlPlane3d64f plane = ThlToPlane3d(&point, &normal);
    const kPoint3d64f measured = {7, 5, -1};

    const k64f s = ThlSignedDistance(&plane, &measured);
    const kPoint3d64f foot = {measured.x - s * plane.a, measured.y - s * plane.b, measured.z - s * plane.c};

    EXPECT_NEAR(std::hypot(plane.a, std::hypot(plane.b, plane.c)), 1.0, 1e-12);
    EXPECT_NEAR(ThlSignedDistance(&plane, &foot), 0.0, 1e-12);
    EXPECT_NEAR(ThlSignedDistance(&plane, &point), 0.0, 1e-12);
}

// Turning the normal round flips the sign and keeps the size: the point lies at z = 5, the plane
// at z = 2. Its x and y of 4 have no influence.
TEST(ThlPlane, DistanceIsPositiveOnTheNormalsSide)
{
    const kPoint3d64f point = {0, 0, 2};
    const kPoint3d64f up = {0, 0, 1}, down = {0, 0, -1};
    const kPoint3d64f above = {4, 4, 5};

    const ThlPlane3d64f upward = ThlToPlane3d(&point, &up);
    const ThlPlane3d64f downward = ThlToPlane3d(&point, &down);

    EXPECT_DOUBLE_EQ(ThlSignedDistance(&upward, &above), 3.0);
    EXPECT_DOUBLE_EQ(ThlSignedDistance(&downward, &above), -3.0);
}

// The comparison is exact, without a tolerance, so even a difference in rounding between the two
// overloads would fail the test.
TEST(ThlPlane, PlaneRecordAndPointNormalFormsAgree)
{
    const kPlane3d64f fitted = {{1, 2, 3}, {0, 0.6, 0.8}};
    const ThlPlane3d64f a = ThlToPlane3d(&fitted);
    const ThlPlane3d64f b = ThlToPlane3d(&fitted.point, &fitted.normal);

    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.d, b.d);
}

TEST(ThlPlane, UnusableNormalsGiveInvalidDistances)
{
    const kPoint3d64f point = {0, 0, 0};
    const kPoint3d64f normals[] = {{0, 0, 0}, {THL_INVALID_VALUE, 0, 1}, {NAN, 0, 1}, {0, INFINITY, 1}};
    const kPoint3d64f target = {1, 1, 1};

    for (const kPoint3d64f& normal : normals)
    {
        // The invalid mark travels through the plane: the constructor reports no error, and the
        // distance repeats the mark.
        const ThlPlane3d64f plane = ThlToPlane3d(&point, &normal);
        EXPECT_EQ(plane.a, THL_INVALID_VALUE);
        EXPECT_EQ(ThlSignedDistance(&plane, &target), THL_INVALID_VALUE);
    }
    EXPECT_EQ(ThlToPlane3d(nullptr).d, THL_INVALID_VALUE);

    const kPoint3d64f up = {0, 0, 1};
    const ThlPlane3d64f plane = ThlToPlane3d(&point, &up);
    const kPoint3d64f invalidPoint = {1, THL_INVALID_VALUE, 1};
    // One invalid coordinate is enough, even y, which this plane weights with 0.
    EXPECT_EQ(ThlSignedDistance(&plane, &invalidPoint), THL_INVALID_VALUE);
    EXPECT_EQ(ThlSignedDistance(&plane, nullptr), THL_INVALID_VALUE);
}
