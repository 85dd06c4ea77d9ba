// Feeds one reply of a scripted sensor to a command of the control client, then checks that the channel
// is still in step: the next command reads its own, well-formed reply, or the channel reports closed.
//
// Input: a selector byte (the probe of the opening, or one of the commands below), a flags byte (bit 0:
// a reply id follows, else the command's own id; bit 1: a declared size follows, else the frame's true size;
// bit 2: the sensor closes the connection after the frame), the reply's status, then its results; ids, sizes
// and statuses are 16, 32 and 32 bits on the control channel and 64 bits each on the upgrade channel, which a
// second scripted sensor plays. Without bit 2 the sensor sends exactly the declared size (results cut, or
// padded with zeros up to 256 KiB), so a channel that reads frames correctly is never left waiting, and the
// next command must read its own reply. With bit 2 the declared size is sent as it is, up to 4 GiB (16 EiB on
// the upgrade channel), but only the input's bytes follow before the sensor closes: the command must end,
// failing when the frame was not whole, and hold no more than the bytes sent (the fuzzer's allocation limit
// finds a result allocated from the declared size); the client is then closed.
#include "RoControlTestAssembly.h"
#include "ScriptedPeer.h"

#include <RoRer/Internal/RoControl.h>
#include <RoRer/RoSensorInfo.h>

#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kString.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

namespace
{
using Bytes = RoControlTest::ScriptedPeer::Bytes;

constexpr uint32_t maxFrame = 256 * 1024;
constexpr k16u probeId = 0;
constexpr k16u versionId = 0x4511;
constexpr k16u upgradeBeginId = 0;
constexpr k16u upgradeStatusId = 1;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoControlReply: %s\n", what);
        abort();
    }
}

// A command under test: its id, the call (given the size of the reply frame it will read), and whether
// its reply is read only by the next command.
struct Command
{
    k16u id;
    std::function<kStatus(RoControl, size_t)> call;
    bool drainedByNext = false;
    bool upgrade = false; // a command of the upgrade channel
};

// Runs a call that stores no outputs.
template <class Call>
std::function<kStatus(RoControl, size_t)> Plain(Call call)
{
    return [call](RoControl control, size_t) { return call(control); };
}

kStatus ReadFile(RoControl control, size_t frame)
{
    kByte* data = kNULL;
    kSize size = 0;
    kStatus status = RoControl_ReadFile(control, "f", &data, &size, kNULL);
    Require(size <= frame, "a file sized beyond its reply");
    kAlloc_Free(kAlloc_App(), data);
    return status;
}

kStatus GetFlag(RoControl control, size_t frame)
{
    kString value = kNULL;
    Require(kSuccess(kString_Construct(&value, "", kNULL)), "no string");
    kStatus status = RoControl_GetFlag(control, "f", value);
    Require(kString_Length(value) <= frame, "a flag sized beyond its reply");
    kObject_Destroy(value);
    return status;
}

template <bool directory>
kStatus ReadNames(RoControl control, size_t frame)
{
    kArrayList list = kNULL;
    Require(kSuccess(kArrayList_Construct(&list, kTypeOf(kText64), 0, kNULL)), "no list");
    kStatus status = directory ? RoControl_ListDirectory(control, kNULL, "r", kTRUE, list)
                               : RoControl_ReadFileList(control, list, kNULL);
    Require(kArrayList_Count(list) * 64 <= frame, "more names than the reply holds");
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        Require(((const kChar*)kArrayList_At(list, i))[63] == 0, "a name without its terminator");
    kObject_Destroy(list);
    return status;
}

// The information commands: records are never believed beyond the reply (a record takes at least a byte, a
// buddy 8).
template <bool sized>
kStatus GetSensorInfo(RoControl control, size_t frame)
{
    RoSensorInfo local = kNULL;
    kArrayList remotes = kNULL, buddies = kNULL;
    Require(kSuccess(RoSensorInfo_Construct(&local, kNULL)) &&
                kSuccess(kArrayList_Construct(&remotes, kTypeOf(RoSensorInfo), 0, kNULL)) &&
                kSuccess(kArrayList_Construct(&buddies, kTypeOf(RoBuddyInfo), 0, kNULL)),
            "no records");
    kStatus status = sized ? RoControl_GetSensorInfoV2(control, local, remotes, buddies)
                           : RoControl_GetSensorInfo(control, local, remotes);
    Require(kArrayList_Count(remotes) <= frame && kArrayList_Count(buddies) * 8 <= frame,
            "more records than the reply holds");
    kObject_Dispose(remotes);
    kObject_Destroy(buddies);
    kObject_Destroy(local);
    return status;
}

kStatus Backup(RoControl control, size_t frame)
{
    kByte* data = kNULL;
    kSize size = 0;
    kStatus status = RoControl_Backup(control, &data, &size, kNULL);
    Require(size <= frame, "a backup sized beyond its reply");
    kAlloc_Free(kAlloc_App(), data);
    return status;
}

