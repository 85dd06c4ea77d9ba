// The generic message: raw and object payloads, the object rebuilt once on request (also by many threads
// at once), payload bytes that are no object, write-back before and after rebuilding, clones and forged
// lengths.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using RoGolden::Block;
using RoGolden::Bytes;
using RoGolden::Concat;
using RoGolden::Item;
using RoGolden::Le;

namespace
{
// Supplies one known object payload that the tests wrap whole, cut short, extend or mark as raw,
// so that each case differs from a good payload in one respect only.
class RoGenericMsgTest : public RoMsgTestAssembly::Fixture
{
protected:
    // A kdat6 object: an array of three k32s, as the shared serializer writes it.
    Bytes ObjectBytes()
    {
        kArray1 array = kNULL, bytes = kNULL;
        EXPECT_EQ(kArray1_Construct(&array, kTypeOf(k32s), 3, kNULL), kOK);
        for (kSize i = 0; i < 3; ++i)
            *kArray1_AtT(array, i, k32s) = (k32s)(5 + i);
        // The array is turned into payload bytes by the message's own serializer function, so the
        // tests hold no hand-written copy of the object format.
        EXPECT_EQ(RoGenericMsg_WriteObjectPayload(array, &bytes, kNULL), kOK);
        const kByte* data = (const kByte*)kArray1_Data(bytes);
        // The bytes are copied out first, because data points into the array destroyed on the next
        // line.
        Bytes result(data, data + kArray1_Count(bytes));
        kObject_Destroy(bytes);
        kObject_Destroy(array);
        return result;
    }
};

// The attribute block holds 4 + 4 + 4 + 1 + 4 = 17 bytes and the payload follows outside it, so a
// payload of 4 bytes gives a body of 2 + 17 + 4 = 23 bytes. The length field is taken from the
// payload and so agrees with it; a body with a false length has to be put together by hand.
Bytes Body(k8u isObject, const Bytes& payload, k32u userType = 12)
{
    return Concat({Block(Concat({Le<k32s>(3), Le<k32s>(7), Le(userType), {isObject}, Le((k32u)payload.size())})),
                   payload});
}

// A failed read is recorded without ending the test, so callers check the result against kNULL
// before they use it. The caller destroys the message.
RoGenericMsg Read(const Bytes& body)
{
    RoGenericMsg msg = kNULL;
    EXPECT_EQ(RoMsgTestAssembly::ReadBody(body, kTypeOf(RoGenericMsg), (kFunction)RoGenericMsg_Read, &msg), kOK);
    return msg;
}

Bytes Written(RoGenericMsg msg)
{
    return RoMsgTestAssembly::WriteBody(msg, (kFunction)RoGenericMsg_Write);
}

// A failed ASSERT leaves only this helper, and the calling test goes on after it.
void ExpectArrayOfFiveSixSeven(kObject object)
{
    ASSERT_NE(object, kNULL);
    ASSERT_EQ(kObject_Type(object), kTypeOf(kArray1));
    ASSERT_EQ(kArray1_Count(object), 3u);
    for (kSize i = 0; i < 3; ++i)
        EXPECT_EQ(*kArray1_AtT(object, i, k32s), (k32s)(5 + i));
}
} // namespace

TEST_F(RoGenericMsgTest, RawPayloadsAreNeverRebuilt)
{
    struct Case
    {
        std::string label;
        k8u isObject;
        Bytes payload;
    };
    // The second case shows that the flag decides and not the content: bytes that would rebuild
    // stay raw under flag 0. The third has the flag set but nothing to rebuild from.
    const Case cases[] = {
        {"raw bytes", 0, {1, 2, 3, 4}},
        {"raw bytes that are an object", 0, ObjectBytes()},
        {"an object of no bytes", 1, {}},
    };
    for (const Case& c : cases)
    {
        RoGenericMsg msg = Read(Body(c.isObject, c.payload));
        ASSERT_NE(msg, kNULL) << c.label;

        EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_GENERIC);
        EXPECT_EQ(RoGenericMsg_StreamStep(msg), 3);
        EXPECT_EQ(RoGenericMsg_StreamStepId(msg), 7);
        EXPECT_EQ(RoGenericMsg_UserType(msg), 12u);
        EXPECT_EQ(RoGenericMsg_BufferSize(msg), c.payload.size()) << c.label;
        // Holds for the empty payload too: its size is 0 but its buffer is not null.
        EXPECT_NE(xRoGenericMsg_CastRaw(msg)->buffer, kNULL) << c.label;
        EXPECT_EQ(RoGenericMsg_Object(msg), kNULL) << c.label;
        // A null object is no failure here, unlike for bytes that are tried and rejected.
        EXPECT_EQ(RoGenericMsg_SerializerStatus(msg), kOK) << c.label;
        EXPECT_EQ(Written(msg), Body(c.isObject, c.payload)) << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoGenericMsgTest, ObjectIsRebuiltOnRequestAndWrittenAnew)
{
    const Bytes object = ObjectBytes();
    // Bytes behind the object are kept until the object is rebuilt, which writes it alone.
    const Bytes received = Concat({object, {0xEE, 0xEE, 0xEE}});
    // The flag is read as 2 but expected back as 1 in every write below, so any value but 0 that
    // comes in here is not simply echoed.
    RoGenericMsg msg = Read(Body(2, received));
    ASSERT_NE(msg, kNULL);

    EXPECT_TRUE(RoGenericMsg_IsObject(msg));
    EXPECT_EQ(Written(msg), Body(1, received));

    kObject payload = RoGenericMsg_Object(msg);
    ExpectArrayOfFiveSixSeven(payload);
    // The second request must give the same pointer, not another object of equal content.
    EXPECT_EQ(RoGenericMsg_Object(msg), payload);
    EXPECT_EQ(RoGenericMsg_SerializerStatus(msg), kOK);
    // The three 0xEE bytes are gone now, and the length field in the expected body is smaller by
    // 3.
    EXPECT_EQ(Written(msg), Body(1, object));

    RoGenericMsg clone = kNULL;
    ASSERT_EQ(kObject_Clone(&clone, msg, kNULL), kOK);
    // The original goes first, so the clone is checked with nothing left to borrow from it.
    EXPECT_EQ(kObject_Destroy(msg), kOK);
    EXPECT_NE(RoGenericMsg_Object(clone), kNULL);
    ExpectArrayOfFiveSixSeven(RoGenericMsg_Object(clone));
    // The size still counts the bytes received, including the three that a write no longer sends.
    EXPECT_EQ(RoGenericMsg_BufferSize(clone), received.size());
    EXPECT_EQ(Written(clone), Body(1, object));
    EXPECT_EQ(kObject_Destroy(clone), kOK);
}

