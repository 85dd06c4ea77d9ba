// The character recognition tool's frames: validation, the diagnostic image and the label, the image steps
// seen in the diagnostic image, frames without an image for the engine, and bad input.
#include "OcrSession.h"

#include <leptonica/allheaders.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <numeric>

// Feeds made-up height frames through the tool and checks the outputs of each frame record. A test
// builds a frame, opens a session on it, applies its settings and then runs the frame; the
// settings go in after the opening, and opening anew for a case keeps the settings of the case
// before out. The small readers look outputs up by type name and reduce them to text, foreground
// counts and labels. Two outcomes short of a reading are told apart throughout: a frame without
// text still writes its outputs, while a failed frame writes its time alone.
extern char** environ;

using namespace OcrTest;

namespace
{
using Settings = std::vector<std::pair<std::string, std::string>>;

// The region parameter's text for columns c0 .. c0 + columns - 1 and rows r0 .. r0 + rows - 1, with the Z
// window [z, z + height] in millimetres.
std::string RegionText(const SurfaceData& surface, kSize c0, kSize r0, kSize columns, kSize rows, k64f z = -400,
                       k64f height = 800)
{
    // Half a pixel is taken off so that the box's edge falls between pixel centres, not on one.
    // With offset -32, spacing 0.2 and c0 = 10 the edge is -30.1, just before the centre at -30;
    // 300 columns then end at 29.9, halfway between columns 309 and 310.
    const k64f x = surface.offset.x + ((k64f)c0 - 0.5) * surface.scale.x;
    const k64f y = surface.offset.y + ((k64f)r0 - 0.5) * surface.scale.y;

    // std::to_string keeps six decimals, which is ample for the spacings used here but would round
    // away much finer ones.
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "," +
           std::to_string((k64f)columns * surface.scale.x) + "," + std::to_string((k64f)rows * surface.scale.y) +
           "," + std::to_string(height) + ",0";
}

// Gives a reference, not a copy, so read it before the record it came from is assigned again.
const DataRecord& Diagnostic(const FrameRecord& record)
{
    return Output(record, "DiagnosticImage").data;
}

// Foreground pixels carry the height 1 in the diagnostic image. Their intensity is 255, and the
// image step cases check that both counts agree.
kSize Foreground(const DataRecord& image)
{
    return (kSize)std::count(image.heights.begin(), image.heights.end(), (k16s)1);
}

// The labels of the renderings that exist, by output index.
std::vector<std::pair<kSize, TbxKit::LabelModel>> Labels(const FrameRecord& record)
{
    // The index is the one in the output's configuration, not its place in the record. An output
    // with several labels gives several entries with the same index, and one without a rendering
    // gives none.
    std::vector<std::pair<kSize, TbxKit::LabelModel>> labels;
    for (const OutputRecord& output : record.outputs)
    {
        if (output.rendering)
        {
            for (const TbxKit::LabelModel& label : output.rendering->labels)
                labels.emplace_back(output.config.index, label);
        }
    }
    return labels;
}

// In raw height units: callers multiply by the Z scale and add the Z offset. The value without
// data, -32768, is the lowest a k16s can hold and so loses to any measured height. The surface
// must not be empty, since the end iterator would be dereferenced.
k16s HighestHeight(const SurfaceData& surface)
{
    return *std::max_element(surface.heights.begin(), surface.heights.end());
}

// What a frame without an image for the engine writes: an empty diagnostic image, no text, the label
// "[NULL]" and, with validation on, an invalid comparison.
void ExpectNoText(const FrameRecord& record)
{
    // Written though empty: this is what separates a frame without text from a failed one.
    EXPECT_TRUE(Output(record, "DiagnosticImage").written);
    EXPECT_EQ(Diagnostic(record).width * Diagnostic(record).length, 0u);
    EXPECT_TRUE(Output(record, "OutputString").written);
    EXPECT_EQ(Text(record), "");
    const auto labels = Labels(record);
    // Without this check the loop below would pass on a frame that has no labels. A failure leaves
    // this function but not the calling test.
    ASSERT_FALSE(labels.empty());
    for (const auto& [index, label] : labels)
        EXPECT_EQ(label.text, "[NULL]") << index;
    // With validation off the record found has an empty type, so the comparison is checked just
    // where it exists.
    const OutputRecord& found = Output(record, "StringComparisonResult");
    if (found.config.type == "StringComparisonResult")
    {
        EXPECT_TRUE(found.written);
        EXPECT_EQ(found.decision, TBX_DECISION_INVALID_VALUE);
    }
}

// A failed frame: nothing but the time.
void ExpectTimeOnly(const FrameRecord& record)
{
    for (const OutputRecord& output : record.outputs)
    {
        // Tests both ways at once: the time must be written, and anything else must not be.
        EXPECT_EQ(output.written, output.config.type == "Time") << output.config.type;
        // This holds for the time output too, although a good frame hangs its rendering there.
        EXPECT_FALSE(output.rendering) << output.config.type;
    }
}

// Runs a program (an argument vector, no shell) and returns what it wrote on its standard output.
std::string RunProgram(const std::vector<std::string>& arguments)
{
    // The pointers lead into the caller's strings, which outlive the call. The cast is needed
    // because posix_spawnp takes non-const characters, and the list must end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "";
    // The actions run in the child in the order added: its standard output becomes the pipe's
    // write end, then it drops the read end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    // Looks the program up in PATH. Failure comes back as a non-zero return value, and the
    // function then ends with empty output.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading. While it stays open, read never
    // reports the end of the data and the loop below would hang.
    close(pipeEnds[1]);

    // The output is drained before the child is waited for; the other way round, a child that
    // fills the pipe would block while the parent waits for it.
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        output.append(buffer, (size_t)n);
    close(pipeEnds[0]);
    // Without a child there is nothing to wait for. The exit status is not looked at, so a program
    // that fails shows up through its output.
    if (spawned == 0)
        waitpid(child, nullptr, 0);
    return output;
}

// A block frame of 200 x 100 pixels at spacing 0.1.
Frame Blocks(const std::vector<Block>& blocks)
{
    // A block is given as first column, first row, columns, rows: {100, 40, 30, 20} covers columns
    // 100 to 129 and rows 40 to 59, 600 pixels.
    PlaneSpec spec;
    spec.columns = 200;
    spec.rows = 100;
    return BlockFrame(blocks, spec);
}

// The members are public because the bad input cases call Param through an OcrFrame reference from
// inside a derived test class, where protected members would be out of reach.
class OcrFrame : public OcrSession
{
public:
    // Sets the pairs in list order, so a name given twice ends with its later value.
    void Apply(const Settings& settings)
    {
        for (const auto& [name, value] : settings)
            Set(name, value);
    }

