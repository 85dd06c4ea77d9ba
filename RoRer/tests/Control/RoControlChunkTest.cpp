// Chunked transfers against the emulated sensor: plain transfers into a file, the continuous stream with
// its stop, and the limits that keep a sensor from making the client allocate without bound.
#include "RoControlTestSupport.h"

#include "RoMsgTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <thread>

using namespace RoControlTest;
using namespace SensorEmulator;
using RoMsgTestAssembly::LargestBlockAlloc_Construct;
using RoMsgTestAssembly::LargestBlockAlloc_Largest;
namespace fs = std::filesystem;

namespace
{
// Adds to the common fixture a temporary folder for the received files, a way to script the
// sensor's chunks, and a client on a measuring allocator for the test that needs one.
class RoControlChunks : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A writable array is needed, because mkdtemp replaces the X characters in place with the
        // name it made.
        char pattern[] = "/tmp/RoControlChunksXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        // The base class goes first: an allocator must outlive the client built on it, and the
        // folder is removed once nothing should be writing there.
        Fixture::TearDown();
        kDestroyRef(&alloc);
        fs::remove_all(folder);
    }

    std::string Path(const char* name) const { return (folder / name).string(); }

    // Replaces what the sensor sends in a chunked transfer. With hold set, a continuous stream
    // blocks after the last scripted chunk instead of running on.
    void Script(std::vector<Chunk> chunks, bool hold = false)
    {
        model->Update([&](SensorState& s) { s.chunkScript = ChunkScript{chunks, hold}; });
    }

    // The client rebuilt on an allocator that records its largest block and refuses any above 1 MiB.
    void UseLargestBlockAllocator()
    {
        // The old client has to go before its handle is reused. The new one is not connected, so a
        // test must call Open() after this.
        ASSERT_EQ(kDestroyRef(&control), kOK);
        ASSERT_EQ(LargestBlockAlloc_Construct(&alloc, 1 << 20), kOK);
        ASSERT_EQ(RoControl_Construct(&control, alloc), kOK);
    }

    fs::path folder;
    kAlloc alloc = kNULL;
};

// A file that cannot be opened also gives an empty result, so a test that cares about the
// difference has to check that the file exists.
Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Values wrap at 256: with seed 3 the bytes start 3, 16, 29, and byte 20 is 263 - 256 = 7. The
// pattern repeats only every 256 bytes, so a lost or swapped chunk of 1000 bytes shows up in a
// comparison.
Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13);
    return bytes;
}

