// The tool options of the collection: the read of "ToolOptions" in its two forms, and the lookups that use
// the options.
#include <RoRer/Tools/ViZovar.h>
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoFeatures.h>
#include <RoRer/Tools/RoMeasurements.h>
#include <RoRer/Tools/RoPositionMatch.h>
#include <RoRer/RoSensorConfig.h>
#include <RoRer/Config/RoModelHold.h>
#include <Basis/Data/kString.h>

#include <cstring>

namespace
{
RoToolOptionClass* OptionOf(RoToolOption option)
{
    return xRoToolOption_CastRaw(option);
}

// The option at position i keeps its place, unread, while its name is `name`; otherwise a new option is
// constructed and filled by fill(option).
template <class Fill>
kStatus MatchOption(ViZovarClass* obj, kSize i, const kChar* name, Fill fill)
{
    // Keeping an option whose name still matches preserves the object behind handles that callers
    // already hold. The last callback does nothing, which is why a kept option is not filled
    // again.
    return RoPositionMatch::Match(
        obj->toolOptions, i, [&](kObject existing) { return strcmp(OptionOf(existing)->name, name) == 0; },
        [&](kObject* created) {
            kCheck(RoToolOption_Construct(created, kObject_Alloc(obj)));
            kStatus status = fill(*created);
            // A fill that stops halfway must not leave a partly read option behind, so the new
            // object is destroyed and the fill's status is passed on.
            if (!kSuccess(status))
                kDestroyRef(created);
            return status;
        },
        [](kObject) { return kOK; });
}

// Fills one record per child of the option element's child `listName`, in zeroed records; no such child
// leaves the list as it is.
template <class T, class Fill>
kStatus ReadRecords(kXml xml, kXmlItem toolOptionNode, const kChar* listName, kArrayList list, Fill fill)
{
    kXmlItem listItem = kXml_Child(xml, toolOptionNode, listName);
    if (!listItem)
        return kOK;

    // Clearing before the resize makes every record a new one. A resize alone would keep the old
    // contents of the records that stay, and a fill that fails early would leave them mixed with
    // new values.
    kCheck(kArrayList_Clear(list));
    // The list gets its full size before the loop, so the record pointers given to fill are not
    // moved by later growth, and j stays below the count because both come from the same children.
    kCheck(kArrayList_Resize(list, kXml_ChildCount(xml, listItem)));
    kSize j = 0;
    for (kXmlItem child = kXml_FirstChild(xml, listItem); child; child = kXml_NextSibling(xml, child), ++j)
        kCheck(fill(child, (T*)kArrayList_At(list, j)));
    return kOK;
}

// The option of the tool's class: the first option whose name the name table gives the tool's class, or a
// custom option named as the extensible tool's type.
RoToolOption ToolOptionOf(ViZovarClass* obj, RoTool tool)
{
    // Takes the options in list order and turns each name into a class. The quiet lookup is used
    // because a custom tool's name is not expected in the name table.
    for (kSize i = 0; i < kArrayList_Count(obj->toolOptions); ++i)
    {
        RoToolOption option = RoPositionMatch::At(obj->toolOptions, i);
        kType type = kNULL;
        if (!kSuccess(xViZovar_FindToolType(OptionOf(option)->name, &type)))
        {
            // A custom option stands for this tool if it is marked extensible, the tool is an
            // extensible one and its type text equals the option's name. Comparing classes alone
            // would let one custom option match tools of another custom type.
            kBool isOwnCustom = OptionOf(option)->isExtensibleTool && RoTool_IsRoExtTool(tool) &&
                                strcmp(RoExtTool_Type(tool), OptionOf(option)->name) == 0;
            type = isOwnCustom ? kTypeOf(RoExtTool) : kNULL;
        }
        // The classes are compared exactly, so an option for a base class does not match a tool of
        // a derived one.
        if (type && type == kObject_Type(tool))
            return option;
    }
    return kNULL;
}

// The options named as the tool class, in order; the first record that matches.
template <class T, class Matches>
const T* FindRecord(ViZovarClass* obj, kType toolClass, kArrayList RoToolOptionClass::*list, Matches matches)
{
    kText64 toolName = "";
    if (!kSuccess(ViZovar_FormatToolType(toolClass, toolName, sizeof(toolName))))
        return kNULL;
    // Does not stop at the first option of the tool's name: if two options share it and the first
    // has no matching record, the second is searched too. The record returned lies inside the
    // option's list, so it must not be kept across a new read of the options.
    for (kSize i = 0; i < kArrayList_Count(obj->toolOptions); ++i)
    {
        RoToolOptionClass* option = OptionOf(RoPositionMatch::At(obj->toolOptions, i));
        if (strcmp(option->name, toolName) != 0)
            continue;
        for (kSize j = 0; j < kArrayList_Count(option->*list); ++j)
        {
            const T* record = (const T*)kArrayList_At(option->*list, j);
            if (matches(*record))
                return record;
        }
    }
    return kNULL;
}
} // namespace

