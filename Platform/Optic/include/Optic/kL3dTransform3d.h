/* Affine transforms of 3-D points: a 3 x 4 matrix (rotation and scale, then translation). Operations that
   take a transform and a result compose a new step after the transform: the result first applies the
   transform, then the step. Result and source may be the same record. */
#ifndef OPTIC_K_L3D_TRANSFORM_3D_H
#define OPTIC_K_L3D_TRANSFORM_3D_H

#include <Basis/Basis.h>

kBeginHeader()

/* x' = xx x + xy y + xz z + xt, and likewise for y' and z'. */
typedef struct kL3dTransform3d
{
    k64f xx, xy, xz, xt;
    k64f yx, yy, yz, yt;
    k64f zx, zy, zz, zt;
} kL3dTransform3d;

kExportFx(kStatus) kL3dTransform3d_Identity(kL3dTransform3d* transform);

/* Then a shift by (x, y, z). */
kExportFx(kStatus) kL3dTransform3d_Translate(const kL3dTransform3d* transform, k64f x, k64f y, k64f z,
                                             kL3dTransform3d* result);

/* Then a rotation by angle degrees about the axis (axisX, axisY, axisZ) through the origin, turning by the
   right-hand rule (about +Z, +X turns towards +Y). A zero axis is kERROR_PARAMETER. */
kExportFx(kStatus) kL3dTransform3d_Rotate(const kL3dTransform3d* transform, k64f axisX, k64f axisY, k64f axisZ,
                                          k64f angle, kL3dTransform3d* result);

/* Applies the transform to one point; the outputs may be the inputs' variables. */
kExportFx(kStatus) kL3dTransform3d_Apply(const kL3dTransform3d* transform, k64f x, k64f y, k64f z, k64f* outX,
                                         k64f* outY, k64f* outZ);

kEndHeader()

#endif
