// The built-in surface countersunk hole and hole tools: their descriptors, accessors and lookups.
#include <RoRer/Tools/RoSurfaceHoleTools.h>

#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// Describes two tools as constant data instead of code. For each, a settings table ties a record
// field to its XML name, starting value and rule for absence, a list of names gives the order of
// the XML children, and a third table lists the built-in measurements. A descriptor joins the
// three, and the macros at the end turn it, with the accessor and lookup tables of the header,
// into functions. Settings and order are linked by the XML name alone, so a name has to be spelled
// alike in both.
#define xRO_CS_HOLE_VALUE(KIND, FIELD, XML, INITIAL, RULE)                                                       \
    RO_TOOL_VALUE(RoSurfaceCountersunkHoleClass, KIND, FIELD, XML, INITIAL, RULE)

// The fourth value is what a new tool starts with, not what a missing element gives.
// BevelAngleTolerance starts at 5, but a tool that holds 2 keeps 2 when a read finds no such
// element, as its rule is Optional. CurveOrientation, under Default, goes back to 0.
const RoToolSetting csHoleSettings[] = {
    xRO_CS_HOLE_VALUE(Enumeration, shape, "Shape", RO_SURFACE_COUNTERSUNK_HOLE_SHAPE_CONE, Optional),
    xRO_CS_HOLE_VALUE(Number, nominalBevelAngle, "NominalBevelAngle", 100, Required),
    xRO_CS_HOLE_VALUE(Number, bevelAngleTolerance, "BevelAngleTolerance", 5, Optional),
    xRO_CS_HOLE_VALUE(Number, nominalOuterRadius, "NominalOuterRadius", 10, Required),
    xRO_CS_HOLE_VALUE(Number, outerRadiusTolerance, "OuterRadiusTolerance", 1, Optional),
    xRO_CS_HOLE_VALUE(Number, nominalInnerRadius, "NominalInnerRadius", 4, Required),
    xRO_CS_HOLE_VALUE(Number, innerRadiusTolerance, "InnerRadiusTolerance", 1, Optional),
    xRO_CS_HOLE_VALUE(Number, bevelRadiusOffset, "BevelRadiusOffset", 4, Required),
    xRO_CS_HOLE_VALUE(Flag, partialDetectionEnabled, "PartialDetectionEnabled", kFALSE, Required),
    xRO_CS_HOLE_VALUE(Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
    RO_TOOL_OBJECT(RoSurfaceCountersunkHoleClass, region, "Region", RoRegion3d, Required),
    xRO_CS_HOLE_VALUE(Flag, refRegionsEnabled, "RefRegionsEnabled", kFALSE, Required),
    xRO_CS_HOLE_VALUE(Count, refRegionCount, "RefRegionCount", 0, Required),
    RO_TOOL_OBJECTS(RoSurfaceCountersunkHoleClass, refRegions, "RefRegions", "RefRegion", RoSurfaceRegion2d),
    xRO_CS_HOLE_VALUE(Flag, autoTiltEnabled, "AutoTiltEnabled", kTRUE, Required),
    xRO_CS_HOLE_VALUE(Number, tiltXAngle, "TiltXAngle", 0, Required),
    xRO_CS_HOLE_VALUE(Number, tiltYAngle, "TiltYAngle", 0, Required),
    xRO_CS_HOLE_VALUE(Flag, curveFitEnabled, "CurveFitEnabled", kFALSE, Default),
    xRO_CS_HOLE_VALUE(Number, curveOrientation, "CurveOrientation", 0, Default),
    xRO_CS_HOLE_VALUE(Flag, planeFitRangeEnabled, "PlaneFitRangeEnabled", kFALSE, Default),
    xRO_CS_HOLE_VALUE(Number, planeFitRange, "PlaneFitRange", 0, Default),
};
// Names each of the 21 settings once, in the order of the table above, then the base's part as the
// 22nd step. A new setting needs an entry here as well as in the table.
const kChar* const csHoleSteps[] = {"Shape",
                                    "NominalBevelAngle",
                                    "BevelAngleTolerance",
                                    "NominalOuterRadius",
                                    "OuterRadiusTolerance",
                                    "NominalInnerRadius",
                                    "InnerRadiusTolerance",
                                    "BevelRadiusOffset",
                                    "PartialDetectionEnabled",
                                    "RegionEnabled",
                                    "Region",
                                    "RefRegionsEnabled",
                                    "RefRegionCount",
                                    "RefRegions",
                                    "AutoTiltEnabled",
                                    "TiltXAngle",
                                    "TiltYAngle",
                                    "CurveFitEnabled",
                                    "CurveOrientation",
                                    "PlaneFitRangeEnabled",
                                    "PlaneFitRange",
                                    RO_TOOL_BASE};
// Holds the addresses of the type variables, not their values: such a variable is filled only when
// its class is registered, which is later than the setup of this constant table.
kType* const csHoleMeasurements[] = {
    &xxRoSurfaceCountersunkHoleX_type,           &xxRoSurfaceCountersunkHoleY_type,
    &xxRoSurfaceCountersunkHoleZ_type,           &xxRoSurfaceCountersunkHoleOuterRadius_type,
    &xxRoSurfaceCountersunkHoleDepth_type,       &xxRoSurfaceCountersunkHoleCounterboreDepth_type,
    &xxRoSurfaceCountersunkHoleBevelAngle_type,  &xxRoSurfaceCountersunkHoleBevelRadius_type,
    &xxRoSurfaceCountersunkHoleXAngle_type,      &xxRoSurfaceCountersunkHoleYAngle_type,
    &xxRoSurfaceCountersunkHoleAxisTilt_type,    &xxRoSurfaceCountersunkHoleAxisOrientation_type};
// The same list of steps is passed twice, once for each direction, so an edit to it changes the
// read and the write order together. The class name and the shorter element name "SurfaceCsHole"
// are separate entries and need not match.
const RoToolDescriptor csHoleDescriptor = {
    "RoSurfaceCountersunkHole", &RoSurfaceToolFamily, RO_TOOL_SURFACE_COUNTERSUNK_HOLE, "SurfaceCsHole",
    RoToolRelease::IgnoreDestroy, RO_TOOL_LIST(csHoleSettings), RO_TOOL_LIST(csHoleSteps),
    RO_TOOL_LIST(csHoleSteps), RO_TOOL_LIST(csHoleMeasurements), RO_TOOL_NONE};

// Fixes the record class, so that a row below names only its field.
#define xRO_HOLE_VALUE(KIND, FIELD, XML, INITIAL, RULE)                                                          \
    RO_TOOL_VALUE(RoSurfaceHoleClass, KIND, FIELD, XML, INITIAL, RULE)

// No row here is Optional, so unlike the tolerances of the countersunk hole, "RadiusTolerance" has
// to be present. The order follows the record, which is why the tilt angles stand before the
// auto-tilt flag.
const RoToolSetting holeSettings[] = {
    xRO_HOLE_VALUE(Number, nominalRadius, "NominalRadius", 10, Required),
    xRO_HOLE_VALUE(Number, radiusTolerance, "RadiusTolerance", 1, Required),
    xRO_HOLE_VALUE(Flag, partialDetectionEnabled, "PartialDetectionEnabled", kFALSE, Required),
    xRO_HOLE_VALUE(Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
    RO_TOOL_OBJECT(RoSurfaceHoleClass, region, "Region", RoRegion3d, Required),
    xRO_HOLE_VALUE(Flag, refRegionsEnabled, "RefRegionsEnabled", kFALSE, Required),
    xRO_HOLE_VALUE(Count, refRegionCount, "RefRegionCount", 0, Required),
    RO_TOOL_OBJECTS(RoSurfaceHoleClass, refRegions, "RefRegions", "RefRegion", RoSurfaceRegion2d),
    xRO_HOLE_VALUE(Number, tiltXAngle, "TiltXAngle", 0, Required),
    xRO_HOLE_VALUE(Number, tiltYAngle, "TiltYAngle", 0, Required),
    xRO_HOLE_VALUE(Flag, autoTiltEnabled, "AutoTiltEnabled", kTRUE, Required),
    xRO_HOLE_VALUE(Flag, depthLimitEnabled, "DepthLimitEnabled", kFALSE, Default),
    xRO_HOLE_VALUE(Number, depthLimit, "DepthLimit", 5, Default),
};
// Lists the 13 settings and then the base's part, 14 steps in all. This list, not the settings
// table, decides the order in the XML: "AutoTiltEnabled" is the 11th setting but the 9th step.
const kChar* const holeSteps[] = {
    "NominalRadius",   "RadiusTolerance", "PartialDetectionEnabled", "RegionEnabled",     "Region",
    "RefRegionsEnabled", "RefRegionCount", "RefRegions",            "AutoTiltEnabled",   "TiltXAngle",
    "TiltYAngle",      "DepthLimitEnabled", "DepthLimit",           RO_TOOL_BASE};
// Addresses again, for the same reason as in the countersunk hole's table.
kType* const holeMeasurements[] = {&xxRoSurfaceHoleX_type, &xxRoSurfaceHoleY_type, &xxRoSurfaceHoleZ_type,
                                   &xxRoSurfaceHoleRadius_type};
// Differs from the countersunk hole's descriptor only in its names, tool type and tables; family
// and release rule are the same.
const RoToolDescriptor holeDescriptor = {
    "RoSurfaceHole", &RoSurfaceToolFamily, RO_TOOL_SURFACE_HOLE, "SurfaceHole", RoToolRelease::IgnoreDestroy,
    RO_TOOL_LIST(holeSettings), RO_TOOL_LIST(holeSteps), RO_TOOL_LIST(holeSteps), RO_TOOL_LIST(holeMeasurements),
    RO_TOOL_NONE};
} // namespace

// The accessor and lookup tables are the ones the header expands into declarations, so the two
// cannot drift apart. The checks in the rows for the reference region count use obj and value,
// names that the defining macro has to supply. Their upper limit comes from the size of the
// refRegions array: 0, 1 and 2 pass, 3 is refused, and a longer array would raise the limit by
// itself.
RO_BUILTIN_TOOL_DEFINE(RoSurfaceCountersunkHole, csHoleDescriptor)
RO_SURFACE_COUNTERSUNK_HOLE_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_COUNTERSUNK_HOLE_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoSurfaceHole, holeDescriptor)
RO_SURFACE_HOLE_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_HOLE_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
