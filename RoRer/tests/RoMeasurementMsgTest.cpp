// The measurement message: values in thousandths and their markers, decision bytes, the plain and the
// arrayed body against bytes written by hand, and counts the item cannot hold.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

using RoGolden::Block;
using RoGolden::Bytes;
using RoGolden::Concat;
using RoGolden::Item;
using RoGolden::Le;

namespace
{
class RoMeasurementMsgTest : public RoMsgTestAssembly::Fixture
{
};

// Records: 12.345 pass; no result, failed, code 1 (invalid value); -1.5 fail, code 2.
const Bytes records =
    Concat({Le<k32s>(12345), {0x01, 0, 0, 0}, Le<k32s>(INT32_MIN), {0x02, 0, 0, 0}, Le<k32s>(-1500), {0x04, 0, 0, 0}});
// Eight bytes of header (count 3, two zero bytes, id 42) followed by three records of eight bytes,
// 32 in all. These constants are initialised from top to bottom, so records has to stay above the
// bodies that copy it.
const Bytes plainBody = Concat({Le<k32u>(3), {0, 0}, Le<k16u>(42), records});
// The same header fields with an arrayed count of 4 and an arrayed index of 1 behind them, 16
// bytes; the next constant puts them in a block, with the records outside it.
const Bytes arrayedFields = Concat({Le<k32u>(3), {0, 0}, Le<k16u>(42), Le<k32s>(4), Le<k32s>(1)});
const Bytes arrayedBody = Concat({Block(arrayedFields), records});

// Checks a message read from either body. An ASSERT in here ends only this helper, not the calling
// test, but it does keep r[1] and r[2] from being reached when the count is wrong.
void ExpectGoldenRecords(RoMeasurementMsg msg)
{
    EXPECT_EQ(RoMeasurementMsg_Id(msg), 42);
    ASSERT_EQ(RoMeasurementMsg_Count(msg), 3u);
    const RoMeasurementData* r = RoMeasurementMsg_At(msg, 0);
    // Exact comparison works because 12345 / 1000.0 rounds to the same double as the literal
    // 12.345.
    EXPECT_EQ(RoMeasurementData_Value(r[0]), 12.345);
    EXPECT_EQ(RoMeasurementData_Decision(r[0]), RO_DECISION_PASS);
    EXPECT_EQ(RoMeasurementData_DecisionCode(r[0]), RO_DECISION_CODE_OK);
    // INT32_MIN on the wire comes back as -DBL_MAX. The byte 0x02 has bit 0 clear, so the decision
    // is fail, and 0x02 >> 1 gives code 1.
    EXPECT_EQ(r[1].value, -DBL_MAX);
    EXPECT_EQ(r[1].decision, RO_DECISION_FAIL);
    EXPECT_EQ(r[1].decisionCode, RO_DECISION_CODE_INVALID_VALUE);
    EXPECT_EQ(r[2].value, -1.5);
    EXPECT_EQ(r[2].decisionCode, RO_DECISION_CODE_INVALID_ANCHOR);
}

// Builds a message with one record per value, in the order given. The caller owns it and must
// destroy it. EXPECT is used because ASSERT cannot return from a function with a result.
RoMeasurementMsg MessageOf(std::initializer_list<RoMeasurementData> values)
{
    RoMeasurementMsg msg = kNULL;
    EXPECT_EQ(RoMeasurementMsg_Construct(&msg, kNULL), kOK);
    EXPECT_EQ(RoMeasurementMsg_Allocate(msg, values.size()), kOK);
    kSize i = 0;
    for (const RoMeasurementData& value : values)
        *RoMeasurementMsg_At(msg, i++) = value;
    return msg;
}
} // namespace

