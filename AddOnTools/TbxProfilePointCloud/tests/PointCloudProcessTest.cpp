// The point cloud tool republishing frames through the host: each form of a uniform and of a raw profile,
// intensities, start tables, a sensor pair, a disabled output, the mended cases and the frames that fail.
#include "PointCloudSession.h"

#include <chrono>

using namespace PointCloudTest;

namespace
{
// A uniform profile of heights with intensities, its own offset and scale.
ProfileData Uniform(kPoint3d64f offset = {-2, 0, 5}, kPoint3d64f scale = {0.25, 1, 0.125})
{
    // UniformProfile takes the scale before the offset, the reverse of this function's parameters.
    // Both have the same type, so a swap would still compile.
    ProfileData profile = UniformProfile({1, NAN, 2.5, -3, 0}, scale, offset);
    // One value for each of the five heights, because the tool copies as many intensities as the
    // profile has points.
    profile.intensity = {10, 0, 30, 40, 50};
    return profile;
}

// The default offset and scale differ from those of Uniform, so geometry taken from the wrong
// profile shows up. The x values run 3, 1, 2, so a copy that sorted the points would show up too.
ProfileData Raw(kPoint3d64f offset = {1, 0, -1}, kPoint3d64f scale = {0.5, 1, 0.5})
{
    ProfileData profile = RawProfile({{3, 1}, {1, 2}, {2, 0}}, scale, offset);
    // Added after the conversion, directly in raw units, to give a fourth point without data. It
    // has its own intensity, hence four values below.
    profile.points.push_back({TBX_INVALID_RANGE, TBX_INVALID_RANGE});
    profile.intensity = {1, 2, 3, 4};
    return profile;
}

// Compares offset and scale in x and z exactly, which holds because the tool passes them on
// without arithmetic. The intensities must match in length as well, so a profile without any
// expects none.
void ExpectGeometry(const DataRecord& data, const ProfileData& profile)
{
    EXPECT_EQ(data.offset.x, profile.offset.x);
    EXPECT_EQ(data.offset.z, profile.offset.z);
    EXPECT_EQ(data.scale.x, profile.scale.x);
    EXPECT_EQ(data.scale.z, profile.scale.z);
    EXPECT_EQ(data.intensity, profile.intensity);
}

class PointCloudProcess : public PointCloudSession
{
protected:
    // Returns the frame so that a test can run the one it opened on, or change its messages first.
    Frame OpenOn(const std::vector<ProfileData>& profiles)
    {
        Frame frame = ProfileFrame(profiles);
        Open(frame);
        return frame;
    }
};
} // namespace

TEST_F(PointCloudProcess, PublishesAUniformProfileInBothForms)
{
    ProfileData profile = Uniform();
    FrameRecord record = Run(OpenOn({profile}));

    const DataRecord& uniform = record.outputs[PROFILE].data;
    EXPECT_TRUE(record.outputs[PROFILE].written);
    // Compares the stored 16-bit ranges, not real heights, so no rounding is involved.
    EXPECT_EQ(uniform.heights, profile.ranges);
    ExpectGeometry(uniform, profile);

    // As a point cloud: point i at (i, range i), so its real x is offset x + i scale x as in the uniform form.
    const DataRecord& cloud = record.outputs[RAW_PROFILE].data;
    ASSERT_EQ(cloud.points.size(), profile.ranges.size());
    for (kSize i = 0; i < cloud.points.size(); ++i)
    {
        // With offset -2 and scale 0.25, the point at index 4 lies at -2 + 4 * 0.25 = -1.
        EXPECT_EQ(cloud.points[i].x, (k16s)i);
        EXPECT_EQ(cloud.points[i].y, profile.ranges[i]);
    }
    ExpectGeometry(cloud, profile);
    EXPECT_FALSE(uniform.startTable) << "the input has none";
}

