// Object items of containers: disposal, cloning and size.
#include "Containers.h"

namespace BasisLib
{
// Manages the item memory of containers, with IsReferenceType choosing between plain values,
// copied as bytes, and object handles, treated one by one. FreeItemMemory releases only the
// buffer, so the objects in it have to go through DisposeItems first.
kStatus GetItemMemory(kAlloc allocator, kType type, kSize count, kPointer* items, kSize* allocSize)
{
    kSize bytes = 0;

    // Turns down a count whose byte total would wrap round and give too small a buffer.
    kCheck(MultiplySize(count, kType_Size(type), &bytes));

    if (bytes == 0)
        *items = kNULL;
    else if (IsReferenceType(type))
        kCheck(kAlloc_GetZero(allocator, bytes, items));
    else
        kCheck(kAlloc_Get(allocator, bytes, items));

    *allocSize = bytes;
    return kOK;
}

kStatus FreeItemMemory(kAlloc allocator, kPointer* items, kSize* allocSize)
{
    // The pointer and size are cleared even when the free fails, so the buffer cannot be freed
    // twice.
    kStatus status = *items ? kAlloc_Free(allocator, *items) : kOK;

    *items = kNULL;
    *allocSize = 0;
    return status;
}

void DisposeItems(kType type, void* items, kSize count)
{
    if (!IsReferenceType(type))
        return;

    kObject* handles = (kObject*)items;

    for (kSize i = 0; i < count; ++i)
        kDisposeRef(&handles[i]);
}

kStatus CloneItems(kType type, void* dest, const void* src, kSize count, kAlloc allocator)
{
    kSize bytes = 0;

    kCheck(MultiplySize(count, kType_Size(type), &bytes));

    if (!IsReferenceType(type))
        return kMemCopy(dest, src, bytes);

    kObject* out = (kObject*)dest;
    const kObject* in = (const kObject*)src;

    for (kSize i = 0; i < count; ++i)
    {
        kStatus status = kObject_Clone(&out[i], in[i], allocator);

        if (!kSuccess(status))
        {
            // If item 2 fails, clones 0 and 1 are disposed. Zeroing then leaves no handle to a
            // destroyed clone.
            for (kSize j = 0; j < i; ++j)
                kObject_Dispose(out[j]);
            kMemSet(dest, 0, bytes);
            return status;
        }
    }
    return kOK;
}

kSize ObjectItemsSize(kType type, const void* items, kSize count)
{
    kSize total = 0;

    if (IsReferenceType(type))
    {
        const kObject* handles = (const kObject*)items;

        for (kSize i = 0; i < count; ++i)
            total += handles[i] ? kObject_Size(handles[i]) : 0;
    }
    return total;
}
} // namespace BasisLib
