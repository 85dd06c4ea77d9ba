// The hole plug-in's frames, driven through the host: the finder's settings record as the tool builds it, the
// reference rectangles, a synthetic hole found, and the frames that cannot be measured.
#include <SurfaceSession.h>

#include <RoTest/CheckRecorder.h>
#include <ZuZazevoTest/RvSurfaceOpeningSeam.h>

#include <array>
#include <cmath>
#include <cstring>

using namespace SurfaceTest;

namespace
{
constexpr k64f invalid = -DBL_MAX;
const char* const measurementNames[] = {"X", "Y", "Z", "Radius", "Match"};
// Off the middle of the surface by 1.3 mm in x, more than the 1 mm the test allows, so an answer
// that merely gives the middle fails.
const kPoint3d64f holeCentre = {1.3, -0.7, 0};
// Corner, then width, length and height; OpenOn() adds the seventh number. The box runs from -25
// to 25 in x and y, inside the surface's -30 to 30, so a frame using the region can be told from
// one using the whole surface.
const char* const searchRegion = "-25,-25,-10,50,50,30";

// A plane z = 1 + 0.01 x of 60 x 60 mm with a hole of radius 10 without data; `cut` also takes away a channel
// 6 mm wide from the hole to the right edge, so the rays that way find no rim.
Frame HoleFrame(bool hole = true, bool cut = false)
{
    SurfaceSpec spec;
    // 300 points at 0.2 mm give 60 mm each way, and the offset of -30 centres them on the origin.
    spec.columns = spec.rows = 300;
    spec.scale = {0.2, 0.2, 0.001};
    spec.offset = {-30, -30, 0};
    spec.z0 = 1;
    spec.slopeX = 0.01;
    if (hole)
        spec.holes.push_back({holeCentre.x, holeCentre.y, 10});

    Frame frame;
    frame.sources[0].surface = MakeSurface(spec);
    SurfaceData& s = frame.sources[0].surface;
    // Without `cut` the outer condition is false at once and the surface stays as made.
    for (kSize r = 0; cut && r < s.rows; ++r)
        for (kSize c = 0; c < s.columns; ++c)
        {
            const kPoint3d64f p = World(s, (k64f)c, (k64f)r, 0);
            // To the right of the centre and less than 3 mm from it in y, so from y = -3.7 to 2.3.
            // Only x and y count here, which is why the point above is computed with height 0.
            if (p.x > holeCentre.x && std::fabs(p.y - holeCentre.y) < 3)
                s.heights[r * s.columns + c] = TBX_INVALID_RANGE;
        }
    return frame;
}

// The settings record a test expects, written field by field at the record's offsets.
struct Record
{
    // Starts as all zeros, so a field that a case does not write is expected to be 0, padding
    // included. That matches the memset in FillSettings.
    std::array<k8u, 240> bytes{};

    // The type of the value decides how many bytes are written, so it has to be the field's type:
    // 10.0 fills the eight bytes of a double, while a plain 10 would fill four. Flags and counts
    // therefore name k32s explicitly.
    template <typename T>
    Record& Put(kSize offset, T value)
    {
        std::memcpy(&bytes[offset], &value, sizeof(T));
        return *this;
    }

    // Six doubles from offset 0, filling bytes 0 to 47, right before the flag at 48.
    Record& Region(const std::array<double, 6>& region)
    {
        for (kSize i = 0; i < 6; ++i)
            Put(8 * i, region[i]);
        return *this;
    }
};

// The fields every record holds with the test surface: flag, scale and the finder's fixed values.
Record Common()
{
    Record r;
    // The flag takes bytes 48 to 51 and the scale starts at 56; the four bytes between stay 0.
    r.Put<k32s>(48, 1).Put(56, 0.2).Put(64, 0.2).Put(72, 0.001);
    r.Put(152, 0.25).Put(200, 100.0).Put(208, 12.0).Put<k32s>(216, 10).Put<k32s>(220, 90);
    return r;
}

// Opens the tool on a synthetic surface with a fixed search region, then reads a frame from two
// sides: its outputs as the host recorded them, and the settings and rectangles of the finder
// constructed last. Run() has to come before LastFinder(), since ProcessFrame constructs the
// finder.
class HoleFrameTest : public SurfaceSession
{
protected:
    void OpenOn(const Frame& frame)
    {
        Open(TBX_SURFACE_HOLE_PLUGIN, frame);
        // Replaces the region that a new configuration derives from the source, so the expected
        // corners are plain numbers.
        Set("Region", std::string(searchRegion) + ",0");
    }

