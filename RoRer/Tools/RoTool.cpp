// The tool base: construction through the class's VInit, initialisation and release of the lists, the
// read and write of what every tool element holds.
#include <RoRer/Tools/RoTool.h>
#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoFeatures.h>
#include <RoRer/Tools/RoMeasurement.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoMeasurements.h>
#include <RoRer/Tools/RoPositionMatch.h>
#include <RoRer/Tools/ViZovar.h>
#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoXmlText.h>
#include <Basis/Data/kString.h>
#include <Basis/Utils/kParse.h>

#include <cstring>

// Carries a tool between its XML element and its object record. A read remembers the element,
// sorts the children of "Measurements" and "Features" into objects matched by position and unknown
// elements held as XML items, and a write puts both back and then merges the rest of the
// remembered element. Held items point into the last read document, so they are used only while
// that document is current. Edits of the lists share one path: state test, configuration cache,
// the change, then the modified mark.
kType xxRoTool_type = kNULL;

namespace
{
// The table is that of the type passed in, so the slots reached through it are those of the tool's
// own class, not the base's.
RoToolVTable* VTable(kType type)
{
    return (RoToolVTable*)xkType_VTableT(type, xxRoTool_type);
}

// The measurement and feature output lists share their operations: T is the list's item class.
template <class T>
T ItemAt(RoToolClass* obj, const kArrayList& list, kSize index)
{
    // The list arrives by reference, so its handle is taken from the record only after the sync,
    // and not at all when the hold reports that the tool was not kept.
    RoModelHold hold(obj);
    RoSensor_SyncConfig(obj->sensor);
    if (!hold.Kept())
        return kNULL;
    xkCheckIn(__FILE__, index < kArrayList_Count(list));
    // The range is tested again because the assertion hook may return; an index at or past the
    // count then gives null instead of reading beyond the list.
    return index < kArrayList_Count(list) ? *(T*)kArrayList_At(list, index) : kNULL;
}

// Appends a constructed object; a failed append destroys it.
kStatus Append(kArrayList list, kObject created, kObject* handle)
{
    // The list stores the handle itself, so after a successful add the object belongs to the tool.
    // The caller's handle is written only then; on failure it stays untouched and never names a
    // destroyed object.
    kStatus status = kArrayList_Add(list, &created);
    if (!kSuccess(status))
    {
        kObject_Destroy(created);
        return status;
    }
    if (handle)
        *handle = created;
    return kOK;
}

// A change of one of the tool's lists: configurable (else kERROR_STATE), cache, the edit, mark.
template <class Edit>
kStatus EditList(RoToolClass* obj, Edit edit)
{
    RoModelHold hold(obj);
    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    // Caching precedes the edit, and a failure here leaves the list unchanged. A failed edit in
    // turn returns before the configuration is marked as modified.
    kCheck(hold.Status(RoSensor_CacheConfig(obj->sensor)));
    kCheck(edit());
    return RoSensor_SetConfigModified(obj->sensor);
}

// kArrayList_Remove hands the object out, which ends the list's ownership, so it must be destroyed
// here. If the list refuses the index, the edit ends before the destroy and before the modified
// mark.
kStatus RemoveAt(RoToolClass* obj, const kArrayList& list, kSize index)
{
    return EditList(obj, [&] {
        kObject removed = kNULL;
        kCheck(kArrayList_Remove(list, index, &removed));
        return kObject_Destroy(removed);
    });
}

// Purge rather than kArrayList_Clear: the items are objects the tool owns and must be destroyed
// with their entries. The held XML item lists use Clear because their entries are not owned.
kStatus Clear(RoToolClass* obj, const kArrayList& list)
{
    return EditList(obj, [&] { return kArrayList_Purge(list); });
}

// The first match in list order wins. The hold is asked again on each pass, because typeOf is
// called on an item between two passes and the list must not be touched once the tool is gone.
template <class T, class TypeOf>
kObject FindByType(RoToolClass* obj, const kArrayList& list, T type, TypeOf typeOf)
{
    RoModelHold hold(obj);
    RoSensor_SyncConfig(obj->sensor);
    for (kSize i = 0; hold.Kept() && i < kArrayList_Count(list); ++i)
    {
        kObject item = *(kObject*)kArrayList_At(list, i);
        if (typeOf(item) == type)
            return item;
    }
    return kNULL;
}

// The optional attribute: -1 when absent, the reader's failure when malformed.
kStatus ReadOptional32s(kXml xml, kXmlItem item, const kChar* name, k32s* value)
{
    // Read into a local so that a malformed attribute returns before the field is assigned: the
    // tool then keeps its earlier value, while an absent attribute sets -1.
    k32s read = -1;
    if (kXml_AttrExists(xml, item, name))
        kCheck(kXml_Attr32s(xml, item, name, &read));
    *value = read;
    return kOK;
}

// The children of a "Measurements" or "Features" element matched by position with the list; the children
// no row knows for the tool's type name are held in `held`. parse gives a child's class; create constructs
// an object of a class for the tool.
template <class Parse, class Create>
kStatus ReadOutputs(kXml xml, kXmlItem listItem, kArrayList list, kArrayList held, Parse parse, Create create,
                    kStatus (*read)(kObject, kXml, kXmlItem))
{
    // k counts only the children the name table knows. For the children A, unknown, B: A is
    // matched with object 0, the unknown one is held without advancing k, B is matched with object
    // 1, and the list is trimmed to 2.
    kSize k = 0;
    for (kXmlItem child = kXml_FirstChild(xml, listItem); child; child = kXml_NextSibling(xml, child))
    {
        kType type = kNULL;
        if (!kSuccess(parse(kXml_ItemName(xml, child), &type)))
        {
            // What is stored is the item handle, not a copy of the element, so it is meaningful
            // only together with the document it was read from.
            kCheck(kArrayList_Add(held, &child));
            continue;
        }
        kCheck(RoPositionMatch::Match(
            list, k++, [&](kObject existing) { return kObject_Is(existing, type); },
            [&](kObject* created) { return create(type, created); },
            [&](kObject object) { return read(object, xml, child); }));
    }
    // Reached only when every child was read; a failure above leaves surplus objects in place. An
    // element with no known child gives k = 0 and empties the list.
    return RoPositionMatch::Trim(list, k);
}

// Adds a child named by format(object's class) for each object and writes it; then copies the held
// elements of the last read document while it is current.
template <class Format>
kStatus WriteOutputs(RoToolClass* obj, kXml xml, kXmlItem item, const kChar* name, kArrayList list, kArrayList held,
                     Format format, kStatus (*write)(kObject, kXml, kXmlItem))
{
    kXmlItem listItem = kNULL;
    // Added even for an empty list. RoTool_VRead fails without "Measurements", so a tool with no
    // measurements must still write the empty element to be readable again.
    kCheck(kXml_AddItem(xml, item, name, &listItem));
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        kObject object = RoPositionMatch::At(list, i);
        kText64 childName = "";
        kXmlItem child = kNULL;
        kCheck(format(kObject_Type(object), childName, sizeof(childName)));
        kCheck(kXml_AddItem(xml, listItem, childName, &child));
        kCheck(write(object, xml, child));
    }
    // The held handles point into obj->last.xml; once the sensor no longer keeps that document
    // they must not be followed, and only the known objects are written.
    if (!RoRemembered_Item(&obj->last, obj->sensor))
        return kOK;
    // Held elements follow the known ones, so A, unknown, B is written as A, B, unknown. A later
    // read still matches A with 0 and B with 1, because unknown children are not counted.
    for (kSize i = 0; i < kArrayList_Count(held); ++i)
        kCheck(kXml_CopyItem(xml, listItem, kNULL, obj->last.xml, *(kXmlItem*)kArrayList_At(held, i), kNULL));
    return kOK;
}
} // namespace

