// A device node of the setup: glue, read and write tables with their hooks, identity and grid accessors.
#include <RoRer/Config/RoSetupNode.h>

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Config/RoNumberText.h>
#include <RoRer/Config/RoXmlText.h>
#include <RoRer/Config/RoSetup.h>

#include <algorithm>

// Moves the settings of one device between its XML element and a node object, driven by ordered
// tables of rows that pair an element path with a node field. Hooks sit in the tables where a
// setting needs a condition, a list or another object's reader. RoSetupNode_ReadConfig remembers
// the element and runs the read table; RoSetupNode_WriteConfig runs the write table and then
// merges the remembered element into the result. The config and hasConfig fields link the two:
// merging happens only after a complete read that has not been cleared since. The node owns its
// option lists and its advanced and tracheid objects, and reaches the sensor through its setup.
kType xxRoSetupNode_type = kNULL;

namespace
{
// The rows and the member-pointer template arguments below name the node's fields through this
// alias.
typedef RoSetupNodeClass Record;

// Option texts of a device element, terminator included.
const kSize optionCapacity = 256;

// Hooks receive a plain kObject, so this raw cast gives them the fields. It relies on the object
// being a RoSetupNode, whereas the public functions go through RO_OBJ_OR, which names
// kERROR_PARAMETER as the failure result.
RoSetupNodeClass* NodeOf(kObject node)
{
    return xRoSetupNode_CastRaw(node);
}

// Hands the element's text (or its attribute's) to use; a long one is read into a string of the node's allocator.
template <class UseFx>
kStatus WithText(kObject node, kXml xml, kXmlItem element, const kChar* attr, UseFx use)
{
    return RoXmlText_Use(xml, element, attr, kObject_Alloc(node), use);
}

// Comma-separated doubles into the array: at most capacity kept, count set.
kStatus ReadDoubles(kObject node, kXml xml, kXmlItem element, k64f* values, kSize capacity, kSize* count)
{
    // A null attribute name selects the element's own text. Parsing happens inside the callback
    // and no pointer to the text is kept afterwards.
    return WithText(node, xml, element, kNULL, [&](const kChar* text, kSize) {
        return RoOptionList_Parse64f(text, values, capacity, count);
    });
}

// The first count values joined by "," as the element's text, each as it reads back (RoNumberText.h).
kStatus WriteDoubles(kXml xml, kXmlItem element, const k64f* values, kSize count)
{
    // The joined string is a temporary that lives until the end of this statement, so the pointer
    // from c_str() stays valid for the whole call.
    return kXml_SetItemText(xml, element, RoNumberText::List(values, count).c_str());
}

// Reduces the numeric attribute to the two roles the node knows. A failed read returns before the
// field is touched, so the earlier role stays.
kStatus ReadRole(kObject node, kXml xml, kXmlItem item)
{
    k32u role = 0;

    kCheck(kXml_Attr32u(xml, item, "role", &role));
    // Any non-zero number counts as the buddy: "0" gives RO_ROLE_MAIN, while "1" and "7" both give
    // RO_ROLE_BUDDY.
    NodeOf(node)->role = (role == 0) ? RO_ROLE_MAIN : RO_ROLE_BUDDY;
    return kOK;
}

// A missing "index" is a valid state and not an error. It is stored as -1, the value a new node
// starts with, so an index from an earlier document does not survive.
kStatus ReadIndex(kObject node, kXml xml, kXmlItem item)
{
    RoSetupNodeClass* obj = NodeOf(node);

    if (!kXml_AttrExists(xml, item, "index"))
    {
        obj->index = -1;
        return kOK;
    }
    return kXml_Attr32s(xml, item, "index", &obj->index);
}

// Each position has two sources: the "value" attribute goes to systemValue and the element's text
// to value. The write table sends back only value.
const RoRow gridPositionRows[] = {
    RO_ROW_ATTR(I32s, "Layout/Grid/Row", "value", IfPresent, Record, row.systemValue),
    RO_ROW_OPTIONAL(I32s, "Layout/Grid/Row", Record, row.value),
    RO_ROW_ATTR(I32s, "Layout/Grid/Column", "value", IfPresent, Record, column.systemValue),
    RO_ROW_OPTIONAL(I32s, "Layout/Grid/Column", Record, column.value),
    RO_ROW_ATTR(Bool, "Layout/Grid/Direction", "value", IfPresent, Record, direction.systemValue),
    RO_ROW_OPTIONAL(Bool, "Layout/Grid/Direction", Record, direction.value),
};

// Without "Layout/Grid" the grid is unused; with it, "used" when there, then row, column and direction only
// while the grid is used.
kStatus ReadGrid(kObject node, kXml xml, kXmlItem item)
{
    RoSetupNodeClass* obj = NodeOf(node);
    kXmlItem grid = kXml_Child(xml, item, "Layout/Grid");

    // Only the flag is reset here. Row, column and direction keep what they held, so they mean
    // something only while gridUsed is true.
    if (!grid)
    {
        obj->gridUsed = kFALSE;
        return kOK;
    }
    // When the attribute is absent the flag held so far decides the next step. In a new node that
    // is kFALSE, from the zeroing in RoSetupNode_Init.
    if (kXml_AttrExists(xml, grid, "used"))
        kCheck(kXml_AttrBool(xml, grid, "used", &obj->gridUsed));
    // The rows' paths begin at "Layout/Grid", so they are resolved from the device element and not
    // from the grid element found above.
    return obj->gridUsed ? RoRows_Read(node, xml, item, gridPositionRows) : kOK;
}

const RoRow backCameraRows[] = {
    RO_ROW_ATTR_OR(Bool, "BackCamera", "used", Record, backCameraUsed, kFALSE),
    RO_ROW(I32u, "BackCamera/X", Record, backCamera.x),
    RO_ROW(I32u, "BackCamera/Y", Record, backCamera.y),
    RO_ROW(I32u, "BackCamera/Width", Record, backCamera.width),
    RO_ROW(I32u, "BackCamera/Height", Record, backCamera.height),
};

// A device without a back camera has no "BackCamera": unused, and its window is not read.
kStatus ReadBackCamera(kObject node, kXml xml, kXmlItem item)
{
    // The window rows are plain ones without a fallback, so the element is tested before the table
    // runs. The window fields keep their old values when it is missing.
    if (!kXml_ChildExists(xml, item, "BackCamera"))
    {
        NodeOf(node)->backCameraUsed = kFALSE;
        return kOK;
    }
    return RoRows_Read(node, xml, item, backCameraRows);
}

// Without "ExposureSteps" the earlier steps and their count stay as they are. With it, values
// beyond RO_SETUP_NODE_EXPOSURE_STEP_CAPACITY are dropped and the count says how many array
// entries are valid.
kStatus ReadExposureSteps(kObject node, kXml xml, kXmlItem item)
{
    RoSetupNodeClass* obj = NodeOf(node);
    kXmlItem steps = kXml_Child(xml, item, "ExposureSteps");

    return steps ? ReadDoubles(node, xml, steps, obj->exposureSteps, RO_SETUP_NODE_EXPOSURE_STEP_CAPACITY,
                               &obj->exposureStepCount)
                 : kOK;
}

// The attributes are marked Required, so this table is meant to run only when the element exists;
// ReadPatternIndex makes that test first.
const RoRow patternIndexRows[] = {
    RO_ROW_ATTR(Bool, "PatternSequenceIndex", "used", Required, Record, patternSequenceIndexUsed),
    RO_ROW_ATTR(I32u, "PatternSequenceIndex", "min", Required, Record, patternSequenceIndexMin),
    RO_ROW_ATTR(I32u, "PatternSequenceIndex", "max", Required, Record, patternSequenceIndexMax),
    RO_ROW(I32u, "PatternSequenceIndex", Record, patternSequenceIndex),
};

// Without "PatternSequenceIndex" the index, its flag and its limits are 0.
kStatus ReadPatternIndex(kObject node, kXml xml, kXmlItem item)
{
    RoSetupNodeClass* obj = NodeOf(node);

    if (kXml_ChildExists(xml, item, "PatternSequenceIndex"))
        return RoRows_Read(node, xml, item, patternIndexRows);
    // The index and its limits are cleared together, unlike the grid position, so limits from an
    // earlier document cannot be paired with a missing index.
    obj->patternSequenceIndex = 0;
    obj->patternSequenceIndexUsed = kFALSE;
    obj->patternSequenceIndexMin = 0;
    obj->patternSequenceIndexMax = 0;
    return kOK;
}

// The node's fields of one subsampling axis.
struct Subsampling
{
    // These point into the node itself. ReadSubsampling takes the struct by const reference, yet
    // what it stores through the pointers changes the node.
    k32u* options;
    kSize* count;
    RoElement32u* element;
};

// "options" (at most 4 kept), the text, "value" when it reads (else the text's value), "used" when it reads
// (else offered).
kStatus ReadSubsampling(kObject node, kXml xml, kXmlItem element, const Subsampling& axis)
{
    // The length is tested before parsing, so an overlong list leaves the options and their count
    // unchanged. A length of 255 is accepted, while 256 returns kERROR_INCOMPLETE and ends the
    // whole device read.
    kCheck(WithText(node, xml, element, "options", [&](const kChar* text, kSize length) {
        if (length >= optionCapacity)
            return kERROR_INCOMPLETE;
        return RoOptionList_Parse32u(text, axis.options, RO_SETUP_NODE_SUBSAMPLING_CAPACITY, axis.count);
    }));
    // The text must be read before the attribute below, because the fallback for systemValue
    // copies this value. A failure here is returned, while failures of the two attributes are
    // absorbed. For example, text "2" with no "value" attribute gives 2 for both value and
    // systemValue.
    kCheck(kXml_Item32u(xml, element, &axis.element->value));
    if (!kSuccess(kXml_Attr32u(xml, element, "value", &axis.element->systemValue)))
        axis.element->systemValue = axis.element->value;
    if (!kSuccess(kXml_AttrBool(xml, element, "used", &axis.element->enabled)))
        axis.element->enabled = kTRUE;
    return kOK;
}

// One body serves both axes, and each instantiation has the plain function signature a table hook
// needs. AXIS selects both the node's fields and the element name, so the two choices must stay in
// step: 'X' pairs the x fields with "XSubsampling", and any other character pairs the z fields
// with "ZSubsampling".
template <char AXIS>
kStatus ReadSubsamplingOf(kObject node, kXml xml, kXmlItem item)
{
    RoSetupNodeClass* obj = NodeOf(node);
    const Subsampling axis = (AXIS == 'X')
                                 ? Subsampling{obj->xSubsamplingOptions, &obj->xSubsamplingOptionCount, &obj->xSubsampling}
                                 : Subsampling{obj->zSubsamplingOptions, &obj->zSubsamplingOptionCount, &obj->zSubsampling};
    kXmlItem element = kXml_Child(xml, item, (AXIS == 'X') ? "XSubsampling" : "ZSubsampling");

    // A device without the element keeps the axis as it was, including its options and enabled
    // flag.
    return element ? ReadSubsampling(node, xml, element, axis) : kOK;
}

// A child object's element read by its own reader, when the device has it.
template <const kChar* NAME, kStatus (*READ)(kObject, kXml, kXmlItem), kObject Record::*CHILD>
kStatus ReadChildObject(kObject node, kXml xml, kXmlItem item)
{
    kXmlItem child = kXml_Child(xml, item, NAME);

    // The member pointer fetches the child's handle from the node at call time, so one template
    // serves both the advanced and the tracheid object. A missing element leaves the child object
    // untouched and still counts as success.
    return child ? READ(NodeOf(node)->*CHILD, xml, child) : kOK;
}

// These names are arrays and not literals because a string literal cannot be a template argument,
// whereas the address of a static array can. Hooks that read and write the same child share one
// constant, which keeps both directions on the same element name.
constexpr kChar materialName[] = "Material";
constexpr kChar tracheidName[] = "Tracheid";
constexpr kChar intensityCompatibilityName[] = "IntensityCompatibilityModeEnabled";
constexpr kChar independentExposuresName[] = "IndependentExposures";
constexpr kChar preFilterName[] = "PreFilter";

constexpr kChar spacingIntervalName[] = "SpacingInterval";

// "used", then the range element (its "value" the system value).
const RoRow spacingIntervalRows[] = {
    RO_ROW_ATTR(Bool, "SpacingInterval", "used", Required, Record, spacingInterval.enabled),
    RO_ROW(Range64f, "SpacingInterval", Record, spacingInterval),
};

// The used flag is read from the file but has no row in the write table; the enabled flag and both
// exposures go both ways.
const RoRow independentExposuresRows[] = {
    RO_ROW_ATTR(Bool, "IndependentExposures", "used", Required, Record, independentExposures.used),
    RO_ROW(Bool, "IndependentExposures/Enabled", Record, independentExposures.enabled),
    RO_ROW_OPTIONAL(Range64f, "IndependentExposures/FrontCameraExposure", Record, independentExposures.frontCameraExposure),
    RO_ROW_OPTIONAL(Range64f, "IndependentExposures/BackCameraExposure", Record, independentExposures.backCameraExposure),
};

// The prefilter is a part of the node and not a child object, so ReadChildObject does not fit. The
// node itself is passed on to the public reader together with the found element.
kStatus ReadPreFilterChild(kObject node, kXml xml, kXmlItem item)
{
    kXmlItem child = kXml_Child(xml, item, preFilterName);

    return child ? RoSetupNode_ReadPreFilter(node, xml, child) : kOK;
}

// The read table of a "Device" element, in the order its settings are read.
const RoRow readRows[] = {
    RO_ROW_HOOK(ReadRole),
    RO_ROW_HOOK(ReadIndex),
    RO_ROW_OPTIONAL(Range64f, "ActiveArea/X", Record, activeArea.x),
    RO_ROW_OPTIONAL(Range64f, "ActiveArea/Y", Record, activeArea.y),
    RO_ROW_OPTIONAL(Range64f, "ActiveArea/Z", Record, activeArea.z),
    RO_ROW_OPTIONAL(Range64f, "ActiveArea/Width", Record, activeArea.width),
    RO_ROW_OPTIONAL(Range64f, "ActiveArea/Length", Record, activeArea.length),
    RO_ROW_OPTIONAL(Range64f, "ActiveArea/Height", Record, activeArea.height),
    RO_ROW(F64, "TransformedDataRegion/X", Record, transformedDataRegion.x),
    RO_ROW(F64, "TransformedDataRegion/Y", Record, transformedDataRegion.y),
    RO_ROW(F64, "TransformedDataRegion/Z", Record, transformedDataRegion.z),
    RO_ROW(F64, "TransformedDataRegion/Width", Record, transformedDataRegion.width),
    RO_ROW(F64, "TransformedDataRegion/Length", Record, transformedDataRegion.length),
    RO_ROW(F64, "TransformedDataRegion/Height", Record, transformedDataRegion.height),
    RO_ROW(I32u, "FrontCamera/X", Record, frontCamera.x),
    RO_ROW(I32u, "FrontCamera/Y", Record, frontCamera.y),
    RO_ROW(I32u, "FrontCamera/Width", Record, frontCamera.width),
    RO_ROW(I32u, "FrontCamera/Height", Record, frontCamera.height),
    RO_ROW_ATTR(Bool, "Layout/MultiplexingBank", "used", Optional, Record, multiplexingBank.enabled),
    RO_ROW_ATTR(I32s, "Layout/MultiplexingBank", "value", Optional, Record, multiplexingBank.systemValue),
    RO_ROW_OPTIONAL(I32s, "Layout/MultiplexingBank", Record, multiplexingBank.value),
    RO_ROW_HOOK(ReadGrid),
    RO_ROW_HOOK(ReadBackCamera),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "ExposureMode", IfPresent, Record, exposureModeOptions, optionCapacity),
    RO_ROW_OPTIONAL(I32u, "ExposureMode", Record, exposureMode),
    RO_ROW_OPTIONAL(Range64f, "Exposure", Record, exposure),
    RO_ROW(F64, "DynamicExposureMin", Record, dynamicExposureMin),
    RO_ROW(F64, "DynamicExposureMax", Record, dynamicExposureMax),
    RO_ROW_HOOK(ReadExposureSteps),
    RO_ROW(Size, "IntensityStepIndex", Record, intensityStepIndex),
    RO_ROW_ATTR(Bool, "PatternSequenceType", "used", IfPresent, Record, patternSequenceTypeUsed),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "PatternSequenceType", IfPresent, Record, patternSequenceTypeOptions,
                           optionCapacity),
    RO_ROW_OPTIONAL(I32s, "PatternSequenceType", Record, patternSequenceType),
    RO_ROW_DEFAULT(Size, "PatternSequenceCount", Record, patternSequenceCount, 0),
    RO_ROW_HOOK(ReadPatternIndex),
    RO_ROW_HOOK(ReadSubsamplingOf<'X'>),
    RO_ROW_OPTIONAL(Bool, "XSubsamplingDefaultEnabled", Record, xSubsamplingDefaultEnabled.value),
    RO_ROW_ATTR(Bool, "XSubsamplingDefaultEnabled", "used", IfPresent, Record, xSubsamplingDefaultEnabled.enabled),
    RO_ROW_HOOK(ReadSubsamplingOf<'Z'>),
    RO_ROW_OPTIONAL(Bool, "ZSubsamplingDefaultEnabled", Record, zSubsamplingDefaultEnabled.value),
    RO_ROW_ATTR(Bool, "ZSubsamplingDefaultEnabled", "used", IfPresent, Record, zSubsamplingDefaultEnabled.enabled),
    RO_ROW_HOOK((RoRows_ReadIfChild<spacingIntervalName, spacingIntervalRows>)),
    RO_ROW_OPTIONAL(I32u, "SpacingIntervalType", Record, spacingIntervalType.value),
    RO_ROW_ATTR(Bool, "SpacingIntervalType", "used", IfPresent, Record, spacingIntervalType.enabled),
    RO_ROW(I32u, "XSpacingCount", Record, xSpacingCount),
    RO_ROW(I32u, "YSpacingCount", Record, ySpacingCount),
    RO_ROW_ATTR_OR(Bool, "Tracking/Enabled", "used", Record, tracking.used, kFALSE),
    RO_ROW(I32s, "Tracking/Enabled", Record, tracking.enabled),
    RO_ROW(F64, "Tracking/SearchThreshold", Record, tracking.searchThreshold),
    RO_ROW_OPTIONAL(Range64f, "Tracking/Height", Record, tracking.trackingAreaHeight),
    RO_ROW_HOOK((ReadChildObject<materialName, RoAdvanced_Read, &Record::advanced>)),
    RO_ROW_HOOK((ReadChildObject<tracheidName, RoTracheid_Read, &Record::tracheid>)),
    RO_ROW_HOOK((RoRows_ReadIfChild<independentExposuresName, independentExposuresRows>)),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "IntensitySource", IfPresent, Record, intensitySourceOptions, optionCapacity),
    RO_ROW_OPTIONAL(I32u, "IntensitySource", Record, intensitySource),
    RO_ROW_OPTIONAL(I32s, "IntensityMode", Record, intensityMode),
    RO_ROW_ATTR(Bool, "IntensityMode", "used", IfPresent, Record, intensityModeAvail),
    RO_ROW_HOOK(ReadPreFilterChild),
    RO_ROW_HOOK((ReadChildObject<intensityCompatibilityName, RoAdvanced_ReadIntensityCompatibility, &Record::advanced>)),
};

