/*
 * The built-in profile tool classes on RoProfileTool, each its record, its accessor table and its lookup
 * table; their descriptors (RoProfileTools.cpp) hold settings, orders and built-in outputs for the engine
 * (RoBuiltInTool.h). Getters of the classes' own settings return the stored value (plain getters); setters
 * are guarded (configurable, cache, store, mark).
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_TOOLS_H
#define RO_RER_TOOLS_RO_PROFILE_TOOLS_H

#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileTool.h>

/* Gives each profile tool a C record that extends RoProfileToolClass and generates its plain
   functions from tables of rows. A row names the owning class, the kind of access, the function,
   and then a value type and field or a lookup number. The macro passed as X decides what the row
   turns into, and here it turns into a declaration. Getters read the record directly, while the
   SET, PSET and CSET kinds differ in what they test before storing and in whether they mark the
   configuration. Functions that need other arguments, as for groove measurements, are declared by
   hand. The descriptors stay outside the C header block because only C++ can use them. */
kBeginHeader()

typedef kObject RoProfileArea;
/* These handle names are all aliases of kObject, so the compiler sees one type. Passing a circle
   handle to a RoProfileBox function compiles without a warning, and the right pairing of handle
   and function is up to the caller. */
typedef kObject RoProfileBox;
typedef kObject RoProfileBridgeValue;
typedef kObject RoProfileCircle;
typedef kObject RoProfileDim;
typedef kObject RoProfileGroove;
typedef kObject RoProfileIntersect;

/* The area tool's settings come in two forms. Type, baseline and the region flag are plain values
   with a getter and a guarded setter, while region and line are objects that a caller can fetch
   through a HANDLE row but not replace, since no row stores a new one. */
typedef struct RoProfileAreaClass
{
    /* Must stay the first member. C guarantees that a pointer to a struct also points to its first
       member, so code written for RoProfileToolClass can work on this record; a field placed above
       it would break that. The same holds for base in each record below. */
    RoProfileToolClass base;
    RoProfileAreaType type;
    /* Independent of type: RoProfileArea_SetType stores a new type and leaves this flag as it was.
       The setter's row passes kOK as its check, so that check does not consult the flag either; a
       caller who cares has to read RoProfileArea_TypeUsed first. The baseline pair works the same
       way. */
    kBool typeUsed;
    RoProfileBaseline baseline;
    kBool baselineUsed;
    RoProfileRegion region;
    /* Switches the region without touching the object. RoProfileArea_EnableRegion stores this flag
       alone, and RoProfileArea_Region has no condition on it, so the same region is still there
       when the flag is turned on again. */
    kBool regionEnabled;
    /* Reached through RoProfileArea_LineRegion, whose name differs from the field's. Unlike
       region, it has no enable flag in this record. */
    RoProfileLineFittingRegion line;
} RoProfileAreaClass;

/* Holds the same members as RoProfileCircleClass, in the same order; the two tools differ in their
   lookups. The area record places region before its flag, so the records are not interchangeable
   beyond base and each must be reached through its own type. */
typedef struct RoProfileBoxClass
{
    RoProfileToolClass base;
    kBool regionEnabled;
    RoProfileRegion region;
} RoProfileBoxClass;

/* Mixes two kinds of setter. The region and normalize flags use SET, which needs a configurable
   sensor and marks the configuration as changed. The window values, maxInvalid and maxDifferential
   are stored without either step, so a caller can't expect the same errors or the same effect from
   all setters of this tool. */
