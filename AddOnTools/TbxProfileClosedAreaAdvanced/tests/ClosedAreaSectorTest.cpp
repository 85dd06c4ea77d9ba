// The Sector method through the host and the built plug-in: the area of a ring seen by a pair, the region it
// is measured in, gaps, the centre from a feature, the missing anchor, failed frames, the graphic and the chart.
#include "ClosedAreaSession.h"

#include <cfloat>
#include <optional>

using namespace ClosedAreaTest;

namespace
{
// Pi times the square of the radius 10 that the tests here give their rings, about 314.16 square
// mm.
const k64f RingArea = M_PI * 100;

// Two gaps in the ring (30 and 20 degrees), both longer than 1 mm of arc.
bool TwoGaps(k64f angle)
{
    // The limits are exclusive, so the points at exactly 40, 70, 200 and 220 degrees stay and
    // bound the gaps. On a radius of 10 the arcs are about 5.24 and 3.49 mm. The first gap falls
    // in the upper half (source 0), the second in the lower half (source 1).
    return (angle > 40 && angle < 70) || (angle > 200 && angle < 220);
}

class ClosedAreaSector : public ClosedAreaSession
{
protected:
    void SetUp() override { Open(RingPair(3, 20, 10)); }

    FrameRecord Routed(const Frame& frame)
    {
        // Routing has to be on before the frame runs: without it the record holds an empty chart
        // entry, as the first test below checks.
        EXPECT_EQ(session->SetDiagnosticsRouted(true), kOK);
        return Run(frame);
    }

    // Returns a reference into the record, so the record must outlive it. Callers keep the record
    // in a local variable for that reason.
    const ChartRecord& Chart(const FrameRecord& record)
    {
        // ASSERT macros cannot be used in a function that returns a value. A missing chart is
        // therefore reported as a failure, and this empty chart gives the function something valid
        // to refer to after it returns.
        static const ChartRecord none;
        EXPECT_EQ(record.diagnostics.size(), 1u);
        EXPECT_EQ(record.charts.size(), 1u);
        if (record.charts.empty() || !record.charts[0])
        {
            ADD_FAILURE() << "no chart";
            return none;
        }
        EXPECT_EQ(record.diagnostics[0], "kMsg");
        return *record.charts[0];
    }
};

// Keeps the order and the repeats of the series, so a comparison also checks the series' order and
// how many stretches the perimeter has.
std::vector<std::string> Labels(const ChartRecord& chart)
{
    std::vector<std::string> labels;
    for (const ChartSeriesRecord& s : chart.series)
        labels.push_back(s.label);
    return labels;
}
} // namespace

TEST_F(ClosedAreaSector, MeasuresARingSeenByAPairAtItsCentre)
{
    FrameRecord record = Run(RingPair(3, 20, 10));

    const OutputRecord& area = Area(record);
    EXPECT_EQ(area.decision, TBX_DECISION_VALID);
    // Half a percent is about 1.57 square mm, room for the 0.01 mm raw grid and for a perimeter
    // made of straight pieces.
    EXPECT_NEAR(area.value, RingArea, RingArea * 0.005);
    ExpectPoint(area.resultPosition, 3, 0, 20, 0.01);
    ExpectPoint(area.labelPosition, 3, 0, 20, 0.01);

    ASSERT_TRUE(area.rendering);
    ASSERT_EQ(area.rendering->lineSets.size(), 1u) << "no gap: one closed stretch";
    // The default SampleSpacing of 1 degree divides a turn into 360 steps, so more than 300 points
    // means the stretch runs nearly all the way round.
    EXPECT_GT(area.rendering->lineSets[0].points.size(), 300u);
    EXPECT_EQ(area.rendering->lineSets[0].width, 2.0f);
    EXPECT_EQ(area.rendering->lineSets[0].colour, 0xFF00FFFFu);
    ASSERT_EQ(area.rendering->pointSets.size(), 1u);
    const TbxKit::PointSetModel& centre = area.rendering->pointSets[0];
    EXPECT_EQ(centre.size, 4.0f);
    EXPECT_EQ(centre.shape, 2);
    ASSERT_EQ(centre.points.size(), 1u);
    EXPECT_NEAR(centre.points[0].x, 3, 0.01);
    EXPECT_NEAR(centre.points[0].z, 20, 0.01);

    // The entry for the diagnostic is still there, but it is null.
    EXPECT_TRUE(record.charts.size() == 1 && !record.charts[0]) << "no chart while diagnostics are not routed";
}

