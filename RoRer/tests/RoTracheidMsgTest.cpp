// The tracheid message: the ellipse of every spot from its moments, the block and the moments written
// back, messages without spots, and forged counts.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using RoGolden::Block;
using RoGolden::Bytes;
using RoGolden::Concat;
using RoGolden::Item;
using RoGolden::Le;

namespace
{
// The tests share one path: Body lays out a message by hand, Read runs the reader over it and
// hands back the message, and WriteBody turns that into bytes again for comparison. A test owns
// the message it gets and destroys it itself.
class RoTracheidMsgTest : public RoMsgTestAssembly::Fixture
{
};

using Spot = std::array<k32s, 6>; // S, Sx, Sy, Sxx, Sxy, Syy

// The block is 10 bytes, two counts of 4 and two single bytes; each spot then adds six 4-byte
// moments, 24 bytes, outside the block. The number of spots passed is not compared with rows x
// spots, so a caller who wants a well-formed body must pass exactly that many, row after row.
Bytes Body(k32u rows, k32u spots, const std::vector<Spot>& moments, k8u source = 0, k8u camera = 0)
{
    Bytes body = Block(Concat({Le(rows), Le(spots), {source, camera}}));
    for (const Spot& spot : moments)
        for (k32s moment : spot)
        {
            Bytes le = Le(moment);
            body.insert(body.end(), le.begin(), le.end());
        }
    return body;
}

// A failed read is recorded without ending the test, so callers assert that the message is not
// kNULL before they use it.
RoTracheidMsg Read(const Bytes& body)
{
    RoTracheidMsg msg = kNULL;
    EXPECT_EQ(RoMsgTestAssembly::ReadBody(body, kTypeOf(RoTracheidMsg), (kFunction)RoTracheidMsg_ReadV23, &msg), kOK);
    return msg;
}

// Stands in all five fields of an ellipse that cannot be computed.
constexpr k64f none = -DBL_MAX;
const k64f pi = 3.141592653589793;
} // namespace

