// The Contour method through the host and the built plug-in: the contour of one profile, of a ring seen by a
// pair, the ordering of segments from start tables, gaps, and the frames that write nothing or decision 4.
#include "ClosedAreaSession.h"

#include <ZuZazevo/RvProfileMsg.h>

#include <algorithm>
#include <cfloat>
#include <string>

using namespace ClosedAreaTest;

namespace
{
constexpr kPoint3d64f SegmentScale = {0.05, 1, 0.05};

// A raw profile message of the points with a start table; the test keeps it while its frames are used.
struct SegmentedProfile
{
    ProfileData profile;
    kObject message = kNULL;

    SegmentedProfile(const std::vector<std::vector<kPoint64f>>& segments)
    {
        std::vector<kPoint64f> points;
        std::vector<k32u> starts;
        for (const std::vector<kPoint64f>& segment : segments)
        {
            if (!points.empty())
                starts.push_back((k32u)points.size());
            points.insert(points.end(), segment.begin(), segment.end());
        }
        profile = RawProfile(points, SegmentScale);

        kArray1 array = kNULL;
        EXPECT_EQ(RvProfileMsg_Construct(&message, kTypeOf(kPoint16s), 1, 0, kNULL), kOK);
        EXPECT_EQ(kArray1_Construct(&array, kTypeOf(kPoint16s), profile.points.size(), kNULL), kOK);
        std::copy(profile.points.begin(), profile.points.end(), (kPoint16s*)kArray1_Data(array));
        EXPECT_EQ(RvProfileMsg_SetPointsArray(message, array), kOK);
        kObject_Destroy(array);
        EXPECT_EQ(RvProfileMsg_SetScale(message, &profile.scale), kOK);
        EXPECT_EQ(RvProfileMsg_SetOffset(message, &profile.offset), kOK);
        EXPECT_EQ(RvProfileMsg_ConstructStartTable(message, starts.size(), 0), kOK);
        for (kSize j = 0; j < starts.size(); ++j)
            EXPECT_EQ(RvProfileMsg_AddIndexToStartTable(message, j, starts[j]), kOK);
    }
    ~SegmentedProfile() { kObject_Destroy(message); }

    Frame Single() const
    {
        Frame frame = ProfileFrame({profile});
        frame.sources[0].message = message;
        return frame;
    }
};

// Points from (x0, z0) in count steps of (dx, dz).
std::vector<kPoint64f> Line(k64f x0, k64f z0, k64f dx, k64f dz, int count)
{
    std::vector<kPoint64f> points;
    for (int i = 0; i < count; ++i)
        points.push_back({x0 + i * dx, z0 + i * dz});
    return points;
}

std::vector<kPoint64f> Join(std::initializer_list<std::vector<kPoint64f>> parts)
{
    std::vector<kPoint64f> points;
    for (const std::vector<kPoint64f>& part : parts)
        points.insert(points.end(), part.begin(), part.end());
    return points;
}

// The recorded contour: the points of the rendering's line sets, in order, as (x, z).
std::vector<kPoint64f> ContourOf(const OutputRecord& area)
{
    std::vector<kPoint64f> points;
    if (!area.rendering)
        return points;
    for (const TbxKit::LineSetModel& line : area.rendering->lineSets)
        for (const kPoint3d32f& p : line.points)
            points.push_back({p.x, p.z});
    return points;
}

void ExpectContour(const std::vector<kPoint64f>& contour, const std::vector<kPoint64f>& expected)
{
    ASSERT_EQ(contour.size(), expected.size());
    for (kSize i = 0; i < contour.size(); ++i)
    {
        EXPECT_FLOAT_EQ((float)contour[i].x, (float)expected[i].x) << i;
        EXPECT_FLOAT_EQ((float)contour[i].y, (float)expected[i].y) << i;
    }
}

bool Contains(const std::vector<kPoint64f>& contour, const std::vector<kPoint64f>& points)
{
    for (const kPoint64f& p : points)
        for (const kPoint64f& c : contour)
            if (std::fabs(c.x - p.x) < 1e-4 && std::fabs(c.y - p.y) < 1e-4)
                return true;
    return false;
}

class ClosedAreaContour : public ClosedAreaSession
{
protected:
    // A session on a sensor of one raw source (source option 0), or of a pair, with the Contour method.
    void OpenContour(const Frame& sensor, k32s source)
    {
        Open(sensor);
        ASSERT_EQ(session->SetSource(source), kOK);
        Set("Method", "Contour");
    }
};
} // namespace