typedef struct RoProfileBridgeValueClass
{
    RoProfileToolClass base;
    kBool regionEnabled;
    RoProfileRegion region;
    kBool normalizeEnabled;
    /* Stored as given, since its PSET row carries no check expression, and the same goes for
       windowSkip and maxInvalid. Because such a store does not mark the configuration, the new
       value alone is not a reason to write to the sensor. If RoProfileBridgeValue_EnableNormalize
       follows with a change, that call does the marking. */
    k64f windowSize;
    k64f windowSkip;
    k64f maxInvalid;
    /* Keeps the value beside its own limits, so the setter compares against whatever limits the
       record holds at the time of the call. With min 0 and max 5, a value of 5 is stored, while
       5.1 is refused and the old value stays. The limits have getters but no setters, so a caller
       can read them first and choose a value that fits. */
    RoElement64f maxDifferential;
} RoProfileBridgeValueClass;

/* Has the region as its one setting. What the tool reports is found through the lookup rows, so a
   new result needs a row there and no field here. */
typedef struct RoProfileCircleClass
{
    RoProfileToolClass base;
    kBool regionEnabled;
    RoProfileRegion region;
} RoProfileCircleClass;

/* Has no plain values, and therefore no setter rows at all. Both members are objects handed out by
   HANDLE rows, and the reference side is kept apart from the measured side by field and by
   function, so swapping the two rows' fields would silently exchange them. */
typedef struct RoProfileDimClass
{
    RoProfileToolClass base;
    RoProfileFeature refFeature;
    RoProfileFeature feature;
} RoProfileDimClass;

/* The one record here whose tool has an empty lookup table. Its measurements are a list that
   callers extend and shrink, so they are found by index, and an index can refer to a different
   measurement after a removal. */
typedef struct RoProfileGrooveClass
{
    RoProfileToolClass base;
    RoProfileGrooveShape shape;
    /* The setters for both widths and for minDepth pass kOK as their check, so none of them looks
       at the other fields. A caller who moves the range from 1..2 to 5..8 can therefore set the
       two ends in either order, and is the one who keeps the minimum at or below the maximum. */
    k64f minWidth;
    k64f maxWidth;
    k64f minDepth;
    kBool regionEnabled;
    RoProfileRegion region;
} RoProfileGrooveClass;

/* Describes two lines by their fitting regions. Only the reference line has a type beside its
   region; the other line is given by its region alone. */
typedef struct RoProfileIntersectClass
{
    RoProfileToolClass base;
    RoProfileBaseline refLineType;
    /* The accessor for this field is RoProfileIntersect_RefLine and the one for lineRegion is
       RoProfileIntersect_Line. Both return the fitting region object, not a fitted line, which the
       shorter names could suggest. */
    RoProfileLineFittingRegion refLineRegion;
    RoProfileLineFittingRegion lineRegion;
} RoProfileIntersectClass;

/* Each line ties a handle type to its parent class, which is RoProfileTool throughout, so these
   tools are siblings and none can stand in for another. The matching record is named after the
   handle with Class appended, and a new tool should keep to that pattern. The descriptors are
   declared separately at the end, because this part must also compile as C. */
RO_BUILTIN_TOOL_DECLARE(RoProfileArea, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileBox, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileBridgeValue, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileCircle, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileDim, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileGroove, RoProfileTool)
RO_BUILTIN_TOOL_DECLARE(RoProfileIntersect, RoProfileTool)

/* "used" of "Type" and of "Baseline" are the sensor's: read, never written. */
#define RO_PROFILE_AREA_ACCESSORS(X)                                                                             \
    X(RoProfileArea, FIELD, RoProfileArea_Type, RoProfileAreaType, type)                                         \
    X(RoProfileArea, SET, RoProfileArea_SetType, RoProfileAreaType, type, kOK)                                   \
    X(RoProfileArea, FIELD, RoProfileArea_TypeUsed, kBool, typeUsed)                                             \
    X(RoProfileArea, FIELD, RoProfileArea_Baseline, RoProfileBaseline, baseline)                                 \
    X(RoProfileArea, SET, RoProfileArea_SetBaseline, RoProfileBaseline, baseline, kOK)                           \
    X(RoProfileArea, FIELD, RoProfileArea_BaselineUsed, kBool, baselineUsed)                                     \
    X(RoProfileArea, HANDLE, RoProfileArea_Region, RoProfileRegion, region)                                      \
    X(RoProfileArea, FIELD, RoProfileArea_RegionEnabled, kBool, regionEnabled)                                   \
    X(RoProfileArea, SET, RoProfileArea_EnableRegion, kBool, regionEnabled, kOK)                                 \
    X(RoProfileArea, HANDLE, RoProfileArea_LineRegion, RoProfileLineFittingRegion, line)
