// The part detection element: glue, read and write tables, accessors.
#include <RoRer/Config/RoPartDetection.h>

#include <RoRer/Config/RoConfigRows.h>

// Moves the part detection settings between a setup element and a RoPartDetectionClass record by
// means of two row tables. A read remembers the element and then runs readRows over it; a write
// runs writeRows and then merges the remembered element into the new one. The accessors come from
// the header's list, expanded at the end. Registration receives the address of the type handle
// below and has to run before Construct, which looks the type up.
kType xxRoPartDetection_type = kNULL;

namespace
{
typedef RoPartDetectionClass Record;

// An optional element with a used flag (false when only the flag is missing) and a range: read only when the
// element is there, so an absent one keeps both.
#define xRO_USED_RANGE(NAME, USED, FIELD)                                                                        \
    constexpr kChar NAME##Name[] = #NAME;                                                                        \
    const RoRow NAME##Rows[] = {RO_ROW_ATTR_DEFAULT(Bool, #NAME, "used", Record, USED, 0),                        \
                                RO_ROW_OPTIONAL(Range64f, #NAME, Record, FIELD)};
// Each use makes two arrays, here GapWidthName and GapWidthRows, which readRows hands to
// RoRows_ReadIfChild as template arguments; a string literal could not be one, hence the named
// array. A "GapWidth" without "used" sets gapWidthUsed to 0, while a setup without "GapWidth"
// leaves it alone.
xRO_USED_RANGE(GapWidth, gapWidthUsed, gapWidth)
xRO_USED_RANGE(GapLength, gapLengthUsed, gapLength)
xRO_USED_RANGE(PaddingWidth, paddingWidthUsed, paddingWidth)
xRO_USED_RANGE(PaddingLength, paddingLengthUsed, paddingLength)
xRO_USED_RANGE(MaxLength, maxLengthUsed, maxLength)
xRO_USED_RANGE(MinArea, minAreaUsed, minArea)
#undef xRO_USED_RANGE

constexpr kChar frameOfReferenceName[] = "FrameOfReference";
// Written out because the value is a number, not a range; the pair is still run only when the
// element is there.
const RoRow frameOfReferenceRows[] = {
    RO_ROW_ATTR_DEFAULT(Bool, "FrameOfReference", "used", Record, frameOfReferenceUsed, 0),
    RO_ROW(I32s, "FrameOfReference", Record, frameOfReference)};

// The name as an array, so that it can be a template argument of RoRows_RequireChild.
constexpr kChar edgeFilteringName[] = "EdgeFiltering";

#define xRO_IF_CHILD(NAME) RO_ROW_HOOK((RoRows_ReadIfChild<NAME##Name, NAME##Rows>))

// The check for "EdgeFiltering" stands before the rows that look below it, so a missing container
// is reported as such and not as a missing child.
const RoRow readRows[] = {
    RO_ROW(Bool, "Enabled", Record, enabled),
    RO_ROW_ATTR(Bool, "Enabled", "used", IfPresent, Record, enabledUsed),
    RO_ROW_ATTR(Bool, "Enabled", "value", IfPresent, Record, enabledSystemValue),
    RO_ROW_OPTIONAL(Range64f, "Threshold", Record, threshold),
    RO_ROW(I32s, "ThresholdDirection", Record, thresholdDirection),
    RO_ROW_ATTR(Bool, "IncludeSinglePointsEnabled", "used", IfPresent, Record, includeSinglePointsUsed),
    RO_ROW_OPTIONAL(Bool, "IncludeSinglePointsEnabled", Record, includeSinglePoints),
    xRO_IF_CHILD(GapWidth),
    xRO_IF_CHILD(GapLength),
    xRO_IF_CHILD(PaddingWidth),
    xRO_IF_CHILD(PaddingLength),
    RO_ROW_ATTR(Bool, "MinLength", "used", IfPresent, Record, minLengthUsed),
    RO_ROW_OPTIONAL(Range64f, "MinLength", Record, minLength),
    xRO_IF_CHILD(MaxLength),
    xRO_IF_CHILD(MinArea),
    xRO_IF_CHILD(frameOfReference),
    RO_ROW_HOOK(RoRows_RequireChild<edgeFilteringName>),
    RO_ROW_ATTR_DEFAULT(Bool, "EdgeFiltering", "used", Record, edgeFiltering.used, 0),
    RO_ROW(Bool, "EdgeFiltering/Enabled", Record, edgeFiltering.enabled),
    RO_ROW(Bool, "EdgeFiltering/PreserveInteriorEnabled", Record, edgeFiltering.preserveInterior),
    RO_ROW_OPTIONAL(Range64f, "EdgeFiltering/ElementLength", Record, edgeFiltering.elementLength),
    RO_ROW_OPTIONAL(Range64f, "EdgeFiltering/ElementWidth", Record, edgeFiltering.elementWidth),
};
#undef xRO_IF_CHILD

// Optional elements have plain rows here, so one that was absent from the setup read is still
// written, with the value held.
const RoRow writeRows[] = {
    RO_ROW(Bool, "Enabled", Record, enabled),
    RO_ROW(Range64f, "Threshold", Record, threshold),
    RO_ROW(I32s, "ThresholdDirection", Record, thresholdDirection),
    RO_ROW(Bool, "IncludeSinglePointsEnabled", Record, includeSinglePoints),
    RO_ROW(Range64f, "GapWidth", Record, gapWidth),
    RO_ROW(Range64f, "GapLength", Record, gapLength),
    RO_ROW(Range64f, "PaddingWidth", Record, paddingWidth),
    RO_ROW(Range64f, "PaddingLength", Record, paddingLength),
    RO_ROW(Range64f, "MinLength", Record, minLength),
    RO_ROW(Range64f, "MaxLength", Record, maxLength),
    RO_ROW(Range64f, "MinArea", Record, minArea),
    RO_ROW(I32s, "FrameOfReference", Record, frameOfReference),
    RO_ROW(Bool, "EdgeFiltering/Enabled", Record, edgeFiltering.enabled),
    RO_ROW(Bool, "EdgeFiltering/PreserveInteriorEnabled", Record, edgeFiltering.preserveInterior),
    RO_ROW(Range64f, "EdgeFiltering/ElementLength", Record, edgeFiltering.elementLength),
    RO_ROW(Range64f, "EdgeFiltering/ElementWidth", Record, edgeFiltering.elementWidth),
};
} // namespace

kStatus xxRoPartDetection_Register(kAssembly assembly, const kChar* name)
{
    // The base release is enough: the record owns no child object, and the sensor is only referred
    // to.
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)kObject_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoPartDetection_type, name, xxRoPartDetection_Base(),
                             xxRoPartDetection_BaseName(), sizeof(RoPartDetectionClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoPartDetection_Construct(RoPartDetection* detection, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(detection, kTypeOf(RoPartDetection), allocator, RoPartDetection_Init, sensor);
}

kStatus RoPartDetection_Init(RoPartDetection detection, kType type, kObject sensor, kAlloc alloc)
{
    // A raw cast, since the object gets its type only from kObject_Init below.
    RoPartDetectionClass* obj = xRoPartDetection_CastRaw(detection);

    kCheck(kObject_Init(detection, type, alloc));
    // Clears only what follows the base, which kObject_Init has just filled. All limits are now 0
    // to 0, so until a read brings real ones a range check passes 0 and refuses 0.5.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoPartDetectionClass) - sizeof(kObjectClass));
    obj->sensor = sensor;
    // Set after the clearing, which would undo it; a setup without the optional element keeps this
    // default.
    obj->includeSinglePoints = kTRUE;
    return kOK;
}

kStatus RoPartDetection_Read(RoPartDetection detection, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPartDetection, detection, kERROR_PARAMETER);

    // Remembered before the rows run, so even a read that fails part way leaves this element as
    // the one Write merges.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(detection, xml, item, readRows);
}

kStatus RoPartDetection_Write(RoPartDetection detection, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoPartDetection, detection, kERROR_PARAMETER);

    // The rows go first, so the merge meets an element that already holds the current values; a
    // failing row ends the write before it.
    kCheck(RoRows_Write(detection, xml, item, writeRows));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

// Expands the header's list into function bodies.
RO_PART_DETECTION_ACCESSORS(RO_ACCESSOR_DEFINE)
