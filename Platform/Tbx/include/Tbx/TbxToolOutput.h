/*
 * Frame output. Output indices: one index space over the configuration's outputs, measurements first,
 * then features, then data outputs, each in configuration order; a measurement's output index is its
 * measurement index. Features are also addressed by their own index (TbxToolOutput_FeatureAt).
 * What the output takes over (graphics, messages) is the output's.
 */
#ifndef TBX_TOOL_OUTPUT_H
#define TBX_TOOL_OUTPUT_H

#include <Tbx/TbxDef.h>
#include <ZuZazevo/RvGenericMsg.h>
#include <ZuZazevo/RvMeasureMsg.h>
#include <ZuZazevo/RvProfileMsg.h>
#include <ZuZazevo/RvSurfaceMsg.h>

kBeginHeader()

/* The value and decision byte of a measurement (disabled measurements are accepted too). */
kExportFx(kStatus) TbxToolOutput_SetResult(TbxToolOutput output, kSize index, k64f value, k8u decision);
/*
 * Messages the output makes and keeps: the tool fills them, the output owns them. Each gives kOK with no
 * message (null) when the output at that index is disabled, and kERROR_PARAMETER when the index is not
 * an output of the right kind.
 */
/* A measurement's message (no result yet: value -DBL_MAX, status 2). A later SetResult replaces it. */
kExportFx(kStatus) TbxToolOutput_InitMeasurementAt(TbxToolOutput output, kSize index, RvMeasureMsg* message);
/* A generic data output's message of size zeroed bytes (flags: 0). */
kExportFx(kStatus) TbxToolOutput_InitGenericDataAt(TbxToolOutput output, kSize index, k32s flags, kSize size,
                                                   RvGenericMsg* message);
/* A profile data output's message of count points (k16s for a uniform, kPoint16s for a raw profile
   output), every point without data. */
kExportFx(kStatus) TbxToolOutput_InitProfileAt(TbxToolOutput output, kSize index, kSize count, RvProfileMsg* message);
/* A surface data output's message of width x length points (uniform, or unresampled for a raw surface
   output), every point without data. */
kExportFx(kStatus) TbxToolOutput_InitSurfaceAt(TbxToolOutput output, kSize index, kSize width, kSize length,
                                               RvSurfaceMsg* message);

/* Hands a graphic to the output for the output at that index; on success the output owns it and drops
   a graphic given before. On failure the caller keeps it. */
kExportFx(kStatus) TbxToolOutput_SetRendering(TbxToolOutput output, kSize index, TbxGraphic graphic);
/* The feature of that feature index, of the configured feature type; null past the features. It is
   written whether the feature is enabled or not. */
kExportFx(TbxFeature) TbxToolOutput_FeatureAt(TbxToolOutput output, kSize featureIndex);
/* The feature at an output index (measurement count + feature index); null when that is no feature. */
kExportFx(TbxFeature) TbxToolOutput_FeatureAtOutput(TbxToolOutput output, kSize outputIndex);
/* Hands a data message to the data output at that output index. A disabled data output gives kOK and
   the message is destroyed; an index that is no data output gives kERROR_PARAMETER and the caller keeps
   the message. */
kExportFx(kStatus) TbxToolOutput_SetData(TbxToolOutput output, kSize index, kObject message);
/* Hands a diagnostic message (index of TbxToolInfo_AddDiagnostic) to the output. */
kExportFx(kStatus) TbxToolOutput_SetDiagnostic(TbxToolOutput output, kSize index, kObject message);
/* Whether the output at that index is written at all (an enabled measurement, feature or data output). */
kExportFx(kBool) TbxToolOutput_IsEnabled(TbxToolOutput output, kSize index);
/* Whether the frame already holds a result of the measurement at that index (written with SetResult or
   through its measurement message). */
kExportFx(kBool) TbxToolOutput_IsResultWritten(TbxToolOutput output, kSize index);

kEndHeader()

#endif
