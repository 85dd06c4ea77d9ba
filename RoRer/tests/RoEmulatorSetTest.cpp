// Frames as the sensor emulator writes them, with its own writer, read back into messages that hold
// the emulator's values.
#include "RoMsgTestSupport.h"

#include <SensorEmulator/Generators.h>

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
// Builds a sensor state, lets the emulator compose and encode one frame of it, and reads the bytes
// back through the message library's reader. The expected values are computed from the emulator's
// generator functions for the same frame, row and column, so no stored bytes are needed. One test
// covers surface frames with arrayed measurements, the other a profile frame with plain ones. Both
// rely on the order of the messages in a set: stamp, uniform data, intensity, point cloud, then
// the measurements.
class RoEmulatorSetTest : public RoMsgTestAssembly::Fixture
{
};

// Composes the messages of one frame and encodes them together as one set. The third argument
// grows with the frame number: frame 12 passes 12000.
RoMsgTestAssembly::Bytes FrameBytes(const SensorEmulator::SensorState& state, uint64_t frame)
{
    auto messages = SensorEmulator::FrameMessages(state, frame, 1000 * frame);
    return SensorEmulator::Rovdat::EncodeSet(messages).bytes;
}
} // namespace

TEST_F(RoEmulatorSetTest, SurfaceFramesReadBackWithTheEmulatorsValues)
{
    SensorEmulator::SensorState state;
    // Length and width differ, so a reader that swapped rows and columns would fail the size
    // checks below.
    state.frames.length = 5;
    state.frames.width = 9;
    state.frames.pointCloud = true;
    state.frames.arrayedMeasurements = true;
    state.frames.measurementIds = {4, 5, 6};
    state.frames.source = 2;

    // Frame 3 fails its measurements, frame 7 has none.
    for (uint64_t frame : {0, 3, 7, 12})
    {
        RoMsgTestAssembly::Stream in(FrameBytes(state, frame));
        RoDataSet set = kNULL;

        ASSERT_EQ(in.Read(&set), kOK) << frame;
        // One stamp, three surface messages and three measurements. The count is the same for
        // frames 3 and 7, so a measurement without a value still takes its place in the set.
        ASSERT_EQ(RoDataSet_Count(set), 7u) << frame;

        RoStampMsg stamp = RoDataSet_At(set, 0);
        EXPECT_EQ(RoStampMsg_At(stamp, 0)->frameIndex, frame);
        // The encoder advances 100 per frame: frame 12 must read back as 1200.
        EXPECT_EQ(RoStampMsg_At(stamp, 0)->encoder, (k64s)frame * 100);

        RoUniformSurfaceMsg surface = RoDataSet_At(set, 1);
        RoSurfaceIntensityMsg intensity = RoDataSet_At(set, 2);
        RoSurfacePointCloudMsg cloud = RoDataSet_At(set, 3);
        ASSERT_EQ(RoDataMsg_Type(surface), RO_DATA_MESSAGE_TYPE_SURFACE);
        ASSERT_EQ(RoDataMsg_Type(intensity), RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY);
        ASSERT_EQ(RoDataMsg_Type(cloud), RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD);
        // The sizes are asserted, not just expected, because the loops below index rows and
        // columns by these numbers and would run past a smaller message.
        ASSERT_EQ(RoUniformSurfaceMsg_Length(surface), 5u);
        ASSERT_EQ(RoUniformSurfaceMsg_Width(surface), 9u);
        EXPECT_EQ(RoUniformSurfaceMsg_Source(surface), 2);
        EXPECT_EQ(RoUniformSurfaceMsg_XResolution(surface), state.frames.xResolution);
        EXPECT_EQ(RoUniformSurfaceMsg_ZOffset(surface), state.frames.zOffset);
        EXPECT_EQ(RoUniformSurfaceMsg_StreamStep(surface), RO_DATA_STEP_SURFACE);
        EXPECT_EQ(RoSurfaceIntensityMsg_Exposure(intensity), state.frames.exposure);
        for (k32u row = 0; row < 5; ++row)
        {
            for (k32u column = 0; column < 9; ++column)
            {
                EXPECT_EQ(RoUniformSurfaceMsg_RowAt(surface, row)[column],
                          SensorEmulator::FrameHeight(frame, row, column));
                EXPECT_EQ(RoSurfaceIntensityMsg_RowAt(intensity, row)[column],
                          SensorEmulator::FrameIntensity(frame, row, column));
                // In a surface point cloud the height is in z; the profile point cloud below has
                // it in y.
                EXPECT_EQ(RoSurfacePointCloudMsg_RowAt(cloud, row)[column].z,
                          SensorEmulator::FrameHeight(frame, row, column));
            }
        }

        for (k32s i = 0; i < 3; ++i)
        {
            // The measurements follow the four messages at 0 to 3. With i = 2 this is message 6,
            // which carries id 6 and arrayed index 2 of 3.
            RoMeasurementMsg msg = RoDataSet_At(set, 4 + (kSize)i);
            k16u id = (k16u)(4 + i);
            SensorEmulator::Rovdat::MeasurementRecord expected = SensorEmulator::FrameMeasurement(frame, id);

            ASSERT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_MEASUREMENT);
            EXPECT_EQ(RoMeasurementMsg_Id(msg), id);
            EXPECT_EQ(RoDataMsg_ArrayedCount(msg), 3);
            EXPECT_EQ(RoDataMsg_ArrayedIndex(msg), i);
            ASSERT_EQ(RoMeasurementMsg_Count(msg), 1u);
            const RoMeasurementData* data = RoMeasurementMsg_At(msg, 0);
            // The record holds thousandths, so 1500 would read as 1.5. The emulator's invalid
            // marker must become -DBL_MAX and not be scaled like a number.
            k64f value =
                expected.value == SensorEmulator::Rovdat::InvalidMeasurement ? -DBL_MAX : expected.value / 1000.0;
            EXPECT_EQ(data->value, value) << frame;
            EXPECT_EQ(data->decision, expected.decision) << frame;
            EXPECT_EQ(data->decisionCode, expected.code) << frame;
        }
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }
}

