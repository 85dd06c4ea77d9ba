// Measurement and generic data messages: defaults, values, clones and failure paths.
#include <ZuZazevo/RvGenericMsg.h>
#include <ZuZazevo/RvMeasureMsg.h>

#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

// Checks the defaults first, then sets fields and reads them back from a clone. -DBL_MAX is the
// value that stands for an absent result.
TEST(RvMeasureMsg, NewMessageHoldsNoResultUntilSet)
{
    RvMeasureMsg msg = kNULL;
    ASSERT_EQ(RvMeasureMsg_Construct(&msg, kNULL), kOK);
    EXPECT_TRUE(kObject_Is(msg, kTypeOf(RvDataMsg)));
    EXPECT_EQ(RvMeasureMsg_Value(msg), -DBL_MAX);
    EXPECT_EQ(RvMeasureMsg_Status(msg), 2);
    EXPECT_EQ(RvMeasureMsg_ResultPosition(msg).z, -DBL_MAX);
    EXPECT_EQ(RvDataMsg_Stamp(msg)->time, 0u);

    const kPoint3d64f at = {1, 2, 3};
    const kStamp stamp = {7, 0x1122334455667788ull, -5, 6, 0, 9, {0, 0, 0}};
    ASSERT_EQ(RvMeasureMsg_SetValue(msg, 12.5), kOK);
    ASSERT_EQ(RvMeasureMsg_SetStatus(msg, 0), kOK);
    ASSERT_EQ(RvMeasureMsg_SetResultPosition(msg, &at), kOK);
    ASSERT_EQ(RvMeasureMsg_SetLabelPosition(msg, 4, 5, 6), kOK);
    ASSERT_EQ(RvDataMsg_SetStamp(msg, &stamp), kOK);

    RvMeasureMsg copy = kNULL;
    ASSERT_EQ(kObject_Clone(&copy, msg, kNULL), kOK);
    // The original goes first, so the values read below can only come from the clone's own
    // storage.
    ASSERT_EQ(kObject_Destroy(msg), kOK);
    EXPECT_EQ(RvMeasureMsg_Value(copy), 12.5);
    EXPECT_EQ(RvMeasureMsg_Status(copy), 0);
    EXPECT_EQ(RvMeasureMsg_ResultPosition(copy).y, 2);
    EXPECT_EQ(RvMeasureMsg_LabelPosition(copy).z, 6);
    EXPECT_EQ(RvDataMsg_Stamp(copy)->time, 0x1122334455667788ull);
    EXPECT_EQ(RvDataMsg_Stamp(copy)->encoder, -5);
    EXPECT_EQ(kObject_Destroy(copy), kOK);
}

TEST(RvGenericMsg, PayloadIsACopyThatCanBeReplacedAndCloned)
{
    RvGenericMsg msg = kNULL;
    ASSERT_EQ(RvGenericMsg_Construct(&msg, 4, kNULL), kOK);
    ASSERT_EQ(RvGenericMsg_BufferSize(msg), 4u);
    EXPECT_EQ(memcmp(RvGenericMsg_Buffer(msg), "\0\0\0\0", 4), 0);

    char bytes[] = "record";
    ASSERT_EQ(RvGenericMsg_SetBuffer(msg, bytes, 6), kOK);
    // Changing the caller's bytes afterwards shows that the message took a copy.
    bytes[0] = 'X';
    EXPECT_EQ(memcmp(RvGenericMsg_Buffer(msg), "record", 6), 0);

    RvGenericMsg copy = kNULL;
    ASSERT_EQ(kObject_Clone(&copy, msg, kNULL), kOK);
    // The clone was made before the payload is cleared, and must still hold the old bytes
    // afterwards.
    ASSERT_EQ(RvGenericMsg_SetBuffer(msg, kNULL, 0), kOK);
    EXPECT_EQ(RvGenericMsg_BufferSize(msg), 0u);
    EXPECT_EQ(RvGenericMsg_Buffer(msg), nullptr);
    EXPECT_EQ(memcmp(RvGenericMsg_Buffer(copy), "record", 6), 0);

    // Null data is accepted with size 0 only.
    EXPECT_EQ(RvGenericMsg_SetBuffer(msg, kNULL, 3), kERROR_PARAMETER);
    kObject_Destroy(copy);
    kObject_Destroy(msg);
}

// Uses an allocator that fails on demand and counts live allocations, so a block left behind on a
// failure path shows up as a count above 0.
TEST(RvGenericMsg, FailedAllocationReturnsItsStatusAndLeavesNothing)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    // The message itself is got, its payload is not.
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, 1, kERROR_MEMORY), kOK);
    RvGenericMsg msg = kNULL;
    EXPECT_EQ(RvGenericMsg_Construct(&msg, 100, alloc), kERROR_MEMORY);
    // A failed construction hands out nothing, so msg must still be null.
    EXPECT_EQ(msg, nullptr);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);

    // A failing replacement keeps the old payload.
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, 2, kERROR_MEMORY), kOK);
    // Construction uses up the two allowed gets, one for the message and one for its payload, so
    // the third, made by RvGenericMsg_SetBuffer, fails.
    ASSERT_EQ(RvGenericMsg_Construct(&msg, 3, alloc), kOK);
    EXPECT_EQ(RvGenericMsg_SetBuffer(msg, "abcdef", 6), kERROR_MEMORY);
    EXPECT_EQ(RvGenericMsg_BufferSize(msg), 3u);
    kObject_Destroy(msg);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    kObject_Destroy(alloc);
}

// A generic message fits the calls of RvDataMsg, its base, but not those of RvMeasureMsg, which
// must refuse it by status instead of writing into it.
TEST(RvMeasureMsg, AnotherMessageIsNotAMeasurement)
{
    RvGenericMsg generic = kNULL;
    ASSERT_EQ(RvGenericMsg_Construct(&generic, 0, kNULL), kOK);
    EXPECT_EQ(RvMeasureMsg_SetValue(generic, 1.0), kERROR_PARAMETER);
    // The refused call also records a check failure, and exactly one is expected.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_NE(RvDataMsg_Stamp(generic), nullptr) << "but it is a data message";
    kObject_Destroy(generic);
}
