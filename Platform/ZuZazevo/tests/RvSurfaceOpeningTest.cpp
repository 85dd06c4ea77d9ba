// The opening finder: settings layout, and the search on synthetic surfaces with known holes.
#include <ZuZazevo/RvSurfaceOpening.h>

#include <Basis/Data/kArray1.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Runs the opening finder on height maps computed from formulas, so that centre, radius, depth and
// tilt are known beforehand. Plate or a lambda gives the height at a point, Surface samples it
// into raw steps, Settings supplies a valid record in which a test changes single fields, and
// Search applies a finder once and keeps its outputs. Outputs start as invalid, and a hit is told
// from a miss by a radius that was replaced. Further tests pin the byte layout of the settings and
// the refusal of bad settings and surface views.
const double invalid = -DBL_MAX;

// A 400 x 400 surface at 0.1 mm spacing from (-20, -20), heights in 0.01 mm raw steps; height(x, y) gives
// each point's height in mm, or NAN for no data.
struct Surface
{
    static constexpr kSize size = 400;
    std::vector<k16s> heights;
    // Its heights pointer refers to the vector above, so that vector must not be resized, and a
    // copied Surface would still view the buffer of the one it was copied from.
    RvSurfaceRanges ranges;
    kPoint3d64f offset = {-20, -20, 0};

    explicit Surface(const std::function<double(double, double)>& height) : heights(size * size)
    {
        for (kSize r = 0; r < size; ++r)
        {
            for (kSize c = 0; c < size; ++c)
            {
                // Column 0 lies at x = -20, column 200 at 0 and column 399 at 19.9; rows give y in
                // the same way.
                double z = height(c * 0.1 + offset.x, r * 0.1 + offset.y);
                // 5 mm is stored as 500. Sixteen bits at 0.01 mm reach about 327 mm either way, so
                // test heights must stay within that, and -32768 is kept for no data.
                heights[r * size + c] = std::isnan(z) ? -32768 : (k16s)std::lround(z / 0.01);
            }
        }
        // The stride counts items, not bytes, and equals the width because rows are packed.
        ranges = {size, size, (kSSize)size, heights.data()};
    }
};

// A tilted plate with a hole of radius r at (cx, cy): no data inside, or a floor `depth` below the plate.
std::function<double(double, double)> Plate(double cx, double cy, double r, double depth = NAN)
{
    // Captures by value, since the returned function outlives this call. The default depth of NAN
    // makes top - depth NAN as well, which Surface stores as no data, so one expression serves
    // through and blind holes. With r = 0 the comparison is never true and the plate stays whole.
    return [=](double x, double y) {
        double top = 5 + 0.01 * x - 0.005 * y;
        return std::hypot(x - cx, y - cy) < r ? top - depth : top;
    };
}

// The settings the hole tool writes for a nominal radius of 10 and a tolerance of 1.
RvSurfaceOpeningParams Settings()
{
    RvSurfaceOpeningParams p;
    // Leaves partialDetection, depthLimit, both angles and referenceRects at zero for tests to
    // switch on, and gives padding and reserved fields a fixed value.
    memset(&p, 0, sizeof(p));
    // Spans -20 to 20 in x and y and -10 to 20 in z, so it holds the whole Surface and plates
    // around 5 mm.
    p.region = {-20, -20, -10, 40, 40, 30};
    p.useRegion = 1;
    // Must match the spacing and height step used by Surface, which hands over only raw heights
    // and an offset.
    p.scale = {0.1, 0.1, 0.01};
    p.nominalRadius = 10;
    p.radiusTolerance = 1;
    p.edgeDepth = 0.25;
    p.autoTilt = 1;
    p.matchPercentage = 25;
    p.searchRange = 100;
    p.referenceWidth = 12;
    p.refineIterations = 10;
    // 90 rays put one rim sample every 4 degrees.
    p.rimSampleCount = 90;
    return p;
}

// Does all its work in the constructor and keeps results by value, so a test can read them after
// the finder is gone. Wrong statuses are reported without stopping the test.
struct Search
{
    // Preset so that a miss reads as invalid whether Apply writes that value or leaves the output
    // alone.
    kPoint3d64f centre = {invalid, invalid, invalid}, bottom = {invalid, invalid, invalid};
    double depth = invalid, match = invalid, radius = invalid, values[6];
    std::vector<kPoint64f> rim;

