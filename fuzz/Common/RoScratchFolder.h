// A folder of the process's own, for fuzz targets whose code under test reads or writes files by path:
// "<temp folder>/<name>-<process id>". Folders of that name left by processes that have ended without removing
// theirs (a crash, a campaign stopped by a signal) are removed when the folder is made; the process's own is
// removed at its exit.
#ifndef RO_FUZZ_COMMON_RO_SCRATCH_FOLDER_H
#define RO_FUZZ_COMMON_RO_SCRATCH_FOLDER_H

#include <filesystem>
#include <string>

namespace RoFuzz
{
// Made, empty, at the first call for the name; the same folder afterwards.
const std::filesystem::path& ScratchFolder(const std::string& name);

// Makes the file at path hold the size bytes at data (written over, then cut to their length: a file opened to be
// emptied costs milliseconds on a file system that flushes what it replaces). Aborts when it cannot.
void RewriteFile(const std::filesystem::path& path, const void* data, size_t size);
} // namespace RoFuzz

#endif
