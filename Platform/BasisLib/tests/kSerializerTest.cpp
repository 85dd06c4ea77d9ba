// kSerializer: primitives in either byte order, sizes, nested sized sections on both sides, bounds.
#include <Basis/Io/kFile.h>
#include <RoTest/CheckRecorder.h>

#include "SerializerFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
Bytes Repeat(kSize count, kByte value)
{
    return Bytes(count, value);
}
} // namespace

TEST(kSerializer, WritesPrimitivesInTheDataByteOrder)
{
    // Both rows hold the same 19 bytes of content: 4 + 1 + 2 + 8 + 2 * 2. The double 1.0 is 3F F0
    // followed by six zeros, -32768 is 80 00 and 32767 is 7F FF. The order turns the bytes within
    // each value, not the sequence of values, so 0xAB stays in fifth place.
    const struct
    {
        kEndianness order;
        Bytes expected;
    } table[] = {
        {kENDIANNESS_BIG, {0x01, 0x02, 0x03, 0x04, 0xAB, 0x12, 0x34, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x7F, 0xFF}},
        {kENDIANNESS_LITTLE,
         {0x04, 0x03, 0x02, 0x01, 0xAB, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x00, 0x80, 0xFF, 0x7F}},
    };
    for (const auto& row : table)
    {
        SerializerFixture s;
        ASSERT_EQ(kSerializer_SetEndianness(s, row.order), kOK);
        // Swapping is expected just for big-endian data, so this check holds on a little-endian
        // host.
        EXPECT_EQ(s.Record()->swap, row.order == kENDIANNESS_BIG);

        const k16s shorts[2] = {-32768, 32767};
        ASSERT_EQ(kSerializer_Write32u(s, 0x01020304), kOK);
        ASSERT_EQ(kSerializer_Write8u(s, 0xAB), kOK);
        ASSERT_EQ(kSerializer_Write16u(s, 0x1234), kOK);
        ASSERT_EQ(kSerializer_Write64f(s, 1.0), kOK);
        ASSERT_EQ(kSerializer_Write16sArray(s, shorts, 2), kOK);
        EXPECT_EQ(s.Written(), row.expected) << row.order;
    }
}

TEST(kSerializer, ReadsBackEveryPrimitiveInEitherOrder)
{
    for (kEndianness order : {kENDIANNESS_LITTLE, kENDIANNESS_BIG})
    {
        SerializerFixture writer;
        // The negative zero compares equal to zero, so a lost sign would pass an ordinary
        // comparison. The arrays are therefore compared with memcmp further down.
        const k32f floats[3] = {1.5f, -0.0f, 3.4e38f};
        ASSERT_EQ(kSerializer_SetEndianness(writer, order), kOK);
        ASSERT_EQ(kSerializer_Write64f(writer, -1.7976931348623157e308), kOK);
        ASSERT_EQ(kSerializer_Write64s(writer, -2), kOK);
        ASSERT_EQ(kSerializer_Write32s(writer, -3), kOK);
        ASSERT_EQ(kSerializer_WriteChar(writer, 'z'), kOK);
        ASSERT_EQ(kSerializer_Write32fArray(writer, floats, 3), kOK);

        // The reader starts from exactly the bytes the writer gave, and needs the same byte order
        // set, as the data does not record it.
        SerializerFixture reader(kNULL, writer.Written());
        ASSERT_EQ(kSerializer_SetEndianness(reader, order), kOK);
        k64f f64 = 0;
        k64s s64 = 0;
        k32s s32 = 0;
        kChar c = 0;
        k32f read[3] = {};
        ASSERT_EQ(kSerializer_Read64f(reader, &f64), kOK);
        ASSERT_EQ(kSerializer_Read64s(reader, &s64), kOK);
        ASSERT_EQ(kSerializer_Read32s(reader, &s32), kOK);
        ASSERT_EQ(kSerializer_ReadChar(reader, &c), kOK);
        ASSERT_EQ(kSerializer_Read32fArray(reader, read, 3), kOK);
        EXPECT_EQ(f64, -1.7976931348623157e308);
        EXPECT_EQ(s64, -2);
        EXPECT_EQ(s32, -3);
        EXPECT_EQ(c, 'z');
        EXPECT_EQ(memcmp(read, floats, sizeof(floats)), 0);
        // The five reads took 8 + 8 + 4 + 1 + 12 = 33 bytes, all that was written, so even one
        // more byte is refused as incomplete.
        EXPECT_EQ(kSerializer_Read8u(reader, (k8u*)&c), kERROR_INCOMPLETE); // nothing left
    }
}

