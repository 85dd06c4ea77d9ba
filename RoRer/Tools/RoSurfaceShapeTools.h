/*
 * The built-in surface tool classes that measure a shape or relate two features: RoSurfaceBox (bounding
 * box), RoSurfaceDim (dimension) and RoSurfaceEllipse, each its record, its accessor table and its lookup
 * table on RoSurfaceTool; their descriptors (RoSurfaceShapeTools.cpp) hold settings, orders and built-in
 * measurements for the engine (RoBuiltInTool.h). Getters of the classes' own settings return the stored value
 * (plain getters); setters are guarded (configurable, cache, store, mark) without a test of the value.
 *
 * The bounding box and the ellipse read their own children before the base's part, the dimension after it.
 * Releasing a bounding box goes on past a failing destroy of its region; the dimension and the ellipse return
 * such a failure at once. The bounding box's Z-angle measurement is not among its built-in ones: its lookup
 * finds it only once a read of "Measurements" has made it. No surface class adds feature outputs when it is
 * built, so every feature lookup is null until a read of "Features".
 */
#ifndef RO_RER_TOOLS_RO_SURFACE_SHAPE_TOOLS_H
#define RO_RER_TOOLS_RO_SURFACE_SHAPE_TOOLS_H

#include <RoRer/Tools/RoSurfaceElements.h>
#include <RoRer/Tools/RoSurfaceTool.h>

kBeginHeader()

typedef kObject RoSurfaceBox;
typedef kObject RoSurfaceDim;
typedef kObject RoSurfaceEllipse;

typedef struct RoSurfaceBoxClass
{
    RoSurfaceToolClass base;
    kBool zRotationEnabled;
    kBool regionEnabled;
    RoRegion3d region;
    RoBoxAsymmetryType asymDetectType;
} RoSurfaceBoxClass;

typedef struct RoSurfaceDimClass
{
    RoSurfaceToolClass base;
    RoSurfaceFeature refFeature;
    RoSurfaceFeature feature;
} RoSurfaceDimClass;

typedef struct RoSurfaceEllipseClass
{
    RoSurfaceToolClass base;
    kBool regionEnabled;
    RoRegion3d region;
    RoEllipseAsymmetryType asymDetectType;
} RoSurfaceEllipseClass;

RO_BUILTIN_TOOL_DECLARE(RoSurfaceBox, RoSurfaceTool)
RO_BUILTIN_TOOL_DECLARE(RoSurfaceDim, RoSurfaceTool)
RO_BUILTIN_TOOL_DECLARE(RoSurfaceEllipse, RoSurfaceTool)

#define RO_SURFACE_BOX_ACCESSORS(X)                                                                              \
    X(RoSurfaceBox, FIELD, RoSurfaceBox_ZRotationEnabled, kBool, zRotationEnabled)                               \
    X(RoSurfaceBox, SET, RoSurfaceBox_EnableZRotation, kBool, zRotationEnabled, kOK)                             \
    X(RoSurfaceBox, FIELD, RoSurfaceBox_RegionEnabled, kBool, regionEnabled)                                     \
    X(RoSurfaceBox, SET, RoSurfaceBox_EnableRegion, kBool, regionEnabled, kOK)                                   \
    X(RoSurfaceBox, HANDLE, RoSurfaceBox_Region, RoRegion3d, region)                                             \
    X(RoSurfaceBox, FIELD, RoSurfaceBox_AsymmetryDetectionType, RoBoxAsymmetryType, asymDetectType)              \
    X(RoSurfaceBox, SET, RoSurfaceBox_SetAsymmetryDetectionType, RoBoxAsymmetryType, asymDetectType, kOK)
