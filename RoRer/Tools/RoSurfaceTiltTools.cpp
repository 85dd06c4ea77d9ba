// The built-in surface opening and stud tools: their descriptors, accessors and lookups.
#include <RoRer/Tools/RoSurfaceTiltTools.h>

#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// The rule stays a parameter because the two depth limit rows use Default where the others use
// Required.
#define xRO_OPENING_VALUE(KIND, FIELD, XML, INITIAL, RULE)                                                       \
    RO_TOOL_VALUE(RoSurfaceOpeningClass, KIND, FIELD, XML, INITIAL, RULE)

// The starting values describe a rounded slot 10 wide and 20 long, whose radius of 5 is half its
// width. For the Default rows the initial value is not the fallback on reading: a new tool holds a
// depth limit of 5, but reading an element without "DepthLimit" leaves 0. "RefRegions" fills the
// two-slot array in the record, and "RefRegionCount" is a separate stored number that doesn't
// limit how many are read.
const RoToolSetting openingSettings[] = {
    xRO_OPENING_VALUE(Enumeration, type, "Type", RO_SURFACE_OPENING_TYPE_ROUNDED_SLOT, Required),
    xRO_OPENING_VALUE(Number, nominalWidth, "NominalWidth", 10, Required),
    xRO_OPENING_VALUE(Number, nominalLength, "NominalLength", 20, Required),
    xRO_OPENING_VALUE(Number, nominalAngle, "NominalAngle", 0, Required),
    xRO_OPENING_VALUE(Number, nominalRadius, "NominalRadius", 5, Required),
    xRO_OPENING_VALUE(Number, widthTolerance, "WidthTolerance", 2, Required),
    xRO_OPENING_VALUE(Number, lengthTolerance, "LengthTolerance", 4, Required),
    xRO_OPENING_VALUE(Number, angleTolerance, "AngleTolerance", 5, Required),
    xRO_OPENING_VALUE(Flag, partialDetectionEnabled, "PartialDetectionEnabled", kFALSE, Required),
    xRO_OPENING_VALUE(Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
    RO_TOOL_OBJECT(RoSurfaceOpeningClass, region, "Region", RoRegion3d, Required),
    xRO_OPENING_VALUE(Flag, refRegionsEnabled, "RefRegionsEnabled", kFALSE, Required),
    xRO_OPENING_VALUE(Count, refRegionCount, "RefRegionCount", 0, Required),
    RO_TOOL_OBJECTS(RoSurfaceOpeningClass, refRegions, "RefRegions", "RefRegion", RoSurfaceRegion2d),
    xRO_OPENING_VALUE(Flag, autoTiltEnabled, "AutoTiltEnabled", kTRUE, Required),
    xRO_OPENING_VALUE(Number, tiltXAngle, "TiltXAngle", 0, Required),
    xRO_OPENING_VALUE(Number, tiltYAngle, "TiltYAngle", 0, Required),
    xRO_OPENING_VALUE(Flag, depthLimitEnabled, "DepthLimitEnabled", kFALSE, Default),
    xRO_OPENING_VALUE(Number, depthLimit, "DepthLimit", 5, Default),
};
// There are 20 entries, one for each of the 19 settings plus the base. A setting added above must
// be named here too, spelt the same, to have a place in both reading and writing.
const kChar* const openingSteps[] = {
    "Type",          "NominalWidth", "NominalLength",     "NominalAngle",   "NominalRadius",
    "WidthTolerance", "LengthTolerance", "AngleTolerance", "PartialDetectionEnabled", "RegionEnabled",
    "Region",        "RefRegionsEnabled", "RefRegionCount", "RefRegions",   "AutoTiltEnabled",
    "TiltXAngle",    "TiltYAngle",   "DepthLimitEnabled", "DepthLimit",     RO_TOOL_BASE};
// These six stand in the order of their lookup ids, 59 to 64.
kType* const openingMeasurements[] = {&xxRoSurfaceOpeningX_type,     &xxRoSurfaceOpeningY_type,
                                      &xxRoSurfaceOpeningZ_type,     &xxRoSurfaceOpeningWidth_type,
                                      &xxRoSurfaceOpeningLength_type, &xxRoSurfaceOpeningAngle_type};
// An opening holds three region objects, one 3D region and two reference regions. IgnoreDestroy
// lets the release go on to the others when destroying one of them fails.
const RoToolDescriptor openingDescriptor = {
    "RoSurfaceOpening", &RoSurfaceToolFamily, RO_TOOL_SURFACE_OPENING, "SurfaceOpening",
    RoToolRelease::IgnoreDestroy, RO_TOOL_LIST(openingSettings), RO_TOOL_LIST(openingSteps),
    RO_TOOL_LIST(openingSteps), RO_TOOL_LIST(openingMeasurements), RO_TOOL_NONE};

// No rule parameter is needed, as every stud value is Required; an optional one would have to use
// RO_TOOL_VALUE directly.
#define xRO_STUD_VALUE(KIND, FIELD, XML, INITIAL) RO_TOOL_VALUE(RoSurfaceStudClass, KIND, FIELD, XML, INITIAL, Required)

// ExactlyAll makes the reference regions stricter than the opening's: given three "RefRegions"
// children, the opening takes the first two, while the stud's read fails with kERROR.
const RoToolSetting studSettings[] = {
    xRO_STUD_VALUE(Number, studRadius, "StudRadius", 5),
    xRO_STUD_VALUE(Number, studHeight, "StudHeight", 20),
    xRO_STUD_VALUE(Number, baseHeight, "BaseHeight", 0),
    xRO_STUD_VALUE(Number, tipHeight, "TipHeight", 0),
    xRO_STUD_VALUE(Flag, regionEnabled, "RegionEnabled", kTRUE),
    RO_TOOL_OBJECT(RoSurfaceStudClass, region, "Region", RoRegion3d, Required),
    xRO_STUD_VALUE(Flag, refRegionsEnabled, "RefRegionsEnabled", kFALSE),
    xRO_STUD_VALUE(Count, refRegionCount, "RefRegionCount", 0),
    RO_TOOL_OBJECTS_TAKING(RoSurfaceStudClass, refRegions, "RefRegions", "RefRegion", RoSurfaceRegion2d,
                           ExactlyAll),
    xRO_STUD_VALUE(Flag, autoTiltEnabled, "AutoTiltEnabled", kTRUE),
    xRO_STUD_VALUE(Number, tiltXAngle, "TiltXAngle", 0),
    xRO_STUD_VALUE(Number, tiltYAngle, "TiltYAngle", 0),
};
// Twelve settings and the base make 13 entries, used for reading and writing alike.
const kChar* const studSteps[] = {"StudRadius",      "StudHeight",        "BaseHeight",     "TipHeight",
                                  "RegionEnabled",   "Region",            "RefRegionsEnabled", "RefRegionCount",
                                  "RefRegions",      "AutoTiltEnabled",   "TiltXAngle",     "TiltYAngle",
                                  RO_TOOL_BASE};
// Base comes before tip here, matching ids 71 to 77, but the feature lookups run the other way:
// the tip point is 13 and the base point 14.
kType* const studMeasurements[] = {&xxRoSurfaceStudBaseX_type, &xxRoSurfaceStudBaseY_type, &xxRoSurfaceStudBaseZ_type,
                                   &xxRoSurfaceStudTipX_type,  &xxRoSurfaceStudTipY_type,  &xxRoSurfaceStudTipZ_type,
                                   &xxRoSurfaceStudRadius_type};
const RoToolDescriptor studDescriptor = {
    "RoSurfaceStud", &RoSurfaceToolFamily, RO_TOOL_SURFACE_STUD, "SurfaceStud", RoToolRelease::IgnoreDestroy,
    RO_TOOL_LIST(studSettings), RO_TOOL_LIST(studSteps), RO_TOOL_LIST(studSteps), RO_TOOL_LIST(studMeasurements),
    RO_TOOL_NONE};
} // namespace

// Both accessor tables include xRO_SURFACE_REGIONS_AND_TILT, which is given only the class name.
// The region and tilt fields must therefore keep the same names in both records, and renaming one
// in a single record breaks that class's accessors.
RO_BUILTIN_TOOL_DEFINE(RoSurfaceOpening, openingDescriptor)
RO_SURFACE_OPENING_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_OPENING_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoSurfaceStud, studDescriptor)
RO_SURFACE_STUD_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_STUD_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