    // Hands out the parameter itself, so that a test can store a value directly instead of going
    // through Set.
    TbxParam Param(const char* name)
    {
        return TbxParams_Find(TbxToolCfg_Parameters(session->ToolConfig()), name);
    }
};
} // namespace

// White space in the expected text does not count, but case does, and a mere beginning is no
// match. A mismatch is a valid decision with value 0, unlike a frame without text, whose decision
// is invalid.
TEST_F(OcrFrame, ComparesTheTextWithTheExpectedText)
{
    const Frame frame = TextFrame({"AB12"});
    const struct
    {
        const char* expected;
        k64f value;
    } cases[] = {{"AB 12", 1}, {"AB12", 1}, {"A B\n12\n", 1}, {"ab12", 0}, {"AB1", 0}};

    for (const auto& c : cases)
    {
        OpenOnWholeSurface(frame);
        Apply({{"UseValidation", "1"}, {"Validation", c.expected}});

        const FrameRecord record = Run(frame);
        EXPECT_EQ(Text(record), "AB12"); // no line feed at the end
        const OutputRecord& found = Output(record, "StringComparisonResult");
        EXPECT_EQ(found.config.index, 1u);
        EXPECT_EQ(found.decision, TBX_DECISION_VALID) << c.expected;
        EXPECT_EQ(found.value, c.value) << c.expected;
        const auto labels = Labels(record);
        // An assertion, since the lines below index both labels.
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0].first, 0u);
        EXPECT_EQ(labels[1].first, 1u);
        EXPECT_EQ(labels[0].second.text, "AB12");
        EXPECT_EQ(labels[1].second.text, "AB12");
    }

    // Without validation there is no comparison, and only the first rendering.
    OpenOnWholeSurface(frame);
    const FrameRecord record = Run(frame);
    // An output that is absent is recognised by its empty type.
    EXPECT_EQ(Output(record, "StringComparisonResult").config.type, "");
    const auto labels = Labels(record);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].first, 0u);
    // The region's outline goes with the label.
    EXPECT_FALSE(Output(record, "Time").rendering->lineSets.empty());
}