#define RO_PROFILE_AREA_LOOKUPS(X)                                                                               \
    X(RoProfileArea, MEASUREMENT, RoProfileArea_AreaMeasurement, 2)                                              \
    X(RoProfileArea, MEASUREMENT, RoProfileArea_CentroidXMeasurement, 3)                                         \
    X(RoProfileArea, MEASUREMENT, RoProfileArea_CentroidZMeasurement, 4)                                         \
    X(RoProfileArea, FEATURE, RoProfileArea_CenterPoint, 59)

#define RO_PROFILE_BOX_ACCESSORS(X)                                                                              \
    X(RoProfileBox, FIELD, RoProfileBox_RegionEnabled, kBool, regionEnabled)                                     \
    X(RoProfileBox, SET, RoProfileBox_EnableRegion, kBool, regionEnabled, kOK)                                   \
    X(RoProfileBox, HANDLE, RoProfileBox_Region, RoProfileRegion, region)
#define RO_PROFILE_BOX_LOOKUPS(X)                                                                                \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_XMeasurement, 82)                                                  \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_ZMeasurement, 83)                                                  \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_WidthMeasurement, 85)                                              \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_HeightMeasurement, 84)                                             \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_GlobalXMeasurement, 86)                                            \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_GlobalYMeasurement, 112)                                           \
    X(RoProfileBox, MEASUREMENT, RoProfileBox_GlobalAngleMeasurement, 113)                                       \
    X(RoProfileBox, FEATURE, RoProfileBox_CenterPoint, 57)                                                       \
    X(RoProfileBox, FEATURE, RoProfileBox_CornerPoint, 58)

/* RoProfileBridgeValue_SetMaxDifferential takes a value within the record's limits, both included (a NaN
   is refused: kERROR_PARAMETER); like the window setters it neither tests the state nor marks. */
#define RO_PROFILE_BRIDGE_VALUE_ACCESSORS(X)                                                                     \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_RegionEnabled, kBool, regionEnabled)                     \
    X(RoProfileBridgeValue, SET, RoProfileBridgeValue_EnableRegion, kBool, regionEnabled, kOK)                   \
    X(RoProfileBridgeValue, HANDLE, RoProfileBridgeValue_Region, RoProfileRegion, region)                        \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_NormalizeEnabled, kBool, normalizeEnabled)               \
    X(RoProfileBridgeValue, SET, RoProfileBridgeValue_EnableNormalize, kBool, normalizeEnabled, kOK)             \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_WindowSize, k64f, windowSize)                            \
    X(RoProfileBridgeValue, PSET, RoProfileBridgeValue_SetWindowSize, k64f, windowSize)                          \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_WindowSkip, k64f, windowSkip)                            \
    X(RoProfileBridgeValue, PSET, RoProfileBridgeValue_SetWindowSkip, k64f, windowSkip)                          \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_MaxInvalid, k64f, maxInvalid)                            \
    X(RoProfileBridgeValue, PSET, RoProfileBridgeValue_SetMaxInvalid, k64f, maxInvalid)                          \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_MaxDifferential, k64f, maxDifferential.value)            \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_MaxDifferentialLimitMin, k64f, maxDifferential.min)      \
    X(RoProfileBridgeValue, FIELD, RoProfileBridgeValue_MaxDifferentialLimitMax, k64f, maxDifferential.max)      \
    X(RoProfileBridgeValue, CSET, RoProfileBridgeValue_SetMaxDifferential, k64f, maxDifferential.value,          \
      RoCheck::WithinHeld(obj->maxDifferential.min, obj->maxDifferential.max, value))
