// The command set of the control channel: each function is its command's row of the table with its
// arguments and results.
#include <RoRer/Internal/RoControl.h>
#include <RoRer/Internal/RoControlExchange.h>

#include <initializer_list>

using namespace RoControlExchange;

namespace
{
// Turns the client's calls into exchanges on the control channel: a function picks its Command
// constant, supplies one callable that writes the arguments and one that reads the results, and
// passes them to Run, which begins, sends, receives and ends the reply. The small helpers cover
// the recurring argument and result shapes. Two-phase commands split this: the Begin function uses
// Send and returns without waiting, and the End function uses Complete to read the reply. They
// share the channel and its serializer, so an End belongs after its own Begin, with no other
// command between. Fields are written and read in wire order.
kStatus Plain(RoControl control, const Command& command)
{
    return Run(control, command, NoArguments, NoResults);
}

// Sends one unsigned byte as the only argument; the on/off setters pass their kBool through here.
kStatus SendByte(RoControl control, const Command& command, k8u value)
{
    return Run(
        control, command, [=](kSerializer s) { return kSerializer_Write8u(s, value); }, NoResults);
}

// Sends one signed 32-bit argument, the form in which the enumeration-like settings travel.
kStatus SendS32(RoControl control, const Command& command, k32s value)
{
    return Run(
        control, command, [=](kSerializer s) { return kSerializer_Write32s(s, value); }, NoResults);
}

// A flag byte: true when not 0, or with exactlyOne only when 1.
kStatus ReadFlag(RoControl control, const Command& command, kBool* enabled, bool exactlyOne = false)
{
    // The reply byte lands in a local first, so the caller's flag stays as it was when the
    // exchange fails.
    k8u value = 0;

    // A null output is passed on as null, which makes ReadOne refuse the call before sending; the
    // assignment below is therefore never reached with a null pointer. A reply byte of 2 gives
    // kTRUE by default and kFALSE with exactlyOne.
    kCheck(ReadOne(control, command, enabled ? &value : kNULL, kSerializer_Read8u));
    *enabled = (exactlyOne ? value == 1 : value != 0) ? kTRUE : kFALSE;
    return kOK;
}

// Writes each text in its own 64-character field, in list order, so two texts take 128 characters
// whatever their lengths. A text keeps at most 63 characters before its terminator.
kStatus SendTexts(RoControl control, const Command& command, std::initializer_list<const kChar*> texts)
{
    // Capturing by reference is enough, because Run calls the writer before it returns and the
    // caller's list lives until then.
    return Run(
        control, command,
        [&](kSerializer s) {
            for (const kChar* text : texts)
                kCheck(WriteText(s, text, TextField));
            return kOK;
        },
        NoResults);
}

// u32 count, then each item as u32.
template <typename T>
kStatus SendList(RoControl control, const Command& command, const T* items, kSize count, bool refuseEmpty)
{
    // An empty list may come with a null pointer unless refuseEmpty is set; a null pointer with a
    // count above 0 is refused in both cases. This runs before the compatibility check in Run, so
    // bad arguments give kERROR_PARAMETER even on a client that is not compatible.
    if ((refuseEmpty && count == 0) || (!items && count > 0))
        return kERROR_PARAMETER;

    return Run(
        control, command,
        [&](kSerializer s) {
            // The count goes first, then the items narrowed to 32 bits: the items 7 and 9 are sent
            // as 2, 7, 9, and an empty list as a single 0.
            kCheck(kSerializer_Write32u(s, (k32u)count));
            for (kSize i = 0; i < count; ++i)
                kCheck(kSerializer_Write32u(s, (k32u)items[i]));
            return kOK;
        },
        NoResults);
}

// Sends a secret, then clears what the channel kept of it.
template <class Write>
kStatus RunWithSecret(RoControl control, const Command& command, Write&& write)
{
    // The status is kept instead of being checked with kCheck, since an early return on failure
    // would skip the clearing and leave the secret in the channel's buffers.
    kStatus status = Run(control, command, write, NoResults);
    ClearSentBytes(kCast(RoControl, control)->control);
    return status;
}

// The operation id of an alignment or exposure auto-set: read and not used.
kStatus SkipOperationId(kSerializer serializer)
{
    // The value must still be taken from the reply. If that read fails, Complete ends the reply
    // and returns the failure.
    k32s operation = 0;
    return kSerializer_Read32s(serializer, &operation);
}

// The flag name in its 256-character field; kERROR_PARAMETER when the copy fails outright.
kStatus CopyFlagName(kChar (&field)[FlagNameField], const kChar* name)
{
    // The field arrives uninitialised and is later sent at its full width, so it is zeroed first
    // to keep stack contents off the wire. Taking the array by reference makes sizeof give the
    // whole field and not the size of a pointer.
    kMemSet(field, 0, sizeof(field));
    // Only kERROR is turned into a failure; any other status of the copy counts as success.
    return kStrCopy(field, sizeof(field), name) == kERROR ? kERROR_PARAMETER : kOK;
}
} // namespace

