// The setup values the sensor's own operations use: per device role the front camera window and the active
// area with its limits, read from and stored in the kept "Setup".
#include <RoRer/RoConfigObjects.h>

#include <RoRer/RoSensor.h>

namespace
{
RoSetupClass* SetupOf(RoSetup setup)
{
    return kCast(RoSetup, setup);
}

// The element at the path under the kept "Setup", or null.
kXmlItem SetupChild(RoSetup setup, const kChar* path)
{
    const xRoConfigObjectClass& config = SetupOf(setup)->config;

    return config.item ? kXml_Child(config.xml, config.item, path) : kNULL;
}

// The element at the path under the device node of the role, or null.
kXmlItem DeviceChild(RoSetup setup, RoRole role, const kChar* path)
{
    kXml xml = SetupOf(setup)->config.xml;
    kXmlItem devices = SetupChild(setup, "Devices");

    for (kXmlItem device = devices ? kXml_FirstChild(xml, devices) : kNULL; device;
         device = kXml_NextSibling(xml, device))
    {
        k32s deviceRole = -1;
        if (kStrEquals(kXml_ItemName(xml, device), "Device") &&
            kSuccess(kXml_Attr32s(xml, device, "role", &deviceRole)) && deviceRole == role)
            return kXml_Child(xml, device, path);
    }
    return kNULL;
}

// A getter: synchronises the configuration (its status not used), then reads the element's text or one of
// its attributes; 0 when either is missing.
template <class T, class Reader>
T Value(RoSetup setup, Reader&& find, const kChar* attribute, kStatus (*readItem)(kXml, kXmlItem, T*),
        kStatus (*readAttr)(kXml, kXmlItem, const kChar*, T*))
{
    RoSensor_SyncConfig(SetupOf(setup)->config.sensor);

    kXml xml = SetupOf(setup)->config.xml;
    kXmlItem item = find();
    T value = 0;
    if (item)
        attribute ? readAttr(xml, item, attribute, &value) : readItem(xml, item, &value);
    return value;
}

k32u DeviceValue32u(RoSetup setup, RoRole role, const kChar* path)
{
    return Value<k32u>(setup, [&] { return DeviceChild(setup, role, path); }, kNULL, kXml_Item32u, kXml_Attr32u);
}

k64f DeviceValue64f(RoSetup setup, RoRole role, const kChar* path, const kChar* attribute = kNULL)
{
    return Value<k64f>(setup, [&] { return DeviceChild(setup, role, path); }, attribute, kXml_Item64f, kXml_Attr64f);
}

// A validated setter of a device's active-area element: within the element's limits, stored, configuration
// modified.
kStatus SetActiveArea(RoSetup setup, RoRole role, const kChar* name, k64f value)
{
    kObject sensor = SetupOf(setup)->config.sensor;
    k64f min = 0, max = 0;

    RoSensor_SyncConfig(sensor);
    kXml xml = SetupOf(setup)->config.xml;
    kXmlItem item = DeviceChild(setup, role, name);
    if (!item)
        return kERROR_NOT_FOUND;
    kCheck(kXml_Attr64f(xml, item, "min", &min));
    kCheck(kXml_Attr64f(xml, item, "max", &max));
    if (!(value >= min && value <= max))
        return kERROR_PARAMETER;
    kCheck(kXml_SetItem64f(xml, item, value));
    return RoSensor_SetConfigModified(sensor);
}
} // namespace

k32u RoSetup_FrontCameraWidth(RoSetup setup, RoRole role)
{
    return DeviceValue32u(setup, role, "FrontCamera/Width");
}

k32u RoSetup_FrontCameraHeight(RoSetup setup, RoRole role)
{
    return DeviceValue32u(setup, role, "FrontCamera/Height");
}

k64f RoSetup_ActiveAreaWidth(RoSetup setup, RoRole role)
{
    return DeviceValue64f(setup, role, "ActiveArea/Width");
}

k64f RoSetup_ActiveAreaHeight(RoSetup setup, RoRole role)
{
    return DeviceValue64f(setup, role, "ActiveArea/Height");
}

k64f RoSetup_ActiveAreaZLimitMin(RoSetup setup, RoRole role)
{
    return DeviceValue64f(setup, role, "ActiveArea/Z", "min");
}

kStatus RoSetup_SetActiveAreaWidth(RoSetup setup, RoRole role, k64f value)
{
    return SetActiveArea(setup, role, "ActiveArea/Width", value);
}

kStatus RoSetup_SetActiveAreaHeight(RoSetup setup, RoRole role, k64f value)
{
    return SetActiveArea(setup, role, "ActiveArea/Height", value);
}

kStatus RoSetup_SetActiveAreaZ(RoSetup setup, RoRole role, k64f value)
{
    return SetActiveArea(setup, role, "ActiveArea/Z", value);
}
