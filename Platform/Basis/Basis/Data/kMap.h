/*
 * kMap: a hash map from keys to values, both held by value with their types. Object keys compare
 * with the objects' own equality; text keys compare as texts. Items are visited in insertion order.
 */
#ifndef BASIS_K_MAP_H
#define BASIS_K_MAP_H

#define xkMAP_PATH "../../../Platform/Basis/Basis/Data/kMap"

#include <Basis/Basis.h>
#include <Basis/Data/kMap.x.h>

kBeginHeader()

/* A null value type makes a set of keys. A null allocator means the application allocator. */
kExportFx(kStatus) kMap_Construct(kMap* map, kType keyType, kType valueType, kSize initialCapacity, kAlloc allocator);
/* Adds a copy of key and value; kERROR_ALREADY_EXISTS when the key is present. item (may be null)
   receives the new item. */
kExportFx(kStatus) kMap_AddItem(kMap map, const void* key, const void* value, kMapItem* item);
/* Adds the pair, or overwrites the value of the key present. */
kExportFx(kStatus) kMap_Replace(kMap map, const void* key, const void* value);
/* Copies the value of the key out (when value is not null); kERROR_NOT_FOUND when absent. */
kExportFx(kStatus) kMap_Find(kMap map, const void* key, void* value);
kExportFx(kStatus) kMap_FindItem(kMap map, const void* key, kMapItem* item);
/* Removes the key, copying the key and value out when those are not null; kERROR_NOT_FOUND when absent. */
kExportFx(kStatus) kMap_Remove(kMap map, const void* key, void* keyOut, void* valueOut);
kExportFx(kStatus) kMap_RemoveItem(kMap map, kMapItem item);
kExportFx(kStatus) kMap_Clear(kMap map);
/* Disposes the objects held by keys and values, then clears. */
kExportFx(kStatus) kMap_Purge(kMap map);
/* Iteration in insertion order: the first item, then the one after item; null at the end. */
kExportFx(kMapItem) kMap_First(kMap map);
kExportFx(kMapItem) kMap_Next(kMap map, kMapItem item);

kInlineFx(kSize) kMap_Count(kMap map)
{
    return xkCastIn(xkMAP_PATH, kMap, map)->count;
}

kInlineFx(kType) kMap_KeyType(kMap map)
{
    return xkCastIn(xkMAP_PATH, kMap, map)->keyField.type;
}

kInlineFx(kType) kMap_ValueType(kMap map)
{
    return xkCastIn(xkMAP_PATH, kMap, map)->valueField.type;
}

kInlineFx(kPointer) kMap_Key(kMap map, kMapItem item)
{
    return kPointer_ByteOffset(item, (kSSize)xkCastIn(xkMAP_PATH, kMap, map)->keyField.offset);
}

kInlineFx(kPointer) kMap_Value(kMap map, kMapItem item)
{
    return kPointer_ByteOffset(item, (kSSize)xkCastIn(xkMAP_PATH, kMap, map)->valueField.offset);
}

kInlineFx(kBool) kMap_Has(kMap map, const void* key)
{
    return kSuccess(kMap_Find(map, key, kNULL));
}

kInlineFx(kStatus) kMap_Add(kMap map, const void* key, const void* value)
{
    return kMap_AddItem(map, key, value, kNULL);
}

kInlineFx(kStatus) kMap_Discard(kMap map, const void* key)
{
    return kMap_Remove(map, key, kNULL, kNULL);
}

kInlineFx(kBool) xkMap_HasT(kMap map, const void* key, kSize keySize)
{
    xkMap_CheckKeySize(map, keySize);
    return kMap_Has(map, key);
}

kInlineFx(kStatus) xkMap_AddT(kMap map, const void* key, const void* value, kSize keySize, kSize valueSize)
{
    xkMap_CheckKeySize(map, keySize);
    xkMap_CheckValueSize(map, valueSize);
    return kMap_Add(map, key, value);
}

kInlineFx(kStatus) xkMap_FindT(kMap map, const void* key, void* value, kSize keySize, kSize valueSize)
{
    xkMap_CheckKeySize(map, keySize);
    xkMap_CheckValueSize(map, valueSize);
    return kMap_Find(map, key, value);
}

kInlineFx(kStatus) xkMap_FindItemT(kMap map, const void* key, kMapItem* item, kSize keySize)
{
    xkMap_CheckKeySize(map, keySize);
    return kMap_FindItem(map, key, item);
}

kInlineFx(kPointer) xkMap_KeyT(kMap map, kMapItem item, kSize keySize)
{
    xkMap_CheckKeySize(map, keySize);
    return kMap_Key(map, item);
}

kInlineFx(kPointer) xkMap_ValueT(kMap map, kMapItem item, kSize valueSize)
{
    xkMap_CheckValueSize(map, valueSize);
    return kMap_Value(map, item);
}

#define kMap_HasT(MAP, KEY) xkMap_HasT(MAP, KEY, sizeof(*(KEY)))
#define kMap_AddT(MAP, KEY, VALUE) xkMap_AddT(MAP, KEY, VALUE, sizeof(*(KEY)), sizeof(*(VALUE)))
#define kMap_FindT(MAP, KEY, VALUE) xkMap_FindT(MAP, KEY, VALUE, sizeof(*(KEY)), sizeof(*(VALUE)))
#define kMap_FindItemT(MAP, KEY, ITEM) xkMap_FindItemT(MAP, KEY, ITEM, sizeof(*(KEY)))
#define kMap_KeyT(MAP, ITEM, TYPE) ((TYPE*)xkMap_KeyT(MAP, ITEM, sizeof(TYPE)))
#define kMap_ValueT(MAP, ITEM, TYPE) ((TYPE*)xkMap_ValueT(MAP, ITEM, sizeof(TYPE)))

kEndHeader()

#endif
