// Demosaicing of platform images: which inputs each style accepts, what happens to the output
// reference on success and failure, dispatch by the image's pattern code, and padded rows.
#include <RoRer/RoAlgorithm.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
// A raw image of the size and pattern code, destroyed with the test.
struct Raw
{
    // Null until construction succeeds, so the destructor never sees an unset handle.
    kImage image = kNULL;

    // The pixel type defaults to the 8-bit one the demosaicing functions accept; another is passed
    // only to see it refused. A size of 0 x 0 gives an empty image for attaching a buffer later.
    Raw(kSize width, kSize height, kCfa cfa, kType pixelType = kTypeOf(k8u))
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
        // constructor. A failed construction marks the test as failed but does not stop it.
        EXPECT_EQ(kImage_Construct(&image, pixelType, width, height, kNULL), kOK);
        kImage_SetCfa(image, cfa);
    }
    ~Raw() { kObject_Destroy(image); }

    // Takes the column first, then the row, and writes one byte, so it suits only images of k8u
    // pixels.
    void Set(kSize x, kSize y, k8u value) { *kImage_AtT(image, x, y, k8u) = value; }
};

// A colour image to hold a result, destroyed with the test.
struct Colour
{
    kImage image = kNULL;

    Colour(kSize width, kSize height, kType pixelType = kTypeOf(kRgb))
    {
        EXPECT_EQ(kImage_Construct(&image, pixelType, width, height, kNULL), kOK);
    }
    // Also runs with a null image: a test whose demosaic call has already destroyed this image
    // sets the handle to null, so that it is not destroyed twice.
    ~Colour() { kObject_Destroy(image); }
};

kRgb PixelAt(kImage image, kSize x, kSize y)
{
    // Reads the pixel as kRgb whatever the image's type, so the image must hold kRgb pixels.
    return *kImage_AtT(image, x, y, kRgb);
}

// The pattern code and padding tests loop over this list, so a further style is covered there only
// once it is added here.
const RoDemosaicStyle allStyles[] = {RO_DEMOSAIC_STYLE_REDUCE, RO_DEMOSAIC_STYLE_BILINEAR, RO_DEMOSAIC_STYLE_GRADIENT};
} // namespace

TEST(RoAlgorithm, DemosaicReducesABggrCellToItsRedBlueAndMeanGreen)
{
    Raw raw(8, 4, kCFA_BAYER_BGGR);
    // In a BGGR cell, column 0 of row 0 is blue (10), the two mixed positions are green (21 and
    // 30) and column 1 of row 1 is red (40).
    raw.Set(0, 0, 10);
    raw.Set(1, 0, 21);
    raw.Set(0, 1, 30);
    raw.Set(1, 1, 40);
    kImage output = kNULL;

    ASSERT_EQ(RoAlgorithm_Demosaic(raw.image, &output, RO_DEMOSAIC_STYLE_REDUCE, kNULL), kOK);
    ASSERT_NE(output, kNULL);
    EXPECT_EQ(kImage_PixelType(output), kTypeOf(kRgb));
    EXPECT_EQ(kImage_Width(output), 4u);
    EXPECT_EQ(kImage_Height(output), 2u);

    const kRgb pixel = PixelAt(output, 0, 0);
    EXPECT_EQ(pixel.r, 40);
    // The greens sum to 51, and half of that is cut down to 25, not rounded up to 26.
    EXPECT_EQ(pixel.g, 25);
    EXPECT_EQ(pixel.b, 10);
    EXPECT_EQ(pixel.x, 0);

    kObject_Destroy(output);
}

