// The character recognition tool on a region of 800 x 200 pixels holding "AB12" raised on a noisy plane: its
// VProcess (every output), beside a bare engine set up alike (English data, LSTM, a single line, the same
// configuration file) doing SetImage and GetUTF8Text of the binary image the tool handed its engine in a frame
// through the host. The ratio of their CPU times is printed at the end.
#include "OcrFrames.h"

#include <RoFixtures/TessdataFixture.h>
#include <ToolFrame.h>
#include <TbxHost/ToolSession.h>

#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <cstdio>
#include <memory>

using namespace TbxHost;
using namespace OcrTest;

namespace
{
struct Setup
{
    RoFixtures::TessdataFixture fixture;
    Frame frame;
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
    FrameRecord record;
    PIX* binary = nullptr; // the image the tool's engine read, rebuilt from the diagnostic image
    std::string error;

    Setup()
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

    ~Setup() { pixDestroy(&binary); }

    std::string Text() const
    {
        for (const OutputRecord& output : record.outputs)
            if (output.config.type == "OutputString")
                return std::string(output.data.bytes.begin(), output.data.bytes.end());
        return "";
    }
};

Setup& Data()
{
    static Setup setup;
    return setup;
}

// The tool's VProcess alone, as the kit calls it (the output made outside the timed part).
void ToolFrame(benchmark::State& state)
{
    Setup& bench = Data();
    if (!bench.binary)
    {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    Bench::RunToolFrames(state, TBX_SURFACE_OCR_PLUGIN, bench.frame, 0,
                         {{"Region", WholeSurfaceRegion(bench.frame.sources.at(0).surface)}}, 1);
}

void EngineAlone(benchmark::State& state)
{
    Setup& bench = Data();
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

} // namespace

BENCHMARK(ToolFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    if (Data().Text() != "AB12")
        std::printf("\nthe tool read \"%s\" in its set-up frame\n", Data().Text().c_str());
    std::printf("\ntool frame / engine alone (CPU time): %.2f\n", reporter.Ratio("ToolFrame", "EngineAlone"));
    benchmark::Shutdown();
    return 0;
}
