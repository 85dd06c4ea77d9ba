// What the frame handler hands over: upload files under their remote names, and the measurement values
// and the stamp of the field-bus record.
#include <RoBridge/RoBridgeFrame.h>
#include <RoBridge/FtpClientService.h>
#include <RoBridge/RoBridgeLocked.h>

#include <RoRer/Messages/RoMessages.h>

#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kNameSize = 256; // 255 characters and the terminator

// Appends the formatted text to the name, cut at 255 characters.
template <typename... Args>
void Append(kChar* name, const kChar* format, Args... args)
{
    size_t used = strlen(name);
    if (used < kNameSize - 1)
        snprintf(name + used, kNameSize - used, format, args...);
}

// The type switch goes through RoBridge_FrameMessageType, so a source accessor is reached only by
// an object whose class was checked. Intensity, stamp and measurement messages fall to the
// default.
RoDataSource GridCandidateSource(kObject message)
{
    switch (RoBridge_FrameMessageType(message))
    {
    case RO_DATA_MESSAGE_TYPE_PROFILE:
        return RoProfileMsg_Source(message);
    case RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE:
        return RoResampledProfileMsg_Source(message);
    case RO_DATA_MESSAGE_TYPE_SURFACE:
        return RoSurfaceMsg_Source(message);
    case RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD:
        return RoSurfacePointCloudMsg_Source(message);
    default:
        return RO_DATA_SOURCE_NONE;
    }
}

// The 64-bit value as its high word, then its low word.
void PutWords(k32u* words, k64u value)
{
    words[0] = (k32u)(value >> 32);
    words[1] = (k32u)value;
}
} // namespace

RoDataMessageType RoBridge_FrameMessageType(kObject message)
{
    // The base class is checked first because RoDataMsg_Type may be asked only of a data message.
    if (!message || !kObject_Is(message, kTypeOf(RoDataMsg)))
        return RO_DATA_MESSAGE_TYPE_UNKNOWN;
    RoDataMessageType type = RoDataMsg_Type(message);
    kType expected = kNULL;
    switch (type)
    {
    case RO_DATA_MESSAGE_TYPE_STAMP:
        expected = kTypeOf(RoStampMsg);
        break;
    case RO_DATA_MESSAGE_TYPE_PROFILE:
        expected = kTypeOf(RoProfilePointCloudMsg);
        break;
    case RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY:
        expected = kTypeOf(RoProfileIntensityMsg);
        break;
    case RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE:
        expected = kTypeOf(RoUniformProfileMsg);
        break;
    case RO_DATA_MESSAGE_TYPE_SURFACE:
        expected = kTypeOf(RoUniformSurfaceMsg);
        break;
    case RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY:
        expected = kTypeOf(RoSurfaceIntensityMsg);
        break;
    case RO_DATA_MESSAGE_TYPE_MEASUREMENT:
        expected = kTypeOf(RoMeasurementMsg);
        break;
    case RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD:
        expected = kTypeOf(RoSurfacePointCloudMsg);
        break;
    default:
        return RO_DATA_MESSAGE_TYPE_UNKNOWN;
    }
    // The type field alone is not enough: callers pick a typed accessor by this result, so the
    // object's class must agree with it. A new type needs its case here before the handler can see
    // it.
    return kObject_Is(message, expected) ? type : RO_DATA_MESSAGE_TYPE_UNKNOWN;
}

kBool GridPresent(RoDataSet dataset)
{
    // Stops at the first match; an empty set gives kFALSE.
    for (kSize i = 0; i < RoDataSet_Count(dataset); ++i)
        if (GridCandidateSource(RoDataSet_At(dataset, i)) > 99)
            return kTRUE;
    return kFALSE;
}

