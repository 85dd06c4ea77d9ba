// kArray2: construction, attachment and the object operations of the two-dimensional array.
#include "Containers.h"
#include "Serializers.h"

#include <Basis/Data/kArray2.h>

using namespace BasisLib;

kType xxkArray2_type = kNULL;

namespace
{
kArray2Class* ArrayOf(kArray2 array)
{
    return kCast(kArray2, array);
}

// Multiplies without a check: Reallocate and kArray2_Attach have already passed the same two
// lengths through MultiplySize before storing them.
kSize CountOf(const kArray2Class* obj)
{
    return obj->length[0] * obj->length[1];
}

// Forgets attached items, which the caller owns, and frees owned ones. Both lengths drop to 0
// whatever the outcome, so no stale count can outlive the buffer.
kStatus FreeItems(kArray2Class* obj)
{
    kStatus status = obj->isAttached ? kOK : FreeItemMemory(obj->valueAlloc, &obj->items, &obj->allocSize);

    obj->items = kNULL;
    obj->allocSize = 0;
    obj->length[0] = obj->length[1] = 0;
    obj->isAttached = kFALSE;
    return status;
}

// Works on the flat number of items: 3 by 4 asks for 12. If one length is 0 the count is 0, yet
// both lengths are stored as given, so 0 by 5 keeps its 5. The new items are obtained before the
// old ones are freed, so a failed request leaves the array intact.
kStatus Reallocate(kArray2Class* obj, kType itemType, kSize length0, kSize length1)
{
    kPointer items = kNULL;
    kSize allocSize = 0, count = 0;

    if (!IsItemType(itemType))
        return kERROR_PARAMETER;

    kCheck(MultiplySize(length0, length1, &count));
    kCheck(GetItemMemory(obj->valueAlloc, itemType, count, &items, &allocSize));
    FreeItems(obj);
    obj->itemType = itemType;
    obj->itemSize = kType_Size(itemType);
    obj->items = items;
    obj->allocSize = allocSize;
    obj->length[0] = length0;
    obj->length[1] = length1;
    return kOK;
}

// Initialises fresh object memory as a zeroed array.
kStatus InitArray(kArray2Class* obj, kAlloc alloc, kType itemType, kSize length0, kSize length1)
{
    // Clears items and isAttached before Reallocate passes them to FreeItems, which would
    // otherwise try to free a random address.
    kMemSet(obj, 0, sizeof(kArray2Class));
    kObject_Init(obj, xxkArray2_type, alloc);
    obj->valueAlloc = alloc;
    return Reallocate(obj, itemType, length0, length1);
}

// Goes on to release the object after a failed free, and returns the first of the two errors.
kStatus Array2VRelease(kArray2 array)
{
    kStatus status = FreeItems(ArrayOf(array));
    kStatus released = kObject_VRelease(array);

    return kSuccess(status) ? released : status;
}

kStatus Array2VDisposeItems(kArray2 array)
{
    kArray2Class* obj = ArrayOf(array);

    DisposeItems(obj->itemType, obj->items, CountOf(obj));
    return kOK;
}

// Copies the shape and then the items into memory of the given allocator, so the clone is
// independent of a buffer attached to the source. If cloning an item fails, the clone ends up
// empty.
kStatus Array2VInitClone(kArray2 array, kArray2 source, kAlloc allocator)
{
    kArray2Class* obj = (kArray2Class*)array;
    kArray2Class* src = ArrayOf(source);

    obj->valueAlloc = allocator;
    obj->alignment = src->alignment;
    kCheck(Reallocate(obj, src->itemType, src->length[0], src->length[1]));

    kStatus status = CloneItems(obj->itemType, obj->items, src->items, CountOf(src), allocator);
    if (!kSuccess(status))
        FreeItems(obj);
    return status;
}

// kdat6 body: item type name, rows and columns (u64 each), the items row by row.
kStatus Array2WriteDat6(kArray2 array, kSerializer serializer)
{
    kArray2Class* obj = ArrayOf(array);

    kCheck(CheckItemType(obj->itemType));
    kCheck(WriteTypeName(serializer, obj->itemType));
    kCheck(kSerializer_Write64u(serializer, obj->length[0]));
    kCheck(kSerializer_Write64u(serializer, obj->length[1]));
    return WriteItems(serializer, obj->itemType, obj->items, CountOf(obj));
}

// Starts from raw memory; the object becomes a valid array only with InitArray, after type,
// lengths and count have passed their checks.
kStatus Array2ReadDat6(kArray2 array, kSerializer serializer, kAlloc allocator)
{
    kArray2Class* obj = (kArray2Class*)array;
    kType itemType = kNULL;
    k64u length0 = 0, length1 = 0;
    kSize count = 0;

    kCheck(ReadTypeName(serializer, &itemType));
    kCheck(CheckItemType(itemType));
    kCheck(kSerializer_Read64u(serializer, &length0));
    kCheck(kSerializer_Read64u(serializer, &length1));
    // Lengths whose product does not fit are reported as a format error, since they come from the
    // data. With a 64-bit kSize, 2^33 rows of 2^32 columns would need 2^65 items.
    kCheck(MultiplySize((kSize)length0, (kSize)length1, &count) == kOK ? kOK : kERROR_FORMAT);
    kCheck(CheckItemCount(serializer, itemType, count));
    kCheck(InitArray(obj, allocator, itemType, (kSize)length0, (kSize)length1));

    kStatus status = ReadItems(serializer, itemType, obj->items, count, allocator);
    // InitArray zeroed the items, so the ones a failed read did not reach are null when they are
    // disposed. Items go first, because releasing the array frees the buffer that refers to them.
    if (!kSuccess(status))
    {
        Array2VDisposeItems(array);
        Array2VRelease(array);
    }
    return status;
}

// Counts the buffer only when the array owns it, as allocSize stays 0 for attached items.
kSize Array2VSize(kArray2 array)
{
    kArray2Class* obj = ArrayOf(array);

    return sizeof(kArray2Class) + obj->allocSize + ObjectItemsSize(obj->itemType, obj->items, CountOf(obj));
}
} // namespace

