/*
 * Builds the test messages and, from the same spec, the values a reader should find in them.
 * MakeMessage fills its message from the Expected functions, so a test can compare what it reads
 * back with a second call for the same spec. MakeInfo wraps a message for the replay buffer, and
 * WriteToBytes turns the filled buffer into bytes for the readers. The helpers check their library
 * calls with EXPECT_EQ, so a failure is reported but does not stop the test.
 */
#include "RecordingFixtures.h"

#include <Basis/Data/kArray1.h>
#include <Basis/Io/kMemory.h>
#include <ZuZazevo/RvProfileMsg.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <gtest/gtest.h>

#include <cstring>

const kMsgSource kTestSource = {10000, 0, 100};

size_t Coordinates(uint8_t kind)
{
    return kind == 2 ? 3 : kind == 4 ? 2 : 1;
}

std::vector<int16_t> ExpectedValues(const MessageSpec& spec)
{
    std::vector<int16_t> values((size_t)spec.width * spec.rows * Coordinates(spec.kind));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (int16_t)(uint16_t)(spec.seed + i);
    return values;
}

std::vector<uint8_t> ExpectedIntensity(const MessageSpec& spec)
{
    std::vector<uint8_t> intensity;
    // Without intensity the condition fails at once and the result is empty. Seed 1 with 3 x 2
    // points gives 3 to 8.
    for (size_t i = 0; spec.intensity && i < (size_t)spec.width * spec.rows; ++i)
        intensity.push_back((uint8_t)(spec.seed * 3 + i));
    return intensity;
}

kStamp ExpectedStamp(int seed)
{
    // Seed 1 gives 4294967306, 1007, -1 and 6. The first value does not fit in 32 bits and the
    // third is negative, so a lost upper half or sign shows up.
    return {(k64u)seed * 10 + 4294967296ull, (k64u)seed * 1000 + 7, -seed, seed + 5, 0, 0, {0, 0, 0}};
}

kPoint3d64f ExpectedOffset(int seed)
{
    return {seed * 0.5, -seed * 1.0, 1.25};
}

kPoint3d64f ExpectedScale(int seed)
{
    return {0.001 * seed, 0.0025, 0.000125};
}

kObject MakeMessage(const MessageSpec& spec)
{
    kObject message = kNULL;
    std::vector<int16_t> values = ExpectedValues(spec);
    std::vector<uint8_t> intensity = ExpectedIntensity(spec);
    kPoint3d64f offset = ExpectedOffset(spec.seed), scale = ExpectedScale(spec.seed);
    kStamp stamp = ExpectedStamp(spec.seed);

    // Kinds 1 and 2 become surface messages, the others profile messages.
    if (spec.kind <= 2)
    {
        auto construct = spec.kind == 1 ? RvSurfaceMsg_ConstructSimple : RvSurfaceMsg_ConstructUnresampledSimple;
        EXPECT_EQ(construct(&message, spec.width, spec.rows, kNULL), kOK);
        memcpy(kArray2_Data(RvSurfaceMsg_PointsArray(message, 0)), values.data(), values.size() * 2);
        if (spec.intensity)
        {
            EXPECT_EQ(RvSurfaceMsg_AllocateIntensity(message, kTypeOf(k8u)), kOK);
            memcpy(kArray2_Data(RvSurfaceMsg_IntensityArray(message, 0)), intensity.data(), intensity.size());
        }
        RvSurfaceMsg_SetOffset(message, &offset);
        RvSurfaceMsg_SetScale(message, &scale);
    }
    else
    {
        kType pointType = spec.kind == 3 ? kTypeOf(k16s) : kTypeOf(kPoint16s);
        EXPECT_EQ(RvProfileMsg_Construct(&message, pointType, spec.rows, spec.width, kNULL), kOK);
        // A surface takes all values in one copy, but each profile has its own array. Point
        // profiles of width 2 have 4 values each, so profile 1 starts at value 4. Width 0 skips
        // the copy.
        size_t perProfile = (size_t)spec.width * Coordinates(spec.kind);
        for (uint32_t p = 0; p < spec.rows && perProfile; ++p)
            memcpy(kArray1_Data(RvProfileMsg_PointsArray(message, p)), values.data() + p * perProfile, perProfile * 2);
        if (spec.intensity)
        {
            EXPECT_EQ(RvProfileMsg_AllocateIntensity(message, kTypeOf(k8u)), kOK);
            for (uint32_t p = 0; p < spec.rows && spec.width; ++p)
                memcpy(kArray1_Data(RvProfileMsg_IntensityArray(message, p)), intensity.data() + p * spec.width,
                       spec.width);
        }
        RvProfileMsg_SetOffset(message, &offset);
        RvProfileMsg_SetScale(message, &scale);
    }
    RvDataMsg_SetStamp(message, &stamp);
    return message;
}

// The caller still has the message to release: kObject_Destroy on the information is paired with
// one on the message, while kObject_Dispose covers both.
kMsgInfo MakeInfo(kObject message, k32u tag)
{
    kMsgInfo info = kNULL;
    EXPECT_EQ(kMsgInfo_Construct(&info, &kTestSource, tag, message, kNULL), kOK);
    return info;
}

std::string WriteToBytes(RsReplayBuffer buffer, k64u firstItem, k64u itemCount)
{
    kMemory memory = kNULL;
    EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    EXPECT_EQ(RsReplayBuffer_Write(buffer, memory, firstItem, itemCount), kOK);
    // Copies the bytes out, since the memory stream is destroyed before returning.
    std::string bytes((const char*)kMemory_At(memory, 0), kMemory_Length(memory));
    kObject_Destroy(memory);
    return bytes;
}

kArray1 ArrayOf(kType itemType, const void* values, kSize count)
{
    kArray1 array = kNULL;
    EXPECT_EQ(kArray1_Construct(&array, itemType, count, kNULL), kOK);
    // The count is in items, so the copied size is scaled by the item type. An empty array skips
    // the copy.
    if (count)
        memcpy(kArray1_Data(array), values, count * kType_Size(itemType));
    return array;
}
