// Commands that change or save the sensor as a whole: the upgrade on the upgrade channel with its status,
// backup and restore on the control channel.
#include <RoRer/Internal/RoControl.h>
#include <RoRer/Internal/RoControlExchange.h>

using namespace RoControlExchange;

namespace
{
constexpr k64s stageSucceeded = 0;
constexpr k64s stageApplyAgain = 2;

// The upgrade channel, initialised (after a close) and connected on first use; it stays connected until
// the client is closed.
kStatus OpenUpgradeChannel(RoControl control, RoControlChannel** channel)
{
    RoControlChannel* upgrade = kCast(RoControl, control)->upgrade;

    if (!upgrade->client)
        kCheck(RoControl_InitChannel(control, upgrade));
    kCheck(RoControl_ConnectChannel(control, upgrade));
    *channel = upgrade;
    return kOK;
}

// One command on the upgrade channel; a control reply still pending is left for the control channel.
template <class Write, class Read>
kStatus RunUpgrade(RoControl control, const Command& command, Write&& write, Read&& read)
{
    RoControlChannel* channel = kNULL;

    kCheck(OpenUpgradeChannel(control, &channel));
    kCheck(RoControl_BeginLegacyCommand(control, channel, command.id, command.timeout));
    kCheck(write(channel->serializer));
    kCheck(RoControl_LegacySendAndReceive(control, channel));
    return Finish(control, channel, read);
}
} // namespace

kStatus RoControl_BeginUpgrade(RoControl control, const void* data, kSize size)
{
    if (!data && size > 0)
        return kERROR_PARAMETER;

    return RunUpgrade(
        control, BeginUpgrade,
        [&](kSerializer s) {
            kCheck(kSerializer_Write64s(s, (k64s)size));
            return kSerializer_WriteByteArray(s, (const kByte*)data, size);
        },
        NoResults);
}

kStatus RoControl_GetUpgradeStatusEx(RoControl control, k32s* stage, k32s* progress)
{
    k64s stage64 = 0, progress64 = 0;

    if (!stage || !progress)
        return kERROR_PARAMETER;
    kCheck(RunUpgrade(control, GetUpgradeStatusEx, NoArguments, [&](kSerializer s) {
        kCheck(kSerializer_Read64s(s, &stage64));
        return kSerializer_Read64s(s, &progress64);
    }));
    *stage = (k32s)stage64;
    *progress = (k32s)progress64;
    return kOK;
}

kStatus RoControl_GetUpgradeStatus(RoControl control, kBool* complete, kBool* succeeded, k32s* progress)
{
    k32s stage = 0, percent = 0;

    if (!complete || !succeeded || !progress)
        return kERROR_PARAMETER;
    kCheck(RoControl_GetUpgradeStatusEx(control, &stage, &percent));
    *complete = (stage <= stageSucceeded || stage == stageApplyAgain) ? kTRUE : kFALSE;
    *succeeded = (stage == stageSucceeded) ? kTRUE : kFALSE;
    *progress = percent;
    return kOK;
}

kStatus RoControl_Backup(RoControl control, kByte** fileData, kSize* size, kAlloc allocator)
{
    return ReadBuffer(control, Backup, NoArguments, fileData, size, allocator);
}

kStatus RoControl_Restore(RoControl control, const void* fileData, kSize size)
{
    kCheck(CheckCompatible(control, Restore));
    kCheck(CheckSizedBytes(fileData, size));
    return Run(
        control, Restore, [&](kSerializer s) { return WriteSizedBytes(s, fileData, size); }, NoResults);
}
