// The ellipse tool's frame on a window of 1000 x 1000 pixels (a surface of that size holding a tilted elliptic
// boss, the rest without data), "Angle360" on, with the region unturned (the pixels scanned in place) and turned
// by 30 degrees (every pixel step of the box carried into place). Beside it, in the same run: cv::moments of
// the boss's mask, up to the third order as the tool's sums. The tool's frame also finds the bounding box and
// draws its graphics. At the end each tool frame's time is printed as a multiple of the moments' (the median of
// the repetitions).
#include <RatioReporter.h>
#include <ToolFrame.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace
{
using namespace TbxHost;

constexpr int side = 1000;

struct Input
{
    Frame frame;
    cv::Mat mask; // CV_8U, 1 where a height is present

    Input()
    {
        SurfaceData& s = frame.sources[0].surface;
        s.columns = s.rows = side;
        s.scale = {0.05, 0.05, 0.01};
        s.offset = {-25, -25, 0};
        s.heights.assign((kSize)side * side, TBX_INVALID_RANGE);
        mask = cv::Mat::zeros(side, side, CV_8U);
        const double t = 20 * M_PI / 180;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
            {
                const double x = c - 500.0, y = r - 520.0;
                const double u = x * std::cos(t) + y * std::sin(t), v = -x * std::sin(t) + y * std::cos(t);
                if ((u / 480) * (u / 480) + (v / 300) * (v / 300) <= 1)
                {
                    s.heights[(kSize)r * side + c] = (k16s)(1000 + u);
                    mask.at<k8u>(r, c) = 1;
                }
            }
    }

    std::map<std::string, std::string> Params(double zAngle) const
    {
        return {{"Region", "-25.025,-25.025,-300,50,50,600," + std::to_string(zAngle)}};
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

constexpr kSize pixels = (kSize)side * side;

void ToolUnturned(benchmark::State& state)
{
    Bench::RunToolFrames(state, ELLIPSE_PLUGIN, Data().frame, 0, Data().Params(0), pixels);
}

void ToolTurned(benchmark::State& state)
{
    Bench::RunToolFrames(state, ELLIPSE_PLUGIN, Data().frame, 0, Data().Params(30), pixels);
}

void CvMoments(benchmark::State& state)
{
    cv::setNumThreads(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(cv::moments(Data().mask, true));
    state.SetItemsProcessed(state.iterations() * (k64s)pixels);
}
} // namespace

BENCHMARK(CvMoments)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolUnturned)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolTurned)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Data();
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        reporter.PrintRatio("tool frame, unturned region / cv::moments", "ToolUnturned", "CvMoments");
        reporter.PrintRatio("tool frame, region turned by 30 / cv::moments", "ToolTurned", "CvMoments");
    });
}
