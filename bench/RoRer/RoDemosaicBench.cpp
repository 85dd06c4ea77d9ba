// Throughput of the three demosaicing styles on a 2448 x 2048 raw image, into an output image made
// once, beside cv::cvtColor on the same samples into a preallocated matrix: the bilinear conversion
// to BGRA (the same output layout as ours) for each of the four patterns, the edge-aware conversion
// (OpenCV has it only to BGR, three bytes a pixel against our four) and the variable-number-of-gradients
// conversion. OpenCV runs on one thread, as our code does; the bilinear conversion also runs on
// OpenCV's default thread pool for reference. Bytes processed are input bytes. The reduce style writes a
// quarter of the pixels: its ratio is per output pixel, against the bilinear conversion.
#include <RoRer/RoAlgorithm.h>

#include <RatioReporter.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>

namespace
{
const kSize width = 2448, height = 2048;

// The raw image, shared by every benchmark: random samples, labelled BGGR.
struct Raw
{
    kImage image = kNULL;
    cv::Mat mat;

    Raw()
    {
        std::mt19937 random(1);

        kImage_Construct(&image, kTypeOf(k8u), width, height, kNULL);
        kImage_SetCfa(image, kCFA_BAYER_BGGR);
        for (kSize i = 0; i < width * height; ++i)
            ((k8u*)kImage_Data(image))[i] = (k8u)random();
        mat = cv::Mat((int)height, (int)width, CV_8UC1, kImage_Data(image));
    }
    ~Raw() { kObject_Destroy(image); }
};

const Raw& Input()
{
    static const Raw raw;
    return raw;
}

void Ours(benchmark::State& state, kStatus (*variant)(kImage, kImage), kSize divisor)
{
    kImage output = kNULL;

    kImage_Construct(&output, kTypeOf(kRgb), width / divisor, height / divisor, kNULL);
    for (auto _ : state)
    {
        if (variant(Input().image, output) != kOK)
            state.SkipWithError("demosaicing failed");
        benchmark::DoNotOptimize(kImage_Data(output));
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(width * height));
    kObject_Destroy(output);
}

void OpenCv(benchmark::State& state, int code, int threads)
{
    const int previousThreads = cv::getNumThreads();
    cv::Mat output;

    cv::setNumThreads(threads);
    cv::cvtColor(Input().mat, output, code);
    for (auto _ : state)
    {
        cv::cvtColor(Input().mat, output, code);
        benchmark::DoNotOptimize(output.data);
    }
    cv::setNumThreads(previousThreads);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(width * height));
}

// OpenCV names a pattern by the second row's second and third pixels: our BGGR is its "RG", GBRG its
// "GR", RGGB its "BG" and GRBG its "GB". The samples are the same whatever the pattern.
BENCHMARK_CAPTURE(Ours, ReduceBggr, RoAlgorithm_BayerDemosaicReduceBggr, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, BilinearBggr, RoAlgorithm_BayerDemosaicBilinearBggr, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, BilinearGbrg, RoAlgorithm_BayerDemosaicBilinearGbrg, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, BilinearRggb, RoAlgorithm_BayerDemosaicBilinearRggb, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, BilinearGrbg, RoAlgorithm_BayerDemosaicBilinearGrbg, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, GradientBggr, RoAlgorithm_BayerDemosaicGradientBggr, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCv, BilinearBGRA_RG, cv::COLOR_BayerRG2BGRA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCv, BilinearBGRA_GR, cv::COLOR_BayerGR2BGRA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCv, BilinearBGRA_BG, cv::COLOR_BayerBG2BGRA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCv, BilinearBGRA_GB, cv::COLOR_BayerGB2BGRA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCv, EdgeAwareBGR_RG, cv::COLOR_BayerRG2BGR_EA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCv, VngBGR_RG, cv::COLOR_BayerRG2BGR_VNG, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCv, BilinearBGRA_RG_AllThreads, cv::COLOR_BayerRG2BGRA, -1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    Input();
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        const char* pairs[][3] = {{"bilinear BGGR / cvtColor BayerRG2BGRA", "Ours/BilinearBggr", "OpenCv/BilinearBGRA_RG"},
                                  {"bilinear GBRG / cvtColor BayerGR2BGRA", "Ours/BilinearGbrg", "OpenCv/BilinearBGRA_GR"},
                                  {"bilinear RGGB / cvtColor BayerBG2BGRA", "Ours/BilinearRggb", "OpenCv/BilinearBGRA_BG"},
                                  {"bilinear GRBG / cvtColor BayerGB2BGRA", "Ours/BilinearGrbg", "OpenCv/BilinearBGRA_GB"},
                                  {"gradient BGGR (BGRx) / cvtColor RG2BGR_EA (BGR)", "Ours/GradientBggr", "OpenCv/EdgeAwareBGR_RG"}};
        for (const auto& pair : pairs)
            reporter.PrintRatio(pair[0], pair[1], pair[2]);
        reporter.PrintRatio("reduce BGGR / cvtColor RG2BGRA, per output pixel", "Ours/ReduceBggr",
                            "OpenCv/BilinearBGRA_RG", 0.25);
    });
}
