/* Internal record and virtual table of streams. */
#ifndef BASIS_K_STREAM_X_H
#define BASIS_K_STREAM_X_H

#define xkSTREAM_X_PATH "../../../Platform/Basis/Basis/Io/kStream.x"

kBeginHeader()

typedef kObject kStream;

typedef k32s kSeekOrigin;
#define kSEEK_ORIGIN_BEGIN ((kSeekOrigin)0)
#define kSEEK_ORIGIN_CURRENT ((kSeekOrigin)1)
#define kSEEK_ORIGIN_END ((kSeekOrigin)2)

/*
 * The unread bytes of the read buffer are readBuffer[readBegin, readEnd); the free room of the write
 * buffer is writeBuffer[writeBegin, writeEnd), and writeBuffer[0, writeBegin) holds the bytes written
 * but not yet handed on. bytesRead counts the bytes taken from the source into the read buffer so far,
 * bytesWritten the bytes handed on to the sink.
 */
typedef struct kStreamClass
{
    kObjectClass base;
    kByte* readBuffer;
    kSize readCapacity;
    kSize readBegin;
    kSize readEnd;
    kByte* writeBuffer;
    kSize writeCapacity;
    kSize writeBegin;
    kSize writeEnd;
    k64u bytesRead;
    k64u bytesWritten;
} kStreamClass;

typedef struct kStreamVTable
{
    kObjectVTable base;
    kStatus (*VReadSomeImpl)(kStream stream, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead);
    kStatus (*VReadImpl)(kStream stream, void* buffer, kSize count);
    kStatus (*VWriteImpl)(kStream stream, const void* buffer, kSize count);
    kStatus (*VSeek)(kStream stream, k64s offset, kSeekOrigin origin);
    kStatus (*VFlush)(kStream stream);
    kStatus (*VFill)(kStream stream);
} kStreamVTable;

extern kExportData(kType) xxkStream_type;

kDeclareCastFx(kStream, kStreamClass, xkSTREAM_X_PATH)

kInlineFx(kStreamVTable*) xkStream_VTable(kStream stream)
{
    return (kStreamVTable*)xkType_VTableT(kObject_Type(stream), xxkStream_type);
}

kEndHeader()

#endif
