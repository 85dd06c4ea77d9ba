// The contour-matching plug-in through the host: master files (save, delete, refusals, the file format, malformed
// files), the centroid and the angle against a master, and the outcomes chosen where a setting gives no angle.
#include "ContourSession.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <functional>

using namespace ContourTest;

namespace
{
constexpr int side = 400;
const Frame taught = PartFrame(side, {LPart({200, 200})});

// A part run against its own master gives the angle 0, and so does a run with no master loaded.
// Many tests therefore move the master by 30 bins first: 3 degrees then shows that the file was
// loaded, and 0 that it was not.
class ContourMatching : public ContourSession
{
protected:
    // A master file of the folder rewritten as its own samples moved by `bins` towards smaller angles.
    void ShiftMaster(const std::string& path, int bins)
    {
        MasterFile master = ReadMaster(path);
        // A failed ASSERT returns from this helper only, so the calling test goes on with the file
        // as it stands.
        ASSERT_EQ(master.status, kOK);
        // The loop reads from a copy, since the samples overwritten first are needed again where
        // the index wraps round.
        const std::vector<k32f> samples = master.samples;
        // With 3600 samples and 30 bins, sample 0 takes the old sample 30 and sample 3570 takes
        // the old sample 0. The cast to an unsigned type means that bins must not be negative.
        for (size_t i = 0; i < samples.size(); ++i)
            master.samples[i] = samples[(i + (size_t)bins) % samples.size()];
        ASSERT_EQ(WriteMaster(path, master), kOK);
    }
};
} // namespace

// Saving takes two steps: the operation creates and selects an empty file at once, and the next
// frame fills it with that frame's signature.
TEST_F(ContourMatching, SaveWritesTheSelectedFileOnTheNextFrame)
{
    Open(taught);
    EXPECT_TRUE(std::filesystem::is_directory(drive.Native(MasterFolder)));

    // The operation works like a button: its value is back at 0 as soon as it has been carried
    // out.
    Set("MasterOperation", "1");
    EXPECT_EQ(Value("MasterOperation"), "0");
    ASSERT_EQ(MasterFiles().size(), 1u);
    const std::string path = MasterFiles()[0];
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(Value("MasterFile"), "0");
    EXPECT_EQ(Value("MasterFilesString"), name);
    const ConfigRecord config = session->Config();
    // The name is stored beside the index but marked as not used;
    // RememberedNameSelectsOnlyAListedFile shows how a stored name acts on the selection.
    EXPECT_FALSE(config.Param("MasterFilesString")->used);

    const FrameRecord record = Run(taught);
    EXPECT_TRUE(Logged(record.log, "Master file saved to " + std::string(MasterFolder) + "/" + name + "."));

    const MasterFile master = ReadMaster(path);
    ASSERT_EQ(master.status, kOK);
    EXPECT_EQ(master.version, 0);
    EXPECT_EQ(master.scale.x, 0.1);
    EXPECT_EQ(master.scale.y, 0.1);
    EXPECT_EQ(master.scale.z, 0.01);
    EXPECT_EQ(master.resolution, 0.1);
    // One sample for each 0.1 degree of the full circle: 360 / 0.1 = 3600.
    EXPECT_EQ(master.samples.size(), 3600u);
    // The master is loaded again from the file: the taught part matches itself.
    EXPECT_EQ(Angle(Run(taught)), 0);
}

// The sample count is 360 divided by the resolution, as in 360 / 0.25 = 1440 and 360 / 5 = 72.
TEST_F(ContourMatching, SignatureHasOneSamplePerResolutionStep)
{
    const struct
    {
        const char* resolution;
        size_t samples;
    } cases[] = {{"0.1", 3600}, {"0.25", 1440}, {"5", 72}};

    for (const auto& c : cases)
    {
        Open(taught);
        Set("AngleRecision", c.resolution);
        const MasterFile master = ReadMaster(Teach(taught));
        EXPECT_EQ(master.samples.size(), c.samples) << c.resolution;
        // An exact comparison of doubles: the stored resolution has to be the very value the
        // setting's text parses to, with no rounding on the way through the file.
        EXPECT_EQ(master.resolution, std::stod(c.resolution));
    }
}

