/*
 * kStream: buffered byte streams. A read or write that fits the stream's buffer is copied inline;
 * anything else goes through the stream's virtual operations.
 */
#ifndef BASIS_K_STREAM_H
#define BASIS_K_STREAM_H

#define xkSTREAM_PATH "../../../Platform/Basis/Basis/Io/kStream"

#include <Basis/Basis.h>
#include <Basis/Io/kStream.x.h>

kBeginHeader()

typedef kBool (*kStreamProgressFx)(kPointer context, k64u done, k64u total);

/* Reads between minCount and maxCount bytes; the count read goes to bytesRead when not null. */
kExportFx(kStatus) kStream_ReadSome(kStream stream, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead);
/* Copies size bytes from source into stream; progress (may be null) is told after each block and
   stops the copy with kERROR_ABORT when it returns 0. */
kExportFx(kStatus) kStream_CopyEx(kStream stream, kStream source, k64u size, kStreamProgressFx progress,
                                  kPointer context);
/* Bytes handed to the stream so far, buffered ones included. */
kExportFx(k64u) kStream_BytesWritten(kStream stream);

/* Reads exactly size bytes. */
kInlineFx(kStatus) kStream_Read(kStream stream, void* buffer, kSize size)
{
    kStreamClass* obj = xkCastIn(xkSTREAM_PATH, kStream, stream);

    if (obj->readEnd - obj->readBegin < size)
        return xkStream_VTable(stream)->VReadSomeImpl(stream, buffer, size, size, kNULL);

    kItemCopy(buffer, obj->readBuffer + obj->readBegin, size);
    obj->readBegin += size;
    return kOK;
}

/* Writes exactly size bytes. */
kInlineFx(kStatus) kStream_Write(kStream stream, const void* buffer, kSize size)
{
    kStreamClass* obj = xkCastIn(xkSTREAM_PATH, kStream, stream);

    if (obj->writeEnd - obj->writeBegin < size)
        return xkStream_VTable(stream)->VWriteImpl(stream, buffer, size);

    kItemCopy(obj->writeBuffer + obj->writeBegin, buffer, size);
    obj->writeBegin += size;
    return kOK;
}

/* The bytes the reader has consumed: those taken from the source less those still unread in the buffer. */
kInlineFx(k64u) kStream_BytesRead(kStream stream)
{
    kStreamClass* obj = xkCastIn(xkSTREAM_PATH, kStream, stream);

    return obj->bytesRead - (obj->readEnd - obj->readBegin);
}

kInlineFx(kStatus) kStream_Seek(kStream stream, k64s offset, kSeekOrigin origin)
{
    return xkStream_VTable(stream)->VSeek(stream, offset, origin);
}

kInlineFx(kStatus) kStream_Flush(kStream stream)
{
    return xkStream_VTable(stream)->VFlush(stream);
}

kInlineFx(kStatus) kStream_Copy(kStream stream, kStream source, k64u size)
{
    return kStream_CopyEx(stream, source, size, kNULL, kNULL);
}

kEndHeader()

#endif
