// kImage: pixel addressing and checks of the header accessors, cloning, and PGM/PPM files.
#include <Basis/Data/kImage.h>
#include <Basis/Io/kFile.h>
#include <RoTest/CheckRecorder.h>

#include "SerializerFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

// Covers the image header accessors, cloning, serializing and the PGM/PPM files. Accessors compute
// an address from stride and pixel size; the checked ones also record a failure for each bad
// argument yet still return the address. RoTest::TakeCheckFailures hands over the recorded
// failures and empties the record, so each count covers only the calls since the previous take.
// File tests write into a TempFolder and compare what comes back with the original image.
TEST(kImage, AddressesPixelsByStrideAndPixelSize)
{
    kImage image = kNULL;
    ASSERT_EQ(kImage_Construct(&image, kTypeOf(k8u), 100, 2, kNULL), kOK);
    // The header is changed in place while the stride remains 100, so 33 pixels of 3 bytes fill 99
    // bytes and leave a gap of one byte per row.
    kImageClass* record = kCast(kImage, image);
    record->pixelSize = 3; // a 3-byte pixel layout over the same bytes
    record->width = 33;
    kByte* pixels = (kByte*)kImage_Data(image);

    // Row 1 starts at 100 and pixel 2 adds 2 * 3, giving 106.
    EXPECT_EQ((kByte*)kImage_DataAt(image, 2, 1), pixels + 106);
    EXPECT_EQ((kByte*)kImage_RowAt(image, 1), pixels + 100);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    // 33 and 2 equal the width and height, so both are one past the last valid index. The
    // addresses are only compared, never read.
    EXPECT_EQ(kImage_At(image, 33, 2), kImage_DataAt(image, 33, 2));
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 2u); // x and y, each reported
    EXPECT_EQ(kImage_RowAt(image, 2), kImage_DataAt(image, 0, 2));
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    kObject_Destroy(image);
}

TEST(kImage, ConstructsGaplessRowsAndClonesFormatAndFilter)
{
    kImage image = kNULL, clone = kNULL;
    ASSERT_EQ(kImage_Construct(&image, kTypeOf(kRgb), 5, 3, kNULL), kOK);
    // Five pixels of 4 bytes with no padding make 20.
    EXPECT_EQ(kImage_Stride(image), 20u);
    EXPECT_EQ(kImage_PixelSize(image), 4u);
    EXPECT_EQ(kImage_SetPixelFormat(image, kPIXEL_FORMAT_8BPP_CFA), kOK);
    EXPECT_EQ(kImage_SetCfa(image, kCFA_BAYER_GRBG), kOK);
    // The last pixel of the last row is marked, so a clone that copied too little would be
    // noticed.
    kImage_AtT(image, 4, 2, kRgb)->r = 200;

    ASSERT_EQ(kObject_Clone(&clone, image, kNULL), kOK);
    EXPECT_EQ(kImage_PixelFormat(clone), kPIXEL_FORMAT_8BPP_CFA);
    EXPECT_EQ(kImage_Cfa(clone), kCFA_BAYER_GRBG);
    EXPECT_EQ(kImage_AtT(clone, 4, 2, kRgb)->r, 200);

    // A k16u has 2 bytes while the pixels have 4, so the typed access reports one size mismatch.
    kImage_RowAtT(clone, 0, k16u);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(kImage_Construct(&image, kTypeOf(kImage), 1, 1, kNULL), kERROR_PARAMETER); // objects are no pixels
    kObject_Destroy(clone);
    kObject_Destroy(image);
}

