// Writes the seeds of the tar listing corpus into the folder given: the listings GNU tar gives, through the
// utility's own listing command, of packages with plain files and folders, names holding quotes, backslashes,
// blanks, line breaks and non-ASCII bytes, a symbolic and a hard link, a link out of the package, and members
// named with ".." and an absolute path.
#include "Program.h"
#include "TarListing.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

bool Listing(const fs::path& tarFile, const std::string& seed)
{
    std::string listing;
    if (RoTbxUtil::RunProgram(RoTbxUtil::TarListCommand(tarFile.string()), &listing) != 0)
        return false;
    std::ofstream(seed, std::ios::binary) << listing;
    return true;
}

bool Tar(const std::vector<std::string>& arguments)
{
    return RoTbxUtil::RunProgram(arguments, nullptr) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const fs::path seeds = argv[1];
    const fs::path work = fs::temp_directory_path() / ("RoTbxUtilTarListingSeeds-" + std::to_string(getpid()));
    const fs::path package = work / "package";
    fs::create_directories(package / "bin" / "sub dir");
    for (const char* name : {"tool.dll", "bin/app.exe", "bin/sub dir/quote\"back\\slash", "bin/line\nbreak",
                             "bin/\xc3\xa9t\xc3\xa9.txt", "tbx_manifest.xml"})
        std::ofstream(package / name) << name;
    fs::create_symlink("tool.dll", package / "link");
    fs::create_hard_link(package / "tool.dll", package / "hard");
    fs::create_symlink("../../outside", package / "bin" / "escape");

    const bool written =
        Tar({"tar", "--create", "--file", (work / "plain.tar").string(), "--directory", package.string(), "."}) &&
        Listing(work / "plain.tar", (seeds / "plain").string()) &&
        Tar({"tar", "--create", "--absolute-names", "--file", (work / "dotdot.tar").string(), "--directory",
             package.string(), "--transform", "s,^\\./bin,../bin,", "./bin"}) &&
        Listing(work / "dotdot.tar", (seeds / "dotdot").string()) &&
        Tar({"tar", "--create", "--absolute-names", "--file", (work / "absolute.tar").string(),
             (package / "tool.dll").string()}) &&
        Listing(work / "absolute.tar", (seeds / "absolute").string());
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return written ? 0 : 1;
}
