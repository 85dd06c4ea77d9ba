// Any bytes as the tools' settings file, read for the region count it grants a tool type. The bytes live in
// an anonymous memory file. A count is never above the limit, and a type the file does not name is granted
// none.
#include <TbxHelperLib/ThlSettings.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "TbxHelperSettings: %s\n", what);
        abort();
    }
}

constexpr const char* unnamedType = "TypeNoSettingsFileNames";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = memfd_create("settings", MFD_CLOEXEC);
    Require(fd >= 0 && write(fd, data, size) == (ssize_t)size, "no memory file");
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    for (const char* type : {"SurfacePositionAdvanced", "SurfaceFlatnessAdvanced"})
        Require(ThlImportMaxRegionCount(type, path.c_str()) <= THL_MAX_REGION_COUNT_LIMIT, "a count above the limit");
    if (size == 0 || !memmem(data, size, unnamedType, strlen(unnamedType)))
        Require(ThlImportMaxRegionCount(unnamedType, path.c_str()) == 0, "a count for a type the file does not name");
    close(fd);
    return 0;
}
