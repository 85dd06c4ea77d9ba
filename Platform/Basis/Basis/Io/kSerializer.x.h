/* Internal record, virtual table and inline machinery of serializers. */
#ifndef BASIS_K_SERIALIZER_X_H
#define BASIS_K_SERIALIZER_X_H

#define xkSERIALIZER_X_PATH "../../../Platform/Basis/Basis/Io/kSerializer.x"

kBeginHeader()

typedef kObject kSerializer;

/* Byte order of the data a serializer reads and writes. */
typedef k32s kEndianness;
#define kENDIANNESS_LITTLE ((kEndianness)1)
#define kENDIANNESS_BIG ((kEndianness)2)

/* Primitive codes: a value of code c has 1 << c bytes. */
typedef k32s xkSerializerPrimative;
#define xkSERIALIZER_PRIMATIVE_8 ((xkSerializerPrimative)0)
#define xkSERIALIZER_PRIMATIVE_16 ((xkSerializerPrimative)1)
#define xkSERIALIZER_PRIMATIVE_32 ((xkSerializerPrimative)2)
#define xkSERIALIZER_PRIMATIVE_64 ((xkSerializerPrimative)3)

/* One write buffer: data[0, written) holds bytes not yet handed to the stream. */
typedef struct xkSerializerBuffer
{
    struct xkSerializerBuffer* next;
    kByte* data;
    kSize capacity;
    kSize written;
} xkSerializerBuffer;

typedef struct kSerializerClass
{
    kObjectClass base;
    kStream stream;
    kStream readStream;
    kStream writeStream;
    kAlloc readAlloc;
    kBool objectFlushEnabled;
    kEndianness endianness;
    kBool swap;         /* 1 when the data's byte order differs from the machine's */
    k32u sizeEncoding;  /* 8: sizes are written as 64-bit values, else as 32-bit ones */
    kSize maxBufferedWriteSize;
    kText16 format;
    kVersion formatVersion;
    kMap assemblyVersions;
    xkSerializerBuffer* activeBuffers; /* buffers holding unflushed bytes, in order */
    xkSerializerBuffer* currentBuffer; /* the last of them, being written */
    xkSerializerBuffer* freeBuffers;
    kSize bufferSize;
    kArrayList writeSections; /* k64u entries describing the open write sections */
    kArrayList readSections;  /* k64u end offsets of the open read sections */
    kStream readSource;       /* where the inline reads take values: readStream while a read section is
                                 open, stream otherwise */
} kSerializerClass;

typedef struct kSerializerVTable
{
    kObjectVTable base;
    kStatus (*VInit)(kSerializer serializer, kType type, kStream stream, kAlloc allocator);
    kBool (*VCanAutoFlush)(kSerializer serializer);
    kStatus (*VSetSizeEncoding)(kSerializer serializer, k32u byteCount);
    kStatus (*VReset)(kSerializer serializer);
    kStatus (*VWriteObject)(kSerializer serializer, kObject object);
    kStatus (*VReadObject)(kSerializer serializer, kObject* object, kAlloc allocator);
    kBool (*VCanWriteType)(kSerializer serializer, kType type);
    kStatus (*VWriteType)(kSerializer serializer, kType type, kTypeVersion* version);
    kStatus (*VReadType)(kSerializer serializer, kType* type, kTypeVersion* version);
} kSerializerVTable;

/* The serialize and deserialize functions of a type's serialization version. A deserializer runs on
   fresh, uninitialised object memory: it initialises the object and releases it again when it fails. */
typedef kStatus (*kSerializerObjectSerializeFx)(kObject object, kSerializer serializer);
typedef kStatus (*kSerializerObjectDeserializeFx)(kObject object, kSerializer serializer, kAlloc allocator);

extern kExportData(kType) xxkSerializer_type;

kDeclareCastFx(kSerializer, kSerializerClass, xkSERIALIZER_X_PATH)

kInlineFx(kSerializerVTable*) xkSerializer_VTable(kSerializer serializer)
{
    return (kSerializerVTable*)xkType_VTableT(kObject_Type(serializer), xxkSerializer_type);
}

/* Platform parts of the primitives: values that do not fit the current buffer, arrays, flushing,
   skipping. */
kExportFx(kStatus) xkSerializer_WritePrimitives(kSerializer serializer, const void* data, kSize count,
                                                xkSerializerPrimative code);
kExportFx(kStatus) xkSerializer_ReadPrimitives(kSerializer serializer, void* data, kSize count,
                                               xkSerializerPrimative code);
kExportFx(kStatus) xkSerializer_FlushEx(kSerializer serializer, kBool force);
kExportFx(kStatus) xkSerializer_AdvanceReadImpl(kSerializer serializer, kSize offset);

kInlineFx(kByte*) xkSerializer_Buffer(kSerializer serializer)
{
    xkSerializerBuffer* buffer = xkCastIn(xkSERIALIZER_X_PATH, kSerializer, serializer)->currentBuffer;

    return buffer->data + buffer->written;
}

