// The profile ellipse tool's frame on raw profiles of 2,000 and 10,000 points (an ellipse with a little noise),
// beside cv::fitEllipseDirect of the same points in real units. The tool runs from its built plug-in with every
// measurement and its graphics; at the end its time is printed as a multiple of the direct fit's at each size.
#include <ToolFrame.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <random>

namespace
{
using namespace TbxHost;

// count points around an ellipse of semi-axes 30 and 12 turned by 35 degrees, on a raw grid of 0.002.
ProfileData Ellipse(kSize count)
{
    ProfileData profile;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    const double c = std::cos(35 * M_PI / 180), s = std::sin(35 * M_PI / 180);

    profile.raw = true;
    profile.scale = {0.002, 1, 0.002};
    profile.offset = {5, 0, -3};
    for (kSize i = 0; i < count; ++i)
    {
        double t = 2 * M_PI * (double)i / (double)count;
        double u = 30 * std::cos(t) + noise(random), v = 12 * std::sin(t) + noise(random);
        profile.points.push_back({(k16s)std::lround((u * c - v * s) / 0.002), (k16s)std::lround((u * s + v * c) / 0.002)});
    }
    return profile;
}

void Tool(benchmark::State& state)
{
    Frame frame;
    frame.sources[0].type = TBX_DATA_TYPE_RAW_PROFILE;
    frame.sources[0].profile = Ellipse((kSize)state.range(0));
    Bench::RunToolFrames(state, ELLIPSE_PLUGIN, frame, 0, {}, (kSize)state.range(0));
}

void CvFitEllipseDirect(benchmark::State& state)
{
    const ProfileData profile = Ellipse((kSize)state.range(0));
    std::vector<cv::Point2f> points;
    for (const kPoint16s& p : profile.points)
        points.push_back({(float)(p.x * profile.scale.x + profile.offset.x),
                          (float)(p.y * profile.scale.z + profile.offset.z)});

    for (auto _ : state)
        benchmark::DoNotOptimize(cv::fitEllipseDirect(points));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(CvFitEllipseDirect)->Arg(2000)->Arg(10000);
BENCHMARK(Tool)->Arg(2000)->Arg(10000);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"2000", "10000"})
        std::printf("\ntool frame / cv::fitEllipseDirect on %s points: %.2f", size,
                    reporter.Ratio(std::string("Tool/") + size, std::string("CvFitEllipseDirect/") + size));
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
