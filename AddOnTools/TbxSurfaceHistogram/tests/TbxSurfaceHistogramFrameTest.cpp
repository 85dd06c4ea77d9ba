// The histogram plug-in measuring frames in the host: the measurements, their drawings, the histogram profile
// and the filtered surface, checked against histograms computed here from the frames' own heights.
#include "HistogramSession.h"

#include <BasisTest/kTestAlloc.h>

#include <algorithm>
#include <cfloat>
#include <functional>
#include <numeric>
#include <random>

using namespace HistogramTest;

namespace
{
// The histogram of a set of raw heights, computed bin by bin from its definition: numBins bins of equal width
// from the lowest height to one past the highest.
struct Histogram
{
    k16s minRaw = 0;
    k16s maxRaw = 0;
    k64f binWidth = 0;
    std::vector<k32u> counts;
    kSize peakBin = 0;
    k32u peakCount = 0;

    kSize BinOf(k16s h) const
    {
        return (kSize)((k64f)(h - minRaw) / binWidth);
    }
};

Histogram HistogramOf(const std::vector<k16s>& heights, kSize numBins)
{
    Histogram histogram;

    histogram.minRaw = *std::min_element(heights.begin(), heights.end());
    histogram.maxRaw = *std::max_element(heights.begin(), heights.end());
    histogram.binWidth = (histogram.maxRaw - histogram.minRaw + 1.0) / (k64f)numBins;
    histogram.counts.assign(numBins, 0);
    for (k16s h : heights)
        histogram.counts[histogram.BinOf(h)]++;
    for (kSize b = 0; b < numBins; ++b)
    {
        if (histogram.counts[b] > histogram.peakCount)
        {
            histogram.peakCount = histogram.counts[b];
            histogram.peakBin = b;
        }
    }
    return histogram;
}

// The bins kept by the filtered surface: the levels high (the peak share, at least 5) and low (half of it, at
// least 5); from the first bin reaching high down to the last bin at or above low, and from the last bin reaching
// high up likewise. Without a bin reaching high every bin is kept. Returns the bins just outside.
std::pair<k64s, k64s> BandOf(const Histogram& histogram, k64f peakPercentile)
{
    const k64s n = (k64s)histogram.counts.size();
    const k32u high = std::max<k32u>((k32u)(histogram.peakCount * peakPercentile / 100.0), 5);
    const k32u low = std::max<k32u>(high / 2, 5);
    auto reaches = [&](k64s b, k32u level) { return histogram.counts[(size_t)b] >= level; };
    k64s first = 0, last = n - 1;

    while (first < n && !reaches(first, high))
        ++first;
    while (last >= 0 && !reaches(last, high))
        --last;
    if (first == n)
        return {-1, n};
    while (first >= 0 && reaches(first, low))
        --first;
    while (last < n && reaches(last, low))
        ++last;
    return {first, last};
}

// The valid heights of columns c0 .. c0 + columns - 1 and rows r0 .. r0 + rows - 1.
std::vector<k16s> HeightsIn(const SurfaceData& surface, kSize c0, kSize r0, kSize columns, kSize rows)
{
    std::vector<k16s> heights;

    for (kSize r = r0; r < r0 + rows; ++r)
        for (kSize c = c0; c < c0 + columns; ++c)
            if (surface.heights[r * surface.columns + c] != TBX_INVALID_RANGE)
                heights.push_back(surface.heights[r * surface.columns + c]);
    return heights;
}

std::vector<k16s> Repeated(std::initializer_list<std::pair<k16s, kSize>> runs)
{
    std::vector<k16s> heights;

    for (const auto& [height, count] : runs)
        heights.insert(heights.end(), count, height);
    return heights;
}

// The same heights in another order, so that no result depends on where a height lies.
std::vector<k16s> Shuffled(std::vector<k16s> heights)
{
    std::shuffle(heights.begin(), heights.end(), std::mt19937(7));
    return heights;
}

constexpr k32u blue = 0xFF0000FF;
constexpr k32u lightGreen = 0xFF90EE90;
constexpr k32u red = 0xFFFF0000;
constexpr k32u yellow = 0xFFFFFF00;

// The x of each vertical line of a colour in a rendering.
std::vector<k64f> VerticalLines(const GraphicRecord& graphic, k32u colour)
{
    std::vector<k64f> xs;

    for (const TbxKit::LineSetModel& lines : graphic.lineSets)
    {
        if (lines.colour == colour && lines.points.size() == 2 && lines.points[0].x == lines.points[1].x)
            xs.push_back(lines.points[0].x);
    }
    return xs;
}

const TbxKit::LineSetModel* LinesOf(const GraphicRecord& graphic, k32u colour)
{
    for (const TbxKit::LineSetModel& lines : graphic.lineSets)
        if (lines.colour == colour)
            return &lines;
    return nullptr;
}

bool NothingWritten(const FrameRecord& record)
{
    return std::none_of(record.outputs.begin(), record.outputs.end(),
                        [](const OutputRecord& o) { return o.written || o.rendering; });
}

class HistogramFrame : public HistogramSession
{
};
} // namespace

