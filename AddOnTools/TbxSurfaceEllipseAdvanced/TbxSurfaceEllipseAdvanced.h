/*
 * The surface ellipse tool: the moment ellipse of the valid surface points inside one 3-D region (centre, major
 * and minor axis lengths, orientation, optionally made direction-aware by the skewness along one axis) and the
 * bounding box of the region's points in the frame of that ellipse.
 */
#ifndef TBX_SURFACE_ELLIPSE_ADVANCED_H
#define TBX_SURFACE_ELLIPSE_ADVANCED_H

#include <Basis/Data/kArrayList.h>
#include <RoPlugin/ToolClass.h>
#include <TbxHelperLib/ThlGeometry.h>

/* The measurements and features, in their index order. */
enum TbxSurfaceEllipseFitMeasurement
{
    TBX_SURFACE_ELLIPSE_X,
    TBX_SURFACE_ELLIPSE_Y,
    TBX_SURFACE_ELLIPSE_MAJOR,
    TBX_SURFACE_ELLIPSE_MINOR,
    TBX_SURFACE_ELLIPSE_ANGLE,
    TBX_SURFACE_ELLIPSE_BOX_X,
    TBX_SURFACE_ELLIPSE_BOX_Y,
    TBX_SURFACE_ELLIPSE_BOX_LENGTH,
    TBX_SURFACE_ELLIPSE_BOX_WIDTH,
    TBX_SURFACE_ELLIPSE_MEASUREMENT_COUNT
};

enum TbxSurfaceEllipseFitFeature
{
    TBX_SURFACE_ELLIPSE_FEATURE_CENTER,
    TBX_SURFACE_ELLIPSE_FEATURE_BOX_CENTER,
    TBX_SURFACE_ELLIPSE_FEATURE_MAJOR,
    TBX_SURFACE_ELLIPSE_FEATURE_MINOR,
    TBX_SURFACE_ELLIPSE_FEATURE_MAJOR_POINT,
    TBX_SURFACE_ELLIPSE_FEATURE_MINOR_POINT,
    TBX_SURFACE_ELLIPSE_FEATURE_COUNT
};

typedef struct TbxSurfaceEllipseFitClass
{
    TbxToolClass base;
    k32s source;                   /* data source of the configuration, read at start */
    ThlInputData geometry;         /* the frame's surface as the helper reads it (item and reserved left null) */
    TbxSurfaceInput surface;       /* the frame's surface of the source (not owned) */
    TbxSurfaceInput secondSurface; /* the frame's surface of data source 1, or null (not owned) */
    k32s minorAxisAsymmetry;       /* 1: the skew across the major axis decides the direction */
    kBool angle360;                /* "Angle360": direction-aware angle */
    kBool anglePositive;           /* "AnglePositive": angles from 0 up */
    TbxRegion3d64f dataRegion;     /* the surface's own extent, per frame */
    TbxRegion3d64f region;         /* "Region", read at start */
    TbxRegion3d64f anchoredRegion; /* the region moved by the frame's anchor */
    ThlPixelRegion window;         /* the anchored region's pixel window on the surface */
    kPoint3d64f ellipseCentre;     /* x, y; z the middle of the height range */
    k64f ellipseAxes[3];           /* minor length, major length, height range */
    k64f ellipseAngle;             /* orientation of the major axis, degrees */
    kPoint3d64f boxCentre;
    k64f boxSize[3];               /* width (across the major axis), length (along it), height range */
    kArrayList boxCorners;         /* kPoint3d64f: the closed outline of the box, per frame */
    kBool display;                 /* "Display": draw the outline and the box */
    TbxGraphic graphics[TBX_SURFACE_ELLIPSE_MEASUREMENT_COUNT]; /* per frame, one per measurement */
} TbxSurfaceEllipseFitClass;

RoDeclareToolClass(TbxSurfaceEllipseFit)

kBeginHeader()

const kChar* TbxSurfaceEllipseFit_VName(void);
kStatus TbxSurfaceEllipseFit_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceEllipseFit_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceEllipseFit_VRelease(TbxTool tool);
kStatus TbxSurfaceEllipseFit_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxSurfaceEllipseFit_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceEllipseFit_VStart(TbxTool tool);
kStatus TbxSurfaceEllipseFit_VStop(TbxTool tool);
kStatus TbxSurfaceEllipseFit_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

/* Fills the ellipse centre, axes and angle from the valid points of the anchored region (every value -DBL_MAX
   without a point). For a turned region *points receives the sampled points (kPoint3d64f, the caller destroys
   the list); otherwise it stays null. */
kStatus TbxSurfaceEllipseFit_FitRegion(TbxSurfaceEllipseFitClass* obj, kArrayList* points);

/* Fills the box centre, size and corners from the ellipse already fitted: the extents of the region's points
   (the sampled points of a turned region) along and across the ellipse's major axis. */
kStatus TbxSurfaceEllipseFit_BoundingBox(TbxSurfaceEllipseFitClass* obj, kArrayList points);

#endif
