/*
 * RoPartDetection: the setup's "PartDetection": the height threshold and its direction, single points, gap and
 * padding sizes, part length and area limits, the frame of reference and the edge filter, each range element
 * with the limits the sensor reports and a used flag.
 *
 * Checked setters cache, then sync (its failure returned), then hold the value to the element's limits (above
 * max or below min refused, both included, a NaN passes). The three switch setters are pre-synchronised: a
 * sync (status ignored) before the state test. RoPartDetection_GapLengthLimitMin returns the held minimum
 * without a sync. "Enabled", "ThresholdDirection" and "EdgeFiltering" (kERROR without it) are required; the
 * optional elements keep their fields when absent, their "used" false when only that is missing ("MinLength"
 * requires it). The write gives every element, without "used" and the switch's system value.
 */
#ifndef RO_RER_CONFIG_RO_PART_DETECTION_H
#define RO_RER_CONFIG_RO_PART_DETECTION_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

/* Keeps the part detection settings of a sensor as one record and offers them through functions
   generated from a single macro list. Read fills the record from an element, the accessors work on
   its fields, and Write gives them back. The list is expanded here into declarations and in the
   source into definitions, so both sides have the same names and types. A range element keeps its
   value and both limits together, and its setter checks against the limits held in the record at
   that moment. */
kBeginHeader()

typedef kObject RoPartDetection;

/* The settings below the "EdgeFiltering" element, which a read requires as a whole although its
   two range children are optional. */
typedef struct RoPartEdgeFiltering
{
    /* Read from the child "EdgeFiltering/Enabled", not from the container itself. */
    kBool enabled;
    /* The "used" attribute of the container; a container without it gives false. It has a getter
       but no setter. */
    kBool used;
    /* Read from "PreserveInteriorEnabled"; its accessors carry the name
       EdgeFilterAnteriorPreservation. */
    kBool preserveInterior;
    /* Value with its own limits, independent of those of elementLength. */
    RoElement64f elementWidth;
    RoElement64f elementLength;
} RoPartEdgeFiltering;

/* The record behind a RoPartDetection handle. The base has to stay the first member, because Init
   clears everything from the end of kObjectClass onwards. A new plain field therefore starts at
   zero; to be loaded, stored and reachable it needs a row in each table and an entry in the
   accessor list. A field that owned an object would also need a release of its own, since the
   class registers the base one. */
typedef struct RoPartDetectionClass
{
    kObjectClass base;
    /* Given to Construct and not destroyed with this object. The accessors synchronise through it,
       so it has to outlive their use. */
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "PartDetection" element last read */
    /* The text of "Enabled", the switch the user sets. */
    kBool enabled;
    /* The "value" attribute of the same element, kept apart from the switch: text 0 with value="1"
       gives enabled false and this field true. There is no setter for it. */
    kBool enabledSystemValue;
    kBool enabledUsed;
    /* The setter has kOK as its check, so a number outside the enumeration is not refused. */
    RoPartHeightThresholdDirection thresholdDirection;
    /* Has limits but no used flag. With limits 0 and 100 the setter takes 100 and refuses 100.5. */
    RoElement64f threshold;
    kBool includeSinglePoints;
    kBool includeSinglePointsUsed;
    RoElement64f gapWidth;
    /* Changed by reading only, as no setter exists for it. The value can be set whatever this flag
       says; the setter's check looks at the limits alone. */
    kBool gapWidthUsed;
    RoElement64f gapLength;
    kBool gapLengthUsed;
    RoElement64f paddingWidth;
    kBool paddingWidthUsed;
    RoElement64f paddingLength;
    kBool paddingLengthUsed;
    RoElement64f minLength;
    /* Read by a row of its own in the main table, without the default of 0 that the flags of gap,
       padding, maxLength and minArea have. */
    kBool minLengthUsed;
    RoElement64f maxLength;
    kBool maxLengthUsed;
    RoElement64f minArea;
    kBool minAreaUsed;
    /* A plain number without limits; its setter accepts what it is given. */
    RoPartFrameOfReference frameOfReference;
    kBool frameOfReferenceUsed;
    RoPartEdgeFiltering edgeFiltering;
} RoPartDetectionClass;

/* Makes RoPartDetection a class with kObject as its base, which the registration in the source
   relies on. */
