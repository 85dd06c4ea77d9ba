/* Object header: initialisation, release, type tests, sharing, destruction and cloning. */
#ifndef BASIS_K_OBJECT_H
#define BASIS_K_OBJECT_H

#define xkOBJECT_PATH "../../../Platform/Basis/Basis/kObject"

#include <Basis/kType.h>
#include <Basis/kObject.x.h>

kBeginHeader()

/* Writes the header of a new object: one reference, alive tag, no pool. No check is made. */
kInlineFx(kStatus) kObject_Init(kObject object, kType type, kAlloc alloc)
{
    kObjectClass* obj = xkObject_CastRaw(object);

    obj->type = type;
    obj->alloc = alloc;
    obj->pool = kNULL;
    obj->tag = xkOBJECT_TAG_ALIVE;
    kAtomic32s_Init(&obj->refCount, 1);
    return kOK;
}

/* Ends every class's own VRelease: clears the alive tag. */
kInlineFx(kStatus) kObject_VRelease(kObject object)
{
    xkObject_CastRaw(object)->tag = 0;
    return kOK;
}

kInlineFx(kType) kObject_Type(kObject object)
{
    return xkCastIn(xkOBJECT_PATH, kObject, object)->type;
}

kInlineFx(kAlloc) kObject_Alloc(kObject object)
{
    return xkCastIn(xkOBJECT_PATH, kObject, object)->alloc;
}

kInlineFx(kSize) kObject_Size(kObject object)
{
    return xkObject_VTable(object)->VSize(object);
}

kInlineFx(kBool) kObject_Equals(kObject object, kObject other)
{
    return xkObject_VTable(object)->VEquals(object, other);
}

kInlineFx(kSize) kObject_HashCode(kObject object)
{
    return xkObject_VTable(object)->VHashCode(object);
}

/* Adds one reference. */
kInlineFx(kStatus) kObject_Share(kObject object)
{
    kAtomic32s_Increment(&xkCastIn(xkOBJECT_PATH, kObject, object)->refCount);
    return kOK;
}

/* Gives back one reference; the last one releases the object. A null object is no error. */
kInlineFx(kStatus) kObject_Destroy(kObject object)
{
    return (object == kNULL) ? kOK : xkObject_DestroyImpl(object, kFALSE);
}

/* As destroy; at the last reference the objects that a container holds are destroyed too. */
kInlineFx(kStatus) kObject_Dispose(kObject object)
{
    return (object == kNULL) ? kOK : xkObject_DestroyImpl(object, kTRUE);
}

kInlineFx(kStatus) kObject_Clone(kObject* result, kObject source, kAlloc allocator)
{
    if (source == kNULL)
    {
        *result = kNULL;
        return kOK;
    }
    return xkObject_CloneImpl(result, source, allocator, allocator, kNULL);
}

kEndHeader()

#endif
