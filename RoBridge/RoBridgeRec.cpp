// The recording of one frame: its replay buffer and information, the completion of multi-sensor profile
// streams, the stamped streams added as message informations, and the recording written out.
#include <RoBridge/RoBridgeRec.h>

#include <Basis/Data/kArray1.h>
#include <Basis/Io/kFile.h>
#include <Cadence/CadenceLib.h>
#include <Cadence/kMsgInfo.h>
#include <ZuZazevo/RvProfileMsg.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// Where every recorded message comes from.
constexpr kMsgSource kRecordSource = {10000, 0, 100};

// Runs a step, turning a failed allocation of the list into its status.
template <typename Step>
kStatus Guarded(Step step)
{
    try
    {
        return step();
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
}

// A substring test, so a part matches wherever it sits in the section. "Main.Raw[1]" does not
// match "Main.Raw[10]", because the closing bracket is part of the search.
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// An empty profile (no points) shaped like the template: its intensity, offset and scale.
kStatus EmptyProfile(kType pointType, kObject model, kObject* made)
{
    kObject msg = kNULL;
    kStatus status = RvProfileMsg_Construct(&msg, pointType, 1, 0, kNULL);
    if (!kSuccess(status))
        return status;
    // A constructor that reports success but leaves the handle null counts as a failure, so the
    // calls below always get a message.
    if (!msg)
        return kERROR;
    if (RvProfileMsg_HasIntensity(model))
        RvProfileMsg_AllocateIntensity(msg, kTypeOf(k8u));
    if (kSuccess(status = RvProfileMsg_SetOffset(msg, RvProfileMsg_Offset(model))))
        status = RvProfileMsg_SetScale(msg, RvProfileMsg_Scale(model));
    if (!kSuccess(status))
    {
        // The half-made message belongs to nobody yet, so it is released here; *made is written
        // only on success.
        kObject_Dispose(msg);
        return status;
    }
    *made = msg;
    return kOK;
}

// Fills up the streams of a multi-sensor system so that its other sensors have one too, using
// empty profiles shaped like the first message. A list that does not fit the pattern is left as it
// is and kOK is returned.
kStatus Split(const RoBridgeSensorSnapshot& sensor, MsgList* list)
{
    std::vector<MsgEntry>& entries = list->entries;
    k32s sensorCount = 1 + (k32s)sensor.sensorIds.size();
    for (const MsgEntry& entry : entries)
        if (!Contains(entry.key.section, "Profile.Resampled") && !Contains(entry.key.section, "Main.Raw[1]"))
            return kOK; // not a list of main-sensor profiles
    // Only one or two streams, and fewer than there are sensors, need completing. With one buddy
    // sensorCount is 2: a single stream is completed, while two streams already cover both sensors
    // and pass unchanged.
    if (entries.empty() || entries.size() > 2 || (k32s)entries.size() >= sensorCount)
        return kOK;

    // The last entry alone decides between point cloud and resampled profiles; back() is valid
    // because an empty list has returned above.
    bool points = !Contains(entries.back().key.section, "Profile.Resampled");
    RoDataMessageType type = points ? RO_DATA_MESSAGE_TYPE_PROFILE : RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE;
    kType pointType = points ? kTypeOf(kPoint16s) : kTypeOf(k16s);
    k32s top = sensor.sensorsTopRow, bottom = sensorCount - top;
    // This is the message's handle, not a reference to the entry, so it stays valid when the
    // vector below grows or is swapped.
    kObject model = entries.front().msg;

    if (entries.size() == 1)
    {
        // The existing stream stands for index 0, and the rest of one row is appended: the top row
        // if it has sensors, else the bottom one. With four sensors and two on top, last is 1 and
        // one empty profile is added, giving two streams.
        k32s last = top > 0 ? top - 1 : bottom - 1;
        entries.reserve(entries.size() + (last > 0 ? last : 0));
        for (k32s i = 1; i <= last; ++i)
        {
            kObject empty = kNULL;
            kCheck(EmptyProfile(pointType, model, &empty));
            entries.push_back({MsgTuple(TypeSourceSection(type, i, i)), empty});
        }
        return kOK;
    }

    // Top and bottom streams: each goes to its device's index, the others get empty profiles.
    k32s total = top + bottom;
    // Both values are used as subscripts below, so they must lie in 0 to total - 1. Equal values
    // would let the second message overwrite the first, which nothing would then own.
    if (sensor.sensorTop < 0 || sensor.sensorBot < 0 || sensor.sensorTop >= total || sensor.sensorBot >= total ||
        sensor.sensorTop == sensor.sensorBot)
        return kERROR;
    std::vector<MsgEntry> split;
    // Whatever may throw while the new vector is built happens before the swap, so a failed
    // allocation leaves the list with its original entries.
    split.reserve(total);
    for (k32s i = 0; i < total; ++i)
        split.push_back({MsgTuple(TypeSourceSection(type, i, i)), kNULL});
    // The order of the list matters here: the first entry is taken as the top stream and the
    // second as the bottom one.
    split[sensor.sensorTop].msg = entries[0].msg;
    split[sensor.sensorBot].msg = entries[1].msg;
    entries.swap(split); // the list owns the messages from here on, whatever follows

    for (MsgEntry& entry : entries)
        if (!entry.msg)
            kCheck(EmptyProfile(pointType, model, &entry.msg));
    return kOK;
}

kStamp FrameStamp(k32u frameNumber, k64u stampTime, k64s encoder, k64s encoderAtZ)
{
    // Value initialization zeroes the stamp, so a field not assigned below is zero rather than
    // indeterminate.
    kStamp stamp{};
    stamp.frame = frameNumber;
    stamp.time = stampTime;
    stamp.encoder = encoder;
    stamp.encoderSnapshot = encoderAtZ;
    return stamp;
}

kStatus AddOne(MsgEntry* entry, const kStamp& stamp, RsReplayBuffer buffer, RsReplayInfo info)
{
    kMsgInfo msgInfo = kNULL;
    kCheck(RvDataMsg_SetStamp(entry->msg, &stamp));
    kCheck(kMsgInfo_Construct(&msgInfo, &kRecordSource, 0, entry->msg, kNULL));
    kStatus status = RsReplayBuffer_AddItem(buffer, 0, msgInfo);
    if (kSuccess(status))
        status = RsReplayInfo_AddStream(info, entry->key.section.c_str());
    // The information is destroyed whether or not it was added. The message stays in the entry, so
    // the list still owns it.
    kObject_Destroy(msgInfo);
    return status;
}

// Wraps each message in an information stored in one array and adds that array as a single item.
// Ownership of the messages changes only at the end, once every step has succeeded.
kStatus AddArray(MsgList* list, const kStamp& stamp, RsReplayBuffer buffer, RsReplayInfo info)
{
    // The library's types exist while one of its objects lives.
    CadenceLib library = kNULL;
    kCheck(CadenceLib_Construct(&library, kNULL));

    kArray1 array = kNULL;
    kSize made = 0;
    kStatus status = kArray1_Construct(&array, xxkMsgInfo_type, list->entries.size(), kNULL);
    for (MsgEntry& entry : list->entries)
    {
        if (!kSuccess(status))
            break;
        if (kSuccess(status = RvDataMsg_SetStamp(entry.msg, &stamp)) &&
            kSuccess(status = kMsgInfo_Construct((kMsgInfo*)kArray1_At(array, made), &kRecordSource, 0, entry.msg,
                                                 kNULL)))
        {
            // Counted before the stream is named, so that if naming fails the information just
            // constructed is still among those destroyed below.
            made++;
            status = RsReplayInfo_AddStream(info, entry.key.section.c_str());
        }
    }
    if (kSuccess(status))
        status = RsReplayBuffer_AddItem(buffer, 0, array);

    if (kSuccess(status))
    {
        // The messages go with their informations.
        kObject_Dispose(array);
        // The handles are cleared so that the list's Release cannot dispose of the messages a
        // second time.
        for (MsgEntry& entry : list->entries)
            entry.msg = kNULL;
        list->entries.clear();
    }
    else
    {
        // The messages stay in the list for the caller to release.
        for (kSize i = 0; i < made; ++i)
            kObject_Destroy(*(kMsgInfo*)kArray1_At(array, i));
        kObject_Destroy(array);
    }
    kObject_Destroy(library);
    return status;
}
} // namespace