// Waits (real time, up to 5 s) for the file to reach a size.
bool GrowsTo(const std::string& path, uintmax_t size)
{
    for (int i = 0; i < 500; ++i)
    {
        std::error_code error;
        // On failure file_size returns the largest uintmax_t, which would pass the size test, so
        // the error code has to be checked as well.
        if (fs::file_size(path, error) >= size && !error)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Builds what the file must hold after the given number of live chunks, counted from chunk 0, so a
// stream that skipped its beginning would not match.
Bytes LiveBytes(size_t chunks, uint32_t size)
{
    Bytes bytes;
    for (uint32_t i = 0; i < chunks; ++i)
        bytes = Join({bytes, LiveStreamChunk(i, size)});
    return bytes;
}

TEST_F(RoControlChunks, CollectWholeBodiesIntoFilesAndStayInStep)
{
    model->Files().Put("data.bin", Pattern(2500, 3));
    // The expected CSV and bitmap bodies come from this copy of the sensor's state.
    SensorState s = model->Snapshot();
    ASSERT_EQ(Open(), kOK);

    struct Case
    {
        const char* name;
        uint16_t id;
        Bytes arguments;
        Bytes body;
        std::function<kStatus(RoControl, const char*)> call;
    } cases[] = {
        {"csv", Command::ExportCsv, {}, s.replayCsv, [](RoControl c, const char* p) { return RoControl_ExportCsv(c, p); }},
        {"bitmap", Command::ExportBitmap, Hex("01000000 03000000"), s.replayBitmap,
         [](RoControl c, const char* p) {
             // The two choices travel as little-endian 32-bit values, 1 and then 3, as the
             // expected arguments of this row show.
             return RoControl_ExportBitmap(c, RO_REPLAY_EXPORT_SOURCE_INTENSITY, RO_DATA_SOURCE_TOP_RIGHT, p);
         }},
        {"file", Command::ReadFileStreamed, Field("data.bin", 64), Pattern(2500, 3),
         [](RoControl c, const char* p) { return RoControl_ReadFileStreamed(c, "data.bin", p, kFALSE); }},
    };
    for (const Case& test : cases)
    {
        std::string path = Path(test.name);
        EXPECT_EQ(test.call(control, path.c_str()), kOK) << test.name;
        EXPECT_EQ(FileBytes(path), test.body) << test.name;
        ASSERT_EQ(server.Requests(test.id).size(), 1u) << test.name;
        EXPECT_EQ(server.Requests(test.id)[0].arguments, test.arguments) << test.name;
    }
    // The 2500-byte file came in chunks of 1000, 1000 and 500 bytes and an empty one.
    EXPECT_EQ(fs::file_size(Path("file")), 2500u);
    // A plain command on the same channel works only if the transfers consumed their closing
    // chunks; leftover bytes would be taken for its reply.
    RoMode mode = 0;
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kOK);
}

TEST_F(RoControlChunks, WriteAnEmptyFileWhenTheFirstChunkEndsTheTransfer)
{
    ASSERT_EQ(Open(), kOK);
    // One chunk without data is a complete transfer. The file must still be created, which is why
    // its existence is checked apart from its size.
    Script({Chunk{}});
    ASSERT_EQ(RoControl_ExportCsv(control, Path("empty").c_str()), kOK);
    EXPECT_TRUE(fs::exists(Path("empty")));
    EXPECT_EQ(fs::file_size(Path("empty")), 0u);
}

TEST_F(RoControlChunks, FailWithoutAFileOnABadChunkAndCloseTheChannel)
{
    UseLargestBlockAllocator();
    // Makes an otherwise good 10-byte chunk with a chosen type and status, so that only those can
    // be the reason for the failure.
    auto typed = [](uint16_t type, int32_t status) {
        Chunk chunk = Chunk::Of(Bytes(10, 1));
        chunk.type = type;
        chunk.status = status;
        return chunk;
    };
    // Declares a size with no data behind it: the client has to refuse on the number alone.
    auto declaring = [](uint32_t size) {
        Chunk chunk;
        chunk.declaredSize = size;
        return chunk;
    };
    Chunk cut = Chunk::Of(Bytes(1000, 2));
    cut.closeAfter = 300;
    // A chunk that declares the whole chunk limit, sends 100 bytes of it and closes.
    Chunk promised = Chunk::Of(Bytes(100, 3));
    promised.declaredSize = 64u << 20;
    // The count takes in the 22 bytes that go out ahead of the data, so all 100 data bytes are
    // sent before the connection closes.
    promised.closeAfter = 22 + 100;

    struct Case
    {
        const char* name;
        std::vector<Chunk> chunks;
        kStatus expected; // kOK: any failure (the connection's)
        // Rows that name no limits get the defaults. The transfer row sets 100 and 200: two chunks
        // of 100 reach the limit exactly and pass, and the one byte after them fails.
        k64u chunkLimit = RO_CONTROL_DEFAULT_CHUNK_LIMIT;
        k64u transferLimit = RO_CONTROL_DEFAULT_TRANSFER_LIMIT;
    } cases[] = {
        {"another type first", {typed(0x5001, 1)}, kERROR_PARAMETER},
        {"status 0 after data", {Chunk::Of(Bytes(10, 1)), typed(0x5000, 0)}, kERROR_PARAMETER},
        {"beyond the default chunk limit", {declaring(0xFFFFFFFF)}, kERROR_FORMAT},
        {"beyond the default chunk limit by one", {declaring((64u << 20) + 1)}, kERROR_FORMAT},
        {"beyond a chunk limit set", {Chunk::Of(Bytes(101, 1))}, kERROR_FORMAT, 100},
        {"beyond a transfer limit set",
         {Chunk::Of(Bytes(100, 1)), Chunk::Of(Bytes(100, 1)), Chunk::Of(Bytes(1, 1))},
         kERROR_FORMAT,
         100,
         200},
        {"closed inside a chunk", {Chunk::Of(Bytes(1000, 1)), cut}, kOK},
        {"closed early in a chunk of the limit's size", {Chunk::Of(Bytes(1000, 1)), promised}, kOK},
    };
    for (const Case& test : cases)
    {
        // Each failing row closes the channel, so every pass needs a new connection.
        ASSERT_EQ(Open(), kOK) << test.name;
        // Set on every pass, because the client is the same throughout and the last two rows need
        // the defaults back after rows that lowered them.
        ASSERT_EQ(RoControl_SetChunkLimits(control, test.chunkLimit, test.transferLimit), kOK);
        Script(test.chunks, true);
        std::string path = Path("out");

        kStatus status = RoControl_ExportCsv(control, path.c_str());
        if (test.expected == kOK)
            EXPECT_FALSE(kSuccess(status)) << test.name;
        else
            EXPECT_EQ(status, test.expected) << test.name;
        // This holds even for rows whose first chunk was good, so data received before the failure
        // leaves no partial file.
        EXPECT_FALSE(fs::exists(path)) << test.name;
        EXPECT_FALSE(RoControl_IsConnected(control)) << test.name;
    }
    // Checked once for all rows. The last one declares 64 MiB, yet no block may exceed 65,536
    // bytes, so memory has to follow the data that arrives and not the size declared.
    EXPECT_LE(LargestBlockAlloc_Largest(alloc), kSize{64 * 1024});
}

TEST_F(RoControlChunks, RefuseWhatCannotBeSentBeforeSending)
{
    ASSERT_EQ(Open(), kOK);
    EXPECT_EQ(RoControl_ExportBitmap(control, RO_REPLAY_EXPORT_SOURCE_PRIMARY, RO_DATA_SOURCE_TOP, Path("b").c_str()),
              kERROR);
    EXPECT_EQ(RoControl_ExportCsv(control, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(Received(Command::ExportBitmap) + Received(Command::ExportCsv), 0u);

    model->Update([](SensorState& s) { s.protocolMajor = 102; });
    // The version was changed on the sensor's side only, so the client connects again before its
    // refusals are tested.
    ASSERT_EQ(Open(), kOK);
    EXPECT_EQ(RoControl_ExportCsv(control, Path("c").c_str()), kERROR_STATE);
    EXPECT_EQ(RoControl_ReadFileStreamed(control, LiveStreamFile, Path("c").c_str(), kTRUE), kERROR_STATE);
    EXPECT_EQ(Received(Command::ExportCsv) + Received(Command::ReadFileStreamed), 0u);
}

TEST_F(RoControlChunks, StreamTheLiveRecordingUntilStoppedAfterAChunk)
{
    ASSERT_EQ(Open(), kOK);
    std::string path = Path("live.rec");
    EXPECT_FALSE(RoControl_IsStreamingStopped(control));

    ASSERT_EQ(RoControl_ReadFileStreamed(control, LiveStreamFile, path.c_str(), kTRUE), kOK);
    // The call has returned while a thread goes on writing, so the test waits for two chunks of
    // 256 bytes before it looks further.
    ASSERT_TRUE(GrowsTo(path, 2 * 256));
    EXPECT_FALSE(RoControl_IsStreamingStopped(control));
    EXPECT_EQ(RoControl_StartStreamingChunkedData(control, path.c_str()), kERROR_STATE); // one at a time
    // Further growth shows that the refused second start neither stopped the running stream nor
    // truncated its file, though it named the same path.
    uintmax_t earlier = fs::file_size(path);
    EXPECT_TRUE(GrowsTo(path, earlier + 256));

    ASSERT_EQ(RoControl_StopStreaming(control), kOK);
    EXPECT_EQ(kCast(RoControl, control)->streamThread, kNULL);
    EXPECT_FALSE(RoControl_IsStreamingStopped(control)); // acknowledged after the next chunk
    Bytes written = FileBytes(path);
    // The stop takes effect between chunks, so the file must end on a chunk boundary. How many
    // chunks arrived depends on timing, hence the expected content is built from the file's own
    // length.
    ASSERT_EQ(written.size() % 256, 0u);
    EXPECT_EQ(written, LiveBytes(written.size() / 256, 256));
    // The sensor streams on; the channel is closed rather than read out of step.
    RoMode mode = 0;
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kERROR_STATE);
}

TEST_F(RoControlChunks, EndABlockedStreamWithAbortAndKeepTheFlagUntilReopened)
{
    ASSERT_EQ(Open(), kOK);
    std::string path = Path("held.rec");
    Script({Chunk::Of(Pattern(100, 1)), Chunk{}, Chunk::Of(Pattern(50, 2))}, true);

    ASSERT_EQ(RoControl_ReadFileStreamed(control, "held.rec", path.c_str(), kTRUE), kOK);
    ASSERT_TRUE(GrowsTo(path, 150)); // the empty chunk wrote nothing and the stream went on
    // The file grows before the thread asks for the next chunk; a stop in between is acknowledged by that
    // chunk instead of ending a blocked read. Give the thread time to block.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(RoControl_StopStreaming(control), kOK);
    // Ending the blocked read must not cost data: the 100 and 50 bytes received before it are both
    // in the file.
    EXPECT_EQ(FileBytes(path), Join({Pattern(100, 1), Pattern(50, 2)}));
    // Here no chunk follows to acknowledge the stop, and the flag ends up set, unlike in the live
    // stream test where a chunk does.
    EXPECT_TRUE(RoControl_IsStreamingStopped(control));

    ASSERT_EQ(Open(), kOK);
    EXPECT_FALSE(RoControl_IsStreamingStopped(control));
}

TEST_F(RoControlChunks, LeaveTheFlagSetAfterAFailedStart)
{
    ASSERT_EQ(Open(), kOK);
    // Only the local path differs from the working stream test: its file name is 600 characters
    // long, so the start fails on the client's side.
    std::string tooLong = Path(std::string(600, 'x').c_str());
    EXPECT_EQ(RoControl_ReadFileStreamed(control, LiveStreamFile, tooLong.c_str(), kTRUE), kERROR_INCOMPLETE);
    EXPECT_TRUE(RoControl_IsStreamingStopped(control));
    EXPECT_EQ(kCast(RoControl, control)->streamThread, kNULL);
    EXPECT_FALSE(RoControl_IsConnected(control));
    ASSERT_EQ(Open(), kOK);
    EXPECT_FALSE(RoControl_IsStreamingStopped(control));
}

TEST_F(RoControlChunks, StopARunningStreamWhenTheClientIsClosedOrDestroyed)
{
    ASSERT_EQ(Open(), kOK);
    ASSERT_EQ(RoControl_ReadFileStreamed(control, LiveStreamFile, Path("closed.rec").c_str(), kTRUE), kOK);
    ASSERT_TRUE(GrowsTo(Path("closed.rec"), 256));
    // Close is called with the stream still running and has to end its thread, not only the
    // connection.
    ASSERT_EQ(RoControl_Close(control), kOK);
    EXPECT_EQ(kCast(RoControl, control)->streamThread, kNULL);
    EXPECT_FALSE(RoControl_IsConnected(control));

    ASSERT_EQ(Open(), kOK);
    ASSERT_EQ(RoControl_ReadFileStreamed(control, LiveStreamFile, Path("destroyed.rec").c_str(), kTRUE), kOK);
    ASSERT_TRUE(GrowsTo(Path("destroyed.rec"), 256));
    // There is no object left to inspect afterwards; a successful status with the stream still
    // running is the whole check.
    EXPECT_EQ(kDestroyRef(&control), kOK);
}
} // namespace
