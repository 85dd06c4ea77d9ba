// The demosaicing computations on plain buffers: the reduce cell, the bilinear rules at the borders and
// its interior against OpenCV, the gradient filters against the published weights applied literally,
// uniform images, and padded rows.
#include <RoRer/RoBayer.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace
{
enum Channel
{
    B = 0,
    G = 1,
    R = 2,
    X = 3
};

const k32s allPatterns[] = {1, 2, 3, 4};

typedef void (*Demosaic)(const RoBayerPlane*, k32s, const RoBgrxPlane*);

// A raw image and a colour image whose rows are padded by `pad` bytes, so a computation that ignores
// the stride reads and writes the wrong pixels.
struct Images
{
    kSize width, height, outWidth, outHeight, pad;
    std::vector<k8u> raw;
    std::vector<k8u> colour;

    Images(kSize w, kSize h, kSize outW, kSize outH, kSize rowPad = 0)
        : width(w), height(h), outWidth(outW), outHeight(outH), pad(rowPad), raw((w + pad) * h, 0),
          colour((outW * 4 + pad) * outH, 0)
    {
    }

    k8u& At(kSize y, kSize x) { return raw[y * (width + pad) + x]; }
    k32s Out(kSize y, kSize x, Channel c) const { return colour[y * (outWidth * 4 + pad) + 4 * x + c]; }

    RoBayerPlane In() const { return {raw.data(), width, height, width + pad}; }
    RoBgrxPlane OutPlane() { return {colour.data(), outWidth, outHeight, outWidth * 4 + pad}; }

    void Fill(std::mt19937& random)
    {
        for (kSize y = 0; y < height; ++y)
            for (kSize x = 0; x < width; ++x)
                At(y, x) = (k8u)(random() & 0xFF);
    }
};

Images SameSize(kSize w, kSize h, kSize pad = 0)
{
    return Images(w, h, w, h, pad);
}

// The colour a site of the pattern sees: row 0 column 0, row 0 column 1, row 1 column 0, row 1 column 1.
Channel SiteColour(k32s pattern, kSize y, kSize x)
{
    static const Channel cells[5][4] = {
        {}, {B, G, G, R}, {G, B, R, G}, {R, G, G, B}, {G, R, B, G}};

    return cells[pattern][2 * (y & 1) + (x & 1)];
}

bool RowHoldsRed(k32s pattern, kSize y)
{
    return SiteColour(pattern, y, 0) == R || SiteColour(pattern, y, 1) == R;
}
} // namespace

TEST(RoBayerReduce, TakesEachCellsRedAndBlueAndTheMeanOfItsGreens)
{
    for (k32s pattern : allPatterns)
    {
        Images images(8, 4, 4, 2, 3);

        // Every cell holds blue 10 + cell, greens 21 and 30 + cell, red 40 + cell.
        for (kSize y = 0; y < 4; ++y)
        {
            for (kSize x = 0; x < 8; ++x)
            {
                const k8u cell = (k8u)(4 * (y / 2) + x / 2);
                const Channel c = SiteColour(pattern, y, x);
                const bool firstGreen = c == G && (y & 1) == 0;

                images.At(y, x) = (k8u)(cell + (c == B ? 10 : c == R ? 40 : firstGreen ? 21 : 30));
            }
        }
        std::fill(images.colour.begin(), images.colour.end(), 0xAB);

        RoBayerPlane in = images.In();
        RoBgrxPlane out = images.OutPlane();
        xRoBayer_Reduce(&in, pattern, &out);

        for (kSize i = 0; i < 2; ++i)
        {
            for (kSize j = 0; j < 4; ++j)
            {
                const k32s cell = (k32s)(4 * i + j);
                EXPECT_EQ(images.Out(i, j, R), 40 + cell) << pattern;
                EXPECT_EQ(images.Out(i, j, G), (21 + cell + 30 + cell) >> 1) << pattern; // 25 + cell
                EXPECT_EQ(images.Out(i, j, B), 10 + cell) << pattern;
                EXPECT_EQ(images.Out(i, j, X), 0) << pattern;
            }
        }
    }
}

