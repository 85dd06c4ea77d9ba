// Helpers shared by the containers of the platform library: item sizes and the handling of object
// items (handles whose objects a container disposes, clones and measures).
#ifndef BASIS_LIB_CONTAINERS_H
#define BASIS_LIB_CONTAINERS_H

#include <Basis/Basis.h>

namespace BasisLib
{
// Classes and interfaces are held by handle.
inline bool IsReferenceType(kType type)
{
    return (kType_Flags(type) & (kTYPE_FLAGS_CLASS | kTYPE_FLAGS_INTERFACE)) != 0;
}

// a * b, or kERROR_PARAMETER when the product does not fit a kSize.
inline kStatus MultiplySize(kSize a, kSize b, kSize* product)
{
    return __builtin_mul_overflow(a, b, product) ? kERROR_PARAMETER : kOK;
}

// Memory for count items of the type from the allocator (null memory for no items). Object items are
// zeroed (null handles); values are left as they are, for the caller to write.
kStatus GetItemMemory(kAlloc allocator, kType type, kSize count, kPointer* items, kSize* allocSize);
// Gives back what GetItemMemory got (nothing for null).
kStatus FreeItemMemory(kAlloc allocator, kPointer* items, kSize* allocSize);
// Whether the handle is a type that can be an item type.
inline bool IsItemType(kType type)
{
    return kObject_Is(type, xxkType_type) != 0;
}

// Disposes the objects held by count items of the type (nothing for value types).
void DisposeItems(kType type, void* items, kSize count);
// Copies count items; object items are cloned with the allocator. On failure the clones made so far
// are destroyed and the destination is zeroed.
kStatus CloneItems(kType type, void* dest, const void* src, kSize count, kAlloc allocator);
// The sizes of the objects held by count items (0 for value types).
kSize ObjectItemsSize(kType type, const void* items, kSize count);

// Registration of the container, stream, serializer, file and XML classes: RegisterDataTypes is the
// platform assembly's registration call; it calls the others.
kStatus RegisterDataTypes(kAssembly assembly, const kChar* name);
kStatus RegisterArrayListType(kAssembly assembly);
kStatus RegisterArray1Type(kAssembly assembly);
kStatus RegisterArray2Type(kAssembly assembly);
kStatus RegisterMapType(kAssembly assembly);
kStatus RegisterStringType(kAssembly assembly);
kStatus RegisterImageType(kAssembly assembly);
kStatus RegisterStreamTypes(kAssembly assembly);
kStatus RegisterSerializerTypes(kAssembly assembly);
kStatus RegisterXmlType(kAssembly assembly);
} // namespace BasisLib

#endif