// Checks the diagnostic image from outside: the separate program, given the same language data,
// must read from it what the tool reports.
TEST_F(OcrFrame, DiagnosticImageReadsTheSameWithTheTesseractProgram)
{
    const Frame frame = TextFrame({"AB12"});
    OpenOnWholeSurface(frame);
    const FrameRecord record = Run(frame);
    const DataRecord& image = Diagnostic(record);
    ASSERT_GT(image.width * image.length, 0u);
    // The loop below indexes the intensities row by row and relies on this size.
    ASSERT_EQ(image.intensity.size(), image.width * image.length);

    // Foreground dark on light, as a picture file.
    PIX* pix = pixCreate((l_int32)image.width, (l_int32)image.length, 8);
    // Subtracting from 255 turns foreground 255 into black 0 and background into white.
    for (kSize r = 0; r < image.length; ++r)
        for (kSize c = 0; c < image.width; ++c)
            pixSetPixel(pix, (l_int32)c, (l_int32)r, 255u - image.intensity[r * image.width + c]);
    const std::string picture = fixture.Root() + "/diagnostic.png";
    ASSERT_EQ(pixWrite(picture.c_str(), pix, IFF_PNG), 0);
    pixDestroy(&pix);

    // Page segmentation mode 7 treats the picture as a single line of text, which suits the one
    // line in the frame.
    std::string read = RunProgram({"tesseract", picture, "stdout", "--psm", "7", "--tessdata-dir",
                                   fixture.DataFolder(), "-l", "eng"});
    // The program ends its output with line and form feeds, which the tool's text does not have.
    while (!read.empty() && (read.back() == '\n' || read.back() == '\f'))
        read.pop_back();
    // Two checks, because two empty or equally wrong readings would pass the first.
    EXPECT_EQ(read, Text(record));
    EXPECT_EQ(read, "AB12");
}

