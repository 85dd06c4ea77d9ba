// Item types and items in the kdat6 bodies of the platform's containers.
#include "Containers.h"
#include "Registry.h"
#include "Serializers.h"

#include <cstring>

using namespace BasisLib;

namespace
{
// Values of a type that are a run of same-sized numbers: their code and number per value.
bool IsFlat(kType type, xkSerializerPrimative* code, kSize* count)
{
    // Works by recursion: a struct is flat when its fields are flat, share one number size and
    // fill the record without gaps. Such values can be moved as one run of numbers.
    kTypeClass* record = (kTypeClass*)type;

    if (record->flags & kTYPE_FLAGS_PRIMITIVE)
    {
        // Sizes 1, 2, 4 and 8 give the codes 0, 1, 2 and 3. Any other size also gets 3 but returns
        // false, so the outputs count only when the result is true.
        kSize size = record->size;
        *code = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
        *count = 1;
        return size == 1 || size == 2 || size == 4 || size == 8;
    }
    if (record->fieldCount == 0)
        return false;

    xkSerializerPrimative fieldCode = 0;
    kSize total = 0, expectedOffset = 0;

    for (kSize i = 0; i < record->fieldCount; ++i)
    {
        const kFieldInfo& field = record->fieldInfo[i];
        xkSerializerPrimative c = 0;
        kSize n = 0;

        // The code stands for the width alone, so a 4-byte integer and a 4-byte float may share a
        // run. Three 4-byte fields at offsets 0, 4 and 8 give code 2 and count 3.
        if (field.offset != expectedOffset || !IsFlat(field.type, &c, &n) || (i > 0 && c != fieldCode))
            return false;
        fieldCode = c;
        total += n * field.count;
        expectedOffset += kType_Size(field.type) * field.count;
    }
    *code = fieldCode;
    *count = total;
    // Catches padding at the end: fields that end at 12 in a record of 16 are not flat, because
    // the next value in an array does not follow directly.
    return expectedOffset == record->size;
}

// Bytes a value of the type takes in the data.
kSize WireSize(kType type)
{
    kTypeClass* record = (kTypeClass*)type;

    if (IsReferenceType(type))
        return 1; // at least the null marker
    if ((record->flags & kTYPE_FLAGS_PRIMITIVE) || record->fieldCount == 0)
        return record->size;

    // Adds up the fields without padding, as WriteValues writes them. A 1-byte field followed by a
    // 4-byte field at offset 4 takes 8 bytes in memory but 5 in the data.
    kSize total = 0;
    for (kSize i = 0; i < record->fieldCount; ++i)
        total += WireSize(record->fieldInfo[i].type) * record->fieldInfo[i].count;
    return total;
}

// Writes flat types in a single call and other structs field by field, recursing into nested ones,
// so that padding bytes do not reach the data.
kStatus WriteValues(kSerializer serializer, kType type, const kByte* values, kSize count)
{
    kTypeClass* record = (kTypeClass*)type;
    xkSerializerPrimative code = 0;
    kSize perValue = 0;

    if (IsFlat(type, &code, &perValue))
        return xkSerializer_WritePrimitives(serializer, values, count * perValue, code);
    // A type without fields that is not flat has no known layout, so it goes out as plain bytes
    // (code 0).
    if (record->fieldCount == 0)
        return xkSerializer_WritePrimitives(serializer, values, count * record->size, 0);

    for (kSize i = 0; i < count; ++i, values += record->size)
    {
        for (kSize f = 0; f < record->fieldCount; ++f)
        {
            const kFieldInfo& field = record->fieldInfo[f];
            kCheck(WriteValues(serializer, field.type, values + field.offset, field.count));
        }
    }
    return kOK;
}

// Mirrors WriteValues branch for branch. A change to the order or the grouping in one must be made
// in the other, or data already written can no longer be read.
kStatus ReadValues(kSerializer serializer, kType type, kByte* values, kSize count)
{
    kTypeClass* record = (kTypeClass*)type;
    xkSerializerPrimative code = 0;
    kSize perValue = 0;

    if (IsFlat(type, &code, &perValue))
        return xkSerializer_ReadPrimitives(serializer, values, count * perValue, code);
    if (record->fieldCount == 0)
        return xkSerializer_ReadPrimitives(serializer, values, count * record->size, 0);

    for (kSize i = 0; i < count; ++i, values += record->size)
    {
        for (kSize f = 0; f < record->fieldCount; ++f)
        {
            const kFieldInfo& field = record->fieldInfo[f];
            kCheck(ReadValues(serializer, field.type, values + field.offset, field.count));
        }
    }
    return kOK;
}
} // namespace

