/* Dense matrices held in kArray2 of k64f (row-major: dimension 0 the rows). */
#ifndef OPTIC_K_MATRIX_H
#define OPTIC_K_MATRIX_H

#include <Basis/Basis.h>
#include <Basis/Data/kArray2.h>

kBeginHeader()

/* Writes the inverse of the square matrix into inverse (a k64f array of the same size, made by the caller)
   and its determinant into determinant (may be null). A singular matrix (no non-zero pivot left, or an
   inverse that is not finite): determinant 0, inverse unchanged, kERROR_PARAMETER. Arrays that are not k64f,
   not square or of different sizes: kERROR_PARAMETER. */
kExportFx(kStatus) kMatrix_Invert(kArray2 matrix, kArray2 inverse, k64f* determinant);

/* product = a x b, for a of m x k and b of k x n; product is a k64f array of m x n made by the caller and may
   be a or b itself. Other sizes or item types: kERROR_PARAMETER. */
kExportFx(kStatus) kMatrix_Mul64f(kArray2 a, kArray2 b, kArray2 product);

kEndHeader()

#endif