kStatus kArray2_Construct(kArray2* array, kType itemType, kSize length0, kSize length1, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kArray2Class* obj = kNULL;

    kCheck(kAlloc_GetObject(alloc, xxkArray2_type, &obj));

    kStatus status = InitArray(obj, alloc, itemType, length0, length1);
    // InitArray fails without having obtained items, so only the object memory has to go back.
    if (!kSuccess(status))
    {
        kAlloc_Free(alloc, obj);
        return status;
    }
    *array = obj;
    return kOK;
}

// Gives a zeroed array of the new shape; nothing is carried over from the old items, even if the
// shape is the same.
kStatus kArray2_Allocate(kArray2 array, kType itemType, kSize length0, kSize length1)
{
    return Reallocate(ArrayOf(array), itemType, length0, length1);
}

// Takes items stored row by row in one block, which the caller continues to own.
kStatus kArray2_Attach(kArray2 array, void* items, kType itemType, kSize length0, kSize length1)
{
    kArray2Class* obj = ArrayOf(array);
    kSize count = 0, bytes = 0;

    if (!IsItemType(itemType))
        return kERROR_PARAMETER;

    kCheck(MultiplySize(length0, length1, &count));
    // Guards against a byte size that overflows although the count fits; the result is not needed.
    kCheck(MultiplySize(count, kType_Size(itemType), &bytes));

    // Tested after the multiplication because null is fine for an empty shape such as 0 by 5.
    if (!items && count > 0)
        return kERROR_PARAMETER;

    // The old items are dropped only once the arguments have been accepted.
    kCheck(FreeItems(obj));
    obj->itemType = itemType;
    obj->itemSize = kType_Size(itemType);
    obj->items = items;
    obj->length[0] = length0;
    obj->length[1] = length1;
    obj->isAttached = kTRUE;
    return kOK;
}

kStatus kArray2_Zero(kArray2 array)
{
    kArray2Class* obj = ArrayOf(array);

    return kMemSet(obj->items, 0, CountOf(obj) * obj->itemSize);
}

namespace BasisLib
{
// Registers the same operation slots as the one-dimensional array: release 0, dispose items 1,
// clone 2 and size 7. Its own format name leads to the reader that expects two lengths.
kStatus RegisterArray2Type(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkArray2_type, "kArray2", kNULL, "kObject", sizeof(kArray2Class)));
    kCheck(xkType_AddVMethod(xxkArray2_type, 0, (kFunction)Array2VRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkArray2_type, 1, (kFunction)Array2VDisposeItems, "VDisposeItems"));
    kCheck(xkType_AddVMethod(xxkArray2_type, 2, (kFunction)Array2VInitClone, "VInitClone"));
    kCheck(xkType_AddVMethod(xxkArray2_type, 7, (kFunction)Array2VSize, "VSize"));
    return AddDat6Version(xxkArray2_type, "kArray2-0", Array2WriteDat6, Array2ReadDat6);
}
} // namespace BasisLib
