// The chart plotter records each series as drawn: label, style, colour and transformed points.
#include <Cadence/kMsg.h>
#include <Cadence/kPlot.h>
#include <Optic/OpticLib.h>
#include <Optic/kL3dChartPlotter.h>

#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Owns one plotter for the length of a test, so an early return from a failed ASSERT still
// destroys it.
struct Plotter
{
    kL3dChartPlotter handle = kNULL;

    Plotter()
    {
        // ASSERT cannot be used in a constructor, so a failure is recorded here and the test body
        // still runs.
        EXPECT_EQ(kL3dChartPlotter_Construct(&handle, 0, kNULL), kOK);
    }
    ~Plotter()
    {
        kObject_Destroy(handle);
    }
};
} // namespace

TEST(kL3dChartPlotter, RecordsSeriesInOrderWithTheirStyleAndLabel)
{
    Plotter p;
    // The address of a plain int serves as the plot handle, since this test only checks that the
    // plotter hands the same pointer back.
    int plot = 0;
    ASSERT_EQ(kL3dChartPlotter_StartPlot(p.handle, &plot), kOK);

    const kPoint64f gap[] = {{1, 2}, {3, 4}, {5, 6}};
    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 3), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetPointSize(p.handle, 4), kOK);
    ASSERT_EQ(kL3dChartPlotter_LabelSeries(p.handle, "Gap"), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, gap, 3, 0xFFFFFF00), kOK);

    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 0), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetLineWidth(p.handle, 2), kOK);
    // The fields are x, y, width and height, so the opposite corner is at (-5 + 20, 10 + 4) = (15,
    // 14).
    const kRect64f region = {-5, 10, 20, 4};
    ASSERT_EQ(kL3dChartPlotter_PlotRect64f(p.handle, &region, 0xFF008000), kOK);

    ASSERT_EQ(kL3dChartPlotter_SetWorld(p.handle, -50, 0, 100, 40), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetTitles(p.handle, "Sensor Range Data", "X(mm)", "Z(mm)"), kOK);

    // Fatal, because the series are dereferenced below without a null check.
    ASSERT_EQ(kL3dChartPlotter_SeriesCount(p.handle), 2u);
    const kL3dChartSeries* first = kL3dChartPlotter_SeriesAt(p.handle, 0);
    EXPECT_STREQ(first->label, "Gap");
    EXPECT_EQ(first->curveStyle, 3);
    EXPECT_EQ(first->pointSize, 4);
    EXPECT_EQ(first->colour, 0xFFFFFF00u);
    ASSERT_EQ(first->count, 3u);
    EXPECT_EQ(first->points[2].x, 5);
    EXPECT_EQ(first->points[2].y, 6);

    const kL3dChartSeries* second = kL3dChartPlotter_SeriesAt(p.handle, 1);
    EXPECT_STREQ(second->label, "") << "a label names the next series only";
    EXPECT_EQ(second->lineWidth, 2);
    // A rectangle is recorded as a closed outline: four corners, then the first one again so that
    // a line style draws the last edge.
    ASSERT_EQ(second->count, 5u);
    const kPoint64f outline[] = {{-5, 10}, {15, 10}, {15, 14}, {-5, 14}, {-5, 10}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(second->points[i].x, outline[i].x);
        EXPECT_EQ(second->points[i].y, outline[i].y);
    }
    // An index equal to the count gives null, so callers can detect the end.
    EXPECT_EQ(kL3dChartPlotter_SeriesAt(p.handle, 2), nullptr);
    EXPECT_EQ(kL3dChartPlotter_Plot(p.handle), (kObject)&plot);
    EXPECT_STREQ(kL3dChartPlotter_XAxisTitle(p.handle), "X(mm)");
    EXPECT_EQ(kL3dChartPlotter_World(p.handle).width, 100);
}

