// The message base: its fields, their clone, the registration every message class makes, and the
// optional layers of an attribute block.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <Basis/Io/kDat6Serializer.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using RoMsgTestAssembly::Bytes;

namespace
{
// Builds messages through their constructors and checks them through accessors, type registration
// and exact bytes. FieldsOf gathers the four stream fields of a message into one value, so a test
// states them together and a mismatch prints them together. Serialization tests use a Stream that
// starts empty for writing, and is flushed before its bytes are taken, or starts loaded with the
// bytes to read. Tests that need messages construct their own and destroy them before they end; a
// failed ASSERT returns early and skips that destruction.
class RoDataMsgTest : public RoMsgTestAssembly::Fixture
{
};

// Member order matters: the expected values in the tests are brace lists that fill it by position.
struct StreamFields
{
    RoDataStep step;
    k32s stepId;
    k32s arrayedCount;
    k32s arrayedIndex;

    // Compares member by member, so a new field joins every comparison, while the existing
    // four-value lists would leave it zero.
    bool operator==(const StreamFields&) const = default;
};

// Takes the base handle, so derived messages can be passed as well.
StreamFields FieldsOf(RoDataMsg msg)
{
    return {RoDataMsg_StreamStep(msg), RoDataMsg_StreamStepId(msg), RoDataMsg_ArrayedCount(msg),
            RoDataMsg_ArrayedIndex(msg)};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StreamFields.
void PrintTo(const StreamFields& f, std::ostream* os)
{
    *os << "{" << f.step << ", " << f.stepId << ", " << f.arrayedCount << ", " << f.arrayedIndex << "}";
}
} // namespace

TEST_F(RoDataMsgTest, BareMessageHasUnknownTypeAndNoStreamFields)
{
    RoDataMsg msg = kNULL;

    ASSERT_EQ(RoDataMsg_Construct(&msg, kNULL), kOK);
    EXPECT_EQ(kObject_Type(msg), kTypeOf(RoDataMsg));
    EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_UNKNOWN);
    // -1 marks a field that was not set; the attribute block cases rely on it to show which layers
    // were read.
    EXPECT_EQ(FieldsOf(msg), (StreamFields{-1, -1, -1, -1}));
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoDataMsgTest, SettersStoreTheirValueAsItIs)
{
    RoDataMsg msg = kNULL;
    ASSERT_EQ(RoDataMsg_Construct(&msg, kNULL), kOK);

    EXPECT_EQ(RoDataMsg_SetStreamStep(msg, RO_DATA_STEP_SURFACE), kOK);
    // A negative id must come back unchanged, so the setter may neither clamp nor reject it.
    EXPECT_EQ(RoDataMsg_SetStreamStepId(msg, -7), kOK);
    EXPECT_EQ(RoDataMsg_SetArrayedCount(msg, 1000), kOK);
    EXPECT_EQ(RoDataMsg_SetArrayedIndex(msg, 5), kOK);
    EXPECT_EQ(FieldsOf(msg), (StreamFields{RO_DATA_STEP_SURFACE, -7, 1000, 5}));
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoDataMsgTest, CloneKeepsTypeAndStreamFields)
{
    RoDataMsg bare = kNULL;
    RoStampMsg stamp = kNULL;
    ASSERT_EQ(RoDataMsg_Construct(&bare, kNULL), kOK);
    ASSERT_EQ(RoStampMsg_Construct(&stamp, kNULL), kOK);

    // The second pass holds a derived message behind a base handle, so the clone has to follow the
    // object's real type, not the handle's.
    for (RoDataMsg source : {bare, stamp})
    {
        RoDataMsg clone = kNULL;
        // All four values differ from the initial -1, so a clone that was merely constructed
        // afresh would fail.
        RoDataMsg_SetStreamStep(source, RO_DATA_STEP_PROFILE);
        RoDataMsg_SetStreamStepId(source, 2);
        RoDataMsg_SetArrayedCount(source, 3);
        RoDataMsg_SetArrayedIndex(source, 1);

        ASSERT_EQ(kObject_Clone(&clone, source, kNULL), kOK);
        EXPECT_EQ(kObject_Type(clone), kObject_Type(source));
        EXPECT_EQ(RoDataMsg_Type(clone), RoDataMsg_Type(source));
        EXPECT_EQ(FieldsOf(clone), (StreamFields{RO_DATA_STEP_PROFILE, 2, 3, 1}));
        EXPECT_EQ(kObject_Destroy(clone), kOK);
    }
    EXPECT_EQ(kObject_Destroy(bare), kOK);
    EXPECT_EQ(kObject_Destroy(stamp), kOK);
}

