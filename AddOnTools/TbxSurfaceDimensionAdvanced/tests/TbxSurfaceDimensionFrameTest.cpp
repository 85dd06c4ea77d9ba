// The dimension plug-in's frame through the host: the dimensions between two region points, the percentile
// band, the graphic of each measurement by its kind, and frames that cannot be measured.
#include "DimensionSession.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>

using namespace DimensionTest;

namespace
{
// Colours are compared as whole 32-bit values, so the top byte must match as well.
constexpr k32u pointColour = 0xFF00FFFF;
constexpr k32u yellow = 0xFFFFFF00;
constexpr k32u green = 0xFF00FF00;

// Has no SetUp: the tests need surfaces of different sizes, so each one calls Open itself before
// it places regions or sets parameters.
class DimensionFrame : public DimensionSession
{
};

// Counts line sets of exactly this colour, not the lines or points within them.
kSize Count(const GraphicRecord& graphic, k32u colour)
{
    return (kSize)std::count_if(graphic.lineSets.begin(), graphic.lineSets.end(),
                                [&](const TbxKit::LineSetModel& lines) { return lines.colour == colour; });
}

bool HasPoint(const GraphicRecord& graphic, const kPoint3d64f& p)
{
    // A match is a set holding this one point and nothing else. The expected coordinates are
    // narrowed to k32f first, because the comparison is exact.
    return std::any_of(graphic.pointSets.begin(), graphic.pointSets.end(), [&](const TbxKit::PointSetModel& set) {
        return set.colour == pointColour && set.size == 3.0f && set.points.size() == 1 &&
               set.points[0].x == (k32f)p.x && set.points[0].y == (k32f)p.y && set.points[0].z == (k32f)p.z;
    });
}
} // namespace

