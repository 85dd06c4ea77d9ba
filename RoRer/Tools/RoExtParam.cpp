// The base of the kit tools' parameters, their type texts and the option records.
#include <RoRer/Tools/RoExtParam.h>
#include <RoRer/Tools/RoExtParamClasses.h>
#include <RoRer/Tools/RoExtParts.h>

using RoExtParts::ReadAttrText;

// Gives the kit parameters their common part and the dispatch to their classes.
// RoExtParam_Construct, RoExtParam_Read and RoExtParam_Write look up the function table of the
// actual type and call its slot, and the class's function in turn calls RoExtParam_Init,
// RoExtParam_VRead or RoExtParam_VWrite for the base fields before it handles its own. The type
// stays stored as the text that was read; it becomes an enumerator or a class on request, through
// one lookup table.
kType xxRoExtParam_type = kNULL;
xRO_DEFINE_HANDLE(RoExtParamIntOption)
xRO_DEFINE_HANDLE(RoExtParamFloatOption)

namespace
{
// The cast holds only for RoExtParam and types derived from it, since the slots after those of
// kObject are read through it.
RoExtParamVTable* VTable(kType type)
{
    return (RoExtParamVTable*)xkType_VTableT(type, xxRoExtParam_type);
}

struct TypeText
{
    RoExtParamType type;
    const kChar* text;
};

#define xRO_TYPE_TEXT(TYPE, TEXT) {TYPE, TEXT},
// The table expands from the list in the header, so a pair added there is found by the lookup
// without a change here.
constexpr TypeText kTypeTexts[] = {RO_EXT_PARAM_TYPE_TEXTS(xRO_TYPE_TEXT)};
#undef xRO_TYPE_TEXT

RoExtParamType TypeOfText(const kChar* text)
{
    // A null text matches no entry and ends as unknown, as does a text in another case: "int" is
    // not "Int".
    for (const TypeText& entry : kTypeTexts)
    {
        if (text && kStrEquals(text, entry.text))
            return entry.type;
    }
    return RO_EXT_PARAM_TYPE_UNKNOWN;
}
} // namespace

kStatus xxRoExtParam_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoExtParam_VRelease, "VRelease"},
        {RO_EXT_PARAM_SLOT_INIT, (kFunction)RoExtParam_VInit, "VInit"},
        {RO_EXT_PARAM_SLOT_READ, (kFunction)RoExtParam_VRead, "VRead"},
        {RO_EXT_PARAM_SLOT_WRITE, (kFunction)RoExtParam_VWrite, "VWrite"},
    };
    kCheck(xRoClass_Register(assembly, &xxRoExtParam_type, name, xxRoExtParam_Base(), xxRoExtParam_BaseName(),
                             sizeof(RoExtParamClass), kNULL, 0, methods, kCountOf(methods)));
    // The flag can be added only after the registration, which sets up the type that the handle
    // stands for.
    return xkType_AddFlags(xxRoExtParam_type, kTYPE_FLAGS_ABSTRACT);
}

kStatus xxRoExtParamIntOption_Register(kAssembly assembly, const kChar*)
{
    // Each entry repeats a member's type by hand, and the size is taken from that type and not
    // from the member. A member whose type changes must be changed here too.
    const xRoFieldEntry fields[] = {
        {&xxk32s_type, "k32s", sizeof(k32s), offsetof(RoExtParamIntOption, value), "value"},
        {&xxkText64_type, "kText64", sizeof(kText64), offsetof(RoExtParamIntOption, description), "description"}};
    return xRoDef_RegisterStructure(assembly, &xxRoExtParamIntOption_type, "RoExtParamIntOption",
                                    sizeof(RoExtParamIntOption), fields, kCountOf(fields), kNULL);
}

kStatus xxRoExtParamFloatOption_Register(kAssembly assembly, const kChar*)
{
    const xRoFieldEntry fields[] = {
        {&xxk64f_type, "k64f", sizeof(k64f), offsetof(RoExtParamFloatOption, value), "value"},
        {&xxkText64_type, "kText64", sizeof(kText64), offsetof(RoExtParamFloatOption, description), "description"}};
    return xRoDef_RegisterStructure(assembly, &xxRoExtParamFloatOption_type, "RoExtParamFloatOption",
                                    sizeof(RoExtParamFloatOption), fields, kCountOf(fields), kNULL);
}

kStatus RoExtParam_Construct(RoExtParam* param, kType type, RoSensor sensor, kAlloc allocator)
{
    // The table of the type passed in decides which VInit runs, so the type of an integer
    // parameter runs RoExtParamInt_VInit.
    return xRoClass_Construct(param, type, allocator, VTable(type)->VInit, sensor);
}

