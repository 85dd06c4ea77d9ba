// The flatness tool's values through its built plug-in: worked regions, the planes of every global mode
// against OpenCV's PCA of the same points, the unit, and the edge cases of point counts, percentile windows,
// customized points and region boxes.
#include "FlatnessSession.h"

#include <opencv2/core.hpp>

#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace FlatnessTest;

namespace
{
constexpr k64f invalid = -DBL_MAX;

class FlatnessFrame : public FlatnessSession
{
protected:
    Triple Values(const FrameRecord& record, const std::string& maxName, const std::string& minName,
                  const std::string& flatName)
    {
        return {Output(record, maxName).value, Output(record, minName).value, Output(record, flatName).value};
    }

    Triple Local(const FrameRecord& record, kSize region)
    {
        return Values(record, Numbered("Local Max ", region), Numbered("Local Min ", region),
                      Numbered("Local Flatness ", region));
    }

    Triple Global(const FrameRecord& record)
    {
        return Values(record, "Global Max", "Global Min", "Global Flatness");
    }

    void PlaceRegions(const std::vector<std::string>& boxes)
    {
        Set("FlexibleRegionCount", std::to_string(boxes.size()));
        for (kSize i = 0; i < boxes.size(); ++i)
            Set(Numbered("FlexibleRegion", i + 1), boxes[i]);
    }

    // The points drawn on a measurement's graphic with "ShowPoints" (the point set of size 1).
    static std::vector<kPoint3d32f> DrawnPoints(const FrameRecord& record, const std::string& name)
    {
        const OutputRecord& output = Output(record, name);
        if (output.rendering)
            for (const TbxKit::PointSetModel& set : output.rendering->pointSets)
                if (set.size == 1.0f && set.colour == 0xffff0000u)
                    return set.points;
        return {};
    }
};

void ExpectTriple(const Triple& actual, const Triple& expected, k64f tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.maximum, expected.maximum, tolerance) << what;
    EXPECT_NEAR(actual.minimum, expected.minimum, tolerance) << what;
    EXPECT_NEAR(actual.flatness, expected.flatness, tolerance) << what;
}

bool IsInvalid(const Triple& t)
{
    return t.maximum == invalid && t.minimum == invalid && t.flatness == invalid;
}

// Heights of a surface from a function of column and row.
std::vector<k16s> Heights(kSize columns, kSize rows, const std::function<k16s(kSize, kSize)>& height)
{
    std::vector<k16s> heights(columns * rows);
    for (kSize r = 0; r < rows; ++r)
        for (kSize c = 0; c < columns; ++c)
            heights[r * columns + c] = height(c, r);
    return heights;
}
} // namespace

TEST_F(FlatnessFrame, CheckerboardRegionSpansHalfItsStepAboveAndBelowThePlane)
{
    // 0 and 1 raw (0.125 mm) alternating over 4 x 4 pixels: the plane lies halfway.
    const Frame frame = TestSurface(6, 6, Heights(6, 6, [](kSize c, kSize r) { return (k16s)((c + r) % 2); }));
    Open(frame);
    Set("Unit", "1");
    PlaceRegions({Box(1, 1, 4, 4)});

    const FrameRecord record = Run(frame);
    ExpectTriple(Local(record, 1), {0.0625, -0.0625, 0.125}, 1e-9, "local");
    ExpectTriple(Global(record), {0.0625, -0.0625, 0.125}, 1e-9, "global");
    EXPECT_EQ(Output(record, "Local Max 1").decision, TBX_DECISION_VALID);
}

TEST_F(FlatnessFrame, TiltedPerfectPlaneIsFlat)
{
    const Frame frame =
        TestSurface(12, 9, Heights(12, 9, [](kSize c, kSize r) { return (k16s)(3 * c + 5 * r); }), 0.001);
    Open(frame);
    Set("Unit", "1");
    PlaceRegions({Box(0, 0, 12, 9), Box(2, 3, 5, 4)});

    const FrameRecord record = Run(frame);
    for (kSize region : {1, 2})
        ExpectTriple(Local(record, region), {0, 0, 0}, 1e-9, "region " + std::to_string(region));
    ExpectTriple(Global(record), {0, 0, 0}, 1e-9, "global");
}

