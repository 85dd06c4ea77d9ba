/*
 * The SDK's enumerations and value structures, declared from the table in RoDefTable.h, with the type
 * handle and the registration function of each.
 *
 * An enumeration is a typedef of its storage and one constant per enumerator. A value structure is a
 * record with its members in order. Each type T has:
 *   xxT_type                  its type handle, null until an assembly has registered it;
 *   xxT_Register(asm, name)   adds the type to the assembly, as RoDefExpand.h describes.
 */
#ifndef RO_RER_RO_DEF_H
#define RO_RER_RO_DEF_H

#include <Basis/Basis.h>
#include <RoRer/RoDefExpand.h>
#include <RoRer/RoDefTable.h>

kBeginHeader()

RO_DECLARE_VALUE_TYPES(RO_ENUMERATIONS, RO_STRUCTURES)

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
