// Operations shared by the message classes.
#include <RoRer/Messages/RoMsgPattern.h>

namespace RoMsgPattern
{
kStatus Construct(kObject* msg, kType type, InitFx init, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, type, msg));

    kStatus status = init(*msg, type, alloc);
    if (!kSuccess(status))
    {
        kAlloc_FreeRef(alloc, msg);
        *msg = kNULL;
    }
    return status;
}

kStatus AllocateArray(kObject msg, kArray1* array, kType itemType, kSize count)
{
    kCheck(kDestroyRef(array));
    return kArray1_Construct(array, itemType, count, kObject_Alloc(msg));
}

kStatus ConstructArrayFor(kSerializer serializer, kArray1* array, kType itemType, k64u count, kSize wireSize,
                          kAlloc allocator)
{
    k64u bytes = 0;

    if (__builtin_mul_overflow(count, (k64u)wireSize, &bytes) || bytes > kSerializer_SectionRemaining(serializer))
        return kERROR_FORMAT;

    return kArray1_Construct(array, itemType, (kSize)count, allocator);
}
} // namespace RoMsgPattern
