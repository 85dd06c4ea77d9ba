// The profile panel tool: its descriptor, accessors and lookups.
#include <RoRer/Tools/RoProfilePanel.h>

#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// Describes the panel tool as data: two plain values and two required edge elements, the orders in
// which they are read and written, and the measurement types. The closing macros turn the
// descriptor and the header's lists into functions.
const RoToolSetting settings[] = {
    RO_TOOL_VALUE(RoProfilePanelClass, Enumeration, refEdgeSide, "RefSide", RO_PROFILE_PANEL_SIDE_LEFT, Required),
    RO_TOOL_VALUE(RoProfilePanelClass, Number, maxGapWidth, "MaxGapWidth", 0, Required),
    RO_TOOL_OBJECT(RoProfilePanelClass, leftEdge, "LeftEdge", RoProfileEdge, Required),
    RO_TOOL_OBJECT(RoProfilePanelClass, rightEdge, "RightEdge", RoProfileEdge, Required),
};
// The base's part is read first, so it has already been read when a missing edge fails the read.
const kChar* const readSteps[] = {RO_TOOL_BASE, "RefSide", "MaxGapWidth", "LeftEdge", "RightEdge"};
// Writing puts the base's part last, so the two lists can't be shared.
const kChar* const writeSteps[] = {"RefSide", "MaxGapWidth", "LeftEdge", "RightEdge", RO_TOOL_BASE};
kType* const measurements[] = {&xxRoProfilePanelGap_type, &xxRoProfilePanelFlush_type};
const RoToolDescriptor descriptor = {
    "RoProfilePanel", &RoProfileToolFamily, RO_TOOL_PROFILE_PANEL, "ProfilePanel", RoToolRelease::StopAtFailure,
    RO_TOOL_LIST(settings), RO_TOOL_LIST(readSteps), RO_TOOL_LIST(writeSteps), RO_TOOL_LIST(measurements),
    RO_TOOL_NONE};
} // namespace

RO_BUILTIN_TOOL_DEFINE(RoProfilePanel, descriptor)
RO_PROFILE_PANEL_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_PANEL_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
