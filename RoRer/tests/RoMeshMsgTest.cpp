// The mesh message: its channels and their answers, the allocation checks in their order, user
// channels, the body written and read back, clones, and forged counts.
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
class RoMeshMsgTest : public RoMsgTestAssembly::Fixture
{
protected:
    // The base fixture is set up first and torn down last, so the message lives entirely within
    // it.
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_EQ(RoMeshMsg_Construct(&msg, kNULL), kOK);
    }
    void TearDown() override
    {
        // Releases the message each test works on; tests destroy only the further messages they
        // make themselves.
        EXPECT_EQ(kDestroyRef(&msg), kOK);
        Fixture::TearDown();
    }

    RoMeshMsg msg = kNULL;
};

// The message block of a message with the given source byte, has-data byte and counts; offset, range
// and transform 0.
Bytes MessageBlock(k8u source, k8u hasData, k32s maxUser, k32s user, k32s channels)
{
    // The fixed 6 is the count of built-in channels, so a consistent message has channels = 6 +
    // user. The zeros at the end are 18 values of eight bytes: three of offset, three of range and
    // twelve of transform, 144 bytes.
    return Block(Concat({{source}, Le<k32s>(-1), Le<k32s>(-1), {hasData}, Le<k32s>(6), Le(maxUser), Le(user),
                         Le(channels), Bytes(8 * (3 + 3 + 12), 0)}));
}

// The flag is the last parameter because it is mostly 0, but it is written fourth, ahead of the
// two counts.
Bytes ChannelBlock(k32s id, k32u type, k32s state, k32s allocated, k32s used, k32u flag = 0)
{
    return Block(Concat({Le(id), Le(type), Le(state), Le(flag), Le(allocated), Le(used)}));
}

// A vertex channel of 4 items (x, y, z = 3i, 3i + 1, 3i + 2) and one user channel of 4 k32f of type 77.
Bytes VertexAndUserBody()
{
    Bytes vertices, user;
    // Twelve floats make the four vertices; the user data below is 0, 0.5, 1 and 1.5.
    for (int i = 0; i < 12; ++i)
    {
        Bytes le = Le((k32f)i);
        vertices.insert(vertices.end(), le.begin(), le.end());
    }
    for (int i = 0; i < 4; ++i)
    {
        Bytes le = Le((k32f)(0.5 * i));
        user.insert(user.end(), le.begin(), le.end());
    }
    // Seven channels are six built-in ones and one user channel. All four allocated vertices are
    // in the body although only three are marked as used.
    Bytes body = Concat({MessageBlock(255, 1, 5, 1, 7), ChannelBlock(0, 1, 1, 4, 3), vertices});
    // Channels 1 to 5 are unallocated, so their blocks stand alone with no data behind them; each
    // type is the id plus one.
    for (k32s id = 1; id < 6; ++id)
        body = Concat({body, ChannelBlock(id, (k32u)(id + 1), 0, 0, 0)});
    // User data is counted in bytes: four floats of four bytes give 16 for both counts.
    return Concat({body, ChannelBlock(6, 77, 1, 16, 16, 0xF0), user});
}
} // namespace