TEST_F(ClosedAreaSector, MeasuresInTheConfiguredRegionMovedByTheAnchor)
{
    Set("UseRegion", "1");
    // From -12 to 12 on both axes before the anchor moves it. The ring below spans x 20 to 40 and
    // z 30 to 50. An anchor of 30 and 40 moves the region to 18..42 and 28..52, which holds the
    // whole ring; with a zero anchor it ends at 12 and touches none of it.
    Set("Region", "-12,-12,24,24");
    struct Case
    {
        const char* name;
        std::array<k64f, 4> anchor;
        bool measured;
    };
    const Case cases[] = {{"moved onto the ring", {30, 0, 40, 0}, true}, {"left where it is", {0, 0, 0, 0}, false}};

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Frame frame = RingPair(30, 40, 10);
        frame.anchor = c.anchor;
        FrameRecord record = Routed(frame);

        if (c.measured)
            EXPECT_NEAR(Area(record).value, RingArea, RingArea * 0.005);
        else
            EXPECT_EQ(Area(record).value, -DBL_MAX);
        EXPECT_EQ(Area(record).decision, c.measured ? TBX_DECISION_VALID : TBX_DECISION_INVALID_VALUE);

        const ChartSeriesRecord& region = Chart(record).series.back();
        EXPECT_EQ(region.label, "Region");
        EXPECT_EQ(region.colour, 0xFF008000u) << "the measurement region, green";
        // Five points draw a closed rectangle. Point 0 is the corner with the smallest x and z,
        // and point 2 is the opposite one, at -12 + 24 = 12 plus the anchor.
        ASSERT_EQ(region.points.size(), 5u);
        EXPECT_EQ(region.points[0].x, -12 + c.anchor[0]);
        EXPECT_EQ(region.points[0].y, -12 + c.anchor[2]);
        EXPECT_EQ(region.points[2].x, 12 + c.anchor[0]);
    }
}

TEST_F(ClosedAreaSector, WithoutARegionMeasuresTheBoxAroundBothInputsDataRegions)
{
    // The second input's data lie 100 mm higher: only the box around both data regions holds both.
    Frame frame = RingPair(3, 20, 10);
    frame.sources[1].profile.offset.z = 100;
    FrameRecord record = Routed(frame);

    const kRect64f top = RawDataRect(RingScale, {0, 0, 0});
    // One rectangle starts at -327.68 and is 655.35 high. The raised one shares its x range, so
    // the box keeps the lower edge and grows by 100 to a height of 755.35.
    const kRect64f union_ = {top.x, top.y, top.width, top.height + 100};
    const ChartRecord& chart = Chart(record);
    EXPECT_EQ(chart.world.x, union_.x);
    EXPECT_EQ(chart.world.y, union_.y);
    EXPECT_EQ(chart.world.width, union_.width);
    EXPECT_DOUBLE_EQ(chart.world.height, union_.height);
    const ChartSeriesRecord& region = chart.series.back();
    EXPECT_EQ(region.colour, 0xFF0000FFu) << "the data rectangle, blue";
    EXPECT_DOUBLE_EQ(region.points[2].y, union_.y + union_.height);
    // Only the decision is checked: with its lower half moved up by 100 mm the shape is no longer
    // a ring, and RingArea does not apply.
    EXPECT_EQ(Area(record).decision, TBX_DECISION_VALID);
}

