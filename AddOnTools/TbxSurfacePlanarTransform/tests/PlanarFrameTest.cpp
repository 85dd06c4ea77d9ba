// The planar transform tool's frames through the host: the identity keeps every pixel, centre, angle and shift
// from anchor, feature or parameters, the two samplings, the workers, OpenCV's warpAffine as reference, and the
// frames that fail.
#include <BasisTest/kParallelSeams.h>
#include <SurfaceSession.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>

using namespace SurfaceTest;

namespace
{
// The height that marks a pixel without data. The random heights below stay within -20000 to 20000
// and can't hit it by chance.
constexpr k16s noData = -32768;
constexpr k64f pi = 3.141592653589793;

using Settings = std::vector<std::pair<std::string, std::string>>;

// Every source manual, no turn, no shift, nearest neighbour.
const Settings manual = {{"RotationCenterSource", "2"}, {"AngleSource", "2"}, {"TranslationSource", "2"}};

// The fixed seed gives the same surface on each call with the same arguments. Heights are drawn
// before intensities, so asking for intensity doesn't change them.
Frame Surface(kSize columns, kSize rows, kPoint3d64f scale, kPoint3d64f offset, bool intensity, bool holes,
              k32u seed = 3)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> height(-20000, 20000), byte(0, 255), hole(0, 9);
    std::vector<k16s> heights(columns * rows);
    // With holes, about one pixel in ten is left without data. Without holes the extra number
    // isn't drawn, so the same seed then gives other heights.
    for (k16s& h : heights)
        h = (holes && hole(random) == 0) ? noData : (k16s)height(random);
    Frame frame = SurfaceFrame(columns, rows, heights, scale, offset);
    if (intensity)
    {
        frame.sources[0].surface.intensity.resize(heights.size());
        // Pixels without data get a random intensity too, which lets a test see that the output
        // clears it.
        for (k8u& i : frame.sources[0].surface.intensity)
            i = (k8u)byte(random);
    }
    return frame;
}

// A smooth surface without holes: a tilted plane with a broad dome, neighbours a few counts apart.
Frame SmoothSurface(kSize columns, kSize rows)
{
    // At pixel (90, 70) the height is 180 - 70 + 800 = 910. Because neighbours differ so little, a
    // small difference in the sampled position changes the height little, which the comparison
    // with OpenCV relies on.
    std::vector<k16s> heights(columns * rows);
    for (kSize r = 0; r < rows; ++r)
        for (kSize c = 0; c < columns; ++c)
            heights[r * columns + c] =
                (k16s)(2.0 * c - 1.0 * r + 800 * std::exp(-(std::pow(c - 90.0, 2) + std::pow(r - 70.0, 2)) / 3000));
    return SurfaceFrame(columns, rows, heights, {0.1, 0.1, 0.01}, {-5, -3, 1});
}

// Transform serves the tests whose frame must succeed and hands back the surface. RunStatus serves
// those that expect a certain status; it needs a call of Open first.
class PlanarFrame : public SurfaceSession
{
protected:
    void TearDown() override
    {
        // Undoes the worker counts that one test sets, even when that test stops early at a failed
        // ASSERT, so that they don't carry over to later tests.
        BasisTest_SetParallelWorkerCount(0);
    }

    // Hides the base's function of the same name, hence the qualified call inside. The settings
    // are applied in list order after opening, so a later pair for the same parameter wins.
    void Open(const Frame& frame, const Settings& settings)
    {
        SurfaceSession::Open(TBX_SURFACE_PLANAR_TRANSFORM_PLUGIN, frame);
        for (const auto& [name, value] : settings)
            Set(name, value);
    }

    // Opens on the frame with the settings and runs it.
    DataRecord Transform(const Frame& frame, const Settings& settings)
    {
        // Opens a new session each time, so a test can compare two calls without the first one's
        // settings leaking into the second.
        Open(frame, settings);
        const FrameRecord record = Run(frame);
        // An EXPECT because ASSERT can't be used in a function that returns a value. After a
        // failure here the caller still gets the record's data and goes on.
        EXPECT_TRUE(Output(record, "Transformed Surface").written);
        return Output(record, "Transformed Surface").data;
    }

    FrameRecord RunStatus(const Frame& frame, kStatus expected)
    {
        FrameRecord record;
        EXPECT_EQ(session->Start(), kOK);
        // The call itself returns kOK even for a frame that fails; the failure is found in the
        // record's status.
        EXPECT_EQ(session->Process(frame, record), kOK);
        EXPECT_EQ(record.status, expected);
        EXPECT_EQ(session->Stop(), kOK);
        return record;
    }
};

