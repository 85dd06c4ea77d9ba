// The chart plotter records each series as drawn: label, style, colour and transformed points.
#include <Optic/OpticLib.h>
#include <Optic/kL3dChartPlotter.h>

#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Plotter
{
    kL3dChartPlotter handle = kNULL;

    Plotter()
    {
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
    int plot = 0;
    ASSERT_EQ(kL3dChartPlotter_StartPlot(p.handle, &plot), kOK);

    const kPoint64f gap[] = {{1, 2}, {3, 4}, {5, 6}};
    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 3), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetPointSize(p.handle, 4), kOK);
    ASSERT_EQ(kL3dChartPlotter_LabelSeries(p.handle, "Gap"), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, gap, 3, 0xFFFFFF00), kOK);

    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 0), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetLineWidth(p.handle, 2), kOK);
    const kRect64f region = {-5, 10, 20, 4};
    ASSERT_EQ(kL3dChartPlotter_PlotRect64f(p.handle, &region, 0xFF008000), kOK);

    ASSERT_EQ(kL3dChartPlotter_SetWorld(p.handle, -50, 0, 100, 40), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetTitles(p.handle, "Sensor Range Data", "X(mm)", "Z(mm)"), kOK);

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
    ASSERT_EQ(second->count, 5u);
    const kPoint64f outline[] = {{-5, 10}, {15, 10}, {15, 14}, {-5, 14}, {-5, 10}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(second->points[i].x, outline[i].x);
        EXPECT_EQ(second->points[i].y, outline[i].y);
    }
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
    ASSERT_EQ(kL3dTransform2d_Scale(&t, 0.1, 0.01, &t), kOK);
    ASSERT_EQ(kL3dTransform2d_Translate(&t, 5, 100, &t), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetTransform(p.handle, &t), kOK);

    const kPoint16s raw[] = {{10, -200}, {-32768, 32767}};
    ASSERT_EQ(kL3dChartPlotter_LabelSeries(p.handle, "Top"), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints16s(p.handle, raw, 2, 0xFFFF0000), kOK);
    ASSERT_EQ(kL3dChartPlotter_ResetTransform(p.handle), kOK);
    const kPoint64f plain[] = {{10, -200}};
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, plain, 1, 0xFF0000FF), kOK);

    const kL3dChartSeries* top = kL3dChartPlotter_SeriesAt(p.handle, 0);
    EXPECT_DOUBLE_EQ(top->points[0].x, 10 * 0.1 + 5);
    EXPECT_DOUBLE_EQ(top->points[0].y, -200 * 0.01 + 100);
    EXPECT_DOUBLE_EQ(top->points[1].x, -32768 * 0.1 + 5);
    EXPECT_EQ(kL3dChartPlotter_SeriesAt(p.handle, 1)->points[0].x, 10);
}

TEST(kL3dChartPlotter, StartPlotForgetsTheEarlierChart)
{
    Plotter p;
    const kPoint64f point[] = {{1, 1}};
    ASSERT_EQ(kL3dChartPlotter_StartPlot(p.handle, kNULL), kOK);
    ASSERT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 2), kOK);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, point, 1, 0), kOK);
    ASSERT_EQ(kL3dChartPlotter_StartPlot(p.handle, kNULL), kOK);

    EXPECT_EQ(kL3dChartPlotter_SeriesCount(p.handle), 0u);
    ASSERT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, point, 1, 0), kOK);
    EXPECT_EQ(kL3dChartPlotter_SeriesAt(p.handle, 0)->curveStyle, kL3D_CHART_CURVE_LINES);
}

TEST(kL3dChartPlotter, RefusesBadArguments)
{
    Plotter p;
    EXPECT_EQ(kL3dChartPlotter_SetCurveStyle(p.handle, 4), kERROR_PARAMETER);
    EXPECT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, kNULL, 3, 0), kERROR_PARAMETER);
    EXPECT_EQ(kL3dChartPlotter_PlotPoints64f(p.handle, kNULL, 0, 0), kOK);
    EXPECT_EQ(kL3dChartPlotter_PlotRect64f(p.handle, kNULL, 0), kERROR_PARAMETER);

    // Another kind of object is not a plotter: the verifying cast reports it.
    kAssembly assembly = kNULL;
    ASSERT_EQ(OpticLib_Construct(&assembly), kOK);
    EXPECT_EQ(kL3dChartPlotter_SetPointSize(assembly, 2), kERROR_PARAMETER);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    kObject_Destroy(assembly);
}