kStatus xxRoTool_Register(kAssembly assembly, const kChar*)
{
    // The base fills the init slot too, so a class that registers no VInit of its own fails
    // construction with kERROR_UNIMPLEMENTED instead of calling through an empty slot.
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoTool_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoTool_VInit, "VInit"},
        {RO_TOOL_SLOT_WRITE, (kFunction)RoTool_VWrite, "VWrite"},
        {RO_TOOL_SLOT_READ, (kFunction)RoTool_VRead, "VRead"},
    };
    return xRoClass_Register(assembly, &xxRoTool_type, "RoTool", xxRoTool_Base(), xxRoTool_BaseName(),
                             sizeof(RoToolClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoTool_Construct(RoTool* tool, kType type, RoSensor sensor, kAlloc allocator)
{
    return xRoClass_Construct(tool, type, allocator, VTable(type)->VInit, sensor);
}

kStatus RoTool_VInit(RoTool, kType, RoSensor, kAlloc)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus RoTool_Init(RoTool tool, kType type, RoToolType typeId, RoSensor sensor, kAlloc allocator)
{
    // The raw cast is used because the object header is only filled by kObject_Init below.
    RoToolClass* obj = xRoTool_CastRaw(tool);

    kCheck(kObject_Init(tool, type, allocator));
    obj->sensor = sensor;
    obj->index = 0;
    RoRemembered_Clear(&obj->last);
    obj->name[0] = '\0';
    // With id -1 a new tool writes no "id" attribute, whereas its format 0 is written as "0",
    // since only -1 suppresses "format".
    obj->id = -1;
    obj->format = 0;
    // Every list handle is null before the first list is constructed: a failure part way through
    // runs RoTool_VRelease over all four, and it must meet null, not leftover memory, for those
    // not yet built.
    obj->featureOutputs = kNULL;
    obj->featureOptions = kNULL;
    obj->featureNodesToMerge = kNULL;
    obj->measurements = kNULL;
    obj->measurementOptions = kNULL;
    obj->measurementNodesToMerge = kNULL;
    obj->typeId = typeId;

    return xRoClass_InitChecked(tool, RoTool_VRelease, [&] {
        // Both node lists hold plain pointers, the kXmlItem handles of unknown children, unlike
        // the two object lists constructed after them.
        kCheck(kArrayList_Construct(&obj->featureNodesToMerge, kTypeOf(kPointer), 0, allocator));
        kCheck(kArrayList_Construct(&obj->measurementNodesToMerge, kTypeOf(kPointer), 0, allocator));
        kCheck(kArrayList_Construct(&obj->measurements, kTypeOf(RoMeasurement), 0, allocator));
        return kArrayList_Construct(&obj->featureOutputs, kTypeOf(RoFeature), 0, allocator);
    });
}

kStatus RoTool_VRelease(RoTool tool)
{
    RoToolClass* obj = xRoTool_CastRaw(tool);

    // The node lists are destroyed without touching their entries, which belong to the XML
    // document. The other two are disposed with their items, because the tool owns those objects.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(featureNodesToMerge), RO_DESTROY(measurementNodesToMerge),
                                  RO_DISPOSE(measurements), RO_DISPOSE(featureOutputs)}));
    return kObject_VRelease(tool);
}