// Named as an array so that it can be the template argument of the RoRows_RequireChild hook below.
constexpr kChar coefficientsName[] = "Coefficients";

// Paths here start at the "PreFilter" element, and a kNULL path means that element's own
// attribute; the write table starts at the device and spells out "PreFilter/". The coefficients
// themselves are not in this table: the hook demands their element, the rows after it read its
// attributes, and RoSetupNode_ReadPreFilter parses its text afterwards.
const RoRow preFilterRows[] = {
    RO_ROW_ATTR(Bool, kNULL, "used", Required, Record, preFilter.used),
    RO_ROW_MISSING(Bool, "Enabled", Record, preFilter.enabled, kERROR_PARAMETER),
    RO_ROW_MISSING(I32s, "Type", Record, preFilter.type, kERROR_PARAMETER),
    RO_ROW_OPTIONS_BOUNDED(Options32s, "Type", Required, Record, preFilter.typeOptions, optionCapacity),
    RO_ROW_MISSING(I32s, "Length", Record, preFilter.length, kERROR_PARAMETER),
    RO_ROW_OPTIONS_BOUNDED(Options32s, "Length", Required, Record, preFilter.lengthOptions, optionCapacity),
    RO_ROW_HOOK((RoRows_RequireChild<coefficientsName, kERROR_PARAMETER>)),
    RO_ROW_ATTR(F64, "Coefficients", "min", Required, Record, preFilter.coefficientValueMin),
    RO_ROW_ATTR(F64, "Coefficients", "max", Required, Record, preFilter.coefficientValueMax),
    RO_ROW_ATTR(F64, "Coefficients", "sum", Required, Record, preFilter.coefficientsExpectedSum),
    RoRow{RoRowKind::Options64f, "Coefficients", "userValue", RoRowPresence::Required,
          xRO_ROW_FIELD(Record, preFilter.coefficientsCustomUserValues), 0, 0, kNULL},
};

