// The histogram tool on a 2000 x 2000 surface (a dome on a tilted plane with noise and 1 % points without data)
// with a region covering the whole frame, 256 bins: the frame through the host with all outputs, without the
// filtered surface, with the measurements alone, and with the region switched off (the whole surface without a
// shape); the tool's own steps on the same heights; and OpenCV's
// calcHist of the same heights with the same bins, on one thread. The ratio of the histogram step to calcHist
// is printed at the end, with the share of the frame each step takes.
#include "HeightHistogram.h"

#include <TbxHost/ToolSession.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

using namespace TbxHost;

namespace
{
constexpr kSize side = 2000;
constexpr kSize numBins = 256;

struct Input
{
    Frame frame;
    std::vector<k8u> mask = std::vector<k8u>(side * side, 1);
    std::vector<k16s> heights; // the valid heights, row by row, as the tool gathers them
    HeightHistogram::Range range{};
    k64f binWidth = 0;
    cv::Mat unsignedHeights; // the same heights moved into 16-bit unsigned values, which calcHist takes

    Input()
    {
        SurfaceSpec spec;
        spec.columns = side;
        spec.rows = side;
        spec.scale = {0.05, 0.05, 0.01};
        spec.offset = {-50, -50, 0};
        spec.slopeX = 0.05;
        spec.domes.push_back({5, -10, 30, 12});
        spec.noise = 0.2;
        spec.invalidFraction = 0.01;
        frame.sources[0].surface = MakeSurface(spec);

        const std::vector<k16s>& all = frame.sources[0].surface.heights;
        heights.resize(all.size());
        heights.resize(HeightHistogram::GatherRow(all.data(), mask.data(), all.size(), heights.data()));
        range = HeightHistogram::FindRange(heights.data(), heights.size());
        binWidth = (range.max - range.min + 1.0) / numBins;
        cv::Mat(1, (int)heights.size(), CV_16S, heights.data()).convertTo(unsignedHeights, CV_16U, 1, 32768);
    }
};

const Input& Data()
{
    static const Input input;
    return input;
}

std::vector<k32u> ToolCounts()
{
    std::vector<k32u> counts(numBins, 0);
    HeightHistogram::CountBins(Data().heights.data(), Data().heights.size(), Data().range, Data().binWidth,
                               counts.data(), numBins);
    return counts;
}

cv::Mat CvCounts()
{
    const int channels[] = {0};
    const int size[] = {(int)numBins};
    const float bounds[] = {Data().range.min + 32768.0f, Data().range.max + 32769.0f};
    const float* ranges[] = {bounds};
    cv::Mat histogram;

    cv::calcHist(&Data().unsignedHeights, 1, channels, cv::Mat(), histogram, 1, size, ranges);
    return histogram;
}

void ToolFrame(benchmark::State& state)
{
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
    std::string error;
    const SurfaceData& surface = Data().frame.sources.at(0).surface;

    if (Plugin::Load(TBX_SURFACE_HISTOGRAM_PLUGIN, plugin, error) != kOK ||
        ToolSession::Open(*plugin, SensorOf(Data().frame), session, error) != kOK)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string region = std::to_string(surface.offset.x - 0.5 * surface.scale.x) + "," +
                               std::to_string(surface.offset.y - 0.5 * surface.scale.y) + ",-400," +
                               std::to_string(side * surface.scale.x) + "," + std::to_string(side * surface.scale.y) +
                               ",800,0";
    session->SetParam("Region", region, error);
    session->SetParam("UseRegion", state.range(0) == 3 ? "0" : "1", error);
    session->EnableOutput("Filtered Surface", state.range(0) == 0 || state.range(0) == 3);
    session->EnableOutput("Histogram Profile", state.range(0) != 2);
    session->Start();

    FrameRecord record;
    for (auto _ : state)
    {
        session->Process(Data().frame, record);
        benchmark::DoNotOptimize(record.outputs.data());
    }
    auto maxZ = std::find_if(record.outputs.begin(), record.outputs.end(),
                             [](const OutputRecord& o) { return o.config.type == "MaxZ"; });
    if (maxZ == record.outputs.end() || !maxZ->written)
        state.SkipWithError("the tool measured nothing");
    session->Stop();
}

void GatherStep(benchmark::State& state)
{
    const std::vector<k16s>& all = Data().frame.sources.at(0).surface.heights;
    std::vector<k16s> heights(all.size());

    for (auto _ : state)
    {
        kSize count = 0;
        for (kSize r = 0; r < side; ++r)
            count += HeightHistogram::GatherRow(&all[r * side], &Data().mask[r * side], side, &heights[count]);
        benchmark::DoNotOptimize(count);
    }
}

void RangeStep(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(HeightHistogram::FindRange(Data().heights.data(), Data().heights.size()));
}

void HistogramStep(benchmark::State& state)
{
    std::vector<k32u> counts(numBins);

    for (auto _ : state)
    {
        std::fill(counts.begin(), counts.end(), 0);
        HeightHistogram::CountBins(Data().heights.data(), Data().heights.size(), Data().range, Data().binWidth,
                                   counts.data(), numBins);
        benchmark::DoNotOptimize(counts.data());
    }
}

void CvCalcHist(benchmark::State& state)
{
    cv::setNumThreads(1);
    for (auto _ : state)
    {
        cv::Mat histogram = CvCounts();
        benchmark::DoNotOptimize(histogram.data);
    }
}

void FilterStep(benchmark::State& state)
{
    const std::vector<k16s>& all = Data().frame.sources.at(0).surface.heights;
    std::vector<k16s> filtered(all.size());
    const HeightHistogram::RawSpan band = {Data().range.min, (k32s)(Data().range.min + Data().range.max) / 2};

    for (auto _ : state)
    {
        for (kSize r = 0; r < side; ++r)
            HeightHistogram::FilterRow(&all[r * side], &Data().mask[r * side], side, band, &filtered[r * side]);
        benchmark::DoNotOptimize(filtered.data());
    }
}

// Keeps each benchmark's time per iteration, for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / (double)run.iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};
} // namespace

