/*
 * kMemory, the memory stream. Its read and write windows are the stream buffers of the inline fast
 * paths; at most one of them is open at a time. In read mode the read window is the data from the
 * position to the length; in write mode the write window is the room from the position to the capacity.
 * Every other operation first closes the open window, which brings the position and length up to date.
 */
#include "Containers.h"
#include "Streams.h"

#include <Basis/Io/kMemory.h>

#include <algorithm>

using namespace BasisLib;

// Implements a stream over one block of bytes that is either owned and growable or attached and
// fixed in size. The virtual read and write close the open window, copy through the buffer, and
// open a window at the new position so that following small accesses can bypass them. While a
// window is open, the stream's begin index is ahead of the position, length and byte totals kept
// here. Code that needs current values must therefore close the window or, like the BasisLib
// helpers, compute them from it.
kType xxkMemory_type = kNULL;

namespace
{
enum class Mode
{
    Idle,
    Read,
    Write
};

struct kMemoryClass
{
    kStreamClass base;
    kByte* buffer;
    kSize position;
    kSize length;
    kSize capacity;
    // Set while the buffer belongs to the caller: it is then neither freed nor grown.
    kBool isAttached;
    Mode mode;
    // Needed because writeBegin counts from the start of the window, whereas readBegin counts from
    // the start of the buffer.
    kSize writeOrigin; // position where the write window starts
};
} // namespace

kDeclareCastFx(kMemory, kMemoryClass, "../../../Platform/Basis/Basis/Io/kMemory.h")