// Returns once the command is sent; RoControl_EndStart collects the reply and with it the outcome.
kStatus RoControl_BeginStart(RoControl control)
{
    return Send(control, BeginStart, NoArguments);
}

// Complete takes no Command, so nothing here ties the reply to the start command; the order of the
// calls does that.
kStatus RoControl_EndStart(RoControl control)
{
    return Complete(control, NoResults);
}

// Same pattern as RoControl_BeginStart, with one signed 64-bit argument.
kStatus RoControl_BeginScheduledStart(RoControl control, k64s value)
{
    return Send(control, BeginScheduledStart, [=](kSerializer s) { return kSerializer_Write64s(s, value); });
}

kStatus RoControl_EndScheduledStart(RoControl control)
{
    return Complete(control, NoResults);
}

// Its table row is unchecked, so a stop can also be sent by a client that is not compatible,
// unlike the start commands.
kStatus RoControl_BeginStop(RoControl control)
{
    return Send(control, BeginStop, NoArguments);
}

kStatus RoControl_EndStop(RoControl control)
{
    return Complete(control, NoResults);
}

kStatus RoControl_BeginSnapshot(RoControl control)
{
    return Send(control, BeginSnapshot, NoArguments);
}

kStatus RoControl_EndSnapshot(RoControl control)
{
    return Complete(control, NoResults);
}

kStatus RoControl_BeginAlignment(RoControl control)
{
    return Send(control, BeginAlignment, NoArguments);
}

// Unlike the start, stop and snapshot replies, this one carries a value, which SkipOperationId
// consumes.
kStatus RoControl_EndAlignment(RoControl control)
{
    return Complete(control, SkipOperationId);
}

kStatus RoControl_BeginExposureAutoSet(RoControl control, RoRole role)
{
    return Send(control, BeginExposureAutoSet, [=](kSerializer s) { return kSerializer_Write32s(s, role); });
}

kStatus RoControl_EndExposureAutoSet(RoControl control)
{
    return Complete(control, SkipOperationId);
}

// ReadOne deduces one type from both the output and the read function, so RoMode must be the same
// type as k32s for this to compile. The other getters that pass a kSerializer_Read function depend
// on the same match.
kStatus RoControl_GetScanMode(RoControl control, RoMode* mode)
{
    return ReadOne(control, GetScanMode, mode, kSerializer_Read32s);
}

// The output is written only after the whole reply was read and ended; on failure it keeps its old
// value.
kStatus RoControl_GetTimestamp(RoControl control, k64u* timestamp)
{
    return ReadOne(control, GetTimestamp, timestamp, kSerializer_Read64u);
}

kStatus RoControl_GetEncoder(RoControl control, k64s* encoder)
{
    return ReadOne(control, GetEncoder, encoder, kSerializer_Read64s);
}

// Unchecked in the table, so it is sent without regard to compatibility.
kStatus RoControl_ResetEncoder(RoControl control)
{
    return Plain(control, ResetEncoder);
}

kStatus RoControl_Trigger(RoControl control)
{
    return Plain(control, Trigger);
}

// Waits for the reply, unlike RoControl_BeginScheduledStart, which sends the same kind of
// argument.
kStatus RoControl_SetDataTime(RoControl control, k64s dateTime)
{
    return Run(
        control, SetDataTime, [=](kSerializer s) { return kSerializer_Write64s(s, dateTime); }, NoResults);
}