// Dispatches on the object's own class. An override that wants the base part must call
// RoTool_VRead directly; calling this function would enter the same override again.
kStatus RoTool_Read(RoTool tool, kXml xml, kXmlItem item)
{
    return VTable(kObject_Type(tool))->VRead(tool, xml, item);
}

// Dispatches as RoTool_Read does, so an override of VWrite reaches the base part through
// RoTool_VWrite.
kStatus RoTool_Write(RoTool tool, kXml xml, kXmlItem item)
{
    return VTable(kObject_Type(tool))->VWrite(tool, xml, item);
}

// The fields are replaced one after another as they are read, so a failure part way leaves the
// earlier ones with their new values; a missing "Measurements", for instance, is found after id,
// format and name have changed.
kStatus RoTool_VRead(RoTool tool, kXml xml, kXmlItem item)
{
    RoToolClass* obj = kCast(RoTool, tool);
    kText64 typeName = "";

    RoRemembered_Set(&obj->last, obj->sensor, xml, item);
    // Emptied before anything can fail: the held items of the replaced document must not outlive this call.
    kCheck(kArrayList_Clear(obj->measurementNodesToMerge));
    kCheck(kArrayList_Clear(obj->featureNodesToMerge));
    kCheck(ReadOptional32s(xml, item, "id", &obj->id));
    // The format must be read before the type name is formed below: RoTool_IsTbxInternal tests it
    // for 2, and the resulting name selects the rows that recognise the output children.
    kCheck(ReadOptional32s(xml, item, "format", &obj->format));
    kCheck(RoTool_ReadToolName(tool, xml, item));

    // A class without a row in the name table reads under an empty type name: every output is held.
    ViZovar_FormatToolTypeExtToolFormat(kObject_Type(tool), RoTool_IsTbxInternal(tool), typeName, sizeof(typeName));

    kXmlItem measurements = kXml_Child(xml, item, "Measurements");
    if (!measurements)
        return kERROR;
    kCheck(RoTool_ReadMeasurements(tool, xml, measurements, typeName));

    // A missing "Features" leaves the existing feature outputs as they are, while one that is
    // present but empty trims them to none.
    kXmlItem features = kXml_Child(xml, item, "Features");
    return features ? RoTool_ReadFeatures(tool, xml, features, typeName) : kOK;
}

