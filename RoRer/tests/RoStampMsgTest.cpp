// The stamp message: its stamps, their clone, and bodies of every stamp size.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <string>

using RoGolden::Bytes;
using RoGolden::Concat;

namespace
{
class RoStampMsgTest : public RoMsgTestAssembly::Fixture
{
};

// A one-item set holding a stamp message body of `count` records of `size` bytes, each the golden
// record cut or padded (with 0xEE) to that size.
Bytes StampSet(k32u count, k16u size)
{
    // The golden record is 56 bytes plus an 8-byte PTP time, 64 in all. A size of 60 thus keeps
    // four bytes of the PTP time, 72 appends eight 0xEE bytes, and 0 leaves an empty record.
    Bytes record = Concat({RoGolden::stampWithoutPtp, RoGolden::ptpTime});
    record.resize(size, 0xEE);

    // Eight bytes of body header, low byte first: the count in four, the record size in two, then
    // the source in two. Source 2 is what the reading test expects back as
    // RO_DATA_SOURCE_TOP_LEFT.
    Bytes body = {(uint8_t)count, (uint8_t)(count >> 8), (uint8_t)(count >> 16), (uint8_t)(count >> 24),
                  (uint8_t)size,  (uint8_t)(size >> 8),  0x02, 0x00};
    for (k32u i = 0; i < count; ++i)
        body = Concat({body, record});

    // The item size counts itself (4 bytes) and the two bytes after it, hence the 6. With two
    // records of 64 bytes the body is 8 + 128 = 136 and the item 142, which is also the length of
    // the whole result.
    k32u itemSize = (k32u)(body.size() + 6);
    return Concat({{(uint8_t)itemSize, (uint8_t)(itemSize >> 8), (uint8_t)(itemSize >> 16), (uint8_t)(itemSize >> 24),
                    0x01, 0x80},
                   body});
}
} // namespace

TEST_F(RoStampMsgTest, NewMessageIsAStampMessageWithoutStamps)
{
    RoStampMsg msg = kNULL;

    ASSERT_EQ(RoStampMsg_Construct(&msg, kNULL), kOK);
    EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_STAMP);
    EXPECT_EQ(RoDataMsg_StreamStep(msg), RO_DATA_STEP_NONE);
    EXPECT_EQ(RoStampMsg_Source(msg), RO_DATA_SOURCE_TOP);
    EXPECT_EQ(RoStampMsg_Count(msg), 0u);
    // With a count of 0 even index 0 is out of range: the answer is null and one check failure is
    // recorded, which the next line takes.
    EXPECT_EQ(RoStampMsg_At(msg, 0), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(kObject_Size(msg), sizeof(RoStampMsgClass));
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoStampMsgTest, AllocateReplacesTheStampsByZeroedOnes)
{
    RoStampMsg msg = kNULL;
    ASSERT_EQ(RoStampMsg_Construct(&msg, kNULL), kOK);

    ASSERT_EQ(RoStampMsg_Allocate(msg, 2), kOK);
    // A non-zero mark in the old array. It would show through at the same index if the second
    // allocation kept or copied earlier stamps.
    RoStampMsg_At(msg, 1)->ptpTime = 5;
    ASSERT_EQ(RoStampMsg_Allocate(msg, 3), kOK);

    ASSERT_EQ(RoStampMsg_Count(msg), 3u);
    EXPECT_EQ(RoStampMsg_At(msg, 1)->ptpTime, 0u);
    // Index 3 is the first one past the three stamps, so this pins the upper bound exactly.
    EXPECT_EQ(RoStampMsg_At(msg, 3), kNULL);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    // Only a lower bound: the size must cover the class and three stamps, and may be larger.
    EXPECT_GE(kObject_Size(msg), sizeof(RoStampMsgClass) + 3 * sizeof(RoStamp));
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoStampMsgTest, CloneOwnsCopiesOfSourceAndStamps)
{
    RoStampMsg msg = kNULL;
    RoStampMsg clone = kNULL;
    ASSERT_EQ(RoStampMsg_Construct(&msg, kNULL), kOK);
    ASSERT_EQ(RoStampMsg_Allocate(msg, 2), kOK);
    xRoStampMsg_CastRaw(msg)->source = RO_DATA_SOURCE_TOP_LEFT;
    RoStampMsg_At(msg, 1)->encoder = -99;

    ASSERT_EQ(kObject_Clone(&clone, msg, kNULL), kOK);
    // The original goes first, so that a clone sharing its stamp array would be caught reading
    // released memory below.
    EXPECT_EQ(kObject_Destroy(msg), kOK);

    EXPECT_EQ(RoStampMsg_Source(clone), RO_DATA_SOURCE_TOP_LEFT);
    ASSERT_EQ(RoStampMsg_Count(clone), 2u);
    EXPECT_EQ(RoStampMsg_At(clone, 1)->encoder, -99);
    EXPECT_EQ(kObject_Destroy(clone), kOK);
}

