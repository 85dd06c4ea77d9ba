// The character recognition tool on a region of 800 x 200 pixels holding "AB12" raised on a noisy plane: the
// frame through the host (every output), beside a bare engine set up alike (English data, LSTM, a single line,
// the same configuration file) doing SetImage and GetUTF8Text of the binary image the tool handed its engine.
// The ratio of the two is printed at the end.
#include "OcrFrames.h"

#include <RoFixtures/TessdataFixture.h>
#include <TbxHost/ToolSession.h>

#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace TbxHost;
using namespace OcrTest;

namespace
{
struct Bench
{
    RoFixtures::TessdataFixture fixture;
    Frame frame;
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
    FrameRecord record;
    PIX* binary = nullptr; // the image the tool's engine read, rebuilt from the diagnostic image
    std::string error;

    Bench()
    {
        PlaneSpec spec;
        spec.columns = 800;
        spec.rows = 200;
        frame = TextFrame({"AB12", 50, false, 5.0, 12}, spec);
        if (!fixture.Ready() || !fixture.UseApplicationFolder())
        {
            error = "no data folder: " + fixture.Error();
            return;
        }
        if (Plugin::Load(TBX_SURFACE_OCR_PLUGIN, plugin, error) != kOK ||
            ToolSession::Open(*plugin, SensorOf(frame), session, error) != kOK ||
            session->SetParam("Region", WholeSurfaceRegion(frame.sources.at(0).surface), error) != kOK ||
            session->Start() != kOK || session->Process(frame, record) != kOK)
            return;

        for (const OutputRecord& output : record.outputs)
        {
            if (output.config.type != "DiagnosticImage" || output.data.width == 0)
                continue;
            binary = pixCreate((l_int32)output.data.width, (l_int32)output.data.length, 1);
            for (kSize r = 0; r < output.data.length; ++r)
                for (kSize c = 0; c < output.data.width; ++c)
                    pixSetPixel(binary, (l_int32)c, (l_int32)r, output.data.heights[r * output.data.width + c]);
        }
        if (!binary)
            error = "the tool handed its engine no image";
    }

    ~Bench() { pixDestroy(&binary); }

    std::string Text() const
    {
        for (const OutputRecord& output : record.outputs)
            if (output.config.type == "OutputString")
                return std::string(output.data.bytes.begin(), output.data.bytes.end());
        return "";
    }
};

Bench& Data()
{
    static Bench bench;
    return bench;
}

void ToolFrame(benchmark::State& state)
{
    Bench& bench = Data();
    if (!bench.binary)
    {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    for (auto _ : state)
    {
        bench.session->Process(bench.frame, bench.record);
        benchmark::DoNotOptimize(bench.record.outputs.data());
    }
    if (bench.Text() != "AB12")
        state.SkipWithError(("the tool read \"" + bench.Text() + "\"").c_str());
}

void EngineAlone(benchmark::State& state)
{
    Bench& bench = Data();
    if (!bench.binary)
    {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    tesseract::TessBaseAPI engine;
    char bazaar[] = "bazaar";
    char* configs[] = {bazaar};
    if (engine.Init(bench.fixture.DataFolder().c_str(), "eng", tesseract::OEM_LSTM_ONLY, configs, 1, nullptr, nullptr,
                    false) != 0)
    {
        state.SkipWithError("the engine cannot be set up");
        return;
    }
    engine.SetPageSegMode(tesseract::PSM_SINGLE_LINE);

    std::string text;
    for (auto _ : state)
    {
        engine.SetImage(bench.binary);
        std::unique_ptr<char[]> read(engine.GetUTF8Text());
        text = read ? read.get() : "";
    }
    if (text.rfind("AB12", 0) != 0)
        state.SkipWithError(("the engine read \"" + text + "\"").c_str());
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

BENCHMARK(ToolFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& s = reporter.seconds;
    if (s.count("ToolFrame/real_time") && s.count("EngineAlone/real_time"))
        std::printf("\ntool frame / engine alone: %.2f\n", s["ToolFrame/real_time"] / s["EngineAlone/real_time"]);
    benchmark::Shutdown();
    return 0;
}
