// The sensor information record read from byte arrays written from its two layouts: fields, run states,
// model texts by declared size, the model number derived from the part number, and bounded texts.
#include "RoControlTestAssembly.h"
#include "RoControlTestSupport.h"

#include <RoRer/RoSensorInfo.h>

#include <Basis/Io/kMemory.h>

#include <string>
#include <vector>

using namespace RoControlTest;
using SensorEmulator::ByteWriter;

namespace
{
// The record's bytes read through a serializer over memory.
class RoSensorInfoRecord : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RoControlTestAssembly::Construct(&assembly), kOK);
        ASSERT_EQ(RoSensorInfo_Construct(&info, kNULL), kOK);
        ASSERT_EQ(BasisLib_AddLogHandler(Collect, &logged), kOK);
    }

    // Takes things down in the reverse order of SetUp. The log handler is removed with the same
    // function and receiver it was added with, and the info object goes before the assembly.
    void TearDown() override
    {
        BasisLib_RemoveLogHandler(Collect, &logged);
        kDestroyRef(&info);
        kDestroyRef(&assembly);
    }

    // Reads with `read` from the bytes; `consumed` gives how many it took.
    kStatus ReadFrom(const Bytes& bytes, const std::function<kStatus(kSerializer)>& read)
    {
        kMemory memory = kNULL;
        kSerializer serializer = kNULL;
        // The copy gives the stream a writable buffer, as the parameter is const, and the member
        // outlives the stream attached to it.
        data = bytes;

        EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
        EXPECT_EQ(kMemory_Attach(memory, data.data(), 0, data.size(), data.size()), kOK);
        EXPECT_EQ(kSerializer_Construct(&serializer, memory, kNULL, kNULL), kOK);
        kStatus status = read(serializer);
        kObject_Destroy(serializer);
        // The position is what tells how far the read went, so it has to be taken before the
        // stream is destroyed.
        consumed = kMemory_Position(memory);
        kObject_Destroy(memory);
        return status;
    }

    kStatus Read(const Bytes& bytes)
    {
        return ReadFrom(bytes, [&](kSerializer s) { return RoSensorInfo_Read(info, s); });
    }

    kStatus ReadV2(const Bytes& bytes, k16u size, kBool local)
    {
        return ReadFrom(bytes, [&](kSerializer s) { return RoSensorInfo_ReadV2(info, s, size, local); });
    }

    // Takes any of the text accessors that share this signature. The 64 characters leave room for
    // a whole 32-byte field and its terminator.
    std::string Text(kStatus (*get)(RoSensorInfo, kChar*, kSize))
    {
        kChar text[64] = {};
        EXPECT_EQ(get(info, text, sizeof(text)), kOK);
        return text;
    }

    // Static because the library calls it through a plain function pointer; the vector arrives as
    // the receiver given at registration.
    static kStatus Collect(kPointer receiver, const kLogArgs* args)
    {
        static_cast<std::vector<std::string>*>(receiver)->push_back(args->message);
        return kOK;
    }

    kAssembly assembly = kNULL;
    RoSensorInfo info = kNULL;
    std::vector<std::string> logged;
    Bytes data;
    k64u consumed = 0;
};

// The head of both layouts: id, address, part number, firmware, run state, role.
Bytes Head(const std::string& partNumber, int32_t runState = 0, uint32_t id = 7)
{
    // Adds up to 52 bytes: id 4, address 4, part number 32, firmware 4, run state 4, role 4. The
    // sizes in the second layout's tests build on this sum.
    ByteWriter out;
    out.U32(id).U8(192).U8(168).U8(1).U8(20).Text(partNumber, 32).U8(6).U8(3).U8(10).U8(9).S32(runState).S32(1);
    return out.Take();
}

Bytes V1(const std::string& partNumber, int32_t runState = 0, int32_t buddyId = 0)
{
    ByteWriter out;
    out.Raw(Head(partNumber, runState)).S32(buddyId);
    return out.Take();
}

TEST_F(RoSensorInfoRecord, StartsOfflineWithNoTextsOnTheAnyAddress)
{
    RoSensorInfoClass* obj = kCast(RoSensorInfo, info);
    EXPECT_EQ(RoSensorInfo_State(info), RO_STATE_OFFLINE);
    EXPECT_EQ(obj->address.version, kIP_VERSION_4);
    EXPECT_EQ(RoSensorInfo_Id(info), 0u);
    EXPECT_EQ(Text(RoSensorInfo_PartNumber), "");
    EXPECT_FALSE(RoSensorInfo_HasBuddy(info));
}

