/*
 * The built-in surface tools that measure over regions or at a feature: RoSurfacePlane (a plane over up to four
 * regions), RoSurfacePosition (the position of one surface feature) and RoSurfaceVolume, each its record, its
 * accessor table and its lookup table on RoSurfaceTool; their descriptors (RoSurfaceRegionTools.cpp) hold
 * settings, orders and built-in measurements for the engine (RoBuiltInTool.h). Getters return the stored
 * value (plain getters); setters are guarded (configurable, cache, store, mark) without a test of the value,
 * except RoSurfacePlane_SetRegionCount, which refuses a count above 4 after caching, with kERROR_PARAMETER.
 *
 * All three read their own children before the base's part and write them in the same order. The plane's
 * "RegionCount" read above 4 is stored as 4; its regions are the children of "Regions" taken by position
 * whatever their names until four are read or the children run out (a region without a child keeps its
 * values), and all four are always written as "Region". The plane releases past a failing destroy of a
 * region; the position and the volume return such a failure at once. The volume's measurements are Volume,
 * Area and Thickness in this order; it has no feature lookup.
 */
#ifndef RO_RER_TOOLS_RO_SURFACE_REGION_TOOLS_H
#define RO_RER_TOOLS_RO_SURFACE_REGION_TOOLS_H

#include <RoRer/Tools/RoSurfaceElements.h>
#include <RoRer/Tools/RoSurfaceTool.h>

kBeginHeader()

typedef kObject RoSurfacePlane;
typedef kObject RoSurfacePosition;
typedef kObject RoSurfaceVolume;

typedef struct RoSurfacePlaneClass
{
    RoSurfaceToolClass base;
    kBool regionsEnabled;
    kSize regionCount;
    RoRegion3d regions[4];
} RoSurfacePlaneClass;

typedef struct RoSurfacePositionClass
{
    RoSurfaceToolClass base;
    RoSurfaceFeature feature;
} RoSurfacePositionClass;

typedef struct RoSurfaceVolumeClass
{
    RoSurfaceToolClass base;
    kBool regionEnabled;
    RoRegion3d region;
} RoSurfaceVolumeClass;

RO_BUILTIN_TOOL_DECLARE(RoSurfacePlane, RoSurfaceTool)
RO_BUILTIN_TOOL_DECLARE(RoSurfacePosition, RoSurfaceTool)
RO_BUILTIN_TOOL_DECLARE(RoSurfaceVolume, RoSurfaceTool)

#define RO_SURFACE_PLANE_ACCESSORS(X)                                                                            \
    X(RoSurfacePlane, FIELD, RoSurfacePlane_RegionsEnabled, kBool, regionsEnabled)                               \
    X(RoSurfacePlane, SET, RoSurfacePlane_EnableRegions, kBool, regionsEnabled, kOK)                             \
    X(RoSurfacePlane, FIELD, RoSurfacePlane_RegionCount, kSize, regionCount)                                     \
    X(RoSurfacePlane, SET, RoSurfacePlane_SetRegionCount, kSize, regionCount,                                    \
      RoCheck::WithinHeld<kSize>(0, kCountOf(obj->regions), value))                                              \
    X(RoSurfacePlane, HANDLEAT, RoSurfacePlane_RegionAt, RoRegion3d, regions)
#define RO_SURFACE_PLANE_LOOKUPS(X)                                                                              \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_XAngleMeasurement, 65)                                         \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_YAngleMeasurement, 66)                                         \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_ZOffsetMeasurement, 67)                                        \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_StdDevMeasurement, 109)                                        \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_MinErrorMeasurement, 110)                                      \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_MaxErrorMeasurement, 111)                                      \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_XNormalMeasurement, 126)                                       \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_YNormalMeasurement, 127)                                       \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_ZNormalMeasurement, 128)                                       \
    X(RoSurfacePlane, MEASUREMENT, RoSurfacePlane_DistanceMeasurement, 129)                                      \
    X(RoSurfacePlane, FEATURE, RoSurfacePlane_Plane, 11)

#define RO_SURFACE_POSITION_ACCESSORS(X)                                                                         \
    X(RoSurfacePosition, HANDLE, RoSurfacePosition_Feature, RoSurfaceFeature, feature)
#define RO_SURFACE_POSITION_LOOKUPS(X)                                                                           \
    X(RoSurfacePosition, MEASUREMENT, RoSurfacePosition_XMeasurement, 68)                                        \
    X(RoSurfacePosition, MEASUREMENT, RoSurfacePosition_YMeasurement, 69)                                        \
    X(RoSurfacePosition, MEASUREMENT, RoSurfacePosition_ZMeasurement, 70)                                        \
    X(RoSurfacePosition, FEATURE, RoSurfacePosition_Point, 12)

#define RO_SURFACE_VOLUME_ACCESSORS(X)                                                                           \
    X(RoSurfaceVolume, FIELD, RoSurfaceVolume_RegionEnabled, kBool, regionEnabled)                               \
    X(RoSurfaceVolume, SET, RoSurfaceVolume_EnableRegion, kBool, regionEnabled, kOK)                             \
    X(RoSurfaceVolume, HANDLE, RoSurfaceVolume_Region, RoRegion3d, region)
#define RO_SURFACE_VOLUME_LOOKUPS(X)                                                                             \
    X(RoSurfaceVolume, MEASUREMENT, RoSurfaceVolume_VolumeMeasurement, 79)                                       \
    X(RoSurfaceVolume, MEASUREMENT, RoSurfaceVolume_AreaMeasurement, 78)                                         \
    X(RoSurfaceVolume, MEASUREMENT, RoSurfaceVolume_ThicknessMeasurement, 80)

RO_SURFACE_PLANE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_PLANE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_SURFACE_POSITION_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_POSITION_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_SURFACE_VOLUME_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_VOLUME_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfacePlane)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfacePosition)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceVolume)
#endif

#endif
