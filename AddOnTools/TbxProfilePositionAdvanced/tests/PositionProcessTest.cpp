// The position tool measuring frames through the host: the feature point and its graphics, the search region
// with and without "UseRegion" (the element library's log), "ResetInvalid", and the frames that fail.
#include "PositionSession.h"

#include <BasisTest/kFaultInjection.h>

#include <algorithm>

using namespace PositionTest;

namespace
{
// Runs frames through the session and checks the values, decisions, graphics and "Point" feature
// that come out. Most tests open on the same step profile, set the feature and region, adjust the
// frame's anchor and run it. Where the search region or the points matter, the logged detector
// calls are checked as well. Detector results and failures that the step cannot produce are set up
// just before the frame that needs them.
class PositionProcess : public PositionSession
{
protected:
    Frame OpenOnStep()
    {
        // With 0.5 per point from x -2, the step's rise at x 3 is point 10: -2 + 10 * 0.5 = 3.
        Frame frame = ProfileFrame({UniformProfile(StepHeights(), {0.5, 1, 0.5}, {-2, 0, 1})});
        Open(frame);
        return frame;
    }

    void Configure(k32s feature, const std::string& region)
    {
        Set("Feature", std::to_string(feature));
        Set("Region", region);
    }

    static void ExpectPoint(const FrameRecord& record, double x, double z)
    {
        // Exact comparison works because the expected coordinates are multiples of 0.5, which a
        // double holds without rounding.
        EXPECT_EQ(record.outputs[X].value, x);
        EXPECT_EQ(record.outputs[Z].value, z);
        EXPECT_EQ(record.outputs[X].decision, TBX_DECISION_VALID);
        EXPECT_EQ(record.outputs[Z].decision, TBX_DECISION_VALID);
        const TbxKit::FeatureModel& point = record.outputs[POINT_FEATURE].feature;
        EXPECT_TRUE(point.written);
        EXPECT_EQ(point.frame.origin.x, x);
        EXPECT_EQ(point.frame.origin.y, 0);
        EXPECT_EQ(point.frame.origin.z, z);
    }
};
} // namespace

// The step of these tests lies at x -2 to 7.5 (offset -2): z 0 below x 3, 2 from x 3 on.

TEST_F(PositionProcess, FindsTheFeatureInTheAnchoredRegionAndDrawsIt)
{
    Frame frame = OpenOnStep();
    Configure(TEL_FEATURE_MAX_Z, "0,0,4,4");
    frame.anchor = {0.5, 0, 0, 0};
    std::vector<TelTest::ApplyCall> calls;
    FrameRecord record = RunLogged(frame, calls);

    // The region moved by the anchor: x 0.5 to 4.5; the first highest point there is at x 3.
    ASSERT_EQ(calls.size(), 1u);
    // The detector's region is two-dimensional: its y and height carry the profile's z.
    EXPECT_EQ(calls[0].region.x, 0.5);
    EXPECT_EQ(calls[0].region.y, 0);
    EXPECT_EQ(calls[0].region.width, 4);
    EXPECT_EQ(calls[0].region.height, 4);
    ExpectPoint(record, 3, 2);

    // Each measurement has its own graphic, so the same point is expected in both.
    for (kSize i : {X, Z})
    {
        ASSERT_TRUE(record.outputs[i].rendering);
        const GraphicRecord& graphic = *record.outputs[i].rendering;
        ASSERT_EQ(graphic.pointSets.size(), 1u) << "the feature point";
        EXPECT_EQ(graphic.pointSets[0].points.at(0).x, 3.0f);
        EXPECT_EQ(graphic.pointSets[0].points.at(0).z, 2.0f);
        EXPECT_FALSE(graphic.lineSets.empty()) << "the measurement line";
    }
}

