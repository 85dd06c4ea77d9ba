/*
 * The built-in profile tool classes on RoProfileTool, each its record, its accessor table and its lookup
 * table; their descriptors (RoProfileTools.cpp) hold settings, orders and built-in outputs for the engine
 * (RoBuiltInTool.h). Getters of the classes' own settings return the stored value (plain getters); setters
 * are guarded (configurable, cache, store, mark).
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_TOOLS_H
#define RO_RER_TOOLS_RO_PROFILE_TOOLS_H

#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileTool.h>

kBeginHeader()

typedef kObject RoProfileBox;
typedef kObject RoProfileBridgeValue;
typedef kObject RoProfileCircle;
typedef kObject RoProfileDim;
typedef kObject RoProfileIntersect;

typedef struct RoProfileBoxClass
{
    RoProfileToolClass base;
    kBool regionEnabled;
    RoProfileRegion region;
} RoProfileBoxClass;

typedef struct RoProfileBridgeValueClass
{
    RoProfileToolClass base;
    kBool regionEnabled;
    RoProfileRegion region;
    kBool normalizeEnabled;
    k64f windowSize;
    k64f windowSkip;
    k64f maxInvalid;
    RoElement64f maxDifferential;
} RoProfileBridgeValueClass;

typedef struct RoProfileCircleClass
{
    RoProfileToolClass base;
    kBool regionEnabled;
    RoProfileRegion region;
} RoProfileCircleClass;

typedef struct RoProfileDimClass
{
    RoProfileToolClass base;
    RoProfileFeature refFeature;
    RoProfileFeature feature;
} RoProfileDimClass;

typedef struct RoProfileIntersectClass
{
    RoProfileToolClass base;
    RoProfileBaseline refLineType;
    RoProfileLineFittingRegion refLineRegion;
    RoProfileLineFittingRegion lineRegion;
} RoProfileIntersectClass;

RO_BUILTIN_TOOL_DECLARE(RoProfileBox, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileBridgeValue, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileCircle, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileDim, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileIntersect, RoProfileTool)

#define RO_PROFILE_BOX_ACCESSORS(X)                                                                              \
    X(RoProfileBox, FIELD, RoProfileBox_RegionEnabled, kBool, regionEnabled)                                     \
    X(RoProfileBox, SET, RoProfileBox_EnableRegion, kBool, regionEnabled, kOK)                                   \
    X(RoProfileBox, HANDLE, RoProfileBox_Region, RoProfileRegion, region)
#define RO_PROFILE_BOX_LOOKUPS(X)                                                                                \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_XMeasurement, 82)                                                  \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_ZMeasurement, 83)                                                  \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_WidthMeasurement, 85)                                              \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_HeightMeasurement, 84)                                             \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_GlobalXMeasurement, 86)                                            \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_GlobalYMeasurement, 112)                                           \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_GlobalAngleMeasurement, 113)                                       \
    X(RoProfileBox, FEATURE, RoProfileBox_CenterPoint, 57)                                                       \
    X(RoProfileBox, FEATURE, RoProfileBox_CornerPoint, 58)

/* RoProfileBridgeValue_SetMaxDifferential takes a value within the record's limits, both included (a NaN
   is refused: kERROR_PARAMETER); like the window setters it neither tests the state nor marks. */
#define RO_PROFILE_BRIDGE_VALUE_ACCESSORS(X)                                                                     \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_RegionEnabled, kBool, regionEnabled)                     \
    X(RoProfileBridgeValue, SET, RoProfileBridgeValue_EnableRegion, kBool, regionEnabled, kOK)                   \
    X(RoProfileBridgeValue, HANDLE, RoProfileBridgeValue_Region, RoProfileRegion, region)                        \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_NormalizeEnabled, kBool, normalizeEnabled)               \
    X(RoProfileBridgeValue, SET, RoProfileBridgeValue_EnableNormalize, kBool, normalizeEnabled, kOK)             \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_WindowSize, k64f, windowSize)                            \
    X(RoProfileBridgeValue, PSET, RoProfileBridgeValue_SetWindowSize, k64f, windowSize)                          \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_WindowSkip, k64f, windowSkip)                            \
    X(RoProfileBridgeValue, PSET, RoProfileBridgeValue_SetWindowSkip, k64f, windowSkip)                          \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_MaxInvalid, k64f, maxInvalid)                            \
    X(RoProfileBridgeValue, PSET, RoProfileBridgeValue_SetMaxInvalid, k64f, maxInvalid)                          \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_MaxDifferential, k64f, maxDifferential.value)            \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_MaxDifferentialLimitMin, k64f, maxDifferential.min)      \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_MaxDifferentialLimitMax, k64f, maxDifferential.max)      \
    X(RoProfileBridgeValue, CSET, RoProfileBridgeValue_SetMaxDifferential, k64f, maxDifferential.value,          \
      RoCheck::WithinHeld(obj->maxDifferential.min, obj->maxDifferential.max, value))
