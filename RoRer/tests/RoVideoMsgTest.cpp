// The video message against bodies written by hand: blocks of each length, images of each pixel format,
// formats and pixel types it does not carry, and forged dimensions.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <string>

using RoGolden::Block;
using RoGolden::Bytes;
using RoGolden::Concat;
using RoGolden::Item;
using RoGolden::Le;

namespace
{
// Bodies are put together from FirstLayer, optionally stepPair and a transposed byte, and Pixels.
// Most tests pass them straight to the reader and writer; those on refused formats and forged
// dimensions wrap them in a whole item, because there the handling of the item around the message
// matters too.
class RoVideoMsgTest : public RoMsgTestAssembly::Fixture
{
};

// The first layer of a block: the image's shape, source 2, camera 1, exposure index 3, exposure 800,
// flipped in x only.
Bytes FirstLayer(k32u height, k32u width, k8u pixelSize, k8u format, k8u cfa)
{
    // The fields add up to 4 + 4 + 6 + 4 + 2 = 20 bytes. Appending stepPair gives 28 and the
    // transposed byte 29, the lengths the tests below tell apart.
    return Concat({Le(height), Le(width), {pixelSize, format, cfa, 2, 1, 3}, Le<k32u>(800), {1, 0}});
}

// The 8 bytes after the first layer: the stream step, then the step id 5, which differs from the
// default of -1.
const Bytes stepPair = Concat({Le<k32s>(RO_DATA_STEP_VIDEO), Le<k32s>(5)});

// The values step by 7 and wrap at 256, so they do not repeat within the first 256 bytes and a
// shifted or swapped row shows up. Pixels(6) is 1, 8, 15, 22, 29, 36.
Bytes Pixels(kSize count)
{
    Bytes pixels(count);
    for (kSize i = 0; i < count; ++i)
        pixels[i] = (uint8_t)(i * 7 + 1);
    return pixels;
}

// A status other than the expected one is recorded but does not stop the test, so the callers
// check the message for kNULL themselves.
RoVideoMsg Read(const Bytes& body, kStatus expected = kOK)
{
    RoVideoMsg msg = kNULL;
    EXPECT_EQ(RoMsgTestAssembly::ReadBody(body, kTypeOf(RoVideoMsg), (kFunction)RoVideoMsg_ReadV2, &msg), expected);
    return msg;
}
} // namespace