TEST_F(PositionProcess, WithoutTheRegionTheWholeDataRegionIsSearchedAndTheAnchorOnlyDecidesValidity)
{
    Frame frame = OpenOnStep();
    // This region would put the lowest x at 5 if it were still searched; the -2 expected below
    // shows that it is ignored.
    Configure(TEL_FEATURE_MIN_X, "5,0,1,4");
    Set("UseRegion", "0");
    std::vector<TelTest::ApplyCall> calls;

    for (double shift : {0.0, 3.0})
    {
        SCOPED_TRACE(shift);
        // Shifting both x and z by 3 would move an anchored region; the region and the result must
        // be the same for both shifts.
        frame.anchor = {shift, 0, shift, 0};
        FrameRecord record = RunLogged(frame, calls);
        ASSERT_EQ(calls.size(), 1u);
        // The data region of a uniform profile of 20 points at 0.5 from x -2: x -2, width 10, and the whole
        // raw range in z.
        EXPECT_EQ(calls[0].region.x, -2);
        EXPECT_EQ(calls[0].region.width, 10);
        // The lowest raw value gives 1 - 16384 = -16383; adding the height of 32767.5 gives
        // 16384.5, which is the highest raw value, 1 + 32767 * 0.5.
        EXPECT_EQ(calls[0].region.y, 1 - 32768 * 0.5);
        EXPECT_EQ(calls[0].region.height, 65535 * 0.5);
        ExpectPoint(record, -2, 0);
    }

    // The anchor is read even without a region, and before the search, so the frame fails with no
    // detector call logged.
    frame.anchor[TBX_ANCHOR_Z] = TBX_INVALID_VALUE;
    ExpectAllInvalid(RunLogged(frame, calls), TBX_DECISION_INVALID_ANCHOR);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PositionProcess, ResetInvalidReportsAMissingPointAsTheOrigin)
{
    const kPoint64f nowhere = {-DBL_MAX, -DBL_MAX};
    struct Case
    {
        const char* name;
        bool reset;
        std::optional<kPoint64f> result; // the detector's result; none: its own search
        bool anchor;
        // Both measurements share one validity. With {2.5, -DBL_MAX} and no reset, X is invalid
        // along with Z, while "Point" keeps its x of 2.5. With reset the whole point becomes {0,
        // 0}, so the x that was found is dropped too.
        double x, z;   // the measurements
        kPoint64f at;  // "Point": the (reset) point as it is, also when a coordinate is missing
        k8u decision;
    } table[] = {
        {"not found", false, std::nullopt, true, -DBL_MAX, -DBL_MAX, nowhere, TBX_DECISION_INVALID_VALUE},
        {"not found, reset", true, std::nullopt, true, 0, 0, {0, 0}, TBX_DECISION_VALID},
        {"x missing, reset", true, kPoint64f{-DBL_MAX, 1.5}, true, 0, 0, {0, 0}, TBX_DECISION_VALID},
        {"z missing, reset", true, kPoint64f{2.5, -DBL_MAX}, true, 0, 0, {0, 0}, TBX_DECISION_VALID},
        {"z missing", false, kPoint64f{2.5, -DBL_MAX}, true, -DBL_MAX, -DBL_MAX, {2.5, -DBL_MAX},
         TBX_DECISION_INVALID_VALUE},
        {"found, reset", true, kPoint64f{2.5, 1.5}, true, 2.5, 1.5, {2.5, 1.5}, TBX_DECISION_VALID},
        {"anchor missing, reset", true, std::nullopt, false, -DBL_MAX, -DBL_MAX, nowhere, TBX_DECISION_INVALID_ANCHOR},
    };

    Frame frame = OpenOnStep();
    Configure(TEL_FEATURE_FALLING_EDGE, "-2,0,10,4"); // the step has no falling edge
    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        Set("ResetInvalid", row.reset ? "1" : "0");
        frame.anchor = {0, 0, row.anchor ? 0 : TBX_INVALID_VALUE, 0};
        // Set only in rows whose search is reached; the row without an anchor fails earlier and
        // has no result to override.
        if (row.result)
            TelTest::OverrideNextResult(*row.result);
        FrameRecord record = Run(frame);

        // Reset cannot rescue this row: it is applied when the measurements are output, and a
        // missing anchor ends the frame before that.
        if (row.decision == TBX_DECISION_INVALID_ANCHOR)
        {
            ExpectAllInvalid(record, row.decision);
            continue;
        }
        for (kSize i : {X, Z})
        {
            EXPECT_EQ(record.outputs[i].value, i == X ? row.x : row.z);
            EXPECT_EQ(record.outputs[i].decision, row.decision);
            ASSERT_TRUE(record.outputs[i].rendering);
            // The graphics are constructed before the search, so an invalid measurement still has
            // a rendering, only without the point.
            EXPECT_EQ(record.outputs[i].rendering->pointSets.empty(), row.decision != TBX_DECISION_VALID);
        }
        const TbxKit::FeatureModel& point = record.outputs[POINT_FEATURE].feature;
        EXPECT_TRUE(point.written);
        EXPECT_EQ(point.frame.origin.x, row.at.x);
        // The expected point is two-dimensional, with z in its y.
        EXPECT_EQ(point.frame.origin.z, row.at.y);
    }
}

