// The setup's class: construction, release, and reading and writing its kept element.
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

kStatus RoSetup_VRelease(RoSetup setup)
{
    kCheck(kDestroyRef(&kCast(RoSetup, setup)->layout));
    return ReleaseConfig(setup);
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

// Keeps a copy of the element in a document of the object's own, replacing the one kept before.
kStatus KeepCopy(kObject object, kXml xml, kXmlItem item)
{
    xRoConfigObjectClass* obj = ConfigOf(object);
    kXml copy = kNULL;
    kXmlItem root = kNULL;

    kCheck(kDestroyRef(&obj->xml));
    obj->item = kNULL;
    kCheck(kXml_Construct(&copy, kObject_Alloc(object)));

    kStatus status = kXml_CopyItem(copy, kNULL, kNULL, xml, item, &root);
    if (!kSuccess(status))
    {
        kObject_Destroy(copy);
        return status;
    }
    obj->xml = copy;
    obj->item = root;
    return kOK;
}

// Writes the kept "Setup" into item: every child in order, the layout's own write in place of the kept
// "Layout", then the attributes item lacks. Nothing when no element was read.
kStatus WriteSetup(RoSetupClass* obj, kXml xml, kXmlItem item)
{
    const xRoConfigObjectClass& config = obj->config;

    if (!config.item)
        return kOK;
    for (kXmlItem child = kXml_FirstChild(config.xml, config.item); child;
         child = kXml_NextSibling(config.xml, child))
    {
        kXmlItem written = kNULL;

        if (!kStrEquals(kXml_ItemName(config.xml, child), "Layout"))
        {
            kCheck(kXml_CopyItem(xml, item, kNULL, config.xml, child, kNULL));
            continue;
        }
        kCheck(kXml_AddItem(xml, item, "Layout", &written));
        kCheck(RoLayout_Write(obj->layout, xml, written));
    }
    return RoUtils_XmlMerge(config.xml, config.item, xml, item);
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

xRO_CONFIG_CLASS(RoSetup, RoSetup_VRelease)

kStatus RoSetup_Construct(RoSetup* setup, kObject sensor, kAlloc allocator)
{
    RoSetup created = kNULL;

    kCheck(Construct(&created, kTypeOf(RoSetup), sensor, allocator));
    kStatus status = RoLayout_Construct(&xRoSetup_CastRaw(created)->layout, sensor, kObject_Alloc(created));
    if (!kSuccess(status))
    {
        kObject_Destroy(created);
        return status;
    }
    *setup = created;
    return kOK;
}

kStatus RoSetup_ReadConfig(RoSetup setup, kXml xml, kXmlItem item)
{
    kXmlItem layout = kXml_Child(xml, item, "Layout");

    kCheck(KeepCopy(kCast(RoSetup, setup), xml, item));
    return layout ? RoLayout_Read(kCast(RoSetup, setup)->layout, xml, layout) : kOK;
}

kStatus RoSetup_WriteConfig(RoSetup setup, kXml xml, kXmlItem item)
{
    return WriteSetup(kCast(RoSetup, setup), xml, item);
}

RoLayout RoSetup_Layout(RoSetup setup)
{
    return kCast(RoSetup, setup)->layout;
}