TEST_F(HistogramFrame, FourHeightsInFourBins)
{
    const Frame frame = RowFrame({100, 100, 101, 103});
    Open(frame);
    Set("NumBins", "4");

    const FrameRecord record = Run(frame);
    const struct
    {
        const char* name;
        k64f value;
    } measurements[] = {{"PeakZ", Z(100)}, {"MinZ", Z(100)}, {"MaxZ", Z(103)}};
    for (const auto& m : measurements)
    {
        const OutputRecord& output = Output(record, m.name);
        EXPECT_TRUE(output.written) << m.name;
        EXPECT_DOUBLE_EQ(output.value, m.value) << m.name;
        EXPECT_EQ(output.decision, TBX_DECISION_VALID) << m.name;
    }

    // The counts as profile values: x at each bin's lower edge, z from MinZ up to MaxZ at the peak count.
    const DataRecord& profile = Output(record, "Profile").data;
    EXPECT_EQ(profile.heights, (std::vector<k16s>{2, 1, 0, 1}));
    EXPECT_DOUBLE_EQ(profile.offset.x, Z(100));
    EXPECT_DOUBLE_EQ(profile.offset.z, Z(100));
    EXPECT_DOUBLE_EQ(profile.scale.x, zScale);
    EXPECT_DOUBLE_EQ(profile.scale.z, (Z(103) - Z(100)) / 2);
    EXPECT_DOUBLE_EQ(profile.region.x, Z(100));
    EXPECT_DOUBLE_EQ(profile.region.z, Z(100));
    EXPECT_DOUBLE_EQ(profile.region.width, Z(103) - Z(100));
    EXPECT_DOUBLE_EQ(profile.region.height, Z(103) - Z(100));

    // A peak of two points reaches no level of 5: the band is every bin and the filtered surface keeps all.
    const DataRecord& filtered = Output(record, "FilteredSurface").data;
    EXPECT_EQ(filtered.heights, (std::vector<k16s>{100, 100, 101, 103}));
    EXPECT_EQ(filtered.width, 4u);
    EXPECT_EQ(filtered.length, 1u);
    EXPECT_DOUBLE_EQ(filtered.offset.z, zOffset);
    EXPECT_DOUBLE_EQ(filtered.scale.z, zScale);
    const TbxRegion3d64f input = RegionOf(frame.sources.at(0));
    EXPECT_EQ(filtered.region.x, input.x); // a surface output's region is left as it came
    EXPECT_EQ(filtered.region.width, input.width);
}

