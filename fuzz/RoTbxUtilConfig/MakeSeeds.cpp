// Writes the seeds of the configuration corpus into the folder given: tool manifests as the utility's tests write
// them, for a tool with files for every platform (empty destinations among them), for one whose names and paths
// are not ASCII, and for one with files of one platform only.
#include "RoSeedFile.h"
#include "UtilHarness.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The manifest of a tool package written by the fixture into a folder of the work folder, stored as the seed.
bool Seed(const fs::path& work, const fs::path& seed, const std::string& name,
          const std::vector<UtilTest::ToolFile>& files)
{
    const fs::path folder = work / seed.filename();
    UtilTest::WriteToolPackage(folder, "6.3.10.10", name, files);
    const std::string manifest = UtilTest::ReadText(folder / "tbx_manifest.xml");
    return !manifest.empty() && RoFuzz::WriteSeed(seed.string(), manifest.data(), manifest.size());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const fs::path seeds = argv[1];
    const fs::path work = fs::temp_directory_path() / ("RoTbxUtilConfigSeeds-" + std::to_string(getpid()));

    const bool written =
        Seed(work, seeds / "tool-every-platform.xml", "Spot",
             {{"arm7", "TbxApp", "arm7/libSpot.kext", "", "arm7 library"},
              {"arm7", "Doc", "doc/readme.txt", "/user/doc/readme.txt", "read me"},
              {"linux_arm7", "TbxApp", "larm7/libSpot.kext", "/user/tools/libSpot.kext", "linux arm7 library"},
              {"linux_arm64", "TbxApp", "arm64/libSpot.so", "", "arm64 library"},
              {"win", "TbxApp", "win/Spot.dll", "bin/win64/tools/Spot.dll", "windows library"}}) &&
        Seed(work, seeds / "tool-utf8-names.xml", "Caf\xC3\xA9",
             {{"linux_arm64", "TbxApp", "Caf\xC3\xA9.so", "", "library"},
              {"linux_arm64", "Doc", "r\xC3\xA9sum\xC3\xA9.txt", "/user/doc/r\xC3\xA9sum\xC3\xA9.txt", "doc"}}) &&
        Seed(work, seeds / "tool-one-platform.xml", "Single",
             {{"linux_arm7", "TbxApp", "lib/single.kext", "/user/single.kext", "single"}});
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return written ? 0 : 1;
}
