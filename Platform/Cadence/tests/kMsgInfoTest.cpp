// The message information: what it carries, and what destroying and disposing it do to its message.
#include <Cadence/kMsgInfo.h>

#include <Basis/Data/kArray1.h>
#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

namespace
{
// Three different values, so that a mix-up of the node, block and port fields would show when they
// are read back.
const kMsgSource kSource = {10000, 0, 100};

// Any object stands for a message here: an array of three heights.
kObject NewMessage()
{
    // A gtest ASSERT_ macro can only return from a void function, so this helper, which has a
    // result, uses EXPECT_.
    kArray1 message = kNULL;
    EXPECT_EQ(kArray1_Construct(&message, kTypeOf(k16s), 3, kNULL), kOK);
    return message;
}
} // namespace

TEST(kMsgInfo, CarriesItsSourceTagAndMessage)
{
    kObject message = NewMessage();
    kMsgInfo info = kNULL;
    ASSERT_EQ(kMsgInfo_Construct(&info, &kSource, 7, message, kNULL), kOK);

    EXPECT_TRUE(kObject_Is(info, xxkMsgInfo_type));
    EXPECT_EQ(kMsgInfo_Source(info)->nodeId, 10000u);
    EXPECT_EQ(kMsgInfo_Source(info)->blockId, 0u);
    EXPECT_EQ(kMsgInfo_Source(info)->portId, 100u);
    EXPECT_EQ(kMsgInfo_Tag(info), 7u);
    EXPECT_EQ(kMsgInfo_Message(info), message);
    kObject_Destroy(info);
    // Released separately, because destroying the information leaves its message alone.
    kObject_Destroy(message);
}

TEST(kMsgInfo, RefusesMissingArguments)
{
    kObject message = NewMessage();
    kMsgInfo info = kNULL;
    // Each call leaves out one required argument: the output handle, the source, then the message.
    EXPECT_EQ(kMsgInfo_Construct(kNULL, &kSource, 0, message, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kMsgInfo_Construct(&info, kNULL, 0, message, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kMsgInfo_Construct(&info, &kSource, 0, kNULL, kNULL), kERROR_PARAMETER);
    kObject_Destroy(message);
}

TEST(kMsgInfo, DestroyLeavesTheMessage)
{
    // Counted before the message is made, so the comparison at the end covers both the message and
    // the information.
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    kObject message = NewMessage();
    kMsgInfo info = kNULL;
    ASSERT_EQ(kMsgInfo_Construct(&info, &kSource, 0, message, kNULL), kOK);

    EXPECT_EQ(kObject_Destroy(info), kOK);
    EXPECT_TRUE(kObject_Is(message, kTypeOf(kArray1)));
    EXPECT_EQ(kArray1_Length(message), 3u);
    kObject_Destroy(message);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
}

// Disposing goes deeper than destroying: the array releases its items, and each information then
// releases its message as well, which kObject_Destroy would leave to the caller.
TEST(kMsgInfo, DisposingAnArrayOfInformationsReleasesTheirMessages)
{
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    kMsgInfo first = kNULL;
    ASSERT_EQ(kMsgInfo_Construct(&first, &kSource, 0, NewMessage(), kNULL), kOK); // holds the library's types

    kArray1 infos = kNULL;
    // The item type is read here, so this call has to follow the construction of the first
    // information.
    ASSERT_EQ(kArray1_Construct(&infos, xxkMsgInfo_type, 3, kNULL), kOK);
    *(kMsgInfo*)kArray1_DataAt(infos, 0) = first;
    // Starts at 1 because slot 0 already holds the first information; constructing over it would
    // lose the only handle to it.
    for (kSize i = 1; i < 3; ++i)
        ASSERT_EQ(kMsgInfo_Construct((kMsgInfo*)kArray1_DataAt(infos, i), &kSource, 0, NewMessage(), kNULL), kOK);

    // One call has to free the array, three informations and three messages, since the test keeps
    // no other handle to the messages.
    EXPECT_EQ(kObject_Dispose(infos), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
}

TEST(kMsgInfo, FaultPointReturnsItsStatusAndAllocatesNothing)
{
    kObject message = NewMessage();
    // Counted after the message is made, so only something left behind by the failed construction
    // could change the number.
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    kMsgInfo info = kNULL;

    ASSERT_EQ(BasisTest_InjectFault("kMsgInfo_Construct", 0, kERROR_MEMORY), kOK);
    EXPECT_EQ(kMsgInfo_Construct(&info, &kSource, 0, message, kNULL), kERROR_MEMORY);
    EXPECT_EQ(info, kNULL);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
    EXPECT_EQ(kMsgInfo_Construct(&info, &kSource, 0, message, kNULL), kOK); // the fault fires once
    kObject_Destroy(info);
    kObject_Destroy(message);
}
