// The height-map pictures: the colour ramp and the height range, the bitmap's header and rows, and the
// PNG decoded and checked by programs independent of its encoder (Pillow, pngcheck, ImageMagick).
#include "RoBridgeTestSupport.h"

#include <RoBridge/RoBridgePicture.h>
#include <RoMsgTestAssembly.h>

#include <BasisTest/kTestAlloc.h>
#include <RoPeers/PeerProcess.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>

using nlohmann::json;

namespace
{
// Turns surfaces of known raw heights into bitmaps and PNGs and compares them pixel by pixel.
// Picture is the common path: it calls a writer with memory as the output, copies the bytes and
// destroys the memory. Bitmaps are then read here by byte offset, PNGs by a Python script run from
// InspectPng, and both end as rows of 0xRRGGBB with the top row first, so one table of colours
// serves for both. Colour and limit arithmetic is tested alone through cToColor and RawLimit.
// Tests that build surfaces need the BridgePicture fixture, which holds the message types.
constexpr k32u kWhite = 0xFFFFFF, kBlack = 0, kBlue = 0x0000FF;

// A uniform surface of the rows; z resolution 1000 millionths (1 raw = 0.001), z offset 0 by default.
class Surface
{
public:
    Surface(const std::vector<std::vector<k16s>>& rows, k32u zResolution = 1000, k32s zOffset = 0)
        : Surface(rows.size(), rows.empty() ? 0 : rows[0].size(), zResolution, zOffset)
    {
        // The width came from the first row, so no row may be longer than that one, or the copy
        // would run past its end.
        for (size_t r = 0; r < rows.size(); ++r)
            std::copy(rows[r].begin(), rows[r].end(), RoSurfaceMsg_RowAt(msg, r));
    }
    Surface(kSize length, kSize width, k32u zResolution = 1000, k32s zOffset = 0)
    {
        EXPECT_EQ(RoSurfaceMsg_Construct(&msg, kNULL), kOK);
        EXPECT_EQ(RoSurfaceMsg_Allocate(msg, length, width), kOK);
        xRoUniformSurfaceMsg_CastRaw(msg)->zResolution = zResolution;
        xRoUniformSurfaceMsg_CastRaw(msg)->zOffset = zOffset;
    }
    ~Surface() { kObject_Destroy(msg); }
    // The destructor destroys the handle, so a copy would destroy it twice.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Lends the handle to the writers and case tables; the Surface still owns it and must outlive
    // them.
    operator RoSurfaceMsg() const { return msg; }

private:
    RoSurfaceMsg msg = kNULL;
};

// Heights 0 .. 1792 on a surface of that range hit every edge of the ramp.
const std::vector<std::vector<k16s>> kEdgeRows = {
    {0, 256, 512, 768, 1024, 1280, 1536, 1792},
    {-32768, 1, 255, 511, 767, 1023, 1279, 1600},
};
// Their colours, from the ramp's table (0xRRGGBB).
const std::vector<std::vector<k32u>> kEdgeColors = {
    {kBlack, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, kWhite},
    {kBlack, 0x000001, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF40FF},
};

std::string Bytes(kMemory memory)
{
    return std::string((const char*)kMemory_At(memory, 0), kMemory_Length(memory));
}

k32u Read32(const std::string& bytes, size_t at)
{
    // Lowest byte first, as a bitmap's header stores its numbers. The cast to k8u comes before the
    // shift because a plain char above 127 may be negative and would fill the higher bits with
    // ones.
    return (k8u)bytes[at] | (k8u)bytes[at + 1] << 8 | (k8u)bytes[at + 2] << 16 | (k32u)(k8u)bytes[at + 3] << 24;
}

k32u Read16(const std::string& bytes, size_t at)
{
    return (k8u)bytes[at] | (k8u)bytes[at + 1] << 8;
}

using Writer = kStatus (*)(RoSurfaceMsg, kBool, kBool, const kChar*, kMemory*, kBool, k64f, k64f);

// The picture a writer makes of the surface in memory ("" when it fails).
std::string Picture(Writer writer, RoSurfaceMsg surface, kBool autoRange = kTRUE, k64f max = 0, k64f min = 0,
                    kBool picture = kTRUE)
{
    kMemory memory = kNULL;
    kStatus status = writer(surface, picture, kTRUE, kNULL, &memory, autoRange, max, min);
    // Holds for both writers: memory is handed out exactly when the status is kOK.
    EXPECT_EQ(status == kOK, memory != kNULL);
    if (!memory)
        return "";
    std::string bytes = Bytes(memory);
    kObject_Destroy(memory);
    return bytes;
}

// Colour of the bitmap's pixel in the row as it is shown (0 at the top), as 0xRRGGBB.
k32u BitmapPixel(const std::string& bmp, k32u row, k32u column)
{
    // Rows are padded to a multiple of 4 bytes and stored from the bottom up. With 2 rows of width
    // 5, 15 bytes become 16, and the top row starts at 54 + 16 = 70. A pixel's bytes are blue,
    // green, red.
    k32u width = Read32(bmp, 18), rows = Read32(bmp, 22);
    size_t rowBytes = (3 * width + 3) / 4 * 4;
    size_t at = 54 + (rows - 1 - row) * rowBytes + 3 * column;
    return (k8u)bmp[at + 2] << 16 | (k8u)bmp[at + 1] << 8 | (k8u)bmp[at];
}

std::vector<std::vector<k32u>> BitmapPixels(const std::string& bmp)
{
    std::vector<std::vector<k32u>> rows(Read32(bmp, 22));
    for (k32u r = 0; r < rows.size(); ++r)
        for (k32u c = 0; c < Read32(bmp, 18); ++c)
            rows[r].push_back(BitmapPixel(bmp, r, c));
    return rows;
}

// The PNG as decoded by Pillow, with its text chunks and deflate block types.
// The picture shown in the mode (none: as stored).
json InspectPng(const std::string& png, const std::string& mode = "RGB")
{
    RoPeers::TempDir dir;
    RoPeers::WriteFile(dir / "picture.png", png);
    // The script writes its findings as JSON beside the picture, so they are parsed before the
    // temporary folder goes. If it fails, an empty value is returned and no file is read.
    bool read = RoPeers::RunProgram({RoPeers::SystemPython(), RO_PNG_INSPECT_SCRIPT, (dir / "picture.png").string(),
                                     (dir / "picture.json").string(), mode});
    EXPECT_TRUE(read);
    return read ? json::parse(RoPeers::ReadFile(dir / "picture.json")) : json();
}

std::vector<std::vector<k32u>> PngColors(const json& inspected)
{
    // Needs three channels per pixel, hence the default mode RGB of InspectPng; the grey tests
    // compare the pixels themselves.
    std::vector<std::vector<k32u>> rows;
    for (const json& row : inspected["pixels"])
    {
        rows.emplace_back();
        for (const json& pixel : row)
            rows.back().push_back(pixel[0].get<k32u>() << 16 | pixel[1].get<k32u>() << 8 | pixel[2].get<k32u>());
    }
    return rows;
}

// The checker accepts the picture file.
bool Accepted(const std::vector<std::string>& checker, const std::string& bytes, const std::string& name)
{
    RoPeers::TempDir dir;
    RoPeers::WriteFile(dir / name, bytes);
    // The checker is a program with its options, and the picture's path goes last.
    std::vector<std::string> argv = checker;
    argv.push_back((dir / name).string());
    return RoPeers::RunProgram(argv);
}

std::vector<std::vector<k32u>> Uniform(size_t rows, size_t width, k32u color)
{
    return std::vector<std::vector<k32u>>(rows, std::vector<k32u>(width, color));
}

// Holds the message types for each test.
class BridgePicture : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(RoMsgTestAssembly::Construct(&assembly), kOK); }
    void TearDown() override { kObject_Destroy(assembly); }

    kAssembly assembly = kNULL;
};
} // namespace

