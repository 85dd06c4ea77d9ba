// One data output of a kit tool.
#include <RoRer/Tools/RoExtToolDataOutput.h>
#include <RoRer/Tools/RoExtParts.h>
#include <RoRer/Tools/RoToolModelAccess.h>

// Holds one data output of a kit tool and moves it between memory and its XML element.
// Construction runs RoExtToolDataOutput_Init, and the owner then calls Read or Write directly with
// a flag that selects the element name. Setters change the field and tell the sensor that its
// configuration was modified, so the sensor handle must outlive the output.
kType xxRoExtToolDataOutput_type = kNULL;

namespace
{
// Read and Write both take the name from here, so an element written with one flag value and read
// with the other ends in kERROR_STATE.
const kChar* ElementName(kBool isTbxUserTool)
{
    return isTbxUserTool ? "Custom" : "ToolDataOutput";
}
} // namespace

kStatus xxRoExtToolDataOutput_Register(kAssembly assembly, const kChar* name)
{
    // Release is the one slot registered; Read and Write are plain functions, so a derived class
    // cannot replace them through the type.
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoExtToolDataOutput_VRelease, "VRelease"}};
    return xRoClass_Register(assembly, &xxRoExtToolDataOutput_type, name, xxRoExtToolDataOutput_Base(),
                             xxRoExtToolDataOutput_BaseName(), sizeof(RoExtToolDataOutputClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoExtToolDataOutput_Construct(RoExtToolDataOutput* toolDataOutput, kType type, RoSensor sensor,
                                      kAlloc allocator)
{
    return xRoClass_Construct(toolDataOutput, type, allocator, RoExtToolDataOutput_Init, sensor);
}

kStatus RoExtToolDataOutput_Init(RoExtToolDataOutput toolDataOutput, kType type, RoSensor sensor, kAlloc allocator)
{
    RoExtToolDataOutputClass* obj = xRoExtToolDataOutput_CastRaw(toolDataOutput);

    kCheck(kObject_Init(toolDataOutput, type, allocator));
    obj->sensor = sensor;
    obj->id = -1;
    obj->type[0] = '\0';
    obj->dataType = 0;
    obj->name[0] = '\0';
    obj->enabled = kFALSE;
    return kOK;
}

kStatus RoExtToolDataOutput_VRelease(RoExtToolDataOutput toolDataOutput)
{
    return kObject_VRelease(toolDataOutput);
}

kBool RoExtToolDataOutput_IsValidDataType(RoDataType dataType)
{
    // The ranges leave gaps: 10 is refused, and so is 0, the value Init stores, while -3 passes.
    return (dataType < 0 || (dataType >= RO_DATA_TYPE_NONE && dataType <= RO_DATA_TYPE_TRACHEID) ||
            dataType == RO_DATA_TYPE_MESH || dataType == RO_DATA_TYPE_FEATURES_ONLY)
               ? kTRUE
               : kFALSE;
}

kStatus RoExtToolDataOutput_Read(RoExtToolDataOutput toolDataOutput, kXml xml, kXmlItem toolDataOutputItem,
                                 kBool isTbxUserTool)
{
    RO_OBJ_OR(RoExtToolDataOutput, toolDataOutput, kERROR_PARAMETER);
    kXmlItem item = toolDataOutputItem;
    k32s value = 0;

    if (!kStrEquals(kXml_ItemName(xml, item), ElementName(isTbxUserTool)))
        return kERROR_STATE;
    // The number goes through a local, so a failed read leaves the stored id as it was.
    kCheck(kXml_Attr32s(xml, item, "id", &value));
    obj->id = value;
    kCheck(RoExtParts::ReadAttrText(xml, item, "type", obj->type));
    kCheck(kXml_Attr32s(xml, item, "dataType", &value));
    // An unknown number is no failure. With 10 in the element, RO_DATA_TYPE_NONE is stored, and a
    // later Write puts that out instead of 10.
    obj->dataType = RoExtToolDataOutput_IsValidDataType(value) ? value : RO_DATA_TYPE_NONE;
    kCheck(RoToolModel::ReadText(xml, item, "Name", obj->name));
    return RoToolModel::ReadChild(xml, item, "Enabled", &obj->enabled);
}

kStatus RoExtToolDataOutput_Write(RoExtToolDataOutput toolDataOutput, kXml xml, kXmlItem toolDataOutputItem,
                                  kBool isTbxUserTool)
{
    RO_OBJ_OR(RoExtToolDataOutput, toolDataOutput, kERROR_PARAMETER);
    kXmlItem item = toolDataOutputItem;

    // The element is renamed here, so the caller may pass an item of any name.
    kCheck(kXml_SetItemName(xml, item, ElementName(isTbxUserTool)));
    kCheck(kXml_SetAttr32s(xml, item, "id", obj->id));
    kCheck(kXml_SetAttrText(xml, item, "type", obj->type));
    kCheck(kXml_SetAttr32s(xml, item, "dataType", obj->dataType));
    kCheck(kXml_SetChildText(xml, item, "Name", obj->name));
    return RoToolModel::WriteChild(xml, item, "Enabled", obj->enabled);
}

RO_EXT_TOOL_DATA_OUTPUT_ACCESSORS(RO_ACCESSOR_DEFINE)

const kChar* RoExtToolDataOutput_Type(RoExtToolDataOutput toolDataOutput)
{
    RO_OBJ_OR(RoExtToolDataOutput, toolDataOutput, "");
    return RoToolModel::GetText(obj, obj->type);
}

const kChar* RoExtToolDataOutput_Name(RoExtToolDataOutput toolDataOutput)
{
    RO_OBJ_OR(RoExtToolDataOutput, toolDataOutput, "");
    return RoToolModel::GetText(obj, obj->name);
}

kStatus RoExtToolDataOutput_SetName(RoExtToolDataOutput toolDataOutput, const kChar* name)
{
    RO_OBJ_OR(RoExtToolDataOutput, toolDataOutput, kERROR_PARAMETER);
    kText128 value;

    kCheck(RoText_Check(name));
    // Copying into a local first keeps the old name when the new one does not fit. The second copy
    // is between buffers of equal size, so its status is not tested.
    kCheck(kStrCopy(value, sizeof(value), name));
    kStrCopy(obj->name, sizeof(obj->name), value);
    // The name is already stored at this point; a failure returned from here does not undo it.
    return RoSensor_SetConfigModified(obj->sensor);
}