TEST_F(RoTracheidMsgTest, EverySpotGetsTheEllipseOfItsMoments)
{
    struct Case
    {
        std::string label;
        Spot spot;
        RoTracheidEllipse expected; // area, angle, scatter, minor, major
    };
    // Sxx / S = 4 and Syy / S = 1 are the variances, and the expected axes are sqrt(12 x
    // variance), so sqrt(48) and sqrt(12). The scatter is minor / major = 0.5 and the area pi / 4
    // x minor x major = pi / 4 x 24 = 6 pi.
    const RoTracheidEllipse wide = {6 * pi, 0, 0.5, std::sqrt(12.0), std::sqrt(48.0)};
    const RoTracheidEllipse invalid = {none, none, none, none, none};
    // The moved spot has its mean at 1000 / 100 = 10, and 10400 / 100 - 10 x 10 = 4 is again the
    // variance of the first case: position must not change the ellipse. The circular spot has
    // equal variances and no covariance, hence no direction for an angle. An S of 0 or below
    // cannot serve as the divisor.
    const Case cases[] = {
        {"along x", {100, 0, 0, 400, 0, 100}, wide},
        {"moved along x", {100, 1000, 0, 10400, 0, 100}, wide},
        {"along y", {100, 0, 0, 100, 0, 400}, {6 * pi, 90, 0.5, std::sqrt(12.0), std::sqrt(48.0)}},
        {"circular", {100, 0, 0, 100, 0, 100}, invalid},
        {"S 0", {0, 0, 0, 400, 0, 100}, invalid},
        {"S negative", {-5, 0, 0, 400, 0, 100}, invalid},
    };
    std::vector<Spot> spots;
    for (const Case& c : cases)
        spots.push_back(c.spot);
    // The six spots form a single row, which also shows that an invalid spot does not disturb its
    // neighbours.
    RoTracheidMsg msg = Read(Body(1, (k32u)spots.size(), spots, 200, 3));
    ASSERT_NE(msg, kNULL);

    EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_TRACHEID);
    EXPECT_EQ(RoTracheidMsg_Source(msg), 200);
    EXPECT_EQ(RoTracheidMsg_CameraIndex(msg), 3);
    ASSERT_EQ(RoTracheidMsg_Count(msg), 1u);
    ASSERT_EQ(RoTracheidMsg_Width(msg), spots.size());
    const RoTracheidEllipse* row = RoTracheidMsg_At(msg, 0);
    for (size_t i = 0; i < spots.size(); ++i)
    {
        const RoTracheidEllipse& e = row[i];
        const RoTracheidEllipse& x = cases[i].expected;
        SCOPED_TRACE(cases[i].label);
        EXPECT_NEAR(e.area, x.area, 1e-9);
        EXPECT_NEAR(e.angle, x.angle, 1e-9);
        EXPECT_NEAR(e.scatter, x.scatter, 1e-9);
        EXPECT_NEAR(e.minor, x.minor, 1e-9);
        EXPECT_NEAR(e.major, x.major, 1e-9);
    }
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoTracheidMsgTest, DiagonalSpotsFoldTheirAngleIntoHalfATurn)
{
    // Two rows of one spot. Variances of 2.5 with a covariance of 1.5 or -1.5 give principal
    // variances of 4 and 1 and a long axis at 45 or -45 degrees; the second is expected as -45 +
    // 180 = 135.
    RoTracheidMsg msg = Read(Body(2, 1, {{100, 0, 0, 250, 150, 250}, {100, 0, 0, 250, -150, 250}}));
    ASSERT_NE(msg, kNULL);

    EXPECT_NEAR(RoTracheidMsg_At(msg, 0)->angle, 45, 1e-9);
    EXPECT_NEAR(RoTracheidMsg_At(msg, 1)->angle, 135, 1e-9);
    EXPECT_GT(RoTracheidMsg_At(msg, 1)->area, 0);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoTracheidMsgTest, BlockAndMomentsAreWrittenBackAndCloned)
{
    // Two of these spots have an S of 0 or below and so no ellipse to derive moments from. Equal
    // bytes therefore require the message to keep the raw moments.
    const Bytes body = Body(2, 2, {{1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5, -6}, {7, 7, 7, 7, 7, 7}, {0, 0, 0, 0, 0, 0}},
                            9, 1);
    RoTracheidMsg msg = Read(body);
    ASSERT_NE(msg, kNULL);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoTracheidMsg_WriteV23), body);

    RoTracheidMsg clone = kNULL;
    ASSERT_EQ(kObject_Clone(&clone, msg, kNULL), kOK);
    // The original is destroyed first, so the clone has to be written from data of its own.
    EXPECT_EQ(kObject_Destroy(msg), kOK);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(clone, (kFunction)RoTracheidMsg_WriteV23), body);
    EXPECT_EQ(RoTracheidMsg_Width(clone), 2u);
    EXPECT_EQ(kObject_Destroy(clone), kOK);

    // A longer block is skipped and written back at its 10 bytes.
    Bytes longer = Concat({Block(Concat({Le<k32u>(1), Le<k32u>(1), {0, 0}, Le<k32u>(77)})), Le<k32s>(100),
                           Le<k32s>(0), Le<k32s>(0), Le<k32s>(400), Le<k32s>(0), Le<k32s>(100)});
    msg = Read(longer);
    ASSERT_NE(msg, kNULL);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoTracheidMsg_WriteV23), Body(1, 1, {{100, 0, 0, 400, 0, 100}}));
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoTracheidMsgTest, MessagesWithoutSpotsAnswerZeroCounts)
{
    // Either count at 0 makes both answers 0, yet the bytes written must still hold the 5 or the 3
    // that was read.
    for (const Bytes& body : {Body(0, 5, {}), Body(3, 0, {})})
    {
        RoTracheidMsg msg = Read(body);
        ASSERT_NE(msg, kNULL);
        EXPECT_EQ(RoTracheidMsg_Count(msg), 0u);
        EXPECT_EQ(RoTracheidMsg_Width(msg), 0u);
        EXPECT_EQ(RoTracheidMsg_At(msg, 0), nullptr);
        // Taking the failures also clears them: the second pass again expects just the one from
        // its own RoTracheidMsg_At.
        EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoTracheidMsg_WriteV23), body);
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }

    RoTracheidMsg fresh = kNULL;
    ASSERT_EQ(RoTracheidMsg_Construct(&fresh, kNULL), kOK);
    EXPECT_EQ(RoTracheidMsg_Count(fresh), 0u);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(fresh, (kFunction)RoTracheidMsg_WriteV23), Body(0, 0, {}));
    EXPECT_EQ(kObject_Destroy(fresh), kOK);
}

TEST_F(RoTracheidMsgTest, ForgedCountsFailBeforeAnythingLargeIsAllocated)
{
    // The first item claims 2^40 spots of 24 bytes and brings 240 bytes, enough for ten. In the
    // second the byte count no longer fits 64 bits, so a plain product would wrap. The third needs
    // 2 x 24 = 48 bytes and has 47, so the comparison must be exact to the byte.
    const Bytes items[] = {
        Item(0x8017, Concat({Block(Concat({Le<k32u>(1u << 20), Le<k32u>(1u << 20), {0, 0}})), Bytes(240, 1)})),
        Item(0x8017, Concat({Block(Concat({Le<k32u>(0xFFFFFFFF), Le<k32u>(0xFFFFFFFF), {0, 0}})), Bytes(24, 1)})),
        Item(0x8017, Concat({Block(Concat({Le<k32u>(2), Le<k32u>(1), {0, 0}})), Bytes(24 + 23, 1)})), // one byte short
    };
    constexpr kSize limit = 64 * 1024;
    for (const Bytes& item : items)
    {
        RoMsgTestAssembly::LimitedRead read = RoMsgTestAssembly::ReadWithLimit(item, limit);
        EXPECT_EQ(read.status, kERROR_FORMAT);
        EXPECT_LE(read.largest, limit);
    }
}
