// Results of a length and that many bytes, read as the bytes arrive.
#include <RoRer/Internal/RoControlExchange.h>

#include <algorithm>

namespace
{
// The most bytes of a sized result read at a time.
constexpr kSize readStep = 64 * 1024;

// Moves the `kept` bytes of *buffer into a new buffer of `capacity` bytes.
kStatus Regrow(kAlloc alloc, kByte** buffer, kSize kept, kSize capacity)
{
    kByte* grown = kNULL;

    kCheck(kAlloc_Get(alloc, capacity, &grown));
    kMemCopy(grown, *buffer, kept);
    kAlloc_Free(alloc, *buffer);
    *buffer = grown;
    return kOK;
}
} // namespace

namespace RoControlExchange
{
kStatus ReadSizedBytes(kSerializer serializer, kAlloc alloc, k32u length, kByte** data)
{
    if (length > kSerializer_SectionRemaining(serializer))
        return kERROR_FORMAT;

    kSize capacity = std::min<kSize>(length, readStep);
    kSize done = 0;
    kByte* buffer = kNULL;
    kStatus status = kAlloc_Get(alloc, capacity, &buffer);

    while (kSuccess(status) && done < length)
    {
        kSize step = std::min<kSize>(readStep, length - done);

        if (done + step > capacity)
        {
            capacity = std::min<kSize>(length, std::max(done + step, 2 * capacity));
            status = Regrow(alloc, &buffer, done, capacity);
        }
        if (kSuccess(status))
            status = kSerializer_ReadByteArray(serializer, buffer + done, step);
        done += step;
    }
    if (!kSuccess(status))
    {
        kAlloc_Free(alloc, buffer);
        return status;
    }
    *data = buffer;
    return kOK;
}
} // namespace RoControlExchange
