// The save plug-in's frames through the host: which files it writes, their bytes, what gwyddion reads of its
// Digital Surf files, "Status", and the failures it reports.
#include "SaveSession.h"

#include <BasisTest/kFaultInjection.h>

#include <cfloat>
#include <cmath>

using namespace SaveTest;
using RoFixtures::ReadFileBytes;

namespace
{
// What VProcess puts out when anything in a saving frame fails: the lowest double with decision 2.
const std::pair<k64f, k8u> failed{-DBL_MAX, 2};

// The value counts the inputs of the source, not the files written. A pair gives 2, a surface
// passed over for its size still gives 1, and a frame with nothing to save gives 0; the decision
// is 0 in each case.
std::pair<k64f, k8u> Saved(kSize count)
{
    return {(k64f)count, 0};
}

bool Logged(const FrameRecord& record, const std::string& prefix)
{
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    return std::any_of(record.log.begin(), record.log.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

class SaveFrames : public SaveSession
{
protected:
    // Checks a Digital Surf file as gwyddion reads it: its grid, its real size from the 32-bit spacings in
    // metres, and every valid height (gwyddion takes -32768 for a height too).
    void ExpectGwyddionReads(const fs::path& file, const SurfaceData& surface)
    {
        std::string error;
        RoFixtures::GwyField field;
        const std::string gwy = file.string() + ".gwy";

        // A failing ASSERT leaves only this helper; the calling test goes on with its next file.
        ASSERT_TRUE(RoFixtures::ConvertWithGwyddion(file.string(), gwy, error)) << error;
        ASSERT_TRUE(RoFixtures::ReadGwyField(gwy, field, error)) << error;
        EXPECT_EQ((kSize)field.xres, surface.columns);
        EXPECT_EQ((kSize)field.yres, surface.rows);
        // The spacing goes through float because the header stores it so. For 0.1 the float is off
        // by about 1.5e-9, which over 9 columns and divided by 1000 makes 1.3e-11, more than the
        // tolerance of 1e-12.
        EXPECT_NEAR(field.xreal, surface.columns * (double)(float)surface.scale.x / 1000, 1e-12);
        EXPECT_NEAR(field.yreal, surface.rows * (double)(float)surface.scale.y / 1000, 1e-12);
        ASSERT_EQ(field.data.size(), surface.heights.size());
        for (kSize i = 0; i < surface.heights.size(); ++i)
        {
            if (surface.heights[i] == -32768)
                continue;
            // Height 32767 with scale 0.0007 and offset -0.25 comes to about 22.6869, so 0.0226869
            // after the division by 1000.
            const double expected =
                (surface.heights[i] * (double)(float)surface.scale.z + (double)(float)surface.offset.z) / 1000;
            ASSERT_NEAR(field.data[i], expected, 1e-9) << "point " << i;
        }
        // The converted file lies beside the tool's own output, so it is removed to keep it out of
        // later listings of that folder.
        fs::remove(gwy);
    }
};
} // namespace

TEST_F(SaveFrames, SaveOnceWritesOneSurfaceFileThenNothing)
{
    const SurfaceData surface = Surface(5, 4);

    // The option is chosen by its label here and by its number in other tests; Set is used with
    // both.
    Set("Operation", "Save Once");
    const FrameRecord first = Run(SingleFrame(surface));
    const std::vector<fs::path> files = Files();

    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".srf");
    EXPECT_EQ(files[0].filename().string().rfind("SurfaceData", 0), 0u) << files[0];
    // The whole log is compared, so any further line would fail the test. The path in it is the
    // drive path the tool was given, not the native one.
    EXPECT_EQ(first.log, std::vector<std::string>{"File saved: " + DrivePath(defaultFolder, files[0])});
    EXPECT_EQ(Status(first), Saved(1));

    // The first frame put the state back to idle, so these frames write nothing, log nothing and
    // report 0.
    for (int frame = 0; frame < 2; ++frame)
    {
        const FrameRecord later = Run(SingleFrame(surface));
        EXPECT_EQ(Status(later), Saved(0));
        EXPECT_TRUE(later.log.empty());
    }
    EXPECT_EQ(Files().size(), 1u);
}

TEST_F(SaveFrames, NormalSavesNothing)
{
    EXPECT_EQ(Status(Run(SingleFrame(Surface(5, 4)))), Saved(0));
    // Files gives an empty list for a folder that does not exist, so this holds whether or not the
    // folder is there.
    EXPECT_TRUE(Files().empty());
}

TEST_F(SaveFrames, APairSavedConditionallyWritesTwoFilesEveryFrame)
{
    // Each entry is a pair source and the first of its two inputs: 4 reads inputs 0 and 1, 5 reads
    // 2 and 3.
    const std::vector<std::pair<k32s, k32s>> pairs = {{4, 0}, {5, 2}};

    for (const auto& [source, first] : pairs)
    {
        SCOPED_TRACE("source " + std::to_string(source));
        // The two surfaces differ in shape, and only the first has intensity, so files written in
        // the wrong order cannot match.
        const SurfaceData a = Surface(6, 3), b = Surface(3, 6, false);
        const std::string folder = "C:/Pair" + std::to_string(source);

        ASSERT_EQ(session->SetSource(source), kOK);
        Set("FolderPath", folder);
        Set("Operation", "Save Conditionally");
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_EQ(Status(Run(SurfacesFrame({{first, a}, {first + 1, b}}))), Saved(2));

        const std::vector<fs::path> files = Files(folder);
        ASSERT_EQ(files.size(), 4u);
        // Two frames write a, b, a, b. Taking even indexes as the first input relies on the file
        // names sorting in the order they were written.
        for (kSize i = 0; i < files.size(); ++i)
            EXPECT_EQ(ReadFileBytes(files[i].string()), SrfBytes(i % 2 == 0 ? a : b)) << files[i];
    }
}

TEST_F(SaveFrames, SaveConditionallyPassesOverSurfacesBelowTheMinimumSizes)
{
    struct Case
    {
        k32s minWidth, minLength;
        kSize columns, rows;
        kSize files;
    };
    // A size equal to its limit is saved and one below it is not: with a minimum width of 100, 99
    // columns give no file and 100 give one. The next two cases do the same for the length, and
    // the last uses the smallest limits the parameters declare.
    const std::vector<Case> cases = {
        {100, 2, 99, 4, 0}, {100, 2, 100, 4, 1}, {2, 50, 100, 49, 0}, {2, 50, 100, 50, 1}, {2, 2, 2, 2, 1},
    };

    for (kSize i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        // Every case has a folder of its own, so files of earlier cases do not enter its count.
        const std::string folder = "C:/Sizes" + std::to_string(i);
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));

