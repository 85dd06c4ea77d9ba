// The information and state commands: the sensor's own record, the records of the sensors it knows, its
// buddies, and its state record.
#include <RoRer/Internal/RoControl.h>
#include <RoRer/Internal/RoControlExchange.h>

using namespace RoControlExchange;

namespace
{
// The bytes ReadBuddies takes from each record itself: a 32-bit id and a 32-bit state.
constexpr k16u buddyRecordFixedSize = 8;
// How many fields ReadStates reads whatever the count says, from sensorState to autoStartEnabled.
// It is also the index of the first optional field.
constexpr k32u alwaysPresentStates = 11;

// Empties the list of records (they are disposed), then reads count records into new objects of the
// client's allocator. A record that fails is destroyed; the ones before it stay in the list.
template <class ReadRecord>
kStatus ReadRemotes(RoControl control, kArrayList list, k64s count, ReadRecord&& read)
{
    kCheck(kArrayList_Purge(list));

    // The 64-bit signed index holds both the signed count of GetSensorInfo and the unsigned one of
    // GetSensorInfoV2. A zero or negative count reads nothing and leaves the list empty.
    for (k64s i = 0; i < count; ++i)
    {
        RoSensorInfo info = kNULL;

        kCheck(RoSensorInfo_Construct(&info, kObject_Alloc(control)));
        kStatus status = read(info);
        // The list stores the object handle, so a successful add hands the record to the list.
        // Until then this function must destroy it.
        if (kSuccess(status))
            status = kArrayList_AddT(list, &info);
        if (!kSuccess(status))
        {
            kObject_Destroy(info);
            return status;
        }
    }
    return kOK;
}

// The buddy records: u32 count, u16 size (at least 8 when records follow), then id, state and the rest
// of each record skipped.
kStatus ReadBuddies(kSerializer serializer, kArrayList buddies)
{
    k32u count = 0;
    k16u size = 0;

    kCheck(kSerializer_Read32u(serializer, &count));
    kCheck(kSerializer_Read16u(serializer, &size));
    // A null list means the caller does not want buddies; the records are then left unread.
    if (!buddies)
        return kOK;
    kCheck(kArrayList_Clear(buddies));
    // Keeps the skip at the end of the loop from going below zero. With no records the size is not
    // checked, and on this error the list is already empty.
    if (count > 0 && size < buddyRecordFixedSize)
        return kERROR_FORMAT;

    for (k32u i = 0; i < count; ++i)
    {
        RoBuddyInfo buddy = {};

        kCheck(kSerializer_Read32u(serializer, &buddy.id));
        kCheck(kSerializer_Read32s(serializer, &buddy.state));
        kCheck(kArrayList_AddT(buddies, &buddy));
        // Moves to the start of the next record: a size of 8 skips nothing, a size of 12 skips 4
        // bytes.
        kCheck(kSerializer_AdvanceRead(serializer, size - buddyRecordFixedSize));
    }
    return kOK;
}

// The state fields after the count, each read only when the count says it is there.
kStatus ReadStates(kSerializer serializer, RoStates* states)
{
    k32u count = 0;
    k32u field = 0;

    kCheck(kSerializer_Read32u(serializer, &count));
    kCheck(kSerializer_Read32s(serializer, &states->sensorState));
    kCheck(kSerializer_Read32s(serializer, &states->loginType));
    kCheck(kSerializer_Read32s(serializer, &states->alignmentReference));
    kCheck(kSerializer_Read32s(serializer, &states->alignmentState));
    kCheck(kSerializer_Read32s(serializer, &states->recordingEnabled));
    kCheck(kSerializer_Read32s(serializer, &states->playbackSource));
    kCheck(kSerializer_Read32u(serializer, &states->uptimeSec));
    kCheck(kSerializer_Read32u(serializer, &states->uptimeMicrosec));
    kCheck(kSerializer_Read32u(serializer, &states->playbackPos));
    kCheck(kSerializer_Read32u(serializer, &states->playbackCount));
    kCheck(kSerializer_Read32u(serializer, &field));
    states->autoStartEnabled = (kBool)field;

    k32u optional = alwaysPresentStates;
    // The index advances on every call, even when the field is absent, so the calls below must
    // stay in wire order. With a count of 13, the tests 13 <= 11 and 13 <= 12 fail and two fields
    // are read; 13 <= 13 holds, so that field and the later ones are skipped.
    auto next = [&](auto store) {
        if (count <= optional++)
            return kOK;
        kCheck(kSerializer_Read32u(serializer, &field));
        store(field);
        return kOK;
    };
    kCheck(next([&](k32u v) { states->isAccelerator = (kBool)v; }));
    // Only the low 16 bits of the field carry into the setting.
    kCheck(next([&](k32u v) { states->voltage = (RoVoltageSetting)(v & 0xFFFF); }));
    kCheck(next([&](k32u v) { states->cableLength = v; }));
    kCheck(next([&](k32u v) { states->quickEditEnabled = (kBool)v; }));
    kCheck(next([&](k32u v) { states->security = (RoSecurityLevel)v; }));
    return next([&](k32u v) { states->brandingType = (RoBrandingType)v; });
}
} // namespace

