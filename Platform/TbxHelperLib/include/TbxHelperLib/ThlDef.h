// Common definitions of the tool helper library (prefix Thl).
#ifndef TBX_HELPER_LIB_THL_DEF_H
#define TBX_HELPER_LIB_THL_DEF_H

#include <Basis/Basis.h>
#include <Tbx/TbxDef.h>

#define ThlExport __attribute__((visibility("default")))

// The lowest finite double: a value or coordinate without result.
#define THL_INVALID_VALUE TBX_INVALID_VALUE
// A surface height or profile range without data.
#define THL_INVALID_HEIGHT TBX_INVALID_RANGE

// Shapes of a flexible region (the values of its "RegionType" parameter).
#define THL_REGION_TYPE_RECTANGLE ((k32s)0)
#define THL_REGION_TYPE_CIRCLE ((k32s)1)
#define THL_REGION_TYPE_ELLIPSE ((k32s)2)
#define THL_REGION_TYPE_POLYGON ((k32s)3)

// What masks a flexible region besides its shape and Z window (the values of its "MaskSource" parameter).
#define THL_MASK_SOURCE_HEIGHT ((k32s)0)
#define THL_MASK_SOURCE_INTENSITY ((k32s)1)

#endif
