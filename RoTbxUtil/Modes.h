// The three modes of the utility; each returns the exit code, 0 on success and 1 on failure.
#ifndef RO_TBX_UTIL_MODES_H
#define RO_TBX_UTIL_MODES_H

namespace RoTbxUtil
{
// Writes one library into one upgrade package, which is saved over itself.
int InjectMode(const char* libraryPath, const char* archivePath);
// Writes the package manifest of an upgrade package or install directory to a file.
int ManifestMode(const char* archivePath, const char* manifestName);
// Processes every stock package that the configuration file names.
int ConfigMode(const char* platform, const char* configName);
} // namespace RoTbxUtil

#endif
