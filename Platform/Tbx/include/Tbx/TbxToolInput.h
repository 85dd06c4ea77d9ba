/*
 * Frame input: the input items of the frame's data sources, the anchor, and the feature inputs.
 * Everything belongs to the kit and lives until VProcess returns.
 */
#ifndef TBX_TOOL_INPUT_H
#define TBX_TOOL_INPUT_H

#include <Tbx/TbxDef.h>

kBeginHeader()

/* The input item of data source 0 to 3; null when the frame has none. */
kExportFx(TbxInputItem) TbxToolInput_Find(TbxToolInput input, k32s source);
/* The item of the configured source (the first of a pair); null when missing. */
kExportFx(TbxInputItem) TbxToolInput_Selected(TbxToolInput input);
/* The second item of a configured pair (sources 4 and 5); null otherwise. */
kExportFx(TbxInputItem) TbxToolInput_SelectedSec(TbxToolInput input);
/* The data message of the source's item (index 0 is the only message an item holds). The message
   stays the input's. kERROR_NOT_FOUND when the item or its message is missing. */
kExportFx(kStatus) TbxToolInput_InputDataAt(TbxToolInput input, kSize index, k32s source, kObject* message);
/* Anchor x, y and z; a missing component is -DBL_MAX. */
kExportFx(kPoint3d64f) TbxToolInput_AnchorPosition(TbxToolInput input);
/* Anchor component 0 to 3 (x, y, z, Z angle in degrees); -DBL_MAX when missing. */
kExportFx(k64f) TbxToolInput_AnchorValue(TbxToolInput input, k32s component);
/* The feature chosen for the tool's index-th feature input (geometric-feature parameter); null when none. */
kExportFx(TbxFeature) TbxToolInput_FeatureAt(TbxToolInput input, kSize index);

kExportFx(TbxDataInfo) TbxInputItem_Info(TbxInputItem item);
kExportFx(kPoint3d64f) TbxInputItem_Offset(TbxInputItem item);
/* The item's data message (a surface or profile message, or a multi-exposure message); null when none. */
kExportFx(kObject) TbxInputItem_InputMsg(TbxInputItem item);

/* Surfaces: rows are contiguous, row r + 1 follows row r. */
kExportFx(kSize) TbxSurfaceInput_RowCount(TbxSurfaceInput item);
kExportFx(kSize) TbxSurfaceInput_ColumnCount(TbxSurfaceInput item);
/* Heights of a row (-32768 without data); null for a row past the end or an item that is no surface. */
kExportFx(k16s*) TbxSurfaceInput_RangeRowAt(TbxSurfaceInput item, kSize row);
/* Intensities of a row; null when the surface has none. */
kExportFx(k8u*) TbxSurfaceInput_IntensityRowAt(TbxSurfaceInput item, kSize row);

/* Profiles. The count of a raw profile item is its point count. */
kExportFx(kSize) TbxProfileInput_Count(TbxProfileInput item);
kExportFx(k16s*) TbxProfileInput_Ranges(TbxProfileInput item);
kExportFx(k8u*) TbxProfileInput_Intensities(TbxProfileInput item);
kExportFx(kSize) TbxRawProfileInput_Count(TbxRawProfileInput item);
kExportFx(kPoint16s*) TbxRawProfileInput_Ranges(TbxRawProfileInput item);
kExportFx(k8u*) TbxRawProfileInput_Intensities(TbxRawProfileInput item);

kEndHeader()

#endif
