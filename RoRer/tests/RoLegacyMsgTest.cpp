// The older message names: functions that answer exactly as the current classes' functions, on the
// current classes' objects.
#include "RoMsgTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class RoLegacyMsgTest : public RoMsgTestAssembly::Fixture
{
};
} // namespace

TEST_F(RoLegacyMsgTest, SurfaceFunctionsAnswerAsTheUniformSurfaceOnes)
{
    // The legacy handle is used throughout, and the raw cast below reaches the current class's
    // struct behind it.
    RoSurfaceMsg msg = kNULL;
    ASSERT_EQ(RoSurfaceMsg_Construct(&msg, kNULL), kOK);
    ASSERT_EQ(RoSurfaceMsg_Allocate(msg, 3, 4), kOK);
    // The aggregate assignment passes base and content back in, so the object header and the
    // allocated rows survive, while the other members get distinct values; a getter that returned
    // its neighbour's field would fail below.
    RoUniformSurfaceMsgClass* obj = xRoUniformSurfaceMsg_CastRaw(msg);
    *obj = {obj->base, 3, 10, 20, 30, -1, -2, -3, obj->content, 99};
    RoDataMsg_SetStreamStep(msg, RO_DATA_STEP_SURFACE);
    RoDataMsg_SetStreamStepId(msg, 6);

    // The object's class is the current one, while its data message type is still the surface
    // type.
    EXPECT_EQ(kObject_Type(msg), kTypeOf(RoUniformSurfaceMsg));
    EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_SURFACE);
    EXPECT_EQ(RoSurfaceMsg_Source(msg), RoUniformSurfaceMsg_Source(msg));
    EXPECT_EQ(RoSurfaceMsg_Length(msg), 3u);
    EXPECT_EQ(RoSurfaceMsg_Width(msg), 4u);
    EXPECT_EQ(RoSurfaceMsg_XResolution(msg), 10u);
    EXPECT_EQ(RoSurfaceMsg_YResolution(msg), 20u);
    EXPECT_EQ(RoSurfaceMsg_ZResolution(msg), 30u);
    EXPECT_EQ(RoSurfaceMsg_XOffset(msg), -1);
    EXPECT_EQ(RoSurfaceMsg_YOffset(msg), -2);
    EXPECT_EQ(RoSurfaceMsg_ZOffset(msg), -3);
    EXPECT_EQ(RoSurfaceMsg_Exposure(msg), 99u);
    EXPECT_EQ(RoSurfaceMsg_StreamStep(msg), RO_DATA_STEP_SURFACE);
    EXPECT_EQ(RoSurfaceMsg_StreamStepId(msg), 6);
    for (kSize row = 0; row < 3; ++row)
        EXPECT_EQ(RoSurfaceMsg_RowAt(msg, row), RoUniformSurfaceMsg_RowAt(msg, row)) << row;
    EXPECT_EQ(RoSurfaceMsg_VSize(msg), RoUniformSurfaceMsg_VSize(msg));

    // Written by the stream writer under the uniform surface's id.
    RoDataSet set = kNULL;
    // After the add, msg is not destroyed on its own; destroying the set at the end is its only
    // release.
    ASSERT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
    ASSERT_EQ(RoDataSet_Add(set, msg), kOK);
    RoMsgTestAssembly::Stream out;
    ASSERT_EQ(out.Write(set), kOK);
    RoMsgTestAssembly::Bytes bytes = out.Written();
    // Guards the two index expressions below, which would otherwise run past the end of a short
    // output.
    ASSERT_GE(bytes.size(), 6u);
    // The id is stored low byte first: 0x08 and 0x80 give 0x08 | 0x8000 = 0x8008.
    EXPECT_EQ(bytes[4] | (bytes[5] << 8), 0x8008);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoLegacyMsgTest, ProfileFunctionsAnswerAsTheirCurrentClassesOnes)
{
    RoResampledProfileMsg uniform = kNULL;
    RoProfileMsg cloud = kNULL;
    ASSERT_EQ(RoResampledProfileMsg_Construct(&uniform, kNULL), kOK);
    ASSERT_EQ(RoProfileMsg_Construct(&cloud, kNULL), kOK);
    ASSERT_EQ(RoResampledProfileMsg_Allocate(uniform, 2, 5), kOK);
    ASSERT_EQ(RoProfileMsg_Allocate(cloud, 2, 5), kOK);
    // Filled as in the surface test: base and content are kept, and the two messages get different
    // numbers so that no answer can come from the wrong object or field.
    RoUniformProfileMsgClass* u = xRoUniformProfileMsg_CastRaw(uniform);
    *u = {u->base, 2, 11, 12, -13, -14, u->content, 15};
    RoProfilePointCloudMsgClass* c = xRoProfilePointCloudMsg_CastRaw(cloud);
    *c = {c->base, 4, 21, 22, -23, -24, c->content, 25, 1};

    EXPECT_EQ(kObject_Type(uniform), kTypeOf(RoUniformProfileMsg));
    EXPECT_EQ(RoDataMsg_Type(uniform), RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE);
    EXPECT_EQ(kObject_Type(cloud), kTypeOf(RoProfilePointCloudMsg));
    EXPECT_EQ(RoDataMsg_Type(cloud), RO_DATA_MESSAGE_TYPE_PROFILE);

    EXPECT_EQ(RoResampledProfileMsg_Source(uniform), 2);
    EXPECT_EQ(RoResampledProfileMsg_Count(uniform), 2u);
    EXPECT_EQ(RoResampledProfileMsg_Width(uniform), 5u);
    EXPECT_EQ(RoResampledProfileMsg_XResolution(uniform), 11u);
    EXPECT_EQ(RoResampledProfileMsg_ZResolution(uniform), 12u);
    EXPECT_EQ(RoResampledProfileMsg_XOffset(uniform), -13);
    EXPECT_EQ(RoResampledProfileMsg_ZOffset(uniform), -14);
    EXPECT_EQ(RoResampledProfileMsg_Exposure(uniform), 15u);
    // No step id was set on this message, so the answer is the default of -1.
    EXPECT_EQ(RoResampledProfileMsg_StreamStepId(uniform), -1);
    EXPECT_EQ(RoProfileMsg_Source(cloud), 4);
    EXPECT_EQ(RoProfileMsg_Count(cloud), 2u);
    EXPECT_EQ(RoProfileMsg_XResolution(cloud), 21u);
    EXPECT_EQ(RoProfileMsg_ZOffset(cloud), -24);
    EXPECT_EQ(RoProfileMsg_Exposure(cloud), 25u);
    EXPECT_EQ(RoProfileMsg_CameraIndex(cloud), 1);
    for (kSize profile = 0; profile < 2; ++profile)
    {
        EXPECT_EQ(RoResampledProfileMsg_At(uniform, profile), RoUniformProfileMsg_At(uniform, profile));
        EXPECT_EQ(RoProfileMsg_At(cloud, profile), RoProfilePointCloudMsg_At(cloud, profile));
    }
    // Neither message was handed to a set, so each is destroyed here.
    EXPECT_EQ(kObject_Destroy(uniform), kOK);
    EXPECT_EQ(kObject_Destroy(cloud), kOK);
}

