// The data handler on one frame of a uniform surface (a tilted plane with a ripple and 1 % points without
// data), a stamp and ten measurement results, with the recording, the PNG picture and the measurement CSV
// on and every file handed over; beside memcpy of the frame's bytes into a buffer made beforehand. The
// data set is made outside the timed part (the handler destroys it). The ratios and the handler's own
// phase times (the dashboard's process times of the last frame) are printed at the end.
#include "FakeSensorService.h"
#include "FrameBuilder.h"
#include "RoBridgeTestSupport.h"

#include <RoBridge/RoBridgeFrame.h>
#include <RoMsgTestAssembly.h>
#include <TimesReporter.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace FrameBuilder;

struct Fixture
{
    kAssembly assembly = kNULL;
    TestBridge bridge;
    SensorService sensor;

    Fixture()
    {
        RoMsgTestAssembly::Construct(&assembly);
        bridge->sensorService = &sensor;
        sensor.snapshot.Publish(ConnectedSensorSnapshot());
        RoBridgeCfg& cfg = bridge->cfg;
        cfg.ftpEnable = kTRUE;
        cfg.ftpUploadRule = FTP_UPLOAD_ALWAYS;
        cfg.ftpUploadRec = kTRUE;
        cfg.ftpUploadPic = kTRUE;
        cfg.ftpUploadPicFormat = FTP_UPLOAD_PIC_FORMAT_PNG;
        cfg.autoColorScale = kTRUE;
        cfg.ftpUploadMeasurement = kTRUE;
        cfg.ftpUploadMeasurementFormat = FTP_UPLOAD_MEASUREMENT_FORMAT_CSV;
        cfg.suppressLog = kTRUE;
    }
};

Fixture& Bridge()
{
    static Fixture fixture;
    return fixture;
}

RoDataSet MakeFrame(kSize side)
{
    std::vector<Message> messages = {Stamp(1, 123456789)};
    for (k16u id = 0; id < 10; ++id)
        messages.push_back(Measurement(id, {{id * 1.25, 1}}));
    RoDataSet set = MakeSet(messages);
    RoUniformSurfaceMsg surface = kNULL;
    RoUniformSurfaceMsg_Construct(&surface, kNULL);
    RoUniformSurfaceMsg_Allocate(surface, side, side);
    RoUniformSurfaceMsgClass* obj = xRoUniformSurfaceMsg_CastRaw(surface);
    obj->xResolution = obj->yResolution = 100;
    obj->zResolution = 1000;
    RoDataMsg_SetStreamStep(surface, RO_DATA_STEP_SURFACE);
    RoDataMsg_SetStreamStepId(surface, 0);
    k16s* heights = (k16s*)kArray2_Data(obj->content);
    for (kSize r = 0; r < side; ++r)
        for (kSize c = 0; c < side; ++c)
            heights[r * side + c] = ((r * side + c) % 97 == 0)
                                        ? (k16s)-32768
                                        : (k16s)(c * 5 % 16000 + r * 3 % 8000 + 2000 * std::sin(c * 0.01) - 8000);
    RoDataSet_Add(set, surface);
    return set;
}

std::map<kSize, RoBridgeDashboard> lastTimes;

void Frame(benchmark::State& state)
{
    kSize side = (kSize)state.range(0);
    RoBridge* bridge = Bridge().bridge.get();
    for (auto _ : state)
    {
        state.PauseTiming();
        RoDataSet set = MakeFrame(side);
        state.ResumeTiming();
        onData(bridge, kNULL, set);
    }
    lastTimes[side] = bridge->dashboard;
}

void CopyFrameBytes(benchmark::State& state)
{
    kSize bytes = (kSize)state.range(0) * (kSize)state.range(0) * sizeof(k16s);
    std::vector<k8u> source(bytes, 7), copy(bytes, 0);
    for (auto _ : state)
    {
        std::memcpy(copy.data(), source.data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(Frame)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyFrameBytes)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bridge();
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int side : {1000, 2000, 4000})
    {
        std::string arg = "/" + std::to_string(side);
        std::printf("onData %d x %d (recording, PNG, CSV) / memcpy of the frame's bytes: %.1f\n", side, side,
                    reporter.Ratio("Frame" + arg, "CopyFrameBytes" + arg));
        auto times = lastTimes.find((kSize)side);
        if (times != lastTimes.end())
        {
            const RoBridgeDashboard& d = times->second;
            std::printf("  process times (us): whole %lld, surface %lld, stamp %lld, preparation %lld, second pass "
                        "%lld, closing %lld, surface conversion %lld\n",
                        (long long)d.processTime1, (long long)d.processTime2, (long long)d.processTime3,
                        (long long)d.processTime4, (long long)d.processTime5, (long long)d.processTime6,
                        (long long)d.processTime7);
        }
    }
    return 0;
}