// The coefficients in use: the prefilter's length, never more than the array holds.
kSize CoefficientCount(const RoPreFilterConfig& preFilter)
{
    // The clamp works on the signed length before the cast. Cast first, a length of -2 would
    // become a huge unsigned count and run past the array; clamped first, it gives 0.
    return (kSize)std::clamp<k32s>(preFilter.length, 0, RO_PREFILTER_COEFFICIENT_CAPACITY);
}

kStatus WriteExposureSteps(kObject node, kXml xml, kXmlItem item)
{
    RoSetupNodeClass* obj = NodeOf(node);
    kXmlItem steps = kNULL;

    // The element is added even when there are no steps, so the output has an "ExposureSteps"
    // child in either case.
    kCheck(kXml_AddItem(xml, item, "ExposureSteps", &steps));
    // The count is a node field separate from the array, so it is capped at the array's capacity
    // before it is used as a loop length.
    return WriteDoubles(xml, steps, obj->exposureSteps,
                        std::min<kSize>(obj->exposureStepCount, RO_SETUP_NODE_EXPOSURE_STEP_CAPACITY));
}

// Runs after the prefilter rows of the write table. The element is reached by its path from the
// device, because the hook is given the device element and not "PreFilter".
kStatus WriteCoefficients(kObject node, kXml xml, kXmlItem item)
{
    RoSetupNodeClass* obj = NodeOf(node);
    kXmlItem coefficients = kNULL;

    kCheck(RoRows_Element(xml, item, "PreFilter/Coefficients", &coefficients));
    // How many coefficients are written follows from the prefilter's length and not from how many
    // were read: with a length of 5 the first five array entries go out.
    return WriteDoubles(xml, coefficients, obj->preFilter.coefficients, CoefficientCount(obj->preFilter));
}

