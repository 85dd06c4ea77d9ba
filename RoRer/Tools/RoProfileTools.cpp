// The built-in profile tool classes: their descriptors, accessors and lookups.
#include <RoRer/Tools/RoProfileTools.h>

#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// The two "used" entries are attributes of "Type" and "Baseline", which is why they have no step
// of their own in the lists below. The order of the entries is not the order of the elements
// either: "Region" stands before "Line" here but after it in both step lists.
const RoToolSetting areaSettings[] = {
    RO_TOOL_VALUE(RoProfileAreaClass, Enumeration, type, "Type", RO_PROFILE_AREA_TYPE_OBJECT, Optional),
    RO_TOOL_ATTRIBUTE(RoProfileAreaClass, Flag, typeUsed, "Type", "used", kFALSE),
    RO_TOOL_VALUE(RoProfileAreaClass, Enumeration, baseline, "Baseline", RO_PROFILE_BASELINE_TYPE_X_AXIS, Optional),
    RO_TOOL_ATTRIBUTE(RoProfileAreaClass, Flag, baselineUsed, "Baseline", "used", kFALSE),
    RO_TOOL_OBJECT(RoProfileAreaClass, region, "Region", RoProfileRegion, Required),
    RO_TOOL_VALUE(RoProfileAreaClass, Flag, regionEnabled, "RegionEnabled", kFALSE, Optional),
    RO_TOOL_OBJECT(RoProfileAreaClass, line, "Line", RoProfileLineFittingRegion, Required),
};
// The base is read first, so a missing "Line" or "Region" is found only after the base's fields
// have been stored.
const kChar* const areaRead[] = {RO_TOOL_BASE, "Type", "Baseline", "Line", "RegionEnabled", "Region"};
// The same order as the read list, except that the base moves from the front to the end.
const kChar* const areaWrite[] = {"Type", "Baseline", "Line", "RegionEnabled", "Region", RO_TOOL_BASE};
// The table holds the addresses of the type variables, not their values, so a class is looked up
// when the table is used and not while this static data is being initialised. The other
// measurement and feature tables follow the same pattern.
kType* const areaMeasurements[] = {&xxRoProfileAreaArea_type, &xxRoProfileAreaCentroidX_type,
                                   &xxRoProfileAreaCentroidZ_type};
kType* const areaFeatures[] = {&xxRoProfileAreaCenterPoint_type};
// The lists are told apart by position only. The read and write lists share one type, as do the
// measurement and feature lists, so the compiler does not notice when two of them are exchanged.
const RoToolDescriptor areaDescriptor = {
    "RoProfileArea", &RoProfileToolFamily, RO_TOOL_PROFILE_AREA, "ProfileArea", RoToolRelease::StopAtFailure,
    RO_TOOL_LIST(areaSettings), RO_TOOL_LIST(areaRead), RO_TOOL_LIST(areaWrite), RO_TOOL_LIST(areaMeasurements),
    RO_TOOL_LIST(areaFeatures)};

