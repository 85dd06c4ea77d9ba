/* Circle fit of 2-D points; the vision stand-ins build their circle searches on it. */
#ifndef OPTIC_K_S3D_CIRCLE_2D_H
#define OPTIC_K_S3D_CIRCLE_2D_H

#include <Basis/Basis.h>

kBeginHeader()

/* Algebraic least-squares circle (minimises the sum of (|p - c|^2 - r^2)^2), solved about the points'
   centroid. Fewer than 3 points, collinear points or a non-finite coordinate: kERROR_PARAMETER, outputs
   unchanged. */
kExportFx(kStatus) kS3dCircle2d_FitPoint64f(const kPoint64f* points, kSize count, kPoint64f* centre, k64f* radius);

kEndHeader()

#endif