    static RvSurfaceOpeningTest::Constructed LastFinder()
    {
        // Zeroed first: if no finder was recorded, the check below fails and the caller goes on
        // with an empty record.
        RvSurfaceOpeningTest::Constructed constructed{};
        EXPECT_TRUE(RvSurfaceOpeningTest::LastConstructed(constructed));
        return constructed;
    }

    static k64f Value(const FrameRecord& record, const char* name)
    {
        return Output(record, name).value;
    }
};

// Returns a reference into the record, so the record has to outlive it. Without a feature the test
// is marked as failed and a static empty output is returned, which lets the caller finish its
// checks.
const OutputRecord& PointFeature(const FrameRecord& record)
{
    for (const OutputRecord& output : record.outputs)
        if (output.config.kind == OutputKind::Feature)
            return output;
    static const OutputRecord none;
    ADD_FAILURE() << "no feature";
    return none;
}
} // namespace

TEST_F(HoleFrameTest, SettingsRecordAsBuiltFromTheConfiguration)
{
    const Frame frame = HoleFrame();
    Frame anchored = frame;
    // Moves the search region's corner from -25, -25, -10 to -24, -23, -9.5.
    anchored.anchor = {1, 2, 0.5, 0};

    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> set;
        // A reference to one of the two frames above, which outlive the table.
        const Frame& input;
        // Offsets as FillSettings fills them: 80 nominal radius, 88 tolerance, 128 partial
        // detection, 160 and 168 the angles, 176 automatic tilt, 184 match percentage, 192 depth
        // limit. The third case leaves 160 and 192 at 0 although XAngle is 5 and DepthLimit 7,
        // because neither is in use.
        Record expected;
        bool rects;
    } cases[] = {
        {"defaults", {}, frame,
         Common().Region({-25, -25, -10, 50, 50, 30}).Put(80, 10.0).Put(88, 1.0).Put<k32s>(176, 1).Put(184, 25.0),
         true},
        {"the region moved by the anchor, custom tilt, depth limit, no reference regions",
         {{"NominalRadius", "4"}, {"RadiusTolerance", "0.5"}, {"PartialDetection", "1"}, {"TiltCorrection", "1"},
          {"XAngle", "5"}, {"YAngle", "-3"}, {"MatchPercentage", "60"}, {"DepthLimitEnabled", "1"},
          {"DepthLimit", "2.5"}, {"UseRefRegions", "0"}},
         anchored,
         Common()
             .Region({-24, -23, -9.5, 50, 50, 30})
             .Put(80, 4.0)
             .Put(88, 0.5)
             .Put<k32s>(128, 1)
             .Put(160, 5.0)
             .Put(168, -3.0)
             .Put(184, 60.0)
             .Put(192, 2.5),
         false},
        {"a depth limit and angles that are not in use",
         {{"DepthLimit", "7"}, {"XAngle", "5"}, {"RefRegions", "1"}}, frame,
         Common().Region({-25, -25, -10, 50, 50, 30}).Put(80, 10.0).Put(88, 1.0).Put<k32s>(176, 1).Put(184, 25.0),
         true},
        {"the whole surface, whatever the anchor", {{"UseRegion", "0"}}, anchored,
         Common()
             .Region({-30, -30, RegionOf(frame.sources.at(0)).z, 60, 60, RegionOf(frame.sources.at(0)).height})
             .Put(80, 10.0)
             .Put(88, 1.0)
             .Put<k32s>(176, 1)
             .Put(184, 25.0),
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The session is opened on the plain frame in each case; the anchor comes in with the
        // frame that is run.
        OpenOn(frame);
        for (const auto& [name, value] : c.set)
            Set(name, value);
        Run(c.input);

        const RvSurfaceOpeningTest::Constructed finder = LastFinder();
        std::array<k8u, 240> bytes;
        std::memcpy(bytes.data(), &finder.params, bytes.size());
        EXPECT_EQ(finder.params.referenceRects != kNULL, c.rects);
        std::memset(&bytes[224], 0, 8); // the handle, checked above
        // Going byte by byte makes the failing number the offset itself: a failure at byte 80 to
        // 87 means the nominal radius.
        for (kSize i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(bytes[i], c.expected.bytes[i]) << "byte " << i;
    }
}

TEST_F(HoleFrameTest, ReferenceRectanglesAroundTheHole)
{
    const Frame frame = HoleFrame();
    // The first case is the automatic frame for the default radius 10 and tolerance 1. In the
    // others the stored centre turns into a corner: -1, -20, 2, 8 gives -2, -24, 2, 8.
    const struct
    {
        std::vector<std::pair<std::string, std::string>> set;
        std::vector<std::array<double, 4>> rects;
    } cases[] = {
        {{}, {{-16, -10, 5, 20}, {11, -10, 5, 20}, {-10, -16, 20, 5}, {-10, 11, 20, 5}}},
        {{{"RefRegions", "1"}, {"RefRegion1", "30,0,4,6"}}, {{28, -3, 4, 6}}},
        {{{"RefRegions", "2"}, {"RefRegion1", "30,0,4,6"}, {"RefRegion2", "-1,-20,2,8"}}, {{28, -3, 4, 6}, {-2, -24, 2, 8}}},
    };

    for (const auto& c : cases)
    {
        OpenOn(frame);
        for (const auto& [name, value] : c.set)
            Set(name, value);
        const FrameRecord record = Run(frame);

        // Copied out, since LastFinder() returns a temporary.
        const auto rects = LastFinder().rects;
        ASSERT_EQ(rects.size(), c.rects.size());
        // Exact comparison works because these halves and sums are all representable in binary
        // without rounding.
        for (kSize i = 0; i < rects.size(); ++i)
            EXPECT_EQ((std::array<double, 4>{rects[i].x, rects[i].y, rects[i].width, rects[i].height}), c.rects[i])
                << "rectangle " << i;

        // Each rectangle drawn about the found centre, at its height.
        const double x = Value(record, "X"), y = Value(record, "Y");
        // Fatal, because without a found hole there is no graphic and the rendering read next
        // would be missing.
        ASSERT_NE(x, invalid);
        const auto& lineSets = Output(record, "X").rendering->lineSets;
        for (const auto& rect : c.rects)
        {
            // A rectangle is recognised by the extent of its points, not by its place in the list
            // or its point order; the circle's line set is in the same list.
            const bool drawn = std::any_of(lineSets.begin(), lineSets.end(), [&](const TbxKit::LineSetModel& lines) {
                double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
                for (const kPoint3d32f& p : lines.points)
                    minX = std::min(minX, (double)p.x), maxX = std::max(maxX, (double)p.x),
                    minY = std::min(minY, (double)p.y), maxY = std::max(maxY, (double)p.y);
                // The points are stored as floats and the centre as a double, so a small
                // difference remains even when the drawing is right.
                return std::fabs(minX - (x + rect[0])) < 1e-4 && std::fabs(maxX - (x + rect[0] + rect[2])) < 1e-4 &&
                       std::fabs(minY - (y + rect[1])) < 1e-4 && std::fabs(maxY - (y + rect[1] + rect[3])) < 1e-4;
            });
            EXPECT_TRUE(drawn) << "rectangle at " << rect[0] << ", " << rect[1];
        }
    }
}

TEST_F(HoleFrameTest, SyntheticHoleFoundWithinTheTolerance)
{
    const Frame frame = HoleFrame();
    OpenOn(frame);
    const FrameRecord record = Run(frame);

    EXPECT_NEAR(Value(record, "X"), holeCentre.x, 1.0);
    EXPECT_NEAR(Value(record, "Y"), holeCentre.y, 1.0);
    // The plane's height at the hole's centre, 1 + 0.01 * 1.3 = 1.013; there is no data at that
    // point itself.
    EXPECT_NEAR(Value(record, "Z"), 1 + 0.01 * holeCentre.x, 0.05);
    EXPECT_NEAR(Value(record, "Radius"), 10, 1.0);
    // Exact, because with every sample found the quotient in Match() is 100 without rounding.
    EXPECT_EQ(Value(record, "Match"), 100);
    for (const char* name : measurementNames)
    {
        EXPECT_EQ(Output(record, name).decision, TBX_DECISION_VALID) << name;
        EXPECT_EQ(LineSetsWith(Output(record, name), 73).size(), 1u) << name << ": the circle";
    }
    const OutputRecord& feature = PointFeature(record);
    EXPECT_TRUE(feature.written);
    // Both come from the same centre in ProcessFrame, so they are equal to the last bit.
    EXPECT_EQ(feature.feature.frame.origin.x, Value(record, "X"));
    EXPECT_EQ(feature.feature.frame.origin.y, Value(record, "Y"));

    // A rim partly cut away: still found, with a lower match.
    const Frame cut = HoleFrame(true, true);
    const k64f match = Value(Run(cut), "Match");
    // At radius 10 a channel reaching 3 mm to either side takes away about 35 of 360 degrees,
    // roughly a tenth of the rim. The lower bound of 25 is the default match percentage.
    EXPECT_LT(match, 100);
    EXPECT_GE(match, 25);
}

TEST_F(HoleFrameTest, DisabledRadiusGetsNeitherValueNorGraphic)
{
    const Frame frame = HoleFrame();
    OpenOn(frame);
    // Radius is the fourth measurement, index 3. DrawHole and the output loop both skip it without
    // closing the gap, so Match stays at index 4.
    Enable("Radius", false);
    const FrameRecord record = Run(frame);

    EXPECT_FALSE(Output(record, "Radius").written);
    EXPECT_FALSE(Output(record, "Radius").rendering);
    for (const char* name : {"X", "Y", "Z", "Match"})
    {
        EXPECT_TRUE(Output(record, name).written) << name;
        EXPECT_EQ(LineSetsWith(Output(record, name), 73).size(), 1u) << name;
    }
    EXPECT_NEAR(Value(record, "Match"), 100, 1e-9); // still at its own index
}

TEST_F(HoleFrameTest, FramesThatCannotBeMeasured)
{
    const Frame frame = HoleFrame();
    Frame noY = frame;
    // The other coordinates stay valid, which shows that one missing coordinate is enough.
    noY.anchor[TBX_ANCHOR_Y] = invalid;
    const struct
    {
        const char* name;
        // Held by value, unlike in the settings test, since two of the rows are built from
        // temporaries.
        Frame input;
        // The first two cases raise before the feature step, so no feature is sent. The surface
        // without a hole runs to the end, and its feature carries the invalid centre.
        bool featureSent; // with the centre at -DBL_MAX
    } cases[] = {
        {"an anchor without y", noY, false},
        {"no selected input", WithoutSourceZero(frame), false},
        {"no hole", HoleFrame(false), true},
    };

    // One session serves all the cases, so each frame also shows that the failed one before it
    // left nothing behind that disturbs the next.
    OpenOn(frame);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FrameRecord record = Run(c.input);

        for (const char* name : measurementNames)
        {
            EXPECT_TRUE(Output(record, name).written) << name;
            EXPECT_EQ(Value(record, name), invalid) << name;
            EXPECT_EQ(Output(record, name).decision, TBX_DECISION_INVALID_VALUE) << name;
            // No graphic is built in these cases: two raise before DrawHole, and the third skips
            // it because the radius stays invalid.
            EXPECT_FALSE(Output(record, name).rendering) << name;
        }
        const OutputRecord& feature = PointFeature(record);
        EXPECT_EQ(feature.written, c.featureSent);
        if (c.featureSent)
        {
            EXPECT_EQ(feature.feature.frame.origin.x, invalid);
        }
    }
}

TEST_F(HoleFrameTest, ConfigurationWithoutFiveMeasurementsIsReportedAndStillMeasured)
{
    const Frame frame = HoleFrame();
    OpenOn(frame);
    ConfigRecord stored = session->Config();
    // The record has to contain Match, because erase() needs an iterator to an existing element,
    // not end().
    stored.outputs.erase(std::find_if(stored.outputs.begin(), stored.outputs.end(),
                                      [](const OutputCfgRecord& o) { return o.name == "Match"; }));
    OpenStored(TBX_SURFACE_HOLE_PLUGIN, frame, stored);

    const FrameRecord record = Run(frame);
    const auto failures = RoTest::TakeCheckFailures();
    // One failure for one frame: DrawHole makes the check once, after the circle is built and
    // outside the loop over the measurements. The size is checked fatally because the first
    // element is read next.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Assertion);
    EXPECT_NE(failures[0].file.find("TbxSurfaceHoleAdvancedProcess"), std::string::npos);
    EXPECT_NEAR(Value(record, "Radius"), 10, 1.0);
    // With four measurements the feature's output index is 4 instead of 5; a fixed index in
    // ProcessFrame would miss it.
    EXPECT_TRUE(PointFeature(record).written);
}