TEST_F(RoSensorInfoRecord, ReadsTheFirstLayoutFieldByField)
{
    ASSERT_EQ(Read(V1("AB042-X1", 1, 9)), kOK);
    RoSensorInfoClass* obj = kCast(RoSensorInfo, info);

    // 52 bytes of head and 4 of buddy id.
    EXPECT_EQ(consumed, 56u);
    EXPECT_EQ(RoSensorInfo_Id(info), 7u);
    EXPECT_EQ(obj->address.version, kIP_VERSION_4);
    // The four IPv4 bytes fill the front of the 16-byte address, and the other 12 are zero.
    EXPECT_EQ(Bytes(obj->address.address, obj->address.address + 16), Join({Hex("c0a80114"), Bytes(12, 0)}));
    EXPECT_EQ(RoSensorInfo_Firmware(info), kVersion_Create(6, 3, 10, 9));
    EXPECT_EQ(RoSensorInfo_Role(info), RO_ROLE_BUDDY);
    EXPECT_EQ(RoSensorInfo_BuddyId(info), 9u);
    EXPECT_TRUE(RoSensorInfo_HasBuddy(info));
    EXPECT_EQ(Text(RoSensorInfo_PartNumber), "AB042-X1");
    EXPECT_EQ(Text(RoSensorInfo_Model), "AB042-X1");
    // The number comes from the piece before the first dash: AB042 loses its letters and its
    // leading zero and gives 42. The model text keeps the whole part number.
    EXPECT_EQ(Text(RoSensorInfo_ModelNumber), "42");
    EXPECT_EQ(Text(RoSensorInfo_ModelDisplayName), "42");
    EXPECT_TRUE(logged.empty());
}

TEST_F(RoSensorInfoRecord, MapsTheReportedRunState)
{
    // 0, 1 and -1 map to named states. The reported 7 shows that other values do not pass through
    // as they are: it is read as state 3.
    const std::pair<int32_t, RoState> cases[] = {{0, RO_STATE_READY}, {1, RO_STATE_RUNNING},
                                                 {-1, RO_STATE_INCOMPLETE}, {7, 3}};
    for (auto [reported, state] : cases)
    {
        ASSERT_EQ(Read(V1("AB1-X", reported)), kOK);
        EXPECT_EQ(RoSensorInfo_State(info), state) << reported;
    }
}

TEST_F(RoSensorInfoRecord, HasABuddyExactlyWhenItsIdIsNotZero)
{
    // The -1 guards against a test for greater than zero: a negative id still means a buddy.
    for (int32_t buddy : {0, 1, -1})
    {
        ASSERT_EQ(Read(V1("AB1-X", 0, buddy)), kOK);
        EXPECT_EQ(RoSensorInfo_HasBuddy(info), buddy != 0 ? kTRUE : kFALSE) << buddy;
    }
}

TEST_F(RoSensorInfoRecord, KeepsATextWithoutTerminatorWithinItsField)
{
    std::string filled = "AB0042-" + std::string(25, 'X'); // 32 characters, no NUL
    ASSERT_EQ(filled.size(), 32u);

    ASSERT_EQ(Read(V1(filled)), kOK);
    // The terminator needs the last of the 32 places, so the 32nd character is dropped. The model
    // number is not affected, since its digits stand at the front.
    EXPECT_EQ(Text(RoSensorInfo_PartNumber), filled.substr(0, 31));
    EXPECT_EQ(Text(RoSensorInfo_ModelNumber), "42");
}

// A part number from which no model number can be made, with the capacity offered for the result.
struct Underivable
{
    const char* partNumber;
    kSize capacity;
};

