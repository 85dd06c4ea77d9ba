/*
 * The engine of the built-in tool classes. Each class is its instance record (its base's record, then its
 * own fields in the order of its settings) and one descriptor: class name, base family, tool type, element
 * name, how its release treats a failing destroy, its settings (field, XML child, kind, initial value, read
 * rule), its read and write steps (XML child names, RO_TOOL_BASE where the base's part goes; a step runs
 * every setting of that child in the settings' order), and the measurement and feature classes its VInit
 * adds, in order. One VInit, VRelease, VRead and VWrite interpret the descriptor; RO_BUILTIN_TOOL_DEFINE
 * expands a class's functions from it.
 *
 * A class's accessors are rows of RoAccessors.h (plain getter FIELD or HANDLE, guarded setter SET, plain
 * setter PSET, option-guarded setter SSET, synchronising getter GET) and its lookups rows of
 * RO_TOOL_LOOKUP_DECLARE / RO_TOOL_LOOKUP_DEFINE: X(CLASS, MEASUREMENT or FEATURE, NAME, TYPE VALUE).
 *
 * Reading: a class's VRead first remembers the element and empties the tool's unlisted measurement and
 * feature lists, then runs its steps; so a read that fails before the base's part keeps nothing of the
 * document read before (which the sensor has freed by then). Rules: a required value child missing gives
 * the XML reader's status, a required element object missing kERROR; an optional child missing keeps the
 * field, a defaulted one stores 0 (false); an element record is always optional
 * (RoConfig_ReadRangeElement64f) unless its class reads it itself (RO_TOOL_RECORD_READ); a read-only
 * attribute is required once its child is there and is never written. The first failure ends the read.
 * Initialisation: the family's Init with the tool type, then the initial values, the element objects, the
 * measurements and the feature outputs; a failure after the family's Init releases what was built (the
 * class's VRelease), so the tool model frees a clean object.
 */
#ifndef RO_RER_TOOLS_RO_BUILT_IN_TOOL_H
#define RO_RER_TOOLS_RO_BUILT_IN_TOOL_H

#include <RoRer/Tools/RoTool.h>
#include <RoRer/Tools/RoToolElement.h>
#include <RoRer/Config/RoAccessors.h>

kBeginHeader()

/* Accessor forms of the tool classes, beside those of RoAccessors.h:
     STREAMAT  stream option at: sync; past the count the assertion hook, then {RO_DATA_STEP_NONE, -1};
     ANCHORON  whether an anchor is on: sync, then the id is 0 or more;
     CSET      limit-checked plain setter: the check (its failure returned), store; no state test, no cache,
               not marked modified;
     HANDLEAT  element object of a fixed array at an index (borrowed handle, no sync): an index at or past the
               array's length calls the assertion hook and gives null. */
#define xRO_ACCESS_DECLARE_CSET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DEFINE_CSET(CLASS, NAME, TYPE, FIELD, CHECK)                                                  \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        kCheck(CHECK);                                                                                           \
        obj->FIELD = value;                                                                                      \
        return kOK;                                                                                              \
    }
#define xRO_ACCESS_DECLARE_HANDLEAT(CLASS, NAME, TYPE) TYPE NAME(CLASS object, kSize index);
#define xRO_ACCESS_DEFINE_HANDLEAT(CLASS, NAME, TYPE, FIELD)                                                     \
    TYPE NAME(CLASS object, kSize index)                                                                         \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kNULL);                                                                          \
        if (index >= kCountOf(obj->FIELD))                                                                       \
        {                                                                                                        \
            xkCheckIn(__FILE__, kFALSE);                                                                         \
            return kNULL;                                                                                        \
        }                                                                                                        \
        return obj->FIELD[index];                                                                                \
    }
#define xRO_ACCESS_DECLARE_STREAMAT(CLASS, NAME, TYPE) TYPE NAME(CLASS object, kSize index);
#define xRO_ACCESS_DECLARE_ANCHORON(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DEFINE_STREAMAT(CLASS, NAME, TYPE, LIST)                                                      \
    TYPE NAME(CLASS object, kSize index)                                                                         \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, RoToolBase::noStream);                                                           \
        return RoAccess::OptionAt<RoDataStream>(obj, obj->LIST, index, RoToolBase::noStream);                    \
    }
