/*
 * kSerializer, the plain serializer and base of the object formats.
 *
 * Writing: bytes collect in a chain of buffers (activeBuffers ... currentBuffer). While a write section
 * is open nothing is handed to the stream, so its size can be filled in later however large it grows;
 * otherwise a full buffer sends the chain to the stream. A write section is recorded in writeSections as
 * three k64u entries: the buffer holding its size field, the field's offset there, and its size code
 * (bits 0-7) with the include-size flag (bit 8).
 *
 * A memory stream keeps every byte it is given where it can be reached again, so over one a large block
 * goes straight to the stream inside sections too, after the buffered bytes, and a size field that has
 * gone to the memory is filled in there: its section's entries then hold the field's position in the
 * memory, with bit 9 set. Each byte of a large block is then copied once.
 *
 * Reading: readStream is a reader stream of the serializer over the real stream. While a read section
 * is open, its buffer fields are a window onto the real stream's read buffer cut at the section's end,
 * so the inline reads stay fast and stop at the section end; everything else goes through its slow path,
 * which checks the bound and reads from the real stream. Outside any section the inline reads take from
 * the real stream's buffer directly, and the reader's count of bytes read is brought up to date
 * (CommitReader) before it is used.
 */
#include "Containers.h"
#include "Serializers.h"
#include "Streams.h"

#include <Basis/Io/kMemory.h>
#include <Basis/Io/kSerializer.h>

#include <algorithm>

using namespace BasisLib;

kType xxkSerializer_type = kNULL;
kType xxkSerializerReader_type = kNULL;