TEST_F(HistogramFrame, DrawsTheHistogramAcrossTheRegionsBox)
{
    // Four pixels of one row: the box runs from (0, 0) over W = 4 and H = 1; counts 2, 1, 0, 1.
    const Frame frame = RowFrame({100, 100, 101, 103});
    Open(frame);
    Set("NumBins", "4");
    const FrameRecord record = Run(frame);
    const k32f z = (k32f)Z(100);

    for (const char* name : {"PeakZ", "MinZ", "MaxZ"})
    {
        ASSERT_TRUE(Output(record, name).rendering) << name;
        const GraphicRecord& graphic = *Output(record, name).rendering;
        ASSERT_EQ(graphic.lineSets.size(), 5u) << name;
        for (const TbxKit::LineSetModel& lines : graphic.lineSets)
        {
            EXPECT_EQ(lines.width, 2.0f);
            for (const kPoint3d32f& p : lines.points)
                EXPECT_EQ(p.z, z);
        }

        const TbxKit::LineSetModel& frameLines = graphic.lineSets[0];
        EXPECT_EQ(frameLines.colour, blue);
        const k32f corners[5][2] = {{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}};
        ASSERT_EQ(frameLines.points.size(), 5u);
        for (kSize k = 0; k < 5; ++k)
        {
            EXPECT_EQ(frameLines.points[k].x, corners[k][0]);
            EXPECT_EQ(frameLines.points[k].y, corners[k][1]);
        }

        // Counts along y from the box's far edge (count 0) to its near edge (the peak count).
        const TbxKit::LineSetModel& curve = graphic.lineSets[1];
        EXPECT_EQ(curve.colour, lightGreen);
        const k32f curveY[4] = {0, 0.5f, 1, 0.5f};
        ASSERT_EQ(curve.points.size(), 4u);
        for (kSize k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(curve.points[k].x, 4.0f / 3 * k);
            EXPECT_FLOAT_EQ(curve.points[k].y, curveY[k]);
        }

        // The band's limits: the bin before the first and the bin after the last, one bin outside the box.
        EXPECT_EQ(graphic.lineSets[3].colour, yellow);
        EXPECT_EQ(graphic.lineSets[4].colour, yellow);
        ASSERT_EQ(VerticalLines(graphic, yellow).size(), 2u);
        EXPECT_FLOAT_EQ(VerticalLines(graphic, yellow)[0], -4.0f / 3);
        EXPECT_FLOAT_EQ(VerticalLines(graphic, yellow)[1], 16.0f / 3);
    }

    // The marker: at the peak bin, at the box's start, at its end.
    const std::pair<const char*, k32f> markers[] = {{"PeakZ", 0}, {"MinZ", 0}, {"MaxZ", 4}};
    for (const auto& [name, x] : markers)
    {
        const GraphicRecord& graphic = *Output(record, name).rendering;
        EXPECT_EQ(graphic.lineSets[2].colour, red) << name;
        EXPECT_EQ(VerticalLines(graphic, red), std::vector<k64f>{x}) << name;
        EXPECT_EQ(graphic.lineSets[2].points[0].y, 0.0f);
        EXPECT_EQ(graphic.lineSets[2].points[1].y, 1.0f);
    }
}

TEST_F(HistogramFrame, BandRunsFromTheFirstToTheLastBinReachingTheHighLevel)
{
    // Heights 10 to 15, one per bin. The filtered surface keeps exactly the heights of the band's bins. The
    // first and last bins always hold the lowest and highest height, so they are never empty here; the first
    // case is otherwise the classic one of counts 0, 3, 7, 6, 2, 0 with the same levels and band.
    const struct
    {
        std::vector<k32u> counts;
        const char* percentile;
        std::vector<k16s> kept;
        std::pair<k64s, k64s> outside;
    } cases[] = {
        // high 7, low 5: bin 2 alone reaches high and bin 3 stays above low.
        {{1, 3, 7, 6, 2, 1}, "100", {12, 13}, {1, 4}},
        // high 20, low 10: only the peak bin.
        {{2, 8, 20, 9, 6, 1}, "100", {12}, {1, 3}},
        // high 8, low 5: bins 1 and 3 reach high, bin 4 is above low.
        {{2, 8, 20, 9, 6, 1}, "40", {11, 12, 13, 14}, {0, 5}},
    };

    for (const auto& c : cases)
    {
        std::vector<k16s> heights;
        for (kSize b = 0; b < c.counts.size(); ++b)
            heights.insert(heights.end(), c.counts[b], (k16s)(10 + b));
        const kSize count = heights.size();
        const Frame frame = RowFrame(Shuffled(heights));
        Open(frame);
        Set("NumBins", "6");
        Set("PeakPercentile", c.percentile);

        const FrameRecord record = Run(frame);
        const std::vector<k16s>& filtered = Output(record, "FilteredSurface").data.heights;
        const std::vector<k16s>& original = frame.sources.at(0).surface.heights;
        ASSERT_EQ(filtered.size(), count);
        for (kSize i = 0; i < count; ++i)
        {
            bool inBand = std::count(c.kept.begin(), c.kept.end(), original[i]) > 0;
            EXPECT_EQ(filtered[i], inBand ? original[i] : TBX_INVALID_RANGE) << c.percentile << " at " << i;
        }

        // The drawing marks the bins just outside the band; bin b lies at x = W / 5 x b.
        const k64f binStep = (k64f)count / 5;
        const std::vector<k64f> limits = VerticalLines(*Output(record, "PeakZ").rendering, yellow);
        ASSERT_EQ(limits.size(), 2u);
        EXPECT_FLOAT_EQ(limits[0], (k32f)(binStep * c.outside.first));
        EXPECT_FLOAT_EQ(limits[1], (k32f)(binStep * c.outside.second));
    }
}

