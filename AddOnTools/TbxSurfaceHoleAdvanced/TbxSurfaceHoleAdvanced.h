/*
 * The surface hole tool: one circular hole of a nominal radius, found in a surface by the opening finder, and
 * reported as its centre, its radius and the share of its rim that was found.
 */
#ifndef TBX_SURFACE_HOLE_ADVANCED_H
#define TBX_SURFACE_HOLE_ADVANCED_H

#include <RoPlugin/ToolClass.h>

/* The measurements, in their index order. */
enum TbxSurfaceHoleMeasurement
{
    TBX_SURFACE_HOLE_X,
    TBX_SURFACE_HOLE_Y,
    TBX_SURFACE_HOLE_Z,
    TBX_SURFACE_HOLE_RADIUS,
    TBX_SURFACE_HOLE_MATCH,
    TBX_SURFACE_HOLE_MEASUREMENT_COUNT
};

/* "RefRegions": the four rectangles around the nominal rim, or the user's. */
#define TBX_SURFACE_HOLE_REF_AUTO 0
/* "TiltCorrection": the finder fits the tilt, or takes "XAngle" and "YAngle". */
#define TBX_SURFACE_HOLE_TILT_CUSTOM 1

typedef struct TbxSurfaceHoleClass
{
    TbxToolClass base;
    k32s source;
    kBool useRegion;             /* "UseRegion": search the region, else the whole surface */
    TbxRegion3d64f region;       /* "Region" (its Z angle is not used) */
    k64f nominalRadius;          /* "NominalRadius" */
    k64f radiusTolerance;        /* "RadiusTolerance" */
    kBool partialDetection;      /* "PartialDetection" */
    kBool depthLimitEnabled;     /* "DepthLimitEnabled" */
    k64f depthLimit;             /* "DepthLimit" */
    k64f matchPercentage;        /* "MatchPercentage" */
    kBool useRefRegions;         /* "UseRefRegions" */
    k32s refRegionCount;         /* "RefRegions" */
    TbxRegion2d64f refRegions[2]; /* "RefRegion1", "RefRegion2" */
    k32s tiltCorrection;         /* "TiltCorrection" */
    k64f xAngle;                 /* "XAngle" */
    k64f yAngle;                 /* "YAngle" */
    TbxGraphic graphics[TBX_SURFACE_HOLE_MEASUREMENT_COUNT]; /* per frame, until the output takes them */
} TbxSurfaceHoleClass;

RoDeclareToolClass(TbxSurfaceHole)

kBeginHeader()

const kChar* TbxSurfaceHole_VName(void);
kStatus TbxSurfaceHole_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceHole_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceHole_VRelease(TbxTool tool);
kStatus TbxSurfaceHole_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceHole_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceHole_VStart(TbxTool tool);
kStatus TbxSurfaceHole_VStop(TbxTool tool);
kStatus TbxSurfaceHole_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