namespace BasisLib
{
kStatus AddDat6Version(kType type, const kChar* guid, kSerializerObjectSerializeFx write,
                       kSerializerObjectDeserializeFx read)
{
    return xkType_AddVersion(type, kDAT6_FORMAT, kDAT6_FORMAT_VERSION, guid, (kFunction)write, (kFunction)read,
                             kFALSE);
}

// The name is stored as one length byte and then its characters, without a terminating zero.
kStatus WriteTypeName(kSerializer serializer, kType type)
{
    const kChar* name = kType_Name(type);
    kSize length = strlen(name);

    kCheck(kSerializer_Write8u(serializer, (k8u)length));
    return kSerializer_WriteCharArray(serializer, name, length);
}

kStatus ReadTypeName(kSerializer serializer, kType* type)
{
    kText64 name = {};
    k8u length = 0;

    kCheck(kSerializer_Read8u(serializer, &length));
    // A length equal to the buffer size is refused too: the buffer starts zeroed, and its last
    // byte has to remain as the terminator that the data lacks.
    if (length >= sizeof(name))
        return kERROR_FORMAT;
    kCheck(kSerializer_ReadCharArray(serializer, name, length));

    *type = FindType(PlatformAssembly(), name);
    return *type ? kOK : kERROR_NOT_FOUND;
}

// Accepts object types, and value types that hold no pointer or object handle at any depth. The
// bytes of a pointer are an address, which means nothing once read back.
kStatus CheckItemType(kType type)
{
    kTypeClass* record = (kTypeClass*)type;

    if (IsReferenceType(type))
        return kOK;
    if (type == xxkPointer_type)
        return kERROR_UNSUPPORTED;

    for (kSize i = 0; i < record->fieldCount; ++i)
        kCheck(CheckItemType(record->fieldInfo[i].type) == kOK && !IsReferenceType(record->fieldInfo[i].type)
                   ? kOK
                   : kERROR_UNSUPPORTED);
    return kOK;
}

// Limits a count to what the unread bytes could hold, so a false count is caught without trying to
// read that many items.
kStatus CheckItemCount(kSerializer serializer, kType type, k64u count)
{
    k64u remaining = ReadableBytes(serializer);
    kSize wireSize = WireSize(type);

    if (wireSize == 0)
        return count <= remaining ? kOK : kERROR_FORMAT; // empty values: bound the count all the same
    // Dividing avoids the overflow that count * wireSize could cause. With 100 bytes left and 12
    // per item, 8 items pass and 9 do not.
    return count <= remaining / wireSize ? kOK : kERROR_FORMAT;
}

kStatus WriteItems(kSerializer serializer, kType type, const void* items, kSize count)
{
    if (!IsReferenceType(type))
        return WriteValues(serializer, type, (const kByte*)items, count);

    for (kSize i = 0; i < count; ++i)
        kCheck(kSerializer_WriteObject(serializer, ((const kObject*)items)[i]));
    return kOK;
}

// On failure the objects read so far stay in items, including one of the wrong type, and the
// caller has to dispose them. A null object is accepted for any item type.
kStatus ReadItems(kSerializer serializer, kType type, void* items, kSize count, kAlloc allocator)
{
    if (!IsReferenceType(type))
        return ReadValues(serializer, type, (kByte*)items, count);

    kObject* objects = (kObject*)items;
    for (kSize i = 0; i < count; ++i)
    {
        kCheck(kSerializer_ReadObject(serializer, &objects[i], allocator));

        if (objects[i] && !kObject_Is(objects[i], type))
            return kERROR_FORMAT;
    }
    return kOK;
}
} // namespace BasisLib
