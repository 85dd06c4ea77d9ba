// The configuration objects' classes: construction, release, and reading and writing their kept element.
#include <RoRer/RoConfigObjects.h>

#include <RoRer/RoConfig.h>

namespace
{
xRoConfigObjectClass* ConfigOf(kObject object)
{
    return (xRoConfigObjectClass*)object;
}

kStatus ReleaseConfig(kObject object)
{
    kCheck(kDestroyRef(&ConfigOf(object)->xml));
    return kObject_VRelease(object);
}

// Allocates and initialises an object of the type, its fields zero but the owner; the handle stays null on
// failure.
kStatus Construct(kObject* object, kType type, kObject sensor, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kObject created = kNULL;

    kCheck(kAlloc_GetObject(alloc, type, &created));
    kObject_Init(created, type, alloc);
    kMemZero((kByte*)created + sizeof(kObjectClass), kType_InnerSize(type) - sizeof(kObjectClass));
    ConfigOf(created)->sensor = sensor;
    *object = created;
    return kOK;
}

// Takes the document over with its element; the document held before is destroyed.
kStatus TakeOver(kObject object, kXml xml, kXmlItem item)
{
    xRoConfigObjectClass* obj = ConfigOf(object);

    if (obj->xml != xml)
        kCheck(kDestroyRef(&obj->xml));
    obj->xml = xml;
    obj->item = item;
    return kOK;
}

// Writes the kept element into item: every child, in order, then the attributes item lacks. Nothing when
// no element was read.
kStatus WriteKept(kObject object, kXml xml, kXmlItem item)
{
    xRoConfigObjectClass* obj = ConfigOf(object);

    if (!obj->item)
        return kOK;
    for (kXmlItem child = kXml_FirstChild(obj->xml, obj->item); child; child = kXml_NextSibling(obj->xml, child))
        kCheck(kXml_CopyItem(xml, item, kNULL, obj->xml, child, kNULL));
    return RoUtils_XmlMerge(obj->xml, obj->item, xml, item);
}

} // namespace

#define xRO_CONFIG_CLASS(CLASS, RELEASE)                                                                         \
    kType xx##CLASS##_type = kNULL;                                                                              \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar* name)                                          \
    {                                                                                                            \
        const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RELEASE, "VRelease"}};                         \
        return xRoClass_Register(assembly, &xx##CLASS##_type, name, xx##CLASS##_Base(), xx##CLASS##_BaseName(),  \
                                 sizeof(CLASS##Class), kNULL, 0, methods, kCountOf(methods));                    \
    }

xRO_CONFIG_CLASS(RoPartModel, ReleaseConfig)

kStatus RoPartModel_Construct(RoPartModel* model, kObject sensor, const kChar* name, kAlloc allocator)
{
    RoPartModel created = kNULL;

    kCheck(Construct(&created, kTypeOf(RoPartModel), sensor, allocator));
    kStatus status = kStrCopy(xRoPartModel_CastRaw(created)->name, sizeof(kText64), name);
    if (!kSuccess(status))
    {
        kObject_Destroy(created);
        return status;
    }
    *model = created;
    return kOK;
}

kStatus RoPartModel_Read(RoPartModel model, kXml xml, kXmlItem item)
{
    RoPartModelClass* obj = kCast(RoPartModel, model);

    kCheck(TakeOver(model, xml, item));
    obj->isModified = kFALSE;
    obj->isValid = kTRUE;
    return kOK;
}

kStatus RoPartModel_Write(RoPartModel model, kXml xml, kXmlItem item)
{
    return WriteKept(kCast(RoPartModel, model), xml, item);
}

const kChar* RoPartModel_Name(RoPartModel model)
{
    return kCast(RoPartModel, model)->name;
}