        Set("FolderPath", folder);
        Set("Operation", "Save Conditionally");
        Set("MinWidth", std::to_string(c.minWidth));
        Set("MinLength", std::to_string(c.minLength));
        // The value is 1 even where no file is expected, since a surface passed over is not a
        // failure and the inputs are what is counted.
        EXPECT_EQ(Status(Run(SingleFrame(Surface(c.columns, c.rows)))), Saved(1));
        EXPECT_EQ(Files(folder).size(), c.files);
    }
}

TEST_F(SaveFrames, SurfaceFilesHoldTheirFieldsAndTheIntensityWhenThereIsOne)
{
    const std::vector<SurfaceData> surfaces = {Surface(7, 5), Surface(7, 5, false), Surface(2, 2), Surface(300, 2)};

    Set("Operation", "Save Conditionally");
    for (const SurfaceData& surface : surfaces)
        ASSERT_EQ(Status(Run(SingleFrame(surface))), Saved(1));

    const std::vector<fs::path> files = Files();
    ASSERT_EQ(files.size(), surfaces.size());
    for (kSize i = 0; i < files.size(); ++i)
    {
        const SurfaceData& surface = surfaces[i];
        const kSize points = surface.columns * surface.rows;
        SCOPED_TRACE(files[i]);

        // The 64 bytes are three 32-bit integers (12), six doubles (48) and the intensity flag
        // (4). Each point adds two bytes of height and, with intensity, one more: 7 x 5 points
        // give 169 bytes with it and 134 without.
        EXPECT_EQ(fs::file_size(files[i]), surface.intensity.empty() ? 64 + 2 * points : 64 + 3 * points);
        EXPECT_EQ(ReadFileBytes(files[i].string()), SrfBytes(surface));
    }
}