kStatus RoExtParam_VInit(RoExtParam, kType, RoSensor, kAlloc)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus RoExtParam_Init(RoExtParam param, kType type, RoSensor sensor, kAlloc allocator)
{
    RoExtParamClass* obj = xRoExtParam_CastRaw(param);

    kCheck(kObject_Init(param, type, allocator));
    obj->sensor = sensor;
    obj->paramType[0] = '\0';
    obj->label[0] = '\0';
    obj->id[0] = '\0';
    obj->used = kFALSE;
    // Null before the string is constructed, because a failure runs the release below, which goes
    // through units. That is the base's release and not the derived class's, whose own fields are
    // not yet set at this point.
    obj->units = kNULL;
    return xRoClass_InitChecked(param, RoExtParam_VRelease,
                                [&] { return kString_Construct(&obj->units, "", allocator); });
}

kStatus RoExtParam_VRelease(RoExtParam param)
{
    RoExtParamClass* obj = xRoExtParam_CastRaw(param);

    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(units)}));
    return kObject_VRelease(param);
}

kStatus RoExtParam_VRead(RoExtParam param, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoExtParam, param, kERROR_PARAMETER);

    kCheck(kStrCopy(obj->id, sizeof(obj->id), kXml_ItemName(xml, item)));
    kCheck(ReadAttrText(xml, item, "label", obj->label));
    kCheck(ReadAttrText(xml, item, "type", obj->paramType));
    // An absent attribute counts as used, while Init starts with not used: a parameter that was
    // never read reports false, and one read without the attribute reports true.
    if (kXml_AttrExists(xml, item, "used"))
    {
        // Read into a local first, so that a value that fails to parse leaves the field as it was.
        kBool used = kFALSE;
        kCheck(kXml_AttrBool(xml, item, "used", &used));
        obj->used = used;
    }
    else
        obj->used = kTRUE;
    if (kXml_AttrExists(xml, item, "units"))
        kCheck(kXml_AttrString(xml, item, "units", obj->units));
    return kOK;
}

kStatus RoExtParam_VWrite(RoExtParam param, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoExtParam, param, kERROR_PARAMETER);

    kCheck(kXml_SetAttrText(xml, item, "label", obj->label));
    return kXml_SetAttrText(xml, item, "type", obj->paramType);
}

kStatus RoExtParam_Read(RoExtParam param, kXml xml, kXmlItem item)
{
    // Calling RoExtParam_VRead directly would fill the base fields only and leave the value of the
    // parameter unread.
    return VTable(kObject_Type(param))->VRead(param, xml, item);
}

kStatus RoExtParam_Write(RoExtParam param, kXml xml, kXmlItem item)
{
    return VTable(kObject_Type(param))->VWrite(param, xml, item);
}

const kChar* RoExtParam_Label(RoExtParam param)
{
    RO_OBJ_OR(RoExtParam, param, "");
    return RoAccess::Get<const kChar*>(obj, obj->label, "");
}

const kChar* RoExtParam_Id(RoExtParam param)
{
    RO_OBJ_OR(RoExtParam, param, "");
    return RoAccess::Get<const kChar*>(obj, obj->id, "");
}

RoExtParamType RoExtParam_Type(RoExtParam param)
{
    RO_OBJ_OR(RoExtParam, param, RO_EXT_PARAM_TYPE_UNKNOWN);
    return TypeOfText(RoAccess::Get<const kChar*>(obj, obj->paramType, ""));
}

kBool RoExtParam_Used(RoExtParam param)
{
    RO_OBJ_OR(RoExtParam, param, kFALSE);
    return RoAccess::Get(obj, obj->used);
}

const kChar* RoExtParam_UnitType(RoExtParam param)
{
    RO_OBJ_OR(RoExtParam, param, "");
    return RoAccess::Text(obj, obj->units, "");
}

kType RoExtUtils_GetKType(const kChar* paramType)
{
    // The text becomes an enumerator and then the handle of the class listed for it. "Measurement"
    // has an enumerator but no class, so null here does not mean that RoExtParam_Type gives
    // unknown. The handles start as null, so a class that is not yet registered gives null as
    // well.
    const RoExtParamType type = TypeOfText(paramType);

#define xRO_CLASS_OF_TYPE(CLASS, TYPE)                                                                           \
    if (type == TYPE)                                                                                            \
        return xx##CLASS##_type;
    RO_EXT_PARAM_CLASSES(xRO_CLASS_OF_TYPE)
#undef xRO_CLASS_OF_TYPE
    return kNULL;
}
