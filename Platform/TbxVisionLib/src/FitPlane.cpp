/*
 * Fits a plane to the valid heights under a region's mask. Each height is first turned into a 3D
 * point with the surface's scale and offset, and the library fit then runs on the collected
 * points.
 */
#include <TbxVisionLib/FitPlane.h>

#include "RegionPixels.h"

#include <Optic/kS3dPlane3d.h>

#include <vector>

namespace Tvl
{
kStatus FitPlane(const Surface& surface, const Rect2d<int>& box, kArray2 mask, kPlane3d64f& plane)
{
    RegionData data;
    std::vector<kPoint3d64f> points;
    kStatus status = kERROR_PARAMETER;

    if (GetRegionData(surface, box, mask, &data))
    {
        const kPoint3d64f& s = surface.Scale();
        const kPoint3d64f& o = surface.Offset();

        ForEachRegionPixel(data, box, [&](k8u, const k16s* height, long column, long row) {
            if (height && *height != invalidHeight)
                points.push_back({column * s.x + o.x, row * s.y + o.y, *height * s.z + o.z});
        });
        status = (points.size() < 3)
                     ? kERROR_NOT_FOUND
                     : kS3dPlane3d_FitPoint64f(points.data(), (k32u)points.size(), &plane);
    }
    // Bad arguments, fewer than three points and a failed library fit all end here, so normal.x
    // marks every failure.
    if (!kSuccess(status))
        plane.normal.x = invalidValue;
    return status;
}
} // namespace Tvl
