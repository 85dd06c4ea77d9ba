/*
 * RoFeature: the base of every feature output a tool holds (a point, line, circle or plane): its id
 * (attribute "id", -1 for none), "Name", "Enabled", the data type (attribute "dataType") and the element
 * name it was read from. Unlike the measurement base, its VInit is a working initializer (type id 0, data
 * type -1). The write ends with the merge of the element last read.
 */
#ifndef RO_RER_TOOLS_RO_FEATURE_H
#define RO_RER_TOOLS_RO_FEATURE_H

#include <RoRer/Config/RoRemembered.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/Tools/RoToolSlots.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject RoFeature;

typedef struct RoFeatureClass
{
    kObjectClass base;
    RoSensor sensor;   /* not owned */
    kObject srcTool;   /* not owned */
    RoRemembered last; /* the element last read (xml, xmlItem) */
    kText128 name;
    k32s id;
    RoFeatureType typeId;
    kBool enabled;
    kText64 type; /* the element name last read */
    RoFeatureDataType dataType;
} RoFeatureClass;

typedef struct RoFeatureVTable
{
    kObjectVTable base;
    kStatus (*VInit)(RoFeature feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator);
    kStatus (*VWrite)(RoFeature feature, kXml xml, kXmlItem item);
    kStatus (*VRead)(RoFeature feature, kXml xml, kXmlItem item);
} RoFeatureVTable;

RO_DECLARE_CLASS(RoFeature, kObject)

/* Allocates an instance of the class and initialises it through the class's VInit; on failure the memory
   is freed, the handle is null and VInit's status is returned. A null allocator means the application's. */
kStatus RoFeature_Construct(RoFeature* feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator);
/* RoFeature_Init with type id RO_FEATURE_EXTENSIBLE and data type RO_FEATURE_UNKNOWN. */
kStatus RoFeature_VInit(RoFeature feature, kType type, RoSensor sensor, kObject srcTool, kAlloc allocator);
kStatus RoFeature_Init(RoFeature feature, kType type, RoFeatureType typeId, RoSensor sensor, kObject srcTool,
                       RoFeatureDataType dataType, kAlloc allocator);
kStatus RoFeature_VRelease(RoFeature feature);
kStatus RoFeature_VRead(RoFeature feature, kXml xml, kXmlItem item);
kStatus RoFeature_VWrite(RoFeature feature, kXml xml, kXmlItem item);
/* The steps that every feature element shares: remember the element, then "id", "Name", "Enabled" and
   "dataType"; and their write ("dataType" only when not -1), without the merge. */
kStatus xRoFeature_ReadCommon(RoFeatureClass* obj, kXml xml, kXmlItem item);
kStatus xRoFeature_WriteCommon(RoFeatureClass* obj, kXml xml, kXmlItem item);
kStatus RoFeature_Read(RoFeature feature, kXml xml, kXmlItem item);
kStatus RoFeature_Write(RoFeature feature, kXml xml, kXmlItem item);

/* Getters sync first, RoFeature_SourceTool and RoFeature_TypeId too (only RoFeature_Sensor does not);
   setters are checked. A name that
   does not fit 127 characters is refused with the copy's status, nothing changed. */
kBool RoFeature_HasId(RoFeature feature);
k32s RoFeature_Id(RoFeature feature);
kStatus RoFeature_SetId(RoFeature feature, k32u id);
kStatus RoFeature_ClearId(RoFeature feature);
const kChar* RoFeature_Name(RoFeature feature);
kStatus RoFeature_SetName(RoFeature feature, const kChar* name);
RoSensor RoFeature_Sensor(RoFeature feature);
kObject RoFeature_SourceTool(RoFeature feature);
kBool RoFeature_Enabled(RoFeature feature);
kStatus RoFeature_Enable(RoFeature feature, kBool enable);
const kChar* RoFeature_Type(RoFeature feature);
RoFeatureDataType RoFeature_DataType(RoFeature feature);
RoFeatureType RoFeature_TypeId(RoFeature feature);

/* The whole text compared byte for byte with "PointFeature", "LineFeature", "CircleFeature" and
   "PlaneFeature"; any other text gives RO_FEATURE_UNKNOWN. Always kOK. */
kStatus RoFeatures_ParseDataType(const kChar* featureDataType, RoFeatureDataType* type);
/* The text of -1 ("UnknownFeature") to 3, cut to capacity - 1 characters without notice; kERROR_PARAMETER
   for any other value, the buffer untouched. */
kStatus RoFeatures_FormatDataType(RoFeatureDataType type, kChar* featureDataType, kSize capacity);

kEndHeader()

#endif
