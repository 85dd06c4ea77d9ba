// The measurement of a kit tool: the measurement base, the kit's type text and the parameters.
#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoExtParts.h>

// Extends the measurement base with two fields of its own, the type text and the owned parameter
// list. Construction goes through the slot table of the given type to VInit, which hands the
// extensible type id to Init; reading and writing each run the base's part first and then handle
// the text and the list on the same element. The getters take their answers from those two fields.
// Register passes the address of the null handle below, so the class must be registered before the
// handle is used.
kType xxRoExtMeasurement_type = kNULL;

kStatus xxRoExtMeasurement_Register(kAssembly assembly, const kChar* name)
{
    // The casts to kFunction drop the signatures, so the compiler cannot tell when a function sits
    // in the wrong slot. VWrite and VRead even take the same parameters: a swap would show only
    // when an element is loaded or saved.
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoExtMeasurement_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoExtMeasurement_VInit, "VInit"},
        {RO_TOOL_SLOT_WRITE, (kFunction)RoExtMeasurement_VWrite, "VWrite"},
        {RO_TOOL_SLOT_READ, (kFunction)RoExtMeasurement_VRead, "VRead"},
    };
    return xRoClass_Register(assembly, &xxRoExtMeasurement_type, name, xxRoExtMeasurement_Base(),
                             xxRoExtMeasurement_BaseName(), sizeof(RoExtMeasurementClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoExtMeasurement_Construct(RoExtMeasurement* measurement, kType type, RoSensor sensor, kObject srcTool,
                                   kBool isFilterable, kAlloc allocator)
{
    return RoMeasurement_Construct(measurement, type, sensor, srcTool, isFilterable, allocator);
}

kStatus RoExtMeasurement_VInit(RoExtMeasurement measurement, kType type, RoSensor sensor, kObject srcTool,
                               kBool isFilterable, kAlloc allocator)
{
    return RoExtMeasurement_Init(measurement, type, RO_MEASUREMENT_EXTENSIBLE, sensor, srcTool, isFilterable,
                                 allocator);
}

kStatus RoExtMeasurement_Init(RoExtMeasurement measurement, kType type, RoMeasurementType typeId, RoSensor sensor,
                              kObject srcTool, kBool, kAlloc allocator)
{
    RoExtMeasurementClass* obj = xRoExtMeasurement_CastRaw(measurement);

    kCheck(RoMeasurement_Init(measurement, type, typeId, sensor, srcTool, kTRUE, allocator));
    // Both fields need defined values before the list is constructed, because a failure there runs
    // VRelease, which goes through params.
    obj->params = kNULL;
    obj->type[0] = '\0';
    return xRoClass_InitChecked(measurement, RoExtMeasurement_VRelease,
                                [&] { return RoExtParams_Construct(&obj->params, sensor, allocator); });
}

kStatus RoExtMeasurement_VRelease(RoExtMeasurement measurement)
{
    RoExtMeasurementClass* obj = xRoExtMeasurement_CastRaw(measurement);

    // The list goes before the base's part, the reverse of the order in Init.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(params)}));
    return RoMeasurement_VRelease(measurement);
}

kStatus RoExtMeasurement_VRead(RoExtMeasurement measurement, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoExtMeasurement, measurement, kERROR_PARAMETER);

    // The first failure ends the read and nothing is rolled back: when "type" is missing, the
    // base's part is already the new one while the parameters are still the old ones.
    kCheck(RoMeasurement_VRead(measurement, xml, item));
    kCheck(RoExtParts::ReadAttrText(xml, item, "type", obj->type));
    return RoExtParts::ReadParameters(obj->params, xml, item, kTRUE);
}

kStatus RoExtMeasurement_VWrite(RoExtMeasurement measurement, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoExtMeasurement, measurement, kERROR_PARAMETER);

    kCheck(RoMeasurement_VWrite(measurement, xml, item)); // merges nothing for the extensible type id
    kCheck(kXml_SetAttrText(xml, item, "type", obj->type));
    return RoExtParts::WriteParameters(obj->params, xml, item);
}

const kChar* RoExtMeasurement_Type(RoExtMeasurement measurement)
{
    RO_OBJ_OR(RoExtMeasurement, measurement, "");
    return RoAccess::Get<const kChar*>(obj, obj->type, "");
}

kSize RoExtMeasurement_CustomParameterCount(RoExtMeasurement measurement)
{
    RO_OBJ_OR(RoExtMeasurement, measurement, 0);
    return RoExtParts::ParameterCount(obj, obj->params);
}

RoExtParam RoExtMeasurement_CustomParameterAt(RoExtMeasurement measurement, kSize index)
{
    RO_OBJ_OR(RoExtMeasurement, measurement, kNULL);
    return RoExtParts::ParameterAt(obj, obj->params, index);
}
