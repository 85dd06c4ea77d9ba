// Feeds one reply of a scripted sensor to a command of the control client, then checks that the channel
// is still in step: the next command reads its own, well-formed reply, or the channel reports closed.
//
// Input: a selector byte (the probe of the opening, or one of the commands below), a flags byte (bit 0:
// a 16-bit reply id follows, else the command's own id; bit 1: a 32-bit declared size follows, else the
// frame's true size), the reply's 32-bit status, then its results. The sensor sends exactly the declared
// size (results cut, or padded with zeros up to 256 KiB), so a channel that reads frames correctly is
// never left waiting.
#include "RoControlTestAssembly.h"
#include "ScriptedPeer.h"

#include <RoRer/Internal/RoControl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
using Bytes = RoControlTest::ScriptedPeer::Bytes;

constexpr uint32_t maxFrame = 256 * 1024;
constexpr k16u probeId = 0;
constexpr k16u versionId = 0x4511;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoControlReply: %s\n", what);
        abort();
    }
}

// A command under test: its id, the call, and whether its reply is read only by the next command.
struct Command
{
    k16u id;
    std::function<kStatus(RoControl)> call;
    bool drainedByNext;
};

kStatus ProtocolVersion(RoControl control)
{
    kVersion version = 0;
    return RoControl_GetProtocolVersion(control, &version);
}

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {versionId, ProtocolVersion, false},
    };
    return commands;
}

struct Input
{
    const uint8_t* data;
    size_t size;

    template <typename T>
    T Take()
    {
        T value = 0;
        size_t n = size < sizeof(T) ? size : sizeof(T);
        memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The reply frame the input describes for a command of the id.
Bytes Frame(Input input, k16u id)
{
    uint8_t flags = input.Take<uint8_t>();
    if (flags & 1)
        id = input.Take<uint16_t>();
    bool declared = (flags & 2) != 0;
    uint32_t size = declared ? input.Take<uint32_t>() : 0;
    int32_t status = input.Take<int32_t>();

    Bytes frame(10 + input.size);
    frame[4] = static_cast<uint8_t>(id);
    frame[5] = static_cast<uint8_t>(id >> 8);
    Put32(frame, 6, static_cast<uint32_t>(status));
    if (input.size > 0)
        memcpy(frame.data() + 10, input.data, input.size);
    if (!declared)
        size = static_cast<uint32_t>(frame.size());
    if (size >= 10)
        frame.resize(size < maxFrame ? size : maxFrame);
    Put32(frame, 0, size >= 10 && size > maxFrame ? maxFrame : size);
    return frame;
}

Bytes VersionReply()
{
    return Bytes{12, 0, 0, 0, 0x11, 0x45, 1, 0, 0, 0, 101, 21};
}

Bytes CurrentProbeReply()
{
    return Bytes{10, 0, 0, 0, 0, 0, 0x1a, 0xfc, 0xff, 0xff};
}

struct Harness
{
    Harness()
    {
        Require(kSuccess(RoControlTestAssembly::Construct(&assembly)), "the control assembly cannot be built");
        Require(kSuccess(RoControl_Construct(&control, kNULL)), "no client");
    }

    kStatus Open()
    {
        return RoControl_Open(control, kIpAddress_LoopbackV4(), peer.Port(), peer.Port());
    }

    // The channel is closed, or the next command reads its own reply.
    void CheckInStep(bool drained)
    {
        peer.Queue(VersionReply());
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            kVersion version = 0;
            kStatus status = RoControl_GetProtocolVersion(control, &version);

            if (status == kERROR_STATE)
            {
                Require(!kCast(RoControl, control)->control->isConnected, "refused on an open channel");
                return;
            }
            if (status == kOK)
            {
                Require(version == kVersion_Create(101, 21, 0, 0), "the next reply read out of step");
                return;
            }
            // Only a reply that the next command drains may fail it, once.
            Require(drained && attempt == 0, "the next command failed on an open channel");
        }
    }

    kAssembly assembly = kNULL;
    RoControl control = kNULL;
    RoControlTest::ScriptedPeer peer;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    Input input{data, size};
    size_t selector = input.Take<uint8_t>() % (Commands().size() + 1);

    harness.peer.Clear();
    if (selector == 0)
    {
        Bytes reply = Frame(input, probeId);
        harness.peer.Queue(reply);
        if (!(reply.size() >= 4 && reply[0] == 40 && reply[1] == 0 && reply[2] == 0 && reply[3] == 0))
            harness.peer.Queue(VersionReply());
        if (kSuccess(harness.Open()))
            harness.CheckInStep(false);
        return 0;
    }

    const Command& command = Commands()[selector - 1];
    if (!RoControl_IsConnected(harness.control))
    {
        harness.peer.Queue(CurrentProbeReply());
        harness.peer.Queue(VersionReply());
        Require(kSuccess(harness.Open()), "the scripted sensor cannot be opened");
    }
    harness.peer.Queue(Frame(input, command.id));
    command.call(harness.control);
    harness.CheckInStep(command.drainedByNext);
    return 0;
}
