/* Reference helpers and memory zeroing. */
#ifndef BASIS_K_UTILS_H
#define BASIS_K_UTILS_H

#include <Basis/kAlloc.h>

kBeginHeader()

kInlineFx(kStatus) kMemZero(void* dest, kSize size)
{
    return kMemSet(dest, 0, size);
}

/* Destroys the object held by the handle and writes null, whatever the result. */
kInlineFx(kStatus) kDestroyRef(kObject* object)
{
    kStatus status = kObject_Destroy(*object);

    *object = kNULL;
    return status;
}

/* Disposes the object held by the handle and writes null, whatever the result. */
kInlineFx(kStatus) kDisposeRef(kObject* object)
{
    kStatus status = kObject_Dispose(*object);

    *object = kNULL;
    return status;
}

/* Shares source into the handle; with a null source writes null. A failing share leaves the handle. */
kInlineFx(kStatus) kShareRef(kObject* object, kObject source)
{
    if (source)
    {
        kCheck(kObject_Share(source));

        if (object)
            *object = source;
    }
    else
    {
        *object = kNULL;
    }
    return kOK;
}

kEndHeader()

#endif
