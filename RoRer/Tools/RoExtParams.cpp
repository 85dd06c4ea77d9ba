// The parameter list of a kit tool, measurement or feature.
#include <RoRer/Tools/RoExtParams.h>

// Keeps an ordered, owned list of typed parameters in step with the children of an XML element. A
// read sorts the children into two groups: those with a known class go to the parameter at the
// same position, and the others are remembered as item handles into the document. A write emits
// the parameters first and then copies the remembered items out of that document, so it depends on
// the document still being the one last read.
kType xxRoExtParams_type = kNULL;

namespace
{
// The class a child's "type" names; null when the attribute is missing, does not fit 31 characters or names
// no class.
kType ClassOfChild(kXml xml, kXmlItem child)
{
    kText32 paramType;
    if (!kSuccess(kXml_AttrText(xml, child, "type", paramType, sizeof(paramType))))
        return kNULL;
    return RoExtUtils_GetKType(paramType);
}

// Reads child with the parameter at index when it is of the class, else with a new one put in its place.
kStatus ReadParameter(RoExtParamsClass* obj, kSize index, kType type, kXml xml, kXmlItem child)
{
    // The index is never above the count, because each earlier child of known type has left a
    // parameter at its own position. An index equal to the count means a new parameter is
    // appended.
    RoExtParam param = index < kArrayList_Count(obj->params) ? kArrayList_AsT(obj->params, index, RoExtParam) : kNULL;

    if (param && kObject_Is(param, type))
        return RoExtParam_Read(param, xml, child);
    if (param)
    {
        // Removal comes before the insert at the same index, so later parameters keep their
        // positions. With an integer and a float held and two float children read, the integer is
        // replaced and the old float is still matched at index 1.
        kCheck(kArrayList_Remove(obj->params, index, kNULL));
        kCheck(kObject_Dispose(param));
    }

    kCheck(RoExtParam_Construct(&param, type, obj->sensor, kObject_Alloc(obj)));
    // Read before it is inserted, so the list never holds a new parameter whose read failed. Until
    // the insert succeeds the list does not own it, hence the disposal on either failure.
    kStatus status = RoExtParam_Read(param, xml, child);
    if (kSuccess(status))
        status = kArrayList_InsertT(obj->params, index, &param);
    if (!kSuccess(status))
        kObject_Dispose(param);
    return status;
}
} // namespace

kStatus xxRoExtParams_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoExtParams_VRelease, "VRelease"}};
    return xRoClass_Register(assembly, &xxRoExtParams_type, name, xxRoExtParams_Base(), xxRoExtParams_BaseName(),
                             sizeof(RoExtParamsClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoExtParams_Construct(RoExtParams* params, RoSensor sensor, kAlloc allocator)
{
    return xRoClass_Construct(params, kTypeOf(RoExtParams), allocator, RoExtParams_Init, sensor);
}

kStatus RoExtParams_Init(RoExtParams params, kType type, RoSensor sensor, kAlloc allocator)
{
    RoExtParamsClass* obj = xRoExtParams_CastRaw(params);

    kCheck(kObject_Init(params, type, allocator));
    // Both lists are null before the first construction that can fail, because the release may
    // then run on a partly built object.
    obj->params = kNULL;
    obj->sensor = sensor;
    RoRemembered_Clear(&obj->last);
    obj->nodesToMerge = kNULL;
    return xRoClass_InitChecked(params, RoExtParams_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->params, kTypeOf(RoExtParam), 0, allocator));
        return kArrayList_Construct(&obj->nodesToMerge, kTypeOf(kPointer), 0, allocator);
    });
}

kStatus RoExtParams_VRelease(RoExtParams params)
{
    RoExtParamsClass* obj = xRoExtParams_CastRaw(params);

    // The parameters are disposed with their list, but the kept nodes belong to the XML document,
    // so only the list that holds their handles is destroyed.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(params), RO_DESTROY(nodesToMerge)}));
    return kObject_VRelease(params);
}

kStatus RoExtParams_Read(RoExtParams params, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoExtParams, params, kERROR_PARAMETER);
    kSize known = 0;

    RoRemembered_Set(&obj->last, obj->sensor, xml, item);
    // The old handles may point into an earlier document, so they are dropped as soon as the new
    // one is remembered.
    kCheck(kArrayList_Clear(obj->nodesToMerge));

    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
    {
        const kType type = ClassOfChild(xml, child);
        if (!type)
        {
            kCheck(kArrayList_AddT(obj->nodesToMerge, &child));
            continue;
        }
        // The counter moves on for children of known type only, so an unknown child in between
        // does not shift the matching.
        kCheck(ReadParameter(obj, known++, type, xml, child));
    }

    // Trims from the end, so no index shifts: with four parameters and two known children, index 3
    // goes and then index 2. A read that failed above does not get here and leaves the surplus in
    // the list.
    while (kArrayList_Count(obj->params) > known)
    {
        RoExtParam surplus = kNULL;
        kCheck(kArrayList_RemoveT(obj->params, kArrayList_Count(obj->params) - 1, &surplus));
        kCheck(kObject_Dispose(surplus));
    }
    return kOK;
}

kStatus RoExtParams_Write(RoExtParams params, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoExtParams, params, kERROR_PARAMETER);

    for (kSize i = 0; i < kArrayList_Count(obj->params); ++i)
    {
        RoExtParam param = kArrayList_AsT(obj->params, i, RoExtParam);
        kXmlItem child = kNULL;
        kCheck(kXml_AddItem(xml, item, xRoExtParam_CastRaw(param)->id, &child));
        kCheck(RoExtParam_Write(param, xml, child));
    }

    // The kept handles are usable only while the remembered document is current; without it the
    // parameters alone are a complete write.
    if (!RoRemembered_Item(&obj->last, obj->sensor))
        return kOK;
    for (kSize i = 0; i < kArrayList_Count(obj->nodesToMerge); ++i)
    {
        kXmlItem node = kArrayList_AsT(obj->nodesToMerge, i, kXmlItem);
        kCheck(kXml_CopyItem(xml, item, kNULL, obj->last.xml, node, kNULL));
    }
    return kOK;
}

kSize RoExtParams_ParameterCount(RoExtParams params)
{
    RO_OBJ_OR(RoExtParams, params, 0);
    return kArrayList_Count(obj->params);
}

RoExtParam RoExtParams_ParameterAt(RoExtParams params, kSize index)
{
    RO_OBJ_OR(RoExtParams, params, kNULL);
    return index < kArrayList_Count(obj->params) ? kArrayList_AsT(obj->params, index, RoExtParam) : kNULL;
}

RoExtParam RoExtParams_FindParameterById(RoExtParams params, const kChar* id)
{
    RO_OBJ_OR(RoExtParams, params, kNULL);

    for (kSize i = 0; i < kArrayList_Count(obj->params); ++i)
    {
        RoExtParam param = kArrayList_AsT(obj->params, i, RoExtParam);
        if (kStrEquals(RoExtParam_Id(param), id))
            return param;
    }
    return kNULL;
}