TEST_F(ClosedAreaSector, AGapAboveMaxGapMakesTheAreaInvalidAndSplitsThePerimeter)
{
    // With a limit of 1 mm both gaps are too long, at roughly 5.2 and 3.5 mm of arc.
    Set("UseMaxGap", "1");
    Set("MaxGap", "1.0");
    FrameRecord record = Routed(RingPair(3, 20, 10, TwoGaps));

    EXPECT_EQ(Area(record).value, -DBL_MAX);
    EXPECT_EQ(Area(record).decision, TBX_DECISION_INVALID_VALUE);
    // The centre is still reported although the area is invalid.
    ExpectPoint(Area(record).resultPosition, 3, 0, 20, 0.5);

    // The longest gap lies between the last point and the first; the other splits the perimeter in two.
    const GraphicRecord& graphic = *Area(record).rendering;
    ASSERT_EQ(graphic.lineSets.size(), 2u);
    EXPECT_EQ(graphic.pointSets.size(), 1u);

    const ChartRecord& chart = Chart(record);
    // The checks below rely on these positions: 0 is the gap and 2 and 3 are the two perimeter
    // stretches.
    EXPECT_EQ(Labels(chart),
              (std::vector<std::string>{"Gap", "Center", "Perimeter", "Perimeter", "Top", "Bottom", "Region"}));
    const ChartSeriesRecord& gap = chart.series[0];
    ASSERT_EQ(gap.points.size(), 3u);
    EXPECT_NEAR(gap.points[1].x, 3, 0.5) << "gap end, centre, gap end";
    // Both gap ends lie on the ring, so each is one radius, 10 mm, from the centre.
    EXPECT_NEAR(std::hypot(gap.points[0].x - gap.points[1].x, gap.points[0].y - gap.points[1].y), 10, 0.1);
    EXPECT_NEAR(std::hypot(gap.points[2].x - gap.points[1].x, gap.points[2].y - gap.points[1].y), 10, 0.1);

    // The graphic's stretches are the chart's perimeter series.
    for (kSize i = 0; i < 2; ++i)
    {
        const std::vector<kPoint64f>& series = chart.series[2 + i].points;
        const std::vector<kPoint3d32f>& line = graphic.lineSets[i].points;
        ASSERT_EQ(line.size(), series.size()) << i;
        for (kSize j = 0; j < line.size(); ++j)
        {
            // The chart holds doubles and the graphic floats. Casting the chart's value the same
            // way allows an exact comparison; the chart's y is the graphic's z.
            EXPECT_EQ(line[j].x, (k32f)series[j].x);
            EXPECT_EQ(line[j].y, 0.0f);
            EXPECT_EQ(line[j].z, (k32f)series[j].y);
        }
    }
}

TEST_F(ClosedAreaSector, WithoutUseMaxGapAGappedRingStillHasAnArea)
{
    // UseMaxGap stays at its default, off, so this limit must have no effect.
    Set("MaxGap", "1.0");
    FrameRecord record = Routed(RingPair(3, 20, 10, TwoGaps));

    EXPECT_EQ(Area(record).decision, TBX_DECISION_VALID);
    // Even with both gap sectors left out completely, 310 of 360 degrees remain, 0.86 of the ring,
    // so 0.8 is a loose lower bound. The area stays below the full ring because a straight line
    // across a gap runs inside the circle.
    EXPECT_GT(Area(record).value, RingArea * 0.8);
    EXPECT_LT(Area(record).value, RingArea);
    EXPECT_EQ(Area(record).rendering->lineSets.size(), 1u);
    EXPECT_EQ(Labels(Chart(record)), (std::vector<std::string>{"Center", "Perimeter", "Top", "Bottom", "Region"}));
}

TEST_F(ClosedAreaSector, CenterModeFeatureInputMeasuresAroundTheFeature)
{
    Set("CenterMode", "Feature Input");
    Frame frame = RingPair(3, 20, 10);
    FeatureData centre;
    // Off the ring's true centre by 0.25 in x and z. The zero tolerance below then shows that the
    // given point is used as it is, not a centre computed from the data.
    centre.position = {3.25, 0, 20.25};
    frame.features = {centre};
    FrameRecord record = Run(frame);

    EXPECT_EQ(Area(record).decision, TBX_DECISION_VALID);
    EXPECT_NEAR(Area(record).value, RingArea, RingArea * 0.01);
    ExpectPoint(Area(record).resultPosition, 3.25, 0, 20.25, 0);

    // CenterMode still asks for a feature, but the frame no longer brings one.
    frame.features.clear();
    record = Run(frame);
    EXPECT_EQ(Area(record).value, -DBL_MAX) << "a given centre that is invalid gives no area";
    EXPECT_EQ(Area(record).decision, TBX_DECISION_INVALID_VALUE);
}

TEST_F(ClosedAreaSector, AMissingAnchorGivesDecision4AtTheFeaturesPoint)
{
    Set("UseRegion", "1");
    Frame frame = RingPair(3, 20, 10);
    // One missing component, here z, is enough to make the anchor invalid.
    frame.anchor[2] = TBX_INVALID_VALUE;
    FeatureData feature;
    feature.position = {1, 0, 2};
    frame.features = {feature};
    FrameRecord record = Routed(frame);

    EXPECT_EQ(Area(record).value, -DBL_MAX);
    EXPECT_EQ(Area(record).decision, TBX_DECISION_INVALID_ANCHOR);
    // CenterMode is left at its default, Bounding Box, yet the position reported is the feature's.
    ExpectPoint(Area(record).resultPosition, 1, 0, 2, 0);
    ASSERT_TRUE(Area(record).rendering);
    EXPECT_TRUE(Area(record).rendering->lineSets.empty()) << "the algorithm did not run";
    EXPECT_EQ(Area(record).rendering->pointSets.size(), 1u);
    // The raw data and the region are still charted; only the perimeter is absent.
    EXPECT_EQ(Labels(Chart(record)), (std::vector<std::string>{"Center", "Top", "Bottom", "Region"}));
}

