// The Cadence plot: series kept as copies, cleared as a whole, and the checks of its calls.
#include <Cadence/kMsg.h>
#include <Cadence/kPlot.h>

#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

TEST(kPlot, KeepsCopiesOfItsSeriesUntilCleared)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    kPlot plot = kNULL;
    ASSERT_EQ(kPlot_Construct(&plot, alloc), kOK);

    // Lives in the test's own memory, and each of the 20 series is given this same array.
    kPoint64f points[] = {{1, 2}, {3, 4}};
    kPlotSeries series = {};
    kStrCopy(series.label, sizeof(series.label), "Perimeter");
    series.curveStyle = 0;
    series.lineWidth = 2;
    series.colour = 0xFF00FFFF;
    series.count = 2;
    series.points = points;
    for (int i = 0; i < 20; ++i) // enough to move the list's storage
        ASSERT_EQ(kPlot_AddSeries(plot, &series), kOK);
    // Changed after the series were added: a plot that had kept the caller's pointer would now
    // read 99 instead of 1.
    points[0].x = 99;

    // Fatal on a mismatch, because the loop dereferences what kPlot_SeriesAt returns, and that is
    // null past the end.
    ASSERT_EQ(kPlot_SeriesCount(plot), 20u);
    for (kSize i = 0; i < 20; ++i)
    {
        const kPlotSeries* s = kPlot_SeriesAt(plot, i);
        EXPECT_STREQ(s->label, "Perimeter");
        EXPECT_EQ(s->lineWidth, 2);
        ASSERT_EQ(s->count, 2u);
        EXPECT_EQ(s->points[0].x, 1) << "the plot holds its own copy";
        EXPECT_EQ(s->points[1].y, 4);
    }
    // Twenty series have the indices 0 to 19, so 20 is the first one outside.
    EXPECT_EQ(kPlot_SeriesAt(plot, 20), nullptr);

    const kRect64f world = {-5, 10, 20, 30};
    ASSERT_EQ(kPlot_SetWorld(plot, &world), kOK);
    // The null x-axis title has to read back as an empty string, not as null.
    ASSERT_EQ(kPlot_SetTitles(plot, "T", kNULL, "Z"), kOK);
    EXPECT_STREQ(kPlot_XAxisTitle(plot), "");
    // One call has to reset the series, the world and the titles together.
    ASSERT_EQ(kPlot_Clear(plot), kOK);
    EXPECT_EQ(kPlot_SeriesCount(plot), 0u);
    EXPECT_EQ(kPlot_World(plot).width, 0);
    EXPECT_STREQ(kPlot_Title(plot), "");

    // Wrapped in a message, the plot goes with it.
    kMsgHeader header = {};
    kMsg msg = kNULL;
    ASSERT_EQ(kMsg_Construct(&msg, &header, plot, alloc), kOK);
    // The plot must not be destroyed as well: the message released it, and the live count of 0
    // below confirms that both are gone.
    EXPECT_EQ(kObject_Destroy(msg), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    kObject_Destroy(alloc);
}

TEST(kPlot, RefusesBadArgumentsAndReportsOtherObjects)
{
    kPlot plot = kNULL;
    ASSERT_EQ(kPlot_Construct(&plot, kNULL), kOK);
    kPlotSeries series = {};
    // The points pointer is still null from the initialiser, so this series claims three points
    // without having them.
    series.count = 3;
    EXPECT_EQ(kPlot_AddSeries(plot, &series), kERROR_PARAMETER);
    EXPECT_EQ(kPlot_AddSeries(plot, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kPlot_SetWorld(plot, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kPlot_Construct(kNULL, kNULL), kERROR_PARAMETER);

    // Null reads as empty without a report; another object is reported.
    EXPECT_EQ(kPlot_SeriesCount(kNULL), 0u);
    EXPECT_EQ(kPlot_Clear(kNULL), kERROR_PARAMETER);
    // Reading the record here separates the null cases from the wrong-type case, so the single
    // failure counted below belongs to kPlot_Clear(msg).
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    kMsgHeader header = {};
    kMsg msg = kNULL;
    ASSERT_EQ(kMsg_Construct(&msg, &header, kNULL, kNULL), kOK);
    // A live object of another class gives the same status as null, but also leaves a report.
    EXPECT_EQ(kPlot_Clear(msg), kERROR_PARAMETER);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    kObject_Destroy(msg);
    kObject_Destroy(plot);
}
