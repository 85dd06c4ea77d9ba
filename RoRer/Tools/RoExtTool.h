/*
 * RoExtTool: a tool of the sensor's configuration without a built-in class ("Custom" or "Tool" with a
 * "type" attribute): a tool made with the tool development kit, or one of the kit's internal tools. On top
 * of the tool base it holds the kit tool's type name and version.
 */
#ifndef RO_RER_TOOLS_RO_EXT_TOOL_H
#define RO_RER_TOOLS_RO_EXT_TOOL_H

#include <RoRer/Tools/RoTool.h>
#include <Basis/Data/kString.h>

kBeginHeader()

typedef kObject RoExtTool;
typedef struct RoExtToolClass
{
    RoToolClass base;
    kText32 version;   /* attribute "version" */
    kText128 toolType; /* attribute "type" */
} RoExtToolClass;

RO_DECLARE_CLASS(RoExtTool, RoTool)

/* Builds nothing: kERROR_UNIMPLEMENTED. Extensible tools are constructed through RoTool_Construct. */
kStatus RoExtTool_Construct(RoExtTool* tool, RoSensor sensor, kAlloc allocator);
kStatus RoExtTool_VInit(RoExtTool tool, kType type, RoSensor sensor, kAlloc allocator);
kStatus RoExtTool_Init(RoExtTool tool, kType type, RoToolType typeId, RoSensor sensor, kAlloc allocator);
kStatus RoExtTool_VRelease(RoExtTool tool);
/* The base read, then "version" and "type" when present (over 31 / 127 characters: the copy's status). */
kStatus RoExtTool_VRead(RoExtTool tool, kXml xml, kXmlItem item);
/* "type" and "version", then the base write. */
kStatus RoExtTool_VWrite(RoExtTool tool, kXml xml, kXmlItem item);

/* Whether the tool can stand for an element whose "type" is toolType: false for a null or empty text; the
   tool's own type name when it has one, else the class name "RoExtTool". */
kBool RoExtTool_Equals(RoExtTool tool, kString toolType);
const kChar* RoExtTool_Type(RoExtTool tool);
const kChar* RoExtTool_Version(RoExtTool tool);

kEndHeader()

#endif