#define xRO_ACCESS_DEFINE_ANCHORON(CLASS, NAME, TYPE, FIELD)                                                     \
    TYPE NAME(CLASS object)                                                                                      \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kFALSE);                                                                         \
        return RoAccess::Get(obj, obj->FIELD, -1) >= 0;                                                          \
    }

/* What a concrete class declares after its record CLASSClass: the class glue of RoClass.h (base BASE), its
   constructor and its four virtual operations. A class without casts of its own declares its type,
   registration and base functions by hand and then its operations. */
#define RO_BUILTIN_TOOL_DECLARE(CLASS, BASE)                                                                     \
    RO_DECLARE_CLASS(CLASS, BASE)                                                                                \
    RO_BUILTIN_TOOL_OPERATIONS_DECLARE(CLASS)
#define RO_BUILTIN_TOOL_OPERATIONS_DECLARE(CLASS)                                                                \
    kStatus CLASS##_Construct(CLASS* tool, RoSensor sensor, kAlloc allocator);                                   \
    kStatus CLASS##_VInit(RoTool tool, kType type, RoSensor sensor, kAlloc allocator);                           \
    kStatus CLASS##_VRelease(RoTool tool);                                                                       \
    kStatus CLASS##_VRead(RoTool tool, kXml xml, kXmlItem item);                                                 \
    kStatus CLASS##_VWrite(RoTool tool, kXml xml, kXmlItem item);

/* A record field from a fields table X(TYPE, NAME). */
#define RO_TOOL_FIELD(TYPE, NAME) TYPE NAME;

kEndHeader()

#ifdef __cplusplus
#include <RoRer/Config/RoConfigRows.h>

enum class RoToolSettingKind
{
    Integer,     /* k32s text */
    Count,       /* kSize text, read with the platform's size reader (a sign is refused) */
    Enumeration, /* k32s text, stored without a range test */
    Number,      /* k64f text */
    Flag,        /* kBool text */
    Record,      /* RoElement64f: text value, "min", "max", "value" when set */
    Object,      /* an element object the tool owns, read and written by its class */
    Objects      /* a fixed array of element objects: the setting's child holds one child each, read by
                    position whatever their names (as the setting's RoToolChildren says) and always written,
                    all of them, under the setting's item name */
};

/* How an Objects setting takes the children of its child. */
enum class RoToolChildren
{
    AtLeastAll, /* fewer children than objects: kERROR before any is read; more are ignored */
    ExactlyAll, /* any other number of children than objects: kERROR before any is read */
    AsMany      /* until the children or the objects run out; an object without a child keeps its values */
};

enum class RoToolReadRule
{
    Required,
    Optional, /* a missing child keeps the value */
    Default,  /* a missing child stores 0 (false) */
    ReadOnly  /* an attribute of its child: required once the child is there, kept without it, never written */
};

/* What a release does when destroying an element object fails. */
enum class RoToolRelease
{
    StopAtFailure, /* returns that status at once */
    IgnoreDestroy  /* goes on; the base's release gives the status */
};

typedef kStatus (*RoToolElementConstructFx)(kObject* element, kObject sensor, kAlloc allocator);

/* An element object class: its name, constructor, reader and writer. */
struct RoToolElementOps
{
    const kChar* className;
    RoToolElementConstructFx construct;
    RoToolElementXmlFx read;
    RoToolElementXmlFx write;
};