// Reads the options by position, so that unchanged ones survive a re-read. With A, B, C stored and
// A, C in the document, A is kept, position 1 gets a new option C because B differs, and Trim is
// called with 2. A failure returns early, with the positions before it already handled.
kStatus ViZovar_ReadOptions(ViZovar tools, kXml xml, kXmlItem optionsItem)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    kSize i = 0;

    // The "options" attribute marks the older form, a single text of names; its presence alone
    // decides which reader runs, and child elements are then ignored.
    if (kXml_AttrExists(xml, optionsItem, "options"))
        return ViZovar_LegacyOptionsRead(tools, xml, optionsItem);

    for (kXmlItem child = kXml_FirstChild(xml, optionsItem); child; child = kXml_NextSibling(xml, child), ++i)
    {
        kCheck(MatchOption(obj, i, kXml_ItemName(xml, child), [&](RoToolOption option) {
            RoToolOptionClass* record = OptionOf(option);
            kCheck(kXml_AttrBool(xml, child, "isCustom", &record->isExtensibleTool));
            kCheck(kStrCopy(record->name, sizeof(record->name), kXml_ItemName(xml, child)));
            kCheck(ViZovar_ReadMeasurementsOptions(xml, child, option));
            kCheck(ViZovar_ReadFeaturesOptions(xml, child, option));
            return ViZovar_ReadToolDataOutputOptions(xml, child, option);
        }));
    }
    kCheck(RoPositionMatch::Trim(obj->toolOptions, i));
    // Set after the whole list was read, so a failed read leaves the flag as it was.
    obj->isToolOptionsLegacy = kFALSE;
    return kOK;
}

// Reads a comma-separated list of names: "A,B" gives two options with just their names filled in,
// as this form carries no measurement, feature or data output records. From the split onwards
// errors travel in status instead of returning, so that the text and the name list are released at
// the single exit.
kStatus ViZovar_LegacyOptionsRead(ViZovar tools, kXml xml, kXmlItem optionsItem)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    kString text = kNULL;
    kArrayList names = kNULL;

    kCheck(kString_Construct(&text, "", kNULL));
    kStatus status = kXml_AttrString(xml, optionsItem, "options", text);
    if (kSuccess(status))
        status = kString_SplitEx(text, ",", &names, kTRUE, kNULL);
    // The name list is usable only if the split succeeded; otherwise the count is 0 and the loop
    // does not run.
    kSize count = kSuccess(status) ? kArrayList_Count(names) : 0;
    for (kSize i = 0; kSuccess(status) && i < count; ++i)
    {
        // The characters belong to the string in the name list, which therefore has to live until
        // the loop is over; each new option gets its own copy.
        const kChar* name = kString_Chars(*(kString*)kArrayList_At(names, i));
        status = MatchOption(obj, i, name, [&](RoToolOption option) {
            return kStrCopy(OptionOf(option)->name, sizeof(kText64), name);
        });
    }
    if (kSuccess(status))
        status = RoPositionMatch::Trim(obj->toolOptions, count);
    if (kSuccess(status))
        obj->isToolOptionsLegacy = kTRUE;
    // The list holds string objects, so it is disposed of together with its items; destroying just
    // the list would leak the strings.
    kObject_Dispose(names);
    kObject_Destroy(text);
    return status;
}

