// A device's advanced acquisition settings ("Material"): glue, read and write tables, accessors, and the
// older RoMaterial names.
#include <RoRer/Config/RoAdvanced.h>

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Config/RoNumberText.h>
#include <RoRer/Config/RoXmlText.h>

#include <algorithm>
#include <cfloat>

// Loads and saves the advanced settings of one device as XML, mostly through tables that pair an
// element path or attribute with a field of the record. Reading goes from the type to the spot,
// camera and dynamic exposure groups and then the trailing settings; hooks and a small helper
// handle the cases a plain row cannot express. The element being read is remembered first, and
// writing puts out the children as text and then merges with that remembered element. The record
// also holds the limits and option lists that the setters test against, so a read changes which
// values are accepted later. The accessors and the older RoMaterial functions are generated from
// macro lists, except for the HDR parameter pair, which is written by hand.
kType xxRoAdvanced_type = kNULL;

namespace
{
// Short name for the row macros, which take the record type as an argument, and for the casts in
// the hooks.
typedef RoAdvancedClass Record;

// Room for the 255 characters an option list may have, plus the terminating null.
const kSize optionCapacity = 256;

// These three names are arrays with static storage because ReadonlyRule takes the name as a
// template argument, and a string literal is not allowed there.
constexpr kChar spotThreshold[] = "SpotThreshold";
constexpr kChar surfaceEncoding[] = "SurfaceEncoding";
constexpr kChar contrastThreshold[] = "ContrastThreshold";

// "used" with "readonly": the setting counts as used only when it is not read-only.
kStatus ApplyReadonly(kXml xml, kXmlItem element, kBool* used)
{
    // Keeps the parsed attribute apart from the flag, so an attribute that fails to parse leaves
    // the flag as it was.
    kBool readonly = kFALSE;

    // The flag can only be cleared here, never set: used="0" with readonly="0" returns at this
    // test and stays unused. A missing element or attribute also leaves the flag alone.
    if (!element || !*used || !kXml_AttrExists(xml, element, "readonly"))
        return kOK;
    kCheck(kXml_AttrBool(xml, element, "readonly", &readonly));
    *used = !readonly;
    return kOK;
}

// A hook takes only the object, document and item, so the child's name and the flag's byte offset
// from the start of the object are fixed at compile time. The rule changes a flag that is already
// stored, so its row must come after the one that reads "used"; placed earlier, its result would
// be overwritten.
template <const kChar* NAME, kSize USED>
kStatus ReadonlyRule(kObject object, kXml xml, kXmlItem item)
{
    return ApplyReadonly(xml, kXml_Child(xml, item, NAME), (kBool*)((kByte*)object + USED));
}

// The spot threshold's limits change only when both are given.
kStatus ReadSpotThresholdLimits(kObject object, kXml xml, kXmlItem item)
{
    RoElement32u& element = ((Record*)object)->spotThreshold;
    kXmlItem child = kXml_Child(xml, item, spotThreshold);

    // With only one of the two given, both old limits stay, which are 1 and 255 on a new object.
    // This avoids pairing a new minimum with an old maximum.
    if (!kXml_AttrExists(xml, child, "min") || !kXml_AttrExists(xml, child, "max"))
        return kOK;
    // The minimum is stored before the maximum is read, so a failure on "max" still leaves the new
    // minimum in place.
    kCheck(kXml_Attr32u(xml, child, "min", &element.min));
    return kXml_Attr32u(xml, child, "max", &element.max);
}

// The paths start at the "SpotContinuitySorting" element that ReadContinuity passes as the item,
// while the write table spells out the full path from the settings element.
const RoRow continuityRows[] = {
    RO_ROW(I32u, "MinimumSegmentSize", Record, spotContinuitySortingMinimumSegmentSize),
    RO_ROW(I32u, "SearchWindow/X", Record, spotContinuitySortingSearchWindowX),
    RO_ROW(I32u, "SearchWindow/Y", Record, spotContinuitySortingSearchWindowY),
};

// "SpotContinuitySorting" is optional; its three children are required once it is there.
kStatus ReadContinuity(kObject object, kXml xml, kXmlItem item)
{
    kXmlItem sorting = kXml_Child(xml, item, "SpotContinuitySorting");

    return sorting ? RoRows_Read(object, xml, sorting, continuityRows) : kOK;
}

// The first number of the list (count 1, or 0 when none reads), then the five attributes. The list is read
// whole, however long.
kStatus ReadHdrParameters(kObject object, kXml xml, kXmlItem item)
{
    Record* obj = (Record*)object;
    kXmlItem element = kXml_Child(xml, item, "HDRParameters");
    kArrayList values = kNULL;

    if (!element)
        return kOK;
    // A temporary list takes all the numbers, since the record has room for just one.
    kCheck(kArrayList_Construct(&values, kTypeOf(k64f), 0, kObject_Alloc(object)));

    // The status is kept rather than checked at once, because an early return here would leak the
    // temporary list.
    kStatus status = RoXmlText_Use(xml, element, kNULL, kObject_Alloc(object),
                                   [&](const kChar* text, kSize) { return RoOptionList_ParseList64f(text, values); });
    if (kSuccess(status))
    {
        // Three numbers in the text give min(3, 1) = 1, and an empty list gives 0. The capacity
        // comes from the array itself, so the count cannot exceed it.
        obj->hdrParametersCount = std::min<kSize>(kArrayList_Count(values), kCountOf(obj->hdrParameters));
        // Element 0 exists only when the list is not empty. With a count of 0 the old number stays
        // in the record, and the count is what tells the writer to leave it out.
        if (obj->hdrParametersCount > 0)
            obj->hdrParameters[0] = *kArrayList_AtT(values, 0, k64f);
    }
    // The list is destroyed before the status is checked, so success and failure both release it.
    kObject_Destroy(values);
    kCheck(status);
    // From here on the attributes are required. The number and count are already stored, so a
    // missing attribute fails the read without undoing them.
    kCheck(kXml_AttrBool(xml, element, "used", &obj->hdrParametersUsed));
    kCheck(kXml_Attr64f(xml, element, "min", &obj->hdrParametersValueMin));
    kCheck(kXml_Attr64f(xml, element, "max", &obj->hdrParametersValueMax));
    kCheck(kXml_Attr32u(xml, element, "countMin", &obj->hdrParametersCountMin));
    return kXml_Attr32u(xml, element, "countMax", &obj->hdrParametersCountMax);
}

kStatus WriteHdrParameters(kObject object, kXml xml, kXmlItem item)
{
    const Record* obj = (const Record*)object;
    const kSize written = std::min<kSize>(obj->hdrParametersCount, 1); // the one parameter kept
    kXmlItem element = kNULL;

    // The element is added even when there is no parameter, in which case its text is empty.
    kCheck(kXml_AddItem(xml, item, "HDRParameters", &element));
    // The temporary string lives until the end of this full expression, so its character pointer
    // stays valid for the whole call.
    return kXml_SetItemText(xml, element, RoNumberText::List(obj->hdrParameters, written).c_str());
}

// Supplies the record type, so a row names only the field. FIELD may be nested, as in
// spotThreshold.enabled.
#define xATTR(KIND, PATH, ATTR, PRESENCE, FIELD) RO_ROW_ATTR(KIND, PATH, ATTR, PRESENCE, Record, FIELD)
// The extra parentheses keep the comma between the template arguments from splitting them into two
// macro arguments. NAME must be one of the character arrays above.
#define xREADONLY(NAME, FIELD) RO_ROW_HOOK((ReadonlyRule<NAME, offsetof(Record, FIELD.enabled)>))
// A required setting: text (kERROR_PARAMETER without the element), "used", "value", "min", "max".
#define xREQUIRED_ELEMENT(KIND, PATH, FIELD)                                                                     \
    RO_ROW_MISSING(KIND, PATH, Record, FIELD.value, kERROR_PARAMETER), xATTR(Bool, PATH, "used", Required, FIELD.enabled), \
        xATTR(KIND, PATH, "value", Required, FIELD.systemValue), xATTR(KIND, PATH, "min", Required, FIELD.min),  \
        xATTR(KIND, PATH, "max", Required, FIELD.max)
// An optional setting with its used flag, system value and limits, required once the element is there.
#define xOPTIONAL_ELEMENT(KIND, PATH, FIELD)                                                                     \
    RO_ROW_OPTIONAL(KIND, PATH, Record, FIELD.value), xATTR(Bool, PATH, "used", IfPresent, FIELD.enabled),       \
        xATTR(KIND, PATH, "value", IfPresent, FIELD.systemValue), xATTR(KIND, PATH, "min", IfPresent, FIELD.min), \
        xATTR(KIND, PATH, "max", IfPresent, FIELD.max)

// The system value goes into a field of its own, so reading it does not disturb the type in
// effect.
const RoRow typeRows[] = {
    RO_ROW_MISSING(I32s, "Type", Record, type, kERROR_PARAMETER),
    xATTR(Bool, "Type", "used", Required, typeUsed),
    xATTR(I32s, "Type", "value", Required, typeSystemValue),
};

// The spot threshold is spelled out instead of using the required-element macro, because its
// limits may be missing and are left to a hook. Its read-only rule follows directly on the "used"
// row whose result it corrects.
const RoRow spotRows[] = {
    RO_ROW_MISSING(I32u, spotThreshold, Record, spotThreshold.value, kERROR_PARAMETER),
    xATTR(Bool, spotThreshold, "used", Required, spotThreshold.enabled),
    xREADONLY(spotThreshold, spotThreshold),
    xATTR(I32u, spotThreshold, "value", Required, spotThreshold.systemValue),
    RO_ROW_HOOK(ReadSpotThresholdLimits),
    xREQUIRED_ELEMENT(I32u, "SpotWidthMax", spotWidthMax),
    RO_ROW_MISSING(I32s, "SpotSelectionType", Record, spotSelectionType, kERROR_PARAMETER),
    xATTR(Bool, "SpotSelectionType", "used", Required, spotSelectionTypeUsed),
    xATTR(I32s, "SpotSelectionType", "value", Required, systemSpotSelectionType),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "SpotSelectionType", Optional, Record, spotSelectionTypeOptions,
                           optionCapacity),
};