TEST(RoBridgePictureColor, Ramp)
{
    struct Case
    {
        k16s value, min, max;
        k32u color;
    };
    // The height's place in the range is scaled to 0 .. 1792, seven steps of 256 in which one
    // channel changes. Height 0 in -32768 .. 32767 gives 32768 * 1792 / 65535, cut to 896. That is
    // 128 into the step from green to yellow, so red is 0x80. Neighbouring steps share their edge
    // colour, as 255 and 256 show.
    std::vector<Case> cases = {
        {100, 0, 100, kWhite},          // the maximum
        {0, 0, 100, kBlack},            // the minimum
        {1, 0, 1792, 0x000001},         // x = 1
        {255, 0, 1792, 0x0000FF},       {256, 0, 1792, 0x0000FF},    {511, 0, 1792, 0x00FFFF},
        {512, 0, 1792, 0x00FFFF},       {767, 0, 1792, 0x00FF00},    {768, 0, 1792, 0x00FF00},
        {1023, 0, 1792, 0xFFFF00},      {1024, 0, 1792, 0xFFFF00},   {1279, 0, 1792, 0xFF0000},
        {1280, 0, 1792, 0xFF0000},      {1535, 0, 1792, 0xFF00FF},   {1536, 0, 1792, 0xFF00FF},
        {1791, 0, 1792, kWhite},        {1792, 0, 1792, kWhite},     {2000, 0, 1792, kWhite},
        {-1, 0, 3584, kBlack},          // x = -0.5: still black
        {-2, 0, 3584, kBlue},           // x = -1: blue
        {-10, 0, 1792, kBlue},          {-32767, 32766, 32767, kBlue},
        {5, 10, 10, kBlack},            {5, 10, 3, kBlack},           // empty ranges
        {-32768, -32768, 100, kBlack},  // the null value
        {32767, -32768, 32767, kWhite}, {-32767, -32768, 32767, kBlack},
        {0, -32768, 32767, 0x80FF00},   // x = 896
    };
    for (const Case& test : cases)
        EXPECT_EQ(cToColor(test.value, test.min, test.max, -32768), test.color)
            << test.value << " in " << test.min << ".." << test.max;
}