namespace
{
constexpr kSize defaultBufferSize = 16 * 1024;
constexpr kSize skipBlockSize = 4096;
constexpr k64u includeSizeFlag = 0x100;
constexpr k64u fieldInStreamFlag = 0x200;

struct ReaderClass
{
    kStreamClass base;
    kStream source;
    kSerializerClass* owner;
};

kSerializerClass* SerializerOf(kSerializer serializer)
{
    return kCast(kSerializer, serializer);
}

ReaderClass* ReaderOf(kSerializerClass* obj)
{
    return (ReaderClass*)obj->readStream;
}

constexpr kEndianness HostEndianness()
{
    return (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ? kENDIANNESS_LITTLE : kENDIANNESS_BIG;
}

// The end offset of the innermost read section, k64U_MAX when none is open.
k64u ReadLimit(kSerializerClass* obj)
{
    kSize count = kArrayList_Count(obj->readSections);

    return count ? *(k64u*)kArrayList_DataAt(obj->readSections, (kSSize)count - 1) : k64U_MAX;
}

// Points the inline reads at the reader while a read section is open, at the stream otherwise; called
// wherever the open sections change.
void UpdateReadSource(kSerializerClass* obj)
{
    obj->readSource = kArrayList_Count(obj->readSections) ? obj->readStream : obj->stream;
}

// Gives what the reader consumed from its window back to the real stream and closes the window.
void CommitReader(ReaderClass* reader)
{
    kStreamClass& view = reader->base;

    if (view.readBuffer)
        ((kStreamClass*)reader->source)->readBegin = view.readBegin;

    view.readBuffer = kNULL;
    view.readCapacity = view.readBegin = view.readEnd = 0;
    view.bytesRead = kStream_BytesRead(reader->source);
}

// Opens the window onto the real stream's unread bytes, cut at the innermost section's end.
void OpenReader(ReaderClass* reader)
{
    kStreamClass& view = reader->base;
    kStreamClass* source = (kStreamClass*)reader->source;
    k64u limit = ReadLimit(reader->owner);

    CommitReader(reader);
    if (limit == k64U_MAX || !source->readBuffer)
        return;

    k64u consumed = view.bytesRead;
    k64u remaining = limit > consumed ? limit - consumed : 0;
    kSize count = (kSize)std::min<k64u>(source->readEnd - source->readBegin, remaining);

    view.readBuffer = source->readBuffer;
    view.readCapacity = source->readCapacity;
    view.readBegin = source->readBegin;
    view.readEnd = source->readBegin + count;
    view.bytesRead = consumed + count;
}

kStatus ReaderVReadSomeImpl(kStream stream, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead)
{
    ReaderClass* reader = (ReaderClass*)stream;
    k64u limit = ReadLimit(reader->owner);
    kStatus status = kOK;

    CommitReader(reader);

    if (limit != k64U_MAX)
    {
        k64u consumed = reader->base.bytesRead;
        k64u remaining = limit > consumed ? limit - consumed : 0;

        if (minCount > remaining)
            status = kERROR_FORMAT;
        maxCount = (kSize)std::min<k64u>(maxCount, remaining);
    }
    if (kSuccess(status) && minCount == maxCount)
    {
        status = kStream_Read(reader->source, buffer, minCount);
        if (kSuccess(status) && bytesRead)
            *bytesRead = minCount;
    }
    else if (kSuccess(status))
    {
        status = kStream_ReadSome(reader->source, buffer, minCount, maxCount, bytesRead);
    }
    OpenReader(reader);
    return status;
}

// Bytes the real stream still holds past what the reader consumed (k64U_MAX when unknown).
k64u SourceAvailable(ReaderClass* reader)
{
    CommitReader(reader);
    return StreamAvailable(reader->source);
}

kStatus SizeCode(kType sizeType, xkSerializerPrimative* code)
{
    const kType types[] = {xxk8u_type, xxk16u_type, xxk32u_type, xxk64u_type};

    for (xkSerializerPrimative i = 0; i < 4; ++i)
    {
        if (sizeType == types[i])
        {
            *code = i;
            return kOK;
        }
    }
    return kERROR_PARAMETER;
}

kStatus GetBuffer(kSerializerClass* obj, kSize capacity, xkSerializerBuffer** buffer)
{
    for (xkSerializerBuffer** link = &obj->freeBuffers; *link; link = &(*link)->next)
    {
        if ((*link)->capacity >= capacity)
        {
            *buffer = *link;
            *link = (*link)->next;
            return kOK;
        }
    }
    xkSerializerBuffer* created = kNULL;
    kSize bytes = 0;

    if (__builtin_add_overflow(sizeof(xkSerializerBuffer), capacity, &bytes))
        return kERROR_PARAMETER;

    kCheck(kObject_GetMemZero(obj, bytes, &created));
    created->data = (kByte*)(created + 1);
    created->capacity = capacity;
    *buffer = created;
    return kOK;
}

void AppendBuffer(kSerializerClass* obj, xkSerializerBuffer* buffer)
{
    buffer->next = kNULL;
    buffer->written = 0;

    if (obj->currentBuffer)
        obj->currentBuffer->next = buffer;
    else
        obj->activeBuffers = buffer;
    obj->currentBuffer = buffer;
}

// Empties the chain: the first buffer of the standard size stays as the current one, other standard
// buffers are kept for reuse and larger ones are freed.
void RecycleBuffers(kSerializerClass* obj)
{
    xkSerializerBuffer* buffer = obj->activeBuffers;
    xkSerializerBuffer* kept = kNULL;

    obj->activeBuffers = obj->currentBuffer = kNULL;

    while (buffer)
    {
        xkSerializerBuffer* next = buffer->next;

        if (buffer->capacity != obj->bufferSize)
            kObject_FreeMem(obj, buffer);
        else if (!kept)
            kept = buffer;
        else
        {
            buffer->next = obj->freeBuffers;
            obj->freeBuffers = buffer;
        }
        buffer = next;
    }
    // A standard buffer always exists: the first one is never freed before the serializer is.
    for (xkSerializerBuffer** link = &obj->freeBuffers; !kept && *link; link = &(*link)->next)
    {
        if ((*link)->capacity == obj->bufferSize)
        {
            kept = *link;
            *link = kept->next;
        }
    }
    if (kept)
        AppendBuffer(obj, kept);
}

void FreeBufferList(kSerializerClass* obj, xkSerializerBuffer* buffer)
{
    while (buffer)
    {
        xkSerializerBuffer* next = buffer->next;
        kObject_FreeMem(obj, buffer);
        buffer = next;
    }
}

// Hands the buffered bytes to the stream and empties the chain (also when the stream fails).
kStatus WriteOutBuffers(kSerializerClass* obj)
{
    kStatus status = kOK;

    for (xkSerializerBuffer* buffer = obj->activeBuffers; buffer && kSuccess(status); buffer = buffer->next)
    {
        if (buffer->written)
            status = kStream_Write(obj->writeStream, buffer->data, buffer->written);
    }
    RecycleBuffers(obj);
    return status;
}

// Whether the buffered bytes may go to the stream before a large block: outside sections when the
// serializer flushes by itself, and inside them too when the stream is a memory stream (see above).
bool CanWriteOut(kSerializerClass* obj)
{
    if (!xkSerializer_VTable(obj)->VCanAutoFlush(obj))
        return false;
    return kArrayList_Count(obj->writeSections) == 0 || kObject_Type(obj->writeStream) == xxkMemory_type;
}

// WriteOutBuffers; when sections are open (then the stream is a memory stream), each size field still in
// a buffer is first recorded by its position in the memory.
kStatus WriteOutOpenSections(kSerializerClass* obj)
{
    kSize count = kArrayList_Count(obj->writeSections);

    if (count == 0)
        return WriteOutBuffers(obj);

    k64u position = MemoryWritePosition(obj->writeStream);

    for (xkSerializerBuffer* buffer = obj->activeBuffers; buffer; buffer = buffer->next)
    {
        for (kSize i = 0; i < count; i += 3)
        {
            k64u* entries = (k64u*)kArrayList_DataAt(obj->writeSections, (kSSize)i);

            if (!(entries[2] & fieldInStreamFlag) && (xkSerializerBuffer*)(kSize)entries[0] == buffer)
            {
                entries[0] = position + entries[1];
                entries[1] = 0;
                entries[2] |= fieldInStreamFlag;
            }
        }
        position += buffer->written;
    }
    return WriteOutBuffers(obj);
}

// Makes room for size contiguous bytes in the current buffer; a new buffer gets at least wanted bytes.
kStatus EnsureRoom(kSerializerClass* obj, kSize size, kSize wanted)
{
    xkSerializerBuffer* buffer = obj->currentBuffer;

    if (buffer && buffer->capacity - buffer->written >= size)
        return kOK;

    if (kArrayList_Count(obj->writeSections) == 0 && xkSerializer_VTable(obj)->VCanAutoFlush(obj))
    {
        kCheck(WriteOutBuffers(obj));
        if (obj->currentBuffer->capacity - obj->currentBuffer->written >= size)
            return kOK;
    }
    kCheck(GetBuffer(obj, std::max({obj->bufferSize, wanted, size}), &buffer));
    AppendBuffer(obj, buffer);
    return kOK;
}

void ReverseItems(void* data, kSize count, kSize size)
{
    kByte* bytes = (kByte*)data;

    for (kSize i = 0; i < count; ++i)
        kMemReverse(bytes + i * size, size);
}

kStatus SkipSource(kStream source, k64u count)
{
    kByte block[skipBlockSize];

    while (count > 0)
    {
        kSize n = (kSize)std::min<k64u>(count, sizeof(block));
        kCheck(kStream_Read(source, block, n));
        count -= n;
    }
    return kOK;
}

kStatus PopSection(kArrayList list, kSize entries)
{
    return kArrayList_Resize(list, kArrayList_Count(list) - entries);
}

// Parts built by kSerializer_VInit, released in reverse order; unbuilt parts are null.
void ReleaseParts(kSerializerClass* obj)
{
    kDestroyRef(&obj->readStream);
    kDestroyRef(&obj->readSections);
    obj->readSource = kNULL;
    kDestroyRef(&obj->writeSections);
    FreeBufferList(obj, obj->activeBuffers);
    FreeBufferList(obj, obj->freeBuffers);
    obj->activeBuffers = obj->currentBuffer = obj->freeBuffers = kNULL;
}

kStatus ConstructReader(kSerializerClass* obj, kStream source)
{
    ReaderClass* reader = kNULL;

    kCheck(kObject_GetMemZero(obj, sizeof(ReaderClass), &reader));
    InitStreamRecord(reader, xxkSerializerReader_type, kObject_Alloc(obj));
    reader->source = source;
    reader->owner = obj;
    obj->readStream = reader;
    CommitReader(reader);
    return kOK;
}

kBool SerializerVCanAutoFlush(kSerializer)
{
    return kTRUE;
}

kStatus SerializerVSetSizeEncoding(kSerializer serializer, k32u byteCount)
{
    if (byteCount != 4 && byteCount != 8)
        return kERROR_PARAMETER;

    SerializerOf(serializer)->sizeEncoding = byteCount;
    return kOK;
}

kStatus SerializerVReset(kSerializer serializer)
{
    kSerializerClass* obj = SerializerOf(serializer);

    CommitReader(ReaderOf(obj));
    kArrayList_Clear(obj->readSections);
    UpdateReadSource(obj);
    kArrayList_Clear(obj->writeSections);
    RecycleBuffers(obj);
    return kOK;
}

kStatus SerializerVWriteObject(kSerializer, kObject)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus SerializerVReadObject(kSerializer, kObject*, kAlloc)
{
    return kERROR_UNIMPLEMENTED;
}

kBool SerializerVCanWriteType(kSerializer, kType)
{
    return kFALSE;
}

kStatus SerializerVWriteType(kSerializer, kType, kTypeVersion*)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus SerializerVReadType(kSerializer, kType*, kTypeVersion*)
{
    return kERROR_UNIMPLEMENTED;
}
} // namespace

namespace BasisLib
{
kStatus RegisterSerializerTypes(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkSerializerReader_type, "xkSerializerReader", kNULL, "kStream",
                               sizeof(ReaderClass)));
    kCheck(xkType_AddVMethod(xxkSerializerReader_type, 9, (kFunction)ReaderVReadSomeImpl, "VReadSomeImpl"));