TEST_F(FlatnessFrame, UnitScalesMillimetresToMicrometres)
{
    // Rows 0 and 4 of 5 x 5 pixels 0.02 mm high: 0.012 above the plane, the rest 0.008 below it.
    const Frame frame = TestSurface(5, 5, Heights(5, 5, [](kSize, kSize r) { return (k16s)(r % 4 == 0 ? 20 : 0); }),
                                    0.001);
    const struct
    {
        const char* unit;
        Triple expected;
    } cases[] = {{"0", {12, -8, 20}}, {"1", {0.012, -0.008, 0.02}}};

    Open(frame);
    PlaceRegions({Box(0, 0, 5, 5)});
    for (const auto& c : cases)
    {
        Set("Unit", c.unit);
        const FrameRecord record = Run(frame);
        ExpectTriple(Global(record), c.expected, 1e-9, std::string("global, unit ") + c.unit);
        ExpectTriple(Local(record, 1), c.expected, 1e-9, std::string("local, unit ") + c.unit);
    }
}

namespace
{
// A tilted surface with bumps and dents; heights c + 24 r (+-1000, +2000 at a few pixels) are all different.
constexpr kSize pcaSide = 24;

k16s BumpyHeight(kSize c, kSize r)
{
    k16s h = (k16s)(c + 24 * r);
    if ((c * 7 + r * 3) % 11 == 0)
        h += 1000;
    if ((c + r * 5) % 13 == 0)
        h -= 1000;
    if (c % 12 == 4 && r % 12 == 6)
        h += 2000;
    return h;
}

// The regions: 8 x 8 pixels, two by two.
constexpr kSize pcaRegions = 4, regionSide = 8;
kSize RegionColumn(kSize k)
{
    return 1 + 12 * (k % 2);
}
kSize RegionRow(kSize k)
{
    return 1 + 12 * (k / 2);
}

using Points = std::vector<kPoint3d64f>;

// The points the tool collects from region k: its pixels row by row.
Points RegionPoints(kSize k)
{
    Points points;
    for (kSize r = RegionRow(k); r < RegionRow(k) + regionSide; ++r)
        for (kSize c = RegionColumn(k); c < RegionColumn(k) + regionSide; ++c)
            points.push_back({c * Pitch, r * Pitch, BumpyHeight(c, r) * 0.001});
    return points;
}

struct PcaFit
{
    kPoint3d64f normal;
    Triple values;
};

// The total-least-squares plane of the points by cv::PCA (the eigenvector of the smallest eigenvalue, turned
// upwards) and the largest and smallest signed distance from it.
PcaFit FitByPca(const Points& points)
{
    cv::Mat data((int)points.size(), 3, CV_64F);
    for (int i = 0; i < data.rows; ++i)
    {
        data.at<double>(i, 0) = points[i].x;
        data.at<double>(i, 1) = points[i].y;
        data.at<double>(i, 2) = points[i].z;
    }
    const cv::PCA pca(data, cv::noArray(), cv::PCA::DATA_AS_ROW);
    cv::Mat normal = pca.eigenvectors.row(2).clone();
    if (normal.at<double>(0, 2) < 0)
        normal = -normal;

    k64f high = -DBL_MAX, low = DBL_MAX;
    for (int i = 0; i < data.rows; ++i)
    {
        const k64f d = (data.row(i) - pca.mean).dot(normal);
        high = std::max(high, d);
        low = std::min(low, d);
    }
    return {{normal.at<double>(0, 0), normal.at<double>(0, 1), normal.at<double>(0, 2)}, {high, low, high - low}};
}

kPoint3d64f Centroid(const Points& points)
{
    kPoint3d64f sum = {0, 0, 0};
    for (const kPoint3d64f& p : points)
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    return {sum.x / points.size(), sum.y / points.size(), sum.z / points.size()};
}

// The point a region gives the global fit in "Single Customized Point".
kPoint3d64f Customized(Points points, k32s pointType)
{
    auto lower = [](const kPoint3d64f& a, const kPoint3d64f& b) { return a.z < b.z; };
    if (pointType == 0)
        return *std::max_element(points.begin(), points.end(), lower);
    if (pointType == 1)
        return *std::min_element(points.begin(), points.end(), lower);
    if (pointType == 2)
    {
        std::sort(points.begin(), points.end(), lower);
        return points[points.size() / 2];
    }
    return Centroid(points);
}
} // namespace

