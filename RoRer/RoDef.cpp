// Registration of the SDK's enumerations and value structures, expanded from RoDefTable.h: each type's
// enumerators or fields become a constant list, and its registration function hands the list to one
// of two routines below. Also the equality operations that two of the structures bind.
#include <RoRer/RoDef.h>

#include <cstddef>

namespace
{
constexpr kTypeFlags enumerationFlags = 0x8C;
constexpr kTypeFlags structureFlags = 0x04;
constexpr kSize equalsSlot = 0;

// The base of every SDK value type; one name shared by all.
const kChar baseName[] = "kValue";

struct EnumeratorEntry
{
    k32s value;
    const kChar* name;
};

struct FieldEntry
{
    const kType* type; // the field type's handle variable, read when the field is added
    const kChar* typeName;
    kSize size;
    kSize offset;
    const kChar* name;
};

kStatus RegisterEnumeration(kAssembly assembly, kType* handle, const kChar* name, kType base,
                            const kChar* baseTypeName, kSize size, const EnumeratorEntry* items, kSize count)
{
    kCheck(xkAssembly_AddValue(assembly, handle, name, base, baseTypeName, size, enumerationFlags));
    kCheck(xkType_AddField(*handle, xxk32s_type, "k32s", sizeof(k32s), 0, 1, "value"));

    for (kSize i = 0; i < count; ++i)
        kCheck(xkType_AddEnumerator(*handle, items[i].value, items[i].name));

    return kOK;
}

kStatus RegisterStructure(kAssembly assembly, kType* handle, const kChar* name, kType base, const kChar* baseTypeName,
                          kSize size, const FieldEntry* fields, kSize count, kFunction equals)
{
    kCheck(xkAssembly_AddValue(assembly, handle, name, base, baseTypeName, size, structureFlags));

    for (kSize i = 0; i < count; ++i)
    {
        const FieldEntry& field = fields[i];
        kCheck(xkType_AddField(*handle, *field.type, field.typeName, field.size, field.offset, 1, field.name));
    }
    if (equals)
        kCheck(xkType_AddVMethod(*handle, equalsSlot, equals, "VEquals"));

    return kOK;
}

#define xRO_IGNORE(...)

// Base and base name of each type, asked by its registration function.
#define xRO_DEFINE_BASE(TYPE, ...)                                                                               \
    kType xx##TYPE##_Base()                                                                                      \
    {                                                                                                            \
        return xxkValue_type;                                                                                    \
    }                                                                                                            \
    const kChar* xx##TYPE##_BaseName()                                                                           \
    {                                                                                                            \
        return baseName;                                                                                         \
    }
RO_ENUMERATIONS(xRO_DEFINE_BASE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)
RO_STRUCTURES(xRO_DEFINE_BASE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)

// The enumerators of each enumeration, in registration order.
#define xRO_ENUMERATORS_BEGIN(TYPE, STORAGE) const EnumeratorEntry TYPE##_enumerators[] = {
#define xRO_ENUMERATOR(TYPE, NAME, VALUE) {VALUE, #NAME},
#define xRO_ENUMERATORS_END(TYPE) };
RO_ENUMERATIONS(xRO_ENUMERATORS_BEGIN, xRO_ENUMERATOR, xRO_ENUMERATOR, xRO_ENUMERATORS_END)

// The registered fields of each structure, in member order.
#define xRO_FIELDS_BEGIN(TYPE) const FieldEntry TYPE##_fields[] = {
#define xRO_FIELD_AS(TYPE, FIELD_TYPE, NAME, AS) {&xx##AS##_type, #AS, sizeof(AS), offsetof(TYPE, NAME), #NAME},
#define xRO_FIELD(TYPE, FIELD_TYPE, NAME) xRO_FIELD_AS(TYPE, FIELD_TYPE, NAME, FIELD_TYPE)
#define xRO_FIELDS_END(TYPE, EQUALS) };
RO_STRUCTURES(xRO_FIELDS_BEGIN, xRO_FIELD, xRO_FIELD_AS, xRO_IGNORE, xRO_FIELDS_END)
} // namespace

#define xRO_DEFINE_HANDLE(TYPE, ...) kType xx##TYPE##_type = kNULL;
RO_ENUMERATIONS(xRO_DEFINE_HANDLE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)
RO_STRUCTURES(xRO_DEFINE_HANDLE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE)

#define xRO_DEFINE_ENUM_REGISTER(TYPE)                                                                           \
    kStatus xx##TYPE##_Register(kAssembly assembly, const kChar*)                                                \
    {                                                                                                            \
        return RegisterEnumeration(assembly, &xx##TYPE##_type, #TYPE, xx##TYPE##_Base(), xx##TYPE##_BaseName(), \
                                   sizeof(TYPE), TYPE##_enumerators, kCountOf(TYPE##_enumerators));             \
    }
RO_ENUMERATIONS(xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_DEFINE_ENUM_REGISTER)

#define xRO_DEFINE_STRUCT_REGISTER(TYPE, EQUALS)                                                                 \
    kStatus xx##TYPE##_Register(kAssembly assembly, const kChar*)                                                \
    {                                                                                                            \
        return RegisterStructure(assembly, &xx##TYPE##_type, #TYPE, xx##TYPE##_Base(), xx##TYPE##_BaseName(),   \
                                 sizeof(TYPE), TYPE##_fields, kCountOf(TYPE##_fields), (kFunction)(EQUALS));    \
    }
RO_STRUCTURES(xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_IGNORE, xRO_DEFINE_STRUCT_REGISTER)

kBool RoOutputCompositeSource_VEquals(kType, const void* value, const void* other)
{
    const RoOutputCompositeSource* a = (const RoOutputCompositeSource*)value;
    const RoOutputCompositeSource* b = (const RoOutputCompositeSource*)other;

    return (a->id == b->id && a->dataSource == b->dataSource) ? kTRUE : kFALSE;
}

kBool RoAddressInfo_VEquals(kType, const void* value, const void* other)
{
    const RoAddressInfo* a = (const RoAddressInfo*)value;
    const RoAddressInfo* b = (const RoAddressInfo*)other;

    if (a->useDhcp != b->useDhcp)
        return kFALSE;

    for (kSize i = 0; i < kCountOf(a->address.address); ++i)
    {
        if (a->address.address[i] != b->address.address[i] || a->mask.address[i] != b->mask.address[i] ||
            a->gateway.address[i] != b->gateway.address[i])
            return kFALSE;
    }
    return kTRUE;
}