kStatus RoControl_Login(RoControl control, RoUser user, const kChar* password)
{
    // Two copies of the password are wiped: WriteText zeroes its local field, and RunWithSecret
    // clears the channel. The caller's own buffer is not touched.
    return RunWithSecret(control, Login, [&](kSerializer s) {
        kCheck(kSerializer_Write32s(s, user));
        // The password goes in a 64-character field, so only its first 63 characters are sent; a
        // null password sends a field of zeros.
        return WriteText(s, password, TextField, true);
    });
}

// Has the same argument layout and the same wiping as RoControl_Login; only the command differs.
kStatus RoControl_ChangePassword(RoControl control, RoUser user, const kChar* password)
{
    return RunWithSecret(control, ChangePassword, [&](kSerializer s) {
        kCheck(kSerializer_Write32s(s, user));
        return WriteText(s, password, TextField, true);
    });
}

kStatus RoControl_SetSecurityLevel(RoControl control, RoSecurityLevel level)
{
    return SendS32(control, SetSecurityLevel, (k32s)level);
}

kStatus RoControl_ChangeBuddy(RoControl control, kBool add, k32u buddyId)
{
    // Removal is expressed as id 0, so buddyId is ignored when add is false: add false with
    // buddyId 42 sends 0.
    k32u sent = add ? buddyId : 0;
    return Run(
        control, ChangeBuddy, [=](kSerializer s) { return kSerializer_Write32u(s, sent); }, NoResults);
}

// An empty list is accepted here and sent as a count of 0, in contrast to the two remove
// functions.
kStatus RoControl_AssignBuddies(RoControl control, const k32u* buddyIds, kSize count)
{
    return SendList(control, AssignBuddies, buddyIds, count, false);
}

// An empty list is refused with kERROR_PARAMETER and nothing is sent.
kStatus RoControl_RemoveBuddiesById(RoControl control, const k32u* buddyIds, kSize count)
{
    return SendList(control, RemoveBuddiesById, buddyIds, count, true);
}

// Takes positions of type kSize where RoControl_RemoveBuddiesById takes ids; SendList narrows each
// to 32 bits for the wire.
kStatus RoControl_RemoveBuddies(RoControl control, const kSize* buddyIndexes, kSize count)
{
    return SendList(control, RemoveBuddies, buddyIndexes, count, true);
}

kStatus RoControl_ClearAlignment(RoControl control)
{
    return Plain(control, ClearAlignment);
}

kStatus RoControl_SetAlignmentReference(RoControl control, RoAlignmentRef reference)
{
    return SendS32(control, SetAlignmentReference, reference);
}

kStatus RoControl_GetAlignmentReference(RoControl control, RoAlignmentRef* reference)
{
    return ReadOne(control, GetAlignmentReference, reference, kSerializer_Read32s);
}

kStatus RoControl_Reset(RoControl control)
{
    return Plain(control, Reset);
}

// An unchecked command, like RoControl_Reset, so it also works for a client that is not
// compatible. The byte tells the device whether the address is restored too.
kStatus RoControl_RestoreFactory(RoControl control, kBool restoreAddress)
{
    return SendByte(control, RestoreFactory, (k8u)restoreAddress);
}

kStatus RoControl_PlaybackStep(RoControl control, RoSeekDirection direction)
{
    return SendS32(control, PlaybackStep, direction);
}

kStatus RoControl_PlaybackPosition(RoControl control, kSize* position, kSize* count)
{
    k32u values[2] = {0, 0};

    // Both outputs are required, and this is tested before anything is sent.
    if (!position || !count)
        return kERROR_PARAMETER;
    // The reply holds two u32 values, position first and count second. They go through a local
    // array, so neither output changes unless the whole exchange succeeds.
    kCheck(Run(control, PlaybackPosition, NoArguments,
               [&](kSerializer s) { return kSerializer_Read32uArray(s, values, 2); }));
    *position = values[0];
    *count = values[1];
    return kOK;
}

