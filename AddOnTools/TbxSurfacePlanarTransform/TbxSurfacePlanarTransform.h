/*
 * The planar transform tool: turns each frame's surface about a vertical axis through a centre and shifts it in
 * X and Y; the surface is resampled (nearest neighbour or bilinear) on the platform's workers into the data
 * output "TransformedSurface". Centre, angle and shift come from the anchor, a point feature or parameters.
 */
#ifndef TBX_SURFACE_PLANAR_TRANSFORM_H
#define TBX_SURFACE_PLANAR_TRANSFORM_H

#include <Basis/Threads/kParallel.h>
#include <Optic/kL3dTransform3d.h>
#include <RoPlugin/ToolClass.h>
#include <TbxHelperLib/ThlGeometry.h>

typedef struct TbxSurfacePlanarTransformClass
{
    TbxToolClass base;
    k32s source;
    ThlInputData inputData;       /* the surface of the current frame */
    k32s rotationCenterSource;    /* 0 anchor, 1 feature, 2 manual */
    k32s angleSource;             /* 0 anchor, 2 manual */
    k32s translationSource;       /* 0 anchor, 1 feature, 2 manual */
    kPoint3d64f center;           /* mm */
    k64f angle;                   /* degrees */
    k64f translationX;            /* mm */
    k64f translationY;            /* mm */
    k32s interpolation;           /* 0 nearest neighbour, 1 bilinear */
    k64f columnStepX, columnStepY; /* input columns and rows moved per output column */
    k64f rowStepX, rowStepY;       /* input columns and rows moved per output row */
    ThlPixelRegion pixelRegion;   /* the output grid in the input's pixel grid */
    kL3dTransform3d inverseTransform; /* output position -> input position */
    kArray2 heightArray;          /* k16s output heights, only inside VProcess */
    kArray2 intensityArray;       /* k8u output intensities, or null */
} TbxSurfacePlanarTransformClass;

RoDeclareToolClass(TbxSurfacePlanarTransform)

kBeginHeader()

const kChar* TbxSurfacePlanarTransform_VName(void);
kStatus TbxSurfacePlanarTransform_VDescribe(TbxToolInfo info);
kStatus TbxSurfacePlanarTransform_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfacePlanarTransform_VRelease(TbxTool tool);
kStatus TbxSurfacePlanarTransform_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfacePlanarTransform_VStart(TbxTool tool);
kStatus TbxSurfacePlanarTransform_VStop(TbxTool tool);
kStatus TbxSurfacePlanarTransform_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

/* The output grid: the input's pixel grid extended or cut to the box of the input region's turned corners. */
kStatus TbxSurfacePlanarTransform_OutputRegion(TbxTool tool, const kL3dTransform3d* forward,
                                               const TbxRegion3d64f* inputRegion, ThlPixelRegion* pixelRegion);
/* The transform from an output position back to the input position it is sampled from. */
kStatus TbxSurfacePlanarTransform_BuildTransform(TbxTool tool, kL3dTransform3d* inverse);
/* Sets the steps and resamples the output rows on the platform's workers. */
kStatus TbxSurfacePlanarTransform_Resample(TbxTool tool, TbxInputItem item);
/* The worker: resamples its share of the output rows. */
kStatus TbxSurfacePlanarTransform_ResampleRows(kPointer tool, kParallelArgs args);
/* Widens a box {maximum x, maximum y, minimum x, minimum y} by one point. */
kStatus TbxSurfacePlanarTransform_AccumulateBounds(k64f box[4], const kPoint3d64f* point);

kEndHeader()

#endif
