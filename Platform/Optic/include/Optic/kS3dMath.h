/* Vector helpers. */
#ifndef OPTIC_K_S3D_MATH_H
#define OPTIC_K_S3D_MATH_H

#include <Basis/Basis.h>

kBeginHeader()

/* Writes the vector scaled to unit length (result may be the vector itself). A vector of length 0 or with
   a non-finite component is kERROR_PARAMETER and leaves the result unchanged. */
kExportFx(kStatus) kS3dMath_Normalize64f(const kPoint3d64f* vector, kPoint3d64f* result);

kEndHeader()

#endif
