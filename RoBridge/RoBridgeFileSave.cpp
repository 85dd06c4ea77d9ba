// Whole-file writes through a temporary file: rename replaces the target, link adds it only when
// it is not there yet.
#include <RoBridge/RoBridgeFileSave.h>
#include <Basis/Io/kPath.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A write may take fewer bytes than asked, so the loop goes on from where it stopped: of 10 bytes
// with 4 taken, the next call gets the other 6.
bool WriteAll(int fd, const void* data, kSize size)
{
    const char* bytes = (const char*)data;
    while (size > 0)
    {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= (kSize)written;
    }
    // Synced before the caller renames or links, so the target name does not come to stand for
    // bytes not yet on disk.
    return fsync(fd) == 0;
}
} // namespace

kStatus RoBridge_SaveFile(const kChar* path, const void* data, kSize size, mode_t mode, kBool replace)
{
    kText256 native;
    if (!path || !kSuccess(xkPath_ToNative(path, native, sizeof(native))))
        return kERROR_PARAMETER;

    // Kept in the target's folder because rename and link cannot cross file systems.
    std::string temporary = std::string(native) + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return kERROR;

    // mkstemp creates the file for its owner alone; fchmod then sets the exact mode, which the
    // umask does not reduce.
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, data, size);
    // close stands first so that it runs even after a failed write.
    written = close(fd) == 0 && written;

    kStatus status = kOK;
    if (!written)
        status = kERROR;
    else if (replace)
        status = rename(temporary.c_str(), native) == 0 ? kOK : kERROR;
    else if (link(temporary.c_str(), native) != 0)
        status = errno == EEXIST ? kERROR_ALREADY_EXISTS : kERROR;

    // A successful rename has used up the temporary name; after link it is a second name of the
    // same file and must go.
    if (!replace || status != kOK)
        unlink(temporary.c_str());
    return status;
}

kStatus RoBridge_MakeFolderOf(const kChar* path, mode_t mode)
{
    kText256 native;
    if (!path || !kSuccess(xkPath_ToNative(path, native, sizeof(native))))
        return kERROR_PARAMETER;

    std::filesystem::path folder;
    // For "/a/b/c.txt" the steps are "/", "/a" and "/a/b". EEXIST passes only if stat finds a
    // folder there, so a plain file in the way gives kERROR.
    for (const std::filesystem::path& part : std::filesystem::path(native).parent_path())
    {
        folder /= part;
        struct stat status;
        if (mkdir(folder.c_str(), mode) != 0 && !(errno == EEXIST && stat(folder.c_str(), &status) == 0 &&
                                                  S_ISDIR(status.st_mode)))
            return kERROR;
    }
    return kOK;
}
