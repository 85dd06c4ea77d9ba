// Any bytes as a Windows library whose file version the package utility reads (its version resource). The
// bytes live in an anonymous memory file. A version read is four numbers of 16 bits, and bytes appended to the
// file change nothing: every offset the reader follows lies within the bytes it was read from.
#include "FileVersion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoTbxUtilFileVersion: %s\n", what);
        abort();
    }
}

std::optional<std::string> VersionOf(const uint8_t* data, size_t size, size_t appended)
{
    const int fd = memfd_create("library", MFD_CLOEXEC);
    const std::string tail(appended, '\xa5');
    Require(fd >= 0 && write(fd, data, size) == (ssize_t)size && write(fd, tail.data(), appended) == (ssize_t)appended,
            "no memory file");
    std::optional<std::string> version = RoTbxUtil::FileVersion("/proc/self/fd/" + std::to_string(fd));
    close(fd);
    return version;
}

bool FourNumbers(const std::string& version)
{
    unsigned parts[4];
    char end = 0;
    return sscanf(version.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) == 4 &&
           parts[0] < 65536 && parts[1] < 65536 && parts[2] < 65536 && parts[3] < 65536;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<std::string> version = VersionOf(data, size, 0);
    if (!version)
        return 0;
    Require(FourNumbers(*version), "a version that is not four 16-bit numbers");
    Require(VersionOf(data, size, 4096) == version, "bytes appended changed the version");
    return 0;
}
