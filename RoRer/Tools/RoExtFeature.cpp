// The feature output of a kit tool: the feature base's fields read from the element's attributes, and the
// parameters.
#include <RoRer/Tools/RoExtFeature.h>
#include <RoRer/Tools/RoExtParts.h>

// Implements a feature class as a thin layer over the feature base: registration binds four slots,
// and the base's construction is given the class type to reach the initialisation here. The object
// adds one owned parameter list to the base record. Reading and writing handle the base's common
// part first, then the type text, then the parameters, while the public getters go through the
// shared parameter helpers.
kType xxRoExtFeature_type = kNULL;

kStatus xxRoExtFeature_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoExtFeature_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoExtFeature_VInit, "VInit"},
        {RO_TOOL_SLOT_WRITE, (kFunction)RoExtFeature_VWrite, "VWrite"},
        {RO_TOOL_SLOT_READ, (kFunction)RoExtFeature_VRead, "VRead"},
    };
    return xRoClass_Register(assembly, &xxRoExtFeature_type, name, xxRoExtFeature_Base(), xxRoExtFeature_BaseName(),
                             sizeof(RoExtFeatureClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoExtFeature_Construct(RoExtFeature* feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator)
{
    return RoFeature_Construct(feature, type, sensor, srcTool, allocator);
}

kStatus RoExtFeature_VInit(RoExtFeature feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator)
{
    RoExtFeatureClass* obj = xRoExtFeature_CastRaw(feature);

    kCheck(RoFeature_Init(feature, type, RO_FEATURE_EXTENSIBLE, sensor, srcTool, RO_FEATURE_UNKNOWN, allocator));
    // Nulled before anything can fail, because a failed construction below runs VRelease, which
    // looks at this field. A failing base Init returns earlier, without that release.
    obj->params = kNULL;
    return xRoClass_InitChecked(feature, RoExtFeature_VRelease,
                                [&] { return RoExtParams_Construct(&obj->params, sensor, allocator); });
}

kStatus RoExtFeature_VRelease(RoExtFeature feature)
{
    RoExtFeatureClass* obj = xRoExtFeature_CastRaw(feature);

    // The list goes before the base; if disposing of it fails, the base's release is not reached.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(params)}));
    return RoFeature_VRelease(feature);
}

kStatus RoExtFeature_VRead(RoExtFeature feature, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoExtFeature, feature, kERROR_PARAMETER);
    RoFeatureClass* base = &obj->base;

    kCheck(xRoFeature_ReadCommon(base, xml, item));
    kCheck(RoExtParts::ReadAttrText(xml, item, "type", base->type));
    // Nothing is rolled back: when this fails, the common fields and type already read stay.
    return RoExtParts::ReadParameters(obj->params, xml, item, kFALSE);
}

kStatus RoExtFeature_VWrite(RoExtFeature feature, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoExtFeature, feature, kERROR_PARAMETER);
    RoFeatureClass* base = &obj->base;

    kCheck(xRoFeature_WriteCommon(base, xml, item));
    kCheck(kXml_SetAttrText(xml, item, "type", base->type));
    kCheck(RoExtParts::WriteParameters(obj->params, xml, item));
    // Merged last, into an element that already holds the current values.
    return RoRemembered_Merge(&base->last, base->sensor, xml, item);
}

kSize RoExtFeature_CustomParameterCount(RoExtFeature feature)
{
    RO_OBJ_OR(RoExtFeature, feature, 0);
    return RoExtParts::ParameterCount(obj, obj->params);
}

RoExtParam RoExtFeature_CustomParameterAt(RoExtFeature feature, kSize index)
{
    RO_OBJ_OR(RoExtFeature, feature, kNULL);
    // Synchronising may change the list, so an index checked against an earlier count can still
    // give null.
    return RoExtParts::ParameterAt(obj, obj->params, index);
}
