/* Internal access to allocators. */
#ifndef BASIS_K_ALLOC_X_H
#define BASIS_K_ALLOC_X_H

/* Leads from an allocator to its method table, and to the static record that holds the application
   and system allocators. */
#define xkALLOC_X_PATH "../../../Platform/Basis/Basis/kAlloc.x"

kBeginHeader()

kDeclareCastFx(kAlloc, kAllocClass, xkALLOC_X_PATH)

kInlineFx(kAllocVTable*) xkAlloc_VTable(kAlloc alloc)
{
    /* The raw cast below verifies nothing, so the type is checked first. */
    xkCheckIn(xkALLOC_X_PATH, kObject_Is(alloc, xxkAlloc_type));
    return (kAllocVTable*)kType_VTable(xkObject_CastRaw(alloc)->type);
}

kInlineFx(kAllocStatic*) xkAlloc_Static(void)
{
    return (kAllocStatic*)kType_Static(xxkAlloc_type);
}

kEndHeader()

#endif
