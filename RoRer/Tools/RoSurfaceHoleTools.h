/*
 * The built-in surface hole tools on RoSurfaceTool: RoSurfaceCountersunkHole (a cone or counterbore hole,
 * element "SurfaceCsHole") and RoSurfaceHole, each its record, its accessor table and its lookup table; their
 * descriptors (RoSurfaceHoleTools.cpp) hold settings, orders and built-in measurements for the engine
 * (RoBuiltInTool.h). Getters return the stored value (plain getters).
 *
 * Both read their own children before the base's part and write them in the same order. Their two reference
 * regions are the first two children of "RefRegions", taken by position whatever their names (fewer than
 * two: kERROR; a third is ignored), always both read and written, as two "RefRegion" children, whatever
 * "RefRegionCount" says; that count is read without a limit (a signed text is refused by the reader).
 * RefRegionAt past index 1 calls the assertion hook and gives null. Releasing either goes on past a failing
 * destroy of a region.
 *
 * Countersunk hole: "Shape" and the three tolerances keep their value when absent; "CurveFitEnabled",
 * "CurveOrientation", "PlaneFitRangeEnabled" and "PlaneFitRange" become false and 0. Its setters are plain:
 * they store the value without a state test and without marking the configuration modified, so the value
 * reaches the sensor only with a write that another change causes, and a re-read before that brings back the
 * sensor's value. RoSurfaceCountersunkHole_SetRefRegionCount refuses a count above 2 with kERROR_PARAMETER;
 * the two plane-fit setters are guarded (configurable, cache, store, mark).
 *
 * Hole: every setter is guarded; RoSurfaceHole_SetRefRegionCount refuses a count above 2 after caching, with
 * kERROR_PARAMETER, nothing stored and nothing marked. "DepthLimitEnabled" and "DepthLimit" become false and
 * 0 when absent, although a new tool holds a limit of 5. The record holds the tilt angles before the
 * auto-tilt flag; the element holds "AutoTiltEnabled" first.
 */
#ifndef RO_RER_TOOLS_RO_SURFACE_HOLE_TOOLS_H
#define RO_RER_TOOLS_RO_SURFACE_HOLE_TOOLS_H

#include <RoRer/Tools/RoSurfaceElements.h>
#include <RoRer/Tools/RoSurfaceTool.h>

kBeginHeader()

typedef kObject RoSurfaceCountersunkHole;
typedef kObject RoSurfaceHole;

typedef struct RoSurfaceCountersunkHoleClass
{
    RoSurfaceToolClass base;
    RoSurfaceCountersunkHoleShape shape;
    k64f nominalBevelAngle;
    k64f bevelAngleTolerance;
    k64f nominalOuterRadius;
    k64f outerRadiusTolerance;
    k64f nominalInnerRadius;
    k64f innerRadiusTolerance;
    k64f bevelRadiusOffset;
    kBool partialDetectionEnabled;
    kBool regionEnabled;
    RoRegion3d region;
    kBool refRegionsEnabled;
    kSize refRegionCount;
    RoSurfaceRegion2d refRegions[2];
    kBool autoTiltEnabled;
    k64f tiltXAngle;
    k64f tiltYAngle;
    kBool curveFitEnabled;
    k64f curveOrientation;
    kBool planeFitRangeEnabled;
    k64f planeFitRange;
} RoSurfaceCountersunkHoleClass;

typedef struct RoSurfaceHoleClass
{
    RoSurfaceToolClass base;
    k64f nominalRadius;
    k64f radiusTolerance;
    kBool partialDetectionEnabled;
    kBool regionEnabled;
    RoRegion3d region;
    kBool refRegionsEnabled;
    kSize refRegionCount;
    RoSurfaceRegion2d refRegions[2];
    k64f tiltXAngle;
    k64f tiltYAngle;
    kBool autoTiltEnabled;
    kBool depthLimitEnabled;
    k64f depthLimit;
} RoSurfaceHoleClass;

RO_BUILTIN_TOOL_DECLARE(RoSurfaceCountersunkHole, RoSurfaceTool)
RO_BUILTIN_TOOL_DECLARE(RoSurfaceHole, RoSurfaceTool)