TEST(RoBridgePictureColor, ManualLimitsBecomeRawHeights)
{
    struct Case
    {
        k64f limit;
        k32s zOffset;
        k32u zResolution;
        k16s raw;
    };
    const k64f inf = std::numeric_limits<k64f>::infinity(), nan = std::nan("");
    // Offset and resolution are in thousandths and millionths: limit 2.0 with offset 1000 and
    // resolution 1000 is (2.0 - 1.0) / 0.001 = 1000. Halves round away from zero, so 0.0005 gives
    // 1 and -0.0005 gives -1. Results outside 16 bits are clamped, and NaN gives the lowest value.
    // With resolution 0 the sign decides, zero counting as low.
    std::vector<Case> cases = {
        {1.0, 0, 1000, 1000},      {2.0, 1000, 1000, 1000},  {0.0005, 0, 1000, 1},      {-0.0005, 0, 1000, -1},
        {0.0004, 0, 1000, 0},      {-0.0014, 0, 1000, -1},   {1e9, 0, 1000, 32767},     {-1e9, 0, 1000, -32768},
        {1.0, 0, 0, 32767},        {-1.0, 0, 0, -32768},     {0.0, 0, 0, -32768},       {nan, 0, 1000, -32768},
        {inf, 0, 1000, 32767},     {32.7675, 0, 1000, 32767},
    };
    for (const Case& test : cases)
        EXPECT_EQ(RoBridgePicture::RawLimit(test.limit, test.zOffset, test.zResolution), test.raw)
            << test.limit << " " << test.zOffset << " " << test.zResolution;
}

