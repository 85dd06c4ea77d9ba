// The contour-matching tool's frame on a 2048 x 2048 surface (a turned part with a hole and a dome on it, about a
// third of the pixels without data) with a taught master, searching s = 99 (range 10 degrees) and s = 3599 (the
// whole turn) shifts, beside cv::threshold and cv::findContours of the same heights. The tool's frame also makes
// the height image, the signature and its outputs. At the end each tool frame's time is printed as a multiple of
// the anchor's.
#include <ToolFrame.h>

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
using namespace TbxHost;

constexpr int side = 2048;

struct Input
{
    Frame frame;
    cv::Mat heights; // CV_32F, the raw heights shifted as the tool shifts them (no data: 0)

    Input()
    {
        SurfaceSpec spec;
        spec.columns = side;
        spec.rows = side;
        spec.scale = {0.05, 0.05, 0.01};
        spec.offset = {-51.2, -51.2, 0};
        spec.domes.push_back({5, -3, 20, 3});
        spec.holes.push_back({10, 10, 6});
        frame.sources[0].surface = MakeSurface(spec);

        // Only an L-shaped part, turned by 7 degrees, keeps its heights.
        std::vector<k16s>& h = frame.sources[0].surface.heights;
        cv::Mat mask = cv::Mat::zeros(side, side, CV_8U);
        std::vector<cv::Point> part;
        const double a = 7 * CV_PI / 180;
        for (const cv::Point2d& p : {cv::Point2d(-800, -600), {900, -600}, {900, -100}, {200, -100}, {200, 700}, {-800, 700}})
            part.push_back(cv::Point((int)(1024 + std::cos(a) * p.x - std::sin(a) * p.y),
                                     (int)(1024 + std::sin(a) * p.x + std::cos(a) * p.y)));
        cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{part}, cv::Scalar(255));
        for (int i = 0; i < side * side; ++i)
            if (!mask.data[i])
                h[(size_t)i] = TBX_INVALID_RANGE;

        cv::Mat raw(side, side, CV_16S, h.data());
        raw.convertTo(heights, CV_32F, 1, 32768);
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

constexpr kSize pixels = (kSize)side * side;

// The tool with a master taught by its first frame (the save happens before the timed frames settle).
void ToolFrames(benchmark::State& state, const char* range)
{
    Bench::RunToolFrames(state, CONTOUR_PLUGIN, Data().frame, 0, {{"AngleRange", range}, {"MasterOperation", "1"}},
                         pixels);
}

void ToolRange10(benchmark::State& state)
{
    ToolFrames(state, "10");
}

void ToolRange360(benchmark::State& state)
{
    ToolFrames(state, "360");
}

void CvThresholdContours(benchmark::State& state)
{
    cv::setNumThreads(1);
    for (auto _ : state)
    {
        cv::Mat binary, binary8;
        std::vector<std::vector<cv::Point>> contours;
        cv::threshold(Data().heights, binary, 1.0, 255.0, cv::THRESH_BINARY);
        binary.convertTo(binary8, CV_8U);
        cv::findContours(binary8, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        benchmark::DoNotOptimize(contours.data());
    }
    state.SetItemsProcessed(state.iterations() * (k64s)pixels);
}
} // namespace

BENCHMARK(CvThresholdContours)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolRange10)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolRange360)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Master files land below a drive root of the run's own.
    std::string pattern = (std::filesystem::temp_directory_path() / "contour-bench-XXXXXX").string();
    const std::filesystem::path root = mkdtemp(pattern.data());
    setenv("RO_DRIVE_ROOT", root.c_str(), 1);

    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntool frame, s = 99 / cv::threshold + cv::findContours: %.2f\n",
                reporter.Ratio("ToolRange10", "CvThresholdContours"));
    std::printf("tool frame, s = 3599 / cv::threshold + cv::findContours: %.2f\n",
                reporter.Ratio("ToolRange360", "CvThresholdContours"));
    benchmark::Shutdown();
    std::filesystem::remove_all(root);
    return 0;
}