const std::vector<Command>& Commands()
{
    static k32s values[4];
    static kChar text[80];
    static kBool flag;
    static kSize first, second;
    static k64u u64;
    static k64s s64;
    static k32s s32;
    static k16u u16;
    static k32u u32;
    static kVersion version;
    static RoStates states;
    static k32s stage, progress;
    static const Command commands[] = {
        {versionId, Plain([](RoControl c) { return RoControl_GetProtocolVersion(c, &version); })},
        {0x100D, Plain([](RoControl c) { kCheck(RoControl_BeginStart(c)); return RoControl_EndStart(c); })},
        {0x4600, Plain([](RoControl c) { kCheck(RoControl_BeginAlignment(c)); return RoControl_EndAlignment(c); })},
        {0x4601, Plain([](RoControl c) {
             kCheck(RoControl_BeginExposureAutoSet(c, RO_ROLE_MAIN));
             return RoControl_EndExposureAutoSet(c);
         })},
        {0x1005, Plain([](RoControl c) { return RoControl_GetScanMode(c, &s32); })},
        {0x1006, Plain([](RoControl c) { return RoControl_WriteFile(c, "f", "abc", 3); })},
        {0x1007, ReadFile},
        {0x100A, Plain([](RoControl c) { return RoControl_GetTimestamp(c, &u64); })},
        {0x101A, ReadNames<false>},
        {0x101C, Plain([](RoControl c) { return RoControl_GetEncoder(c, &s64); })},
        {0x101D, Plain([](RoControl c) { return RoControl_ClearLog(c); }), true},
        {0x1021, Plain([](RoControl c) { return RoControl_GetUserStorageUsed(c, &u64); })},
        {0x4003, Plain([](RoControl c) { return RoControl_Login(c, RO_USER_ADMIN, "pw"); })},
        {0x4100, Plain([](RoControl c) { return RoControl_GetDefaultJob(c, text, sizeof(text)); })},
        {0x4104, Plain([](RoControl c) { return RoControl_GetAlignmentReference(c, &s32); })},
        {0x4300, Plain([](RoControl c) { return RoControl_Reset(c); })},
        {0x4502, Plain([](RoControl c) { return RoControl_PlaybackPosition(c, &first, &second); })},
        {0x4512, Plain([](RoControl c) { return RoControl_GetLoadedJob(c, text, sizeof(text), &flag); })},
        {0x4517, Plain([](RoControl c) { return RoControl_GetRecordingEnabled(c, &flag); })},
        {0x4522, Plain([](RoControl c) { return RoControl_Simulate(c, &flag); })},
        {0x4524, Plain([](RoControl c) { return RoControl_GetInputSource(c, &s32); })},
        {0x452C, Plain([](RoControl c) { return RoControl_GetAutoStartEnabled(c, &flag); })},
        {0x4533, GetFlag},
        {0x4535, Plain([](RoControl c) { return RoControl_GetRuntimeVariables(c, 0, 4, values); })},
        {0x4537, Plain([](RoControl c) { return RoControl_RuntimeVariableCount(c, &first); })},
        {0x4539, Plain([](RoControl c) { return RoControl_GetVoltage(c, &u16, &u32); })},
        {0x4605, ReadNames<true>},
        {0x4607, Plain([](RoControl c) { return RoControl_GetRamImageEnabled(c, &flag); })},
        {0x1013, Backup},
        {0x1022, Plain([](RoControl c) { return RoControl_GetUserStorageFree(c, &u64); })},
        {0x4002, GetSensorInfo<false>},
        {0x4010, GetSensorInfo<true>},
        {0x4525, Plain([](RoControl c) { return RoControl_GetStates(c, &states); })},
        {0x452E, Plain([](RoControl c) { return RoControl_GetReplayProtectionEnabled(c, &flag); })},
        {0x4541, Plain([](RoControl c) { return RoControl_GetQuickEditEnabled(c, &flag); })},
        {upgradeBeginId, Plain([](RoControl c) { return RoControl_BeginUpgrade(c, "pkg", 3); }), false, true},
        {upgradeStatusId, Plain([](RoControl c) { return RoControl_GetUpgradeStatusEx(c, &stage, &progress); }),
         false, true},
    };
    static const std::vector<Command> list(std::begin(commands), std::end(commands));
    return list;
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

// Writes the value little-endian into its field of the given width.
template <typename Field>
void Put(Bytes& bytes, size_t at, uint64_t value)
{
    for (size_t i = 0; i < sizeof(Field); ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// What the scripted sensor sends for a command: the frame, and whether it closes the connection after it
// (the frame may then declare more than it holds).
struct Reply
{
    Bytes frame;
    bool close = false;
    bool whole = true; // the bytes sent hold the whole frame declared
};

// The reply frame the input describes for a command of the id: size, id and status in the fields of the
// channel (control: 32, 16 and 32 bits; upgrade: 64 bits each), then the results.
template <typename Size, typename Id, typename Status>
Reply Frame(Input input, Id id)
{
    constexpr size_t header = sizeof(Size) + sizeof(Id) + sizeof(Status);
    uint8_t flags = input.Take<uint8_t>();
    if (flags & 1)
        id = input.Take<Id>();
    bool declared = (flags & 2) != 0;
    bool close = (flags & 4) != 0;
    uint64_t size = declared ? input.Take<Size>() : 0;
    Status status = input.Take<Status>();

    Bytes frame(header + input.size);
    Put<Id>(frame, sizeof(Size), id);
    Put<Status>(frame, sizeof(Size) + sizeof(Id), static_cast<uint64_t>(status));
    if (input.size > 0)
        memcpy(frame.data() + header, input.data, input.size);
    if (!declared)
        size = frame.size();
    if (close)
    {
        Put<Size>(frame, 0, size);
        return {frame, true, size <= frame.size()};
    }
    if (size >= header)
        frame.resize(size < maxFrame ? size : maxFrame);
    Put<Size>(frame, 0, size >= header && size > maxFrame ? maxFrame : size);
    return {frame};
}

Reply ControlFrame(Input input, k16u id)
{
    return Frame<uint32_t, uint16_t, int32_t>(input, id);
}

Reply UpgradeFrame(Input input, uint64_t id)
{
    return Frame<uint64_t, uint64_t, uint64_t>(input, id);
}

// A well-formed upgrade status: stage 3, progress 42.
Bytes UpgradeStatusReply()
{
    const uint64_t fields[] = {40, upgradeStatusId, 1, 3, 42}; // size, id, status, stage, progress
    Bytes frame(sizeof(fields));
    for (size_t i = 0; i < std::size(fields); ++i)
        Put<uint64_t>(frame, 8 * i, fields[i]);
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
        return RoControl_Open(control, kIpAddress_LoopbackV4(), peer.Port(), upgradePeer.Port());
    }

    // The next upgrade command reads its own reply, on the channel as it is or on a new connection.
    void CheckUpgradeInStep()
    {
        upgradePeer.Queue(UpgradeStatusReply());
        k32s stage = 0, progress = 0;
        Require(kSuccess(RoControl_GetUpgradeStatusEx(control, &stage, &progress)), "the next upgrade command failed");
        Require(stage == 3 && progress == 42, "the next upgrade reply read out of step");
    }

    // After a reply that the sensor closed the connection behind: a frame that was not whole failed its
    // command (unless the command returned without reading it). The client is closed, to be opened again
    // by the next input.
    void CheckClosedReply(const Reply& reply, kStatus status, bool readByCommand)
    {
        Require(reply.whole || !readByCommand || !kSuccess(status), "a command read a frame that never came whole");
        Require(kSuccess(RoControl_Close(control)), "the client cannot be closed");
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
    RoControlTest::ScriptedPeer upgradePeer;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    Input input{data, size};
    size_t selector = input.Take<uint8_t>() % (Commands().size() + 1);

    harness.peer.Clear();
    harness.upgradePeer.Clear();
    if (selector == 0)
    {
        Reply reply = ControlFrame(input, probeId);
        const Bytes& frame = reply.frame;
        harness.peer.Queue(frame, reply.close);
        if (!(frame.size() >= 4 && frame[0] == 40 && frame[1] == 0 && frame[2] == 0 && frame[3] == 0))
            harness.peer.Queue(VersionReply());
        kStatus status = harness.Open();
        if (reply.close)
            harness.CheckClosedReply(reply, status, true);
        else if (kSuccess(status))
            harness.CheckInStep(false);
        return 0;
    }

    const Command& command = Commands()[selector - 1];
    if (!RoControl_IsConnected(harness.control) || !RoControl_IsCompatible(harness.control))
    {
        harness.peer.Queue(CurrentProbeReply());
        harness.peer.Queue(VersionReply());
        Require(kSuccess(harness.Open()), "the scripted sensor cannot be opened");
    }
    if (command.upgrade)
    {
        Reply reply = UpgradeFrame(input, command.id);
        uint64_t sent = harness.upgradePeer.Requests();
        harness.upgradePeer.Queue(reply.frame, reply.close);
        kStatus status = command.call(harness.control, reply.frame.size());
        if (harness.upgradePeer.Requests() == sent)
            harness.upgradePeer.Clear();
        if (reply.close)
            harness.CheckClosedReply(reply, status, true);
        else
            harness.CheckUpgradeInStep();
        return 0;
    }
    Reply reply = ControlFrame(input, command.id);
    uint64_t sent = harness.peer.Requests();
    harness.peer.Queue(reply.frame, reply.close);
    kStatus status = command.call(harness.control, reply.frame.size());
    // A command refused before sending leaves its reply unsent; it is not the next command's. (A command
    // that returns once sent may still be on its way to the sensor.)
    if (!command.drainedByNext && harness.peer.Requests() == sent)
        harness.peer.Clear();
    if (reply.close)
    {
        // A command that returns once sent is closed only after the sensor has read it, else the sensor
        // would answer it with the next input's replies.
        if (command.drainedByNext && kSuccess(status))
            Require(harness.peer.WaitForRequests(sent + 1), "a command sent never reached the sensor");
        harness.CheckClosedReply(reply, status, !command.drainedByNext);
    }
    else
        harness.CheckInStep(command.drainedByNext);
    return 0;
}