// The same frame is taught without smoothing and with a half window of 4, so the raw samples serve
// as the reference for the smoothed ones.
TEST_F(ContourMatching, SignatureFillsGapsAndSmoothsAwayFromItsEnds)
{
    // A small part: far fewer contour points than bins, so most bins are filled from their neighbours.
    const Frame small = PartFrame(100, {LPart({50, 50}, 0, 0.3)});
    Open(small);
    Set("SmoothHlfWnd", "0");
    const std::vector<k32f> raw = ReadMaster(Teach(small)).samples;
    Set("SmoothHlfWnd", "4");
    const std::vector<k32f> smooth = ReadMaster(Teach(small)).samples;
    ASSERT_EQ(raw.size(), 3600u);
    ASSERT_EQ(smooth.size(), 3600u);

    // Leading empty bins copy the first bin with points: the samples start with a run of one value.
    size_t run = 1;
    // Counts how many samples from the start equal the first one; the size test comes first so
    // that a constant signature cannot run past the end.
    while (run < raw.size() && raw[run] == raw[0])
        ++run;
    EXPECT_GT(run, 1u);
    EXPECT_GT(raw[0], 0);
    // Between bins with points the samples are interpolated, so no sample is 0.
    EXPECT_EQ(std::count(raw.begin(), raw.end(), 0.0f), 0);

    // A half window of 4 needs four neighbours on both sides. Samples 0 to 3 and 3596 to 3599 lack
    // them and keep their raw value, so smoothing does not wrap round the circle.
    for (size_t i : {0, 1, 2, 3, 3596, 3597, 3598, 3599})
        EXPECT_EQ(smooth[i], raw[i]) << i;
    // Sample 4 is the first with a full window, the nine raw samples 0 to 8. The mean must come
    // from raw values, not from samples already smoothed.
    k64f window = 0;
    for (size_t i = 0; i <= 8; ++i)
        window += raw[i];
    EXPECT_FLOAT_EQ(smooth[4], (k32f)(window / 9));
}

// The two files are made to give different angles, 3 for the first and 0 for the second, so the
// angle tells which of them is loaded.
TEST_F(ContourMatching, DeleteRemovesTheSelectedFileAndTheNextFrameLoadsTheOneThenSelected)
{
    Open(taught);
    const std::string first = Teach(taught);
    const std::string second = Teach(taught);
    ASSERT_NE(first, second);
    ShiftMaster(first, 30);
    // Index 1 is the second file taught, which was not moved and so matches the part at 0.
    Set("MasterFile", "1");
    EXPECT_EQ(Angle(Run(taught)), 0);

    Set("MasterOperation", "2");
    EXPECT_TRUE(Logged(session->TakeLog(), "File deleted."));
    EXPECT_FALSE(std::filesystem::exists(second));
    // Deleting index 1 of two files leaves a single file, so the selection has to move to index 0.
    EXPECT_EQ(Value("MasterFile"), "0");
    // The file left, moved by 30 bins, is loaded by the next frame.
    EXPECT_DOUBLE_EQ(Angle(Run(taught)), 3.0);
}

// A master is tied to the scale and the angle resolution it was saved with. A mismatch in either
// is logged and the angle stays 0.
TEST_F(ContourMatching, MastersOfAnotherSetupAreRefusedOnEveryFrame)
{
    const Frame coarser = PartFrame(side, {LPart({200, 200})}, {0.2, 0.1, 0.01});
    const struct
    {
        const char* name;
        // A reference, not a copy: both frames named in the table outlive it.
        const Frame& frame;
        const char* resolution;
        const char* message;
    } cases[] = {
        {"another scale", coarser, "0.1", "Master cannot be loaded because it is saved in a different sensor setup."},
        {"another resolution", taught, "0.2",
         "Master cannot be loaded because it is using a different angle resolution."},
    };

    Open(taught);
    // Without the move, a master loaded by mistake would give 0 as well and the refusal could not
    // be seen.
    ShiftMaster(Teach(taught), 30);
    for (const auto& c : cases)
    {
        Open(taught);
        Set("AngleRecision", c.resolution);
        // Two frames, each with exactly one message, show that a refused file is tried again on
        // each frame and not remembered as refused.
        for (int frame = 0; frame < 2; ++frame)
        {
            const FrameRecord record = Run(c.frame);
            EXPECT_EQ(CountOf(record.log, c.message), 1) << c.name << ", frame " << frame;
            EXPECT_EQ(Angle(record), 0) << c.name;
        }
    }
}

