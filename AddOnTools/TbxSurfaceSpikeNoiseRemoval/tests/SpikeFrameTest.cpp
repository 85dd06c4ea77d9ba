// The spike noise removal tool's frames through the host: which points the threshold removes, the three
// surfaces recomputed from the recorded smoothed one, the difference held clear of the no-data mark, the
// offsets and intensities, and the processing time.
#include <SurfaceSession.h>

#include <cmath>
#include <random>

using namespace SurfaceTest;

namespace
{
constexpr k16s noData = -32768;

class SpikeFrame : public SurfaceSession
{
protected:
    void Open(const Frame& frame)
    {
        SurfaceSession::Open(TBX_SPIKE_NOISE_REMOVAL_PLUGIN, frame);
    }

    // Opens on the frame with the kernel and threshold given in millimetres.
    void OpenWith(const Frame& frame, const std::string& smoothX, const std::string& smoothY,
                  const std::string& threshold)
    {
        Open(frame);
        Set("SmoothX", smoothX);
        Set("SmoothY", smoothY);
        Set("HeightThresh", threshold);
    }

    static const DataRecord& Surface(const FrameRecord& record, const char* name)
    {
        const OutputRecord& output = Output(record, name);
        EXPECT_TRUE(output.written) << name;
        return output.data;
    }
};

// Filtered and difference surfaces as the test computes them from the input and the recorded smoothed surface,
// the difference held within -32767 .. 32767.
void ExpectSplitFrom(const SurfaceData& input, const FrameRecord& record, k32s threshold)
{
    const std::vector<k16s>& smoothed = record.Output("Smoothed Surface")->data.heights;
    const std::vector<k16s>& filtered = record.Output("Filtered Surface")->data.heights;
    const std::vector<k16s>& difference = record.Output("Difference Surface")->data.heights;
    ASSERT_EQ(smoothed.size(), input.heights.size());
    ASSERT_EQ(filtered.size(), input.heights.size());
    ASSERT_EQ(difference.size(), input.heights.size());

    for (kSize k = 0; k < input.heights.size(); ++k)
    {
        const k32s h = input.heights[k];
        SCOPED_TRACE("point " + std::to_string(k));
        if (h == noData)
        {
            EXPECT_EQ(filtered[k], noData);
            EXPECT_EQ(difference[k], noData);
            continue;
        }
        const k32s d = h - smoothed[k];
        EXPECT_EQ(filtered[k], d > threshold ? noData : h);
        EXPECT_EQ(difference[k], std::clamp(d, -32767, 32767));
    }
}

// The mean of the valid heights in a kernel of kw columns by kl rows about each valid point (from -k / 2 to
// (k - 1) / 2, cut at the borders), rounded half away from zero; points without data stay so.
std::vector<k16s> BoxMean(const SurfaceData& s, int kw, int kl)
{
    std::vector<k16s> mean(s.heights.size(), noData);
    const int rows = (int)s.rows, columns = (int)s.columns;

    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
        {
            if (s.heights[r * columns + c] == noData)
                continue;
            k64s sum = 0, count = 0;
            for (int i = std::max(0, r - kl / 2); i <= std::min(rows - 1, r + (kl - 1) / 2); ++i)
            {
                for (int j = std::max(0, c - kw / 2); j <= std::min(columns - 1, c + (kw - 1) / 2); ++j)
                {
                    const k16s h = s.heights[i * columns + j];
                    if (h != noData)
                        sum += h, ++count;
                }
            }
            mean[r * columns + c] = (k16s)std::round((double)sum / (double)count);
        }
    }
    return mean;
}

// A plane of height 0 with single points of the given heights, each in a 5 x 5 cell of its own (its centre).
Frame IsolatedPoints(const std::vector<k16s>& heights)
{
    const kSize columns = 5 * heights.size();
    std::vector<k16s> surface(columns * 5, 0);
    for (kSize i = 0; i < heights.size(); ++i)
        surface[2 * columns + 5 * i + 2] = heights[i];
    return SurfaceFrame(columns, 5, surface, {0.1, 0.1, 0.01}, {0, 0, 0});
}

Frame NoisySurface(bool intensity)
{
    const kSize columns = 37, rows = 23;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> height(-3000, 3000), spike(0, 19), byte(0, 255);
    std::vector<k16s> heights(columns * rows);
    for (k16s& h : heights)
    {
        const int kind = spike(random);
        h = kind == 0 ? noData : kind == 1 ? (k16s)(height(random) + 20000) : (k16s)height(random);
    }
    Frame frame = SurfaceFrame(columns, rows, heights, {0.1, 0.2, 0.01}, {-1.5, 2.5, 4.0});
    if (intensity)
    {
        std::vector<k8u>& values = frame.sources[0].surface.intensity;
        values.resize(heights.size());
        for (k8u& v : values)
            v = (k8u)byte(random);
    }
    return frame;
}
} // namespace

