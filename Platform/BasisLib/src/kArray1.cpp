// kArray1: construction, attachment, item copies and the object operations of the array.
#include "Containers.h"
#include "Serializers.h"

#include <Basis/Data/kArray1.h>

using namespace BasisLib;

kType xxkArray1_type = kNULL;

namespace
{
kArray1Class* ArrayOf(kArray1 array)
{
    return kCast(kArray1, array);
}

// Attached items belong to the caller and are merely forgotten; owned ones go back to valueAlloc.
// The fields are cleared even if freeing fails, so a second call finds nothing to free. Item type
// and item size survive.
kStatus FreeItems(kArray1Class* obj)
{
    kStatus status = obj->isAttached ? kOK : FreeItemMemory(obj->valueAlloc, &obj->items, &obj->allocSize);

    obj->items = kNULL;
    obj->allocSize = 0;
    obj->length = 0;
    obj->isAttached = kFALSE;
    return status;
}

// New zeroed items; the old ones are given back only once the new ones exist.
kStatus Reallocate(kArray1Class* obj, kType itemType, kSize length)
{
    kPointer items = kNULL;
    kSize allocSize = 0;

    if (!IsItemType(itemType))
        return kERROR_PARAMETER;

    // A failure up to here leaves the array with its old items and shape.
    kCheck(GetItemMemory(obj->valueAlloc, itemType, length, &items, &allocSize));
    // Also clears isAttached, so an array that was attached owns its items from now on.
    FreeItems(obj);
    obj->itemType = itemType;
    obj->itemSize = kType_Size(itemType);
    obj->items = items;
    obj->allocSize = allocSize;
    obj->length = length;
    return kOK;
}

// Initialises fresh object memory as a zeroed array.
kStatus InitArray(kArray1Class* obj, kAlloc alloc, kType itemType, kSize length)
{
    // Reallocate ends up in FreeItems, which reads items and isAttached; without the zero fill it
    // would act on leftover memory contents.
    kMemSet(obj, 0, sizeof(kArray1Class));
    kObject_Init(obj, xxkArray1_type, alloc);
    obj->valueAlloc = alloc;
    return Reallocate(obj, itemType, length);
}

// The object is released even if its items could not be freed, and the earlier error is the one
// reported. Objects the items refer to are not disposed here; that is the job of
// Array1VDisposeItems.
kStatus Array1VRelease(kArray1 array)
{
    kStatus status = FreeItems(ArrayOf(array));
    kStatus released = kObject_VRelease(array);

    return kSuccess(status) ? released : status;
}

kStatus Array1VDisposeItems(kArray1 array)
{
    kArray1Class* obj = ArrayOf(array);

    DisposeItems(obj->itemType, obj->items, obj->length);
    return kOK;
}

// The allocator must be stored before Reallocate, which draws the items from it. A clone of an
// attached array owns its copy, since the items are newly allocated.
kStatus Array1VInitClone(kArray1 array, kArray1 source, kAlloc allocator)
{
    kArray1Class* obj = (kArray1Class*)array;
    kArray1Class* src = ArrayOf(source);

    obj->valueAlloc = allocator;
    obj->alignment = src->alignment;
    kCheck(Reallocate(obj, src->itemType, src->length));

    kStatus status = CloneItems(obj->itemType, obj->items, src->items, src->length, allocator);
    // Gives back the item memory and leaves the clone empty; the object itself stays with the
    // caller.
    if (!kSuccess(status))
        FreeItems(obj);
    return status;
}

// kdat6 body: item type name, length (u64), the items.
kStatus Array1WriteDat6(kArray1 array, kSerializer serializer)
{
    kArray1Class* obj = ArrayOf(array);

    kCheck(CheckItemType(obj->itemType));
    kCheck(WriteTypeName(serializer, obj->itemType));
    kCheck(kSerializer_Write64u(serializer, obj->length));
    return WriteItems(serializer, obj->itemType, obj->items, obj->length);
}

// Expects raw object memory, hence the plain cast: there is no type to check until InitArray has
// run. The count is checked against the serializer before any memory is requested for it.
kStatus Array1ReadDat6(kArray1 array, kSerializer serializer, kAlloc allocator)
{
    kArray1Class* obj = (kArray1Class*)array;
    kType itemType = kNULL;
    k64u length = 0;

    kCheck(ReadTypeName(serializer, &itemType));
    kCheck(CheckItemType(itemType));
    kCheck(kSerializer_Read64u(serializer, &length));
    kCheck(CheckItemCount(serializer, itemType, length));
    kCheck(InitArray(obj, allocator, itemType, (kSize)length));

    kStatus status = ReadItems(serializer, itemType, obj->items, obj->length, allocator);
    // The items started out zeroed, so those not yet read are null and disposing the full length
    // touches only objects that were loaded.
    if (!kSuccess(status))
    {
        Array1VDisposeItems(array);
        Array1VRelease(array);
    }
    return status;
}

// allocSize is 0 for attached items, so the caller's buffer is not included in the sum.
kSize Array1VSize(kArray1 array)
{
    kArray1Class* obj = ArrayOf(array);

    return sizeof(kArray1Class) + obj->allocSize + ObjectItemsSize(obj->itemType, obj->items, obj->length);
}
} // namespace

