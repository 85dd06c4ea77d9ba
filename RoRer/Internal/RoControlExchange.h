// What the control client's command functions share, for their own sources: the command table as
// constants, the common pattern of one exchange, and the channel's housekeeping.
#ifndef RO_RER_INTERNAL_RO_CONTROL_EXCHANGE_H
#define RO_RER_INTERNAL_RO_CONTROL_EXCHANGE_H

#include <RoRer/Internal/RoControl.h>
#include <RoRer/Internal/RoControlCommandTable.h>

namespace RoControlExchange
{
struct Command
{
    k16u id;
    k64u timeout;
    bool checked;
};

#define xRO_CONTROL_COMMAND(NAME, ID, TIMEOUT, CHECKED) inline constexpr Command NAME{ID, TIMEOUT, CHECKED != 0};
RO_CONTROL_COMMANDS(xRO_CONTROL_COMMAND)
RO_CONTROL_UPGRADE_COMMANDS(xRO_CONTROL_COMMAND)
#undef xRO_CONTROL_COMMAND

// An initialised and connected channel.
inline bool IsOpen(const RoControlChannel* channel)
{
    return channel->client && channel->isConnected;
}

// Destroys the channel's objects: its commands answer kERROR_STATE until the client is opened again
// (the upgrade channel: until an upgrade command initialises it again).
void CloseChannel(RoControlChannel* channel);

// Requests the stop of a running chunked-data stream and waits for its thread to end.
kStatus StopStream(RoControl control);

// Zeroes what the channel's serializer and TCP client keep of the bytes written through them.
void ClearSentBytes(RoControlChannel* channel);

constexpr kSize TextField = 64;
constexpr kSize FlagNameField = 256;

// A text in a zero-filled field of `width` characters (at most 256), cut to fit with its terminator; a
// null text leaves the field zero. A secret's copy is zeroed once written.
inline kStatus WriteText(kSerializer serializer, const kChar* text, kSize width, bool secret = false)
{
    kChar field[FlagNameField] = {};

    if (text)
        kStrCopy(field, width, text);
    kStatus status = kSerializer_WriteCharArray(serializer, field, width);
    if (secret)
        kMemSet(field, 0, sizeof(field));
    return status;
}

// A received 64-character field, terminated however the field ends: at most 64 characters.
typedef kChar ReceivedText[TextField + 1];

inline kStatus ReadText(kSerializer serializer, ReceivedText text)
{
    text[TextField] = 0;
    return kSerializer_ReadCharArray(serializer, text, TextField);
}

inline kStatus NoArguments(kSerializer)
{
    return kOK;
}

inline kStatus NoResults(kSerializer)
{
    return kOK;
}

// kERROR_STATE when the command is checked and the client not compatible.
inline kStatus CheckCompatible(RoControl control, const Command& command)
{
    return (command.checked && !kCast(RoControl, control)->isCompatible) ? kERROR_STATE : kOK;
}

// Writes a byte count as u32 and the bytes.
inline kStatus WriteSizedBytes(kSerializer serializer, const void* data, kSize size)
{
    kCheck(kSerializer_Write32u(serializer, (k32u)size));
    return kSerializer_WriteByteArray(serializer, (const kByte*)data, size);
}

// Refuses bytes that cannot travel with a u32 count: kERROR_PARAMETER.
inline kStatus CheckSizedBytes(const void* data, kSize size)
{
    return ((!data && size > 0) || (k64u)size > 0xFFFFFFFFu) ? kERROR_PARAMETER : kOK;
}

// Begins the command on the control channel and writes its arguments.
template <class Write>
kStatus Begin(RoControl control, const Command& command, Write&& write)
{
    RoControlChannel* channel = kCast(RoControl, control)->control;

    kCheck(CheckCompatible(control, command));
    kCheck(RoControl_BeginCommand(control, channel, command.id, command.timeout));
    return write(channel->serializer);
}

// Reads the results of a reply whose header was read, and ends the reply whatever the results gave:
// the first failure is returned.
template <class Read>
kStatus Finish(RoControl control, RoControlChannel* channel, Read&& read)
{
    kStatus status = read(channel->serializer);
    kStatus ended = RoControl_EndResponse(control, channel);

    return kSuccess(status) ? ended : status;
}

// Begins the command on the control channel, writes its arguments and sends it, without waiting.
template <class Write>
kStatus Send(RoControl control, const Command& command, Write&& write)
{
    kCheck(Begin(control, command, write));
    return RoControl_Send(control, kCast(RoControl, control)->control);
}

// Reads the reply of a command sent earlier (a two-phase End), with no compatibility check.
template <class Read>
kStatus Complete(RoControl control, Read&& read)
{
    RoControlChannel* channel = kCast(RoControl, control)->control;

    kCheck(RoControl_Receive(control, channel));
    return Finish(control, channel, read);
}

// One command: the compatibility check when the command has it, begin, arguments, send and receive,
// results, end. Any failure ends it with its status.
template <class Write, class Read>
kStatus Run(RoControl control, const Command& command, Write&& write, Read&& read)
{
    RoControlChannel* channel = kCast(RoControl, control)->control;

    kCheck(Begin(control, command, write));
    kCheck(RoControl_SendAndReceive(control, channel));
    return Finish(control, channel, read);
}
// A command without arguments whose results are one value, stored only when the whole reply was read;
// a null output is refused, unsent.
template <typename T>
kStatus ReadOne(RoControl control, const Command& command, T* output, kStatus (*read)(kSerializer, T*))
{
    T value{};

    if (!output)
        return kERROR_PARAMETER;
    kCheck(Run(control, command, NoArguments, [&](kSerializer s) { return read(s, &value); }));
    *output = value;
    return kOK;
}
// Reads a result of `length` bytes: a length beyond the reply's end fails with kERROR_FORMAT before
// anything is allocated. The bytes are read in steps of at most 64 KiB into a buffer of the allocator that
// grows (doubling) as they arrive, so a length that the reply declares and never sends costs no more
// memory than the bytes sent. The buffer is handed out only when every byte was read.
kStatus ReadSizedBytes(kSerializer serializer, kAlloc alloc, k32u length, kByte** data);

// A command whose results are a u32 count and that many bytes: a new buffer of the allocator (null: the
// application's) for the caller, given only when the whole reply was read (ReadSizedBytes).
template <class Write>
kStatus ReadBuffer(RoControl control, const Command& command, Write&& write, kByte** data, kSize* size,
                   kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kByte* buffer = kNULL;
    k32u length = 0;

    kCheck(CheckCompatible(control, command));
    if (!data || !size)
        return kERROR_PARAMETER;

    kStatus status = Run(control, command, write, [&](kSerializer s) {
        kCheck(kSerializer_Read32u(s, &length));
        return ReadSizedBytes(s, alloc, length, &buffer);
    });
    if (!kSuccess(status))
    {
        kAlloc_Free(alloc, buffer);
        return status;
    }
    *data = buffer;
    *size = length;
    return kOK;
}
} // namespace RoControlExchange

#endif
