// The platform side of the object header: destruction at the last reference, cloning, type tests
// and the default operations that every class inherits.
#include "Registry.h"

using namespace BasisLib;

namespace
{
kObjectVTable* VTableOf(kObject object)
{
    return (kObjectVTable*)TypeOf(xkObject_CastRaw(object)->type)->record.vTable;
}

bool IsAlive(kObject object)
{
    kObjectClass* obj = xkObject_CastRaw(object);
    return object && obj->type && obj->tag == xkOBJECT_TAG_ALIVE;
}
} // namespace

namespace BasisLib
{
kStatus ObjectVRelease(kObject object)
{
    return kObject_VRelease(object);
}

kStatus ObjectVDisposeItems(kObject)
{
    return kOK;
}

kStatus ObjectVInitClone(kObject, kObject, kAlloc)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus ObjectVClone(kObject object, kObject source, kAlloc allocator, kObject)
{
    return VTableOf(object)->VInitClone(object, source, allocator);
}

kBool ObjectVHasShared(kObject)
{
    return kFALSE;
}

kSize ObjectVHashCode(kObject object)
{
    return (kSize)object >> 4;
}

kBool ObjectVEquals(kObject object, kObject other)
{
    return (object == other) ? kTRUE : kFALSE;
}

kSize ObjectVSize(kObject object)
{
    return TypeOf(xkObject_CastRaw(object)->type)->record.innerSize;
}

kAllocTrait ObjectVAllocTraits(kObject)
{
    return 0;
}

kStatus UnimplementedMethod()
{
    return kERROR_UNIMPLEMENTED;
}
} // namespace BasisLib

/*
 * Gives back one reference. At the last one: the container items first when disposing, then the
 * class's release, then the memory through the object's allocator. The memory is freed even when a
 * release step fails (the object is dead either way); the first failure is returned.
 */
kStatus xkObject_DestroyImpl(kObject object, kBool dispose)
{
    kObjectClass* obj = kCast(kObject, object);

    if (!obj)
        return kERROR_PARAMETER;

    if (kAtomic32s_Decrement(&obj->refCount) > 0)
        return kOK;

    kObjectVTable* vTable = VTableOf(object);
    kAlloc alloc = obj->alloc;
    kStatus status = kOK;

    if (dispose)
        status = vTable->VDisposeItems(object);

    kStatus released = vTable->VRelease(object);
    if (kSuccess(status))
        status = released;

    if (alloc)
    {
        kStatus freed = kAlloc_Free(alloc, object);
        if (kSuccess(status))
            status = freed;
    }
    return status;
}

/*
 * Allocates zeroed memory for an object of the source's type from the object allocator, writes its
 * header (type, object allocator, one reference) and lets the class copy the source (slot VClone, whose
 * default calls VInitClone) with the value allocator. On failure the memory is freed and the result left.
 */
kStatus xkObject_CloneImpl(kObject* result, kObject source, kAlloc objectAlloc, kAlloc valueAlloc, kObject context)
{
    kType type = kObject_Type(source);
    kAlloc alloc = kAlloc_Fallback(objectAlloc);
    kObject clone = kNULL;

    kCheck(kAlloc_GetObject(alloc, type, &clone));
    kMemSet(clone, 0, kType_InnerSize(type));
    kObject_Init(clone, type, alloc);

    kStatus status = VTableOf(clone)->VClone(clone, source, kAlloc_Fallback(valueAlloc), context);
    if (!kSuccess(status))
    {
        kAlloc_Free(alloc, clone);
        return status;
    }
    *result = clone;
    return kOK;
}

kBool xkCastClass_ObjectIs(kObject object, kType type)
{
    return (type && IsAlive(object) && TypeIs(xkObject_CastRaw(object)->type, type)) ? kTRUE : kFALSE;
}

kBool xkCastClass_ObjectIsValid(kObject object, kType type)
{
    return xkCastClass_ObjectIs(object, type);
}