#define RO_TOOL_ELEMENT_OPS(CLASS)                                                                               \
    RoToolElementOps{#CLASS, (RoToolElementConstructFx)CLASS##_Construct, (RoToolElementXmlFx)CLASS##_Read,      \
                     (RoToolElementXmlFx)CLASS##_Write}

/* One setting of a class. */
struct RoToolSetting
{
    const kChar* field;
    const kChar* xml;
    RoToolSettingKind kind;
    RoToolReadRule rule;
    kSize offset;
    kSize size;
    k64f initial;
    RoToolElementOps element;
    const kChar* item; /* Objects: the name of each written child */
    const kChar* attr; /* the attribute of the child xml the setting is, or null for the child's text */
    RoToolChildren children;
    kSize limit; /* Count: a larger value read is stored as the limit (0: no limit) */
    RoRowHookFx read; /* the class's own reader of the setting (tool, xml, the tool's element), or null */
};

#define RO_TOOL_VALUE(RECORD, KIND, FIELD, XML, INITIAL, RULE)                                                   \
    RoToolSetting{#FIELD, XML, RoToolSettingKind::KIND, RoToolReadRule::RULE, xRO_ROW_FIELD(RECORD, FIELD),        \
                  (k64f)(INITIAL), RoToolElementOps{}, kNULL, kNULL, RoToolChildren::AtLeastAll, 0, kNULL}
/* A read-only attribute ATTR of the child XML; a step naming XML reads it after the child's own setting. */
#define RO_TOOL_ATTRIBUTE(RECORD, KIND, FIELD, XML, ATTR, INITIAL)                                               \
    RoToolSetting{#FIELD, XML, RoToolSettingKind::KIND, RoToolReadRule::ReadOnly, xRO_ROW_FIELD(RECORD, FIELD),    \
                  (k64f)(INITIAL), RoToolElementOps{}, kNULL, ATTR, RoToolChildren::AtLeastAll, 0, kNULL}
#define RO_TOOL_RECORD(RECORD, FIELD, XML)                                                                       \
    RoToolSetting{#FIELD, XML, RoToolSettingKind::Record, RoToolReadRule::Optional, xRO_ROW_FIELD(RECORD, FIELD), \
                  0, RoToolElementOps{}, kNULL, kNULL, RoToolChildren::AtLeastAll, 0, kNULL}
/* An element record the class reads itself (READ: tool, xml, the tool's element); written as any record. */
#define RO_TOOL_RECORD_READ(RECORD, FIELD, XML, READ)                                                            \
    RoToolSetting{#FIELD, XML, RoToolSettingKind::Record, RoToolReadRule::Required, xRO_ROW_FIELD(RECORD, FIELD), \
                  0, RoToolElementOps{}, kNULL, kNULL, RoToolChildren::AtLeastAll, 0, (RoRowHookFx)(READ)}
#define RO_TOOL_OBJECT(RECORD, FIELD, XML, CLASS, RULE)                                                          \
    RoToolSetting{#FIELD, XML, RoToolSettingKind::Object, RoToolReadRule::RULE, xRO_ROW_FIELD(RECORD, FIELD), 0,  \
                  RO_TOOL_ELEMENT_OPS(CLASS), kNULL, kNULL, RoToolChildren::AtLeastAll, 0, kNULL}

#define RO_TOOL_OBJECTS(RECORD, FIELD, XML, ITEM, CLASS)                                                       \
    RO_TOOL_OBJECTS_TAKING(RECORD, FIELD, XML, ITEM, CLASS, AtLeastAll)
#define RO_TOOL_OBJECTS_TAKING(RECORD, FIELD, XML, ITEM, CLASS, CHILDREN)                                        \
    RoToolSetting{#FIELD, XML, RoToolSettingKind::Objects, RoToolReadRule::Required, xRO_ROW_FIELD(RECORD, FIELD), \
                  0, RO_TOOL_ELEMENT_OPS(CLASS), ITEM, kNULL, RoToolChildren::CHILDREN, 0, kNULL}
/* A required count whose read stores at most LIMIT. */
#define RO_TOOL_COUNT_CLAMPED(RECORD, FIELD, XML, INITIAL, LIMIT)                                                \
    RoToolSetting{#FIELD, XML, RoToolSettingKind::Count, RoToolReadRule::Required, xRO_ROW_FIELD(RECORD, FIELD),  \
                  (k64f)(INITIAL), RoToolElementOps{}, kNULL, kNULL, RoToolChildren::AtLeastAll, LIMIT, kNULL}

/* The base's part among a class's read or write steps. */
#define RO_TOOL_BASE ((const kChar*)kNULL)

/* A family base: its initialisation, release, and its part of the element. */
struct RoToolFamily
{
    const kChar* name;
    kStatus (*init)(RoTool tool, kType type, RoToolType toolType, RoSensor sensor, kAlloc allocator);
    kStatus (*release)(RoTool tool);
    RoRowHookFx read;
    RoRowHookFx write;
};

struct RoToolDescriptor
{
    const kChar* className;
    const RoToolFamily* family;
    k32s toolType;
    const kChar* element; /* null: no element name */
    RoToolRelease release;
    const RoToolSetting* settings;
    kSize settingCount;
    const kChar* const* readSteps;
    kSize readCount;
    const kChar* const* writeSteps;
    kSize writeCount;
    kType* const* measurements;
    kSize measurementCount;
    kType* const* features;
    kSize featureCount;
};

/* An array and its count, or none, as a descriptor's list. */
#define RO_TOOL_LIST(ARRAY) ARRAY, kCountOf(ARRAY)
#define RO_TOOL_NONE kNULL, 0

kStatus RoBuiltInTool_VInit(const RoToolDescriptor& descriptor, RoTool tool, kType type, RoSensor sensor,
                            kAlloc allocator);
kStatus RoBuiltInTool_VRelease(const RoToolDescriptor& descriptor, RoTool tool);
kStatus RoBuiltInTool_VRead(const RoToolDescriptor& descriptor, RoTool tool, kXml xml, kXmlItem item);
kStatus RoBuiltInTool_VWrite(const RoToolDescriptor& descriptor, RoTool tool, kXml xml, kXmlItem item);
/* Registers the class under its descriptor's name with VRelease, VInit, VRead and VWrite bound by slot. */
kStatus RoBuiltInTool_Register(kAssembly assembly, kType* type, const RoToolDescriptor& descriptor, kType base,
                               const kChar* baseName, kSize size, kFunction release, kFunction init,
                               kFunction read, kFunction write);

/* Remembers the element and empties the unlisted measurement and feature lists of the tool's last read. */
void RoBuiltInTool_Remember(RoTool tool, kXml xml, kXmlItem item);

/* The descriptor of a built-in class, for the tests that compare it with the class tables. */
#define RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(CLASS) const RoToolDescriptor& x##CLASS##_Descriptor();

/* The functions of a concrete class, from its descriptor (a const RoToolDescriptor in scope). */
#define RO_BUILTIN_TOOL_DEFINE(CLASS, DESCRIPTOR)                                                                \
    kType xx##CLASS##_type = kNULL;                                                                              \
    const RoToolDescriptor& x##CLASS##_Descriptor()                                                              \
    {                                                                                                            \
        return DESCRIPTOR;                                                                                       \
    }                                                                                                            \
    kStatus CLASS##_VInit(RoTool tool, kType type, RoSensor sensor, kAlloc allocator)                            \
    {                                                                                                            \
        return RoBuiltInTool_VInit(DESCRIPTOR, tool, type, sensor, allocator);                                   \
    }                                                                                                            \
    kStatus CLASS##_VRelease(RoTool tool)                                                                        \
    {                                                                                                            \
        return RoBuiltInTool_VRelease(DESCRIPTOR, tool);                                                         \
    }                                                                                                            \
    kStatus CLASS##_VRead(RoTool tool, kXml xml, kXmlItem item)                                                  \
    {                                                                                                            \
        return RoBuiltInTool_VRead(DESCRIPTOR, tool, xml, item);                                                 \
    }                                                                                                            \
    kStatus CLASS##_VWrite(RoTool tool, kXml xml, kXmlItem item)                                                 \
    {                                                                                                            \
        return RoBuiltInTool_VWrite(DESCRIPTOR, tool, xml, item);                                                \
    }                                                                                                            \
    kStatus CLASS##_Construct(CLASS* tool, RoSensor sensor, kAlloc allocator)                                    \
    {                                                                                                            \
        return RoTool_Construct(tool, kTypeOf(CLASS), sensor, allocator);                                        \
    }                                                                                                            \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar*)                                               \
    {                                                                                                            \
        return RoBuiltInTool_Register(assembly, &xx##CLASS##_type, DESCRIPTOR, xx##CLASS##_Base(),               \
                                      xx##CLASS##_BaseName(), sizeof(CLASS##Class), (kFunction)CLASS##_VRelease, \
                                      (kFunction)CLASS##_VInit, (kFunction)CLASS##_VRead,                        \
                                      (kFunction)CLASS##_VWrite);                                                \
    }

/* A family base registered with its release only: it keeps the tool model's VInit (kERROR_UNIMPLEMENTED). */
#define RO_TOOL_FAMILY_REGISTER(CLASS)                                                                           \
    kType xx##CLASS##_type = kNULL;                                                                              \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar*)                                               \
    {                                                                                                            \
        const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)CLASS##_VRelease, "VRelease"}};                \
        return xRoClass_Register(assembly, &xx##CLASS##_type, #CLASS, xx##CLASS##_Base(), xx##CLASS##_BaseName(), \
                                 sizeof(CLASS##Class), kNULL, 0, methods, kCountOf(methods));                    \
    }

/* Lookups: X(CLASS, MEASUREMENT or FEATURE, NAME, TYPE VALUE). */
#define RO_TOOL_LOOKUP_DECLARE(CLASS, KIND, NAME, TYPE) xRO_TOOL_LOOKUP_RESULT_##KIND NAME(CLASS tool);
#define RO_TOOL_LOOKUP_DEFINE(CLASS, KIND, NAME, TYPE)                                                           \
    xRO_TOOL_LOOKUP_RESULT_##KIND NAME(CLASS tool)                                                               \
    {                                                                                                            \
        RO_OBJ_OR(CLASS, tool, kNULL);                                                                           \
        return xRO_TOOL_LOOKUP_FIND_##KIND(tool, TYPE);                                                          \
    }
#define xRO_TOOL_LOOKUP_RESULT_MEASUREMENT RoMeasurement
#define xRO_TOOL_LOOKUP_RESULT_FEATURE RoFeature
#define xRO_TOOL_LOOKUP_FIND_MEASUREMENT(TOOL, TYPE) RoTool_FindMeasurementByType(TOOL, (RoMeasurementType)(TYPE))
#define xRO_TOOL_LOOKUP_FIND_FEATURE(TOOL, TYPE) RoTool_FindFeatureOutputByType(TOOL, (RoFeatureType)(TYPE))

/* What the three family bases share: the tool's option lists and the option tests of their setters. */
namespace RoToolBase
{
/* What a stream option getter gives past the count, and for an object let go. */
constexpr RoDataStream noStream = {RO_DATA_STEP_NONE, -1};
/* Option tests of the stream and source setters: only when the sensor's tool options list the tool's class
   must the value be one of the options; kOK to accept, kERROR to refuse. */
kStatus CheckStream(kObject tool, kArrayList options, RoDataStream stream);
kStatus CheckSource(kObject tool, kArrayList options, RoDataSource source);
/* The profile bases' anchor test: an id below 0 switches the anchor off and is taken untested; another
   must be one of the options. */
kStatus CheckAnchorFromZero(kArrayList options, k32s id);
/* Replaces the list's content by the "options" attribute of the child at path (required). */
kStatus ReadOptions(kXml xml, kXmlItem item, const kChar* path, kArrayList list);
/* A required integer child into field, and its required "options" into list. */
kStatus ReadAnchor(kXml xml, kXmlItem anchor, const kChar* name, k32s* field, kArrayList list);
/* "Stream" when present: its "Step" and "Id", both required. */
kStatus ReadStream(kXml xml, kXmlItem item, RoDataStream* stream);
/* Adds "Stream" with "Step" and "Id". */
kStatus WriteStream(kXml xml, kXmlItem item, RoDataStream stream);
/* What the three bases read first: the tool model's part, the stream options, "Stream" when present, and
   the required "Source" with its required "options". */
kStatus ReadStreamAndSource(RoTool tool, kXml xml, kXmlItem item, kArrayList streamOptions, RoDataStream* stream,
                            RoDataSource* source, kArrayList sourceOptions);
/* What the three bases write first: "Stream", then "Source". */
kStatus WriteStreamAndSource(kXml xml, kXmlItem item, RoDataStream stream, RoDataSource source);
/* A measurement of the class added at the end of the list as a configuration change, then the configuration
   marked and synchronised: kERROR_STATE unless configurable, the cache's failure, the add's failure. When
   marking or synchronising fails, the measurement added is removed again (RoTool_RemoveMeasurement, its
   status not reported) if the list, which the read-back may have reconciled, still holds that very object;
   the configuration is then cached and the object looked for again before its position is taken, so the
   removal's own caching reads nothing that could move it. The marking's or synchronisation's status is returned. The handle (may be null) is null on
   every failure and, after a synchronisation that replaced the measurement, too. */
kStatus AddMeasurementSynced(RoTool tool, kType type, RoMeasurement* measurement);
} // namespace RoToolBase
#endif

#endif