TEST(kSerializer, WritesSizesInTheirEncoding)
{
    // The largest size 4 bytes can hold is 0xFFFFFFFF. One more, 2^32, is refused and leaves no
    // partial bytes behind, while in 8 bytes it becomes a 1 in the fifth byte, lowest byte first.
    const struct
    {
        k32u encoding;
        kSize size;
        kStatus status;
        Bytes expected;
    } table[] = {
        {4, 0xFFFFFFFFu, kOK, {0xFF, 0xFF, 0xFF, 0xFF}},
        {4, (kSize)1 << 32, kERROR_PARAMETER, {}},
        {8, (kSize)1 << 32, kOK, {0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const auto& row : table)
    {
        SerializerFixture s;
        ASSERT_EQ(kSerializer_SetSizeEncoding(s, row.encoding), kOK);
        EXPECT_EQ(kSerializer_WriteSize(s, row.size), row.status);
        Bytes written = s.Written();
        EXPECT_EQ(written, row.expected);

        SerializerFixture reader(kNULL, written);
        // The 7 is a marker: after a failed read it must still be there, which shows that the
        // output is left untouched on error.
        kSize size = 7;
        ASSERT_EQ(kSerializer_SetSizeEncoding(reader, row.encoding), kOK);
        EXPECT_EQ(kSerializer_ReadSize(reader, &size), written.empty() ? kERROR_INCOMPLETE : kOK);
        EXPECT_EQ(size, written.empty() ? 7 : row.size);
    }
    SerializerFixture s;
    EXPECT_EQ(kSerializer_SetSizeEncoding(s, 2), kERROR_PARAMETER);
}

TEST(kSerializer, ValueWithoutRoomInTheBufferGoesToTheNextBuffer)
{
    SerializerFixture s;
    ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32u), kFALSE), kOK); // keeps the buffers in memory
    xkSerializerBuffer* full = s.Record()->currentBuffer;
    // Leaves one byte of the buffer free. The size field of the section is already counted in what
    // is written, so the loop fills the rest with single bytes up to that last one.
    kSize room = full->capacity - full->written - 1;
    for (kSize i = 0; i < room; ++i)
        ASSERT_EQ(kSerializer_Write8u(s, (k8u)i), kOK);
    ASSERT_FALSE(xkSerializer_CanBuffer(s, 2));

    ASSERT_EQ(kSerializer_Write16u(s, 0xBEEF), kOK);
    // The two bytes are not split over the buffers. The spare byte stays outside the written
    // count, so it must not turn up in the output either.
    EXPECT_EQ(full->written, full->capacity - 1);
    EXPECT_NE(s.Record()->currentBuffer, full);
    ASSERT_EQ(kSerializer_EndWrite(s), kOK);

    Bytes written = s.Written();
    // 4 bytes of size field, the single bytes, and the 16-bit value. A spare byte sent along by
    // mistake would make this one longer.
    ASSERT_EQ(written.size(), 4 + room + 2);
    k32u size = 0;
    memcpy(&size, written.data(), 4);
    EXPECT_EQ(size, room + 2);
    // The last single byte carries the loop's last index, room - 1, cut to 8 bits. With the two
    // bytes checked next, it shows that nothing lies between the end of one buffer and the start
    // of the next.
    EXPECT_EQ(written[4 + room - 1], (kByte)(room - 1));
    EXPECT_EQ(Bytes(written.end() - 2, written.end()), (Bytes{0xEF, 0xBE}));
}

// Sections close in the reverse order of opening, and each size is known only at its close. The
// outer content is 1 + 14 + 1 = 16 bytes: a value, the middle section and the last one. The middle
// section counts its own field, so it holds 4 + 2 + 8 = 14, where the 8 is the size field of the
// empty section inside it.
TEST(kSerializer, FillsInNestedSectionSizes)
{
    SerializerFixture s;
    ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k16u), kFALSE), kOK);
    ASSERT_EQ(kSerializer_Write8u(s, 1), kOK);
    ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32u), kTRUE), kOK);
    ASSERT_EQ(kSerializer_Write16u(s, 0x0203), kOK);
    ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k64u), kFALSE), kOK);
    ASSERT_EQ(kSerializer_EndWrite(s), kOK);
    ASSERT_EQ(kSerializer_EndWrite(s), kOK);
    ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k8u), kTRUE), kOK);
    ASSERT_EQ(kSerializer_EndWrite(s), kOK);
    ASSERT_EQ(kSerializer_EndWrite(s), kOK);

    EXPECT_EQ(s.Written(), (Bytes{16, 0,                 // outer: 16-bit, not counting itself
                                  1,                     //
                                  14, 0, 0, 0,           // counts its own 4 bytes
                                  3, 2,                  //
                                  0, 0, 0, 0, 0, 0, 0, 0, // empty, 64-bit
                                  1}));                  // empty, 8-bit, counting itself
}