TEST_F(RoLegacyMsgTest, LayerReadersReadTheCurrentClassesBlocks)
{
    // A uniform surface block of all three layers, read layer by layer through the legacy names.
    RoMsgTestAssembly::Bytes block = {60, 0};
    // The leading 60 counts the bytes after the size field: eight 32-bit values (32), the source
    // (1), eleven zeros and four more 32-bit values (16). Each value is pushed lowest byte first.
    for (k32u value : {3u, 4u, 1u, 2u, 3u, 4u, 5u, 6u})
        for (int shift = 0; shift < 32; shift += 8)
            block.push_back((uint8_t)(value >> shift));
    block.push_back(7); // source
    block.insert(block.end(), 11, 0);
    for (k32s value : {3, 8, 2, 1})
        for (int shift = 0; shift < 32; shift += 8)
            block.push_back((uint8_t)((k32u)value >> shift));

    RoMsgTestAssembly::Stream stream(block);
    // The message is constructed but never allocated, since only attributes are read; the first
    // layer hands the dimensions back through length and width.
    RoSurfaceMsg msg = kNULL;
    k32u length = 0;
    k32u width = 0;
    ASSERT_EQ(RoSurfaceMsg_Construct(&msg, kNULL), kOK);

    // Consumes the 16-bit size, which does not count itself. The three layers then have to run in
    // this order, because each goes on where the one before it stopped in the block.
    ASSERT_EQ(kSerializer_BeginRead(stream.serializer, kTypeOf(k16u), kFALSE), kOK);
    EXPECT_EQ(RoSurfaceMsg_ReadV8AttrProtoVer1(msg, stream.serializer, &length, &width), kOK);
    EXPECT_EQ(RoSurfaceMsg_ReadV8AttrProtoVer2(msg, stream.serializer), kOK);
    EXPECT_EQ(RoSurfaceMsg_ReadV8AttrProtoVer3(msg, stream.serializer), kOK);
    EXPECT_EQ(kSerializer_EndRead(stream.serializer), kOK);

    EXPECT_EQ(length, 3u);
    EXPECT_EQ(width, 4u);
    // The last of the eight leading values, so a field read too few or too many in the first layer
    // shows here.
    EXPECT_EQ(RoSurfaceMsg_ZOffset(msg), 6);
    EXPECT_EQ(RoSurfaceMsg_Source(msg), 7);
    EXPECT_EQ(RoSurfaceMsg_StreamStepId(msg), 8);
    EXPECT_EQ(RoDataMsg_ArrayedCount(msg), 2);
    EXPECT_EQ(RoDataMsg_ArrayedIndex(msg), 1);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}
