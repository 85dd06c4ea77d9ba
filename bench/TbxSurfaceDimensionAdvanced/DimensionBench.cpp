// The dimension tool's frame on two regions of 512 x 512 pixels (a 1024 x 512 surface: a tilted plane with a raised
// block on its right half, noise and 1 % points without data): both regions on "Average", and the reference on
// "Plane" (plane fit, foot point and height statistics). Beside them, in the same run: cv::mean of both regions'
// heights with the same masks, and cv::PCA of the reference region's points (the plane fit) with the measured
// region's distances from that plane. The tool's frame also places and masks the regions and draws their graphics.
// At the end each tool frame's time is printed as a multiple of its anchor's.
#include <ToolFrame.h>

#include <opencv2/core.hpp>

#include <cstdio>

namespace
{
using namespace TbxHost;

constexpr int side = 512;

struct Input
{
    Frame frame;
    cv::Mat heights; // CV_16S
    cv::Mat valid;   // CV_8U, 1 where a height is present
    cv::Rect reference{0, 0, side, side};
    cv::Rect measured{side, 0, side, side};

    Input()
    {
        SurfaceSpec spec;
        spec.columns = 2 * side;
        spec.rows = side;
        spec.scale = {0.05, 0.05, 0.01};
        spec.offset = {-25.6, -12.8, 0};
        spec.slopeX = 0.02;
        spec.slopeY = 0.01;
        spec.steps.push_back({0, 3});
        spec.noise = 0.05;
        spec.invalidFraction = 0.01;
        frame.sources[0].surface = MakeSurface(spec);
        heights = cv::Mat(side, 2 * side, CV_16S, frame.sources[0].surface.heights.data());
        valid = heights != TBX_INVALID_RANGE;
        valid /= 255;
    }

    std::string RegionText(const cv::Rect& box) const
    {
        const SurfaceData& s = frame.sources.at(0).surface;
        return std::to_string(s.offset.x + (box.x - 0.5) * s.scale.x) + "," +
               std::to_string(s.offset.y + (box.y - 0.5) * s.scale.y) + ",-300," +
               std::to_string(box.width * s.scale.x) + "," + std::to_string(box.height * s.scale.y) + ",600,0";
    }

    std::map<std::string, std::string> Params(int refMethod) const
    {
        return {{"RefRegion", RegionText(reference)},
                {"MeasureRegion", RegionText(measured)},
                {"ExtractionMethodRef", std::to_string(refMethod)}};
    }

    // The valid points of a region in real units, one row each.
    cv::Mat Points(const cv::Rect& box) const
    {
        const SurfaceData& s = frame.sources.at(0).surface;
        cv::Mat points(0, 3, CV_64F);
        for (int r = box.y; r < box.y + box.height; ++r)
            for (int c = box.x; c < box.x + box.width; ++c)
            {
                const k16s h = heights.at<k16s>(r, c);
                if (h != TBX_INVALID_RANGE)
                    points.push_back(cv::Mat(cv::Vec3d(c * s.scale.x + s.offset.x, r * s.scale.y + s.offset.y,
                                                       h * s.scale.z + s.offset.z)).t());
            }
        return points;
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

constexpr kSize pixels = 2 * (kSize)side * side;

void ToolAverage(benchmark::State& state)
{
    Bench::RunToolFrames(state, DIMENSION_PLUGIN, Data().frame, 0, Data().Params(0), pixels);
}

void ToolPlane(benchmark::State& state)
{
    Bench::RunToolFrames(state, DIMENSION_PLUGIN, Data().frame, 0, Data().Params(9), pixels);
}

void CvMean(benchmark::State& state)
{
    cv::setNumThreads(1);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cv::mean(Data().heights(Data().reference), Data().valid(Data().reference)));
        benchmark::DoNotOptimize(cv::mean(Data().heights(Data().measured), Data().valid(Data().measured)));
    }
    state.SetItemsProcessed(state.iterations() * (k64s)pixels);
}

// The plane of the reference points by PCA (normal: the component of least variance), and the distances of the
// measured points from it.
void CvPca(benchmark::State& state)
{
    cv::setNumThreads(1);
    const cv::Mat reference = Data().Points(Data().reference);
    const cv::Mat measured = Data().Points(Data().measured);
    cv::Mat distances;

    for (auto _ : state)
    {
        cv::PCA pca(reference, cv::noArray(), cv::PCA::DATA_AS_ROW);
        const cv::Mat normal = pca.eigenvectors.row(2).t();
        distances = (measured - cv::repeat(pca.mean, measured.rows, 1)) * normal;
        benchmark::DoNotOptimize(cv::mean(distances));
    }
    state.SetItemsProcessed(state.iterations() * (k64s)pixels);
}
} // namespace

BENCHMARK(CvMean)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(CvPca)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolPlane)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntool frame, Average / cv::mean of both regions: %.2f\n", reporter.Ratio("ToolAverage", "CvMean"));
    std::printf("tool frame, Plane / cv::PCA of the reference with the measured distances: %.2f\n",
                reporter.Ratio("ToolPlane", "CvPca"));
    benchmark::Shutdown();
    return 0;
}
