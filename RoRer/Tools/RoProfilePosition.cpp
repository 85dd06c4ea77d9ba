// The profile position tool: its descriptor, accessors and lookups.
#include <RoRer/Tools/RoProfilePosition.h>

#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// Describes the position tool as data: its single setting is a required feature element, which
// also holds the region flag the tool's own accessors reach. The descriptor joins it with the step
// orders, two measurements and one point feature.
const RoToolSetting settings[] = {
    RO_TOOL_OBJECT(RoProfilePositionClass, feature, "Feature", RoProfileFeature, Required),
};
// The base's part is read first but written last, hence two lists.
const kChar* const readSteps[] = {RO_TOOL_BASE, "Feature"};
const kChar* const writeSteps[] = {"Feature", RO_TOOL_BASE};
kType* const measurements[] = {&xxRoProfilePositionX_type, &xxRoProfilePositionZ_type};
kType* const features[] = {&xxRoProfilePositionPoint_type};
const RoToolDescriptor descriptor = {
    "RoProfilePosition", &RoProfileToolFamily, RO_TOOL_PROFILE_POSITION, "ProfilePosition",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(settings), RO_TOOL_LIST(readSteps), RO_TOOL_LIST(writeSteps),
    RO_TOOL_LIST(measurements), RO_TOOL_LIST(features)};
} // namespace

RO_BUILTIN_TOOL_DEFINE(RoProfilePosition, descriptor)
RO_PROFILE_POSITION_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_POSITION_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