// A child object writes itself into a new child element.
template <const kChar* NAME, kStatus (*WRITE)(kObject, kXml, kXmlItem), kObject Record::*CHILD>
kStatus WriteChildObject(kObject node, kXml xml, kXmlItem item)
{
    kXmlItem child = kNULL;

    // The new element is created here and handed over empty, so the child's writer fills in only
    // its own content and needs no knowledge of its name or parent.
    kCheck(kXml_AddItem(xml, item, NAME, &child));
    return WRITE(NodeOf(node)->*CHILD, xml, child);
}

// The held mode itself: a getter would synchronise the sensor in the middle of a write.
kStatus WriteIntensityCompatibility(kObject node, kXml xml, kXmlItem item)
{
    // The mode is held by the advanced object although its element stands beside "Material" and
    // not inside it. That is why it has a hook of its own here, and a second reader for the same
    // child object at the end of the read table.
    kXmlItem child = kNULL;

    kCheck(kXml_AddItem(xml, item, intensityCompatibilityName, &child));
    return kXml_SetItemBool(xml, child, xRoAdvanced_CastRaw(NodeOf(node)->advanced)->famCCompatibilityMode.value);
}

// The write table of a "Device" element, in the order its children are written.
const RoRow writeRows[] = {
    RO_ROW_ATTR(I32s, kNULL, "role", Required, Record, role),
    RO_ROW_ATTR(Bool, "Layout/Grid", "used", Required, Record, gridUsed),
    RO_ROW(I32s, "Layout/Grid/Row", Record, row.value),
    RO_ROW(I32s, "Layout/Grid/Column", Record, column.value),
    RO_ROW(Bool, "Layout/Grid/Direction", Record, direction.value),
    RO_ROW(I32s, "Layout/MultiplexingBank", Record, multiplexingBank.value),
    RO_ROW(Range64f, "ActiveArea/X", Record, activeArea.x),
    RO_ROW(Range64f, "ActiveArea/Y", Record, activeArea.y),
    RO_ROW(Range64f, "ActiveArea/Z", Record, activeArea.z),
    RO_ROW(Range64f, "ActiveArea/Width", Record, activeArea.width),
    RO_ROW(Range64f, "ActiveArea/Length", Record, activeArea.length),
    RO_ROW(Range64f, "ActiveArea/Height", Record, activeArea.height),
    RO_ROW(I32s, "ExposureMode", Record, exposureMode),
    RO_ROW(Range64f, "Exposure", Record, exposure),
    RO_ROW(F64, "DynamicExposureMin", Record, dynamicExposureMin),
    RO_ROW(F64, "DynamicExposureMax", Record, dynamicExposureMax),
    RO_ROW_HOOK(WriteExposureSteps),
    RO_ROW(Size, "IntensityStepIndex", Record, intensityStepIndex),
    RO_ROW(I32s, "PatternSequenceType", Record, patternSequenceType),
    RO_ROW(I32u, "PatternSequenceIndex", Record, patternSequenceIndex),
    RO_ROW(I32u, "XSubsampling", Record, xSubsampling.value),
    RO_ROW(Bool, "XSubsamplingDefaultEnabled", Record, xSubsamplingDefaultEnabled.value),
    RO_ROW(I32u, "ZSubsampling", Record, zSubsampling.value),
    RO_ROW(Bool, "ZSubsamplingDefaultEnabled", Record, zSubsamplingDefaultEnabled.value),
    RO_ROW(F64, "SpacingInterval", Record, spacingInterval.value),
    RO_ROW(I32u, "SpacingIntervalType", Record, spacingIntervalType.value),
    RO_ROW(Bool, "Tracking/Enabled", Record, tracking.enabled),
    RO_ROW(Range64f, "Tracking/Height", Record, tracking.trackingAreaHeight),
    RO_ROW(F64, "Tracking/SearchThreshold", Record, tracking.searchThreshold),
    RO_ROW_HOOK((WriteChildObject<materialName, RoAdvanced_Write, &Record::advanced>)),
    RO_ROW_HOOK((WriteChildObject<tracheidName, RoTracheid_Write, &Record::tracheid>)),
    RO_ROW(Bool, "IndependentExposures/Enabled", Record, independentExposures.enabled),
    RO_ROW(Range64f, "IndependentExposures/FrontCameraExposure", Record, independentExposures.frontCameraExposure),
    RO_ROW(Range64f, "IndependentExposures/BackCameraExposure", Record, independentExposures.backCameraExposure),
    RO_ROW(I32s, "IntensitySource", Record, intensitySource),
    RO_ROW(I32s, "IntensityMode", Record, intensityMode),
    RO_ROW(Bool, "PreFilter/Enabled", Record, preFilter.enabled),
    RO_ROW(I32s, "PreFilter/Type", Record, preFilter.type),
    RO_ROW(I32s, "PreFilter/Length", Record, preFilter.length),
    RO_ROW_HOOK(WriteCoefficients),
    RO_ROW_HOOK(WriteIntensityCompatibility),
};

