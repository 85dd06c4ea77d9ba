// Arbitrary bytes as the selected master file of the contour-matching tool: a fresh instance loads it on a frame
// of a part. Nothing may be read out of bounds and the frame must end kOK. A file the tool's reader must refuse
// (short, another version, another setup's scale or angle resolution, a count other than the resolution's bins)
// leaves no master: the angle is 0. A master it takes gives an angle within the search range (+-5 degrees).
#include "ContourFuzzFrame.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace
{
using namespace TbxHost;

// The tool's defaults: the frame's scale, an angle resolution of 0.1 degrees and a range of 10.
constexpr kPoint3d64f scale = {0.1, 0.1, 0.01};
constexpr double resolution = 0.1;
constexpr double halfRange = 5;
constexpr size_t headerBytes = 44;

template <typename T>
T At(const uint8_t* data, size_t offset)
{
    T value;
    memcpy(&value, data + offset, sizeof(T));
    return value;
}

// Whether the bytes are a master of this setup, read field by field as the file lays them out.
bool Readable(const uint8_t* data, size_t size)
{
    if (size < headerBytes || At<int32_t>(data, 0) != 0 || At<double>(data, 4) != scale.x ||
        At<double>(data, 12) != scale.y || At<double>(data, 20) != scale.z || At<double>(data, 28) != resolution)
        return false;
    const uint64_t count = At<uint64_t>(data, 36);
    return count == 3600 && count <= (size - headerBytes) / sizeof(float);
}

bool FiniteSamples(const uint8_t* data, size_t size)
{
    for (size_t at = headerBytes; at + sizeof(float) <= size; at += sizeof(float))
        if (!std::isfinite(At<float>(data, at)))
            return false;
    return true;
}

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "TbxSurfaceContourMatchingMaster: %s\n", what);
        abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ContourFuzz::Host host;
    static const Frame frame = ContourFuzz::PartFrame();
    static const std::filesystem::path master = host.folder / "TbxSurfaceContourMatching_Master_000001.kdat";
    std::unique_ptr<ToolSession> session;
    std::string error;
    FrameRecord record;

    std::ofstream(master, std::ios::binary | std::ios::trunc).write((const char*)data, (std::streamsize)size);
    Require(ToolSession::Open(*host.plugin, SensorOf(frame), session, error) == kOK && session->Start() == kOK &&
                session->Process(frame, record) == kOK && record.status == kOK && session->Stop() == kOK,
            "the frame failed");

    const OutputRecord* angle = record.Output("Z Angle");
    Require(angle != nullptr, "no angle");
    if (!Readable(data, size))
        Require(angle->value == 0, "a refused master gave an angle");
    else if (FiniteSamples(data, size))
        Require(std::fabs(angle->value) <= halfRange + 1e-9, "an angle outside the search range");
    return 0;
}