TEST_F(HistogramFrame, FewPointsKeepEveryHeightUpToTheTopOfTheRange)
{
    // The band is every bin: it ends one past the highest height, which here is the highest a height can be.
    const std::vector<k16s> heights = {32767, 32760, 32767, 32765};
    const Frame frame = RowFrame(heights);
    Open(frame);

    const FrameRecord record = Run(frame);
    EXPECT_DOUBLE_EQ(Output(record, "MaxZ").value, Z(32767));
    EXPECT_EQ(Output(record, "FilteredSurface").data.heights, heights);
}

TEST_F(HistogramFrame, ProfileScalesPeaksAboveTheLargestProfileValue)
{
    // Two bins: heights 0 and 1.
    const struct
    {
        kSize peak;
        kSize other;
        std::vector<k16s> profile;
        k64f top; // the profile value of the peak count
    } cases[] = {
        {40000, 20000, {32767, 16383}, 32767},
        {32768, 1, {32767, 0}, 32767},
        {32767, 10000, {32767, 10000}, 32767},
        {1000, 999, {1000, 999}, 1000},
    };

    for (const auto& c : cases)
    {
        const Frame frame = RowFrame(Shuffled(Repeated({{0, c.peak}, {1, c.other}})));
        Open(frame);
        Set("NumBins", "2");
        Enable("FilteredSurface", false);

        const FrameRecord record = Run(frame);
        const DataRecord& profile = Output(record, "Profile").data;
        EXPECT_EQ(profile.heights, c.profile) << c.peak;
        EXPECT_DOUBLE_EQ(profile.scale.z, (Z(1) - Z(0)) / c.top) << c.peak;
    }
}

TEST_F(HistogramFrame, CurveOfManyBinsReadsEveryStepthBin)
{
    // 20000 bins of one height each: every height once, heights divisible by 4 twice more, and the peak at
    // bin 15000. The curve has 10000 points; point k reads bin 2k.
    std::vector<k16s> heights;
    for (k16s h = 0; h < 20000; ++h)
        heights.insert(heights.end(), h % 4 == 0 ? 3 : 1, h);
    heights.insert(heights.end(), 4, 15000);
    const kSize columns = 577, rows = 52;
    ASSERT_EQ(heights.size(), columns * rows);
    const Frame frame = SurfaceFrame(columns, rows, Shuffled(heights));
    const Histogram expected = HistogramOf(heights, 20000);
    ASSERT_EQ(expected.peakBin, 15000u);

    Open(frame);
    Set("NumBins", "20000");
    Enable("FilteredSurface", false);
    const FrameRecord record = Run(frame);

    const GraphicRecord& graphic = *Output(record, "PeakZ").rendering;
    const TbxKit::LineSetModel* curve = LinesOf(graphic, lightGreen);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->points.size(), 10000u);
    const k64f W = (k64f)columns, H = (k64f)rows;
    for (kSize k = 0; k < 10000; ++k)
    {
        k64f y = H - H / expected.peakCount * expected.counts[2 * k];
        ASSERT_FLOAT_EQ(curve->points[k].x, (k32f)(W / 9999 * k)) << k;
        ASSERT_FLOAT_EQ(curve->points[k].y, (k32f)y) << k;
    }

    // The peak's marker stands where the curve shows bin 15000, inside the box.
    EXPECT_EQ(VerticalLines(graphic, red), std::vector<k64f>{(k32f)(W / 9999 * 7500)});
    EXPECT_EQ(Output(record, "Profile").data.heights.size(), 20000u);
}

