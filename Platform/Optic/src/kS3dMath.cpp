/*
 * Scales a 3-D vector to unit length, so (3, 0, 4) becomes (0.6, 0, 0.8), and refuses zero, NaN or
 * infinite lengths.
 */
#include <Optic/kS3dMath.h>

#include <cmath>

kStatus kS3dMath_Normalize64f(const kPoint3d64f* vector, kPoint3d64f* result)
{
    if (!vector || !result)
        return kERROR_PARAMETER;

    k64f length = std::sqrt(vector->x * vector->x + vector->y * vector->y + vector->z * vector->z);

    if (!(length > 0.0) || !std::isfinite(length))
        return kERROR_PARAMETER;

    *result = {vector->x / length, vector->y / length, vector->z / length};
    return kOK;
}