// The children whose read counterparts are merged into the written ones before the whole element.
const kChar* const mergedChildren[] = {"ActiveArea", "Tracking", "Material", "Tracheid", "IndependentExposures"};
} // namespace

// Hands the type variable, the size of the node's structure and its base to the class
// registration. Release is the one method given a slot, so RoSetupNode_VRelease has to finish by
// calling the base release itself.
kStatus xxRoSetupNode_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoSetupNode_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoSetupNode_type, name, xxRoSetupNode_Base(), xxRoSetupNode_BaseName(),
                             sizeof(RoSetupNodeClass), kNULL, 0, methods, kCountOf(methods));
}

// The sensor is looked up through the setup on each call and not stored in the node. The setup
// handle must therefore still be valid whenever a configuration is read or written.
RoSensor RoModel_Sensor(RoSetupNodeClass* obj)
{
    return xRoSetup_CastRaw(obj->setup)->sensor;
}

// The arguments after RoSetupNode_Init are the ones it takes between type and allocator, so their
// order here must match its parameter list.
kStatus RoSetupNode_Construct(RoSetupNode* node, kObject setup, RoRole role, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(node, kTypeOf(RoSetupNode), allocator, RoSetupNode_Init, setup, role, sensor);
}

// Works in three steps whose order matters: base object, then plain fields, then the objects the
// node owns. The sensor is only passed on to the advanced and tracheid objects; the node keeps
// just the setup.
kStatus RoSetupNode_Init(RoSetupNode node, kType type, kObject setup, RoRole role, kObject sensor, kAlloc alloc)
{
    RoSetupNodeClass* obj = xRoSetupNode_CastRaw(node);

    kCheck(kObject_Init(node, type, alloc));
    // Clears everything behind the base header that kObject_Init has just filled in. It has to
    // come before the defaults below, which it would otherwise erase, and before the
    // constructions, so that handles not yet created are null if release runs on a half-built
    // node.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoSetupNodeClass) - sizeof(kObjectClass));
    obj->role = role;
    // Zero would be a valid index, so the absence of one has to be set explicitly after the
    // zeroing.
    obj->index = -1;
    obj->setup = setup;
    // From here on come the settings that start from a named option. Those not listed rest on the
    // zeroing, among them hasConfig, so a node that has read nothing writes without merging.
    obj->exposureMode = RO_EXPOSURE_MODE_SINGLE;
    obj->intensitySource = RO_INTENSITY_SOURCE_BOTH;
    obj->intensityMode = RO_INTENSITY_MODE_AUTO;
    obj->patternSequenceType = RO_PATTERN_SEQUENCE_TYPE_DEFAULT;
    obj->preFilter.type = RO_PREFILTER_TYPE_GAUSSIAN;
    obj->preFilter.length = RO_PREFILTER_LENGTH_OPTION_5;

    // The release function is passed along with the constructing steps because each kCheck can
    // leave the lambda early, with some owned objects built and the later ones still null.
    return xRoClass_InitChecked(node, RoSetupNode_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->exposureModeOptions, kTypeOf(k32s), 0, alloc));
        kCheck(kArrayList_Construct(&obj->intensitySourceOptions, kTypeOf(k32s), 0, alloc));
        kCheck(kArrayList_Construct(&obj->patternSequenceTypeOptions, kTypeOf(k32s), 0, alloc));
        kCheck(RoAdvanced_Construct(&obj->advanced, sensor, alloc));
        kCheck(RoTracheid_Construct(&obj->tracheid, sensor, alloc));
        kCheck(kArrayList_Construct(&obj->preFilter.typeOptions, kTypeOf(RoPreFilterType), 0, alloc));
        kCheck(kArrayList_Construct(&obj->preFilter.lengthOptions, kTypeOf(RoPreFilterLengthOption), 0, alloc));
        return kArrayList_Construct(&obj->preFilter.coefficientsCustomUserValues, kTypeOf(k64f), 0, alloc);
    });
}

