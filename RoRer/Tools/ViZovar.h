/*
 * ViZovar: the tool collection of one sensor. It holds the tools of the configuration's "Tools" element in
 * order (owned), the tool options the sensor offers ("ToolOptions", owned, never written: the sensor's merge
 * brings them back), and the children of "Tools" that the tool name table does not know, written back
 * verbatim after the tools.
 *
 * Reading matches tools by position: the k-th child the name table knows goes with the tool at list
 * position k, which stays the same object while the child names its class, so callers may keep tool
 * handles between synchronisations (until a read replaces the tool). Every edit ends with a
 * synchronisation: the sensor holds the change when the call returns kOK.
 *
 * The class-static data is the tool name table (RoToolNameTable.h): two maps from the element name to the
 * class and to the tool type id, built when the assembly is finalised. A row's class is found by its
 * registered name in the assembly that holds ViZovar; a row whose class that assembly does not register is
 * left out, so its elements are held and written back like any unknown element.
 */
#ifndef RO_RER_TOOLS_VI_ZOVAR_H
#define RO_RER_TOOLS_VI_ZOVAR_H

#include <RoRer/Config/RoRemembered.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/Tools/RoMeasurement.h>
#include <RoRer/Tools/RoTool.h>
#include <RoRer/Tools/RoToolNameTable.h>
#include <RoRer/Tools/RoToolOption.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kMap.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject ViZovar;
typedef struct ViZovarClass
{
    kObjectClass base;
    RoSensor sensor;       /* the owning sensor; not owned */
    RoRemembered last;     /* the "Tools" element last read, in the sensor's document */
    kArrayList tools;      /* of RoTool, owned, in writing order */
    kArrayList toolOptions; /* of RoToolOption, owned */
    kBool isToolOptionsLegacy;
    kArrayList nodesToMerge; /* of kXmlItem: the unknown children of the last read "Tools" */
} ViZovarClass;

RO_DECLARE_CLASS(ViZovar, kObject)

typedef struct ViZovarStatic
{
    kMap namekTypeMap;  /* kText256 -> kType */
    kMap nameToolIdMap; /* kText256 -> RoToolType */
} ViZovarStatic;

/* Lifecycle: an empty collection of the sensor; a failure releases what was made. The release destroys the
   tools and options. */
kStatus ViZovar_Construct(ViZovar* tools, RoSensor sensor, kAlloc allocator);
kStatus ViZovar_Init(ViZovar tools, kType type, RoSensor sensor, kAlloc allocator);
kStatus ViZovar_VRelease(ViZovar tools);

/* Reads "ToolOptions" (when given; a failure ends the read) and then "Tools" (null: kERROR, nothing
   changed). The first failing tool read ends the read; the tools reconciled before it stay. */
kStatus ViZovar_Read(ViZovar tools, kXml xml, kXmlItem toolListItem, kXmlItem toolOptionsItem);
kStatus ViZovar_ReadTools(ViZovar tools, kXml xml, kXmlItem toolListItem);
/* The class of a tool element by its name; an unknown name is not reported to the assertion hook. */
kStatus ViZovar_ReadToolsGetToolType(kXml xml, kXmlItem toolItem, kType* type);
/* Writes each tool into a new child of the empty "Tools" element, named by the name table ("Tool" for a
   kit-internal tool), then copies the held unknown children (while the document they lie in is the
   sensor's current one). */
kStatus ViZovar_Write(ViZovar tools, kXml xml, kXmlItem toolListItem);

/* The tool list; getters synchronise first. ToolAt past the count calls the assertion hook and gives null. */
kSize ViZovar_ToolCount(ViZovar tools);
RoTool ViZovar_ToolAt(ViZovar tools, kSize index);
/* Adds a tool of a RoToolType (22, 23, 1001 and -1 among the refused: kERROR_PARAMETER) and synchronises;
   on failure the list is as before. The handle out (may be null) is the new tool when the re-read kept it,
   else null. */
kStatus ViZovar_AddTool(ViZovar tools, RoToolType type, RoTool* tool);
/* Has the sensor add a tool whose type and name are the option name; hands back the last tool (null when
   the list is empty). */
kStatus ViZovar_AddToolByName(ViZovar tools, const kChar* optionName, RoTool* tool);
/* Checked (kERROR_STATE, then the cache) before anything changes; each ends with a synchronisation. */
kStatus ViZovar_RemoveTool(ViZovar tools, kSize index);
/* newIndex not below the count: kERROR_PARAMETER, tested first. */
kStatus ViZovar_MoveTool(ViZovar tools, kSize index, kSize newIndex);
kStatus ViZovar_ClearTools(ViZovar tools);
/* Gives the measurement the lowest id from 0 that no measurement of the collection holds (a checked
   setter); kOK with the id unchanged when every id is taken. */
