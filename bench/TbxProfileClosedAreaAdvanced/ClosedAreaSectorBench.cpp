// The profile closed area tool's Sector frame on a ring seen by a sensor pair (2 x 2,000 points), beside a bare
// cv::contourArea of the same points in angle order. The tool runs from its built plug-in with its measurement
// and graphic; at the end its time is printed as a multiple of contourArea's.
#include <ToolFrame.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>

namespace
{
using namespace TbxHost;

constexpr kSize HalfCount = 2000;

// Half of a ring of radius 10 about (0, 20) on a raw grid of 0.01: the upper half, or the lower one.
ProfileData HalfRing(bool upper)
{
    ProfileData profile;
    profile.raw = true;
    profile.scale = {0.01, 1, 0.01};
    for (kSize i = 0; i < HalfCount; ++i)
    {
        const double angle = M_PI * ((double)i / HalfCount + (upper ? 0 : 1));
        profile.points.push_back({(k16s)std::lround(10 * std::cos(angle) / 0.01),
                                  (k16s)std::lround((20 + 10 * std::sin(angle)) / 0.01)});
    }
    return profile;
}

const Frame& Ring()
{
    static const Frame frame = [] {
        Frame f;
        for (k32s source : {0, 1})
        {
            f.sources[source].type = TBX_DATA_TYPE_RAW_PROFILE;
            f.sources[source].profile = HalfRing(source == 0);
        }
        return f;
    }();
    return frame;
}

void Tool(benchmark::State& state)
{
    Bench::RunToolFrames(state, CLOSED_AREA_PLUGIN, Ring(), 4, {}, 2 * HalfCount);
}

void CvContourArea(benchmark::State& state)
{
    std::vector<cv::Point2f> points;
    for (k32s source : {0, 1})
        for (const kPoint16s& p : Ring().sources.at(source).profile.points)
            points.push_back({(float)(p.x * 0.01), (float)(p.y * 0.01)});

    for (auto _ : state)
        benchmark::DoNotOptimize(cv::contourArea(points, false));
    state.SetItemsProcessed(state.iterations() * (k64s)points.size());
}
} // namespace

BENCHMARK(CvContourArea);
BENCHMARK(Tool);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nSector frame / cv::contourArea on %zu points: %.2f\n", (size_t)(2 * HalfCount),
                reporter.Ratio("Tool", "CvContourArea"));
    benchmark::Shutdown();
    return 0;
}