TEST_F(RoVideoMsgTest, ReadsBlocksOfEveryLengthIntoTheImageAndTheFlags)
{
    struct Case
    {
        std::string label;
        Bytes block;
        RoDataStep step;
        k32s stepId;
        kBool transposed;
    };
    const Bytes first = FirstLayer(2, 3, 1, kPIXEL_FORMAT_8BPP_CFA, kCFA_BAYER_GBRG);
    // A field the block is too short for keeps its default: no step, id -1, not transposed. Bytes
    // beyond the 29 known ones must be stepped over, or the 0xEE bytes would be taken for the
    // first pixels.
    const Case cases[] = {
        {"block of 20: no step fields, no transposed flag", first, RO_DATA_STEP_NONE, -1, kFALSE},
        {"block of 28: step fields", Concat({first, stepPair}), RO_DATA_STEP_VIDEO, 5, kFALSE},
        {"block of 29: step fields and transposed flag", Concat({first, stepPair, {1}}), RO_DATA_STEP_VIDEO, 5, kTRUE},
        {"block of 33: four bytes of a newer sender", Concat({first, stepPair, {1}, Bytes(4, 0xEE)}), RO_DATA_STEP_VIDEO,
         5, kTRUE},
    };
    for (const Case& c : cases)
    {
        Bytes pixels = Pixels(6);
        RoVideoMsg msg = Read(Concat({Block(c.block), pixels}));
        ASSERT_NE(msg, kNULL) << c.label;

        EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_VIDEO) << c.label;
        EXPECT_EQ(RoDataMsg_StreamStep(msg), c.step) << c.label;
        EXPECT_EQ(RoDataMsg_StreamStepId(msg), c.stepId) << c.label;
        EXPECT_EQ(RoVideoMsg_IsTransposed(msg), c.transposed) << c.label;
        EXPECT_EQ(RoVideoMsg_Width(msg), 3u) << c.label;
        EXPECT_EQ(RoVideoMsg_Height(msg), 2u) << c.label;
        EXPECT_EQ(RoVideoMsg_PixelSize(msg), 1u) << c.label;
        EXPECT_EQ(RoVideoMsg_PixelType(msg), RO_PIXEL_TYPE_8U) << c.label;
        EXPECT_EQ(RoVideoMsg_PixelFormat(msg), kPIXEL_FORMAT_8BPP_CFA) << c.label;
        EXPECT_EQ(RoVideoMsg_Cfa(msg), kCFA_BAYER_GBRG) << c.label;
        EXPECT_EQ(RoVideoMsg_Source(msg), RO_DATA_SOURCE_TOP_LEFT) << c.label;
        EXPECT_EQ(RoVideoMsg_CameraIndex(msg), 1u) << c.label;
        EXPECT_EQ(RoVideoMsg_ExposureIndex(msg), 3u) << c.label;
        EXPECT_EQ(RoVideoMsg_Exposure(msg), 800u) << c.label;
        EXPECT_TRUE(RoVideoMsg_IsFlippedX(msg)) << c.label;
        EXPECT_FALSE(RoVideoMsg_IsFlippedY(msg)) << c.label;
        // Rows of 3 one-byte pixels lie packed in the body, so row 1 starts at pixel 3 and must
        // hold 22, 29, 36.
        const uint8_t* row1 = (const uint8_t*)RoVideoMsg_RowAt(msg, 1);
        EXPECT_EQ(Bytes(row1, row1 + 3), Bytes(pixels.begin() + 3, pixels.end())) << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoVideoMsgTest, ImagesOfEachFormatAreWrittenBackByteForByte)
{
    struct Case
    {
        std::string label;
        Bytes body;
        RoPixelType pixelType;
        kSize rowBytes;
    };
    // The blocks here have the full 29 bytes because that is the length the writer produces; a
    // shorter one would not come back byte for byte. The last image has a width of 0, so its
    // 50,000,000 rows need no pixel bytes and the body ends with the block.
    const Case cases[] = {
        {"grey", Concat({Block(Concat({FirstLayer(2, 5, 1, kPIXEL_FORMAT_8BPP_GREYSCALE, 0), stepPair, {0}})), Pixels(10)}),
         RO_PIXEL_TYPE_8U, 5},
        {"colour-filter array",
         Concat({Block(Concat({FirstLayer(4, 2, 1, kPIXEL_FORMAT_8BPP_CFA, kCFA_BAYER_RGGB), stepPair, {1}})), Pixels(8)}),
         RO_PIXEL_TYPE_8U, 2},
        {"colour, width 10: rows of 40 bytes",
         Concat({Block(Concat({FirstLayer(2, 10, 4, kPIXEL_FORMAT_8BPP_BGRX, 0), stepPair, {0}})), Pixels(80)}),
         RO_PIXEL_TYPE_RGB, 40},
        {"50,000,000 rows of no pixels",
         Block(Concat({FirstLayer(50000000, 0, 1, kPIXEL_FORMAT_8BPP_GREYSCALE, 0), stepPair, {0}})), RO_PIXEL_TYPE_8U,
         0},
    };
    for (const Case& c : cases)
    {
        kSize consumed = 0;
        RoVideoMsg msg = kNULL;
        ASSERT_EQ(RoMsgTestAssembly::ReadBody(c.body, kTypeOf(RoVideoMsg), (kFunction)RoVideoMsg_ReadV2, &msg, &consumed),
                  kOK)
            << c.label;

        // The reader must stop exactly at the end of the pixels, since whatever follows in a
        // stream belongs to the next message.
        EXPECT_EQ(consumed, c.body.size()) << c.label;
        EXPECT_EQ(RoVideoMsg_PixelType(msg), c.pixelType) << c.label;
        // The distance between two rows shows that they are stored without padding: 5 x 1 = 5
        // bytes for grey, 10 x 4 = 40 for colour, and 0 for the image without pixels.
        EXPECT_EQ((const uint8_t*)RoVideoMsg_RowAt(msg, 1) - (const uint8_t*)RoVideoMsg_RowAt(msg, 0),
                  (std::ptrdiff_t)c.rowBytes)
            << c.label;
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoVideoMsg_WriteV2), c.body) << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoVideoMsgTest, FormatsAndPixelTypesItDoesNotCarryAreRefused)
{
    // Readers: after the block was consumed; the stream stands after the item.
    struct Case
    {
        std::string label;
        Bytes block;
    };
    // A format is refused if it is unknown, and a known one also if its pixel size does not fit:
    // greyscale has one byte per pixel, not two.
    const Case cases[] = {
        {"format 0", FirstLayer(1, 2, 1, 0, 0)},
        {"format 4", FirstLayer(1, 2, 1, 4, 0)},
        {"format 1 with 2-byte pixels", FirstLayer(1, 2, 2, kPIXEL_FORMAT_8BPP_GREYSCALE, 0)},
    };
    for (const Case& c : cases)
    {
        Bytes item = Item(0x8002, Concat({Block(c.block), Pixels(4)}));
        // A second set follows the refused item, so reading too far would be possible. The
        // consumed count must equal the item's size, which means the unread pixels were skipped as
        // well.
        RoMsgTestAssembly::Stream in(Concat({item, RoGolden::oneStampSet}));
        RoDataSet set = kNULL;

        EXPECT_EQ(in.Read(&set), kERROR_UNIMPLEMENTED) << c.label;
        EXPECT_EQ(in.Consumed(), item.size()) << c.label;
    }

    // The writer: a k16u image answers -1 and is refused after its block.
    RoVideoMsg msg = kNULL;
    ASSERT_EQ(RoVideoMsg_Construct(&msg, kNULL), kOK);
    ASSERT_EQ(RoVideoMsg_Allocate(msg, kTypeOf(k16u), 4, 2), kOK);
    EXPECT_EQ(RoVideoMsg_PixelType(msg), -1);
    Bytes written = RoMsgTestAssembly::WriteBody(msg, (kFunction)RoVideoMsg_WriteV2, kERROR_UNIMPLEMENTED);
    // A 2-byte length and the 29-byte block were already written when the pixel type was refused;
    // no pixel follows them.
    EXPECT_EQ(written.size(), 2u + 29u);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoVideoMsgTest, ForgedDimensionsFailBeforeAnythingLargeIsAllocated)
{
    // The first image claims 65535 x 65535 = 4,294,836,225 bytes and brings 100. The second claims
    // (2^32 - 1)^2 pixels of 4 bytes, more than 64 bits can count, so its size must be checked
    // without relying on a product that may wrap.
    const Bytes items[] = {
        Item(0x8002, Concat({Block(FirstLayer(65535, 65535, 1, kPIXEL_FORMAT_8BPP_GREYSCALE, 0)), Pixels(100)})),
        Item(0x8002, Concat({Block(FirstLayer(0xFFFFFFFF, 0xFFFFFFFF, 4, kPIXEL_FORMAT_8BPP_BGRX, 0)), Pixels(100)})),
    };
    constexpr kSize limit = 64 * 1024;
    for (const Bytes& item : items)
    {
        RoMsgTestAssembly::LimitedRead read = RoMsgTestAssembly::ReadWithLimit(item, limit);
        EXPECT_EQ(read.status, kERROR_FORMAT);
        EXPECT_LE(read.largest, limit);
    }
}