TEST_F(ClosedAreaContour, OneProfileIsItsRegionsPointsInOrderClosedOnTheFirst)
{
    // A square traced by one profile; the region leaves out the point at (9, 9).
    const std::vector<kPoint64f> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {9, 9}};
    const Frame frame = ProfileFrame({RawProfile(square, SegmentScale)});
    OpenContour(frame, 0);
    Set("UseRegion", "1");
    Set("Region", "-1,-1,6,6");
    FrameRecord record = Run(frame);

    EXPECT_EQ(Area(record).value, 16);
    EXPECT_EQ(Area(record).decision, TBX_DECISION_VALID);
    ExpectPoint(Area(record).resultPosition, 0, 0, 0, 0);
    ExpectContour(ContourOf(Area(record)), {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    EXPECT_EQ(Area(record).rendering->lineSets.size(), 1u);
    EXPECT_EQ(Area(record).rendering->lineSets[0].width, 1.0f);
    EXPECT_EQ(Area(record).rendering->lineSets[0].colour, 0xFF00FFFFu);

    // No point in the region: area 0, valid, written without a measurement message.
    Set("Region", "50,50,1,1");
    record = Run(frame);
    EXPECT_EQ(Area(record).value, 0);
    EXPECT_EQ(Area(record).decision, TBX_DECISION_VALID);
    EXPECT_FALSE(Area(record).resultPosition);
    EXPECT_TRUE(ContourOf(Area(record)).empty());
}

TEST_F(ClosedAreaContour, ARingSeenByAPairHasItsAreaInEitherDirection)
{
    const Frame forward = RingPair(3, 20, 10);
    OpenContour(forward, 4);
    Frame backward = forward;
    for (k32s source : {0, 1})
        std::reverse(backward.sources[source].profile.points.begin(), backward.sources[source].profile.points.end());

    k64f areas[2] = {};
    int i = 0;
    for (const Frame* frame : {&forward, (const Frame*)&backward})
    {
        FrameRecord record = Run(*frame);
        EXPECT_EQ(Area(record).decision, TBX_DECISION_VALID);
        EXPECT_NEAR(Area(record).value, M_PI * 100, M_PI);
        const std::vector<kPoint64f> contour = ContourOf(Area(record));
        ASSERT_GT(contour.size(), 700u);
        EXPECT_EQ(contour.front().x, contour.back().x);
        EXPECT_EQ(contour.front().y, contour.back().y);
        areas[i++] = Area(record).value;
    }
    EXPECT_NEAR(areas[0], areas[1], 1e-3 * areas[0]);
}

TEST_F(ClosedAreaContour, ARingSeenByAPairInEitherXOrderHasItsAreaWhicheverGapIsSmaller)
{
    // Neither sensor sees the ring over 2 degrees at one side and 6 at the other. Listed in the same x order,
    // the halves touch at both ends: the lower half must be entered at the end nearer the one the upper half
    // leaves from, whichever of the two gaps is the smaller.
    const Frame sensor = RingPair(3, 20, 10);
    OpenContour(sensor, 4);
    for (bool smallGapLeft : {true, false})
        for (bool upperAscending : {true, false})
            for (bool lowerAscending : {true, false})
            {
                SCOPED_TRACE(std::string(smallGapLeft ? "small gap left" : "small gap right") +
                             (upperAscending ? ", upper half ascending" : ", upper half descending") +
                             (lowerAscending ? ", lower half ascending" : ", lower half descending"));
                const k64f left = smallGapLeft ? 1 : 3, right = smallGapLeft ? 3 : 1;
                std::vector<kPoint64f> upper = Arc(3, 20, 10, right, 180 - left, 0.5); // x descending
                std::vector<kPoint64f> lower = Arc(3, 20, 10, 180 + left, 360 - right, 0.5); // x ascending
                if (upperAscending)
                    std::reverse(upper.begin(), upper.end());
                if (!lowerAscending)
                    std::reverse(lower.begin(), lower.end());

                const FrameRecord record =
                    Run(ProfileFrame({RawProfile(upper, RingScale), RawProfile(lower, RingScale)}));
                EXPECT_EQ(Area(record).decision, TBX_DECISION_VALID);
                EXPECT_NEAR(Area(record).value, M_PI * 100, M_PI);
            }
}

TEST_F(ClosedAreaContour, OrdersSegmentsAsTheStartTableDividesThem)
{
    const std::vector<kPoint64f> bottom = Line(0, 0, 1, 0, 12), top = Line(11, 4, -1, 0, 12);
    const std::vector<kPoint64f> shortPiece = Line(5, 2, 0.5, 0, 3);
    struct Case
    {
        const char* name;
        std::vector<std::vector<kPoint64f>> segments;
        std::function<void(const std::vector<kPoint64f>&)> check;
    };
    const Case cases[] = {
        {"segments all under 10 points give no contour",
         {Line(0, 0, 1, 0, 9), Line(0, 5, 1, 0, 9), Line(0, 9, 1, 0, 3)},
         [](const std::vector<kPoint64f>& contour) { EXPECT_TRUE(contour.empty()); }},
        {"a short segment among long ones gives no point",
         {bottom, shortPiece, top},
         [&](const std::vector<kPoint64f>& contour) {
             EXPECT_GT(contour.size(), 12u);
             EXPECT_FALSE(Contains(contour, shortPiece));
         }},
        {"of equal segments the lower index starts", {bottom, top},
         [&](const std::vector<kPoint64f>& contour) {
             ASSERT_FALSE(contour.empty());
             EXPECT_EQ(contour.front().y, 0) << "the contour begins on the bottom segment";
         }},
        {"of equal segments the lower index starts (other order)", {top, bottom},
         [&](const std::vector<kPoint64f>& contour) {
             ASSERT_FALSE(contour.empty());
             EXPECT_EQ(contour.front().y, 4) << "the contour begins on the top segment";
         }},
    };

    Open(SegmentedProfile({bottom, top}).Single());
    ASSERT_EQ(session->SetSource(0), kOK);
    Set("Method", "Contour");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SegmentedProfile profile(c.segments);
        FrameRecord record = Run(profile.Single());
        c.check(ContourOf(Area(record)));
    }
}