// Both handles are nulled first, so after any failure the caller can tell what was constructed and
// has to be released.
kStatus RoBridge_CreateRec(const RoBridgeSensorSnapshot& sensor, RsReplayBuffer* buffer, RsReplayInfo* info)
{
    *buffer = kNULL;
    *info = kNULL;
    kCheck(RsReplayBuffer_Construct(buffer, 1, -1, -1, 0, kNULL));
    kCheck(RsReplayBuffer_SetChannelName(*buffer, 0, ""));
    kCheck(RsReplayInfo_Construct(info, kNULL));
    return RoBridge_AddDescriptors(sensor, *info);
}

kStatus RoBridge_AddDescriptors(const RoBridgeSensorSnapshot& sensor, RsReplayInfo info)
{
    // sizeof("Sentrel_") is 9 with its terminator. For the 31 characters named below, the model
    // gets at most 32 - 9 = 23 of them after the 8 of the prefix.
    RsReplayInfoSensor record{sensor.sensorId, sensor.sensorVersion, ""};
    // "Sentrel_" and as much of the model as fits in 31 characters.
    snprintf(record.modelName, sizeof(record.modelName), "%s_%.*s", "Sentrel",
             (int)(sizeof(record.modelName) - sizeof("Sentrel_")), sensor.sensorModel);

    kCheck(RsReplayInfo_SetContentVersion(info, 2));
    kCheck(RsReplayInfo_AddSensor(info, &record));
    for (k32u buddy : sensor.sensorIds)
    {
        // Only the id changes, so every buddy is recorded with the main sensor's version and model
        // name.
        record.id = buddy;
        kCheck(RsReplayInfo_AddSensor(info, &record));
    }
    // Without a live job the sensors are still described and "_live.job" is simply left out.
    if (sensor.liveJobSize() == 0)
        return kOK;

    kArray1 job = kNULL;
    kCheck(kArray1_Construct(&job, kTypeOf(k8u), sensor.liveJobSize(), kNULL));
    kMemCopy(kArray1_Data(job), sensor.liveJob.data(), sensor.liveJobSize());
    kStatus status = RsReplayInfo_SetData(info, "_live.job", job);
    kObject_Destroy(job);
    return status;
}

