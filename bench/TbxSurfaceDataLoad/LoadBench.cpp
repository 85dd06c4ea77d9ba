// The load tool replaying continuously a 2048 x 2048 surface file with intensity (12.6 MB, read every frame,
// its surface output included), beside fread of the same file into memory in one call. Times are wall-clock;
// the ratio of the raw read to the tool's frame (the share of the raw bandwidth the tool reaches) is printed
// at the end.
#include <ToolFrame.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace TbxHost;
namespace fs = std::filesystem;

namespace
{
constexpr kSize side = 2048;

template <typename T>
void Put(std::vector<char>& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// A folder holding one surface file of a dome with intensity; removed at the end.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "load-bench-XXXXXX").string();
        fs::path made = mkdtemp(pattern.data());

        SurfaceSpec spec;
        spec.columns = side;
        spec.rows = side;
        spec.scale = {0.05, 0.05, 0.01};
        spec.domes.push_back({0, 0, 30, 12});
        spec.intensity = true;
        const SurfaceData surface = MakeSurface(spec);

        std::vector<char> bytes;
        Put<int32_t>(bytes, 2);
        Put<int32_t>(bytes, (int32_t)side);
        Put<int32_t>(bytes, (int32_t)side);
        for (double value : {surface.scale.x, surface.scale.y, surface.scale.z, surface.offset.x, surface.offset.y,
                             surface.offset.z})
            Put<double>(bytes, value);
        const char* heights = (const char*)surface.heights.data();
        bytes.insert(bytes.end(), heights, heights + 2 * side * side);
        Put<uint32_t>(bytes, 1);
        bytes.insert(bytes.end(), surface.intensity.begin(), surface.intensity.end());

        FILE* file = std::fopen((made / "dome.srf").c_str(), "wb");
        if (file)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return made;
    }();
    return folder;
}

void ToolLoadFrame(benchmark::State& state)
{
    Frame frame;
    frame.sources[0].surface.columns = 2;
    frame.sources[0].surface.rows = 1;
    frame.sources[0].surface.heights = {0, 0};

    Bench::ToolFrame tool(LOAD_PLUGIN, frame, 0, {{"FolderPath", Folder().string()}, {"Mode", "1"}});
    if (!tool.Ready())
    {
        state.SkipWithError("the tool could not be started");
        return;
    }
    for (auto _ : state)
        tool.Run(state);
    state.SetBytesProcessed(state.iterations() * (k64s)fs::file_size(Folder() / "dome.srf"));
}

void RawRead(benchmark::State& state)
{
    const fs::path path = Folder() / "dome.srf";
    std::vector<char> bytes(fs::file_size(path));

    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            state.SkipWithError("fread failed");
        if (file)
            std::fclose(file);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * (k64s)bytes.size());
}

} // namespace

BENCHMARK(ToolLoadFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawRead)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nfread / tool frame (share of the raw bandwidth): %.2f\n",
                reporter.WallRatio("RawRead/real_time", "ToolLoadFrame/real_time"));
    fs::remove_all(Folder());
    benchmark::Shutdown();
    return 0;
}