TEST_F(ClosedAreaContour, EntersTheNextSegmentAtItsNearerEndAndKeepsItsOrderOnATie)
{
    // The larger segment runs along z = 0 from x 0 to 14 and is left at its tail (median (13, 0)); the other
    // arches over it. Standing at x 16 and x -2, its head is the end nearer that exit (kept as it is); with its
    // head at x -3 its tail is the nearer end and it is entered from there (reversed). Standing at x 16 and
    // x 10, its ends (medians (16, 3) and (10, 3)) are equally far from the exit: a tie, kept as it is, though
    // its tail lies nearer the segment as a whole.
    const std::vector<kPoint64f> base = Line(0, 0, 0.5, 0, 29);
    struct Case
    {
        const char* name;
        std::vector<kPoint64f> arch;
        bool reversed;
    };
    const Case cases[] = {
        {"head nearer: not reversed", Join({Line(16, 1, 0, 1, 5), Line(15, 5, -1, 0, 17), Line(-2, 5, 0, -1, 5)}),
         false},
        {"tail nearer: reversed", Join({Line(-3, 1, 0, 1, 5), Line(-2, 5, 1, 0, 18), Line(16, 5, 0, -1, 5)}), true},
        {"tie at the exit: not reversed",
         Join({Line(16, 1, 0, 1, 5), Line(15, 5, -1, 0, 5), {{10, 5}, {10, 4}, {10, 3}, {10, 2.5}, {10, 2.4}}}),
         false},
    };

    Open(SegmentedProfile({base, cases[0].arch}).Single());
    ASSERT_EQ(session->SetSource(0), kOK);
    Set("Method", "Contour");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SegmentedProfile profile({base, c.arch});
        // The positions in the arch of its points, in contour order.
        std::vector<kSize> positions;
        for (const kPoint64f& p : ContourOf(Area(Run(profile.Single()))))
            for (kSize i = 0; i < c.arch.size(); ++i)
                if (std::fabs(p.x - c.arch[i].x) < 1e-4 && std::fabs(p.y - c.arch[i].y) < 1e-4)
                    positions.push_back(i);
        ASSERT_GE(positions.size(), 10u);
        EXPECT_EQ(std::is_sorted(positions.begin(), positions.end()), !c.reversed);
        EXPECT_EQ(std::is_sorted(positions.rbegin(), positions.rend()), c.reversed);
    }
}

TEST_F(ClosedAreaContour, AnOvershootingJoinMovesTheExitBackAndBridgesInProjectionOrder)
{
    // The first segment runs down the left side from the top right, and along z = 0 to x 20, past the start of
    // the second, which runs along z = 1 from x 15 and up the right side.
    const std::vector<kPoint64f> first = Join({Line(20, 10, -1, 0, 21), Line(0, 9, 0, -1, 10), Line(1, 0, 1, 0, 20)});
    const std::vector<kPoint64f> second = Join({Line(15, 1, 1, 0, 7), Line(21, 2, 0, 1, 8)});
    SegmentedProfile profile({first, second});
    Open(profile.Single());
    ASSERT_EQ(session->SetSource(0), kOK);
    Set("Method", "Contour");

    // The exit moves back from (17, 0) to (16, 0), the entry on from (18, 1) to (19, 1); the skipped points
    // between follow by their projection on the join.
    std::vector<kPoint64f> expected(first.begin(), first.begin() + 47);
    for (kPoint64f p : std::vector<kPoint64f>{{16, 1}, {17, 0}, {17, 1}, {18, 0}, {18, 1}, {19, 0}})
        expected.push_back(p);
    expected.insert(expected.end(), second.begin() + 4, second.end());
    expected.push_back(first.front());

    ExpectContour(ContourOf(Area(Run(profile.Single()))), expected);
}

