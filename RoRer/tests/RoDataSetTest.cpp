// The data set: the order and ownership of its messages, its clone and size, and its object format.
#include "RoMsgTestSupport.h"

#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>

using RoMsgTestAssembly::Bytes;

namespace
{
// Every test builds its objects from a counting allocator of its own, and TearDown compares the
// live count with zero. A test therefore has to destroy each set and message it still owns before
// it ends, or it fails there even when its own checks passed.
class RoDataSetTest : public RoMsgTestAssembly::Fixture
{
protected:
    void SetUp() override
    {
        RoMsgTestAssembly::Fixture::SetUp();
        ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    }

    void TearDown() override
    {
        // The count has to be read before the allocator is destroyed on the next line. The base
        // fixture goes last, in the reverse of SetUp's order.
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
        EXPECT_EQ(kObject_Destroy(alloc), kOK);
        RoMsgTestAssembly::Fixture::TearDown();
    }

    // A set of count stamp messages whose single stamps have frame indexes 0, 1, ...
    RoDataSet SetOfStamps(kSize count)
    {
        RoDataSet set = kNULL;
        EXPECT_EQ(RoDataSet_Construct(&set, alloc), kOK);

        for (kSize i = 0; i < count; ++i)
        {
            RoStampMsg msg = kNULL;
            EXPECT_EQ(RoStampMsg_Construct(&msg, alloc), kOK);
            EXPECT_EQ(RoStampMsg_Allocate(msg, 1), kOK);
            // The frame index equals the position in the set, so FrameOf(set, i) == i proves order
            // and content at once.
            RoStampMsg_At(msg, 0)->frameIndex = i;
            // From a successful Add on, the set owns the message, which is why msg is not
            // destroyed here.
            EXPECT_EQ(RoDataSet_Add(set, msg), kOK);
        }
        return set;
    }

    kAlloc alloc = kNULL; // every object of a test comes from it: none may be left at the end
};

// The message is used without a check for kNULL, so index has to be below the set's count.
k64u FrameOf(RoDataSet set, kSize index)
{
    return RoStampMsg_At(RoDataSet_At(set, index), 0)->frameIndex;
}
} // namespace