// The region is switched on by default here and its flag is required, whereas the area, circle and
// groove tools start with it off and accept an element without the flag.
const RoToolSetting boxSettings[] = {
    RO_TOOL_VALUE(RoProfileBoxClass, Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
    RO_TOOL_OBJECT(RoProfileBoxClass, region, "Region", RoProfileRegion, Required),
};
// Used for both directions. Since the base comes last in reading too, a missing "Region" stops the
// read before the base's part is touched.
const kChar* const boxSteps[] = {"RegionEnabled", "Region", RO_TOOL_BASE};
kType* const boxMeasurements[] = {&xxRoProfileBoxX_type,      &xxRoProfileBoxZ_type,       &xxRoProfileBoxWidth_type,
                                  &xxRoProfileBoxHeight_type, &xxRoProfileBoxGlobalX_type, &xxRoProfileBoxGlobalY_type,
                                  &xxRoProfileBoxGlobalAngle_type};
kType* const boxFeatures[] = {&xxRoProfileBoundingBoxCenterPoint_type, &xxRoProfileBoundingBoxCornerPoint_type};
// The two names differ by more than the prefix: the class is RoProfileBox, while the second text
// follows the tool type and says bounding box. Neither can be derived from the other.
const RoToolDescriptor boxDescriptor = {
    "RoProfileBox", &RoProfileToolFamily, RO_TOOL_PROFILE_BOUNDING_BOX, "ProfileBoundingBox",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(boxSettings), RO_TOOL_LIST(boxSteps), RO_TOOL_LIST(boxSteps),
    RO_TOOL_LIST(boxMeasurements), RO_TOOL_LIST(boxFeatures)};

// "MaxDifferential" is a record entry without a reader of its own, unlike the transition width of
// the strip tool, which passes a function for that.
const RoToolSetting bridgeValueSettings[] = {
    RO_TOOL_VALUE(RoProfileBridgeValueClass, Flag, regionEnabled, "RegionEnabled", kFALSE, Required),
    RO_TOOL_OBJECT(RoProfileBridgeValueClass, region, "Region", RoProfileRegion, Required),
    RO_TOOL_VALUE(RoProfileBridgeValueClass, Flag, normalizeEnabled, "NormalizeEnabled", kFALSE, Required),
    RO_TOOL_VALUE(RoProfileBridgeValueClass, Number, windowSize, "WindowSize", 0, Required),
    RO_TOOL_VALUE(RoProfileBridgeValueClass, Number, windowSkip, "WindowSkip", 0, Required),
    RO_TOOL_VALUE(RoProfileBridgeValueClass, Number, maxInvalid, "MaxInvalid", 0, Required),
    RO_TOOL_RECORD(RoProfileBridgeValueClass, maxDifferential, "MaxDifferential"),
};
// "MaxDifferential" is read sixth, after the two flags, so a failure there leaves the window
// values and flags already stored, and "Region" and the base not yet read.
const kChar* const bridgeValueRead[] = {"WindowSize",    "WindowSkip",      "MaxInvalid", "NormalizeEnabled",
                                        "RegionEnabled", "MaxDifferential", "Region",     RO_TOOL_BASE};
// Not the read order: "MaxDifferential" is written fourth, ahead of the two flags. That is why
// this tool needs two lists although the base comes last in both, where the box tool manages with
// one.
const kChar* const bridgeValueWrite[] = {"WindowSize",       "WindowSkip",    "MaxInvalid", "MaxDifferential",
                                         "NormalizeEnabled", "RegionEnabled", "Region",     RO_TOOL_BASE};
kType* const bridgeValueMeasurements[] = {&xxRoProfileBridgeValueBridgeValue_type, &xxRoProfileBridgeValueAngle_type,
                                          &xxRoProfileBridgeValueWindow_type, &xxRoProfileBridgeValueStdDev_type};
// The tool has four fixed measurements but no feature outputs, hence the empty last list.
const RoToolDescriptor bridgeValueDescriptor = {
    "RoProfileBridgeValue", &RoProfileToolFamily, RO_TOOL_PROFILE_BRIDGE_VALUE, "ProfileBridgeValue",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(bridgeValueSettings), RO_TOOL_LIST(bridgeValueRead),
    RO_TOOL_LIST(bridgeValueWrite), RO_TOOL_LIST(bridgeValueMeasurements), RO_TOOL_NONE};

// An element may leave out "RegionEnabled", but "Region" is required even when the flag is off.
const RoToolSetting circleSettings[] = {
    RO_TOOL_VALUE(RoProfileCircleClass, Flag, regionEnabled, "RegionEnabled", kFALSE, Optional),
    RO_TOOL_OBJECT(RoProfileCircleClass, region, "Region", RoProfileRegion, Required),
};
// The flag comes before the region, so when "Region" fails the base's part and the new flag are
// already in the tool.
const kChar* const circleRead[] = {RO_TOOL_BASE, "RegionEnabled", "Region"};
const kChar* const circleWrite[] = {"RegionEnabled", "Region", RO_TOOL_BASE};
kType* const circleMeasurements[] = {
    &xxRoProfileCircleX_type,         &xxRoProfileCircleZ_type,         &xxRoProfileCircleRadius_type,
    &xxRoProfileCircleStdDev_type,    &xxRoProfileCircleMinError_type,  &xxRoProfileCircleMinErrorX_type,
    &xxRoProfileCircleMinErrorZ_type, &xxRoProfileCircleMaxError_type,  &xxRoProfileCircleMaxErrorX_type,
    &xxRoProfileCircleMaxErrorZ_type};
kType* const circleFeatures[] = {&xxRoProfileCircleCenterPoint_type};
const RoToolDescriptor circleDescriptor = {
    "RoProfileCircle", &RoProfileToolFamily, RO_TOOL_PROFILE_CIRCLE, "ProfileCircle", RoToolRelease::StopAtFailure,
    RO_TOOL_LIST(circleSettings), RO_TOOL_LIST(circleRead), RO_TOOL_LIST(circleWrite),
    RO_TOOL_LIST(circleMeasurements), RO_TOOL_LIST(circleFeatures)};

// Both entries have the same class and differ only in field and element name, so mixing up the
// names would exchange the reference and the measured feature without a compile error.
const RoToolSetting dimSettings[] = {
    RO_TOOL_OBJECT(RoProfileDimClass, refFeature, "RefFeature", RoProfileFeature, Required),
    RO_TOOL_OBJECT(RoProfileDimClass, feature, "Feature", RoProfileFeature, Required),
};
// The reference is read before the feature, so a failure at "Feature" leaves a tool with the new
// reference and the earlier feature.
const kChar* const dimRead[] = {RO_TOOL_BASE, "RefFeature", "Feature"};
const kChar* const dimWrite[] = {"RefFeature", "Feature", RO_TOOL_BASE};
kType* const dimMeasurements[] = {&xxRoProfileDimWidth_type, &xxRoProfileDimHeight_type,
                                  &xxRoProfileDimDistance_type, &xxRoProfileDimCenterX_type,
                                  &xxRoProfileDimCenterZ_type};
// As with the box, the class name is shorter than the second text: RoProfileDim against
// ProfileDimension.
const RoToolDescriptor dimDescriptor = {
    "RoProfileDim", &RoProfileToolFamily, RO_TOOL_PROFILE_DIMENSION, "ProfileDimension",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(dimSettings), RO_TOOL_LIST(dimRead), RO_TOOL_LIST(dimWrite),
    RO_TOOL_LIST(dimMeasurements), RO_TOOL_NONE};

// The three size limits start at 0 and are separate required numbers. The table sets no relation
// between "MinWidth" and "MaxWidth".
const RoToolSetting grooveSettings[] = {
    RO_TOOL_VALUE(RoProfileGrooveClass, Enumeration, shape, "Shape", RO_PROFILE_GROOVE_SHAPE_U, Required),
    RO_TOOL_VALUE(RoProfileGrooveClass, Number, minWidth, "MinWidth", 0, Required),
    RO_TOOL_VALUE(RoProfileGrooveClass, Number, maxWidth, "MaxWidth", 0, Required),
    RO_TOOL_VALUE(RoProfileGrooveClass, Number, minDepth, "MinDepth", 0, Required),
    RO_TOOL_VALUE(RoProfileGrooveClass, Flag, regionEnabled, "RegionEnabled", kFALSE, Optional),
    RO_TOOL_OBJECT(RoProfileGrooveClass, region, "Region", RoProfileRegion, Required),
};
// The region is read before the shape and the limits, although the settings above list it last. A
// failure at "Shape" therefore finds the region already read.
const kChar* const grooveRead[] = {RO_TOOL_BASE, "RegionEnabled", "Region",  "Shape",
                                   "MinWidth",   "MaxWidth",      "MinDepth"};
const kChar* const grooveWrite[] = {"RegionEnabled", "Region",   "Shape",  "MinWidth",
                                    "MaxWidth",      "MinDepth", RO_TOOL_BASE};
// No fixed measurements are listed, because a groove gets them on demand through
// RoProfileGroove_AddMeasurement. There are no feature outputs.
const RoToolDescriptor grooveDescriptor = {
    "RoProfileGroove", &RoProfileToolFamily, RO_TOOL_PROFILE_GROOVE, "ProfileGroove", RoToolRelease::StopAtFailure,
    RO_TOOL_LIST(grooveSettings), RO_TOOL_LIST(grooveRead), RO_TOOL_LIST(grooveWrite), RO_TOOL_NONE, RO_TOOL_NONE};

// The measurement class a groove tool adds for a type, or null.
kType GrooveMeasurementClass(RoMeasurementType type)
{
    // Switched on as a plain integer, so a number that the enumeration does not name also ends in
    // the default and gives null.
    switch ((k32s)type)
    {
    case RO_MEASUREMENT_PROFILE_GROOVE_X:
        return kTypeOf(RoProfileGrooveX);
    case RO_MEASUREMENT_PROFILE_GROOVE_Z:
        return kTypeOf(RoProfileGrooveZ);
    case RO_MEASUREMENT_PROFILE_GROOVE_WIDTH:
        return kTypeOf(RoProfileGrooveWidth);
    case RO_MEASUREMENT_PROFILE_GROOVE_DEPTH:
        return kTypeOf(RoProfileGrooveDepth);
    default:
        return kNULL;
    }
}

// The field names differ from the element names: "RefType" fills refLineType, "RefLine" fills
// refLineRegion and "Line" fills lineRegion. The two regions have the same class, so only these
// names keep the reference line and the measured line apart.
const RoToolSetting intersectSettings[] = {
    RO_TOOL_VALUE(RoProfileIntersectClass, Enumeration, refLineType, "RefType", RO_PROFILE_BASELINE_TYPE_LINE,
                  Required),
    RO_TOOL_OBJECT(RoProfileIntersectClass, refLineRegion, "RefLine", RoProfileLineFittingRegion, Required),
    RO_TOOL_OBJECT(RoProfileIntersectClass, lineRegion, "Line", RoProfileLineFittingRegion, Required),
};
// The type of the reference line is read before its region, and both come before the measured
// line.
const kChar* const intersectRead[] = {RO_TOOL_BASE, "RefType", "RefLine", "Line"};
const kChar* const intersectWrite[] = {"RefType", "RefLine", "Line", RO_TOOL_BASE};
kType* const intersectMeasurements[] = {&xxRoProfileIntersectX_type, &xxRoProfileIntersectZ_type,
                                        &xxRoProfileIntersectAngle_type};
kType* const intersectFeatures[] = {&xxRoProfileIntersectIntersectPoint_type, &xxRoProfileIntersectLine_type,
                                    &xxRoProfileIntersectBaseLine_type};
// The only descriptor in this group with three feature outputs: the intersection point and the two
// lines.
const RoToolDescriptor intersectDescriptor = {
    "RoProfileIntersect", &RoProfileToolFamily, RO_TOOL_PROFILE_INTERSECT, "ProfileIntersect",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(intersectSettings), RO_TOOL_LIST(intersectRead),
    RO_TOOL_LIST(intersectWrite), RO_TOOL_LIST(intersectMeasurements), RO_TOOL_LIST(intersectFeatures)};
} // namespace