TEST(kL3dChartPlotter, TransformAppliesToPointsDrawnUntilReset)
{
    Plotter p;
    ASSERT_EQ(kL3dChartPlotter_StartPlot(p.handle, kNULL), kOK);

    kL3dTransform2d t;
    ASSERT_EQ(kL3dTransform2d_Identity(&t), kOK);
    // The same object is source and result. With the shift added after the scale, x becomes 0.1 x
    // + 5 and y becomes 0.01 y + 100.
    ASSERT_EQ(kL3dTransform2d_Scale(&t, 0.1, 0.01, &t), kOK);
    ASSERT_EQ(kL3dTransform2d_Translate(&t, 5, 100, &t), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetTransform(p.handle, &t), kOK);

    // The second point holds the two limits of a 16-bit value, which must survive the conversion
    // to floating point before scaling.
    const kPoint16s raw[] = {{10, -200}, {-32768, 32767}};
    ASSERT_EQ(kL3dChartPlotter_LabelSeries(p.handle, "Top"), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints16s(p.handle, raw, 2, 0xFFFF0000), kOK);
    ASSERT_EQ(kL3dChartPlotter_ResetTransform(p.handle), kOK);
    const kPoint64f plain[] = {{10, -200}};
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, plain, 1, 0xFF0000FF), kOK);

    const kL3dChartSeries* top = kL3dChartPlotter_SeriesAt(p.handle, 0);
    // The first raw point (10, -200) maps to (6, 98). The comparison allows for rounding, because
    // the matrix product need not round exactly as this expression does.
    EXPECT_DOUBLE_EQ(top->points[0].x, 10 * 0.1 + 5);
    EXPECT_DOUBLE_EQ(top->points[0].y, -200 * 0.01 + 100);
    EXPECT_DOUBLE_EQ(top->points[1].x, -32768 * 0.1 + 5);
    // Drawn after the reset, so x stays 10, while the earlier series keeps the values it was given
    // when drawn.
    EXPECT_EQ(kL3dChartPlotter_SeriesAt(p.handle, 1)->points[0].x, 10);
}

TEST(kL3dChartPlotter, StartPlotForgetsTheEarlierChart)
{
    Plotter p;
    const kPoint64f point[] = {{1, 1}};
    ASSERT_EQ(kL3dChartPlotter_StartPlot(p.handle, kNULL), kOK);
    // A style other than the default, so that the last check can tell a reset style from one that
    // was carried over.
    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 2), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, point, 1, 0), kOK);
    ASSERT_EQ(kL3dChartPlotter_StartPlot(p.handle, kNULL), kOK);

    EXPECT_EQ(kL3dChartPlotter_SeriesCount(p.handle), 0u);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, point, 1, 0), kOK);
    // The second StartPlot must restore the drawing settings as well as drop the series.
    EXPECT_EQ(kL3dChartPlotter_SeriesAt(p.handle, 0)->curveStyle, kL3D_CHART_CURVE_LINES);
}

TEST(kL3dChartPlotter, RefusesBadArguments)
{
    Plotter p;
    // One past style 3, which the first test sets with success.
    EXPECT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 4), kERROR_PARAMETER);
    EXPECT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, kNULL, 3, 0), kERROR_PARAMETER);
    // A null pointer is accepted when the count is 0, as there is nothing to read; with a count of
    // 3 it is refused above.
    EXPECT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, kNULL, 0, 0), kOK);
    EXPECT_EQ(kL3dChartPlotter_PlotRect64f(p.handle, kNULL, 0), kERROR_PARAMETER);

    // Another kind of object is not a plotter: the verifying cast reports it.
    kAssembly assembly = kNULL;
    ASSERT_EQ(OpticLib_Construct(&assembly), kOK);
    EXPECT_EQ(kL3dChartPlotter_SetPointSize(assembly, 2), kERROR_PARAMETER);
    // One recorded failure for the whole test: the wrong object type reports through the cast, and
    // the plain argument errors above must add none.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    kObject_Destroy(assembly);
}

