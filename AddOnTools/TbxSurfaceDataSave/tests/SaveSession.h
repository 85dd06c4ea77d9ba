// The save plug-in opened in the host on a drive root of the test's own, the surfaces it saves, and the files
// those surfaces must become, built here byte by byte from the formats' tables.
#ifndef TBX_SURFACE_DATA_SAVE_TEST_SESSION_H
#define TBX_SURFACE_DATA_SAVE_TEST_SESSION_H

#include <RoFixtures/DigitalSurf.h>
#include <SurfaceSession.h>
#include <TestDrive.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace SaveTest
{
using namespace TbxHost;
namespace fs = std::filesystem;

const std::string defaultFolder = "C:/ViZovar/SurfaceData";

// columns x rows heights with a few points without data, and intensity when asked.
inline SurfaceData Surface(kSize columns, kSize rows, bool intensity = true)
{
    SurfaceData surface;

    surface.columns = columns;
    surface.rows = rows;
    surface.scale = {0.1, 0.2, 0.001};
    surface.offset = {5, 6, 7};
    for (kSize i = 0; i < columns * rows; ++i)
    {
        surface.heights.push_back(i % 7 == 3 ? (k16s)-32768 : (k16s)((k64s)(i * 37) % 4000 - 2000));
        if (intensity)
            surface.intensity.push_back((k8u)(i * 13));
    }
    return surface;
}

// A frame whose sources 0 to 3 hold the given surfaces (a source left out is missing).
inline Frame SurfacesFrame(const std::vector<std::pair<k32s, SurfaceData>>& surfaces)
{
    Frame frame;

    for (const auto& [source, surface] : surfaces)
    {
        frame.sources[source].type = TBX_DATA_TYPE_SURFACE;
        frame.sources[source].surface = surface;
    }
    return frame;
}

inline Frame SingleFrame(const SurfaceData& surface)
{
    return SurfacesFrame({{0, surface}});
}

template <typename T>
void Put(std::vector<uint8_t>& bytes, T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// The surface file of the stream form, version 2, as its table lays it out.
inline std::vector<uint8_t> SrfBytes(const SurfaceData& surface)
{
    std::vector<uint8_t> bytes;

    Put<int32_t>(bytes, 2);
    Put<int32_t>(bytes, (int32_t)surface.columns);
    Put<int32_t>(bytes, (int32_t)surface.rows);
    for (double value : {surface.scale.x, surface.scale.y, surface.scale.z, surface.offset.x, surface.offset.y,
                         surface.offset.z})
        Put<double>(bytes, value);
    for (k16s height : surface.heights)
        Put<int16_t>(bytes, height);
    Put<uint32_t>(bytes, surface.intensity.empty() ? 0 : 1);
    bytes.insert(bytes.end(), surface.intensity.begin(), surface.intensity.end());
    return bytes;
}

inline RoFixtures::SurSpec SurSpecOf(const SurfaceData& surface)
{
    RoFixtures::SurSpec spec;

    spec.columns = (uint32_t)surface.columns;
    spec.rows = (uint32_t)surface.rows;
    spec.heights = surface.heights;
    spec.scale[0] = surface.scale.x, spec.scale[1] = surface.scale.y, spec.scale[2] = surface.scale.z;
    spec.offset[0] = surface.offset.x, spec.offset[1] = surface.offset.y, spec.offset[2] = surface.offset.z;
    return spec;
}

class SaveSession : public SurfaceTest::SurfaceSession
{
protected:
    // The tool on a sensor of four surface sources.
    void SetUp() override
    {
        const SurfaceData sensor = Surface(4, 3);
        Open(TBX_SURFACE_DATA_SAVE_PLUGIN, SurfacesFrame({{0, sensor}, {1, sensor}, {2, sensor}, {3, sensor}}));
    }

    // The files of a drive folder, sorted by name.
    std::vector<fs::path> Files(const std::string& folder = defaultFolder) const
    {
        std::vector<fs::path> files;
        std::error_code ignored;

        for (const fs::directory_entry& entry : fs::directory_iterator(drive.Native(folder), ignored))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    // The drive path of a file the tool wrote in the folder.
    static std::string DrivePath(const std::string& folder, const fs::path& file)
    {
        return folder + "/" + file.filename().string();
    }

    // "Status" of a frame: its value and decision.
    static std::pair<k64f, k8u> Status(const FrameRecord& record)
    {
        const OutputRecord& status = Output(record, "Status");
        return {status.value, status.decision};
    }

    TestDrive drive;
};
} // namespace SaveTest

#endif
