// Construction and release of the stand-in's classes whose records hold C++ members: the memory
// comes from the object's allocator, the record is built in place, and released in place.
#ifndef BASIS_LIB_NEW_OBJECT_H
#define BASIS_LIB_NEW_OBJECT_H

#include <Basis/Basis.h>

#include <new>

namespace BasisLib
{
// Builds a Record (its first member the object header) of `type` with the allocator (null: the
// application allocator), then runs `init` on it. On any failure the memory is given back, the
// result is null and the failing status returned.
template <class Record, class Init>
kStatus NewObject(kObject* result, kType type, kAlloc allocator, Init init)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    void* memory = kNULL;

    if (!result)
        return kERROR_PARAMETER;

    *result = kNULL;
    kCheck(kAlloc_GetObject(alloc, type, &memory));

    Record* obj = new (memory) Record();
    kObject_Init(obj, type, alloc);

    kStatus status = init(obj);
    if (!kSuccess(status))
    {
        obj->~Record();
        kAlloc_Free(alloc, memory);
        return status;
    }
    *result = obj;
    return kOK;
}

template <class Record>
kStatus NewObject(kObject* result, kType type, kAlloc allocator)
{
    return NewObject<Record>(result, type, allocator, [](Record*) { return kOK; });
}

// The end of a VRelease: the object header's release, then the record's C++ members.
template <class Record>
kStatus ReleaseRecord(Record* obj)
{
    kObject_VRelease(obj);
    obj->~Record();
    return kOK;
}
} // namespace BasisLib

// Declares `obj`, the object as its record through the verifying cast; a wrong object (reported by
// the cast) makes the enclosing function return RESULT.
#define xkObjOr(TYPE, OBJECT, RESULT)                                                                           \
    TYPE##Class* obj = kCast(TYPE, OBJECT);                                                                     \
    if (!obj)                                                                                                   \
    return RESULT

#endif