kStatus RoTool_ReadToolName(RoTool tool, kXml xml, kXmlItem item)
{
    RoToolClass* obj = kCast(RoTool, tool);
    const kXmlItem name = kXml_Child(xml, item, "Name");
    if (!name)
        return kERROR;
    return kXml_ItemText(xml, name, obj->name, sizeof(obj->name));
}

kStatus RoTool_ReadMeasurements(RoTool tool, kXml xml, kXmlItem measurementsItem, const kChar* toolTypeName)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return ReadOutputs(
        xml, measurementsItem, obj->measurements, obj->measurementNodesToMerge,
        [&](const kChar* name, kType* type) { return RoMeasurements_ParseType(toolTypeName, name, type); },
        [&](kType type, kObject* created) {
            // This applies only to objects constructed here; a measurement kept by the position
            // match is read in place and not constructed again.
            kBool isFilterable = (type != kTypeOf(RoScriptOutput));
            return RoMeasurement_Construct(created, type, obj->sensor, tool, isFilterable, kObject_Alloc(tool));
        },
        RoMeasurement_Read);
}

kStatus RoTool_ReadFeatures(RoTool tool, kXml xml, kXmlItem featuresItem, const kChar* toolTypeName)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return ReadOutputs(
        xml, featuresItem, obj->featureOutputs, obj->featureNodesToMerge,
        [&](const kChar* name, kType* type) { return RoFeatures_ParseType(toolTypeName, name, type); },
        [&](kType type, kObject* created) {
            return RoFeature_Construct(created, type, obj->sensor, tool, kObject_Alloc(tool));
        },
        RoFeature_Read);
}

kStatus RoTool_VWrite(RoTool tool, kXml xml, kXmlItem item)
{
    RoToolClass* obj = kCast(RoTool, tool);
    // The same internal flag picks the child names for measurements and features, matching the
    // choice RoTool_VRead makes when it forms the type name.
    kBool isInternal = RoTool_IsTbxInternal(tool);

    // -1 stands for an absent attribute, so an element read without "id" or "format" does not gain
    // one set to -1.
    if (obj->id != -1)
        kCheck(kXml_SetAttr32s(xml, item, "id", obj->id));
    if (obj->format != -1)
        kCheck(kXml_SetAttr32s(xml, item, "format", obj->format));
    kCheck(kXml_SetChildText(xml, item, "Name", obj->name));
    kCheck(WriteOutputs(
        obj, xml, item, "Measurements", obj->measurements, obj->measurementNodesToMerge,
        [&](kType type, kChar* name, kSize capacity) {
            return RoMeasurements_FormatTypeExtToolFormat(type, isInternal, name, capacity);
        },
        RoMeasurement_Write));
    kCheck(WriteOutputs(
        obj, xml, item, "Features", obj->featureOutputs, obj->featureNodesToMerge,
        [&](kType type, kChar* name, kSize capacity) {
            return RoFeatures_FormatTypeExtToolFormat(type, isInternal, name, capacity);
        },
        RoFeature_Write));
    // The merge comes last, when the known content is already in the item. A class with children
    // of its own writes them before calling this function, as the surface base does.
    return RoRemembered_Merge(&obj->last, obj->sensor, xml, item);
}

