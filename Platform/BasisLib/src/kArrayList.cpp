// kArrayList: construction, growth, insertion and removal, and the object operations of the list.
#include "Containers.h"
#include "Serializers.h"

#include <Basis/Data/kArrayList.h>

#include <vector>

using namespace BasisLib;

kType xxkArrayList_type = kNULL;

namespace
{
kArrayListClass* ListOf(kArrayList list)
{
    return kCast(kArrayList, list);
}

// Returns the list to having no buffer, with count and capacity 0, even when freeing reports an
// error. The item type stays, so the list can be filled again.
kStatus FreeItems(kArrayListClass* obj)
{
    kStatus status = kOK;

    if (!obj->isAttached && obj->items)
        status = kObject_FreeMem(obj, obj->items);

    obj->items = kNULL;
    obj->allocSize = 0;
    obj->capacity = 0;
    obj->count = 0;
    obj->isAttached = kFALSE;
    return status;
}

// Changes the item size without converting stored items, so it may only be called while the list
// has no buffer, as InitList and kArrayList_Allocate do.
kStatus SetItemType(kArrayListClass* obj, kType itemType)
{
    if (!kObject_Is(itemType, xxkType_type))
        return kERROR_PARAMETER;

    obj->itemType = itemType;
    obj->itemSize = kType_Size(itemType);
    return kOK;
}

// An item that lies inside the list's own buffer is copied aside first: growing or moving the items
// would otherwise overwrite or free it before it is stored.
const void* StageItem(kArrayListClass* obj, const void* item, std::vector<kByte>& staged)
{
    const kByte* begin = (const kByte*)obj->items;
    const kByte* at = (const kByte*)item;

    // The test covers the full allocated size, not just the items in use. Null and outside
    // pointers are passed through without a copy.
    if (!item || !begin || at < begin || at >= begin + obj->allocSize)
        return item;

    // The result points into staged, so the caller has to keep that vector until the item is
    // written.
    staged.assign(at, at + obj->itemSize);
    return staged.data();
}

// Grows the item buffer to hold exactly capacity items, keeping the items. New items of a class type are null;
// values are left for the caller to write.
kStatus Reallocate(kArrayListClass* obj, kSize capacity)
{
    kSize bytes = 0;
    kPointer items = kNULL;

    // Nothing in the list has changed if this or the allocation fails.
    kCheck(MultiplySize(capacity, obj->itemSize, &bytes));
    kCheck(kAlloc_Get(kObject_Alloc(obj), bytes, &items));
    kMemCopy(items, obj->items, obj->count * obj->itemSize);
    // Clears the slots behind the kept items: with 3 items of 8 bytes and a capacity of 8, that is
    // 40 of the 64 bytes, from offset 24.
    if (IsReferenceType(obj->itemType))
        kMemSet(kPointer_ItemOffset(items, (kSSize)obj->count, obj->itemSize), 0, bytes - obj->count * obj->itemSize);

    if (!obj->isAttached && obj->items)
        kObject_FreeMem(obj, obj->items);

    obj->items = items;
    obj->allocSize = bytes;
    obj->capacity = capacity;
    obj->isAttached = kFALSE;
    return kOK;
}

// Room for one more item, growing geometrically.
kStatus Grow(kArrayListClass* obj)
{
    if (obj->count < obj->capacity)
        return kOK;

    kSize doubled = obj->capacity * 2;
    return Reallocate(obj, doubled > 8 ? doubled : 8);
}

// A null item stores zeros. The slot must already be within the capacity, since no bounds are
// checked here. A move is used because the item may be the slot itself.
void WriteItem(kArrayListClass* obj, kSize index, const void* item)
{
    void* slot = kPointer_ItemOffset(obj->items, (kSSize)index, obj->itemSize);

    if (item)
        kMemMove(slot, item, obj->itemSize);
    else
        kMemSet(slot, 0, obj->itemSize);
}

// Initialises fresh object memory as an empty list.
kStatus InitList(kArrayListClass* obj, kAlloc alloc, kType itemType, kSize capacity)
{
    // The zero fill gives a null buffer and a count of 0, which Reallocate and FreeItems rely on.
    // With a capacity of 0 no buffer exists until the first item arrives.
    kMemSet(obj, 0, sizeof(kArrayListClass));
    kObject_Init(obj, xxkArrayList_type, alloc);
    kCheck(SetItemType(obj, itemType));
    return capacity > 0 ? Reallocate(obj, capacity) : kOK;
}

// Frees the item buffer but does not dispose objects in it; ArrayListVDisposeItems has to run
// before if they are to go too.
kStatus ArrayListVRelease(kArrayList list)
{
    kStatus status = FreeItems(ListOf(list));
    kStatus released = kObject_VRelease(list);

    return kSuccess(status) ? released : status;
}

kStatus ArrayListVDisposeItems(kArrayList list)
{
    kArrayListClass* obj = ListOf(list);

    DisposeItems(obj->itemType, obj->items, obj->count);
    return kOK;
}

// The clone gets a capacity equal to the source's count, without its spare room. Its own count
// stays 0 until all items are cloned, so a failure leaves an empty list.
kStatus ArrayListVInitClone(kArrayList list, kArrayList source, kAlloc allocator)
{
    kArrayListClass* obj = (kArrayListClass*)list;
    kArrayListClass* src = ListOf(source);

    obj->itemType = src->itemType;
    obj->itemSize = src->itemSize;
    kCheck(Reallocate(obj, src->count));

    kStatus status = CloneItems(obj->itemType, obj->items, src->items, src->count, allocator);
    if (!kSuccess(status))
    {
        FreeItems(obj);
        return status;
    }
    obj->count = src->count;
    return kOK;
}

// kdat6 body: item type name, count (u64), the items.
kStatus ArrayListWriteDat6(kArrayList list, kSerializer serializer)
{
    kArrayListClass* obj = ListOf(list);

    kCheck(CheckItemType(obj->itemType));
    kCheck(WriteTypeName(serializer, obj->itemType));
    kCheck(kSerializer_Write64u(serializer, obj->count));
    return WriteItems(serializer, obj->itemType, obj->items, obj->count);
}

// The reading order mirrors ArrayListWriteDat6. The stored count becomes the exact capacity, and
// it is checked before memory is requested.
kStatus ArrayListReadDat6(kArrayList list, kSerializer serializer, kAlloc allocator)
{
    kArrayListClass* obj = (kArrayListClass*)list;
    kType itemType = kNULL;
    k64u count = 0;

    kCheck(ReadTypeName(serializer, &itemType));
    kCheck(CheckItemType(itemType));
    kCheck(kSerializer_Read64u(serializer, &count));
    kCheck(CheckItemCount(serializer, itemType, count));
    kCheck(InitList(obj, allocator, itemType, (kSize)count));

    // Set before reading so that the clean-up below covers the items already loaded. Object slots
    // not yet reached are null from Reallocate.
    obj->count = (kSize)count;
    kStatus status = ReadItems(serializer, itemType, obj->items, obj->count, allocator);
    if (!kSuccess(status))
    {
        ArrayListVDisposeItems(list);
        ArrayListVRelease(list);
    }
    return status;
}

kSize ArrayListVSize(kArrayList list)
{
    kArrayListClass* obj = ListOf(list);

    return sizeof(kArrayListClass) + obj->allocSize + ObjectItemsSize(obj->itemType, obj->items, obj->count);
}
} // namespace