RO_DECLARE_CLASS(RoPartDetection, kObject)

kStatus RoPartDetection_Construct(RoPartDetection* detection, kObject sensor, kAlloc allocator);
/* Called by way of Construct on memory that is already allocated; on success the fields are at
   their defaults and no element is remembered yet. */
kStatus RoPartDetection_Init(RoPartDetection detection, kType type, kObject sensor, kAlloc alloc);

/* The document and the element are remembered beyond the call, because a later Write merges from
   them. A handle of another class gives kERROR_PARAMETER. */
kStatus RoPartDetection_Read(RoPartDetection detection, kXml xml, kXmlItem item);
/* Fills an element the caller has already added, then merges in what the last Read remembered, so
   a setup is normally read before it is written. */
kStatus RoPartDetection_Write(RoPartDetection detection, kXml xml, kXmlItem item);

/* A range element's value, limit getters and checked setter. */
#define xRO_PART_DETECTION_RANGE(X, FIELD, GETTER, SETTER, LIMIT_MIN, LIMIT_MAX)                                 \
    X(RoPartDetection, GET, GETTER, k64f, FIELD.value)                                                           \
    X(RoPartDetection, SSET, SETTER, k64f, FIELD.value, RoCheck::RangeHeld(obj->FIELD.min, obj->FIELD.max, value)) \
    X(RoPartDetection, GET, LIMIT_MIN, k64f, FIELD.min)                                                          \
    X(RoPartDetection, GET, LIMIT_MAX, k64f, FIELD.max)

/* An entry gives the class, the kind of accessor, the function name, the value type and the field;
   setters add a check, where kOK accepts everything. The check is an expression over obj and
   value, names the expanding macro has to supply. One range line yields four functions: for
   threshold the getter, the setter and the two limit getters. The gapLength entries are spelled
   out because the minimum uses the FIELD kind instead of GET. A sixth argument that does not fit
   the kind breaks the expansion in both places. */