TEST_F(RoMeasurementMsgTest, ValuesTravelAsTruncatedThousandthsWithOneNoResultMarker)
{
    struct Case
    {
        k64f value;
        // The thousandths expected in the record's first four bytes.
        k32s wire;
        // What reading those bytes gives, which differs from value wherever digits were cut off or
        // the marker was written.
        k64f read;
    };
    const k64f nan = std::numeric_limits<k64f>::quiet_NaN();
    // 12.3456 is 12345.6 thousandths and is cut to 12345; the negative value is cut towards zero
    // to -12345, not -12346. The lowest value that survives is -2147483.647: one thousandth less
    // would be INT32_MIN, which is the marker itself and so reads as no result, as do NaN,
    // infinity and values beyond 32 bits.
    const Case cases[] = {
        {12.3456, 12345, 12.345},
        {-12.3456, -12345, -12.345},
        {-0.0004, 0, 0.0},
        {2147483.647, 2147483647, 2147483.647},
        {-2147483.647, -2147483647, -2147483.647},
        {-DBL_MAX, INT32_MIN, -DBL_MAX},
        {-2147483.648, INT32_MIN, -DBL_MAX},
        {nan, INT32_MIN, -DBL_MAX},
        {3e9, INT32_MIN, -DBL_MAX},
        {-3e9, INT32_MIN, -DBL_MAX},
        {INFINITY, INT32_MIN, -DBL_MAX},
    };
    for (const Case& c : cases)
    {
        RoMeasurementMsg msg = MessageOf({{c.value, RO_DECISION_PASS, RO_DECISION_CODE_OK}});
        Bytes body = RoMsgTestAssembly::WriteBody(msg, (kFunction)RoMeasurementMsg_WriteV10);
        EXPECT_EQ(kObject_Destroy(msg), kOK);

        // Eight header bytes and one record of eight. The value sits in bytes 8 to 11, and the
        // assertion keeps the iterators below inside the body.
        ASSERT_EQ(body.size(), 16u) << c.value;
        EXPECT_EQ(Bytes(body.begin() + 8, body.begin() + 12), Le<k32s>(c.wire)) << c.value;

        // msg is reused for the message read back; the one that was written has already been
        // destroyed.
        ASSERT_EQ(
            RoMsgTestAssembly::ReadBody(body, kTypeOf(RoMeasurementMsg), (kFunction)RoMeasurementMsg_ReadV10, &msg),
            kOK);
        EXPECT_EQ(RoMeasurementMsg_At(msg, 0)->value, c.read) << c.value;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoMeasurementMsgTest, ValuesReadAreWrittenBackUnchanged)
{
    // Thousandths whose quotient by 1000.0, multiplied by 1000.0 again, falls just below them (-65526,
    // -65523, ...) among others, up to the ends of the range.
    Bytes body = Concat({Le<k32u>(40002), {0, 0}, Le<k16u>(3)});
    // Every third thousandth from -65526 up to 3 * 39999 - 65526 = 54471. With the two records
    // added after the loop this makes the 40002 announced in the header.
    for (k32s i = 0; i < 40000; ++i)
    {
        Bytes record = Concat({Le<k32s>(3 * i - 65526), {0x01, 0, 0, 0}});
        body.insert(body.end(), record.begin(), record.end());
    }
    // The lower end is INT32_MIN + 1, because INT32_MIN stands for no result and is not a number
    // of thousandths.
    body = Concat({body, Le<k32s>(INT32_MAX), {0, 0, 0, 0}, Le<k32s>(INT32_MIN + 1), {0, 0, 0, 0}});
    RoMeasurementMsg msg = kNULL;

    ASSERT_EQ(RoMsgTestAssembly::ReadBody(body, kTypeOf(RoMeasurementMsg), (kFunction)RoMeasurementMsg_ReadV10, &msg),
              kOK);
    // Comparing whole bodies covers each record at once. Plainly truncating the product would turn
    // -65526 into -65525 and fail here.
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoMeasurementMsg_WriteV10), body);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoMeasurementMsgTest, DecisionByteHoldsTheDecisionInBitZeroAndTheCodeAbove)
{
    struct Case
    {
        k8u byte;
        RoDecision decision;
        RoDecisionCode code;
    };
    // For 0x05, bit 0 gives decision 1 and 5 >> 1 gives code 2. For 0xFF the code is 127, so the
    // upper seven bits are read as unsigned.
    const Case cases[] = {{0x00, 0, 0}, {0x01, 1, 0}, {0x02, 0, 1}, {0x05, 1, 2}, {0xFF, 1, 127}};
    for (const Case& c : cases)
    {
        Bytes body = Concat({Le<k32u>(1), {0, 0}, Le<k16u>(1), Le<k32s>(1000), {c.byte, 0, 0, 0}});
        RoMeasurementMsg msg = kNULL;

        ASSERT_EQ(
            RoMsgTestAssembly::ReadBody(body, kTypeOf(RoMeasurementMsg), (kFunction)RoMeasurementMsg_ReadV10, &msg),
            kOK);
        EXPECT_EQ(RoMeasurementMsg_At(msg, 0)->decision, c.decision) << (int)c.byte;
        EXPECT_EQ(RoMeasurementMsg_At(msg, 0)->decisionCode, c.code) << (int)c.byte;
        // Writing has to join the two parts again: code 127 and decision 1 give 127 * 2 + 1 =
        // 0xFF.
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoMeasurementMsg_WriteV10), body) << (int)c.byte;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoMeasurementMsgTest, BothBodiesReadAndWriteBackByteForByte)
{
    struct Case
    {
        std::string label;
        Bytes body;
        kFunction read;
        kFunction write;
        k32s arrayedCount;
        k32s arrayedIndex;
    };
    // Each row pairs a reader with the writer of the same layout. The plain body has no arrayed
    // fields, so -1 is expected for both after reading it.
    const Case cases[] = {
        {"id 10", plainBody, (kFunction)RoMeasurementMsg_ReadV10, (kFunction)RoMeasurementMsg_WriteV10, -1, -1},
        {"id 31", arrayedBody, (kFunction)RoMeasurementMsg_ReadV31, (kFunction)RoMeasurementMsg_WriteV31, 4, 1},
    };
    for (const Case& c : cases)
    {
        RoMeasurementMsg msg = kNULL;
        kSize consumed = 0;

        ASSERT_EQ(RoMsgTestAssembly::ReadBody(c.body, kTypeOf(RoMeasurementMsg), c.read, &msg, &consumed), kOK)
            << c.label;
        // The reader must stop exactly at the end of the body, as an item that follows in a stream
        // starts there.
        EXPECT_EQ(consumed, c.body.size()) << c.label;
        EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_MEASUREMENT) << c.label;
        EXPECT_EQ(RoDataMsg_StreamStep(msg), RO_DATA_STEP_NONE) << c.label;
        EXPECT_EQ(RoDataMsg_StreamStepId(msg), -1) << c.label;
        EXPECT_EQ(RoDataMsg_ArrayedCount(msg), c.arrayedCount) << c.label;
        EXPECT_EQ(RoDataMsg_ArrayedIndex(msg), c.arrayedIndex) << c.label;
        ExpectGoldenRecords(msg);
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, c.write), c.body) << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoMeasurementMsgTest, ArrayedBlocksAreReadInFullAndTheirRestSkipped)
{
    struct Case
    {
        std::string label;
        Bytes block;
        kStatus status;
    };
    // The first block is longer than the known fields, and the records behind it come out right
    // only if the reader jumps to the block's end. The other two end before a field that is
    // needed, which is a format error even though the record bytes that follow would be enough to
    // fill it.
    const Case cases[] = {
        {"block of 20: four bytes skipped", Block(Concat({arrayedFields, {0xEE, 0xEE, 0xEE, 0xEE}})), kOK},
        {"block of 14: no arrayed index", Block(Bytes(arrayedFields.begin(), arrayedFields.end() - 4)), kERROR_FORMAT},
        {"block of 8: no arrayed fields", Block(Bytes(arrayedFields.begin(), arrayedFields.begin() + 8)),
         kERROR_FORMAT},
    };
    for (const Case& c : cases)
    {
        RoMeasurementMsg msg = kNULL;
        kStatus status = RoMsgTestAssembly::ReadBody(Concat({c.block, records}), kTypeOf(RoMeasurementMsg),
                                                     (kFunction)RoMeasurementMsg_ReadV31, &msg);
        ASSERT_EQ(status, c.status) << c.label;
        // Only a successful read leaves a message to check and destroy.
        if (kSuccess(status))
        {
            ExpectGoldenRecords(msg);
            EXPECT_EQ(RoDataMsg_ArrayedCount(msg), 4);
            EXPECT_EQ(kObject_Destroy(msg), kOK);
        }
    }
}

