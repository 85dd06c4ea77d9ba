// The stream base class: default operations, reads of a range of sizes, copies between streams.
#include "Containers.h"
#include "Streams.h"

#include <Basis/Io/kFile.h>
#include <Basis/Io/kMemory.h>
#include <Basis/Io/kSerializer.h>

#include <algorithm>
#include <vector>

using namespace BasisLib;

// Supplies the behaviour that streams share: default virtual methods, buffered reads, copying and
// byte counts. Registration fills the method table, whose defaults mostly report that an operation
// is missing, so a concrete stream replaces the ones it supports. Public calls work on the buffer
// positions in the stream record and go through the table when the buffer cannot serve them.
kType xxkStream_type = kNULL;

namespace
{
kStatus StreamVReadSomeImpl(kStream, void*, kSize, kSize, kSize*)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus StreamVReadImpl(kStream stream, void* buffer, kSize count)
{
    // An exact read is a ranged read with equal limits, so a stream that supplies only
    // VReadSomeImpl gets this one too.
    return xkStream_VTable(stream)->VReadSomeImpl(stream, buffer, count, count, kNULL);
}

kStatus StreamVWriteImpl(kStream, const void*, kSize)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus StreamVSeek(kStream, k64s, kSeekOrigin)
{
    return kERROR_UNSUPPORTED;
}

kStatus StreamVFlush(kStream)
{
    return kOK;
}

kStatus StreamVFill(kStream)
{
    return kERROR_UNIMPLEMENTED;
}
} // namespace

namespace BasisLib
{
k64u StreamAvailable(kStream stream)
{
    if (kObject_Is(stream, xxkMemory_type))
        return MemoryAvailable(stream);
    if (kObject_Is(stream, xxkFile_type))
        return FileAvailable(stream);
    // For other kinds of stream the remainder is unknown; the largest value lets a size compared
    // with it pass.
    return k64U_MAX;
}

void InitStreamRecord(kStream stream, kType type, kAlloc alloc)
{
    kStreamClass* obj = (kStreamClass*)stream;

    // Clears just the fields kStream adds, which relies on readBuffer being the first one after
    // the object header. Fields of a derived record are left to its own code.
    kMemSet(&obj->readBuffer, 0, sizeof(kStreamClass) - sizeof(kObjectClass));
    kObject_Init(stream, type, alloc);
}

kStatus RegisterStreamTypes(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkStream_type, "kStream", kNULL, "kObject", sizeof(kStreamClass)));
    kCheck(xkType_AddFlags(xxkStream_type, kTYPE_FLAGS_ABSTRACT));
    kCheck(xkType_AddVMethod(xxkStream_type, 9, (kFunction)StreamVReadSomeImpl, "VReadSomeImpl"));
    kCheck(xkType_AddVMethod(xxkStream_type, 10, (kFunction)StreamVReadImpl, "VReadImpl"));
    kCheck(xkType_AddVMethod(xxkStream_type, 11, (kFunction)StreamVWriteImpl, "VWriteImpl"));
    kCheck(xkType_AddVMethod(xxkStream_type, 12, (kFunction)StreamVSeek, "VSeek"));
    kCheck(xkType_AddVMethod(xxkStream_type, 13, (kFunction)StreamVFlush, "VFlush"));
    kCheck(xkType_AddVMethod(xxkStream_type, 14, (kFunction)StreamVFill, "VFill"));
    // The concrete types are registered last, once the kStream table is complete.
    kCheck(RegisterMemoryType(assembly));
    return RegisterFileType(assembly);
}
} // namespace BasisLib

kStatus kStream_ReadSome(kStream stream, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead)
{
    kStreamClass* obj = kCast(kStream, stream);
    kSize unread = obj->readEnd - obj->readBegin;

    if (minCount > maxCount)
        return kERROR_PARAMETER;

    // With too few buffered bytes the whole request goes on, and those bytes stay in the buffer
    // for VReadSomeImpl to deal with. An empty buffer takes this path even for a minCount of 0.
    if (unread < minCount || unread == 0)
        return xkStream_VTable(stream)->VReadSomeImpl(stream, buffer, minCount, maxCount, bytesRead);

    // With 10 bytes unread, limits of 4 and 100 give 10 bytes, and limits of 4 and 6 give 6 and
    // leave 4 for the next read.
    kSize count = std::min(unread, maxCount);

    kMemCopy(buffer, obj->readBuffer + obj->readBegin, count);
    obj->readBegin += count;

    if (bytesRead)
        *bytesRead = count;
    return kOK;
}

kStatus kStream_CopyEx(kStream stream, kStream source, k64u size, kStreamProgressFx progress, kPointer context)
{
    const kSize blockSize = 64 * 1024;
    std::vector<kByte> block((kSize)std::min<k64u>(size, blockSize));
    k64u done = 0;

    while (done < size)
    {
        // A size of 150000 is copied as 65536, 65536 and 18928 bytes; a size of 0 copies nothing
        // and succeeds.
        kSize count = (kSize)std::min<k64u>(size - done, blockSize);

        kCheck(kStream_Read(source, block.data(), count));
        kCheck(kStream_Write(stream, block.data(), count));
        done += count;

        // Progress runs after each block is written, so an abort leaves the blocks so far in the
        // target. Refusing after the last block also returns kERROR_ABORT.
        if (progress && !progress(context, done, size))
            return kERROR_ABORT;
    }
    return kOK;
}

k64u kStream_BytesWritten(kStream stream)
{
    kStreamClass* obj = kCast(kStream, stream);

    // Both counters are summed, so bytes moved into bytesWritten must leave writeBegin or they
    // would count twice: 4096 and 10 give 4106.
    return obj->bytesWritten + obj->writeBegin;
}
