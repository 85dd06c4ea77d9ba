// The profile strip tool: its descriptor, its own reading of the transition width, its accessors and its
// on-demand measurements.
#include <RoRer/Tools/RoProfileStrip.h>

#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// Stores straight into the tool's record in the order value, limits, system value, with no copy to
// fall back on. For a text of 3 with "min" 1 and no "max", the value 3 and the lower limit 1 are
// already stored when the check of "max" returns, and the system value is still the earlier one.
kStatus ReadTransitionWidth(RoTool tool, kXml xml, kXmlItem item)
{
    RoElement64f& width = xRoProfileStrip_CastRaw(tool)->transitionWidth;
    kXmlItem child = kXml_Child(xml, item, "TransitionWidth");

    if (!child)
        return kERROR_PARAMETER;
    kCheck(kXml_Item64f(xml, child, &width.value));
    // Only "min" is probed, so a "max" standing alone is ignored.
    if (kXml_AttrExists(xml, child, "min"))
    {
        kCheck(kXml_Attr64f(xml, child, "min", &width.min));
        kCheck(kXml_Attr64f(xml, child, "max", &width.max));
    }
    else
    {
        // The lower limit is the one RoProfileStrip_CheckTransitionWidth compares with the unset
        // mark, so this line is what lets a later setter take any value.
        width.min = RO_ELEMENT_64F_UNSET;
        width.max = RO_ELEMENT_64F_UNSET;
    }
    // Reset before the optional attribute is looked for, so that reading a second element without
    // "value" does not keep the system value of the first.
    width.systemValue = RO_ELEMENT_64F_UNSET;
    return kXml_AttrExists(xml, child, "value") ? kXml_Attr64f(xml, child, "value", &width.systemValue) : kOK;
}

const RoToolSetting settings[] = {
    RO_TOOL_VALUE(RoProfileStripClass, Enumeration, baseType, "BaseType", RO_PROFILE_STRIP_BASE_TYPE_NONE, Required),
    RO_TOOL_VALUE(RoProfileStripClass, Integer, leftEdge, "LeftEdge", 15, Required),
    RO_TOOL_VALUE(RoProfileStripClass, Integer, rightEdge, "RightEdge", 15, Required),
    RO_TOOL_VALUE(RoProfileStripClass, Flag, tiltEnabled, "TiltEnabled", kTRUE, Required),
    RO_TOOL_VALUE(RoProfileStripClass, Number, supportWidth, "SupportWidth", 5, Required),
    RO_TOOL_RECORD_READ(RoProfileStripClass, transitionWidth, "TransitionWidth", ReadTransitionWidth),
    RO_TOOL_VALUE(RoProfileStripClass, Number, minWidth, "MinWidth", 0, Required),
    RO_TOOL_VALUE(RoProfileStripClass, Number, minHeight, "MinHeight", 2, Required),
    RO_TOOL_VALUE(RoProfileStripClass, Number, maxVoidWidth, "MaxVoidWidth", 0, Required),
    RO_TOOL_VALUE(RoProfileStripClass, Flag, regionEnabled, "RegionEnabled", kFALSE, Optional),
    RO_TOOL_OBJECT(RoProfileStripClass, region, "Region", RoProfileRegion, Required),
};
// One list serves as both the read and the write steps, so moving a name changes the order of the
// written element as well as the order in which failures are met.
const kChar* const steps[] = {"BaseType",     "LeftEdge", "RightEdge",     "TiltEnabled",
                              "SupportWidth", "TransitionWidth", "MinWidth", "MinHeight",
                              "MaxVoidWidth", "RegionEnabled",   "Region",   RO_TOOL_BASE};
// The last two lists are empty because the strip's measurements come from
// RoProfileStrip_AddMeasurement or from a read.
const RoToolDescriptor descriptor = {
    "RoProfileStrip", &RoProfileToolFamily, RO_TOOL_PROFILE_STRIP, "ProfileStrip", RoToolRelease::IgnoreDestroy,
    RO_TOOL_LIST(settings), RO_TOOL_LIST(steps), RO_TOOL_LIST(steps), RO_TOOL_NONE, RO_TOOL_NONE};

// The class a measurement type adds, or null.
kType StripMeasurementClass(RoMeasurementType type)
{
    // Only the strip's own four types have a case. A measurement type of another tool ends in the
    // default, and its null becomes kERROR_PARAMETER in RoProfileStrip_AddMeasurement.
    switch (type)
    {
    case RO_MEASUREMENT_PROFILE_STRIP_POSITION_X:
        return xxRoProfileStripX_type;
    case RO_MEASUREMENT_PROFILE_STRIP_POSITION_Z:
        return xxRoProfileStripZ_type;
    case RO_MEASUREMENT_PROFILE_STRIP_WIDTH:
        return xxRoProfileStripWidth_type;
    case RO_MEASUREMENT_PROFILE_STRIP_HEIGHT:
        return xxRoProfileStripHeight_type;
    default:
        return kNULL;
    }
}
} // namespace

RO_BUILTIN_TOOL_DEFINE(RoProfileStrip, descriptor)
RO_PROFILE_STRIP_ACCESSORS(RO_ACCESSOR_DEFINE)

kStatus RoProfileStrip_AddMeasurement(RoProfileStrip tool, RoMeasurementType type, RoMeasurement* measurement)
{
    // The lookup needs the type alone, so it can run before the tool handle has been tested.
    const kType measurementClass = StripMeasurementClass(type);

    // Cleared ahead of the tests, so that the early return below also leaves null in the caller's
    // handle.
    if (measurement)
        *measurement = kNULL;
    if (!kCast(RoProfileStrip, tool) || !measurementClass)
        return kERROR_PARAMETER;
    return RoToolBase::AddMeasurementSynced(tool, measurementClass, measurement);
}

// The removal comes before the marking and the synchronisation, and nothing here puts the
// measurement back when one of those fails. An error status therefore does not prove that the
// measurement is still there.
kStatus RoProfileStrip_RemoveMeasurement(RoProfileStrip tool, kSize index)
{
    if (!kCast(RoProfileStrip, tool))
        return kERROR_PARAMETER;
    RoModelHold held(tool);
    RoSensor sensor = RoTool_Sensor(tool);

    // Tested before anything is changed: with two measurements, index 1 passes and index 2 is
    // refused.
    kCheck(held.Status(index < RoTool_MeasurementCount(tool) ? kOK : kERROR_PARAMETER));
    kCheck(RoTool_RemoveMeasurement(tool, index));
    kCheck(RoSensor_SetConfigModified(sensor));
    return held.Status(RoSensor_SyncConfig(sensor));
}

// A handle that is not a strip counts as empty, so a loop over the count runs no turns.
kSize RoProfileStrip_MeasurementCount(RoProfileStrip tool)
{
    if (!kCast(RoProfileStrip, tool))
        return 0;
    return RoTool_MeasurementCount(tool);
}

// A handle that is not a strip gives null before the index is looked at.
RoMeasurement RoProfileStrip_MeasurementAt(RoProfileStrip tool, kSize index)
{
    if (!kCast(RoProfileStrip, tool))
        return kNULL;
    return RoTool_MeasurementAt(tool, index);
}