TEST_F(RoMeshMsgTest, ChannelsAnswerForTheirIdsAndOthersAnswerTheirDefaults)
{
    EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_MESH);
    EXPECT_EQ(RoMeshMsg_Source(msg), -1);
    EXPECT_EQ(RoMeshMsg_ChannelCount(msg), 6u);
    for (k32s id = 0; id < 6; ++id)
    {
        EXPECT_EQ(RoMeshMsg_GetChannel(msg, id)->id, id);
        EXPECT_EQ(RoMeshMsg_ChannelType(msg, id), (RoMeshMsgChannelType)(id + 1));
        EXPECT_EQ(RoMeshMsg_ChannelState(msg, id), RO_MESH_MSG_CHANNEL_STATE_UNALLOCATED);
        EXPECT_EQ(RoMeshMsg_ChannelData(msg, id), kNULL);
    }
    // Ids just outside each end: -1, the first user id while no user channel exists, one past the
    // highest id five user channels could reach (6 + 5 = 11), and one large enough to upset index
    // arithmetic.
    for (RoMeshMsgChannelId id : {-1, 6, 7, 11, 1 << 30})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(RoMeshMsg_GetChannel(msg, id), nullptr);
        EXPECT_EQ(RoMeshMsg_ChannelType(msg, id), RO_MESH_MSG_CHANNEL_TYPE_INVALID);
        EXPECT_EQ(RoMeshMsg_ChannelState(msg, id), RO_MESH_MSG_CHANNEL_STATE_ERROR);
        EXPECT_EQ(RoMeshMsg_ChannelFlag(msg, id), 0xFFFFFFFFu);
        EXPECT_EQ(RoMeshMsg_AllocatedChannelDataCount(msg, id), 0u);
        EXPECT_EQ(RoMeshMsg_UsedChannelDataCount(msg, id), 0u);
        EXPECT_EQ(RoMeshMsg_ChannelDataType(msg, id), kNULL);
        // A refused id changes nothing and returns an error; the used count answers with kERROR
        // where the other two setters give kERROR_PARAMETER.
        EXPECT_EQ(RoMeshMsg_SetChannelState(msg, id, 2), kERROR_PARAMETER);
        EXPECT_EQ(RoMeshMsg_SetChannelFlag(msg, id, 1), kERROR_PARAMETER);
        EXPECT_EQ(RoMeshMsg_SetUsedChannelDataCount(msg, id, 1), kERROR);
    }
}

TEST_F(RoMeshMsgTest, AllocationsAreCheckedInOrder)
{
    struct Case
    {
        std::string label;
        RoMeshMsgChannelId id;
        kType type;
        kSize size;
        kStatus status;
    };
    // The rows run in order on one message and depend on each other. Vertex normals must match the
    // 12 vertices, so 10 is refused and 12 accepted; facet normals are refused until the five
    // facets exist. The refused attempts must leave their channel free, or the later good row for
    // the same id would fail.
    const Case cases[] = {
        {"vertices", 0, kTypeOf(kPoint3d32f), 12, kOK},
        {"vertices again", 0, kTypeOf(kPoint3d32f), 12, kERROR_ALREADY_EXISTS},
        {"no user channel yet", 6, kTypeOf(k8u), 4, kERROR_PARAMETER},
        {"a negative id", -1, kTypeOf(k8u), 4, kERROR},
        {"vertex normals of another count", 3, kTypeOf(kPoint3d32f), 10, kERROR_PARAMETER},
        {"vertex normals of another item type", 3, kTypeOf(k32f), 12, kERROR_PARAMETER},
        {"vertex normals", 3, kTypeOf(kPoint3d32f), 12, kOK},
        {"facet normals before facets", 2, kTypeOf(kPoint3d32f), 5, kERROR_PARAMETER},
        {"facets of no items", 1, kTypeOf(RoFacet32u), 0, kERROR_PARAMETER},
        {"facets of points", 1, kTypeOf(kPoint3d32f), 5, kERROR_PARAMETER},
        {"facets", 1, kTypeOf(RoFacet32u), 5, kOK},
        {"facet normals", 2, kTypeOf(kPoint3d32f), 5, kOK},
        {"texture", 4, kTypeOf(k8u), 12, kOK},
        {"curvature", 5, kTypeOf(k32f), 12, kOK},
    };
    EXPECT_FALSE(RoMeshMsg_HasData(msg));
    for (const Case& c : cases)
        EXPECT_EQ(RoMeshMsg_AllocateChannelData(msg, c.id, c.type, c.size, kNULL), c.status) << c.label;

    // False before the table ran, true once channels have been allocated.
    EXPECT_TRUE(RoMeshMsg_HasData(msg));
    EXPECT_EQ(RoMeshMsg_ChannelState(msg, 3), RO_MESH_MSG_CHANNEL_STATE_ALLOCATED);
    EXPECT_EQ(RoMeshMsg_AllocatedChannelDataCount(msg, 3), 12u);
    EXPECT_EQ(RoMeshMsg_ChannelDataType(msg, 1), kTypeOf(RoFacet32u));
    EXPECT_EQ(kArray1_Count(RoMeshMsg_ChannelData(msg, 2)), 5u);

    // A state the caller set counts as taken; a channel set back to 0 gets a new buffer.
    RoMeshMsgChannelId user = 0;
    ASSERT_EQ(RoMeshMsg_AddUserChannel(msg, &user, 9), kOK);
    // The channel has no buffer at this point; the state alone is enough for the allocation to be
    // refused.
    ASSERT_EQ(RoMeshMsg_SetChannelState(msg, user, RO_MESH_MSG_CHANNEL_STATE_PARTIAL), kOK);
    EXPECT_EQ(RoMeshMsg_AllocateChannelData(msg, user, kTypeOf(k64f), 3, kNULL), kERROR_ALREADY_EXISTS);
    ASSERT_EQ(RoMeshMsg_SetChannelState(msg, 4, RO_MESH_MSG_CHANNEL_STATE_UNALLOCATED), kOK);
    EXPECT_EQ(RoMeshMsg_AllocateChannelData(msg, 4, kTypeOf(k8u), 12, kNULL), kOK);
}

