// The control client against a scripted sensor thread, beside the same bytes moved over a plain loopback
// socket to the same sensor:
//   - round trips of GetProtocolVersion (a 6-byte command, a 12-byte reply) beside a raw ping-pong;
//   - ReadFile and WriteFile of 8 MiB beside a raw exchange of the same frames.
// Compare the times of each pair.
#include "RoControlTestAssembly.h"
#include "ScriptedPeer.h"

#include <RoRer/Internal/RoControl.h>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
using Bytes = RoControlTest::ScriptedPeer::Bytes;

const Bytes versionReply{12, 0, 0, 0, 0x11, 0x45, 1, 0, 0, 0, 101, 21};
const uint8_t versionCommand[6] = {6, 0, 0, 0, 0x11, 0x45};

constexpr size_t fileSize = 8u << 20;

void Require(bool condition)
{
    if (!condition)
        abort();
}

void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A frame of the size (counting itself) and id, then a status when it is a reply, then zeros.
Bytes FrameOf(size_t size, uint16_t id, bool reply)
{
    Bytes frame(size);
    Put32(frame, 0, static_cast<uint32_t>(size));
    frame[4] = static_cast<uint8_t>(id);
    frame[5] = static_cast<uint8_t>(id >> 8);
    if (reply)
        frame[6] = 1;
    return frame;
}

// The reply of ReadFile carrying the file: header, u32 size, the bytes.
Bytes ReadFileReply()
{
    Bytes reply = FrameOf(14 + fileSize, 0x1007, true);
    Put32(reply, 10, static_cast<uint32_t>(fileSize));
    return reply;
}

// A scripted sensor that answers every frame with the same reply, and a client opened to it.
struct Sensor
{
    explicit Sensor(Bytes reply) { peer.SetStandingReply(std::move(reply)); }

    ~Sensor()
    {
        kObject_Destroy(control);
        kObject_Destroy(assembly);
    }

    RoControl Client()
    {
        if (!control)
        {
            Require(kSuccess(RoControlTestAssembly::Construct(&assembly)));
            Require(kSuccess(RoControl_Construct(&control, kNULL)));
            peer.Queue(Bytes{10, 0, 0, 0, 0, 0, 0x1a, 0xfc, 0xff, 0xff});
            peer.Queue(versionReply);
            Require(RoControl_Open(control, kIpAddress_LoopbackV4(), peer.Port(), peer.Port()) == kOK);
        }
        return control;
    }

    RoControlTest::ScriptedPeer peer;
    kAssembly assembly = kNULL;
    RoControl control = kNULL;
};

int Connect(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    int noDelay = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    Require(connect(fd, (sockaddr*)&address, sizeof(address)) == 0);
    return fd;
}

void SendAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = send(fd, data, size, 0);
        Require(n > 0);
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void ReceiveAll(int fd, uint8_t* data, size_t size)
{
    Require(recv(fd, data, size, MSG_WAITALL) == static_cast<ssize_t>(size));
}

// The scripted sensor answers every frame, the probe included, with the version reply.
RoControlTest::ScriptedPeer& Peer()
{
    static RoControlTest::ScriptedPeer peer;
    peer.SetStandingReply(versionReply);
    return peer;
}

void GetProtocolVersion(benchmark::State& state)
{
    kAssembly assembly = kNULL;
    RoControl control = kNULL;
    kVersion version = 0;

    Require(kSuccess(RoControlTestAssembly::Construct(&assembly)));
    Require(kSuccess(RoControl_Construct(&control, kNULL)));
    Require(kSuccess(RoControl_Open(control, kIpAddress_LoopbackV4(), Peer().Port(), Peer().Port())));

    for (auto _ : state)
        Require(RoControl_GetProtocolVersion(control, &version) == kOK);

    Require(version == kVersion_Create(101, 21, 0, 0));
    kObject_Destroy(control);
    kObject_Destroy(assembly);
}

// The anchor: the same command and reply over a plain blocking socket.
void RawPingPong(benchmark::State& state)
{
    int fd = Connect(Peer().Port());
    uint8_t reply[12];
    for (auto _ : state)
    {
        SendAll(fd, versionCommand, sizeof(versionCommand));
        ReceiveAll(fd, reply, sizeof(reply));
    }
    close(fd);
}

// The sensor sends an 8 MiB file in one reply.
void ReadFile(benchmark::State& state)
{
    static Sensor sensor(ReadFileReply());
    RoControl control = sensor.Client();
    for (auto _ : state)
    {
        kByte* data = kNULL;
        kSize size = 0;
        Require(RoControl_ReadFile(control, "big.bin", &data, &size, kNULL) == kOK && size == fileSize);
        kAlloc_Free(kAlloc_App(), data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

void RawReadFile(benchmark::State& state)
{
    static Sensor sensor(ReadFileReply());
    Bytes command = FrameOf(70, 0x1007, false);
    Bytes reply(14 + fileSize);
    int fd = Connect(sensor.peer.Port());
    for (auto _ : state)
    {
        SendAll(fd, command.data(), command.size());
        ReceiveAll(fd, reply.data(), reply.size());
    }
    close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

// The client sends an 8 MiB file in one command.
void WriteFile(benchmark::State& state)
{
    static Sensor sensor(FrameOf(10, 0x1006, true));
    RoControl control = sensor.Client();
    Bytes file(fileSize, 0x5a);
    for (auto _ : state)
        Require(RoControl_WriteFile(control, "big.bin", file.data(), file.size()) == kOK);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

void RawWriteFile(benchmark::State& state)
{
    static Sensor sensor(FrameOf(10, 0x1006, true));
    Bytes command = FrameOf(74 + fileSize, 0x1006, false);
    uint8_t reply[10];
    int fd = Connect(sensor.peer.Port());
    for (auto _ : state)
    {
        SendAll(fd, command.data(), command.size());
        ReceiveAll(fd, reply, sizeof(reply));
    }
    close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}
} // namespace

BENCHMARK(GetProtocolVersion)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawPingPong)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(RawReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteFile)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWriteFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
