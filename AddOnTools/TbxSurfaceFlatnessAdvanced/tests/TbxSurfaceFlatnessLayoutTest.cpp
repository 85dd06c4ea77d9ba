// The grid and array layouts as the flatness plug-in draws them, the cell to display, the thinning of drawn
// points, and the frames the tool refuses: a missing anchor, a missing input, a mode older versions lack.
#include "FlatnessSession.h"

#include <array>
#include <cfloat>

using namespace FlatnessTest;

namespace
{
// LinesOf tells the lines of a layout from a cell's outline by these colours alone, so the two
// line colours must stay different and equal to what the plug-in draws.
constexpr k32u layoutColour = 0xff00ffffu, outlineColour = 0xffff0000u, markerColour = 0xff0000ffu;

using Path = std::vector<std::array<k32f, 2>>;
using Point = std::array<k32f, 3>;

// std::array brings the element-wise == that EXPECT_EQ needs. The comparison is exact, which works
// because the expected coordinates are small whole numbers.
Point Xyz(const kPoint3d32f& p)
{
    return {p.x, p.y, p.z};
}

// Returns one path for each line set of the colour, in drawing order, with z dropped. An output
// without a rendering gives an empty list, just like one that has no line of that colour.
std::vector<Path> LinesOf(const OutputRecord& output, k32u colour)
{
    std::vector<Path> paths;
    if (output.rendering)
        for (const TbxKit::LineSetModel& set : output.rendering->lineSets)
            if (set.colour == colour)
            {
                Path path;
                for (const kPoint3d32f& p : set.points)
                    path.push_back({p.x, p.y});
                paths.push_back(path);
            }
    return paths;
}

class FlatnessLayout : public FlatnessSession
{
protected:
    // A flat 8 x 8 surface; the cells of these layouts lie mostly beyond it, which the layout does not mind.
    const Frame frame = TestSurface(8, 8, std::vector<k16s>(64, 2));

    // The region text is x, y, z, width, length, height and angle, so "1,2,-10,10,5,20,0" spans x
    // 1 to 11, y 2 to 7 and z -10 to 10. The tests call this after Open, and it also switches the
    // region mode to the grid.
    void Grid(const std::string& region, const std::string& cellWidth, const std::string& cellLength)
    {
        Set("RegionMode", "1");
        Set("GridRegion", region);
        Set("GridWidth", cellWidth);
        Set("GridLength", cellLength);
    }

    // Decodes the bytes of the record output. The element count in it tells how many cells the
    // layout has, even where there are more cells than local measurements.
    ParsedRecord RecordOf(const FrameRecord& record)
    {
        return ParseRecord(Output(record, "Output Measurement").data.bytes);
    }
};
} // namespace

TEST_F(FlatnessLayout, GridOfTwoColumnsAndOneRowDrawsItsLinesAndCellOutlines)
{
    // A width of 10 and a length of 5 in 5 x 5 cells give 2 columns and 1 row, hence 3 x 2 nodes
    // numbered row by row: node 0 at (1, 2), node 2 at (11, 2), node 3 at (1, 7).
    Open(frame);
    Grid("1,2,-10,10,5,20,0", "5", "5");
    const FrameRecord record = Run(frame);

    // Column lines from node c to node 3 + c, then row lines from node 3r to node 3r + 2, on every graphic.
    const std::vector<Path> layout = {{{1, 2}, {1, 7}},  {{6, 2}, {6, 7}},  {{11, 2}, {11, 7}},
                                      {{1, 2}, {11, 2}}, {{1, 7}, {11, 7}}};
    // Region 16 has no cell in this grid, yet its graphic carries the whole layout too.
    for (const char* name : {"Global Max", "Local Flatness 1", "Local Min 16"})
        EXPECT_EQ(LinesOf(Output(record, name), layoutColour), layout) << name;

    // Cell 1 runs through nodes 1, 2, 5, 4 and back to 1; cell 0 outlines region 1's measurements.
    EXPECT_EQ(LinesOf(Output(record, "Local Max 2"), outlineColour), (std::vector<Path>{{{6, 2}, {11, 2}, {11, 7}, {6, 7}, {6, 2}}}));
    EXPECT_EQ(LinesOf(Output(record, "Local Max 1"), outlineColour), (std::vector<Path>{{{1, 2}, {6, 2}, {6, 7}, {1, 7}, {1, 2}}}));
    // The grid ends at cell 1, so region 3 has nothing to outline.
    EXPECT_TRUE(LinesOf(Output(record, "Local Max 3"), outlineColour).empty());
    EXPECT_TRUE(LinesOf(Output(record, "Global Max"), outlineColour).empty()); // no cell to display

    // The origin marker: the grid region's corner at half its height, on measurement 0 only.
    const std::vector<TbxKit::PointSetModel>& sets = Output(record, "Global Max").rendering->pointSets;
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].colour, markerColour);
    EXPECT_EQ(sets[0].size, 10.0f);
    EXPECT_EQ(sets[0].shape, 0);
    ASSERT_EQ(sets[0].points.size(), 1u);
    // Half the height is -10 + 20 / 2 = 0.
    EXPECT_EQ(Xyz(sets[0].points[0]), (Point{1, 2, 0}));
    EXPECT_TRUE(Output(record, "Global Min").rendering->pointSets.empty());
}

