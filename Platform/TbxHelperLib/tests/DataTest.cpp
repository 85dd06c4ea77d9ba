// Views of data messages, arrays of a frame's data and kernel sizes in pixels.
#include "KitObjects.h"

#include <TbxHelperLib/ThlData.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

// Compares array handles rather than contents, which shows that the views refer to the messages'
// own arrays. Plane 0 holds the points and plane 1 the intensity.
TEST(ThlTvlViews, SurfaceAndProfileViewsShareTheMessagesArrays)
{
    RvSurfaceMsg surface = kNULL;
    RvProfileMsg profiles = kNULL;
    Tvl::Surface surfaceView;
    Tvl::Profile profileView;

    ASSERT_EQ(RvSurfaceMsg_ConstructSimple(&surface, 4, 3, kNULL), kOK);
    ASSERT_EQ(RvSurfaceMsg_AllocateIntensity(surface, kTypeOf(k8u)), kOK);
    ASSERT_EQ(ThlGetTvlSurfaceFromMsg(kNULL, surface, &surfaceView, 0, kNULL), kOK);
    EXPECT_EQ(surfaceView.Plane(0), RvSurfaceMsg_PointsArray(surface, 0));
    EXPECT_EQ(surfaceView.Plane(1), RvSurfaceMsg_IntensityArray(surface, 0));
    // A surface message counts as one surface, so index 0 is the only one accepted.
    EXPECT_EQ(ThlGetTvlSurfaceFromMsg(kNULL, surface, &surfaceView, 1, kNULL), kERROR_PARAMETER);

    ASSERT_EQ(RvProfileMsg_Construct(&profiles, kTypeOf(k16s), 2, 5, kNULL), kOK);
    ASSERT_EQ(ThlGetTvlProfileFromMsg(kNULL, profiles, &profileView, 1, kNULL), kOK);
    // This view was taken before the intensity was allocated and has the points only; it must be
    // taken again, as below, to hold both arrays.
    ASSERT_EQ(profileView.Count(), 1u);
    EXPECT_EQ(profileView.At(0), RvProfileMsg_PointsArray(profiles, 1));
    ASSERT_EQ(RvProfileMsg_AllocateIntensity(profiles, kTypeOf(k8u)), kOK);
    ASSERT_EQ(ThlGetTvlProfileFromMsg(kNULL, profiles, &profileView, 0, kNULL), kOK);
    ASSERT_EQ(profileView.Count(), 2u);
    EXPECT_EQ(profileView.At(1), RvProfileMsg_IntensityArray(profiles, 0));

    // Messages of another kind, and profiles past the message's.
    EXPECT_EQ(ThlGetTvlProfileFromMsg(kNULL, profiles, &profileView, 2, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(ThlGetTvlProfileFromMsg(kNULL, surface, &profileView, 0, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(ThlGetTvlSurfaceFromMsg(kNULL, profiles, &surfaceView, 0, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(surfaceView.PlaneCount(), 2u); // the view kept what it held

    // The views let go of the arrays while the messages that own them still exist.
    surfaceView.Clear();
    profileView.Clear();
    kObject_Destroy(surface);
    kObject_Destroy(profiles);
}

// Checks that the intensity is copied into an array of its own, then that filling uses the
// smallest value of each element type.
TEST(ThlArray2, IntensityCopyAndFillWithTheSmallestValue)
{
    const std::vector<k8u> intensity = {1, 2, 3, 4, 5, 6};
    TbxKit::Ref withIntensity = KitObjects::SurfaceItem(3, 2, std::vector<k16s>(6, 0), {1, 1, 1}, {0, 0, 0}, intensity);
    TbxKit::Ref without = KitObjects::SurfaceItem(3, 2, std::vector<k16s>(6, 0), {1, 1, 1}, {0, 0, 0});

    kArray2 copy = ThlArray2FromIntensity(withIntensity.Get());
    ASSERT_NE(copy, kNULL);
    // Dimension 0 counts rows and dimension 1 columns: 3 wide and 2 long gives 2 by 3. Element (1,
    // 2) is therefore number 1 * 3 + 2 = 5 from zero, the value 6.
    EXPECT_EQ(kArray2_Length(copy, 0), 2u);
    EXPECT_EQ(kArray2_Length(copy, 1), 3u);
    EXPECT_EQ(*kArray2_AtT(copy, 1, 2, k8u), 6);
    EXPECT_NE(kArray2_Data(copy), (const void*)TbxSurfaceInput_IntensityRowAt(withIntensity.Get(), 0));
    EXPECT_EQ(ThlArray2FromIntensity(without.Get()), kNULL);

    struct Case
    {
        kType type;
        k64f smallest;
    };
    // The expected values are held as k64f, which represents each of them exactly. The smallest
    // double is -DBL_MAX; DBL_MIN would be the smallest positive normal one.
    const Case cases[] = {
        {kTypeOf(k16s), -32768}, {kTypeOf(k8u), 0}, {kTypeOf(k32s), INT32_MIN}, {kTypeOf(k64f), -DBL_MAX}};
    for (const Case& c : cases)
    {
        kArray2 array = kNULL;
        ASSERT_EQ(kArray2_Construct(&array, c.type, 2, 2, kNULL), kOK);
        ASSERT_EQ(ThlArray2FillMin(array), kOK);
        // Reads the last element, so a fill that stops after the first element or row is noticed.
        const void* last = kArray2_At(array, 1, 1);
        const k64f value = c.type == kTypeOf(k16s) ? *(const k16s*)last
                           : c.type == kTypeOf(k8u) ? *(const k8u*)last
                           : c.type == kTypeOf(k32s) ? *(const k32s*)last
                                                      : *(const k64f*)last;
        EXPECT_EQ(value, c.smallest);
        kObject_Destroy(array);
    }
    kArray2 points = kNULL;
    ASSERT_EQ(kArray2_Construct(&points, kTypeOf(kPoint3d64f), 1, 1, kNULL), kOK);
    // A point is not a single number, so there is no smallest value to fill with.
    EXPECT_EQ(ThlArray2FillMin(points), kERROR_PARAMETER);
    kObject_Destroy(points);
    kObject_Destroy(copy);
}

// The size is divided by the scale, rounded to the nearest whole number, and an even result goes
// up to the next odd one: 1.04 / 0.1 = 10.4 gives 10, then 11, while 0.94 gives 9.4 and so 9.
// Zero, negative and NaN sizes end at 1.
TEST(ThlConvertKernelSize, WholeOddPixelsOfAtLeastOne)
{
    struct Case
    {
        k64f millimetres;
        kSize pixels;
    };
    const Case cases[] = {{20, 201}, {1.04, 11}, {0.96, 11}, {0.94, 9}, {0, 1}, {0.04, 1}, {-3, 1}, {NAN, 1}};
    const kPoint3d64f scale = {0.1, 0.2, 1};

    for (const Case& c : cases)
    {
        kSize width = 0, length = 0;
        // The length is doubled to match its doubled scale, so both axes expect the same count;
        // using one axis's scale for the other would show.
        ASSERT_EQ(ThlConvertKernelSizeMmToPixel(c.millimetres, 2 * c.millimetres, &scale, &width, &length), kOK);
        EXPECT_EQ(width, c.pixels) << c.millimetres;
        EXPECT_EQ(length, c.pixels) << c.millimetres;
    }

    kSize width = 0, length = 0;
    // A scale of 0 cannot be divided by and is refused.
    const kPoint3d64f flat = {0, 1, 1};
    EXPECT_EQ(ThlConvertKernelSizeMmToPixel(1, 1, &flat, &width, &length), kERROR_PARAMETER);
}