kStatus kArrayList_Construct(kArrayList* list, kType itemType, kSize initialCapacity, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kArrayListClass* obj = kNULL;

    kCheck(kAlloc_GetObject(alloc, xxkArrayList_type, &obj));

    kStatus status = InitList(obj, alloc, itemType, initialCapacity);
    // A failed InitList holds no item buffer, so just the object memory is returned.
    if (!kSuccess(status))
    {
        kAlloc_Free(alloc, obj);
        return status;
    }
    *list = obj;
    return kOK;
}

kStatus kArrayList_Allocate(kArrayList list, kType itemType, kSize initialCapacity)
{
    kArrayListClass* obj = ListOf(list);

    // Checked before FreeItems so that an invalid type leaves the list as it was. If the later
    // allocation fails, the list is empty but has the new type.
    if (!kObject_Is(itemType, xxkType_type))
        return kERROR_PARAMETER;

    kCheck(FreeItems(obj));
    kCheck(SetItemType(obj, itemType));
    return initialCapacity > 0 ? Reallocate(obj, initialCapacity) : kOK;
}

// Only grows, and to exactly the requested capacity; a smaller value is accepted and does nothing.
kStatus kArrayList_Reserve(kArrayList list, kSize capacity)
{
    kArrayListClass* obj = ListOf(list);

    return (capacity > obj->capacity) ? Reallocate(obj, capacity) : kOK;
}

kStatus kArrayList_Add(kArrayList list, const void* item)
{
    kArrayListClass* obj = ListOf(list);
    std::vector<kByte> staged;

    // Has to precede Grow, which may free the buffer that item points into, as when a list adds a
    // copy of its own first item.
    item = StageItem(obj, item, staged);
    kCheck(Grow(obj));
    WriteItem(obj, obj->count++, item);
    return kOK;
}

