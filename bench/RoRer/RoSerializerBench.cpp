// The data serializer reading and writing a stream of large sets (a stamp message of 1,000 stamps and a
// health message of 4,000 indicators each, 128 KiB a set, 64 sets), beside memcpy of the same bytes.
// Compare the bytes per second of the three.
#include "RoMsgTestAssembly.h"

#include <Basis/Io/kMemory.h>

#include <RatioReporter.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Shared builds the sets and their serialized bytes once, and the benchmarks then work from that
// one fixture. ReadStream parses the bytes through an attached stream, WriteStream serializes the
// kept sets into a buffer of its own, and Memcpy copies the bytes. All three count the same bytes
// per iteration, so their rates compare directly.
constexpr kSize setCount = 64;
constexpr kSize stampCount = 1000;
constexpr kSize indicatorCount = 4000;

// Ends the process on a failed status, in the setup and inside the timed loops alike, so failed
// work is not timed.
void Require(kStatus status)
{
    if (!kSuccess(status))
        abort();
}

// The assembly and the stream's bytes, made once.
struct Fixture
{
    Fixture()
    {
        Require(RoMsgTestAssembly::Construct(&assembly));
        Require(kMemory_Construct(&memory, kNULL));
        Require(RoSerializer_Construct(&serializer, memory, kNULL));

        for (kSize s = 0; s < setCount; ++s)
        {
            RoDataSet set = kNULL;
            RoStampMsg stamps = kNULL;
            RoHealthMsg health = kNULL;

            Require(RoDataSet_Construct(&set, kNULL));
            Require(RoStampMsg_Construct(&stamps, kNULL));
            Require(RoStampMsg_Allocate(stamps, stampCount));
            // The first value runs on from set to set: stamp 5 of set 2 gets 2 * 1000 + 5 = 2005,
            // and its second value is 5 * 1000 = 5000.
            for (kSize i = 0; i < stampCount; ++i)
                *RoStampMsg_At(stamps, i) = {s * stampCount + i, i * 1000, (k64s)i, 0, 0, (k32u)i, 0, 0, i};
            Require(RoDataSet_Add(set, stamps));

            Require(RoHealthMsg_Construct(&health, kNULL));
            Require(RoHealthMsg_Allocate(health, indicatorCount));
            // The first two values together are unique within a message: indicator 250 gets 20050
            // and 2, out of 100 by 40 pairs.
            for (kSize i = 0; i < indicatorCount; ++i)
                *RoHealthMsg_At(health, i) = {(k32u)(20000 + i % 100), (k32u)(i / 100), (k64s)(s + i)};
            Require(RoDataSet_Add(set, health));

            Require(kSerializer_WriteObject(serializer, set));
            sets.push_back(set);
        }
        const kByte* begin = (const kByte*)kMemory_At(memory, 0);
        bytes.assign(begin, begin + kMemory_Length(memory));
    }

    kAssembly assembly = kNULL;
    kMemory memory = kNULL;
    RoSerializer serializer = kNULL;
    std::vector<RoDataSet> sets;
    std::vector<kByte> bytes;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void ReadStream(benchmark::State& state)
{
    Fixture& fixture = Shared();
    kMemory memory = kNULL;
    RoSerializer serializer = kNULL;

    Require(kMemory_Construct(&memory, kNULL));
    Require(RoSerializer_Construct(&serializer, memory, kNULL));

    for (auto _ : state)
    {
        // Attaching anew starts each pass at byte 0; without it a second pass would begin where
        // the last one ended.
        Require(kMemory_Attach(memory, fixture.bytes.data(), 0, fixture.bytes.size(), fixture.bytes.size()));

        for (kSize s = 0; s < setCount; ++s)
        {
            RoDataSet set = kNULL;
            Require(kSerializer_ReadObject(serializer, &set, kNULL));
            benchmark::DoNotOptimize(set);
            // Freeing the set happens inside the timed loop, so the read figure includes it.
            kObject_Destroy(set);
        }
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * fixture.bytes.size()));
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
}

void WriteStream(benchmark::State& state)
{
    Fixture& fixture = Shared();
    kMemory memory = kNULL;
    RoSerializer serializer = kNULL;

    Require(kMemory_Construct(&memory, kNULL));
    // Room for a whole pass is taken before timing, so the loop does not measure the buffer's
    // growth.
    Require(kMemory_Reserve(memory, fixture.bytes.size()));
    Require(RoSerializer_Construct(&serializer, memory, kNULL));

    for (auto _ : state)
    {
        Require(kMemory_SetLength(memory, 0));

        for (RoDataSet set : fixture.sets)
            Require(kSerializer_WriteObject(serializer, set));

        benchmark::ClobberMemory();
    }
    // The last pass must leave exactly the fixture's byte count, which also shows that passes did
    // not pile up in the buffer.
    if (kMemory_Length(memory) != fixture.bytes.size())
        abort();

    state.SetBytesProcessed((int64_t)(state.iterations() * fixture.bytes.size()));
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
}

// The anchor: a copy of the stream's bytes into a buffer of the same size.
void Memcpy(benchmark::State& state)
{
    Fixture& fixture = Shared();
    // Filling the buffer touches its pages before the loop, keeping first-use page faults out of
    // the timed copy.
    std::vector<kByte> copy(fixture.bytes.size(), 1);

    for (auto _ : state)
    {
        memcpy(copy.data(), fixture.bytes.data(), fixture.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * fixture.bytes.size()));
}
} // namespace

BENCHMARK(ReadStream)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteStream)->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Shared(); // the sets and their bytes, before any benchmark runs
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        // The names must match the registered functions; PrintRatio prints nothing if either has
        // no runs, as under a filter.
        reporter.PrintRatio("\"rovdat\" write of stamp and health sets / memcpy", "WriteStream", "Memcpy");
        reporter.PrintRatio("\"rovdat\" read of stamp and health sets / memcpy", "ReadStream", "Memcpy");
    });
}
