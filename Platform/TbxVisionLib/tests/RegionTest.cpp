// Surface and profile views, regions of interest and composed regions.
#include <TbxVisionLib/Profile.h>
#include <TbxVisionLib/Roi.h>
#include <TbxVisionLib/Surface.h>

#include <gtest/gtest.h>

namespace
{
// Reads the count in the object's header, which lets the tests tell a shared array from a copied
// one.
k32s References(kObject object)
{
    return kAtomic32s_Get(&((kObjectClass*)object)->refCount);
}

// A zeroed array of the given size; another item type yields a mask that a region must refuse.
kArray2 Mask(kSize rows, kSize columns, kType type = kTypeOf(k8u))
{
    kArray2 mask = kNULL;
    EXPECT_EQ(kArray2_Construct(&mask, type, rows, columns, kNULL), kOK);
    EXPECT_EQ(kArray2_Zero(mask), kOK);
    return mask;
}

// Turns the library's exception into its status, and a normal return into kOK, so both outcomes
// fit one comparison. Other exceptions pass through.
template <typename F>
kStatus Thrown(F&& call)
{
    try
    {
        call();
    }
    catch (const Ro::Exception& e)
    {
        return e.Status();
    }
    return kOK;
}
} // namespace

TEST(TvlSurface, ViewOfAMessageSharesItsPlanes)
{
    RvSurfaceMsg msg = kNULL;
    ASSERT_EQ(RvSurfaceMsg_ConstructSimple(&msg, 4, 3, kNULL), kOK);
    ASSERT_EQ(RvSurfaceMsg_AllocateIntensity(msg, kTypeOf(k8u)), kOK);
    const kPoint3d64f scale = {0.1, 0.2, 0.01}, offset = {-5, 6, 7};
    ASSERT_EQ(RvSurfaceMsg_SetScale(msg, &scale), kOK);
    ASSERT_EQ(RvSurfaceMsg_SetOffset(msg, &offset), kOK);

    {
        // The inner scope ends both views before the message's reference count is checked again.
        Tvl::Surface surface(msg);
        EXPECT_EQ(surface.Scale().y, 0.2);
        EXPECT_EQ(surface.Offset().x, -5);
        ASSERT_EQ(surface.PlaneCount(), 2u);
        EXPECT_EQ(surface.Plane(0), RvSurfaceMsg_PointsArray(msg, 0));
        EXPECT_EQ(surface.Plane(1), RvSurfaceMsg_IntensityArray(msg, 0));
        EXPECT_EQ(surface.Plane(2), nullptr);
        EXPECT_EQ(surface.Width(), 4u);
        EXPECT_EQ(surface.Length(), 3u);
        // One reference belongs to the message and one to the view.
        EXPECT_EQ(References(surface.Plane(0)), 2);

        // Copying a view adds a reference to each plane instead of duplicating the data.
        Tvl::Surface copy = surface;
        EXPECT_EQ(References(surface.Plane(0)), 3);

        // 4 rows by 3 columns, while the planes have 3 rows by 4 columns: the same number of
        // items, but the wrong shape.
        kArray2 wrongSize = Mask(4, 3);
        EXPECT_EQ(Thrown([&] { copy.AddPlane(wrongSize); }), kERROR_PARAMETER);
        kObject_Destroy(wrongSize);
    }
    EXPECT_EQ(References(RvSurfaceMsg_PointsArray(msg, 0)), 1);
    kObject_Destroy(msg);

    EXPECT_EQ(Thrown([] { Tvl::Surface none((RvSurfaceMsg)kNULL); }), kERROR_PARAMETER);
}

