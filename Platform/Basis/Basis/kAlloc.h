/* Allocators: getting and freeing memory and object memory; the application and system allocators. */
#ifndef BASIS_K_ALLOC_H
#define BASIS_K_ALLOC_H

#define xkALLOC_PATH "../../../Platform/Basis/Basis/kAlloc"

#include <Basis/kObject.h>
#include <Basis/Utils/kMemory.h>
#include <Basis/kAlloc.x.h>

kBeginHeader()

/* Every allocation of the header layer passes this alignment value. */
#define xkALLOC_ALIGNMENT ((kMemoryAlignment)4)

kInlineFx(kStatus) kAlloc_Get(kAlloc alloc, kSize size, void* mem)
{
    return xkAlloc_VTable(alloc)->VGet(alloc, size, mem, xkALLOC_ALIGNMENT);
}

kInlineFx(kStatus) kAlloc_GetZero(kAlloc alloc, kSize size, void* mem)
{
    kCheck(kAlloc_Get(alloc, size, mem));
    kCheck(kMemSet(*(void**)mem, 0, size));
    return kOK;
}

kInlineFx(kBool) kAlloc_CanGetObject(kAlloc alloc)
{
    return ((xkCastIn(xkALLOC_PATH, kAlloc, alloc)->traits & 0x7u) == 0) ? kTRUE : kFALSE;
}

/* Memory for an instance of the type; kERROR_PARAMETER without allocating when the allocator
   cannot hold objects. */
kInlineFx(kStatus) kAlloc_GetObject(kAlloc alloc, kType type, void* mem)
{
    if (!kAlloc_CanGetObject(alloc))
        return kERROR_PARAMETER;

    return kAlloc_Get(alloc, kType_InnerSize(type), mem);
}

kInlineFx(kStatus) kAlloc_Free(kAlloc alloc, void* mem)
{
    return xkAlloc_VTable(alloc)->VFree(alloc, mem);
}

/* Frees and writes null; on failure the pointer is kept. */
kInlineFx(kStatus) kAlloc_FreeRef(kAlloc alloc, void* mem)
{
    kCheck(kAlloc_Free(alloc, *(void**)mem));
    *(void**)mem = kNULL;
    return kOK;
}

kInlineFx(kAllocTrait) kAlloc_Traits(kAlloc alloc)
{
    return xkCastIn(xkALLOC_PATH, kAlloc, alloc)->traits;
}

kInlineFx(kAlloc) kAlloc_App(void)
{
    return xkAlloc_Static()->appAlloc;
}

kInlineFx(kAlloc) kAlloc_System(void)
{
    return xkAlloc_Static()->systemAlloc;
}

/* A null allocator argument means the application allocator. */
kInlineFx(kAlloc) kAlloc_Fallback(kAlloc alloc)
{
    return alloc ? alloc : kAlloc_App();
}

kInlineFx(kStatus) kObject_GetMemZero(kObject object, kSize size, void* mem)
{
    return kAlloc_GetZero(kObject_Alloc(object), size, mem);
}

kInlineFx(kStatus) kObject_FreeMem(kObject object, void* mem)
{
    return kAlloc_Free(kObject_Alloc(object), mem);
}

kEndHeader()

#endif
