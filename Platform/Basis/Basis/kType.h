/* Type records: names, sizes, bases, interfaces, virtual tables and serialization versions. */
#ifndef BASIS_K_TYPE_H
#define BASIS_K_TYPE_H

#define xkTYPE_PATH "../../../Platform/Basis/Basis/kType"

#include <Basis/BasisRecords.h>
#include <Basis/kType.x.h>

kBeginHeader()

kInlineFx(const kChar*) kType_Name(kType type)
{
    return xkType_CastMin(type)->name;
}

kInlineFx(kSize) kType_Size(kType type)
{
    return xkType_CastMin(type)->size;
}

kInlineFx(kSize) kType_InnerSize(kType type)
{
    return xkType_CastMin(type)->innerSize;
}

kInlineFx(kTypeFlags) kType_Flags(kType type)
{
    return xkType_CastMin(type)->flags;
}

kInlineFx(kFunction*) kType_VTable(kType type)
{
    return xkType_CastMin(type)->vTable;
}

kInlineFx(kPointer) kType_Static(kType type)
{
    return xkType_CastMin(type)->staticData;
}

/* 1 when base is one of the four base entries (all four are compared). */
kInlineFx(kBool) kType_Extends(kType type, kType base)
{
    kTypeClass* obj = xkType_CastMin(type);

    return (obj->bases[0] == base || obj->bases[1] == base || obj->bases[2] == base || obj->bases[3] == base)
               ? kTRUE
               : kFALSE;
}

/* The interface table of the first interface entry of that type, else null. */
kInlineFx(kFunction*) kType_IVTable(kType type, kType interfaceType)
{
    kTypeClass* obj = xkType_CastMin(type);
    kSize i;

    for (i = 0; i < kTYPE_MAX_INTERFACES; ++i)
    {
        if (obj->interfaces[i].type == interfaceType)
            return obj->interfaces[i].iTable;
    }
    return kNULL;
}

kInlineFx(kBool) kType_Implements(kType type, kType interfaceType)
{
    return (kType_IVTable(type, interfaceType) != kNULL) ? kTRUE : kFALSE;
}

/* 1 when type is other, extends it, or implements it. */
kInlineFx(kBool) kType_Is(kType type, kType other)
{
    return (type == other || kType_Extends(type, other) || kType_Implements(type, other)) ? kTRUE : kFALSE;
}

kInlineFx(kFunction*) xkType_VTableT(kType type, kType other)
{
    xkCheckIn(xkTYPE_PATH, kType_Is(type, other));
    return kType_VTable(type);
}

/* Whether an item of the given size can be read as a value of the type. */
kInlineFx(kBool) xkType_IsPointerCompatible(kType type, kSize size)
{
    kTypeClass* obj = xkType_CastMin(type);

    if ((obj->flags & kTYPE_FLAGS_FIELD_COMPATIBLE) == 0)
        return (size == obj->size) ? kTRUE : kFALSE;

    return (size == obj->size || size == xkType_CastMin(obj->fieldInfo[0].type)->size) ? kTRUE : kFALSE;
}

/* Serialization versions. */
kInlineFx(kSize) kType_VersionCount(kType type)
{
    return xkType_CastMin(type)->versionCount;
}

kInlineFx(kTypeVersion) kType_VersionAt(kType type, kSize index)
{
    kTypeClass* obj = xkType_CastMin(type);

    xkCheckIn(xkTYPE_PATH, index < obj->versionCount);
    return &obj->versionInfo[index];
}

kInlineFx(const kChar*) kType_VersionFormat(kType type, kTypeVersion version)
{
    (void)type;
    return version->format;
}

kInlineFx(const kChar*) kType_VersionGuid(kType type, kTypeVersion version)
{
    (void)type;
    return version->guid;
}

kInlineFx(kFunction) kType_VersionSerializeFx(kType type, kTypeVersion version)
{
    (void)type;
    return version->serialize;
}

kInlineFx(kFunction) kType_VersionDeserializeFx(kType type, kTypeVersion version)
{
    (void)type;
    return version->deserialize;
}

kEndHeader()

#endif
