// Writing and reading 64 MB of k16s through the serializer over a memory stream, beside memcpy of the
// same bytes. The inline per-value paths are measured beside a hand-written append to and read from a
// byte buffer with a bounds check, their anchor.
#include <Basis/Io/kMemory.h>
#include <Basis/Io/kSerializer.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr kSize valueCount = 32 * 1024 * 1024; // 64 MB of k16s

struct Fixture
{
    std::vector<k16s> values = std::vector<k16s>(valueCount);
    std::vector<k16s> target = std::vector<k16s>(valueCount);
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;

    Fixture()
    {
        for (kSize i = 0; i < valueCount; ++i)
            values[i] = (k16s)(i * 7);
        kMemory_Construct(&memory, kNULL);
        kMemory_Allocate(memory, valueCount * sizeof(k16s));
        kSerializer_Construct(&serializer, memory, kNULL, kNULL);
    }
    ~Fixture()
    {
        kObject_Destroy(serializer);
        kObject_Destroy(memory);
    }
    void Rewind()
    {
        kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void Bytes(benchmark::State& state)
{
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(valueCount * sizeof(k16s)));
}

void Memcpy(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        memcpy(f.target.data(), f.values.data(), valueCount * sizeof(k16s));
        benchmark::ClobberMemory();
    }
    Bytes(state);
}

void SerializerWriteArray(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        f.Rewind();
        kSerializer_Write16sArray(f.serializer, f.values.data(), valueCount);
        kSerializer_Flush(f.serializer);
    }
    Bytes(state);
}

void SerializerReadArray(benchmark::State& state)
{
    Fixture& f = Shared();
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
    for (auto _ : state)
    {
        f.Rewind();
        for (kSize i = 0; i < valueCount; ++i)
            kSerializer_Write16u(f.serializer, (k16u)f.values[i]);
        kSerializer_Flush(f.serializer);
    }
    Bytes(state);
}

void ReadEachValue(benchmark::State& state, bool inSection)
{
    Fixture& f = Shared();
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
        if (inSection) // inside a section the reads are copied from the stream's buffer inline
            kSerializer_BeginRead(f.serializer, kTypeOf(k64u), kFALSE);
        for (kSize i = 0; i < valueCount; ++i)
            kSerializer_Read16u(f.serializer, (k16u*)&f.target[i]);
        if (inSection)
            kSerializer_EndRead(f.serializer);
        benchmark::ClobberMemory();
    }
    Bytes(state);
}

// The anchor of the per-value paths: a byte buffer whose position lives in memory, as a stream's does.
struct ByteCursor
{
    kByte* data;
    kSize capacity;
    kSize position;

    bool Append(k16u value)
    {
        if (capacity - position < sizeof(value))
            return false;
        memcpy(data + position, &value, sizeof(value));
        position += sizeof(value);
        return true;
    }
    bool Take(k16u* value)
    {
        if (capacity - position < sizeof(*value))
            return false;
        memcpy(value, data + position, sizeof(*value));
        position += sizeof(*value);
        return true;
    }
};

void AnchorWriteEachValue(benchmark::State& state)
{
    Fixture& f = Shared();
    ByteCursor cursor{(kByte*)f.target.data(), valueCount * sizeof(k16s), 0};
    for (auto _ : state)
    {
        cursor.position = 0;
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
    ByteCursor cursor{(kByte*)f.values.data(), valueCount * sizeof(k16s), 0};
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

void SerializerReadEachValue(benchmark::State& state)
{
    ReadEachValue(state, false);
}

void SerializerReadEachValueInSection(benchmark::State& state)
{
    ReadEachValue(state, true);
}
} // namespace

BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerWriteArray)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerReadArray)->Unit(benchmark::kMillisecond);
BENCHMARK(AnchorWriteEachValue)->Unit(benchmark::kMillisecond);
BENCHMARK(AnchorReadEachValue)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerWriteEachValue)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerReadEachValue)->Unit(benchmark::kMillisecond);
BENCHMARK(SerializerReadEachValueInSection)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
