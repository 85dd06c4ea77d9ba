/* kArray1: a fixed-length array of items held by value, with the type of its items. */
#ifndef BASIS_K_ARRAY1_H
#define BASIS_K_ARRAY1_H

#define xkARRAY1_PATH "../../../Platform/Basis/Basis/Data/kArray1"

#include <Basis/Basis.h>
#include <Basis/Data/kArray1.x.h>

kBeginHeader()

/* A zero-filled array of length items; a null allocator means the application allocator. */
kExportFx(kStatus) kArray1_Construct(kArray1* array, kType itemType, kSize length, kAlloc allocator);
/* Replaces the items by length zeroed items of the type (object items are not destroyed). */
kExportFx(kStatus) kArray1_Allocate(kArray1 array, kType itemType, kSize length);
/* Uses the caller's items from now on; the array never frees them. */
kExportFx(kStatus) kArray1_Attach(kArray1 array, void* items, kType itemType, kSize length);
kExportFx(kStatus) kArray1_Zero(kArray1 array);
/* Copies the item into / out of index; kERROR_PARAMETER past the end. */
kExportFx(kStatus) kArray1_SetItem(kArray1 array, kSize index, const void* item);
kExportFx(kStatus) kArray1_Item(kArray1 array, kSize index, void* item);

kInlineFx(kSize) kArray1_Length(kArray1 array)
{
    return xkCastIn(xkARRAY1_PATH, kArray1, array)->length;
}

kInlineFx(kSize) kArray1_Count(kArray1 array)
{
    return xkCastIn(xkARRAY1_PATH, kArray1, array)->length;
}

kInlineFx(kType) kArray1_ItemType(kArray1 array)
{
    return xkCastIn(xkARRAY1_PATH, kArray1, array)->itemType;
}

kInlineFx(kSize) kArray1_ItemSize(kArray1 array)
{
    return xkCastIn(xkARRAY1_PATH, kArray1, array)->itemSize;
}

kInlineFx(kPointer) kArray1_Data(kArray1 array)
{
    return xkCastIn(xkARRAY1_PATH, kArray1, array)->items;
}

kInlineFx(kSize) kArray1_DataSize(kArray1 array)
{
    kArray1Class* obj = xkCastIn(xkARRAY1_PATH, kArray1, array);

    return obj->length * obj->itemSize;
}

/* Address of the item at index; no check. */
kInlineFx(kPointer) kArray1_DataAt(kArray1 array, kSSize index)
{
    kArray1Class* obj = xkCastIn(xkARRAY1_PATH, kArray1, array);

    return kPointer_ItemOffset(obj->items, index, obj->itemSize);
}

/* Address of the item at index; an index past the length is reported and computed anyway. */
kInlineFx(kPointer) kArray1_At(kArray1 array, kSize index)
{
    xkCheckIn(xkARRAY1_PATH, index < xkCastIn(xkARRAY1_PATH, kArray1, array)->length);
    return kArray1_DataAt(array, (kSSize)index);
}

kInlineFx(kPointer) xkArray1_DataT(kArray1 array, kSize itemSize)
{
    xkArray1_CheckItemSize(array, itemSize);
    return kArray1_Data(array);
}

kInlineFx(kPointer) xkArray1_AtT(kArray1 array, kSize index, kSize itemSize)
{
    xkArray1_CheckItemSize(array, itemSize);
    return kArray1_At(array, index);
}

kInlineFx(kPointer) xkArray1_DataAtT(kArray1 array, kSSize index, kSize itemSize)
{
    xkArray1_CheckItemSize(array, itemSize);
    return kArray1_DataAt(array, index);
}

kInlineFx(kPointer) xkArray1_AsT(kArray1 array, kSize index, kSize itemSize)
{
    xkArray1_CheckItemSizeExact(array, itemSize);
    return kArray1_At(array, index);
}

kInlineFx(kStatus) xkArray1_SetItemT(kArray1 array, kSize index, const void* item, kSize itemSize)
{
    xkArray1_CheckItemSize(array, itemSize);
    return kArray1_SetItem(array, index, item);
}

#define kArray1_DataT(ARRAY, TYPE) ((TYPE*)xkArray1_DataT(ARRAY, sizeof(TYPE)))
#define kArray1_AtT(ARRAY, INDEX, TYPE) ((TYPE*)xkArray1_AtT(ARRAY, INDEX, sizeof(TYPE)))
#define kArray1_DataAtT(ARRAY, INDEX, TYPE) ((TYPE*)xkArray1_DataAtT(ARRAY, INDEX, sizeof(TYPE)))
#define kArray1_AsT(ARRAY, INDEX, TYPE) (*(TYPE*)xkArray1_AsT(ARRAY, INDEX, sizeof(TYPE)))
#define kArray1_SetItemT(ARRAY, INDEX, ITEM) xkArray1_SetItemT(ARRAY, INDEX, ITEM, sizeof(*(ITEM)))

kEndHeader()

#endif
