// The messages whose bodies are a few fixed fields (alignment, exposure calibration, edge, bounding-box
// and ellipse match, event, null) against bodies written by hand: values and their encodings, blocks longer than
// their fields, and items that end early.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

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
// Feeds hand-written bodies to the readers of the small fixed-field messages, checks the values
// through the accessors, and writes the messages out again to compare bytes. Most tests go through
// a table of cases and hand each body straight to one class's reader; the test of truncated items
// goes through the whole data-set reader instead. Where a body has spare bytes, the written form
// differs from the one read: bytes beyond the known fields are dropped and reserved ones become 0.
// A message got from a reader belongs to the test, which destroys it.
class RoFieldMsgTest : public RoMsgTestAssembly::Fixture
{
};

// Runs one class's reader over a body and returns the message, which the caller must destroy. The
// template takes readers of differing function types and casts them to the common kFunction. A
// gtest ASSERT cannot be used in a function that returns a value, so a failure is only recorded
// here and callers check the result for kNULL before using it.
template <typename Read>
kObject ReadAs(const Bytes& body, kType type, Read read)
{
    kObject msg = kNULL;
    EXPECT_EQ(RoMsgTestAssembly::ReadBody(body, type, (kFunction)read, &msg), kOK);
    return msg;
}

// A bounding-box body: decision, x, y, angle, then width value and decision, length value and decision.
Bytes BoundingBoxBody(k8u decision, k32s width, k32s length)
{
    // 23 bytes: one for the decision, three 4-byte values, then two pairs of a 4-byte value and a
    // 1-byte decision. The fixed values read as 1.5, -2.5 and 90.0. The pair decisions differ, 1
    // and 0, so that swapped pairs show.
    return Concat({{decision}, Le<k32s>(1500), Le<k32s>(-2500), Le<k32s>(90000), Le(width), {1}, Le(length), {0}});
}
} // namespace

TEST_F(RoFieldMsgTest, AlignmentStatusIsCarriedUnchanged)
{
    struct Case
    {
        std::string label;
        Bytes block;
        RoAlignmentStatus status;
    };
    // Each block starts with the operation id, 7, and the status. The number 12345 has no
    // enumerator and must still come through as it is, and the last case adds four bytes that the
    // reader has to skip.
    const Case cases[] = {
        {"ok", Concat({Le<k32u>(7), Le<k32s>(1)}), RO_ALIGNMENT_STATUS_OK},
        {"time-out", Concat({Le<k32u>(7), Le<k32s>(-993)}), RO_ALIGNMENT_STATUS_TIMEOUT},
        {"a status outside the enumeration", Concat({Le<k32u>(7), Le<k32s>(12345)}), 12345},
        {"a block of 12 bytes", Concat({Le<k32u>(7), Le<k32s>(-7), Le<k32u>(0xEEEEEEEE)}),
         RO_ALIGNMENT_STATUS_TOO_FEW_PROFILES},
    };
    for (const Case& c : cases)
    {
        Bytes body = Block(c.block);
        RoAlignMsg msg = ReadAs(body, kTypeOf(RoAlignMsg), RoAlignMsg_ReadV11);
        ASSERT_NE(msg, kNULL) << c.label;

        EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_ALIGNMENT) << c.label;
        EXPECT_EQ(RoAlignMsg_Status(msg), c.status) << c.label;
        EXPECT_EQ(xRoAlignMsg_CastRaw(msg)->opId, 7u) << c.label;
        // The first 8 bytes are the two known fields. The 12-byte block therefore comes back as
        // one of 8 bytes, with a block header to match.
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoAlignMsg_WriteV11),
                  Block(Bytes(c.block.begin(), c.block.begin() + 8)))
            << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }

    RoAlignMsg fresh = kNULL;
    ASSERT_EQ(RoAlignMsg_Construct(&fresh, kNULL), kOK);
    EXPECT_EQ(RoAlignMsg_Status(fresh), RO_ALIGNMENT_STATUS_OK);
    EXPECT_EQ(kObject_Destroy(fresh), kOK);
}

