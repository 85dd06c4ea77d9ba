// Bodies that the sensor sends in chunks after a command's reply: collected whole into a file (plain
// mode), or written chunk by chunk by a stream thread until the caller stops it (continuous mode).
#include <RoRer/Internal/RoControl.h>
#include <RoRer/Internal/RoControlExchange.h>

#include <Basis/Io/kFile.h>
#include <Basis/Io/kMemory.h>

#include <algorithm>

using namespace RoControlExchange;

namespace
{
constexpr k16u chunkType = 0x5000;
constexpr k32s chunkStatus = 1;

RoControlClass* ControlOf(RoControl control)
{
    return kCast(RoControl, control);
}

// The buffer that a chunk's data passes through on its way to the body or the file, a step at a time:
// memory follows the bytes that arrive, not the size a chunk header declares.
class StepBuffer
{
public:
    explicit StepBuffer(kAlloc alloc) : alloc(alloc) {}
    ~StepBuffer() { kAlloc_Free(alloc, data); }
    StepBuffer(const StepBuffer&) = delete;
    StepBuffer& operator=(const StepBuffer&) = delete;

    // Reads `size` bytes in steps of at most 64 KiB, writing each step to the destination.
    kStatus Copy(kSerializer serializer, kSize size, kStream destination)
    {
        if (size > 0 && !data)
            kCheck(kAlloc_Get(alloc, stepSize, &data));

        for (kSize done = 0; done < size;)
        {
            kSize step = std::min(stepSize, size - done);

            kCheck(kSerializer_ReadByteArray(serializer, data, step));
            kCheck(kStream_Write(destination, data, step));
            done += step;
        }
        return kOK;
    }

private:
    static constexpr kSize stepSize = 64 * 1024;

    kAlloc alloc;
    kByte* data = kNULL;
};

// Reads one chunk header and gives its data size: kERROR_PARAMETER for another type or status, and
// kERROR_FORMAT for data beyond the client's chunk limit, before anything is allocated for it.
kStatus ReadChunkHeader(RoControlClass* obj, kSerializer serializer, k32u* dataSize)
{
    k32u size = 0, unused = 0, progress = 0;
    k16u type = 0;
    k32s status = 0;

    kCheck(kSerializer_Read32u(serializer, &size));
    kCheck(kSerializer_Read16u(serializer, &type));
    kCheck(kSerializer_Read32s(serializer, &status));
    kCheck(kSerializer_Read32u(serializer, &unused));
    kCheck(kSerializer_Read32u(serializer, &progress));
    kCheck(kSerializer_Read32u(serializer, dataSize));

    if (type != chunkType || status != chunkStatus)
        return kERROR_PARAMETER;
    return (*dataSize > obj->chunkLimit) ? kERROR_FORMAT : kOK;
}

// Reads chunks into body until the ending chunk; a body beyond the transfer limit fails with
// kERROR_FORMAT before its chunk is allocated.
kStatus CollectChunks(RoControlClass* obj, kSerializer serializer, kMemory body, StepBuffer& buffer)
{
    for (k64u total = 0;;)
    {
        k32u size = 0;

        kCheck(ReadChunkHeader(obj, serializer, &size));
        if (size == 0)
            return kOK;
        if (total + size > obj->transferLimit)
            return kERROR_FORMAT;
        kCheck(buffer.Copy(serializer, size, body));
        total += size;
    }
}

// Writes the body into a new file; a file that could not be written whole is removed.
kStatus SaveBody(kMemory body, const kChar* path, kAlloc alloc)
{
    kFile file = kNULL;

    kCheck(kFile_Construct(&file, path, kFILE_MODE_WRITE, alloc));
    kStatus status = kStream_Write(file, kMemory_At(body, 0), kMemory_Length(body));
    if (kSuccess(status))
        status = kFile_Close(file);
    kDestroyRef(&file);
    if (!kSuccess(status))
        kFile_Delete(path);
    return status;
}

// Reads the two results every chunked command's reply carries (neither is used).
kStatus ReadChunkedReply(kSerializer serializer)
{
    k32u unused = 0, progress = 0;

    kCheck(kSerializer_Read32u(serializer, &unused));
    return kSerializer_Read32u(serializer, &progress);
}

// The command part of a chunked transfer, then the chunks in the mode asked for.
template <class Write>
kStatus RunChunked(RoControl control, const Command& command, const kChar* dstFileName, bool continuous,
                   Write&& write)
{
    kCheck(CheckCompatible(control, command));
    if (!dstFileName)
        return kERROR_PARAMETER;
    kCheck(Run(control, command, write, ReadChunkedReply));
    return continuous ? RoControl_StartStreamingChunkedData(control, dstFileName)
                      : RoControl_ReadChunkedData(control, dstFileName);
}

// The stream thread's entry, of the platform's thread type, calling the stream reader through its own.
kStatus ChunkedDataStreamEntry(kPointer context)
{
    return RoControl_ReadChunkedDataStream((RoControlChunkedDataStreamInfo*)context);
}
} // namespace