TEST(RoAlgorithm, DemosaicAcceptsEvenInputsOfAtLeastFourAndReduceOnlyWidthsOfEights)
{
    enum Outcome
    {
        Built,        // kOK, a new image of the style's size
        Untouched,    // kERROR_PARAMETER before anything was built: output keeps what it held
        Nulled        // kERROR_PARAMETER after the image was built: output null
    };
    // Sizes that are odd or below four in either direction fail before an image is built, as 2x2,
    // 8x2, 5x4 and 8x5 show. A width of 4 or 6 passes that check and fails only in the reduce
    // style, after the image is built; the unknown styles 3 and -1 fail at that later point too.
    const struct
    {
        kSize width, height;
        RoDemosaicStyle style;
        Outcome outcome;
    } cases[] = {
        {8, 4, RO_DEMOSAIC_STYLE_REDUCE, Built},     {8, 4, RO_DEMOSAIC_STYLE_BILINEAR, Built},
        {8, 4, RO_DEMOSAIC_STYLE_GRADIENT, Built},   {4, 4, RO_DEMOSAIC_STYLE_REDUCE, Nulled},
        {4, 4, RO_DEMOSAIC_STYLE_BILINEAR, Built},   {4, 4, RO_DEMOSAIC_STYLE_GRADIENT, Built},
        {6, 4, RO_DEMOSAIC_STYLE_REDUCE, Nulled},    {6, 4, RO_DEMOSAIC_STYLE_BILINEAR, Built},
        {6, 4, RO_DEMOSAIC_STYLE_GRADIENT, Built},   {2, 2, RO_DEMOSAIC_STYLE_REDUCE, Untouched},
        {2, 2, RO_DEMOSAIC_STYLE_BILINEAR, Untouched}, {2, 2, RO_DEMOSAIC_STYLE_GRADIENT, Untouched},
        {8, 2, RO_DEMOSAIC_STYLE_BILINEAR, Untouched}, {5, 4, RO_DEMOSAIC_STYLE_BILINEAR, Untouched},
        {8, 5, RO_DEMOSAIC_STYLE_GRADIENT, Untouched}, {8, 4, (RoDemosaicStyle)3, Nulled},
        {8, 4, (RoDemosaicStyle)-1, Nulled},
    };

    for (const auto& c : cases)
    {
        // The pattern code is a valid one, so a refusal can come only from the size or the style.
        Raw raw(c.width, c.height, kCFA_BAYER_RGGB);
        Colour held(1, 1);
        // Output starts as a second handle to a live image, which lets the test tell a replaced, a
        // kept and a nulled reference apart.
        kImage output = held.image;

        const kStatus status = RoAlgorithm_Demosaic(raw.image, &output, c.style, kNULL);

        // Both kinds of refusal return the same status; only what output holds afterwards
        // separates them.
        EXPECT_EQ(status, c.outcome == Built ? kOK : kERROR_PARAMETER) << c.width << "x" << c.height << " " << c.style;
        if (c.outcome == Built)
        {
            // Reduce makes one pixel of each 2x2 cell, so 8x4 becomes 4x2; the other styles keep
            // the size.
            const kSize divisor = (c.style == RO_DEMOSAIC_STYLE_REDUCE) ? 2 : 1;
            ASSERT_TRUE(kObject_Is(output, kTypeOf(kImage)));
            EXPECT_EQ(kImage_Width(output), c.width / divisor);
            EXPECT_EQ(kImage_Height(output), c.height / divisor);
            kObject_Destroy(output);
            held.image = kNULL; // destroyed by the call it was handed to
        }
        else
        {
            EXPECT_EQ(output, c.outcome == Untouched ? held.image : kNULL) << c.width << "x" << c.height;
            // After a nulled output, held.image is the one handle left to the old image, and its
            // destructor frees it.
            EXPECT_TRUE(kObject_Is(held.image, kTypeOf(kImage))) << "the image held before stays alive";
        }
    }
}

