// The nine feature types of the position plug-in on small regions, against a reference computed here from the
// region's pixels by sorting and plain sums, never by histograms.
#include "PositionSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

using namespace PositionTest;

namespace
{
// Runs the plug-in on small hand-made surfaces and compares each region's point with a reference
// worked out directly from the pixels. The test takes a row of the case table, builds its surface,
// places its regions and runs the frame once for each feature type 0 to 8. PixelsOf picks the
// pixels that count in a region, and Expected turns them into a world point or into nothing, in
// which case the plug-in must report invalid. Positions and heights stay in raw steps until World
// converts the result, so Pixel holds plain integers.
struct Pixel
{
    k64s c, r, h;
};

// The pixels of a region that hold a height inside its Z window, in scan order.
std::vector<Pixel> PixelsOf(const SurfaceData& s, const PixelRegion& region)
{
    std::vector<Pixel> pixels;

    for (kSize r = (kSize)region.r0; r < (kSize)(region.r0 + region.rows); ++r)
    {
        for (kSize c = (kSize)region.c0; c < (kSize)(region.c0 + region.columns); ++c)
        {
            const k16s h = s.heights[r * s.columns + c];
            // The window is in world units and both its ends count. With scale 0.01 and offset
            // 0.5, raw 50 is z = 1.0 and still passes a window of 0.5 to 1.0.
            const k64f z = h * s.scale.z + s.offset.z;

            if (h != TBX_INVALID_RANGE && z >= region.zLow && z <= region.zHigh)
                pixels.push_back({(k64s)c, (k64s)r, h});
        }
    }
    return pixels;
}

// Takes the vector by value because it sorts it. It needs at least one value, since an even count
// reads values[n / 2 - 1]; Expected returns before calling it for an empty region. Heights 10 to
// 80 in steps of 10 give (40 + 50) / 2 = 45.
k64f Median(std::vector<k64f> values)
{
    const size_t n = values.size();

    std::sort(values.begin(), values.end());
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each pixel is a column of |g| cells of one raw step between world z = 0 and its height (g raw steps above
// 0): its weight is its cell count, and the cells' mean height is the centroid's z.
std::optional<kPoint3d64f> Centroid(const SurfaceData& s, const std::vector<Pixel>& pixels)
{
    // The raw steps from world z = 0 up to raw height 0. Offset 0.5 and scale 0.01 give 50, so raw
    // -50 lies on world zero and gets g = 0.
    const k64s zeroShift = -std::llround(-s.offset.z / s.scale.z);
    k64f weight = 0, sx = 0, sy = 0, sz = 0;

    for (const Pixel& p : pixels)
    {
        const k64s g = p.h + zeroShift;
        // A pixel with g = 3 adds cells 1, 2 and 3: weight 3, mean height 2. With g = -3 the
        // weight is the same and the mean is -2; g = 0 adds nothing.
        for (k64s cell = 1; cell <= std::llabs(g); ++cell)
        {
            weight += 1;
            sx += (k64f)p.c;
            sy += (k64f)p.r;
            sz += g > 0 ? (k64f)cell : -(k64f)cell;
        }
    }
    // Pixels that all lie at world z = 0 leave no weight to divide by, so the centroid does not
    // exist although the other types still give a point.
    if (weight == 0)
        return std::nullopt;
    return World(s, sx / weight, sy / weight, sz / weight - (k64f)zeroShift);
}

// The last pixel in scan order with the largest (or smallest) column, row or height.
kPoint3d64f Extreme(const SurfaceData& s, const std::vector<Pixel>& pixels, k64s Pixel::*key, bool largest)
{
    const Pixel* best = &pixels.front();

    for (const Pixel& p : pixels)
    {
        // Comparing with >= and <= lets a later pixel replace an equal one. In the tie case the
        // largest height 9 is last met at column 1, row 2, and that pixel supplies all three
        // coordinates.
        if (largest ? p.*key >= best->*key : p.*key <= best->*key)
            best = &p;
    }
    return World(s, (k64f)best->c, (k64f)best->r, (k64f)best->h);
}

std::optional<kPoint3d64f> Expected(const SurfaceData& s, const std::vector<Pixel>& pixels, k32s type)
{
    std::vector<k64f> cs, rs, hs;
    for (const Pixel& p : pixels)
    {
        cs.push_back((k64f)p.c);
        rs.push_back((k64f)p.r);
        hs.push_back((k64f)p.h);
    }
    // Median, Extreme and the mean all need at least one pixel, so an empty region has to leave
    // before the switch.
    if (pixels.empty())
        return std::nullopt;

    auto mean = [](const std::vector<k64f>& v) {
        k64f sum = 0;
        for (k64f x : v)
            sum += x;
        return sum / (k64f)v.size();
    };
    switch (type)
    {
    case 0:
        return World(s, mean(cs), mean(rs), mean(hs));
    case 1:
        return World(s, Median(cs), Median(rs), Median(hs));
    case 2:
        return Centroid(s, pixels);
    case 3:
        return Extreme(s, pixels, &Pixel::c, true);
    case 4:
        return Extreme(s, pixels, &Pixel::c, false);
    case 5:
        return Extreme(s, pixels, &Pixel::r, true);
    case 6:
        return Extreme(s, pixels, &Pixel::r, false);
    case 7:
        return Extreme(s, pixels, &Pixel::h, true);
    default:
        return Extreme(s, pixels, &Pixel::h, false);
    }
}

struct Case
{
    const char* name;
    kSize columns, rows;
    std::vector<k16s> heights;
    std::vector<PixelRegion> regions;
};

constexpr k16s none = TBX_INVALID_RANGE;

// Heights run row after row; a region is first column, first row, columns, rows and, where given,
// its Z limits. In the two-region case raw 0 to 50 counts in the first region and raw 100 to 150
// in the second. Limits 1.00004 and 1.29996 are raw 50.004 and 79.996, so 50 and 80 stay out while
// 51 and 79 stay in.
const Case cases[] = {
    {"one pixel", 5, 4, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4}, {{2, 1, 1, 1}}},
    {"odd count, medians on a bin",
     5,
     5,
     {0, 0, 0, 0, 0, 0, 70, 10, 40, 0, 0, 90, 20, 60, 0, 0, 30, 80, 50, 0, 0, 0, 0, 0, 0},
     {{1, 1, 3, 3}}},
    {"even count, medians between two bins", 4, 2, {10, 70, 20, 60, 30, 50, 40, 80}, {{0, 0, 4, 2}}},
    {"ties won by the later pixel", 3, 3, {5, 9, 9, 9, 1, 5, 1, 9, 1}, {{0, 0, 3, 3}}},
    {"centroid weights above and below world z = 0", 3, 2, {-150, -50, 0, 250, 30, -49}, {{0, 0, 3, 2}}},
    {"every pixel at world z = 0", 2, 2, {-50, -50, -50, -50}, {{0, 0, 2, 2}}},
    {"two regions with different Z limits share one Z range",
     6,
     2,
     {0, 25, 60, 100, 175, 120, 50, 10, 120, 150, 90, 130},
     {{0, 0, 3, 2, 0.5, 1.0}, {3, 0, 3, 2, 1.5, 2.0}}},
    {"Z limits within 0.00005 of a raw step",
     4,
     2,
     {50, 51, 79, 80, 60, 65, 70, 49},
     {{0, 0, 4, 2, 1.00004, 1.29996}}},
    {"Z limits between two raw steps (no raw height inside)", 3, 1, {50, 51, 52}, {{0, 0, 3, 1, 1.004, 1.006}}},
    {"a pixel without data inside the region", 3, 3, {10, 20, 30, 40, none, 60, 70, 80, 90}, {{0, 0, 3, 3}}},
};

// Indexed by the type number, so the order must follow the switch in Expected.
const char* const typeNames[] = {"Average", "Median", "Centroid", "Max X", "Min X",
                                 "Max Y",   "Min Y",  "Max Z",    "Min Z"};

class PositionFeature : public PositionSession
{
};
} // namespace

TEST_F(PositionFeature, NineFeatureTypesAgainstTheirDefinitions)
{
    for (const Case& c : cases)
    {
        const Frame frame = TestSurface(c.columns, c.rows, c.heights);
        const SurfaceData& surface = frame.sources.at(0).surface;
        Open(frame);
        PlaceRegions(frame, c.regions);

        for (k32s type = 0; type <= 8; ++type)
        {
            for (kSize k = 0; k < c.regions.size(); ++k)
                Set(ParamName("FeatureType", k), std::to_string(type));
            const FrameRecord record = Run(frame);

            for (kSize k = 0; k < c.regions.size(); ++k)
            {
                SCOPED_TRACE(std::string(c.name) + ", " + typeNames[type] + ", region " + std::to_string(k + 1));
                const std::optional<kPoint3d64f> expected = Expected(surface, PixelsOf(surface, c.regions[k]), type);
                const kPoint3d64f point = PointOf(record, k);

                for (const char* axis : {"X", "Y", "Z"})
                    EXPECT_EQ(Output(record, OutputName(axis, k)).decision,
                              expected ? TBX_DECISION_VALID : TBX_DECISION_INVALID_VALUE);
                // The continue keeps the empty optional from being dereferenced by the comparisons
                // below.
                if (!expected)
                {
                    EXPECT_EQ(point.x, invalid);
                    EXPECT_EQ(point.y, invalid);
                    EXPECT_EQ(point.z, invalid);
                    continue;
                }
                EXPECT_NEAR(point.x, expected->x, 1e-9);
                EXPECT_NEAR(point.y, expected->y, 1e-9);
                EXPECT_NEAR(point.z, expected->z, 1e-9);
            }
        }
    }
}
