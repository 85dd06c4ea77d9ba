// Writes the seeds of the contour master corpus into the folder given: master files of the fuzz frame's scale,
// whole and cut, of two resolutions, and of another version.
#include <Basis/Io/kDat6Serializer.h>
#include <Basis/Io/kFile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
kStatus Write(const std::string& path, k32s version, k64f resolution, k64u count, kSize samples)
{
    kFile file = kNULL;
    kSerializer serializer = kNULL;
    std::vector<k32f> signature(samples);
    for (kSize i = 0; i < samples; ++i)
        signature[i] = (k32f)(2 + std::sin(i * 0.01));

    kStatus status = kFile_Construct(&file, path.c_str(), kFILE_MODE_WRITE, kNULL);
    if (status == kOK)
        status = kDat6Serializer_Construct(&serializer, file, kNULL);
    if (status == kOK)
        status = kSerializer_Write32s(serializer, version);
    for (k64f value : {0.1, 0.1, 0.01, resolution})
        if (status == kOK)
            status = kSerializer_Write64f(serializer, value);
    if (status == kOK)
        status = kSerializer_Write64u(serializer, count);
    if (status == kOK)
        status = kSerializer_Write32fArray(serializer, signature.data(), samples);
    if (status == kOK)
        status = kSerializer_Flush(serializer);
    kObject_Destroy(serializer);
    kObject_Destroy(file);
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::filesystem::create_directories(argv[1]);
    const std::string folder = argv[1];
    const bool written = Write(folder + "/master-0.1", 0, 0.1, 3600, 3600) == kOK &&
                         Write(folder + "/master-0.25", 0, 0.25, 1440, 1440) == kOK &&
                         Write(folder + "/count-beyond-samples", 0, 0.1, 3600, 100) == kOK &&
                         Write(folder + "/version-1", 1, 0.1, 3600, 3600) == kOK;
    return written ? 0 : 1;
}
