// The sensor's file store: names to bytes, held in memory. Names with "/" are paths; a folder exists
// while a file lies under it, so "_live.job" can be a file and the folder of the part models at once.
#pragma once

#include <SensorEmulator/Wire.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SensorEmulator
{
class FileStore
{
public:
    void Put(const std::string& name, Bytes data);
    std::optional<Bytes> Get(const std::string& name) const;
    bool Contains(const std::string& name) const;
    bool Remove(const std::string& name);
    bool Copy(const std::string& source, const std::string& destination);

    // Files at the top level (no folder), in name order; an empty extension matches every name.
    std::vector<std::string> Files(std::string_view extension) const;

    // Files and folders under root, as paths relative to it, in name order; without recursion only
    // its direct children. The extension is matched against the last part of each entry.
    std::vector<std::string> ListDirectory(std::string_view extension, std::string_view root, bool recursive) const;

    // Every stored file name.
    std::vector<std::string> Names() const;

private:
    mutable std::mutex mutex;
    std::map<std::string, Bytes> files;
};

// Whether the last part of a path has the extension; the filter may be written "cfg", ".cfg" or "*.cfg",
// compared without case. An empty filter matches everything.
bool MatchesExtension(std::string_view path, std::string_view extension);
} // namespace SensorEmulator