// Continuity sorting goes through a hook because its children are required only when their parent
// is there. The translucent settings are looked up one by one, so one may be present without the
// others.
const RoRow sortingRows[] = {
    RO_ROW_HOOK(ReadContinuity),
    xOPTIONAL_ELEMENT(I32u, "SpotTranslucentSorting/OpaqueWidth", spotTranslucentSortingOpaqueWidth),
    xOPTIONAL_ELEMENT(I32u, "SpotTranslucentSorting/TranslucentWidth", spotTranslucentSortingTranslucentWidth),
    xOPTIONAL_ELEMENT(I32u, "SpotTranslucentSorting/MinLength", spotTranslucentSortingMinLength),
    RO_ROW_OPTIONAL(I32s, "SpotTranslucentSorting/ThreadingMode", Record, spotTranslucentSortingThreadingMode.value),
    xATTR(Bool, "SpotTranslucentSorting/ThreadingMode", "used", IfPresent, spotTranslucentSortingThreadingMode.enabled),
    xATTR(I32s, "SpotTranslucentSorting/ThreadingMode", "value", IfPresent,
          spotTranslucentSortingThreadingMode.systemValue),
    RO_ROW_OPTIONS_BOUNDED(Options32s, "SpotTranslucentSorting/ThreadingMode", Optional, Record,
                           spotTranslucentSortingThreadingModeOptions, optionCapacity),
};

