/*
 * RoSurfaceRivet: the rivet tool on the surface base (tool type 22). It holds nominal height and radius with
 * a radius tolerance, the rivet kind, edge sensitivity, inner padding, a 3-D region, two reference regions
 * and tilt. Getters are plain getters, setters guarded setters; RoSurfaceRivet_SetRefRegionCount refuses a
 * count above 2 with kERROR_PARAMETER after the caching. RoSurfaceRivet_RefRegionAt past index 1: the
 * assertion hook, then null.
 *
 * The tool collection's name table has no row for the rivet and ViZovar_AddTool refuses its type: a rivet
 * comes only from RoSurfaceRivet_Construct, and reading a sensor's configuration never makes one. Its class
 * and its measurement classes have no element names, so its read holds every "Measurements" and "Features"
 * child as an unlisted element (written back verbatim), and a write of a rivet that holds a measurement
 * fails with the measurement map's kERROR_NOT_FOUND. The synchronisation of an added measurement writes the
 * sensor's tool list, which does not hold the rivet: its measurements reach no sensor.
 *
 * The element: its own children first, in the order of the descriptor (for reading and writing alike), then
 * the surface base's part. "RefRegions" holds the two reference regions by position whatever the children's
 * names (fewer than two fail with kERROR, more are ignored) and is written with two "RefRegion" children.
 *
 * It starts without measurements; its client adds them one at a time, at most RoSurfaceRivet_MeasurementMax
 * of one class (counted by exact class: a derived class does not count).
 */
#ifndef RO_RER_TOOLS_RO_SURFACE_RIVET_H
#define RO_RER_TOOLS_RO_SURFACE_RIVET_H

#include <RoRer/Tools/RoSurfaceElements.h>
#include <RoRer/Tools/RoSurfaceTool.h>

kBeginHeader()

typedef kObject RoSurfaceRivet;

typedef struct RoSurfaceRivetClass
{
    RoSurfaceToolClass base;
    k64f nominalHeight;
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
    RoSurfaceRivetType type;
    k64f edgeSensitivity;
    k64f innerPadding;
} RoSurfaceRivetClass;

RO_BUILTIN_TOOL_DECLARE(RoSurfaceRivet, RoSurfaceTool)

#define RO_SURFACE_RIVET_ACCESSORS(X)                                                                            \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_NominalHeight, k64f, nominalHeight)                                  \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetNominalHeight, k64f, nominalHeight, kOK)                            \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_NominalRadius, k64f, nominalRadius)                                  \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetNominalRadius, k64f, nominalRadius, kOK)                            \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_RadiusTolerance, k64f, radiusTolerance)                              \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetRadiusTolerance, k64f, radiusTolerance, kOK)                        \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_PartialDetectionEnabled, kBool, partialDetectionEnabled)             \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_EnablePartialDetection, kBool, partialDetectionEnabled, kOK)           \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_RegionEnabled, kBool, regionEnabled)                                 \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_EnableRegion, kBool, regionEnabled, kOK)                               \
    X(RoSurfaceRivet, HANDLE, RoSurfaceRivet_Region, RoRegion3d, region)                                         \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_RefRegionsEnabled, kBool, refRegionsEnabled)                         \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_EnableRefRegions, kBool, refRegionsEnabled, kOK)                       \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_RefRegionCount, kSize, refRegionCount)                               \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetRefRegionCount, kSize, refRegionCount,                              \
      value > kCountOf(obj->refRegions) ? kERROR_PARAMETER : kOK)                                                \
    X(RoSurfaceRivet, HANDLEAT, RoSurfaceRivet_RefRegionAt, RoSurfaceRegion2d, refRegions)                       \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_TiltXAngle, k64f, tiltXAngle)                                        \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetTiltXAngle, k64f, tiltXAngle, kOK)                                  \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_TiltYAngle, k64f, tiltYAngle)                                        \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetTiltYAngle, k64f, tiltYAngle, kOK)                                  \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_AutoTiltEnabled, kBool, autoTiltEnabled)                             \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_EnableAutoTilt, kBool, autoTiltEnabled, kOK)                           \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_Type, RoSurfaceRivetType, type)                                      \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetType, RoSurfaceRivetType, type, kOK)                                \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_EdgeSensitivity, k64f, edgeSensitivity)                              \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetEdgeSensitivity, k64f, edgeSensitivity, kOK)                        \
    X(RoSurfaceRivet, FIELD, RoSurfaceRivet_InnerPadding, k64f, innerPadding)                                    \
    X(RoSurfaceRivet, SET, RoSurfaceRivet_SetInnerPadding, k64f, innerPadding, kOK)
