// The health message: its indicator ids, its indicators and their lookup, its clone and its body.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <BasisTest/kTypeLookup.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RoGolden::Bytes;

namespace
{
// Builds messages straight from a list of indicators, so lookup and cloning are tested without
// going through the stream. The caller destroys the message it gets.
class RoHealthMsgTest : public RoMsgTestAssembly::Fixture
{
protected:
    // A health message holding the indicators given.
    RoHealthMsg Message(const std::vector<RoIndicator>& indicators)
    {
        RoHealthMsg msg = kNULL;
        EXPECT_EQ(RoHealthMsg_Construct(&msg, kNULL), kOK);
        // Allocation comes before the loop because a new message has a count of 0, and
        // RoHealthMsg_At gives kNULL for an index outside the count.
        EXPECT_EQ(RoHealthMsg_Allocate(msg, indicators.size()), kOK);
        for (kSize i = 0; i < indicators.size(); ++i)
            *RoHealthMsg_At(msg, i) = indicators[i];
        return msg;
    }
};
} // namespace

TEST_F(RoHealthMsgTest, IndicatorIdsAreRegisteredInOrderWithBothNamesOfSharedValues)
{
    kType type = kTypeOf(RoHealthIndicatorId);

    EXPECT_EQ(kType_Size(type), 4u);
    // Asserted, so that the indexes below, up to 91, are within range.
    ASSERT_EQ(BasisTest_EnumeratorCount(type), 92u);

    // Four places spread from the first to the last entry: a name added or dropped between two of
    // them shifts the later ones.
    const std::pair<kSize, const char*> spots[] = {
        {0, "RO_HEALTH_ENCODER_VALUE"}, {4, "RO_HEALTH_CADENCE_VERSION"}, {34, "RO_HEALTH_STATE"},
        {91, "RO_HEALTH_MEASUREMENT_OVERFLOW_COUNT"}};
    for (const auto& [index, name] : spots)
        EXPECT_STREQ(BasisTest_EnumeratorAt(type, index)->name, name) << index;

    // 20020 and 20021 each carry two names. Lookup by name must find both, so a registry that kept
    // one entry per value would fail here.
    const std::pair<const char*, k32s> shared[] = {{"RO_HEALTH_LASER_OVERHEAT", 20020},
                                                   {"RO_HEALTH_OVERHEAT", 20020},
                                                   {"RO_HEALTH_LASER_OVERHEAT_DURATION", 20021},
                                                   {"RO_HEALTH_OVERHEAT_DURATION", 20021}};
    for (const auto& [name, value] : shared)
    {
        // Asserted because the next line reads through the pointer.
        ASSERT_NE(BasisTest_FindEnumeratorByName(type, name), kNULL) << name;
        EXPECT_EQ(BasisTest_FindEnumeratorByName(type, name)->value, value) << name;
    }
    EXPECT_EQ(RO_HEALTH_STATE, 20000);
    EXPECT_EQ(RO_HEALTH_UPTIME, 2017);
}