TEST_F(HistogramFrame, FilteredStepSurfaceKeepsOnlyTheLevelOfThePeak)
{
    // A plane with a step of 1 mm, a little noise and some points without data. With the peak percentile at
    // 100 the band is the more populated level alone.
    const struct
    {
        k64f stepX;
        bool keepStep; // the step covers more of the surface than the plane
    } cases[] = {{1.0, false}, {-1.0, true}};

    for (const auto& c : cases)
    {
        SurfaceSpec spec;
        spec.steps.push_back({c.stepX, 1.0});
        spec.noise = 0.04;
        spec.invalidFraction = 0.05;
        Frame frame;
        frame.sources[0].surface = MakeSurface(spec);
        const SurfaceData& surface = frame.sources[0].surface;
        Open(frame);
        Set("NumBins", "8");
        Set("PeakPercentile", "100");

        const FrameRecord record = Run(frame);
        const std::vector<k16s>& filtered = Output(record, "FilteredSurface").data.heights;
        ASSERT_EQ(filtered.size(), surface.heights.size());
        kSize kept = 0;
        for (kSize r = 0; r < surface.rows; ++r)
        {
            for (kSize c0 = 0; c0 < surface.columns; ++c0)
            {
                const kSize i = r * surface.columns + c0;
                const bool onStep = (k64f)c0 * surface.scale.x + surface.offset.x >= c.stepX;
                const bool keep = surface.heights[i] != TBX_INVALID_RANGE && onStep == c.keepStep;
                ASSERT_EQ(filtered[i], keep ? surface.heights[i] : TBX_INVALID_RANGE) << c0 << "," << r;
                kept += keep;
            }
        }
        EXPECT_GT(kept, surface.heights.size() / 2);

        // Points without data never count as heights.
        const std::vector<k16s> valid = HeightsIn(surface, 0, 0, surface.columns, surface.rows);
        const k16s lowest = *std::min_element(valid.begin(), valid.end());
        EXPECT_DOUBLE_EQ(Output(record, "MinZ").value, lowest * surface.scale.z + surface.offset.z);
    }
}