TEST_F(SaveFrames, DigitalSurfFilesHoldTheHeaderAndHeightsGwyddionReads)
{
    SurfaceData invalid = Surface(4, 3);
    // With no valid height at all, the header's smallest and largest height must both be -32768.
    std::fill(invalid.heights.begin(), invalid.heights.end(), (k16s)-32768);
    SurfaceData extremes = Surface(3, 2, false);
    // -32767 is the lowest number that still counts as a height, so the header's range must run
    // from -32767 to 32767, leaving out the -32768 among them.
    extremes.heights = {-32767, 32767, 0, -32768, 5, -5};
    extremes.scale = {0.013, 0.027, 0.0007};
    extremes.offset = {-3.3, 12.1, -0.25};
    const std::vector<SurfaceData> surfaces = {Surface(9, 6), invalid, extremes, Surface(120, 40)};

    Set("Format", "1");
    Set("Operation", "Save Conditionally");
    for (const SurfaceData& surface : surfaces)
        ASSERT_EQ(Status(Run(SingleFrame(surface))), Saved(1));

    const std::vector<fs::path> files = Files();
    ASSERT_EQ(files.size(), surfaces.size());
    for (kSize i = 0; i < files.size(); ++i)
    {
        const SurfaceData& surface = surfaces[i];
        SCOPED_TRACE(files[i]);

        EXPECT_EQ(files[i].extension(), ".sur");
        // Only the header and two bytes a point, so 9 x 6 points give 620 bytes; the intensity
        // that some of these surfaces have must add nothing.
        EXPECT_EQ(fs::file_size(files[i]), 512 + 2 * surface.columns * surface.rows);
        EXPECT_EQ(ReadFileBytes(files[i].string()), RoFixtures::DigitalSurfBytes(SurSpecOf(surface)));
        ExpectGwyddionReads(files[i], surface);
    }
}

TEST_F(SaveFrames, AMissingFolderIsCreatedBeforeTheFirstFile)
{
    // Several levels are missing at once, so the parents have to be created as well.
    const std::string folder = "C:/Deep/Er/Than/Before";

    ASSERT_FALSE(fs::exists(drive.Native(folder)));
    Set("FolderPath", folder);
    Set("Operation", "Save Once");
    EXPECT_EQ(Status(Run(SingleFrame(Surface(3, 3)))), Saved(1));
    EXPECT_EQ(Files(folder).size(), 1u);
}

// Each failure: "Status" invalid, VProcess kOK, what was written before stays, and a pending single save is
// spent.
TEST_F(SaveFrames, AFailedFrameReportsAnInvalidStatusAndIsNotRepeated)
{
    struct Case
    {
        std::string name;
        std::string folder;
        bool pairWithoutSecond;
        bool failWrite;
        kSize files;
        bool notSavedLogged;
    };
    // 263 characters, more than the 256 the tool's folder field has room for, so the copy at start
    // fails and the frame reports it.
    const std::string longFolder = "C:/" + std::string(260, 'f');
    // "File not saved" is logged only once a file has been named and filling or writing it failed.
    // The absent second input is noticed before that, after the first file was written, hence one
    // file and no such line. In the last case the file is created before its write fails, so it
    // stays.
    const std::vector<Case> cases = {
        {"second input absent", "C:/Absent", true, false, 1, false},
        {"folder text too long", longFolder, false, false, 0, false},
        {"folder cannot be created", "C:/Blocked/Inside", false, false, 0, false},
        {"write fails", "C:/Failing", false, true, 1, true},
    };
    // A plain file with the name of the parent folder makes it impossible to create the folder
    // inside it.
    drive.Write("C:/Blocked", "a file where the folder would be");

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The frame below holds input 0 only, so with source 4 the second input of the pair is
        // missing.
        ASSERT_EQ(session->SetSource(c.pairWithoutSecond ? 4 : 0), kOK);
        Set("FolderPath", c.folder);
        Set("Operation", "Save Once");
        if (c.failWrite)
        {
            ASSERT_EQ(BasisTest_InjectFault("kFile_Write", 0, kERROR_FULL), kOK);
        }

        const FrameRecord record = Run(SingleFrame(Surface(4, 4)));
        EXPECT_EQ(Status(record), failed);
        EXPECT_EQ(Logged(record, "File not saved: "), c.notSavedLogged);
        if (c.failWrite)
        {
            EXPECT_FALSE(Logged(record, "File saved: "));
        }
        // A count of 0 is not checked; those are the cases in which the folder itself is unusable.
        if (c.files > 0)
        {
            EXPECT_EQ(Files(c.folder).size(), c.files);
        }

        // The single save was spent by the failed frame.
        EXPECT_EQ(Status(Run(SingleFrame(Surface(4, 4)))), Saved(0));
        BasisTest_ClearFaults();
    }
}