TEST_F(ClosedAreaSector, WithoutASelectedInputEveryMeasurementIsInvalid)
{
    Frame frame = RingPair(3, 20, 10);
    // Source 1 is still in the frame, so one remaining input does not stand in for the missing
    // one.
    frame.sources.erase(0);
    FrameRecord record = Routed(frame);

    ExpectAllInvalid(record, TBX_DECISION_INVALID_VALUE);
    EXPECT_FALSE(record.charts.at(0));
}

TEST_F(ClosedAreaSector, WithoutAreaInTheConfigurationOnlyTheChartIsMade)
{
    // A copy, taken while the session is still open, because the session is closed before the
    // edited configuration is opened again.
    ConfigRecord stored = session->Config();
    stored.outputs.clear();
    session.reset();
    std::string error;
    ASSERT_EQ(ToolSession::OpenStored(*plugin, SensorOf(RingPair(3, 20, 10)), stored, session, error), kOK) << error;

    FrameRecord record = Routed(RingPair(3, 20, 10));
    // With no outputs Area() would throw, since it reads output 0, so the chart is the only result
    // left to check.
    EXPECT_TRUE(record.outputs.empty());
    EXPECT_EQ(Labels(Chart(record)), (std::vector<std::string>{"Center", "Perimeter", "Top", "Bottom", "Region"}));
}

TEST_F(ClosedAreaSector, ChartsTheRawDataWithTheStylesOfEachSeries)
{
    // MaxGap keeps its default of 1 mm, which both gaps exceed. That brings in the Gap series and
    // splits the perimeter, so every kind of series appears.
    Set("UseMaxGap", "1");
    Frame frame = RingPair(3, 20, 10, TwoGaps);
    FrameRecord record = Routed(frame);
    const ChartRecord& chart = Chart(record);

    EXPECT_EQ(chart.title, "Sensor Range Data");
    EXPECT_EQ(chart.xAxisTitle, "X(mm)");
    EXPECT_EQ(chart.yAxisTitle, "Z(mm)");
    // Both sources have the same scale and no offset, so the box around them equals the rectangle
    // of one.
    const kRect64f data = RawDataRect(RingScale, {0, 0, 0});
    EXPECT_EQ(chart.world.x, data.x);
    EXPECT_EQ(chart.world.height, data.height);

    struct Style
    {
        const char* label;
        k32s curveStyle;
        k64f pointSize, lineWidth;
        k32u colour;
    };
    // Listed in the order of the chart's series and matched by index. The region is blue here
    // because UseRegion is off; a configured region is green.
    const Style styles[] = {{"Gap", 3, 4, 1, 0xFFFFFF00},       {"Center", 2, 8, 1, 0xFF00FFFF},
                            {"Perimeter", 0, 8, 2, 0xFF00FFFF}, {"Perimeter", 0, 8, 2, 0xFF00FFFF},
                            {"Top", 1, 8, 2, 0xFFFF0000},       {"Bottom", 1, 8, 2, 0xFF00FF00},
                            {"Region", 0, 8, 2, 0xFF0000FF}};
    ASSERT_EQ(chart.series.size(), std::size(styles));
    for (kSize i = 0; i < std::size(styles); ++i)
    {
        const ChartSeriesRecord& s = chart.series[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(s.label, styles[i].label);
        EXPECT_EQ(s.curveStyle, styles[i].curveStyle);
        EXPECT_EQ(s.pointSize, styles[i].pointSize);
        EXPECT_EQ(s.lineWidth, styles[i].lineWidth);
        EXPECT_EQ(s.colour, styles[i].colour);
    }

    // The raw ranges through the scale and offset: the profiles' points in real units.
    for (int source : {0, 1})
    {
        const std::vector<kPoint16s>& raw = frame.sources[source].profile.points;
        // Series 4 is Top and holds source 0, series 5 is Bottom and holds source 1. The offsets
        // are zero, so only the scale counts: the raw point (1300, 2000) becomes x 13, z 20, the
        // ring's point at 0 degrees.
        const ChartSeriesRecord& s = chart.series[4 + source];
        ASSERT_EQ(s.points.size(), raw.size());
        for (kSize j = 0; j < raw.size(); ++j)
        {
            EXPECT_DOUBLE_EQ(s.points[j].x, raw[j].x * RingScale.x);
            EXPECT_DOUBLE_EQ(s.points[j].y, raw[j].y * RingScale.z);
        }
    }
}