TEST_F(RoGenericMsgTest, BytesThatAreNoObjectGiveNullAndARetry)
{
    const Bytes object = ObjectBytes();
    const Bytes half = Bytes(object.begin(), object.begin() + object.size() / 2);
    struct Case
    {
        std::string label;
        Bytes payload;
    };
    // The cases fail at different depths: no sensible start, a missing half, one missing last
    // byte, and a well-formed name of 6 characters that no type bears.
    const Case cases[] = {
        {"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"an object cut in half", half},
        {"an object cut by one byte", Bytes(object.begin(), object.end() - 1)},
        {"an unknown type name", Concat({Le<k32u>(6), {'N', 'o', 'T', 'y', 'p', 'e'}, Bytes(24, 0)})},
    };
    for (const Case& c : cases)
    {
        RoGenericMsg msg = Read(Body(1, c.payload));
        ASSERT_NE(msg, kNULL) << c.label;

        EXPECT_EQ(RoGenericMsg_Object(msg), kNULL) << c.label;
        kStatus failure = RoGenericMsg_SerializerStatus(msg);
        EXPECT_NE(failure, kOK) << c.label;
        // The status is reset by hand so that the failure seen after the second request can come
        // only from a new attempt, not from the first one's leftover value.
        xRoGenericMsg_CastRaw(msg)->serializerStatus = kOK;
        EXPECT_EQ(RoGenericMsg_Object(msg), kNULL) << c.label;
        EXPECT_EQ(RoGenericMsg_SerializerStatus(msg), failure) << c.label << ": tried again";
        // A failed rebuilding costs nothing on the way out: the received bytes are written
        // unchanged, still flagged as an object.
        EXPECT_EQ(Written(msg), Body(1, c.payload)) << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }

    // A failed rebuilding leaves the shared serializer fit for the next message.
    RoGenericMsg good = Read(Body(1, object));
    ASSERT_NE(good, kNULL);
    ExpectArrayOfFiveSixSeven(RoGenericMsg_Object(good));
    EXPECT_EQ(kObject_Destroy(good), kOK);
}

TEST_F(RoGenericMsgTest, ManyThreadsBuildOneObject)
{
    // The object is not requested before the threads start, so the first request itself is what
    // they race for.
    RoGenericMsg msg = Read(Body(1, ObjectBytes()));
    ASSERT_NE(msg, kNULL);
    std::vector<kObject> seen(8, kNULL);
    std::vector<std::thread> threads;

    // The index is captured by value because the loop goes on changing it. Each thread writes its
    // own element of a vector already at full size, so the results need no lock.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = RoGenericMsg_Object(msg); });
    for (std::thread& thread : threads)
        thread.join();

    // Checked by content first; otherwise eight null results would pass as equal below.
    ExpectArrayOfFiveSixSeven(seen[0]);
    for (kObject object : seen)
        EXPECT_EQ(object, seen[0]);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoGenericMsgTest, ForgedLengthFailsBeforeAnythingLargeIsAllocated)
{
    // The item sizes are true, 125 and 35 bytes, and only the payload length is false: 0xFFFFFFFF
    // against 100 bytes present, and 11 against 10, the smallest possible excess.
    const Bytes items[] = {
        Item(0x801D, Concat({Block(Concat({Le<k32s>(-1), Le<k32s>(-1), Le<k32u>(0), {1}, Le<k32u>(0xFFFFFFFF)})),
                             Bytes(100, 1)})),
        Item(0x801D, Concat({Block(Concat({Le<k32s>(-1), Le<k32s>(-1), Le<k32u>(0), {0}, Le<k32u>(11)})),
                             Bytes(10, 1)})),
    };
    // Far above what either item holds and far below the 4294967295 bytes the first one claims, so
    // a buffer sized by the claim would show.
    constexpr kSize limit = 64 * 1024;
    for (const Bytes& item : items)
    {
        RoMsgTestAssembly::LimitedRead read = RoMsgTestAssembly::ReadWithLimit(item, limit);
        EXPECT_EQ(read.status, kERROR_FORMAT);
        EXPECT_LE(read.largest, limit);
    }
}