// The gamma type is read with the camera settings but written with the dynamic exposure ones. A
// change to this setting therefore touches two groups.
const RoRow cameraRows[] = {
    xREQUIRED_ELEMENT(F64, "CameraGainAnalog", cameraGainAnalog),
    xREQUIRED_ELEMENT(F64, "CameraGainDigital", cameraGainDigital),
    RO_ROW_OPTIONAL(I32s, "HDRMode", Record, hdrMode),
    xATTR(Bool, "HDRMode", "used", IfPresent, hdrModeUsed),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "HDRMode", IfPresent, Record, hdrModeOptions, optionCapacity),
    RO_ROW_HOOK(ReadHdrParameters),
    RO_ROW_MISSING(I32u, "GammaType", Record, gammaType.value, kERROR_PARAMETER),
    xATTR(Bool, "GammaType", "used", Required, gammaType.enabled),
    xATTR(I32u, "GammaType", "value", Required, gammaType.systemValue),
};

// Both settings must be present with all their attributes, even when the device does not use them.
const RoRow dynamicRows[] = {
    xREQUIRED_ELEMENT(F64, "DynamicSensitivity", dynamicSensitivity),
    xREQUIRED_ELEMENT(I32u, "DynamicThreshold", dynamicThreshold),
};

// The elements here are optional. Both read-only rules come after the row that fills their flag;
// for the contrast threshold that row is inside the optional-element macro.
const RoRow trailingRows[] = {
    RO_ROW_OPTIONAL(Bool, "SensitivityCompensationEnabled", Record, sensitivityCompensationEnabled.value),
    xATTR(Bool, "SensitivityCompensationEnabled", "used", IfPresent, sensitivityCompensationEnabled.enabled),
    xATTR(Bool, "SensitivityCompensationEnabled", "value", IfPresent, sensitivityCompensationEnabled.systemValue),
    RO_ROW_OPTIONAL(I32u, surfaceEncoding, Record, encoding.value),
    xATTR(Bool, surfaceEncoding, "used", IfPresent, encoding.enabled),
    xREADONLY(surfaceEncoding, encoding),
    xATTR(I32u, surfaceEncoding, "value", IfPresent, encoding.systemValue),
    RO_ROW_OPTIONAL(I32s, "SurfacePhaseFilter", Record, phaseFilter),
    xOPTIONAL_ELEMENT(I32u, contrastThreshold, contrastThreshold),
    xREADONLY(contrastThreshold, contrastThreshold),
};