TEST_F(RoDataMsgTest, BaseIsNotInitialisedThroughItsTable)
{
    RoDataMsgClass record = {};
    // Fetches the table entry to call it directly. RoDataMsg_Construct succeeds on the same type
    // in the other tests, so a bare message does not depend on this entry.
    auto vInit = ((RoDataMsgVTable*)kType_VTable(kTypeOf(RoDataMsg)))->VInit;

    EXPECT_EQ(vInit(&record, kTypeOf(RoDataMsg), kAlloc_App()), kERROR_UNIMPLEMENTED);
}

TEST_F(RoDataMsgTest, ClassesRegisterAStreamAndAnObjectVersionPerId)
{
    struct Case
    {
        kType type;
        const char* baseName;
        const char* streamGuid;
        const char* objectGuid;
        kFunction write;
        kFunction read;
    };
    // The number in both ids matches the suffix of the read and write functions: RoStampMsg has
    // "1", "RoStampMsg-1" and the V1 pair.
    const Case cases[] = {
        {kTypeOf(RoStampMsg), "RoDataMsg", "1", "RoStampMsg-1", (kFunction)RoStampMsg_WriteV1,
         (kFunction)RoStampMsg_ReadV1},
        {kTypeOf(RoHealthMsg), "kObject", "0", "RoHealthMsg-0", (kFunction)RoHealthMsg_WriteV0,
         (kFunction)RoHealthMsg_ReadV0},
    };
    for (const Case& c : cases)
    {
        std::string label = kType_Name(c.type);
        EXPECT_STREQ(kType_Name(xkType_CastMin(c.type)->bases[0]), c.baseName) << label;
        // Has to stop the test on a mismatch, because the loop below indexes versions 0 and 1.
        ASSERT_EQ(kType_VersionCount(c.type), 2u) << label;

        const struct
        {
            const char* format;
            kVersion formatVersion;
            const char* guid;
        } expected[] = {{"rovdat", kVersion_Create(6, 0, 0, 0), c.streamGuid},
                        {"kdat6", kVersion_Create(4, 0, 0, 0), c.objectGuid}};
        // Order counts: the stream version comes first and the object version second, and both
        // must point to the same write and read functions.
        for (kSize i = 0; i < 2; ++i)
        {
            kTypeVersion version = kType_VersionAt(c.type, i);
            EXPECT_STREQ(version->format, expected[i].format) << label;
            EXPECT_EQ(version->formatVersion, expected[i].formatVersion) << label;
            EXPECT_STREQ(version->guid, expected[i].guid) << label;
            EXPECT_EQ(version->serialize, c.write) << label;
            EXPECT_EQ(version->deserialize, c.read) << label;
        }
    }
    EXPECT_EQ(kType_VersionCount(kTypeOf(RoDataMsg)), 0u);
    EXPECT_STREQ(xxRoStampMsg_BaseName(), "RoDataMsg");
    EXPECT_EQ(xxRoStampMsg_Base(), kTypeOf(RoDataMsg));
    EXPECT_EQ(xxRoHealthMsg_Base(), kTypeOf(kObject));
}