TEST(RoAlgorithm, DemosaicDestroysTheImageOutputHeldBefore)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    kImage output = kNULL;
    ASSERT_EQ(kImage_Construct(&output, kTypeOf(kRgb), 2, 2, alloc), kOK);
    // Shows that the allocator counts the old image, without which the later check for zero would
    // prove nothing.
    ASSERT_GT(BasisTest_LiveAllocations(alloc), 0);

    Raw raw(4, 4, kCFA_BAYER_GRBG);
    // The new image is built with a null allocator, not with alloc, so the count of alloc can
    // reach zero only through the destruction of the old image.
    ASSERT_EQ(RoAlgorithm_Demosaic(raw.image, &output, RO_DEMOSAIC_STYLE_BILINEAR, kNULL), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);

    kObject_Destroy(output);
    // The allocator goes last, after everything that was taken from it.
    kObject_Destroy(alloc);
}

TEST(RoAlgorithm, DemosaicPassesOnAFailedConstructionAndLeavesOutputAlone)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    // Only the demosaic call below is given this allocator, so the failure strikes while the
    // output image is built and not while the raw image is.
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, 0, kERROR_MEMORY), kOK);

    Raw raw(8, 4, kCFA_BAYER_BGGR);
    kImage output = kNULL;
    // The gradient style accepts 8x4, so the memory error can come only from the allocation, and
    // it must arrive unchanged.
    EXPECT_EQ(RoAlgorithm_Demosaic(raw.image, &output, RO_DEMOSAIC_STYLE_GRADIENT, alloc), kERROR_MEMORY);
    EXPECT_EQ(output, kNULL);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);

    kObject_Destroy(alloc);
}

TEST(RoAlgorithm, PatternCodesOutsideOneToFourAreRefusedInEveryStyle)
{
    typedef kStatus (*StyleFx)(kImage, kImage);

    // The values just outside the range on both sides, and a negative one.
    for (kCfa code : {0, 5, -1})
    {
        Raw raw(8, 4, code);

        for (RoDemosaicStyle style : allStyles)
        {
            kImage output = kNULL;
            EXPECT_EQ(RoAlgorithm_Demosaic(raw.image, &output, style, kNULL), kERROR_PARAMETER) << code;
            // Output was null from the start, so this shows that no image is handed out, not at
            // which stage the call refused.
            EXPECT_EQ(output, kNULL);
        }

        // Half fits the reduce style and full the other two, which leaves the pattern code as the
        // sole reason to refuse.
        Colour half(4, 2), full(8, 4);
        for (StyleFx fx : {RoAlgorithm_BayerDemosaicBilinear, RoAlgorithm_BayerDemosaicGradient})
            EXPECT_EQ(fx(raw.image, full.image), kERROR_PARAMETER) << code;
        EXPECT_EQ(RoAlgorithm_BayerDemosaicReduce(raw.image, half.image), kERROR_PARAMETER) << code;
    }
}

TEST(RoAlgorithm, DispatchFollowsThePatternCodeAndEachVariantItsOwnPattern)
{
    typedef kStatus (*StyleFx)(kImage, kImage);
    // Each variant of the reduce style, and the pattern whose red sits at row 0 column 0 of a cell.
    const struct
    {
        kCfa code;
        StyleFx variant;
        // Position of the red sample within the 2x2 cell, row first, whereas Raw::Set takes the
        // column first. For GBRG it is row 1, column 0, hence Set(0, 1, 200).
        kSize redRow, redColumn;
    } patterns[] = {{kCFA_BAYER_BGGR, RoAlgorithm_BayerDemosaicReduceBggr, 1, 1},
                    {kCFA_BAYER_GBRG, RoAlgorithm_BayerDemosaicReduceGbrg, 1, 0},
                    {kCFA_BAYER_RGGB, RoAlgorithm_BayerDemosaicReduceRggb, 0, 0},
                    {kCFA_BAYER_GRBG, RoAlgorithm_BayerDemosaicReduceGrbg, 0, 1}};

    for (const auto& p : patterns)
    {
        // Only the red site of the first cell is lit.
        Raw raw(8, 2, p.code);
        raw.Set(p.redColumn, p.redRow, 200);
        Colour byCode(4, 1), byVariant(4, 1);

        ASSERT_EQ(RoAlgorithm_BayerDemosaicReduce(raw.image, byCode.image), kOK);
        EXPECT_EQ(PixelAt(byCode.image, 0, 0).r, 200) << p.code;
        // Reading the cell by the opposite pattern, such as RGGB for BGGR, would put the 200 in
        // blue. The zero also relies on a new image starting with zero samples.
        EXPECT_EQ(PixelAt(byCode.image, 0, 0).b, 0) << p.code;

        // A variant reads its own pattern whatever the image's code says.
        kImage_SetCfa(raw.image, (p.code == kCFA_BAYER_BGGR) ? kCFA_BAYER_RGGB : kCFA_BAYER_BGGR);
        ASSERT_EQ(p.variant(raw.image, byVariant.image), kOK);
        // Had the variant followed the changed code, the lit site would count as blue or green and
        // red would be 0. The separate output image keeps the earlier result from passing for this
        // one.
        EXPECT_EQ(PixelAt(byVariant.image, 0, 0).r, 200) << p.code;
    }
}

