/*
 * RoExtParam: one parameter of a tool made with the tool development kit. The sensor describes it as a child
 * of "Parameters" named by the parameter's id, whose attribute "type" selects the class (RoExtParamClasses.h).
 * The abstract base holds what every parameter has: its type text, label, id, whether it is used and its
 * units. After the object's slots it binds VInit 9, VRead 10 and VWrite 11 (the reverse of the tools'
 * VWrite/VRead order); its own VInit is kERROR_UNIMPLEMENTED.
 *
 * Also here: the two option records of the integer and float parameters, the table of type texts, and the
 * parsers of the option lists that the sensor sends in "options" and "optionNames".
 */
#ifndef RO_RER_TOOLS_RO_EXT_PARAM_H
#define RO_RER_TOOLS_RO_EXT_PARAM_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <Basis/Data/kString.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject RoExtParam;

typedef struct RoExtParamClass
{
    kObjectClass base;
    RoSensor sensor; /* not owned */
    kText64 paramType;
    kText128 label;
    kText64 id;
    kBool used;
    kString units; /* owned */
} RoExtParamClass;

typedef struct RoExtParamVTable
{
    kObjectVTable base;
    kStatus (*VInit)(RoExtParam param, kType type, RoSensor sensor, kAlloc allocator);
    kStatus (*VRead)(RoExtParam param, kXml xml, kXmlItem item);
    kStatus (*VWrite)(RoExtParam param, kXml xml, kXmlItem item);
} RoExtParamVTable;

#define RO_EXT_PARAM_SLOT_INIT ((kSize)(sizeof(kObjectVTable) / sizeof(kFunction)))
#define RO_EXT_PARAM_SLOT_READ (RO_EXT_PARAM_SLOT_INIT + 1)
#define RO_EXT_PARAM_SLOT_WRITE (RO_EXT_PARAM_SLOT_INIT + 2)

RO_DECLARE_CLASS(RoExtParam, kObject)

/* The option records of the integer (and feature) and float parameters: value, then description. */
typedef struct RoExtParamIntOption
{
    k32s value;
    kText64 description;
} RoExtParamIntOption;

typedef struct RoExtParamFloatOption
{
    k64f value;
    kText64 description;
} RoExtParamFloatOption;

xRO_DECLARE_TYPE(RoExtParamIntOption)
xRO_DECLARE_TYPE(RoExtParamFloatOption)

/* The type texts of the "type" attribute, compared exactly: X(ENUMERATOR, TEXT). */
#define RO_EXT_PARAM_TYPE_TEXTS(X)                                                                               \
    X(RO_EXT_PARAM_TYPE_INT, "Int")                                                                              \
    X(RO_EXT_PARAM_TYPE_FLOAT, "Float")                                                                          \
    X(RO_EXT_PARAM_TYPE_BOOL, "Bool")                                                                            \
    X(RO_EXT_PARAM_TYPE_STRING, "String")                                                                        \
    X(RO_EXT_PARAM_TYPE_PROFILE_REGION, "ProfileRegion")                                                         \
    X(RO_EXT_PARAM_TYPE_SURFACE_REGION_3D, "SurfaceRegion3d")                                                    \
    X(RO_EXT_PARAM_TYPE_SURFACE_REGION_2D, "SurfaceRegion2d")                                                    \
    X(RO_EXT_PARAM_TYPE_GEOMETRIC_FEATURE, "GeometricFeature")                                                   \
    X(RO_EXT_PARAM_TYPE_MEASUREMENT, "Measurement")                                                              \
    X(RO_EXT_PARAM_TYPE_DATA_INPUT, "DataInput")                                                                 \
    X(RO_EXT_PARAM_TYPE_POINT_SET_REGION, "PointSetRegion")

/* Allocates an object of `type` and initialises it through that class's VInit (seen as RoExtParam's table);
   on failure the memory is freed, the handle is null and the status returned. Null allocator: the
   application's. */
kStatus RoExtParam_Construct(RoExtParam* param, kType type, RoSensor sensor, kAlloc allocator);
/* The abstract base: kERROR_UNIMPLEMENTED. */
kStatus RoExtParam_VInit(RoExtParam param, kType type, RoSensor sensor, kAlloc allocator);
/* The object header, the base fields (empty texts, not used) and an empty `units` string; a failure
   releases what was built. Every class's VInit calls it first. */
kStatus RoExtParam_Init(RoExtParam param, kType type, RoSensor sensor, kAlloc allocator);
kStatus RoExtParam_VRelease(RoExtParam param);
/* The base part of a parameter element: its name into `id` (63 characters), "label" (required, 127),
   "type" (required, 63), "used" (absent: true), "units" (absent: kept); the first failure is returned. */
kStatus RoExtParam_VRead(RoExtParam param, kXml xml, kXmlItem item);
/* The attributes "label" and "type". */
kStatus RoExtParam_VWrite(RoExtParam param, kXml xml, kXmlItem item);
/* The object's own VRead and VWrite. */
kStatus RoExtParam_Read(RoExtParam param, kXml xml, kXmlItem item);
kStatus RoExtParam_Write(RoExtParam param, kXml xml, kXmlItem item);

/* Getters, syncing first. RoExtParam_Type maps the type text (RO_EXT_PARAM_TYPE_UNKNOWN for any other). */
const kChar* RoExtParam_Label(RoExtParam param);
const kChar* RoExtParam_Id(RoExtParam param);
RoExtParamType RoExtParam_Type(RoExtParam param);
kBool RoExtParam_Used(RoExtParam param);
const kChar* RoExtParam_UnitType(RoExtParam param);

/* The class of a type text, or null for "Measurement" and every text without a class. */
kType RoExtUtils_GetKType(const kChar* paramType);
/* Whether an option record of the list has exactly this value. */
kBool RoExtUtils_InParamOptionList32s(kArrayList list, k32s value);
kBool RoExtUtils_InParamOptionList64f(kArrayList list, k64f value);
/* Copies the first length characters of text into value (64 characters) and terminates it: kERROR_PARAMETER
   for length 0, kERROR for 64 or more (value untouched). */
kStatus RoOptionList_ParseHelperText(const kChar* text, kSize length, kChar* value);

/*
 * The option lists of item's "options" (required) and "optionNames" (optional): values and names paired by
 * position, for as many pairs as both texts have pieces before a ','; then one record from the leading number
 * of the remaining values with the whole remaining names as its description. Pieces that do not parse are
 * skipped. A text longer than 16,383 characters fails with the text reader's status. The list is emptied and
 * re-typed first.
 */
kStatus RoExtParamInt_ParseList(kXml xml, kXmlItem item, kArrayList list);
kStatus RoExtParamFloat_ParseList(kXml xml, kXmlItem item, kArrayList list);
/* The stream ids of "options" (required), each piece "step-id-source" or "-1"; pieces that do not parse are
   skipped. */
kStatus RoExtParamDataInput_ParseList(kXml xml, kXmlItem item, kArrayList list);

kEndHeader()

#endif
