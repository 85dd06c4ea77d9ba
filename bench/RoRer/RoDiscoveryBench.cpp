// Reading an extended discovery reply with 20 properties (about 600 bytes): the extended-information
// reader alone, and the enumeration's whole dispatch of the datagram (reply id, reader, record into
// the cycle's map), beside memcpy of the same bytes. Times are per reply, in microseconds.
#include "RoDiscoveryReplyBytes.h"
#include "RoDiscoveryTestAssembly.h"

#include <BasisTest/kTestNetwork.h>
#include <RoRer/Internal/RoDiscovery.h>

#include <Basis/Io/kMemory.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// A failed call ends the process, so no time is ever reported for a run whose calls did not
// succeed.
void Require(kStatus status)
{
    if (!kSuccess(status))
        abort();
}

struct Fixture
{
    Fixture()
    {
        BasisTest_EnableLoopbackNetwork(kTRUE);
        Require(RoDiscoveryTestAssembly::Construct(&assembly));
        Require(RoDiscovery_Construct(&discovery, kFALSE, kNULL));

        RoDiscoveryReplyBytes::Reply reply;
        // Four named properties here and sixteen from the loop (i = 4 to 19) make the 20 that
        // ReadExtendedInfo checks for.
        reply.properties = {{"PartNumber", "ST2340-1A"}, {"ModelNumber", "2340"},
                            {"ModelDisplayName", "Sentrel 2340"}, {"Family", "Sentrel"}};
        for (int i = 4; i < 20; ++i)
            reply.properties.push_back({"Property" + std::to_string(i), "value of property " + std::to_string(i)});
        reply.trailer = RoDiscoveryReplyBytes::Trailer{1, {10, 0, 0, 7}};
        bytes = reply.Encode();
    }

    kAssembly assembly = kNULL;
    RoDiscovery discovery = kNULL;
    RoDiscoveryReplyBytes::Bytes bytes;
};

Fixture& Shared()
{
    // Built by the first benchmark that asks, before its timed loop, then reused, so all three
    // work on the same bytes.
    static Fixture fixture;
    return fixture;
}

void ReadExtendedInfo(benchmark::State& state)
{
    Fixture& fixture = Shared();
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;
    RoDiscoveryExtInfo info = kNULL;

    Require(kMemory_Construct(&memory, kNULL));
    Require(kSerializer_Construct(&serializer, memory, kNULL, kNULL));
    Require(RoDiscoveryExtInfo_Construct(&info, kNULL));
    for (auto _ : state)
    {
        // Each read consumes the stream, so attaching again puts it back at offset 0 with the
        // whole reply ahead.
        Require(kMemory_Attach(memory, fixture.bytes.data(), 0, fixture.bytes.size(), fixture.bytes.size()));
        Require(RoDiscoveryExtInfo_Read(info, serializer, kNULL));
        benchmark::DoNotOptimize(info);
    }
    // The same info object takes every read. A count still at 20 shows that a read replaces the
    // earlier properties instead of adding to them.
    if (RoDiscoveryExtInfo_PropertyCount(info) != 20)
        abort();
    kObject_Destroy(info);
    // The serializer was constructed over the memory stream, so it goes first.
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
}

void DispatchEnumReply(benchmark::State& state)
{
    Fixture& fixture = Shared();
    kIpEndPoint sender = {kIpAddress_LoopbackV4(), 3220};

    for (auto _ : state)
    {
        // Loading must come before parsing: the parser is given only the sender and takes the
        // datagram from the discovery object.
        Require(xRoDiscovery_LoadDatagram(fixture.discovery, fixture.bytes.data(), fixture.bytes.size()));
        Require(RoDiscovery_ParseReceivedEnumReply(fixture.discovery, &sender));
        benchmark::ClobberMemory();
    }
    // However many iterations ran, the same reply from the same sender must leave one record, so
    // the map does not grow during the timing.
    if (kMap_Count(xRoDiscovery_CastRaw(fixture.discovery)->sensorInfoMap) != 1)
        abort();
}

// The anchor: a copy of the datagram.
void Memcpy(benchmark::State& state)
{
    Fixture& fixture = Shared();
    // Filling with ones writes every byte of the destination before the timing starts.
    RoDiscoveryReplyBytes::Bytes copy(fixture.bytes.size(), 1);

    for (auto _ : state)
    {
        memcpy(copy.data(), fixture.bytes.data(), fixture.bytes.size());
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(ReadExtendedInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(DispatchEnumReply)->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