#define RO_SURFACE_RIVET_LOOKUPS(X)

RO_SURFACE_RIVET_ACCESSORS(RO_ACCESSOR_DECLARE)

/* The measurements the rivet accepts: X(TYPE ID, CLASS, MAXIMUM), the most of the class one rivet holds. */
#define RO_SURFACE_RIVET_MEASUREMENTS(X)                                                                         \
    X(88, RoSurfaceRivetX, 1)                                                                                    \
    X(89, RoSurfaceRivetY, 1)                                                                                    \
    X(90, RoSurfaceRivetZ, 1)                                                                                    \
    X(91, RoSurfaceRivetTiltAngle, 1)                                                                            \
    X(92, RoSurfaceRivetTiltDirection, 1)                                                                        \
    X(93, RoSurfaceRivetRadius, 1)                                                                               \
    X(94, RoSurfaceRivetTopOffsetMin, 1)                                                                         \
    X(95, RoSurfaceRivetTopOffsetMax, 1)                                                                         \
    X(96, RoSurfaceRivetTopOffsetMean, 1)                                                                        \
    X(97, RoSurfaceRivetTopOffsetStdDev, 1)                                                                      \
    X(98, RoSurfaceRivetRadialHeightMin, 100)                                                                    \
    X(99, RoSurfaceRivetRadialHeightMax, 100)                                                                    \
    X(100, RoSurfaceRivetRadialHeightMean, 100)                                                                  \
    X(101, RoSurfaceRivetRadialHeightStdDev, 100)                                                                \
    X(102, RoSurfaceRivetRadialSlopeMin, 100)                                                                    \
    X(103, RoSurfaceRivetRadialSlopeMax, 100)                                                                    \
    X(104, RoSurfaceRivetRadialSlopeMean, 100)                                                                   \
    X(105, RoSurfaceRivetRadialSlopeStdDev, 100)

/* Adds a filterable measurement of the type, stored through `measurement` when given: kERROR_PARAMETER for a
   type the rivet does not accept (tested first), kERROR when the tool holds the type's maximum of its class,
   kERROR_STATE unless the sensor is configurable, the caching's or the tool base's failure; then the
   configuration is marked and synchronised. When that fails the added measurement is taken out again (by
   identity: nothing when it is gone) and the removal's failure, else the synchronisation's, is returned;
   the handle is then null. On every failure the list is as it was. */
kStatus RoSurfaceRivet_AddMeasurement(RoSurfaceRivet tool, RoMeasurementType type, RoMeasurement* measurement);
/* kERROR_PARAMETER for an index not below RoSurfaceRivet_MeasurementCount; else RoTool_RemoveMeasurement. */
kStatus RoSurfaceRivet_RemoveMeasurement(RoSurfaceRivet tool, kSize index);
kSize RoSurfaceRivet_MeasurementCount(RoSurfaceRivet tool);
/* Past the count: the assertion hook, then null. */
RoMeasurement RoSurfaceRivet_MeasurementAt(RoSurfaceRivet tool, kSize index);
/* The most measurements of the type's class one rivet holds; 0 for a type it does not accept. The tool is
   not consulted. */
kSize RoSurfaceRivet_MeasurementMax(RoSurfaceRivet tool, RoMeasurementType type);

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceRivet)
#endif

#endif