// Works on its own copy, so shared lists such as `manual` stay as they are. The additions go to
// the end and are therefore applied last.
Settings With(Settings settings, const Settings& more)
{
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// The x and y offsets may differ by rounding, since the two surfaces can reach them by different
// arithmetic. Heights, intensities and the z offset must agree exactly. The pitches are not
// compared.
void ExpectSameSurface(const DataRecord& a, const DataRecord& b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.length, b.length);
    EXPECT_NEAR(a.offset.x, b.offset.x, 1e-9);
    EXPECT_NEAR(a.offset.y, b.offset.y, 1e-9);
    EXPECT_EQ(a.offset.z, b.offset.z);
    EXPECT_EQ(a.heights, b.heights);
    EXPECT_EQ(a.intensity, b.intensity);
}

// The output pixel (column, row) at a world position before the shift.
std::pair<long, long> OutputPixel(const DataRecord& out, k64f x, k64f y)
{
    // With an offset of -1 and a pitch of 0.1, x = -0.8 gives column 2. A position outside the
    // surface gives a negative or too large index, so the result is signed and callers check it
    // before they use it.
    return {std::lround((x - out.offset.x) / out.scale.x), std::lround((y - out.offset.y) / out.scale.y)};
}

// (x, y) turned by `degrees` about (cx, cy), +X towards +Y.
std::pair<k64f, k64f> Turn(k64f x, k64f y, k64f cx, k64f cy, k64f degrees)
{
    // A turn of (1, 0) by 90 degrees about (0, 0) gives (0, 1). The negative angle turns back,
    // which the comparison with OpenCV uses.
    const k64f a = degrees / 180 * pi;
    return {cx + (x - cx) * std::cos(a) - (y - cy) * std::sin(a), cy + (x - cx) * std::sin(a) + (y - cy) * std::cos(a)};
}
} // namespace

TEST_F(PlanarFrame, NoTurnAndNoShiftKeepEveryPixelInBothModes)
{
    // Pitches 0.1 x 0.2 and a centre off the grid: every pixel, the last row and column included, keeps its
    // height and intensity, and no-data pixels stay so.
    const Frame frame = Surface(9, 6, {0.1, 0.2, 0.01}, {-1.5, 2.5, 0.75}, true, true);
    const SurfaceData& input = frame.sources.at(0).surface;
    for (const char* method : {"0", "1"})
    {
        SCOPED_TRACE(std::string("interpolation ") + method);
        const DataRecord out = Transform(
            frame, With(manual, {{"CenterX", "0.33"}, {"CenterY", "-0.21"}, {"InterpolationMethod", method}}));
        EXPECT_EQ(out.width, input.columns);
        EXPECT_EQ(out.length, input.rows);
        EXPECT_NEAR(out.offset.x, input.offset.x, 1e-12);
        EXPECT_NEAR(out.offset.y, input.offset.y, 1e-12);
        EXPECT_EQ(out.offset.z, input.offset.z);
        EXPECT_EQ(out.scale.x, input.scale.x);
        EXPECT_EQ(out.scale.y, input.scale.y);
        EXPECT_EQ(out.heights, input.heights);
        std::vector<k8u> intensity = input.intensity;
        // The input has random intensities under its holes; the output must have 0 there.
        for (kSize k = 0; k < intensity.size(); ++k)
            intensity[k] = input.heights[k] == noData ? 0 : intensity[k];
        EXPECT_EQ(out.intensity, intensity);
    }
}