kStatus RoBridge_SplitMsgs(const RoBridgeSensorSnapshot& sensor, MsgList* list, RsReplayBuffer buffer)
{
    // The buffer is only tested for null; the split itself works on the list alone.
    if (!buffer)
        return kERROR;
    return Guarded([&] { return Split(sensor, list); });
}

kStatus RoBridge_AddMsgsToRec(MsgList* list, k32u frameNumber, k64u stampTime, k64s encoder, k64s encoderAtZ,
                              RsReplayBuffer buffer, RsReplayInfo info)
{
    if (!buffer)
        return kERROR;
    kStamp stamp = FrameStamp(frameNumber, stampTime, encoder, encoderAtZ);
    // Exactly one stream is added as a bare information and its message stays in the list. Any
    // other count, zero included, takes the array path, which empties the list on success.
    return list->entries.size() == 1 ? AddOne(&list->entries[0], stamp, buffer, info)
                                     : AddArray(list, stamp, buffer, info);
}

kStatus RoBridge_SaveRec(RsReplayBuffer buffer, RsReplayInfo info, kMemory rec, k32s streamCount,
                         const kChar* outputPath)
{
    kArray1 count = kNULL;
    kFile file = kNULL;

    kStatus status = RsReplayBuffer_SetDescriptor(buffer, "Simulator.1", info);
    if (kSuccess(status) && kSuccess(status = kArray1_Construct(&count, kTypeOf(k32u), 1, kNULL)))
    {
        *(k32u*)kArray1_At(count, 0) = (k32u)streamCount;
        status = RsReplayBuffer_SetDescriptor(buffer, "Recorder.1", count);
    }
    if (kSuccess(status) && outputPath && kSuccess(status = kFile_Construct(&file, outputPath, kFILE_MODE_WRITE, kNULL)))
    {
        status = RsReplayBuffer_Write(buffer, file, 0, 0);
        // The file is closed even when writing failed. The first failure is the one reported, and
        // a failed close counts only after a good write.
        kStatus closed = kFile_Close(file);
        if (kSuccess(status))
            status = closed;
    }
    // Reached with success only if the descriptors and any file output went well, so a file that
    // cannot be written also keeps the recording out of rec.
    if (kSuccess(status))
        status = RsReplayBuffer_Write(buffer, rec, 0, 0);

    kObject_Destroy(file);
    kObject_Destroy(count);
    return status;
}

kStatus RoBridge_UpdateDescriptors(RsReplayInfo info, const kChar* name)
{
    // Names are compared in full, and the first match ends the search without changing the
    // information.
    for (kSize i = 0; i < RsReplayInfo_StreamCount(info); ++i)
        if (kStrCompare(RsReplayInfo_StreamNameAt(info, i), name) == 0)
            return kOK;
    return RsReplayInfo_AddStream(info, name);
}