// The accessor and lookup lists are macros that take the form to expand, and the DEFINE forms used
// here produce the function bodies. A new accessor therefore belongs in its list and needs no line
// of its own here. The groove has no lookup list, because its measurements are not fixed.
RO_BUILTIN_TOOL_DEFINE(RoProfileArea, areaDescriptor)
RO_PROFILE_AREA_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_AREA_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoProfileBox, boxDescriptor)
RO_PROFILE_BOX_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_BOX_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoProfileBridgeValue, bridgeValueDescriptor)
RO_PROFILE_BRIDGE_VALUE_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_BRIDGE_VALUE_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoProfileCircle, circleDescriptor)
RO_PROFILE_CIRCLE_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_CIRCLE_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoProfileDim, dimDescriptor)
RO_PROFILE_DIM_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_DIM_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoProfileGroove, grooveDescriptor)
RO_PROFILE_GROOVE_ACCESSORS(RO_ACCESSOR_DEFINE)

kStatus RoProfileGroove_AddMeasurement(RoProfileGroove tool, RoMeasurementType type, RoMeasurement* measurement)
{
    // Leaves with the given status when the handle is not a groove, and otherwise provides obj.
    // This happens before the handle out is cleared, so the caller's variable is sure to be null
    // only for failures after this line.
    RO_OBJ_OR(RoProfileGroove, tool, kERROR_PARAMETER);
    // A type of another tool gives null here and is refused below, before the configuration is
    // touched.
    const kType measurementClass = GrooveMeasurementClass(type);

    if (measurement)
        *measurement = kNULL;
    if (!measurementClass)
        return kERROR_PARAMETER;
    // The synchronised form also marks the configuration and takes the new measurement out again
    // when marking or synchronising fails.
    return RoToolBase::AddMeasurementSynced(tool, measurementClass, measurement);
}