TEST_F(DimensionFrame, DimensionsBetweenTwoSinglePixelPoints)
{
    // R at world (0, 0, 0); M at (3, 4, 12) on the first surface, at (5, 0, 0) with R at (7, 0, 0) on the second.
    std::vector<k16s> square(25, 0);
    // Heights are stored row by row, so pixel (3, 4) of a surface 5 wide has index 4 x 5 + 3 = 23.
    // Raw 1200 at 0.01 gives z = 12.
    square[4 * 5 + 3] = 1200;
    const Frame first = TestSurface(5, 5, square);
    const Frame second = TestSurface(8, 1, std::vector<k16s>(8, 0));

    const struct
    {
        const char* name;
        // A reference, so the frames have to outlive the table.
        const Frame& frame;
        PixelRegion reference, measured;
        bool absolute;
        // In the first case M - R is (3, 4, 12): the distance is sqrt(9 + 16 + 144) = 13, the
        // plane distance sqrt(9 + 16) = 5, and the centre half of each sum. In the second the
        // width is 5 - 7 = -2 and the centre's x is (7 + 5) / 2 = 6. "Absolute" changes only the
        // sign of the width there, as distances carry none.
        std::vector<k64f> values; // Width ... CenterZ
    } cases[] = {
        {"R (0, 0, 0), M (3, 4, 12)", first, {0, 0, 1, 1}, {3, 4, 1, 1}, true, {3, 4, 12, 13, 5, 1.5, 2, 6}},
        {"R (7, 0, 0), M (5, 0, 0)", second, {7, 0, 1, 1}, {5, 0, 1, 1}, false, {-2, 0, 0, 2, 2, 6, 0, 0}},
        {"R (7, 0, 0), M (5, 0, 0), absolute", second, {7, 0, 1, 1}, {5, 0, 1, 1}, true, {2, 0, 0, 2, 2, 6, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The two frames differ in size, so the session is opened for each case, and the regions
        // and "Absolute" are set before the run.
        Open(c.frame);
        PlaceRegions(c.frame, c.reference, c.measured);
        Set("Absolute", c.absolute ? "1" : "0");

        const FrameRecord record = Run(c.frame);
        for (kSize i = 0; i < c.values.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(Value(record, measurementNames[i]), c.values[i]) << measurementNames[i];
            EXPECT_EQ(Output(record, measurementNames[i]).decision, TBX_DECISION_VALID) << measurementNames[i];
        }
    }
}

TEST_F(DimensionFrame, PercentileIsTheMeanOfTheMiddleBand)
{
    // Row 0: heights 0 .. 99 in no order, the measured region; row 1: the reference pixel at (0, 1, 0).
    std::vector<k16s> heights(200, 0);
    std::iota(heights.begin(), heights.begin() + 100, 0);
    // All heights are distinct and unrelated to their column. The expected values are computed
    // from the shuffled row, so they hold for whatever order the shuffle yields.
    std::shuffle(heights.begin(), heights.begin() + 100, std::mt19937(11));
    const Frame frame = TestSurface(100, 2, heights);

    // The band: from the height of rank round(count x p / 100) (counted from 1) at each end, both included.
    std::vector<k16s> sorted(heights.begin(), heights.begin() + 100);
    std::sort(sorted.begin(), sorted.end());
    // With 100 heights and the percentiles 10 and 90, the ranks are 10 and 90, which are the
    // heights 9 and 89. Both ends count, so the band has 81 pixels with a mean raw height of 49,
    // or z = 0.49.
    const k16s low = sorted[10 - 1], high = sorted[90 - 1];
    k64f sumC = 0, sumH = 0, count = 0;
    for (kSize c = 0; c < 100; ++c)
    {
        // The band selects by height, but the column is averaged over the same pixels. With pitch
        // 1 and offset 0 the column is x itself.
        if (heights[c] >= low && heights[c] <= high)
            sumC += (k64f)c, sumH += heights[c], count += 1;
    }

    Open(frame);
    PlaceRegions(frame, {0, 1, 1, 1}, {0, 0, 100, 1});
    // The reference lies at y = 1 and the measured row at y = 0, so the length is -1. With
    // "Absolute" on, the sign would be lost.
    Set("Absolute", "0");
    Set("ExtractionMethodMeasure", "Percentile");
    const FrameRecord record = Run(frame);
    EXPECT_NEAR(Value(record, "Width"), sumC / count, 1e-12);
    EXPECT_NEAR(Value(record, "Length"), -1, 1e-12);
    EXPECT_NEAR(Value(record, "Height"), sumH / count * 0.01, 1e-12);

    const struct
    {
        const char* name;
        const char* lowPercentile;
        const char* highPercentile;
        const Frame& input;
    } none[] = {
        {"low equal to high", "50", "50", frame},
        {"low above high", "60", "40", frame},
    };
    for (const auto& c : none)
    {
        SCOPED_TRACE(c.name);
        Set("MeasureLowPercentile", c.lowPercentile);
        Set("MeasureHighPercentile", c.highPercentile);
        EXPECT_EQ(Output(Run(c.input), "Width").decision, TBX_DECISION_INVALID_VALUE);
    }

    // Both bounds on one height: every height of the measured region alike.
    std::fill(heights.begin(), heights.begin() + 100, 42);
    const Frame flat = TestSurface(100, 2, heights);
    // The loop above left the percentiles at 60 and 40, which are invalid by themselves. Restoring
    // 10 and 90 makes the equal heights the only reason for the invalid result.
    Set("MeasureLowPercentile", "10");
    Set("MeasureHighPercentile", "90");
    EXPECT_EQ(Output(Run(flat), "Width").decision, TBX_DECISION_INVALID_VALUE);
}

TEST_F(DimensionFrame, GraphicOfEachMeasurementByItsKind)
{
    std::vector<k16s> square(25, 0);
    square[4 * 5 + 3] = 1200;
    const Frame frame = TestSurface(5, 5, square);
    const kPoint3d64f r = {0, 0, 0}, m = {3, 4, 12}, c = {1.5, 2, 6};

    Open(frame);
    PlaceRegions(frame, {0, 0, 1, 1}, {3, 4, 1, 1});
    // One measurement in the middle of the list is switched off for the checks at the end, which
    // is why "Distance" has no row in the table.
    Enable("Distance", false);
    const FrameRecord record = Run(frame);

    const struct
    {
        const char* name;
        bool points;                      // R and M drawn
        // Where the list is empty, only the presence of one yellow set is checked, not its points.
        // For "CenterX" the line runs from y = -0.5 to 4.5: five rows with centres at 0 to 4, and
        // half a pixel more at each end.
        std::vector<kPoint3d32f> yellow;  // the one yellow line set after the outlines
        bool centre;                      // C drawn
    } kinds[] = {
        {"Width", true, {{0, 0, 0}, {3, 0, 0}, {3, 4, 12}}, false},  // from R along x, then on to M
        {"Length", true, {{0, 0, 0}, {0, 4, 0}, {3, 4, 12}}, false}, // ... along y
        {"Height", true, {{0, 0, 0}, {0, 0, 12}, {3, 4, 12}}, false},
        {"PlaneDistance", true, {{0, 0, 0}, {3, 4, 0}}, false}, // to M's x and y at R's height
        {"CenterX", false, {{1.5, -0.5, 6}, {1.5, 4.5, 6}}, true}, // along y over the data's length, through C
        {"CenterY", false, {}, true},
        {"CenterZ", false, {}, true},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        const OutputRecord& output = Output(record, kind.name);
        ASSERT_TRUE(output.rendering);
        const GraphicRecord& graphic = *output.rendering;

        EXPECT_EQ(Count(graphic, green), 2u) << "the outlines of both regions";
        // Must stop the test on failure, because the searches for the yellow set below dereference
        // their result without checking it.
        ASSERT_EQ(Count(graphic, yellow), 1u);
        if (!kind.yellow.empty())
        {
            const TbxKit::LineSetModel& lines = *std::find_if(
                graphic.lineSets.begin(), graphic.lineSets.end(),
                [](const TbxKit::LineSetModel& l) { return l.colour == yellow; });
            ASSERT_EQ(lines.points.size(), kind.yellow.size());
            for (kSize i = 0; i < lines.points.size(); ++i)
            {
                // Exact comparison works because these coordinates are whole numbers or halves,
                // which k32f holds without rounding.
                EXPECT_EQ(lines.points[i].x, kind.yellow[i].x) << i;
                EXPECT_EQ(lines.points[i].y, kind.yellow[i].y) << i;
                EXPECT_EQ(lines.points[i].z, kind.yellow[i].z) << i;
            }
        }
        EXPECT_EQ(HasPoint(graphic, r) && HasPoint(graphic, m), kind.points);
        EXPECT_EQ(HasPoint(graphic, c), kind.centre);
        // The reference method is still "Average", so there is no fitted plane to draw.
        EXPECT_TRUE(graphic.planes.empty());
    }

    const GraphicRecord& floor = *Output(record, "PlaneDistance").rendering;
    EXPECT_EQ(std::find_if(floor.lineSets.begin(), floor.lineSets.end(), [](const TbxKit::LineSetModel& l) {
                  return l.colour == yellow;
              })->width,
              3.0f);

    // A disabled measurement is skipped; the ones after it are written.
    EXPECT_FALSE(Output(record, "Distance").written);
    EXPECT_FALSE(Output(record, "Distance").rendering);
    EXPECT_TRUE(Output(record, "PlaneDistance").written);
}

TEST_F(DimensionFrame, FramesThatCannotBeMeasured)
{
    const Frame frame = TestSurface(4, 4, std::vector<k16s>(16, 100));
    const Frame noSource = WithoutSourceZero(frame);
    const Frame profile = ProfileInsteadOfSurface(frame);
    Frame unanchored = frame;
    // A single coordinate of the anchor set to the invalid value is enough for the whole frame to
    // count as unanchored.
    unanchored.anchor[TBX_ANCHOR_Y] = invalid;

    const struct
    {
        const char* name;
        const Frame& input;
        PixelRegion measured;
        // The decision every enabled measurement is written with; none: nothing is written.
        std::optional<k8u> decision;
        bool graphics;
    } cases[] = {
        {"no item of the source", noSource, {0, 0, 2, 2}, std::nullopt, false},
        {"an item that is no surface", profile, {0, 0, 2, 2}, std::nullopt, false},
        {"no anchor", unanchored, {0, 0, 2, 2}, TBX_DECISION_INVALID_ANCHOR, false},
        {"an empty measured region", frame, {0, 0, 2, 2, 100, 200}, TBX_DECISION_INVALID_VALUE, true},
    };

    // The session is opened once, on the good frame. The cases then differ in the frame handed to
    // Run and in the measured region.
    Open(frame);
    Enable("CenterY", false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The regions are computed from the good frame, since PlaceRegions needs a surface at
        // source 0 and some of the inputs have none.
        PlaceRegions(frame, {2, 2, 2, 2}, c.measured);
        const FrameRecord record = Run(c.input);

        // Has to come before the decision is dereferenced below, as it is empty in the cases where
        // nothing is written.
        if (!c.decision)
        {
            EXPECT_TRUE(NothingWritten(record));
            continue;
        }
        if (*c.decision == TBX_DECISION_INVALID_ANCHOR)
        {
            // The frame ends through an exception of status kOK, which leaves its log block.
            const auto& log = record.platformLog;
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
                return line.find("Status: 1 (kOK)") != std::string::npos;
            }));
        }
        ExpectAllInvalid(record, *c.decision, c.graphics);
        for (const OutputRecord& output : record.outputs)
        {
            // With an empty measured region both outlines are still drawn, but no yellow line set
            // is added for the measurement. Without an anchor there is no graphic to look at.
            if (output.rendering)
                EXPECT_EQ(output.rendering->lineSets.size(), 2u) << output.config.name << ": the region outlines alone";
        }
    }
}
