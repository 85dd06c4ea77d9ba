// One opened target of the utility: a sensor upgrade package (an archive file) or an accelerator
// install directory, with its package manifest, and the primitive changes made to it. Every operation
// reports failure by throwing Ro::Exception.
#ifndef RO_TBX_UTIL_UPGRADE_PACKAGE_H
#define RO_TBX_UTIL_UPGRADE_PACKAGE_H

#include <Basis/Data/kXml.h>
#include <Basis/Basis.h>
#include <Cadence/kArchive.h>
#include <RoApi/Object.h>

#include <string>
#include <vector>

namespace RoTbxUtil
{
using Handle = Ro::Object<kObject>;
using ControllerList = std::vector<std::string>;

// Controller codes of the "Eq" conditions written into "script.xml".
extern const ControllerList ControllerList32; // "Q1", "Q3", "Q3-uC"
extern const ControllerList ControllerList64; // "TX2", "Xavier NX"

// A copy shares the archive and the manifest, so changes through a copy change the one package.
struct UpgradePackage
{
    Handle archive;  // the loaded archive; empty, never loaded or saved, for an install directory
    Handle manifest; // "tbxPackages.xml"
    std::string path;     // the file-system path (drive letters mapped)
    std::string platform; // "arm7", "linux_arm7", "linux_arm64" or "win"
};

void UpgradePackage_Open(UpgradePackage& package, const std::string& path);

// Whether the file-system path is a folder holding "bin/win64/RoAccelerator.exe".
bool IsAcceleratorDir(const std::string& path);
std::string DetectPlatform(kArchive archive);
std::string VersionFromName(const std::string& fileName);
std::string SdkFileVersion(const std::string& directory);
void LoadArchivePackages(kArchive archive, const std::string& fileName, Handle& manifest);
void LoadInstallPackages(const std::string& directory, Handle& manifest);

// Adds one file under the entry name, installed at the device path on the listed controllers.
void InjectFile(const std::string& filePath, const std::string& entryName, const std::string& devicePath,
                const ControllerList& controllers, kArchive archive);
// Removes every "File" element of the device path from the script, with its archive entry.
kStatus RemoveFileEntries(kXml script, kArchive archive, const std::string& devicePath, bool withoutCase);
// Removes the first "File" element of the device path from "script.xml"; its "source" into `entryName`.
void TakeScriptEntry(kArchive archive, const std::string& devicePath, kChar* entryName, kSize capacity,
                     kAlloc allocator);
// Removes one device file from an upgrade package or an install directory.
void RemoveFile(UpgradePackage package, const std::string& devicePath);
// Copies one file into an install directory, skipping a missing target folder.
void CopyToInstall(const std::string& sourcePath, const std::string& destination, const std::string& installDir);
} // namespace RoTbxUtil

#endif