// The pieces are appended in reading order, each bringing its own separator, so an empty piece
// leaves no stray "/" or "_". Folder "up", measurement prefix "A", file prefix "L1", frame 7, time
// 900, kind "profile", suffix "x", a failed decision with the OK/NG mark on, and ".csv" give
// "up/A_L1_7_900_profile_x_NG.csv". The caller's buffer must hold 256 characters, since the size
// is not passed.
kStatus OnData_RemoteFilePath(const RoBridgeCfg* cfg, k64u frameNumber, k64u stampTime, RoDecision uploadMeasurementDecision,
                              const kChar* uploadMeasurementPrefix, const kChar* fileTypeName,
                              const kChar* fileExtension, kChar* remoteFileName)
{
    // The NG folder needs both the sorting format and a failed decision; with another format a
    // failed frame still goes to the normal folder.
    const kChar* folder = (cfg->ftpUploadFilePathFormat == FTP_UPLOAD_FILE_PATH_FORMAT_SORT_NG &&
                           uploadMeasurementDecision == RO_DECISION_FAIL)
                              ? cfg->ftpServerFilePathNG
                              : cfg->ftpServerFilePath;
    remoteFileName[0] = 0;
    if (folder[0])
        Append(remoteFileName, "%s/", folder);
    if (uploadMeasurementPrefix && uploadMeasurementPrefix[0])
        Append(remoteFileName, "%s_", uploadMeasurementPrefix);
    if (cfg->ftpUploadFileNamePrefix[0])
        Append(remoteFileName, "%s_", cfg->ftpUploadFileNamePrefix);
    Append(remoteFileName, "%llu_%llu_%s", (unsigned long long)frameNumber, (unsigned long long)stampTime, fileTypeName);
    if (cfg->ftpUploadFileNameSuffix[0])
        Append(remoteFileName, "_%s", cfg->ftpUploadFileNameSuffix);
    // Any decision other than RO_DECISION_FAIL is marked "_OK".
    if (cfg->ftpUploadFileNameAppendGoodNG)
        Append(remoteFileName, "%s", uploadMeasurementDecision == RO_DECISION_FAIL ? "_NG" : "_OK");
    Append(remoteFileName, "%s", fileExtension);
    return kOK;
}

kStatus RoBridge_OnMemory(RoBridge* bridge, const kChar* remoteFileName, kMemory dataMemory, kBool suppressLog)
{
    // Tested here and not left to RoBridge_Locked, which would return kERROR without releasing the
    // memory.
    if (!bridge)
    {
        kObject_Destroy(dataMemory); // the memory is handed over with the call, whatever happens
        return kERROR;
    }
    // Read before the upload call, because the memory belongs to the service afterwards and the
    // refusal entry still needs its size.
    const kSize size = dataMemory ? kMemory_Length(dataMemory) : 0;
    return RoBridge_Locked(bridge, [&] {
        if (!bridge->ftpClient)
        {
            kObject_Destroy(dataMemory); // nobody to upload it: counted, and not kept
            bridge->dashboard.ftpClientArchiveRequestCount++;
            return kOK;
        }
        // A refusal is recorded with its name, size and status instead of being returned, so the
        // caller gets kOK and must not destroy or resend the memory.
        kStatus queued = FtpClient_ArchiveMemory(bridge->ftpClient, remoteFileName, dataMemory, suppressLog);
        if (kSuccess(queued))
            bridge->dashboard.ftpClientArchiveRequestCount++;
        else
            RoBridgeUploadRefusals_Add(&bridge->uploadRefusals, remoteFileName, size, queued);
        return kOK;
    });
}

kStatus RoBridge_OnFile(RoBridge* bridge, const kChar* remoteFileName, const kChar* localFileName, kBool suppressLog)
{
    return RoBridge_Locked(bridge, [&] {
        // Without a client the test short-circuits: the request is counted and FtpClient_Archive
        // is not called. A refused file is neither counted nor added to the refusals.
        if (!bridge->ftpClient || kSuccess(FtpClient_Archive(bridge->ftpClient, remoteFileName, localFileName, suppressLog)))
            bridge->dashboard.ftpClientArchiveRequestCount++;
        return kOK;
    });
}

// Gives kOK even when the store ignores the id; a null bridge gives kERROR.
kStatus RoBridge_OnMeasurement(RoBridge* bridge, k32u id, k64f value, k8u decision)
{
    return RoBridge_Locked(bridge, [&] {
        RoBridge_MeasurementDataStore(&bridge->measurementData, id, value, decision);
        return kOK;
    });
}

kStatus RoBridge_OnStamp(RoBridge* bridge, const RoStamp* stamp)
{
    // All fourteen words and the frame count change under one lock, so another holder of the lock
    // cannot see half of one stamp and half of the next.
    return RoBridge_Locked(bridge, [&] {
        k32u* words = bridge->measurementData.stampData;
        PutWords(words + 0, stamp->frameIndex);
        PutWords(words + 2, stamp->timestamp);
        // The cast keeps the bit pattern of a negative encoder: -1 becomes two words of
        // 0xFFFFFFFF, which a reader must join and take as signed.
        PutWords(words + 4, (k64u)stamp->encoder);
        PutWords(words + 6, (k64u)stamp->encoderAtZ);
        PutWords(words + 8, stamp->status);
        // The id has 32 bits, so its high word is zero and it fills a pair like the other fields.
        words[10] = 0;
        words[11] = stamp->id;
        PutWords(words + 12, stamp->ptpTime);
        bridge->dashboard.frameCount++;
        return kOK;
    });
}

kStatus RoBridge_OnMeasurementPost(RoBridge* bridge)
{
    return RoBridge_Locked(bridge, [] { return kOK; });
}