TEST_F(RoEmulatorSetTest, ProfileFramesReadBackWithTheEmulatorsValues)
{
    SensorEmulator::SensorState state;
    state.frames.content = SensorEmulator::FrameSettings::Content::Profile;
    state.frames.length = 1;
    state.frames.width = 64;
    state.frames.pointCloud = true;

    RoMsgTestAssembly::Stream in(FrameBytes(state, 5));
    RoDataSet set = kNULL;
    ASSERT_EQ(in.Read(&set), kOK);
    // One stamp, three profile messages and two measurements, which come from the state's default
    // ids since this test sets none.
    ASSERT_EQ(RoDataSet_Count(set), 6u);

    RoResampledProfileMsg uniform = RoDataSet_At(set, 1);
    RoProfileIntensityMsg intensity = RoDataSet_At(set, 2);
    RoProfilePointCloudMsg cloud = RoDataSet_At(set, 3);
    ASSERT_EQ(RoDataMsg_Type(uniform), RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE);
    ASSERT_EQ(RoDataMsg_Type(intensity), RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY);
    ASSERT_EQ(RoDataMsg_Type(cloud), RO_DATA_MESSAGE_TYPE_PROFILE);
    ASSERT_EQ(RoResampledProfileMsg_Width(uniform), 64u);
    EXPECT_EQ(RoResampledProfileMsg_StreamStep(uniform), RO_DATA_STEP_PROFILE);
    for (k32u column = 0; column < 64; ++column)
    {
        EXPECT_EQ(RoResampledProfileMsg_At(uniform, 0)[column], SensorEmulator::FrameHeight(5, 0, column));
        EXPECT_EQ(RoProfileIntensityMsg_At(intensity, 0)[column], SensorEmulator::FrameIntensity(5, 0, column));
        // Columns are 10 wire units apart, so the last one, 63, is at 630, well inside 16 bits.
        EXPECT_EQ(RoProfilePointCloudMsg_At(cloud, 0)[column].x, (k16s)(column * 10));
        EXPECT_EQ(RoProfilePointCloudMsg_At(cloud, 0)[column].y, SensorEmulator::FrameHeight(5, 0, column));
    }
    // Arrayed measurements were not switched on here, and a plain measurement reports -1 as its
    // arrayed count.
    for (kSize i : {kSize(4), kSize(5)})
        EXPECT_EQ(RoDataMsg_ArrayedCount(RoDataSet_At(set, i)), -1);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}