TEST_F(OcrFrame, DiagnosticImageAndLabelSitAtTheRegion)
{
    PlaneSpec spec;
    spec.scale = {0.2, 0.2, 0.01};
    spec.offset = {-32, -10, 1.5};
    const Frame frame = TextFrame({"AB12"}, spec);
    const SurfaceData& surface = frame.sources.at(0).surface;

    // The whole surface, with a border of 10 pixels.
    OpenOnWholeSurface(frame);
    FrameRecord record = Run(frame);
    const DataRecord& image = Diagnostic(record);
    // The image starts at the border: 10 pixels of 0.2 are 2 mm before the first column.
    EXPECT_NEAR(image.offset.x, -32 - 2, 1e-9);
    EXPECT_NEAR(image.offset.y, -10 - 2, 1e-9);
    EXPECT_EQ(image.offset.z, 1.5);
    EXPECT_EQ(image.scale.x, 0.2);
    EXPECT_EQ(image.scale.y, 0.2);
    auto labels = Labels(record);
    ASSERT_EQ(labels.size(), 1u);
    // The label sits at the centre of the region's first pixel, neither at the box's edge, -32.1,
    // nor at the image's bordered corner, -34.
    EXPECT_NEAR(labels[0].second.position.x, -32, 1e-9);
    EXPECT_NEAR(labels[0].second.position.y, -10, 1e-9);
    EXPECT_NEAR(labels[0].second.position.z, HighestHeight(surface) * 0.01 + 1.5, 1e-9);

    // A part of it: the box's corner, at the highest height inside the region, whatever stands outside.
    Frame spiked = frame;
    // Column 0, row 0 lies outside the region set below. The expected height still comes from the
    // unspiked surface, so a tool that took in this pixel would put the label at 31.5 mm.
    spiked.sources[0].surface.heights[0] = 3000;
    Open(spiked);
    Set("Region", RegionText(surface, 10, 5, 300, 90));
    Set("BorderSize", "25");
    record = Run(spiked);
    // That is 2 mm in and 5 mm of border out: -35 in X and, in the next line, -14 in Y.
    EXPECT_NEAR(Diagnostic(record).offset.x, -32 + 10 * 0.2 - 25 * 0.2, 1e-9);
    EXPECT_NEAR(Diagnostic(record).offset.y, -10 + 5 * 0.2 - 25 * 0.2, 1e-9);
    labels = Labels(record);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(labels[0].second.position.x, -32 + 10 * 0.2, 1e-9);
    EXPECT_NEAR(labels[0].second.position.y, -10 + 5 * 0.2, 1e-9);
    EXPECT_NEAR(labels[0].second.position.z, HighestHeight(surface) * 0.01 + 1.5, 1e-9);

    // A Z window above every height: no height in the region, the label at 0.
    Open(frame);
    Set("Region", RegionText(surface, 0, 0, surface.columns, surface.rows, 100, 10));
    record = Run(frame);
    labels = Labels(record);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(labels[0].second.position.x, -32, 1e-9);
    // Plain 0, not the surface's Z offset of 1.5.
    EXPECT_EQ(labels[0].second.position.z, 0.0);
}

TEST_F(OcrFrame, ResamplesToSquarePixelsOfTheScaleFactor)
{
    // A block of 20 x 10 pixels; a blend of the block and its surround is halfway and stays background.
    const struct
    {
        kPoint3d64f scale;
        const char* scaleFactor;
        k64f spacing;
        // The spacing is the finer of the two scales divided by the scale factor. Halving a
        // spacing puts one sample between each two neighbours, so n pixels become 2n - 1: 10 rows
        // give 19. The samples between the block and its surround do not count.
        kSize columns, rows;
    } cases[] = {
        {{0.1, 0.1, 0.01}, "1", 0.1, 20, 10},
        {{0.1, 0.2, 0.01}, "1", 0.1, 20, 2 * 10 - 1},
        {{0.2, 0.1, 0.01}, "1", 0.1, 2 * 20 - 1, 10},
        {{0.1, 0.1, 0.01}, "2", 0.05, 2 * 20 - 1, 2 * 10 - 1},
    };

    for (const auto& c : cases)
    {
        PlaneSpec spec;
        spec.columns = 100;
        spec.rows = 50;
        spec.scale = c.scale;
        const Frame frame = BlockFrame({{40, 20, 20, 10}}, spec);
        OpenOnWholeSurface(frame);
        Apply({{"ThresholdMode", "Fixed"}, {"ScaleFactor", c.scaleFactor}});

        const FrameRecord record = Run(frame);
        const DataRecord& image = Diagnostic(record);
        SCOPED_TRACE(std::to_string(c.scale.x) + " x " + std::to_string(c.scale.y) + " by " + c.scaleFactor);
        EXPECT_NEAR(image.scale.x, c.spacing, 1e-12);
        EXPECT_NEAR(image.scale.y, c.spacing, 1e-12);
        // The 20 is the border of 10 pixels on both sides.
        EXPECT_EQ(image.width, c.columns + 20);
        EXPECT_EQ(image.length, c.rows + 20);
        EXPECT_EQ(Foreground(image), c.columns * c.rows);
    }
}

