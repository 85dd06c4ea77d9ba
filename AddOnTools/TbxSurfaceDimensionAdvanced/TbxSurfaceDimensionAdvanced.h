/*
 * The surface dimension tool: how a feature of a measured region lies relative to a reference region. Each
 * region reduces to one point by its extraction method (or the reference region to a fitted plane, whose foot
 * point then serves as the reference point); the tool reports the offsets, distances and centre between the two
 * points, and with the plane the height statistics of the measured region above it.
 */
#ifndef TBX_SURFACE_DIMENSION_ADVANCED_H
#define TBX_SURFACE_DIMENSION_ADVANCED_H

#include <RegionFeature.h>
#include <RoPlugin/ToolClass.h>
#include <TbxHelperLib/ThlFlexibleRegion.h>
#include <TbxHelperLib/ThlPlane.h>
#include <TbxVisionLib/Surface.h>

typedef struct TbxSurfaceDimensionClass
{
    TbxToolClass base;
    k32s source;                                        /* data source of the configuration, read at start */
    ThlFlexibleRegionUniformSurfaceInOut refRegion;     /* the region helper's state of the reference region */
    ThlFlexibleRegionUniformSurfaceInOut measureRegion; /* ... and of the measured region */
    k32s refMethod;                                     /* "ExtractionMethodRef" */
    k32s measureMethod;                                 /* "ExtractionMethodMeasure" */
    kBool absolute;                                     /* "Absolute": Width, Length and Height as magnitudes */
    k64f refLowPercentile;                              /* "RefLowPercentile", percent */
    k64f refHighPercentile;                             /* "RefHighPercentile" */
    k64f measureLowPercentile;                          /* "MeasureLowPercentile" */
    k64f measureHighPercentile;                         /* "MeasureHighPercentile" */
} TbxSurfaceDimensionClass;

RoDeclareToolClass(TbxSurfaceDimension)

kBeginHeader()

const kChar* TbxSurfaceDimension_VName(void);
kStatus TbxSurfaceDimension_VDescribe(TbxToolInfo info);
kStatus TbxSurfaceDimension_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxSurfaceDimension_VRelease(TbxTool tool);
kStatus TbxSurfaceDimension_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceDimension_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxSurfaceDimension_VStart(TbxTool tool);
kStatus TbxSurfaceDimension_VStop(TbxTool tool);
kStatus TbxSurfaceDimension_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

/* The measurements, in their index order (the last five only while the reference method is "Plane"). */
enum TbxSurfaceDimensionMeasurement
{
    TBX_SURFACE_DIMENSION_WIDTH,
    TBX_SURFACE_DIMENSION_LENGTH,
    TBX_SURFACE_DIMENSION_HEIGHT,
    TBX_SURFACE_DIMENSION_DISTANCE,
    TBX_SURFACE_DIMENSION_PLANE_DISTANCE,
    TBX_SURFACE_DIMENSION_CENTER_X,
    TBX_SURFACE_DIMENSION_CENTER_Y,
    TBX_SURFACE_DIMENSION_CENTER_Z,
    TBX_SURFACE_DIMENSION_AVERAGE_HEIGHT,
    TBX_SURFACE_DIMENSION_MEDIAN_HEIGHT,
    TBX_SURFACE_DIMENSION_MIN_HEIGHT,
    TBX_SURFACE_DIMENSION_MAX_HEIGHT,
    TBX_SURFACE_DIMENSION_STANDARD_DEVIATION,
    TBX_SURFACE_DIMENSION_MEASUREMENT_COUNT
};

/* The reference plane of a frame and the measured region's heights above it. */
struct TbxSurfaceDimensionPlane
{
    kPlane3d64f plane = {{0, 0, 0}, {0, 0, 1}}; /* point and unit normal as fitted */
    ThlPlane3d64f coefficients = {};            /* its coefficient form */
    bool valid = false;                         /* a fit succeeded in this frame */
    k64f average = THL_INVALID_VALUE;
    k64f median = THL_INVALID_VALUE;
    k64f minimum = THL_INVALID_VALUE;
    k64f maximum = THL_INVALID_VALUE;
    k64f stdDev = THL_INVALID_VALUE;
};

/* The reference plane step: fits the plane to the reference region, makes the reference point the foot of the
   measured point on it (when the measured point is valid), and takes the statistics of the measured region's
   signed distances from it. A failed fit leaves the plane invalid and the point and statistics as they were. */
void TbxSurfaceDimension_ReferencePlane(TbxSurfaceDimensionClass* obj, const Tvl::Surface& surface,
                                        const kPoint3d64f& measured, kPoint3d64f& reference,
                                        TbxSurfaceDimensionPlane& result);

/* Adds the plane to the graphic (the plane part from the tool object's allocator). */
kStatus TbxSurfaceDimension_AddPlaneGraphic(TbxTool tool, TbxGraphic graphic, const kPlane3d64f& plane);

#endif