/* A getter and a plain setter of a countersunk hole setting. */
#define xRO_CS_HOLE_PLAIN(X, TYPE, MEMBER, GETTER, SETTER)                                                       \
    X(RoSurfaceCountersunkHole, FIELD, RoSurfaceCountersunkHole_##GETTER, TYPE, MEMBER)                          \
    X(RoSurfaceCountersunkHole, PSET, RoSurfaceCountersunkHole_##SETTER, TYPE, MEMBER)

#define RO_SURFACE_COUNTERSUNK_HOLE_ACCESSORS(X)                                                                 \
    xRO_CS_HOLE_PLAIN(X, RoSurfaceCountersunkHoleShape, shape, Shape, SetShape)                                  \
    xRO_CS_HOLE_PLAIN(X, k64f, nominalBevelAngle, NominalBevelAngle, SetNominalBevelAngle)                       \
    xRO_CS_HOLE_PLAIN(X, k64f, bevelAngleTolerance, BevelAngleTolerance, SetBevelAngleTolerance)                 \
    xRO_CS_HOLE_PLAIN(X, k64f, nominalOuterRadius, NominalOuterRadius, SetNominalOuterRadius)                    \
    xRO_CS_HOLE_PLAIN(X, k64f, outerRadiusTolerance, OuterRadiusTolerance, SetOuterRadiusTolerance)              \
    xRO_CS_HOLE_PLAIN(X, k64f, nominalInnerRadius, NominalInnerRadius, SetNominalInnerRadius)                    \
    xRO_CS_HOLE_PLAIN(X, k64f, innerRadiusTolerance, InnerRadiusTolerance, SetInnerRadiusTolerance)              \
    xRO_CS_HOLE_PLAIN(X, k64f, bevelRadiusOffset, BevelRadiusOffset, SetBevelRadiusOffset)                       \
    xRO_CS_HOLE_PLAIN(X, kBool, partialDetectionEnabled, PartialDetectionEnabled, EnablePartialDetection)        \
    xRO_CS_HOLE_PLAIN(X, kBool, regionEnabled, RegionEnabled, EnableRegion)                                      \
    X(RoSurfaceCountersunkHole, HANDLE, RoSurfaceCountersunkHole_Region, RoRegion3d, region)                     \
    xRO_CS_HOLE_PLAIN(X, kBool, refRegionsEnabled, RefRegionsEnabled, EnableRefRegions)                          \
    X(RoSurfaceCountersunkHole, FIELD, RoSurfaceCountersunkHole_RefRegionCount, kSize, refRegionCount)           \
    X(RoSurfaceCountersunkHole, CSET, RoSurfaceCountersunkHole_SetRefRegionCount, kSize, refRegionCount,         \
      RoCheck::WithinHeld<kSize>(0, kCountOf(obj->refRegions), value))                                           \
    X(RoSurfaceCountersunkHole, HANDLEAT, RoSurfaceCountersunkHole_RefRegionAt, RoSurfaceRegion2d, refRegions)   \
    xRO_CS_HOLE_PLAIN(X, kBool, autoTiltEnabled, AutoTiltEnabled, EnableAutoTilt)                                \
    xRO_CS_HOLE_PLAIN(X, k64f, tiltXAngle, TiltXAngle, SetTiltXAngle)                                            \
    xRO_CS_HOLE_PLAIN(X, k64f, tiltYAngle, TiltYAngle, SetTiltYAngle)                                            \
    xRO_CS_HOLE_PLAIN(X, kBool, curveFitEnabled, CurveFitEnabled, EnableCurveFit)                                \
    xRO_CS_HOLE_PLAIN(X, k64f, curveOrientation, CurveOrientation, SetCurveOrientation)                          \
    X(RoSurfaceCountersunkHole, FIELD, RoSurfaceCountersunkHole_PlaneFitRangeEnabled, kBool, planeFitRangeEnabled) \
    X(RoSurfaceCountersunkHole, SET, RoSurfaceCountersunkHole_EnablePlaneFitRange, kBool, planeFitRangeEnabled,  \
      kOK)                                                                                                       \
    X(RoSurfaceCountersunkHole, FIELD, RoSurfaceCountersunkHole_PlaneFitRange, k64f, planeFitRange)              \
    X(RoSurfaceCountersunkHole, SET, RoSurfaceCountersunkHole_SetPlaneFitRange, k64f, planeFitRange, kOK)
#define RO_SURFACE_COUNTERSUNK_HOLE_LOOKUPS(X)                                                                   \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_XMeasurement, 42)                          \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_YMeasurement, 43)                          \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_ZMeasurement, 44)                          \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_OuterRadiusMeasurement, 45)                \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_DepthMeasurement, 46)                      \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_CounterboreDepth, 108)                     \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_BevelAngleMeasurement, 48)                 \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_BevelRadiusMeasurement, 47)                \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_XAngleMeasurement, 49)                     \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_YAngleMeasurement, 50)                     \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_AxisTilt, 122)                             \
    X(RoSurfaceCountersunkHole, MEASUREMENT, RoSurfaceCountersunkHole_AxisOrientation, 123)                      \
    X(RoSurfaceCountersunkHole, FEATURE, RoSurfaceCountersunkHole_CenterPoint, 4)

/* A getter and a guarded setter of a setting of CLASS. */
#define xRO_SURFACE_GUARDED(X, CLASS, TYPE, MEMBER, GETTER, SETTER)                                              \
    X(CLASS, FIELD, CLASS##_##GETTER, TYPE, MEMBER)                                                              \
    X(CLASS, SET, CLASS##_##SETTER, TYPE, MEMBER, kOK)

/* The region, the two reference regions and the tilt of a class whose setters are all guarded. */
#define xRO_SURFACE_REGIONS_AND_TILT(X, CLASS)                                                                   \
    xRO_SURFACE_GUARDED(X, CLASS, kBool, regionEnabled, RegionEnabled, EnableRegion)                             \
    X(CLASS, HANDLE, CLASS##_Region, RoRegion3d, region)                                                         \
    xRO_SURFACE_GUARDED(X, CLASS, kBool, refRegionsEnabled, RefRegionsEnabled, EnableRefRegions)                 \
    X(CLASS, FIELD, CLASS##_RefRegionCount, kSize, refRegionCount)                                               \
    X(CLASS, SET, CLASS##_SetRefRegionCount, kSize, refRegionCount,                                              \
      RoCheck::WithinHeld<kSize>(0, kCountOf(obj->refRegions), value))                                           \
    X(CLASS, HANDLEAT, CLASS##_RefRegionAt, RoSurfaceRegion2d, refRegions)                                       \
    xRO_SURFACE_GUARDED(X, CLASS, kBool, autoTiltEnabled, AutoTiltEnabled, EnableAutoTilt)                       \
    xRO_SURFACE_GUARDED(X, CLASS, k64f, tiltXAngle, TiltXAngle, SetTiltXAngle)                                   \
    xRO_SURFACE_GUARDED(X, CLASS, k64f, tiltYAngle, TiltYAngle, SetTiltYAngle)

#define RO_SURFACE_HOLE_ACCESSORS(X)                                                                             \
    xRO_SURFACE_GUARDED(X, RoSurfaceHole, k64f, nominalRadius, NominalRadius, SetNominalRadius)                  \
    xRO_SURFACE_GUARDED(X, RoSurfaceHole, k64f, radiusTolerance, RadiusTolerance, SetRadiusTolerance)            \
    xRO_SURFACE_GUARDED(X, RoSurfaceHole, kBool, partialDetectionEnabled, PartialDetectionEnabled,               \
                        EnablePartialDetection)                                                                  \
    xRO_SURFACE_REGIONS_AND_TILT(X, RoSurfaceHole)                                                               \
    xRO_SURFACE_GUARDED(X, RoSurfaceHole, kBool, depthLimitEnabled, DepthLimitEnabled, EnableDepthLimit)         \
    xRO_SURFACE_GUARDED(X, RoSurfaceHole, k64f, depthLimit, DepthLimit, SetDepthLimit)
#define RO_SURFACE_HOLE_LOOKUPS(X)                                                                               \
    X(RoSurfaceHole, MEASUREMENT, RoSurfaceHole_XMeasurement, 55)                                                \
    X(RoSurfaceHole, MEASUREMENT, RoSurfaceHole_YMeasurement, 56)                                                \
    X(RoSurfaceHole, MEASUREMENT, RoSurfaceHole_ZMeasurement, 57)                                                \
    X(RoSurfaceHole, MEASUREMENT, RoSurfaceHole_RadiusMeasurement, 58)                                           \
    X(RoSurfaceHole, FEATURE, RoSurfaceHole_Point, 9)

RO_SURFACE_COUNTERSUNK_HOLE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_COUNTERSUNK_HOLE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_SURFACE_HOLE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_HOLE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceCountersunkHole)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceHole)
#endif

#endif
