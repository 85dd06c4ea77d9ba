// Configuration mode: tool packages named by a configuration XML are loaded and installed into every
// stock upgrade package, and listed tools are removed from them.
#ifndef RO_TBX_UTIL_CONFIG_MODE_H
#define RO_TBX_UTIL_CONFIG_MODE_H

#include "UpgradePackage.h"

#include <string>
#include <vector>

namespace RoTbxUtil
{
// One file entry of a tool package.
struct FileRec
{
    std::string platform;    // "name" of the platform element it came from
    std::string type;        // "type" attribute; "TbxApp" marks what tool removal deletes
    std::string source;      // path inside the tool package folder
    std::string destination; // device path, or path inside an install directory; may be empty
    std::string sourcePath;  // the package folder combined with `source`
};

// One loaded tool package.
struct PackageRec
{
    std::string version; // "SentrelVersion" the tool was built for
    std::string name;    // "name" of its "TbxApp" element
    std::vector<FileRec> files;
    Handle manifest; // "tbx_manifest.xml", kept for the merge
};

// The folders that tool packages of one run are unpacked into: each new and empty, made in the temporary
// folder, and removed (with what was unpacked) when the holder ends.
class UnpackFolders
{
public:
    UnpackFolders() = default;
    UnpackFolders(const UnpackFolders&) = delete;
    UnpackFolders& operator=(const UnpackFolders&) = delete;
    ~UnpackFolders();

    std::string Make();

private:
    std::vector<std::string> folders;
};

struct ConfigContext
{
    UnpackFolders unpacked; // first, so that it goes last
    std::string outputPrefix;
    std::vector<std::string> stockPackages;
    std::string platform; // "all", "arm7", "linux_arm7", "linux_arm64" or "win"
    std::vector<std::string> packagesToLoad;
    std::vector<std::string> packagesToRemove;
    std::vector<PackageRec> toolPackages;
};

// Reading the configuration; false when there is no package to process (the run then ends with 1).
bool ReadConfig(kXml config, ConfigContext& context);
void DefaultStockPackages(std::vector<std::string>& packages);

// Tool packages.
void LoadToolPackages(ConfigContext& context);
void LoadPlatformFiles(const std::string& platform, kXml manifest, kXmlItem platformItem,
                       const std::string& packageFolder, PackageRec& record);
// Unpacks a ".tar" tool package into a new folder of the run; the folder that holds its manifest, or
// empty text when the path names no tar file.
std::string ExtractTar(const std::string& path, kSize capacity, UnpackFolders& folders);
std::string FindFileRecursive(const std::string& folder, const std::string& fileName);

// Stock packages.
void ProcessStockPackages(ConfigContext& context);
void ProcessPackage(const std::vector<PackageRec>& toolPackages, const std::vector<std::string>& namesToRemove,
                    const std::string& path, const std::string& outputPrefix);
bool RemovePackages(UpgradePackage package, const std::vector<std::string>& names);
void RemoveAppFiles(UpgradePackage package, kXml manifest, kXmlItem app, const std::string& platform);
bool InjectPackages(UpgradePackage package, const std::vector<PackageRec>& toolPackages);
kStatus MergeManifest(kXml toolManifest, kXml packageManifest, const std::string& platform);
std::string DefaultDestination(const std::string& platform, const std::string& fileName);
} // namespace RoTbxUtil

#endif
