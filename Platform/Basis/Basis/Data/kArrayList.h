/*
 * kArrayList: a growable list of items held by value, with the type of its items. Object items are
 * held by handle; the list owns them only when it is disposed or purged.
 */
#ifndef BASIS_K_ARRAY_LIST_H
#define BASIS_K_ARRAY_LIST_H

#define xkARRAY_LIST_PATH "../../../Platform/Basis/Basis/Data/kArrayList"

#include <Basis/Basis.h>
#include <Basis/Data/kArrayList.x.h>

kBeginHeader()

/* Platform operations. A null allocator means the application allocator. */
kExportFx(kStatus) kArrayList_Construct(kArrayList* list, kType itemType, kSize initialCapacity, kAlloc allocator);
/* Empties the list (items are not destroyed) and gives it a new item type and capacity. */
kExportFx(kStatus) kArrayList_Allocate(kArrayList list, kType itemType, kSize initialCapacity);
/* Makes room for at least capacity items; never shrinks. */
kExportFx(kStatus) kArrayList_Reserve(kArrayList list, kSize capacity);
/* Appends a copy of the item (zeroes when item is null). */
kExportFx(kStatus) kArrayList_Add(kArrayList list, const void* item);
/* Inserts a copy of the item before index `before` (before == count appends); kERROR_PARAMETER past the end. */
kExportFx(kStatus) kArrayList_Insert(kArrayList list, kSize before, const void* item);
/* Removes the item at index, copying it to item when not null; later items move up. kERROR_PARAMETER
   for an index at or past the count. */
kExportFx(kStatus) kArrayList_Remove(kArrayList list, kSize index, void* item);
/* Copies the item at index out; kERROR_PARAMETER past the end. */
kExportFx(kStatus) kArrayList_Item(kArrayList list, kSize index, void* item);
/* Overwrites the item at index; kERROR_PARAMETER past the end. */
kExportFx(kStatus) kArrayList_SetItem(kArrayList list, kSize index, const void* item);
/* Sets the count; new items are zeroed. */
kExportFx(kStatus) kArrayList_Resize(kArrayList list, kSize count);
/* Disposes every object item, then empties the list. */
kExportFx(kStatus) kArrayList_Purge(kArrayList list);

/* Field accessors. */
kInlineFx(kSize) kArrayList_Count(kArrayList list)
{
    return xkCastIn(xkARRAY_LIST_PATH, kArrayList, list)->count;
}

kInlineFx(kSize) kArrayList_Capacity(kArrayList list)
{
    return xkCastIn(xkARRAY_LIST_PATH, kArrayList, list)->capacity;
}

kInlineFx(kType) kArrayList_ItemType(kArrayList list)
{
    return xkCastIn(xkARRAY_LIST_PATH, kArrayList, list)->itemType;
}

kInlineFx(kSize) kArrayList_ItemSize(kArrayList list)
{
    return xkCastIn(xkARRAY_LIST_PATH, kArrayList, list)->itemSize;
}

kInlineFx(kPointer) kArrayList_Data(kArrayList list)
{
    return xkCastIn(xkARRAY_LIST_PATH, kArrayList, list)->items;
}

/* Address of the item at index; no check. */
kInlineFx(kPointer) kArrayList_DataAt(kArrayList list, kSSize index)
{
    kArrayListClass* obj = xkCastIn(xkARRAY_LIST_PATH, kArrayList, list);

    return kPointer_ItemOffset(obj->items, index, obj->itemSize);
}

/* Address of the item at index; an index at or past the count is reported and computed anyway. */
kInlineFx(kPointer) kArrayList_At(kArrayList list, kSize index)
{
    kArrayListClass* obj = xkCastIn(xkARRAY_LIST_PATH, kArrayList, list);

    xkCheckIn(xkARRAY_LIST_PATH, index < obj->count);
    return kArrayList_DataAt(list, (kSSize)index);
}

kInlineFx(kPointer) kArrayList_Begin(kArrayList list)
{
    return xkCastIn(xkARRAY_LIST_PATH, kArrayList, list)->items;
}

kInlineFx(kPointer) kArrayList_End(kArrayList list)
{
    kArrayListClass* obj = xkCastIn(xkARRAY_LIST_PATH, kArrayList, list);

    return kPointer_ItemOffset(obj->items, (kSSize)obj->count, obj->itemSize);
}

