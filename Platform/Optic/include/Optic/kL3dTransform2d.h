/* Affine transforms of 2-D points, composed the same way as the 3-D ones: each operation adds a step that
   follows the transform it is given. Result and source may be the same record. */
#ifndef OPTIC_K_L3D_TRANSFORM_2D_H
#define OPTIC_K_L3D_TRANSFORM_2D_H

#include <Basis/Basis.h>

kBeginHeader()

/* x' = xx x + xy y + xt; y' = yx x + yy y + yt. */
typedef struct kL3dTransform2d
{
    k64f xx, xy, xt;
    k64f yx, yy, yt;
} kL3dTransform2d;

kExportFx(kStatus) kL3dTransform2d_Identity(kL3dTransform2d* transform);

/* Then a scale by (x, y) about the origin. */
kExportFx(kStatus) kL3dTransform2d_Scale(const kL3dTransform2d* transform, k64f x, k64f y, kL3dTransform2d* result);

/* Then a shift by (x, y). */
kExportFx(kStatus) kL3dTransform2d_Translate(const kL3dTransform2d* transform, k64f x, k64f y,
                                             kL3dTransform2d* result);

kExportFx(kStatus) kL3dTransform2d_Apply(const kL3dTransform2d* transform, k64f x, k64f y, k64f* outX, k64f* outY);

kEndHeader()

#endif