kStatus ViZovar_AssignMeasurementId(ViZovar tools, RoMeasurement measurement);
/* The first measurement, tools and their measurements in list order, with the id; null when none. */
RoMeasurement ViZovar_FindMeasurementById(ViZovar tools, k32s id);

/* The tool options ("ToolOptions"). ReadOptions takes the legacy form (attribute "options") when present,
   else the structured form; both matched by position by name: an option whose name stays at its position
   is kept without being read again. */
kStatus ViZovar_ReadOptions(ViZovar tools, kXml xml, kXmlItem optionsItem);
kStatus ViZovar_LegacyOptionsRead(ViZovar tools, kXml xml, kXmlItem optionsItem);
kStatus ViZovar_ReadMeasurementsOptions(kXml xml, kXmlItem toolOptionNode, RoToolOption option);
kStatus ViZovar_ReadFeaturesOptions(kXml xml, kXmlItem toolOptionNode, RoToolOption option);
kStatus ViZovar_ReadToolDataOutputOptions(kXml xml, kXmlItem toolOptionNode, RoToolOption option);
/* 2 to 9, 11, 512 and every negative value. */
kBool ViZovar_IsValidDataTypeOption(k32s value);
kSize ViZovar_ToolOptionCount(ViZovar tools);
RoToolOption ViZovar_ToolOptionAt(ViZovar tools, kSize index);
/* Whether an option's name is the class's element name; no synchronisation. A class without a row is in
   no option. */
kBool ViZovar_IsToolInOptionsList(ViZovar tools, kType toolClass);
/* The first measurement (feature) option of the tool class's options whose element name is the
   measurement's (feature's); null when none. The record stays valid until the options are read again. */
const RoMeasurementOption* ViZovar_FindMeasurementOption(ViZovar tools, kType toolClass, kType measurementClass);
const RoFeatureOption* ViZovar_FindFeatureOption(ViZovar tools, kType toolClass, kType featureClass);
/* Has the sensor add a measurement of the type to the tool (identified by its "id") when the tool's option
   lists the type: kERROR_STATE when not configurable, kERROR_PARAMETER when no option of the tool's class
   lists it. The handle out (may be null) is the tool's last measurement, null when it holds none. */
kStatus ViZovar_AddMeasurementByName(ViZovar tools, RoTool tool, const kChar* type, const kChar* name,
                                     RoMeasurement* measurement);

/* The tool name table. ParseToolType: the class of an element name (exact, case-sensitive):
   kERROR_NOT_FOUND (and the assertion hook) when not in the table, kERROR_PARAMETER (and the hook) for a
   name over 256 characters. */
kStatus ViZovar_ParseToolType(const kChar* name, kType* type);
kStatus ViZovar_ParseToolTypeHelper(const kChar* name, kType* type);
/* As ViZovar_ParseToolType without the assertion hook: for names met in documents, where an unknown name is
   ordinary input (the collection's read, the options' lookups). */
kStatus xViZovar_FindToolType(const kChar* name, kType* type);
/* The element name of a class, the first in table order ("Custom" for the extensible tool);
   kERROR_NOT_FOUND and an empty text for a class without a row. */
kStatus ViZovar_FormatToolType(kType type, kChar* name, kSize capacity);
kStatus ViZovar_FormatToolTypeGetName(kType type, const kChar** name);
kStatus ViZovar_FormatToolTypeHelper(kType type, const kChar** name);
/* "Tool" for a kit-internal tool, else as ViZovar_FormatToolType. */
kStatus ViZovar_FormatToolTypeExtToolFormat(kType type, kBool isTbxInternal, kChar* name, kSize capacity);
/* The element name of a tool type id; "TOOL_UNKNOWN" (and the hook) when no row has it. */
const kChar* ViZovar_BuiltInToolDefineToString(RoToolType toolId);
/* The tool type id of an element name; RO_TOOL_UNKNOWN when absent, kERROR_PARAMETER as the value (and
   the hook) for a name over 256 characters. */
RoToolType ViZovar_StringToBuiltInDefine(const kChar* name);
/* The class ViZovar_AddTool constructs for a tool type (the table's last column); kERROR_PARAMETER when
   none or when the class is not registered. */
kStatus ViZovar_AddToolClass(RoToolType toolType, kType* type);

kStatus ViZovar_CreateNamekTypeMap(void);
kStatus ViZovar_NamekTypeMapInit(void);
kStatus ViZovar_NamekTypeMapAdd(const kChar* name, kType type);
kStatus ViZovar_CreateNameToolIdMap(void);
kStatus ViZovar_NameToolIdMapAdd(const kChar* name, RoToolType toolId);
kSize ViZovar_NamekTypeMapEntryCount(void);
kSize ViZovar_NameToolIdEntryCount(void);
kStatus xViZovar_InitStatic(void);
kStatus xViZovar_ReleaseStatic(void);

kEndHeader()

#endif
