// The planar transform tool on a 2000 x 2000 surface with intensity turned by 30 degrees about its middle,
// nearest neighbour and bilinear: the frame through the host beside OpenCV's warpAffine of the heights with the
// same map (16-bit signed, constant border -32768), both on one worker and on one per processor. Wall-clock
// times; the ratios are printed at the end.
//
// A frame allocates its output arrays afresh and glibc would hand blocks that large back to the kernel at every
// frame; the benchmark keeps freed memory (mallopt), as a sensor's allocators do, so that page faults of fresh
// memory do not swamp the resampling.
#include <BasisTest/kParallelSeams.h>
#include <ToolFrame.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <thread>

using namespace TbxHost;

namespace
{
constexpr kSize side = 2000;
constexpr k64f pitch = 0.05;
constexpr k64f degrees = 30;

struct Input
{
    Frame frame;
    cv::Mat heights;
    cv::Matx23d map; // output pixel -> input pixel
    cv::Size size;   // of the tool's output grid

    Input()
    {
        SurfaceSpec spec;
        spec.columns = side;
        spec.rows = side;
        spec.scale = {pitch, pitch, 0.01};
        spec.offset = {-50, -50, 0};
        spec.slopeX = 0.05;
        spec.domes.push_back({5, -10, 30, 12});
        spec.intensity = true;
        frame.sources[0].surface = MakeSurface(spec);
        heights = cv::Mat(side, side, CV_16S, frame.sources[0].surface.heights.data());

        // The turned surface's box, about the middle (0, 0): the output grid OpenCV fills as well.
        const k64f a = degrees / 180 * M_PI, half = side * pitch / 2;
        const k64f extent = half * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)));
        const int columns = (int)std::ceil(2 * extent / pitch);
        size = cv::Size(columns, columns);
        const k64f first = -extent; // world position of output pixel 0
        // Output pixel (j, i) at (first + j pitch, first + i pitch), turned back by -a, in input pixels.
        const k64f c = std::cos(a), s = std::sin(a);
        map = cv::Matx23d(c, s, (c * first + s * first + 50) / pitch, -s, c, (-s * first + c * first + 50) / pitch);
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

unsigned Workers(const benchmark::State& state)
{
    return state.range(1) == 1 ? 1u : std::max(1u, std::thread::hardware_concurrency());
}

void ToolFrame(benchmark::State& state)
{
    BasisTest_SetParallelWorkerCount(Workers(state));
    Bench::RunToolFrames(state, TBX_SURFACE_PLANAR_TRANSFORM_PLUGIN, Data().frame, 0,
                         {{"RotationCenterSource", "2"},
                          {"AngleSource", "2"},
                          {"ZAngle", std::to_string(degrees)},
                          {"TranslationSource", "2"},
                          {"InterpolationMethod", std::to_string(state.range(0))}},
                         side * side);
}

void WarpAffine(benchmark::State& state)
{
    cv::setNumThreads((int)Workers(state));
    cv::Mat result;
    for (auto _ : state)
    {
        cv::warpAffine(Data().heights, result, Data().map, Data().size,
                       (state.range(0) == 0 ? cv::INTER_NEAREST : cv::INTER_LINEAR) | cv::WARP_INVERSE_MAP,
                       cv::BORDER_CONSTANT, cv::Scalar(-32768));
        benchmark::DoNotOptimize(result.data);
    }
    state.SetItemsProcessed(state.iterations() * (k64s)(side * side));
}
} // namespace

// Arguments: interpolation (0 nearest, 1 bilinear), workers (1, or 0 for one per processor).
BENCHMARK(ToolFrame)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(WarpAffine)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.2)->MinTime(1);

int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest glibc takes
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Runs are named by their arguments followed by their options.
    auto wall = [&](const std::string& prefix) {
        for (const auto& [name, seconds] : reporter.wallSeconds)
            if (name.rfind(prefix, 0) == 0)
                return seconds;
        return 0.0;
    };
    for (const char* method : {"0", "1"})
    {
        for (const char* workers : {"1", "0"})
        {
            const std::string args = std::string(method) + "/" + workers + "/";
            const double anchor = wall("WarpAffine/" + args);
            std::printf("tool frame / warpAffine, %s, %s (wall clock): %.2f\n", *method == '0' ? "nearest" : "bilinear",
                        *workers == '1' ? "one worker" : "one per processor",
                        anchor > 0 ? wall("ToolFrame/" + args) / anchor : 0.0);
        }
    }
    BasisTest_SetParallelWorkerCount(0);
    benchmark::Shutdown();
    return 0;
}