TEST(RoBayerBilinear, BordersAndRoundingFollowTheirOwnRules)
{
    // A 4 x 4 BGGR image: rows 0 and 2 are blue rows (B G B G), rows 1 and 3 red rows (G R G R).
    Images images = SameSize(4, 4);
    const k8u values[4][4] = {{11, 23, 37, 42}, {53, 67, 71, 83}, {97, 101, 113, 127}, {131, 149, 151, 163}};
    auto v = [&](kSize y, kSize x) -> k32s { return values[y][x]; };

    for (kSize y = 0; y < 4; ++y)
        for (kSize x = 0; x < 4; ++x)
            images.At(y, x) = values[y][x];

    RoBayerPlane in = images.In();
    RoBgrxPlane out = images.OutPlane();
    xRoBayer_Bilinear(&in, 1, &out);

    struct Case
    {
        const char* what;
        kSize y, x;
        Channel channel;
        k32s expected;
    } cases[] = {
        // First row: the row above is row 1.
        {"blue site, first row and column: green from above and below", 0, 0, G, (v(1, 0) + v(1, 0)) >> 1},
        {"blue site, first row and column: red from the next column", 0, 0, R, (v(1, 1) + v(1, 1)) >> 1},
        {"green site of a blue row, first row: blue left and right", 0, 1, B, (v(0, 0) + v(0, 2)) >> 1},
        {"green site of a blue row, first row: red above and below", 0, 1, R, (v(1, 1) + v(1, 1)) >> 1},
        // First column of a blue row that is not the first.
        {"blue site, first column: green from the two vertical neighbours", 2, 0, G, (v(1, 0) + v(3, 0)) >> 1},
        {"green site of a red row, first column: red from the right", 1, 0, R, v(1, 1)},
        {"green site of a red row, first column: blue above and below", 1, 0, B, (v(0, 0) + v(2, 0)) >> 1},
        // Last column.
        {"red site, last column: green with the left neighbour twice", 1, 3, G,
         (2 * v(1, 2) + v(0, 3) + v(2, 3) + 1) >> 2},
        {"red site, last column: blue from the left diagonals", 1, 3, B, (v(0, 2) + v(2, 2)) >> 1},
        {"green site of a blue row, last column: blue from the left", 2, 3, B, v(2, 2)},
        {"green site of a blue row, last column: red above and below", 2, 3, R, (v(1, 3) + v(3, 3)) >> 1},
        // Last row: the row below is row 2.
        {"red site, last row: green from four", 3, 1, G, (v(3, 0) + v(3, 2) + v(2, 1) + v(2, 1) + 1) >> 2},
        {"red site, last row: blue from four diagonals", 3, 1, B, (v(2, 0) + v(2, 2) + v(2, 0) + v(2, 2) + 1) >> 2},
        // Interior, and every pixel keeps its own sample.
        {"red site, interior: green from four", 1, 1, G, (v(1, 0) + v(1, 2) + v(0, 1) + v(2, 1) + 1) >> 2},
        {"blue site keeps its sample", 2, 2, B, v(2, 2)},
        {"green site keeps its sample", 1, 2, G, v(1, 2)},
        {"red site keeps its sample", 3, 3, R, v(3, 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(images.Out(c.y, c.x, c.channel), c.expected) << c.what;

    for (kSize y = 0; y < 4; ++y)
        for (kSize x = 0; x < 4; ++x)
            EXPECT_EQ(images.Out(y, x, X), 0);
}

TEST(RoBayerBilinear, FirstColumnOfABlueRowTakesGreenFromAboveAndBelowOnly)
{
    Images images = SameSize(4, 4);

    images.At(1, 0) = 10;
    images.At(3, 0) = 30;
    images.At(2, 1) = 100;

    RoBayerPlane in = images.In();
    RoBgrxPlane out = images.OutPlane();
    xRoBayer_Bilinear(&in, 1, &out);

    EXPECT_EQ(images.Out(2, 0, G), 20);
}

TEST(RoBayerBilinear, FourSampleMeansAddOneBeforeTheShift)
{
    // Interior red site (3, 3) of a BGGR image; its four green neighbours.
    const struct
    {
        k8u left, right, up, down;
        k32s green;
    } cases[] = {{1, 1, 2, 2, 1}, {1, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {255, 255, 255, 255, 255}};

    for (const auto& c : cases)
    {
        Images images = SameSize(8, 6);
        images.At(3, 2) = c.left;
        images.At(3, 4) = c.right;
        images.At(2, 3) = c.up;
        images.At(4, 3) = c.down;

        RoBayerPlane in = images.In();
        RoBgrxPlane out = images.OutPlane();
        xRoBayer_Bilinear(&in, 1, &out);

        EXPECT_EQ(images.Out(3, 3, G), c.green) << +c.left << " " << +c.right << " " << +c.up << " " << +c.down;
    }
}

TEST(RoBayerBilinear, InteriorAgreesWithOpenCvWithinOne)
{
    // OpenCV names a pattern by the second row's second and third pixels.
    const struct
    {
        k32s pattern;
        int code;
    } patterns[] = {{1, cv::COLOR_BayerRG2BGRA},
                    {2, cv::COLOR_BayerGR2BGRA},
                    {3, cv::COLOR_BayerBG2BGRA},
                    {4, cv::COLOR_BayerGB2BGRA}};
    std::mt19937 random(11);

    for (const auto& p : patterns)
    {
        Images images = SameSize(64, 48);
        images.Fill(random);

        RoBayerPlane in = images.In();
        RoBgrxPlane out = images.OutPlane();
        xRoBayer_Bilinear(&in, p.pattern, &out);

        cv::Mat raw((int)images.height, (int)images.width, CV_8UC1, images.raw.data());
        cv::Mat reference;
        cv::cvtColor(raw, reference, p.code);

        int worst = 0;
        for (kSize y = 1; y + 1 < images.height; ++y)
        {
            for (kSize x = 1; x + 1 < images.width; ++x)
            {
                const cv::Vec4b expected = reference.at<cv::Vec4b>((int)y, (int)x);

                for (Channel c : {B, G, R})
                    worst = std::max(worst, std::abs(images.Out(y, x, c) - (int)expected[c]));
            }
        }
        EXPECT_LE(worst, 1) << "pattern " << p.pattern;
    }
}

namespace
{
// The published gradient-corrected filters, in eighths, indexed [row offset + 2][column offset + 2].
typedef double Filter[5][5];

const Filter greenAtRedOrBlue = {{0, 0, -1, 0, 0}, {0, 0, 2, 0, 0}, {-1, 2, 4, 2, -1}, {0, 0, 2, 0, 0}, {0, 0, -1, 0, 0}};
// The colour of the sites left and right of a green site.
const Filter acrossAtGreen = {
    {0, 0, 0.5, 0, 0}, {0, -1, 0, -1, 0}, {-1, 4, 5, 4, -1}, {0, -1, 0, -1, 0}, {0, 0, 0.5, 0, 0}};
// The colour of the sites above and below a green site.
const Filter upDownAtGreen = {
    {0, 0, -1, 0, 0}, {0, -1, 4, -1, 0}, {0.5, 0, 5, 0, 0.5}, {0, -1, 4, -1, 0}, {0, 0, -1, 0, 0}};
const Filter opposite = {
    {0, 0, -1.5, 0, 0}, {0, 2, 0, 2, 0}, {-1.5, 0, 6, 0, -1.5}, {0, 2, 0, 2, 0}, {0, 0, -1.5, 0, 0}};

// The sample a filter reads at (y + dy, x + dx) under the border rules: one row beyond an edge is
// mirrored, two rows beyond it is the pixel's own row; in the first column pair a left neighbour at
// x - 1 is read at x + 1 and at x - 2 at x, in the last pair a right neighbour likewise.
k32s Neighbour(Images& images, kSize y, kSize x, int dy, int dx)
{
    const int h = (int)images.height;
    int row = (int)y + dy, column = (int)x + dx;

    if (row == -1)
        row = 1;
    else if (row == h)
        row = h - 2;
    else if (row < -1 || row > h)
        row = (int)y;

    const bool firstPair = x / 2 == 0, lastPair = x / 2 == images.width / 2 - 1;
    if (firstPair && dx == -1)
        column = (int)x + 1;
    else if (firstPair && dx == -2)
        column = (int)x;
    else if (lastPair && dx == 1)
        column = (int)x - 1;
    else if (lastPair && dx == 2)
        column = (int)x;
    return images.At((kSize)row, (kSize)column);
}

k32s Apply(Images& images, kSize y, kSize x, const Filter& filter)
{
    double sum = 0;

    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            sum += filter[dy + 2][dx + 2] * Neighbour(images, y, x, dy, dx);
    return (k32s)std::clamp(std::lround(sum / 8), 0L, 255L);
}

// Red, green and blue by the filters, in floating point.
std::array<k32s, 3> GradientReference(Images& images, k32s pattern, kSize y, kSize x)
{
    const Channel site = SiteColour(pattern, y, x);
    const k32s own = images.At(y, x);
    std::array<k32s, 3> bgr{};

    bgr[site] = own;
    if (site == G)
    {
        const Channel across = RowHoldsRed(pattern, y) ? R : B;
        bgr[across] = Apply(images, y, x, acrossAtGreen);
        bgr[across == R ? B : R] = Apply(images, y, x, upDownAtGreen);
    }
    else
    {
        bgr[G] = Apply(images, y, x, greenAtRedOrBlue);
        bgr[site == R ? B : R] = Apply(images, y, x, opposite);
    }
    return bgr;
}
} // namespace

TEST(RoBayerGradient, EveryPixelIsThePublishedFilterUnderTheBorderRulesWithinOne)
{
    std::mt19937 random(7);

    for (k32s pattern : allPatterns)
    {
        for (kSize width : {4, 6, 10})
        {
            Images images = SameSize(width, 8);
            images.Fill(random);

            RoBayerPlane in = images.In();
            RoBgrxPlane out = images.OutPlane();
            xRoBayer_Gradient(&in, pattern, &out);

            for (kSize y = 0; y < images.height; ++y)
            {
                for (kSize x = 0; x < images.width; ++x)
                {
                    const std::array<k32s, 3> expected = GradientReference(images, pattern, y, x);
                    const Channel site = SiteColour(pattern, y, x);

                    for (Channel c : {B, G, R})
                    {
                        const k32s actual = images.Out(y, x, c);

                        if (c == site)
                            EXPECT_EQ(actual, expected[c]);
                        else
                            EXPECT_NEAR(actual, expected[c], 1)
                                << "pattern " << pattern << " width " << width << " at " << y << "," << x
                                << " channel " << c;
                    }
                }
            }
        }
    }
}

TEST(RoBayer, UniformImagesStayUniformExceptTheGradientsHalfWeightsAt255)
{
    const struct
    {
        const char* style;
        Demosaic fx;
        bool reduce;
    } styles[] = {{"reduce", xRoBayer_Reduce, true}, {"bilinear", xRoBayer_Bilinear, false},
                  {"gradient", xRoBayer_Gradient, false}};

    for (const auto& style : styles)
    {
        for (k32s pattern : allPatterns)
        {
            for (k8u level : {128, 255})
            {
                Images images = style.reduce ? Images(8, 4, 4, 2) : SameSize(8, 4);
                std::fill(images.raw.begin(), images.raw.end(), level);

                RoBayerPlane in = images.In();
                RoBgrxPlane out = images.OutPlane();
                style.fx(&in, pattern, &out);

                for (kSize y = 0; y < images.outHeight; ++y)
                {
                    for (kSize x = 0; x < images.outWidth; ++x)
                    {
                        // The gradient's half weights round 255 down to 254 for red and blue at green sites.
                        const bool green = !style.reduce && SiteColour(pattern, y, x) == G;
                        const k32s redBlue = (level == 255 && green && style.fx == xRoBayer_Gradient) ? 254 : level;

                        EXPECT_EQ(images.Out(y, x, R), redBlue) << style.style << " " << pattern;
                        EXPECT_EQ(images.Out(y, x, G), level) << style.style << " " << pattern;
                        EXPECT_EQ(images.Out(y, x, B), redBlue) << style.style << " " << pattern;
                    }
                }
            }
        }
    }
}

TEST(RoBayer, PaddedRowsGiveTheSamePixelsAsGaplessRows)
{
    std::mt19937 random(3);

    for (Demosaic fx : {xRoBayer_Bilinear, xRoBayer_Gradient})
    {
        for (k32s pattern : allPatterns)
        {
            Images gapless = SameSize(8, 6);
            Images padded = SameSize(8, 6, 5);
            gapless.Fill(random);
            for (kSize y = 0; y < 6; ++y)
                for (kSize x = 0; x < 8; ++x)
                    padded.At(y, x) = gapless.At(y, x);

            RoBayerPlane in = gapless.In(), paddedIn = padded.In();
            RoBgrxPlane out = gapless.OutPlane(), paddedOut = padded.OutPlane();
            fx(&in, pattern, &out);
            fx(&paddedIn, pattern, &paddedOut);

            for (kSize y = 0; y < 6; ++y)
                for (kSize x = 0; x < 8; ++x)
                    for (Channel c : {B, G, R})
                        ASSERT_EQ(padded.Out(y, x, c), gapless.Out(y, x, c)) << pattern << " " << y << "," << x;
        }
    }
}

TEST(RoBayerGradient, LeavesTheXByteAsItWas)
{
    Images images = SameSize(6, 4);
    std::fill(images.colour.begin(), images.colour.end(), 0xAB);

    RoBayerPlane in = images.In();
    RoBgrxPlane out = images.OutPlane();
    xRoBayer_Gradient(&in, 3, &out);

    for (kSize y = 0; y < 4; ++y)
        for (kSize x = 0; x < 6; ++x)
            EXPECT_EQ(images.Out(y, x, X), 0xAB);
}

// The vector paths give the per-pixel paths' bytes on every size and pattern: widths around their
// sixteen- and thirty-two-pixel stretches (one, two, three and seventeen cells and between, from the style's
// least, and widths that end in each mix of wide, narrow and per-pixel columns), heights of one to three cells,
// padded rows, random samples; the padding stays untouched and the gradient keeps the x bytes on both. The
// gradient's own entry takes 256-bit vectors where this processor has AVX2; its 128-bit path is checked apart.
TEST(RoBayer, VectorPathsEqualThePerPixelPaths)
{
    const struct
    {
        const char* style;
        Demosaic vector, perPixel;
        kSize leastWidth;
    } styles[] = {{"bilinear", xRoBayer_Bilinear, xRoBayer_BilinearPerPixel, 2},
                  {"gradient", xRoBayer_Gradient, xRoBayer_GradientPerPixel, 4},
                  {"gradient, 128-bit vectors", xRoBayer_GradientNarrow, xRoBayer_GradientPerPixel, 4}};
    std::mt19937 random(11);

    for (const auto& style : styles)
    {
        for (kSize width : {2, 4, 6, 8, 10, 16, 18, 20, 22, 34, 36, 38, 40, 54, 56, 68, 70, 72, 86, 88, 102})
        {
            if (width < style.leastWidth)
                continue;
            for (kSize height : {2, 4, 6})
            {
                for (k32s pattern : allPatterns)
                {
                    Images vector = SameSize(width, height, 3), perPixel = SameSize(width, height, 3);
                    vector.Fill(random);
                    perPixel.raw = vector.raw;
                    for (k8u& byte : vector.colour)
                        byte = (k8u)(random() & 0xFF);
                    perPixel.colour = vector.colour;

                    RoBayerPlane in = vector.In();
                    RoBgrxPlane vectorOut = vector.OutPlane(), perPixelOut = perPixel.OutPlane();
                    style.vector(&in, pattern, &vectorOut);
                    style.perPixel(&in, pattern, &perPixelOut);

                    EXPECT_EQ(vector.colour, perPixel.colour)
                        << style.style << " " << width << " x " << height << ", pattern " << pattern;
                }
            }
        }
    }
}