TEST(kSerializer, SectionsLargerThanTheWriteBufferAreFilledIn)
{
    SerializerFixture s;
    Bytes block = Repeat(100000, 0x5A);
    std::vector<k16s> values(30000, -2);

    ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32u), kFALSE), kOK);
    // A thousand writes of 100 bytes give 100000 bytes, and the 30000 shorts below add 60000. The
    // size field written first has to be filled in long after it was put down.
    for (kSize i = 0; i < 1000; ++i)
        ASSERT_EQ(kSerializer_Write8uArray(s, block.data(), 100), kOK);
    ASSERT_EQ(kSerializer_Write16sArray(s, values.data(), values.size()), kOK);
    ASSERT_EQ(kSerializer_EndWrite(s), kOK);

    Bytes written = s.Written();
    ASSERT_EQ(written.size(), 4u + 160000);
    // 160000 is 0x00027100, stored lowest byte first.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), (Bytes{0x00, 0x71, 0x02, 0x00})); // 160000
    // The last short is -2, or 0xFFFE, whose high byte comes last in little-endian order.
    EXPECT_EQ(written.back(), 0xFF);

    SerializerFixture small;
    ASSERT_EQ(kSerializer_BeginWrite(small, kTypeOf(k16u), kFALSE), kOK);
    // The write itself succeeds although it is one byte over the 65535 that a 16-bit size can
    // hold. The length is judged when the section closes.
    ASSERT_EQ(kSerializer_Write8uArray(small, block.data(), 65536), kOK);
    EXPECT_EQ(kSerializer_EndWrite(small), kERROR_PARAMETER); // 65536 does not fit 16 bits
}

// Over a memory stream a large block inside sections goes straight to the memory and the sizes are filled in
// there afterwards: the bytes must be those of the same content written in small pieces, which stay buffered
// until the sections close.
TEST(kSerializer, LargeBlocksInsideSectionsGiveTheBytesOfSmallPieces)
{
    const Bytes block = [] {
        Bytes bytes(40000);
        // As 31 is odd, the pattern runs through 256 different bytes before it repeats, so a piece
        // moved, lost or doubled by less than that shows in the comparison.
        for (kSize i = 0; i < bytes.size(); ++i)
            bytes[i] = (kByte)(i * 31 + 7);
        return bytes;
    }();
    // Writes the block as one array, or in pieces of 1000 bytes (below the size that goes straight on).
    auto writeBlock = [&](kSerializer s, kSize length, bool inPieces) {
        for (kSize done = 0; done < length;)
        {
            // A whole write passes the full length and ends the loop after one turn. In pieces,
            // 17000 bytes take 17 turns, and the minimum keeps a last, shorter piece from running
            // past the end.
            kSize n = inPieces ? std::min<kSize>(1000, length - done) : length - done;
            ASSERT_EQ(kSerializer_Write8uArray(s, block.data() + done, n), kOK);
            done += n;
        }
    };
    // Reads the same block as 16-bit values: 12000 of them use 24000 of its 40000 bytes. A piece
    // of 500 values is 1000 bytes, the size of the pieces in writeBlock. Unlike the byte array,
    // these values are turned around when the byte order is swapped.
    auto writeShorts = [&](kSerializer s, bool inPieces) {
        const k16s* shorts = (const k16s*)block.data();
        for (kSize done = 0; done < 12000;)
        {
            kSize n = inPieces ? std::min<kSize>(500, 12000 - done) : 12000 - done;
            ASSERT_EQ(kSerializer_Write16sArray(s, shorts + done, n), kOK);
            done += n;
        }
    };
    const struct
    {
        const char* shape;
        kEndianness order;
        // The writers return nothing because fatal assertions need a void function. Such an
        // assertion leaves just the lambda it stands in, and the test is still marked as failed.
        std::function<void(kSerializer, bool)> write;
    } table[] = {
        {"one section, values around the block", kENDIANNESS_LITTLE,
         [&](kSerializer s, bool inPieces) {
             // The small values on both sides of the block are buffered, so they would land in the
             // wrong place if the block overtook the first or the second overtook the block.
             ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32u), kFALSE), kOK);
             ASSERT_EQ(kSerializer_Write8u(s, 1), kOK);
             writeBlock(s, 40000, inPieces);
             ASSERT_EQ(kSerializer_Write16u(s, 0x0203), kOK);
             ASSERT_EQ(kSerializer_EndWrite(s), kOK);
         }},
        {"nested sections, blocks in each", kENDIANNESS_LITTLE,
         [&](kSerializer s, bool inPieces) {
             ASSERT_EQ(kSerializer_Write8u(s, 9), kOK); // before any section
             ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32u), kTRUE), kOK);
             // A 16-bit size has room for this block, as 20000 is below 65535. The enclosing
             // section must then count this one whole, its 2-byte field included: 20002 bytes.
             ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k16u), kFALSE), kOK);
             writeBlock(s, 20000, inPieces);
             ASSERT_EQ(kSerializer_EndWrite(s), kOK);
             ASSERT_EQ(kSerializer_Write8u(s, 4), kOK);
             // This section counts its own field: 8 + 24000 + 1 = 24009 bytes, where the last byte
             // is the empty section inside it. Its size must be filled in after a large array has
             // gone past the buffer.
             ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k64u), kTRUE), kOK);
             writeShorts(s, inPieces);
             ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k8u), kTRUE), kOK);
             ASSERT_EQ(kSerializer_EndWrite(s), kOK);
             ASSERT_EQ(kSerializer_EndWrite(s), kOK);
             ASSERT_EQ(kSerializer_EndWrite(s), kOK);
             ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32u), kFALSE), kOK); // a second item after it
             writeBlock(s, 17000, inPieces);
             ASSERT_EQ(kSerializer_EndWrite(s), kOK);
         }},
        {"nested sections, byte order swapped", kENDIANNESS_BIG,
         [&](kSerializer s, bool inPieces) {
             // With the order swapped, the size fields that are filled in afterwards must be
             // turned around as well as the shorts, while the byte block stays as it is.
             ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32u), kTRUE), kOK);
             writeShorts(s, inPieces);
             ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k16u), kFALSE), kOK);
             writeBlock(s, 30000, inPieces);
             ASSERT_EQ(kSerializer_EndWrite(s), kOK);
             ASSERT_EQ(kSerializer_EndWrite(s), kOK);
         }},
    };
    for (const auto& row : table)
    {
        // Two separate serializers get the same content by different routes. The one written in
        // pieces serves as the reference, so no expected bytes have to be listed.
        SerializerFixture whole, pieces;
        ASSERT_EQ(kSerializer_SetEndianness(whole, row.order), kOK);
        ASSERT_EQ(kSerializer_SetEndianness(pieces, row.order), kOK);
        row.write(whole, false);
        row.write(pieces, true);
        Bytes expected = pieces.Written();
        EXPECT_EQ(whole.Written(), expected) << row.shape;
        // Guards against two outputs that agree because both are cut short. The shapes give 40007,
        // 61021 and 54006 bytes.
        EXPECT_GT(expected.size(), 40000u) << row.shape;
    }
}