TEST_F(BridgePicture, RangesOfAPicture)
{
    // The -32768 in these rows is the null height and stays out of the automatic range, which is
    // thus 0 .. 1792. Height 1600 lies 64 past the edge at 1536, so its green is 0x40.
    Surface edges(kEdgeRows);
    Surface invalid({{-32768, -32768}, {-32768, -32768}});
    Surface extremes({{-32767, 32767, 0}}, 1000, 0);

    struct Case
    {
        const char* name;
        RoSurfaceMsg surface;
        kBool automatic;
        k64f max, min;
        std::vector<std::vector<k32u>> colors;
    };
    // The manual maximum 1.792 at 0.001 per step is raw 1792, so it must give the same colours as
    // the automatic range.
    std::vector<Case> cases = {
        {"automatic", edges, kTRUE, 0, 0, kEdgeColors},
        {"manual, the same range in output units", edges, kFALSE, 1.792, 0.0, kEdgeColors},
        {"automatic, no valid height", invalid, kTRUE, 0, 0, Uniform(2, 2, kBlack)},
        {"manual, minimum above maximum", edges, kFALSE, 0.5, 1.0, Uniform(2, 8, kBlack)},
        {"manual, minimum equal to maximum", edges, kFALSE, 1.0, 1.0, Uniform(2, 8, kBlack)},
        {"manual, limits far outside clamped", extremes, kFALSE, 1e6, -1e6, {{kBlack, kWhite, 0x80FF00}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::string bmp = Picture(SurfaceBitmap_Save, test.surface, test.automatic, test.max, test.min);
        EXPECT_EQ(BitmapPixels(bmp), test.colors);
        json png = InspectPng(Picture(SurfacePNG_Save, test.surface, test.automatic, test.max, test.min));
        EXPECT_EQ(PngColors(png), test.colors);
    }
}

TEST_F(BridgePicture, BitmapHeaderAndRows)
{
    struct Case
    {
        size_t rows, width;
        k32u rowBytes;
    };
    // The padded row length is written out for each width: 3 bytes become 4, 12 stay 12, 15 become
    // 16, 6 become 8.
    std::vector<Case> cases = {{3, 1, 4}, {2, 4, 12}, {2, 5, 16}, {1, 2, 8}, {0, 3, 12}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.rows) + " x " + std::to_string(test.width));
        std::vector<std::vector<k16s>> heights(test.rows, std::vector<k16s>(test.width));
        for (size_t r = 0; r < test.rows; ++r)
            for (size_t c = 0; c < test.width; ++c)
                heights[r][c] = (k16s)(r * 300 + c * 40);
        // Surface cannot be copied; both branches build the object in place, which C++17
        // guarantees.
        Surface surface = test.rows ? Surface(heights) : Surface(0, test.width);
        std::string bmp = Picture(SurfaceBitmap_Save, surface);

        k32u imageSize = test.rowBytes * (k32u)test.rows;
        // A 14-byte file header and a 40-byte info header come before the pixels. The test stops
        // on a wrong size because the reads below index the bytes.
        ASSERT_EQ(bmp.size(), 54u + imageSize);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        // Offset 2 is the file size, 10 the start of the pixels, 14 the size of the info header,
        // 18 and 22 width and height, 34 the size of the pixel data with padding.
        std::vector<std::pair<size_t, k32u>> fields32 = {{2, 54 + imageSize}, {6, 0}, {10, 54}, {14, 40},
                                                         {18, (k32u)test.width}, {22, (k32u)test.rows},
                                                         {30, 0}, {34, imageSize}, {38, 0}, {42, 0}, {46, 0},
                                                         {50, 0}};
        for (auto [at, value] : fields32)
            EXPECT_EQ(Read32(bmp, at), value) << "at " << at;
        // One colour plane, then 24 bits per pixel.
        EXPECT_EQ(Read16(bmp, 26), 1u);
        EXPECT_EQ(Read16(bmp, 28), 24u);

        // The file's first pixel row is the surface's last row; padding is zero.
        for (size_t r = 0; r < test.rows; ++r)
        {
            size_t fileRow = 54 + (test.rows - 1 - r) * test.rowBytes;
            // Heights grow along both rows and columns, so the first and the last are the
            // automatic range: 0 to 460 for 2 rows of 5.
            k16s min = heights[0][0], max = heights[test.rows - 1][test.width - 1];
            for (size_t c = 0; c < test.width; ++c)
            {
                k32u color = cToColor(heights[r][c], min, max, -32768);
                EXPECT_EQ((k8u)bmp[fileRow + 3 * c], (k8u)color);
                EXPECT_EQ((k8u)bmp[fileRow + 3 * c + 2], (k8u)(color >> 16));
            }
            for (size_t p = 3 * test.width; p < test.rowBytes; ++p)
                EXPECT_EQ(bmp[fileRow + p], 0);
        }
        if (test.rows)
        {
            EXPECT_TRUE(Accepted({"/usr/bin/identify"}, bmp, "picture.bmp"));
        }
    }
}

