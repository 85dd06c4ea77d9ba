/*
 * Keeps named byte blobs in one in-memory map, where folders exist solely as slashes inside the
 * names. Each method locks the mutex around its access to the map and hands out copies or flags,
 * so callers hold no reference into it. Both filtered listings share MatchesExtension: Files takes
 * names without a slash, while ListDirectory derives folder entries from the names.
 */
#include <SensorEmulator/FileStore.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace SensorEmulator
{
bool MatchesExtension(std::string_view path, std::string_view extension)
{
    // Leading stars and dots are dropped, so "*.job", ".job" and "job" ask for the same thing; "*"
    // and "" become empty and match every path.
    while (!extension.empty() && (extension.front() == '*' || extension.front() == '.'))
        extension.remove_prefix(1);
    if (extension.empty())
        return true;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    std::string_view name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string_view own = name.substr(dot + 1);
    return own.size() == extension.size() &&
           std::equal(own.begin(), own.end(), extension.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

void FileStore::Put(const std::string& name, Bytes data)
{
    std::lock_guard lock(mutex);
    files[name] = std::move(data);
}

std::optional<Bytes> FileStore::Get(const std::string& name) const
{
    std::lock_guard lock(mutex);
    auto file = files.find(name);
    if (file == files.end())
        return std::nullopt;
    return file->second;
}

bool FileStore::Contains(const std::string& name) const
{
    std::lock_guard lock(mutex);
    return files.contains(name);
}

bool FileStore::Remove(const std::string& name)
{
    std::lock_guard lock(mutex);
    return files.erase(name) != 0;
}

bool FileStore::Copy(const std::string& source, const std::string& destination)
{
    std::lock_guard lock(mutex);
    auto file = files.find(source);
    if (file == files.end())
        return false;
    // Copied out before the destination is indexed: that may insert an entry, and source and
    // destination may be the same name.
    Bytes data = file->second;
    files[destination] = std::move(data);
    return true;
}

std::vector<std::string> FileStore::Files(std::string_view extension) const
{
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (const auto& [name, data] : files)
        if (name.find('/') == std::string::npos && MatchesExtension(name, extension))
            names.push_back(name);
    return names;
}

std::vector<std::string> FileStore::ListDirectory(std::string_view extension, std::string_view root,
                                                  bool recursive) const
{
    while (!root.empty() && root.back() == '/')
        root.remove_suffix(1);
    // The added slash keeps root "logs" from matching "logs2/a.txt".
    std::string prefix = root.empty() ? std::string() : std::string(root) + "/";

    std::lock_guard lock(mutex);
    std::set<std::string> entries;
    for (const auto& [name, data] : files)
    {
        if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size())
            continue;
        std::string relative = name.substr(prefix.size());
        // Every folder on the way down is an entry of its own, then the file.
        for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1))
        {
            // For "a/b/c.txt" the recursive listing inserts "a", "a/b" and the file itself;
            // otherwise it stops after "a". The set merges folders shared by several files and
            // sorts the result.
            entries.insert(relative.substr(0, slash));
            if (!recursive)
                break;
        }
        if (recursive || relative.find('/') == std::string::npos)
            entries.insert(relative);
    }
    std::vector<std::string> listing;
    // The filter covers folder entries too, so with an extension given a folder named "a" is left
    // out.
    for (const std::string& entry : entries)
        if (MatchesExtension(entry, extension))
            listing.push_back(entry);
    return listing;
}

std::vector<std::string> FileStore::Names() const
{
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (const auto& [name, data] : files)
        names.push_back(name);
    return names;
}
} // namespace SensorEmulator
