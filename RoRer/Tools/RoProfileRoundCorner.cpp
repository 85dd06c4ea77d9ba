// The profile round corner tool: its descriptor, accessors and lookups.
#include <RoRer/Tools/RoProfileRoundCorner.h>

#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// The step lists below name these entries by the same text, so an element that is renamed here has
// to be renamed in both of them too.
const RoToolSetting settings[] = {
    RO_TOOL_VALUE(RoProfileRoundCornerClass, Enumeration, refDirection, "RefDirection",
                  RO_PROFILE_ROUND_CORNER_DIRECTION_LEFT, Required),
    RO_TOOL_OBJECT(RoProfileRoundCornerClass, edge, "Edge", RoProfileEdge, Required),
};
// With the base first, a failure at "RefDirection" or "Edge" comes after the base's fields have
// been stored.
const kChar* const readSteps[] = {RO_TOOL_BASE, "RefDirection", "Edge"};
const kChar* const writeSteps[] = {"RefDirection", "Edge", RO_TOOL_BASE};
kType* const measurements[] = {&xxRoProfileRoundCornerX_type, &xxRoProfileRoundCornerZ_type,
                               &xxRoProfileRoundCornerAngle_type};
kType* const features[] = {&xxRoProfileRoundCornerEdgePoint_type, &xxRoProfileRoundCornerCenterPoint_type};
// The members are positional, and the read and write lists have the same type, so exchanging the
// two would still compile but reverse the place of the base.
const RoToolDescriptor descriptor = {
    "RoProfileRoundCorner", &RoProfileToolFamily, RO_PROFILE_ROUND_CORNER_TOOL_TYPE, "ProfileRoundCorner",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(settings), RO_TOOL_LIST(readSteps), RO_TOOL_LIST(writeSteps),
    RO_TOOL_LIST(measurements), RO_TOOL_LIST(features)};
} // namespace

RO_BUILTIN_TOOL_DEFINE(RoProfileRoundCorner, descriptor)
RO_PROFILE_ROUND_CORNER_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_ROUND_CORNER_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