TEST_F(PlanarFrame, AnchorShiftsTheOutputAndTurnsItTheOtherWay)
{
    const Frame plain = Surface(12, 10, {0.1, 0.1, 0.01}, {-1, -1, 0}, false, true);

    // "TranslationSource" 0 with the anchor at (3, 4, 1): the offset moves by (-3, -4), the heights stay.
    Frame anchored = plain;
    // The order is x, y, z, Z angle.
    anchored.anchor = {3, 4, 1, 0};
    const Settings shiftFromAnchor = {{"RotationCenterSource", "2"}, {"AngleSource", "2"}, {"TranslationSource", "0"}};
    const DataRecord still = Transform(plain, manual);
    const DataRecord shifted = Transform(anchored, shiftFromAnchor);
    // The plain output starts at (-1, -1), so this one has to start at (-4, -5).
    EXPECT_NEAR(shifted.offset.x, still.offset.x - 3, 1e-9);
    EXPECT_NEAR(shifted.offset.y, still.offset.y - 4, 1e-9);
    EXPECT_EQ(shifted.heights, still.heights);

    // "AngleSource" 0 with an anchor Z angle of 10 turns as "ZAngle" -10 does.
    Frame turned = plain;
    turned.anchor = {0, 0, 0, 10};
    // Leaves out the angle source, which the two runs below set differently.
    const Settings centre = {{"RotationCenterSource", "2"}, {"CenterX", "-0.4"}, {"CenterY", "0.3"},
                             {"TranslationSource", "2"}, {"InterpolationMethod", "1"}};
    const DataRecord fromAnchor = Transform(turned, With(centre, {{"AngleSource", "0"}}));
    const DataRecord byHand = Transform(plain, With(centre, {{"AngleSource", "2"}, {"ZAngle", "-10"}}));
    ExpectSameSurface(fromAnchor, byHand);
    // Guards the comparison above: if both runs ignored the angle, they would agree as well.
    EXPECT_NE(fromAnchor.heights, still.heights);
}