TEST_F(RoMeshMsgTest, AtMostFiveUserChannels)
{
    for (k32s i = 0; i < 5; ++i)
    {
        RoMeshMsgChannelId id = 0;
        ASSERT_EQ(RoMeshMsg_AddUserChannel(msg, &id, (RoMeshMsgChannelType)(20 + i)), kOK);
        // User ids carry on after the six built-in ones, so the five are 6 to 10.
        EXPECT_EQ(id, 6 + i);
        EXPECT_EQ(RoMeshMsg_MaxUserChannelCount(msg), 5u);
        EXPECT_EQ(RoMeshMsg_ChannelType(msg, id), (RoMeshMsgChannelType)(20 + i));
    }
    // A value no id can have, so that a write to it by the refused call would be noticed.
    RoMeshMsgChannelId sixth = -5;
    EXPECT_EQ(RoMeshMsg_AddUserChannel(msg, &sixth, 1), kERROR_FULL);
    EXPECT_EQ(sixth, -5);
    EXPECT_EQ(RoMeshMsg_ChannelCount(msg), 11u);
    // Id 10 is the last of the 6 + 5 = 11 channels, and 11 is one past the end.
    EXPECT_EQ(RoMeshMsg_AllocateChannelData(msg, 10, kTypeOf(k16s), 7, kNULL), kOK);
    EXPECT_EQ(RoMeshMsg_AllocateChannelData(msg, 11, kTypeOf(k16s), 7, kNULL), kERROR_PARAMETER);
}

TEST_F(RoMeshMsgTest, BodyIsWrittenAndReadBackWithUserChannelsAsBytes)
{
    RoMeshMsgChannelId user = 0;
    ASSERT_EQ(RoMeshMsg_AllocateChannelData(msg, 0, kTypeOf(kPoint3d32f), 4, kNULL), kOK);
    for (kSize i = 0; i < 4; ++i)
        *kArray1_AtT(RoMeshMsg_ChannelData(msg, 0), i, kPoint3d32f) = {(k32f)(3 * i), (k32f)(3 * i + 1), (k32f)(3 * i + 2)};
    ASSERT_EQ(RoMeshMsg_SetUsedChannelDataCount(msg, 0, 3), kOK);
    ASSERT_EQ(RoMeshMsg_AddUserChannel(msg, &user, 77), kOK);
    ASSERT_EQ(RoMeshMsg_AllocateChannelData(msg, user, kTypeOf(k32f), 4, kNULL), kOK);
    for (kSize i = 0; i < 4; ++i)
        *kArray1_AtT(RoMeshMsg_ChannelData(msg, user), i, k32f) = (k32f)(0.5 * i);
    // Set in items, yet the body expected below has 16: the writer turns a user channel's counts
    // into bytes.
    ASSERT_EQ(RoMeshMsg_SetUsedChannelDataCount(msg, user, 4), kOK);
    ASSERT_EQ(RoMeshMsg_SetChannelFlag(msg, user, 0xF0), kOK);

    const Bytes body = VertexAndUserBody();
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, (kFunction)RoMeshMsg_Write), body);

    RoMeshMsg read = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::ReadBody(body, kTypeOf(RoMeshMsg), (kFunction)RoMeshMsg_Read, &read), kOK);
    // The message's source was left at -1, which is written as the single byte 255 and is not
    // turned back into -1 when read.
    EXPECT_EQ(RoMeshMsg_Source(read), 255);
    EXPECT_TRUE(RoMeshMsg_HasData(read));
    EXPECT_EQ(RoMeshMsg_ChannelCount(read), 7u);
    EXPECT_EQ(RoMeshMsg_UsedChannelDataCount(read, 0), 3u);
    // Vertex 3 lies beyond the used count of 3 but is still carried; its z is 3 * 3 + 2 = 11.
    EXPECT_EQ(kArray1_AtT(RoMeshMsg_ChannelData(read, 0), 3, kPoint3d32f)->z, 11.0f);
    EXPECT_EQ(RoMeshMsg_ChannelData(read, 1), kNULL);
    EXPECT_EQ(RoMeshMsg_ChannelType(read, 6), (RoMeshMsgChannelType)77);
    // The body does not name a user channel's item type, so four floats come back as 16 bytes. The
    // content is the same, which is why writing the message again gives the same body.
    EXPECT_EQ(RoMeshMsg_ChannelDataType(read, 6), kTypeOf(k8u));
    EXPECT_EQ(RoMeshMsg_AllocatedChannelDataCount(read, 6), 16u);
    EXPECT_EQ(RoMeshMsg_ChannelFlag(read, 6), 0xF0u);
    EXPECT_EQ(kArray1_Count(RoMeshMsg_ChannelData(read, 6)), 16u);
    EXPECT_EQ(RoMsgTestAssembly::WriteBody(read, (kFunction)RoMeshMsg_Write), body);
    EXPECT_EQ(kObject_Destroy(read), kOK);
}