// Lets go of the owned objects first and the base object last, since the handles are fields of the
// object that the base release ends. An object added to RoSetupNode_Init needs an entry here too.
kStatus RoSetupNode_VRelease(RoSetupNode node)
{
    RoSetupNodeClass* obj = kCast(RoSetupNode, node);

    // The setup is not in this list: the node only refers to it, and destroying a node leaves its
    // setup alone. A failure here returns before the base release.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(preFilter.coefficientsCustomUserValues),
                                  RO_DESTROY(preFilter.lengthOptions), RO_DESTROY(preFilter.typeOptions),
                                  RO_DESTROY(tracheid), RO_DESTROY(advanced), RO_DISPOSE(intensitySourceOptions),
                                  RO_DISPOSE(exposureModeOptions), RO_DISPOSE(patternSequenceTypeOptions)}));
    return kObject_VRelease(node);
}

// Reads straight into the live fields without a rollback. If a row fails, the rows before it have
// already changed the node, and the error goes to the caller.
kStatus RoSetupNode_ReadConfig(RoSetupNode node, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSetupNode, node, kERROR_PARAMETER);

    RoRemembered_Set(&obj->config, RoModel_Sensor(obj), xml, item);
    // The flag is dropped before the table runs and set again only after its last row. A read that
    // fails halfway therefore leaves it false, and a later write does not merge an element that
    // was never fully read.
    obj->hasConfig = kFALSE;
    kCheck(RoRows_Read(node, xml, item, readRows));
    obj->hasConfig = kTRUE;
    return kOK;
}