TEST_F(RoVideoMsgTest, MessageWithoutAnImageAnswersZeroAfterReportingIt)
{
    RoVideoMsg msg = kNULL;
    ASSERT_EQ(RoVideoMsg_Construct(&msg, kNULL), kOK);

    EXPECT_EQ(RoVideoMsg_Width(msg), 0u);
    EXPECT_EQ(RoVideoMsg_Height(msg), 0u);
    EXPECT_EQ(RoVideoMsg_PixelType(msg), -1);
    EXPECT_EQ(RoVideoMsg_RowAt(msg, 0), kNULL);
    // One failure for each of the four image accessors called above. They report the missing image
    // and still return a value, so a caller cannot rely on a crash to notice it.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 4u);
    EXPECT_FALSE(RoVideoMsg_IsTransposed(msg));
    // Without an image the size is that of the message's own structure and nothing more.
    EXPECT_EQ(kObject_Size(msg), sizeof(RoVideoMsgClass));
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoVideoMsgTest, ClonesOwnTheirImageAndKeepItsFormat)
{
    Bytes body = Concat({Block(Concat({FirstLayer(2, 3, 1, kPIXEL_FORMAT_8BPP_CFA, kCFA_BAYER_GRBG), stepPair, {1}})),
                         Pixels(6)});
    RoVideoMsg msg = Read(body);
    RoVideoMsg clone = kNULL;
    ASSERT_NE(msg, kNULL);

    ASSERT_EQ(kObject_Clone(&clone, msg, kNULL), kOK);
    // Different row addresses show that the pixels were copied, and destroying the original next
    // shows that the clone does not lean on it.
    EXPECT_NE(RoVideoMsg_RowAt(clone, 0), RoVideoMsg_RowAt(msg, 0));
    EXPECT_EQ(kObject_Destroy(msg), kOK);

    EXPECT_EQ(RoVideoMsg_Cfa(clone), kCFA_BAYER_GRBG);
    EXPECT_TRUE(RoVideoMsg_IsTransposed(clone));
    // The image has rows 0 and 1, so row 2 is the first one out of range: kNULL and one recorded
    // failure.
    EXPECT_EQ(RoVideoMsg_RowAt(clone, 2), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(clone, (kFunction)RoVideoMsg_WriteV2), body);
    EXPECT_EQ(kObject_Destroy(clone), kOK);
}

