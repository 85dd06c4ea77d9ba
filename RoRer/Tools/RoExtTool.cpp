// The extensible tool: the kit tool's type name and version around the tool base.
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoToolModelAccess.h>

#include <cstring>

kType xxRoExtTool_type = kNULL;

namespace
{
// An optional text attribute into the field; absent leaves the field, a text that does not fit fails.
template <kSize N>
kStatus ReadOptionalText(kXml xml, kXmlItem item, const kChar* name, kChar (&field)[N])
{
    kChar value[N];
    if (!kXml_AttrExists(xml, item, name))
        return kOK;
    kCheck(kXml_AttrText(xml, item, name, value, N));
    return kStrCopy(field, N, value);
}
} // namespace

kStatus xxRoExtTool_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoExtTool_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoExtTool_VInit, "VInit"},
        {RO_TOOL_SLOT_WRITE, (kFunction)RoExtTool_VWrite, "VWrite"},
        {RO_TOOL_SLOT_READ, (kFunction)RoExtTool_VRead, "VRead"},
    };
    return xRoClass_Register(assembly, &xxRoExtTool_type, "RoExtTool", xxRoExtTool_Base(), xxRoExtTool_BaseName(),
                             sizeof(RoExtToolClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoExtTool_Construct(RoExtTool*, RoSensor, kAlloc)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus RoExtTool_VInit(RoExtTool tool, kType type, RoSensor sensor, kAlloc allocator)
{
    return RoExtTool_Init(tool, type, RO_TOOL_EXTENSIBLE, sensor, allocator);
}

kStatus RoExtTool_Init(RoExtTool tool, kType type, RoToolType typeId, RoSensor sensor, kAlloc allocator)
{
    RoExtToolClass* obj = xRoExtTool_CastRaw(tool);

    kCheck(RoTool_Init(tool, type, typeId, sensor, allocator));
    obj->version[0] = '\0';
    obj->toolType[0] = '\0';
    return kOK;
}

kStatus RoExtTool_VRelease(RoExtTool tool)
{
    return RoTool_VRelease(tool);
}

kStatus RoExtTool_VRead(RoExtTool tool, kXml xml, kXmlItem item)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);

    kCheck(RoTool_VRead(tool, xml, item));
    kCheck(ReadOptionalText(xml, item, "version", obj->version));
    return ReadOptionalText(xml, item, "type", obj->toolType);
}

kStatus RoExtTool_VWrite(RoExtTool tool, kXml xml, kXmlItem item)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);

    kCheck(kXml_SetAttrText(xml, item, "type", obj->toolType));
    kCheck(kXml_SetAttrText(xml, item, "version", obj->version));
    return RoTool_VWrite(tool, xml, item);
}

kBool RoExtTool_Equals(RoExtTool tool, kString toolType)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);

    if (!toolType || kString_Length(toolType) == 0)
        return kFALSE;
    const kChar* own = (obj->toolType[0] != '\0') ? obj->toolType : "RoExtTool";
    return strcmp(kString_Chars(toolType), own) == 0;
}

const kChar* RoExtTool_Type(RoExtTool tool)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);
    return RoToolModel::GetText(obj->base.sensor, obj->toolType);
}

const kChar* RoExtTool_Version(RoExtTool tool)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);
    return RoToolModel::GetText(obj->base.sensor, obj->version);
}
