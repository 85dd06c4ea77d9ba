// The built-in feature classes, expanded from their table.
#include <RoRer/Tools/RoFeatureClasses.h>

// Turns each row of the feature table into a small class: a type variable, a VInit, for PASS rows
// a VRead and VWrite pair, and a registration function. Registration stores the type in the
// variable and binds the methods to their slots, and RoFeatures later reads the same variable when
// it fills its name map. At run time VInit hands the row's type id and data type to
// RoFeature_Init, so the classes differ in those constants and not in code. The two macro families
// ending in BASE and PASS are chosen by the row's OPS word.
#define xRO_FCLASS_DEFINE_OPS_BASE(CLASS)
// The pair forwards with unchanged arguments and returns the base's status as is. A class that
// needs children of its own would have to leave this macro and supply its own bodies.
#define xRO_FCLASS_DEFINE_OPS_PASS(CLASS)                                                                 \
    kStatus CLASS##_VRead(RoFeature feature, kXml xml, kXmlItem item)                                     \
    {                                                                                                     \
        return RoFeature_VRead(feature, xml, item);                                                       \
    }                                                                                                     \
    kStatus CLASS##_VWrite(RoFeature feature, kXml xml, kXmlItem item)                                    \
    {                                                                                                     \
        return RoFeature_VWrite(feature, xml, item);                                                      \
    }
// Expands to nothing, so a BASE class registers VInit alone and its read and write slots are left
// unbound here.
#define xRO_FCLASS_METHODS_BASE(CLASS)
// The leading comma is needed because the text is appended directly after the VInit entry inside
// the array initialiser. A PASS class thus gets three entries and a BASE class one, and kCountOf
// follows without further change.
#define xRO_FCLASS_METHODS_PASS(CLASS)                                                                    \
    , {RO_TOOL_SLOT_READ, (kFunction)CLASS##_VRead, "VRead"}, {RO_TOOL_SLOT_WRITE, (kFunction)CLASS##_VWrite, "VWrite"}

// OPS is pasted onto the macro names, so a word other than BASE or PASS names no macro and fails
// to compile. TYPE_ID is a bare number in the table, hence the cast to RoFeatureType. The row for
// RoProfileLineLine, for example, yields xxRoProfileLineLine_type, RoProfileLineLine_VInit with id
// 51 and line data, and xxRoProfileLineLine_Register. TOOL_ELEMENT and ELEMENT are accepted but
// not used, because every user of the table must take all six columns.
#define xRO_FCLASS_DEFINE(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, DATA_TYPE, OPS)                          \
    kType xx##CLASS##_type = kNULL;                                                                       \
    kStatus CLASS##_VInit(RoFeature feature, kType type, RoSensor sensor, kObject srcTool, kAlloc alloc)  \
    {                                                                                                     \
        return RoFeature_Init(feature, type, (RoFeatureType)TYPE_ID, sensor, srcTool, DATA_TYPE, alloc);  \
    }                                                                                                     \
    xRO_FCLASS_DEFINE_OPS_##OPS(CLASS)                                                                    \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar*)                                        \
    {                                                                                                     \
        const xRoMethod methods[] = {{RO_TOOL_SLOT_INIT, (kFunction)CLASS##_VInit, "VInit"}              \
                                         xRO_FCLASS_METHODS_##OPS(CLASS)};                                \
        return xRoClass_Register(assembly, &xx##CLASS##_type, #CLASS, xx##CLASS##_Base(),                 \
                                 xx##CLASS##_BaseName(), sizeof(CLASS##Class), kNULL, 0, methods,         \
                                 kCountOf(methods));                                                      \
    }

// The definitions come from the same rows as the header's declarations, so a new row gains both at
// once.
RO_FEATURE_CLASSES(xRO_FCLASS_DEFINE)
