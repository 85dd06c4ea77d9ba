// The feature messages: values in millionths rounded half away from zero, the plain and the arrayed form
// of each class read through the data serializer and written back, blocks longer than their fields,
// and items that end inside the values.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using RoGolden::Block;
using RoGolden::Bytes;
using RoGolden::Concat;
using RoGolden::Item;
using RoGolden::Le;

namespace
{
class RoFeatureMsgTest : public RoMsgTestAssembly::Fixture
{
};

Bytes Millionths(const std::vector<k64s>& wire)
{
    Bytes bytes;
    for (k64s value : wire)
    {
        Bytes le = Le(value);
        bytes.insert(bytes.end(), le.begin(), le.end());
    }
    return bytes;
}

// One class: its type, its plain and arrayed wire ids and writers, and its values as read.
struct FeatureClass
{
    const char* name;
    kType type;
    k16u plainId;
    k16u arrayedId;
    kFunction writePlain;
    kFunction writeArrayed;
    std::vector<k64s> wire;
    std::vector<k64f> (*values)(kObject msg);
};

std::vector<k64f> PointValues(kObject msg)
{
    kPoint3d64f p = RoPointFeatureMsg_Position(msg);
    return {p.x, p.y, p.z};
}

std::vector<k64f> LineValues(kObject msg)
{
    kPoint3d64f p = RoLineFeatureMsg_Position(msg), d = RoLineFeatureMsg_Direction(msg);
    return {p.x, p.y, p.z, d.x, d.y, d.z};
}

std::vector<k64f> PlaneValues(kObject msg)
{
    kPoint3d64f n = RoPlaneFeatureMsg_Normal(msg);
    return {n.x, n.y, n.z, RoPlaneFeatureMsg_DistanceToOrigin(msg)};
}

std::vector<k64f> CircleValues(kObject msg)
{
    kPoint3d64f c = RoCircleFeatureMsg_Position(msg), n = RoCircleFeatureMsg_Normal(msg);
    return {c.x, c.y, c.z, n.x, n.y, n.z, RoCircleFeatureMsg_Radius(msg)};
}

std::vector<FeatureClass> Classes()
{
    return {
        {"point", kTypeOf(RoPointFeatureMsg), 24, 32, (kFunction)RoPointFeatureMsg_WriteV24,
         (kFunction)RoPointFeatureMsg_WriteV32, {1500000, -2, 3}, PointValues},
        {"line", kTypeOf(RoLineFeatureMsg), 25, 33, (kFunction)RoLineFeatureMsg_WriteV25,
         (kFunction)RoLineFeatureMsg_WriteV33, {1, 2, 3, 0, 0, -1000000}, LineValues},
        {"plane", kTypeOf(RoPlaneFeatureMsg), 26, 34, (kFunction)RoPlaneFeatureMsg_WriteV26,
         (kFunction)RoPlaneFeatureMsg_WriteV34, {0, 1000000, 0, 25000000}, PlaneValues},
        {"circle", kTypeOf(RoCircleFeatureMsg), 27, 35, (kFunction)RoCircleFeatureMsg_WriteV27,
         (kFunction)RoCircleFeatureMsg_WriteV35, {-7, 8, 9, 0, 0, 1000000, 4500000}, CircleValues},
    };
}

// The one message of a set made of one item.
kStatus ReadItem(const Bytes& item, RoDataSet* set)
{
    RoMsgTestAssembly::Stream in(item);
    return in.Read(set);
}
} // namespace

TEST_F(RoFeatureMsgTest, ValuesTravelAsMillionthsRoundedHalfAwayFromZero)
{
    struct Case
    {
        k64f value;
        k64s wire;
    };
    const Case cases[] = {
        {2.5e-6, 3},
        {-2.5e-6, -3},
        {5e-7, 1},
        {1e-7, 0},
        {0.0, 0},
        {-4e-7, 0},
        {1e20, std::numeric_limits<k64s>::max()},
        {-1e20, std::numeric_limits<k64s>::min()},
        {std::nan(""), std::numeric_limits<k64s>::min()},
    };
    for (const Case& c : cases)
    {
        RoMsgTestAssembly::Stream out;
        ASSERT_EQ(RoFeatureMsg_WritePoint(out.serializer, {c.value, 0, 0}), kOK);
        ASSERT_EQ(kSerializer_Flush(out.serializer), kOK);
        EXPECT_EQ(out.Written(), Millionths({c.wire, 0, 0})) << c.value;
    }

    RoMsgTestAssembly::Stream in(Millionths({3, -1500000, 7}));
    kPoint3d64f point = {};
    ASSERT_EQ(RoFeatureMsg_ReadPoint(in.serializer, &point), kOK);
    EXPECT_EQ(point.x, 3e-6);
    EXPECT_EQ(point.y, -1.5);
    EXPECT_EQ(point.z, 7e-6);
}

namespace
{
// A point's three values read from their wire bytes and written again.
Bytes ReadAndWriteAgain(const Bytes& wire)
{
    RoMsgTestAssembly::Stream in(wire);
    kPoint3d64f point = {};
    EXPECT_EQ(RoFeatureMsg_ReadPoint(in.serializer, &point), kOK);

    RoMsgTestAssembly::Stream out;
    EXPECT_EQ(RoFeatureMsg_WritePoint(out.serializer, point), kOK);
    EXPECT_EQ(kSerializer_Flush(out.serializer), kOK);
    return out.Written();
}
} // namespace