TEST_F(PlanarFrame, FeaturesGiveCentreAndShiftAndAMissingFeatureGivesZero)
{
    const Frame plain = Surface(12, 10, {0.1, 0.1, 0.01}, {-1, -1, 0}, true, true);
    Frame withFeatures = plain;
    // The first point serves "RotationCenter", the second "Translation".
    withFeatures.features = {FeatureData{TBX_FEATURE_TYPE_POINT, {0.3, 0.2, 5}}, FeatureData{TBX_FEATURE_TYPE_POINT, {1, 2, 0}}};
    // The turn makes the centre matter. Without one, any centre gives the same surface and a wrong
    // one would go unnoticed.
    const Settings turn = {{"AngleSource", "2"}, {"ZAngle", "30"}, {"InterpolationMethod", "1"}};

    const struct
    {
        const char* name;
        const Frame& frame;
        // `same` holds the manual settings that must give the same surface on the plain frame. A
        // shift feature at (1, 2) counts as the shift (-1, -2), just as an anchor does. In the
        // last two cases "CenterX" 0.5 and "TransX" 3 are set to show that a missing feature gives
        // zero and not the parameter's value.
        Settings settings, same;
    } cases[] = {
        {"centre from the feature", withFeatures,
         {{"RotationCenterSource", "1"}, {"TranslationSource", "2"}},
         {{"RotationCenterSource", "2"}, {"CenterX", "0.3"}, {"CenterY", "0.2"}, {"TranslationSource", "2"}}},
        {"shift from the feature", withFeatures,
         {{"RotationCenterSource", "2"}, {"TranslationSource", "1"}},
         {{"RotationCenterSource", "2"}, {"TranslationSource", "2"}, {"TransX", "-1"}, {"TransY", "-2"}}},
        {"no centre feature", plain,
         {{"RotationCenterSource", "1"}, {"CenterX", "0.5"}, {"TranslationSource", "2"}},
         {{"RotationCenterSource", "2"}, {"TranslationSource", "2"}}},
        {"no shift feature", plain,
         {{"RotationCenterSource", "2"}, {"TranslationSource", "1"}, {"TransX", "3"}},
         {{"RotationCenterSource", "2"}, {"TranslationSource", "2"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectSameSurface(Transform(c.frame, With(turn, c.settings)), Transform(plain, With(turn, c.same)));
    }
}

TEST_F(PlanarFrame, QuarterTurnAboutAPixelCentreMovesEveryPixelWhole)
{
    const Frame frame = Surface(7, 4, {0.1, 0.1, 0.01}, {-0.3, 0.4, 0}, true, true);
    const SurfaceData& in = frame.sources.at(0).surface;
    // The centre of pixel (2, 1), which is (-0.1, 0.5). With equal pitches a quarter turn about it
    // puts pixel centres on pixel centres: pixel (3, 1) at (0, 0.5) goes to (-0.1, 0.6). Nothing
    // has to be resampled, so heights can be compared exactly.
    const k64f cx = in.offset.x + 2 * 0.1, cy = in.offset.y + 1 * 0.1;
    const DataRecord out = Transform(frame, With(manual, {{"CenterX", std::to_string(cx)},
                                                          {"CenterY", std::to_string(cy)},
                                                          {"ZAngle", "90"}}));
    ASSERT_EQ(out.heights.size(), out.width * out.length);

    // Input pixel (c, r) lands on the output pixel at its turned position: (cx - (y - cy), cy + (x - cx)).
    kSize valid = 0;
    for (kSize r = 0; r < in.rows; ++r)
    {
        for (kSize c = 0; c < in.columns; ++c)
        {
            const k16s h = in.heights[r * in.columns + c];
            if (h == noData)
                continue;
            ++valid;
            const k64f x = in.offset.x + c * 0.1, y = in.offset.y + r * 0.1;
            const auto [j, i] = OutputPixel(out, cx - (y - cy), cy + (x - cx));
            // Must come before the reads below, which would otherwise run outside the output.
            ASSERT_TRUE(j >= 0 && i >= 0 && j < (long)out.width && i < (long)out.length) << c << ", " << r << " -> " << j << ", " << i << " of " << out.width << " x " << out.length << " at " << out.offset.x << ", " << out.offset.y;
            EXPECT_EQ(out.heights[i * out.width + j], h) << c << ", " << r;
            EXPECT_EQ(out.intensity[i * out.width + j], in.intensity[r * in.columns + c]) << c << ", " << r;
        }
    }
    // The loop shows that each valid input pixel arrives. The equal count adds that no other
    // output pixel got a height.
    EXPECT_EQ((kSize)std::count_if(out.heights.begin(), out.heights.end(), [](k16s h) { return h != noData; }), valid);
}

TEST_F(PlanarFrame, BilinearFallsBackToTheNearestValidSample)
{
    // Heights 100 c + 10 r and intensities 40 c + 5 r, without data at (2, 2). A quarter turn about a point a
    // quarter pixel right of pixel (0, 0) samples the input at (column + 0.25, row + 0.25) everywhere.
    std::vector<k16s> heights(25);
    // The largest value, 40 x 4 + 5 x 4 = 180, fits a byte.
    std::vector<k8u> intensity(25);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            heights[r * 5 + c] = (k16s)(100 * c + 10 * r), intensity[r * 5 + c] = (k8u)(40 * c + 5 * r);
    heights[2 * 5 + 2] = noData;
    Frame frame = SurfaceFrame(5, 5, heights, {0.1, 0.1, 0.01}, {0, 0, 0});
    frame.sources[0].surface.intensity = intensity;
    const DataRecord out = Transform(
        frame, With(manual, {{"CenterX", "0.025"}, {"CenterY", "0"}, {"ZAngle", "90"}, {"InterpolationMethod", "1"}}));

    const struct
    {
        // Column and row of the sampled position, in input pixels. Heights and intensities are
        // linear in both, so the bilinear result equals the formula at that position. The first
        // case gives 357.5 and 146.25, and the expected 357 shows that the fraction is cut off;
        // rounding would give 358.
        k64f u, v;
        k16s height;
        k8u intensity;
    } cases[] = {
        {3.25, 3.25, 357, 146},      // four valid neighbours: 100 x 3.25 + 10 x 3.25, 40 x 3.25 + 5 x 3.25
        {1.25, 1.25, 110, 45},       // (2, 2) among them: the nearest, (1, 1)
        {2.25, 2.25, noData, 0},     // the nearest is (2, 2) itself: nothing
        {3.25, 0.25, 327, 131},      // 327.5 and 131.25 truncated
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.u) + ", " + std::to_string(c.v));
        // The input offset is 0, so (u, v) times the pitch is the world position. For (3.25, 3.25)
        // that is (0.325, 0.325), which the turn takes to (-0.3, 0.3), the centre of an output
        // pixel.
        const auto [x, y] = Turn(c.u * 0.1, c.v * 0.1, 0.025, 0, 90);
        const auto [j, i] = OutputPixel(out, x, y);
        ASSERT_TRUE(j >= 0 && i >= 0 && j < (long)out.width && i < (long)out.length);
        EXPECT_EQ(out.heights[i * out.width + j], c.height);
        EXPECT_EQ(out.intensity[i * out.width + j], c.intensity);
    }
}

TEST_F(PlanarFrame, IntensityOnlyWithTheInputsAndNothingForAnUnknownInterpolation)
{
    const Frame frame = Surface(20, 15, {0.1, 0.1, 0.01}, {0, 0, 0}, false, false);
    const DataRecord turned = Transform(frame, With(manual, {{"ZAngle", "20"}, {"InterpolationMethod", "1"}}));
    EXPECT_TRUE(turned.intensity.empty());
    // The input has 300 valid pixels and the turn keeps the pitch, so a working transform fills
    // well over 200.
    EXPECT_GT(std::count_if(turned.heights.begin(), turned.heights.end(), [](k16s h) { return h != noData; }), 200);

    // A method stored past the kit's checks: a grid of the same size without a single height.
    Open(frame, With(manual, {{"ZAngle", "20"}}));
    // Written straight into the tool's configuration after opening; the options are just 0 and 1.
    ASSERT_EQ(TbxParam_SetInt(TbxParams_Find(TbxToolCfg_Parameters(session->ToolConfig()), "InterpolationMethod"), 2),
              kOK);
    const DataRecord nothing = Output(Run(frame), "Transformed Surface").data;
    // The turn alone decides the size of the grid, so it must match the run with a valid method.
    EXPECT_EQ(nothing.width, turned.width);
    EXPECT_EQ(nothing.length, turned.length);
    EXPECT_EQ(std::count(nothing.heights.begin(), nothing.heights.end(), noData), (long)nothing.heights.size());
}

TEST_F(PlanarFrame, OneWorkerAndEightGiveTheSameSurface)
{
    const Frame frame = Surface(300, 200, {0.1, 0.15, 0.01}, {-2, 3, 0}, true, true);
    for (const char* method : {"0", "1"})
    {
        SCOPED_TRACE(std::string("interpolation ") + method);
        const Settings settings = With(manual, {{"ZAngle", "37"}, {"CenterX", "4"}, {"InterpolationMethod", method}});
        // Set before Transform, which both opens and runs the session. The surfaces must then
        // agree to the last height, however the work is divided.
        ASSERT_EQ(BasisTest_SetParallelWorkerCount(1), kOK);
        const DataRecord one = Transform(frame, settings);
        ASSERT_EQ(BasisTest_SetParallelWorkerCount(8), kOK);
        const DataRecord eight = Transform(frame, settings);
        ExpectSameSurface(one, eight);
    }
}

TEST_F(PlanarFrame, MatchesWarpAffineInsideTheSurface)
{
    const Frame frame = SmoothSurface(180, 140);
    const SurfaceData& in = frame.sources.at(0).surface;
    // Uses the frame's heights in place, without a copy, so the frame must outlive it. The cast
    // drops const, which is harmless as long as the matrix is only read, as warpAffine does with
    // its source.
    const cv::Mat input((int)in.rows, (int)in.columns, CV_16S, (void*)in.heights.data());
    const k64f cx = 1.234, cy = 2.1;

    for (k64f degrees : {0.0, 10.0, 37.0, 90.0})
    {
        for (int method : {0, 1})
        {
            SCOPED_TRACE(std::to_string(degrees) + " degrees, interpolation " + std::to_string(method));
            const DataRecord out = Transform(frame, With(manual, {{"CenterX", std::to_string(cx)},
                                                                  {"CenterY", std::to_string(cy)},
                                                                  {"ZAngle", std::to_string(degrees)},
                                                                  {"InterpolationMethod", std::to_string(method)}}));
            // The map from an output pixel to its input position, in pixels: output pixel (j, i) lies at the
            // output offset plus (j, i) pitches; turned back about the centre; less the input offset.
            const auto [u0, v0] = Turn(out.offset.x, out.offset.y, cx, cy, -degrees);
            // One pitch along the output's columns, and below one along its rows. The differences
            // from the first point, in pitches, are the matrix's first two columns. At 90 degrees
            // a step of one output column gives (0, -1): the same input column, one row back.
            const auto [u1, v1] = Turn(out.offset.x + 0.1, out.offset.y, cx, cy, -degrees);
            const auto [u2, v2] = Turn(out.offset.x, out.offset.y + 0.1, cx, cy, -degrees);
            const k64f originU = (u0 - in.offset.x) / 0.1, originV = (v0 - in.offset.y) / 0.1;
            const cv::Matx23d map((u1 - u0) / 0.1, (u2 - u0) / 0.1, originU, (v1 - v0) / 0.1, (v2 - v0) / 0.1,
                                  originV);
            cv::Mat reference;
            // The matrix already leads from output to input. Without WARP_INVERSE_MAP OpenCV would
            // take it for the opposite direction and invert it first.
            cv::warpAffine(input, reference, map, cv::Size((int)out.width, (int)out.length),
                           (method == 0 ? cv::INTER_NEAREST : cv::INTER_LINEAR) | cv::WARP_INVERSE_MAP,
                           cv::BORDER_CONSTANT, cv::Scalar(noData));

            // Pixels whose input position lies a pixel or more inside the surface.
            kSize inside = 0, close = 0;
            for (kSize i = 0; i < out.length; ++i)
            {
                for (kSize j = 0; j < out.width; ++j)
                {
                    const k64f u = map(0, 0) * j + map(0, 1) * i + map(0, 2);
                    const k64f v = map(1, 0) * j + map(1, 1) * i + map(1, 2);
                    // Near the edge OpenCV blends in the border value, so heights there can't be
                    // compared. The limits are floating point, so the subtraction can't wrap
                    // around.
                    if (u < 1 || v < 1 || u > in.columns - 2.0 || v > in.rows - 2.0)
                        continue;
                    ++inside;
                    // Within one count is close enough, as the two may round differently.
                    close += std::abs(out.heights[i * out.width + j] - reference.at<k16s>((int)i, (int)j)) <= 1;
                }
            }
            // Keeps the next check from passing on few or no pixels: at least half as many as the
            // input's 25200 must have been compared.
            EXPECT_GT(inside, in.columns * in.rows / 2);
            // One pixel in a hundred may differ by more, for instance where a position lies almost
            // midway between two samples and each side picks another.
            EXPECT_GE((k64f)close, 0.99 * (k64f)inside);
        }
    }
}

TEST_F(PlanarFrame, AMissingAnchorComponentASourceReadsFailsTheFrame)
{
    const Frame plain = Surface(12, 10, {0.1, 0.1, 0.01}, {0, 0, 0}, false, false);
    const k64f none = TBX_INVALID_VALUE;
    const struct
    {
        const char* name;
        // A source left out stays at 0, "From Anchor". The first case sets angle and translation
        // to manual, so the centre is what reads the anchor.
        Settings settings;
        std::array<k64f, TBX_ANCHOR_COMPONENT_COUNT> anchor;
        // A missing component fails the frame just when some source reads it: the same missing Z
        // angle passes with manual settings and fails once the angle comes from the anchor.
        kStatus status;
    } cases[] = {
        {"centre without x", {{"AngleSource", "2"}, {"TranslationSource", "2"}}, {none, 0, 0, 0}, kERROR_STATE},
        {"centre without y", {{"AngleSource", "2"}, {"TranslationSource", "2"}}, {0, none, 0, 0}, kERROR_STATE},
        {"angle without Z angle", manual, {0, 0, 0, none}, kOK},
        {"angle from the anchor without Z angle", {{"RotationCenterSource", "2"}, {"TranslationSource", "2"}},
         {0, 0, 0, none}, kERROR_STATE},
        {"shift without x", {{"RotationCenterSource", "2"}, {"AngleSource", "2"}}, {none, 0, 0, 0}, kERROR_STATE},
        {"shift without y", {{"RotationCenterSource", "2"}, {"AngleSource", "2"}}, {0, none, 0, 0}, kERROR_STATE},
        {"nothing from the anchor", manual, {none, none, none, none}, kOK},
        {"centre and angle without z", {{"TranslationSource", "2"}}, {1, 2, none, 30}, kOK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Frame frame = plain;
        frame.anchor = c.anchor;
        Open(frame, c.settings);
        // Not Transform, which expects a written output and would report the failing cases.
        const FrameRecord record = RunStatus(frame, c.status);
        EXPECT_EQ(Output(record, "Transformed Surface").written, c.status == kOK);
    }
}

TEST_F(PlanarFrame, NoInputOfTheSourceWritesNothing)
{
    const Frame plain = Surface(12, 10, {0.1, 0.1, 0.01}, {0, 0, 0}, false, false);
    Frame elsewhere;
    // The surface is there, but under source 2, while the session is opened on a frame that has it
    // under source 0.
    elsewhere.sources[2] = plain.sources.at(0);
    Open(plain, manual);
    // A missing input has its own status, kERROR_PARAMETER, where a missing anchor component gives
    // kERROR_STATE.
    const FrameRecord record = RunStatus(elsewhere, kERROR_PARAMETER);
    EXPECT_TRUE(NothingWritten(record));
}
