// Composition order, rotation direction and application of the 2-D and 3-D transforms.
#include <Optic/kL3dTransform2d.h>
#include <Optic/kL3dTransform3d.h>

#include <gtest/gtest.h>

namespace
{
// Returns a value, so it cannot use ASSERT; a failed call is recorded and the test goes on.
kPoint3d64f Apply(const kL3dTransform3d& t, kPoint3d64f p)
{
    kPoint3d64f r;
    EXPECT_EQ(kL3dTransform3d_Apply(&t, p.x, p.y, p.z, &r.x, &r.y, &r.z), kOK);
    return r;
}

// The tolerance is needed because the cosine of 90 degrees, computed from a rounded pi, is tiny
// but not zero.
void ExpectNear(kPoint3d64f actual, kPoint3d64f expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}
} // namespace

// The rows turn x to y, y to z and z to x for positive angles. The axis of length 2 shows that
// only its direction matters.
TEST(kL3dTransform3d, RotationAboutZTurnsXTowardsY)
{
    const struct
    {
        kPoint3d64f axis;
        double angle;
        kPoint3d64f point, expected;
    } table[] = {
        {{0, 0, 1}, 90, {1, 0, 5}, {0, 1, 5}},
        {{0, 0, 2}, -90, {1, 0, 0}, {0, -1, 0}},
        {{1, 0, 0}, 90, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, 90, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, 180, {2, 3, 4}, {-2, -3, 4}},
    };
    for (const auto& row : table)
    {
        kL3dTransform3d t;
        ASSERT_EQ(kL3dTransform3d_Identity(&t), kOK);
        ASSERT_EQ(kL3dTransform3d_Rotate(&t, row.axis.x, row.axis.y, row.axis.z, row.angle, &t), kOK);
        ExpectNear(Apply(t, row.point), row.expected);
    }
}

TEST(kL3dTransform3d, EachStepFollowsTheTransformBuiltSoFar)
{
    // Rotation about the vertical axis through c: shift c to the origin, rotate, shift back.
    const kPoint3d64f c = {10, 20, 0};
    kL3dTransform3d t;
    ASSERT_EQ(kL3dTransform3d_Identity(&t), kOK);
    ASSERT_EQ(kL3dTransform3d_Translate(&t, -c.x, -c.y, -c.z, &t), kOK);
    ASSERT_EQ(kL3dTransform3d_Rotate(&t, 0, 0, 1, 90, &t), kOK);
    ASSERT_EQ(kL3dTransform3d_Translate(&t, c.x, c.y, c.z, &t), kOK);

    // Step by step: (11, 20, 7) shifts to (1, 0, 7), turns to (0, 1, 7) and shifts back to (10,
    // 21, 7).
    ExpectNear(Apply(t, {11, 20, 7}), {10, 21, 7});
    // The centre lies on the rotation axis, so it must map to itself.
    ExpectNear(Apply(t, c), c);

    // The opposite order gives another transform: rotate about the origin, then shift.
    kL3dTransform3d u;
    ASSERT_EQ(kL3dTransform3d_Identity(&u), kOK);
    ASSERT_EQ(kL3dTransform3d_Rotate(&u, 0, 0, 1, 90, &u), kOK);
    ASSERT_EQ(kL3dTransform3d_Translate(&u, 1, 2, 3, &u), kOK);
    // The point turns to (0, 1, 0) first, and the shift by (1, 2, 3) then gives (1, 3, 3).
    ExpectNear(Apply(u, {1, 0, 0}), {1, 3, 3});
}

TEST(kL3dTransform3d, RejectsAZeroAxisAndNullArguments)
{
    kL3dTransform3d t, before;
    ASSERT_EQ(kL3dTransform3d_Identity(&t), kOK);
    // Kept to show that a refused rotation leaves its result untouched, even when the result is
    // also the source.
    before = t;
    EXPECT_EQ(kL3dTransform3d_Rotate(&t, 0, 0, 0, 30, &t), kERROR_PARAMETER);
    EXPECT_EQ(memcmp(&t, &before, sizeof(t)), 0);
    EXPECT_EQ(kL3dTransform3d_Identity(kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kL3dTransform3d_Translate(kNULL, 1, 2, 3, &t), kERROR_PARAMETER);
    double x;
    // One missing output is enough for a refusal, though the other two are valid.
    EXPECT_EQ(kL3dTransform3d_Apply(&t, 1, 2, 3, &x, kNULL, &x), kERROR_PARAMETER);
}

TEST(kL3dTransform2d, ScaleThenTranslateMapsRawPointsToRealUnits)
{
    kL3dTransform2d t;
    ASSERT_EQ(kL3dTransform2d_Identity(&t), kOK);
    ASSERT_EQ(kL3dTransform2d_Scale(&t, 0.5, 0.25, &t), kOK);
    ASSERT_EQ(kL3dTransform2d_Translate(&t, 10, -3, &t), kOK);

    double x = 0, y = 0;
    // The scale gives (2, 2) and the shift then gives (12, -1).
    ASSERT_EQ(kL3dTransform2d_Apply(&t, 4, 8, &x, &y), kOK);
    EXPECT_DOUBLE_EQ(x, 4 * 0.5 + 10);
    EXPECT_DOUBLE_EQ(y, 8 * 0.25 - 3);

    // Translating first scales the shift too.
    ASSERT_EQ(kL3dTransform2d_Identity(&t), kOK);
    ASSERT_EQ(kL3dTransform2d_Translate(&t, 10, -3, &t), kOK);
    ASSERT_EQ(kL3dTransform2d_Scale(&t, 0.5, 0.25, &t), kOK);
    // Here the shift gives (14, 5) and the scale then gives (7, 1.25), so the order of calls
    // matters.
    ASSERT_EQ(kL3dTransform2d_Apply(&t, 4, 8, &x, &y), kOK);
    EXPECT_DOUBLE_EQ(x, (4 + 10) * 0.5);
    EXPECT_DOUBLE_EQ(y, (8 - 3) * 0.25);
}