TEST_F(HistogramFrame, SyntheticSurfaceAgreesWithAnIndependentHistogram)
{
    // A dome with a hole, noise, points without data and intensity; the region is a rectangle of 60 x 50 pixels
    // off the surface's corner.
    SurfaceSpec spec;
    spec.z0 = 0.3;
    spec.domes.push_back({0.5, -0.5, 4.0, 2.5});
    spec.holes.push_back({-1.0, 1.0, 0.6});
    spec.noise = 0.05;
    spec.invalidFraction = 0.02;
    spec.intensity = true;
    Frame frame;
    frame.sources[0].surface = MakeSurface(spec);
    const SurfaceData& surface = frame.sources[0].surface;
    const kSize c0 = 12, r0 = 30, columns = 60, rows = 50;
    const kSize numBins = 64;
    const k64f percentile = 30;

    Open(frame);
    Set("Region", RegionText(surface, c0, r0, columns, rows));
    Set("NumBins", std::to_string(numBins));
    Set("PeakPercentile", std::to_string(percentile));
    const FrameRecord record = Run(frame);

    const Histogram expected = HistogramOf(HeightsIn(surface, c0, r0, columns, rows), numBins);
    auto z = [&](k64f raw) { return raw * surface.scale.z + surface.offset.z; };
    const k64f peakRaw = std::round(expected.minRaw + expected.peakBin * expected.binWidth);
    EXPECT_DOUBLE_EQ(Output(record, "MinZ").value, z(expected.minRaw));
    EXPECT_DOUBLE_EQ(Output(record, "MaxZ").value, z(expected.maxRaw));
    EXPECT_DOUBLE_EQ(Output(record, "PeakZ").value, z(peakRaw));

    const DataRecord& profile = Output(record, "Profile").data;
    EXPECT_EQ(profile.heights, std::vector<k16s>(expected.counts.begin(), expected.counts.end()));
    EXPECT_DOUBLE_EQ(profile.scale.x, expected.binWidth * surface.scale.z);

    // The filtered surface covers the region's box: kept heights where they fall into the band's bins, and
    // the box's intensities whole.
    const auto [lower, upper] = BandOf(expected, percentile);
    const DataRecord& filtered = Output(record, "FilteredSurface").data;
    ASSERT_EQ(filtered.width, columns);
    ASSERT_EQ(filtered.length, rows);
    EXPECT_DOUBLE_EQ(filtered.offset.x, surface.offset.x + (k64f)c0 * surface.scale.x);
    EXPECT_DOUBLE_EQ(filtered.offset.y, surface.offset.y + (k64f)r0 * surface.scale.y);
    ASSERT_EQ(filtered.intensity.size(), columns * rows);
    kSize kept = 0;
    for (kSize r = 0; r < rows; ++r)
    {
        for (kSize c = 0; c < columns; ++c)
        {
            const kSize at = (r0 + r) * surface.columns + c0 + c;
            const k16s h = surface.heights[at];
            const k64s bin = h == TBX_INVALID_RANGE ? -1 : (k64s)expected.BinOf(h);
            const bool keep = h != TBX_INVALID_RANGE && bin > lower && bin < upper;
            ASSERT_EQ(filtered.heights[r * columns + c], keep ? h : TBX_INVALID_RANGE) << c << "," << r;
            ASSERT_EQ(filtered.intensity[r * columns + c], surface.intensity[at]) << c << "," << r;
            kept += keep;
        }
    }
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, columns * rows);
}

TEST_F(HistogramFrame, FramesWithNothingToMeasureWriteNothing)
{
    const Frame good = SurfaceFrame(4, 3, std::vector<k16s>(12, 200));
    const struct
    {
        const char* name;
        std::function<void(Frame&)> change;
        std::string region;
    } cases[] = {
        {"no input of the source", [](Frame& f) { f.sources = {{1, f.sources.at(0)}}; }, ""},
        {"anchor missing", [](Frame& f) { f.anchor[TBX_ANCHOR_X] = TBX_INVALID_VALUE; }, ""},
        {"region off the surface", [](Frame&) {}, "50,50,-400,3,3,800,0"},
        {"no height in the region", [](Frame& f) { f.sources.at(0).surface.heights.assign(12, TBX_INVALID_RANGE); }, ""},
        {"every height outside the Z window", [](Frame&) {}, "-0.5,-0.5,10,4,3,5,0"},
    };

    for (const auto& c : cases)
    {
        Frame frame = good;
        c.change(frame);
        Open(good);
        if (!c.region.empty())
            Set("Region", c.region);

        EXPECT_TRUE(NothingWritten(Run(frame))) << c.name;
    }
}