TEST(TvlProfile, ViewHoldsPointsThenIntensity)
{
    RvProfileMsg msg = kNULL;
    ASSERT_EQ(RvProfileMsg_Construct(&msg, kTypeOf(kPoint16s), 1, 6, kNULL), kOK);
    {
        // The message has no intensity yet, so the view holds the points alone.
        Tvl::Profile plain(msg);
        EXPECT_EQ(plain.Count(), 1u);
    }
    ASSERT_EQ(RvProfileMsg_AllocateIntensity(msg, kTypeOf(k8u)), kOK);
    Tvl::Profile profile(msg);
    ASSERT_EQ(profile.Count(), 2u);
    EXPECT_EQ(profile.At(0), RvProfileMsg_PointsArray(msg, 0));
    EXPECT_EQ(profile.At(1), RvProfileMsg_IntensityArray(msg, 0));
    EXPECT_EQ(profile.At(2), nullptr);
    // This releases the message's references only; the profile still holds its own.
    kObject_Destroy(msg);
    EXPECT_EQ(kArray1_Length(profile.At(0)), 6u) << "the view keeps its arrays alive";
}

TEST(TvlROI, MaskMustMatchTheBox)
{
    // 2 rows by 3 columns, which fits a box of width 3 and height 2.
    kArray2 mask = Mask(2, 3);
    kArray2 words = Mask(2, 3, kTypeOf(k16s));
    Tvl::ROI roi;
    EXPECT_TRUE(roi.IsEmpty());

    // After the fitting pair come swapped sides, a wrong item type and a missing mask. A box
    // without area is accepted with no mask and refused with one.
    const struct
    {
        Tvl::Rect2d<int> box;
        kArray2 mask;
        kStatus expected;
    } table[] = {
        {{5, 6, 3, 2}, mask, kOK},
        {{5, 6, 2, 3}, mask, kERROR_PARAMETER},
        {{5, 6, 3, 2}, words, kERROR_PARAMETER},
        {{5, 6, 3, 2}, kNULL, kERROR_PARAMETER},
        {{5, 6, 0, 0}, kNULL, kOK},
        {{5, 6, 0, 2}, mask, kERROR_PARAMETER},
    };
    for (const auto& row : table)
        EXPECT_EQ(Thrown([&] { roi.Set(row.box, row.mask); }), row.expected) << row.box.width << row.box.height;

    // The last accepted row left the region empty, so it is filled again for the checks below.
    roi.Set({5, 6, 3, 2}, mask);
    EXPECT_EQ(roi.GetBoundingBox().x, 5);
    EXPECT_EQ(roi.GetBoundingBox().height, 2);
    EXPECT_EQ(roi.GetMask(), mask);
    EXPECT_FALSE(roi.IsEmpty());
    // One for the test and one for the region: the earlier settings have left no extra references
    // behind.
    EXPECT_EQ(References(mask), 2);
    EXPECT_EQ(Thrown([&] { roi.Set({0, 0, 1, 1}, mask); }), kERROR_PARAMETER);
    EXPECT_EQ(roi.GetBoundingBox().x, 5) << "a refused setting changes nothing";

    roi.Clear();
    EXPECT_EQ(References(mask), 1);
    kObject_Destroy(mask);
    kObject_Destroy(words);
}

TEST(TvlComposedROI, SubMaskIsAShareOfTheRegionsMask)
{
    kArray2 first = Mask(1, 1), second = Mask(2, 2);
    Tvl::ComposedROI regions;
    regions.Add(Tvl::ROI({0, 0, 1, 1}, first));
    regions.Add(Tvl::ROI({10, 20, 2, 2}, second));
    // The regions hold their own references, so the masks survive this and the list becomes their
    // only owner.
    kObject_Destroy(first);
    kObject_Destroy(second);

    ASSERT_EQ(regions.Count(), 2u);
    EXPECT_EQ(regions.GetSubBoundingBox(1).y, 20);
    {
        Ro::Object<kObject> mask = regions.GetSubMask(1);
        EXPECT_EQ(mask.Get(), regions.GetSubROI(1).GetMask());
        // The region and the returned holder each count once; when the holder goes out of scope,
        // the count falls back to 1.
        EXPECT_EQ(References(mask.Get()), 2);
    }
    EXPECT_EQ(References(regions.GetSubROI(1).GetMask()), 1);

    // An index past the end acts as an empty region, with no mask and a box of width 0.
    EXPECT_EQ(regions.GetSubMask(2).Get(), nullptr);
    EXPECT_EQ(regions.GetSubBoundingBox(2).width, 0);
}