kInlineFx(kBool) xkSerializer_CanBuffer(kSerializer serializer, kSize count)
{
    xkSerializerBuffer* buffer = xkCastIn(xkSERIALIZER_X_PATH, kSerializer, serializer)->currentBuffer;

    return (buffer->capacity - buffer->written >= count) ? kTRUE : kFALSE;
}

kInlineFx(void) xkSerializer_ReorderCopyPrimitive(kSerializer serializer, void* dest, const void* src, kSize size)
{
    if (xkCastIn(xkSERIALIZER_X_PATH, kSerializer, serializer)->swap)
        kMemReverseCopy(dest, src, size);
    else
        kItemCopy(dest, src, size);
}

kInlineFx(void) xkSerializer_ReorderPrimitive(kSerializer serializer, void* buffer, kSize size)
{
    if (xkCastIn(xkSERIALIZER_X_PATH, kSerializer, serializer)->swap)
        kMemReverse(buffer, size);
}

/* Copies one value of 1 << code bytes, reversing its bytes when swap is set. Where code is a constant,
   as in every per-value accessor, this is a load, perhaps a byte swap, and a store. */
kInlineFx(void) xkSerializer_CopyValue(void* dest, const void* src, xkSerializerPrimative code, kBool swap)
{
    switch (code)
    {
    case xkSERIALIZER_PRIMATIVE_16:
    {
        k16u v;
        memcpy(&v, src, sizeof(v));
        v = swap ? __builtin_bswap16(v) : v;
        memcpy(dest, &v, sizeof(v));
        return;
    }
    case xkSERIALIZER_PRIMATIVE_32:
    {
        k32u v;
        memcpy(&v, src, sizeof(v));
        v = swap ? __builtin_bswap32(v) : v;
        memcpy(dest, &v, sizeof(v));
        return;
    }
    case xkSERIALIZER_PRIMATIVE_64:
    {
        k64u v;
        memcpy(&v, src, sizeof(v));
        v = swap ? __builtin_bswap64(v) : v;
        memcpy(dest, &v, sizeof(v));
        return;
    }
    default:
        memcpy(dest, src, 1);
    }
}

/* A value that fits the current buffer is copied into it; anything else goes to the platform. This is
   xkSerializer_CanBuffer, xkSerializer_Buffer and xkSerializer_ReorderCopyPrimitive with the serializer
   cast once, as it runs for every value written. The platform is handed a copy of the value, so that
   the caller's value (most often a function argument) need not be kept in memory for the rare case.
   An object that is not a live serializer is reported by the cast and gives kERROR_PARAMETER. */
kInlineFx(kStatus) xkSerializer_WritePrimitive(kSerializer serializer, const void* data, xkSerializerPrimative code)
{
    kSerializerClass* obj = xkCastIn(xkSERIALIZER_X_PATH, kSerializer, serializer);
    xkSerializerBuffer* buffer;
    kSize size = (kSize)1 << code;
    k64u value;

    if (xkUnlikely(obj == kNULL))
        return kERROR_PARAMETER;
    buffer = obj->currentBuffer;
    if (xkLikely(buffer->capacity - buffer->written >= size))
    {
        xkSerializer_CopyValue(buffer->data + buffer->written, data, code, obj->swap);
        buffer->written += size;
        return kOK;
    }
    memcpy(&value, data, size);
    return xkSerializer_WritePrimitives(serializer, &value, 1, code);
}

/* The stream record whose buffer the inline reads take values from, null when it is no longer alive.
   Inside a read section that is the serializer's reader, a window onto the stream's buffer cut at the
   section's end; outside one it is the stream itself. The serializer keeps readSource naming it, so
   that it costs one load here. The reader is the serializer's own part, made and released with it;
   the stream's type was verified when it was bound, and an object's type does not change while it
   lives: so only liveness is checked here. A source that is no longer alive goes to the verifying
   cast, which reports it. */
kInlineFx(kStreamClass*) xkSerializer_ReadBuffer(kSerializerClass* obj)
{
    kStream source = obj->readSource;

    if (xkLikely(xkObject_RawVerifyTag(source)))
        return (kStreamClass*)source;
    return xkCastIn(xkSERIALIZER_X_PATH, kStream, source);
}

/* A value that the read buffer holds is copied from it; anything else goes to the platform, which checks
   the section's bound and refills. An object that is not a live serializer, or a stream that is no
   longer alive, is reported by its cast and gives kERROR_PARAMETER. */
kInlineFx(kStatus) xkSerializer_ReadPrimitive(kSerializer serializer, void* data, xkSerializerPrimative code)
{
    kSerializerClass* obj = xkCastIn(xkSERIALIZER_X_PATH, kSerializer, serializer);
    kStreamClass* source;
    kSize size = (kSize)1 << code;

    if (xkUnlikely(obj == kNULL))
        return kERROR_PARAMETER;
    source = xkSerializer_ReadBuffer(obj);
    if (xkUnlikely(source == kNULL))
        return kERROR_PARAMETER;
    if (xkLikely(source->readEnd - source->readBegin >= size))
    {
        xkSerializer_CopyValue(data, source->readBuffer + source->readBegin, code, obj->swap);
        source->readBegin += size;
        return kOK;
    }
    return xkSerializer_ReadPrimitives(serializer, data, 1, code);
}

kEndHeader()

#endif