TEST_F(FlatnessFrame, PlanesAgreeWithPcaOfTheSamePointsInEveryGlobalMode)
{
    const Frame frame = TestSurface(pcaSide, pcaSide, Heights(pcaSide, pcaSide, BumpyHeight), 0.001);
    const struct
    {
        const char* name;
        k32s flatnessMode;
        k32s pointType;
    } cases[] = {{"All Points", 0, 3},   {"Single Average Point", 1, 3}, {"Max Point", 2, 0},
                 {"Min Point", 2, 1},    {"Median Point", 2, 2},         {"Average Point", 2, 3}};

    Open(frame);
    Set("Unit", "1");
    std::vector<std::string> boxes;
    for (kSize k = 0; k < pcaRegions; ++k)
        boxes.push_back(Box((k64f)RegionColumn(k), (k64f)RegionRow(k), regionSide, regionSide));
    PlaceRegions(boxes);

    for (const auto& c : cases)
    {
        Set("FlatnessMode", std::to_string(c.flatnessMode));
        Points global;
        for (kSize k = 0; k < pcaRegions; ++k)
        {
            Set(Numbered("PointType", k + 1), std::to_string(c.pointType));
            const Points points = RegionPoints(k);
            if (c.flatnessMode == 0)
                global.insert(global.end(), points.begin(), points.end());
            else
                global.push_back(Customized(points, c.flatnessMode == 1 ? 3 : c.pointType));
        }

        const FrameRecord record = Run(frame);
        for (kSize k = 0; k < pcaRegions; ++k)
        {
            const PcaFit local = FitByPca(RegionPoints(k));
            ExpectTriple(Local(record, k + 1), local.values, 1e-9, std::string(c.name) + ", region " + std::to_string(k));
            const kPoint3d64f n = Output(record, Numbered("Local Plane ", k + 1)).feature.normal;
            EXPECT_NEAR(n.x, local.normal.x, 1e-9) << c.name;
            EXPECT_NEAR(n.z, local.normal.z, 1e-9) << c.name;
        }
        const PcaFit expected = FitByPca(global);
        ExpectTriple(Global(record), expected.values, 1e-9, std::string(c.name) + ", global");
        const kPoint3d64f n = Output(record, "Global Plane").feature.normal;
        EXPECT_NEAR(n.x, expected.normal.x, 1e-9) << c.name;
        EXPECT_NEAR(n.y, expected.normal.y, 1e-9) << c.name;
        EXPECT_NEAR(n.z, expected.normal.z, 1e-9) << c.name;
    }
}

TEST_F(FlatnessFrame, FewerThanFourPointsGiveNoValues)
{
    // Pixels of a 2 x 2 block (a slight saddle), the fourth one present or not.
    const struct
    {
        const char* name;
        bool fourth;
        bool valid;
    } cases[] = {{"3 points", false, false}, {"4 points", true, true}};

    for (const auto& c : cases)
    {
        std::vector<k16s> heights(16, TBX_INVALID_RANGE);
        heights[0] = 0, heights[1] = 8, heights[4] = 16;
        if (c.fourth)
            heights[5] = 8 + 4;
        const Frame frame = TestSurface(4, 4, heights);
        Open(frame);
        PlaceRegions({Box(0, 0, 4, 4)});

        const FrameRecord record = Run(frame);
        EXPECT_EQ(!IsInvalid(Local(record, 1)), c.valid) << c.name;
        EXPECT_EQ(!IsInvalid(Global(record)), c.valid) << c.name;
        EXPECT_EQ(Output(record, "Local Max 1").decision, c.valid ? TBX_DECISION_VALID : TBX_DECISION_INVALID_VALUE);
    }
}

TEST_F(FlatnessFrame, SingleAveragePointNeedsFourRegionsForTheGlobalFit)
{
    const Frame frame =
        TestSurface(20, 20, Heights(20, 20, [](kSize c, kSize r) { return (k16s)(c * c + 2 * r); }), 0.001);
    const std::vector<std::string> boxes = {Box(0, 0, 5, 5), Box(12, 0, 5, 5), Box(0, 12, 5, 5), Box(12, 12, 5, 5)};

    for (kSize regions : {3, 4})
    {
        Open(frame);
        Set("FlatnessMode", "1");
        PlaceRegions({boxes.begin(), boxes.begin() + (long)regions});
        const FrameRecord record = Run(frame);
        EXPECT_EQ(IsInvalid(Global(record)), regions == 3) << regions;
        EXPECT_FALSE(IsInvalid(Local(record, 3))) << regions;
    }
}

