// Loads arbitrary bytes as a Digital Surf file. The bytes live in an anonymous memory file, so no disk is
// touched. A load that succeeds must hold a height map whose points fit in the file after its header.
#include <TbxTopoGeomLib/TbxElementSurf.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fd = memfd_create("surface", MFD_CLOEXEC);
    TbxElementSurf element = kNULL;

    if (fd < 0 || write(fd, data, size) != (ssize_t)size || TbxElementSurf_Construct(&element, kNULL) != kOK)
        abort();

    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (TbxElementSurf_Load(element, path.c_str(), 0) == kOK)
    {
        kArray2 heights = TbxElementSurf_Heightmap(element, 1);
        if (!heights || kArray2_Count(heights) == 0 || 512 + 2 * kArray2_Count(heights) > size)
            abort();
    }
    kObject_Dispose(element);
    close(fd);
    return 0;
}
