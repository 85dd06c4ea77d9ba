/*
 * kSerializer: typed values over a stream, in a chosen byte order, with nested sized sections.
 * Written bytes collect in the serializer's buffers and reach the stream when flushed (or when a buffer
 * fills while no section is open). A read section bounds every read inside it: a read past its end
 * fails with kERROR_FORMAT, and closing it skips whatever of it was not read.
 */
#ifndef BASIS_K_SERIALIZER_H
#define BASIS_K_SERIALIZER_H

#define xkSERIALIZER_PATH "../../../Platform/Basis/Basis/Io/kSerializer"

#include <Basis/Basis.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Io/kStream.h>
#include <Basis/Io/kSerializer.x.h>

kBeginHeader()

/* A serializer of the type (null: the plain kSerializer, which has no object format) over the
   stream; runs the type's VInit. A null allocator means the application allocator. */
kExportFx(kStatus) kSerializer_Construct(kSerializer* serializer, kStream stream, kType serializerType,
                                         kAlloc allocator);
/* Base initialisation and release, for derived serializers. */
kExportFx(kStatus) kSerializer_VInit(kSerializer serializer, kType type, kStream stream, kAlloc allocator);
kExportFx(kStatus) kSerializer_VRelease(kSerializer serializer);
/* Sets the format version; also the format name unless it is null. */
kExportFx(kStatus) kSerializer_SetVersion(kSerializer serializer, const kChar* format, kVersion version);
kExportFx(kStatus) kSerializer_SetEndianness(kSerializer serializer, kEndianness endianness);
/* Of the type's versions whose format is the serializer's, the first one registered whose format
   version is not newer than the serializer's; kERROR_UNSUPPORTED when there is none. */
kExportFx(kStatus) kSerializer_FindCompatibleVersion(kSerializer serializer, kType type, kTypeVersion* version);
/* Opens a write section: a size of sizeType (k8u, k16u, k32u or k64u) that counts the section's bytes,
   and its own bytes too when includeSize. EndWrite fills the size in (kERROR_PARAMETER when it does not
   fit the size type). */
kExportFx(kStatus) kSerializer_BeginWrite(kSerializer serializer, kType sizeType, kBool includeSize);
kExportFx(kStatus) kSerializer_EndWrite(kSerializer serializer);
/* Reads a section size and opens a read section ending there; kERROR_FORMAT when the size is smaller
   than itself (includeSize) or the section would end past the section around it. */
kExportFx(kStatus) kSerializer_BeginRead(kSerializer serializer, kType sizeType, kBool includeSize);
/* Skips the unread rest of the innermost read section and closes it. */
kExportFx(kStatus) kSerializer_EndRead(kSerializer serializer);
/* Bytes left in the innermost read section (k64U_MAX when none is open). */
kExportFx(k64u) kSerializer_SectionRemaining(kSerializer serializer);

#define k64U_MAX ((k64u)0xFFFFFFFFFFFFFFFFull)

kInlineFx(kStream) kSerializer_Stream(kSerializer serializer)
{
    return xkCastIn(xkSERIALIZER_PATH, kSerializer, serializer)->stream;
}

kInlineFx(k32u) kSerializer_SizeEncoding(kSerializer serializer)
{
    return xkCastIn(xkSERIALIZER_PATH, kSerializer, serializer)->sizeEncoding;
}

kInlineFx(kStatus) kSerializer_SetSizeEncoding(kSerializer serializer, k32u byteCount)
{
    return xkSerializer_VTable(serializer)->VSetSizeEncoding(serializer, byteCount);
}

/* Single values. One-byte values are never reordered. */
#define xkSERIALIZER_WRITE_FX(NAME, TYPE, CODE)                                                   \
    kInlineFx(kStatus) kSerializer_Write##NAME(kSerializer serializer, TYPE value)                \
    {                                                                                             \
        return xkSerializer_WritePrimitive(serializer, &value, CODE);                             \
    }
#define xkSERIALIZER_READ_FX(NAME, TYPE, CODE)                                                    \
    kInlineFx(kStatus) kSerializer_Read##NAME(kSerializer serializer, TYPE* value)                \
    {                                                                                             \
        return xkSerializer_ReadPrimitive(serializer, value, CODE);                               \
    }
#define xkSERIALIZER_WRITE_ARRAY_FX(NAME, TYPE, CODE)                                             \
    kInlineFx(kStatus) kSerializer_Write##NAME##Array(kSerializer serializer, const TYPE* values, \
                                                      kSize count)                                \
    {                                                                                             \
        return xkSerializer_WritePrimitives(serializer, values, count, CODE);                     \
    }
#define xkSERIALIZER_READ_ARRAY_FX(NAME, TYPE, CODE)                                              \
    kInlineFx(kStatus) kSerializer_Read##NAME##Array(kSerializer serializer, TYPE* values, kSize count) \
    {                                                                                             \
        return xkSerializer_ReadPrimitives(serializer, values, count, CODE);                      \
    }
#define xkSERIALIZER_READ_BYTE_ARRAY_FX(NAME, TYPE, CODE)                                         \
    kInlineFx(kStatus) kSerializer_Read##NAME##Array(kSerializer serializer, TYPE* values, kSize count) \
    {                                                                                             \
        kSerializerClass* obj = xkCastIn(xkSERIALIZER_PATH, kSerializer, serializer);             \
        return kStream_Read(obj->readStream, values, count);                                      \
    }