TEST_F(RoMeasurementMsgTest, StreamReadsBothIdsAndWritesThePlainForm)
{
    // Read as id 31, the message goes out as id 10: its arrayed count and index are not written.
    const Bytes plainSet = Item(0x800A, plainBody);
    // The ids are 10 and 31 with the top bit of the 16-bit field set: 0x8000 | 10 = 0x800A and
    // 0x8000 | 31 = 0x801F.
    const Bytes arrayedSet = Item(0x801F, arrayedBody);
    for (const Bytes* set : {&plainSet, &arrayedSet})
    {
        RoMsgTestAssembly::Stream in(*set);
        RoMsgTestAssembly::Stream out;
        RoDataSet read = kNULL;

        ASSERT_EQ(in.Read(&read), kOK);
        // The message belongs to the set that was read and goes away with it, so it is not
        // destroyed separately.
        RoMeasurementMsg msg = RoDataSet_At(read, 0);
        EXPECT_EQ(kObject_Type(msg), kTypeOf(RoMeasurementMsg));
        EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_MEASUREMENT);
        EXPECT_EQ(RoDataMsg_ArrayedCount(msg), set == &plainSet ? -1 : 4);
        ExpectGoldenRecords(msg);

        EXPECT_EQ(out.Write(read), kOK);
        // Compared with plainSet for both inputs; for the plain one this is also an exact round
        // trip.
        EXPECT_EQ(out.Written(), plainSet);
        EXPECT_EQ(kObject_Destroy(read), kOK);
    }
}

