// The dimension tool measuring frames through the host: the values between the two feature points, the
// points each detector call gets (the element library's log), the regions and the anchor, a feature not
// found, and the frames that fail.
#include "DimensionSession.h"

#include <BasisTest/kFaultInjection.h>

#include <algorithm>

using namespace DimensionTest;

namespace
{
// Puts a whole region into one string, so a mismatch shows all four numbers at once.
// std::to_string writes six decimals, and differences below that do not count.
std::string Text(double x, double z, double width, double height)
{
    return std::to_string(x) + "," + std::to_string(z) + "," + std::to_string(width) + "," + std::to_string(height);
}

class DimensionProcess : public DimensionSession
{
protected:
    // Regions are given as text in the order x, z, width, height. All four parameters are set on
    // each call, so a table row keeps nothing from the row before it. The session must be open
    // first.
    void Configure(k32s feature1, const std::string& region1, k32s feature2, const std::string& region2)
    {
        Set("Feature1", std::to_string(feature1));
        Set("Region1", region1);
        Set("Feature2", std::to_string(feature2));
        Set("Region2", region2);
    }

    // The five values and "Center" from the two points the detector reported.
    static void ExpectMeasured(const FrameRecord& record, const kPoint64f& p1, const kPoint64f& p2)
    {
        // Listed in the order of the output indices, because the loop and the centre checks below
        // use those as subscripts. The distance is calculated with std::hypot, independently of
        // the tool's own square root.
        const double expected[] = {p2.x - p1.x, p2.y - p1.y, std::hypot(p1.x - p2.x, p1.y - p2.y), (p1.x + p2.x) / 2,
                                   (p1.y + p2.y) / 2};
        for (kSize i = WIDTH; i <= CENTER_Z; ++i)
        {
            SCOPED_TRACE(record.outputs[i].config.name);
            EXPECT_EQ(record.outputs[i].decision, TBX_DECISION_VALID);
            EXPECT_DOUBLE_EQ(record.outputs[i].value, expected[i]);
            ASSERT_TRUE(record.outputs[i].rendering);
            // The two feature points, as every valid measurement draws them.
            const TbxKit::PointSetModel& points = record.outputs[i].rendering->pointSets.at(0);
            // The set holds the first feature and then the second. The tool narrows the
            // coordinates to float for drawing, so the expected values are narrowed in the same
            // way.
            ASSERT_EQ(points.points.size(), 2u);
            EXPECT_EQ(points.points[0].x, (float)p1.x);
            EXPECT_EQ(points.points[1].z, (float)p2.y);
            EXPECT_FALSE(record.outputs[i].rendering->lineSets.empty()) << "the measurement's lines";
        }
        // The centre is checked against the same numbers as Center X and Center Z, with y at 0
        // because a profile lies in the x-z plane.
        const TbxKit::FeatureModel& centre = record.outputs[CENTER_FEATURE].feature;
        EXPECT_TRUE(centre.written);
        EXPECT_DOUBLE_EQ(centre.frame.origin.x, expected[CENTER_X]);
        EXPECT_EQ(centre.frame.origin.y, 0);
        EXPECT_DOUBLE_EQ(centre.frame.origin.z, expected[CENTER_Z]);
    }
};
} // namespace

