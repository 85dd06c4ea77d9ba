// Synthetic frames and the surface file reader of the host.
#include <TbxHost/Frames.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace TbxHost;

namespace
{
// Invalid points become NaN, which fails the EXPECT_NEAR checks, so a hole in the wrong place
// cannot pass as a height.
k64f HeightAt(const SurfaceData& s, kSize column, kSize row)
{
    k16s raw = s.heights[row * s.columns + column];
    return raw == TBX_INVALID_RANGE ? NAN : raw * s.scale.z + s.offset.z;
}

// Column and row of the point nearest to (x, y).
std::pair<kSize, kSize> CellOf(const SurfaceData& s, k64f x, k64f y)
{
    // Rounds to the nearest cell instead of truncating, as the division may land just below a
    // whole number. The position must lie on the grid, because a negative result would wrap in
    // kSize.
    return {(kSize)std::lround((x - s.offset.x) / s.scale.x), (kSize)std::lround((y - s.offset.y) / s.scale.y)};
}

class SurfaceFile
{
public:
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    SurfaceFile() : path("/tmp/tbx-frames-test-" + std::to_string(getpid()) + ".srf") {}
    ~SurfaceFile() { remove(path.c_str()); }

    template <class Value>
    void Put(Value value)
    {
        // Appends the value's bytes in the machine's own order. Writing single fields rather than
        // a struct keeps padding out of the file.
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
        data.insert(data.end(), bytes, bytes + sizeof(value));
    }

    // Nothing reaches the disk before this call, so it has to come after the last Put and before
    // the file is read.
    void Write()
    {
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(data.data(), 1, data.size(), file);
        fclose(file);
    }

    std::string path;
    std::vector<unsigned char> data;
};

// A version 2 file of 3 columns and 2 rows, written field by field as the format lays it out.
void PutHeader(SurfaceFile& file, k32s version, k32u width, k32u length)
{
    file.Put(version);
    file.Put(width);
    file.Put(length);
    // Scale x, y, z, then offset x, y, z. With the three 4-byte fields before them the header
    // takes 12 + 6 x 8 = 60 bytes.
    for (k64f value : {0.5, 0.25, 0.001, 10.0, 20.0, -1.0})
        file.Put(value);
}
} // namespace

TEST(TbxFrames, SurfacesFollowTheirShapes)
{
    SurfaceSpec spec;
    spec.z0 = 1.0;
    spec.slopeX = 0.1;
    spec.steps.push_back({2.0, 0.5});
    spec.domes.push_back({-2.5, -2.5, 1.0, 0.8});
    spec.holes.push_back({2.5, 2.5, 0.5});
    spec.intensity = true;
    SurfaceData s = MakeSurface(spec);

    // No size is set in the spec, so this also pins the default grid of 100 by 100 points.
    ASSERT_EQ(s.heights.size(), 100u * 100u);
    EXPECT_EQ(s.intensity.size(), s.heights.size());
    auto [c0, r0] = CellOf(s, 0, 0);
    // The tolerance of 0.005 is half a height step of 0.01, the most that rounding to a k16s can
    // shift a value.
    EXPECT_NEAR(HeightAt(s, c0, r0), 1.0, 0.005); // plane: z0 + slope x 0
    auto [c1, r1] = CellOf(s, 1, 0);
    EXPECT_NEAR(HeightAt(s, c1, r1), 1.1, 0.005);
    auto [c2, r2] = CellOf(s, 3, -3);
    // The step adds 0.5 where x is past 2: 1.0 + 0.1 x 3 + 0.5 = 1.8.
    EXPECT_NEAR(HeightAt(s, c2, r2), 1.3 + 0.5, 0.005); // beyond the step
    auto [c3, r3] = CellOf(s, -2.5, -2.5);
    // The slope still applies under the dome: 0.1 x -2.5 = -0.25, plus the dome's height of 0.8,
    // gives 1.55.
    EXPECT_NEAR(HeightAt(s, c3, r3), 1.0 - 0.25 + 0.8, 0.005); // the dome's apex
    auto [c4, r4] = CellOf(s, 2.5, 2.5);
    EXPECT_TRUE(std::isnan(HeightAt(s, c4, r4))); // inside the hole
    // 0.7 from the hole's centre and so outside its radius of 0.5, which shows that the hole ends
    // where it should.
    auto [c5, r5] = CellOf(s, 2.5, 3.2);
    EXPECT_FALSE(std::isnan(HeightAt(s, c5, r5)));
}

TEST(TbxFrames, NoiseAndInvalidPointsAreSpreadAtTheRequestedRate)
{
    SurfaceSpec spec;
    spec.noise = 0.02;
    spec.invalidFraction = 0.1;
    SurfaceData s = MakeSurface(spec);
    size_t invalid = 0;
    k64f largest = 0;

    for (kSize r = 0; r < s.rows; ++r)
    {
        for (kSize c = 0; c < s.columns; ++c)
        {
            k64f z = HeightAt(s, c, r);
            invalid += std::isnan(z);
            // NaN is kept out of the maximum, where comparisons with it would give no meaningful
            // result.
            if (!std::isnan(z))
                largest = std::max(largest, std::fabs(z));
        }
    }
    // Of 10000 points about 1000 should be invalid. The margin allows 800 to 1200, far wider than
    // random spread needs.
    EXPECT_NEAR((double)invalid / (double)s.heights.size(), 0.1, 0.02);
    // The upper bound is the noise amplitude plus half a height step of rounding; the lower bound
    // below shows that noise was applied at all.
    EXPECT_LE(largest, 0.02 + 0.005);
    EXPECT_GT(largest, 0.01);
}

