// The histogram tool on a 2000 x 2000 surface (a dome on a tilted plane with noise and 1 % points without data)
// with a region covering the whole frame, 256 bins: the frame through the host with all outputs, without the
// filtered surface, with the measurements alone, and with the region switched off (the whole surface without a
// shape); the tool's own steps on the same heights; and OpenCV's
// calcHist of the same heights with the same bins, on one thread, and a copy of the surface. The frame with
// every output is also timed as the tool's own process call alone (the output made outside the timed part), so
// that the host's share is told apart. The ratios, from the median of the repetitions, are printed at the end:
// the histogram step to calcHist, and the frame and the tool's process call alone to calcHist plus one copy of the
// surface (the least any tool that writes a filtered surface must do), the host's share of the frame, and the
// share of the frame each step takes.
#include "HeightHistogram.h"

#include <RatioReporter.h>
#include <ToolFrame.h>

#include <TbxHost/ToolSession.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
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
    std::vector<k32u> tables(HeightHistogram::RawCountTableSize(Data().range));
    HeightHistogram::CountBins(Data().heights.data(), Data().heights.size(), Data().range, Data().binWidth,
                               counts.data(), numBins, tables.data());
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

// The region parameter of a box covering the whole surface.
std::string WholeSurfaceRegion()
{
    const SurfaceData& surface = Data().frame.sources.at(0).surface;

    return std::to_string(surface.offset.x - 0.5 * surface.scale.x) + "," +
           std::to_string(surface.offset.y - 0.5 * surface.scale.y) + ",-400," +
           std::to_string(side * surface.scale.x) + "," + std::to_string(side * surface.scale.y) + ",800,0";
}

void ToolFrame(benchmark::State& state)
{
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
    std::string error;

    if (Plugin::Load(TBX_SURFACE_HISTOGRAM_PLUGIN, plugin, error) != kOK ||
        ToolSession::Open(*plugin, SensorOf(Data().frame), session, error) != kOK)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    session->SetParam("Region", WholeSurfaceRegion(), error);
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

// The frame with every output through the tool's process call alone.
void ToolProcess(benchmark::State& state)
{
    Bench::RunToolFrames(state, TBX_SURFACE_HISTOGRAM_PLUGIN, Data().frame, 0,
                         {{"Region", WholeSurfaceRegion()}, {"UseRegion", "1"}}, side * side);
}

void SurfaceCopy(benchmark::State& state)
{
    const std::vector<k16s>& all = Data().frame.sources.at(0).surface.heights;
    std::vector<k16s> copy(all.size());

    for (auto _ : state)
    {
        memcpy(copy.data(), all.data(), all.size() * sizeof(k16s));
        benchmark::DoNotOptimize(copy.data());
    }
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
    std::vector<k32u> tables(HeightHistogram::RawCountTableSize(Data().range));

    for (auto _ : state)
    {
        std::fill(counts.begin(), counts.end(), 0);
        HeightHistogram::CountBins(Data().heights.data(), Data().heights.size(), Data().range, Data().binWidth,
                                   counts.data(), numBins, tables.data());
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

} // namespace

// 0: every output; 1: without the filtered surface; 2: the measurements alone; 3: every output, with the region
// switched off (the whole surface, no shape to test).
BENCHMARK(ToolFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ToolProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SurfaceCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(GatherStep)->Unit(benchmark::kMillisecond);
BENCHMARK(RangeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(HistogramStep)->Unit(benchmark::kMillisecond);
BENCHMARK(CvCalcHist)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Data();
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& r) {
        r.PrintRatio("histogram step / cv::calcHist", "HistogramStep", "CvCalcHist");
        if (r.Has("CvCalcHist") && r.Has("SurfaceCopy"))
        {
            // The anchor of the frame is the sum of two medians, as one time.
            const double anchor = r.Median("CvCalcHist") + r.Median("SurfaceCopy");
            for (const char* frame : {"ToolFrame/0/real_time", "ToolProcess/real_time"})
                if (r.Has(frame))
                    std::printf("%-44s %6.2f\n", (std::string(frame) + " / (calcHist + copy)").c_str(),
                                r.Median(frame) / anchor);
        }
        if (r.Has("ToolFrame/0/real_time") && r.Has("ToolProcess/real_time"))
        {
            // What the host does around the call (the input message, the record of every output), which does not
            // count against the tool.
            const double host = r.Median("ToolFrame/0/real_time") - r.Median("ToolProcess/real_time");
            std::printf("host's share of the frame: %.2f ms (%.1f %%)\n", 1e3 * host,
                        100 * host / r.Median("ToolFrame/0/real_time"));
        }
        if (r.Has("ToolFrame/0/real_time"))
        {
            const double frame = r.Median("ToolFrame/0/real_time");
            for (const char* step : {"GatherStep", "RangeStep", "HistogramStep", "FilterStep", "ToolProcess/real_time",
                                     "ToolFrame/1/real_time", "ToolFrame/2/real_time", "ToolFrame/3/real_time"})
                if (r.Has(step))
                    std::printf("%-22s %5.1f %% of the frame with every output\n", step, 100 * r.Median(step) / frame);
        }

        const cv::Mat cvCounts = CvCounts();
        const std::vector<k32u> counts = ToolCounts();
        kSize differing = 0;
        for (kSize b = 0; b < numBins; ++b)
            differing += (k32u)cvCounts.at<float>((int)b) != counts[b];
        std::printf("%zu heights, %zu bins; bins whose counts differ from calcHist: %zu\n", Data().heights.size(),
                    numBins, differing);
    });
}
