// The position tool's frame with 16 regions of 256 x 256 pixels (a 1024 x 1024 surface: a dome on a tilted plane
// with noise and 1 % points without data), every region on "Average" and then on "Median", beside the same
// regions' masked means by cv::mean and their medians by std::nth_element on copies of the masked heights. The
// tool's frame also places and masks the regions and draws their graphics. At the end each tool frame's time is
// printed as a multiple of its anchor's.
#include <ToolFrame.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdio>

namespace
{
using namespace TbxHost;

constexpr int side = 1024;
constexpr int regionSide = 256;
constexpr int regionsPerSide = side / regionSide;

struct Input
{
    Frame frame;
    cv::Mat heights; // CV_16S, the surface's raw heights
    cv::Mat valid;   // CV_8U, 1 where a height is present

    Input()
    {
        SurfaceSpec spec;
        spec.columns = side;
        spec.rows = side;
        spec.scale = {0.05, 0.05, 0.01};
        spec.offset = {-25.6, -25.6, 0};
        spec.slopeX = 0.05;
        spec.domes.push_back({3, -4, 15, 8});
        spec.noise = 0.2;
        spec.invalidFraction = 0.01;
        frame.sources[0].surface = MakeSurface(spec);
        heights = cv::Mat(side, side, CV_16S, frame.sources[0].surface.heights.data());
        valid = heights != TBX_INVALID_RANGE;
        valid /= 255;
    }

    // The tool's parameters: 16 regions in a 4 x 4 grid, each with the feature type.
    std::map<std::string, std::string> Params(int featureType) const
    {
        const SurfaceData& s = frame.sources.at(0).surface;
        std::map<std::string, std::string> params = {{"RegionCount", "16"}};

        for (int k = 0; k < regionsPerSide * regionsPerSide; ++k)
        {
            const double x = s.offset.x + ((k % regionsPerSide) * regionSide - 0.5) * s.scale.x;
            const double y = s.offset.y + ((k / regionsPerSide) * regionSide - 0.5) * s.scale.y;
            params["RectangleRegion" + std::to_string(k)] = std::to_string(x) + "," + std::to_string(y) + ",-300," +
                                                           std::to_string(regionSide * s.scale.x) + "," +
                                                           std::to_string(regionSide * s.scale.y) + ",600,0";
            params["FeatureType" + std::to_string(k)] = std::to_string(featureType);
        }
        return params;
    }

    cv::Rect Region(int k) const
    {
        return {(k % regionsPerSide) * regionSide, (k / regionsPerSide) * regionSide, regionSide, regionSide};
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

constexpr kSize pixels = (kSize)side * side;

void ToolAverage(benchmark::State& state)
{
    Bench::RunToolFrames(state, POSITION_PLUGIN, Data().frame, 0, Data().Params(0), pixels);
}

void ToolMedian(benchmark::State& state)
{
    Bench::RunToolFrames(state, POSITION_PLUGIN, Data().frame, 0, Data().Params(1), pixels);
}

void CvMean(benchmark::State& state)
{
    cv::setNumThreads(1);
    for (auto _ : state)
    {
        for (int k = 0; k < regionsPerSide * regionsPerSide; ++k)
        {
            const cv::Rect box = Data().Region(k);
            benchmark::DoNotOptimize(cv::mean(Data().heights(box), Data().valid(box)));
        }
    }
    state.SetItemsProcessed(state.iterations() * (k64s)pixels);
}

void NthElementMedian(benchmark::State& state)
{
    std::vector<k16s> values;
    values.reserve((size_t)regionSide * regionSide);

    for (auto _ : state)
    {
        for (int k = 0; k < regionsPerSide * regionsPerSide; ++k)
        {
            const cv::Rect box = Data().Region(k);
            values.clear();
            for (int r = box.y; r < box.y + box.height; ++r)
            {
                const k16s* row = Data().heights.ptr<k16s>(r);
                for (int c = box.x; c < box.x + box.width; ++c)
                    if (row[c] != TBX_INVALID_RANGE)
                        values.push_back(row[c]);
            }
            std::nth_element(values.begin(), values.begin() + (long)values.size() / 2, values.end());
            benchmark::DoNotOptimize(values[values.size() / 2]);
        }
    }
    state.SetItemsProcessed(state.iterations() * (k64s)pixels);
}
} // namespace

BENCHMARK(CvMean)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(NthElementMedian)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolMedian)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntool frame, Average / cv::mean of the 16 regions: %.2f\n", reporter.Ratio("ToolAverage", "CvMean"));
    std::printf("tool frame, Median / std::nth_element of the 16 regions: %.2f\n",
                reporter.Ratio("ToolMedian", "NthElementMedian"));
    benchmark::Shutdown();
    return 0;
}
