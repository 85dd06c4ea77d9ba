// Frames of the data stream read and written by the data serializer beside their anchors in the same
// run: a surface frame {stamp, 2000 x 2000 uniform surface, intensity} (12 MB) read from and written to
// memory beside memcpy of its bytes, and 10,000 profile frames {stamp, 1 x 2048 point-cloud profile,
// intensity, 4 measurements} read beside memcpy of their bytes with one malloc and free per message.
// Compare bytes per second (surface) and time per set (profiles).
#include "RoMsgTestAssembly.h"

#include <Basis/Io/kMemory.h>

#include <RatioReporter.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr kSize surfaceSide = 2000;
constexpr kSize profileWidth = 2048;
constexpr kSize profileSets = 10000;
constexpr kSize measurements = 4;
// The stamp, the profile and the intensity, plus the measurements: 3 + 4 = 7.
// ProfileMemcpyAndAllocations makes this many blocks per set, so the sum must follow what
// ProfileSet adds.
constexpr kSize profileMessages = 3 + measurements;

void Require(kStatus status)
{
    if (!kSuccess(status))
        abort();
}

// The new message is handed to a set by the caller. The builders here never destroy a message
// after RoDataSet_Add; they destroy or keep the set alone.
RoStampMsg Stamp(kSize frame)
{
    RoStampMsg msg = kNULL;
    Require(RoStampMsg_Construct(&msg, kNULL));
    Require(RoStampMsg_Allocate(msg, 1));
    RoStampMsg_At(msg, 0)->frameIndex = frame;
    return msg;
}

RoDataSet SurfaceSet()
{
    RoDataSet set = kNULL;
    RoUniformSurfaceMsg surface = kNULL;
    RoSurfaceIntensityMsg intensity = kNULL;

    Require(RoDataSet_Construct(&set, kNULL));
    Require(RoDataSet_Add(set, Stamp(0)));
    Require(RoUniformSurfaceMsg_Construct(&surface, kNULL));
    Require(RoUniformSurfaceMsg_Allocate(surface, surfaceSide, surfaceSide));
    // The largest height is 1999 + 1999 = 3998, which fits k16s. At two bytes each, the 2000 x
    // 2000 heights take 8 MB of the frame.
    for (kSize row = 0; row < surfaceSide; ++row)
        for (kSize column = 0; column < surfaceSide; ++column)
            RoUniformSurfaceMsg_RowAt(surface, row)[column] = (k16s)(row + column);
    Require(RoDataSet_Add(set, surface));
    Require(RoSurfaceIntensityMsg_Construct(&intensity, kNULL));
    Require(RoSurfaceIntensityMsg_Allocate(intensity, surfaceSide, surfaceSide));
    Require(RoDataSet_Add(set, intensity));
    return set;
}

RoDataSet ProfileSet(kSize frame)
{
    RoDataSet set = kNULL;
    RoProfilePointCloudMsg profile = kNULL;
    RoProfileIntensityMsg intensity = kNULL;

    Require(RoDataSet_Construct(&set, kNULL));
    Require(RoDataSet_Add(set, Stamp(frame)));
    Require(RoProfilePointCloudMsg_Construct(&profile, kNULL));
    Require(RoProfilePointCloudMsg_Allocate(profile, 1, profileWidth));
    Require(RoDataSet_Add(set, profile));
    Require(RoProfileIntensityMsg_Construct(&intensity, kNULL));
    Require(RoProfileIntensityMsg_Allocate(intensity, 1, profileWidth));
    Require(RoDataSet_Add(set, intensity));
    for (kSize i = 0; i < measurements; ++i)
    {
        RoMeasurementMsg msg = kNULL;
        Require(RoMeasurementMsg_Construct(&msg, kNULL));
        Require(RoMeasurementMsg_Allocate(msg, 1));
        // The four measurements carry 0, 1.5, 3 and 4.5.
        RoMeasurementMsg_At(msg, 0)->value = 1.5 * (k64f)i;
        Require(RoDataSet_Add(set, msg));
    }
    return set;
}

// A memory stream and a data serializer over it.
struct Channel
{
    Channel()
    {
        Require(kMemory_Construct(&memory, kNULL));
        Require(RoSerializer_Construct(&serializer, memory, kNULL));
    }
    // Reverse order of construction, since the serializer works on the memory stream.
    ~Channel()
    {
        kObject_Destroy(serializer);
        kObject_Destroy(memory);
    }
    // Copies everything written so far, from offset 0 up to the stream's length, so the result
    // stays valid after the channel is destroyed.
    std::vector<kByte> Bytes() const
    {
        const kByte* begin = (const kByte*)kMemory_At(memory, 0);
        return std::vector<kByte>(begin, begin + kMemory_Length(memory));
    }

    kMemory memory = kNULL;
    RoSerializer serializer = kNULL;
};

