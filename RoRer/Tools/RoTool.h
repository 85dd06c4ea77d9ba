/*
 * RoTool: the base of every tool a tool collection holds. A class's VInit calls RoTool_Init with its tool
 * type id first; RoTool_Construct allocates an instance of a class chosen at run time and initialises it
 * through that class's VInit. The record holds the tool's id, format, name, its measurements and feature
 * outputs (owned) and the unlisted measurement and feature elements of the last read.
 */
#ifndef RO_RER_TOOLS_RO_TOOL_H
#define RO_RER_TOOLS_RO_TOOL_H

#include <RoRer/Config/RoRemembered.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoMeasurement.h>
#include <RoRer/Tools/RoToolSlots.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject RoTool;
typedef k32s RoToolFormat;

typedef struct RoToolClass
{
    kObjectClass base;
    RoSensor sensor; /* not owned */
    kSize index;     /* the element's position among the children of "Tools" at the last read */
    RoRemembered last; /* the element last read (xml, xmlItem) */
    kText128 name;
    k32s id;
    RoToolFormat format; /* -1 when the last read found none; 2 marks a kit-internal tool */
    kArrayList featureOutputs;          /* of RoFeature, owned */
    kArrayList featureOptions;          /* not used by the base */
    kArrayList featureNodesToMerge;     /* of kXmlItem */
    kArrayList measurements;            /* of RoMeasurement, owned */
    kArrayList measurementOptions;      /* not used by the base */
    kArrayList measurementNodesToMerge; /* of kXmlItem */
    RoToolType typeId;
} RoToolClass;

typedef struct RoToolVTable
{
    kObjectVTable base;
    kStatus (*VInit)(RoTool tool, kType type, RoSensor sensor, kAlloc allocator);
    kStatus (*VWrite)(RoTool tool, kXml xml, kXmlItem item);
    kStatus (*VRead)(RoTool tool, kXml xml, kXmlItem item);
} RoToolVTable;

RO_DECLARE_CLASS(RoTool, kObject)

/* Allocates an instance of the class and initialises it through its VInit; on failure the memory is
   freed, the handle is null and VInit's status returned. */
kStatus RoTool_Construct(RoTool* tool, kType type, RoSensor sensor, kAlloc allocator);
/* The base is constructed by no one: kERROR_UNIMPLEMENTED. */
kStatus RoTool_VInit(RoTool tool, kType type, RoSensor sensor, kAlloc allocator);
/* The object header, the fields (index 0, no name, format 0, id -1) and the four lists, in the order
   feature nodes, measurement nodes, measurements, feature outputs; a failure releases the tool. */
kStatus RoTool_Init(RoTool tool, kType type, RoToolType typeId, RoSensor sensor, kAlloc allocator);
/* Destroys the node lists, disposes the measurements and feature outputs; the first failure is returned. */
kStatus RoTool_VRelease(RoTool tool);

/* The base read: remembers the element and empties the held measurement and feature elements at once (a
   read that fails later holds nothing of the replaced document); then "id" and "format" (-1 when absent, a
   malformed one fails), "Name" and "Measurements" (required: kERROR) and the optional "Features", each
   matched by position with the tool's lists under the tool's type name. */
kStatus RoTool_VRead(RoTool tool, kXml xml, kXmlItem item);
/* The base write: "id" and "format" (unless -1), "Name", "Measurements" and "Features" (always, the held
   unknown elements after the known ones), then the merge of what the element last read held beside them.
   Held elements and the merge come from the last read only while the sensor still keeps that document. */
kStatus RoTool_VWrite(RoTool tool, kXml xml, kXmlItem item);
/* The class's VRead / VWrite. */
kStatus RoTool_Read(RoTool tool, kXml xml, kXmlItem item);
kStatus RoTool_Write(RoTool tool, kXml xml, kXmlItem item);
/* The child "Name" into the name (kERROR when absent; a text that does not fit fails with the copy's status). */
kStatus RoTool_ReadToolName(RoTool tool, kXml xml, kXmlItem item);
/* The children of "Measurements" / "Features" matched by position with the lists: the k-th child the name
   table knows for the tool type name goes with the k-th object, kept when of the child's class, else
   replaced; unknown children are held; surplus objects are destroyed. The first failure ends the read. */
kStatus RoTool_ReadMeasurements(RoTool tool, kXml xml, kXmlItem measurementsItem, const kChar* toolTypeName);
kStatus RoTool_ReadFeatures(RoTool tool, kXml xml, kXmlItem featuresItem, const kChar* toolTypeName);

RoSensor RoTool_Sensor(RoTool tool);
RoToolType RoTool_Type(RoTool tool);
k32s RoTool_Id(RoTool tool);
/* Checked setter; a name over 127 characters is cut to its first 127, without failure. */
kStatus RoTool_SetName(RoTool tool, const kChar* name);
/* Copies the name into the buffer, cut to its capacity; always kOK. */
kStatus RoTool_Name(RoTool tool, kChar* name, kSize capacity);
/* The element's position among the tools at the last read; no state test, not a configuration change. */
kStatus RoTool_SetIndex(RoTool tool, kSize index);
/* 1 when the format is 2; no synchronisation. */
kBool RoTool_IsTbxInternal(RoTool tool);
/* Whether the tool is an extensible tool (RoExtTool). */
kBool RoTool_IsRoExtTool(RoTool tool);

/* The measurement and feature output lists. Getters sync first; an index at or past the count calls the
   assertion hook. Add* construct the object with the tool as its source and append it (no state test, not a
   configuration change: the classes call them from VInit); the handle out may be null; a failed append
   destroys the new object. Remove and Clear are checked setters (kERROR_STATE); a removed object is destroyed.
   Find* give the first object of the type, in list order, or null. */
kSize RoTool_MeasurementCount(RoTool tool);
RoMeasurement RoTool_MeasurementAt(RoTool tool, kSize index);
kStatus RoTool_AddMeasurement(RoTool tool, kType type, kBool isFilterable, RoMeasurement* measurement);
kStatus RoTool_RemoveMeasurement(RoTool tool, kSize index);
kStatus RoTool_ClearMeasurements(RoTool tool);
RoMeasurement RoTool_FindMeasurementByType(RoTool tool, RoMeasurementType type);
kSize RoTool_FeatureOutputCount(RoTool tool);
RoFeature RoTool_FeatureOutputAt(RoTool tool, kSize index);
kStatus RoTool_AddFeatureOutput(RoTool tool, kType type, RoFeature* feature);
kStatus RoTool_RemoveFeatureOutput(RoTool tool, kSize index);
kStatus RoTool_ClearFeatureOutputs(RoTool tool);
RoFeature RoTool_FindFeatureOutputByType(RoTool tool, RoFeatureType type);

/* The records {step, id} of the child "StreamOptions" of a tool element: one per id of each child's "ids"
   (comma-separated), with the child's "step". No "StreamOptions": the list is left as it is. Otherwise it is
   emptied first; the first missing attribute or piece that is not a number ends the parse with its status,
   the records appended before it staying. */
kStatus RoToolUtil_ParseStreamOptions(RoTool tool, kXml xml, kXmlItem item, kArrayList list);

kEndHeader()

#endif
