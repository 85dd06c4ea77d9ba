// Plane fit of the points of a surface region.
#ifndef TBX_VISION_LIB_FIT_PLANE_H
#define TBX_VISION_LIB_FIT_PLANE_H

#include <TbxVisionLib/Rect2d.h>
#include <TbxVisionLib/Surface.h>

namespace Tvl
{
/*
 * Fits a plane (total least squares) to the surface points (column c, row r, height h at (c x scale.x +
 * offset.x, r x scale.y + offset.y, h x scale.z + offset.z)) of the box whose mask byte is non-zero and whose
 * height is valid; box pixels outside the surface are left out. On success the plane's point is the centroid
 * and its normal has unit length and points up. On failure (fewer than 3 points, points on one line, a mask
 * that is not a kArray2 of k8u of box.height x box.width, no heights in the surface) the normal's x becomes
 * the lowest finite double, the rest of the plane is left as it was, and the failure is returned
 * (kERROR_NOT_FOUND for too few points, kERROR_PARAMETER otherwise).
 */
TvlExport kStatus FitPlane(const Surface& surface, const Rect2d<int>& box, kArray2 mask, kPlane3d64f& plane);
} // namespace Tvl

#endif