// Tests the index, then leaves the rest to RoTool_RemoveMeasurement and returns its status. The
// marking and synchronising steps that RoProfileStrip_RemoveMeasurement adds after that call are
// not part of this one.
kStatus RoProfileGroove_RemoveMeasurement(RoProfileGroove tool, kSize index)
{
    RO_OBJ_OR(RoProfileGroove, tool, kERROR_PARAMETER);
    // The count is taken from the tool model's own list, two base records down. With three
    // measurements, index 2 passes and index 3 is refused; kSize is unsigned, so a -1 passed by
    // mistake becomes a huge index and is refused too.
    if (index >= kArrayList_Count(obj->base.base.measurements))
        return kERROR_PARAMETER;
    return RoTool_RemoveMeasurement(tool, index);
}

// A handle of another class gives 0, the same answer as a groove without measurements, so the
// count cannot be used to test the handle.
kSize RoProfileGroove_MeasurementCount(RoProfileGroove tool)
{
    RO_OBJ_OR(RoProfileGroove, tool, 0);
    return RoTool_MeasurementCount(tool);
}

// Null for a handle of another class. The index is not tested here but passed on to
// RoTool_MeasurementAt as it is.
RoMeasurement RoProfileGroove_MeasurementAt(RoProfileGroove tool, kSize index)
{
    RO_OBJ_OR(RoProfileGroove, tool, kNULL);
    return RoTool_MeasurementAt(tool, index);
}

// Stands after the groove's hand-written functions only to keep each class together. Its
// measurements and features are fixed, so it has a lookup list and needs no functions for adding
// or removing.
RO_BUILTIN_TOOL_DEFINE(RoProfileIntersect, intersectDescriptor)
RO_PROFILE_INTERSECT_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_PROFILE_INTERSECT_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