TEST(kL3dChartPlotter, DrawsIntoACadencePlotThatTravelsInAMessage)
{
    Plotter p;
    kPlot plot = kNULL;
    ASSERT_EQ(kPlot_Construct(&plot, kNULL), kOK);
    // Put into the plot beforehand, so that the empty count after StartPlot proves that old series
    // were cleared.
    const kPoint64f stale[] = {{9, 9}};
    kPlotSeries old = {};
    old.count = 1;
    old.points = stale;
    ASSERT_EQ(kPlot_AddSeries(plot, &old), kOK);

    ASSERT_EQ(kL3dChartPlotter_StartPlot(p.handle, plot), kOK);
    EXPECT_EQ(kPlot_SeriesCount(plot), 0u) << "a new chart starts empty";

    const kPoint64f centre[] = {{1, 2}};
    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 2), kOK);
    // Set once and never changed, so all three series are expected with size 8; a label, in
    // contrast, must be given for each series.
    ASSERT_EQ(kL3dChartPlotter_SetPointSize(p.handle, 8), kOK);
    ASSERT_EQ(kL3dChartPlotter_LabelSeries(p.handle, "Center"), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, centre, 1, 0xFF00FFFF), kOK);
    kL3dTransform2d t;
    ASSERT_EQ(kL3dTransform2d_Identity(&t), kOK);
    // Both factors are powers of two, so the scaled points are exact and can be compared with
    // EXPECT_EQ below.
    ASSERT_EQ(kL3dTransform2d_Scale(&t, 0.5, 0.25, &t), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetTransform(p.handle, &t), kOK);
    // Scaled by 0.5 and 0.25, these become (2, 2) and (-1, 0.5).
    const kPoint16s raw[] = {{4, 8}, {-2, 2}};
    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 1), kOK);
    ASSERT_EQ(kL3dChartPlotter_LabelSeries(p.handle, "Top"), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints16s(p.handle, raw, 2, 0xFFFF0000), kOK);
    // Without this the region's corners would be scaled too, and the outline would not match the
    // expected one.
    ASSERT_EQ(kL3dChartPlotter_ResetTransform(p.handle), kOK);
    const kRect64f region = {0, 0, 2, 1};
    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 0), kOK);
    ASSERT_EQ(kL3dChartPlotter_LabelSeries(p.handle, "Region"), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotRect64f(p.handle, &region, 0xFF0000FF), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetWorld(p.handle, -1, -2, 10, 20), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetTitles(p.handle, "Sensor Range Data", "X(mm)", "Z(mm)"), kOK);

    // The plot goes into a message, which owns it; read back through the message.
    kMsgHeader header = {};
    kMsg msg = kNULL;
    ASSERT_EQ(kMsg_Construct(&msg, &header, plot, kNULL), kOK);
    // Destroyed before the plot is read, so a label or point array that still belonged to the
    // plotter would not go unnoticed by design of the test.
    kDestroyRef(&p.handle); // the plotter's own recording is gone; the plot keeps the chart
    // Borrowed from the message, so it is not destroyed separately.
    kPlot carried = kMsg_Data(msg);

    ASSERT_EQ(kPlot_SeriesCount(carried), 3u);
    struct Expected
    {
        const char* label;
        k32s style;
        k64f pointSize;
        k32u colour;
        std::vector<kPoint64f> points;
    };
    // In drawing order. Center was drawn before the transform was set and keeps its raw point;
    // Region is the outline of a 2 by 1 rectangle.
    const Expected expected[] = {{"Center", 2, 8, 0xFF00FFFF, {{1, 2}}},
                                 {"Top", 1, 8, 0xFFFF0000, {{2, 2}, {-1, 0.5}}},
                                 {"Region", 0, 8, 0xFF0000FF, {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}}};
    for (kSize i = 0; i < 3; ++i)
    {
        const kPlotSeries* s = kPlot_SeriesAt(carried, i);
        // Adds the series label to any failure message from this pass of the loop.
        SCOPED_TRACE(expected[i].label);
        EXPECT_STREQ(s->label, expected[i].label);
        EXPECT_EQ(s->curveStyle, expected[i].style);
        EXPECT_EQ(s->pointSize, expected[i].pointSize);
        EXPECT_EQ(s->colour, expected[i].colour);
        // Fatal, because the loop below runs to s->count and would otherwise index past the
        // expected points.
        ASSERT_EQ(s->count, expected[i].points.size());
        for (kSize j = 0; j < s->count; ++j)
        {
            EXPECT_EQ(s->points[j].x, expected[i].points[j].x) << j;
            EXPECT_EQ(s->points[j].y, expected[i].points[j].y) << j;
        }
    }
    EXPECT_EQ(kPlot_World(carried).y, -2);
    EXPECT_EQ(kPlot_World(carried).height, 20);
    EXPECT_STREQ(kPlot_Title(carried), "Sensor Range Data");
    EXPECT_STREQ(kPlot_YAxisTitle(carried), "Z(mm)");

    // The cast of a message tells a message from the plot it carries.
    EXPECT_EQ(xxkMsg_Cast(msg, __FILE__, __LINE__), (kMsgClass*)msg);
    // A plot is not a message, so the cast gives null and accounts for the single check failure
    // expected next.
    EXPECT_EQ(xxkMsg_Cast(carried, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    // Releases the message together with the plot it owns, so carried must not be used after this.
    kObject_Dispose(msg);
}
