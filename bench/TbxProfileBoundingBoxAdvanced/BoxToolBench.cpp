// The profile bounding box tool's frame with "Rotated" on, on a raw profile of 10,000 points (the outline of a
// tilted rectangle with a little noise), beside a bare cv::minAreaRect of the same points in real units. The
// tool runs from its built plug-in with every measurement and its graphics; at the end its time is printed as
// a multiple of minAreaRect's.
#include <ToolFrame.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <random>

namespace
{
using namespace TbxHost;

constexpr kSize PointCount = 10000;

// Points spread along the outline of a 60 x 25 rectangle turned by 35 degrees, on a raw grid of 0.01.
ProfileData TiltedRectangle()
{
    ProfileData profile;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> along(-0.5, 0.5), noise(-0.02, 0.02);
    const double c = std::cos(35 * M_PI / 180), s = std::sin(35 * M_PI / 180);

    profile.raw = true;
    profile.scale = {0.01, 1, 0.01};
    profile.offset = {10, 0, 20};
    for (kSize i = 0; i < PointCount; ++i)
    {
        double u = along(random), v = along(random);
        if (i % 2 == 0)
            v = (i % 4 == 0) ? -0.5 : 0.5;
        else
            u = (i % 4 == 1) ? -0.5 : 0.5;
        double a = u * 60 + noise(random), b = v * 25 + noise(random);
        double x = a * c - b * s, z = a * s + b * c;
        profile.points.push_back({(k16s)std::lround(x / profile.scale.x), (k16s)std::lround(z / profile.scale.z)});
    }
    return profile;
}

const ProfileData& Input()
{
    static const ProfileData profile = TiltedRectangle();
    return profile;
}

void Tool(benchmark::State& state)
{
    Frame frame;
    frame.sources[0].type = TBX_DATA_TYPE_RAW_PROFILE;
    frame.sources[0].profile = Input();
    Bench::RunToolFrames(state, BOX_PLUGIN, frame, 0, {{"Rotated", "1"}}, PointCount);
}

void CvMinAreaRect(benchmark::State& state)
{
    const ProfileData& profile = Input();
    std::vector<cv::Point2f> points;
    for (const kPoint16s& p : profile.points)
        points.push_back({(float)(p.x * profile.scale.x + profile.offset.x),
                          (float)(p.y * profile.scale.z + profile.offset.z)});

    for (auto _ : state)
        benchmark::DoNotOptimize(cv::minAreaRect(points));
    state.SetItemsProcessed(state.iterations() * (k64s)PointCount);
}
} // namespace

BENCHMARK(CvMinAreaRect);
BENCHMARK(Tool);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntool frame / cv::minAreaRect on %zu points: %.2f\n", (size_t)PointCount,
                reporter.Ratio("Tool", "CvMinAreaRect"));
    benchmark::Shutdown();
    return 0;
}