TEST_F(ClosedAreaContour, AGapAboveMaxGapContourLeavesTheContourOpen)
{
    Frame frame = RingPair(3, 20, 10, [](k64f angle) { return angle > 40 && angle < 70; });
    OpenContour(frame, 4);
    Set("MaxGapContour", "1.0");

    FrameRecord record = Run(frame);
    EXPECT_EQ(Area(record).decision, TBX_DECISION_VALID) << "no gap test without UseMaxGap";
    EXPECT_EQ(Area(record).rendering->lineSets.size(), 1u);

    Set("UseMaxGap", "1");
    record = Run(frame);
    EXPECT_EQ(Area(record).value, -DBL_MAX);
    EXPECT_EQ(Area(record).decision, TBX_DECISION_INVALID_VALUE);
    EXPECT_EQ(Area(record).rendering->lineSets.size(), 2u) << "split at the gap";
}

TEST_F(ClosedAreaContour, FramesThatWriteNothingOrKeepTheirDecision)
{
    // A folded first segment, left at its far end (0, 1). A short segment entered near its start, whose tail
    // lies by that far end: the closing join comes back to the far end, so the start entry lies past the points
    // the contour gathered. One standing upright beyond the fold is entered at its top, the end nearer (0, 1),
    // and the contour runs along the whole fold and back down it.
    const std::vector<kPoint64f> fold = Join({Line(0, 0, 1, 0, 20), Line(19, 1, -1, 0, 20)});
    SegmentedProfile folded({fold, Line(3, -0.5, -2.0 / 3, 0.2, 10)});
    SegmentedProfile foldedAndUpright({fold, Line(-10, 0, 0, 0.1, 10)});
    struct Case
    {
        const char* name;
        std::function<Frame()> frame;
        bool withArea;
        const char* region; // null: no region
        bool written;
        k8u decision;
        k64f area;
    };
    const k64f ringArea = M_PI * 100;
    const Case cases[] = {
        {"no Area in the configuration: no measurement message, nothing written", [] { return RingPair(3, 20, 10); },
         false, nullptr, false, 0, 0},
        {"a closing start entry past the contour fails the frame", [&] { return folded.Single(); }, true, nullptr,
         false, 0, 0},
        {"a segment entered at the end nearer the exit closes the contour",
         [&] { return foldedAndUpright.Single(); }, true, nullptr, true, TBX_DECISION_VALID, 28.5},
        {"no selected input", [] {
             Frame f = RingPair(3, 20, 10);
             f.sources.erase(0);
             return f;
         },
         true, nullptr, false, 0, 0},
        {"a missing anchor keeps decision 4", [] {
             Frame f = RingPair(3, 20, 10);
             f.anchor[0] = TBX_INVALID_VALUE;
             return f;
         },
         true, "-20,0,50,50", true, TBX_DECISION_INVALID_ANCHOR, ringArea},
        {"fewer than three contour points: Area 0, valid", [] { return RingPair(3, 20, 10); }, true,
         "100,100,1,1", true, TBX_DECISION_VALID, 0},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        session.reset();
        Open(RingPair(3, 20, 10));
        ASSERT_EQ(session->SetSource(c.frame().sources.count(1) ? 4 : 0), kOK);
        Set("Method", "Contour");
        Set("UseRegion", c.region ? "1" : "0");
        if (c.region)
            Set("Region", c.region);
        if (!c.withArea)
        {
            ConfigRecord stored = session->Config();
            stored.outputs.clear();
            session.reset();
            std::string error;
            ASSERT_EQ(ToolSession::OpenStored(*plugin, SensorOf(RingPair(3, 20, 10)), stored, session, error), kOK);
        }
        FrameRecord record = Run(c.frame());
        if (!c.withArea)
        {
            EXPECT_TRUE(record.outputs.empty());
            continue;
        }
        EXPECT_EQ(Area(record).written, c.written);
        EXPECT_EQ(Area(record).rendering.has_value(), c.written);
        if (c.written)
        {
            EXPECT_EQ(Area(record).decision, c.decision);
            EXPECT_NEAR(Area(record).value, c.area, M_PI) << "measured in the region as configured";
        }
    }
}