TEST_F(FlatnessFrame, PercentileWindowsNeedFourPositions)
{
    // Points of a 3 x 2 block; the sixth pixel present or not.
    const struct
    {
        kSize points;
        const char* low;
        const char* high;
        bool valid;
    } cases[] = {
        {4, "5", "95", false}, // positions 0 to 2
        {4, "0", "100", true}, // 0 to 3
        {5, "5", "95", true},  // 0 to 3
        {5, "60", "40", false}, // low above high
    };

    for (const auto& c : cases)
    {
        std::vector<k16s> heights = {0, 3, 1, 5, 2, 7};
        for (kSize i = c.points; i < heights.size(); ++i)
            heights[i] = TBX_INVALID_RANGE;
        const Frame frame = TestSurface(3, 2, heights);
        Open(frame);
        PlaceRegions({Box(0, 0, 3, 2)});
        Set("ShowPoints", "1");
        Set("DataFiltering1", "1");
        Set("LowerBound1", c.low);
        Set("UpperBound1", c.high);

        const FrameRecord record = Run(frame);
        const std::string what = std::to_string(c.points) + " points, " + c.low + " to " + c.high;
        EXPECT_EQ(!IsInvalid(Local(record, 1)), c.valid) << what;
        // The window keeps every point here; an invalid one empties the list, so nothing reaches the global fit.
        EXPECT_EQ(DrawnPoints(record, "Local Max 1").size(), c.valid ? c.points : 0u) << what;
        EXPECT_EQ(!IsInvalid(Global(record)), c.valid) << what;
    }
}

TEST_F(FlatnessFrame, CustomizedPointIsTheFirstExtremeOrTheMedianByHeight)
{
    // Region 1 holds 2 x 3 pixels (columns 0 to 2, rows 0 and 1); regions 2 to 4 give the global fit three more
    // points far apart.
    const struct
    {
        const char* name;
        k32s pointType;
        std::vector<k16s> heights; // region 1, row by row
        kSize chosen;              // pixel of region 1 that goes to the global fit
    } cases[] = {
        {"Max Point, two highest", 0, {5, 9, 9, 1, 2, 3}, 1},
        {"Min Point, two lowest", 1, {5, 1, 9, 1, 2, 3}, 1},
        {"Median Point of 6", 2, {50, 10, 40, 20, 60, 30}, 2}, // the fourth lowest
    };

    for (const auto& c : cases)
    {
        std::vector<k16s> heights(20 * 20, 4);
        for (kSize i = 0; i < 6; ++i)
            heights[(i / 3) * 20 + i % 3] = c.heights[i];
        for (kSize r = 15; r < 20; ++r)
            heights[r * 20 + 19] = (k16s)(10 + r); // region 4 tilted, so the four points span a plane
        const Frame frame = TestSurface(20, 20, heights);
        Open(frame);
        Set("FlatnessMode", "2");
        Set("ShowPoints", "1");
        PlaceRegions({Box(0, 0, 3, 2), Box(15, 0, 5, 5), Box(0, 15, 5, 5), Box(15, 15, 5, 5)});
        for (kSize k = 1; k <= 4; ++k)
            Set(Numbered("PointType", k), std::to_string(c.pointType));

        const FrameRecord record = Run(frame);
        const std::vector<kPoint3d32f> global = DrawnPoints(record, "Global Max");
        ASSERT_EQ(global.size(), 4u) << c.name;
        EXPECT_EQ(global[0].x, (k32f)((c.chosen % 3) * Pitch)) << c.name;
        EXPECT_EQ(global[0].y, (k32f)((c.chosen / 3) * Pitch)) << c.name;
        EXPECT_EQ(global[0].z, (k32f)(c.heights[c.chosen] * 0.125)) << c.name;
    }
}

