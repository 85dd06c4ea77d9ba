/* Surface message: one surface of `length` rows of `width` points, uniform (16-bit heights on the x-y grid)
   or unresampled (three 16-bit coordinates per point), with an optional 8-bit intensity per point, and the
   offset and scale that turn raw values into real units (raw x scale + offset). */
#ifndef ZUZAZEVO_RV_SURFACE_MSG_H
#define ZUZAZEVO_RV_SURFACE_MSG_H

#include <Basis/Data/kArray2.h>
#include <ZuZazevo/RvDataMsg.h>
#include <ZuZazevo/RvSurfaceOpening.h>

kBeginHeader()

typedef RvDataMsg RvSurfaceMsg;

extern kExportData(kType) xxRvSurfaceMsg_type;

/* A uniform surface: a kArray2 of length x width k16s, every height -32768 (no data); offset 0, scale 1. */
kExportFx(kStatus) RvSurfaceMsg_ConstructSimple(RvSurfaceMsg* msg, kSize width, kSize length, kAlloc allocator);
/* An unresampled surface: a kArray2 of length x width kPoint3d16s, every coordinate -32768. */
kExportFx(kStatus) RvSurfaceMsg_ConstructUnresampledSimple(RvSurfaceMsg* msg, kSize width, kSize length,
                                                           kAlloc allocator);

kExportFx(kSize) RvSurfaceMsg_Width(RvSurfaceMsg msg);
kExportFx(kSize) RvSurfaceMsg_Length(RvSurfaceMsg msg);
/* k16s for a uniform surface, kPoint3d16s for an unresampled one. */
kExportFx(kType) RvSurfaceMsg_PointType(RvSurfaceMsg msg);

/* The points of surface index (a message holds one surface: index 0); null for another index. The message
   keeps the array. */
kExportFx(kArray2) RvSurfaceMsg_PointsArray(RvSurfaceMsg msg, kSize index);

kExportFx(kBool) RvSurfaceMsg_HasIntensity(RvSurfaceMsg msg);
/* Gives the surface a zeroed intensity array of its size (replacing one it had); item type k8u only. */
kExportFx(kStatus) RvSurfaceMsg_AllocateIntensity(RvSurfaceMsg msg, kType itemType);
/* The intensities of surface index 0 as a kArray2 of k8u, or null. */
kExportFx(kArray2) RvSurfaceMsg_IntensityArray(RvSurfaceMsg msg, kSize index);
/* The intensities as width x length contiguous bytes, row by row, or null. */
kExportFx(const k8u*) RvSurfaceMsg_Intensity(RvSurfaceMsg msg);

kExportFx(const kPoint3d64f*) RvSurfaceMsg_Offset(RvSurfaceMsg msg);
kExportFx(const kPoint3d64f*) RvSurfaceMsg_Scale(RvSurfaceMsg msg);
/* The offset in the reference frame of the data; the offset itself until one is set. */
kExportFx(const kPoint3d64f*) RvSurfaceMsg_OffsetWithRef(RvSurfaceMsg msg);
kExportFx(kStatus) RvSurfaceMsg_SetOffset(RvSurfaceMsg msg, const kPoint3d64f* offset);
kExportFx(kStatus) RvSurfaceMsg_SetScale(RvSurfaceMsg msg, const kPoint3d64f* scale);
kExportFx(kStatus) RvSurfaceMsg_SetOffsetWithRef(RvSurfaceMsg msg, const kPoint3d64f* offset);

/* The view of a uniform surface's heights that the opening finder searches; it lives in the message (the
   allocator is not needed) and stays valid while the message does. Null for an unresampled surface. */
kExportFx(const RvSurfaceRanges*) RvSurfaceMsg_Ranges(RvSurfaceMsg msg, kAlloc allocator);

kEndHeader()

#endif
