// The pool of field-bus measurement buffers: recycling, refused posts that keep the pool whole, polls,
// and the stores of one frame's results.
#include "RoBridgeTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
// Fills the bridge's frame record with one recognisable frame.
void FillFrame(RoBridge* bridge, k32s base)
{
    // With base 10 and four slots the measurements are 10 to 13, the decisions 0, 1, 0, 1, and the
    // stamp words start at 1000. Different bases thus give records that cannot be confused.
    RoBridgeMeasurementData* frame = &bridge->measurementData;
    for (k32u i = 0; i < frame->itemCount; ++i)
    {
        frame->measurements[i] = base + (k32s)i;
        frame->decisions[i] = (k8u)(i & 1);
    }
    for (k32u i = 0; i < RO_BRIDGE_STAMP_WORDS; ++i)
        frame->stampData[i] = (k32u)base * 100 + i;
}

// The counterpart of FillFrame: recomputes the same pattern from the base, so a buffer mixing two
// frames fails in at least one of its three arrays.
void ExpectFrame(const RoBridgeMeasurementData& record, k32s base)
{
    for (k32u i = 0; i < record.itemCount; ++i)
    {
        EXPECT_EQ(record.measurements[i], base + (k32s)i) << i;
        EXPECT_EQ(record.decisions[i], (k8u)(i & 1)) << i;
    }
    for (k32u i = 0; i < RO_BRIDGE_STAMP_WORDS; ++i)
        EXPECT_EQ(record.stampData[i], (k32u)base * 100 + i) << i;
}
} // namespace

TEST(RoBridgeMeasurementData, ConstructAllocatesZeroedSlots)
{
    // Declared before the bridge, because the messages checked below are logged while the bridge
    // is being constructed.
    BridgeLogLines log;
    TestBridge bridge(4, 1);

    RoBridgeMeasurementData& frame = bridge->measurementData;
    ASSERT_EQ(frame.itemCount, 4u);
    for (k32u i = 0; i < 4; ++i)
        EXPECT_EQ(frame.measurements[i] + frame.decisions[i], 0);
    EXPECT_TRUE(log.Contains("RoBridge_MeasurementDataConstruct started, count 4\n"));
    EXPECT_TRUE(log.Contains("RoBridge_MeasurementDataConstruct finished\n"));
}

// With one buffer, the second post finds the free queue empty and takes back the oldest unread
// buffer. Frame 10 is lost, frame 20 is kept, and the loss is counted as a buffer failure.
TEST(RoBridgeMeasurementData, SecondFrameRecyclesTheSingleBuffer)
{
    TestBridge bridge(4, 1);

    FillFrame(bridge.get(), 10);
    ASSERT_EQ(RoBridge_MeasurementDataPost(bridge.get(), &bridge->measurementData), kOK);
    FillFrame(bridge.get(), 20);
    ASSERT_EQ(RoBridge_MeasurementDataPost(bridge.get(), &bridge->measurementData), kOK);

    EXPECT_EQ(bridge->dashboard.measurementBufferFailCount, 1u);
    // Still one waiting frame, not two: the buffer was reused and no new one was made.
    ASSERT_EQ(kMsgQueue_Count(bridge->measurementDataQueueBusy), 1u);
    EXPECT_EQ(kMsgQueue_Count(bridge->measurementDataQueueFree), 0u);

    RoBridgeMeasurementData out;
    // The receiving record needs arrays of its own, since Get copies into them.
    RoBridge_MeasurementDataConstruct(bridge.get(), &out);
    ASSERT_EQ(RoBridge_MeasurementDataGet(bridge.get(), &out), kOK);
    ExpectFrame(out, 20);
    // Once read, the buffer returns to the free queue and can take the next frame.
    EXPECT_EQ(kMsgQueue_Count(bridge->measurementDataQueueFree), 1u);
    RoBridge_MeasurementDataDestroy(&out);
}

