// Smoothing of a 1024 x 1024 height array with 5 % points without data, for square kernels from 5 to 201:
// our smoothing beside OpenCV's box filter on the same heights as floats (one thread), and a copy of the
// array as the memory floor. The cost per point of both filters should not grow with the kernel.
#include <TbxVisionLib/Smooth.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr kSize side = 1024;

struct Heights
{
    kArray2 array = kNULL;
    cv::Mat floats;

    Heights()
    {
        kArray2_Construct(&array, kTypeOf(k16s), side, side, kNULL);
        k16s* data = (k16s*)kArray2_Data(array);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> chance(0, 1);
        for (kSize r = 0; r < side; ++r)
            for (kSize c = 0; c < side; ++c)
                data[r * side + c] = chance(random) < 0.05 ? -32768
                                                            : (k16s)(8000 * std::sin(r * 0.01) * std::cos(c * 0.013));
        cv::Mat(side, side, CV_16S, data).convertTo(floats, CV_32F);
    }
    ~Heights()
    {
        kObject_Destroy(array);
    }
};

const Heights& Input()
{
    static Heights heights;
    return heights;
}

void Smooth(benchmark::State& state)
{
    const kSize kernel = (kSize)state.range(0);
    for (auto _ : state)
    {
        Ro::Object<kObject> result = Tvl::SmoothFullArray2<k16s>(Input().array, kernel, kernel, kNULL);
        benchmark::DoNotOptimize(result.Get());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

void BoxFilter(benchmark::State& state)
{
    const int kernel = (int)state.range(0);
    cv::setNumThreads(1);
    cv::Mat result;
    for (auto _ : state)
    {
        cv::boxFilter(Input().floats, result, CV_32F, cv::Size(kernel, kernel));
        benchmark::DoNotOptimize(result.data);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

void Copy(benchmark::State& state)
{
    std::vector<k16s> target(side * side);
    for (auto _ : state)
    {
        memcpy(target.data(), kArray2_Data(Input().array), side * side * sizeof(k16s));
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
} // namespace

BENCHMARK(Smooth)->Arg(5)->Arg(21)->Arg(51)->Arg(101)->Arg(201)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxFilter)->Arg(5)->Arg(21)->Arg(51)->Arg(101)->Arg(201)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