TEST_F(PointCloudProcess, CopiesARawProfileAndGivesItsUniformFormNoHeights)
{
    ProfileData profile = Raw();
    FrameRecord record = Run(OpenOn({profile}));

    // The item types agree, so the tool copies the array as it is: the order of the points and the
    // invalid last point must survive.
    const DataRecord& cloud = record.outputs[RAW_PROFILE].data;
    ASSERT_EQ(cloud.points.size(), profile.points.size());
    for (kSize i = 0; i < cloud.points.size(); ++i)
    {
        EXPECT_EQ(cloud.points[i].x, profile.points[i].x);
        EXPECT_EQ(cloud.points[i].y, profile.points[i].y);
    }
    ExpectGeometry(cloud, profile);

    // A point cloud has no grid to resample onto: its uniform form holds as many heights, none with data.
    const DataRecord& uniform = record.outputs[PROFILE].data;
    EXPECT_EQ(uniform.heights, std::vector<k16s>(profile.points.size(), TBX_INVALID_RANGE));
    // The geometry and all four intensities still come from the input, although no height has
    // data.
    ExpectGeometry(uniform, profile);
}

TEST_F(PointCloudProcess, AProfileWithoutIntensitiesGivesOutputsWithout)
{
    for (bool raw : {false, true})
    {
        ProfileData profile = raw ? Raw() : Uniform();
        // Cleared before the session opens, so the frame never holds intensities. The tool builds
        // an intensity array only when the message has one.
        profile.intensity.clear();
        FrameRecord record = Run(OpenOn({profile}));
        for (kSize i : {PROFILE, RAW_PROFILE})
        {
            EXPECT_TRUE(record.outputs[i].written) << i;
            EXPECT_TRUE(record.outputs[i].data.intensity.empty()) << i;
        }
    }
}

TEST_F(PointCloudProcess, APairWritesEachSourcesFormsWithItsOwnGeometryAndStartTable)
{
    ProfileData first = Uniform();
    // Differs from the first profile in form, offset, scale and number of points, so any mix-up of
    // the two sources fails a check.
    ProfileData second = Raw({7, 0, 2}, {0.125, 1, 0.25});
    Frame frame = OpenOn({first, second});
    // Source 4 reads items 0 and 1 and brings the configuration to four outputs, without which the
    // two Sec outputs checked below would not exist. It comes before the messages are made, so a
    // failure here leaves nothing to destroy.
    ASSERT_EQ(session->SetSource(4), kOK);
    // The two start tables differ in length and values, so a table written to the other source's
    // output is noticed.
    frame.sources[0].message = MessageWithStartTable(first, {2, 4});
    frame.sources[1].message = MessageWithStartTable(second, {1});
    FrameRecord record = Run(frame);

    for (kSize i : {PROFILE, RAW_PROFILE})
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(record.outputs[i].written);
        ExpectGeometry(record.outputs[i].data, first);
        EXPECT_EQ(record.outputs[i].data.startTable, (std::vector<k32u>{2, 4}));
    }
    for (kSize i : {PROFILE_SEC, RAW_PROFILE_SEC})
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(record.outputs[i].written);
        ExpectGeometry(record.outputs[i].data, second);
        EXPECT_EQ(record.outputs[i].data.startTable, (std::vector<k32u>{1})) << "the second source's own table";
    }
    EXPECT_EQ(record.outputs[RAW_PROFILE_SEC].data.points.size(), second.points.size());
    // The test owns the messages it made and keeps them until the frame has run. Only EXPECT
    // checks stand in between, so a failed one does not skip this.
    kObject_Destroy(frame.sources[0].message);
    kObject_Destroy(frame.sources[1].message);
}

TEST_F(PointCloudProcess, ADisabledOutputIsNotBuilt)
{
    // A uniform profile too long to number as a point cloud fails only when its point cloud is built.
    ProfileData profile = UniformProfile(std::vector<double>(40000, 1.0));
    Frame frame = OpenOn({profile});
    // Must follow the opening, because each configuration update enables all outputs again.
    ASSERT_EQ(TbxToolDataOutputCfg_SetEnabled(TbxToolCfg_ToolDataOutputAt(session->ToolConfig(), RAW_PROFILE), kFALSE),
              kOK);
    FrameRecord record = Run(frame);

    EXPECT_FALSE(record.outputs[RAW_PROFILE].written);
    EXPECT_TRUE(record.outputs[PROFILE].written);
    EXPECT_EQ(record.outputs[PROFILE].data.heights.size(), 40000u);
    // This is the status logged when the 40,000 heights exceed the limit of 32,767, so its absence
    // shows that the disabled output was skipped before its arrays were built.
    EXPECT_FALSE(Logged(record, "Status: -997"));
}

