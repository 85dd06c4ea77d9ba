// The profile circle tool's frame on a uniform profile of 2000 points (an arc with a little noise), for each
// fitting method, beside one pass over the same points that gathers the sums of a least-squares circle: the
// memory-bound floor of any fit. The tool runs from its built plug-in; each frame gets a fresh output, made
// outside the timed part. At the end the time of each method is printed as a multiple of the floor.
#include <ToolFrame.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace
{
using namespace TbxHost;

constexpr kSize PointCount = 2000;

ProfileData Arc()
{
    ProfileData profile;
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.005);

    profile.scale = {0.02, 1, 0.001};
    profile.offset = {-20, 0, -5};
    for (kSize j = 0; j < PointCount; ++j)
    {
        double x = (double)j * profile.scale.x + profile.offset.x;
        double z = 2 + std::sqrt(25.0 * 25.0 - (x - 1) * (x - 1)) + noise(random);
        profile.ranges.push_back((k16s)std::lround((z - profile.offset.z) / profile.scale.z));
    }
    return profile;
}

const ProfileData& Input()
{
    static ProfileData profile = Arc();
    return profile;
}

void Tool(benchmark::State& state, std::map<std::string, std::string> params)
{
    Frame frame;
    frame.sources[0].type = TBX_DATA_TYPE_UNIFORM_PROFILE;
    frame.sources[0].profile = Input();
    Bench::RunToolFrames(state, CIRCLE_PLUGIN, frame, 0, params, PointCount);
}

// One pass over the ranges: each point to x and z, and the seven sums of the least-squares circle.
void OnePass(benchmark::State& state)
{
    const ProfileData& profile = Input();

    for (auto _ : state)
    {
        double sums[7] = {0, 0, 0, 0, 0, 0, 0};
        for (kSize j = 0; j < PointCount; ++j)
        {
            k16s v = profile.ranges[j];
            if (v == TBX_INVALID_RANGE)
                continue;
            double x = (double)j * profile.scale.x + profile.offset.x, z = v * profile.scale.z + profile.offset.z;
            sums[0] += x * x;
            sums[1] += x * z;
            sums[2] += x;
            sums[3] += z * z;
            sums[4] += z;
            sums[5] += -x * x * x - x * z * z;
            sums[6] += -x * x * z - z * z * z;
        }
        benchmark::DoNotOptimize(sums);
    }
    state.SetItemsProcessed(state.iterations() * (k64s)PointCount);
}

} // namespace

BENCHMARK(OnePass);
BENCHMARK_CAPTURE(Tool, IterativeLeastSquares, {{"numRegions", "0"}, {"FittingMethod", "0"}});
BENCHMARK_CAPTURE(Tool, IterativeLeastSquares10Percent,
                  {{"numRegions", "0"}, {"FittingMethod", "0"}, {"OutlierPercentage", "10"}});
BENCHMARK_CAPTURE(Tool, Ransac, {{"numRegions", "0"}, {"FittingMethod", "1"}});
BENCHMARK_CAPTURE(Tool, IterativeRobustLeastSquares, {{"numRegions", "0"}, {"FittingMethod", "2"}});
BENCHMARK_CAPTURE(Tool, IterativeRobustLeastSquares10Percent,
                  {{"numRegions", "0"}, {"FittingMethod", "2"}, {"OutlierPercentage", "10"}});

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nper-frame time as a multiple of one pass over the %zu points:\n", (size_t)PointCount);
    for (const std::string& name : reporter.order)
        std::printf("  %-48s %8.1f\n", name.c_str(), reporter.Ratio(name, "OnePass"));
    benchmark::Shutdown();
    return 0;
}