TEST_F(RoVideoMsgTest, SecondLayerReadsEachFieldOnlyWhileTheBlockHoldsBytes)
{
    struct Case
    {
        Bytes layer;
        k32s stepId;
        kBool transposed;
    };
    // The layer alone, with 0, 8 and 9 bytes in its block. The first case leaves both fields at
    // their defaults, the second fills the step fields, the third the flag as well.
    const Case cases[] = {{{}, -1, kFALSE}, {stepPair, 5, kFALSE}, {Concat({stepPair, {1}}), 5, kTRUE}};
    for (const Case& c : cases)
    {
        RoMsgTestAssembly::Stream stream(Block(c.layer));
        RoVideoMsg msg = kNULL;
        ASSERT_EQ(RoVideoMsg_Construct(&msg, kNULL), kOK);

        // The layer's reader is called directly here, so the test has to open the block itself.
        // BeginRead takes the 2-byte length and thereby sets the end that the reader checks before
        // each field; EndRead closes the block again.
        ASSERT_EQ(kSerializer_BeginRead(stream.serializer, kTypeOf(k16u), kFALSE), kOK);
        EXPECT_EQ(RoVideoMsg_ReadV2AttrProtoVer2(msg, stream.serializer), kOK);
        EXPECT_EQ(kSerializer_EndRead(stream.serializer), kOK);
        EXPECT_EQ(RoDataMsg_StreamStepId(msg), c.stepId);
        EXPECT_EQ(RoVideoMsg_IsTransposed(msg), c.transposed);
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}
