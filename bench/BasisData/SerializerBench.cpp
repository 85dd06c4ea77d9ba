// Writing and reading 64 MB of k16s through the serializer over a memory stream, beside memcpy of the
// same bytes. The inline per-value paths (writing; reading inside and outside a section; in the machine's
// byte order and swapped) are measured beside their anchor, a hand-written append to and read from a byte
// buffer with a bounds check, swapping the same way. Run with --benchmark_repetitions=3
// --benchmark_enable_random_interleaving for ratios with a spread.
#include <Basis/Io/kMemory.h>
#include <Basis/Io/kSerializer.h>

#include <RatioReporter.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr kSize valueCount = 32 * 1024 * 1024; // 64 MB of k16s
constexpr bool littleHost = (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
constexpr kEndianness hostOrder = littleHost ? kENDIANNESS_LITTLE : kENDIANNESS_BIG;
constexpr kEndianness swappedOrder = littleHost ? kENDIANNESS_BIG : kENDIANNESS_LITTLE;

// Buffers and stream shared by the benchmarks. values is the input and isn't written after
// construction; target takes the output of copies, reads and the write anchor, so no benchmark may
// rely on what it holds.
struct Fixture
{
    std::vector<k16s> values = std::vector<k16s>(valueCount);
    std::vector<k16s> target = std::vector<k16s>(valueCount);
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;

    Fixture()
    {
        // The cast keeps the low 16 bits: i = 4681 gives 32767, and i = 4682 gives 32774, stored
        // as -32762. As 7 is odd, each run of 65536 values holds every 16-bit pattern once.
        for (kSize i = 0; i < valueCount; ++i)
            values[i] = (k16s)(i * 7);
        kMemory_Construct(&memory, kNULL);
        kMemory_Allocate(memory, valueCount * sizeof(k16s));
        kSerializer_Construct(&serializer, memory, kNULL, kNULL);
    }
    ~Fixture()
    {
        // The serializer was constructed over the memory stream, so it goes first, while its
        // stream still exists.
        kObject_Destroy(serializer);
        kObject_Destroy(memory);
    }
    // Moves only the stream's position; the contents and the serializer's byte order stay. Writers
    // flush before the next call, so that their bytes reach the stream ahead of the seek.
    void Rewind()
    {
        kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN);
    }
};

// Built on the first call and kept until exit, so stream position, byte order and target carry
// over from one benchmark to the next; each serializer benchmark sets the order and rewinds for
// itself.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// Call after the timing loop, when the iteration count is final. An iteration counts 33,554,432 *
// 2 = 67,108,864 bytes, and the casts keep the product in 64 bits.
void Bytes(benchmark::State& state)
{
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(valueCount * sizeof(k16s)));
}

// Benchmarks taking a byte-order argument: 0 the machine's, 1 swapped.
bool Swapped(const benchmark::State& state)
{
    // range(0) exists only for benchmarks registered with Arg, so the array benchmarks, which have
    // none, pass false to SetOrder instead.
    return state.range(0) != 0;
}

void SetOrder(Fixture& f, bool swapped)
{
    kSerializer_SetEndianness(f.serializer, swapped ? swappedOrder : hostOrder);
}

void Memcpy(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        memcpy(f.target.data(), f.values.data(), valueCount * sizeof(k16s));
        // Makes the compiler treat the copied bytes as read, so that it can't drop a copy whose
        // result is otherwise unused.
        benchmark::ClobberMemory();
    }
    Bytes(state);
}

void SerializerWriteArray(benchmark::State& state)
{
    Fixture& f = Shared();
    SetOrder(f, false);
    for (auto _ : state)
    {
        f.Rewind();
        kSerializer_Write16sArray(f.serializer, f.values.data(), valueCount);
        // Inside the timed loop, so that bytes the serializer still holds are paid for in the pass
        // that wrote them.
        kSerializer_Flush(f.serializer);
    }
    Bytes(state);
}

void SerializerReadArray(benchmark::State& state)
{
    Fixture& f = Shared();
    SetOrder(f, false);
    f.Rewind();
    kSerializer_Write16sArray(f.serializer, f.values.data(), valueCount);
    kSerializer_Flush(f.serializer);
    for (auto _ : state)
    {
        f.Rewind();
        kSerializer_Read16sArray(f.serializer, f.target.data(), valueCount);
        benchmark::ClobberMemory();
    }
    Bytes(state);
}

void SerializerWriteEachValue(benchmark::State& state)
{
    Fixture& f = Shared();
    SetOrder(f, Swapped(state));
    for (auto _ : state)
    {
        f.Rewind();
        for (kSize i = 0; i < valueCount; ++i)
            kSerializer_Write16u(f.serializer, (k16u)f.values[i]);
        kSerializer_Flush(f.serializer);
    }
    Bytes(state);
}