namespace
{
kMemoryClass* MemoryOf(kMemory memory)
{
    return kCast(kMemory, memory);
}

void CloseWindow(kMemoryClass* obj)
{
    kStreamClass& stream = obj->base;

    if (obj->mode == Mode::Read)
    {
        obj->position = stream.readBegin;
        // Opening the window counted all of its bytes as read, so the unread rest is taken back.
        // With position 40 and length 100, opening adds 60; if readBegin has reached 50, closing
        // subtracts 50 and leaves the 10 really read.
        stream.bytesRead -= stream.readEnd - stream.readBegin;
    }
    else if (obj->mode == Mode::Write)
    {
        obj->position = obj->writeOrigin + stream.writeBegin;
        // Writing inside existing data must not shorten the stream, so the length only grows here.
        obj->length = std::max(obj->length, obj->position);
        stream.bytesWritten += stream.writeBegin;
    }
    // With empty buffers the fast paths find nothing to use and must come back through the virtual
    // calls.
    stream.readBuffer = kNULL;
    stream.readCapacity = stream.readBegin = stream.readEnd = 0;
    stream.writeBuffer = kNULL;
    stream.writeCapacity = stream.writeBegin = stream.writeEnd = 0;
    obj->mode = Mode::Idle;
}

// Expects the previous window to be closed. At the end of the data it opens nothing and the mode
// stays Idle.
void OpenReadWindow(kMemoryClass* obj)
{
    kStreamClass& stream = obj->base;

    if (!obj->buffer || obj->position >= obj->length)
        return;

    stream.readBuffer = obj->buffer;
    stream.readCapacity = obj->length;
    stream.readBegin = obj->position;
    stream.readEnd = obj->length;
    stream.bytesRead += obj->length - obj->position;
    obj->mode = Mode::Read;
}

// The window may reach beyond the length, up to the capacity. The length follows only when the
// window is closed, and written bytes are counted then too.
void OpenWriteWindow(kMemoryClass* obj)
{
    kStreamClass& stream = obj->base;

    if (!obj->buffer || obj->position >= obj->capacity)
        return;

    obj->writeOrigin = obj->position;
    stream.writeBuffer = obj->buffer + obj->position;
    stream.writeCapacity = obj->capacity - obj->position;
    stream.writeBegin = 0;
    stream.writeEnd = stream.writeCapacity;
    obj->mode = Mode::Write;
}

// The window must be closed before this, or a later CloseWindow would bring back a position in the
// old buffer. The fields are reset even if the free fails, so the buffer is not freed twice.
kStatus FreeBuffer(kMemoryClass* obj)
{
    kStatus status = kOK;

    if (!obj->isAttached && obj->buffer)
        status = kObject_FreeMem(obj, obj->buffer);

    obj->buffer = kNULL;
    obj->position = obj->length = obj->capacity = 0;
    obj->isAttached = kFALSE;
    return status;
}

// Grows an owned buffer to at least capacity bytes, keeping the content.
kStatus Reserve(kMemoryClass* obj, kSize capacity)
{
    if (capacity <= obj->capacity)
        return kOK;
    if (obj->isAttached)
        return kERROR_INCOMPLETE;

    // Doubling keeps the number of copies low for many small writes. From 1024, a need of 1500
    // gives 2048, while a need of 5000 gives exactly 5000.
    kSize grown = std::max({capacity, obj->capacity * 2, (kSize)1024});
    kByte* buffer = kNULL;

    kCheck(kObject_GetMemZero(obj, grown, &buffer));
    // Only the bytes up to length are carried over, so the callers close the window first to make
    // length current.
    kMemCopy(buffer, obj->buffer, obj->length);

    if (obj->buffer)
        kObject_FreeMem(obj, obj->buffer);

    obj->buffer = buffer;
    obj->capacity = grown;
    return kOK;
}

kStatus MemoryVReadSomeImpl(kMemory memory, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead)
{
    kMemoryClass* obj = MemoryOf(memory);

    CloseWindow(obj);

    kSize available = obj->length - std::min(obj->position, obj->length);

    // Too little data fails without consuming any of it. With 6 bytes left, a minimum of 4 and a
    // maximum of 10, the call succeeds with 6.
    if (available < minCount)
        return kERROR_INCOMPLETE;

    kSize count = std::min(available, maxCount);

    kMemCopy(buffer, obj->buffer + obj->position, count);
    obj->position += count;
    obj->base.bytesRead += count;

    if (bytesRead)
        *bytesRead = count;

    OpenReadWindow(obj);
    return kOK;
}

kStatus MemoryVWriteImpl(kMemory memory, const void* buffer, kSize count)
{
    kMemoryClass* obj = MemoryOf(memory);
    kSize end = 0;

    CloseWindow(obj);

    // Without this check a sum that wraps would look small, and Reserve would accept it.
    if (__builtin_add_overflow(obj->position, count, &end))
        return kERROR_PARAMETER;

    // On failure, such as an attached buffer that is too small, position and length are still
    // unchanged.
    kCheck(Reserve(obj, end));
    kMemCopy(obj->buffer + obj->position, buffer, count);
    obj->position = end;
    obj->length = std::max(obj->length, end);
    obj->base.bytesWritten += count;

    OpenWriteWindow(obj);
    return kOK;
}

kStatus MemoryVSeek(kMemory memory, k64s offset, kSeekOrigin origin)
{
    kMemoryClass* obj = MemoryOf(memory);
    k64s base = 0;

    CloseWindow(obj);

    if (origin == kSEEK_ORIGIN_CURRENT)
        base = (k64s)obj->position;
    else if (origin == kSEEK_ORIGIN_END)
        base = (k64s)obj->length;
    else if (origin != kSEEK_ORIGIN_BEGIN)
        return kERROR_PARAMETER;

    // Allows targets from 0 up to and including the length. Comparing against differences avoids
    // overflow in base + offset: at position 30 of 100, a relative offset may run from -30 to 70.
    if (offset < -base || offset > (k64s)obj->length - base)
        return kERROR_PARAMETER;

    obj->position = (kSize)(base + offset);
    return kOK;
}

kStatus MemoryVRelease(kMemory memory)
{
    kMemoryClass* obj = MemoryOf(memory);

    CloseWindow(obj);
    kStatus status = FreeBuffer(obj);
    // The base release runs even when freeing the buffer failed; the first failure is the one
    // returned.
    kStatus released = kObject_VRelease(memory);

    return kSuccess(status) ? released : status;
}

kSize MemoryVSize(kMemory memory)
{
    kMemoryClass* obj = MemoryOf(memory);

    // An attached buffer is the caller's memory and is not counted.
    return sizeof(kMemoryClass) + (obj->isAttached ? 0 : obj->capacity);
}
} // namespace