TEST(RoBridgeMeasurementData, GetTakesOldestFrameFirst)
{
    // Three buffers for three frames, so no post has to recycle and the failure count stays 0.
    TestBridge bridge(2, 3);
    RoBridgeMeasurementData out;
    RoBridge_MeasurementDataConstruct(bridge.get(), &out);

    for (k32s base : {1, 2, 3})
    {
        FillFrame(bridge.get(), base);
        ASSERT_EQ(RoBridge_MeasurementDataPost(bridge.get(), &bridge->measurementData), kOK);
    }
    for (k32s base : {1, 2, 3})
    {
        ASSERT_EQ(RoBridge_MeasurementDataGet(bridge.get(), &out), kOK);
        ExpectFrame(out, base);
    }
    EXPECT_EQ(bridge->dashboard.measurementBufferFailCount, 0u);
    EXPECT_EQ(bridge->measurementDataCopyCountLive, 3u);
    RoBridge_MeasurementDataDestroy(&out);
}

TEST(RoBridgeMeasurementData, RefusedPostKeepsTheBufferInThePool)
{
    BridgeLogLines log;
    TestBridge bridge(4, 1);
    RoBridgeMeasurementData other;
    // Lowers the count for the next construction only: the record gets three slots while the
    // pool's buffer has four, and the copy refuses records of different size.
    bridge->ethercatMeasurementCount = 3;
    RoBridge_MeasurementDataConstruct(bridge.get(), &other);

    EXPECT_EQ(RoBridge_MeasurementDataPost(bridge.get(), &other), kERROR);
    EXPECT_TRUE(log.Contains("RoBridge_MeasurementDataCopy copy failed!!\n"));
    // By the time the copy fails, a buffer has been taken for it. It must go back to the free
    // queue: in the busy queue a reader would get a frame that was never stored, and dropped
    // altogether it would shrink the pool for good.
    EXPECT_EQ(kMsgQueue_Count(bridge->measurementDataQueueBusy), 0u);
    EXPECT_EQ(kMsgQueue_Count(bridge->measurementDataQueueFree), 1u);

    // The pool still has its buffer: the next frame posts without counting a buffer failure.
    FillFrame(bridge.get(), 5);
    EXPECT_EQ(RoBridge_MeasurementDataPost(bridge.get(), &bridge->measurementData), kOK);
    EXPECT_EQ(bridge->dashboard.measurementBufferFailCount, 0u);
    RoBridge_MeasurementDataDestroy(&other);
}

// An empty queue is not an error: Get returns kOK, keeps the caller's last values and still counts
// the poll. Callers therefore cannot tell from the status whether a new frame arrived.
TEST(RoBridgeMeasurementData, GetOnEmptyPoolLeavesOutputAndCountsPoll)
{
    TestBridge bridge(4, 1);
    RoBridgeMeasurementData out;
    RoBridge_MeasurementDataConstruct(bridge.get(), &out);
    // A marker that would disappear if the poll cleared or overwrote the record.
    out.measurements[0] = 42;

    EXPECT_EQ(RoBridge_MeasurementDataGet(bridge.get(), &out), kOK);
    EXPECT_EQ(out.measurements[0], 42);
    EXPECT_EQ(bridge->measurementDataCopyCountLive, 1u);
    RoBridge_MeasurementDataDestroy(&out);
}

TEST(RoBridgeMeasurementData, PostWithNoBufferAnywhereFails)
{
    TestBridge bridge(4, 1);
    // Empties the free queue while nothing is waiting in the busy one, so the post has neither a
    // free buffer nor an old frame to recycle.
    RoBridge_PurgeMeasurementDataQueue(bridge.get(), bridge->measurementDataQueueFree);

    EXPECT_EQ(RoBridge_MeasurementDataPost(bridge.get(), &bridge->measurementData), kERROR);
    EXPECT_EQ(bridge->dashboard.measurementBufferFailCount, 1u);
}