// The position travels as 32 bits, the same width that RoControl_PlaybackPosition reads back.
kStatus RoControl_PlaybackSeek(RoControl control, kSize position)
{
    return Run(
        control, PlaybackSeek, [=](kSerializer s) { return kSerializer_Write32u(s, (k32u)position); }, NoResults);
}

kStatus RoControl_ClearReplayData(RoControl control)
{
    return Plain(control, ClearReplayData);
}

kStatus RoControl_SetRecordingEnabled(RoControl control, kBool enable)
{
    return SendByte(control, SetRecordingEnabled, (k8u)enable);
}

// The one getter here that asks for exactlyOne: only a reply byte of 1 means enabled.
kStatus RoControl_GetRecordingEnabled(RoControl control, kBool* enabled)
{
    return ReadFlag(control, GetRecordingEnabled, enabled, true);
}

kStatus RoControl_SetInputSource(RoControl control, RoInputSource source)
{
    return SendS32(control, SetInputSource, source);
}

kStatus RoControl_GetInputSource(RoControl control, RoInputSource* source)
{
    return ReadOne(control, GetInputSource, source, kSerializer_Read32s);
}

// Two results are kept apart: the returned status tells whether the exchange worked, and the flag,
// set only on success, carries the reply's byte.
kStatus RoControl_Simulate(RoControl control, kBool* isBufferValid)
{
    return ReadFlag(control, Simulate, isBufferValid);
}

kStatus RoControl_ClearMeasurementStats(RoControl control)
{
    return Plain(control, ClearMeasurementStats);
}

// The three arguments differ in width, 16, 64 and 8 bits, so both their order and the write
// functions are part of the wire format.
kStatus RoControl_ScheduleDigital(RoControl control, k16u index, k64s target, k8u value)
{
    return Run(
        control, ScheduleDigital,
        [=](kSerializer s) {
            kCheck(kSerializer_Write16u(s, index));
            kCheck(kSerializer_Write64s(s, target));
            return kSerializer_Write8u(s, value);
        },
        NoResults);
}

// Differs from RoControl_ScheduleDigital in its last field, which is a signed 32-bit value instead
// of a byte.
kStatus RoControl_ScheduleAnalog(RoControl control, k16u index, k64s target, k32s value)
{
    return Run(
        control, ScheduleAnalog,
        [=](kSerializer s) {
            kCheck(kSerializer_Write16u(s, index));
            kCheck(kSerializer_Write64s(s, target));
            return kSerializer_Write32s(s, value);
        },
        NoResults);
}

// The setting takes 16 bits and the cable length 32, the same layout that RoControl_GetVoltage
// reads.
kStatus RoControl_SetVoltage(RoControl control, RoVoltageSetting voltage, k32u cableLength)
{
    return Run(
        control, SetVoltage,
        [=](kSerializer s) {
            kCheck(kSerializer_Write16u(s, voltage));
            return kSerializer_Write32u(s, cableLength);
        },
        NoResults);
}

kStatus RoControl_GetVoltage(RoControl control, RoVoltageSetting* voltage, k32u* cableLength)
{
    k16u setting = 0;
    k32u length = 0;

    // Both values are read whatever the caller asked for, because the cable length can only be
    // reached by reading the setting ahead of it.
    kCheck(Run(control, GetVoltage, NoArguments, [&](kSerializer s) {
        kCheck(kSerializer_Read16u(s, &setting));
        return kSerializer_Read32u(s, &length);
    }));
    // Either output may be null when the caller does not want it, unlike most getters here, which
    // refuse a null output.
    if (voltage)
        *voltage = setting;
    if (cableLength)
        *cableLength = length;
    return kOK;
}

kStatus RoControl_SetLaserState(RoControl control, kBool enable)
{
    return SendByte(control, SetLaserState, (k8u)enable);
}

kStatus RoControl_SetLeanAndMean(RoControl control, kBool enable)
{
    return SendByte(control, SetLeanAndMean, (k8u)enable);
}

kStatus RoControl_SetIsEmulator(RoControl control, kBool value)
{
    return SendByte(control, SetIsEmulator, (k8u)value);
}

kStatus RoControl_SetAutoStartEnabled(RoControl control, kBool enable)
{
    return SendByte(control, SetAutoStartEnabled, (k8u)enable);
}