TEST_F(SpikeFrame, RemovesPointsMoreThanTheRoundedThresholdAboveTheSmoothedSurface)
{
    // A 3 x 3 kernel: a single point h on the plane is smoothed to round(h / 9), so it stands h - round(h / 9)
    // above: 10 -> 9, 11 -> 10, 4 -> 4, 3 -> 3, 1 -> 1, -2 -> -2, -3 -> -3.
    const struct
    {
        const char* threshold; // mm; the z scale is 0.01
        std::vector<k16s> kept, removed;
        k32s counts;
    } cases[] = {
        {"0.09", {10, -3}, {11}, 9},             // exactly the threshold stays, one count more goes
        {"0.025", {3, -3}, {4}, 3},              // 2.5 counts round to 3
        {"0", {0, -2}, {1, 3}, 0},               // any point a count or more above goes
        {"-0.025", {-3}, {-2, 1}, -3},           // -2.5 rounds to -3: only points 3 counts below stay
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("threshold ") + c.threshold);
        std::vector<k16s> points = c.kept;
        points.insert(points.end(), c.removed.begin(), c.removed.end());
        const Frame frame = IsolatedPoints(points);
        OpenWith(frame, "0.3", "0.3", c.threshold);

        const FrameRecord record = Run(frame);
        const std::vector<k16s>& filtered = Surface(record, "Filtered Surface").heights;
        ASSERT_EQ(filtered.size(), 25 * points.size());
        for (kSize i = 0; i < points.size(); ++i)
        {
            const k16s expected = i < c.kept.size() ? points[i] : noData;
            EXPECT_EQ(filtered[2 * 5 * points.size() + 5 * i + 2], expected) << "point " << points[i];
        }
        ExpectSplitFrom(frame.sources.at(0).surface, record, c.counts);
    }
}

TEST_F(SpikeFrame, SurfacesFollowTheSmoothedOneWithOffsetsAndIntensity)
{
    for (bool intensity : {true, false})
    {
        SCOPED_TRACE(intensity ? "with intensity" : "without intensity");
        const Frame frame = NoisySurface(intensity);
        const SurfaceData& input = frame.sources.at(0).surface;
        // 0.5 mm of x pitch 0.1 is 5 columns; 0.6 mm of y pitch 0.2 is 3 rows.
        OpenWith(frame, "0.5", "0.6", "1.5");

        const FrameRecord record = Run(frame);
        EXPECT_EQ(Surface(record, "Smoothed Surface").heights, BoxMean(input, 5, 3));
        ExpectSplitFrom(input, record, 150);

        for (const char* name : {"Smoothed Surface", "Difference Surface", "Filtered Surface"})
        {
            SCOPED_TRACE(name);
            const DataRecord& surface = Surface(record, name);
            EXPECT_EQ(surface.width, input.columns);
            EXPECT_EQ(surface.length, input.rows);
            EXPECT_EQ(surface.scale.x, input.scale.x);
            EXPECT_EQ(surface.scale.y, input.scale.y);
            EXPECT_EQ(surface.scale.z, input.scale.z);
            EXPECT_EQ(surface.offset.x, input.offset.x);
            EXPECT_EQ(surface.offset.y, input.offset.y);
            EXPECT_EQ(surface.offset.z, std::string(name) == "Difference Surface" ? 0.0 : input.offset.z);
            EXPECT_EQ(surface.intensity, input.intensity);
        }
    }
}

TEST_F(SpikeFrame, DifferenceBeyondSixteenBitsIsHeldClearOfTheNoDataMark)
{
    // A kernel of 3 columns by 1 row: the middle point of each row is smoothed to the mean of its row.
    // Row 0: -32001 against a mean of 767 stands 32768 below; row 1: 32000 against -8000 stands 40000 above.
    const Frame frame = SurfaceFrame(3, 2, {17151, -32001, 17151, -28000, 32000, -28000}, {0.1, 0.1, 0.01}, {});
    OpenWith(frame, "0.3", "0", "1000");

    const FrameRecord record = Run(frame);
    const std::vector<k16s>& smoothed = Surface(record, "Smoothed Surface").heights;
    ASSERT_EQ(smoothed.size(), 6u);
    EXPECT_EQ(smoothed[1], 767);
    EXPECT_EQ(smoothed[4], -8000);
    const std::vector<k16s>& difference = Surface(record, "Difference Surface").heights;
    EXPECT_EQ(difference[1], -32767);
    EXPECT_EQ(difference[4], 32767);
    EXPECT_EQ(std::count(difference.begin(), difference.end(), noData), 0);
    ExpectSplitFrom(frame.sources.at(0).surface, record, 100000);
}

TEST_F(SpikeFrame, TimeIsWrittenWhenEnabledAndAMissingInputWritesNothing)
{
    const Frame frame = NoisySurface(false);
    Frame elsewhere;
    elsewhere.sources[1] = frame.sources.at(0);
    Frame unscaled = frame;
    unscaled.sources[0].surface.scale.x = 0;
    const Frame empty = SurfaceFrame(0, 0, {}, {0.1, 0.1, 0.01}, {});

    const struct
    {
        const char* name;
        Frame frame;
        bool timeEnabled;
        bool surfaces, time;
    } cases[] = {
        {"time enabled", frame, true, true, true},
        {"time disabled", frame, false, true, false},
        {"no input of the source", elsewhere, true, false, false},
        {"no kernel size without an x pitch", unscaled, true, false, false},
        {"a surface of no points", empty, true, true, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(frame);
        Enable("Processing Time", c.timeEnabled);

        const FrameRecord record = Run(c.frame);
        const OutputRecord& time = Output(record, "Processing Time");
        EXPECT_EQ(time.written, c.time);
        if (c.time)
        {
            EXPECT_EQ(time.decision, TBX_DECISION_VALID);
            EXPECT_GE(time.value, 0.0);
        }
        for (const char* name : {"Smoothed Surface", "Difference Surface", "Filtered Surface"})
            EXPECT_EQ(Output(record, name).written, c.surfaces) << name;
        if (!c.time && !c.surfaces)
            EXPECT_TRUE(NothingWritten(record));
    }
}
