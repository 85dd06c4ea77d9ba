/*
 * The SDK's enumerations and value structures, declared from the table in RoDefTable.h, with the type
 * handle and the registration function of each.
 *
 * An enumeration is a typedef of its storage and one constant per enumerator. A value structure is a
 * record with its members in order. Each type T has:
 *   xxT_type                  its type handle, null until an assembly has registered it;
 *   xxT_Register(asm, name)   adds the type to the assembly (base kValue). The name argument is not
 *                             read: the type is always registered under its own name. Enumerations
 *                             are registered with flags 0x8C, their storage size, one k32s field "value"
 *                             and their enumerators in table order; structures with flags 0x04, their
 *                             size and one field per registered member. The first failing platform
 *                             status is returned as it is; what was added before it stays.
 */
#ifndef RO_RER_RO_DEF_H
#define RO_RER_RO_DEF_H

#include <Basis/kApi.h>
#include <RoRer/RoDefTable.h>

kBeginHeader()

#define xRO_IGNORE(...)

/* Enumerations: the type and its constants. */
#define xRO_DECLARE_ENUM(TYPE, STORAGE) typedef STORAGE TYPE;
#define xRO_DECLARE_ENUMERATOR(TYPE, NAME, VALUE) constexpr TYPE NAME = VALUE;
RO_ENUMERATIONS(xRO_DECLARE_ENUM, xRO_DECLARE_ENUMERATOR, xRO_IGNORE, xRO_IGNORE)

/* Value structures. */
#define xRO_DECLARE_STRUCT(TYPE) typedef struct TYPE {
#define xRO_DECLARE_MEMBER(TYPE, FIELD_TYPE, NAME, ...) FIELD_TYPE NAME;
#define xRO_DECLARE_STRUCT_END(TYPE, EQUALS) } TYPE;
RO_STRUCTURES(xRO_DECLARE_STRUCT, xRO_DECLARE_MEMBER, xRO_DECLARE_MEMBER, xRO_DECLARE_MEMBER, xRO_DECLARE_STRUCT_END)

/* Type handles and registration functions. */
#define xRO_DECLARE_TYPE(TYPE, ...)                                                                              \
    extern kType xx##TYPE##_type;                                                                                \
    kStatus xx##TYPE##_Register(kAssembly assembly, const kChar* name);
RO_ENUMERATIONS(xRO_DECLARE_TYPE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)
RO_STRUCTURES(xRO_DECLARE_TYPE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)

#undef xRO_DECLARE_TYPE
#undef xRO_DECLARE_STRUCT_END
#undef xRO_DECLARE_MEMBER
#undef xRO_DECLARE_STRUCT
#undef xRO_DECLARE_ENUMERATOR
#undef xRO_DECLARE_ENUM
#undef xRO_IGNORE

/* Equality of two composite sources: same id and same data source. The type is not read. */
kBool RoOutputCompositeSource_VEquals(kType type, const void* value, const void* other);

/* Equality of two address settings: same useDhcp and the same 16 address bytes of address, mask and
   gateway. The IP version fields are not compared; the type is not read. */
kBool RoAddressInfo_VEquals(kType type, const void* value, const void* other);

/* A signed configuration setting with its limits, like RoElement32u. It is not registered. */
typedef struct RoElement32s
{
    kBool enabled;
    k32s systemValue;
    k32s value;
    k32s max;
    k32s min;
} RoElement32s;

/* An HDR mode: a value among those the sensor offers as an option list; it has no named values. */
typedef k32s RoHdrMode;

kEndHeader()

#endif
