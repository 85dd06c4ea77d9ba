/*
 * The tool collection's class ViZovar and its class-static data: the tool name table as two maps from the
 * element name (kText256) to the tool class and to the tool type id, filled from RoToolNameTable.h by the
 * static initializer when the assembly is finalised, after every tool class is registered. The
 * collection's own record and operations join this class with the collection.
 */
#ifndef RO_RER_TOOLS_VI_ZOVAR_NAME_TABLE_H
#define RO_RER_TOOLS_VI_ZOVAR_NAME_TABLE_H

#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/Tools/RoToolNameTable.h>
#include <Basis/Data/kMap.h>

kBeginHeader()

typedef kObject ViZovar;
typedef struct ViZovarClass
{
    kObjectClass base;
} ViZovarClass;

RO_DECLARE_CLASS(ViZovar, kObject)

typedef struct ViZovarStatic
{
    kMap namekTypeMap;  /* kText256 -> kType */
    kMap nameToolIdMap; /* kText256 -> RoToolType */
} ViZovarStatic;

/* The tool classes the table names. */
#define xVI_ZOVAR_DECLARE_TOOL_TYPE(ELEMENT, CLASS, TYPE_ID) extern kType xx##CLASS##_type;
RO_TOOL_NAME_TABLE(xVI_ZOVAR_DECLARE_TOOL_TYPE)
#undef xVI_ZOVAR_DECLARE_TOOL_TYPE

/* The class of an element name (exact, case-sensitive): kERROR_NOT_FOUND (and the assertion hook) when it is
   not in the table, kERROR_PARAMETER (and the hook) for a name over 256 characters. */
kStatus ViZovar_ParseToolType(const kChar* name, kType* type);
kStatus ViZovar_ParseToolTypeHelper(const kChar* name, kType* type);
/* The element name of a class, in the map's insertion order; kERROR_NOT_FOUND and an empty text for a class
   without a row. */
kStatus ViZovar_FormatToolType(kType type, kChar* name, kSize capacity);
kStatus ViZovar_FormatToolTypeGetName(kType type, const kChar** name);
kStatus ViZovar_FormatToolTypeHelper(kType type, const kChar** name);
/* "Tool" for a kit-internal tool, else as ViZovar_FormatToolType. */
kStatus ViZovar_FormatToolTypeExtToolFormat(kType type, kBool isTbxInternal, kChar* name, kSize capacity);
/* The element name of a tool type id; "TOOL_UNKNOWN" (and the hook) when no row has it. */
const kChar* ViZovar_BuiltInToolDefineToString(RoToolType toolId);
/* The tool type id of an element name; RO_TOOL_UNKNOWN when absent, kERROR_PARAMETER (and the hook) for a
   name over 256 characters. */
RoToolType ViZovar_StringToBuiltInDefine(const kChar* name);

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
