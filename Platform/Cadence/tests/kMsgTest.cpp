// The Cadence message: its header and data, the verifying cast, and the data freed with it.
#include <Cadence/kMsg.h>

#include <Basis/Data/kArray1.h>
#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

namespace
{
// A kArray1 of two objects (themselves arrays), all from the allocator.
kArray1 ArrayOfObjects(kAlloc alloc)
{
    // The items use the same allocator as the array, so an array freed without them would leave
    // that allocator's live count above 0.
    kArray1 array = kNULL;
    EXPECT_EQ(kArray1_Construct(&array, kTypeOf(kObject), 2, alloc), kOK);
    for (kSize i = 0; i < 2; ++i)
    {
        kArray1 item = kNULL;
        EXPECT_EQ(kArray1_Construct(&item, kTypeOf(k16s), 3, alloc), kOK);
        *(kObject*)kArray1_DataAt(array, i) = item;
    }
    return array;
}
} // namespace

TEST(kMsg, CarriesItsHeaderAndData)
{
    kMsgHeader header = {};
    // A single marked byte, read back through the cast below, shows that the header's contents
    // reached the message.
    header.bytes[63] = 7;
    kArray1 data = ArrayOfObjects(kNULL);
    kMsg msg = kNULL;

    ASSERT_EQ(kMsg_Construct(&msg, &header, data, kNULL), kOK);
    EXPECT_TRUE(kObject_Is(msg, xxkMsg_type));
    EXPECT_FALSE(kObject_Is(data, xxkMsg_type));
    EXPECT_EQ(kMsg_Data(msg), data);
    EXPECT_EQ(xxkMsg_Cast(msg, __FILE__, __LINE__)->header.bytes[63], 7);
    // The data is not released separately here, because it goes with the message.
    EXPECT_EQ(kObject_Dispose(msg), kOK);

    // Null data is allowed, as the next test shows, so these two calls are refused for the null
    // output handle and the null header.
    EXPECT_EQ(kMsg_Construct(kNULL, &header, kNULL, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kMsg_Construct(&msg, kNULL, kNULL, kNULL), kERROR_PARAMETER);
}

TEST(kMsg, TheCastReportsAnotherObject)
{
    kArray1 array = kNULL;
    kMsgHeader header = {};
    kMsg msg = kNULL;

    ASSERT_EQ(kMsg_Construct(&msg, &header, kNULL, kNULL), kOK); // the library's types exist while it lives
    ASSERT_EQ(kArray1_Construct(&array, kTypeOf(k8u), 1, kNULL), kOK);
    EXPECT_EQ(xxkMsg_Cast(array, __FILE__, __LINE__), nullptr);
    // Takes the failures recorded so far; the cast must have reported exactly once besides
    // returning null.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    kObject_Destroy(array);
    kObject_Destroy(msg);
}

TEST(kMsg, FreesItsDataWithEverythingItHolds)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    kMsgHeader header = {};

    // Both ways of letting go must give the same result: unlike kMsgInfo, a message frees its data
    // even when it is only destroyed.
    for (bool dispose : {false, true})
    {
        SCOPED_TRACE(dispose ? "disposed" : "destroyed");
        kMsg msg = kNULL;
        ASSERT_EQ(kMsg_Construct(&msg, &header, ArrayOfObjects(alloc), alloc), kOK);
        // Adds a second reference, so the first destroy below only gives one back and the data
        // must survive it. The last release, by either route, frees everything.
        kObject_Share(msg);
        EXPECT_EQ(kObject_Destroy(msg), kOK);
        EXPECT_GT(BasisTest_LiveAllocations(alloc), 0) << "a reference is still held";
        EXPECT_EQ(dispose ? kObject_Dispose(msg) : kObject_Destroy(msg), kOK);
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    }
    kObject_Destroy(alloc);
}