TEST_F(OcrFrame, ImageStepsShowInTheDiagnosticImage)
{
    const Settings fixed = {{"ThresholdMode", "Fixed"}};
    const Settings refine = {{"ThresholdMode", "Fixed"}, {"MorphFilter", "1"}};
    // Takes its first list by value, so the shared base settings stay as they are for the other
    // cases.
    auto with = [](Settings settings, const Settings& more) {
        settings.insert(settings.end(), more.begin(), more.end());
        return settings;
    };
    const struct
    {
        const char* name;
        std::vector<Block> blocks;
        Settings settings;
        // Width and height include the border: a 30 x 20 block gives 50 x 40. Range limits are
        // inclusive, as the area of exactly 100 is kept. In the case with two filters, dilation
        // widens 28 to 30, which just passes the width range, and 10 to 12, which does not; in the
        // other order nothing would be left.
        kSize width, height, foreground;
    } cases[] = {
        {"cropped with a border", {{100, 40, 30, 20}}, fixed, 50, 40, 600},
        {"border 25", {{100, 40, 30, 20}}, with(fixed, {{"BorderSize", "25"}}), 80, 70, 600},
        {"width 30..60", {{20, 20, 10, 10}, {0, 90, 200, 5}, {100, 30, 40, 40}},
         with(refine, {{"Filter0", "Width Range"}}), 60, 60, 1600},
        {"height 30..60", {{20, 20, 40, 10}, {100, 30, 10, 40}}, with(refine, {{"Filter0", "Height Range"}}), 30, 60,
         400},
        {"area 100..1000", {{20, 20, 10, 10}, {100, 30, 40, 40}}, with(refine, {{"Filter0", "Area Range"}}), 30, 30,
         100},
        {"dilate 3 x 3", {{100, 40, 30, 20}}, with(refine, {{"Filter0", "Dilate"}}), 52, 42, 32 * 22},
        {"erode 3 x 3", {{100, 40, 30, 20}}, with(refine, {{"Filter0", "Erode"}}), 48, 38, 28 * 18},
        {"close 3 x 1 bridges a gap of 2", {{100, 40, 10, 10}, {112, 40, 10, 10}},
         with(refine, {{"Filter0", "Close"}, {"KernelSizeY0", "1"}}), 42, 30, 220},
        {"dilate then width 30..60", {{100, 40, 28, 10}, {20, 20, 10, 10}},
         with(refine, {{"FilterCount", "2"}, {"Filter0", "Dilate"}, {"Filter1", "Width Range"}}), 50, 32, 30 * 12},
        {"every valid pixel", {}, {{"ThresholdMode", "Fixed"}, {"Threshold", "0"}}, 220, 120, 200 * 100},
        {"local mean", {{100, 40, 30, 20}}, {{"ThresholdMode", "Local"}}, 50, 40, 600},
        {"local mean halved", {{100, 40, 30, 20}}, {{"ThresholdMode", "Local"}, {"ThresholdMultiplier", "2"}}, 50,
         40, 600},
        {"local mean doubled, at most 255", {{100, 40, 30, 20}},
         {{"ThresholdMode", "Local"}, {"ThresholdMultiplier", "0.5"}}, 220, 120, 200 * 100},
        {"histogram split", {{100, 40, 30, 20}}, {}, 50, 40, 600},
    };

    // The case with empty settings shows the default threshold mode.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Frame frame = Blocks(c.blocks);
        OpenOnWholeSurface(frame);
        Apply(c.settings);

        const FrameRecord record = Run(frame);
        const DataRecord& image = Diagnostic(record);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.length, c.height);
        EXPECT_EQ(Foreground(image), c.foreground);
        EXPECT_EQ((kSize)std::count(image.intensity.begin(), image.intensity.end(), (k8u)255), c.foreground);
    }
}