    kCheck(xkAssembly_AddClass(assembly, &xxkSerializer_type, "kSerializer", kNULL, "kObject",
                               sizeof(kSerializerClass)));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 0, (kFunction)kSerializer_VRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 9, (kFunction)kSerializer_VInit, "VInit"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 10, (kFunction)SerializerVCanAutoFlush, "VCanAutoFlush"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 11, (kFunction)SerializerVSetSizeEncoding, "VSetSizeEncoding"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 12, (kFunction)SerializerVReset, "VReset"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 13, (kFunction)SerializerVWriteObject, "VWriteObject"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 14, (kFunction)SerializerVReadObject, "VReadObject"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 15, (kFunction)SerializerVCanWriteType, "VCanWriteType"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 16, (kFunction)SerializerVWriteType, "VWriteType"));
    kCheck(xkType_AddVMethod(xxkSerializer_type, 17, (kFunction)SerializerVReadType, "VReadType"));
    return RegisterDat6SerializerType(assembly);
}
} // namespace BasisLib

kStatus kSerializer_Construct(kSerializer* serializer, kStream stream, kType serializerType, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kType type = serializerType ? serializerType : xxkSerializer_type;
    kObject obj = kNULL;

    if (!kObject_Is(type, xxkType_type) || !kType_Is(type, xxkSerializer_type))
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(alloc, type, &obj));

    kStatus status = ((kSerializerVTable*)kType_VTable(type))->VInit(obj, type, stream, alloc);
    if (!kSuccess(status))
    {
        kAlloc_Free(alloc, obj);
        return status;
    }
    *serializer = obj;
    return kOK;
}

