// The spike noise removal tool on a 2000 x 2000 surface (a noisy plane with spikes and 1 % points without data)
// with 5 x 5 and 201 x 201 pixel kernels: the frame through the host beside OpenCV's box filter of the same
// kernel on the heights as 32-bit floats, on one thread. The ratios are printed at the end.
//
// A frame allocates about ten arrays of 8 MB. glibc hands blocks that large back to the kernel when they are
// freed, so every frame would pay the page faults of fresh memory, which dominate the time on a virtual
// machine; a sensor's allocators keep their memory. The benchmark keeps it too (mallopt), so that it measures
// the tool's work; run it with RO_BENCH_RETURN_MEMORY=1 in the environment to see the frame with the page faults.
#include <ToolFrame.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

using namespace TbxHost;

namespace
{
constexpr kSize side = 2000;
constexpr k64f pitch = 0.05;

struct Input
{
    Frame frame;
    cv::Mat floats;

    Input()
    {
        SurfaceSpec spec;
        spec.columns = side;
        spec.rows = side;
        spec.scale = {pitch, pitch, 0.01};
        spec.slopeX = 0.05;
        spec.noise = 0.2;
        spec.invalidFraction = 0.01;
        frame.sources[0].surface = MakeSurface(spec);

        std::vector<k16s>& heights = frame.sources[0].surface.heights;
        for (kSize k = 7; k < heights.size(); k += 997)
            heights[k] = 20000;
        cv::Mat(side, side, CV_16S, heights.data()).convertTo(floats, CV_32F);
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

// The kernel of the run in pixels, and in millimetres as the tool takes it.
int Kernel(const benchmark::State& state)
{
    return (int)state.range(0);
}

void ToolFrame(benchmark::State& state)
{
    const std::string mm = std::to_string(Kernel(state) * pitch);
    Bench::RunToolFrames(state, TBX_SPIKE_NOISE_REMOVAL_PLUGIN, Data().frame, 0,
                         {{"SmoothX", mm}, {"SmoothY", mm}, {"HeightThresh", "1"}}, side * side);
}

void BoxFilter(benchmark::State& state)
{
    cv::Mat result;
    for (auto _ : state)
    {
        cv::boxFilter(Data().floats, result, CV_32F, cv::Size(Kernel(state), Kernel(state)));
        benchmark::DoNotOptimize(result.data);
    }
    state.SetItemsProcessed(state.iterations() * (k64s)(side * side));
}
} // namespace

BENCHMARK(ToolFrame)->Arg(5)->Arg(201)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxFilter)->Arg(5)->Arg(201)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    cv::setNumThreads(1);
    if (!std::getenv("RO_BENCH_RETURN_MEMORY"))
    {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const char* kernel : {"5", "201"})
        std::printf("tool frame / box filter, %s x %s (CPU time): %.2f\n", kernel, kernel,
                    reporter.Ratio(std::string("ToolFrame/") + kernel, std::string("BoxFilter/") + kernel));
    std::printf("tool frame 201 x 201 / 5 x 5 (CPU time): %.2f\n", reporter.Ratio("ToolFrame/201", "ToolFrame/5"));
    benchmark::Shutdown();
    return 0;
}