// Each row states the two points that the detector should report, and the measurements are then
// derived from them. The first row, from x 5, z 2 to x 0, z 0, gives width -5 and height -2; the
// third uses one point twice, so both offsets and the distance are 0.
TEST_F(DimensionProcess, MeasuresBetweenTheTwoFeaturePointsWithSignedOffsets)
{
    struct Case
    {
        const char* name;
        k32s feature1;
        const char* region1;
        k32s feature2;
        const char* region2;
        kPoint64f p1, p2;
    } table[] = {
        // Feature 2 left of and below feature 1: Width and Height negative, Distance positive.
        {"second left and below", TEL_FEATURE_MAX_Z, "5,-1,5,4", TEL_FEATURE_MIN_Z, "0,-1,4.5,4", {5, 2}, {0, 0}},
        {"second right and above", TEL_FEATURE_MIN_X, "0,-1,4.5,4", TEL_FEATURE_MAX_X, "5,-1,5,4", {0, 0}, {9.5, 2}},
        {"one point twice", TEL_FEATURE_RISING_EDGE, "0,-1,10,4", TEL_FEATURE_ANY_EDGE, "0,-1,10,4", {4.75, 1}, {4.75, 1}},
        {"corners of the step", TEL_FEATURE_BOTTOM_CORNER, "3,-1,4,4", TEL_FEATURE_TOP_CORNER, "3,-1,4,4", {4.5, 0}, {5, 2}},
    };

    Frame frame = ProfileFrame({UniformProfile(StepHeights())});
    Open(frame);
    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        Configure(row.feature1, row.region1, row.feature2, row.region2);
        std::vector<TelTest::ApplyCall> calls;
        FrameRecord record = RunLogged(frame, calls);

        // The count has to hold before the entries are read; it also shows that the tool makes
        // exactly one detector call per region.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].type, row.feature1);
        EXPECT_EQ(calls[1].type, row.feature2);
        // The detector's own results are checked before the measurements, so a failure shows
        // whether the search or the tool's arithmetic went wrong.
        EXPECT_EQ(calls[0].result.x, row.p1.x);
        EXPECT_EQ(calls[0].result.y, row.p1.y);
        EXPECT_EQ(calls[1].result.x, row.p2.x);
        EXPECT_EQ(calls[1].result.y, row.p2.y);
        ExpectMeasured(record, row.p1, row.p2);
        EXPECT_GE(record.outputs[DISTANCE].value, 0);
    }
}

TEST_F(DimensionProcess, AUniformProfileGoesWholeToBothCalls)
{
    // Scale and offset differ from 1 and 0 so that a dropped or exchanged value shows up in the
    // log. The offset's z of 1 is expected in the call's y.
    ProfileData profile = UniformProfile(StepHeights(), {0.5, 1, 0.5}, {-3, 0, 1});
    Frame frame = ProfileFrame({profile});
    Open(frame);
    // The two regions differ and neither covers the profile, yet both calls must receive all
    // ranges. One search is for a corner, the kind that gets filtered points when raw input is
    // unsorted.
    Configure(TEL_FEATURE_CORNER, "-3,0,1,1", TEL_FEATURE_MEDIAN, "1,0,2,5");
    std::vector<TelTest::ApplyCall> calls;
    RunLogged(frame, calls);

    ASSERT_EQ(calls.size(), 2u);
    for (const TelTest::ApplyCall& call : calls)
    {
        EXPECT_TRUE(call.uniform);
        EXPECT_EQ(call.ranges, profile.ranges);
        EXPECT_EQ(call.count, profile.ranges.size());
        EXPECT_EQ(call.offset.x, -3);
        EXPECT_EQ(call.offset.y, 1);
        EXPECT_EQ(call.scaleX, 0.5);
        EXPECT_EQ(call.scaleZ, 0.5);
    }
    EXPECT_EQ(calls[0].address, calls[1].address) << "the input's own ranges, not a copy";
}