kStatus RoControl_GetSensorInfo(RoControl control, RoSensorInfo localInfo, kArrayList remoteInfoList)
{
    // Compatibility is tested before the arguments, so an incompatible command reports that error
    // even when a pointer is null.
    kCheck(CheckCompatible(control, GetSensorInfo));
    if (!localInfo || !remoteInfoList)
        return kERROR_PARAMETER;

    return Run(control, GetSensorInfo, NoArguments, [&](kSerializer s) {
        k32s count = 0;

        // The local record is filled first, so a failure in the remote records still leaves it
        // changed.
        kCheck(RoSensorInfo_Read(localInfo, s));
        kCheck(kSerializer_Read32s(s, &count));
        return ReadRemotes(control, remoteInfoList, count, [&](RoSensorInfo info) { return RoSensorInfo_Read(info, s); });
    });
}

// Unlike the two other outputs, buddyInfoList may be null.
kStatus RoControl_GetSensorInfoV2(RoControl control, RoSensorInfo localInfo, kArrayList remoteInfoList,
                                  kArrayList buddyInfoList)
{
    kCheck(CheckCompatible(control, GetSensorInfoV2));
    if (!localInfo || !remoteInfoList)
        return kERROR_PARAMETER;

    return Run(control, GetSensorInfoV2, NoArguments, [&](kSerializer s) {
        k16u size = 0;
        k32u count = 0;

        kCheck(kSerializer_Read16u(s, &size));
        kCheck(RoSensorInfo_ReadV2(localInfo, s, size, kTRUE));
        kCheck(kSerializer_Read32u(s, &count));
        // Reuses the variable that held the local record's size. The lambda below captures it by
        // reference, so this read must come before ReadRemotes.
        kCheck(kSerializer_Read16u(s, &size));
        kCheck(ReadRemotes(control, remoteInfoList, count,
                           [&](RoSensorInfo info) { return RoSensorInfo_ReadV2(info, s, size, kFALSE); }));
        return ReadBuddies(s, buddyInfoList);
    });
}

kStatus RoControl_GetStates(RoControl control, RoStates* states)
{
    kCheck(CheckCompatible(control, GetStates));
    if (!states)
        return kERROR_PARAMETER;

    // Optional fields that the reply does not carry stay zero. The checks above come first, so a
    // refused call leaves the caller's record untouched, while a failed exchange leaves it zeroed
    // or partly filled.
    kMemSet(states, 0, sizeof(RoStates));
    return Run(control, GetStates, NoArguments, [&](kSerializer s) { return ReadStates(s, states); });
}
