/* Plane fit of 3-D points. */
#ifndef OPTIC_K_S3D_PLANE_3D_H
#define OPTIC_K_S3D_PLANE_3D_H

#include <Basis/Basis.h>

kBeginHeader()

/* Fits the plane that minimises the sum of squared perpendicular distances of the points (total least
   squares). The plane's point is the points' centroid; its normal has unit length and points up (z > 0;
   for a vertical plane the first non-zero of x, y is positive). Fewer than 3 points, points that do not
   span a plane (all on one line) or a non-finite coordinate: kERROR_PARAMETER, plane unchanged. */
kExportFx(kStatus) kS3dPlane3d_FitPoint64f(const kPoint3d64f* points, k32u count, kPlane3d64f* plane);

kEndHeader()

#endif