TEST_F(FlatnessLayout, ArrayCellsRepeatTheRegionAtTheIntervals)
{
    Open(frame);
    Set("RegionMode", "2");
    // Each cell is 3 wide and 2 long. The intervals of 5 and 4 run from corner to corner, so they
    // leave gaps of 2 between cells in both directions.
    Set("ArrayRegion", "1,2,-10,3,2,20,0");
    Set("RowCount", "2");
    Set("ColumnCount", "3");
    Set("IntervalX", "5");
    Set("IntervalY", "4");
    const FrameRecord record = Run(frame);

    // Cell 4 is row 1, column 1: its first corner at (x + 5, y + 4).
    EXPECT_EQ(LinesOf(Output(record, "Local Max 5"), outlineColour), (std::vector<Path>{{{6, 6}, {9, 6}, {9, 8}, {6, 8}, {6, 6}}}));
    const std::vector<Path> cells = LinesOf(Output(record, "Local Min 12"), layoutColour);
    // Array cells need not touch, so each is drawn as a closed path of five points instead of
    // sharing lines as in the grid. The last, cell 5, is row 1, column 2: x = 1 + 2 * 5 = 11, y =
    // 2 + 4 = 6.
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[5], (Path{{11, 6}, {14, 6}, {14, 8}, {11, 8}, {11, 6}}));
    EXPECT_EQ(Xyz(Output(record, "Global Max").rendering->pointSets.at(0).points.at(0)), (Point{1, 2, 0}));
    EXPECT_EQ(RecordOf(record).count, 6u);
}

TEST_F(FlatnessLayout, CellsBeyondTheRegionCountHaveRecordElementsButNoMeasurements)
{
    Open(frame);
    Grid("0,0,-10,25,20,20,0", "5", "5"); // 5 x 4 = 20 cells, N = 16
    const FrameRecord record = Run(frame);

    for (kSize cell = 1; cell <= 16; ++cell)
        EXPECT_EQ(LinesOf(Output(record, Numbered("Local Flatness ", cell)), outlineColour).size(), 1u) << cell;
    EXPECT_EQ(record.Output("Local Max 17"), nullptr);
    // Three values for each of 16 regions, three global values, 16 local planes, the global plane
    // and the record: 69 outputs.
    EXPECT_EQ(record.outputs.size(), 3 * 16 + 3 + 16 + 1 + 1u);

    const ParsedRecord parsed = RecordOf(record);
    // The counts below mean something only if the bytes could be parsed, so a failure ends the
    // test here.
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.count, 20u);
    // The list is one element longer than the cell count.
    EXPECT_EQ(parsed.elements.size(), 21u);
}

TEST_F(FlatnessLayout, GridHoldsTheWholeCellsThatFitItsRegion)
{
    // Partial cells are dropped: 10 / 3 gives 3 columns and 7 / 3 gives 2 rows, so 6 cells. In the
    // last case 2 / 3 gives no column, and the 2 rows that would fit do not matter.
    const struct
    {
        const char* name;
        const char* region;
        const char* width;
        const char* length;
        k32u cells;
    } cases[] = {
        {"10 x 7 in cells of 3 x 3", "0,0,-10,10,7,20,0", "3", "3", 6},
        {"cell width 0", "0,0,-10,10,7,20,0", "0", "3", 0},
        {"cell length below 0", "0,0,-10,10,7,20,0", "3", "-1", 0},
        {"region smaller than a cell", "0,0,-10,2,7,20,0", "3", "3", 0},
    };

    for (const auto& c : cases)
    {
        Open(frame);
        Grid(c.region, c.width, c.length);
        const FrameRecord record = Run(frame);
        EXPECT_EQ(RecordOf(record).count, c.cells) << c.name;
        // The message has to appear exactly once when there are no cells; a repeated one fails as
        // well.
        const bool logged = std::count(record.platformLog.begin(), record.platformLog.end(),
                                       "TbxSurfaceFlatnessAdvanced: Create Element Array for no data.") == 1;
        EXPECT_EQ(logged, c.cells == 0) << c.name;
    }
}

