/*
 * The surface flatness tool: inside free regions, the cells of a grid or the cells of an array it fits a
 * plane to the valid surface points and reports the largest and smallest signed distance from it and their
 * difference; the regions together (all their points, or one point each) give a global plane and the global
 * values. Outputs: 3 + 3N measurements, N + 1 plane features and a result record holding every region or
 * cell, N being the maximum region count of the process.
 */
#ifndef TBX_SURFACE_FLATNESS_ADVANCED_H
#define TBX_SURFACE_FLATNESS_ADVANCED_H

#include <Optic/kL3dTransform3d.h>
#include <RoPlugin/ToolClass.h>
#include <TbxHelperLib/ThlSettings.h>

/* The most regions any process can describe (the helper's limit of the settings file). */
#define TBX_FLATNESS_REGION_LIMIT THL_MAX_REGION_COUNT_LIMIT

/* Region modes ("RegionMode"). */
#define TBX_FLATNESS_MODE_FLEXIBLE 0
#define TBX_FLATNESS_MODE_GRID 1
#define TBX_FLATNESS_MODE_ARRAY 2

/* A region, cell or global result without a value. */
#define TBX_FLATNESS_NO_RESULT (-32768.0)

typedef struct TbxSurfaceFlatnessAdvancedClass
{
    TbxToolClass base;

    /* The configuration, copied by VStart. */
    k32s source;
    k32s regionMode;
    k32u regionCount;
    TbxRegion3d64f regions[TBX_FLATNESS_REGION_LIMIT];
    k64f regionZOffsets[TBX_FLATNESS_REGION_LIMIT];
    k32s pointTypes[TBX_FLATNESS_REGION_LIMIT];         /* tool version 2 only */
    k32s regionFilterings[TBX_FLATNESS_REGION_LIMIT];   /* tool version 2 only */
    k64f regionLowPercentiles[TBX_FLATNESS_REGION_LIMIT];  /* tool version 2 only */
    k64f regionHighPercentiles[TBX_FLATNESS_REGION_LIMIT]; /* tool version 2 only */
    TbxRegion3d64f gridRegion;
    k64f cellZOffset;
    k64f gridCellWidth;
    k64f gridCellLength;
    kSize gridColumns;
    kSize gridRows;
    kSize gridCellCount; /* columns x rows; 0 in a frame whose grid has no column or no row */
    TbxRegion3d64f arrayRegion;
    k32s arrayRows;
    k32s arrayColumns;
    kSize arrayCellCount; /* rows x columns, 0 unless both are at least 1 */
    k64f intervalX;
    k64f intervalY;
    k32s flatnessMode;
    k32s dataFiltering;
    k64f lowPercentile;
    k64f highPercentile;
    k32s toolVersion;
    kSize measurementCount;
    k64s unit;
    kBool showPoints;
    kSize cellToDisplay; /* 1-based grid or array cell, 0 for none */
    k64s dataOutputIndex; /* output index of "OutputMeasurement"; -1 when the configuration has none */
    k32s* measurementEnabled; /* one flag per measurement of the configuration (tool allocator) */
    TbxGraphic* graphics;     /* one per measurement, built per frame (tool allocator) */

    /* The layout of the current frame. */
    TbxRegion3d64f anchoredGridRegion;
    kL3dTransform3d gridTransform;
    kArrayList gridNodes;       /* kPoint3d64f, the grid's unturned frame */
    kArrayList placedGridNodes; /* kPoint3d64f, after the grid transform */
    kArrayList gridCellOrigins; /* kPoint3d64f, lower-left node of each cell, unturned frame */
    kSize gridNodeCount;
    TbxRegion3d64f anchoredArrayRegion;
    kL3dTransform3d arrayTransform;
    kArrayList arrayCorners;       /* kPoint3d64f, four per cell, unturned frame */
    kArrayList placedArrayCorners; /* kPoint3d64f, after the array transform */

    /* Results: kept until the next frame overwrites them. */
    k64f* regionMaxima; /* per region or cell, per frame */
    k64f* regionMinima;
    k64f globalMax;
    k64f globalMin;
    kPlane3d64f planes[TBX_FLATNESS_REGION_LIMIT + 1]; /* 0 global, i region or cell i - 1 */
} TbxSurfaceFlatnessAdvancedClass;

RoDeclareToolClass(TbxSurfaceFlatnessAdvanced)

kBeginHeader()

const kChar* TbxSurfaceFlatnessAdvanced_VName(void);
kStatus TbxSurfaceFlatnessAdvanced_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceFlatnessAdvanced_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxSurfaceFlatnessAdvanced_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceFlatnessAdvanced_VUpdateConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxSurfaceFlatnessAdvanced_VStart(TbxTool tool);
kStatus TbxSurfaceFlatnessAdvanced_VStop(TbxTool tool);
kStatus TbxSurfaceFlatnessAdvanced_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);
kStatus TbxSurfaceFlatnessAdvanced_VRelease(TbxTool tool);

/* The maximum region count N: asked of the settings file once per process (0 there gives 16). */
kSize TbxSurfaceFlatnessAdvanced_MaxRegionCount(void);
/* The default region of a new configuration: a square of half the data region's smaller side, centred on
   x = y = 0, with the data region's z and height. */
kStatus TbxSurfaceFlatnessAdvanced_DefaultRegion(TbxDataInfo dataInfo, TbxRegion3d64f* region);

kEndHeader()

#endif
