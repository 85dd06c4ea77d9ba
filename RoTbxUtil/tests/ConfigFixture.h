// Fixtures of configuration runs: stock packages of each platform, an install directory, tool packages
// and the configuration XML that names them.
#ifndef RO_TBX_UTIL_TEST_CONFIG_FIXTURE_H
#define RO_TBX_UTIL_TEST_CONFIG_FIXTURE_H

#include "UtilHarness.h"

#include <optional>

namespace UtilTest
{
struct Config
{
    std::optional<std::string> outputPrefix = "new";
    std::vector<std::string> stock;
    std::vector<std::string> load;
    std::vector<std::string> remove;
};

class ConfigFixture : public UtilFixture
{
protected:
    void SetUp() override;

    // A stock package of the platform ("arm7", "linux_arm7", "linux_arm64") in root/stock.
    fs::path StockPackage(const std::string& fileName, const std::string& platform);
    // The tool "Spot" for version 6.3.10.10 with files for every platform; a folder in root/tools.
    fs::path SpotFolder(const std::string& version = "6.3.10.10");
    // The same, packed into root/tools/<name>.tar (the folder itself removed).
    fs::path SpotTar(const std::string& name = "Spot");
    // Writes the configuration; returns its path.
    fs::path WriteConfig(const Config& config, const std::string& name = "config.xml");
    // Runs configuration mode on the configuration.
    Result RunConfig(const Config& config, const std::vector<std::string>& more = {},
                     const std::vector<std::string>& environment = {});

    // The text with the folder of a tar unpacked by the utility (tmpDir/RoTbxUtil-XXXXXX) as "<unpacked>".
    std::string WithUnpackedFolder(const std::string& text) const;
    // The last line of a failed run of the configuration that RunConfig writes.
    std::string RunLine(const std::string& error) const;
    // Every file below the root but the configuration that each run writes.
    std::vector<std::pair<std::string, std::string>> Files() const;

    fs::path stockDir;
    fs::path toolsDir;
    fs::path install; // root/install, version 6.3.10.10, with bin/win64/tools
};

// The expected lines of processing one package.
std::string ProcessingLines(const fs::path& package);
std::string SavedLine(const fs::path& newPackage);

extern const std::string firmware;
} // namespace UtilTest

#endif