kStatus RoControl_GetAutoStartEnabled(RoControl control, kBool* enabled)
{
    return ReadFlag(control, GetAutoStartEnabled, enabled);
}

kStatus RoControl_SetReplayProtectionEnabled(RoControl control, kBool enable)
{
    return SendByte(control, SetReplayProtectionEnabled, (k8u)enable);
}

kStatus RoControl_GetReplayProtectionEnabled(RoControl control, kBool* enabled)
{
    return ReadFlag(control, GetReplayProtectionEnabled, enabled);
}

kStatus RoControl_SetQuickEditEnabled(RoControl control, kBool enable)
{
    return SendByte(control, SetQuickEditEnabled, (k8u)enable);
}

kStatus RoControl_GetQuickEditEnabled(RoControl control, kBool* enabled)
{
    return ReadFlag(control, GetQuickEditEnabled, enabled);
}

kStatus RoControl_SetRamImageEnabled(RoControl control, kBool enable)
{
    return SendByte(control, SetRamImageEnabled, (k8u)enable);
}

kStatus RoControl_GetRamImageEnabled(RoControl control, kBool* enabled)
{
    return ReadFlag(control, GetRamImageEnabled, enabled);
}

kStatus RoControl_WriteRamImage(RoControl control, RoRole role, kSize cameraIndex, kSize stateIndex, kSize frameIndex,
                                kImage image)
{
    // Four 32-bit numbers saying where the image belongs come first, then the image as a
    // serialized object; the three indexes are narrowed from kSize.
    return Run(
        control, WriteRamImage,
        [=](kSerializer s) {
            kCheck(kSerializer_Write32s(s, role));
            kCheck(kSerializer_Write32u(s, (k32u)cameraIndex));
            kCheck(kSerializer_Write32u(s, (k32u)stateIndex));
            kCheck(kSerializer_Write32u(s, (k32u)frameIndex));
            return kSerializer_WriteObject(s, image);
        },
        NoResults);
}

// The order in the list is the order on the wire: type first, then name. RoControl_AddNewTool and
// RoControl_DeleteNewTool follow it too.
kStatus RoControl_AddTool(RoControl control, const kChar* type, const kChar* name)
{
    return SendTexts(control, AddTool, {type, name});
}

kStatus RoControl_AddMeasurement(RoControl control, kSize index, const kChar* type, const kChar* name)
{
    // SendTexts does not fit here because the index has to precede the two text fields.
    return Run(
        control, AddMeasurement,
        [&](kSerializer s) {
            kCheck(kSerializer_Write32u(s, (k32u)index));
            kCheck(WriteText(s, type, TextField));
            return WriteText(s, name, TextField);
        },
        NoResults);
}

kStatus RoControl_AddNewTool(RoControl control, const kChar* type, const kChar* name)
{
    return SendTexts(control, AddNewTool, {type, name});
}

kStatus RoControl_DeleteNewTool(RoControl control, const kChar* type, const kChar* name)
{
    return SendTexts(control, DeleteNewTool, {type, name});
}

kStatus RoControl_CreateModel(RoControl control, const kChar* name)
{
    return SendTexts(control, CreateModel, {name});
}

kStatus RoControl_DetectModelEdges(RoControl control, const kChar* name, k16u sensitivity)
{
    return Run(
        control, DetectModelEdges,
        [&](kSerializer s) {
            // The name always fills 64 characters, so the sensitivity sits at the same offset for
            // every name.
            kCheck(WriteText(s, name, TextField));
            return kSerializer_Write16u(s, sensitivity);
        },
        NoResults);
}

kStatus RoControl_SetFlag(RoControl control, const kChar* name, const kChar* value)
{
    kChar field[FlagNameField];

    // Run repeats this check. Doing it first means that a client that is not compatible gets
    // kERROR_STATE even when the name or value is also bad.
    kCheck(CheckCompatible(control, SetFlag));
    kCheck(CopyFlagName(field, name));
    // Must stay ahead of kStrLength, which needs a real string.
    if (!value)
        return kERROR_PARAMETER;

    // The length leaves out the terminator, and so does the text that is sent: the value "12.5"
    // goes out as the 256-character name field, the count 4 and then 4 characters.
    kSize length = kStrLength(value);
    return Run(
        control, SetFlag,
        [&](kSerializer s) {
            kCheck(kSerializer_WriteCharArray(s, field, FlagNameField));
            kCheck(kSerializer_Write32u(s, (k32u)length));
            return kSerializer_WriteCharArray(s, value, length);
        },
        NoResults);
}