TEST_F(PointCloudProcess, MendedCases)
{
    ProfileData longProfile = UniformProfile(std::vector<double>(40000, 1.0));
    // In the first row the uniform form is written before the point cloud's length check raises,
    // hence true, then false. The other rows complete, so all their outputs are written: two for a
    // single source, four for a pair.
    struct Case
    {
        const char* name;
        std::vector<ProfileData> profiles;
        k32s source;
        std::vector<bool> written; // by output
        const char* logged;        // an exception's status line, or null
    } table[] = {
        {"a uniform profile of 40,000 heights as a point cloud", {longProfile}, 0, {true, false}, "Status: -997"},
        {"a raw input's uniform form", {Raw()}, 0, {true, true}, nullptr},
        {"a pair's second outputs", {Uniform(), Raw()}, 4, {true, true, true, true}, nullptr},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        Frame frame = OpenOn(row.profiles);
        ASSERT_EQ(session->SetSource(row.source), kOK);
        auto start = std::chrono::steady_clock::now();
        FrameRecord record = Run(frame);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "ends promptly";

        // The length of the written list also states how many outputs the source must have.
        ASSERT_EQ(record.outputs.size(), row.written.size());
        for (kSize i = 0; i < row.written.size(); ++i)
            EXPECT_EQ(record.outputs[i].written, row.written[i]) << i;
        if (row.logged)
        {
            EXPECT_TRUE(Logged(record, row.logged));
        }
    }
}

TEST_F(PointCloudProcess, FramesThatFailKeepWhatWasWrittenBefore)
{
    Frame surface;
    // The item exists, so the search for the source succeeds, and the frame fails only when no
    // profile is found in it.
    surface.sources[0].type = TBX_DATA_TYPE_SURFACE;
    surface.sources[0].surface = MakeSurface({});

    // The expected flags follow the processing order. Without a first item nothing is written. A
    // pair lacking its second item has both forms of the first source written before the search
    // for item 1 raises, giving true, true, false, false.
    struct Case
    {
        const char* name;
        Frame frame;
        k32s source;
        bool staleIndices; // the configuration loses "ProfileSec" without an update
        std::vector<bool> written;
        const char* logged;
    } table[] = {
        {"no item for the source", ProfileFrame({}), 0, false, {false, false}, "Status: -999"},
        {"a pair without its second item", ProfileFrame({Uniform()}), 4, false, {true, true, false, false}, "Status: -999"},
        {"no profile in the item", surface, 0, false, {false, false}, "Status: -999"},
        // The kit hands out the message of the output before the tool sees its form: it stays without data.
        {"an output expecting the other form", ProfileFrame({Uniform(), Uniform()}), 4, true, {true, true, true},
         "Status: -984"},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        // Opens on the same two profiles for every row, not on the row's frame, which may hold no
        // item at all. The failing frame reaches the tool only in Run.
        Open(ProfileFrame({Uniform(), Uniform()}));
        ASSERT_EQ(session->SetSource(row.source), kOK);
        if (row.staleIndices)
        {
            // The removal comes after SetSource, whose update would look the indices up again. The
            // instance still holds 2 for "ProfileSec", but position 2 is now "RawProfileSec". The
            // tool therefore offers 16-bit ranges to a message that expects points, and the type
            // comparison ends the frame.
            ASSERT_EQ(TbxToolCfg_RemoveToolDataOutput(session->ToolConfig(), PROFILE_SEC), kOK);
        }
        FrameRecord record = Run(row.frame);

        ASSERT_EQ(record.outputs.size(), row.written.size());
        for (kSize i = 0; i < row.written.size(); ++i)
            EXPECT_EQ(record.outputs[i].written, row.written[i]) << i;
        EXPECT_TRUE(Logged(record, row.logged));
        if (row.staleIndices)
        {
            // The frame ended before the points array was set, so any points present must still be
            // invalid in both coordinates.
            for (const kPoint16s& p : record.outputs[2].data.points)
                EXPECT_TRUE(p.x == TBX_INVALID_RANGE && p.y == TBX_INVALID_RANGE);
        }
    }
}