// The child's element name becomes the record's name, which ViZovar_FindMeasurementOption and
// ViZovar_AddMeasurementByName compare with. A failed attribute read ends the read of the whole
// option.
kStatus ViZovar_ReadMeasurementsOptions(kXml xml, kXmlItem toolOptionNode, RoToolOption option)
{
    return ReadRecords<RoMeasurementOption>(
        xml, toolOptionNode, "MeasurementOptions", OptionOf(option)->measurementOptions,
        [&](kXmlItem child, RoMeasurementOption* record) {
            kCheck(kStrCopy(record->name, sizeof(record->name), kXml_ItemName(xml, child)));
            kCheck(kXml_AttrSize(xml, child, "minCount", &record->minCount));
            return kXml_AttrSize(xml, child, "maxCount", &record->maxCount);
        });
}

kStatus ViZovar_ReadFeaturesOptions(kXml xml, kXmlItem toolOptionNode, RoToolOption option)
{
    return ReadRecords<RoFeatureOption>(
        xml, toolOptionNode, "FeatureOptions", OptionOf(option)->featureOptions,
        [&](kXmlItem child, RoFeatureOption* record) {
            kText64 dataType = "";
            kCheck(kXml_AttrText(xml, child, "dataType", dataType, sizeof(dataType)));
            kCheck(RoFeatures_ParseDataType(dataType, &record->dataType));
            // The element name goes to type and the display name to name, unlike measurement
            // records, where the element name is the name. ViZovar_FindFeatureOption depends on
            // this and compares type.
            kCheck(kStrCopy(record->type, sizeof(record->type), kXml_ItemName(xml, child)));
            kCheck(kXml_AttrText(xml, child, "displayName", record->name, sizeof(record->name)));
            kCheck(kXml_AttrSize(xml, child, "minCount", &record->minCount));
            return kXml_AttrSize(xml, child, "maxCount", &record->maxCount);
        });
}

kStatus ViZovar_ReadToolDataOutputOptions(kXml xml, kXmlItem toolOptionNode, RoToolOption option)
{
    return ReadRecords<RoToolDataOutputOption>(
        xml, toolOptionNode, "ToolDataOutputOptions", OptionOf(option)->toolDataOutputOptions,
        [&](kXmlItem child, RoToolDataOutputOption* record) {
            k32s dataType = 0;
            kCheck(kXml_Attr32s(xml, child, "dataType", &dataType));
            // The data type is a number here, not a text as for features. A number outside the
            // accepted set does not fail the read: 10 is stored as RO_DATA_TYPE_NONE, while 11 is
            // kept.
            record->dataType = ViZovar_IsValidDataTypeOption(dataType) ? (RoDataType)dataType : RO_DATA_TYPE_NONE;
            kCheck(kStrCopy(record->type, sizeof(record->type), kXml_ItemName(xml, child)));
            kCheck(kXml_AttrText(xml, child, "displayName", record->name, sizeof(record->name)));
            kCheck(kXml_AttrSize(xml, child, "minCount", &record->minCount));
            return kXml_AttrSize(xml, child, "maxCount", &record->maxCount);
        });
}

// Accepts all negative values, 2 to 9, 11 and 512. So -1, 2 and 9 pass, while 0, 1, 10 and 12 do
// not.
kBool ViZovar_IsValidDataTypeOption(k32s value)
{
    return value < 0 || (value >= 2 && value <= 9) || value == 11 || value == 512;
}

kSize ViZovar_ToolOptionCount(ViZovar tools)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    RoSensor_SyncConfig(obj->sensor);
    return kArrayList_Count(obj->toolOptions);
}