TEST(TbxFrames, ProfilesAndTheRegionsTheyCover)
{
    ProfileSpec spec;
    spec.count = 50;
    spec.raw = true;
    spec.slope = 0.5;
    ProfileData raw = MakeProfile(spec);

    ASSERT_EQ(raw.points.size(), 50u);
    EXPECT_EQ(raw.points[7].x, 7);
    // Point 7 lies at x = -10 + 7 x 0.1 = -9.3, so its height is 0.5 x -9.3 = -4.65.
    EXPECT_NEAR(raw.points[7].y * raw.scale.z + raw.offset.z, 0.5 * (-10 + 0.7), 0.005);

    Frame frame;
    // Source 1 is filled before source 0, so the checks below also show that regions are matched
    // by source number and not by order of insertion.
    frame.sources[1].type = TBX_DATA_TYPE_RAW_PROFILE;
    frame.sources[1].profile = raw;
    frame.sources[0].type = TBX_DATA_TYPE_UNIFORM_PROFILE;
    spec.raw = false;
    frame.sources[0].profile = MakeProfile(spec);

    SensorSetup sensor = SensorOf(frame);
    ASSERT_EQ(sensor.size(), 2u);
    EXPECT_DOUBLE_EQ(sensor[0].region.x, -10.0);
    // A uniform profile covers just its points: 50 x 0.1 = 5.
    EXPECT_DOUBLE_EQ(sensor[0].region.width, 5.0);
    // A raw point stores its own x as a k16s, so the region spans everything that type can
    // express: from -10 - 3276.8 = -3286.8, over a width of 6553.5.
    EXPECT_DOUBLE_EQ(sensor[1].region.x, -10.0 - 32768 * 0.1);
    EXPECT_DOUBLE_EQ(sensor[1].region.width, 65535 * 0.1);
    EXPECT_DOUBLE_EQ(sensor[1].region.height, 65535 * 0.01);
}

TEST(TbxFrames, ReadsASurfaceFileWrittenFieldByField)
{
    SurfaceFile file;
    PutHeader(file, 2, 3, 2);
    // One negative extreme is among the heights to show that the reader passes values on
    // unchanged.
    for (k16s h : {1, 2, 3, -32768, 5, 6})
        file.Put(h);
    // The flag announces intensities, one byte per height. The whole file is 60 + 12 + 4 + 6 = 82
    // bytes.
    file.Put((k32u)1);
    for (k8u i : {10, 20, 30, 40, 50, 60})
        file.Put(i);
    file.Write();

    SurfaceData surface;
    std::string error;
    ASSERT_TRUE(ReadSurfaceFile(file.path, surface, error)) << error;
    EXPECT_EQ(surface.columns, 3u);
    EXPECT_EQ(surface.rows, 2u);
    // The second scale and the last offset are checked because a reader that mixed up the order of
    // the six header values would get them wrong.
    EXPECT_EQ(surface.scale.y, 0.25);
    EXPECT_EQ(surface.offset.z, -1.0);
    EXPECT_EQ(surface.heights, (std::vector<k16s>{1, 2, 3, -32768, 5, 6}));
    EXPECT_EQ(surface.intensity, (std::vector<k8u>{10, 20, 30, 40, 50, 60}));
}

TEST(TbxFrames, RefusesSurfaceFilesThatAreShortOrOfAnotherForm)
{
    // Each case departs from a readable file in one respect, so a refusal can be traced to that
    // respect. For the second case, 0x10000 x 0x10000 is 2^32, which is 0 in 32 bits: a size check
    // done in k32u would let it through.
    struct Case
    {
        const char* name;
        k32s version;
        k32u width, length;
        size_t heights;   // heights actually written
        bool intensity;   // flag set, with one byte fewer than needed
    } cases[] = {
        {"fewer heights than width x length", 1, 3, 2, 5, false},
        {"a size far larger than the file", 1, 0x10000, 0x10000, 1, false},
        {"no points", 2, 0, 7, 0, false},
        {"another form", 7, 3, 2, 6, false},
        {"short intensity", 2, 3, 2, 6, true},
    };
    for (const Case& c : cases)
    {
        SurfaceFile file;
        PutHeader(file, c.version, c.width, c.length);
        for (size_t i = 0; i < c.heights; ++i)
            file.Put((k16s)i);
        if (c.intensity)
        {
            file.Put((k32u)1);
            // Stops one short: for 6 heights it writes 5 intensity bytes.
            for (size_t i = 0; i + 1 < c.heights; ++i)
                file.Put((k8u)i);
        }
        file.Write();

        SurfaceData surface;
        std::string error;
        // A refusal must come with a message and leave no heights behind, so callers never see a
        // partly read surface.
        EXPECT_FALSE(ReadSurfaceFile(file.path, surface, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(surface.heights.empty()) << c.name;
    }
}