#define RO_PROFILE_BRIDGE_VALUE_LOOKUPS(X)                                                                       \
    X(RoProfileBridgeValue, MEASUREMENT, RoProfileBridgeValue_BridgeValueMeasurement, 106)                       \
    X(RoProfileBridgeValue, MEASUREMENT, RoProfileBridgeValue_AngleMeasurement, 107)                             \
    X(RoProfileBridgeValue, MEASUREMENT, RoProfileBridgeValue_WindowMeasurement, 146)                            \
    X(RoProfileBridgeValue, MEASUREMENT, RoProfileBridgeValue_StdDevMeasurement, 147)

#define RO_PROFILE_CIRCLE_ACCESSORS(X)                                                                           \
    X(RoProfileCircle, FIELD, RoProfileCircle_RegionEnabled, kBool, regionEnabled)                               \
    X(RoProfileCircle, SET, RoProfileCircle_EnableRegion, kBool, regionEnabled, kOK)                             \
    X(RoProfileCircle, HANDLE, RoProfileCircle_Region, RoProfileRegion, region)
#define RO_PROFILE_CIRCLE_LOOKUPS(X)                                                                             \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_XMeasurement, 5)                                             \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_ZMeasurement, 6)                                             \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_RadiusMeasurement, 7)                                        \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_StdDevMeasurement, 148)                                      \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MinErrorMeasurement, 149)                                    \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MinErrorXMeasurement, 150)                                   \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MinErrorZMeasurement, 151)                                   \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MaxErrorMeasurement, 152)                                    \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MaxErrorXMeasurement, 153)                                   \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MaxErrorZMeasurement, 154)                                   \
    X(RoProfileCircle, FEATURE, RoProfileCircle_CenterPoint, 60)

#define RO_PROFILE_DIM_ACCESSORS(X)                                                                              \
    X(RoProfileDim, HANDLE, RoProfileDim_RefFeature, RoProfileFeature, refFeature)                               \
    X(RoProfileDim, HANDLE, RoProfileDim_Feature, RoProfileFeature, feature)
#define RO_PROFILE_DIM_LOOKUPS(X)                                                                                \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_WidthMeasurement, 8)                                               \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_HeightMeasurement, 9)                                              \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_DistanceMeasurement, 10)                                           \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_CenterXMeasurement, 11)                                            \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_CenterZMeasurement, 12)                                            \
    X(RoProfileDim, FEATURE, RoProfileDim_CenterPoint, 61)

#define RO_PROFILE_INTERSECT_ACCESSORS(X)                                                                        \
    X(RoProfileIntersect, FIELD, RoProfileIntersect_RefLineType, RoProfileBaseline, refLineType)                 \
    X(RoProfileIntersect, SET, RoProfileIntersect_SetRefLineType, RoProfileBaseline, refLineType, kOK)           \
    X(RoProfileIntersect, HANDLE, RoProfileIntersect_RefLine, RoProfileLineFittingRegion, refLineRegion)         \
    X(RoProfileIntersect, HANDLE, RoProfileIntersect_Line, RoProfileLineFittingRegion, lineRegion)
#define RO_PROFILE_INTERSECT_LOOKUPS(X)                                                                          \
    X(RoProfileIntersect, MEASUREMENT, RoProfileIntersect_XMeasurement, 17)                                      \
    X(RoProfileIntersect, MEASUREMENT, RoProfileIntersect_ZMeasurement, 18)                                      \
    X(RoProfileIntersect, MEASUREMENT, RoProfileIntersect_AngleMeasurement, 19)                                  \
    X(RoProfileIntersect, FEATURE, RoProfileIntersect_PointFeature, 54)                                          \
    X(RoProfileIntersect, FEATURE, RoProfileIntersect_LineFeature, 55)                                           \
    X(RoProfileIntersect, FEATURE, RoProfileIntersect_BaseLineFeature, 56)

RO_PROFILE_BOX_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_BOX_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_BRIDGE_VALUE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_BRIDGE_VALUE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_CIRCLE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_CIRCLE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_DIM_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_DIM_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_INTERSECT_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_INTERSECT_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileBox)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileBridgeValue)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileCircle)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileDim)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileIntersect)
#endif

#endif