// The block holds the operation id and the status; the exposure follows as an unsigned 32-bit
// number of thousandths, 2500 for 2.5. All bits set means that there is no exposure, which reads
// as -DBL_MAX.
TEST_F(RoFieldMsgTest, ExposureIsReadInThousandthsAfterTheBlock)
{
    struct Case
    {
        std::string label;
        Bytes body;
        kStatus status;
        k64f exposure;
    };
    // The last case tells whether the exposure is sought at the end of the block or at a fixed
    // offset: a reader that ignored the block's length would take the extra 77 and return 0.077 in
    // place of 0.001.
    const Case cases[] = {
        {"2500", Concat({Block(Concat({Le<k32u>(3), Le<k32s>(1)})), Le<k32u>(2500)}), kOK, 2.5},
        {"none", Concat({Block(Concat({Le<k32u>(3), Le<k32s>(-993)})), Le<k32u>(0xFFFFFFFF)}), kERROR_TIMEOUT, -DBL_MAX},
        {"after a block of 12 bytes", Concat({Block(Concat({Le<k32u>(3), Le<k32s>(1), Le<k32u>(77)})), Le<k32u>(1)}), kOK,
         0.001},
    };
    for (const Case& c : cases)
    {
        RoExposureCalMsg msg = ReadAs(c.body, kTypeOf(RoExposureCalMsg), RoExposureCalMsg_ReadV12);
        ASSERT_NE(msg, kNULL) << c.label;

        EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_EXPOSURE_CAL) << c.label;
        EXPECT_EQ(RoExposureCalMsg_Status(msg), c.status) << c.label;
        EXPECT_EQ(RoExposureCalMsg_Exposure(msg), c.exposure) << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }

    RoExposureCalMsg fresh = kNULL;
    ASSERT_EQ(RoExposureCalMsg_Construct(&fresh, kNULL), kOK);
    EXPECT_EQ(RoExposureCalMsg_Exposure(fresh), -DBL_MAX);
    EXPECT_EQ(RoExposureCalMsg_Status(fresh), kOK);
    // A new message writes operation id 0, status 1 (kOK), and all bits set for its missing
    // exposure, the same marker that the reader turns into -DBL_MAX.
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(fresh, (kFunction)RoExposureCalMsg_WriteV12),
              Concat({Block(Concat({Le<k32u>(0), Le<k32s>(1)})), Le<k32u>(0xFFFFFFFF)}));
    EXPECT_EQ(kObject_Destroy(fresh), kOK);
}

TEST_F(RoFieldMsgTest, ItemsThatEndEarlyFailTheirSet)
{
    const Bytes box = BoundingBoxBody(1, 1, 1);
    // The low bits of each type number are the wire id: 0x8010 is 16, the edge match, and 0x801E
    // is 30, the null message. Each body stops short of its last field.
    const Bytes items[] = {
        Item(0x800B, Block(Le<k32u>(7))),                        // alignment without its status
        Item(0x800C, Block(Concat({Le<k32u>(7), Le<k32s>(1)}))), // exposure calibration without its exposure
        Item(0x8010, Bytes(19, 0)),                              // edge match of 19 bytes
        Item(0x8011, Bytes(box.begin(), box.end() - 1)),         // bounding-box match of 22 bytes
        Item(0x8016, Block(Le<k32s>(1))),                        // event without its reserved word
        Item(0x801E, Block(Concat({Le<k32s>(1), Le<k32s>(2)}))), // null without the arrayed index
    };
    for (const Bytes& item : items)
    {
        // A good set follows the broken item, so the stream has more bytes to offer. The reader
        // must fail at the item's own end and not fill the missing field from what comes next.
        RoMsgTestAssembly::Stream in(Concat({item, RoGolden::oneStampSet}));
        RoDataSet set = kNULL;

        // Adding 0 promotes the byte to int, so a failure prints it as a number and not as a
        // character.
        EXPECT_EQ(in.Read(&set), kERROR_FORMAT) << item[4] + 0;
        EXPECT_EQ(in.Consumed(), item.size());
    }
}