TEST_F(RoMeasurementMsgTest, MessageWithoutRecordsIsEightBytesLong)
{
    // Four bytes of count, two zero bytes and two bytes of id.
    const Bytes empty = Concat({Le<k32u>(0), {0, 0}, Le<k16u>(9)});
    RoMeasurementMsg msg = kNULL;

    ASSERT_EQ(RoMsgTestAssembly::ReadBody(empty, kTypeOf(RoMeasurementMsg), (kFunction)RoMeasurementMsg_ReadV10, &msg),
              kOK);
    EXPECT_EQ(RoMeasurementMsg_Count(msg), 0u);
    EXPECT_EQ(RoMeasurementMsg_At(msg, 0), kNULL);
    // Asking for record 0 of an empty message answers null and reports one failure. Taking the
    // failures here empties the recorder, so the count further down starts from zero.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoMeasurementMsg_WriteV10), empty);
    EXPECT_EQ(kObject_Destroy(msg), kOK);

    // A message never allocated reports its missing records and writes a count of 0.
    ASSERT_EQ(RoMeasurementMsg_Construct(&msg, kNULL), kOK);
    EXPECT_EQ(RoMeasurementMsg_Count(msg), 0u);
    EXPECT_EQ(RoMeasurementMsg_At(msg, 0), kNULL);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoMeasurementMsg_WriteV10),
              Concat({Le<k32u>(0), {0, 0}, Le<k16u>(0)}));
    // The three calls on the unallocated message leave three failures; the size is asserted before
    // the first is looked at.
    auto failures = RoTest::TakeCheckFailures();
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Cast);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoMeasurementMsgTest, ClonesOwnTheirRecords)
{
    Bytes body = arrayedBody;
    RoMeasurementMsg msg = kNULL;
    RoMeasurementMsg clone = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::ReadBody(body, kTypeOf(RoMeasurementMsg), (kFunction)RoMeasurementMsg_ReadV31, &msg),
              kOK);

    ASSERT_EQ(kObject_Clone(&clone, msg, kNULL), kOK);
    // The original is changed and then destroyed before the clone is checked, so shared records
    // would show up as 1.0 or as freed memory.
    RoMeasurementMsg_At(msg, 0)->value = 1.0;
    EXPECT_EQ(kObject_Destroy(msg), kOK);

    ExpectGoldenRecords(clone);
    EXPECT_EQ(RoDataMsg_ArrayedIndex(clone), 1);
    // The clone's size includes its own record array on top of the class struct.
    EXPECT_EQ(kObject_Size(clone),
              sizeof(RoMeasurementMsgClass) + kObject_Size(xRoMeasurementMsg_CastRaw(clone)->measurements));
    EXPECT_EQ(kObject_Destroy(clone), kOK);
}

TEST_F(RoMeasurementMsgTest, CountsTheItemCannotHoldFailWithoutAllocating)
{
    struct Case
    {
        std::string label;
        Bytes item;
        kStatus status;
    };
    // With records of eight bytes, a count of 2^31 would ask for 16 GiB while only eight bytes
    // follow the header. The last item loses two bytes, leaving 22 of the 24 its three records
    // need.
    const Case cases[] = {
        {"count 2^31 in a 16-byte body", Item(0x800A, Concat({Le<k32u>(0x80000000), {0, 0}, Le<k16u>(1), Bytes(8, 0)})),
         kERROR_FORMAT},
        {"arrayed count 0xFFFFFFFF",
         Item(0x801F, Concat({Block(Concat({Le<k32u>(0xFFFFFFFF), Bytes(12, 0)})), Bytes(8, 0)})), kERROR_FORMAT},
        {"item ending inside a record", Item(0x800A, Bytes(plainBody.begin(), plainBody.end() - 2)), kERROR_FORMAT},
    };
    constexpr kSize limit = 4096;
    for (const Case& c : cases)
    {
        kAlloc alloc = kNULL;
        ASSERT_EQ(RoMsgTestAssembly::LargestBlockAlloc_Construct(&alloc, limit), kOK);
        // A good set follows the bad item, to show where the stream stands after the failure.
        RoMsgTestAssembly::Stream in(Concat({c.item, RoGolden::oneStampSet}));
        RoDataSet set = kNULL;

        EXPECT_EQ(in.Read(&set, alloc), c.status) << c.label;
        // The largest single block requested shows that the count was checked against the item
        // before any memory was asked for on its behalf.
        EXPECT_LE(RoMsgTestAssembly::LargestBlockAlloc_Largest(alloc), limit) << c.label;
        // This succeeds only if the failed read left the stream at the start of the next set.
        ASSERT_EQ(in.Read(&set, alloc), kOK) << c.label;
        EXPECT_EQ(kObject_Destroy(set), kOK);
        // Destroyed after the set, whose memory came from it.
        EXPECT_EQ(kObject_Destroy(alloc), kOK);
    }
}