TEST(RoAlgorithm, VariantsRefuseImagesThatDoNotFitAndWriteNothing)
{
    typedef kStatus (*StyleFx)(kImage, kImage);
    // Each group starts with a fitting case, so the refusals after it come from the one property
    // that differs. Called directly, bilinear takes 2x2, which RoAlgorithm_Demosaic refuses, while
    // gradient needs at least four in both directions.
    const struct
    {
        const char* what;
        StyleFx fx;
        kSize inWidth, inHeight, outWidth, outHeight;
        kType inType, outType;
        kStatus status;
    } cases[] = {
        {"reduce 16x4", RoAlgorithm_BayerDemosaicReduceRggb, 16, 4, 8, 2, kTypeOf(k8u), kTypeOf(kRgb), kOK},
        {"reduce width not of eights", RoAlgorithm_BayerDemosaicReduceRggb, 12, 4, 6, 2, kTypeOf(k8u), kTypeOf(kRgb), kERROR_PARAMETER},
        {"reduce odd height", RoAlgorithm_BayerDemosaicReduceRggb, 8, 3, 4, 1, kTypeOf(k8u), kTypeOf(kRgb), kERROR_PARAMETER},
        {"reduce full-size output", RoAlgorithm_BayerDemosaicReduceRggb, 8, 4, 8, 4, kTypeOf(k8u), kTypeOf(kRgb), kERROR_PARAMETER},
        {"bilinear 2x2", RoAlgorithm_BayerDemosaicBilinearGbrg, 2, 2, 2, 2, kTypeOf(k8u), kTypeOf(kRgb), kOK},
        {"bilinear output one row short", RoAlgorithm_BayerDemosaicBilinearGbrg, 4, 4, 4, 3, kTypeOf(k8u), kTypeOf(kRgb), kERROR_PARAMETER},
        {"bilinear odd width", RoAlgorithm_BayerDemosaicBilinearGbrg, 5, 4, 5, 4, kTypeOf(k8u), kTypeOf(kRgb), kERROR_PARAMETER},
        {"bilinear 16-bit input", RoAlgorithm_BayerDemosaicBilinearGbrg, 4, 4, 4, 4, kTypeOf(k16u), kTypeOf(kRgb), kERROR_PARAMETER},
        {"bilinear 1-byte output", RoAlgorithm_BayerDemosaicBilinearGbrg, 4, 4, 4, 4, kTypeOf(k8u), kTypeOf(k8u), kERROR_PARAMETER},
        {"gradient 4x4", RoAlgorithm_BayerDemosaicGradientGrbg, 4, 4, 4, 4, kTypeOf(k8u), kTypeOf(kRgb), kOK},
        {"gradient 2x4", RoAlgorithm_BayerDemosaicGradientGrbg, 2, 4, 2, 4, kTypeOf(k8u), kTypeOf(kRgb), kERROR_PARAMETER},
        {"gradient 4x2", RoAlgorithm_BayerDemosaicGradientGrbg, 4, 2, 4, 2, kTypeOf(k8u), kTypeOf(kRgb), kERROR_PARAMETER},
    };

    for (const auto& c : cases)
    {
        // With no pattern code set, the fitting cases still have to succeed, since a variant does
        // not depend on the code.
        Raw raw(c.inWidth, c.inHeight, kCFA_NONE, c.inType);
        Colour colour(c.outWidth, c.outHeight, c.outType);
        // A known fill over the whole buffer, so that a write made before the refusal shows up.
        std::memset(kImage_Data(colour.image), 0xAB, kImage_DataSize(colour.image));

        EXPECT_EQ(c.fx(raw.image, colour.image), c.status) << c.what;
        if (c.status != kOK)
        {
            const std::vector<k8u> untouched(kImage_DataSize(colour.image), 0xAB);
            EXPECT_EQ(std::memcmp(kImage_Data(colour.image), untouched.data(), untouched.size()), 0) << c.what;
        }
    }
}

