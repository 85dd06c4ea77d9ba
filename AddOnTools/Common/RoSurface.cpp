/*
 * Frees a surface's buffers and computes its point count within 32 bits.
 */
#include "RoSurface.h"

#include <cstdint>

RoSurface::~RoSurface()
{
    Release();
}

void RoSurface::Release()
{
    kMemFreeRef(&heights);
    kMemFreeRef(&intensity);
}

kStatus RoSurface_PointCount(k64u width, k64u length, k32u* count)
{
    // Dividing avoids an overflowing product: 65536 x 65536 fails because 65536 exceeds 65535.
    if (width > UINT32_MAX || length > UINT32_MAX || (length != 0 && width > UINT32_MAX / length))
        return kERROR_PARAMETER;

    *count = (k32u)(width * length);
    return kOK;
}