TEST_F(FlatnessFrame, RegionBoxSamplesPixelsInsideItsHeightWindow)
{
    // A Z window of 0 to 1 mm over the first two rows keeps raw heights 0 to 8 (both limits), drops -1 and 9.
    const Frame frame = TestSurface(4, 4, {-1, 0, 8, 9, 0, 4, 8, 9, 2, 2, 2, 2, 3, 3, 3, 3});
    const struct
    {
        const char* name;
        std::string box;
        std::vector<std::array<k32f, 2>> pixels; // column, row of the points kept
    } cases[] = {
        {"limits kept", Box(0, 0, 4, 2, 0, 1), {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        // A box a tenth of a pixel wide still samples the column it starts in.
        {"narrower than a pixel", Box(1, 0, 1.1, 4), {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
    };

    for (const auto& c : cases)
    {
        Open(frame);
        Set("ShowPoints", "1");
        PlaceRegions({c.box});
        const std::vector<kPoint3d32f> drawn = DrawnPoints(Run(frame), "Local Max 1");
        ASSERT_EQ(drawn.size(), c.pixels.size()) << c.name;
        for (kSize i = 0; i < drawn.size(); ++i)
        {
            EXPECT_EQ(drawn[i].x, c.pixels[i][0] * (k32f)Pitch) << c.name << " " << i;
            EXPECT_EQ(drawn[i].y, c.pixels[i][1] * (k32f)Pitch) << c.name << " " << i;
        }
    }
}

namespace
{
// A surface of 10 x 8 mm (40 x 32 pixels): a tilted plane with bumps and a few pixels without data.
Frame SmallSurface()
{
    return TestSurface(40, 32, Heights(40, 32, [](kSize c, kSize r) {
                           if ((c * 5 + r * 7) % 23 == 0)
                               return TBX_INVALID_RANGE;
                           return (k16s)(30 * c - 20 * r + ((c * 7 + r * 3) % 11 == 0 ? 400 : 0));
                       }),
                       0.001);
}

// v + 0.5 truncated towards zero.
k64f RoundToPixel(k64f v)
{
    return std::trunc(v + 0.5);
}

// The points a region (x, y, width, length, Z window, turned by zAngle degrees about its box centre) collects,
// worked out here with the turn written as cosine and sine: every pixel step of the unturned box, carried into
// place, takes the height of the nearest pixel.
Points TurnedSamples(const SurfaceData& s, k64f x, k64f y, k64f width, k64f length, k64f zLow, k64f zHigh,
                     k64f zAngle)
{
    const k64f a = zAngle * M_PI / 180, cx = x + width / 2, cy = y + length / 2;
    Points points;
    for (k64f r = RoundToPixel(y / s.scale.y); r < RoundToPixel((y + length) / s.scale.y) + 1; ++r)
        for (k64f c = RoundToPixel(x / s.scale.x); c < RoundToPixel((x + width) / s.scale.x) + 1; ++c)
        {
            const k64f dx = c * s.scale.x - cx, dy = r * s.scale.y - cy;
            const k64f tx = cx + dx * std::cos(a) - dy * std::sin(a), ty = cy + dx * std::sin(a) + dy * std::cos(a);
            const k64f tc = RoundToPixel(tx / s.scale.x), tr = RoundToPixel(ty / s.scale.y);
            if (tc < 0 || tc >= (k64f)s.columns || tr < 0 || tr >= (k64f)s.rows)
                continue;
            const k16s h = s.heights[(kSize)tr * s.columns + (kSize)tc];
            const k64f z = h * s.scale.z;
            if (h != TBX_INVALID_RANGE && zLow <= z && z <= zHigh)
                points.push_back({tx, ty, z});
        }
    return points;
}

std::string RegionText(k64f x, k64f y, k64f width, k64f length, k64f zAngle)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%.17g,%.17g,-10,%.17g,%.17g,20,%.17g", x, y, width, length, zAngle);
    return text;
}
} // namespace

TEST_F(FlatnessFrame, TurnedRegionsAgreeWithPcaOfTheirTurnedSamples)
{
    const Frame frame = SmallSurface();
    const SurfaceData& surface = frame.sources.at(0).surface;
    // Boxes of 3.1 x 2.2 mm inside the surface; the quarter turn's centre lies on a pixel, so it samples pixels.
    const struct
    {
        k64f x, y, zAngle;
    } regions[] = {{1.1, 1.3, 30}, {5.6, 1.2, -45}, {3.2, 4.4, 90}};

    Open(frame);
    Set("Unit", "1");
    Set("ShowPoints", "1");
    std::vector<std::string> boxes;
    for (const auto& region : regions)
        boxes.push_back(RegionText(region.x, region.y, 3.1, 2.2, region.zAngle));
    PlaceRegions(boxes);

    const FrameRecord record = Run(frame);
    Points global;
    for (kSize k = 0; k < std::size(regions); ++k)
    {
        const std::string what = "turned by " + std::to_string(regions[k].zAngle);
        const Points samples = TurnedSamples(surface, regions[k].x, regions[k].y, 3.1, 2.2, -10, 10, regions[k].zAngle);
        global.insert(global.end(), samples.begin(), samples.end());

        const std::vector<kPoint3d32f> drawn = DrawnPoints(record, Numbered("Local Max ", k + 1));
        ASSERT_EQ(drawn.size(), samples.size()) << what;
        for (kSize i = 0; i < drawn.size(); ++i)
        {
            EXPECT_NEAR(drawn[i].x, samples[i].x, 1e-5) << what << ", point " << i;
            EXPECT_NEAR(drawn[i].y, samples[i].y, 1e-5) << what << ", point " << i;
            EXPECT_EQ(drawn[i].z, (k32f)samples[i].z) << what << ", point " << i;
        }
        const PcaFit local = FitByPca(samples);
        ExpectTriple(Local(record, k + 1), local.values, 1e-9, what);
        const kPoint3d64f n = Output(record, Numbered("Local Plane ", k + 1)).feature.normal;
        EXPECT_NEAR(n.x, local.normal.x, 1e-9) << what;
        EXPECT_NEAR(n.y, local.normal.y, 1e-9) << what;
    }
    ExpectTriple(Global(record), FitByPca(global).values, 1e-9, "global");
}

TEST_F(FlatnessFrame, RegionsFarLargerThanTheSurfaceMeasureWhatLandsOnIt)
{
    // Both regions turn about the surface's corner (0, 0) and sample the same pixel lattice, so the samples that
    // land on the surface are the same, in the same order. The values of the smaller one are those the tool gave
    // before the work was bounded by the surface (it walked every pixel step of the box).
    const struct
    {
        k64f zAngle;
        Triple local, global;
        kPoint3d64f normal;
        kSize points;
    } cases[] = {
        {0,
         {0.39240759250984697, -0.051135119417710984, 0.44354271192755795},
         {0.39240759250984697, -0.051135119417710984, 0.44354271192755795},
         {-0.11888194015873217, 0.078215988785516874, 0.98982288486496417},
         1293},
        {30,
         {0.40440752684648806, -0.077762457532535884, 0.48216998437902392},
         {0.40440752684648806, -0.077762457532535884, 0.48216998437902392},
         {-0.11805963282954278, 0.078946693650675845, 0.9898632949340932},
         1296},
    };
    const Frame frame = SmallSurface();

    Open(frame);
    Set("Unit", "1");
    Set("ShowPoints", "1");
    for (const auto& c : cases)
    {
        for (const k64f half : {600.0, 1e5})
        {
            const std::string what = "half side " + std::to_string(half) + ", turned by " + std::to_string(c.zAngle);
            PlaceRegions({RegionText(-half, -half, 2 * half, 2 * half, c.zAngle)});
            const auto start = std::chrono::steady_clock::now();
            const FrameRecord record = Run(frame);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

            const Triple local = Local(record, 1), global = Global(record);
            const kPoint3d64f normal = Output(record, "Local Plane 1").feature.normal;
            EXPECT_EQ(local.maximum, c.local.maximum) << what;
            EXPECT_EQ(local.minimum, c.local.minimum) << what;
            EXPECT_EQ(local.flatness, c.local.flatness) << what;
            EXPECT_EQ(global.maximum, c.global.maximum) << what;
            EXPECT_EQ(global.minimum, c.global.minimum) << what;
            EXPECT_EQ(global.flatness, c.global.flatness) << what;
            EXPECT_EQ(normal.x, c.normal.x) << what;
            EXPECT_EQ(normal.y, c.normal.y) << what;
            EXPECT_EQ(normal.z, c.normal.z) << what;
            EXPECT_EQ(DrawnPoints(record, "Local Max 1").size(), c.points) << what;
            EXPECT_LT(took.count(), 1.0) << what;
        }
    }
}
