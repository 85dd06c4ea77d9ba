/*
 * RoExtToolDataOutput: one data output of a tool made with the tool development kit (a child of
 * "ToolDataOutputs"): its id, type text, data type, name and enabled flag. The element is named "Custom" for
 * a user tool of the kit (format 1) and "ToolDataOutput" otherwise.
 *
 * Reading compares the element name first (a mismatch is kERROR_STATE), then reads "id", "type" (127
 * characters), "dataType" (a value that is not a data type becomes RO_DATA_TYPE_NONE), "Name" (127) and
 * "Enabled", all required; the first failure is returned and what was read before it stays. Writing names the
 * element and writes the same five in this order; an output keeps no document, so nothing else of the element
 * read comes back. Setters store and mark the configuration modified, without a state test.
 */
#ifndef RO_RER_TOOLS_RO_EXT_TOOL_DATA_OUTPUT_H
#define RO_RER_TOOLS_RO_EXT_TOOL_DATA_OUTPUT_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/RoDef.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject RoExtToolDataOutput;

typedef struct RoExtToolDataOutputClass
{
    kObjectClass base;
    RoSensor sensor; /* not owned */
    k32s id;
    kText128 type;
    RoDataType dataType;
    kText128 name;
    kBool enabled;
} RoExtToolDataOutputClass;

RO_DECLARE_CLASS(RoExtToolDataOutput, kObject)

/* Null allocator: the application's; on failure the memory is freed and the handle is null. */
kStatus RoExtToolDataOutput_Construct(RoExtToolDataOutput* toolDataOutput, kType type, RoSensor sensor,
                                      kAlloc allocator);
/* Id -1, empty texts, data type 0, not enabled. */
kStatus RoExtToolDataOutput_Init(RoExtToolDataOutput toolDataOutput, kType type, RoSensor sensor, kAlloc allocator);
kStatus RoExtToolDataOutput_VRelease(RoExtToolDataOutput toolDataOutput);
/* True for 1 to 9, 11, 512 and every negative value. */
kBool RoExtToolDataOutput_IsValidDataType(RoDataType dataType);
kStatus RoExtToolDataOutput_Read(RoExtToolDataOutput toolDataOutput, kXml xml, kXmlItem toolDataOutputItem,
                                 kBool isTbxUserTool);
kStatus RoExtToolDataOutput_Write(RoExtToolDataOutput toolDataOutput, kXml xml, kXmlItem toolDataOutputItem,
                                  kBool isTbxUserTool);

#define RO_EXT_TOOL_DATA_OUTPUT_ACCESSORS(X)                                                                     \
    X(RoExtToolDataOutput, GET, RoExtToolDataOutput_Id, k32s, id)                                                 \
    X(RoExtToolDataOutput, USET, RoExtToolDataOutput_SetId, k32s, id)                                             \
    X(RoExtToolDataOutput, GET, RoExtToolDataOutput_DataType, RoDataType, dataType)                               \
    X(RoExtToolDataOutput, GET, RoExtToolDataOutput_Enabled, kBool, enabled)                                      \
    X(RoExtToolDataOutput, USET, RoExtToolDataOutput_SetEnable, kBool, enabled)

RO_EXT_TOOL_DATA_OUTPUT_ACCESSORS(RO_ACCESSOR_DECLARE)

const kChar* RoExtToolDataOutput_Type(RoExtToolDataOutput toolDataOutput);
const kChar* RoExtToolDataOutput_Name(RoExtToolDataOutput toolDataOutput);
/* A name that does not fit 127 characters is refused with the copy's status, before anything is marked. */
kStatus RoExtToolDataOutput_SetName(RoExtToolDataOutput toolDataOutput, const kChar* name);

kEndHeader()

#endif