TEST_F(RoMeshMsgTest, ClonesOwnTheirBuffersWhicheverIsDestroyedFirst)
{
    RoMeshMsgChannelId user = 0;
    ASSERT_EQ(RoMeshMsg_AllocateChannelData(msg, 0, kTypeOf(kPoint3d32f), 4, kNULL), kOK);
    ASSERT_EQ(RoMeshMsg_AddUserChannel(msg, &user, 77), kOK);
    ASSERT_EQ(RoMeshMsg_AllocateChannelData(msg, user, kTypeOf(k32f), 4, kNULL), kOK);
    *kArray1_AtT(RoMeshMsg_ChannelData(msg, user), 2, k32f) = 2.5f;
    // Taken before any cloning, as the bytes that whichever copy is left must still produce.
    const Bytes written = RoMsgTestAssembly::WriteBody(msg, (kFunction)RoMeshMsg_Write);

    for (bool sourceFirst : {true, false})
    {
        RoMeshMsg source = kNULL, clone = kNULL;
        // The source is itself a clone, so msg stays untouched for the second pass and for the
        // fixture to destroy.
        ASSERT_EQ(kObject_Clone(&source, msg, kNULL), kOK);
        ASSERT_EQ(kObject_Clone(&clone, source, kNULL), kOK);
        EXPECT_NE(RoMeshMsg_ChannelData(clone, 0), RoMeshMsg_ChannelData(source, 0));
        EXPECT_NE(RoMeshMsg_ChannelData(clone, user), RoMeshMsg_ChannelData(source, user));
        EXPECT_NE(xRoMeshMsg_CastRaw(clone)->userChannels, xRoMeshMsg_CastRaw(source)->userChannels);

        EXPECT_EQ(kObject_Destroy(sourceFirst ? source : clone), kOK);
        RoMeshMsg left = sourceFirst ? clone : source;
        // Writing goes through the survivor's channels and buffers, so anything shared with the
        // destroyed copy would be touched here.
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(left, (kFunction)RoMeshMsg_Write), written);
        EXPECT_EQ(kObject_Destroy(left), kOK);
    }
}