TEST_F(BridgePicture, PngDecodedIndependently)
{
    Surface edges(kEdgeRows);
    Surface wide(3, 1000);
    // Heights run from -15000 to 14972, within 16 bits, and each row lies one above the last, so
    // swapped rows can show.
    for (k32u r = 0; r < 3; ++r)
        for (k32u c = 0; c < 1000; ++c)
            RoSurfaceMsg_RowAt(wide, r)[c] = (k16s)(c * 30 - 15000 + r);

    struct Case
    {
        const char* name;
        RoSurfaceMsg surface;
    };
    for (const Case& test : std::vector<Case>{{"ramp edges", edges}, {"wide", wide}})
    {
        SCOPED_TRACE(test.name);
        std::string png = Picture(SurfacePNG_Save, test.surface);
        EXPECT_TRUE(Accepted({"/usr/bin/pngcheck", "-q"}, png, "picture.png"));
        EXPECT_TRUE(Accepted({"/usr/bin/identify"}, png, "picture.png"));

        json inspected = InspectPng(png);
        EXPECT_EQ(inspected["width"], RoSurfaceMsg_Width(test.surface));
        EXPECT_EQ(inspected["height"], RoSurfaceMsg_Length(test.surface));
        ASSERT_EQ(inspected["mode"], "RGB");
        if (test.surface == (RoSurfaceMsg)edges)
            EXPECT_EQ(PngColors(inspected), kEdgeColors);
        else
        {
            // There is no table for this surface, so the bitmap serves as the reference.
            std::string bmp = Picture(SurfaceBitmap_Save, test.surface);
            EXPECT_EQ(PngColors(inspected), BitmapPixels(bmp)); // first row on top in both
        }
        // The whole list is compared, so a second text chunk or an uncompressed one fails too.
        EXPECT_EQ(inspected["texts"], json::parse(R"([{"chunk": "zTXt", "key": "Comment",
                                                      "text": "Created by Norvale3D."}])"));
        // Without this an empty list would pass the loop unchecked. Type 0 is a stored deflate
        // block, so the pixel data is not compressed.
        ASSERT_FALSE(inspected["blockTypes"].empty());
        for (const json& type : inspected["blockTypes"])
            EXPECT_EQ(type, 0);
    }
}

TEST_F(BridgePicture, PicturesWithoutPixelsFailWithoutMemory)
{
    // The inner block destroys both surfaces before the count is compared.
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    {
        Surface noRows(0, 5), noWidth(3, 0);
        for (RoSurfaceMsg surface : {(RoSurfaceMsg)noRows, (RoSurfaceMsg)noWidth})
        {
            for (kBool picture : {kTRUE, kFALSE})
            {
                // A marker that points to nothing: finding null afterwards proves that the writer
                // cleared the output itself.
                kMemory memory = (kMemory)1;
                EXPECT_EQ(SurfacePNG_Save(surface, picture, kTRUE, kNULL, &memory, kTRUE, 0, 0), kERROR_PARAMETER);
                EXPECT_EQ(memory, kNULL);
            }
            kByte* buffer = (kByte*)1;
            size_t size = 1;
            EXPECT_EQ(ImageBufferForSaveSpectrumPng(surface, kTRUE, 0, 0, &buffer, &size), kERROR_PARAMETER);
            EXPECT_EQ(buffer, nullptr);
            EXPECT_EQ(size, 0u);
        }
        // The bitmap of no rows is the bare header.
        EXPECT_EQ(Picture(SurfaceBitmap_Save, noRows).size(), 54u);
    }
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
}