TEST_F(PositionProcess, ACornerOnUnsortedRawPointsSearchesTheRegionsPointsSortedByX)
{
    std::vector<kPoint64f> points = StepPoints();
    std::reverse(points.begin(), points.end());
    ProfileData raw = RawProfile(points);
    // A point without a valid x at the end of the reversed list checks that the points are
    // filtered as well as sorted.
    raw.points.push_back({TBX_INVALID_RANGE, 2});
    Frame frame = ProfileFrame({raw});
    Open(frame);
    Configure(TEL_FEATURE_TOP_CORNER, "3,0,3,2");
    std::vector<TelTest::ApplyCall> calls;
    FrameRecord record = RunLogged(frame, calls);

    ASSERT_EQ(calls.size(), 1u);
    // At 0.5 per count, 6 is x 3 and 12 is x 6, so the points on both region edges are kept. The
    // corner expected at x 5 is count 10.
    std::vector<k16s> xs;
    for (const kPoint16s& p : calls[0].points)
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<k16s>{6, 7, 8, 9, 10, 11, 12})) << "x 3 to 6, edges on points, in order";
    ExpectPoint(record, 5, 2);
}

TEST_F(PositionProcess, ADisabledMeasurementGetsNeitherValueNorGraphicWhileThePointIsWritten)
{
    Frame frame = OpenOnStep();
    Configure(TEL_FEATURE_MAX_Z, "0,0,4,4");
    // The output loop skips a disabled measurement without shifting the others, so Z keeps its
    // index. "Point" is written after the loop from the detected point, which is why its x of 3 is
    // still there.
    ASSERT_EQ(session->EnableOutput("X", false), kOK);
    FrameRecord record = Run(frame);

    EXPECT_FALSE(record.outputs[X].written || record.outputs[X].rendering);
    EXPECT_TRUE(record.outputs[Z].written && record.outputs[Z].rendering);
    EXPECT_EQ(record.outputs[Z].value, 2);
    EXPECT_TRUE(record.outputs[POINT_FEATURE].feature.written);
    EXPECT_EQ(record.outputs[POINT_FEATURE].feature.frame.origin.x, 3);
}

TEST_F(PositionProcess, FramesThatFail)
{
    struct Case
    {
        const char* name;
        bool item;
        int missingAnchor; // the anchor component missing, or -1
        // The decision of a failed frame comes from the status: 4 is reported as a missing anchor
        // even though the anchor is present, while kERROR gives an invalid value.
        kStatus fault;     // the detector's failure, or kOK
        k8u decision;
    } table[] = {
        {"no item for the source", false, -1, kOK, TBX_DECISION_INVALID_VALUE},
        {"anchor x missing", true, TBX_ANCHOR_X, kOK, TBX_DECISION_INVALID_ANCHOR},
        {"anchor z missing", true, TBX_ANCHOR_Z, kOK, TBX_DECISION_INVALID_ANCHOR},
        {"the search fails", true, -1, kERROR, TBX_DECISION_INVALID_VALUE},
        {"the search reports status 4", true, -1, 4, TBX_DECISION_INVALID_ANCHOR},
    };

    Frame step = OpenOnStep();
    Configure(TEL_FEATURE_MAX_Z, "0,0,4,4");
    // Failed frames must look the same with reset on, since they never reach the step that turns a
    // missing point into the origin.
    for (bool reset : {false, true})
    {
        Set("ResetInvalid", reset ? "1" : "0");
        for (const Case& row : table)
        {
            SCOPED_TRACE(std::string(row.name) + (reset ? ", reset" : ""));
            // Each row changes its own copy, so an anchor component made invalid does not carry
            // over to the next row.
            Frame frame = row.item ? step : ProfileFrame({});
            if (row.missingAnchor >= 0)
                frame.anchor[(size_t)row.missingAnchor] = TBX_INVALID_VALUE;
            // Faults are cleared before each row, so that one injected earlier cannot decide this
            // row's result.
            BasisTest_ClearFaults();
            if (row.fault != kOK)
            {
                ASSERT_EQ(BasisTest_InjectFault("TelProfileFeature_Apply", 0, row.fault), kOK);
            }
            ExpectAllInvalid(Run(frame), row.decision);
        }
    }
    // The last row injects a fault too, so it is cleared here before other tests run.
    BasisTest_ClearFaults();
}