TEST(kSerializer, RefusesUnbalancedSectionsAndFlushesOnlyOutsideThem)
{
    SerializerFixture s;
    // With no section open there is nothing to close, on the write side or the read side.
    EXPECT_EQ(kSerializer_EndWrite(s), kERROR_STATE);
    EXPECT_EQ(kSerializer_EndRead(s), kERROR_STATE);
    // A size field must have an unsigned type; a signed one is refused before any section opens.
    EXPECT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32s), kFALSE), kERROR_PARAMETER);

    ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k16u), kFALSE), kOK);
    // The size of the open section is still unknown, so its bytes may not leave the buffer yet.
    EXPECT_EQ(kSerializer_Flush(s), kERROR_STATE);
    ASSERT_EQ(kSerializer_Reset(s), kOK); // drops the section and what was buffered
    ASSERT_EQ(kSerializer_Write8u(s, 9), kOK);
    // The 9 alone comes out: the reset removed the two bytes kept for the size as well, and the
    // write after it stands outside any section.
    EXPECT_EQ(s.Written(), (Bytes{9}));
}

TEST(kSerializer, ReadCompletedAtTheSectionEnd)
{
    // The first two bytes give a section of 8, which holds 1 to 8. The 99 lies behind it and shows
    // whether the close stops at the right place.
    SerializerFixture s(kNULL, {8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 99});
    ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k16u), kFALSE), kOK);
    EXPECT_EQ(kSerializer_SectionRemaining(s), 8u);

    k32u value = 0;
    ASSERT_EQ(kSerializer_Read32u(s, &value), kOK);
    EXPECT_FALSE(kSerializer_ReadCompleted(s)); // 4 bytes before the end
    ASSERT_EQ(kSerializer_Read32u(s, &value), kOK);
    EXPECT_TRUE(kSerializer_ReadCompleted(s));
    // The second read replaced the first value, so this is made of the bytes 5, 6, 7, 8, lowest
    // first.
    EXPECT_EQ(value, 0x08070605u);
    ASSERT_EQ(kSerializer_EndRead(s), kOK);

    k8u after = 0;
    ASSERT_EQ(kSerializer_Read8u(s, &after), kOK);
    EXPECT_EQ(after, 99);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    // The answer is true even without a section, so a loop that reads until completion ends here
    // and does not run on.
    EXPECT_TRUE(kSerializer_ReadCompleted(s)); // no section: reported
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
}