kStatus RoControl_SetChunkLimits(RoControl control, k64u chunkLimit, k64u transferLimit)
{
    RoControlClass* obj = ControlOf(control);

    obj->chunkLimit = chunkLimit;
    obj->transferLimit = transferLimit;
    return kOK;
}

kStatus RoControl_ExportCsv(RoControl control, const kChar* dstFileName)
{
    return RunChunked(control, ExportCsv, dstFileName, false, NoArguments);
}

kStatus RoControl_ExportBitmap(RoControl control, RoReplayExportSourceType type, RoDataSource source,
                               const kChar* dstFileName)
{
    if (type == RO_REPLAY_EXPORT_SOURCE_PRIMARY)
        return kERROR;

    return RunChunked(control, ExportBitmap, dstFileName, false, [&](kSerializer s) {
        kCheck(kSerializer_Write32s(s, type));
        return kSerializer_Write32s(s, source);
    });
}

kStatus RoControl_ReadFileStreamed(RoControl control, const kChar* srcFileName, const kChar* dstFileName,
                                   kBool continuous)
{
    return RunChunked(control, ReadFileStreamed, dstFileName, continuous,
                      [&](kSerializer s) { return WriteText(s, srcFileName, TextField); });
}

kStatus RoControl_ReadChunkedData(RoControl control, const kChar* dstFileName)
{
    RoControlClass* obj = ControlOf(control);
    RoControlChannel* channel = obj->control;
    kAlloc alloc = kObject_Alloc(control);
    StepBuffer buffer(alloc);
    kMemory body = kNULL;

    if (!IsOpen(channel))
        return kERROR_STATE;

    kStatus status = kMemory_Construct(&body, alloc);
    if (kSuccess(status))
        status = CollectChunks(obj, channel->serializer, body, buffer);
    if (!kSuccess(status))
    {
        // The chunks not read would be taken for replies.
        CloseChannel(channel);
    }
    else
        status = SaveBody(body, dstFileName, alloc);

    kDestroyRef(&body);
    return status;
}

kStatus RoControl_StartStreamingChunkedData(RoControl control, const kChar* dstFileName)
{
    RoControlClass* obj = ControlOf(control);
    kAlloc alloc = kObject_Alloc(control);
    RoControlChunkedDataStreamInfo* context = kNULL;

    // One stream at a time.
    if (obj->streamThread)
        return kERROR_STATE;

    kStatus status = kThread_Construct(&obj->streamThread, alloc);
    if (kSuccess(status))
        status = kAlloc_Get(alloc, sizeof(RoControlChunkedDataStreamInfo), &context);
    if (kSuccess(status))
    {
        context->control = control;
        // A path that does not fit is refused rather than cut into another file's name.
        status = kStrCopy(context->destPath, sizeof(context->destPath), dstFileName);
    }
    if (kSuccess(status))
        status = kThread_StartEx(obj->streamThread, ChunkedDataStreamEntry, context, 0,
                                 "RoChunkStream", 0);
    if (!kSuccess(status))
    {
        if (obj->streamThread)
        {
            kAtomic32s_Exchange(&obj->streamIsCancelled, 1);
            kDestroyRef(&obj->streamThread);
        }
        kAlloc_Free(alloc, context);
        // Nobody reads the chunks the sensor sends.
        CloseChannel(obj->control);
    }
    return status;
}

kStatus RoControl_ReadChunkedDataStream(RoControlChunkedDataStreamInfo* context)
{
    RoControl control = context->control;
    RoControlClass* obj = ControlOf(control);
    kSerializer serializer = obj->control->serializer;
    kAlloc alloc = kObject_Alloc(control);
    StepBuffer buffer(alloc);
    kFile file = kNULL;

    kStatus status = kFile_Construct(&file, context->destPath, kFILE_MODE_WRITE, alloc);
    while (kSuccess(status))
    {
        k32u size = 0;

        status = ReadChunkHeader(obj, serializer, &size);
        // Each chunk reaches the file as it arrives, so the recording can be read while it grows.
        if (kSuccess(status))
            status = buffer.Copy(serializer, size, file);
        if (kSuccess(status))
            status = kStream_Flush(file);
        if (kSuccess(status) && kAtomic32s_Get(&obj->streamIsCancelled) != 0)
        {
            kAtomic32s_Exchange(&obj->streamIsCancelled, 0);
            kSerializer_Flush(serializer);
            status = kFile_Close(file);
            break;
        }
    }
    kAlloc_Free(alloc, context);
    kDestroyRef(&file);
    return status;
}

kStatus RoControl_StopStreaming(RoControl control)
{
    return StopStream(control);
}

kBool RoControl_IsStreamingStopped(RoControl control)
{
    return (kAtomic32s_Get(&ControlOf(control)->streamIsCancelled) != 0) ? kTRUE : kFALSE;
}
