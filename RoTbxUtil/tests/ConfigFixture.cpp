/*
 * Builds the inputs of a configuration run below the test's root, starts the utility on them and
 * supplies the output lines that tests compare with. SetUp has to run first, since the helpers
 * write into the folders it makes. A test then creates stock and tool packages, passes their paths
 * in a Config, and RunConfig turns that into config.xml and a command line. The remaining helpers
 * make results comparable by replacing random folder names and leaving out the configuration file
 * itself.
 */
#include "ConfigFixture.h"

#include <pugixml.hpp>

namespace UtilTest
{
const std::string firmware = "firmware image";

void ConfigFixture::SetUp()
{
    // The base comes first because the paths below are built from root.
    UtilFixture::SetUp();
    stockDir = root / "stock";
    toolsDir = root / "tools";
    install = root / "install";
    fs::create_directories(stockDir);
    fs::create_directories(toolsDir);
    MakeInstallDirectory(install, {6, 3, 10, 10});
    // The utility skips a Windows file whose target folder is missing, so without this folder
    // Spot.dll would not be copied into the install directory.
    fs::create_directories(install / "bin" / "win64" / "tools");
}

fs::path ConfigFixture::StockPackage(const std::string& fileName, const std::string& platform)
{
    fs::path path = stockDir / fileName;
    WriteArchive(path, {{"script.xml", StockScript(platform)}, {"data/00001-app", firmware}});
    return path;
}

fs::path ConfigFixture::SpotFolder(const std::string& version)
{
    fs::path folder = toolsDir / "Spot";
    // The arm7 and linux_arm64 libraries have an empty destination and so test the platform's
    // default. The others name theirs, and the Windows one must, as that platform has no default.
    WriteToolPackage(folder, version, "Spot",
                     {{"arm7", "TbxApp", "arm7/libSpot.kext", "", "arm7 library"},
                      {"arm7", "Doc", "doc/readme.txt", "/user/doc/readme.txt", "read me"},
                      {"linux_arm7", "TbxApp", "larm7/libSpot.kext", "/user/tools/libSpot.kext", "linux arm7 library"},
                      {"linux_arm64", "TbxApp", "arm64/libSpot.so", "", "arm64 library"},
                      {"win", "TbxApp", "win/Spot.dll", "bin/win64/tools/Spot.dll", "windows library"}});
    return folder;
}

fs::path ConfigFixture::SpotTar(const std::string& name)
{
    fs::path folder = SpotFolder();
    fs::path tar = toolsDir / (name + ".tar");

    TarFolder(folder, tar);
    // With the folder gone, a run that finds Spot can have read it only from the tar file.
    fs::remove_all(folder);
    return tar;
}

fs::path ConfigFixture::WriteConfig(const Config& config, const std::string& name)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("RoTbxUtilConfig");
    // The section is written even when the list is empty, and an empty string becomes an empty
    // item. Tests use {"", ""} for a configuration whose package entries were left blank.
    auto list = [&](const char* section, const std::vector<std::string>& items, const char* item)
    {
        pugi::xml_node node = root.append_child(section);
        for (const std::string& text : items)
            node.append_child(item).text().set(text.c_str());
    };

    // nullopt leaves the element out, which is not the same as an empty prefix.
    if (config.outputPrefix)
        root.append_child("OutputPrefix").text().set(config.outputPrefix->c_str());
    list("StockPackages", config.stock, "Package");
    list("TbxPkgsToLoad", config.load, "Package");
    list("TbxPkgsToRemove", config.remove, "Name");

    // The local XML node named root hides the fixture's folder, hence this->.
    fs::path path = this->root / name;
    EXPECT_TRUE(document.save_file(path.c_str()));
    return path;
}

Result ConfigFixture::RunConfig(const Config& config, const std::vector<std::string>& more,
                                const std::vector<std::string>& environment)
{
    std::vector<std::string> arguments = {"--config", WriteConfig(config).string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments, environment);
}

std::string ConfigFixture::WithUnpackedFolder(const std::string& text) const
{
    const std::string prefix = (tmpDir / "RoTbxUtil-").string();
    const size_t uniquePart = 6;
    std::string result = text;

    // The prefix and the six random characters behind it are replaced together:
    // ".../RoTbxUtil-a1B2c3/doc" becomes "<unpacked>/doc". The search goes on from the same place
    // and still moves forward, because the replacement does not contain the prefix.
    for (size_t at = result.find(prefix); at != std::string::npos; at = result.find(prefix, at))
        result.replace(at, prefix.size() + uniquePart, "<unpacked>");
    return result;
}

std::string ConfigFixture::RunLine(const std::string& error) const
{
    // The name is fixed, so this line fits only a configuration written under WriteConfig's
    // default name.
    return "RoTbxUtil: Failed updating upgrade packages using configuration file: " + (root / "config.xml").string() +
           " Error: " + error + "\n";
}

std::vector<std::pair<std::string, std::string>> ConfigFixture::Files() const
{
    auto files = Snapshot(root);
    std::erase_if(files, [this](const auto& file) { return file.first == (root / "config.xml").string(); });
    return files;
}

std::string ProcessingLines(const fs::path& package)
{
    return "\nRoTbxUtil: Processing Archive: " + package.string() + "\n";
}

std::string SavedLine(const fs::path& newPackage)
{
    return "RoTbxUtil:    - Saving new package as: " + newPackage.string() + "\n";
}
} // namespace UtilTest