TEST_F(RoMeshMsgTest, ForgedCountsFailBeforeAnythingLargeIsAllocated)
{
    // The first item claims 2^31 - 1 vertices of 12 bytes, about 24 GiB, with 120 bytes behind the
    // block; the second claims as many bytes for a user channel with 64 behind it.
    const Bytes items[] = {
        Item(0x8024, Concat({MessageBlock(1, 1, 0, 0, 6), ChannelBlock(0, 1, 1, 0x7FFFFFFF, 0), Bytes(120, 0)})),
        Item(0x8024, Concat({MessageBlock(1, 1, 5, 1, 7), ChannelBlock(0, 1, 0, 0, 0), ChannelBlock(1, 2, 0, 0, 0),
                             ChannelBlock(2, 3, 0, 0, 0), ChannelBlock(3, 4, 0, 0, 0), ChannelBlock(4, 5, 0, 0, 0),
                             ChannelBlock(5, 6, 0, 0, 0), ChannelBlock(6, 9, 0, 0x7FFFFFFF, 0), Bytes(64, 0)})),
        // Vertex normals of another count than the vertices: a format the allocation refuses.
        Item(0x8024, Concat({MessageBlock(1, 1, 0, 0, 6), ChannelBlock(0, 1, 1, 1, 1), Bytes(12, 0),
                             ChannelBlock(1, 2, 0, 0, 0), ChannelBlock(2, 3, 0, 0, 0), ChannelBlock(3, 4, 0, 2, 0),
                             Bytes(24, 0)})),
    };
    // Matched to the items by index. The first two do not have the bytes they claim; the third has
    // them, 12 and 24, and gets the error of the channel allocation instead, for 2 normals against
    // 1 vertex.
    const kStatus expected[] = {kERROR_FORMAT, kERROR_FORMAT, kERROR_PARAMETER};
    constexpr kSize limit = 64 * 1024;
    for (kSize i = 0; i < kCountOf(items); ++i)
    {
        RoMsgTestAssembly::LimitedRead read = RoMsgTestAssembly::ReadWithLimit(items[i], limit);
        EXPECT_EQ(read.status, expected[i]) << i;
        EXPECT_LE(read.largest, limit);
    }
}

TEST_F(RoMeshMsgTest, InconsistentCountsAreReportedAndReadingGoesOn)
{
    // The message block announces two channels where six built-in ones and no user channels would
    // need six.
    Bytes body = Concat({MessageBlock(3, 0, 0, 0, 2), ChannelBlock(0, 1, 0, 0, 0), ChannelBlock(1, 2, 0, 0, 0)});
    RoMeshMsg read = kNULL;

    ASSERT_EQ(RoMsgTestAssembly::ReadBody(body, kTypeOf(RoMeshMsg), (kFunction)RoMeshMsg_Read, &read), kOK);
    // The mismatch is reported once and the read still returns kOK, with the message keeping its
    // own six channels.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(RoMeshMsg_Source(read), 3);
    EXPECT_EQ(RoMeshMsg_ChannelCount(read), 6u);
    EXPECT_EQ(kObject_Destroy(read), kOK);
}

TEST_F(RoMeshMsgTest, CountsAtTheEndsOfTheirRangeAreComparedWithoutOverflow)
{
    // A user count of 2^31 - 1 with any channel count is inconsistent: 6 + 2^31 - 1 is no 32-bit count,
    // not even the one it wraps to.
    Bytes emptyChannels;
    for (k32s id = 0; id < 6; ++id)
        emptyChannels = Concat({emptyChannels, ChannelBlock(id, (k32u)id + 1, 0, 0, 0)});
    struct Case
    {
        const char* label;
        k32s user;
        k32s channels;
        // The bytes behind the message block.
        Bytes rest;
    };
    // As unsigned 32-bit values, 6 + 0x7FFFFFFF = 0x80000005, which is negative when signed. A sum
    // taken in 32 bits could therefore match the second case's channel count and miss the
    // mismatch.
    const Case cases[] = {
        {"six channels", 0x7FFFFFFF, 6, emptyChannels},
        {"the count 6 + 2^31 - 1 wraps to", 0x7FFFFFFF, (k32s)0x80000005u, {}},
    };
    for (const Case& c : cases)
    {
        RoMeshMsg read = kNULL;
        ASSERT_EQ(RoMsgTestAssembly::ReadBody(Concat({MessageBlock(3, 0, 0, c.user, c.channels), c.rest}),
                                              kTypeOf(RoMeshMsg), (kFunction)RoMeshMsg_Read, &read),
                  kOK)
            << c.label;
        // One report in either case, and no user channel is added.
        EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u) << c.label;
        EXPECT_EQ(RoMeshMsg_ChannelCount(read), 6u) << c.label;
        EXPECT_EQ(kObject_Destroy(read), kOK);
    }
}