TEST(kSerializer, ReadsStopAtTheSectionEnd)
{
    // A 3-byte section holding 1, 2, 3, then 0x40 outside it.
    const Bytes input = {3, 0, 0, 0, 1, 2, 3, 0x40};
    // The first four cases ask for more than the section has: 4 bytes out of 3, or 2 when a first
    // 16-bit read left 1. The byte 0x40 is there in the stream, so they fail because of the
    // section and not for lack of data. The last case takes 2 + 1 = 3 bytes and just fits.
    const struct
    {
        const char* read;
        kStatus status;
    } table[] = {{"u32", kERROR_FORMAT}, {"u16 u16", kERROR_FORMAT}, {"array4", kERROR_FORMAT},
                 {"skip4", kERROR_FORMAT}, {"u16 u8", kOK}};

    for (const auto& row : table)
    {
        SerializerFixture s(kNULL, input);
        ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k32u), kFALSE), kOK);
        std::string read = row.read;
        k32u u32 = 0;
        k16u u16 = 0;
        k8u bytes[4] = {};
        kStatus status = kOK;

        // Where two reads follow each other, a failure of the first gives kERROR, which matches no
        // row. It therefore cannot pass for the expected failure of the second.
        if (read == "u32")
            status = kSerializer_Read32u(s, &u32);
        else if (read == "u16 u16")
            status = kSerializer_Read16u(s, &u16) == kOK ? kSerializer_Read16u(s, &u16) : kERROR;
        else if (read == "array4")
            status = kSerializer_Read8uArray(s, bytes, 4);
        else if (read == "skip4")
            status = kSerializer_AdvanceRead(s, 4);
        else
            status = kSerializer_Read16u(s, &u16) == kOK ? kSerializer_Read8u(s, bytes) : kERROR;
        EXPECT_EQ(status, row.status) << read;

        // Whatever the body did, closing the section puts the reader on the byte after it.
        EXPECT_EQ(kSerializer_EndRead(s), kOK) << read;
        // The bodies leave different amounts unread, so this finds 0x40 only if the close skips
        // whatever remains of the section.
        ASSERT_EQ(kSerializer_Read8u(s, bytes), kOK);
        EXPECT_EQ(bytes[0], 0x40) << read;
    }
}

TEST(kSerializer, SectionOpenedAfterValuesReadOutsideOneIsBoundWhereItStands)
{
    // Two values outside any section (the second taken from the stream's buffer inline), then a 3-byte
    // section holding 1, 2, 3, then 0x40 after it.
    for (kEndianness order : {kENDIANNESS_LITTLE, kENDIANNESS_BIG})
    {
        const bool big = order == kENDIANNESS_BIG;
        // The size 3 takes bytes 4 to 7 and is laid out by hand in the order under test: 0 0 0 3
        // or 3 0 0 0. The rest are single bytes, the same in both orders.
        SerializerFixture s(kNULL, {0x12, 0x34, 0x56, 0x78, big ? kByte(0) : kByte(3), 0, 0, big ? kByte(3) : kByte(0),
                                    1, 2, 3, 0x40});
        ASSERT_EQ(kSerializer_SetEndianness(s, order), kOK);
        k16u first = 0, second = 0;
        k8u bytes[3] = {};

        ASSERT_EQ(kSerializer_Read16u(s, &first), kOK);
        ASSERT_EQ(kSerializer_Read16u(s, &second), kOK);
        EXPECT_EQ(first, big ? 0x1234 : 0x3412);
        EXPECT_EQ(second, big ? 0x5678 : 0x7856);

        ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k32u), kFALSE), kOK);
        // Had the bound been measured from a position before the two values, the 4 bytes they took
        // would make this count wrong.
        EXPECT_EQ(kSerializer_SectionRemaining(s), 3u);
        ASSERT_EQ(kSerializer_Read8uArray(s, bytes, 2), kOK);
        EXPECT_EQ(kSerializer_Read16u(s, &first), kERROR_FORMAT); // one byte left in the section
        ASSERT_EQ(kSerializer_EndRead(s), kOK);
        ASSERT_EQ(kSerializer_Read8u(s, bytes), kOK);
        EXPECT_EQ(bytes[0], 0x40);
        // The whole input is used up: 2 + 2 for the values, 4 for the size, 3 for the section and
        // 1 after it. Bytes read inline from the buffer must be counted too.
        EXPECT_EQ(kStream_BytesRead(s.memory), 12u);
    }
}

