// The profile closed area tool's Contour frame on a ring seen by a sensor pair (2 x 2,000 points, each profile
// in 4 segments of its start table), beside cv::contourArea of the ordered contour and beside a cv::flann::Index
// (kd-tree) built over each of the 8 segments and queried with every other segment's two ends, the work of the
// ordering's nearest-point searches. The tool runs from its built plug-in with its measurement and graphic;
// at the end its time is printed as a multiple of each.
#include <ToolFrame.h>

#include <ZuZazevo/RvProfileMsg.h>

#include <opencv2/flann.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>

namespace
{
using namespace TbxHost;

constexpr kSize HalfCount = 2000;
constexpr kSize SegmentsPerHalf = 4;
constexpr k64f Scale = 0.01;

// The ring's point at position i of 2 x HalfCount, in angle order, on the raw grid.
kPoint16s RingPoint(kSize i)
{
    const double angle = M_PI * (double)i / HalfCount;
    return {(k16s)std::lround(10 * std::cos(angle) / Scale), (k16s)std::lround((20 + 10 * std::sin(angle)) / Scale)};
}

kPoint64f Real(const kPoint16s& p)
{
    return {p.x * Scale, p.y * Scale};
}

// A sensor pair's frame whose items carry profile messages with start tables; the messages live with the
// program.
const Frame& Ring()
{
    static const Frame frame = [] {
        Frame f;
        for (k32s source : {0, 1})
        {
            ProfileData& profile = f.sources[source].profile;
            profile.raw = true;
            profile.scale = {Scale, 1, Scale};
            for (kSize i = 0; i < HalfCount; ++i)
                profile.points.push_back(RingPoint(source * HalfCount + i));

            kObject message = kNULL;
            kArray1 points = kNULL;
            RvProfileMsg_Construct(&message, kTypeOf(kPoint16s), 1, 0, kNULL);
            kArray1_Construct(&points, kTypeOf(kPoint16s), HalfCount, kNULL);
            std::copy(profile.points.begin(), profile.points.end(), (kPoint16s*)kArray1_Data(points));
            RvProfileMsg_SetPointsArray(message, points);
            kObject_Destroy(points);
            RvProfileMsg_SetScale(message, &profile.scale);
            RvProfileMsg_ConstructStartTable(message, SegmentsPerHalf - 1, 0);
            for (kSize j = 1; j < SegmentsPerHalf; ++j)
                RvProfileMsg_AddIndexToStartTable(message, j - 1, (k32u)(j * HalfCount / SegmentsPerHalf));

            f.sources[source].type = TBX_DATA_TYPE_RAW_PROFILE;
            f.sources[source].message = message;
        }
        return f;
    }();
    return frame;
}

std::vector<cv::Point2f> OrderedContour()
{
    std::vector<cv::Point2f> contour;
    for (kSize i = 0; i < 2 * HalfCount; ++i)
    {
        const kPoint64f p = Real(RingPoint(i));
        contour.push_back({(float)p.x, (float)p.y});
    }
    contour.push_back(contour.front());
    return contour;
}

void Tool(benchmark::State& state)
{
    Bench::RunToolFrames(state, CLOSED_AREA_PLUGIN, Ring(), 4, {{"Method", "Contour"}}, 2 * HalfCount);
}

void CvContourArea(benchmark::State& state)
{
    const std::vector<cv::Point2f> contour = OrderedContour();
    for (auto _ : state)
        benchmark::DoNotOptimize(cv::contourArea(contour, false));
    state.SetItemsProcessed(state.iterations() * (k64s)(2 * HalfCount));
}

void CvFlannSegments(benchmark::State& state)
{
    constexpr kSize segmentCount = 2 * SegmentsPerHalf, perSegment = 2 * HalfCount / segmentCount;
    std::vector<cv::Mat> segments;
    for (kSize s = 0; s < segmentCount; ++s)
    {
        cv::Mat points((int)perSegment, 2, CV_32F);
        for (kSize i = 0; i < perSegment; ++i)
        {
            const kPoint64f p = Real(RingPoint(s * perSegment + i));
            points.at<float>((int)i, 0) = (float)p.x;
            points.at<float>((int)i, 1) = (float)p.y;
        }
        segments.push_back(points);
    }

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<cv::flann::Index>> trees;
        for (const cv::Mat& points : segments)
            trees.push_back(std::make_unique<cv::flann::Index>(points, cv::flann::KDTreeIndexParams(1)));
        std::vector<int> index(1);
        std::vector<float> distance(1);
        for (kSize s = 0; s < segmentCount; ++s)
            for (kSize t = 0; t < segmentCount; ++t)
                for (int end : {0, (int)perSegment - 1})
                {
                    std::vector<float> query = {segments[t].at<float>(end, 0), segments[t].at<float>(end, 1)};
                    trees[s]->knnSearch(query, index, distance, 1, cv::flann::SearchParams(-1));
                }
        benchmark::DoNotOptimize(distance.data());
    }
    state.SetItemsProcessed(state.iterations() * (k64s)(2 * HalfCount));
}
} // namespace

BENCHMARK(CvContourArea);
BENCHMARK(CvFlannSegments);
BENCHMARK(Tool);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nContour frame / cv::contourArea of the ordered contour on %zu points: %.2f\n",
                (size_t)(2 * HalfCount), reporter.Ratio("Tool", "CvContourArea"));
    std::printf("Contour frame / cv::flann::Index build and queries of the 8 segments: %.2f\n",
                reporter.Ratio("Tool", "CvFlannSegments"));
    benchmark::Shutdown();
    return 0;
}