TEST_F(RoFieldMsgTest, MatchValuesTravelAsThousandthsWithTheSecondPairFirst)
{
    Bytes body = BoundingBoxBody(0xFF, 12000, 30500);
    RoBoundingBoxMatchMsg box = ReadAs(body, kTypeOf(RoBoundingBoxMatchMsg), RoBoundingBoxMatchMsg_ReadV17);
    ASSERT_NE(box, kNULL);

    EXPECT_EQ(RoDataMsg_Type(box), RO_DATA_MESSAGE_TYPE_BOUNDING_BOX_MATCH);
    // The decision is a whole unsigned byte: 0xFF reads as 255, neither -1 nor reduced to 1.
    EXPECT_EQ(RoBoundingBoxMatchMsg_Decision(box), 255);
    EXPECT_EQ(RoBoundingBoxMatchMsg_XOffset(box), 1.5);
    EXPECT_EQ(RoBoundingBoxMatchMsg_YOffset(box), -2.5);
    EXPECT_EQ(RoBoundingBoxMatchMsg_ZAngle(box), 90.0);
    EXPECT_EQ(RoBoundingBoxMatchMsg_WidthValue(box), 12.0);
    EXPECT_EQ(RoBoundingBoxMatchMsg_WidthDecision(box), 1);
    EXPECT_EQ(RoBoundingBoxMatchMsg_LengthValue(box), 30.5);
    EXPECT_EQ(RoBoundingBoxMatchMsg_LengthDecision(box), 0);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(box, (kFunction)RoBoundingBoxMatchMsg_WriteV17), body);

    RoBoundingBoxMatchMsg clone = kNULL;
    ASSERT_EQ(kObject_Clone(&clone, box, kNULL), kOK);
    // The original goes first, so the write below shows that the clone holds its values without
    // it.
    EXPECT_EQ(kObject_Destroy(box), kOK);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(clone, (kFunction)RoBoundingBoxMatchMsg_WriteV17), body);
    EXPECT_EQ(kObject_Destroy(clone), kOK);

    // The ellipse sends minor before major; the edge match ignores its reserved bytes and writes them 0.
    Bytes ellipseBody = BoundingBoxBody(0x80, 4000, 9000);
    RoEllipseMatchMsg ellipse = ReadAs(ellipseBody, kTypeOf(RoEllipseMatchMsg), RoEllipseMatchMsg_ReadV18);
    ASSERT_NE(ellipse, kNULL);
    EXPECT_EQ(RoEllipseMatchMsg_Decision(ellipse), 0x80);
    EXPECT_EQ(RoEllipseMatchMsg_MinorValue(ellipse), 4.0);
    EXPECT_EQ(RoEllipseMatchMsg_MinorDecision(ellipse), 1);
    EXPECT_EQ(RoEllipseMatchMsg_MajorValue(ellipse), 9.0);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(ellipse, (kFunction)RoEllipseMatchMsg_WriteV18), ellipseBody);
    EXPECT_EQ(kObject_Destroy(ellipse), kOK);

    // Layout of the 20 bytes: decision at 0, x at 1, y at 5, angle at 9, quality at 13, its
    // decision at 17, and two reserved bytes at 18 and 19.
    Bytes edgeBody = Concat({{3}, Le<k32s>(-1), Le<k32s>(2), Le<k32s>(-3), Le<k32s>(987654), {1}, {0xAB, 0xCD}});
    RoEdgeMatchMsg edge = ReadAs(edgeBody, kTypeOf(RoEdgeMatchMsg), RoEdgeMatchMsg_ReadV16);
    ASSERT_NE(edge, kNULL);
    EXPECT_EQ(RoEdgeMatchMsg_Decision(edge), 3);
    EXPECT_EQ(RoEdgeMatchMsg_XOffset(edge), -0.001);
    EXPECT_EQ(RoEdgeMatchMsg_QualityValue(edge), 987.654);
    EXPECT_EQ(RoEdgeMatchMsg_QualityDecision(edge), 1);
    // Only the reserved bytes may differ from what was read, so they are cleared in the expected
    // body before the comparison.
    edgeBody[18] = edgeBody[19] = 0;
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(edge, (kFunction)RoEdgeMatchMsg_WriteV16), edgeBody);
    EXPECT_EQ(kObject_Destroy(edge), kOK);
}