TEST(RoBridgeMeasurementData, StoreScalesTruncatesAndSaturates)
{
    struct Case
    {
        k64f value;
        k32s expected;
    };
    // Values are multiplied by 1000 and cut toward zero, so -0.0009 gives -0.9 and then 0.
    // 2147483.647 just reaches the 32-bit maximum. Anything beyond either end, as well as NaN and
    // infinity, becomes INT32_MIN, even on the positive side. The exact minimum -2147483.648 gives
    // that value too, so a reader cannot tell it from an invalid one.
    std::vector<Case> cases = {
        {1.5, 1500},          {-1.5, -1500},        {0.0005, 0},
        {-0.0009, 0},         {2147483.647, 2147483647}, {2147483.648, INT32_MIN},
        {-2147483.648, INT32_MIN}, {-2147483.649, INT32_MIN}, {-DBL_MAX, INT32_MIN},
        {NAN, INT32_MIN},     {INFINITY, INT32_MIN},
    };
    TestBridge bridge(4, 1);
    for (const Case& test : cases)
    {
        RoBridge_MeasurementDataStore(&bridge->measurementData, 2, test.value, 1);
        EXPECT_EQ(bridge->measurementData.measurements[2], test.expected) << test.value;
        EXPECT_EQ(bridge->measurementData.decisions[2], 1);
    }

    RoBridge_MeasurementDataStore(&bridge->measurementData, 4, 9.0, 1); // past the slots: ignored
    // The neighbours of slot 2 are still 0, so neither the stores above nor the one past the end
    // touched them.
    for (k32u i : {0u, 1u, 3u})
        EXPECT_EQ(bridge->measurementData.measurements[i], 0);
}

TEST(RoBridgeMeasurementData, RecordWithoutArraysIsNeverWrittenThrough)
{
    TestBridge bridge(4, 1);
    // Value initialisation leaves the array pointers null while itemCount claims four slots, so
    // checking the count alone would not prevent a write through null.
    RoBridgeMeasurementData broken{};
    broken.itemCount = 4; // as construction leaves it when its arrays could not be allocated

    RoBridge_MeasurementDataStore(&broken, 1, 2.0, 1);
    // The count matches the other record in both directions, so the refusal can come only from the
    // missing arrays.
    EXPECT_EQ(RoBridge_MeasurementDataCopy(bridge.get(), &broken, &bridge->measurementData), kERROR);
    EXPECT_EQ(RoBridge_MeasurementDataCopy(bridge.get(), &bridge->measurementData, &broken), kERROR);
    EXPECT_EQ(RoBridge_MeasurementDataPost(bridge.get(), &broken), kERROR);
    // The refused post has put its buffer back, as with a record of the wrong size.
    EXPECT_EQ(kMsgQueue_Count(bridge->measurementDataQueueFree), 1u);
}

// The functions check their handles themselves and report kERROR, including Destroy, which does
// not treat null as nothing to do.
TEST(RoBridgeMeasurementData, NullHandlesGiveError)
{
    TestBridge bridge(4, 1);
    RoBridgeMeasurementData out{};

    EXPECT_EQ(RoBridge_MeasurementDataConstruct(kNULL, &out), kERROR);
    EXPECT_EQ(RoBridge_MeasurementDataDestroy(kNULL), kERROR);
    EXPECT_EQ(RoBridge_MeasurementDataCopy(bridge.get(), kNULL, &bridge->measurementData), kERROR);
    EXPECT_EQ(RoBridge_MeasurementDataCopy(kNULL, &out, &bridge->measurementData), kERROR);
    EXPECT_EQ(RoBridge_PurgeMeasurementDataQueue(kNULL, bridge->measurementDataQueueFree), kERROR);
    EXPECT_EQ(RoBridge_MeasurementDataPost(kNULL, &bridge->measurementData), kERROR);
    EXPECT_EQ(RoBridge_MeasurementDataGet(kNULL, &out), kERROR);
}
