// Replays arbitrary bytes as the one surface file of a folder through the load tool's plug-in, as the tool kit
// would: every frame returns kOK, and a frame is either a surface whose points and intensity match its size
// ("Status" 1) or an empty surface with the failing status. The folder is the process's own scratch folder,
// so one left by a process that died is removed at the next start.
#include "RoScratchFolder.h"

#include <TbxHost/ToolSession.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace TbxHost;
namespace fs = std::filesystem;

namespace
{
struct Replay
{
    fs::path folder;
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
    Frame frame;

    Replay() : folder(RoFuzz::ScratchFolder("TbxSurfaceDataLoadRead"))
    {
        std::string error;

        frame.sources[0].surface.columns = 2;
        frame.sources[0].surface.rows = 1;
        frame.sources[0].surface.heights = {0, 0};
        if (Plugin::Load(TBX_SURFACE_DATA_LOAD_PLUGIN, plugin, error) != kOK ||
            ToolSession::Open(*plugin, SensorOf(frame), session, error) != kOK ||
            session->SetParam("FolderPath", folder.string(), error) != kOK ||
            session->SetParam("Mode", "1", error) != kOK)
        {
            fprintf(stderr, "load fuzz: %s\n", error.c_str());
            abort();
        }
    }
    // The session goes before the scratch folder, which is removed at exit.
    ~Replay() { session.reset(); }
};

Replay& Host()
{
    static Replay replay;
    return replay;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Replay& host = Host();
    FILE* file = fopen((host.folder / "input.srf").c_str(), "wb");
    if (!file || fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);

    FrameRecord record;
    if (host.session->Start() != kOK || host.session->Process(host.frame, record) != kOK || record.status != kOK ||
        host.session->Stop() != kOK)
        abort();

    const OutputRecord* status = record.Output("Status");
    const OutputRecord* surface = record.Output("Surface");
    if (!status || !surface)
        abort();
    const DataRecord& out = surface->data;
    const size_t points = out.width * out.length;
    if (out.heights.size() != points || (!out.intensity.empty() && out.intensity.size() != points))
        abort();
    if (status->value != 1 && points != 0)
        abort();
    return 0;
}