// 0: every output; 1: without the filtered surface; 2: the measurements alone; 3: every output, with the region
// switched off (the whole surface, no shape to test).
BENCHMARK(ToolFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GatherStep)->Unit(benchmark::kMillisecond);
BENCHMARK(RangeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(HistogramStep)->Unit(benchmark::kMillisecond);
BENCHMARK(CvCalcHist)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const cv::Mat cvCounts = CvCounts();
    const std::vector<k32u> counts = ToolCounts();
    kSize differing = 0;
    for (kSize b = 0; b < numBins; ++b)
        differing += (k32u)cvCounts.at<float>((int)b) != counts[b];
    std::printf("\n%zu heights, %zu bins; bins whose counts differ from calcHist: %zu\n", Data().heights.size(),
                numBins, differing);

    auto& s = reporter.seconds;
    if (s.count("HistogramStep") && s.count("CvCalcHist"))
        std::printf("histogram step / cv::calcHist: %.2f\n", s["HistogramStep"] / s["CvCalcHist"]);
    if (s.count("ToolFrame/0/real_time"))
    {
        const double frame = s["ToolFrame/0/real_time"];
        for (const char* step : {"GatherStep", "RangeStep", "HistogramStep", "FilterStep"})
            if (s.count(step))
                std::printf("%-14s %5.1f %% of the frame with every output\n", step, 100 * s[step] / frame);
        for (const char* variant : {"ToolFrame/1/real_time", "ToolFrame/2/real_time", "ToolFrame/3/real_time"})
            if (s.count(variant))
                std::printf("%-22s %5.1f %% of the frame with every output\n", variant, 100 * s[variant] / frame);
    }
    benchmark::Shutdown();
    return 0;
}