TEST_F(RoStampMsgTest, ReadsRecordsOfEveryStampSizeInStep)
{
    struct Case
    {
        k16u size;
        k64u ptpTime; // of every stamp read
    };
    // 56: no PTP time; 57-63: a partial PTP time, skipped; 64: the record; 72: 8 bytes of a later version.
    const Case cases[] = {{56, 0}, {60, 0}, {63, 0}, {64, 0x1122334455667788}, {72, 0x1122334455667788}};
    // Three records per body, because a wrong step between records shows only from the second one
    // on: at size 60, a reader stepping by 64 would start the second record four bytes late.
    for (const Case& c : cases)
    {
        Bytes bytes = StampSet(3, c.size);
        RoMsgTestAssembly::Stream stream(bytes);
        RoDataSet set = kNULL;

        ASSERT_EQ(stream.Read(&set), kOK) << c.size;
        // The bytes that are skipped in each record count as consumed too. At size 72 that is 14 +
        // 3 * 72 = 230 bytes.
        EXPECT_EQ(stream.Consumed(), bytes.size()) << c.size;
        // The message stays the set's own; destroying the set at the end of the loop is the only
        // release.
        RoStampMsg msg = RoDataSet_At(set, 0);
        EXPECT_EQ(RoStampMsg_Source(msg), RO_DATA_SOURCE_TOP_LEFT) << c.size;
        ASSERT_EQ(RoStampMsg_Count(msg), 3u) << c.size;
        for (kSize i = 0; i < 3; ++i)
        {
            const RoStamp* stamp = RoStampMsg_At(msg, i);
            EXPECT_EQ(stamp->frameIndex, 0x102u) << c.size << " #" << i;
            EXPECT_EQ(stamp->reserved64u, 9u) << c.size << " #" << i;
            EXPECT_EQ(stamp->ptpTime, c.ptpTime) << c.size << " #" << i;
        }
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }
}

// Without records the stamp size is never used, whatever it says.
TEST_F(RoStampMsgTest, BodyWithoutStampsReadsToAnEmptyArrayWhateverTheStampSize)
{
    // 55 is one byte less than the shortest record the tests read, and 0 would give no step at
    // all; neither matters while the count is 0.
    for (k16u size : {64, 56, 0, 55})
    {
        RoMsgTestAssembly::Stream stream(StampSet(0, size));
        RoDataSet set = kNULL;

        ASSERT_EQ(stream.Read(&set), kOK) << size;
        RoStampMsg msg = RoDataSet_At(set, 0);
        EXPECT_EQ(RoStampMsg_Count(msg), 0u) << size;
        // An empty array is still an array: the pointer must be set although the count is 0.
        EXPECT_NE(xRoStampMsg_CastRaw(msg)->stamps, kNULL) << size;
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }
}

TEST_F(RoStampMsgTest, WritesSixtyFourByteRecordsWhateverSizeTheyWereReadWith)
{
    // One size below and one above the 64 bytes written, so a record has to grow in one pass and
    // shrink in the other.
    for (k16u size : {56, 72})
    {
        RoMsgTestAssembly::Stream in(StampSet(2, size));
        RoMsgTestAssembly::Stream out;
        RoDataSet set = kNULL;
        ASSERT_EQ(in.Read(&set), kOK);

        ASSERT_EQ(out.Write(set), kOK);
        // For size 72 this is already the full expectation, since the eight 0xEE bytes of each
        // record are dropped on reading and do not come back.
        Bytes expected = StampSet(2, 64);
        if (size == 56)
        {
            // The PTP time read as 0.
            for (kSize offset : {14 + 56, 14 + 64 + 56})
                std::fill(expected.begin() + (kSSize)offset, expected.begin() + (kSSize)offset + 8, 0);
        }
        EXPECT_EQ(out.Written(), expected) << size;
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }
}
