// Smoothing of a 1024 x 1024 height array with 5 % points without data, for square kernels from 5 to 201:
// our smoothing beside what OpenCV needs for the same result on one thread (the anchor): a box sum of the
// heights as floats with the points without data zeroed, a box sum of the validity mask, one division, and no
// height where the input had none; a copy of the array is the memory floor. The float heights and the mask are
// made once, outside the timed part. The cost per point of both should not grow with the kernel.
#include <TbxVisionLib/Smooth.h>

#include <RatioReporter.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr kSize side = 1024;

struct Heights
{
    kArray2 array = kNULL;
    cv::Mat zeroedFloats; // the heights, 0 where there is none
    cv::Mat validity;     // 1 where there is a height, else 0, as floats
    cv::Mat invalid;      // 255 where there is no height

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
        const cv::Mat heights(side, side, CV_16S, data);
        invalid = heights == -32768;
        heights.convertTo(zeroedFloats, CV_32F);
        zeroedFloats.setTo(0, invalid);
        cv::Mat(invalid == 0).convertTo(validity, CV_32F, 1.0 / 255);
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

// Sums over the window cut at the borders (zeros beyond them), as ours does.
void ValidBoxMean(benchmark::State& state)
{
    const cv::Size kernel((int)state.range(0), (int)state.range(0));
    cv::setNumThreads(1);
    cv::Mat sums, counts, result;
    for (auto _ : state)
    {
        cv::boxFilter(Input().zeroedFloats, sums, CV_32F, kernel, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        cv::boxFilter(Input().validity, counts, CV_32F, kernel, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        cv::divide(sums, counts, result);
        result.setTo(-32768, Input().invalid);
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
BENCHMARK(ValidBoxMean)->Arg(5)->Arg(21)->Arg(51)->Arg(101)->Arg(201)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Input();
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        for (const char* kernel : {"5", "21", "51", "101", "201"})
            reporter.PrintRatio(std::string("smoothing / valid box mean, kernel ") + kernel,
                                std::string("Smooth/") + kernel, std::string("ValidBoxMean/") + kernel);
        reporter.PrintRatio("smoothing 201 / copy", "Smooth/201", "Copy");
    });
}