TEST_F(RoSensorInfoRecord, FailsAndLogsWhenNoModelNumberCanBeDerived)
{
    // The first two have no digits before the dash. The third has a number beyond 32 bits,
    // although its 11 digits would fit the buffer. The last needs 5 digits and a terminator but is
    // given 3 places.
    const Underivable cases[] = {{"AB-42", 32}, {"ABXY-42", 32}, {"AB99999999999-1", 32}, {"AB12345-1", 3}};
    for (const Underivable& c : cases)
    {
        // Emptied for each case, so the count below shows exactly one message for one failure.
        logged.clear();
        kChar destination[32] = {};
        EXPECT_NE(RoSensorInfo_FillModelNumber(info, c.partNumber, destination, c.capacity), kOK) << c.partNumber;
        ASSERT_EQ(logged.size(), 1u) << c.partNumber;
        EXPECT_EQ(logged[0], "RoSensorInfo_FillModelNumber: cannot fill model number into capacity[" +
                                 std::to_string(c.capacity) + "] from '" + c.partNumber + "'");
    }
    logged.clear();
    // A part number without a derivable model number fails the whole record, not just that text,
    // and is logged once.
    EXPECT_NE(Read(V1("AB-42")), kOK);
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(RoSensorInfoRecord, DerivesTheFallbackWhenThePartNumberHasNoPiece)
{
    // Neither string has any text between its dashes, and that is not an error: the fallback is
    // used. AB-42 above differs in having a first piece, only one without digits.
    for (const char* partNumber : {"", "---"})
    {
        kChar destination[32] = {};
        EXPECT_EQ(RoSensorInfo_FillModelDisplayName(info, partNumber, destination, sizeof(destination)), kOK);
        EXPECT_STREQ(destination, RO_SENSOR_INFO_FALLBACK_MODEL_NUMBER);
    }
}

// A declared record size, the layout variant, and the texts and stream position expected after
// reading it.
struct SizedCase
{
    k16u size;
    kBool local;
    const char* modelNumber;
    const char* displayName;
    k64u consumed;
};

TEST_F(RoSensorInfoRecord, TakesItsTextsFromTheDeclaredSize)
{
    // The fixed part is 52 bytes for a local record and 60 otherwise. What remains decides the
    // texts: 0 derives both from the part number, 32 holds the display name only, 64 or more holds
    // model and display name. A remainder of 8, as in the local 60, leaves both as they were.
    const SizedCase cases[] = {
        {52, kTRUE, "42", "42", 52},
        {84, kTRUE, "42", "Display", 84},
        {116, kTRUE, "Model", "Display", 116},
        {120, kTRUE, "Model", "Display", 120},
        {60, kTRUE, "old", "old", 60},
        {60, kFALSE, "42", "42", 60},
        {124, kFALSE, "Model", "Display", 124},
    };
    for (const SizedCase& c : cases)
    {
        RoSensorInfoClass* obj = kCast(RoSensorInfo, info);
        // Set before each read, so that a text left alone can be told from one derived as 42.
        kStrCopy(obj->modelNumber, sizeof(obj->modelNumber), "old");
        kStrCopy(obj->modelDisplayName, sizeof(obj->modelDisplayName), "old");

        ByteWriter out;
        out.Raw(Head("AB042-X"));
        // Only the non-local layout carries these 8 bytes, the main id and the buddyable status.
        if (!c.local)
            out.U32(10001).S32(2);
        size_t rest = c.size - (c.local ? 52 : 60);
        if (rest >= 64)
            out.Text("Model", 32);
        if (rest == 32 || rest >= 64)
            out.Text("Display", 32);
        // Fills up to the declared size with bytes that belong to no known field, for example 4
        // for size 120. The read has to skip them.
        while (out.Size() < c.size)
            out.U8(0xEE);
        // Without bytes after the record, a read running past its declared size would not be seen
        // in the position.
        out.U32(0xCAFE); // the next record begins here

        ASSERT_EQ(ReadV2(out.Take(), c.size, c.local), kOK) << c.size;
        EXPECT_EQ(consumed, c.consumed) << c.size;
        EXPECT_EQ(Text(RoSensorInfo_ModelNumber), c.modelNumber) << c.size;
        EXPECT_EQ(Text(RoSensorInfo_ModelDisplayName), c.displayName) << c.size;
        EXPECT_EQ(RoSensorInfo_MainId(info), c.local ? 0u : 10001u);
        EXPECT_EQ(RoSensorInfo_BuddyableStatus(info), c.local ? 0 : 2);
        // The two accessors differ only in the case of one letter and must agree.
        EXPECT_EQ(RoSensorInfo_buddyableStatus(info), c.local ? 0 : 2);
    }
}

TEST_F(RoSensorInfoRecord, RefusesADeclaredSizeBelowItsFixedPart)
{
    // 51 and 59 are each one byte short of the fixed part of their layout.
    for (auto [size, local] : {std::pair<k16u, kBool>{51, kTRUE}, {59, kFALSE}, {0, kFALSE}})
    {
        // Enough bytes follow in the stream, so the refusal can only come from the declared size.
        // It comes before anything is read: the position stays 0 and the id does not become the 7
        // in the head.
        EXPECT_EQ(ReadV2(Join({Head("AB042-X"), Bytes(64, 0)}), size, local), kERROR_FORMAT) << size;
        EXPECT_EQ(consumed, 0u);
        EXPECT_EQ(RoSensorInfo_Id(info), 0u);
    }
}
} // namespace