// The file is renamed after the tool is opened and comes back without another Open, so the 3
// degrees at the end can only come from a load repeated on a later frame.
TEST_F(ContourMatching, VanishedMasterIsLookedForOnEveryFrame)
{
    Open(taught);
    const std::string path = Teach(taught);
    ShiftMaster(path, 30);
    Open(taught);
    const std::string kept = path + ".kept";
    std::filesystem::rename(path, kept);
    EXPECT_EQ(Angle(Run(taught)), 0);
    // A second frame without the file, to show that one failed lookup does not end the search.
    EXPECT_EQ(Angle(Run(taught)), 0);
    std::filesystem::rename(kept, path);
    EXPECT_DOUBLE_EQ(Angle(Run(taught)), 3.0);
}

// 30 bins of 0.1 degree are 3 degrees. The sign is positive because the master's features were
// moved towards smaller angles, so the part appears turned the other way.
TEST_F(ContourMatching, MasterShiftedByThirtyBinsGivesThreeDegrees)
{
    Open(taught);
    ShiftMaster(Teach(taught), 30);
    Open(taught); // a new instance loads the file as it now is
    const FrameRecord record = Run(taught);
    EXPECT_DOUBLE_EQ(Angle(record), 3.0);
    EXPECT_EQ(Output(record, "Z Angle").decision, TBX_DECISION_VALID);
}

TEST_F(ContourMatching, TurnedPartIsFoundWithinTheAngleRange)
{
    const struct
    {
        double turn;
        double low, high;
    } cases[] = {{3.0, 2.9, 3.1}, {-2.0, -2.1, -1.9}, {20.0, -5.0, 4.9}, {-20.0, -5.0, 4.9}};

    // A large part with a smooth outline: more outline points than the signature has bins.
    const int large = 1000;
    const Frame part = PartFrame(large, {BlobPart({500, 500}, 0)});
    Open(part);
    Teach(part);
    for (const auto& c : cases)
    {
        // The margin of 1e-9 lets a result that is a bound up to rounding pass, such as 4.9
        // reached by adding steps.
        const k64f angle = Angle(Run(PartFrame(large, {BlobPart({500, 500}, c.turn)})));
        EXPECT_GE(angle, c.low - 1e-9) << c.turn;
        EXPECT_LE(angle, c.high + 1e-9) << c.turn;
    }
}

