// What the contour master target and its seed maker share: the plug-in on a drive root of the process's own
// (its master folder lands there), the frame of a part, and the master folder.
#ifndef FUZZ_CONTOUR_FUZZ_FRAME_H
#define FUZZ_CONTOUR_FUZZ_FRAME_H

#include "RoScratchFolder.h"

#include <TbxHost/ToolSession.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace ContourFuzz
{
constexpr int side = 60;

// An L-shaped part of valid heights (7) on a 60 x 60 surface without data (0.1 mm pixels, 0.01 mm heights),
// turned by the angle (degrees) about the surface's centre.
inline TbxHost::Frame PartFrame(double angle = 0)
{
    TbxHost::Frame frame;
    TbxHost::SurfaceData& surface = frame.sources[0].surface;
    const double turn = angle * M_PI / 180, c = std::cos(turn), s = std::sin(turn), centre = side / 2.0;

    surface.columns = surface.rows = side;
    surface.heights.assign((size_t)side * side, TBX_INVALID_RANGE);
    for (int r = 0; r < side; ++r)
        for (int k = 0; k < side; ++k)
        {
            const double x = centre + c * (k - centre) + s * (r - centre);
            const double y = centre - s * (k - centre) + c * (r - centre);
            if (y >= 10 && y < 50 && x >= 10 && x < (y < 25 ? 50 : 25))
                surface.heights[(size_t)r * side + k] = 7;
        }
    return frame;
}

// The plug-in, loaded once, with the drive root in a scratch folder of the process's own.
struct Host
{
    Host() : root(RoFuzz::ScratchFolder("TbxSurfaceContourMatchingMaster")), folder(root / "C" / "Norvale" / "SurfaceContourMatching")
    {
        setenv("RO_DRIVE_ROOT", root.c_str(), 1);
        std::filesystem::create_directories(folder);
        std::string error;
        if (TbxHost::Plugin::Load(TBX_SURFACE_CONTOUR_PLUGIN, plugin, error) != kOK)
        {
            fprintf(stderr, "contour fuzz: %s\n", error.c_str());
            abort();
        }
    }

    std::filesystem::path root;
    std::filesystem::path folder; // the tool's master folder
    std::unique_ptr<TbxHost::Plugin> plugin;
};
} // namespace ContourFuzz

#endif
