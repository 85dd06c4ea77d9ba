// Round trips of the control client (GetProtocolVersion: a 6-byte command, a 12-byte reply) beside a raw
// loopback ping-pong of the same bytes, both against the same scripted sensor thread. Compare the round
// trips per second of the two.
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

void Require(bool condition)
{
    if (!condition)
        abort();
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
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(Peer().Port());
    int noDelay = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    Require(connect(fd, (sockaddr*)&address, sizeof(address)) == 0);

    uint8_t reply[12];
    for (auto _ : state)
    {
        Require(send(fd, versionCommand, sizeof(versionCommand), 0) == sizeof(versionCommand));
        Require(recv(fd, reply, sizeof(reply), MSG_WAITALL) == sizeof(reply));
    }
    close(fd);
}
} // namespace

BENCHMARK(GetProtocolVersion)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawPingPong)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