kStatus RoControl_GetFlag(RoControl control, const kChar* name, kString value)
{
    kChar field[FlagNameField];

    // Gives kERROR_STATE precedence over the parameter errors, as in RoControl_SetFlag.
    kCheck(CheckCompatible(control, GetFlag));
    kCheck(CopyFlagName(field, name));
    if (!value)
        return kERROR_PARAMETER;

    return Run(
        control, GetFlag, [&](kSerializer s) { return kSerializer_WriteCharArray(s, field, FlagNameField); },
        [&](kSerializer s) {
            // The temporary buffer comes from the string's own allocator and must go back to the
            // same one below.
            kAlloc alloc = kObject_Alloc(value);
            kByte* chars = kNULL;
            k32u length = 0;

            // The string is changed only once the whole value has arrived.
            kCheck(kSerializer_Read32u(s, &length));
            // An early return here leaks nothing, since ReadSizedBytes hands out the buffer only
            // when every byte was read.
            kCheck(ReadSizedBytes(s, alloc, length, &chars));
            // The status is held and not checked at once, so that the buffer is freed also when
            // the string cannot be resized; the characters are copied only after a successful
            // resize.
            kStatus status = kString_SetLength(value, length);
            if (kSuccess(status))
                kMemCopy(kString_Chars(value), chars, length);
            kAlloc_Free(alloc, chars);
            return status;
        });
}

kStatus RoControl_GetRuntimeVariables(RoControl control, kSize startIndex, kSize length, k32s* values)
{
    // Tested before the pointer, so an incompatible client gets kERROR_STATE even with null
    // values.
    kCheck(CheckCompatible(control, GetRuntimeVariables));
    if (!values)
        return kERROR_PARAMETER;

    return Run(
        control, GetRuntimeVariables,
        [=](kSerializer s) {
            kCheck(kSerializer_Write32u(s, (k32u)startIndex));
            return kSerializer_Write32u(s, (k32u)length);
        },
        [=](kSerializer s) {
            // Two u32 stand ahead of the values in the reply; reading them brings the serializer
            // to the first value.
            k32u echoed[2];

            kCheck(kSerializer_Read32uArray(s, echoed, 2));
            // Reads straight into the caller's array, which must have room for length items. If
            // the read fails part-way, the array's contents should not be relied on.
            return kSerializer_Read32sArray(s, values, length);
        });
}

kStatus RoControl_SetRuntimeVariables(RoControl control, kSize startIndex, kSize length, const k32s* values)
{
    kCheck(CheckCompatible(control, SetRuntimeVariables));
    if (!values)
        return kERROR_PARAMETER;

    // Sends start, count and then the values: startIndex 2 with length 3 goes out as 2, 3 and
    // three signed 32-bit numbers. The array must hold at least length items.
    return Run(
        control, SetRuntimeVariables,
        [=](kSerializer s) {
            kCheck(kSerializer_Write32u(s, (k32u)startIndex));
            kCheck(kSerializer_Write32u(s, (k32u)length));
            return kSerializer_Write32sArray(s, values, length);
        },
        NoResults);
}

kStatus RoControl_RuntimeVariableCount(RoControl control, kSize* count)
{
    // A k32u local is needed because the reply has 32 bits while the output is a kSize, and
    // ReadOne requires the two types to match.
    k32u value = 0;

    kCheck(CheckCompatible(control, RuntimeVariableCount));
    // A null count is handed on as null and refused by ReadOne, so the assignment below runs only
    // with a valid pointer and a complete reply.
    kCheck(ReadOne(control, RuntimeVariableCount, count ? &value : kNULL, kSerializer_Read32u));
    *count = value;
    return kOK;
}