    Search(const RvSurfaceOpeningParams& params, const Surface& surface)
    {
        std::fill(values, values + 6, invalid);
        RvSurfaceOpening finder = kNULL;
        EXPECT_EQ(RvSurfaceOpening_Construct(&finder, &params, kNULL, kNULL), kOK);
        const kPoint3d64f anchor = {0, 0, 0};
        EXPECT_EQ(RvSurfaceOpening_Apply(finder, &surface.ranges, &surface.offset, &anchor, 0, &centre, &bottom, &depth,
                                         &match, &radius, values, kNULL, kNULL, kNULL, kNULL),
                  kOK);
        kPoint64f* samples = kNULL;
        kSize count = 0;
        EXPECT_EQ(RvSurfaceOpening_RimSamples(finder, &samples, &count), kOK);
        // Copied before the finder is destroyed, because the pointer was obtained from it.
        rim.assign(samples, samples + count);
        kObject_Destroy(finder);
    }

    bool Found() const
    {
        // An exact comparison is right here: invalid is a marker that is assigned, not a computed
        // result.
        return radius != invalid;
    }
    // The share of rays with a rim sample, as the hole tool computes it.
    double Match() const
    {
        int hits = 0;
        for (const kPoint64f& p : rim)
            hits += p.x != invalid;
        // A ray without a rim keeps its slot with x invalid, so the size is the number of rays: 81
        // hits of 90 give 90. The rim must not be empty, or this divides zero by zero.
        return 100.0 * hits / rim.size();
    }
};
} // namespace

TEST(RvSurfaceOpening, SettingsRecordHasItsFixedLayout)
{
    // Each row pairs a real offset and size with the expected ones. The rows adjoin except for
    // bytes 52 to 55, the padding that brings scale to a multiple of 8. The 8 bytes for the
    // referenceRects handle assume a 64-bit build.
    const struct
    {
        size_t offset, expected, size, expectedSize;
    } table[] = {
        {offsetof(RvSurfaceOpeningParams, region), 0, sizeof(kRect3d64f), 48},
        {offsetof(RvSurfaceOpeningParams, useRegion), 48, sizeof(k32s), 4},
        {offsetof(RvSurfaceOpeningParams, scale), 56, sizeof(kPoint3d64f), 24},
        {offsetof(RvSurfaceOpeningParams, nominalRadius), 80, 8, 8},
        {offsetof(RvSurfaceOpeningParams, radiusTolerance), 88, 8, 8},
        {offsetof(RvSurfaceOpeningParams, reserved1), 96, sizeof(RvSurfaceOpeningParams::reserved1), 32},
        {offsetof(RvSurfaceOpeningParams, partialDetection), 128, sizeof(k32s), 4},
        {offsetof(RvSurfaceOpeningParams, reserved2), 132, sizeof(RvSurfaceOpeningParams::reserved2), 20},
        {offsetof(RvSurfaceOpeningParams, edgeDepth), 152, 8, 8},
        {offsetof(RvSurfaceOpeningParams, xAngle), 160, 8, 8},
        {offsetof(RvSurfaceOpeningParams, yAngle), 168, 8, 8},
        {offsetof(RvSurfaceOpeningParams, autoTilt), 176, sizeof(k32s), 4},
        {offsetof(RvSurfaceOpeningParams, reserved3), 180, sizeof(RvSurfaceOpeningParams::reserved3), 4},
        {offsetof(RvSurfaceOpeningParams, matchPercentage), 184, 8, 8},
        {offsetof(RvSurfaceOpeningParams, depthLimit), 192, 8, 8},
        {offsetof(RvSurfaceOpeningParams, searchRange), 200, 8, 8},
        {offsetof(RvSurfaceOpeningParams, referenceWidth), 208, 8, 8},
        {offsetof(RvSurfaceOpeningParams, refineIterations), 216, sizeof(k32s), 4},
        {offsetof(RvSurfaceOpeningParams, rimSampleCount), 220, sizeof(k32s), 4},
        {offsetof(RvSurfaceOpeningParams, referenceRects), 224, sizeof(kArray1), 8},
        {offsetof(RvSurfaceOpeningParams, reserved4), 232, sizeof(RvSurfaceOpeningParams::reserved4), 8},
    };
    for (const auto& row : table)
    {
        EXPECT_EQ(row.offset, row.expected);
        EXPECT_EQ(row.size, row.expectedSize) << row.expected;
    }
    // The last field ends at 232 + 8 = 240, so no padding may follow it.
    EXPECT_EQ(sizeof(RvSurfaceOpeningParams), 240u);
}