kStatus RoToolUtil_ParseStreamOptions(RoTool, kXml xml, kXmlItem item, kArrayList list)
{
    kXmlItem options = kXml_Child(xml, item, "StreamOptions");
    if (!options)
        return kOK;

    // Only a present "StreamOptions" empties the list; the early return above lets a tool keep its
    // earlier options when the element is missing.
    kCheck(kArrayList_Clear(list));

    kStatus status = kOK;
    for (kXmlItem child = kXml_FirstChild(xml, options); kSuccess(status) && child; child = kXml_NextSibling(xml, child))
    {
        // A fresh record for each child; its step is set once and then shared by every id of that
        // child. A child with step 3 and ids "0,12" appends {3, 0} and {3, 12}.
        RoDataStream stream = {};

        status = kXml_Attr32s(xml, child, "step", &stream.step);
        if (kSuccess(status))
            status = RoXmlText_Use(xml, child, "ids", kNULL, [&](const kChar* ids, kSize) {
                // Every piece between commas, an empty one too, must read as a number; each is read where it
                // stands, since a number ends before a comma.
                for (const kChar* piece = ids;; ++piece)
                {
                    // For "0,12" the first pass parses at "0", strchr moves piece to the comma and
                    // the loop's increment to "12", where no further comma ends the loop. For "1,"
                    // the second piece is empty and fails, after the record for 1 was appended.
                    kCheck(k32s_Parse(&stream.id, piece));
                    kCheck(kArrayList_Add(list, &stream));
                    if (!(piece = strchr(piece, ',')))
                        return kOK;
                }
            });
    }
    return status;
}

// Returns the field directly, without a sync: the sensor is set in RoTool_Init and is not part of
// what a read replaces.
RoSensor RoTool_Sensor(RoTool tool)
{
    return kCast(RoTool, tool)->sensor;
}

RoToolType RoTool_Type(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return RoAccess::Get<RoToolType>(obj, obj->typeId);
}

k32s RoTool_Id(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return RoAccess::Get<k32s>(obj, obj->id);
}

kStatus RoTool_SetName(RoTool tool, const kChar* name)
{
    RO_OBJ_OR(RoTool, tool, kERROR_PARAMETER);
    // kStrCopy fills the buffer with what fits before it reports a cut; a cut name is still stored.
    return RoAccess::Change(obj, [&] { return RoText_Check(name); }, [&] {
        kStrCopy(obj->name, sizeof(obj->name), name);
        return kOK;
    });
}

kStatus RoTool_Name(RoTool tool, kChar* name, kSize capacity)
{
    RO_OBJ_OR(RoTool, tool, kERROR_PARAMETER);
    RoModelHold hold(obj);
    RoSensor_SyncConfig(obj->sensor);
    // If the tool was not kept through the sync, its record is not read and the caller's buffer
    // stays as it was.
    if (!hold.Kept())
        return kERROR_PARAMETER;
    kStrCopy(name, capacity, obj->name);
    return kOK;
}

kStatus RoTool_SetIndex(RoTool tool, kSize index)
{
    kCast(RoTool, tool)->index = index;
    return kOK;
}

kBool RoTool_IsTbxInternal(RoTool tool)
{
    return kCast(RoTool, tool)->format == 2;
}

kBool RoTool_IsRoExtTool(RoTool tool)
{
    return kObject_Is(tool, kTypeOf(RoExtTool));
}

kSize RoTool_MeasurementCount(RoTool tool)
{
    RO_OBJ_OR(RoTool, tool, 0);
    return RoAccess::OptionCount(obj, obj->measurements);
}

RoMeasurement RoTool_MeasurementAt(RoTool tool, kSize index)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return ItemAt<RoMeasurement>(obj, obj->measurements, index);
}

