/*
 * The 34 built-in feature classes (RoFeatureTable.h). Each VInit passes the class's type id and initial
 * data type to RoFeature_Init; the class adds no field. Every class but RoSurfaceEdgeEdgeLine binds VRead
 * and VWrite that call the base's; that one keeps the base's.
 */
#ifndef RO_RER_TOOLS_RO_FEATURE_CLASSES_H
#define RO_RER_TOOLS_RO_FEATURE_CLASSES_H

#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoFeatureTable.h>

#define xRO_FCLASS_OPS_BASE(CLASS)
#define xRO_FCLASS_OPS_PASS(CLASS)                                                                        \
    kStatus CLASS##_VRead(RoFeature feature, kXml xml, kXmlItem item);                                    \
    kStatus CLASS##_VWrite(RoFeature feature, kXml xml, kXmlItem item);
#define xRO_FCLASS_DECLARE(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, DATA_TYPE, OPS)                         \
    typedef kObject CLASS;                                                                                \
    typedef RoFeatureClass CLASS##Class;                                                                  \
    RO_DECLARE_CLASS(CLASS, RoFeature)                                                                    \
    kStatus CLASS##_VInit(RoFeature feature, kType type, RoSensor sensor, kObject srcTool, kAlloc alloc); \
    xRO_FCLASS_OPS_##OPS(CLASS)

kBeginHeader()
RO_FEATURE_CLASSES(xRO_FCLASS_DECLARE)
kEndHeader()

#endif
