/*
 * RoProfileLine: the line tool of the profile family, a line fitted inside a region, optionally through two
 * fitting regions. Its own children ("RegionEnabled", "Region", "FittingRegionsEnabled", "FittingRegions")
 * are read before the base's part, so a failure there leaves the tool model's part, stream, source and
 * anchors as they were. Only "Region" is required (kERROR); an absent flag or "FittingRegions" keeps its
 * value. Its measurements list the maximum error (22) before the minimum error (21); the types 130 to 135
 * are also surface measurement types, but the lookups search this tool's own list only.
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_LINE_H
#define RO_RER_TOOLS_RO_PROFILE_LINE_H

#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileTool.h>

kBeginHeader()

typedef kObject RoProfileLine;

typedef struct RoProfileLineClass
{
    RoProfileToolClass base;
    kBool regionEnabled;
    RoProfileRegion region;
    kBool fittingRegionsEnabled;
    RoProfileLineFittingRegion fittingRegions;
} RoProfileLineClass;

RO_BUILTIN_TOOL_DECLARE(RoProfileLine, RoProfileTool)

#define RO_PROFILE_LINE_ACCESSORS(X)                                                                             \
    X(RoProfileLine, FIELD, RoProfileLine_RegionEnabled, kBool, regionEnabled)                                   \
    X(RoProfileLine, SET, RoProfileLine_EnableRegion, kBool, regionEnabled, kOK)                                 \
    X(RoProfileLine, HANDLE, RoProfileLine_Region, RoProfileRegion, region)                                      \
    X(RoProfileLine, FIELD, RoProfileLine_FittingRegionsEnabled, kBool, fittingRegionsEnabled)                   \
    X(RoProfileLine, SET, RoProfileLine_EnableFittingRegions, kBool, fittingRegionsEnabled, kOK)                 \
    X(RoProfileLine, HANDLE, RoProfileLine_FittingRegions, RoProfileLineFittingRegion, fittingRegions)
#define RO_PROFILE_LINE_LOOKUPS(X)                                                                               \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_StdDevMeasurement, 20)                                           \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_MaxErrorMeasurement, 22)                                         \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_MinErrorMeasurement, 21)                                         \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_PercentileMeasurement, 23)                                       \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_OffsetMeasurement, 130)                                          \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_AngleMeasurement, 131)                                           \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_MinErrorXMeasurement, 132)                                       \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_MinErrorZMeasurement, 133)                                       \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_MaxErrorXMeasurement, 134)                                       \
    X(RoProfileLine, MEASUREMENT, RoProfileLine_MaxErrorZMeasurement, 135)                                       \
    X(RoProfileLine, FEATURE, RoProfileLine_Line, 51)                                                            \
    X(RoProfileLine, FEATURE, RoProfileLine_MinErrorPoint, 52)                                                   \
    X(RoProfileLine, FEATURE, RoProfileLine_MaxErrorPoint, 53)

RO_PROFILE_LINE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_LINE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileLine)
#endif

#endif
