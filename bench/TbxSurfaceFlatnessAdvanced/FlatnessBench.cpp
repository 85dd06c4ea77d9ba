// The flatness tool's frame with 16 regions of 500 x 500 pixels (250,000 points each, a 2000 x 2000 surface: a
// dome on a tilted plane with noise) in "All Points", without and with percentile filtering, beside cv::PCA of
// the same points (each region, then all of them, as the tool's local and global fits). The tool's frame also
// collects the points through each region's transform, draws and writes its outputs. At the end each tool
// frame's time is printed as a multiple of the anchor's. Then the Array mode with 25 x 25 and 100 x 100 cells of
// 4 x 4 pixels: each cell's outline goes on the graphic of every measurement, so the time per cell of the larger
// array over the smaller one's shows whether a frame grows with its cells (1) or faster (16 for the square).
#include <RatioReporter.h>
#include <ToolFrame.h>

#include <opencv2/core.hpp>

namespace
{
using namespace TbxHost;

constexpr int side = 2000;
constexpr int regionSide = 500;
constexpr int regionsPerSide = side / regionSide;
constexpr int regionCount = regionsPerSide * regionsPerSide;

struct Input
{
    Frame frame;
    std::vector<cv::Mat> regionPoints; // CV_64F, one row (x, y, z) per point of each region
    cv::Mat allPoints;

    Input()
    {
        SurfaceSpec spec;
        spec.columns = side;
        spec.rows = side;
        spec.scale = {0.05, 0.05, 0.001};
        spec.offset = {0, 0, 0};
        spec.slopeX = 0.01;
        spec.slopeY = -0.02;
        spec.domes.push_back({50, 50, 30, 2});
        spec.noise = 0.01;
        frame.sources[0].surface = MakeSurface(spec);

        const SurfaceData& s = frame.sources[0].surface;
        for (int k = 0; k < regionCount; ++k)
        {
            cv::Mat points(0, 3, CV_64F);
            points.reserve(regionSide * regionSide);
            for (int r = Row(k); r < Row(k) + regionSide; ++r)
                for (int c = Column(k); c < Column(k) + regionSide; ++c)
                {
                    const k16s h = s.heights[(size_t)r * side + c];
                    if (h == TBX_INVALID_RANGE)
                        continue;
                    const double p[3] = {c * s.scale.x, r * s.scale.y, h * s.scale.z};
                    points.push_back(cv::Mat(1, 3, CV_64F, (void*)p));
                }
            regionPoints.push_back(points);
        }
        cv::vconcat(regionPoints, allPoints);
    }

    static int Column(int k) { return (k % regionsPerSide) * regionSide; }
    static int Row(int k) { return (k / regionsPerSide) * regionSide; }

    // 16 regions in a 4 x 4 layout, each running over its pixel centres; "All Points".
    std::map<std::string, std::string> Params(bool percentile) const
    {
        const SurfaceData& s = frame.sources.at(0).surface;
        std::map<std::string, std::string> params = {{"FlexibleRegionCount", "16"}, {"FlatnessMode", "0"}};
        for (int k = 0; k < regionCount; ++k)
        {
            const std::string n = std::to_string(k + 1);
            params["FlexibleRegion" + n] = std::to_string(Column(k) * s.scale.x) + "," +
                                           std::to_string(Row(k) * s.scale.y) + ",-1000," +
                                           std::to_string((regionSide - 1) * s.scale.x) + "," +
                                           std::to_string((regionSide - 1) * s.scale.y) + ",2000,0";
            params["DataFiltering" + n] = percentile ? "1" : "0";
        }
        return params;
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

constexpr kSize points = (kSize)regionCount * regionSide * regionSide;

void ToolAllPoints(benchmark::State& state)
{
    Bench::RunToolFrames(state, FLATNESS_PLUGIN, Data().frame, 0, Data().Params(false), points);
}

void ToolAllPointsPercentile(benchmark::State& state)
{
    Bench::RunToolFrames(state, FLATNESS_PLUGIN, Data().frame, 0, Data().Params(true), points);
}

// An array of side x side cells of 4 x 4 pixels, one pixel apart, from the surface's corner.
std::map<std::string, std::string> ArrayParams(int side)
{
    const SurfaceData& s = Data().frame.sources.at(0).surface;
    return {{"RegionMode", "2"},
            {"ArrayRegion", "0,0,-1000," + std::to_string(3 * s.scale.x) + "," + std::to_string(3 * s.scale.y) + ",2000,0"},
            {"RowCount", std::to_string(side)},
            {"ColumnCount", std::to_string(side)},
            {"IntervalX", std::to_string(5 * s.scale.x)},
            {"IntervalY", std::to_string(5 * s.scale.y)}};
}

void ToolArray(benchmark::State& state)
{
    const int side = (int)state.range(0);
    Bench::RunToolFrames(state, FLATNESS_PLUGIN, Data().frame, 0, ArrayParams(side), (kSize)side * side);
}

void CvPca(benchmark::State& state)
{
    cv::setNumThreads(1);
    for (auto _ : state)
    {
        for (const cv::Mat& region : Data().regionPoints)
            benchmark::DoNotOptimize(cv::PCA(region, cv::noArray(), cv::PCA::DATA_AS_ROW).eigenvectors.data);
        benchmark::DoNotOptimize(cv::PCA(Data().allPoints, cv::noArray(), cv::PCA::DATA_AS_ROW).eigenvectors.data);
    }
    state.SetItemsProcessed(state.iterations() * (k64s)points);
}
} // namespace

BENCHMARK(CvPca)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolAllPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolAllPointsPercentile)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolArray)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Data();
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        reporter.PrintRatio("tool frame, All Points / cv::PCA", "ToolAllPoints", "CvPca");
        reporter.PrintRatio("tool frame, All Points, percentile / cv::PCA", "ToolAllPointsPercentile", "CvPca");
        reporter.PrintRatio("tool frame per cell, 100 x 100 / 25 x 25 array", "ToolArray/100", "ToolArray/25", 16);
    });
}