/* X(NAME, TYPE, CODE) for every primitive; bytes and wider values separately. */
#define xkSERIALIZER_BYTE_PRIMITIVES(X)                                                           \
    X(8u, k8u, xkSERIALIZER_PRIMATIVE_8)                                                          \
    X(8s, k8s, xkSERIALIZER_PRIMATIVE_8)                                                          \
    X(Byte, kByte, xkSERIALIZER_PRIMATIVE_8)                                                      \
    X(Char, kChar, xkSERIALIZER_PRIMATIVE_8)
#define xkSERIALIZER_WIDE_PRIMITIVES(X)                                                           \
    X(16u, k16u, xkSERIALIZER_PRIMATIVE_16)                                                       \
    X(16s, k16s, xkSERIALIZER_PRIMATIVE_16)                                                       \
    X(32u, k32u, xkSERIALIZER_PRIMATIVE_32)                                                       \
    X(32s, k32s, xkSERIALIZER_PRIMATIVE_32)                                                       \
    X(32f, k32f, xkSERIALIZER_PRIMATIVE_32)                                                       \
    X(64u, k64u, xkSERIALIZER_PRIMATIVE_64)                                                       \
    X(64s, k64s, xkSERIALIZER_PRIMATIVE_64)                                                       \
    X(64f, k64f, xkSERIALIZER_PRIMATIVE_64)

xkSERIALIZER_BYTE_PRIMITIVES(xkSERIALIZER_WRITE_FX)
xkSERIALIZER_WIDE_PRIMITIVES(xkSERIALIZER_WRITE_FX)
xkSERIALIZER_BYTE_PRIMITIVES(xkSERIALIZER_READ_FX)
xkSERIALIZER_WIDE_PRIMITIVES(xkSERIALIZER_READ_FX)
xkSERIALIZER_BYTE_PRIMITIVES(xkSERIALIZER_WRITE_ARRAY_FX)
xkSERIALIZER_WIDE_PRIMITIVES(xkSERIALIZER_WRITE_ARRAY_FX)
xkSERIALIZER_BYTE_PRIMITIVES(xkSERIALIZER_READ_BYTE_ARRAY_FX)
xkSERIALIZER_WIDE_PRIMITIVES(xkSERIALIZER_READ_ARRAY_FX)

/* Sizes: 64-bit when the size encoding is 8, else 32-bit (sizes of 2^32 and more are then refused). */
kInlineFx(kStatus) xkSerializer_WriteSize(kSerializer serializer, kSize size)
{
    if (xkCastIn(xkSERIALIZER_PATH, kSerializer, serializer)->sizeEncoding == 8)
        return kSerializer_Write64u(serializer, (k64u)size);
    if ((k64u)size < ((k64u)1 << 32))
        return kSerializer_Write32u(serializer, (k32u)size);
    return kERROR_PARAMETER;
}

kInlineFx(kStatus) xkSerializer_ReadSize(kSerializer serializer, kSize* size)
{
    k32u size32 = 0;

    if (xkCastIn(xkSERIALIZER_PATH, kSerializer, serializer)->sizeEncoding == 8)
        return kSerializer_Read64u(serializer, (k64u*)size);

    kCheck(kSerializer_Read32u(serializer, &size32));
    *size = size32;
    return kOK;
}

kInlineFx(kStatus) kSerializer_WriteSize(kSerializer serializer, kSize size)
{
    return xkSerializer_WriteSize(serializer, size);
}

kInlineFx(kStatus) kSerializer_ReadSize(kSerializer serializer, kSize* size)
{
    return xkSerializer_ReadSize(serializer, size);
}

/* Objects, through the serializer's object format. */
kInlineFx(kStatus) kSerializer_WriteObject(kSerializer serializer, kObject object)
{
    return xkSerializer_VTable(serializer)->VWriteObject(serializer, object);
}

kInlineFx(kStatus) kSerializer_ReadObject(kSerializer serializer, kObject* object, kAlloc allocator)
{
    return xkSerializer_VTable(serializer)->VReadObject(serializer, object, allocator);
}

kInlineFx(kStatus) kSerializer_Reset(kSerializer serializer)
{
    return xkSerializer_VTable(serializer)->VReset(serializer);
}

/* Hands every buffered byte to the stream and flushes the stream. */
kInlineFx(kStatus) kSerializer_Flush(kSerializer serializer)
{
    return xkSerializer_FlushEx(serializer, kTRUE);
}

kInlineFx(kStatus) kSerializer_AdvanceRead(kSerializer serializer, kSize offset)
{
    return (offset == 0) ? kOK : xkSerializer_AdvanceReadImpl(serializer, offset);
}

/* 1 when the innermost read section has been read to its end; reports a check failure when no read
   section is open. */
kInlineFx(kBool) kSerializer_ReadCompleted(kSerializer serializer)
{
    kSerializerClass* obj = xkCastIn(xkSERIALIZER_PATH, kSerializer, serializer);
    kSize count = kArrayList_Count(obj->readSections);

    xkCheckIn(xkSERIALIZER_PATH, count > 0);
    if (count == 0) /* nothing to compare with: reported above, and not read */
        return kTRUE;
    return (kStream_BytesRead(obj->readStream) >= *(k64u*)kArrayList_DataAt(obj->readSections, (kSSize)count - 1))
               ? kTRUE
               : kFALSE;
}

kEndHeader()

#endif