TEST_F(HistogramFrame, ProfileRegionFollowsTheLastMeasuredFrame)
{
    const Frame first = RowFrame({100, 100, 101, 103});
    Frame second = first;
    second.sources.at(0).surface.heights.assign(4, TBX_INVALID_RANGE);
    Open(first);
    FrameRecord record;

    // Before the tool has read any frame the host's region stays. The tool reads the source it was started
    // with (0); the frame has only source 1, which the configuration names from now on.
    Frame other;
    other.sources[1] = first.sources.at(0);
    ASSERT_EQ(session->Start(), kOK);
    ASSERT_EQ(session->SetSource(1), kOK);
    ASSERT_EQ(session->Process(other, record), kOK);
    EXPECT_TRUE(NothingWritten(record));
    const TbxRegion3d64f start = RegionOf(other.sources.at(1));
    EXPECT_EQ(Output(record, "Profile").data.region.x, start.x);
    EXPECT_EQ(Output(record, "Profile").data.region.width, start.width);
    ASSERT_EQ(session->SetSource(0), kOK);

    // A frame that fails after its input was read leaves the last histogram's extent.
    ASSERT_EQ(session->Process(first, record), kOK);
    ASSERT_EQ(session->Process(second, record), kOK);
    EXPECT_TRUE(NothingWritten(record));
    EXPECT_DOUBLE_EQ(Output(record, "Profile").data.region.x, Z(100));
    EXPECT_DOUBLE_EQ(Output(record, "Profile").data.region.width, Z(103) - Z(100));
}

TEST_F(HistogramFrame, NoBinsMeansOneBin)
{
    // One bin cannot hold a band: with the filtered surface on, the frame ends without output.
    const Frame frame = RowFrame({100, 102, 107});
    for (bool filtered : {true, false})
    {
        Open(frame);
        Set("NumBins", "0");
        Enable("FilteredSurface", filtered);
        const FrameRecord record = Run(frame);

        if (filtered)
        {
            EXPECT_TRUE(NothingWritten(record));
            continue;
        }
        EXPECT_DOUBLE_EQ(Output(record, "PeakZ").value, Z(100));
        EXPECT_EQ(Output(record, "Profile").data.heights, std::vector<k16s>{3});
        const GraphicRecord& graphic = *Output(record, "PeakZ").rendering;
        ASSERT_EQ(graphic.lineSets.size(), 3u); // frame, one-point curve, marker
        EXPECT_EQ(LinesOf(graphic, lightGreen)->points.size(), 1u);
    }
}

TEST_F(HistogramFrame, BinCountAboveTheLimitEndsTheFrameWithAReason)
{
    const Frame frame = RowFrame({100, 102, 107});
    Open(frame);
    Set("NumBins", "2147483647");

    const FrameRecord record = Run(frame);
    EXPECT_TRUE(NothingWritten(record));
    EXPECT_TRUE(std::any_of(record.platformLog.begin(), record.platformLog.end(),
                            [](const std::string& line) { return line.find("NumBins") != std::string::npos; }));
}

TEST_F(HistogramFrame, OnlyEnabledOutputsAreWritten)
{
    const Frame frame = RowFrame({100, 100, 101, 103});
    Open(frame);
    Enable("MinZ", false);
    Enable("Profile", false);
    Enable("FilteredSurface", false);

    const FrameRecord record = Run(frame);
    EXPECT_TRUE(Output(record, "PeakZ").written);
    EXPECT_TRUE(Output(record, "MaxZ").written);
    EXPECT_FALSE(Output(record, "MinZ").written);
    EXPECT_FALSE(Output(record, "MinZ").rendering);
    EXPECT_FALSE(Output(record, "Profile").written);
    EXPECT_FALSE(Output(record, "FilteredSurface").written);
    // Without the filtered surface there is no band to draw.
    EXPECT_TRUE(VerticalLines(*Output(record, "PeakZ").rendering, yellow).empty());
}

TEST_F(HistogramFrame, ParameterChangesApplyFromTheNextStart)
{
    const Frame frame = RowFrame({100, 100, 101, 103});
    Open(frame);
    Set("NumBins", "4");
    FrameRecord record;

    ASSERT_EQ(session->Start(), kOK);
    Set("NumBins", "2");
    ASSERT_EQ(session->Process(frame, record), kOK);
    EXPECT_EQ(Output(record, "Profile").data.heights.size(), 4u);
    ASSERT_EQ(session->Stop(), kOK);

    record = Run(frame);
    EXPECT_EQ(Output(record, "Profile").data.heights, (std::vector<k16s>{3, 1}));
}