// Takes the "PreFilter" element itself, not the device. It can be called directly or be reached
// through the hook in the device's read table.
kStatus RoSetupNode_ReadPreFilter(RoSetupNode node, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSetupNode, node, kERROR_PARAMETER);
    kXmlItem coefficients = kNULL;
    kSize count = 0;

    // The table runs first because its hook makes a missing "Coefficients" a kERROR_PARAMETER, so
    // the lookup below has an element to find.
    kCheck(RoRows_Read(node, xml, item, preFilterRows));
    coefficients = kXml_Child(xml, item, "Coefficients");
    // Values beyond the array's capacity are dropped. The count is only a local here, as the
    // number in use comes from the prefilter's length through CoefficientCount.
    return ReadDoubles(node, xml, coefficients, obj->preFilter.coefficients, RO_PREFILTER_COEFFICIENT_CAPACITY,
                       &count);
}

// The current field values are written first, and the remembered element is merged in only
// afterwards, so the merge works on a finished element.
kStatus RoSetupNode_WriteConfig(RoSetupNode node, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoSetupNode, node, kERROR_PARAMETER);
    RoSensor sensor = RoModel_Sensor(obj);

    kCheck(RoRows_Write(node, xml, item, writeRows));
    // Without a completely read configuration there is nothing to merge, and the element holds
    // just what the write table produced.
    if (!obj->hasConfig)
        return kOK;
    // The names are looked up in the element just written, so each must be a child the write table
    // creates. "Tracking", for example, comes from the row "Tracking/Enabled", and "Material" from
    // a WriteChildObject hook.
    for (const kChar* name : mergedChildren)
        kCheck(RoRemembered_MergeChild(&obj->config, sensor, name, xml, kXml_Child(xml, item, name)));
    return RoRemembered_Merge(&obj->config, sensor, xml, item);
}

// Forgets the remembered element but leaves the settings as they are. The next write gives the
// same table output without a merge, until another read succeeds.
kStatus RoSetupNode_ClearConfig(RoSetupNode node)
{
    RO_OBJ_OR(RoSetupNode, node, kERROR_PARAMETER);

    obj->hasConfig = kFALSE;
    RoRemembered_Clear(&obj->config);
    return kOK;
}

// Passing RO_ACCESSOR_DEFINE makes the accessor list expand into definitions here, so an accessor
// is added or changed in the list and not written out by hand.
RO_SETUP_NODE_ACCESSORS(RO_ACCESSOR_DEFINE)