#define RO_SURFACE_BOX_LOOKUPS(X)                                                                                \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_XMeasurement, 32)                                                  \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_YMeasurement, 33)                                                  \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_ZMeasurement, 34)                                                  \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_ZAngleMeasurement, 35)                                             \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_WidthMeasurement, 37)                                              \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_LengthMeasurement, 38)                                             \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_HeightMeasurement, 36)                                             \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_GlobalXMeasurement, 39)                                            \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_GlobalYMeasurement, 40)                                            \
    X(RoSurfaceBox, MEASUREMENT, RoSurfaceBox_GlobalZAngleMeasurement, 41)                                       \
    X(RoSurfaceBox, FEATURE, RoSurfaceBox_CenterPoint, 3)                                                        \
    X(RoSurfaceBox, FEATURE, RoSurfaceBox_AxisLine, 15)

#define RO_SURFACE_DIM_ACCESSORS(X)                                                                              \
    X(RoSurfaceDim, HANDLE, RoSurfaceDim_RefFeature, RoSurfaceFeature, refFeature)                               \
    X(RoSurfaceDim, HANDLE, RoSurfaceDim_Feature, RoSurfaceFeature, feature)
#define RO_SURFACE_DIM_LOOKUPS(X)                                                                                \
    X(RoSurfaceDim, MEASUREMENT, RoSurfaceDim_WidthMeasurement, 114)                                             \
    X(RoSurfaceDim, MEASUREMENT, RoSurfaceDim_HeightMeasurement, 115)                                            \
    X(RoSurfaceDim, MEASUREMENT, RoSurfaceDim_LengthMeasurement, 116)                                            \
    X(RoSurfaceDim, MEASUREMENT, RoSurfaceDim_DistanceMeasurement, 117)                                          \
    X(RoSurfaceDim, MEASUREMENT, RoSurfaceDim_PlaneDistanceMeasurement, 118)                                     \
    X(RoSurfaceDim, MEASUREMENT, RoSurfaceDim_CenterXMeasurement, 119)                                           \
    X(RoSurfaceDim, MEASUREMENT, RoSurfaceDim_CenterYMeasurement, 120)                                           \
    X(RoSurfaceDim, MEASUREMENT, RoSurfaceDim_CenterZMeasurement, 121)                                           \
    X(RoSurfaceDim, FEATURE, RoSurfaceDim_CenterPoint, 5)

#define RO_SURFACE_ELLIPSE_ACCESSORS(X)                                                                          \
    X(RoSurfaceEllipse, FIELD, RoSurfaceEllipse_RegionEnabled, kBool, regionEnabled)                             \
    X(RoSurfaceEllipse, SET, RoSurfaceEllipse_EnableRegion, kBool, regionEnabled, kOK)                           \
    X(RoSurfaceEllipse, HANDLE, RoSurfaceEllipse_Region, RoRegion3d, region)                                     \
    X(RoSurfaceEllipse, FIELD, RoSurfaceEllipse_AsymmetryDetectionType, RoEllipseAsymmetryType, asymDetectType)  \
    X(RoSurfaceEllipse, SET, RoSurfaceEllipse_SetAsymmetryDetectionType, RoEllipseAsymmetryType, asymDetectType, \
      kOK)
#define RO_SURFACE_ELLIPSE_LOOKUPS(X)                                                                            \
    X(RoSurfaceEllipse, MEASUREMENT, RoSurfaceEllipse_MajorMeasurement, 51)                                      \
    X(RoSurfaceEllipse, MEASUREMENT, RoSurfaceEllipse_MinorMeasurement, 52)                                      \
    X(RoSurfaceEllipse, MEASUREMENT, RoSurfaceEllipse_RatioMeasurement, 53)                                      \
    X(RoSurfaceEllipse, MEASUREMENT, RoSurfaceEllipse_ZAngleMeasurement, 54)                                     \
    X(RoSurfaceEllipse, FEATURE, RoSurfaceEllipse_CenterPoint, 6)                                                \
    X(RoSurfaceEllipse, FEATURE, RoSurfaceEllipse_MajorAxisLine, 7)                                              \
    X(RoSurfaceEllipse, FEATURE, RoSurfaceEllipse_MinorAxisLine, 8)

RO_SURFACE_BOX_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_BOX_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_SURFACE_DIM_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_DIM_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_SURFACE_ELLIPSE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_SURFACE_ELLIPSE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceBox)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceDim)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoSurfaceEllipse)
#endif

#endif