namespace BasisLib
{
// Gives the unread byte count without closing the window, so asking does not interrupt the fast
// path. In write mode, both the position and a length pushed out by it are taken from the window.
k64u MemoryAvailable(kMemory memory)
{
    kMemoryClass* obj = MemoryOf(memory);
    kSize position = obj->position, length = obj->length;

    if (obj->mode == Mode::Read)
        position = obj->base.readBegin;
    else if (obj->mode == Mode::Write)
    {
        position = obj->writeOrigin + obj->base.writeBegin;
        length = std::max(length, position);
    }
    return length > position ? length - position : 0;
}

k64u MemoryWritePosition(kMemory memory)
{
    kMemoryClass* obj = MemoryOf(memory);

    return (obj->mode == Mode::Write) ? obj->writeOrigin + obj->base.writeBegin : obj->position;
}

// Patches bytes already written, without moving the position or closing the window. The range may
// end exactly at the write position but not beyond it.
kStatus MemoryOverwrite(kMemory memory, kSize position, const void* data, kSize size)
{
    kSize end = 0;

    if (__builtin_add_overflow(position, size, &end) || end > MemoryWritePosition(memory))
        return kERROR_STATE; // bytes it was never given (a write that failed)

    kMemCopy(MemoryOf(memory)->buffer + position, data, size);
    return kOK;
}

kStatus RegisterMemoryType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkMemory_type, "kMemory", kNULL, "kStream", sizeof(kMemoryClass)));
    kCheck(xkType_AddVMethod(xxkMemory_type, 0, (kFunction)MemoryVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkMemory_type, 7, (kFunction)MemoryVSize, "VSize"));
    kCheck(xkType_AddVMethod(xxkMemory_type, 9, (kFunction)MemoryVReadSomeImpl, "VReadSomeImpl"));
    kCheck(xkType_AddVMethod(xxkMemory_type, 11, (kFunction)MemoryVWriteImpl, "VWriteImpl"));
    kCheck(xkType_AddVMethod(xxkMemory_type, 12, (kFunction)MemoryVSeek, "VSeek"));
    return kOK;
}
} // namespace BasisLib

// Starts without a buffer; the first write or reservation allocates one.
kStatus kMemory_Construct(kMemory* memory, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kMemoryClass* obj = kNULL;

    kCheck(kAlloc_GetObject(alloc, xxkMemory_type, &obj));
    kMemSet(obj, 0, sizeof(kMemoryClass));
    InitStreamRecord(obj, xxkMemory_type, alloc);
    obj->mode = Mode::Idle;
    *memory = obj;
    return kOK;
}

kStatus kMemory_Allocate(kMemory memory, kSize capacity)
{
    kMemoryClass* obj = MemoryOf(memory);

    CloseWindow(obj);
    // Discards the old content and detaches a caller's buffer, without which Reserve would refuse
    // to grow. A capacity of 0 then leaves the stream without a buffer.
    kCheck(FreeBuffer(obj));
    return Reserve(obj, capacity);
}

kStatus kMemory_Attach(kMemory memory, void* buffer, kSize position, kSize length, kSize capacity)
{
    kMemoryClass* obj = MemoryOf(memory);

    // The arguments are checked before anything changes, so a refused call keeps the current
    // buffer.
    if ((!buffer && capacity > 0) || length > capacity || position > length)
        return kERROR_PARAMETER;

    CloseWindow(obj);
    kCheck(FreeBuffer(obj));
    obj->buffer = (kByte*)buffer;
    obj->position = position;
    obj->length = length;
    obj->capacity = capacity;
    obj->isAttached = kTRUE;
    return kOK;
}

kStatus kMemory_Reserve(kMemory memory, kSize capacity)
{
    kMemoryClass* obj = MemoryOf(memory);

    CloseWindow(obj);
    return Reserve(obj, capacity);
}

kStatus kMemory_SetLength(kMemory memory, kSize length)
{
    kMemoryClass* obj = MemoryOf(memory);

    CloseWindow(obj);
    kCheck(Reserve(obj, length));

    // Bytes beyond the length can hold old data after an earlier shrink or a caller's buffer, so
    // the newly exposed part is cleared.
    if (length > obj->length)
        kMemSet(obj->buffer + obj->length, 0, length - obj->length);

    obj->length = length;
    obj->position = std::min(obj->position, length);
    return kOK;
}

// Closes the window to get a current length, so the next access takes the virtual path, which
// opens a window again.
kSize kMemory_Length(kMemory memory)
{
    kMemoryClass* obj = MemoryOf(memory);

    CloseWindow(obj);
    return obj->length;
}

kSize kMemory_Position(kMemory memory)
{
    kMemoryClass* obj = MemoryOf(memory);

    CloseWindow(obj);
    return obj->position;
}

kSize kMemory_Capacity(kMemory memory)
{
    return MemoryOf(memory)->capacity;
}

// The offset is not checked against the length or capacity. The pointer goes stale as soon as the
// buffer is freed or replaced by growth.
kPointer kMemory_At(kMemory memory, kSize offset)
{
    kMemoryClass* obj = MemoryOf(memory);

    CloseWindow(obj);
    return obj->buffer + offset;
}
