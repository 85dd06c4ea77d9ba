// The profile point cloud tool's frame on a sensor pair of raw profiles of 10,000 points with intensity (four
// data outputs), beside a memcpy of the bytes the outputs hold: per source a uniform profile (2 bytes a point),
// a point cloud (4 bytes a point) and twice the intensities (1 byte a point). At the end the tool's time is
// printed as a multiple of the memcpy's: 2 means half the memcpy bandwidth.
#include <ToolFrame.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace
{
using namespace TbxHost;

constexpr kSize PointCount = 10000;
constexpr kSize OutputBytes = 2 * PointCount * (2 + 4 + 1 + 1);

ProfileData RawProfile(k32u seed)
{
    ProfileData profile;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> z(-20000, 20000);

    profile.raw = true;
    profile.scale = {0.01, 1, 0.005};
    profile.offset = {0, 0, 10};
    for (kSize i = 0; i < PointCount; ++i)
    {
        profile.points.push_back({(k16s)(i * 3 - 15000), (k16s)z(random)});
        profile.intensity.push_back((k8u)(i & 0xFF));
    }
    return profile;
}

void Tool(benchmark::State& state)
{
    Frame frame;
    for (k32s source : {0, 1})
    {
        frame.sources[source].type = TBX_DATA_TYPE_RAW_PROFILE;
        frame.sources[source].profile = RawProfile((k32u)source + 1);
    }
    Bench::RunToolFrames(state, POINT_CLOUD_PLUGIN, frame, 4, {}, PointCount * 2);
    state.SetBytesProcessed(state.iterations() * (k64s)OutputBytes);
}

void Memcpy(benchmark::State& state)
{
    std::vector<char> from(OutputBytes, 1), to(OutputBytes);

    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), OutputBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (k64s)OutputBytes);
}
} // namespace

BENCHMARK(Memcpy);
BENCHMARK(Tool);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntool frame / memcpy of the %zu output bytes: %.2f\n", OutputBytes, reporter.Ratio("Tool", "Memcpy"));
    benchmark::Shutdown();
    return 0;
}
