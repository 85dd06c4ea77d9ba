// The profile line tool: its descriptor, accessors and lookups.
#include <RoRer/Tools/RoProfileLine.h>

#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// Describes the line tool as data: the settings table ties class fields to child names, defaults
// and whether each is required, the step list orders them, and the descriptor joins both with the
// measurement and feature types. The macros at the end expand the descriptor and the header's
// lists into the tool's functions.
const RoToolSetting settings[] = {
    RO_TOOL_VALUE(RoProfileLineClass, Flag, regionEnabled, "RegionEnabled", kTRUE, Optional),
    RO_TOOL_OBJECT(RoProfileLineClass, region, "Region", RoProfileRegion, Required),
    RO_TOOL_VALUE(RoProfileLineClass, Flag, fittingRegionsEnabled, "FittingRegionsEnabled", kFALSE, Optional),
    RO_TOOL_OBJECT(RoProfileLineClass, fittingRegions, "FittingRegions", RoProfileLineFittingRegion, Optional),
};
// The base's part comes last, and the names must match those in the settings table.
const kChar* const steps[] = {"RegionEnabled", "Region", "FittingRegionsEnabled", "FittingRegions", RO_TOOL_BASE};
kType* const measurements[] = {&xxRoProfileLineStdDev_type,    &xxRoProfileLineMaxError_type,
                               &xxRoProfileLineMinError_type,  &xxRoProfileLinePercentile_type,
                               &xxRoProfileLineOffset_type,    &xxRoProfileLineAngle_type,
                               &xxRoProfileLineMinErrorX_type, &xxRoProfileLineMinErrorZ_type,
                               &xxRoProfileLineMaxErrorX_type, &xxRoProfileLineMaxErrorZ_type};
kType* const features[] = {&xxRoProfileLineLine_type, &xxRoProfileLineMinErrorPoint_type,
                           &xxRoProfileLineMaxErrorPoint_type};
// The step list is passed twice, first as the read order and then as the write order, because the
// two are the same for this tool.
const RoToolDescriptor descriptor = {
    "RoProfileLine", &RoProfileToolFamily, RO_TOOL_PROFILE_LINE, "ProfileLine", RoToolRelease::StopAtFailure,
    RO_TOOL_LIST(settings), RO_TOOL_LIST(steps), RO_TOOL_LIST(steps), RO_TOOL_LIST(measurements),
    RO_TOOL_LIST(features)};
} // namespace

RO_BUILTIN_TOOL_DEFINE(RoProfileLine, descriptor)
RO_PROFILE_LINE_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_LINE_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
