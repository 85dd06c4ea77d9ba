// Any bytes as a sensor upgrade package that the package utility opens and injects a file into: the archive,
// its platform (from "script.xml"), its manifest ("tbxPackages.xml", or one made from the package's name), then
// a device file injected and its entry taken out of the script again. Failures come out as Ro::Exception only.
// A package opened holds a manifest and one of the three sensor platforms; a file injected into it is found
// again: taking the device path's entry out of the script gives the entry injected, whose bytes the archive holds.
#include "RoScratchFolder.h"
#include "UpgradePackage.h"

#include <RoApi/Exceptions/Exception.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace
{
namespace fs = std::filesystem;
using namespace RoTbxUtil;

constexpr const char* devicePath = "/usr/lib/injected.so";
constexpr const char* entryName = "injected.so";
const std::string injected = "injected bytes";

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoTbxUtilPackage: %s\n", what);
        abort();
    }
}

struct Files
{
    Files() : folder(RoFuzz::ScratchFolder("RoTbxUtilPackage")), package(folder / "SensorUpgrade_4.8.2.107.dat"),
              file(folder / "injected.so")
    {
        std::ofstream(file, std::ios::binary) << injected;
    }

    fs::path folder, package, file;
};

void CheckInjected(const UpgradePackage& package, const fs::path& file)
{
    kArchive archive = package.archive.Get();
    InjectFile(file.string(), entryName, devicePath, ControllerList64, archive);

    kChar taken[128] = "";
    TakeScriptEntry(archive, devicePath, taken, sizeof(taken), kAlloc_App());
    Require(strcmp(taken, entryName) == 0, "the entry taken is not the one injected");
    kSize index = 0;
    Require(kArchive_Find(archive, entryName, &index) == kOK && kArchive_FileSize(archive, index) == injected.size() &&
                memcmp(kArchive_FileData(archive, index), injected.data(), injected.size()) == 0,
            "the archive does not hold the bytes injected");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Files files;
    RoFuzz::RewriteFile(files.package, data, size);

    try
    {
        UpgradePackage package;
        UpgradePackage_Open(package, files.package.string());
        Require(package.manifest.Get() && kXml_Root(package.manifest.Get()), "a package opened without its manifest");
        Require(package.platform == "arm7" || package.platform == "linux_arm7" || package.platform == "linux_arm64",
                "a package of no sensor platform");
        CheckInjected(package, files.file);
    }
    catch (const Ro::Exception&)
    {
    }
    return 0;
}
