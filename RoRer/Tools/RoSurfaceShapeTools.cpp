// The built-in surface bounding box, dimension and ellipse tools: their descriptors, accessors and lookups.
#include <RoRer/Tools/RoSurfaceShapeTools.h>

#include <RoRer/Tools/RoMeasurementClasses.h>

namespace
{
// A value row ties a record field to its child name in the element, its value in a new tool and
// its rule on reading; an object row names a class instead of an initial value. A new bounding box
// therefore starts with its region enabled, whereas a new ellipse starts with it off.
const RoToolSetting boxSettings[] = {
    RO_TOOL_VALUE(RoSurfaceBoxClass, Flag, zRotationEnabled, "ZRotationEnabled", kFALSE, Required),
    RO_TOOL_VALUE(RoSurfaceBoxClass, Flag, regionEnabled, "RegionEnabled", kTRUE, Required),
    RO_TOOL_OBJECT(RoSurfaceBoxClass, region, "Region", RoRegion3d, Required),
    RO_TOOL_VALUE(RoSurfaceBoxClass, Enumeration, asymDetectType, "AsymmetryDetectionType",
                  RO_BOX_ASYMMETRY_TYPE_NONE, Required),
};
// These strings must match the names in the settings rows exactly, since the compiler can't catch
// a misspelt one. RO_TOOL_BASE marks where the family's own read or write takes its turn.
const kChar* const boxSteps[] = {"ZRotationEnabled", "RegionEnabled", "Region", "AsymmetryDetectionType",
                                 RO_TOOL_BASE};
// Position here is not the measurement's id: width, length and height stand in that order, but
// their lookups use 37, 38 and 36. The type listed last is the global Z angle (41), not the plain
// Z angle (35).
kType* const boxMeasurements[] = {&xxRoSurfaceBoxX_type,       &xxRoSurfaceBoxY_type,       &xxRoSurfaceBoxZ_type,
                                  &xxRoSurfaceBoxWidth_type,   &xxRoSurfaceBoxLength_type,  &xxRoSurfaceBoxHeight_type,
                                  &xxRoSurfaceBoxGlobalX_type, &xxRoSurfaceBoxGlobalY_type,
                                  &xxRoSurfaceBoxGlobalZAngle_type};
// The same step list is passed twice, once as the read order and once as the write order, so an
// edit to boxSteps changes both.
const RoToolDescriptor boxDescriptor = {
    "RoSurfaceBox", &RoSurfaceToolFamily, RO_TOOL_SURFACE_BOUNDING_BOX, "SurfaceBoundingBox",
    RoToolRelease::IgnoreDestroy, RO_TOOL_LIST(boxSettings), RO_TOOL_LIST(boxSteps), RO_TOOL_LIST(boxSteps),
    RO_TOOL_LIST(boxMeasurements), RO_TOOL_NONE};

const RoToolSetting dimSettings[] = {
    RO_TOOL_OBJECT(RoSurfaceDimClass, refFeature, "RefFeature", RoSurfaceFeature, Required),
    RO_TOOL_OBJECT(RoSurfaceDimClass, feature, "Feature", RoSurfaceFeature, Required),
};
// With the base first, the surface base's demand for an "Anchor" child is met before either
// feature is read.
const kChar* const dimRead[] = {RO_TOOL_BASE, "RefFeature", "Feature"};
// Writing needs its own list because the two features go into the element ahead of the base's
// children.
const kChar* const dimWrite[] = {"RefFeature", "Feature", RO_TOOL_BASE};
kType* const dimMeasurements[] = {&xxRoSurfaceDimWidth_type,         &xxRoSurfaceDimHeight_type,
                                  &xxRoSurfaceDimLength_type,        &xxRoSurfaceDimDistance_type,
                                  &xxRoSurfaceDimPlaneDistance_type, &xxRoSurfaceDimCenterX_type,
                                  &xxRoSurfaceDimCenterY_type,       &xxRoSurfaceDimCenterZ_type};
// Read order comes before write order in this initializer; both lists have the same form, so
// swapping them would still compile.
const RoToolDescriptor dimDescriptor = {
    "RoSurfaceDim", &RoSurfaceToolFamily, RO_TOOL_SURFACE_DIMENSION, "SurfaceDimension",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(dimSettings), RO_TOOL_LIST(dimRead), RO_TOOL_LIST(dimWrite),
    RO_TOOL_LIST(dimMeasurements), RO_TOOL_NONE};

const RoToolSetting ellipseSettings[] = {
    RO_TOOL_VALUE(RoSurfaceEllipseClass, Flag, regionEnabled, "RegionEnabled", kFALSE, Required),
    RO_TOOL_OBJECT(RoSurfaceEllipseClass, region, "Region", RoRegion3d, Required),
    RO_TOOL_VALUE(RoSurfaceEllipseClass, Enumeration, asymDetectType, "AsymmetryDetectionType",
                  RO_ELLIPSE_ASYMMETRY_TYPE_NONE, Required),
};
const kChar* const ellipseSteps[] = {"RegionEnabled", "Region", "AsymmetryDetectionType", RO_TOOL_BASE};
// Here the list order does follow the lookup ids, 51 to 54.
kType* const ellipseMeasurements[] = {&xxRoSurfaceEllipseMajor_type, &xxRoSurfaceEllipseMinor_type,
                                      &xxRoSurfaceEllipseRatio_type, &xxRoSurfaceEllipseZAngle_type};
const RoToolDescriptor ellipseDescriptor = {
    "RoSurfaceEllipse", &RoSurfaceToolFamily, RO_TOOL_SURFACE_ELLIPSE, "SurfaceEllipse",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(ellipseSettings), RO_TOOL_LIST(ellipseSteps),
    RO_TOOL_LIST(ellipseSteps), RO_TOOL_LIST(ellipseMeasurements), RO_TOOL_NONE};
} // namespace

// The header expands these same accessor and lookup tables into declarations, so a row added there
// yields both declaration and definition. A new stored setting also needs a record field, a
// settings row and an entry in the step lists.
RO_BUILTIN_TOOL_DEFINE(RoSurfaceBox, boxDescriptor)
RO_SURFACE_BOX_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_BOX_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoSurfaceDim, dimDescriptor)
RO_SURFACE_DIM_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_DIM_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoSurfaceEllipse, ellipseDescriptor)
RO_SURFACE_ELLIPSE_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_SURFACE_ELLIPSE_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
