/*
 * Keeps one folder per name in a static map, whose destruction at normal exit removes the
 * directories. An abort skips that, so such a folder stays until a later process makes one of the
 * same name and finds the owner gone. RewriteFile works on any path, apart from the map.
 */
#include "RoScratchFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The process id a folder "<name>-<id>" names; 0 for any other folder.
pid_t OwnerOf(const std::string& folderName, const std::string& prefix)
{
    if (folderName.compare(0, prefix.size(), prefix) != 0 || folderName.size() == prefix.size())
        return 0;
    char* end = nullptr;
    const long id = strtol(folderName.c_str() + prefix.size(), &end, 10);
    // The digits must reach the end of the name: for prefix "x-", "x-12" gives 12 and "x-12b"
    // gives 0.
    return (*end == '\0' && id > 0) ? (pid_t)id : 0;
}

void RemoveLeftovers(const std::string& name)
{
    const std::string prefix = name + "-";
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(), ignored))
    {
        const pid_t owner = OwnerOf(entry.path().filename().string(), prefix);
        // Signal 0 only probes the process. Failure with EPERM means it exists, so ESRCH alone
        // permits removal.
        if (owner != 0 && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ignored);
    }
}

struct Folder
{
    explicit Folder(const std::string& name) : path(fs::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        RemoveLeftovers(name);
        std::error_code error;
        // The current id was spared above; a directory left here would make create_directories
        // return false and abort.
        fs::remove_all(path, error);
        if (!fs::create_directories(path, error))
        {
            fprintf(stderr, "fuzz: cannot make %s: %s\n", path.c_str(), error.message().c_str());
            abort();
        }
    }

    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }

    fs::path path;
};
} // namespace

namespace RoFuzz
{
void RewriteFile(const fs::path& path, const void* data, size_t size)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // Writing 3 bytes over 10 leaves 7 old ones until ftruncate cuts them off.
    const bool written = file >= 0 && pwrite(file, data, size, 0) == (ssize_t)size && ftruncate(file, (off_t)size) == 0;
    if (file >= 0)
        close(file);
    if (!written)
    {
        fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        abort();
    }
}

const fs::path& ScratchFolder(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<Folder>> folders;
    std::unique_ptr<Folder>& folder = folders[name];
    if (!folder)
        folder = std::make_unique<Folder>(name);
    return folder->path;
}
} // namespace RoFuzz
