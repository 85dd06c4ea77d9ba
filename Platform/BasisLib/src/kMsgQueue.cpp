// Message queues: fixed-size items back to back in a double-ended byte queue, with the bytes each
// item counts against the byte limit beside them. One mutex guards both; removers wait on the clock.
#include "Clock.h"
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Threads/kMsgQueue.h>

#include <algorithm>
#include <deque>

using namespace BasisLib;

// Passes items between threads by copying their bytes in at the back and out at the front. Add
// refuses an item when a limit is reached, whereas Remove waits for one until its deadline. The
// two deques move in step, with itemSize bytes in one for each entry in the other, and every
// change to them is made under the lock. Item type and size are set at construction and not
// changed afterwards, so they are read without the lock. Object items are held as handles, and
// only disposal and purging dispose them.
kType xxkMsgQueue_type = kNULL;

namespace
{
struct kMsgQueueClass
{
    kObjectClass base;
    kType itemType = kNULL;
    kSize itemSize = 0;
    bool holdsObjects = false;
    // 0 means no limit, for both maxCount and maxSize.
    kSize maxCount = 0;
    kSize maxSize = 0;
    std::mutex lock;
    std::condition_variable added;
    std::deque<kByte> items;
    // One entry per item, so its length is also the item count.
    std::deque<kSize> itemBytes;
    // Always the sum of itemBytes.
    kSize size = 0;
};

bool IsHandleType(kType type)
{
    return type && (kType_Flags(type) & (kTYPE_FLAGS_CLASS | kTYPE_FLAGS_INTERFACE)) != 0;
}

// Removes every item; object items are disposed when `dispose` is set. The objects are disposed
// outside the lock.
kStatus Drop(kMsgQueueClass* obj, bool dispose)
{
    std::deque<kByte> taken;
    kStatus status = kOK;

    {
        std::lock_guard<std::mutex> guard(obj->lock);
        // Swapping takes the whole content in one short step, so other threads can go on using the
        // queue while the objects are disposed.
        taken.swap(obj->items);
        obj->itemBytes.clear();
        obj->size = 0;
    }
    if (dispose && obj->holdsObjects)
    {
        // The step is exact because a queue of objects has an itemSize of sizeof(kObject).
        for (auto it = taken.begin(); it != taken.end(); it += sizeof(kObject))
        {
            kObject object = kNULL;
            // A deque's storage is not contiguous, so a handle may be split between blocks and is
            // put together byte by byte.
            std::copy_n(it, sizeof(kObject), (kByte*)&object);

            kStatus disposed = kObject_Dispose(object);
            // The first failure is kept, and the remaining objects are still disposed.
            if (kSuccess(status))
                status = disposed;
        }
    }
    return status;
}
} // namespace

kDeclareCastFx(kMsgQueue, kMsgQueueClass, "../../../Platform/Basis/Basis/Threads/kMsgQueue.h")

namespace
{
kStatus MsgQueueVDisposeItems(kObject queue)
{
    return Drop(kCast(kMsgQueue, queue), true);
}

kStatus MsgQueueVRelease(kObject queue)
{
    return ReleaseRecord(kCast(kMsgQueue, queue));
}
} // namespace

namespace BasisLib
{
kStatus RegisterMsgQueueType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkMsgQueue_type, "kMsgQueue", xxkObject_type, "kObject",
                               sizeof(kMsgQueueClass)));
    kCheck(xkType_AddVMethod(xxkMsgQueue_type, 0, (kFunction)MsgQueueVRelease, "VRelease"));
    return xkType_AddVMethod(xxkMsgQueue_type, 1, (kFunction)MsgQueueVDisposeItems, "VDisposeItems");
}
} // namespace BasisLib

kStatus kMsgQueue_Construct(kMsgQueue* queue, kType itemType, kAlloc allocator)
{
    return kMsgQueue_ConstructEx(queue, itemType, 0, allocator);
}

kStatus kMsgQueue_ConstructEx(kMsgQueue* queue, kType itemType, kSize itemSize, kAlloc allocator)
{
    return NewObject<kMsgQueueClass>(queue, xxkMsgQueue_type, allocator, [&](kMsgQueueClass* obj) {
        obj->itemType = itemType;
        obj->holdsObjects = IsHandleType(itemType);

        // Handles come first, so itemSize is ignored for object types. Otherwise an explicit size
        // wins over the type's own size; with neither a size nor a type, the size stays 0 and
        // construction fails.
        if (obj->holdsObjects)
            obj->itemSize = sizeof(kObject);
        else if (itemSize > 0)
            obj->itemSize = itemSize;
        else if (itemType)
            obj->itemSize = kType_Size(itemType);

        return (obj->itemSize > 0) ? kOK : kERROR_PARAMETER;
    });
}

