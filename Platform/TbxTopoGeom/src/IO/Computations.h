// What the built-in trees compute from the frames an engine object was handed.
#ifndef TBX_TOPO_GEOM_IO_COMPUTATIONS_H
#define TBX_TOPO_GEOM_IO_COMPUTATIONS_H

#include "BuiltInTrees.h"

#include <optional>
#include <string>
#include <vector>

namespace TopoGeom
{
// A surface as the engine keeps it: heights row after row (-32768 without data), intensity when the frame
// had it, and the scale and offset that turn them into millimetres.
struct SurfaceFrame
{
    kSize columns = 0;
    kSize rows = 0;
    std::vector<k16s> heights;
    std::vector<k8u> intensity;
    kPoint3d64f scale{};
    kPoint3d64f offset{};
};

struct Results
{
    std::vector<std::optional<k64f>> values; // by the tree's measurements; none: no value
    std::optional<SurfaceFrame> surface;     // the surface output; none: an empty surface
};

// Computes the tree's results from the frames (the last one for single-frame trees). A fit needs at least
// minValidPoints valid points. On failure: the status and a message; results are left alone.
kStatus Compute(const BuiltInTree& tree, const std::vector<SurfaceFrame>& frames, k64f minValidPoints,
                Results& results, std::string& error);
} // namespace TopoGeom

#endif