TEST_F(RoFieldMsgTest, MatchValuesAreTruncatedAndSaturated)
{
    struct Case
    {
        k64f value;
        k32s wire;
    };
    const k64f nan = std::numeric_limits<k64f>::quiet_NaN();
    // 2147483.647 is the largest value that fits, exactly INT32_MAX thousandths. Beyond the range
    // the nearer limit is written, infinity included, and NaN gives INT32_MIN, so a reader cannot
    // tell it from a very low value.
    const Case cases[] = {
        {1.2345, 1234},        {-1.2345, -1234},      {0.0009, 0},       {-0.0005, 0},
        {2147483.647, INT32_MAX}, {3e9, INT32_MAX},   {INFINITY, INT32_MAX}, {-3e9, INT32_MIN},
        {-DBL_MAX, INT32_MIN}, {nan, INT32_MIN},
    };
    for (const Case& c : cases)
    {
        RoEdgeMatchMsg msg = kNULL;
        ASSERT_EQ(RoEdgeMatchMsg_Construct(&msg, kNULL), kOK);
        // The value is set in the raw structure, since the message is built here and not read from
        // bytes.
        xRoEdgeMatchMsg_CastRaw(msg)->zAngle = c.value;

        Bytes body = RoMsgTestAssembly::WriteBody(msg, (kFunction)RoEdgeMatchMsg_WriteV16);
        ASSERT_EQ(body.size(), 20u);
        // The angle is at bytes 9 to 12, after the decision byte and the two offsets.
        EXPECT_EQ(Bytes(body.begin() + 9, body.begin() + 13), Le<k32s>(c.wire)) << c.value;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoFieldMsgTest, EventAndNullBlocksReadBackAndWriteCanonically)
{
    struct Case
    {
        std::string label;
        kType type;
        kFunction read;
        kFunction write;
        Bytes block;
        Bytes written;
    };
    const Bytes nullBlock = Concat({Le<k32s>(-992), Le<k32s>(3), Le<k32s>(1)});
    // An event's reserved word is written as 0 whatever was read, while its type is kept even
    // without an enumerator. A null block longer than its three fields (status, arrayed count,
    // arrayed index) is cut back to 12 bytes.
    const Case cases[] = {
        {"exposure end, reserved bytes set", kTypeOf(RoEventMsg), (kFunction)RoEventMsg_ReadV22,
         (kFunction)RoEventMsg_WriteV22, Concat({Le<k32s>(1), Le<k32u>(0xDEADBEEF)}), Concat({Le<k32s>(1), Le<k32u>(0)})},
        {"an event type outside the enumeration", kTypeOf(RoEventMsg), (kFunction)RoEventMsg_ReadV22,
         (kFunction)RoEventMsg_WriteV22, Concat({Le<k32s>(9), Le<k32u>(0)}), Concat({Le<k32s>(9), Le<k32u>(0)})},
        {"null", kTypeOf(RoNullMsg), (kFunction)RoNullMsg_Read, (kFunction)RoNullMsg_Write, nullBlock, nullBlock},
        {"null, a block of 16 bytes", kTypeOf(RoNullMsg), (kFunction)RoNullMsg_Read, (kFunction)RoNullMsg_Write,
         Concat({nullBlock, Le<k32u>(5)}), nullBlock},
    };
    for (const Case& c : cases)
    {
        kObject msg = ReadAs(Block(c.block), c.type, c.read);
        ASSERT_NE(msg, kNULL) << c.label;
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, c.write), Block(c.written)) << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }

    RoEventMsg event = ReadAs(Block(cases[0].block), kTypeOf(RoEventMsg), RoEventMsg_ReadV22);
    EXPECT_EQ(RoDataMsg_Type(event), RO_DATA_MESSAGE_TYPE_EVENT);
    EXPECT_EQ(RoEventMsg_Type(event), RO_EVENT_TYPE_EXPOSURE_END);
    EXPECT_EQ(kObject_Destroy(event), kOK);

    RoNullMsg null = ReadAs(Block(nullBlock), kTypeOf(RoNullMsg), RoNullMsg_Read);
    EXPECT_EQ(RoDataMsg_Type(null), (RoDataMessageType)30);
    // The status travels as the error code itself: -992 in the block is kERROR_INCOMPLETE.
    EXPECT_EQ(RoNullMsg_Status(null), kERROR_INCOMPLETE);
    EXPECT_EQ(RoDataMsg_ArrayedCount(null), 3);
    EXPECT_EQ(RoDataMsg_ArrayedIndex(null), 1);
    EXPECT_EQ(kObject_Destroy(null), kOK);
}
