// Chunked transfers, backup, restore and reset against byte arrays written from the chunk and reply layouts.
#include "TestSupport.h"

#include <SensorEmulator/ControlServer.h>

#include <gtest/gtest.h>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
struct ChunkTransferTest : testing::Test
{
    ChunkTransferTest() { server.Start(); }

    // Declared before the server, which is constructed from it.
    std::shared_ptr<SensorModel> model = std::make_shared<SensorModel>();
    ControlServer server{model};
};

// The size 0x12 counts all 18 bytes, itself included. After it come the id 0x4507, status 1 and
// two more u32 fields.
const Bytes ChunkedReply = Hex("12000000 0745 01000000 00000000 64000000");

// A chunk header of data size n (type 0x5000, status 1), the size field counting the header.
Bytes ChunkHeader(uint32_t n, uint16_t type = 0x5000, int32_t status = 1)
{
    // The header's fields take 4 + 2 + 4 + 4 + 4 + 4 = 22 bytes, so two data bytes give a size
    // field of 24.
    ByteWriter out;
    out.U32(22 + n).U16(type).S32(status).U32(0).U32(0).U32(n);
    return out.Take();
}

TEST_F(ChunkTransferTest, SendsABodyInChunksAfterTheReplyAndEndsWithAnEmptyChunk)
{
    // Five bytes in chunks of 2 make chunks of 2, 2 and 1, and the empty one marks the end.
    model->Update([](SensorState& s) {
        s.replayCsv = Bytes(5, 0xC5);
        s.chunkSize = 2;
    });
    TcpPeer peer(server.Port());
    peer.Send(CommandFrame(Command::ExportCsv));
    Bytes expected = Join({ChunkedReply, ChunkHeader(2), Hex("c5c5"), ChunkHeader(2), Hex("c5c5"), ChunkHeader(1),
                           Hex("c5"), ChunkHeader(0)});
    EXPECT_EQ(peer.Receive(expected.size()), expected);

    // The connection goes on serving commands.
    EXPECT_EQ(peer.Exchange(Command::GetScanMode), Hex("0e000000 0510 01000000 02000000"));
}

TEST_F(ChunkTransferTest, StreamsAStoredFileRefusesAMissingOneAndThePrimaryBitmap)
{
    model->Files().Put("a.bin", Hex("0102"));
    TcpPeer peer(server.Port());
    peer.Send(CommandFrame(Command::ReadFileStreamed, Field("a.bin", 64)));
    Bytes reply = ChunkedReply;
    // Only the low byte of the reply id differs, 0x4529 instead of 0x4507.
    reply[4] = 0x29;
    Bytes expected = Join({reply, ChunkHeader(2), Hex("0102"), ChunkHeader(0)});
    EXPECT_EQ(peer.Receive(expected.size()), expected);

    // A refusal is a plain 10-byte reply with a negative status, here -999 and below -997, and no
    // chunk follows it.
    EXPECT_EQ(peer.Exchange(Command::ReadFileStreamed, Field("none", 64)), Hex("0a000000 2945 19fcffff"));
    EXPECT_EQ(peer.Exchange(Command::ExportBitmap, Hex("00000000 00000000")), Hex("0a000000 0845 1bfcffff"));
}

TEST_F(ChunkTransferTest, PlaysAScriptOnceInPlaceOfTheBody)
{
    // The body set in the model must not appear: the scripted chunks are sent instead, one with
    // another type and status, one with a false data size and one cut short.
    ChunkScript script;
    Chunk wrong = Chunk::Of(Hex("aa"));
    wrong.type = 0x5001;
    wrong.status = 0;
    Chunk lying = Chunk::Of(Hex("bbbb"));
    lying.declaredSize = 0xFFFFFFFF;
    Chunk cut = Chunk::Of(Bytes(10, 0xCC));
    // The chunk is 22 + 10 = 32 bytes long, so closing after 25 lets the header and 3 data bytes
    // through.
    cut.closeAfter = 25;
    script.chunks = {wrong, lying, cut};
    model->Update([&](SensorState& s) { s.chunkScript = script; });

    TcpPeer peer(server.Port());
    peer.Send(CommandFrame(Command::ExportCsv));
    Bytes lyingHeader = ChunkHeader(0xFFFFFFFF);
    // In ChunkHeader 22 + 0xFFFFFFFF wraps to 21, whose upper three bytes are zero, so setting the
    // lowest byte to 22 + 2 corrects the whole field.
    lyingHeader[0] = 24; // the size field counts the bytes sent
    Bytes cutChunk = Join({ChunkHeader(10), Bytes(10, 0xCC)});
    cutChunk.resize(25);
    Bytes expected =
        Join({ChunkedReply, ChunkHeader(1, 0x5001, 0), Hex("aa"), lyingHeader, Hex("bbbb"), cutChunk});
    EXPECT_EQ(peer.ReceiveUntilClosed(), expected);
    // The script is gone from the state after one transfer, so a later one would send the normal
    // body.
    EXPECT_FALSE(model->Snapshot().chunkScript.has_value());
}

TEST_F(ChunkTransferTest, StreamsTheLiveRecordingUntilTheClientGoes)
{
    model->Update([](SensorState& s) { s.liveChunkSize = 4; });
    TcpPeer peer(server.Port());
    peer.Send(CommandFrame(Command::ReadFileStreamed, Field(LiveStreamFile, 64)));
    ASSERT_TRUE(peer.Receive(ChunkedReply.size()).has_value());
    // The recording has no closing chunk to wait for, so the test reads three chunks of 22 + 4
    // bytes and leaves. The index in the expected data shows that none is skipped or repeated.
    for (uint32_t index = 0; index < 3; ++index)
        EXPECT_EQ(peer.Receive(26), Join({ChunkHeader(4), LiveStreamChunk(index, 4)})) << index;
}

TEST_F(ChunkTransferTest, BacksUpRestoresAndResets)
{
    model->Update([](SensorState& s) { s.backupPackage = Hex("010203"); });
    TcpPeer peer(server.Port());
    // The reply carries the package's length and then its bytes: 4 + 2 + 4 + 4 + 3 = 17, or 0x11.
    EXPECT_EQ(peer.Exchange(Command::Backup), Hex("11000000 1310 01000000 03000000 010203"));
    EXPECT_EQ(peer.Exchange(Command::Restore, Hex("02000000 0a0b")), Hex("0a000000 1410 01000000"));
    // States 3 bytes but brings 2, so it is refused with -997, and the list checked next holds
    // only the first package.
    EXPECT_EQ(peer.Exchange(Command::Restore, Hex("03000000 0a0b")), Hex("0a000000 1410 1bfcffff"));
    EXPECT_EQ(model->Snapshot().restores, std::vector<Bytes>{Hex("0a0b")});

    EXPECT_EQ(peer.Exchange(Command::Reset), Hex("0a000000 0043 01000000"));
    // With the drop switched on, the reply still has to arrive before the connection closes, and
    // the reset is counted as before.
    model->Update([](SensorState& s) { s.resetDropsConnection = true; });
    EXPECT_EQ(peer.Exchange(Command::Reset), Hex("0a000000 0043 01000000"));
    EXPECT_TRUE(peer.Closed());
    EXPECT_EQ(model->Snapshot().resets, 2u);
}
} // namespace