// Synchronises before the bounds check, as the count does, so index is measured against the
// current options. A sync can re-read them, so a count taken earlier may no longer hold.
RoToolOption ViZovar_ToolOptionAt(ViZovar tools, kSize index)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    RoSensor_SyncConfig(obj->sensor);
    xkCheckIn(__FILE__, index < kArrayList_Count(obj->toolOptions));
    return RoPositionMatch::At(obj->toolOptions, index);
}

// Looks at the options as last read, without a sync. A class without a row in the name table is
// reported as not listed.
kBool ViZovar_IsToolInOptionsList(ViZovar tools, kType toolClass)
{
    kText64 name = "";

    // A sensor without a collection (never connected) offers nothing.
    if (!tools)
        return kFALSE;
    ViZovarClass* obj = kCast(ViZovar, tools);
    if (!kSuccess(ViZovar_FormatToolType(toolClass, name, sizeof(name))))
        return kFALSE;
    for (kSize i = 0; i < kArrayList_Count(obj->toolOptions); ++i)
    {
        if (strcmp(OptionOf(RoPositionMatch::At(obj->toolOptions, i))->name, name) == 0)
            return kTRUE;
    }
    return kFALSE;
}

// Both classes are first turned into names, since the options hold text: the measurement class
// here, the tool class in FindRecord. Null means that a class has no name, no option fits or no
// record matches.
const RoMeasurementOption* ViZovar_FindMeasurementOption(ViZovar tools, kType toolClass, kType measurementClass)
{
    kText64 name = "";
    if (!kSuccess(RoMeasurements_FormatType(measurementClass, name, sizeof(name))))
        return kNULL;
    return FindRecord<RoMeasurementOption>(kCast(ViZovar, tools), toolClass, &RoToolOptionClass::measurementOptions,
                                           [&](const RoMeasurementOption& record) {
                                               return strcmp(record.name, name) == 0;
                                           });
}

const RoFeatureOption* ViZovar_FindFeatureOption(ViZovar tools, kType toolClass, kType featureClass)
{
    kText64 type = "";
    if (!kSuccess(RoFeatures_FormatType(featureClass, type, sizeof(type))))
        return kNULL;
    return FindRecord<RoFeatureOption>(kCast(ViZovar, tools), toolClass, &RoToolOptionClass::featureOptions,
                                       [&](const RoFeatureOption& record) { return strcmp(record.type, type) == 0; });
}

kStatus ViZovar_AddMeasurementByName(ViZovar tools, RoTool tool, const kChar* type, const kChar* name,
                                     RoMeasurement* measurement)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    RoModelHold held(tool);

    if (!RoSensor_IsConfigurable(RoTool_Sensor(tool)))
        return kERROR_STATE;
    // Synchronised before the options are looked through, so that no later getter re-reads them meanwhile.
    RoSensor_SyncConfig(obj->sensor);
    // The hold is asked after the sync, and again after the add, before tool is used further,
    // because both calls can change the model that the tool belongs to.
    kCheck(held.Status(kOK));
    RoToolOption option = ToolOptionOf(obj, tool);
    if (!option)
        return kERROR_PARAMETER;

    kBool isListed = kFALSE;
    // The type must be listed in the tool's own option before the sensor is asked to add it; name
    // is passed on unchecked.
    for (kSize j = 0; !isListed && j < RoToolOption_MeasurementOptionCount(option); ++j)
        isListed = strcmp(RoToolOption_MeasurementOptionAt(option, j)->name, type) == 0;
    if (!isListed)
        return kERROR_PARAMETER;

    // Casting through k32u first keeps the id within 32 bits: -1 would become 4294967295 instead
    // of being sign-extended to the full width of a 64-bit kSize.
    kCheck(RoSensor_AddMeasurement(obj->sensor, (kSize)(k32u)RoTool_Id(tool), type, name));
    kCheck(held.Status(kOK));
    if (measurement)
    {
        // The new measurement is taken to be the tool's last one, and null is handed out if the
        // tool lists none. Callers that do not need it pass null for measurement.
        kSize count = RoTool_MeasurementCount(tool);
        *measurement = count ? RoTool_MeasurementAt(tool, count - 1) : kNULL;
    }
    return kOK;
}