// The assembly, the surface set and the streams' bytes, made once.
struct Fixture
{
    Fixture()
    {
        Require(RoMsgTestAssembly::Construct(&assembly));
        surface = SurfaceSet();
        {
            // The inner block ends this channel, and releases its stream, before the much longer
            // profile stream is built.
            Channel out;
            Require(kSerializer_WriteObject(out.serializer, surface));
            surfaceBytes = out.Bytes();
        }
        Channel out;
        // All the sets go back to back into one stream, with frame indices 0 to 9999. Each is
        // destroyed once written, so only one profile set exists at a time.
        for (kSize i = 0; i < profileSets; ++i)
        {
            RoDataSet set = ProfileSet(i);
            Require(kSerializer_WriteObject(out.serializer, set));
            kObject_Destroy(set);
        }
        profileBytes = out.Bytes();
    }

    kAssembly assembly = kNULL;
    RoDataSet surface = kNULL;
    std::vector<kByte> surfaceBytes;
    std::vector<kByte> profileBytes;
};

Fixture& Shared()
{
    // The first benchmark to run pays for building both streams, outside its timed loop.
    static Fixture fixture;
    return fixture;
}

// Reads count sets one after another from the start of bytes in each iteration. The count must not
// exceed the number of sets written there, because a read past the end would fail and abort.
void ReadSets(std::vector<kByte>& bytes, kSize count, benchmark::State& state)
{
    Channel in;

    for (auto _ : state)
    {
        // The previous iteration left the stream at its end; attaching again starts it over at
        // offset 0.
        Require(kMemory_Attach(in.memory, bytes.data(), 0, bytes.size(), bytes.size()));
        for (kSize i = 0; i < count; ++i)
        {
            RoDataSet set = kNULL;
            Require(kSerializer_ReadObject(in.serializer, &set, kNULL));
            benchmark::DoNotOptimize(set);
            // Destroying the set inside the timed loop charges the release of its messages to the
            // read, and keeps memory from growing with the iterations.
            kObject_Destroy(set);
        }
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * bytes.size()));
}

void SurfaceRead(benchmark::State& state)
{
    ReadSets(Shared().surfaceBytes, 1, state);
}

void SurfaceWrite(benchmark::State& state)
{
    Fixture& fixture = Shared();
    Channel out;
    // Room for the whole frame is made up front, so growing the buffer is not part of the timed
    // write.
    Require(kMemory_Reserve(out.memory, fixture.surfaceBytes.size()));

    for (auto _ : state)
    {
        // Without this reset each write would add another 12 MB behind the last one.
        Require(kMemory_SetLength(out.memory, 0));
        Require(kSerializer_WriteObject(out.serializer, fixture.surface));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * fixture.surfaceBytes.size()));
}

// The anchor: a copy of the surface frame's bytes into a buffer of the same size.
void SurfaceMemcpy(benchmark::State& state)
{
    Fixture& fixture = Shared();
    std::vector<kByte> copy(fixture.surfaceBytes.size(), 1);

    for (auto _ : state)
    {
        memcpy(copy.data(), fixture.surfaceBytes.data(), fixture.surfaceBytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * fixture.surfaceBytes.size()));
}

void ProfileRead(benchmark::State& state)
{
    ReadSets(Shared().profileBytes, profileSets, state);
    // The rate is sets per second, and inverting it gives seconds per set. For example, 10
    // iterations are 100,000 sets; in 0.2 s that is 500,000 per second, or 2e-6 s, which is 2 us
    // per set.
    state.counters["us/set"] = benchmark::Counter((double)(state.iterations() * profileSets),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The anchor: each set's bytes copied, with one malloc and free per message.
void ProfileMemcpyAndAllocations(benchmark::State& state)
{
    Fixture& fixture = Shared();
    // The division is exact because each set has the same messages with the same dimensions; only
    // the frame index differs, and that does not change the size.
    kSize setSize = fixture.profileBytes.size() / profileSets;
    std::vector<kByte> copy(setSize, 1);
    void* blocks[profileMessages];

    for (auto _ : state)
    {
        for (kSize s = 0; s < profileSets; ++s)
        {
            // All seven blocks are allocated before the copy and freed after it, so they are alive
            // together, as the messages of a set are. The 64 bytes are a fixed size that leaves
            // out the payload, whose cost is covered by the memcpy.
            for (void*& block : blocks)
            {
                block = malloc(64);
                // Making the pointer escape stops the compiler from removing a malloc and free
                // pair whose block is never used.
                benchmark::DoNotOptimize(block);
            }
            // The source moves through the whole stream, one set at a time, while the destination
            // stays the same one-set buffer.
            memcpy(copy.data(), fixture.profileBytes.data() + s * setSize, setSize);
            benchmark::ClobberMemory();
            for (void* block : blocks)
                free(block);
        }
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * fixture.profileBytes.size()));
    state.counters["us/set"] = benchmark::Counter((double)(state.iterations() * profileSets),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(SurfaceRead)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfileMemcpyAndAllocations)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The benchmarks are looked up by name, so these strings must match the functions registered
    // above. The first name is the one measured, the second its anchor.
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        reporter.PrintRatio("\"rovdat\" write of a surface frame / memcpy", "SurfaceWrite", "SurfaceMemcpy");
        reporter.PrintRatio("\"rovdat\" read of a surface frame / memcpy", "SurfaceRead", "SurfaceMemcpy");
        reporter.PrintRatio("profile frames read / memcpy and allocations", "ProfileRead", "ProfileMemcpyAndAllocations");
    });
}