TEST_F(RoHealthMsgTest, NewMessageHasNoIndicators)
{
    RoHealthMsg msg = kNULL;

    ASSERT_EQ(RoHealthMsg_Construct(&msg, kNULL), kOK);
    EXPECT_EQ(kObject_Type(msg), kTypeOf(RoHealthMsg));
    EXPECT_EQ(RoHealthMsg_Source(msg), RO_DATA_SOURCE_TOP);
    EXPECT_EQ(RoHealthMsg_Count(msg), 0u);
    // Finding nothing is an ordinary result, so this call should add no check failure to the count
    // taken below.
    EXPECT_EQ(RoHealthMsg_Find(msg, RO_HEALTH_STATE, 0), kNULL);
    EXPECT_EQ(RoHealthMsg_At(msg, 0), kNULL);
    // The one failure belongs to RoHealthMsg_At, which was asked for index 0 of an empty message;
    // it both reports the misuse and returns kNULL.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoHealthMsgTest, FindGivesTheFirstIndicatorOfThatIdAndInstance)
{
    // Id 20000 with instance 0 stands at index 0 and again at index 3, with values 1 and 2, so a
    // search that ran on to the last match would give the wrong one.
    RoHealthMsg msg = Message({{20000, 0, 1}, {20000, 1, 0}, {12345, 0, -7}, {20000, 0, 2}});

    struct Case
    {
        k32u id;
        k32u instance;
        kSSize index; // -1: none
    };
    // The two misses differ: 20000 is present but not with instance 2, while 2017 is not present
    // at all.
    const Case cases[] = {{20000, 0, 0}, {20000, 1, 1}, {12345, 0, 2}, {20000, 2, -1}, {2017, 0, -1}};
    for (const Case& c : cases)
    {
        // Addresses are compared, not values, so the lookup must return the message's own element.
        // The sign is tested before the cast, which would turn -1 into a huge index.
        RoIndicator* expected = c.index < 0 ? kNULL : RoHealthMsg_At(msg, (kSize)c.index);
        EXPECT_EQ(RoHealthMsg_Find(msg, c.id, c.instance), expected) << c.id << "/" << c.instance;
    }
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoHealthMsgTest, CloneOwnsCopiesOfSourceAndIndicators)
{
    RoHealthMsg msg = Message({{2017, 0, 99}});
    RoHealthMsg clone = kNULL;
    // A new message already has RO_DATA_SOURCE_TOP, so another source is set; a clone that lost it
    // would otherwise go unnoticed.
    xRoHealthMsg_CastRaw(msg)->source = RO_DATA_SOURCE_TOP_BOTTOM;

    ASSERT_EQ(kObject_Clone(&clone, msg, kNULL), kOK);
    // Destroyed before the clone is read, so indicators shared between the two would not survive
    // to be checked.
    EXPECT_EQ(kObject_Destroy(msg), kOK);

    EXPECT_EQ(kObject_Type(clone), kTypeOf(RoHealthMsg));
    EXPECT_EQ(RoHealthMsg_Source(clone), RO_DATA_SOURCE_TOP_BOTTOM);
    ASSERT_EQ(RoHealthMsg_Count(clone), 1u);
    EXPECT_EQ(RoHealthMsg_At(clone, 0)->value, 99);
    // A lower bound only: the class structure plus its one indicator, with room for whatever else
    // the size counts.
    EXPECT_GE(kObject_Size(clone), sizeof(RoHealthMsgClass) + sizeof(RoIndicator));
    EXPECT_EQ(kObject_Destroy(clone), kOK);
}

TEST_F(RoHealthMsgTest, BodyReadsEveryIndicatorNamedOrNot)
{
    // Source 3, then (12345, 2, -1) and (20000, 0, 1): ids without a name are kept like the others.
    const Bytes bytes = {
        0x2E, 0x00, 0x00, 0x00, 0x00, 0x80,                         // item of 46 bytes, last, id 0
        0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,             // count 2, source 3, reserved
        0x39, 0x30, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,             // id 12345, instance 2
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,             // value -1
        0x20, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // id 20000, instance 0
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // value 1
    };
    RoMsgTestAssembly::Stream stream(bytes);
    RoDataSet set = kNULL;

    ASSERT_EQ(stream.Read(&set), kOK);
    // The message is reached through the set and is not destroyed on its own; destroying the set
    // ends its use.
    RoHealthMsg msg = RoDataSet_At(set, 0);
    EXPECT_EQ(RoHealthMsg_Source(msg), RO_DATA_SOURCE_TOP_RIGHT);
    ASSERT_EQ(RoHealthMsg_Count(msg), 2u);
    // The eight 0xFF bytes must come back as -1, so the value is read as signed 64-bit.
    EXPECT_EQ(RoHealthMsg_Find(msg, 12345, 2)->value, -1);
    EXPECT_EQ(RoHealthMsg_Find(msg, RO_HEALTH_STATE, 0)->value, 1);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoHealthMsgTest, BodyWithoutIndicatorsReadsToAnEmptyMessage)
{
    // The first item lacks the last-item bit (control word 0x0000), so the set needs a second item
    // to end it; the one health item with 0x8000 does that.
    RoMsgTestAssembly::Stream stream(RoGolden::Concat({RoGolden::emptyHealthItem, RoGolden::oneHealthSet}));
    RoDataSet set = kNULL;

    ASSERT_EQ(stream.Read(&set), kOK);
    RoHealthMsg msg = RoDataSet_At(set, 0);
    EXPECT_EQ(RoHealthMsg_Count(msg), 0u);
    // The second message in the set does hold id 20000 with instance 0, so this also shows that
    // the lookup stays within its own message.
    EXPECT_EQ(RoHealthMsg_Find(msg, RO_HEALTH_STATE, 0), kNULL);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}
