/*
 * RoSurfaceGeneration: the setup's "SurfaceGeneration", the twin of the profile generation (RoGeneration.h:
 * record, element content and accessor forms) with a start trigger that can also be software, and a
 * rotational encoder resolution that the sensor's transform holds as 360 / value.
 *
 * The encoder resolution goes through the transform's protocol (RoTransform_SetEncoderResolution stores it,
 * marks the transform and writes it to the sensor within the call): no ready-state test and no mark of the
 * configuration. A resolution of 0 or one that is not finite is refused with kERROR_PARAMETER before the
 * transform is touched (360 / value would put "inf", "nan" or 0 into the sensor's transform document). The
 * getter gives 360 / the transform's value: +inf while the transform holds 0 (never read).
 */
#ifndef RO_RER_CONFIG_RO_SURFACE_GENERATION_H
#define RO_RER_CONFIG_RO_SURFACE_GENERATION_H

#include <RoRer/Config/RoGeneration.h>

kBeginHeader()

typedef kObject RoSurfaceGeneration;

RO_GENERATION_RECORD(RoSurfaceGeneration, RoSurfaceGenerationType, RoSurfaceGenerationStartTrigger)

RO_DECLARE_CLASS(RoSurfaceGeneration, kObject)

kStatus RoSurfaceGeneration_Construct(RoSurfaceGeneration* surface, kObject sensor, kAlloc allocator);
kStatus RoSurfaceGeneration_Init(RoSurfaceGeneration surface, kType type, kObject sensor, kAlloc alloc);
kStatus RoSurfaceGeneration_VRelease(RoSurfaceGeneration surface);

kStatus RoSurfaceGeneration_Read(RoSurfaceGeneration surface, kXml xml, kXmlItem item);
kStatus RoSurfaceGeneration_Write(RoSurfaceGeneration surface, kXml xml, kXmlItem item);

#define RO_SURFACE_GENERATION_ACCESSORS(X)                                                                       \
    RO_GENERATION_ACCESSORS(X, RoSurfaceGeneration, RoSurfaceGenerationType, RoSurfaceGenerationStartTrigger)

RO_SURFACE_GENERATION_ACCESSORS(RO_ACCESSOR_DECLARE)

kStatus RoSurfaceGenerationRotational_SetEncoderResolution(RoSurfaceGeneration surface, k64f value);
k64f RoSurfaceGenerationRotational_EncoderResolution(RoSurfaceGeneration surface);

kEndHeader()

#endif
