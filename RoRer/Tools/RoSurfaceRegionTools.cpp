// The built-in surface plane, position and volume tools: their descriptors, accessors and lookups.
#include <RoRer/Tools/RoSurfaceRegionTools.h>

#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// The 4 in the count's row repeats the length of regions in RoSurfacePlaneClass as a literal,
// while the setter takes its limit from kCountOf. A change to the array must be repeated here, or
// a count read from an element is still held to the old limit.
const RoToolSetting planeSettings[] = {
    RO_TOOL_VALUE(RoSurfacePlaneClass, Flag, regionsEnabled, "RegionsEnabled", kTRUE, Required),
    RO_TOOL_COUNT_CLAMPED(RoSurfacePlaneClass, regionCount, "RegionCount", 1, 4),
    RO_TOOL_OBJECTS_TAKING(RoSurfacePlaneClass, regions, "Regions", "Region", RoRegion3d, AsMany),
};
// Each string names a row of planeSettings and RO_TOOL_BASE marks the place of the base's part, so
// moving an entry moves the child in the element. The descriptor passes this one list for reading
// and for writing, which keeps the two orders equal.
const kChar* const planeSteps[] = {"RegionsEnabled", "RegionCount", "Regions", RO_TOOL_BASE};
kType* const planeMeasurements[] = {
    &xxRoSurfacePlaneXAngle_type,   &xxRoSurfacePlaneYAngle_type,   &xxRoSurfacePlaneZOffset_type,
    &xxRoSurfacePlaneStdDev_type,   &xxRoSurfacePlaneMinError_type, &xxRoSurfacePlaneMaxError_type,
    &xxRoSurfacePlaneXNormal_type,  &xxRoSurfacePlaneYNormal_type,  &xxRoSurfacePlaneZNormal_type,
    &xxRoSurfacePlaneDistance_type};
const RoToolDescriptor planeDescriptor = {
    "RoSurfacePlane", &RoSurfaceToolFamily, RO_TOOL_SURFACE_PLANE, "SurfacePlane", RoToolRelease::IgnoreDestroy,
    RO_TOOL_LIST(planeSettings), RO_TOOL_LIST(planeSteps), RO_TOOL_LIST(planeSteps), RO_TOOL_LIST(planeMeasurements),
    RO_TOOL_NONE};

const RoToolSetting positionSettings[] = {
    RO_TOOL_OBJECT(RoSurfacePositionClass, feature, "Feature", RoSurfaceFeature, Required),
};
const kChar* const positionSteps[] = {"Feature", RO_TOOL_BASE};
kType* const positionMeasurements[] = {&xxRoSurfacePositionX_type, &xxRoSurfacePositionY_type,
                                       &xxRoSurfacePositionZ_type};
const RoToolDescriptor positionDescriptor = {
    "RoSurfacePosition", &RoSurfaceToolFamily, RO_TOOL_SURFACE_POSITION, "SurfacePosition",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(positionSettings), RO_TOOL_LIST(positionSteps),
    RO_TOOL_LIST(positionSteps), RO_TOOL_LIST(positionMeasurements), RO_TOOL_NONE};

const RoToolSetting volumeSettings[] = {
    RO_TOOL_VALUE(RoSurfaceVolumeClass, Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
    RO_TOOL_OBJECT(RoSurfaceVolumeClass, region, "Region", RoRegion3d, Required),
};
const kChar* const volumeSteps[] = {"RegionEnabled", "Region", RO_TOOL_BASE};
// The classes follow the row order of RO_SURFACE_VOLUME_LOOKUPS, whose numbers run 79, 78, 80, so
// a measurement's place in this list cannot be worked out from its number.
kType* const volumeMeasurements[] = {&xxRoSurfaceVolumeVolume_type, &xxRoSurfaceVolumeArea_type,
                                     &xxRoSurfaceVolumeThickness_type};
const RoToolDescriptor volumeDescriptor = {
    "RoSurfaceVolume", &RoSurfaceToolFamily, RO_TOOL_SURFACE_VOLUME, "SurfaceVolume", RoToolRelease::StopAtFailure,
    RO_TOOL_LIST(volumeSettings), RO_TOOL_LIST(volumeSteps), RO_TOOL_LIST(volumeSteps),
    RO_TOOL_LIST(volumeMeasurements), RO_TOOL_NONE};
} // namespace

// The header's accessor and lookup tables are expanded here into definitions and there into
// declarations, so a new row yields both. A row's check expression may use obj and value, as the
// plane's count does.
RO_BUILTIN_TOOL_DEFINE(RoSurfacePlane, planeDescriptor)
RO_SURFACE_PLANE_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_PLANE_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoSurfacePosition, positionDescriptor)
RO_SURFACE_POSITION_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_POSITION_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoSurfaceVolume, volumeDescriptor)
RO_SURFACE_VOLUME_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_VOLUME_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