TEST(RvSurfaceOpening, SettingsWrittenThroughFieldsMatchTheBytesAtTheirOffsets)
{
    // The record as the hole tool fills it, written byte by byte at the fixed offsets.
    kByte expected[240] = {};
    // The type of the argument decides how many bytes are written. That is why integers are cast
    // to k32s and doubles have a decimal point: put(80, 10) would write an int and fill only half
    // the field.
    auto put = [&](size_t at, auto value) { memcpy(expected + at, &value, sizeof(value)); };
    const double region[6] = {-1, -2, -3, 40, 50, 60};
    memcpy(expected, region, sizeof(region));
    put(48, (k32s)1);
    put(56, 0.1), put(64, 0.2), put(72, 0.01);
    put(80, 10.0), put(88, 1.0);
    put(128, (k32s)1);
    put(152, 0.25), put(160, 3.0), put(168, -4.0);
    put(176, (k32s)0);
    put(184, 25.0), put(192, 7.0), put(200, 100.0), put(208, 12.0);
    put(216, (k32s)10), put(220, (k32s)90);
    put(224, (kArray1)(uintptr_t)0x1234);

    RvSurfaceOpeningParams p;
    // Needed for the comparison below, which also covers padding and the reserved fields.
    memset(&p, 0, sizeof(p));
    p.region = {-1, -2, -3, 40, 50, 60};
    p.useRegion = 1;
    p.scale = {0.1, 0.2, 0.01};
    p.nominalRadius = 10;
    p.radiusTolerance = 1;
    p.partialDetection = 1;
    p.edgeDepth = 0.25;
    p.xAngle = 3;
    p.yAngle = -4;
    p.autoTilt = 0;
    p.matchPercentage = 25;
    p.depthLimit = 7;
    p.searchRange = 100;
    p.referenceWidth = 12;
    p.refineIterations = 10;
    p.rimSampleCount = 90;
    // Only the bits of this handle are compared; it is never followed.
    p.referenceRects = (kArray1)(uintptr_t)0x1234;

    EXPECT_EQ(memcmp(&p, expected, sizeof(expected)), 0);
}

TEST(RvSurfaceOpening, FindsAThroughHoleInATiltedPlate)
{
    // The hole lies about 2.9 mm from the anchor at the origin, so returning the anchor as the
    // centre would fail.
    Surface surface(Plate(2.3, -1.7, 10.0));
    Search search(Settings(), surface);

    ASSERT_TRUE(search.Found());
    EXPECT_NEAR(search.centre.x, 2.3, 0.05);
    EXPECT_NEAR(search.centre.y, -1.7, 0.05);
    EXPECT_NEAR(search.radius, 10.0, 0.1);
    EXPECT_NEAR(search.centre.z, 5 + 0.01 * 2.3 + 0.005 * 1.7, 0.02) << "the plate's height at the centre";
    EXPECT_EQ(search.bottom.z, invalid) << "no floor in a through hole";
    EXPECT_EQ(search.depth, invalid);
    ASSERT_EQ(search.rim.size(), 90u);
    // More than 95 percent of 90 rays means at least 86 with a sample.
    EXPECT_GT(search.Match(), 95.0);
    EXPECT_DOUBLE_EQ(search.match, search.Match());
    EXPECT_NEAR(search.values[0], 0.01, 1e-3) << "fitted slope dz/dx";
    EXPECT_NEAR(search.values[1], -0.005, 1e-3) << "fitted slope dz/dy";

    // Ray k points at k x 4 degrees.
    for (int k : {0, 22, 45, 67})
    {
        // The chosen rays point at 0, 88, 180 and 268 degrees, close to the four axis directions,
        // so a wrong start angle or turning sense is caught.
        double angle = k * 4.0 * M_PI / 180;
        EXPECT_NEAR(search.rim[k].x, 2.3 + 10 * std::cos(angle), 0.15) << k;
        EXPECT_NEAR(search.rim[k].y, -1.7 + 10 * std::sin(angle), 0.15) << k;
    }
}

