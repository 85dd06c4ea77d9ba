/*
 * The built-in surface tools that find a shape on a tilted surface beside two reference regions:
 * RoSurfaceOpening (a rounded slot or rounded rectangle) and RoSurfaceStud, each its record, its accessor
 * table and its lookup table on RoSurfaceTool; their descriptors (RoSurfaceTiltTools.cpp) hold settings,
 * orders and built-in measurements for the engine (RoBuiltInTool.h). Getters return the stored value (plain
 * getters); setters are guarded (configurable, cache, store, mark) without a test of the value, except:
 * RoSurfaceOpening_SetType is plain (it stores the type without a state test and without marking the
 * configuration modified, so the type reaches the sensor only with a write that another change causes), and
 * the count setters refuse a count above 2 after caching, with kERROR_PARAMETER and nothing stored.
 *
 * Both read their own children before the base's part and write them in the same order, and release past a
 * failing destroy of a region. Their two reference regions are the children of "RefRegions" taken by position
 * whatever their names, both always read and written (as "RefRegion") whatever "RefRegionCount" says: the
 * opening needs at least two children and ignores more, the stud exactly two (any other number: kERROR).
 * RefRegionAt past index 1 calls the assertion hook and gives null. The opening's "DepthLimitEnabled" and
 * "DepthLimit" become false and 0 when absent, although a new tool holds a limit of 5.
 */
#ifndef RO_RER_TOOLS_RO_SURFACE_TILT_TOOLS_H
#define RO_RER_TOOLS_RO_SURFACE_TILT_TOOLS_H

#include <RoRer/Tools/RoSurfaceHoleTools.h>

kBeginHeader()

typedef kObject RoSurfaceOpening;
typedef kObject RoSurfaceStud;

typedef struct RoSurfaceOpeningClass
{
    RoSurfaceToolClass base;
    RoSurfaceOpeningType type;
    k64f nominalWidth;
    k64f nominalLength;
    k64f nominalAngle;
    k64f nominalRadius;
    k64f widthTolerance;
    k64f lengthTolerance;
    k64f angleTolerance;
    kBool partialDetectionEnabled;
    kBool regionEnabled;
    RoRegion3d region;
    kBool refRegionsEnabled;
    kSize refRegionCount;
    RoSurfaceRegion2d refRegions[2];
    kBool autoTiltEnabled;
    k64f tiltXAngle;
    k64f tiltYAngle;
    kBool depthLimitEnabled;
    k64f depthLimit;
} RoSurfaceOpeningClass;

typedef struct RoSurfaceStudClass
{
    RoSurfaceToolClass base;
    k64f studRadius;
    k64f studHeight;
    k64f baseHeight;
    k64f tipHeight;
    kBool regionEnabled;
    RoRegion3d region;
    kBool refRegionsEnabled;
    kSize refRegionCount;
    RoSurfaceRegion2d refRegions[2];
    kBool autoTiltEnabled;
    k64f tiltXAngle;
    k64f tiltYAngle;
} RoSurfaceStudClass;

RO_BUILTIN_TOOL_DECLARE(RoSurfaceOpening, RoSurfaceTool)
RO_BUILTIN_TOOL_DECLARE(RoSurfaceStud, RoSurfaceTool)

#define RO_SURFACE_OPENING_ACCESSORS(X)                                                                          \
    X(RoSurfaceOpening, FIELD, RoSurfaceOpening_Type, RoSurfaceOpeningType, type)                                \
    X(RoSurfaceOpening, PSET, RoSurfaceOpening_SetType, RoSurfaceOpeningType, type)                              \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, k64f, nominalWidth, NominalWidth, SetNominalWidth)                  \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, k64f, nominalLength, NominalLength, SetNominalLength)               \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, k64f, nominalAngle, NominalAngle, SetNominalAngle)                  \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, k64f, nominalRadius, NominalRadius, SetNominalRadius)               \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, k64f, widthTolerance, WidthTolerance, SetWidthTolerance)            \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, k64f, lengthTolerance, LengthTolerance, SetLengthTolerance)         \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, k64f, angleTolerance, AngleTolerance, SetAngleTolerance)            \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, kBool, partialDetectionEnabled, PartialDetectionEnabled,            \
                        EnablePartialDetection)                                                                  \
    xRO_SURFACE_REGIONS_AND_TILT(X, RoSurfaceOpening)                                                            \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, kBool, depthLimitEnabled, DepthLimitEnabled, EnableDepthLimit)      \
    xRO_SURFACE_GUARDED(X, RoSurfaceOpening, k64f, depthLimit, DepthLimit, SetDepthLimit)
#define RO_SURFACE_OPENING_LOOKUPS(X)                                                                            \
    X(RoSurfaceOpening, MEASUREMENT, RoSurfaceOpening_XMeasurement, 59)                                          \
    X(RoSurfaceOpening, MEASUREMENT, RoSurfaceOpening_YMeasurement, 60)                                          \
    X(RoSurfaceOpening, MEASUREMENT, RoSurfaceOpening_ZMeasurement, 61)                                          \
    X(RoSurfaceOpening, MEASUREMENT, RoSurfaceOpening_WidthMeasurement, 62)                                      \
    X(RoSurfaceOpening, MEASUREMENT, RoSurfaceOpening_LengthMeasurement, 63)                                     \
    X(RoSurfaceOpening, MEASUREMENT, RoSurfaceOpening_AngleMeasurement, 64)                                      \
    X(RoSurfaceOpening, FEATURE, RoSurfaceOpening_CenterPoint, 10)

#define RO_SURFACE_STUD_ACCESSORS(X)                                                                             \
    xRO_SURFACE_GUARDED(X, RoSurfaceStud, k64f, studRadius, StudRadius, SetStudRadius)                           \
    xRO_SURFACE_GUARDED(X, RoSurfaceStud, k64f, studHeight, StudHeight, SetStudHeight)                           \
    xRO_SURFACE_GUARDED(X, RoSurfaceStud, k64f, baseHeight, BaseHeight, SetBaseHeight)                           \
    xRO_SURFACE_GUARDED(X, RoSurfaceStud, k64f, tipHeight, TipHeight, SetTipHeight)                              \
    xRO_SURFACE_REGIONS_AND_TILT(X, RoSurfaceStud)
#define RO_SURFACE_STUD_LOOKUPS(X)                                                                               \
    X(RoSurfaceStud, MEASUREMENT, RoSurfaceStud_BaseXMeasurement, 71)                                            \
    X(RoSurfaceStud, MEASUREMENT, RoSurfaceStud_BaseYMeasurement, 72)                                            \
    X(RoSurfaceStud, MEASUREMENT, RoSurfaceStud_BaseZMeasurement, 73)                                            \
    X(RoSurfaceStud, MEASUREMENT, RoSurfaceStud_TipXMeasurement, 74)                                             \
    X(RoSurfaceStud, MEASUREMENT, RoSurfaceStud_TipYMeasurement, 75)                                             \
    X(RoSurfaceStud, MEASUREMENT, RoSurfaceStud_TipZMeasurement, 76)                                             \
    X(RoSurfaceStud, MEASUREMENT, RoSurfaceStud_RadiusMeasurement, 77)                                           \
    X(RoSurfaceStud, FEATURE, RoSurfaceStud_TipPoint, 13)                                                        \
    X(RoSurfaceStud, FEATURE, RoSurfaceStud_BasePoint, 14)

RO_SURFACE_OPENING_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_OPENING_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_SURFACE_STUD_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_STUD_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceOpening)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceStud)
#endif

#endif
