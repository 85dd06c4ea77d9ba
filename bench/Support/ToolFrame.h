// A tool plug-in started on a frame, for benchmarks: the frame's input is built once, and each Run calls the
// tool's VProcess with a fresh output made outside the timed part, as the kit would.
#ifndef BENCH_TOOL_FRAME_H
#define BENCH_TOOL_FRAME_H

#include <TbxHost/ToolSession.h>
#include <TbxKit/Kit.h>

#include "TimesReporter.h"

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

} // namespace Bench

#endif