kStatus kSerializer_VInit(kSerializer serializer, kType type, kStream stream, kAlloc allocator)
{
    kSerializerClass* obj = (kSerializerClass*)serializer;
    kAlloc alloc = kAlloc_Fallback(allocator);
    xkSerializerBuffer* buffer = kNULL;

    kMemSet(obj, 0, sizeof(kSerializerClass));
    kObject_Init(obj, type, alloc);

    if (!kObject_Is(stream, xxkStream_type))
        return kERROR_PARAMETER;

    obj->stream = obj->writeStream = obj->readSource = stream;
    obj->readAlloc = alloc;
    obj->endianness = HostEndianness();
    obj->sizeEncoding = 4;
    obj->bufferSize = obj->maxBufferedWriteSize = defaultBufferSize;

    kStatus status = kArrayList_Construct(&obj->readSections, xxk64u_type, 8, alloc);
    if (kSuccess(status))
        status = kArrayList_Construct(&obj->writeSections, xxk64u_type, 24, alloc);
    if (kSuccess(status))
        status = ConstructReader(obj, stream);
    if (kSuccess(status))
        status = GetBuffer(obj, obj->bufferSize, &buffer);
    if (!kSuccess(status))
    {
        ReleaseParts(obj);
        return status;
    }
    AppendBuffer(obj, buffer);
    return kOK;
}

kStatus kSerializer_VRelease(kSerializer serializer)
{
    ReleaseParts(SerializerOf(serializer));
    return kObject_VRelease(serializer);
}

kStatus kSerializer_SetVersion(kSerializer serializer, const kChar* format, kVersion version)
{
    kSerializerClass* obj = SerializerOf(serializer);

    if (format)
        kCheck(kStrCopy(obj->format, sizeof(obj->format), format) == kOK ? kOK : kERROR_PARAMETER);

    obj->formatVersion = version;
    return kOK;
}