TEST_F(FlatnessLayout, CellToDisplayTakesTheGlobalPlaneButNotTheGlobalValues)
{
    // 2 x 2 cells of 5 x 5 pixels on a curved surface: every cell has a plane of its own.
    std::vector<k16s> heights(81);
    // Height grows with the square of the column: it climbs 16 raw steps over columns 0 to 4 and
    // 48 over columns 4 to 8. The right-hand cells are therefore steeper than the surface as a
    // whole.
    for (kSize i = 0; i < heights.size(); ++i)
        heights[i] = (k16s)((i % 9) * (i % 9) + 3 * (i / 9));
    const Frame curved = TestSurface(9, 9, heights, 0.001);

    Open(curved);
    Grid("0,0,-100,2,2,200,0", "1", "1");
    const FrameRecord plain = Run(curved);
    // Only this setting changes between the two runs, so any difference in the outputs comes from
    // it. Cells are counted from 1 here: 2 is the cell whose corner is at (1, 0).
    Set("ShowPointsID", "2");
    const FrameRecord shown = Run(curved);

    const TbxKit::FeatureModel& cell = Output(shown, "Local Plane 2").feature;
    EXPECT_EQ(Output(shown, "Global Plane").feature.normal.x, cell.normal.x);
    EXPECT_EQ(Output(shown, "Global Plane").feature.distance, cell.distance);
    // Guards the two checks above, which would prove nothing if the cell's plane matched the
    // global one anyway.
    EXPECT_NE(Output(plain, "Global Plane").feature.normal.x, cell.normal.x);
    for (const char* name : {"Global Max", "Global Min", "Global Flatness"})
        EXPECT_EQ(Output(shown, name).value, Output(plain, name).value) << name;
    // The displayed cell's outline on the global measurements.
    EXPECT_EQ(LinesOf(Output(shown, "Global Min"), outlineColour), (std::vector<Path>{{{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}}));
}

TEST_F(FlatnessLayout, LongPointListsAreThinnedForDrawingOnly)
{
    std::vector<k16s> heights(120 * 100);
    for (kSize i = 0; i < heights.size(); ++i)
        heights[i] = (k16s)((i % 120) * (i / 120) % 5);
    const Frame large = TestSurface(120, 100, heights);
    // 120 columns by 100 rows are 12000 points, of which half are drawn; 40 by 100 are 4000, all
    // drawn.
    const struct
    {
        kSize columns;
        kSize drawn;
    } cases[] = {{120, 6000}, {40, 4000}};

    for (const auto& c : cases)
    {
        Open(large);
        Set("ShowPoints", "1");
        Set("FlexibleRegion1", Box(0, 0, (k64f)c.columns, 100));
        const FrameRecord record = Run(large);
        const std::vector<TbxKit::PointSetModel>& sets = Output(record, "Local Max 1").rendering->pointSets;
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].points.size(), c.drawn) << c.columns;
        // Point 1 of the drawn list is column 2 of the first row, so column 1 was skipped.
        if (c.drawn == 6000)
            EXPECT_EQ(sets[0].points[1].x, (k32f)(2 * Pitch)); // every second point
    }
}

TEST_F(FlatnessLayout, FramesThatCannotBeMeasuredWriteNothingAndReturnTheFailure)
{
    Frame unanchored = frame;
    // One invalid coordinate is enough to make the anchor unusable; the others stay as they were.
    unanchored.anchor[TBX_ANCHOR_Y] = TBX_INVALID_VALUE;
    Frame otherSource = frame;
    // Moves the surface from source 0 to source 1. The copy has to come before the erase.
    otherSource.sources[1] = otherSource.sources[0];
    otherSource.sources.erase(0);

    const struct
    {
        const char* name;
        const char* regionMode;
        const Frame& input;
        kStatus status;
    } cases[] = {
        // The grid layout tests its anchor like the other modes: its cells are never measured unanchored.
        {"grid without anchor", "1", unanchored, kERROR_STATE},
        {"array without anchor", "2", unanchored, kERROR_STATE},
        {"flexible region without anchor", "0", unanchored, kERROR_STATE},
        {"no item of the source", "0", otherSource, kERROR_PARAMETER},
    };

    for (const auto& c : cases)
    {
        // The tool is opened with the good frame, so a refusal can only come from the frame run
        // afterwards.
        Open(frame);
        Grid("0,0,-10,4,4,20,0", "1", "1");
        // Must follow Grid, which sets the mode to "1"; the other way round every case would test
        // the grid.
        Set("RegionMode", c.regionMode);
        const FrameRecord record = RunAny(c.input);
        EXPECT_EQ(record.status, c.status) << c.name;
        EXPECT_TRUE(NothingWritten(record)) << c.name;
        EXPECT_FALSE(Output(record, "Output Measurement").written) << c.name;
    }
}

TEST_F(FlatnessLayout, OlderVersionsRefuseTheCustomizedPoint)
{
    // The version and the mode are handed over as stored settings instead of through Set, so the
    // tool opens with this combination already in place.
    OpenStored({{"ToolVersion", "0"}, {"FlatnessMode", "2"}}, SensorOf(frame));
    // The box covers pixels that all hold data, so a shortage of points cannot be what stops the
    // run.
    Set("FlexibleRegion1", Box(0, 0, 4, 4));
    const FrameRecord record = RunAny(frame);
    EXPECT_EQ(record.status, kERROR_UNIMPLEMENTED);
    EXPECT_TRUE(NothingWritten(record));
}