TEST_F(HistogramFrame, WorkingBuffersAreKeptBetweenFrames)
{
    // A 60 x 50 region with intensity: the smallest working buffer (the box's intensities, the region's mask) has
    // 3000 bytes. After the first frame no frame at that size allocates a block that large from the tool's own or
    // its per-frame allocator; the output messages come from the kit's. The drawings' points (12 bytes a bin,
    // copied by the graphics) stay below that with 64 bins.
    SurfaceSpec spec;
    spec.domes.push_back({0.5, -0.5, 4.0, 2.5});
    spec.noise = 0.05;
    spec.invalidFraction = 0.02;
    spec.intensity = true;
    Frame frame;
    frame.sources[0].surface = MakeSurface(spec);
    Frame lifted = frame;
    for (k16s& h : lifted.sources.at(0).surface.heights)
        h = h == TBX_INVALID_RANGE ? h : (k16s)(h + 37);
    const kSize bytes = 60 * 50;
    Open(frame);
    Set("Region", RegionText(frame.sources.at(0).surface, 12, 30, 60, 50));
    Set("NumBins", "64");
    FrameRecord first, record;

    ASSERT_EQ(session->Start(), kOK);
    ASSERT_EQ(session->Process(frame, first), kOK);
    const kAlloc allocators[] = {kObject_Alloc(session->Tool()), TbxTool_MessageAlloc(session->Tool())};
    for (kAlloc alloc : allocators)
        ASSERT_EQ(kTestAlloc_CountLargeGets(alloc, bytes), kOK);

    for (const Frame* next : {&lifted, &frame, &lifted})
    {
        ASSERT_EQ(session->Process(*next, record), kOK);
        EXPECT_TRUE(Output(record, "FilteredSurface").written);
    }
    for (kAlloc alloc : allocators)
        EXPECT_EQ(kTestAlloc_LargeGetCount(alloc), 0) << (alloc == allocators[0] ? "own" : "per-frame");
    EXPECT_EQ(record.leakedBlocks, 0);

    // The kept buffers hold nothing over: the same frame gives the same outputs.
    ASSERT_EQ(session->Process(frame, record), kOK);
    for (const char* output : {"FilteredSurface", "Profile"})
    {
        EXPECT_EQ(Output(record, output).data.heights, Output(first, output).data.heights) << output;
        EXPECT_EQ(Output(record, output).data.intensity, Output(first, output).data.intensity) << output;
    }
}

TEST_F(HistogramFrame, RegionsOfAnotherSizeUseTheKeptBuffersAfresh)
{
    // A large region, then a smaller and a larger one in the same session, each against a session of its own.
    SurfaceSpec spec;
    spec.steps.push_back({0.5, 1.0});
    spec.noise = 0.05;
    spec.invalidFraction = 0.03;
    spec.intensity = true;
    Frame frame;
    frame.sources[0].surface = MakeSurface(spec);
    const SurfaceData& surface = frame.sources.at(0).surface;
    const struct
    {
        kSize c0, r0, columns, rows;
    } regions[] = {{0, 0, 80, 60}, {20, 10, 17, 9}, {5, 5, 90, 70}};

    std::vector<FrameRecord> together;
    Open(frame);
    for (const auto& r : regions)
    {
        Set("Region", RegionText(surface, r.c0, r.r0, r.columns, r.rows));
        together.push_back(Run(frame));
    }
    for (kSize i = 0; i < std::size(regions); ++i)
    {
        const auto& r = regions[i];
        Open(frame);
        Set("Region", RegionText(surface, r.c0, r.r0, r.columns, r.rows));
        const FrameRecord alone = Run(frame);
        for (const char* output : {"FilteredSurface", "Profile"})
        {
            EXPECT_EQ(Output(together[i], output).data.heights, Output(alone, output).data.heights) << i << output;
            EXPECT_EQ(Output(together[i], output).data.intensity, Output(alone, output).data.intensity) << i << output;
        }
        EXPECT_EQ(Output(together[i], "PeakZ").value, Output(alone, "PeakZ").value) << i;
    }
}