// A position equal to count appends.
kStatus kArrayList_Insert(kArrayList list, kSize before, const void* item)
{
    kArrayListClass* obj = ListOf(list);

    std::vector<kByte> staged;

    if (before > obj->count)
        return kERROR_PARAMETER;

    // Needed even without growth, as the shift below would change what a pointer into the list
    // refers to.
    item = StageItem(obj, item, staged);
    kCheck(Grow(obj));
    // Opens a gap by moving the tail up one slot: with 5 items and before 2, items 2 to 4 move to
    // 3 to 5. The ranges overlap, so this must be a move.
    kMemMove(kPointer_ItemOffset(obj->items, (kSSize)before + 1, obj->itemSize),
             kPointer_ItemOffset(obj->items, (kSSize)before, obj->itemSize), (obj->count - before) * obj->itemSize);
    WriteItem(obj, before, item);
    obj->count++;
    return kOK;
}

// The removed object is not disposed. Passing item hands its reference to the caller; with null
// the reference is simply dropped.
kStatus kArrayList_Remove(kArrayList list, kSize index, void* item)
{
    kArrayListClass* obj = ListOf(list);

    if (index >= obj->count)
        return kERROR_PARAMETER;

    void* slot = kPointer_ItemOffset(obj->items, (kSSize)index, obj->itemSize);

    if (item)
        kMemCopy(item, slot, obj->itemSize);

    // Closes the gap: removing index 1 of 4 moves two items down. For the last item the size is 0.
    // The capacity stays.
    kMemMove(slot, kPointer_ItemOffset(slot, 1, obj->itemSize), (obj->count - index - 1) * obj->itemSize);
    obj->count--;
    return kOK;
}

kStatus kArrayList_Item(kArrayList list, kSize index, void* item)
{
    kArrayListClass* obj = ListOf(list);

    if (index >= obj->count)
        return kERROR_PARAMETER;

    return kMemCopy(item, kPointer_ItemOffset(obj->items, (kSSize)index, obj->itemSize), obj->itemSize);
}

kStatus kArrayList_SetItem(kArrayList list, kSize index, const void* item)
{
    kArrayListClass* obj = ListOf(list);

    if (index >= obj->count)
        return kERROR_PARAMETER;

    // No staging is needed, because the buffer neither moves nor shifts here. The overwritten
    // object is not disposed.
    WriteItem(obj, index, item);
    return kOK;
}

kStatus kArrayList_Resize(kArrayList list, kSize count)
{
    kArrayListClass* obj = ListOf(list);

    // Reserves exactly count, so growing by one in a loop reallocates each time, unlike
    // kArrayList_Add.
    kCheck(kArrayList_Reserve(list, count));

    // Slots past the old count may hold remains of removed items, so they are cleared: going from
    // 3 to 6 zeroes slots 3 to 5. Shrinking only lowers the count.
    if (count > obj->count)
        kMemSet(kPointer_ItemOffset(obj->items, (kSSize)obj->count, obj->itemSize), 0,
                (count - obj->count) * obj->itemSize);

    obj->count = count;
    return kOK;
}

// Disposes the objects and keeps the buffer for reuse. Setting the count to 0 stops the list from
// reaching the disposed objects again.
kStatus kArrayList_Purge(kArrayList list)
{
    kArrayListClass* obj = ListOf(list);

    DisposeItems(obj->itemType, obj->items, obj->count);
    obj->count = 0;
    return kOK;
}

namespace BasisLib
{
// Connects the operations above to their slots and the format name to its writer and reader; the
// first step that fails ends the registration with its status.
kStatus RegisterArrayListType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkArrayList_type, "kArrayList", kNULL, "kObject", sizeof(kArrayListClass)));
    kCheck(xkType_AddVMethod(xxkArrayList_type, 0, (kFunction)ArrayListVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkArrayList_type, 1, (kFunction)ArrayListVDisposeItems, "VDisposeItems"));
    kCheck(xkType_AddVMethod(xxkArrayList_type, 2, (kFunction)ArrayListVInitClone, "VInitClone"));
    kCheck(xkType_AddVMethod(xxkArrayList_type, 7, (kFunction)ArrayListVSize, "VSize"));
    return AddDat6Version(xxkArrayList_type, "kArrayList-0", ArrayListWriteDat6, ArrayListReadDat6);
}
} // namespace BasisLib