#define RO_PROFILE_BRIDGE_VALUE_LOOKUPS(X)                                                                       \
    X(RoProfileBridgeValue, MEASUREMENT, RoProfileBridgeValue_BridgeValueMeasurement, 106)                       \
    X(RoProfileBridgeValue, MEASUREMENT, RoProfileBridgeValue_AngleMeasurement, 107)                             \
    X(RoProfileBridgeValue, MEASUREMENT, RoProfileBridgeValue_WindowMeasurement, 146)                            \
    X(RoProfileBridgeValue, MEASUREMENT, RoProfileBridgeValue_StdDevMeasurement, 147)

#define RO_PROFILE_CIRCLE_ACCESSORS(X)                                                                           \
    X(RoProfileCircle, FIELD, RoProfileCircle_RegionEnabled, kBool, regionEnabled)                               \
    X(RoProfileCircle, SET, RoProfileCircle_EnableRegion, kBool, regionEnabled, kOK)                             \
    X(RoProfileCircle, HANDLE, RoProfileCircle_Region, RoProfileRegion, region)
#define RO_PROFILE_CIRCLE_LOOKUPS(X)                                                                             \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_XMeasurement, 5)                                             \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_ZMeasurement, 6)                                             \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_RadiusMeasurement, 7)                                        \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_StdDevMeasurement, 148)                                      \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MinErrorMeasurement, 149)                                    \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MinErrorXMeasurement, 150)                                   \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MinErrorZMeasurement, 151)                                   \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MaxErrorMeasurement, 152)                                    \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MaxErrorXMeasurement, 153)                                   \
    X(RoProfileCircle, MEASUREMENT, RoProfileCircle_MaxErrorZMeasurement, 154)                                   \
    X(RoProfileCircle, FEATURE, RoProfileCircle_CenterPoint, 60)

#define RO_PROFILE_DIM_ACCESSORS(X)                                                                              \
    X(RoProfileDim, HANDLE, RoProfileDim_RefFeature, RoProfileFeature, refFeature)                               \
    X(RoProfileDim, HANDLE, RoProfileDim_Feature, RoProfileFeature, feature)
#define RO_PROFILE_DIM_LOOKUPS(X)                                                                                \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_WidthMeasurement, 8)                                               \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_HeightMeasurement, 9)                                              \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_DistanceMeasurement, 10)                                           \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_CenterXMeasurement, 11)                                            \
    X(RoProfileDim, MEASUREMENT, RoProfileDim_CenterZMeasurement, 12)                                            \
    X(RoProfileDim, FEATURE, RoProfileDim_CenterPoint, 61)

/* The groove tool's measurements are added one at a time (RoProfileGroove_AddMeasurement); it has no
   lookups. */
#define RO_PROFILE_GROOVE_ACCESSORS(X)                                                                           \
    X(RoProfileGroove, FIELD, RoProfileGroove_Shape, RoProfileGrooveShape, shape)                                \
    X(RoProfileGroove, SET, RoProfileGroove_SetShape, RoProfileGrooveShape, shape, kOK)                          \
    X(RoProfileGroove, FIELD, RoProfileGroove_MinWidth, k64f, minWidth)                                          \
    X(RoProfileGroove, SET, RoProfileGroove_SetMinWidth, k64f, minWidth, kOK)                                    \
    X(RoProfileGroove, FIELD, RoProfileGroove_MaxWidth, k64f, maxWidth)                                          \
    X(RoProfileGroove, SET, RoProfileGroove_SetMaxWidth, k64f, maxWidth, kOK)                                    \
    X(RoProfileGroove, FIELD, RoProfileGroove_MinDepth, k64f, minDepth)                                          \
    X(RoProfileGroove, SET, RoProfileGroove_SetMinDepth, k64f, minDepth, kOK)                                    \
    X(RoProfileGroove, FIELD, RoProfileGroove_RegionEnabled, kBool, regionEnabled)                               \
    X(RoProfileGroove, SET, RoProfileGroove_EnableRegion, kBool, regionEnabled, kOK)                             \
    X(RoProfileGroove, HANDLE, RoProfileGroove_Region, RoProfileRegion, region)
