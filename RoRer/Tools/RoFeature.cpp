// The feature base: id, name, enabled and the geometric data type of a feature output.
#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoToolModelAccess.h>

#include <cstring>

using namespace RoToolModel;

// Implements the shared state and XML form of a tool's features, together with the table that maps
// data types to texts. Construction, reading and writing go through the type's method table, so a
// derived class can supply its own versions and still call the common steps here. A read remembers
// its element, and the base write later merges that element into the new one. Accessors reach the
// fields through two small templates, Get and Set.
kType xxRoFeature_type = kNULL;

namespace
{
struct DataTypeText
{
    RoFeatureDataType type;
    const kChar* text;
};

// The texts in parsing order; "UnknownFeature" is written but never parsed.
constexpr DataTypeText kDataTypeTexts[] = {
    {RO_FEATURE_DATA_POINT, "PointFeature"},
    {RO_FEATURE_DATA_LINE, "LineFeature"},
    {RO_FEATURE_DATA_CIRCLE, "CircleFeature"},
    {RO_FEATURE_DATA_PLANE, "PlaneFeature"},
    {RO_FEATURE_UNKNOWN, "UnknownFeature"},
};
// Counts the rows before "UnknownFeature", which must stay last. A new data type goes above that
// row and raises this number, or parsing will not find it.
constexpr kSize kParsedTexts = 4;

// The type must be RoFeature or derived from it. Methods are registered by slot and called by
// member of RoFeatureVTable, so the slot numbers and the member order have to agree.
RoFeatureVTable* VTable(kType type)
{
    return (RoFeatureVTable*)xkType_VTableT(type, xxRoFeature_type);
}

template <class T>
T Get(RoFeature feature, T RoFeatureClass::*field)
{
    RoFeatureClass* obj = kCast(RoFeature, feature);
    return RoAccess::Get<T>(obj, obj->*field);
}

template <class T>
kStatus Set(RoFeature feature, T RoFeatureClass::*field, T value)
{
    RoFeatureClass* obj = kCast(RoFeature, feature);
    // The check accepts whatever it is given, so no value is refused for its content; a status
    // other than kOK comes from SetChecked itself.
    return RoAccess::SetChecked<T>(obj, obj->*field, value, [] { return kOK; });
}
} // namespace

