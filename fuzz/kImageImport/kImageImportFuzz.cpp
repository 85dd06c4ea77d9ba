// Any bytes as an image file (binary PGM or PPM) imported by the platform, as a sensor's RAM image is read
// from the file a user names. The bytes live in an anonymous memory file. An image imported, exported and
// imported again is the same image: pixel type, size and every pixel.
#include "RoScratchFolder.h"

#include <Basis/Data/kImage.h>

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
        fprintf(stderr, "kImageImport: %s\n", what);
        abort();
    }
}

bool SameImage(kImage a, kImage b)
{
    if (kImage_PixelType(a) != kImage_PixelType(b) || kImage_Width(a) != kImage_Width(b) ||
        kImage_Height(a) != kImage_Height(b))
        return false;
    const kSize row = kImage_Width(a) * kImage_PixelSize(a);
    for (kSize y = 0; y < kImage_Height(a); ++y)
        if (row > 0 && memcmp(kImage_RowAt(a, y), kImage_RowAt(b, y), row) != 0)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string exported = (RoFuzz::ScratchFolder("kImageImport") / "exported.pnm").string();
    const int fd = memfd_create("image", MFD_CLOEXEC);
    Require(fd >= 0 && write(fd, data, size) == (ssize_t)size, "no memory file");

    kImage image = kNULL, again = kNULL;
    if (kImage_Import(&image, ("/proc/self/fd/" + std::to_string(fd)).c_str(), kNULL) == kOK)
    {
        Require(kImage_Export(image, exported.c_str()) == kOK, "an image imported cannot be exported");
        Require(kImage_Import(&again, exported.c_str(), kNULL) == kOK, "an image exported cannot be imported");
        Require(SameImage(image, again), "an image exported imports as another");
    }
    kObject_Destroy(again);
    kObject_Destroy(image);
    close(fd);
    return 0;
}