// Below 2^33 units a double tells neighbouring millionths apart: a read and a write give the bytes back bit
// for bit (at 5e9 units and just below 2^33). Above, where it cannot, the first trip may move a value to the
// millionth its double stands for, and the second trip writes what the first wrote (at 8.7e9 units, beyond
// 2^53 millionths, and near the end of the range).
TEST_F(RoFeatureMsgTest, LargeValuesComeBackExactlyBelow2To33UnitsAndStayStableAbove)
{
    for (k64s base : {5000000000000000LL, -5000000000000000LL, 8589934591000000LL})
    {
        for (k64s step = 0; step < 3000; ++step)
        {
            const Bytes wire = Millionths({base + step, base - 7 * step, -(base + 3 * step)});
            ASSERT_EQ(ReadAndWriteAgain(wire), wire) << base + step;
        }
    }
    for (k64s base : {8700000000000000LL, -8700000000000000LL, 87000000000000000LL, 9200000000000000000LL})
    {
        for (k64s step = 0; step < 3000; ++step)
        {
            const Bytes first = ReadAndWriteAgain(Millionths({base + 13 * step, base - step, 0}));
            ASSERT_EQ(ReadAndWriteAgain(first), first) << base + 13 * step;
        }
    }
}

TEST_F(RoFeatureMsgTest, BothFormsReadIntoTheClassAndWriteBackTheirBytes)
{
    for (const FeatureClass& c : Classes())
    {
        SCOPED_TRACE(c.name);
        Bytes values = Millionths(c.wire);
        const k16u id = 41;
        struct Form
        {
            Bytes body;
            k16u wireId;
            kFunction write;
            Bytes written;
            k32s arrayedCount, arrayedIndex;
        };
        Bytes arrayedBlock = Concat({Le(id), Le<k32s>(4), Le<k32s>(2)});
        const Form forms[] = {
            {Concat({Le(id), values}), c.plainId, c.writePlain, Concat({Le(id), values}), -1, -1},
            {Concat({Block(arrayedBlock), values}), c.arrayedId, c.writeArrayed, Concat({Block(arrayedBlock), values}),
             4, 2},
            // A longer block: its extra bytes are skipped, and written back without them.
            {Concat({Block(Concat({arrayedBlock, Le<k32u>(0xABCDEF01)})), values}), c.arrayedId, c.writeArrayed,
             Concat({Block(arrayedBlock), values}), 4, 2},
        };
        for (const Form& form : forms)
        {
            RoDataSet set = kNULL;
            ASSERT_EQ(ReadItem(Item((k16u)(0x8000 | form.wireId), form.body), &set), kOK) << form.wireId;
            kObject msg = RoDataSet_At(set, 0);

            EXPECT_TRUE(kObject_Is(msg, c.type)) << form.wireId;
            EXPECT_EQ(RoDataMsg_Type(msg), (RoDataMessageType)c.plainId) << form.wireId;
            EXPECT_EQ(RoDataMsg_ArrayedCount(msg), form.arrayedCount);
            EXPECT_EQ(RoDataMsg_ArrayedIndex(msg), form.arrayedIndex);
            EXPECT_EQ(xRoPointFeatureMsg_CastRaw(msg)->id, id);
            std::vector<k64f> expected;
            for (k64s wire : c.wire)
                expected.push_back(wire / 1000000.0);
            EXPECT_EQ(c.values(msg), expected) << form.wireId;
            EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, form.write), form.written) << form.wireId;

            kObject clone = kNULL;
            ASSERT_EQ(kObject_Clone(&clone, msg, kNULL), kOK);
            EXPECT_EQ(c.values(clone), expected);
            EXPECT_EQ(RoDataMsg_ArrayedCount(clone), form.arrayedCount);
            EXPECT_EQ(kObject_Destroy(clone), kOK);
            EXPECT_EQ(kObject_Dispose(set), kOK);
        }
    }
}

TEST_F(RoFeatureMsgTest, ItemsThatEndInsideTheValuesFailTheirSet)
{
    const Bytes items[] = {
        Item(0x8018, Concat({Le<k16u>(1), Bytes(23, 0)})),                                       // point, 25 of 26
        Item(0x801B, Concat({Le<k16u>(1), Bytes(48, 0)})),                                       // circle, one value short
        Item(0x8020, Concat({Block(Concat({Le<k16u>(1), Le<k32s>(1), Le<k32s>(0)})), Bytes(16, 0)})), // arrayed point
        Item(0x8021, Block(Le<k16u>(1))),                                                        // block without the pair
    };
    for (const Bytes& item : items)
    {
        RoMsgTestAssembly::Stream in(Concat({item, RoGolden::oneStampSet}));
        RoDataSet set = kNULL;

        EXPECT_EQ(in.Read(&set), kERROR_FORMAT) << item[4] + 0;
        EXPECT_EQ(in.Consumed(), item.size());
    }
}