// An image of no columns holds no pixels however many rows it counts (an image read from outside bytes may count
// 2^40): writing, reading back, cloning and exporting it take no time for its rows.
TEST(kImage, ImagesWithoutColumnsAreWrittenClonedAndExportedAtOnceWhateverTheirRows)
{
    // 2^40 is 1099511627776, the number that appears in the exported header. With no columns the
    // data is empty, so any loop over the rows alone would make this test run practically forever.
    const kSize rows = (kSize)1 << 40;
    TempFolder folder;
    kImage image = kNULL, read = kNULL, clone = kNULL;
    ASSERT_EQ(kImage_Construct(&image, kTypeOf(k8u), 0, rows, kNULL), kOK);

    SerializerFixture writer(kTypeOf(kDat6Serializer));
    ASSERT_EQ(kSerializer_WriteObject(writer, image), kOK);
    // The reader is fed exactly the bytes the writer produced.
    SerializerFixture reader(kTypeOf(kDat6Serializer), writer.Written());
    ASSERT_EQ(kSerializer_ReadObject(reader, &read, kNULL), kOK);
    EXPECT_EQ(kImage_Width(read), 0u);
    EXPECT_EQ(kImage_Height(read), rows);

    ASSERT_EQ(kObject_Clone(&clone, read, kNULL), kOK);
    EXPECT_EQ(kImage_Height(clone), rows);

    std::string path = folder / "empty.pgm";
    ASSERT_EQ(kImage_Export(image, path.c_str()), kOK);
    kChar* text = kNULL;
    kSize size = 0;
    ASSERT_EQ(kFile_Load(path.c_str(), &text, &size, kNULL), kOK);
    // The file ends after the header because there are no pixel bytes to follow.
    EXPECT_EQ(std::string(text, size), "P5\n0 1099511627776\n255\n");
    kMemFree(text);
    kObject_Destroy(clone);
    kObject_Destroy(read);
    kObject_Destroy(image);
}

TEST(kImage, ExportsAndImportsGreyAndColourFiles)
{
    TempFolder folder;
    const struct
    {
        kType type;
        const char* name;
    } table[] = {{kTypeOf(k8u), "grey8.pgm"}, {kTypeOf(k16u), "grey16.pgm"}, {kTypeOf(kRgb), "colour.ppm"}};

    for (const auto& row : table)
    {
        kImage image = kNULL, read = kNULL;
        ASSERT_EQ(kImage_Construct(&image, row.type, 7, 3, kNULL), kOK);
        kByte* bytes = (kByte*)kImage_Data(image);
        // The pattern wraps at 256 and differs from byte to byte, so shifted or swapped bytes show
        // up. The fourth byte of a kRgb pixel is set to 0 because a PPM stores only three per
        // pixel and the import returns 0 there: byte 3 is 112 in a grey image but 0 in a colour
        // one.
        for (kSize i = 0; i < kImage_DataSize(image); ++i)
            bytes[i] = (row.type == kTypeOf(kRgb) && i % 4 == 3) ? 0 : (kByte)(i * 37 + 1);

        std::string path = folder / row.name;
        ASSERT_EQ(kImage_Export(image, path.c_str()), kOK);
        ASSERT_EQ(kImage_Import(&read, path.c_str(), kNULL), kOK) << row.name;
        // Import chooses the pixel type from the file itself, as the caller passes none.
        EXPECT_EQ(kImage_PixelType(read), row.type);
        EXPECT_EQ(kImage_Width(read), 7u);
        EXPECT_EQ(kImage_Height(read), 3u);
        EXPECT_EQ(memcmp(kImage_Data(read), bytes, kImage_DataSize(image)), 0) << row.name;
        kObject_Destroy(read);
        kObject_Destroy(image);
    }
}

TEST(kImage, ImportRefusesMalformedFiles)
{
    TempFolder folder;
    // Rows differ from a valid file in one respect each, so the status can be traced to it. The
    // huge size must be refused by comparing it with the bytes present, not by trying to allocate
    // about 10^18 pixels. The last row shows that a comment may follow the magic number.
    const struct
    {
        std::string content;
        kStatus status;
    } table[] = {
        {"P5\n2 2\n255\n\x01\x02\x03", kERROR_FORMAT},         // one pixel short
        {"P5\n2 2\n0\n\x01\x02\x03\x04", kERROR_FORMAT},       // no grey levels
        {"P2\n1 1\n255\n1", kERROR_FORMAT},                    // text form
        {"P5\n999999999 999999999\n255\n", kERROR_FORMAT},     // far more than the file holds
        {"P6\n1 1\n65535\n\x01\x02\x03\x04\x05\x06", kERROR_UNSUPPORTED},
        {"P5 # comment\n1 1\n255\n\x07", kOK},
    };
    for (const auto& row : table)
    {
        std::string path = folder / "image.pgm";
        kImage image = kNULL;
        ASSERT_EQ(kFile_Save(path.c_str(), row.content.data(), row.content.size()), kOK);
        // The handle is new in each round, so no result of an earlier row can be mistaken for this
        // one.
        EXPECT_EQ(kImage_Import(&image, path.c_str(), kNULL), row.status) << row.content;
        kObject_Destroy(image);
    }
    kImage image = kNULL;
    EXPECT_EQ(kImage_Import(&image, (folder / "missing.pgm").c_str(), kNULL), kERROR_NOT_FOUND);
}
