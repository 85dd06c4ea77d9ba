/*
 * Expansion of tables of enumerations and value structures into declarations and registration code.
 * A table is a pair of list macros in the shape of RoDefTable.h:
 *   ENUMERATIONS(ENUM, ITEM, SHARED, END) and STRUCTURES(STRUCT, FIELD, FIELD_AS, FIELD_UNREGISTERED, END).
 *
 *   RO_DECLARE_VALUE_TYPES(ENUMERATIONS, STRUCTURES)   in a header: the enumerations (a typedef of the
 *       storage and one constant per enumerator), the structures (records with their members in order),
 *       and per type T its handle xxT_type, its base pair xxT_Base() (the kValue type) and xxT_BaseName()
 *       ("kValue", one literal for all) and its registration function xxT_Register(assembly, name).
 *   RO_DEFINE_VALUE_TYPES(ENUMERATIONS, STRUCTURES)    in one source file: the handles, the base pairs and
 *       the registration functions, which hand the type's base, enumerators or fields to the two routines
 *       below.
 *
 * Registration adds the type under its own name (the name argument is not read) with the base its pair
 * names.
 * Enumerations get flags 0x8C, their storage size, one k32s field "value" and their enumerators in
 * table order; structures flags 0x04, their size, one field per registered member and, when the table
 * names one, their own equality operation. The first failing platform status is returned as it is; what
 * was added before it stays.
 */
#ifndef RO_RER_RO_DEF_EXPAND_H
#define RO_RER_RO_DEF_EXPAND_H

#include <Basis/Basis.h>

#include <stddef.h>

kBeginHeader()

typedef struct xRoEnumeratorEntry
{
    k32s value;
    const kChar* name;
} xRoEnumeratorEntry;

typedef struct xRoFieldEntry
{
    const kType* type; /* the field type's handle variable, read when the field is added */
    const kChar* typeName;
    kSize size;
    kSize offset;
    const kChar* name;
} xRoFieldEntry;

/* The name of the base of every value type: one literal shared by all. */
extern const kChar xRoDef_valueBaseName[];

/* Registration with the base the type's pair names (the expanded tables use these). */
kStatus xRoDef_RegisterEnumerationOn(kAssembly assembly, kType* handle, const kChar* name, kType base,
                                     const kChar* baseName, kSize size, const xRoEnumeratorEntry* items, kSize count);
kStatus xRoDef_RegisterStructureOn(kAssembly assembly, kType* handle, const kChar* name, kType base,
                                   const kChar* baseName, kSize size, const xRoFieldEntry* fields, kSize count,
                                   kFunction equals);
/* A structure on the base kValue, for value structures registered by hand. */
kStatus xRoDef_RegisterStructure(kAssembly assembly, kType* handle, const kChar* name, kSize size,
                                 const xRoFieldEntry* fields, kSize count, kFunction equals);

kEndHeader()

#define xRO_IGNORE(...)

/* Declarations. */
#define xRO_DECLARE_ENUM(TYPE, STORAGE) typedef STORAGE TYPE;
#define xRO_DECLARE_ENUMERATOR(TYPE, NAME, VALUE) constexpr TYPE NAME = VALUE;
#define xRO_DECLARE_STRUCT(TYPE) typedef struct TYPE {
#define xRO_DECLARE_MEMBER(TYPE, FIELD_TYPE, NAME, ...) FIELD_TYPE NAME;
#define xRO_DECLARE_STRUCT_END(TYPE, EQUALS) } TYPE;
#define xRO_DECLARE_TYPE(TYPE, ...)                                                                              \
    extern kType xx##TYPE##_type;                                                                                \
    kType xx##TYPE##_Base(void);                                                                                 \
    const kChar* xx##TYPE##_BaseName(void);                                                                      \
    kStatus xx##TYPE##_Register(kAssembly assembly, const kChar* name);

