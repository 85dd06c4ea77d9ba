// Generic data message: a byte payload held in memory of the message's allocator.
#include "RvDataMsg.x.h"

#include "ZuZazevoTypes.h"

// Implements a message that owns a resizable byte buffer. Construction, SetBuffer and cloning all
// go through ReplaceBuffer, which keeps pointer and size in step, and VRelease gives the buffer
// back to the allocator it came from.
kType xxRvGenericMsg_type = kNULL;

namespace
{
// Allocates and fills the new buffer before freeing the old one, so a failed allocation leaves the
// payload intact and bytes may even point into the current buffer. Null bytes give a zeroed
// payload; size 0 leaves a null buffer.
kStatus ReplaceBuffer(RvGenericMsgClass* obj, const void* bytes, kSize size)
{
    kByte* buffer = kNULL;

    if (size > 0)
    {
        kCheck(kAlloc_Get(obj->base.base.alloc, size, &buffer));
        if (bytes)
            kMemCopy(buffer, bytes, size);
        else
            kMemSet(buffer, 0, size);
    }
    if (obj->buffer)
        kAlloc_Free(obj->base.base.alloc, obj->buffer);

    obj->buffer = buffer;
    obj->size = size;
    return kOK;
}

kStatus VRelease(RvGenericMsg msg)
{
    kObj(RvGenericMsg, msg);

    if (obj->buffer)
        kAlloc_FreeRef(obj->base.base.alloc, &obj->buffer);
    return kObject_VRelease(msg);
}

// Gives the clone its own copy of the payload, taken from the clone's allocator, so either message
// can be released first.
kStatus VInitClone(RvGenericMsg msg, RvGenericMsg source, kAlloc)
{
    RvGenericMsgClass* src = kCast(RvGenericMsg, source);

    ZuZazevo::CopyDataMsg(msg, source);
    return ReplaceBuffer(kCast(RvGenericMsg, msg), src->buffer, src->size);
}
} // namespace

namespace ZuZazevo
{
kStatus RegisterGenericMsg(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRvGenericMsg_type, "RvGenericMsg", kNULL, "RvDataMsg",
                               sizeof(RvGenericMsgClass)));
    kCheck(xkType_AddVMethod(xxRvGenericMsg_type, 0, (kFunction)VRelease, "VRelease"));
    return xkType_AddVMethod(xxRvGenericMsg_type, 2, (kFunction)VInitClone, "VInitClone");
}
} // namespace ZuZazevo

kStatus RvGenericMsg_Construct(RvGenericMsg* msg, kSize size, kAlloc allocator)
{
    RvGenericMsgClass* obj = kNULL;

    kCheck(ZuZazevo::ConstructMsg(kTypeOf(RvGenericMsg), allocator, &obj));

    // The instance starts zeroed, so there is no old buffer to free, and Destroy after a failure
    // meets a null one.
    kStatus status = ReplaceBuffer(obj, kNULL, size);
    if (!kSuccess(status))
    {
        kObject_Destroy(obj);
        return status;
    }
    *msg = obj;
    return kOK;
}

kStatus RvGenericMsg_SetBuffer(RvGenericMsg msg, const void* bytes, kSize size)
{
    RvGenericMsgClass* obj = kCast(RvGenericMsg, msg);

    // Null bytes are accepted only with size 0, which empties the message.
    if (!obj || (!bytes && size > 0))
        return kERROR_PARAMETER;

    return ReplaceBuffer(obj, bytes, size);
}

// The pointer is valid until the next SetBuffer or the message's release.
const void* RvGenericMsg_Buffer(RvGenericMsg msg)
{
    RvGenericMsgClass* obj = kCast(RvGenericMsg, msg);
    return obj ? obj->buffer : kNULL;
}

kSize RvGenericMsg_BufferSize(RvGenericMsg msg)
{
    RvGenericMsgClass* obj = kCast(RvGenericMsg, msg);
    return obj ? obj->size : 0;
}