kStatus kArray1_Construct(kArray1* array, kType itemType, kSize length, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kArray1Class* obj = kNULL;

    kCheck(kAlloc_GetObject(alloc, xxkArray1_type, &obj));

    kStatus status = InitArray(obj, alloc, itemType, length);
    // No items are held at this point, so freeing the object memory is enough. The caller's handle
    // is written only on success.
    if (!kSuccess(status))
    {
        kAlloc_Free(alloc, obj);
        return status;
    }
    *array = obj;
    return kOK;
}

// Always replaces the buffer, even for an unchanged type and length. Old values are lost, and
// objects they referred to are not disposed.
kStatus kArray1_Allocate(kArray1 array, kType itemType, kSize length)
{
    return Reallocate(ArrayOf(array), itemType, length);
}

// The caller keeps ownership and must keep the buffer alive while the array uses it. Null is
// accepted for a length of 0. All arguments are checked before the old items go, so a rejected
// call changes nothing.
kStatus kArray1_Attach(kArray1 array, void* items, kType itemType, kSize length)
{
    kArray1Class* obj = ArrayOf(array);
    kSize bytes = 0;

    if (!IsItemType(itemType) || (!items && length > 0))
        return kERROR_PARAMETER;

    // Only the overflow check matters; the byte count itself is not used.
    kCheck(MultiplySize(length, kType_Size(itemType), &bytes));
    kCheck(FreeItems(obj));
    obj->itemType = itemType;
    obj->itemSize = kType_Size(itemType);
    obj->items = items;
    obj->length = length;
    obj->isAttached = kTRUE;
    return kOK;
}

kStatus kArray1_Zero(kArray1 array)
{
    kArray1Class* obj = ArrayOf(array);

    // Works on attached memory too. For object items it writes nulls without disposing what they
    // referred to.
    return kMemSet(obj->items, 0, obj->length * obj->itemSize);
}

kStatus kArray1_SetItem(kArray1 array, kSize index, const void* item)
{
    kArray1Class* obj = ArrayOf(array);

    if (index >= obj->length)
        return kERROR_PARAMETER;

    // A move rather than a copy, because item may point into this same array.
    return kMemMove(kPointer_ItemOffset(obj->items, (kSSize)index, obj->itemSize), item, obj->itemSize);
}

kStatus kArray1_Item(kArray1 array, kSize index, void* item)
{
    kArray1Class* obj = ArrayOf(array);

    if (index >= obj->length)
        return kERROR_PARAMETER;

    return kMemMove(item, kPointer_ItemOffset(obj->items, (kSSize)index, obj->itemSize), obj->itemSize);
}

namespace BasisLib
{
// The slot numbers select the object operations to replace. The last call ties the format name to
// the matching writer and reader.
kStatus RegisterArray1Type(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkArray1_type, "kArray1", kNULL, "kObject", sizeof(kArray1Class)));
    kCheck(xkType_AddVMethod(xxkArray1_type, 0, (kFunction)Array1VRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkArray1_type, 1, (kFunction)Array1VDisposeItems, "VDisposeItems"));
    kCheck(xkType_AddVMethod(xxkArray1_type, 2, (kFunction)Array1VInitClone, "VInitClone"));
    kCheck(xkType_AddVMethod(xxkArray1_type, 7, (kFunction)Array1VSize, "VSize"));
    return AddDat6Version(xxkArray1_type, "kArray1-0", Array1WriteDat6, Array1ReadDat6);
}
} // namespace BasisLib
