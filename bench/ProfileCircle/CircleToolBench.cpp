// The profile circle tool's frame on a uniform profile of 2000 points (an arc with a little noise), for each
// fitting method, beside one pass over the same points that gathers the sums of a least-squares circle: the
// memory-bound floor of any fit. The tool runs from its built plug-in; each frame gets a fresh output, made
// outside the timed part. At the end the time of each method is printed as a multiple of the floor.
#include <TbxHost/ToolSession.h>
#include <TbxKit/Kit.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace
{
using namespace TbxHost;
using namespace TbxKit;

constexpr kSize PointCount = 2000;

ProfileData Arc()
{
    ProfileData profile;
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.005);

    profile.scale = {0.02, 1, 0.001};
    profile.offset = {-20, 0, -5};
    for (kSize j = 0; j < PointCount; ++j)
    {
        double x = (double)j * profile.scale.x + profile.offset.x;
        double z = 2 + std::sqrt(25.0 * 25.0 - (x - 1) * (x - 1)) + noise(random);
        profile.ranges.push_back((k16s)std::lround((z - profile.offset.z) / profile.scale.z));
    }
    return profile;
}

const ProfileData& Input()
{
    static ProfileData profile = Arc();
    return profile;
}

// The tool started with the given parameters, and a frame input holding the arc as data source 0.
struct ToolFrame
{
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
    Ref input;
    TbxToolVTable* vTable = nullptr;
    bool ready = false;

    explicit ToolFrame(const std::map<std::string, std::string>& params)
    {
        Frame frame;
        std::string error;
        frame.sources[0].type = TBX_DATA_TYPE_UNIFORM_PROFILE;
        frame.sources[0].profile = Input();

        if (Plugin::Load(CIRCLE_PLUGIN, plugin, error) != kOK ||
            ToolSession::Open(*plugin, SensorOf(frame), session, error) != kOK)
            return;
        for (const auto& [name, value] : params)
        {
            if (session->SetParam(name, value, error) != kOK)
                return;
        }
        ready = session->Start() == kOK && MakeInput(SensorOf(frame)[0]);
        vTable = (TbxToolVTable*)kType_VTable(plugin->ToolType());
    }

    bool MakeInput(const SourceInfo& source)
    {
        TbxToolInput created = kNULL;
        TbxInputItem item = kNULL;
        RvProfileMsg message = kNULL;

        if (NewToolInput(0, &created) != kOK)
            return false;
        input.Reset(created);
        if (NewInputItem({source.type, source.scale, source.region, false}, &item) != kOK)
            return false;
        ModelOf<ToolInputModel>(created).items[0].Reset(item);
        if (RvProfileMsg_Construct(&message, xxk16s_type, 1, PointCount, kNULL) != kOK)
            return false;
        ModelOf<InputItemModel>(item).message.Reset(message);
        ModelOf<InputItemModel>(item).offset = Input().offset;
        memcpy(kArray1_Data(RvProfileMsg_PointsArray(message, 0)), Input().ranges.data(), PointCount * sizeof(k16s));
        return RvProfileMsg_SetOffset(message, &Input().offset) == kOK &&
               RvProfileMsg_SetScale(message, &Input().scale) == kOK;
    }
};

void Tool(benchmark::State& state, std::map<std::string, std::string> params)
{
    ToolFrame tool(params);
    if (!tool.ready)
    {
        state.SkipWithError("the tool could not be started");
        return;
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        TbxToolOutput output = kNULL;
        NewToolOutput(tool.session->ToolConfig(), &output);
        state.ResumeTiming();

        SetCurrentInput(tool.session->Tool(), tool.input.Get());
        benchmark::DoNotOptimize(tool.vTable->VProcess(tool.session->Tool(), tool.input.Get(), output));

        state.PauseTiming();
        SetCurrentInput(tool.session->Tool(), kNULL);
        kObject_Destroy(output);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (k64s)PointCount);
}

// One pass over the ranges: each point to x and z, and the seven sums of the least-squares circle.
void OnePass(benchmark::State& state)
{
    const ProfileData& profile = Input();

    for (auto _ : state)
    {
        double sums[7] = {0, 0, 0, 0, 0, 0, 0};
        for (kSize j = 0; j < PointCount; ++j)
        {
            k16s v = profile.ranges[j];
            if (v == TBX_INVALID_RANGE)
                continue;
            double x = (double)j * profile.scale.x + profile.offset.x, z = v * profile.scale.z + profile.offset.z;
            sums[0] += x * x;
            sums[1] += x * z;
            sums[2] += x;
            sums[3] += z * z;
            sums[4] += z;
            sums[5] += -x * x * x - x * z * z;
            sums[6] += -x * x * z - z * z * z;
        }
        benchmark::DoNotOptimize(sums);
    }
    state.SetItemsProcessed(state.iterations() * (k64s)PointCount);
}

// Prints the runs as the console does, then each run's time as a multiple of the floor's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double floor = 0;
        for (const auto& [name, time] : times)
            floor = name == "OnePass" ? time : floor;
        if (floor <= 0)
            return;
        std::printf("\nper-frame time as a multiple of one pass over the %zu points:\n", (size_t)PointCount);
        for (const auto& [name, time] : times)
            std::printf("  %-48s %8.1f\n", name.c_str(), time / floor);
    }

private:
    std::vector<std::pair<std::string, double>> times;
};
} // namespace

BENCHMARK(OnePass);
BENCHMARK_CAPTURE(Tool, IterativeLeastSquares, {{"numRegions", "0"}, {"FittingMethod", "0"}});
BENCHMARK_CAPTURE(Tool, IterativeLeastSquares10Percent,
                  {{"numRegions", "0"}, {"FittingMethod", "0"}, {"OutlierPercentage", "10"}});
BENCHMARK_CAPTURE(Tool, Ransac, {{"numRegions", "0"}, {"FittingMethod", "1"}});
BENCHMARK_CAPTURE(Tool, IterativeRobustLeastSquares, {{"numRegions", "0"}, {"FittingMethod", "2"}});
BENCHMARK_CAPTURE(Tool, IterativeRobustLeastSquares10Percent,
                  {{"numRegions", "0"}, {"FittingMethod", "2"}, {"OutlierPercentage", "10"}});

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
