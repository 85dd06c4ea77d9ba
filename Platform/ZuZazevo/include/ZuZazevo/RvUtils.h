/* Conversions between real units and the raw 16-bit units of profile data. */
#ifndef ZUZAZEVO_RV_UTILS_H
#define ZUZAZEVO_RV_UTILS_H

#include <Basis/Basis.h>

kBeginHeader()

/* The raw rectangle (x, z of its lower corner, width, height) that holds exactly the raw values whose real
   value (raw x scale + offset) lies in the region (x, z, width, height), edges included: a raw point (rx, rz)
   is in the region when rect.x <= rx <= rect.x + rect.width and likewise in z. Real values within 1e-6 raw
   steps of an edge count as on it. The rectangle is clipped to the 16-bit range; a region that holds no raw
   value gives a negative width or height. A zero or non-finite scale, or a non-finite region or offset:
   kERROR_PARAMETER, rectangle unchanged. */
kExportFx(kStatus) RvUtils_Roi2d32s(const kRect64f* region, const kPoint64f* offset, k64f scaleX, k64f scaleZ,
                                    kRect32s* rect);

kEndHeader()

#endif
