/*
 * The 155 built-in measurement classes (RoMeasurementTable.h): 154 filterable classes of the built-in
 * tools and RoScriptOutput, which is not filterable. Each class's VInit passes its own type id and flag to
 * RoMeasurement_Init, whatever it is asked for, and sets its settings to their initial values; classes with
 * settings read the base's part first and then their children, and write their children before the base's
 * part (RoSurfaceVolumeThickness after it). Getters sync first; setters are checked setters that store the
 * value as given.
 */
#ifndef RO_RER_TOOLS_RO_MEASUREMENT_CLASSES_H
#define RO_RER_TOOLS_RO_MEASUREMENT_CLASSES_H

#include <RoRer/Tools/RoMeasurementSettings.h>
#include <RoRer/Tools/RoMeasurementTable.h>

#define xRO_MCLASS_RECORD_PLAIN(GROUP, CLASS) typedef RoMeasurementClass CLASS##Class;
#define xRO_MCLASS_RECORD_PASS(GROUP, CLASS) typedef RoMeasurementClass CLASS##Class;
#define xRO_MCLASS_RECORD_SET(GROUP, CLASS) typedef xRoMeasurementSettings_##GROUP CLASS##Class;

#define xRO_MCLASS_ACCESSOR_DECLARE(CLASS, GETTER, SETTER, TYPE, FIELD)                                   \
    TYPE CLASS##_##GETTER(RoMeasurement measurement);                                                     \
    kStatus CLASS##_##SETTER(RoMeasurement measurement, TYPE value);
#define xRO_MCLASS_OPS_DECLARE(CLASS)                                                                     \
    kStatus CLASS##_VRead(RoMeasurement measurement, kXml xml, kXmlItem item);                            \
    kStatus CLASS##_VWrite(RoMeasurement measurement, kXml xml, kXmlItem item);
#define xRO_MCLASS_EXTRA_PLAIN(GROUP, CLASS)
#define xRO_MCLASS_EXTRA_PASS(GROUP, CLASS) xRO_MCLASS_OPS_DECLARE(CLASS)
#define xRO_MCLASS_EXTRA_SET(GROUP, CLASS)                                                                \
    xRO_MCLASS_OPS_DECLARE(CLASS) RO_MSETTINGS_##GROUP##_ACCESSORS(xRO_MCLASS_ACCESSOR_DECLARE, CLASS)

#define xRO_MCLASS_DECLARE(CLASS, TYPE_ID, SETTINGS)                                                      \
    typedef kObject CLASS;                                                                                \
    RO_MGROUP_DISPATCH(xRO_MCLASS_RECORD_, SETTINGS, CLASS)                                               \
    RO_DECLARE_CLASS(CLASS, RoMeasurement)                                                                \
    kStatus CLASS##_VInit(RoMeasurement measurement, kType type, RoSensor sensor, kObject srcTool,        \
                          kBool isFilterable, kAlloc alloc);                                              \
    RO_MGROUP_DISPATCH(xRO_MCLASS_EXTRA_, SETTINGS, CLASS)
#define xRO_MCLASS_DECLARE_MAPPED(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, SETTINGS)                        \
    xRO_MCLASS_DECLARE(CLASS, TYPE_ID, SETTINGS)

kBeginHeader()
RO_MEASUREMENT_MAPPED_CLASSES(xRO_MCLASS_DECLARE_MAPPED)
RO_MEASUREMENT_UNMAPPED_CLASSES(xRO_MCLASS_DECLARE)
kEndHeader()

#endif