// The null path means the item itself, which here is the compatibility element and not a parent
// holding it. The mode has no row in the write tables below.
const RoRow intensityCompatibilityRows[] = {
    RO_ROW(Bool, kNULL, Record, famCCompatibilityMode.value),
    xATTR(Bool, kNULL, "used", Required, famCCompatibilityMode.enabled),
};

// Writing: every child as text, in the element's order.
const RoRow typeWriteRows[] = {RO_ROW(I32s, "Type", Record, type)};

// Only the values in effect are written; used flags, system values and limits have no rows.
// Settings that are optional on reading are written too, so one that was neither read nor set goes
// out as 0 from the cleared record, except where RoAdvanced_Init gives a default.
const RoRow spotWriteRows[] = {
    RO_ROW(I32u, spotThreshold, Record, spotThreshold.value),
    RO_ROW(I32u, "SpotWidthMax", Record, spotWidthMax.value),
    RO_ROW(I32s, "SpotSelectionType", Record, spotSelectionType),
    RO_ROW(I32u, "SpotWidthMin", Record, spotWidthMin.value),
    RO_ROW(I32u, "WidthThreshold", Record, widthThreshold.value),
    RO_ROW(I32u, "SpotSumMin", Record, spotSumMin.value),
    RO_ROW(I32u, "SobelEdgeWindow", Record, sobelEdgeWindow.value),
    RO_ROW(I32u, "SpotContinuitySorting/MinimumSegmentSize", Record, spotContinuitySortingMinimumSegmentSize),
    RO_ROW(I32u, "SpotContinuitySorting/SearchWindow/X", Record, spotContinuitySortingSearchWindowX),
    RO_ROW(I32u, "SpotContinuitySorting/SearchWindow/Y", Record, spotContinuitySortingSearchWindowY),
    RO_ROW(I32u, "SpotTranslucentSorting/OpaqueWidth", Record, spotTranslucentSortingOpaqueWidth.value),
    RO_ROW(I32u, "SpotTranslucentSorting/TranslucentWidth", Record, spotTranslucentSortingTranslucentWidth.value),
    RO_ROW(I32u, "SpotTranslucentSorting/MinLength", Record, spotTranslucentSortingMinLength.value),
    RO_ROW(I32s, "SpotTranslucentSorting/ThreadingMode", Record, spotTranslucentSortingThreadingMode.value),
};

// The HDR parameter needs a hook because its text is built from the array and its count, not from
// a single field.
const RoRow cameraWriteRows[] = {
    RO_ROW(F64, "CameraGainAnalog", Record, cameraGainAnalog.value),
    RO_ROW(F64, "CameraGainDigital", Record, cameraGainDigital.value),
    RO_ROW(I32s, "HDRMode", Record, hdrMode),
    RO_ROW_HOOK(WriteHdrParameters),
};

// The gamma type is written here, after the dynamic threshold, to keep the order of the children.
const RoRow dynamicWriteRows[] = {
    RO_ROW(F64, "DynamicSensitivity", Record, dynamicSensitivity.value),
    RO_ROW(I32u, "DynamicThreshold", Record, dynamicThreshold.value),
    RO_ROW(I32u, "GammaType", Record, gammaType.value),
};