// The data is written as one array but read value by value, relying on an array having the same
// layout as its values one by one. The byte order is set before both, so they agree.
void ReadEachValue(benchmark::State& state, bool inSection)
{
    Fixture& f = Shared();
    SetOrder(f, Swapped(state));
    f.Rewind();
    if (inSection)
        kSerializer_BeginWrite(f.serializer, kTypeOf(k64u), kFALSE);
    kSerializer_Write16sArray(f.serializer, f.values.data(), valueCount);
    if (inSection)
        kSerializer_EndWrite(f.serializer);
    kSerializer_Flush(f.serializer);

    for (auto _ : state)
    {
        f.Rewind();
        // The section starts at position 0, so it has to be opened right after the rewind and with
        // the size type it was written with, k64u. Opening and closing it is timed, but once per
        // 33,554,432 values.
        if (inSection)
            kSerializer_BeginRead(f.serializer, kTypeOf(k64u), kFALSE);
        for (kSize i = 0; i < valueCount; ++i)
            kSerializer_Read16u(f.serializer, (k16u*)&f.target[i]);
        if (inSection)
            kSerializer_EndRead(f.serializer);
        benchmark::ClobberMemory();
    }
    Bytes(state);
}

void SerializerReadEachValue(benchmark::State& state)
{
    ReadEachValue(state, false);
}

void SerializerReadEachValueInSection(benchmark::State& state)
{
    ReadEachValue(state, true);
}

// The anchor of the per-value paths: a byte buffer whose position lives in memory, as a stream's does.
struct ByteCursor
{
    kByte* data;
    kSize capacity;
    kSize position;
    bool swap;

    bool Append(k16u value)
    {
        // Subtracting keeps the check free of overflow, given that position never exceeds
        // capacity. With capacity 4, position 2 leaves 2 bytes and passes; position 4 leaves 0 and
        // fails with nothing moved.
        if (capacity - position < sizeof(value))
            return false;
        if (swap)
            value = __builtin_bswap16(value);
        memcpy(data + position, &value, sizeof(value));
        position += sizeof(value);
        return true;
    }
    bool Take(k16u* value)
    {
        if (capacity - position < sizeof(*value))
            return false;
        memcpy(value, data + position, sizeof(*value));
        if (swap)
            *value = __builtin_bswap16(*value);
        position += sizeof(*value);
        return true;
    }
};

void AnchorWriteEachValue(benchmark::State& state)
{
    Fixture& f = Shared();
    ByteCursor cursor{(kByte*)f.target.data(), valueCount * sizeof(k16s), 0, Swapped(state)};
    for (auto _ : state)
    {
        cursor.position = 0;
        // Lets the address of cursor escape, so the compiler must keep position, capacity and swap
        // in memory and can't settle the swap branch beforehand.
        benchmark::DoNotOptimize(&cursor);
        for (kSize i = 0; i < valueCount; ++i)
            benchmark::DoNotOptimize(cursor.Append((k16u)f.values[i]));
        benchmark::ClobberMemory();
    }
    Bytes(state);
}

void AnchorReadEachValue(benchmark::State& state)
{
    Fixture& f = Shared();
    ByteCursor cursor{(kByte*)f.values.data(), valueCount * sizeof(k16s), 0, Swapped(state)};
    for (auto _ : state)
    {
        cursor.position = 0;
        benchmark::DoNotOptimize(&cursor);
        for (kSize i = 0; i < valueCount; ++i)
            benchmark::DoNotOptimize(cursor.Take((k16u*)&f.target[i]));
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
} // namespace

BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerWriteArray)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerReadArray)->Unit(benchmark::kMillisecond);
// Arg adds /0 and /1 to the names, which main puts together again to look up each result.
BENCHMARK(AnchorWriteEachValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AnchorReadEachValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerWriteEachValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerReadEachValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerReadEachValueInSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Shared(); // the 64 MB inputs, before any benchmark runs
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        reporter.PrintRatio("write array / memcpy", "SerializerWriteArray", "Memcpy");
        reporter.PrintRatio("read array / memcpy", "SerializerReadArray", "Memcpy");
        for (const char* arg : {"0", "1"})
        {
            const std::string order = (arg[0] == '0') ? "" : ", swapped";
            const std::string anchorWrite = std::string("AnchorWriteEachValue/") + arg;
            const std::string anchorRead = std::string("AnchorReadEachValue/") + arg;
            reporter.PrintRatio("write per value" + order, std::string("SerializerWriteEachValue/") + arg,
                                anchorWrite);
            reporter.PrintRatio("read per value, outside a section" + order,
                                std::string("SerializerReadEachValue/") + arg, anchorRead);
            reporter.PrintRatio("read per value, inside a section" + order,
                                std::string("SerializerReadEachValueInSection/") + arg, anchorRead);
        }
    });
}