TEST_F(RoDataSetTest, NewSetIsEmptyAndFromNoSender)
{
    RoDataSet set = kNULL;

    ASSERT_EQ(RoDataSet_Construct(&set, alloc), kOK);
    EXPECT_EQ(RoDataSet_SenderId(set), 0u);
    EXPECT_EQ(RoDataSet_Count(set), 0u);
    EXPECT_EQ(RoDataSet_At(set, 0), kNULL);
    // Reading index 0 of an empty set is out of range: it gives kNULL and records one check
    // failure, which is collected here.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoDataSetTest, KeepsMessagesInTheOrderAdded)
{
    RoDataSet set = SetOfStamps(3);

    ASSERT_EQ(RoDataSet_Count(set), 3u);
    for (kSize i = 0; i < 3; ++i)
        EXPECT_EQ(FrameOf(set, i), i);

    // Index 3 is one past the last of three messages.
    EXPECT_EQ(RoDataSet_At(set, 3), kNULL);
    ASSERT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoDataSetTest, DestroyingTheSetDestroysItsMessages)
{
    RoDataSet set = SetOfStamps(3);

    // The set and its three messages make at least four allocations, hence strictly more than 3.
    EXPECT_GT(BasisTest_LiveAllocations(alloc), 3);
    EXPECT_EQ(kObject_Destroy(set), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
}

TEST_F(RoDataSetTest, AllocateDisposesTheMessagesHeld)
{
    RoDataSet empty = SetOfStamps(0);
    ASSERT_EQ(RoDataSet_Allocate(empty, 4), kOK);
    // The yardstick: what an empty set with room for four messages keeps allocated.
    k64s emptySet = BasisTest_LiveAllocations(alloc);

    RoDataSet set = SetOfStamps(3);
    ASSERT_EQ(RoDataSet_Allocate(set, 4), kOK);
    EXPECT_EQ(RoDataSet_Count(set), 0u);
    // Both sets are now empty with room for four, so together they may hold twice the yardstick. A
    // message left over from the three would push the count above it.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 2 * emptySet);

    EXPECT_EQ(kObject_Destroy(set), kOK);
    EXPECT_EQ(kObject_Destroy(empty), kOK);
}

TEST_F(RoDataSetTest, CloneHasTheSenderAndCopiesOfTheMessages)
{
    RoDataSet set = SetOfStamps(2);
    RoDataSet clone = kNULL;
    // The sender is written straight into the structure; 42 differs from the 0 of a new set, so a
    // clone that missed it would show.
    xRoDataSet_CastRaw(set)->senderId = 42;

    ASSERT_EQ(kObject_Clone(&clone, set, alloc), kOK);
    EXPECT_EQ(kObject_Type(clone), kTypeOf(RoDataSet));
    EXPECT_EQ(RoDataSet_SenderId(clone), 42u);
    ASSERT_EQ(RoDataSet_Count(clone), 2u);
    EXPECT_NE(RoDataSet_At(clone, 1), RoDataSet_At(set, 1));

    // The source goes first, so the read that follows works only if the clone has messages of its
    // own.
    EXPECT_EQ(kObject_Destroy(set), kOK);
    EXPECT_EQ(FrameOf(clone, 1), 1u);
    EXPECT_EQ(kObject_Destroy(clone), kOK);
}

TEST_F(RoDataSetTest, FailedCloneLeavesNothingBehind)
{
    RoDataSet set = SetOfStamps(3);
    k64s live = BasisTest_LiveAllocations(alloc);

    // Starting from an error makes the loop run at least once.
    kStatus status = kERROR;
    // Each round lets one more allocation succeed than the round before: none, then one, then two.
    // The failure thus moves through the allocations of the clone one by one, until a round has
    // enough of them and the clone succeeds.
    for (k64s successes = 0; !kSuccess(status); ++successes)
    {
        RoDataSet clone = kNULL;
        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);

        status = kObject_Clone(&clone, set, alloc);
        // A count of -1 turns the failure off again before anything else uses the allocator.
        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, -1, kOK), kOK);
        if (kSuccess(status))
        {
            EXPECT_EQ(FrameOf(clone, 2), 2u);
            EXPECT_EQ(kObject_Destroy(clone), kOK);
        }
        // The source set alone accounts for live, both after a failed clone and after a successful
        // one whose copy was just destroyed.
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), live) << successes;
    }
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoDataSetTest, SizeCountsTheListAndEveryMessage)
{
    RoDataSet set = SetOfStamps(0);
    EXPECT_EQ(kObject_Size(set), sizeof(RoDataSetClass));

    RoStampMsg msg = kNULL;
    ASSERT_EQ(RoStampMsg_Construct(&msg, alloc), kOK);
    ASSERT_EQ(RoStampMsg_Allocate(msg, 100), kOK);
    ASSERT_EQ(RoDataSet_Add(set, msg), kOK);

    // The list's size takes in the message, with its 100 stamps, and at least one object handle
    // for the slot it sits in.
    kSize list = kObject_Size(xRoDataSet_CastRaw(set)->content);
    EXPECT_GE(list, kObject_Size(msg) + sizeof(kObject));
    EXPECT_GE(kObject_Size(msg), sizeof(RoStampMsgClass) + 100 * sizeof(RoStamp));
    EXPECT_EQ(kObject_Size(set), sizeof(RoDataSetClass) + list);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoDataSetTest, FailedAddLeavesTheMessageWithTheCaller)
{
    RoDataSet set = SetOfStamps(0);
    RoStampMsg msg = kNULL;
    ASSERT_EQ(RoStampMsg_Construct(&msg, alloc), kOK);

    // With 0 successes allowed, the first allocation Add makes fails.
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, 0, kERROR_MEMORY), kOK);
    EXPECT_EQ(RoDataSet_Add(set, msg), kERROR_MEMORY);
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, -1, kOK), kOK);
    EXPECT_EQ(RoDataSet_Count(set), 0u);

    // The set is destroyed before the message is used, so a set that had kept the message would
    // have taken it along. After a failed Add the caller still has to destroy it.
    EXPECT_EQ(kObject_Destroy(set), kOK);
    EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_STAMP);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoDataSetTest, ObjectFormatKeepsSenderAndMessages)
{
    RoDataSet set = SetOfStamps(2);
    RoDataSet back = kNULL;
    xRoDataSet_CastRaw(set)->senderId = 0xDEADBEEF;

    ASSERT_EQ(RoMsgTestAssembly::ReadDat6(RoMsgTestAssembly::WriteDat6(set), &back), kOK);
    EXPECT_EQ(RoDataSet_SenderId(back), 0xDEADBEEFu);
    ASSERT_EQ(RoDataSet_Count(back), 2u);
    EXPECT_EQ(FrameOf(back, 1), 1u);

    EXPECT_EQ(kObject_Destroy(back), kOK);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoDataSetTest, ObjectFormatHeaderBytesAfterTheSenderAreSkipped)
{
    RoDataSet set = SetOfStamps(1);
    RoDataSet back = kNULL;
    xRoDataSet_CastRaw(set)->senderId = 0xDEADBEEF;
    Bytes bytes = RoMsgTestAssembly::WriteDat6(set);

    // The header "04 00 EF BE AD DE" becomes a six-byte header with two bytes of a later version.
    const Bytes header = {0x04, 0x00, 0xEF, 0xBE, 0xAD, 0xDE};
    // The search depends on the sender 0xDEADBEEF, whose bytes, low byte first, are unlikely to
    // turn up elsewhere in the output.
    auto found = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
    ASSERT_NE(found, bytes.end());
    // An index is kept because the insert below may move the buffer and make the iterator invalid.
    kSize at = (kSize)(found - bytes.begin());
    bytes[at] = 0x06;
    // The two bytes go in at offset at + 6, right behind the sender: two bytes of header size plus
    // the four it counted.
    bytes.insert(bytes.begin() + (kSSize)(at + header.size()), {0x77, 0x77});
    // The size of the set's body, just before the header, counts the two bytes added.
    ASSERT_GE(at, 4u);
    bytes[at - 4] += 2;

    // The reader has to trust the header's size of 6 and step over both 0x77 bytes. Stopping after
    // the four it knows would shift what follows, and the count and stamp below would not match.
    ASSERT_EQ(RoMsgTestAssembly::ReadDat6(bytes, &back), kOK);
    EXPECT_EQ(RoDataSet_SenderId(back), 0xDEADBEEFu);
    ASSERT_EQ(RoDataSet_Count(back), 1u);
    EXPECT_EQ(FrameOf(back, 0), 0u);

    EXPECT_EQ(kObject_Destroy(back), kOK);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}