// These four children close the element, so this table has to be written after the three groups.
const RoRow trailingWriteRows[] = {
    RO_ROW(Bool, "SensitivityCompensationEnabled", Record, sensitivityCompensationEnabled.value),
    RO_ROW(I32u, surfaceEncoding, Record, encoding.value),
    RO_ROW(I32s, "SurfacePhaseFilter", Record, phaseFilter),
    RO_ROW(I32u, contrastThreshold, Record, contrastThreshold.value),
};

#undef xATTR
#undef xREADONLY
#undef xREQUIRED_ELEMENT
#undef xOPTIONAL_ELEMENT
} // namespace

kStatus xxRoAdvanced_Register(kAssembly assembly, const kChar* name)
{
    // Release is the only method replaced, because the record owns option lists that the base
    // class knows nothing about.
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoAdvanced_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoAdvanced_type, name, xxRoAdvanced_Base(), xxRoAdvanced_BaseName(),
                             sizeof(RoAdvancedClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoAdvanced_Construct(RoAdvanced* advanced, kObject sensor, kAlloc allocator)
{
    // The sensor is handed through to RoAdvanced_Init as its extra argument.
    return xRoClass_Construct(advanced, kTypeOf(RoAdvanced), allocator, RoAdvanced_Init, sensor);
}

kStatus RoAdvanced_Init(RoAdvanced advanced, kType type, kObject sensor, kAlloc alloc)
{
    // The raw cast is used because the object gets its type only from kObject_Init below; the
    // other methods use kCast.
    RoAdvancedClass* obj = xRoAdvanced_CastRaw(advanced);

    kCheck(kObject_Init(advanced, type, alloc));
    // Clears the record but skips the base part that kObject_Init has just filled. The list
    // handles start as null this way, so if building one of them fails, the later ones do not hold
    // garbage.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoAdvancedClass) - sizeof(kObjectClass));
    // The sensor is borrowed: RoAdvanced_VRelease does not release it, so it has to outlive this
    // object.
    obj->sensor = sensor;
    RoRemembered_Clear(&obj->remembered);
    obj->type = RO_ADVANCED_TYPE_DIFFUSE;
    obj->spotSelectionType = RO_SPOT_SELECTION_TYPE_BEST;
    // These two ranges serve until a read replaces them. They are needed because the spot
    // threshold may come without limits and the contrast threshold may be missing altogether,
    // while their setters still test against the limits.
    obj->spotThreshold.min = 1;
    obj->spotThreshold.max = 255;
    obj->contrastThreshold.min = 1;
    obj->contrastThreshold.max = 50;

    // The lists are built inside a lambda so that a failing kCheck returns to
    // xRoClass_InitChecked, which has the release function at hand, instead of leaving
    // RoAdvanced_Init directly.
    return xRoClass_InitChecked(advanced, RoAdvanced_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->spotSelectionTypeOptions, kTypeOf(RoSpotSelectionType), 0, alloc));
        kCheck(kArrayList_Construct(&obj->spotTranslucentSortingThreadingModeOptions,
                                    kTypeOf(RoTranslucentThreadingMode), 0, alloc));
        // The element type is k32u rather than the mode type, in line with the unsigned option row
        // and with the setter, which casts the mode to k32u before looking it up.
        return kArrayList_Construct(&obj->hdrModeOptions, kTypeOf(k32u), 0, alloc);
    });
}

kStatus RoAdvanced_VRelease(RoAdvanced advanced)
{
    RoAdvancedClass* obj = kCast(RoAdvanced, advanced);

    // The option lists are what the record owns. A list added to the record must be added here as
    // well as in RoAdvanced_Init.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(hdrModeOptions), RO_DISPOSE(spotSelectionTypeOptions),
                                  RO_DISPOSE(spotTranslucentSortingThreadingModeOptions)}));
    // The base release comes last, since the lists are reached through this object.
    return kObject_VRelease(advanced);
}

kStatus RoAdvanced_Read(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    RoAdvancedClass* obj = kCast(RoAdvanced, advanced);

    // Done before any parsing, so a later RoAdvanced_Write merges with this element even if one of
    // the reads below fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    // The groups write straight into the record. An error stops the read but keeps what was
    // already stored, so after a failure the record may mix new and old settings.
    kCheck(RoRows_Read(advanced, xml, item, typeRows));
    kCheck(RoAdvanced_ReadSpotSettings(advanced, xml, item));
    kCheck(RoAdvanced_ReadCameraSettings(advanced, xml, item));
    kCheck(RoAdvanced_ReadDynamicExposureSettings(advanced, xml, item));
    return RoRows_Read(advanced, xml, item, trailingRows);
}

