// Arbitrary bytes as the selected master file of the contour-matching tool: a fresh instance loads it on a small
// frame of a part. Nothing may be read out of bounds, and the frame must still end kOK.
#include <TbxHost/ToolSession.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
using namespace TbxHost;

constexpr int side = 60;

struct Fixture
{
    std::filesystem::path root;
    std::filesystem::path master; // the one master file of the folder, selected by every new configuration
    std::unique_ptr<Plugin> plugin;
    Frame frame;

    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "contour-fuzz-XXXXXX").string();
        root = mkdtemp(pattern.data());
        setenv("RO_DRIVE_ROOT", root.c_str(), 1);
        const std::filesystem::path folder = root / "C" / "Norvale" / "SurfaceContourMatching";
        std::filesystem::create_directories(folder);
        master = folder / "TbxSurfaceContourMatching_Master_000001.kdat";
        std::ofstream(master, std::ios::binary).flush();

        std::string error;
        if (Plugin::Load(TBX_SURFACE_CONTOUR_PLUGIN, plugin, error) != kOK)
            abort();

        // An L-shaped part of valid heights on a surface without data.
        SurfaceData& surface = frame.sources[0].surface;
        surface.columns = surface.rows = side;
        surface.heights.assign((size_t)side * side, TBX_INVALID_RANGE);
        for (int r = 10; r < 50; ++r)
            for (int c = 10; c < (r < 25 ? 50 : 25); ++c)
                surface.heights[(size_t)r * side + c] = 7;
    }

    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    std::unique_ptr<ToolSession> session;
    std::string error;
    FrameRecord record;

    std::ofstream(fixture.master, std::ios::binary | std::ios::trunc).write((const char*)data, (std::streamsize)size);
    if (ToolSession::Open(*fixture.plugin, SensorOf(fixture.frame), session, error) != kOK || session->Start() != kOK ||
        session->Process(fixture.frame, record) != kOK || record.status != kOK || session->Stop() != kOK)
        abort();
    return 0;
}
