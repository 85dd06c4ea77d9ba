// Percentile band of a region's heights, and the mask it narrows.
#include <TbxVisionLib/Threshold.h>

#include <gtest/gtest.h>

namespace
{
// A 10 x 10 surface whose heights are 1 to 100 in row order.
struct Ramp
{
    RvSurfaceMsg msg = kNULL;
    Tvl::Surface surface;

    Ramp()
    {
        EXPECT_EQ(RvSurfaceMsg_ConstructSimple(&msg, 10, 10, kNULL), kOK);
        for (int i = 0; i < 100; ++i)
            Heights()[i] = (k16s)(i + 1);
        surface = Tvl::Surface(msg);
    }
    ~Ramp()
    {
        // Members are destroyed only after the destructor body, so without this the surface would
        // still be set when the message it was built from is released.
        surface.Clear();
        kObject_Destroy(msg);
    }
    k16s* Heights()
    {
        return (k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(msg, 0));
    }
};

// Every byte is 1 and the caller gets the only handle to the mask, which the in-place check below
// depends on.
Ro::Object<kObject> FullMask(int rows, int columns)
{
    Ro::Object<kObject> mask;
    EXPECT_EQ(kArray2_Construct(&mask, kTypeOf(k8u), rows, columns, kNULL), kOK);
    memset(kArray2_Data(mask.Get()), 1, rows * columns);
    return mask;
}

// The heights under the set mask bytes of the whole surface (box = the surface).
std::vector<int> Kept(Ramp& ramp, kArray2 mask)
{
    // Mask byte i is paired with height i, so the mask must be 10 x 10. The ramp ascends, so front
    // and back of the result are the lowest and highest height kept.
    std::vector<int> kept;
    for (int i = 0; i < 100; ++i)
        if (((k8u*)kArray2_Data(mask))[i])
            kept.push_back(ramp.Heights()[i]);
    return kept;
}
} // namespace

TEST(TvlThresholdPercentile, KeepsTheHeightsOfTheBandInclusive)
{
    const Tvl::Rect2d<int> box = {0, 0, 10, 10};
    const struct
    {
        double low, high;
        int first, last;
    } table[] = {
        {10, 90, 11, 90},  // positions round(9.9) = 10 and round(89.1) = 89
        {0, 100, 1, 100},
        {-5, 250, 1, 100}, // clamped
        {50, 50, 51, 51},  // position round(49.5) = 50
        {0, 0, 1, 1},
    };
    for (const auto& row : table)
    {
        Ramp ramp;
        Ro::Object<kObject> mask = FullMask(10, 10);
        kArray2 before = mask.Get();
        ASSERT_EQ(Tvl::ThresholdPercentile<k16s>(ramp.surface, row.low, row.high, box, mask), kOK);
        EXPECT_EQ(mask.Get(), before) << "an unshared mask is narrowed in place";

        std::vector<int> kept = Kept(ramp, mask.Get());
        // The heights are distinct and ascending, so this count together with the two ends proves
        // a band without gaps: 11 to 90 needs 80 entries.
        ASSERT_EQ(kept.size(), (size_t)(row.last - row.first + 1)) << row.low << " " << row.high;
        EXPECT_EQ(kept.front(), row.first);
        EXPECT_EQ(kept.back(), row.last);
    }
}

TEST(TvlThresholdPercentile, BandComesFromValidHeightsUnderTheMaskOnly)
{
    Ramp ramp;
    // Written after the surface was built, so the surface must see the message's current heights:
    // with 100 still counted, the position would be round(0.5 x 49) = 25 and the last height 76.
    ramp.Heights()[99] = -32768; // no data: neither counted nor kept
    Ro::Object<kObject> mask = FullMask(10, 10);
    memset(kArray2_Data(mask.Get()), 0, 50); // the first five rows are not in the region

    ASSERT_EQ(Tvl::ThresholdPercentile<k16s>(ramp.surface, 0, 50, {0, 0, 10, 10}, mask), kOK);
    std::vector<int> kept = Kept(ramp, mask.Get());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), 51);
    EXPECT_EQ(kept.back(), 75) << "heights 51 to 99; position round(0.5 x 48) = 24";
}

TEST(TvlThresholdPercentile, SharedMaskIsCopiedBeforeNarrowing)
{
    Ramp ramp;
    Ro::Object<kObject> regionMask = FullMask(10, 10);
    // A second handle makes the mask shared; narrowing it in place would change regionMask too.
    Ro::Object<kObject> mask = regionMask;

    ASSERT_EQ(Tvl::ThresholdPercentile<k16s>(ramp.surface, 90, 100, {0, 0, 10, 10}, mask), kOK);
    EXPECT_NE(mask.Get(), regionMask.Get());
    EXPECT_EQ(Kept(ramp, mask.Get()).size(), 11u) << "heights 90 to 100";
    EXPECT_EQ(Kept(ramp, regionMask.Get()).size(), 100u) << "the region keeps its mask";
}

TEST(TvlThresholdPercentile, EmptyBandAndBadMasks)
{
    Ramp ramp;
    Ro::Object<kObject> mask = FullMask(10, 10);
    // Low above high is no error: 60 gives position 59 and height 60, 40 gives position 40 and
    // height 41, and no height is both at least 60 and at most 41.
    ASSERT_EQ(Tvl::ThresholdPercentile<k16s>(ramp.surface, 60, 40, {0, 0, 10, 10}, mask), kOK);
    EXPECT_TRUE(Kept(ramp, mask.Get()).empty());

    // A box partly off the surface drops the pixels off it.
    Ro::Object<kObject> edge = FullMask(2, 2);
    // The mask is laid out over the box, not the surface; of its four pixels only the one at row
    // 9, column 9 (height 100) exists.
    ASSERT_EQ(Tvl::ThresholdPercentile<k16s>(ramp.surface, 0, 100, {9, 9, 2, 2}, edge), kOK);
    const k8u* bytes = (const k8u*)kArray2_Data(edge.Get());
    EXPECT_EQ(bytes[0] + bytes[1] + bytes[2] + bytes[3], 1);

    Ro::Object<kObject> wrong = FullMask(3, 3), none;
    EXPECT_EQ(Tvl::ThresholdPercentile<k16s>(ramp.surface, 0, 100, {0, 0, 2, 2}, wrong), kERROR_PARAMETER);
    EXPECT_EQ(((const k8u*)kArray2_Data(wrong.Get()))[8], 1);
    EXPECT_EQ(Tvl::ThresholdPercentile<k16s>(ramp.surface, 0, 100, {0, 0, 2, 2}, none), kERROR_PARAMETER);
    // The 3 x 3 box fits this mask, which leaves the empty surface as the reason to refuse.
    EXPECT_EQ(Tvl::ThresholdPercentile<k16s>(Tvl::Surface(), 0, 100, {0, 0, 3, 3}, wrong), kERROR_PARAMETER);
}
