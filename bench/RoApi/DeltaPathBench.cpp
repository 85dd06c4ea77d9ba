// Reading one delta line whose path has 10^3 to 10^6 parts ("/A/V/V/.../V::=x", refused when applied: V holds
// no children), beside its anchor in the same run: the same line split at every "/" by hand. Both report the
// cost per part (items per second), which stays flat with the length when the path is read in linear time.
// Each runs one pass before it is timed and freed memory stays with the process, so that a size timed on one
// pass is not timed on faulting in fresh pages.
#include "ConfigurationFixture.h"

#include <RoApi/Configuration/DeltaConfigSerializer.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace ConfigurationFixture;

std::vector<unsigned char> Line(size_t parts)
{
    std::string line = "/A";
    for (size_t part = 1; part < parts; ++part)
        line += "/V";
    return Bytes(line + "::=x\r\n");
}

// Runs pass once untimed, then once per timed iteration; counts the parts.
template <typename Pass>
void Timed(benchmark::State& state, Pass pass)
{
    pass();
    for (auto _ : state)
        pass();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void DeltaPathRead(benchmark::State& state)
{
    const std::vector<unsigned char> line = Line((size_t)state.range(0));
    Tree tree;
    DeltaConfigSerializer delta(kNULL);

    Timed(state, [&] {
        try
        {
            delta.DeSerialize(tree.root, line);
        }
        catch (const Ro::Exception&)
        {
        }
    });
}

// The anchor: every part of the same line copied out once.
void SplitByHand(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = Line((size_t)state.range(0));
    const std::string line(bytes.begin(), bytes.end());

    Timed(state, [&] {
        std::vector<std::string> parts;
        const size_t end = line.find("::");
        for (size_t at = 1; at < end;)
        {
            const size_t slash = std::min(line.find('/', at), end);
            parts.push_back(line.substr(at, slash - at));
            at = slash + 1;
        }
        benchmark::DoNotOptimize(parts.data());
    });
}
} // namespace

BENCHMARK(SplitByHand)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeltaPathRead)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
