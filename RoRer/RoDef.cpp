// Registration of the SDK's enumerations and value structures, expanded from RoDefTable.h: each type's
// enumerators or fields become a constant list, and its registration function hands the list to one
// of the two routines here, which other tables of value types use too. Also the equality operations
// that two of the structures bind.
#include <RoRer/RoDef.h>

namespace
{
constexpr kTypeFlags enumerationFlags = 0x8C;
constexpr kTypeFlags structureFlags = 0x04;
// Both structures that name an equality operation in the table bind it at this one index; the
// others add nothing here and keep the platform's own.
constexpr kSize equalsSlot = 0;
} // namespace

// A const at namespace scope is private to its source file by default; the extern declaration in
// RoDefExpand.h is what lets other files link to this array.
const kChar xRoDef_valueBaseName[] = "kValue";

kStatus xRoDef_RegisterEnumerationOn(kAssembly assembly, kType* handle, const kChar* name, kType base,
                                     const kChar* baseName, kSize size, const xRoEnumeratorEntry* items, kSize count)
{
    // Must come first: the calls below attach to *handle, which starts out null.
    kCheck(xkAssembly_AddValue(assembly, handle, name, base, baseName, size, enumerationFlags));
    kCheck(xkType_AddField(*handle, xxk32s_type, "k32s", sizeof(k32s), 0, 1, "value"));

    // Entries are added unfiltered, so a repeated value stays: RoPartFrameOfReference gets SENSOR
    // 0, SCAN 0 and PART 1.
    for (kSize i = 0; i < count; ++i)
        kCheck(xkType_AddEnumerator(*handle, items[i].value, items[i].name));

    return kOK;
}

kStatus xRoDef_RegisterStructureOn(kAssembly assembly, kType* handle, const kChar* name, kType base,
                                   const kChar* baseName, kSize size, const xRoFieldEntry* fields, kSize count,
                                   kFunction equals)
{
    kCheck(xkAssembly_AddValue(assembly, handle, name, base, baseName, size, structureFlags));

    for (kSize i = 0; i < count; ++i)
    {
        const xRoFieldEntry& field = fields[i];
        // The field type's handle is read here, not when the list is built, so that type must
        // already be registered: RoFilter needs RoElement64f first, or a null type is passed.
        kCheck(xkType_AddField(*handle, *field.type, field.typeName, field.size, field.offset, 1, field.name));
    }
    if (equals)
        kCheck(xkType_AddVMethod(*handle, equalsSlot, equals, "VEquals"));

    return kOK;
}

kStatus xRoDef_RegisterStructure(kAssembly assembly, kType* handle, const kChar* name, kSize size,
                                 const xRoFieldEntry* fields, kSize count, kFunction equals)
{
    return xRoDef_RegisterStructureOn(assembly, handle, name, xxkValue_type, xRoDef_valueBaseName, size, fields,
                                      count, equals);
}

// The lists leave out unregistered members, yet sizeof and offsetof come from the full record, so
// RoStates.security still counts in the size and shifts brandingType's offset.
RO_DEFINE_VALUE_TYPES(RO_ENUMERATIONS, RO_STRUCTURES)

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

    // One index serves the three members because all are kIpAddress; the first differing byte in
    // any of them ends the comparison.
    for (kSize i = 0; i < kCountOf(a->address.address); ++i)
    {
        if (a->address.address[i] != b->address.address[i] || a->mask.address[i] != b->mask.address[i] ||
            a->gateway.address[i] != b->gateway.address[i])
            return kFALSE;
    }
    return kTRUE;
}