// The expected centroid comes from a mask that holds the larger part alone, so a smaller part that
// had any influence on the result would show as a difference.
TEST_F(ContourMatching, CentroidIsThatOfTheLargestOutline)
{
    const Frame two = PartFrame(side, {LPart({120, 120}, 0, 0.5), LPart({260, 250}, 10)});
    std::vector<std::vector<cv::Point>> contours;
    // CHAIN_APPROX_NONE keeps each outline pixel, which lets the point count be compared with the
    // drawn outline further down.
    cv::findContours(PartMask(side, {LPart({260, 250}, 10)}), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    ASSERT_EQ(contours.size(), 1u);
    const cv::Moments m = cv::moments(contours[0]);

    Open(two);
    Set("DisplayDebug", "1");
    const FrameRecord record = Run(two);
    // m10 / m00 is the centroid's column in pixels, and the scale of 0.1 turns it into a position.
    EXPECT_NEAR(Output(record, "X").value, m.m10 / m.m00 * 0.1, 1e-9);
    EXPECT_NEAR(Output(record, "Y").value, m.m01 / m.m00 * 0.1, 1e-9);
    EXPECT_EQ(Angle(record), 0); // no master: 0, valid
    EXPECT_EQ(Output(record, "Z Angle").decision, TBX_DECISION_VALID);
    const OutputRecord& feature = Output(record, "Object Center");
    EXPECT_TRUE(feature.written);
    EXPECT_NEAR(feature.feature.frame.origin.x, Output(record, "X").value, 1e-12);

    // "Display Contour": the outline's points in every measurement's graphic.
    for (const char* name : {"X", "Y", "Z Angle"})
    {
        // The match by point count also tells that the larger part's outline is the one drawn.
        const auto& sets = Output(record, name).rendering->pointSets;
        EXPECT_TRUE(std::any_of(sets.begin(), sets.end(), [&](const TbxKit::PointSetModel& set) {
            return set.colour == 0xFFFF0000u && set.points.size() == contours[0].size();
        })) << name;
    }
}

// Two ways to have no centroid: no outline at all, and an outline whose area m00 is 0, by which
// the moments cannot be divided.
TEST_F(ContourMatching, FramesWithoutAnOutlineWriteNothingAndLogOnce)
{
    std::vector<k16s> one(100 * 100, TBX_INVALID_RANGE);
    // Row 50, column 50 of the 100 by 100 grid (50 * 100 + 50): a single valid point, whose
    // outline encloses no area.
    one[5050] = 3;
    const struct
    {
        const char* name;
        Frame frame;
    } cases[] = {
        {"no valid height", PartFrame(100, {})},
        {"an outline of area 0", SurfaceFrame(100, 100, one, {0.1, 0.1, 0.01}, {0, 0, 0})},
    };

    for (const auto& c : cases)
    {
        Open(taught);
        Set("DisplayDebug", "1");
        const FrameRecord record = Run(c.frame);
        EXPECT_TRUE(NothingWritten(record)) << c.name;
        EXPECT_EQ(CountOf(record.platformLog, ProcessFailure), 1) << c.name;
    }
}

// A range of 0.05 holds no full step of 0.1, and a resolution of 0 gives no bins to divide the
// circle into. Both must end in a valid 0, not in a failed frame.
TEST_F(ContourMatching, SettingsWithoutAnAngleGiveZero)
{
    // Each case has a master moved by 30 bins, which would give 3 degrees.
    const struct
    {
        const char* name;
        const char* range;
        const char* resolution;
    } cases[] = {
        {"range below one step", "0.05", "0.1"},
        {"resolution 0", "10", "0"},
    };

    Open(taught);
    ShiftMaster(Teach(taught), 30);
    for (const auto& c : cases)
    {
        Open(taught);
        Set("AngleRange", c.range);
        Set("AngleRecision", c.resolution);
        const FrameRecord record = Run(taught);
        EXPECT_EQ(Angle(record), 0) << c.name;
        EXPECT_EQ(Output(record, "Z Angle").decision, TBX_DECISION_VALID) << c.name;
        // The centroid does not depend on the angle settings, so it still goes out.
        EXPECT_TRUE(Output(record, "X").written) << c.name;
    }
}

// With resolution 0 the frame has no signature to store. The request must stay pending and the
// created file empty until a frame can fill it.
TEST_F(ContourMatching, SaveWaitsForAFrameWithASignature)
{
    Open(taught);
    Set("AngleRecision", "0");
    Set("MasterOperation", "1");
    // at() throws when the operation created no file, so the test fails here instead of reading
    // beyond the list.
    const std::string path = MasterFiles().at(0);
    Run(taught);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    Set("AngleRecision", "0.1");
    Run(taught);
    EXPECT_EQ(ReadMaster(path).samples.size(), 3600u);
}

// The stored index 5 is outside a list of one file; the angle of 3 shows that the fallback to
// index 0 also loads that file.
TEST_F(ContourMatching, StoredSelectionOutsideTheListingFallsBackToTheFirstFile)
{
    Open(taught);
    ShiftMaster(Teach(taught), 30);
    OpenStored(taught, {{"MasterFile", "", TBX_PARAM_KIND_INT, "5", true, {}}});
    ASSERT_TRUE(session);
    EXPECT_EQ(Value("MasterFile"), "0");
    EXPECT_DOUBLE_EQ(Angle(Run(taught)), 3.0);
}

// Each case damages the file, runs a frame, restores the file and runs again with the same
// instance. A bad file must neither fail the frame nor keep the good one from being loaded later.
TEST_F(ContourMatching, MalformedMastersLoadNothing)
{
    Open(taught);
    const std::string path = Teach(taught);
    ShiftMaster(path, 30);
    const MasterFile good = ReadMaster(path);
    // The bytes are taken after the move by 30 bins, so the restored file gives 3 degrees and not
    // 0.
    std::vector<char> bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary).read(bytes.data(), (std::streamsize)bytes.size());

    MasterFile version1 = good;
    version1.version = 1;
    MasterFile zeroResolution = good;
    zeroResolution.resolution = 0;
    MasterFile oneNaN = good;
    // One bad value among 3600 is enough to refuse the whole file.
    oneNaN.samples[1000] = NAN;
    MasterFile allNaN = good;
    std::fill(allNaN.samples.begin(), allNaN.samples.end(), NAN);
    MasterFile infinite = good;
    infinite.samples[7] = INFINITY;
    // The sample count must agree with the file's size in both directions. Cutting 3 bytes leaves
    // one byte of the last 4-byte sample, and a count one short leaves 4 bytes over.
    const struct
    {
        const char* name;
        std::function<void()> write;
        const char* logged; // "" for none
    } cases[] = {
        {"truncated samples", [&] { std::ofstream(path, std::ios::binary).write(bytes.data(), (long)bytes.size() - 3); }, ""},
        {"truncated header", [&] { std::ofstream(path, std::ios::binary).write(bytes.data(), 10); }, ""},
        {"count one short", [&] { WriteMaster(path, good, good.samples.size() - 1); }, ""},
        {"count beyond the samples", [&] { WriteMaster(path, good, good.samples.size() + 1); }, ""},
        {"huge count", [&] { WriteMaster(path, good, 0xFFFFFFFFFFFFull); }, ""},
        {"resolution 0", [&] { WriteMaster(path, zeroResolution); }, ""},
        {"a NaN sample", [&] { WriteMaster(path, oneNaN); }, ""},
        {"NaN samples only", [&] { WriteMaster(path, allNaN); }, ""},
        {"an infinite sample", [&] { WriteMaster(path, infinite); }, ""},
        {"version 1", [&] { WriteMaster(path, version1); },
         "Master cannot be loaded because it is saved in a different sensor setup."},
    };

    for (const auto& c : cases)
    {
        // The damage is done before Open, so the new instance has no earlier good master to fall
        // back on.
        c.write();
        Open(taught);
        const FrameRecord record = Run(taught);
        EXPECT_EQ(Angle(record), 0) << c.name;
        EXPECT_EQ(record.status, kOK) << c.name;
        // An empty text means that no message is checked for this case, not that none may appear.
        if (*c.logged)
            EXPECT_TRUE(Logged(record.log, c.logged)) << c.name;
        // The good file is found again on the next frame.
        std::ofstream(path, std::ios::binary).write(bytes.data(), (long)bytes.size());
        EXPECT_DOUBLE_EQ(Angle(Run(taught)), 3.0) << c.name;
    }
}

// The stored index is 1 in each case, while the plain name belongs to index 0. A listed name wins
// over the index; a name with a path in it matches no entry and leaves the index in force.
TEST_F(ContourMatching, RememberedNameSelectsOnlyAListedFile)
{
    Open(taught);
    const std::string first = Teach(taught);
    Teach(taught);
    const std::string name = std::filesystem::path(first).filename().string();

    const struct
    {
        std::string remembered;
        const char* selected;
    } cases[] = {{name, "0"}, {"../" + name, "1"}, {"sub/" + name, "1"}, {"..", "1"}};

    for (const auto& c : cases)
    {
        OpenStored(taught, {{"MasterFile", "", TBX_PARAM_KIND_INT, "1", true, {}},
                            {"MasterFilesString", "", TBX_PARAM_KIND_STRING, c.remembered, true, {}}});
        ASSERT_TRUE(session);
        EXPECT_EQ(Value("MasterFile"), c.selected) << c.remembered;
    }
}