kStatus RoTool_AddMeasurement(RoTool tool, kType type, kBool isFilterable, RoMeasurement* measurement)
{
    RoToolClass* obj = kCast(RoTool, tool);
    RoMeasurement created = kNULL;
    // The measurement takes the tool's own allocator and sensor, and a failed construction leaves
    // the list unchanged.
    kCheck(RoMeasurement_Construct(&created, type, obj->sensor, tool, isFilterable, kObject_Alloc(tool)));
    return Append(obj->measurements, created, measurement);
}

// Unlike the class-built measurements, a measurement added to an extensible tool is a configuration change.
kStatus RoTool_AddExtMeasurement(RoTool tool, kType type, kBool isFilterable, RoMeasurement* measurement)
{
    RoToolClass* obj = kCast(RoTool, tool);
    RoModelHold hold(obj);
    RoMeasurement created = kNULL;
    // Constructed before the state test, so each failure path that follows has to dispose of the
    // new object.
    kCheck(RoExtMeasurement_Construct(&created, type, obj->sensor, tool, isFilterable, kObject_Alloc(tool)));
    // A sensor that cannot be configured gives kERROR here, not the kERROR_STATE that removing or
    // clearing gives; callers comparing statuses must expect both.
    kStatus status = RoSensor_IsConfigurable(obj->sensor) ? hold.Status(RoSensor_CacheConfig(obj->sensor)) : kERROR;
    if (!kSuccess(status))
    {
        // The object is not in the list yet, so nothing else would release it.
        kObject_Destroy(created);
        return status;
    }
    // From here Append is responsible: it destroys the object if the add fails, so it must not be
    // destroyed again. If only the modified mark below fails, its status is returned while the
    // measurement stays in the list.
    kCheck(Append(obj->measurements, created, measurement));
    return RoSensor_SetConfigModified(obj->sensor);
}

// Later measurements move down one place: removing index 1 from A, B, C leaves C at 1. Indexes
// held by a caller shift accordingly, and the next read matches by the new positions.
kStatus RoTool_RemoveMeasurement(RoTool tool, kSize index)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return RemoveAt(obj, obj->measurements, index);
}

// Only the objects go. Held unknown elements stay and are still written by RoTool_VWrite while the
// last read document is current.
kStatus RoTool_ClearMeasurements(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return Clear(obj, obj->measurements);
}

RoMeasurement RoTool_FindMeasurementByType(RoTool tool, RoMeasurementType type)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return FindByType(obj, obj->measurements, type, RoMeasurement_Type);
}

kSize RoTool_FeatureOutputCount(RoTool tool)
{
    RO_OBJ_OR(RoTool, tool, 0);
    return RoAccess::OptionCount(obj, obj->featureOutputs);
}

RoFeature RoTool_FeatureOutputAt(RoTool tool, kSize index)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return ItemAt<RoFeature>(obj, obj->featureOutputs, index);
}

// Mirrors RoTool_AddMeasurement, except that features take no filterable flag.
kStatus RoTool_AddFeatureOutput(RoTool tool, kType type, RoFeature* feature)
{
    RoToolClass* obj = kCast(RoTool, tool);
    RoFeature created = kNULL;
    kCheck(RoFeature_Construct(&created, type, obj->sensor, tool, kObject_Alloc(tool)));
    return Append(obj->featureOutputs, created, feature);
}

kStatus RoTool_RemoveFeatureOutput(RoTool tool, kSize index)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return RemoveAt(obj, obj->featureOutputs, index);
}

// As with measurements, the held unknown "Features" children are not affected.
kStatus RoTool_ClearFeatureOutputs(RoTool tool)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return Clear(obj, obj->featureOutputs);
}

// Gives null for a tool whose feature list is still empty, that is, before a read of "Features" or
// RoTool_AddFeatureOutput has put something in it.
RoFeature RoTool_FindFeatureOutputByType(RoTool tool, RoFeatureType type)
{
    RoToolClass* obj = kCast(RoTool, tool);
    return FindByType(obj, obj->featureOutputs, type, RoFeature_TypeId);
}
