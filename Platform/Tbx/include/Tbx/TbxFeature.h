/*
 * Geometric features. One object serves every feature type: a point's and a circle's position is the
 * origin of the local frame; a line runs through the origin along the frame's orientation; a plane is
 * its normal and its distance from the origin of the data.
 */
#ifndef TBX_FEATURE_H
#define TBX_FEATURE_H

#include <Tbx/TbxDef.h>

kBeginHeader()

kExportFx(kStatus) TbxPointFeature_Construct(TbxPointFeature* feature, kAlloc alloc);
kExportFx(kStatus) TbxLineFeature_Construct(TbxLineFeature* feature, kAlloc alloc);
kExportFx(kStatus) TbxCircleFeature_Construct(TbxCircleFeature* feature, kAlloc alloc);
kExportFx(kStatus) TbxPlaneFeature_Construct(TbxPlaneFeature* feature, kAlloc alloc);

/* -1 for a null feature. */
kExportFx(TbxFeatureType) TbxFeature_Type(TbxFeature feature);
kExportFx(kStatus) TbxFeature_SetType(TbxFeature feature, TbxFeatureType type);
kExportFx(kStatus) TbxFeature_LocalFrame(TbxFeature feature, TbxFeatureFrame* frame);
kExportFx(kStatus) TbxFeature_SetLocalFrame(TbxFeature feature, const TbxFeatureFrame* frame);

/* The origin of the local frame; (-DBL_MAX, -DBL_MAX, -DBL_MAX) for a null feature. */
kExportFx(kPoint3d64f) TbxPointFeature_Position(TbxPointFeature feature);
kExportFx(kStatus) TbxPointFeature_SetPosition(TbxPointFeature feature, const kPoint3d64f* position);

kExportFx(kStatus) TbxCircleFeature_SetPosition(TbxCircleFeature feature, const kPoint3d64f* position);
kExportFx(kStatus) TbxCircleFeature_SetRadius(TbxCircleFeature feature, k64f radius);
kExportFx(kStatus) TbxCircleFeature_SetNormal(TbxCircleFeature feature, const kPoint3d64f* normal);

kExportFx(kStatus) TbxPlaneFeature_Normal(TbxPlaneFeature feature, kPoint3d64f* normal);
kExportFx(k64f) TbxPlaneFeature_OriginDistance(TbxPlaneFeature feature);
kExportFx(kStatus) TbxPlaneFeature_SetNormal(TbxPlaneFeature feature, const kPoint3d64f* normal);
kExportFx(kStatus) TbxPlaneFeature_SetOriginDistance(TbxPlaneFeature feature, k64f distance);

kEndHeader()

#endif