/* The last item; for an empty list one item before the first. */
kInlineFx(kPointer) kArrayList_RBegin(kArrayList list)
{
    kArrayListClass* obj = xkCastIn(xkARRAY_LIST_PATH, kArrayList, list);

    return kPointer_ItemOffset(obj->items, (kSSize)obj->count - 1, obj->itemSize);
}

kInlineFx(kPointer) kArrayList_Last(kArrayList list)
{
    return kArrayList_RBegin(list);
}

kInlineFx(kStatus) kArrayList_Clear(kArrayList list)
{
    xkCastIn(xkARRAY_LIST_PATH, kArrayList, list)->count = 0;
    return kOK;
}

/* Adds n uninitialised items at the end, reserving room first when needed. */
kInlineFx(kStatus) kArrayList_AddCount(kArrayList list, kSize n)
{
    kArrayListClass* obj = xkCastIn(xkARRAY_LIST_PATH, kArrayList, list);

    if (obj->capacity < obj->count + n)
        kCheck(kArrayList_Reserve(list, obj->count + n));

    obj->count += n;
    return kOK;
}

kInlineFx(kStatus) kArrayList_Discard(kArrayList list, kSize index)
{
    return kArrayList_Remove(list, index, kNULL);
}

/* Typed variants: the caller's item size is checked against the item type, then the untyped
   operation runs. */
kInlineFx(kStatus) xkArrayList_AddT(kArrayList list, const void* item, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_Add(list, item);
}

kInlineFx(kStatus) xkArrayList_InsertT(kArrayList list, kSize before, const void* item, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_Insert(list, before, item);
}

kInlineFx(kStatus) xkArrayList_RemoveT(kArrayList list, kSize index, void* item, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_Remove(list, index, item);
}

kInlineFx(kPointer) xkArrayList_AtT(kArrayList list, kSize index, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_At(list, index);
}

kInlineFx(kPointer) xkArrayList_DataAtT(kArrayList list, kSSize index, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_DataAt(list, index);
}

kInlineFx(kPointer) xkArrayList_DataT(kArrayList list, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_Data(list);
}

kInlineFx(kPointer) xkArrayList_LastT(kArrayList list, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_Last(list);
}

kInlineFx(kPointer) xkArrayList_BeginT(kArrayList list, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_Begin(list);
}

kInlineFx(kPointer) xkArrayList_EndT(kArrayList list, kSize itemSize)
{
    xkArrayList_CheckItemSize(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_End(list);
}

/* Exact size check (not merely compatible), then the item's address. */
kInlineFx(kPointer) xkArrayList_AsT(kArrayList list, kSize index, kSize itemSize)
{
    xkArrayList_CheckItemSizeExact(xkCastIn(xkARRAY_LIST_PATH, kArrayList, list), itemSize);
    return kArrayList_At(list, index);
}

/* Typed forms by variable or type. */
#define kArrayList_AddT(LIST, ITEM) xkArrayList_AddT(LIST, ITEM, sizeof(*(ITEM)))
#define kArrayList_InsertT(LIST, BEFORE, ITEM) xkArrayList_InsertT(LIST, BEFORE, ITEM, sizeof(*(ITEM)))
#define kArrayList_RemoveT(LIST, INDEX, ITEM) xkArrayList_RemoveT(LIST, INDEX, ITEM, sizeof(*(ITEM)))
#define kArrayList_AtT(LIST, INDEX, TYPE) ((TYPE*)xkArrayList_AtT(LIST, INDEX, sizeof(TYPE)))
#define kArrayList_DataAtT(LIST, INDEX, TYPE) ((TYPE*)xkArrayList_DataAtT(LIST, INDEX, sizeof(TYPE)))
#define kArrayList_DataT(LIST, TYPE) ((TYPE*)xkArrayList_DataT(LIST, sizeof(TYPE)))
#define kArrayList_LastT(LIST, TYPE) ((TYPE*)xkArrayList_LastT(LIST, sizeof(TYPE)))
#define kArrayList_BeginT(LIST, TYPE) ((TYPE*)xkArrayList_BeginT(LIST, sizeof(TYPE)))
#define kArrayList_EndT(LIST, TYPE) ((TYPE*)xkArrayList_EndT(LIST, sizeof(TYPE)))
#define kArrayList_AsT(LIST, INDEX, TYPE) (*(TYPE*)xkArrayList_AsT(LIST, INDEX, sizeof(TYPE)))

kEndHeader()

#endif