TEST(kSerializer, ReadsAfterSectionsCloseAreBoundByTheSectionsStillOpen)
{
    // An outer section of 5 bytes (an inner one of 1 byte, 0x11, then 0x22 0x33), then 0x44 .. 0x77.
    const Bytes nested = {5, 0, 0, 0, 1, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    const struct
    {
        const char* name;
        Bytes input;
        std::function<void(kSerializer)> run;
    } table[] = {
        {"inner closed, then outer", nested,
         [](kSerializer s) {
             k8u u8 = 0;
             k16u u16 = 0;
             k32u u32 = 0;
             ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k32u), kFALSE), kOK);
             ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k16u), kFALSE), kOK);
             ASSERT_EQ(kSerializer_Read8u(s, &u8), kOK);
             EXPECT_EQ(u8, 0x11);
             // Closing the inner section has to bring back the outer bound. Of the 5 bytes, 2 went
             // to the inner size and 1 to its content, so exactly one 16-bit value is left.
             ASSERT_EQ(kSerializer_EndRead(s), kOK);
             ASSERT_EQ(kSerializer_Read16u(s, &u16), kOK);
             EXPECT_EQ(u16, 0x3322);
             EXPECT_EQ(kSerializer_Read8u(s, &u8), kERROR_FORMAT); // the outer section ends here
             ASSERT_EQ(kSerializer_EndRead(s), kOK);
             // Four bytes are read in one go right behind the outer section, which works only if
             // its bound is gone after the close.
             ASSERT_EQ(kSerializer_Read32u(s, &u32), kOK);
             EXPECT_EQ(u32, 0x77665544u);
         }},
        {"reset with both open", nested,
         [](kSerializer s) {
             k32u u32 = 0;
             ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k32u), kFALSE), kOK);
             ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k16u), kFALSE), kOK);
             // The reset drops both bounds but does not move the reader. It stays behind the two
             // size fields, 6 bytes in, so the next value starts at 0x11.
             ASSERT_EQ(kSerializer_Reset(s), kOK);
             // The largest 64-bit value means that no section limits the reading.
             EXPECT_EQ(kSerializer_SectionRemaining(s), k64U_MAX);
             ASSERT_EQ(kSerializer_Read32u(s, &u32), kOK); // no bound left: across both ends
             EXPECT_EQ(u32, 0x44332211u);
         }},
        {"inner refused", {3, 0, 0, 0, 9, 0, 0xAA, 0x44},
         [](kSerializer s) {
             k8u u8 = 0;
             ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k32u), kFALSE), kOK);
             // The outer section has 3 bytes, and the inner size field takes 2 of them. The field
             // stays consumed after the refusal, so the next byte is 0xAA, but no inner section is
             // opened: the single close below ends the outer one.
             EXPECT_EQ(kSerializer_BeginRead(s, kTypeOf(k16u), kFALSE), kERROR_FORMAT); // 9 bytes in 1
             ASSERT_EQ(kSerializer_Read8u(s, &u8), kOK);
             EXPECT_EQ(u8, 0xAA);
             EXPECT_EQ(kSerializer_Read8u(s, &u8), kERROR_FORMAT);
             ASSERT_EQ(kSerializer_EndRead(s), kOK);
             ASSERT_EQ(kSerializer_Read8u(s, &u8), kOK);
             EXPECT_EQ(u8, 0x44);
         }},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.name);
        SerializerFixture s(kNULL, row.input);
        row.run(s);
    }
}

TEST(kSerializer, RefusesSectionSizesThatCannotHold)
{
    // A size is checked as soon as it is read. With its own field counted, 3 is less than the 4
    // bytes of that field, and 4 leaves nothing. In the third row the inner field uses up both
    // outer bytes, so 9 cannot fit. In the fourth, 6 bytes hold the field and its 1 byte. The last
    // claims 200 where 3 follow.
    const struct
    {
        Bytes input;
        kBool includeSize;
        kStatus outer, inner;
    } table[] = {
        {{3, 0, 0, 0}, kTRUE, kERROR_FORMAT, kOK},             // smaller than its own size field
        {{4, 0, 0, 0, 2, 0}, kTRUE, kOK, kERROR_FORMAT},       // empty: the inner size lies past its end
        {{2, 0, 0, 0, 9, 0, 1, 2}, kFALSE, kOK, kERROR_FORMAT}, // inner section ends past the outer one
        {{6, 0, 0, 0, 1, 0, 7, 0xFF, 0xFF, 0xFF}, kFALSE, kOK, kOK},
        {{200, 0, 0, 0, 1, 2, 3}, kFALSE, kERROR_FORMAT, kOK},  // longer than the data the memory holds
    };
    for (const auto& row : table)
    {
        SerializerFixture s(kNULL, row.input);
        EXPECT_EQ(kSerializer_BeginRead(s, kTypeOf(k32u), row.includeSize), row.outer);
        // A refused outer section leaves nothing to open an inner one in, so the inner status of
        // those rows is just a filler.
        if (row.outer != kOK)
            continue;
        EXPECT_EQ(kSerializer_BeginRead(s, kTypeOf(k16u), kFALSE), row.inner);
    }
}

TEST(kSerializer, SectionsLongerThanTheFileAreRefused)
{
    TempFolder folder;
    std::string path = folder / "short.bin";
    // The first two bytes are 0x03E8, lowest first, which is 1000.
    const kByte bytes[] = {0xE8, 0x03, 1, 2}; // claims 1000 bytes, holds 2
    kFile file = kNULL;
    kSerializer s = kNULL;

    ASSERT_EQ(kFile_Save(path.c_str(), bytes, sizeof(bytes)), kOK);
    ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_READ, kNULL), kOK);
    ASSERT_EQ(kSerializer_Construct(&s, file, kNULL, kNULL), kOK);
    // The claim is compared with what the file still holds when the section opens, not at the
    // first read that runs out of data.
    EXPECT_EQ(kSerializer_BeginRead(s, kTypeOf(k16u), kFALSE), kERROR_FORMAT);
    EXPECT_EQ(kSerializer_SectionRemaining(s), k64U_MAX); // no section was opened
    kObject_Destroy(s);
    kObject_Destroy(file);
}

