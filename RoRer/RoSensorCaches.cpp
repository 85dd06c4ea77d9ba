// Reading and writing the sensor's XML files whole.
#include <RoRer/Internal/RoSensorCaches.h>

#include <RoRer/RoState.h>

namespace RoSensorCaches
{
// Two allocators are at work: the file's bytes come from the sensor's and are freed here, while
// the document is built with the caller's.
kStatus Load(RoSensor sensor, const kChar* fileName, kXml* xml, kAlloc allocator)
{
    kAlloc alloc = kObject_Alloc(sensor);
    kByte* data = kNULL;
    kSize size = 0;

    if (!RoSensor_IsReadable(sensor))
        return kERROR_STATE;
    kCheck(RoControl_ReadFile(kCast(RoSensor, sensor)->control, fileName, &data, &size, alloc));

    // The status is kept instead of checked at once, so the bytes are freed also when parsing
    // fails.
    kStatus status = kXml_LoadBytes(xml, data, size, allocator);
    kAlloc_Free(alloc, data);
    return status;
}

kStatus Save(RoSensor sensor, const kChar* fileName, kXml xml)
{
    return SaveWith(sensor, fileName, xml, RoControl_WriteFile);
}

// The write function stands in for RoControl_WriteFile. It must not keep the data pointer, which
// is freed as soon as it returns.
kStatus SaveWith(RoSensor sensor, const kChar* fileName, kXml xml,
                 kStatus (*write)(RoControl control, const kChar* fileName, const void* data, kSize size))
{
    kAlloc alloc = kObject_Alloc(sensor);
    kByte* data = kNULL;
    kSize size = 0;

    if (!RoSensor_IsConfigurable(sensor))
        return kERROR_STATE;
    kCheck(kXml_SaveBytes(xml, &data, &size, alloc));

    kStatus status = write(kCast(RoSensor, sensor)->control, fileName, data, size);
    kAlloc_Free(alloc, data);
    return status;
}

// The caller owns the document on kOK. On failure xml is not set and root must not be used, since
// it may point into the destroyed document.
kStatus Create(RoSensor sensor, const kChar* rootName, k32u version, kXml* xml, kXmlItem* root)
{
    kXml created = kNULL;

    kCheck(kXml_Construct(&created, kObject_Alloc(sensor)));
    kStatus status = kXml_AddItem(created, kNULL, rootName, root);
    if (kSuccess(status))
        status = kXml_SetAttr32u(created, *root, "version", version);
    if (!kSuccess(status))
    {
        kObject_Destroy(created);
        return status;
    }
    *xml = created;
    return kOK;
}

// A null version skips the check. Otherwise the match is exact: with 101 expected, both 100 and
// 102 give kERROR_VERSION.
kStatus Root(kXml xml, kXmlItem* root, const k32u* version)
{
    k32u found = 0;

    *root = kXml_Root(xml);
    if (!*root)
        return kERROR;
    if (!version)
        return kOK;
    kCheck(kXml_Attr32u(xml, *root, "version", &found));
    return found == *version ? kOK : kERROR_VERSION;
}
} // namespace RoSensorCaches
