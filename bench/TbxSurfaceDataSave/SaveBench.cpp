// The save tool saving conditionally a 2048 x 2048 surface with intensity every frame, as a surface file,
// beside fwrite of the same 12.6 MB into the same folder in one call. Files are removed between frames,
// outside the timed part. Times are wall-clock (the work is the disk's); the ratio of the raw write to the
// tool's frame (the share of the raw bandwidth the tool reaches) is printed at the end.
#include <ToolFrame.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace TbxHost;
namespace fs = std::filesystem;

namespace
{
constexpr kSize side = 2048;

const Frame& SurfaceFrame()
{
    static const Frame frame = [] {
        SurfaceSpec spec;
        spec.columns = side;
        spec.rows = side;
        spec.scale = {0.05, 0.05, 0.01};
        spec.domes.push_back({0, 0, 30, 12});
        spec.noise = 0.2;
        spec.invalidFraction = 0.01;
        spec.intensity = true;

        Frame made;
        made.sources[0].surface = MakeSurface(spec);
        return made;
    }();
    return frame;
}

const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

void RemoveFiles()
{
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
        fs::remove(entry.path());
}

void ToolSaveFrame(benchmark::State& state)
{
    Bench::ToolFrame tool(SAVE_PLUGIN, SurfaceFrame(), 0,
                          {{"FolderPath", Folder().string()}, {"Operation", "2"}});
    if (!tool.Ready())
    {
        state.SkipWithError("the tool could not be started");
        return;
    }
    for (auto _ : state)
    {
        tool.Run(state);
        state.PauseTiming();
        RemoveFiles();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (k64s)(64 + 3 * side * side));
}

// The same bytes as one buffer, written with fwrite into a new file of the folder.
void RawWrite(benchmark::State& state)
{
    const SurfaceData& surface = SurfaceFrame().sources.at(0).surface;
    std::vector<char> bytes(64 + 3 * side * side);
    std::memcpy(bytes.data() + 60, surface.heights.data(), 2 * side * side);
    std::memcpy(bytes.data() + 64 + 2 * side * side, surface.intensity.data(), side * side);
    const std::string path = (Folder() / "raw.srf").string();

    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            state.SkipWithError("fwrite failed");
        if (file)
            std::fclose(file);
        state.PauseTiming();
        RemoveFiles();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (k64s)bytes.size());
}
} // namespace

BENCHMARK(ToolSaveFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nfwrite / tool frame (share of the raw bandwidth): %.2f\n",
                reporter.WallRatio("RawWrite/real_time", "ToolSaveFrame/real_time"));
    fs::remove_all(Folder());
    benchmark::Shutdown();
    return 0;
}