kStatus kSerializer_SetEndianness(kSerializer serializer, kEndianness endianness)
{
    kSerializerClass* obj = SerializerOf(serializer);

    if (endianness != kENDIANNESS_LITTLE && endianness != kENDIANNESS_BIG)
        return kERROR_PARAMETER;

    obj->endianness = endianness;
    obj->swap = (endianness != HostEndianness()) ? kTRUE : kFALSE;
    return kOK;
}

kStatus kSerializer_FindCompatibleVersion(kSerializer serializer, kType type, kTypeVersion* version)
{
    kSerializerClass* obj = SerializerOf(serializer);

    for (kSize i = 0; i < kType_VersionCount(type); ++i)
    {
        kTypeVersion candidate = kType_VersionAt(type, i);

        if (kStrEquals(candidate->format, obj->format) && candidate->formatVersion <= obj->formatVersion)
        {
            *version = candidate;
            return kOK;
        }
    }
    return kERROR_UNSUPPORTED;
}

kStatus xkSerializer_WritePrimitives(kSerializer serializer, const void* data, kSize count, xkSerializerPrimative code)
{
    kSerializerClass* obj = SerializerOf(serializer);
    kSize size = (kSize)1 << code, bytes = 0;
    const kByte* in = (const kByte*)data;

    kCheck(MultiplySize(count, size, &bytes));

    // A large block goes straight to the stream, after what is buffered, when that may go now.
    if (!obj->swap && bytes >= obj->maxBufferedWriteSize && CanWriteOut(obj))
    {
        kCheck(WriteOutOpenSections(obj));
        return kStream_Write(obj->writeStream, data, bytes);
    }
    while (count > 0)
    {
        kCheck(EnsureRoom(obj, size, count * size));

        xkSerializerBuffer* buffer = obj->currentBuffer;
        kSize n = std::min(count, (buffer->capacity - buffer->written) / size);
        kByte* out = buffer->data + buffer->written;

        if (obj->swap && size > 1)
        {
            for (kSize i = 0; i < n; ++i)
                kMemReverseCopy(out + i * size, in + i * size, size);
        }
        else
        {
            kMemCopy(out, in, n * size);
        }
        buffer->written += n * size;
        in += n * size;
        count -= n;
    }
    return kOK;
}

kStatus xkSerializer_ReadPrimitives(kSerializer serializer, void* data, kSize count, xkSerializerPrimative code)
{
    kSerializerClass* obj = SerializerOf(serializer);
    kSize size = (kSize)1 << code, bytes = 0;

    kCheck(MultiplySize(count, size, &bytes));
    kCheck(kStream_Read(obj->readStream, data, bytes));

    if (obj->swap && size > 1)
        ReverseItems(data, count, size);
    return kOK;
}

kStatus xkSerializer_FlushEx(kSerializer serializer, kBool force)
{
    kSerializerClass* obj = SerializerOf(serializer);

    if (kArrayList_Count(obj->writeSections) > 0)
        return kERROR_STATE;

    kCheck(WriteOutBuffers(obj));
    return force ? kStream_Flush(obj->writeStream) : kOK;
}

kStatus xkSerializer_AdvanceReadImpl(kSerializer serializer, kSize offset)
{
    kSerializerClass* obj = SerializerOf(serializer);

    if (kSerializer_SectionRemaining(serializer) < offset)
        return kERROR_FORMAT;

    kByte block[skipBlockSize];
    while (offset > 0)
    {
        kSize n = std::min(offset, sizeof(block));
        kCheck(kStream_Read(obj->readStream, block, n));
        offset -= n;
    }
    return kOK;
}

kStatus kSerializer_BeginWrite(kSerializer serializer, kType sizeType, kBool includeSize)
{
    kSerializerClass* obj = SerializerOf(serializer);
    xkSerializerPrimative code = 0;

    kCheck(SizeCode(sizeType, &code));

    kSize size = (kSize)1 << code;
    kCheck(EnsureRoom(obj, size, size));

    xkSerializerBuffer* buffer = obj->currentBuffer;
    k64u entries[3] = {(k64u)(kSize)buffer, buffer->written, (k64u)code | (includeSize ? includeSizeFlag : 0)};

    kMemSet(buffer->data + buffer->written, 0, size);
    buffer->written += size;

    for (k64u entry : entries)
        kCheck(kArrayList_Add(obj->writeSections, &entry));
    return kOK;
}

