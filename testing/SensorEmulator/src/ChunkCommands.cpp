// The commands whose bodies follow their reply in chunks (CSV and bitmap exports, streamed file reads),
// and the commands that save, restore or reset the sensor as a whole.
#include <SensorEmulator/ControlServer.h>

#include "Net.h"

#include <poll.h>

#include <algorithm>
#include <utility>

namespace SensorEmulator
{
namespace
{
constexpr size_t TextField = 64;
constexpr size_t ChunkHeader = 22;
constexpr uint32_t LiveStreamSeed = 0x11FE;
// The bitmap export's source types: 0, the primary data, is not exported.
constexpr int32_t PrimarySource = 0;

Bytes EncodeChunk(const Chunk& chunk)
{
    ByteWriter out;
    uint32_t dataSize = chunk.declaredSize.value_or(static_cast<uint32_t>(chunk.data.size()));
    out.U32(static_cast<uint32_t>(ChunkHeader + chunk.data.size()))
        .U16(chunk.type)
        .S32(chunk.status)
        .U32(0)
        .U32(0)
        .U32(dataSize)
        .Raw(chunk.data);
    return out.Take();
}

// Sends one chunk as it is scripted; false when the connection is to end.
bool SendChunk(int fd, const Chunk& chunk, const Net::StopSignal& stop)
{
    if (chunk.pause.count() > 0 && !Net::SleepFor(chunk.pause, stop))
        return false;
    Bytes bytes = EncodeChunk(chunk);
    if (chunk.closeAfter)
    {
        bytes.resize(std::min(*chunk.closeAfter, bytes.size()));
        Net::SendAll(fd, bytes, stop);
        return false;
    }
    return Net::SendAll(fd, bytes, stop);
}

// Waits until the client sends or closes, or the server stops; true when the connection goes on.
bool Hold(int fd, const Net::StopSignal& stop)
{
    return Net::WaitFor(fd, POLLIN, stop, std::chrono::milliseconds(-1)) == Net::Wait::Ready;
}

bool SendScript(int fd, const ChunkScript& script, const Net::StopSignal& stop)
{
    for (const Chunk& chunk : script.chunks)
    {
        if (!SendChunk(fd, chunk, stop))
            return false;
    }
    return !script.hold || Hold(fd, stop);
}

// A body cut into chunks of `size` bytes, then the ending chunk.
ChunkScript Chunked(const Bytes& body, uint32_t size)
{
    ChunkScript script;
    for (size_t at = 0; at < body.size(); at += size)
    {
        size_t end = std::min(body.size(), at + size);
        script.chunks.push_back(Chunk::Of(Bytes(body.begin() + at, body.begin() + end)));
    }
    script.chunks.push_back(Chunk{});
    return script;
}

// The live recording: a chunk every period until the client sends, closes or the server stops.
bool StreamLive(int fd, uint32_t size, std::chrono::milliseconds period, const Net::StopSignal& stop)
{
    for (uint32_t index = 0;; ++index)
    {
        switch (Net::WaitFor(fd, POLLIN, stop, period))
        {
        case Net::Wait::Ready:
            return true;
        case Net::Wait::Stopped:
            return false;
        case Net::Wait::Timeout:
            break;
        }
        if (!SendChunk(fd, Chunk::Of(LiveStreamChunk(index, size)), stop))
            return false;
    }
}

// The reply of a chunked command (two u32 results), followed by the chunks: the script a test set for the
// next transfer when there is one, else `made`.
Reply ChunkedReply(SensorModel& m, std::function<bool(int, const Net::StopSignal&)> made)
{
    std::optional<ChunkScript> scripted = m.Update([](SensorState& s) { return std::exchange(s.chunkScript, {}); });
    ByteWriter out;
    out.U32(0).U32(100);
    Reply reply{Status::Ok, out.Take()};
    if (scripted)
        reply.then = [script = *scripted](int fd, const Net::StopSignal& stop) { return SendScript(fd, script, stop); };
    else
        reply.then = std::move(made);
    return reply;
}

Reply SendBody(SensorModel& m, Bytes body)
{
    uint32_t size = m.Snapshot().chunkSize;
    return ChunkedReply(m, [script = Chunked(body, size)](int fd, const Net::StopSignal& stop) {
        return SendScript(fd, script, stop);
    });
}
} // namespace

Bytes LiveStreamChunk(uint32_t index, uint32_t size)
{
    Bytes chunk(size);
    FillGarbage(chunk.data(), chunk.size(), LiveStreamSeed + index);
    return chunk;
}

void AddChunkAndPackageCommands(std::map<uint16_t, CommandHandler>& commands, std::shared_ptr<SensorModel> model)
{
    SensorModel& m = *model;

    commands[Command::ExportCsv] = [&m](Session&, ByteReader&) { return SendBody(m, m.Snapshot().replayCsv); };
    commands[Command::ExportBitmap] = [&m](Session&, ByteReader& in) {
        int32_t type = in.S32();
        in.S32();
        if (type == PrimarySource)
            return Reply{Status::Parameter};
        return SendBody(m, m.Snapshot().replayBitmap);
    };
    commands[Command::ReadFileStreamed] = [&m](Session&, ByteReader& in) {
        std::string name = in.Text(TextField);
        if (m.Update([](SensorState& s) { return s.chunkScript.has_value(); }))
            return ChunkedReply(m, {});
        if (name == LiveStreamFile)
        {
            SensorState s = m.Snapshot();
            return ChunkedReply(m, [size = s.liveChunkSize, period = s.liveChunkPeriod](
                                       int fd, const Net::StopSignal& stop) { return StreamLive(fd, size, period, stop); });
        }
        std::optional<Bytes> file = m.Files().Get(name);
        if (!file)
            return Reply{Status::NotFound};
        return SendBody(m, *file);
    };

    commands[Command::Backup] = [&m](Session&, ByteReader&) {
        Bytes package = m.Snapshot().backupPackage;
        ByteWriter out;
        out.U32(static_cast<uint32_t>(package.size())).Raw(package);
        return Reply{Status::Ok, out.Take()};
    };
    commands[Command::Restore] = [&m](Session&, ByteReader& in) {
        uint32_t size = in.U32();
        if (size != in.Remaining())
            return Reply{Status::Parameter};
        std::span<const uint8_t> package = in.Raw(size);
        m.Update([&](SensorState& s) { s.restores.emplace_back(package.begin(), package.end()); });
        return Reply{Status::Ok};
    };
    commands[Command::Reset] = [&m](Session&, ByteReader&) {
        bool drops = m.Update([](SensorState& s) {
            ++s.resets;
            return s.resetDropsConnection;
        });
        Reply reply{Status::Ok};
        reply.close = drops;
        return reply;
    };
}
} // namespace SensorEmulator
