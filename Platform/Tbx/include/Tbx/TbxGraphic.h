/*
 * Graphics: a graphic is a set of parts (line sets, point sets, planes, labels). Point and line sets
 * copy their points. Colours are 32-bit words laid out as kRgb (blue in bits 0-7, green 8-15, red 16-23,
 * the top byte 0xFF). A null allocator means the application allocator.
 */
#ifndef TBX_GRAPHIC_H
#define TBX_GRAPHIC_H

#include <Tbx/TbxDef.h>

kBeginHeader()

/* Type handle of TbxGraphic, the item type of a container of graphics. */
extern kExportData(kType) xxTbxGraphic_type;

kExportFx(kStatus) TbxGraphic_Construct(TbxGraphic* graphic, kAlloc alloc);
/* Each takes the part on success; on failure the caller keeps it. */
kExportFx(kStatus) TbxGraphic_AddLineSet(TbxGraphic graphic, TbxGraphicLineSet lineSet);
kExportFx(kStatus) TbxGraphic_AddPointSet(TbxGraphic graphic, TbxGraphicPointSet pointSet);
kExportFx(kStatus) TbxGraphic_AddPlane(TbxGraphic graphic, TbxGraphicPlane plane);
kExportFx(kStatus) TbxGraphic_AddLabel(TbxGraphic graphic, TbxGraphicLabel label);

kExportFx(kStatus) TbxGraphicLineSet_Construct(TbxGraphicLineSet* lineSet, k32f width, k32u colour,
                                               const kPoint3d32f* points, kSize count, kAlloc alloc);
kExportFx(kStatus) TbxGraphicPointSet_Construct(TbxGraphicPointSet* pointSet, k32f size, k32s shape, k32u colour,
                                                const kPoint3d32f* points, kSize count, kAlloc alloc);
kExportFx(kStatus) TbxGraphicPlane_Construct(TbxGraphicPlane* plane, kAlloc alloc);
kExportFx(kStatus) TbxGraphicPlane_SetNormal(TbxGraphicPlane plane, const kPoint3d32f* normal);
kExportFx(kStatus) TbxGraphicPlane_SetDistance(TbxGraphicPlane plane, k32f distance);
kExportFx(kStatus) TbxGraphicLabel_Construct(TbxGraphicLabel* label, kAlloc alloc);
kExportFx(kStatus) TbxGraphicLabel_SetPosition(TbxGraphicLabel label, k64f x, k64f y, k64f z);
kExportFx(kStatus) TbxGraphicLabel_SetText(TbxGraphicLabel label, const kChar* text);

kEndHeader()

#endif
