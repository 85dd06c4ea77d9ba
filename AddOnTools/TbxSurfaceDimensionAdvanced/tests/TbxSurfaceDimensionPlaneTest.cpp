// The dimension plug-in with the reference method "Plane": the foot point on the fitted plane, the height
// statistics of the measured region above it, and the plane in the graphics.
#include "DimensionSession.h"

using namespace DimensionTest;

namespace
{
class DimensionPlane : public DimensionSession
{
protected:
    // Opens the tool on the frame with the plane as reference.
    void OpenWithPlane(const Frame& frame, const PixelRegion& reference, const PixelRegion& measured)
    {
        Open(frame);
        PlaceRegions(frame, reference, measured);
        Set("ExtractionMethodRef", "Plane");
    }
};

// A surface of columns x rows at height 0 with the measured raw heights in the block from (c0, r0), row by row.
Frame WithBlock(kSize columns, kSize rows, kSize c0, kSize r0, kSize width, const std::vector<k16s>& block)
{
    std::vector<k16s> heights(columns * rows, 0);
    for (kSize i = 0; i < block.size(); ++i)
        heights[(r0 + i / width) * columns + c0 + i % width] = block[i];
    return TestSurface(columns, rows, heights);
}
} // namespace

TEST_F(DimensionPlane, FlatRegionAboveOrBelowAHorizontalReference)
{
    const struct
    {
        const char* name;
        k16s height; // of the measured region, raw
        bool absolute;
        k64f statistic; // the four height statistics
        k64f dimension; // "Height"
    } cases[] = {
        {"1 above", 100, false, 1, 1},
        {"1 below", -100, false, -1, -1},
        {"1 below, absolute", -100, true, -1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Frame frame = WithBlock(8, 4, 5, 1, 2, std::vector<k16s>(4, c.height));
        OpenWithPlane(frame, {0, 0, 4, 4}, {5, 1, 2, 2});
        Set("Absolute", c.absolute ? "1" : "0");

        const FrameRecord record = Run(frame);
        for (const char* name : {"AverageHeight", "MedianHeight", "MinHeight", "MaxHeight"})
            EXPECT_NEAR(Value(record, name), c.statistic, 1e-12) << name;
        EXPECT_EQ(Value(record, "StandardDeviation"), 0);
        EXPECT_NEAR(Value(record, "Height"), c.dimension, 1e-12);
        EXPECT_NEAR(Value(record, "Width"), 0, 1e-12);
        EXPECT_NEAR(Value(record, "Distance"), 1, 1e-12);
    }
}

TEST_F(DimensionPlane, ReferencePointIsTheFootOfTheMeasuredPointOnATiltedPlane)
{
    // The reference region lies on z = 0.1 x + 0.2 y + 1, raw 10 c + 20 r + 100; the measured pixel (7, 3) is 2.5
    // above it.
    std::vector<k16s> heights;
    for (kSize r = 0; r < 5; ++r)
        for (kSize c = 0; c < 8; ++c)
            heights.push_back((k16s)(10 * c + 20 * r + 100));
    heights[3 * 8 + 7] += 250;
    const Frame frame = TestSurface(8, 5, heights);

    const kPoint3d64f m = {7, 3, (10 * 7 + 20 * 3 + 100 + 250) * 0.01};
    const k64f length = std::sqrt(0.1 * 0.1 + 0.2 * 0.2 + 1);
    const kPoint3d64f n = {-0.1 / length, -0.2 / length, 1 / length};
    const k64f s = (m.z - 0.1 * m.x - 0.2 * m.y - 1) / length;
    const kPoint3d64f r = {m.x - s * n.x, m.y - s * n.y, m.z - s * n.z};

    OpenWithPlane(frame, {0, 0, 5, 5}, {7, 3, 1, 1});
    Set("Absolute", "0");
    const FrameRecord record = Run(frame);

    EXPECT_NEAR(Value(record, "Width"), m.x - r.x, 1e-9);
    EXPECT_NEAR(Value(record, "Length"), m.y - r.y, 1e-9);
    EXPECT_NEAR(Value(record, "Height"), m.z - r.z, 1e-9);
    EXPECT_NEAR(Value(record, "Distance"), s, 1e-9);
    EXPECT_NEAR(Value(record, "CenterX"), (m.x + r.x) / 2, 1e-9);
    EXPECT_NEAR(Value(record, "CenterZ"), (m.z + r.z) / 2, 1e-9);
    EXPECT_NEAR(Value(record, "AverageHeight"), s, 1e-9);

    // The plane is in the graphic of every valid measurement.
    for (const char* name : measurementNames)
    {
        const OutputRecord& output = Output(record, name);
        ASSERT_TRUE(output.rendering) << name;
        ASSERT_EQ(output.rendering->planes.size(), 1u) << name;
        const TbxKit::GraphicPlaneModel& plane = output.rendering->planes[0];
        EXPECT_NEAR(plane.normal.x, n.x, 1e-6) << name;
        EXPECT_NEAR(plane.normal.z, n.z, 1e-6) << name;
        EXPECT_NEAR(plane.distance, 1 / length, 1e-6) << name;
    }
}

TEST_F(DimensionPlane, EvenCountGivesTheUpperMiddleMedian)
{
    const Frame frame = WithBlock(8, 4, 5, 1, 2, {40, 10, 30, 20});
    OpenWithPlane(frame, {0, 0, 4, 4}, {5, 1, 2, 2});

    const FrameRecord record = Run(frame);
    EXPECT_NEAR(Value(record, "MedianHeight"), 0.3, 1e-12);
    EXPECT_NEAR(Value(record, "AverageHeight"), 0.25, 1e-12);
    EXPECT_NEAR(Value(record, "MinHeight"), 0.1, 1e-12);
    EXPECT_NEAR(Value(record, "MaxHeight"), 0.4, 1e-12);
    EXPECT_NEAR(Value(record, "StandardDeviation"), std::sqrt(0.0125), 1e-12);
}

TEST_F(DimensionPlane, FailedFitLeavesAllThirteenInvalidWithoutPlane)
{
    const Frame frame = WithBlock(8, 4, 5, 1, 2, std::vector<k16s>(4, 100));
    OpenWithPlane(frame, {0, 0, 1, 1}, {5, 1, 2, 2}); // one point gives no plane

    const FrameRecord record = Run(frame);
    for (const char* name : measurementNames)
    {
        const OutputRecord& output = Output(record, name);
        EXPECT_EQ(output.decision, TBX_DECISION_INVALID_VALUE) << name;
        ASSERT_TRUE(output.rendering) << name;
        EXPECT_TRUE(output.rendering->planes.empty()) << name;
    }
}

TEST_F(DimensionPlane, DeviationOfRoundedNegativeVarianceIsZero)
{
    // The reference lies at z = 0 exactly, so each distance is the height itself; find a raw height and a count of
    // pixels at it whose mean square falls below the square of the mean in floating point.
    k16s found = 0;
    kSize count = 0;
    for (k16s h = 1; h < 1000 && !found; ++h)
    {
        for (kSize n : {3, 5, 6, 7, 9, 10, 12})
        {
            const k64f e = h * 0.01;
            k64f sum = 0, sumOfSquares = 0;
            for (kSize i = 0; i < n; ++i)
                sum += e, sumOfSquares += e * e;
            const k64f average = sum / (k64f)n;
            if (sumOfSquares / (k64f)n - average * average < 0)
            {
                found = h, count = n;
                break;
            }
        }
    }
    ASSERT_NE(found, 0) << "no height whose rounded variance is negative";

    const Frame frame = WithBlock(20, 4, 5, 1, count, std::vector<k16s>(count, found));
    OpenWithPlane(frame, {0, 0, 4, 4}, {5, 1, (k64f)count, 1});

    const FrameRecord record = Run(frame);
    EXPECT_EQ(Output(record, "StandardDeviation").decision, TBX_DECISION_VALID);
    EXPECT_EQ(Value(record, "StandardDeviation"), 0);
    EXPECT_DOUBLE_EQ(Value(record, "AverageHeight"), found * 0.01);
}
