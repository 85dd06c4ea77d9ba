// The recording stream: the sensor's live recording copied into a local file, the state it needs, and the
// "streaming stopped" flag the sensor reports.
#include "RoStreamsTestSupport.h"
#include "RoTestClock.h"

#include <SensorEmulator/SensorModel.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace RoStreamsTest;
using SensorEmulator::Bytes;
namespace fs = std::filesystem;

namespace
{
class RoSensorRecordingStream : public StreamFixture
{
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        char pattern[] = "/tmp/RoSensorRecordingXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = (folder / "live.rec").string();
    }

    void TearDown() override
    {
        StreamFixture::TearDown();
        fs::remove_all(folder);
    }

    Bytes FileBytes() const
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool GrowsTo(uintmax_t size) const
    {
        for (int i = 0; i < 500; ++i)
        {
            std::error_code error;
            if (fs::file_size(path, error) >= size && !error)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    fs::path folder;
    std::string path;
};

TEST_F(RoSensorRecordingStream, CopiesTheLiveRecordingChunkByChunk)
{
    ASSERT_EQ(Connect(), kOK);
    EXPECT_FALSE(RoSensor_IsRecordingStreaming(sensor)); // no stream

    ASSERT_EQ(RoSensor_StartRecordingStream(sensor, path.c_str()), kOK);
    ASSERT_TRUE(GrowsTo(4 * 256));
    EXPECT_FALSE(RoSensor_IsRecordingStreaming(sensor)); // a stream that simply runs

    // The stop rebuilds the control connection: the sensor is connected again.
    EXPECT_EQ(RoSensor_StopRecordingStream(sensor), kOK);
    EXPECT_TRUE(RoSensor_IsConnected(sensor));
    Bytes written = FileBytes();
    ASSERT_EQ(written.size() % 256, 0u);
    for (uint32_t i = 0; i < written.size() / 256; ++i)
        EXPECT_EQ(Bytes(written.begin() + i * 256, written.begin() + (i + 1) * 256),
                  SensorEmulator::LiveStreamChunk(i, 256))
            << "chunk " << i;
}

TEST_F(RoSensorRecordingStream, ReportsAFailedStartAndAStopThatCutAStream)
{
    ASSERT_EQ(Connect(), kOK);
    std::string tooLong = (folder / std::string(600, 'x')).string();
    EXPECT_EQ(RoSensor_StartRecordingStream(sensor, tooLong.c_str()), kERROR_INCOMPLETE);
    EXPECT_TRUE(RoSensor_IsRecordingStreaming(sensor));

    // A stream the sensor holds after its first chunk: the stop ends the blocked read.
    ASSERT_EQ(RoSensor_Disconnect(sensor), kOK);
    ASSERT_EQ(Connect(), kOK);
    EXPECT_FALSE(RoSensor_IsRecordingStreaming(sensor));
    emulator.Model().Update([&](SensorEmulator::SensorState& s) {
        s.chunkScript = SensorEmulator::ChunkScript{{SensorEmulator::Chunk::Of(Bytes(100, 7))}, true};
    });
    ASSERT_EQ(RoSensor_StartRecordingStream(sensor, path.c_str()), kOK);
    ASSERT_TRUE(GrowsTo(100));
    EXPECT_EQ(RoSensor_StopRecordingStream(sensor), kOK);
    EXPECT_FALSE(RoSensor_IsRecordingStreaming(sensor)); // the new connection has no stopped stream
    EXPECT_EQ(FileBytes(), Bytes(100, 7));
}

TEST_F(RoSensorRecordingStream, NeedsAReadyOrRunningSensor)
{
    EXPECT_EQ(RoSensor_StartRecordingStream(sensor, path.c_str()), kERROR_STATE); // not connected
    SetRunState(SensorEmulator::RunState::Incomplete);
    ASSERT_EQ(Connect(), kOK);
    EXPECT_EQ(RoSensor_StartRecordingStream(sensor, path.c_str()), kERROR_STATE);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(RoSensor_IsRecordingStreaming(sensor));
}
} // namespace