// Applies to later additions only; items already queued beyond the new limit stay.
kStatus kMsgQueue_SetMaxCount(kMsgQueue queue, kSize maxCount)
{
    xkObjOr(kMsgQueue, queue, kERROR_PARAMETER);
    std::lock_guard<std::mutex> guard(obj->lock);

    obj->maxCount = maxCount;
    return kOK;
}

kSize kMsgQueue_MaxCount(kMsgQueue queue)
{
    xkObjOr(kMsgQueue, queue, 0);
    std::lock_guard<std::mutex> guard(obj->lock);

    return obj->maxCount;
}

kStatus kMsgQueue_SetMaxSize(kMsgQueue queue, kSize maxSize)
{
    xkObjOr(kMsgQueue, queue, kERROR_PARAMETER);
    std::lock_guard<std::mutex> guard(obj->lock);

    obj->maxSize = maxSize;
    return kOK;
}

kSize kMsgQueue_MaxSize(kMsgQueue queue)
{
    xkObjOr(kMsgQueue, queue, 0);
    std::lock_guard<std::mutex> guard(obj->lock);

    return obj->maxSize;
}

// Copies the item in, or fails with kERROR_FULL at once without waiting for room. On failure the
// queue is unchanged, and an object stays with the caller.
kStatus kMsgQueue_Add(kMsgQueue queue, const void* item)
{
    xkObjOr(kMsgQueue, queue, kERROR_PARAMETER);

    if (!item)
        return kERROR_PARAMETER;

    // An object is measured before the lock is taken: its size operation may take locks of its own.
    kSize bytes = obj->itemSize;
    if (obj->holdsObjects)
    {
        kObject object = *(const kObject*)item;

        if (!object)
            return kERROR_PARAMETER;
        bytes = kObject_Size(object);
    }
    {
        std::lock_guard<std::mutex> guard(obj->lock);
        kSize count = obj->itemBytes.size();

        // Testing bytes against maxSize first keeps the subtraction from wrapping. With a limit of
        // 100 and 70 in use, an item of 30 fits (70 > 70 is false) and one of 31 does not (70 >
        // 69).
        if ((obj->maxCount > 0 && count >= obj->maxCount) ||
            (obj->maxSize > 0 && (bytes > obj->maxSize || obj->size > obj->maxSize - bytes)))
            return kERROR_FULL;

        obj->items.insert(obj->items.end(), (const kByte*)item, (const kByte*)item + obj->itemSize);
        // The measured size is stored so that Remove subtracts the same number, even if the object
        // has changed size in the meantime.
        obj->itemBytes.push_back(bytes);
        obj->size += bytes;
        // One new item can satisfy one remover, so waking one is enough.
        obj->added.notify_one();
    }
    return kOK;
}

kStatus kMsgQueue_Remove(kMsgQueue queue, void* item, k64u timeout)
{
    xkObjOr(kMsgQueue, queue, kERROR_PARAMETER);
    Deadline deadline(timeout);
    std::unique_lock<std::mutex> lock(obj->lock);

    // The condition is tested under the lock, so a remover that wakes to find the item already
    // taken by another keeps waiting.
    if (!WaitUntil(obj->added, lock, deadline, [&] { return !obj->itemBytes.empty(); }))
        return kERROR_TIMEOUT;

    auto first = obj->items.begin();
    auto next = first + (std::ptrdiff_t)obj->itemSize;

    // Without a destination the item is dropped; an object handle dropped this way is not
    // disposed.
    if (item)
        std::copy(first, next, (kByte*)item);

    // The erase invalidates both iterators, so the bytes had to be copied out before it.
    obj->items.erase(first, next);
    obj->size -= obj->itemBytes.front();
    obj->itemBytes.pop_front();
    return kOK;
}

kSize kMsgQueue_Count(kMsgQueue queue)
{
    xkObjOr(kMsgQueue, queue, 0);
    std::lock_guard<std::mutex> guard(obj->lock);

    return obj->itemBytes.size();
}

kSize kMsgQueue_Size(kMsgQueue queue)
{
    xkObjOr(kMsgQueue, queue, 0);
    std::lock_guard<std::mutex> guard(obj->lock);

    return obj->size;
}

kType kMsgQueue_ItemType(kMsgQueue queue)
{
    xkObjOr(kMsgQueue, queue, kNULL);

    return obj->itemType;
}

kSize kMsgQueue_ItemSize(kMsgQueue queue)
{
    xkObjOr(kMsgQueue, queue, 0);

    return obj->itemSize;
}

// Leaves object items undisposed, so the caller must still hold their handles to release them.
kStatus kMsgQueue_Clear(kMsgQueue queue)
{
    xkObjOr(kMsgQueue, queue, kERROR_PARAMETER);

    return Drop(obj, false);
}

kStatus kMsgQueue_Purge(kMsgQueue queue)
{
    xkObjOr(kMsgQueue, queue, kERROR_PARAMETER);

    return Drop(obj, true);
}