TEST_F(SaveFrames, NormalEndsConditionalSavingButKeepsAPendingSingleSave)
{
    struct Case
    {
        std::vector<std::string> operations;
        std::vector<kSize> savedPerFrame;
    };
    // In the third case "Save Once" replaces conditional saving and "Normal" leaves the pending
    // save alone, so one file is written and then none. In the fourth, conditional saving replaces
    // the pending save, and both frames are saved.
    const std::vector<Case> cases = {
        {{"Save Conditionally", "Normal"}, {0, 0}},
        {{"Save Once", "Normal"}, {1, 0}},
        {{"Save Conditionally", "Save Once", "Normal"}, {1, 0}},
        {{"Save Once", "Save Conditionally"}, {1, 1}},
    };

    for (kSize i = 0; i < cases.size(); ++i)
    {
        const std::string folder = "C:/Operations" + std::to_string(i);
        SCOPED_TRACE(folder);

        Set("FolderPath", folder);
        for (const std::string& operation : cases[i].operations)
            Set("Operation", operation);
        kSize total = 0;
        for (kSize saved : cases[i].savedPerFrame)
        {
            const FrameRecord record = Run(SingleFrame(Surface(3, 3)));
            // The folder keeps the files of earlier frames, so its size is compared with a running
            // total, which is raised within the comparison.
            EXPECT_EQ(Files(folder).size(), total += saved);
            EXPECT_EQ(Status(record), Saved(saved > 0 ? 1 : 0));
        }
        // The cases share one session, so saving is brought back to idle before the next one.
        Set("Operation", "Normal");
    }
}

// The folder is the one of the start: a text changed after it (and the memory of the old text given back)
// is not read until the next start.
TEST_F(SaveFrames, TheFolderIsTheOneCopiedAtStart)
{
    // The changed path has 211 characters, so it still fits the folder field when the last frame
    // starts the tool with it.
    const std::string started = "C:/AtStart", changed = "C:/Changed/" + std::string(200, 'c');
    FrameRecord record;

    Set("FolderPath", started);
    Set("Operation", "Save Conditionally");
    // Start, frame and stop are called one by one so that the folder can be changed between the
    // start and the frame.
    ASSERT_EQ(session->Start(), kOK);
    Set("FolderPath", changed);
    ASSERT_EQ(session->Process(SingleFrame(Surface(3, 3)), record), kOK);
    ASSERT_EQ(session->Stop(), kOK);

    EXPECT_EQ(Status(record), Saved(1));
    EXPECT_EQ(Files(started).size(), 1u);
    EXPECT_FALSE(fs::exists(drive.Native(changed)));

    // Run starts the tool again, so the changed folder is copied now; conditional saving is still
    // on, and the frame writes its file there.
    Run(SingleFrame(Surface(3, 3)));
    EXPECT_EQ(Files(changed).size(), 1u);
}