#define RO_DECLARE_VALUE_TYPES(ENUMERATIONS, STRUCTURES)                                                         \
    ENUMERATIONS(xRO_DECLARE_ENUM, xRO_DECLARE_ENUMERATOR, xRO_IGNORE, xRO_IGNORE)                               \
    STRUCTURES(xRO_DECLARE_STRUCT, xRO_DECLARE_MEMBER, xRO_DECLARE_MEMBER, xRO_DECLARE_MEMBER,                   \
               xRO_DECLARE_STRUCT_END)                                                                           \
    ENUMERATIONS(xRO_DECLARE_TYPE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)                                           \
    STRUCTURES(xRO_DECLARE_TYPE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)

/* Definitions: enumerator and field lists (private to the source file), handles, registrations. */
#define xRO_ENUMERATORS_BEGIN(TYPE, STORAGE) const xRoEnumeratorEntry TYPE##_enumerators[] = {
#define xRO_ENUMERATOR(TYPE, NAME, VALUE) {VALUE, #NAME},
#define xRO_ENUMERATORS_END(TYPE) };
#define xRO_FIELDS_BEGIN(TYPE) const xRoFieldEntry TYPE##_fields[] = {
#define xRO_FIELD_AS(TYPE, FIELD_TYPE, NAME, AS) {&xx##AS##_type, #AS, sizeof(AS), offsetof(TYPE, NAME), #NAME},
#define xRO_FIELD(TYPE, FIELD_TYPE, NAME) xRO_FIELD_AS(TYPE, FIELD_TYPE, NAME, FIELD_TYPE)
#define xRO_FIELDS_END(TYPE, EQUALS) };
#define xRO_DEFINE_HANDLE(TYPE, ...)                                                                             \
    kType xx##TYPE##_type = kNULL;                                                                               \
    kType xx##TYPE##_Base(void)                                                                                  \
    {                                                                                                            \
        return xxkValue_type;                                                                                    \
    }                                                                                                            \
    const kChar* xx##TYPE##_BaseName(void)                                                                       \
    {                                                                                                            \
        return xRoDef_valueBaseName;                                                                             \
    }
#define xRO_DEFINE_ENUM_REGISTER(TYPE)                                                                           \
    kStatus xx##TYPE##_Register(kAssembly assembly, const kChar*)                                                \
    {                                                                                                            \
        const kChar* baseName = xx##TYPE##_BaseName();                                                           \
        return xRoDef_RegisterEnumerationOn(assembly, &xx##TYPE##_type, #TYPE, xx##TYPE##_Base(), baseName,      \
                                            sizeof(TYPE), TYPE##_enumerators, kCountOf(TYPE##_enumerators));     \
    }
#define xRO_DEFINE_STRUCT_REGISTER(TYPE, EQUALS)                                                                 \
    kStatus xx##TYPE##_Register(kAssembly assembly, const kChar*)                                                \
    {                                                                                                            \
        const kChar* baseName = xx##TYPE##_BaseName();                                                           \
        return xRoDef_RegisterStructureOn(assembly, &xx##TYPE##_type, #TYPE, xx##TYPE##_Base(), baseName,        \
                                          sizeof(TYPE), TYPE##_fields, kCountOf(TYPE##_fields),                  \
                                          (kFunction)(EQUALS));                                                  \
    }

#define RO_DEFINE_VALUE_TYPES(ENUMERATIONS, STRUCTURES)                                                          \
    namespace                                                                                                    \
    {                                                                                                            \
    ENUMERATIONS(xRO_ENUMERATORS_BEGIN, xRO_ENUMERATOR, xRO_ENUMERATOR, xRO_ENUMERATORS_END)                     \
    STRUCTURES(xRO_FIELDS_BEGIN, xRO_FIELD, xRO_FIELD_AS, xRO_IGNORE, xRO_FIELDS_END)                            \
    }                                                                                                            \
    ENUMERATIONS(xRO_DEFINE_HANDLE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)                                          \
    STRUCTURES(xRO_DEFINE_HANDLE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)                                \
    ENUMERATIONS(xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_DEFINE_ENUM_REGISTER)                                   \
    STRUCTURES(xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_DEFINE_STRUCT_REGISTER)

#endif