kStatus kSerializer_EndWrite(kSerializer serializer)
{
    kSerializerClass* obj = SerializerOf(serializer);
    kSize count = kArrayList_Count(obj->writeSections);

    if (count < 3)
        return kERROR_STATE;

    k64u* entries = (k64u*)kArrayList_DataAt(obj->writeSections, (kSSize)count - 3);
    const k64u place = entries[0], offset = entries[1], flags = entries[2];
    xkSerializerPrimative code = (xkSerializerPrimative)(flags & 0xFF);
    bool includeSize = (flags & includeSizeFlag) != 0;
    bool inStream = (flags & fieldInStreamFlag) != 0;
    kSize fieldSize = (kSize)1 << code;

    kCheck(PopSection(obj->writeSections, 3));

    // The section's bytes from its size field on: those in the buffers after the field, and those that
    // went to the memory since it did.
    xkSerializerBuffer* start = inStream ? obj->activeBuffers : (xkSerializerBuffer*)(kSize)place;
    k64u total = inStream ? MemoryWritePosition(obj->writeStream) - place + start->written
                          : start->written - offset;
    for (xkSerializerBuffer* buffer = start->next; buffer; buffer = buffer->next)
        total += buffer->written;

    k64u size = includeSize ? total : total - fieldSize;
    if (code < 3 && size >> (8 * fieldSize) != 0)
        return kERROR_PARAMETER;

    // The field in the serializer's byte order: the low bytes of size on this little-endian machine.
    k64u value = size;
    kByte field[sizeof(value)];
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "size fields assume a little-endian machine");
    xkSerializer_ReorderCopyPrimitive(serializer, field, &value, fieldSize);

    if (inStream)
        return MemoryOverwrite(obj->writeStream, (kSize)place, field, fieldSize);

    kMemCopy(start->data + offset, field, fieldSize);
    return kOK;
}

kStatus kSerializer_BeginRead(kSerializer serializer, kType sizeType, kBool includeSize)
{
    kSerializerClass* obj = SerializerOf(serializer);
    xkSerializerPrimative code = 0;
    k64u size = 0, end = 0;

    kCheck(SizeCode(sizeType, &code));

    kSize fieldSize = (kSize)1 << code;
    ReaderClass* reader = ReaderOf(obj);

    CommitReader(reader); // outside a section the inline reads took from the stream past the reader's count
    k64u start = kStream_BytesRead(obj->readStream);

    kCheck(xkSerializer_ReadPrimitive(serializer, &size, code));

    if (includeSize && size < fieldSize)
        return kERROR_FORMAT;
    if (__builtin_add_overflow(start + (includeSize ? 0 : fieldSize), size, &end) || end > ReadLimit(obj))
        return kERROR_FORMAT;

    // A section cannot end past the end of a stream that knows its end.
    k64u available = SourceAvailable(reader);
    kStatus status = (available != k64U_MAX && end - reader->base.bytesRead > available) ? kERROR_FORMAT : kOK;

    if (kSuccess(status))
        status = kArrayList_Add(obj->readSections, &end);
    UpdateReadSource(obj);
    OpenReader(reader);
    return status;
}

kStatus kSerializer_EndRead(kSerializer serializer)
{
    kSerializerClass* obj = SerializerOf(serializer);
    ReaderClass* reader = ReaderOf(obj);
    kStatus status = kOK;

    if (kArrayList_Count(obj->readSections) == 0)
        return kERROR_STATE;

    CommitReader(reader);

    k64u end = ReadLimit(obj);
    k64u consumed = reader->base.bytesRead;

    PopSection(obj->readSections, 1);
    UpdateReadSource(obj);

    if (consumed < end)
        status = SkipSource(reader->source, end - consumed);
    else if (consumed > end)
        status = kERROR_FORMAT;

    OpenReader(reader);
    return status;
}

namespace BasisLib
{
k64u ReadableBytes(kSerializer serializer)
{
    kSerializerClass* obj = SerializerOf(serializer);
    ReaderClass* reader = ReaderOf(obj);
    k64u available = SourceAvailable(reader);
    k64u remaining = kSerializer_SectionRemaining(serializer);

    OpenReader(reader);
    return remaining < available ? remaining : available;
}
} // namespace BasisLib

k64u kSerializer_SectionRemaining(kSerializer serializer)
{
    kSerializerClass* obj = SerializerOf(serializer);
    k64u limit = ReadLimit(obj);
    k64u consumed = kStream_BytesRead(obj->readStream);

    if (limit == k64U_MAX)
        return k64U_MAX;
    return limit > consumed ? limit - consumed : 0;
}
