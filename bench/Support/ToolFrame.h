// A tool plug-in started on a frame, for benchmarks: the frame's input is built once, and each Run calls the
// tool's VProcess with a fresh output made outside the timed part, as the kit would.
#ifndef BENCH_TOOL_FRAME_H
#define BENCH_TOOL_FRAME_H

#include <TbxHost/ToolSession.h>
#include <TbxKit/Kit.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace Bench
{
class ToolFrame
{
public:
    // Loads the plug-in, opens a session on the frame's sensor, chooses the source, sets the parameters and
    // starts the tool. Ready() tells whether all of it worked.
    ToolFrame(const char* path, const TbxHost::Frame& frame, k32s source,
              const std::map<std::string, std::string>& params = {})
    {
        std::string error;
        TbxToolInput created = kNULL;

        if (TbxHost::Plugin::Load(path, plugin, error) != kOK ||
            TbxHost::ToolSession::Open(*plugin, TbxHost::SensorOf(frame), session, error) != kOK ||
            session->SetSource(source) != kOK)
            return;
        for (const auto& [name, value] : params)
        {
            if (session->SetParam(name, value, error) != kOK)
                return;
        }
        if (session->Start() != kOK || TbxHost::NewFrameInput(frame, source, &created) != kOK)
            return;
        input.Reset(created);
        vTable = (TbxToolVTable*)kType_VTable(plugin->ToolType());
    }

    bool Ready() const { return vTable != nullptr; }

    // One frame: the output is made and destroyed with the timing paused.
    void Run(benchmark::State& state)
    {
        TbxTool tool = session->Tool();
        TbxToolOutput output = kNULL;

        state.PauseTiming();
        TbxKit::NewToolOutput(session->ToolConfig(), &output);
        TbxKit::SetCurrentInput(tool, input.Get());
        state.ResumeTiming();

        benchmark::DoNotOptimize(vTable->VProcess(tool, input.Get(), output));

        state.PauseTiming();
        TbxKit::SetCurrentInput(tool, kNULL);
        kObject_Destroy(output);
        state.ResumeTiming();
    }

private:
    std::unique_ptr<TbxHost::Plugin> plugin;
    std::unique_ptr<TbxHost::ToolSession> session;
    TbxKit::Ref input;
    TbxToolVTable* vTable = nullptr;
};

// The benchmark loop of a tool: frames of the tool started as ToolFrame does, `items` counted per frame; the
// benchmark is skipped with an error when the tool cannot be started.
inline void RunToolFrames(benchmark::State& state, const char* path, const TbxHost::Frame& frame, k32s source,
                          const std::map<std::string, std::string>& params, kSize items)
{
    ToolFrame tool(path, frame, source, params);
    if (!tool.Ready())
    {
        state.SkipWithError("the tool could not be started");
        return;
    }
    for (auto _ : state)
        tool.Run(state);
    state.SetItemsProcessed(state.iterations() * (k64s)items);
}

// Prints the runs as the console does and keeps each run's CPU time per iteration, by name (steadier than
// the wall clock on a shared machine; the tools run on one thread).
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            {
                seconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
                wallSeconds[run.benchmark_name()] = run.real_accumulated_time / (double)run.iterations;
                order.push_back(run.benchmark_name());
            }
        }
    }

    // The time of a run as a multiple of another's; 0 when either did not run.
    double Ratio(const std::string& run, const std::string& anchor) const
    {
        auto a = seconds.find(run), b = seconds.find(anchor);
        return (a == seconds.end() || b == seconds.end() || b->second <= 0) ? 0 : a->second / b->second;
    }

    // The same runs' wall-clock seconds per iteration, for work that waits on the disk.
    double WallRatio(const std::string& run, const std::string& anchor) const
    {
        auto a = wallSeconds.find(run), b = wallSeconds.find(anchor);
        return (a == wallSeconds.end() || b == wallSeconds.end() || b->second <= 0) ? 0 : a->second / b->second;
    }

    std::map<std::string, double> seconds;
    std::map<std::string, double> wallSeconds;
    std::vector<std::string> order;
};
} // namespace Bench

#endif