TEST_F(OcrFrame, HistogramSplitLeavesPixelsOutsideTheRegionOut)
{
    // In the region (columns 0 to 49): a block of 600 pixels 0.5 mm high (grey 0), 4000 pixels at half that
    // height (grey 127) and 400 at the plane (grey 254): the split takes the block alone. The other 15000
    // pixels stand 3 mm high, outside the region's Z window; counted as grey 255 they would move the split
    // above 127.
    Frame frame = Blocks({{10, 40, 30, 20}});
    SurfaceData& surface = frame.sources[0].surface;
    for (kSize r = 0; r < surface.rows; ++r)
    {
        for (kSize c = 0; c < surface.columns; ++c)
        {
            k16s& height = surface.heights[r * surface.columns + c];
            // The order of the tests matters: columns 0 to 3 must be settled before the zero test,
            // or they would be raised to 25 as well. Of the 4600 pixels in columns 4 to 49 the
            // block keeps its 600, and the other 4000 become 25.
            height = c >= 50 ? 300 : c < 4 ? 0 : height == 0 ? 25 : height;
        }
    }
    Open(frame);
    // The region spans all columns; it is the Z window of 0 to 2 mm that shuts out those from 50
    // on.
    Set("Region", RegionText(surface, 0, 0, surface.columns, surface.rows, 0, 2));

    const FrameRecord record = Run(frame);
    const DataRecord& image = Diagnostic(record);
    // The block's 30 columns and the border. Had the half-high pixels been taken too, columns 4 to
    // 49 would give 66.
    EXPECT_EQ(image.width, 50u);
    EXPECT_EQ(image.length, 40u);
    EXPECT_EQ(Foreground(image), 600u);
}

TEST_F(OcrFrame, NoForegroundMeansNoTextNeverTheLastFramesText)
{
    // "Fixed" 128 reads the text; the flat frame after it has no foreground.
    const Frame text = TextFrame({"AB12"});
    const Frame flat = Blocks({});
    OpenOnWholeSurface(text);
    Apply({{"ThresholdMode", "Fixed"}, {"UseValidation", "1"}, {"Validation", "AB12"}});

    // Both frames go through a single start, so text or a comparison kept from the first would
    // show in the second.
    ASSERT_EQ(session->Start(), kOK);
    FrameRecord first, second;
    ASSERT_EQ(session->Process(text, first), kOK);
    ASSERT_EQ(session->Process(flat, second), kOK);
    ASSERT_EQ(session->Stop(), kOK);
    ExpectFrameRecord(first);
    ExpectFrameRecord(second);

    EXPECT_EQ(Text(first), "AB12");
    EXPECT_EQ(Output(first, "StringComparisonResult").value, 1);
    ExpectNoText(second);

    // "Fixed" 255 makes no pixel foreground.
    OpenOnWholeSurface(text);
    // Validation is left off here, so ExpectNoText skips the comparison.
    Apply({{"ThresholdMode", "Fixed"}, {"Threshold", "255"}});
    ExpectNoText(Run(text));
}