TEST_F(DimensionProcess, RawPointsAreFilteredOnlyForACornerOnUnsortedPoints)
{
    // The step's raw points, sorted and shuffled; the shuffled ones with points lacking x or z.
    ProfileData sorted = RawProfile(StepPoints());
    // Reversing from the sixth point onwards breaks the order in x but keeps the same set of
    // points, so later counts can be compared with StepPoints.
    std::vector<kPoint64f> mixed = StepPoints();
    std::reverse(mixed.begin() + 5, mixed.end());
    ProfileData unsorted = RawProfile(mixed);
    // One point lacks x and the other lacks z, which tests each coordinate separately. They raise
    // the size of the unsorted profile by two.
    unsorted.points.insert(unsorted.points.begin() + 3, {TBX_INVALID_RANGE, 2});
    unsorted.points.push_back({8, TBX_INVALID_RANGE});
    Frame frame = ProfileFrame({sorted});
    Open(frame);

    std::vector<TelTest::ApplyCall> calls;
    // Sorted raw points go whole, also to a corner search.
    Configure(TEL_FEATURE_CORNER, "2,0,3,2", TEL_FEATURE_MAX_Z, "2,0,3,2");
    RunLogged(frame, calls);
    ASSERT_EQ(calls.size(), 2u);
    for (const TelTest::ApplyCall& call : calls)
    {
        EXPECT_FALSE(call.uniform);
        EXPECT_EQ(call.count, sorted.points.size());
        EXPECT_EQ(call.points.size(), sorted.points.size());
    }

    // Unsorted: the corner search gets the valid points in the region, its edges included, sorted by x; the
    // other search the whole profile.
    frame = ProfileFrame({unsorted});
    RunLogged(frame, calls);
    ASSERT_EQ(calls.size(), 2u);
    std::vector<k16s> xs;
    for (const kPoint16s& p : calls[0].points)
        xs.push_back(p.x);
    // Raw values are half a unit apart here: 4 stands for x 2 and 10 for x 5. That makes seven
    // points, with the ones on the region's border included and the order restored.
    EXPECT_EQ(xs, (std::vector<k16s>{4, 5, 6, 7, 8, 9, 10})) << "x 2 to 5 and z 0 to 2, both edges on points";
    EXPECT_EQ(calls[0].count, 7u);
    // The other search still gets the two incomplete points, because nothing is filtered for it.
    EXPECT_EQ(calls[1].count, unsorted.points.size());

    // A region over the whole raw range: the points without x or z are dropped all the same.
    Configure(TEL_FEATURE_CORNER, "-20000,-20000,40000,40000", TEL_FEATURE_LEFT_CORNER, "500,500,1,1");
    RunLogged(frame, calls);
    ASSERT_EQ(calls.size(), 2u);
    // Exactly the two added points are missing, so the filter drops incomplete points and no
    // others.
    EXPECT_EQ(calls[0].count, StepPoints().size());
    EXPECT_TRUE(std::is_sorted(calls[0].points.begin(), calls[0].points.end(),
                               [](const kPoint16s& a, const kPoint16s& b) { return a.x < b.x; }));
    for (const kPoint16s& p : calls[0].points)
        EXPECT_TRUE(p.x != TBX_INVALID_RANGE && p.y != TBX_INVALID_RANGE);
    // Left Corner is filtered like Corner. Its region lies far from the profile, and the detector
    // is still called, with a count of zero.
    EXPECT_EQ(calls[1].count, 0u) << "a region holding no point hands over none";
}

TEST_F(DimensionProcess, TheAnchorMovesBothRegions)
{
    Frame frame = ProfileFrame({UniformProfile(StepHeights())});
    Open(frame);
    Configure(TEL_FEATURE_MIN_X, "1,-1,2,4", TEL_FEATURE_MAX_X, "6,-1,2,4");
    // The y component of 99 must have no effect; it is large enough to show if it were mixed into
    // a region. The x and z parts move the first region from 1, -1 to 2.5, -1.5 and leave its size
    // alone.
    frame.anchor = {1.5, 99, -0.5, 0};
    std::vector<TelTest::ApplyCall> calls;
    FrameRecord record = RunLogged(frame, calls);

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Text(calls[0].region.x, calls[0].region.y, calls[0].region.width, calls[0].region.height),
              Text(2.5, -1.5, 2, 4));
    EXPECT_EQ(Text(calls[1].region.x, calls[1].region.y, calls[1].region.width, calls[1].region.height),
              Text(7.5, -1.5, 2, 4));
    // The second region now spans x 7.5 to 9.5, so the largest x is found right on its edge. The
    // measurements therefore use points from the moved regions.
    ExpectMeasured(record, {2.5, 0}, {9.5, 2});
}

// The step only rises, so the falling edge is missing while the first feature is found: one
// missing point is enough to invalidate all five measurements.
TEST_F(DimensionProcess, AFeatureNotFoundMakesEveryMeasurementAndTheCentreInvalid)
{
    Frame frame = ProfileFrame({UniformProfile(StepHeights())});
    Open(frame);
    Configure(TEL_FEATURE_MAX_Z, "0,-1,10,4", TEL_FEATURE_FALLING_EDGE, "0,-1,10,4");
    FrameRecord record = Run(frame);

    for (kSize i = WIDTH; i <= CENTER_Z; ++i)
    {
        SCOPED_TRACE(record.outputs[i].config.name);
        EXPECT_EQ(record.outputs[i].value, -DBL_MAX);
        EXPECT_EQ(record.outputs[i].decision, TBX_DECISION_INVALID_VALUE);
        // The graphic is still delivered, but without points or lines. A feature that was not
        // found differs in this from a disabled measurement, which has no graphic at all.
        ASSERT_TRUE(record.outputs[i].rendering);
        EXPECT_TRUE(record.outputs[i].rendering->pointSets.empty() && record.outputs[i].rendering->lineSets.empty());
    }
    const TbxKit::FeatureModel& centre = record.outputs[CENTER_FEATURE].feature;
    EXPECT_TRUE(centre.written);
    EXPECT_EQ(centre.frame.origin.x, -DBL_MAX);
    EXPECT_EQ(centre.frame.origin.z, -DBL_MAX);
}

