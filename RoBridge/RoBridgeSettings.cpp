// The archive's settings file: one XML document whose root holds one element per setting.
#include <RoBridge/RoBridgeUtils.h>

namespace
{
// Copies the root's child element into the field when it is there and fits; else the field keeps
// its default.
void ReadElement(kXml xml, const kChar* name, kChar* field, kSize capacity)
{
    kText256 text;
    kXmlItem root = kXml_Root(xml);

    if (root && capacity <= sizeof(text) && kSuccess(kXml_ChildText(xml, root, name, text, capacity)))
        kStrCopy(field, capacity, text);
}
} // namespace

kStatus RoBridgeSettings_Read(RoBridgeSettings* settings)
{
#define RO_BRIDGE_SETTINGS_DEFAULT(NAME, CAPACITY, DEFAULT) kStrCopy(settings->NAME, CAPACITY, DEFAULT);
    RO_BRIDGE_SETTINGS(RO_BRIDGE_SETTINGS_DEFAULT)
#undef RO_BRIDGE_SETTINGS_DEFAULT

    kXml xml = kNULL;
    if (!kSuccess(kXml_Load(&xml, RO_BRIDGE_SETTINGS_FILE, kNULL)))
        return kOK;

#define RO_BRIDGE_SETTINGS_ELEMENT(NAME, CAPACITY, DEFAULT) ReadElement(xml, #NAME, settings->NAME, CAPACITY);
    RO_BRIDGE_SETTINGS(RO_BRIDGE_SETTINGS_ELEMENT)
#undef RO_BRIDGE_SETTINGS_ELEMENT

    kObject_Destroy(xml);
    return kOK;
}