TEST(kSerializer, SectionsReadAcrossBufferRefillsOfAFile)
{
    TempFolder folder;
    std::string path = folder / "sections.bin";
    kFile file = kNULL;
    kSerializer s = kNULL;

    ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_WRITE, kNULL), kOK);
    ASSERT_EQ(kSerializer_Construct(&s, file, kNULL, kNULL), kOK);
    for (k32u i = 0; i < 50; ++i)
    {
        ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k16u), kFALSE), kOK);
        // Section i holds i % 7 + 1 values, from 4 to 28 bytes, so the boundaries keep shifting.
        // The values i * 100 + j differ throughout, as j stays below 7, and a read from the wrong
        // section shows.
        for (k32u j = 0; j <= i % 7; ++j)
            ASSERT_EQ(kSerializer_Write32u(s, i * 100 + j), kOK);
        ASSERT_EQ(kSerializer_EndWrite(s), kOK);
    }
    // The flush is accepted because the loop has closed each section it opened.
    ASSERT_EQ(kSerializer_Flush(s), kOK);
    kObject_Destroy(s);
    kObject_Destroy(file);

    ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_READ, kNULL), kOK);
    // The first section takes 2 + 4 = 6 bytes, so the size field of the second lies on bytes 6 and
    // 7, with the first refill in the middle of it.
    ASSERT_EQ(kFile_SetReadBuffer(file, 7), kOK); // sections straddle every refill
    ASSERT_EQ(kSerializer_Construct(&s, file, kNULL, kNULL), kOK);
    for (k32u i = 0; i < 50; ++i)
    {
        k32u value = 0, count = 0;
        ASSERT_EQ(kSerializer_BeginRead(s, kTypeOf(k16u), kFALSE), kOK);
        // No count is stored in the data. The loop depends on the section end alone, also when
        // that end falls behind a refill.
        while (!kSerializer_ReadCompleted(s))
        {
            ASSERT_EQ(kSerializer_Read32u(s, &value), kOK);
            EXPECT_EQ(value, i * 100 + count++);
        }
        // For all but the last section more bytes follow in the file, so this refusal comes from
        // the section bound. A failed read does not keep the section from closing.
        EXPECT_EQ(kSerializer_Read32u(s, &value), kERROR_FORMAT);
        ASSERT_EQ(kSerializer_EndRead(s), kOK);
        EXPECT_EQ(count, i % 7 + 1);
    }
    kObject_Destroy(s);
    kObject_Destroy(file);
}

// A block larger than the write buffer goes to a file stream after what is buffered, in order.
TEST(kSerializer, LargeBlocksWrittenToAFileFollowTheBufferedBytes)
{
    TempFolder folder;
    std::string path = folder / "large.bin";
    // About a million shorts make a block of 2 MiB. The values repeat after 65536, but the 4-byte
    // head before it and the single byte behind it would show a block written out of order.
    std::vector<k16s> block(1 << 20);
    kFile file = kNULL;
    kSerializer s = kNULL;

    for (kSize i = 0; i < block.size(); ++i)
        block[i] = (k16s)i;
    ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_WRITE, kNULL), kOK);
    ASSERT_EQ(kSerializer_Construct(&s, file, kNULL, kNULL), kOK);
    ASSERT_EQ(kSerializer_Write32u(s, 0xA1B2C3D4), kOK);
    ASSERT_EQ(kSerializer_Write16sArray(s, block.data(), block.size()), kOK);
    ASSERT_EQ(kSerializer_Write8u(s, 7), kOK);
    ASSERT_EQ(kSerializer_Flush(s), kOK);
    kObject_Destroy(s);
    kObject_Destroy(file);

    k32u head = 0;
    k8u tail = 0;
    std::vector<k16s> read(block.size());
    ASSERT_EQ(kFile_Construct(&file, path.c_str(), kFILE_MODE_READ, kNULL), kOK);
    ASSERT_EQ(kSerializer_Construct(&s, file, kNULL, kNULL), kOK);
    ASSERT_EQ(kSerializer_Read32u(s, &head), kOK);
    // The large block is read back in one call after a small value. The comparisons that follow
    // fail if even one byte was shifted at either joint.
    ASSERT_EQ(kSerializer_Read16sArray(s, read.data(), read.size()), kOK);
    ASSERT_EQ(kSerializer_Read8u(s, &tail), kOK);
    EXPECT_EQ(head, 0xA1B2C3D4u);
    EXPECT_EQ(read, block);
    EXPECT_EQ(tail, 7);
    kObject_Destroy(s);
    kObject_Destroy(file);
}

TEST(kSerializer, FindsTheFirstVersionOfItsFormatNotNewerThanItself)
{
    SerializerFixture plain, dat6(kTypeOf(kDat6Serializer));
    kTypeVersion version = kNULL;

    // A serializer made without a type has no format to look up, so there is no version it could
    // share with the list type.
    EXPECT_EQ(kSerializer_FindCompatibleVersion(plain, kTypeOf(kArrayList), &version), kERROR_UNSUPPORTED);
    ASSERT_EQ(kSerializer_FindCompatibleVersion(dat6, kTypeOf(kArrayList), &version), kOK);
    EXPECT_STREQ(kType_VersionGuid(kTypeOf(kArrayList), version), "kArrayList-0");

    // The version of the list type for this format is newer than 5.9, so it no longer qualifies
    // and nothing is left to choose.
    ASSERT_EQ(kSerializer_SetVersion(dat6, kNULL, kVersion_Create(5, 9, 0, 0)), kOK); // older than the version
    EXPECT_EQ(kSerializer_FindCompatibleVersion(dat6, kTypeOf(kArrayList), &version), kERROR_UNSUPPORTED);
    // The same serializer that was refused above now succeeds. The search goes by the format name
    // and version that are set, not by the class of the serializer.
    ASSERT_EQ(kSerializer_SetVersion(plain, "kdat6", kVersion_Create(6, 0, 0, 0)), kOK);
    EXPECT_EQ(kSerializer_FindCompatibleVersion(plain, kTypeOf(kArrayList), &version), kOK);
}