TEST(RoBridgePictureColor, EncoderFailureIsAFailure)
{
    // 2 x 2 pixels of 3 bytes. The size is right, so the failure comes from the bit depth 7, which
    // PNG does not have.
    k8u pixels[12] = {};
    kByte* buffer = (kByte*)1;
    size_t size = 1;
    EXPECT_EQ(RoBridgePicture::EncodePng(pixels, 2, 2, LCT_RGB, 7, &buffer, &size), kERROR);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(BridgePicture, OutputThatCannotBeOpenedGivesNoMemory)
{
    TestDrive drive;
    Surface surface(kEdgeRows);
    for (Writer writer : {SurfaceBitmap_Save, SurfacePNG_Save})
    {
        kMemory memory = (kMemory)1;
        // Nothing creates this folder on the drive, so the file cannot be opened.
        EXPECT_NE(writer(surface, kTRUE, kFALSE, "C:/Missing/Folder/picture", &memory, kTRUE, 0, 0), kOK);
        EXPECT_EQ(memory, kNULL);
    }
}

TEST_F(BridgePicture, FileHoldsWhatMemoryHolds)
{
    TestDrive drive;
    drive.Write("C:/picture", ""); // makes the drive's folder
    Surface surface(kEdgeRows);
    for (Writer writer : {SurfaceBitmap_Save, SurfacePNG_Save})
        for (kBool picture : {kTRUE, kFALSE})
        {
            // All four passes write the same file, so bytes left from a longer earlier picture
            // would show in the comparison.
            ASSERT_EQ(writer(surface, picture, kFALSE, "C:/picture", kNULL, kTRUE, 0, 0), kOK);
            EXPECT_EQ(RoPeers::ReadFile(drive.Native("C:/picture")), Picture(writer, surface, kTRUE, 0, 0, picture));
        }
}

TEST_F(BridgePicture, GreyPictures)
{
    Surface surface({{-32768, 0, 32767}, {-1, 1, 100}});
    // Read as stored, since a conversion to RGB would lose the 16-bit values. Each is the raw
    // height plus 32768: -32768 becomes 0, -1 becomes 32767 and 100 becomes 32868.
    json grey = InspectPng(Picture(SurfacePNG_Save, surface, kTRUE, 0, 0, kFALSE), "");
    EXPECT_EQ(grey["pixels"], json::parse("[[0, 32768, 65535], [32767, 32769, 32868]]"));

    RoSurfaceIntensityMsg intensity = kNULL;
    ASSERT_EQ(RoSurfaceIntensityMsg_Construct(&intensity, kNULL), kOK);
    ASSERT_EQ(RoSurfaceIntensityMsg_Allocate(intensity, 2, 3), kOK);
    for (k32u i = 0; i < 6; ++i)
        RoSurfaceIntensityMsg_RowAt(intensity, i / 3)[i % 3] = (k8u)(i * 50);

    kMemory memory = kNULL;
    ASSERT_EQ(SurfaceIntensityPNG_Save(intensity, kTRUE, kTRUE, kNULL, &memory), kOK);
    json png = InspectPng(Bytes(memory), "L");
    kObject_Destroy(memory);
    EXPECT_EQ(png["pixels"], json::parse("[[0, 50, 100], [150, 200, 250]]"));

    for (kBool picture : {kTRUE, kFALSE})
    {
        ASSERT_EQ(SurfaceIntensityBitmap_Save(intensity, picture, kTRUE, kNULL, &memory), kOK);
        std::string bmp = Bytes(memory);
        kObject_Destroy(memory);
        // 54 bytes of headers and 256 palette entries of 4 bytes make 1078; each row of 3 pixels
        // is padded to 4.
        ASSERT_EQ(bmp.size(), 1078u + 2 * 4);
        EXPECT_EQ(Read32(bmp, 2), 1078u + 8);
        EXPECT_EQ(Read32(bmp, 10), 1078u);
        EXPECT_EQ(Read16(bmp, 28), 8u);
        EXPECT_EQ(Read32(bmp, 34), 8u);
        // Entry i has i as blue, green and red and 0 as its fourth byte, so the palette is plain
        // grey.
        for (k32u i = 0; i < 256; ++i)
            EXPECT_EQ(Read32(bmp, 54 + 4 * i), i * 0x010101u);
        // As a picture, the last row (150, 200, 250) comes first in the file; otherwise the first
        // row does. That row starts with a zero byte, which would end a C string, so its length is
        // given.
        std::string firstRowInFile = bmp.substr(1078, 4), expected = picture ? "\x96\xc8\xfa" : std::string("\0\x32\x64", 3);
        EXPECT_EQ(firstRowInFile, expected + std::string(1, '\0'));
        EXPECT_TRUE(Accepted({"/usr/bin/identify"}, bmp, "intensity.bmp"));
    }
    kObject_Destroy(intensity);
}
