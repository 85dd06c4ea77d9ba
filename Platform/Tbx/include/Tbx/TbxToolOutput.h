/*
 * Frame output. Output indices: one index space over the configuration's outputs, measurements first,
 * then features, then data outputs, each in configuration order; a measurement's output index is its
 * measurement index. Features are also addressed by their own index (TbxToolOutput_FeatureAt).
 * What the output takes over (graphics, messages) is the output's.
 */
#ifndef TBX_TOOL_OUTPUT_H
#define TBX_TOOL_OUTPUT_H

#include <Tbx/TbxDef.h>

kBeginHeader()

/* The value and decision byte of a measurement (disabled measurements are accepted too). */
kExportFx(kStatus) TbxToolOutput_SetResult(TbxToolOutput output, kSize index, k64f value, k8u decision);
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

kEndHeader()

#endif
