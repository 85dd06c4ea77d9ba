// The calls the recording builder makes of the surface and profile messages, with its arguments, and the
// fault points of the three constructors.
#include <ZuZazevo/RvProfileMsg.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
// Builds surface and profile messages through the same constructors and setters a recording
// builder uses, then reads back array types, dimensions, intensity, offset, scale and stamp. Two
// tests walk tables of cases and share ExpectOffsetScaleAndStamp, which compares against the
// constants below. The third injects a fault into each constructor and compares live allocation
// counts before and after. Each pass owns one message and destroys it at its end.
const kPoint3d64f kOffset = {0.5, -1.25, 2.0};
const kPoint3d64f kScale = {0.001, 0.002, 0.0005};
// The leading values all differ, so fields swapped or dropped in the copy show up in the byte
// comparison.
const kStamp kFrameStamp = {42, 123456789, -7, 9, 0, 0, {0, 0, 0}};

// Takes a plain kObject so that both message kinds can share it. The pointers are the ones the
// message returned, so the caller must have set kOffset and kScale first; the stamp is set here.
void ExpectOffsetScaleAndStamp(kObject msg, const kPoint3d64f* offset, const kPoint3d64f* scale)
{
    EXPECT_EQ(offset->x, kOffset.x);
    EXPECT_EQ(offset->y, kOffset.y);
    EXPECT_EQ(offset->z, kOffset.z);
    EXPECT_EQ(scale->x, kScale.x);
    EXPECT_EQ(scale->z, kScale.z);
    ASSERT_EQ(RvDataMsg_SetStamp(msg, &kFrameStamp), kOK);
    // Covers every byte of the structure, so the message has to keep a full copy of the stamp.
    EXPECT_EQ(memcmp(RvDataMsg_Stamp(msg), &kFrameStamp, sizeof(kStamp)), 0);
}
} // namespace

TEST(RvRecordingCalls, Surfaces)
{
    struct Case
    {
        const char* name;
        // Both constructors take the width before the length; 4 and 3 differ so that a swap is
        // noticed.
        std::function<kStatus(RvSurfaceMsg*, kSize, kSize, kAlloc)> construct;
        kType pointType;
    };
    std::vector<Case> cases = {
        {"uniform", RvSurfaceMsg_ConstructSimple, kTypeOf(k16s)},
        {"unresampled", RvSurfaceMsg_ConstructUnresampledSimple, kTypeOf(kPoint3d16s)},
    };
    for (const Case& test : cases)
    {
        RvSurfaceMsg msg = kNULL;
        ASSERT_EQ(test.construct(&msg, 4, 3, kNULL), kOK) << test.name;
        EXPECT_EQ(RvSurfaceMsg_Width(msg), 4u);
        EXPECT_EQ(RvSurfaceMsg_Length(msg), 3u);

        // A row at a time, as the builder copies them.
        kArray2 points = RvSurfaceMsg_PointsArray(msg, 0);
        ASSERT_NE(points, nullptr) << test.name;
        EXPECT_EQ(kArray2_ItemType(points), test.pointType) << test.name;
        EXPECT_EQ(kArray2_Length(points, 0), 3u);
        EXPECT_EQ(kArray2_Length(points, 1), 4u);
        // For k16s a row is 4 x 2 = 8 bytes, so the last of three rows covers bytes 16 to 23.
        kSize rowBytes = 4 * kType_Size(test.pointType);
        memset(kArray2_At(points, 2, 0), 0x11, rowBytes);
        // Written through the address of row 2 and read through the start of the data: this holds
        // only if rows follow each other without padding.
        EXPECT_EQ(((k8u*)kArray2_Data(points))[3 * rowBytes - 1], 0x11);

        EXPECT_EQ(RvSurfaceMsg_AllocateIntensity(msg, kTypeOf(k8u)), kOK);
        kArray2 intensity = RvSurfaceMsg_IntensityArray(msg, 0);
        ASSERT_NE(intensity, nullptr);
        EXPECT_EQ(kArray2_ItemType(intensity), kTypeOf(k8u));
        EXPECT_EQ(kArray2_Length(intensity, 0), 3u);
        EXPECT_EQ(kArray2_Length(intensity, 1), 4u);

        ASSERT_EQ(RvSurfaceMsg_SetOffset(msg, &kOffset), kOK);
        ASSERT_EQ(RvSurfaceMsg_SetScale(msg, &kScale), kOK);
        ExpectOffsetScaleAndStamp(msg, RvSurfaceMsg_Offset(msg), RvSurfaceMsg_Scale(msg));
        kObject_Destroy(msg);
    }
}