TEST_F(OcrFrame, ARegionWithoutDataReadsNoText)
{
    // Columns 0 to 59 hold no height; the text stands to their right. A region over them alone has no data,
    // hence no foreground, whatever the threshold mode and the side the characters are on.
    Frame frame = TextFrame({"AB12"});
    SurfaceData& surface = frame.sources[0].surface;
    // Blanks the first 60 columns of each row and leaves the rest of the row alone.
    for (kSize r = 0; r < surface.rows; ++r)
        std::fill_n(surface.heights.begin() + (std::ptrdiff_t)(r * surface.columns), 60, (k16s)-32768);

    const struct
    {
        const char* name;
        Settings settings;
    } cases[] = {
        {"histogram split", {{"ThresholdMode", "Otsu"}}},
        {"histogram split, dark characters", {{"ThresholdMode", "Otsu"}, {"LightOnDark", "0"}}},
        {"local mean", {{"ThresholdMode", "Local"}}},
        {"fixed level", {{"ThresholdMode", "Fixed"}}},
        {"fixed level 255", {{"ThresholdMode", "Fixed"}, {"Threshold", "0"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(frame);
        Set("Region", RegionText(surface, 0, 0, 60, surface.rows));
        Apply(c.settings);
        // Brings in the comparison, which must then be invalid, and with it the second label.
        Set("UseValidation", "1");

        const FrameRecord record = Run(frame);
        ExpectNoText(record);
        ASSERT_EQ(Labels(record).size(), 2u);
        EXPECT_EQ(Labels(record)[0].second.position.z, 0) << "no height in the region";
    }
}

TEST_F(OcrFrame, HeightsWithoutDataInsideTheRegionChangeNothing)
{
    const Frame frame = TextFrame({"AB12"});
    Frame holed = frame;
    std::vector<k16s>& heights = holed.sources[0].surface.heights;
    for (kSize r = 2; r < 8; ++r)
        for (kSize c = 2; c < 8; ++c)
            heights[r * 320 + c] = -32768;

    OpenOnWholeSurface(frame);
    // Both frames run with the same settings, and the whole one serves as the reference for the
    // other.
    const FrameRecord whole = Run(frame);
    const FrameRecord withHoles = Run(holed);

    EXPECT_EQ(Text(withHoles), Text(whole));
    EXPECT_EQ(Diagnostic(withHoles).heights, Diagnostic(whole).heights);
    EXPECT_EQ(Diagnostic(withHoles).offset.x, Diagnostic(whole).offset.x);
    ASSERT_EQ(Labels(withHoles).size(), 1u);
    EXPECT_EQ(Labels(withHoles)[0].second.position.z, Labels(whole)[0].second.position.z);
}

TEST_F(OcrFrame, BadInputEndsTheFrameWithItsTimeAlone)
{
    enum class Outcome
    {
        TimeOnly, // a failed frame
        NoText,   // no image for the engine
        Read      // the frame goes on
    };
    Frame text = TextFrame({"AB12"});
    Frame otherSource;
    // The data stands under source 1 alone, so source 0 brings nothing.
    otherSource.sources[1] = text.sources[0];
    PlaneSpec narrow;
    narrow.columns = 2;
    narrow.rows = 40;

    const struct
    {
        const char* name;
        Frame frame;
        Settings settings;
        // Empty for the cases that need no such step.
        std::function<void(OcrFrame&)> stored; // set past the kit's checks
        Outcome outcome;
    } cases[] = {
        {"no input of the source", otherSource, {}, nullptr, Outcome::TimeOnly},
        {"region off the surface", text, {{"Region", "100,100,-400,5,5,800,0"}}, nullptr, Outcome::TimeOnly},
        {"intensity of a surface without", text, {{"DataType", "Intensity"}}, nullptr, Outcome::TimeOnly},
        {"unknown filter kind", text, {{"MorphFilter", "1"}},
         [](OcrFrame& test) { ASSERT_EQ(TbxParam_SetInt(test.Param("Filter0"), 9), kOK); }, Outcome::TimeOnly},
        {"local mean on 2 columns", TextFrame({"1"}, narrow), {{"ThresholdMode", "Local"}}, nullptr, Outcome::NoText},
        {"multiplier 0", text, {{"ThresholdMode", "Local"}, {"ThresholdMultiplier", "0"}}, nullptr, Outcome::NoText},
        {"filter count 9", text, {{"MorphFilter", "1"}, {"Filter0", "Width Range"}},
         [](OcrFrame& test) { ASSERT_EQ(TbxParam_SetInt(test.Param("FilterCount"), 9), kOK); }, Outcome::Read},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opened on the text frame even where another frame is run, so the region always belongs
        // to the text surface.
        OpenOnWholeSurface(text);
        Apply(c.settings);
        Set("UseValidation", "1");
        // Comes after the settings, so that the stored value is the one the run meets.
        if (c.stored)
            c.stored(*this);

        const FrameRecord record = Run(c.frame);
        if (c.outcome == Outcome::TimeOnly)
            ExpectTimeOnly(record);
        else if (c.outcome == Outcome::NoText)
            ExpectNoText(record);
        else
            EXPECT_GT(Diagnostic(record).width, 0u);
    }
}