kStatus RoAdvanced_ReadSpotSettings(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    RoAdvancedClass* obj = kCast(RoAdvanced, advanced);
    // Pairs each child name with the field it fills. The four settings share one layout and the
    // read-only rule, so a single helper reads them; a new one needs an entry here and a row in
    // spotWriteRows.
    const struct
    {
        const kChar* name;
        RoElement32u* element;
    } tunables[] = {{"SpotWidthMin", &obj->spotWidthMin},
                    {"WidthThreshold", &obj->widthThreshold},
                    {"SpotSumMin", &obj->spotSumMin},
                    {"SobelEdgeWindow", &obj->sobelEdgeWindow}};

    kCheck(RoRows_Read(advanced, xml, item, spotRows));
    // A missing child is not an error, but one that is present and malformed ends the whole read
    // before the sorting settings.
    for (const auto& tunable : tunables)
        kCheck(RoAdvanced_ReadTunableParams(advanced, tunable.name, tunable.element, xml, item));
    return RoRows_Read(advanced, xml, item, sortingRows);
}

kStatus RoAdvanced_ReadCameraSettings(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    return RoRows_Read(kCast(RoAdvanced, advanced), xml, item, cameraRows);
}

kStatus RoAdvanced_ReadDynamicExposureSettings(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    return RoRows_Read(kCast(RoAdvanced, advanced), xml, item, dynamicRows);
}

kStatus RoAdvanced_ReadTunableParams(RoAdvanced advanced, const kChar* paramStr, RoElement32u* element, kXml xml,
                                     kXmlItem item)
{
    kXmlItem child = kXml_Child(xml, item, paramStr);

    // Tested before the missing child, so a wrong argument is reported even when the document has
    // no such element.
    if (!kCast(RoAdvanced, advanced) || !element)
        return kERROR_PARAMETER;
    // The value, flag and limits keep what they had from initialisation or an earlier read.
    if (!child)
        return kOK;
    // Once the child is there, its text and three attributes are required. They are stored one at
    // a time, so a missing "max" fails after the value, flag and minimum have changed.
    kCheck(kXml_Item32u(xml, child, &element->value));
    kCheck(kXml_AttrBool(xml, child, "used", &element->enabled));
    kCheck(kXml_Attr32u(xml, child, "min", &element->min));
    kCheck(kXml_Attr32u(xml, child, "max", &element->max));
    // Must follow the reading of "used", which it corrects: used="1" with readonly="1" ends as not
    // enabled.
    return ApplyReadonly(xml, child, &element->enabled);
}

kStatus RoAdvanced_ReadIntensityCompatibility(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    // RoAdvanced_Read does not call this, because the mode has its own element under the device.
    // The caller passes that element as the item.
    return RoRows_Read(kCast(RoAdvanced, advanced), xml, item, intensityCompatibilityRows);
}