TEST(RvSurfaceOpening, FindsABlindHoleAndItsDepth)
{
    // The floor runs parallel to the plate, so the depth is 3 wherever it is measured. The radius
    // of 9.5 lies inside the accepted 9 to 11.
    Surface surface(Plate(-3.0, 4.0, 9.5, 3.0));
    Search search(Settings(), surface);

    ASSERT_TRUE(search.Found());
    EXPECT_NEAR(search.centre.x, -3.0, 0.05);
    EXPECT_NEAR(search.centre.y, 4.0, 0.05);
    EXPECT_NEAR(search.radius, 9.5, 0.1);
    EXPECT_NEAR(search.depth, 3.0, 0.02);
    EXPECT_NEAR(search.bottom.z, search.centre.z - 3.0, 0.02);
}

TEST(RvSurfaceOpening, RadiusOutsideTheToleranceIsNotFoundButMatchIsReported)
{
    // A radius of 5 is well below the 9 that the tolerance allows.
    Surface surface(Plate(0, 0, 5.0));
    Search search(Settings(), surface);

    EXPECT_FALSE(search.Found());
    EXPECT_EQ(search.centre.x, invalid);
    EXPECT_EQ(search.bottom.x, invalid);
    EXPECT_EQ(search.rim.size(), 90u);
    EXPECT_GT(search.Match(), 0.0) << "the rim of the small hole was sampled";
}

TEST(RvSurfaceOpening, PlainSurfaceHasNoOpening)
{
    // Radius 0 leaves the plate without a hole.
    Surface surface(Plate(0, 0, 0.0));
    Search search(Settings(), surface);

    EXPECT_FALSE(search.Found());
    ASSERT_EQ(search.rim.size(), 90u);
    // Match counts zero hits over 90 slots, while the finder's own match stays invalid: the two
    // differ when nothing was tried.
    EXPECT_EQ(search.Match(), 0.0);
    EXPECT_EQ(search.match, invalid) << "no candidate was tried";
    EXPECT_EQ(search.values[0], invalid);
}

TEST(RvSurfaceOpening, HoleCutByTheRegionNeedsPartialDetection)
{
    // The region's right edge at x = 5 cuts the hole centred at 0.
    Surface surface(Plate(0, 0, 10.0));
    RvSurfaceOpeningParams params = Settings();
    // The region now ends at -20 + 25 = 5. The rim beyond that line spans 60 degrees either side
    // of the x axis, so about 240 of 360 degrees remain and roughly 67 percent of the rays can
    // hit, hence the limit of 80 below.
    params.region.width = 25;

    EXPECT_FALSE(Search(params, surface).Found());

    params.partialDetection = 1;
    Search partial(params, surface);
    ASSERT_TRUE(partial.Found());
    EXPECT_NEAR(partial.centre.x, 0.0, 0.1);
    EXPECT_NEAR(partial.radius, 10.0, 0.15);
    EXPECT_LT(partial.Match(), 80.0);
}

TEST(RvSurfaceOpening, DepthLimitKeepsOnlyDeeperOpenings)
{
    Surface surface(Plate(1, 1, 10.0, 3.0));
    RvSurfaceOpeningParams params = Settings();

    // The floor is 3 mm deep: a limit of 5 rejects it and a limit of 2 lets it pass.
    params.depthLimit = 5;
    EXPECT_FALSE(Search(params, surface).Found());
    params.depthLimit = 2;
    EXPECT_TRUE(Search(params, surface).Found());
}

