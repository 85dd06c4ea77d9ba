// Writes the seeds of the contour master corpus into the folder given. Masters the tool itself saves ("Save",
// then a frame) of the target's part, straight and turned by 3 degrees, at the target's angle resolution (0.1)
// and at 0.25 and 1 degree; and, written field by field, the forms the tool refuses: another version, another
// setup's scale, and a count beyond the samples.
#include "ContourFuzzFrame.h"

#include <Basis/Io/kDat6Serializer.h>
#include <Basis/Io/kFile.h>

#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace TbxHost;

// Teaches the part turned by the angle at the resolution; the master file the tool saved is moved to the path.
bool Teach(ContourFuzz::Host& host, double angle, const std::string& resolution, const fs::path& path)
{
    const Frame frame = ContourFuzz::PartFrame(angle);
    std::unique_ptr<ToolSession> session;
    std::string error;
    FrameRecord record;

    std::error_code ignored;
    fs::remove_all(host.folder, ignored);
    fs::create_directories(host.folder);
    if (ToolSession::Open(*host.plugin, SensorOf(frame), session, error) != kOK ||
        session->SetParam("AngleRecision", resolution, error) != kOK ||
        session->SetParam("MasterOperation", "1", error) != kOK || session->Start() != kOK ||
        session->Process(frame, record) != kOK || session->Stop() != kOK)
    {
        fprintf(stderr, "TbxSurfaceContourMatchingMasterSeeds: %s\n", error.c_str());
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(host.folder))
        if (entry.file_size() > 0)
        {
            fs::copy_file(entry.path(), path, fs::copy_options::overwrite_existing);
            return true;
        }
    fprintf(stderr, "TbxSurfaceContourMatchingMasterSeeds: no master saved at %s degrees\n", resolution.c_str());
    return false;
}

// A master written field by field: version, scale, resolution, count, then the samples.
bool Write(const fs::path& path, k32s version, kPoint3d64f scale, k64f resolution, k64u count, kSize samples)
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
    for (k64f value : {scale.x, scale.y, scale.z, resolution})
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
    return status == kOK;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: TbxSurfaceContourMatchingMasterSeeds FOLDER\n");
        return 1;
    }
    const fs::path folder = argv[1];
    ContourFuzz::Host host;
    const kPoint3d64f scale = {0.1, 0.1, 0.01};

    fs::create_directories(folder);
    const bool written = Teach(host, 0, "0.1", folder / "taught") && Teach(host, 3, "0.1", folder / "taught-turned") &&
                         Teach(host, 0, "0.25", folder / "taught-0.25") && Teach(host, 0, "1", folder / "taught-1") &&
                         Write(folder / "version-1", 1, scale, 0.1, 3600, 3600) &&
                         Write(folder / "other-setup", 0, {0.2, 0.1, 0.01}, 0.1, 3600, 3600) &&
                         Write(folder / "count-beyond-samples", 0, scale, 0.1, 3600, 100);
    return written ? 0 : 1;
}