TEST_F(DimensionProcess, ADisabledMeasurementGetsNeitherValueNorGraphicWhileTheCentreIsWritten)
{
    Frame frame = ProfileFrame({UniformProfile(StepHeights())});
    Open(frame);
    Configure(TEL_FEATURE_MAX_Z, "5,-1,5,4", TEL_FEATURE_MIN_Z, "0,-1,4.5,4");
    // One plain and one centre measurement are switched off, so both kinds of drawing code are
    // skipped once while their neighbours still run.
    ASSERT_EQ(session->EnableOutput("Height", false), kOK);
    ASSERT_EQ(session->EnableOutput("Center X", false), kOK);
    FrameRecord record = Run(frame);

    for (kSize i : {HEIGHT, CENTER_X})
        EXPECT_TRUE(!record.outputs[i].written && !record.outputs[i].rendering) << i;
    for (kSize i : {WIDTH, DISTANCE, CENTER_Z})
        EXPECT_TRUE(record.outputs[i].written && record.outputs[i].rendering) << i;
    // The second feature at x 0 minus the first at x 5 gives -5. The centre's x is still 2.5 with
    // Center X disabled, since the tool calculates all values before it looks at which ones are
    // enabled.
    EXPECT_EQ(record.outputs[WIDTH].value, -5);
    EXPECT_TRUE(record.outputs[CENTER_FEATURE].feature.written);
    EXPECT_EQ(record.outputs[CENTER_FEATURE].feature.frame.origin.x, 2.5);
}

TEST_F(DimensionProcess, FramesThatFail)
{
    const ProfileData step = UniformProfile(StepHeights());
    struct Case
    {
        const char* name;
        Frame frame;
        const char* fault; // the detector call that fails, with its status
        k32u skip;
        kStatus status;
        k8u decision;
    } table[] = {
        {"no item for the source", ProfileFrame({}), nullptr, 0, kOK, TBX_DECISION_INVALID_VALUE},
        {"anchor x missing", ProfileFrame({step}), nullptr, 0, kOK, TBX_DECISION_INVALID_ANCHOR},
        {"anchor z missing", ProfileFrame({step}), nullptr, 0, kOK, TBX_DECISION_INVALID_ANCHOR},
        {"the first search fails", ProfileFrame({step}), "TelProfileFeature_Apply", 0, kERROR, TBX_DECISION_INVALID_VALUE},
        {"the second search fails", ProfileFrame({step}), "TelProfileFeature_Apply", 1, kERROR_MEMORY,
         TBX_DECISION_INVALID_VALUE},
        {"a search reports status 4", ProfileFrame({step}), "TelProfileFeature_Apply", 1, 4, TBX_DECISION_INVALID_ANCHOR},
    };
    // The anchors are damaged here by row number, so rows 1 and 2 of the table must remain the two
    // anchor cases.
    table[1].frame.anchor[TBX_ANCHOR_X] = TBX_INVALID_VALUE;
    table[2].frame.anchor[TBX_ANCHOR_Z] = TBX_INVALID_VALUE;

    // The session is opened with an intact frame, so the plug-in and its configuration are valid
    // and only the frame that is run later causes the failure.
    Open(ProfileFrame({step}));
    Configure(TEL_FEATURE_MAX_Z, "5,-1,5,4", TEL_FEATURE_MIN_Z, "0,-1,4.5,4");
    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        // A fault left over from the previous row would otherwise be able to hit this one.
        BasisTest_ClearFaults();
        if (row.fault)
        {
            // The skip count selects the search: 0 lets the first detector call fail, 1 lets that
            // one pass and fails the second.
            ASSERT_EQ(BasisTest_InjectFault(row.fault, row.skip, row.status), kOK);
        }
        // The decision follows from the status alone: the row with status 4 expects an anchor
        // problem although its anchor is present.
        ExpectAllInvalid(Run(row.frame), row.decision);
    }
    // Faults live outside the fixture, so the last one is removed before other tests run.
    BasisTest_ClearFaults();
}