#define RO_PROFILE_GROOVE_LOOKUPS(X)

#define RO_PROFILE_INTERSECT_ACCESSORS(X)                                                                        \
    X(RoProfileIntersect, FIELD, RoProfileIntersect_RefLineType, RoProfileBaseline, refLineType)                 \
    X(RoProfileIntersect, SET, RoProfileIntersect_SetRefLineType, RoProfileBaseline, refLineType, kOK)           \
    X(RoProfileIntersect, HANDLE, RoProfileIntersect_RefLine, RoProfileLineFittingRegion, refLineRegion)         \
    X(RoProfileIntersect, HANDLE, RoProfileIntersect_Line, RoProfileLineFittingRegion, lineRegion)
#define RO_PROFILE_INTERSECT_LOOKUPS(X)                                                                          \
    X(RoProfileIntersect, MEASUREMENT, RoProfileIntersect_XMeasurement, 17)                                      \
    X(RoProfileIntersect, MEASUREMENT, RoProfileIntersect_ZMeasurement, 18)                                      \
    X(RoProfileIntersect, MEASUREMENT, RoProfileIntersect_AngleMeasurement, 19)                                  \
    X(RoProfileIntersect, FEATURE, RoProfileIntersect_PointFeature, 54)                                          \
    X(RoProfileIntersect, FEATURE, RoProfileIntersect_LineFeature, 55)                                           \
    X(RoProfileIntersect, FEATURE, RoProfileIntersect_BaseLineFeature, 56)

RO_PROFILE_AREA_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_AREA_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_BOX_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_BOX_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_BRIDGE_VALUE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_BRIDGE_VALUE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_CIRCLE_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_CIRCLE_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_DIM_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_DIM_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)
RO_PROFILE_GROOVE_ACCESSORS(RO_ACCESSOR_DECLARE)

/* Adds a groove measurement of type 13 (X), 14 (Z), 15 (width) or 16 (depth) at the end of the list and
   writes the configuration to the sensor and reads it back. Another type: kERROR_PARAMETER before anything
   else; a sensor not configurable: kERROR_STATE. When writing or reading back fails, the measurement added
   is removed again if the list still holds it, and that failure is returned. The handle (may be null)
   receives the measurement while the list holds it after the call, else null. */
kStatus RoProfileGroove_AddMeasurement(RoProfileGroove tool, RoMeasurementType type, RoMeasurement* measurement);
/* Removes and destroys the measurement at the index: kERROR_PARAMETER at or past the count, else as
   RoTool_RemoveMeasurement (kERROR_STATE unless configurable; a configuration change). */
kStatus RoProfileGroove_RemoveMeasurement(RoProfileGroove tool, kSize index);
/* The count after synchronising. */
kSize RoProfileGroove_MeasurementCount(RoProfileGroove tool);
/* The measurement at the index; at or past the count the assertion hook, then null. */
RoMeasurement RoProfileGroove_MeasurementAt(RoProfileGroove tool, kSize index);

/* The groove tool's lookup table is not expanded above, as it has no rows. Expanding the tables
   here, rather than writing the prototypes out, keeps one source for each function: a changed row
   alters the declaration and whatever else is generated from the same table. A row added to a
   table needs no further line here, but a new table does. */
RO_PROFILE_INTERSECT_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_INTERSECT_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileArea)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileBox)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileBridgeValue)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileCircle)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileDim)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileGroove)
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileIntersect)
#endif

#endif