TEST(RvSurfaceOpening, FixedTiltReplacesTheFittedOne)
{
    // A plate tilted by 2 % along x: 0.8 mm across the surface, far more than the edge depth.
    Surface surface([](double x, double y) { return std::hypot(x - 1, y) < 10 ? NAN : 5 + 0.02 * x; });
    RvSurfaceOpeningParams params = Settings();
    // From here on the slopes come from xAngle and yAngle instead of a fit.
    params.autoTilt = 0;

    // A surface rising along x needs a negative yAngle; a slope of 0.02 is about -1.146 degrees.
    params.yAngle = -std::atan(0.02) * 180 / M_PI;
    Search tilted(params, surface);
    ASSERT_TRUE(tilted.Found());
    EXPECT_NEAR(tilted.centre.x, 1.0, 0.05);
    EXPECT_NEAR(tilted.centre.z, 5.02, 0.02);
    // The tolerance can be this tight because the slope is calculated back from the angle and not
    // fitted to rounded heights.
    EXPECT_NEAR(tilted.values[0], 0.02, 1e-12);
    EXPECT_EQ(tilted.values[1], 0.0);
    EXPECT_GT(tilted.Match(), 95.0);

    // Taken as level, the plate's low side falls below the edge depth and joins the hole: the rim is lost there.
    params.yAngle = 0;
    Search level(params, surface);
    EXPECT_EQ(level.values[0], 0.0);
    EXPECT_LT(level.Match(), 90.0);
}

TEST(RvSurfaceOpening, ReferenceRectanglesGiveTheHeightOfTheCentre)
{
    // The plate steps from 5 mm (x below 0) to 6 mm around a hole at the origin: the ring outside the rim
    // averages both levels, rectangles on the left side give the lower one.
    Surface surface([](double x, double y) { return std::hypot(x, y) < 10 ? NAN : (x < 0 ? 5.0 : 6.0); });
    RvSurfaceOpeningParams params = Settings();
    // The 1 mm step in the plate exceeds the edge depth of 0.25. A limit of 2 keeps so shallow a
    // drop from counting as an opening, while the hole without data still passes.
    params.depthLimit = 2;

    Search ring(params, surface);
    ASSERT_TRUE(ring.Found());
    // Half the ring lies at 5 and half at 6; the tolerance allows for a slightly uneven split of
    // samples.
    EXPECT_NEAR(ring.centre.z, 5.5, 0.05);

    kArray1 rects = kNULL;
    ASSERT_EQ(kArray1_Construct(&rects, kTypeOf(kRect64f), 2, kNULL), kOK);
    // The boxes cover x from -16 to -11 and y from -10 to -2 and from 2 to 10. Their nearest
    // corner is about 11.2 from the origin, outside the rim of 10, so they contain nothing but
    // points at 5 mm.
    const kRect64f left[2] = {{-16, -10, 5, 8}, {-16, 2, 5, 8}};
    memcpy(kArray1_Data(rects), left, sizeof(left));
    params.referenceRects = rects;

    Search boxes(params, surface);
    // The array has to live until Search has run; after that the results no longer depend on it.
    ASSERT_EQ(kObject_Destroy(rects), kOK);
    ASSERT_TRUE(boxes.Found());
    EXPECT_NEAR(boxes.centre.z, 5.0, 1e-9);
}

