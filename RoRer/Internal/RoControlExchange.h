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
} // namespace RoControlExchange

#endif