kStatus xxRoFeature_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoFeature_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoFeature_VInit, "VInit"},
        {RO_TOOL_SLOT_WRITE, (kFunction)RoFeature_VWrite, "VWrite"},
        {RO_TOOL_SLOT_READ, (kFunction)RoFeature_VRead, "VRead"},
    };
    return xRoClass_Register(assembly, &xxRoFeature_type, "RoFeature", xxRoFeature_Base(), xxRoFeature_BaseName(),
                             sizeof(RoFeatureClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoFeature_Construct(RoFeature* feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator)
{
    // The method table is looked up from the type argument because no object exists yet. This is
    // how a derived class gets its own VInit run.
    return xRoClass_Construct(feature, type, allocator, VTable(type)->VInit, sensor, srcTool);
}

kStatus RoFeature_VInit(RoFeature feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator)
{
    return RoFeature_Init(feature, type, RO_FEATURE_EXTENSIBLE, sensor, srcTool, RO_FEATURE_UNKNOWN, allocator);
}

kStatus RoFeature_Init(RoFeature feature, kType type, RoFeatureType typeId, RoSensor sensor, kObject srcTool,
                       RoFeatureDataType dataType, kAlloc allocator)
{
    RoFeatureClass* obj = xRoFeature_CastRaw(feature);

    // The base object is set up first, and a failure there returns before a field is touched.
    kCheck(kObject_Init(feature, type, allocator));
    obj->sensor = sensor;
    obj->srcTool = srcTool;
    // Cleared so that a write before the first read hands the merge a defined, empty record.
    RoRemembered_Clear(&obj->last);
    obj->name[0] = '\0';
    obj->id = -1;
    obj->typeId = typeId;
    obj->enabled = kFALSE;
    obj->type[0] = '\0';
    obj->dataType = dataType;
    return kOK;
}

kStatus RoFeature_VRelease(RoFeature feature)
{
    return kObject_VRelease(feature);
}

kStatus RoFeature_VRead(RoFeature feature, kXml xml, kXmlItem item)
{
    RoFeatureClass* obj = kCast(RoFeature, feature);

    kCheck(xRoFeature_ReadCommon(obj, xml, item));
    // The element name is stored only after the common part has succeeded, so a failed read keeps
    // the previous type text. A name too long for the field ends the read with the copy's status.
    return kStrCopy(obj->type, sizeof(obj->type), kXml_ItemName(xml, item));
}

kStatus RoFeature_VWrite(RoFeature feature, kXml xml, kXmlItem item)
{
    RoFeatureClass* obj = kCast(RoFeature, feature);

    kCheck(xRoFeature_WriteCommon(obj, xml, item));
    // The merge runs after the feature's own values are in the element. xRoFeature_WriteCommon
    // leaves it out, so a derived class can add its own children before merging.
    return RoRemembered_Merge(&obj->last, obj->sensor, xml, item);
}

kStatus xRoFeature_ReadCommon(RoFeatureClass* obj, kXml xml, kXmlItem item)
{
    kText64 dataType;

    // The element is remembered before the values are read, so a later failure leaves it
    // remembered along with the fields already taken. Callers must not expect the old state back.
    RoRemembered_Set(&obj->last, obj->sensor, xml, item);
    obj->id = ReadId(xml, item);
    kCheck(ReadText(xml, item, "Name", obj->name));
    kCheck(ReadChild(xml, item, "Enabled", &obj->enabled));
    // Failing to fetch the attribute ends the read and keeps the old data type. A text that is
    // fetched but not recognised, such as "ArcFeature", is no error and gives RO_FEATURE_UNKNOWN.
    kCheck(kXml_AttrText(xml, item, "dataType", dataType, sizeof(dataType)));
    return RoFeatures_ParseDataType(dataType, &obj->dataType);
}

kStatus xRoFeature_WriteCommon(RoFeatureClass* obj, kXml xml, kXmlItem item)
{
    kCheck(kXml_SetAttr32s(xml, item, "id", obj->id));
    kCheck(kXml_SetChildText(xml, item, "Name", obj->name));
    kCheck(WriteChild(xml, item, "Enabled", obj->enabled));
    // The wording of an unrecognised text was not kept in the data type, so the attribute is left
    // unset here instead of being written as "UnknownFeature".
    if (obj->dataType == RO_FEATURE_UNKNOWN)
        return kOK;

    kText64 dataType;
    // A data type outside the table fails here, after id, name and enabled flag are already in the
    // element.
    kCheck(RoFeatures_FormatDataType(obj->dataType, dataType, sizeof(dataType)));
    return kXml_SetAttrText(xml, item, "dataType", dataType);
}

kStatus RoFeature_Read(RoFeature feature, kXml xml, kXmlItem item)
{
    // Dispatch follows the object's actual type, so a handle held as RoFeature still reaches a
    // derived class's reader.
    return VTable(kObject_Type(feature))->VRead(feature, xml, item);
}

kStatus RoFeature_Write(RoFeature feature, kXml xml, kXmlItem item)
{
    return VTable(kObject_Type(feature))->VWrite(feature, xml, item);
}

kBool RoFeature_HasId(RoFeature feature)
{
    // Only -1 means no id; 0 is an ordinary id.
    return Get(feature, &RoFeatureClass::id) != -1;
}

k32s RoFeature_Id(RoFeature feature)
{
    return Get(feature, &RoFeatureClass::id);
}

kStatus RoFeature_SetId(RoFeature feature, k32u id)
{
    // The cast lets the template deduce one type from both field and value. An id of 4294967295
    // turns into -1 and then counts as no id.
    return Set(feature, &RoFeatureClass::id, (k32s)id);
}

kStatus RoFeature_ClearId(RoFeature feature)
{
    return Set(feature, &RoFeatureClass::id, (k32s)-1);
}

const kChar* RoFeature_Name(RoFeature feature)
{
    RoFeatureClass* obj = kCast(RoFeature, feature);
    return GetText(obj, obj->name);
}

kStatus RoFeature_SetName(RoFeature feature, const kChar* name)
{
    RoFeatureClass* obj = kCast(RoFeature, feature);
    return SetText(obj, obj->name, name);
}

RoSensor RoFeature_Sensor(RoFeature feature)
{
    return kCast(RoFeature, feature)->sensor;
}

kObject RoFeature_SourceTool(RoFeature feature)
{
    return Get(feature, &RoFeatureClass::srcTool);
}

kBool RoFeature_Enabled(RoFeature feature)
{
    return Get(feature, &RoFeatureClass::enabled);
}

kStatus RoFeature_Enable(RoFeature feature, kBool enable)
{
    return Set(feature, &RoFeatureClass::enabled, enable);
}

const kChar* RoFeature_Type(RoFeature feature)
{
    RoFeatureClass* obj = kCast(RoFeature, feature);
    return GetText(obj, obj->type);
}

RoFeatureDataType RoFeature_DataType(RoFeature feature)
{
    return Get(feature, &RoFeatureClass::dataType);
}

RoFeatureType RoFeature_TypeId(RoFeature feature)
{
    return Get(feature, &RoFeatureClass::typeId);
}

kStatus RoFeatures_ParseDataType(const kChar* featureDataType, RoFeatureDataType* type)
{
    *type = RO_FEATURE_UNKNOWN;
    for (kSize i = 0; i < kParsedTexts; ++i)
    {
        // The null test sits in the condition, so a null text matches no row and the preset
        // RO_FEATURE_UNKNOWN remains. "CircleFeature" stops at index 2, while "circlefeature"
        // matches nothing because case counts.
        if (featureDataType && strcmp(featureDataType, kDataTypeTexts[i].text) == 0)
        {
            *type = kDataTypeTexts[i].type;
            break;
        }
    }
    return kOK;
}

kStatus RoFeatures_FormatDataType(RoFeatureDataType type, kChar* featureDataType, kSize capacity)
{
    for (const DataTypeText& entry : kDataTypeTexts)
    {
        if (entry.type == type)
        {
            // With capacity 6, "LineFeature" becomes "LineF" and the result is still kOK. The
            // buffer in xRoFeature_WriteCommon is large enough for every text in the table.
            kStrCopy(featureDataType, capacity, entry.text); // a cut text is not a failure
            return kOK;
        }
    }
    return kERROR_PARAMETER;
}