#define RO_PART_DETECTION_ACCESSORS(X)                                                                           \
    X(RoPartDetection, GET, RoPartDetection_PartDetectionEnabled, kBool, enabled)                                \
    X(RoPartDetection, PRESYNC, RoPartDetection_EnablePartDetection, kBool, enabled, kOK)                           \
    X(RoPartDetection, GET, RoPartDetection_EnablePartDetectionUsed, kBool, enabledUsed)                         \
    X(RoPartDetection, GET, RoPartDetection_PartDetectionEnabledSystemValue, kBool, enabledSystemValue)          \
    xRO_PART_DETECTION_RANGE(X, threshold, RoPartDetection_Threshold, RoPartDetection_SetThreshold,              \
                             RoPartDetection_ThresholdLimitMin, RoPartDetection_ThresholdLimitMax)               \
    X(RoPartDetection, GET, RoPartDetection_ThresholdDirection, RoPartHeightThresholdDirection, thresholdDirection) \
    X(RoPartDetection, SSET, RoPartDetection_SetThresholdDirection, RoPartHeightThresholdDirection,               \
      thresholdDirection, kOK)                                                                                   \
    X(RoPartDetection, GET, RoPartDetection_IncludeSinglePoints, kBool, includeSinglePoints)                     \
    X(RoPartDetection, SSET, RoPartDetection_SetIncludeSinglePoints, kBool, includeSinglePoints, kOK)            \
    X(RoPartDetection, GET, RoPartDetection_IncludeSinglePointsUsed, kBool, includeSinglePointsUsed)             \
    X(RoPartDetection, GET, RoPartDetection_FrameOfReference, RoPartFrameOfReference, frameOfReference)          \
    X(RoPartDetection, SSET, RoPartDetection_SetFrameOfReference, RoPartFrameOfReference, frameOfReference, kOK) \
    X(RoPartDetection, GET, RoPartDetection_FrameOfReferenceUsed, kBool, frameOfReferenceUsed)                   \
    xRO_PART_DETECTION_RANGE(X, gapWidth, RoPartDetection_GapWidth, RoPartDetection_SetGapWidth,                 \
                             RoPartDetection_GapWidthLimitMin, RoPartDetection_GapWidthLimitMax)                 \
    X(RoPartDetection, GET, RoPartDetection_GapWidthUsed, kBool, gapWidthUsed)                                   \
    X(RoPartDetection, GET, RoPartDetection_GapLength, k64f, gapLength.value)                                    \
    X(RoPartDetection, SSET, RoPartDetection_SetGapLength, k64f, gapLength.value,                                \
      RoCheck::RangeHeld(obj->gapLength.min, obj->gapLength.max, value))                                        \
    X(RoPartDetection, FIELD, RoPartDetection_GapLengthLimitMin, k64f, gapLength.min)                            \
    X(RoPartDetection, GET, RoPartDetection_GapLengthLimitMax, k64f, gapLength.max)                              \
    X(RoPartDetection, GET, RoPartDetection_GapLengthUsed, kBool, gapLengthUsed)                                 \
    xRO_PART_DETECTION_RANGE(X, paddingWidth, RoPartDetection_PaddingWidth, RoPartDetection_SetPaddingWidth,     \
                             RoPartDetection_PaddingWidthLimitMin, RoPartDetection_PaddingWidthLimitMax)         \
    X(RoPartDetection, GET, RoPartDetection_PaddingWidthUsed, kBool, paddingWidthUsed)                           \
    xRO_PART_DETECTION_RANGE(X, paddingLength, RoPartDetection_PaddingLength, RoPartDetection_SetPaddingLength,  \
                             RoPartDetection_PaddingLengthLimitMin, RoPartDetection_PaddingLengthLimitMax)       \
    X(RoPartDetection, GET, RoPartDetection_PaddingLengthUsed, kBool, paddingLengthUsed)                         \
    xRO_PART_DETECTION_RANGE(X, minLength, RoPartDetection_MinLength, RoPartDetection_SetMinLength,              \
                             RoPartDetection_MinLengthLimitMin, RoPartDetection_MinLengthLimitMax)               \
    X(RoPartDetection, GET, RoPartDetection_MinLengthUsed, kBool, minLengthUsed)                                 \
    xRO_PART_DETECTION_RANGE(X, maxLength, RoPartDetection_MaxLength, RoPartDetection_SetMaxLength,              \
                             RoPartDetection_MaxLengthLimitMin, RoPartDetection_MaxLengthLimitMax)               \
    X(RoPartDetection, GET, RoPartDetection_MaxLengthUsed, kBool, maxLengthUsed)                                 \
    xRO_PART_DETECTION_RANGE(X, minArea, RoPartDetection_MinArea, RoPartDetection_SetMinArea,                    \
                             RoPartDetection_MinAreaLimitMin, RoPartDetection_MinAreaLimitMax)                   \
    X(RoPartDetection, GET, RoPartDetection_MinAreaUsed, kBool, minAreaUsed)                                     \
    X(RoPartDetection, GET, RoPartDetection_EdgeFilterEnabled, kBool, edgeFiltering.enabled)                     \
    X(RoPartDetection, PRESYNC, RoPartDetection_EnableEdgeFilter, kBool, edgeFiltering.enabled, kOK)                \
    X(RoPartDetection, GET, RoPartDetection_EdgeFilterUsed, kBool, edgeFiltering.used)                           \
    xRO_PART_DETECTION_RANGE(X, edgeFiltering.elementWidth, RoPartDetection_EdgeFilterWidth,                     \
                             RoPartDetection_SetEdgeFilterWidth, RoPartDetection_EdgeFilterWidthLimitMin,        \
                             RoPartDetection_EdgeFilterWidthLimitMax)                                            \
    xRO_PART_DETECTION_RANGE(X, edgeFiltering.elementLength, RoPartDetection_EdgeFilterLength,                   \
                             RoPartDetection_SetEdgeFilterLength, RoPartDetection_EdgeFilterLengthLimitMin,      \
                             RoPartDetection_EdgeFilterLengthLimitMax)                                           \
    X(RoPartDetection, GET, RoPartDetection_EdgeFilterAnteriorPreservationEnabled, kBool,                        \
      edgeFiltering.preserveInterior)                                                                            \
    X(RoPartDetection, PRESYNC, RoPartDetection_EnableEdgeFilterAnteriorPreservation, kBool,                        \
      edgeFiltering.preserveInterior, kOK)

/* Expands the list into prototypes; the source expands the same list into the bodies, so a changed
   entry changes both. */
RO_PART_DETECTION_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