kStatus RoAdvanced_Write(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    RoAdvancedClass* obj = kCast(RoAdvanced, advanced);

    // The calls follow the order the children must have in the element, so they cannot be
    // rearranged freely.
    kCheck(RoRows_Write(advanced, xml, item, typeWriteRows));
    kCheck(RoAdvanced_WriteSpotSettings(advanced, xml, item));
    kCheck(RoAdvanced_WriteCameraSettings(advanced, xml, item));
    kCheck(RoAdvanced_WriteDynamicExposureSettings(advanced, xml, item));
    kCheck(RoRows_Write(advanced, xml, item, trailingWriteRows));
    // Runs last, when the item already holds the children written above. An earlier error returns
    // without merging.
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

kStatus RoAdvanced_WriteSpotSettings(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    return RoRows_Write(kCast(RoAdvanced, advanced), xml, item, spotWriteRows);
}

kStatus RoAdvanced_WriteCameraSettings(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    return RoRows_Write(kCast(RoAdvanced, advanced), xml, item, cameraWriteRows);
}

kStatus RoAdvanced_WriteDynamicExposureSettings(RoAdvanced advanced, kXml xml, kXmlItem item)
{
    return RoRows_Write(kCast(RoAdvanced, advanced), xml, item, dynamicWriteRows);
}

// Expands the header's list into function bodies. A range entry such as SpotThreshold gives six
// functions: the setter, the getter, two limit getters, the used getter and the system-value
// getter. The header declares them from the same list, so a setting added there appears in both
// places.
RO_ADVANCED_ACCESSORS(RO_ACCESSOR_DEFINE)

namespace
{
// The one kept parameter at index 0, held to the count limits' unsigned difference.
kBool IsHdrIndex(const RoAdvancedClass* obj, k32u index)
{
    // The array bound keeps the index inside the record. With count limits 1 and 3 the difference
    // is 2, so index 1 passes the first test but fails the second, as the array has one element.
    // Index 0 passes for any limits, because an unsigned difference is never below 0.
    return index <= obj->hdrParametersCountMax - obj->hdrParametersCountMin && index < kCountOf(obj->hdrParameters);
}
} // namespace

k64f RoAdvanced_HdrParameters(RoAdvanced advanced, k32u index)
{
    RO_OBJ_OR(RoAdvanced, advanced, 0);

    // Synchronising comes before the index test, so the count limits and the number returned
    // belong to the same state of the configuration.
    RoSensor_SyncConfig(obj->sensor);
    return IsHdrIndex(obj, index) ? obj->hdrParameters[index] : 0.0;
}

kStatus RoAdvanced_SetHdrParameters(RoAdvanced advanced, k32u index, k64f value)
{
    RO_OBJ_OR(RoAdvanced, advanced, kERROR_PARAMETER);
    const k64f min = obj->hdrParametersValueMin;
    const k64f max = obj->hdrParametersValueMax;

    // NaN needs its own test, since comparisons with it are false and would let it through. The
    // epsilon is absolute, so its effect depends on the size of the number: with limits 1 and 10,
    // the value 10 is accepted because 10 + DBL_EPSILON rounds back to 10, while 1 is refused
    // because 1 - DBL_EPSILON is below 1.
    if (!IsHdrIndex(obj, index) || RoCheck::IsNotANumber(value) || value - DBL_EPSILON < min ||
        value + DBL_EPSILON > max)
        return kERROR_PARAMETER;

    // The larger of value and min (min when they do not compare), then the smaller of that and max.
    const k64f atLeastMin = (value > min) ? value : min;
    // With ordinary numbers as limits an accepted value is stored unchanged: 5 between 1 and 10
    // stays 5 in both steps.
    obj->hdrParameters[index] = (atLeastMin < max) ? atLeastMin : max;
    return kOK;
}

// The cast is there because the older name may return a different type, as with RoMaterialType
// where the RoAdvanced function returns RoAdvancedType.
#define xRO_MATERIAL_DEFINE_GET(SUFFIX, TYPE)                                                                    \
    TYPE RoMaterial_##SUFFIX(RoMaterial material)                                                                \
    {                                                                                                            \
        return (TYPE)RoAdvanced_##SUFFIX(material);                                                              \
    }
// SUFFIX already contains the verb, such as SetType or EnableSensitivityCompensation, so nothing
// is added to it.
#define xRO_MATERIAL_DEFINE_SET(SUFFIX, TYPE)                                                                    \
    kStatus RoMaterial_##SUFFIX(RoMaterial material, TYPE value)                                                 \
    {                                                                                                            \
        return RoAdvanced_##SUFFIX(material, value);                                                             \
    }
// TYPE is not used, as a count is a kSize; it is accepted so that all forms take the same
// arguments.
#define xRO_MATERIAL_DEFINE_COUNT(SUFFIX, TYPE)                                                                  \
    kSize RoMaterial_##SUFFIX(RoMaterial material)                                                               \
    {                                                                                                            \
        return RoAdvanced_##SUFFIX(material);                                                                    \
    }
// The index is passed on untested, so the RoAdvanced function decides what happens when it is out
// of range.
#define xRO_MATERIAL_DEFINE_AT(SUFFIX, TYPE)                                                                     \
    TYPE RoMaterial_##SUFFIX(RoMaterial material, kSize index)                                                   \
    {                                                                                                            \
        return RoAdvanced_##SUFFIX(material, index);                                                             \
    }
// Picks the macro by pasting FORM onto the name: SET with SetType and RoMaterialType becomes
// RoMaterial_SetType, which calls RoAdvanced_SetType.
#define xRO_MATERIAL_DEFINE(FORM, SUFFIX, TYPE) xRO_MATERIAL_DEFINE_##FORM(SUFFIX, TYPE)
// The header declares the older names from this same list. Settings that are not in it, such as
// the contrast threshold, can be reached only through the RoAdvanced names.
RO_MATERIAL_FORWARDERS(xRO_MATERIAL_DEFINE)