TEST(RvRecordingCalls, Profiles)
{
    struct Case
    {
        kType pointType;
        kSize width;
    };
    // Width 0 is a regular case: an empty profile must still have a points array and accept
    // intensity.
    std::vector<Case> cases = {{kTypeOf(k16s), 5}, {kTypeOf(kPoint16s), 5}, {kTypeOf(k16s), 0},
                               {kTypeOf(kPoint16s), 0}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(kType_Name(test.pointType)) + " width " + std::to_string(test.width));
        RvProfileMsg msg = kNULL;
        ASSERT_EQ(RvProfileMsg_Construct(&msg, test.pointType, 1, test.width, kNULL), kOK);
        EXPECT_EQ(RvProfileMsg_PointCount(msg), test.width);

        kArray1 points = RvProfileMsg_PointsArray(msg, 0);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(kArray1_ItemType(points), test.pointType);
        EXPECT_EQ(kArray1_Length(points), test.width);
        // Skipped for an empty profile, because memset needs a valid pointer even when it writes
        // zero bytes.
        if (test.width)
            memset(kArray1_Data(points), 0x22, kArray1_DataSize(points));

        EXPECT_FALSE(RvProfileMsg_HasIntensity(msg));
        EXPECT_EQ(RvProfileMsg_AllocateIntensity(msg, kTypeOf(k8u)), kOK);
        EXPECT_TRUE(RvProfileMsg_HasIntensity(msg));
        kArray1 intensity = RvProfileMsg_IntensityArray(msg, 0);
        ASSERT_NE(intensity, nullptr);
        EXPECT_EQ(kArray1_Length(intensity), test.width);

        ASSERT_EQ(RvProfileMsg_SetOffset(msg, &kOffset), kOK);
        ASSERT_EQ(RvProfileMsg_SetScale(msg, &kScale), kOK);
        ExpectOffsetScaleAndStamp(msg, RvProfileMsg_Offset(msg), RvProfileMsg_Scale(msg));
        kObject_Destroy(msg);
    }
}

TEST(RvRecordingCalls, FaultPointsReturnTheirStatusAndAllocateNothing)
{
    struct Case
    {
        // Fault points carry the name of the constructor they sit in.
        const char* point;
        std::function<kStatus(kObject*)> construct;
    };
    std::vector<Case> cases = {
        {"RvSurfaceMsg_ConstructSimple", [](kObject* m) { return RvSurfaceMsg_ConstructSimple(m, 2, 2, kNULL); }},
        {"RvSurfaceMsg_ConstructUnresampledSimple",
         [](kObject* m) { return RvSurfaceMsg_ConstructUnresampledSimple(m, 2, 2, kNULL); }},
        {"RvProfileMsg_Construct", [](kObject* m) { return RvProfileMsg_Construct(m, kTypeOf(k16s), 1, 2, kNULL); }},
    };
    for (const Case& test : cases)
    {
        // Taken before the call, so that only the difference counts and blocks already alive do
        // not matter.
        k64s live = BasisTest_LiveAllocations(kAlloc_App());
        kObject msg = kNULL;
        // With 0 the fault hits the very next construct call.
        ASSERT_EQ(BasisTest_InjectFault(test.point, 0, kERROR_MEMORY), kOK);
        EXPECT_EQ(test.construct(&msg), kERROR_MEMORY) << test.point;
        // The handle has to stay kNULL on failure, as it is passed in again for the second call.
        EXPECT_EQ(msg, kNULL) << test.point;
        EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live) << test.point;

        EXPECT_EQ(test.construct(&msg), kOK) << test.point; // once only
        kObject_Destroy(msg);
    }
}