TEST_F(RoDataMsgTest, BodyIsTheSameInTheObjectFormatAsInTheStream)
{
    RoStampMsg msg = kNULL;
    ASSERT_EQ(RoStampMsg_Construct(&msg, kNULL), kOK);
    ASSERT_EQ(RoStampMsg_Allocate(msg, 2), kOK);
    // Eight different bytes in the second item expose a wrong byte order or item size.
    RoStampMsg_At(msg, 1)->frameIndex = 0x0123456789ABCDEF;

    RoMsgTestAssembly::Stream stream;
    ASSERT_EQ(RoStampMsg_WriteV1(msg, stream.serializer), kOK);
    ASSERT_EQ(kSerializer_Flush(stream.serializer), kOK);
    Bytes body = stream.Written();
    // 8 bytes precede two items of 64 bytes each, 136 in total.
    ASSERT_EQ(body.size(), 8u + 2 * 64);

    Bytes object = RoMsgTestAssembly::WriteDat6(msg);
    // The object format puts its own data around the body, so the body is searched for as one
    // unbroken run instead of comparing the whole output.
    EXPECT_NE(std::search(object.begin(), object.end(), body.begin(), body.end()), object.end());

    // And it reads back into the same message.
    RoStampMsg back = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::ReadDat6(object, &back), kOK);
    ASSERT_EQ(RoStampMsg_Count(back), 2u);
    EXPECT_EQ(RoStampMsg_At(back, 1)->frameIndex, 0x0123456789ABCDEFu);

    EXPECT_EQ(kObject_Destroy(back), kOK);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoDataMsgTest, AttributeBlockLayersAreReadWhileTheBlockLasts)
{
    // A block (u16 size, not counting itself) with a 4-byte first layer, then the optional layers,
    // then a marker after the block.
    struct Case
    {
        std::string label;
        Bytes block;
        kBool arrayed;
        StreamFields fields;
    };
    const Bytes layer1 = {0xAA, 0xAA, 0xAA, 0xAA};
    // Little-endian 32-bit values: step 3, then step id 2.
    const Bytes step = {0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    const Bytes arrayedPair = {0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    const Bytes extra = {0xEE, 0xEE, 0xEE};
    // The leading size is the sum of what follows: 4 for the first layer, 4 + 8 = 0x0C with the
    // step pair, 0x14 with the arrayed pair, and 0x17 with three extra bytes. The cut case has 4 +
    // 4 = 8, so the step is stored as 3 but its id stays -1.
    const Case cases[] = {
        {"first layer only", RoGolden::Concat({{0x04, 0x00}, layer1}), kTRUE, {-1, -1, -1, -1}},
        {"step pair", RoGolden::Concat({{0x0C, 0x00}, layer1, step}), kTRUE, {3, 2, -1, -1}},
        {"all layers", RoGolden::Concat({{0x14, 0x00}, layer1, step, arrayedPair}), kTRUE, {3, 2, 4, 1}},
        {"all layers and bytes of a newer protocol", RoGolden::Concat({{0x17, 0x00}, layer1, step, arrayedPair, extra}),
         kTRUE, {3, 2, 4, 1}},
        {"class without an arrayed layer", RoGolden::Concat({{0x14, 0x00}, layer1, step, arrayedPair}), kFALSE,
         {3, 2, -1, -1}},
        {"step pair cut", RoGolden::Concat({{0x08, 0x00}, layer1, {0x03, 0x00, 0x00, 0x00}}), kTRUE, {3, -1, -1, -1}},
    };
    for (const Case& c : cases)
    {
        RoMsgTestAssembly::Stream stream(RoGolden::Concat({c.block, {0x5A}}));
        RoDataMsg msg = kNULL;
        k32u first = 0;
        k8u marker = 0;
        ASSERT_EQ(RoDataMsg_Construct(&msg, kNULL), kOK);

        ASSERT_EQ(kSerializer_BeginRead(stream.serializer, kTypeOf(k16u), kFALSE), kOK) << c.label;
        // The first layer is consumed here because xRoDataMsg_ReadLayers starts at the optional
        // ones.
        ASSERT_EQ(kSerializer_Read32u(stream.serializer, &first), kOK) << c.label;
        // The status is kept and checked later, so that the block is also closed in the case where
        // reading fails.
        kStatus status = xRoDataMsg_ReadLayers(msg, stream.serializer, c.arrayed);
        EXPECT_EQ(kSerializer_EndRead(stream.serializer), kOK) << c.label;

        EXPECT_EQ(status, c.label == "step pair cut" ? kERROR_FORMAT : kOK) << c.label;
        EXPECT_EQ(FieldsOf(msg), c.fields) << c.label;
        // Reading the marker proves that closing the block skips whatever was left unread: 3 bytes
        // of the newer protocol, or the 8-byte arrayed pair when the class has no such layer.
        ASSERT_EQ(kSerializer_Read8u(stream.serializer, &marker), kOK) << c.label;
        EXPECT_EQ(marker, 0x5A) << c.label;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoDataMsgTest, ArrayedPairIsWrittenAsTwoSignedValues)
{
    RoDataMsg msg = kNULL;
    ASSERT_EQ(RoDataMsg_Construct(&msg, kNULL), kOK);
    RoDataMsg_SetArrayedCount(msg, 2);
    RoDataMsg_SetArrayedIndex(msg, -1);

    RoMsgTestAssembly::Stream stream;
    ASSERT_EQ(RoDataMsg_WriteArrayedCountAndIndex(msg, stream.serializer), kOK);
    ASSERT_EQ(kSerializer_Flush(stream.serializer), kOK);
    // The count comes first, then the index, both little-endian; -1 becomes four 0xFF bytes, so an
    // unset index is written like any other value.
    EXPECT_EQ(stream.Written(), (Bytes{0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}