TEST(RoAlgorithm, MissingImagesAreRefused)
{
    Raw raw(8, 4, kCFA_BAYER_BGGR);
    Colour colour(8, 4);
    kImage output = kNULL;

    // The entry that builds its output, the dispatch by code and a single variant are each given a
    // null; the images passed beside it are valid.
    EXPECT_EQ(RoAlgorithm_Demosaic(kNULL, &output, RO_DEMOSAIC_STYLE_BILINEAR, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoAlgorithm_Demosaic(raw.image, kNULL, RO_DEMOSAIC_STYLE_BILINEAR, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RoAlgorithm_BayerDemosaicBilinear(kNULL, colour.image), kERROR_PARAMETER);
    EXPECT_EQ(RoAlgorithm_BayerDemosaicBilinearBggr(raw.image, kNULL), kERROR_PARAMETER);
}

TEST(RoAlgorithm, PaddedInputRowsGiveTheSameColoursAsGaplessOnes)
{
    // Each row has 8 samples and 5 bytes of padding. The odd stride also makes rows start at odd
    // offsets, such as row 1 at 13.
    const kSize width = 8, height = 6, stride = 13;
    // Declared before the image attached to it, so the buffer outlives that image. The fill
    // differs from most samples, so reading padding as pixels would change colours.
    std::vector<k8u> padded(stride * height, 0xEE);
    Raw gapless(width, height, kCFA_BAYER_GBRG);
    // A fixed seed gives the same samples on every run.
    std::mt19937 random(5);

    for (kSize y = 0; y < height; ++y)
    {
        for (kSize x = 0; x < width; ++x)
        {
            const k8u value = (k8u)random();
            gapless.Set(x, y, value);
            // Column 3 of row 2 lands at 2 * 13 + 3 = 29.
            padded[y * stride + x] = value;
        }
    }

    // Built empty, as its size and stride come from the attach. The pattern code set here has to
    // survive that, because the demosaic call dispatches by it.
    Raw attached(0, 0, kCFA_BAYER_GBRG);
    ASSERT_EQ(kImage_Attach(attached.image, padded.data(), kTypeOf(k8u), width, height, stride), kOK);

    for (RoDemosaicStyle style : allStyles)
    {
        kImage fromGapless = kNULL, fromPadded = kNULL;
        ASSERT_EQ(RoAlgorithm_Demosaic(gapless.image, &fromGapless, style, kNULL), kOK);
        ASSERT_EQ(RoAlgorithm_Demosaic(attached.image, &fromPadded, style, kNULL), kOK);

        // Compares whole buffers, the fourth byte of each pixel included. The gradient computation
        // leaves that byte alone, so equality there also needs both new images to start out alike.
        EXPECT_EQ(std::memcmp(kImage_Data(fromGapless), kImage_Data(fromPadded), kImage_DataSize(fromGapless)), 0)
            << "style " << style;

        kObject_Destroy(fromGapless);
        kObject_Destroy(fromPadded);
    }
}