TEST(RvSurfaceOpening, RefusesReferenceRectanglesOfAnotherType)
{
    RvSurfaceOpeningParams params = Settings();
    RvSurfaceOpening finder = kNULL;
    kArray1 points = kNULL;
    ASSERT_EQ(kArray1_Construct(&points, kTypeOf(kPoint64f), 2, kNULL), kOK);
    params.referenceRects = points;
    // Two kPoint64f items make a valid array, so the item type alone is the reason for the
    // refusal. The finder stays null and only the array needs destroying.
    EXPECT_EQ(RvSurfaceOpening_Construct(&finder, &params, kNULL, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(finder, nullptr);
    kObject_Destroy(points);
}

TEST(RvSurfaceOpening, SearchKeepsToTheRegionWhateverItsSize)
{
    const std::function<double(double, double)> noData = [](double, double) { return NAN; };
    const struct
    {
        std::function<double(double, double)> height;
        kRect3d64f region;
        bool found;
    } table[] = {
        {noData, {-20, -20, -10, 40, 40, 30}, false},
        {Plate(0, 0, 10), {500, 500, -10, 40, 40, 30}, false},     // region off the surface
        {Plate(0, 0, 10), {-20, -20, 100, 40, 40, 30}, false},     // heights all above the region
        {Plate(0, 0, 10), {-1e300, -1e300, -10, 2e300, 2e300, 30}, true}, // far larger than the surface
    };
    // In the last row the width is about 2e301 grid steps, more than an integer index can hold, so
    // the region has to be limited to the surface before it is turned into indexes.
    for (const auto& row : table)
    {
        Surface surface(row.height);
        RvSurfaceOpeningParams params = Settings();
        params.region = row.region;
        Search search(params, surface);
        EXPECT_EQ(search.Found(), row.found) << row.region.x;
        // The sample list keeps one slot per ray even when nothing was found.
        EXPECT_EQ(search.rim.size(), 90u);
        EXPECT_EQ(search.Match() > 95.0, row.found);
    }

    RvSurfaceOpeningParams params = Settings();
    RvSurfaceOpening finder = kNULL;
    ASSERT_EQ(RvSurfaceOpening_Construct(&finder, &params, kNULL, kNULL), kOK);
    // Null heights are accepted here because the view has no points; with a size above zero they
    // are refused.
    const RvSurfaceRanges empty = {0, 0, 0, kNULL};
    kPoint3d64f centre, bottom, offset = {0, 0, 0};
    // Only radius is preset, as it is the only output read afterwards.
    double depth, match, radius = -DBL_MAX, values[6];
    EXPECT_EQ(RvSurfaceOpening_Apply(finder, &empty, &offset, &offset, 0, &centre, &bottom, &depth, &match, &radius,
                                     values, kNULL, kNULL, kNULL, kNULL),
              kOK);
    EXPECT_EQ(radius, -DBL_MAX);
    kObject_Destroy(finder);
}

TEST(RvSurfaceOpening, RefusesSettingsOutOfRange)
{
    // Each entry spoils one field of a valid record, so a refusal can be traced to that field. The
    // NAN width needs its own entry because comparisons with NAN are false, so a plain test for a
    // negative width would let it through.
    const std::function<void(RvSurfaceOpeningParams&)> changes[] = {
        [](RvSurfaceOpeningParams& p) { p.nominalRadius = 0; },
        [](RvSurfaceOpeningParams& p) { p.radiusTolerance = -1; },
        [](RvSurfaceOpeningParams& p) { p.scale.y = 0; },
        [](RvSurfaceOpeningParams& p) { p.rimSampleCount = 2; },
        [](RvSurfaceOpeningParams& p) { p.rimSampleCount = 3601; },
        [](RvSurfaceOpeningParams& p) { p.refineIterations = 0; },
        [](RvSurfaceOpeningParams& p) { p.referenceWidth = 0.5; },
        [](RvSurfaceOpeningParams& p) { p.xAngle = 90; },
        [](RvSurfaceOpeningParams& p) { p.region.width = NAN; },
    };
    for (const auto& change : changes)
    {
        // Built anew on each pass, so that changes do not add up.
        RvSurfaceOpeningParams params = Settings();
        change(params);
        RvSurfaceOpening finder = kNULL;
        EXPECT_EQ(RvSurfaceOpening_Construct(&finder, &params, kNULL, kNULL), kERROR_PARAMETER);
        EXPECT_EQ(finder, nullptr);
    }
}

TEST(RvSurfaceOpening, RefusesABadSurfaceView)
{
    RvSurfaceOpeningParams params = Settings();
    RvSurfaceOpening finder = kNULL;
    ASSERT_EQ(RvSurfaceOpening_Construct(&finder, &params, kNULL, kNULL), kOK);
    kPoint3d64f centre, bottom, offset = {0, 0, 0};
    double depth, match, radius, values[6];
    k16s heights[4] = {};
    // The first view has a stride of 1 for a width of 2, so its rows would overlap; the second has
    // points but no heights. Four values are enough for 2 x 2, which leaves the stride as the
    // first view's only flaw.
    const RvSurfaceRanges views[] = {{2, 2, 1, heights}, {2, 2, 2, kNULL}};
    for (const RvSurfaceRanges& view : views)
        EXPECT_EQ(RvSurfaceOpening_Apply(finder, &view, &offset, &offset, 0, &centre, &bottom, &depth, &match, &radius,
                                         values, kNULL, kNULL, kNULL, kNULL),
                  kERROR_PARAMETER);
    kObject_Destroy(finder);
}