// A serializer is bound only to a live stream: its type is verified there, once, for every value read
// later. Either kind of serializer refuses anything else, quietly.
TEST(kSerializer, IsBoundOnlyToALiveStream)
{
    kArrayList list = kNULL;
    kMemory released = kNULL;
    ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(k8u), 0, kNULL), kOK);
    ASSERT_EQ(kMemory_Construct(&released, kNULL), kOK);
    // Changing the tag makes the object look released while its storage stays valid, so the test
    // can look at it without touching freed memory.
    xkObject_CastRaw(released)->tag = 0; // as a release leaves it

    const struct
    {
        const char* what;
        kObject stream;
    } table[] = {{"a list", list}, {"null", kNULL}, {"a memory no longer alive", released}};
    for (const auto& row : table)
    {
        // The null type gives the default serializer, so each bad stream is tried with both kinds.
        for (kType type : {kType(kNULL), kTypeOf(kDat6Serializer)})
        {
            kSerializer serializer = kNULL;
            EXPECT_EQ(kSerializer_Construct(&serializer, row.stream, type, kNULL), kERROR_PARAMETER) << row.what;
            EXPECT_EQ(serializer, kNULL) << row.what;
        }
    }
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
    // The object must count as alive again before it can be destroyed in the regular way.
    xkObject_CastRaw(released)->tag = xkOBJECT_TAG_ALIVE;
    kObject_Destroy(released);
    kObject_Destroy(list);
}

// The per-value paths settle a live serializer and its live stream inline. Anything else is still
// reported by the verifying cast, once per value, and refused without being read or written.
TEST(kSerializer, PerValueAccessRefusesWhatIsNotALiveSerializerOverALiveStream)
{
    enum Released
    {
        Nothing,
        TheStream,
        TheSerializer
    };
    const struct
    {
        const char* what;
        bool memoryAsSerializer;
        Released released;
        kStatus read, write;
    } table[] = {
        {"a live serializer over a live memory", false, Nothing, kOK, kOK},
        {"a memory in place of the serializer", true, Nothing, kERROR_PARAMETER, kERROR_PARAMETER},
        {"a stream no longer alive", false, TheStream, kERROR_PARAMETER, kOK}, // a write only buffers
        {"a serializer no longer alive", false, TheSerializer, kERROR_PARAMETER, kERROR_PARAMETER},
    };
    for (const auto& row : table)
    {
        SerializerFixture s(kNULL, {0x34, 0x12});
        // The handle is passed as a plain object, which lets a memory stream stand where a
        // serializer is expected. The check must happen at run time.
        kObject target = row.memoryAsSerializer ? kObject(s.memory) : kObject(s.serializer);
        kObjectClass* released = row.released == TheStream       ? xkObject_CastRaw(s.memory)
                                 : row.released == TheSerializer ? xkObject_CastRaw(s.serializer)
                                                                 : nullptr;
        // In the first two rows no object is marked as released: one is the good case, and in the
        // other the object is alive but of the wrong type.
        if (released)
            released->tag = 0; // as a release leaves it

        // The input bytes 34 12 read as 0x1234. The 7 remains if the read is refused, which shows
        // that the output is not touched.
        k16u value = 7;
        EXPECT_EQ(kSerializer_Read16u(target, &value), row.read) << row.what;
        EXPECT_EQ(value, row.read == kOK ? 0x1234 : 7) << row.what;
        EXPECT_EQ(kSerializer_Write16u(target, 0xBEEF), row.write) << row.what;

        auto failures = RoTest::TakeCheckFailures();
        // One report is expected for each refused call: none, two, one and two over the rows. A
        // second report for the same value, or a silent refusal, changes the count.
        EXPECT_EQ(failures.size(), (size_t)(row.read != kOK) + (row.write != kOK)) << row.what;
        for (const auto& failure : failures)
        {
            EXPECT_EQ(failure.kind, RoTest::CheckFailure::Cast) << row.what;
            // The reports name the header with the inline access functions, so the failed cast is
            // the one made there.
            EXPECT_EQ(failure.file, "../../../Platform/Basis/Basis/Io/kSerializer.x") << row.what;
        }
        // The tag must be put back before the fixture goes out of scope at the end of this pass
        // and cleans up its objects.
        if (released)
            released->tag = xkOBJECT_TAG_ALIVE;
    }
}
