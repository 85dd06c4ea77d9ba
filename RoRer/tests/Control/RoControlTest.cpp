// The control client against the emulated sensor: opening with protocol detection, the channel's frames
// kept in step whatever a reply does, the upgrade channel beside it, and closing.
#include "RoControlTestSupport.h"

using namespace RoControlTest;
using namespace SensorEmulator;

namespace
{
using RoControlOpening = Fixture;
using RoControlFrames = Fixture;
using RoControlLifecycle = Fixture;

// Asks the sensor each time with a command on the control channel. RoControl_ProtocolVersion, by
// contrast, gives the version stored by the last successful opening and works on a closed client
// too.
kStatus ProtocolVersion(RoControl control, kVersion* version)
{
    return RoControl_GetProtocolVersion(control, version);
}

// A command of the caller's making from the public steps, without arguments or results.
kStatus Compose(RoControl control, k16u id, k64u timeout)
{
    RoControlChannel* channel = kCast(RoControl, control)->control;

    // kCheck returns the first failing status, so on a closed channel the caller gets kERROR_STATE
    // from this step and nothing is sent.
    kCheck(RoControl_BeginCommand(control, channel, id, timeout));
    kCheck(RoControl_SendAndReceive(control, channel));
    return RoControl_EndResponse(control, channel);
}

// A version the emulated sensor reports, the way it reports it, and what the client must make of
// it.
struct OpeningCase
{
    const char* name;
    bool legacy;
    // Wider than the eight bits the client keeps, so that a row can hold a legacy number that has
    // to be cut.
    uint64_t major;
    uint64_t minor;
    // Major in the top byte and minor in the next: 101 and 21 are 0x65 and 0x15, which gives
    // 0x65150000.
    kVersion expected;
    kBool compatible;
};

void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.name;
}

class RoControlDetection : public Fixture, public testing::WithParamInterface<OpeningCase>
{
};

// A legacy sensor puts its version into the probe's reply, so one request is enough. A current one
// is asked with GetProtocolVersion as a second request.
TEST_P(RoControlDetection, TakesTheVersionFromTheProbeOrAsksForIt)
{
    const OpeningCase& c = GetParam();
    // Fills the legacy and the current fields alike, so one row serves either kind of sensor. The
    // current fields hold a byte each, hence the casts.
    model->Update([&](SensorState& s) {
        s.legacyProbe = c.legacy;
        s.legacyMajor = c.major;
        s.legacyMinor = c.minor;
        s.protocolMajor = static_cast<uint8_t>(c.major);
        s.protocolMinor = static_cast<uint8_t>(c.minor);
    });

    ASSERT_EQ(Open(), kOK);
    EXPECT_EQ(RoControl_ProtocolVersion(control), c.expected);
    EXPECT_EQ(RoControl_IsCompatible(control), c.compatible);
    EXPECT_TRUE(RoControl_IsConnected(control));
    // Opening connects the control channel alone. The upgrade channel stays closed until
    // RoControl_ConnectChannel is called for it.
    EXPECT_FALSE(UpgradeChannel()->isConnected);

    std::vector<CapturedRequest> requests = server.Requests();
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].id, Command::Probe);
    // After the size and the current framing's 16-bit id: the rest of the 16-byte probe.
    EXPECT_EQ(requests[0].arguments, (Bytes{0x00, 0x00, 0x00, 0x11, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(requests.size(), c.legacy ? 1u : 2u);
    if (!c.legacy)
    {
        EXPECT_EQ(requests[1].id, Command::GetProtocolVersion);
        EXPECT_TRUE(requests[1].arguments.empty());
    }
}

// Compatibility follows the major number only: 101.3 passes despite its other minor, 102.0 does
// not. In the last row 0x1204 and 0x0305 keep their low bytes 0x04 and 0x05, which gives
// 0x04050000.
INSTANTIATE_TEST_SUITE_P(
    Versions, RoControlDetection,
    testing::Values(OpeningCase{"Current", false, 101, 21, 0x65150000, kTRUE},
                    OpeningCase{"CurrentOfAnotherMajor", false, 102, 0, 0x66000000, kFALSE},
                    OpeningCase{"Legacy", true, 4, 2, 0x04020000, kFALSE},
                    OpeningCase{"LegacyOfTheSameMajor", true, 101, 3, 0x65030000, kTRUE},
                    OpeningCase{"LegacyCutToEightBits", true, 0x1204, 0x0305, 0x04050000, kFALSE}),
    [](const testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

TEST_F(RoControlOpening, ReportsTheStatusOfARefusedConnection)
{
    // Taken while the server still runs. After Stop nothing listens on that port, so the
    // connection is refused.
    uint16_t port = server.Port();
    server.Stop();

    EXPECT_EQ(RoControl_Open(control, Loopback(), port, upgradeServer.Port()), kERROR_NETWORK);
    EXPECT_FALSE(RoControl_IsConnected(control));
    EXPECT_EQ(RoControl_ProtocolVersion(control), 0u);
}

TEST_F(RoControlOpening, RefusesAProbeReplyShorterThanAnyReplyFrame)
{
    // The smallest reply frame has 10 bytes: a size of 4, an id of 2 and a status of 4. Sizes 6
    // and 9 fall short of that, and 3 does not even cover the size field.
    for (const char* size : {"\x06", "\x09", "\x03"})
    {
        // Only six bytes are sent whatever size they declare, so the client has to fail on the
        // size itself and not wait for the rest.
        Bytes reply{static_cast<uint8_t>(size[0]), 0, 0, 0, 0, 0};
        // The handler keeps a copy of the reply, because it is called after this statement, on a
        // request that Open makes.
        server.SetHandler(Command::Probe, [reply](Session&, ByteReader&) { return Reply{Status::Ok, {}, reply}; });

        EXPECT_EQ(Open(), kERROR_FORMAT) << int(size[0]);
        EXPECT_FALSE(RoControl_IsConnected(control));
    }
}

TEST_F(RoControlOpening, KeepsTheEarlierVersionWhenAnOpeningFails)
{
    ASSERT_EQ(Open(), kOK);
    // The probe is still answered, so the opening fails at its second step, with the connection
    // already made.
    server.InjectFault(Command::GetProtocolVersion, Fault::Failing(-999));

    EXPECT_EQ(Open(), -999);
    // Version and compatibility change only with an opening that succeeds. The connection is not
    // kept, so the client remembers 101.21 while it is closed.
    EXPECT_EQ(RoControl_ProtocolVersion(control), 0x65150000u);
    EXPECT_TRUE(RoControl_IsCompatible(control));
    EXPECT_FALSE(RoControl_IsConnected(control));
}

// What a reply did, what the command gave, and whether the next command is answered in step (otherwise
// the channel is closed and answers kERROR_STATE without sending).
struct FrameCase
{
    const char* name;
    // Runs after the opening, which uses the same command and must get its normal reply.
    std::function<void(ControlServer&)> arrange;
    kStatus expected;
    bool nextInStep;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

// The bytes are a whole frame, size field included, and go out in place of one built from status
// and results. That allows frames a real sensor would not send.
Reply Raw(Bytes bytes)
{
    return Reply{Status::Ok, {}, std::move(bytes)};
}

// Answers one request with the given frame and then gives way to a normal handler, so the test can
// see whether the following command is in step.
void RawOnce(ControlServer& server, Bytes bytes)
{
    server.SetHandler(Command::GetProtocolVersion, [&server, bytes](Session&, ByteReader&) {
        // Later requests get the usual reply again.
        server.SetHandler(Command::GetProtocolVersion, [](Session&, ByteReader&) {
            // The version the test expects from the next command, 0x65150000.
            return Reply{Status::Ok, {101, 21}};
        });
        return Raw(bytes);
    });
}

class RoControlReplies : public Fixture, public testing::WithParamInterface<FrameCase>
{
};

// After a bad reply there are two permitted outcomes. If the end of the frame is known, the rest
// is skipped and the next command works; if not, the channel is closed, so later bytes cannot be
// taken for the start of a frame.
TEST_P(RoControlReplies, LeaveTheNextCommandInStepOrTheChannelClosed)
{
    const FrameCase& c = GetParam();
    ASSERT_EQ(Open(), kOK);
    c.arrange(server);
    kVersion version = 7;

    EXPECT_EQ(ProtocolVersion(control, &version), c.expected);
    if (c.expected != kOK)
    {
        EXPECT_EQ(version, 7u); // nothing is stored from a failed reply
    }
    // Counted after the faulty exchange, so the next command must add exactly one request, or none
    // when the channel is closed.
    size_t sent = Received(Command::GetProtocolVersion);

    if (c.nextInStep)
    {
        EXPECT_EQ(ProtocolVersion(control, &version), kOK);
        EXPECT_EQ(version, 0x65150000u);
        EXPECT_EQ(Received(Command::GetProtocolVersion), sent + 1);
    }
    else
    {
        EXPECT_EQ(ProtocolVersion(control, &version), kERROR_STATE);
        EXPECT_FALSE(ControlChannel()->isConnected);
        EXPECT_EQ(Received(Command::GetProtocolVersion), sent);
    }
}

// Raw frames hold a little-endian size that counts itself, the id, the status and the results. In
// FailingStatusWithBytesBehindIt, 0x0e declares 14 bytes, 0x11 0x45 is id 0x4511, 0x19 0xfc 0xff
// 0xff is -999, and four bytes are skipped. MoreResultsThanRead declares 15: a header of 10, the
// version's 101 and 21, and three bytes to skip. A status of 0 is a failure too, since success is
// 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, RoControlReplies,
    testing::Values(
        FrameCase{"AnotherId",
                  [](ControlServer& s) { s.InjectFault(Command::GetProtocolVersion, Fault::Make(FaultKind::WrongId)); },
                  kERROR, true},
        FrameCase{"AnotherIdWithResults",
                  [](ControlServer& s) { RawOnce(s, Bytes{0x10, 0, 0, 0, 0x12, 0x45, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6}); },
                  kERROR, true},
        FrameCase{"FailingStatus",
                  [](ControlServer& s) { s.InjectFault(Command::GetProtocolVersion, Fault::Failing(-999)); }, -999,
                  true},
        FrameCase{"StatusZero", [](ControlServer& s) { s.InjectFault(Command::GetProtocolVersion, Fault::Failing(0)); },
                  kERROR, true},
        FrameCase{"FailingStatusWithBytesBehindIt",
                  [](ControlServer& s) { RawOnce(s, Bytes{0x0e, 0, 0, 0, 0x11, 0x45, 0x19, 0xfc, 0xff, 0xff, 9, 9, 9, 9}); },
                  kERROR_NOT_FOUND, true},
        FrameCase{"ResultsCutShort",
                  [](ControlServer& s) {
                      // The results run out inside a complete frame, so reading them fails but the
                      // position in the stream stays known.
                      s.InjectFault(Command::GetProtocolVersion, Fault::Amount(FaultKind::Truncated, 1));
                  },
                  kERROR_FORMAT, true},
        FrameCase{"MoreResultsThanRead",
                  [](ControlServer& s) { RawOnce(s, Bytes{0x0f, 0, 0, 0, 0x11, 0x45, 1, 0, 0, 0, 101, 21, 7, 7, 7}); },
                  kOK, true},
        FrameCase{"ClosedInTheHeader",
                  [](ControlServer& s) {
                      // Six bytes are the size and the id; the connection ends before the status.
                      s.InjectFault(Command::GetProtocolVersion, Fault::Amount(FaultKind::CloseMidway, 6));
                  },
                  kERROR_NETWORK, false},
        FrameCase{"ClosedInTheResults",
                  [](ControlServer& s) {
                      // Eleven bytes are the full header and the major number; the minor never
                      // comes.
                      s.InjectFault(Command::GetProtocolVersion, Fault::Amount(FaultKind::CloseMidway, 11));
                  },
                  kERROR_NETWORK, false},
        FrameCase{"DeclaringSixBytes", [](ControlServer& s) { RawOnce(s, Bytes{6, 0, 0, 0, 0x11, 0x45}); },
                  kERROR_FORMAT, false},
        FrameCase{"DeclaringLessThanItsSizeField", [](ControlServer& s) { RawOnce(s, Bytes{3, 0, 0, 0, 0x11, 0x45}); },
                  kERROR_FORMAT, false}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// The handler is asked only when a slice of waiting passes without a reply. It is set before Open,
// so the exchanges of the opening count as well as the twenty below.
TEST_F(RoControlFrames, AskTheOwnerNothingWhenTheReplyComesInTheFirstSlice)
{
    int asked = 0;
    auto query = [](kPointer receiver, kPointer, kPointer) -> kStatus {
        ++*static_cast<int*>(receiver);
        return kOK;
    };
    ASSERT_EQ(RoControl_SetCancelHandler(control, query, &asked), kOK);
    ASSERT_EQ(Open(), kOK);

    kVersion version = 0;
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(ProtocolVersion(control, &version), kOK);
    EXPECT_EQ(asked, 0);
}

// The control reply stays unread while the upgrade channel makes a complete exchange. This works
// because each channel has its own connection and serializer.
TEST_F(RoControlFrames, KeepTheUpgradeChannelApartFromAPendingControlReply)
{
    ASSERT_EQ(Open(), kOK);
    RoControlChannel* controlChannel = ControlChannel();
    RoControlChannel* upgrade = UpgradeChannel();

    // A two-phase command begun and sent, its reply left for its End step.
    ASSERT_EQ(RoControl_BeginCommand(control, controlChannel, Command::BeginStart, 15000000), kOK);
    ASSERT_EQ(RoControl_Send(control, controlChannel), kOK);

    // An exchange on the upgrade channel in between.
    k64s stage = -1, progress = -1;
    ASSERT_EQ(RoControl_ConnectChannel(control, upgrade), kOK);
    ASSERT_EQ(RoControl_BeginLegacyCommand(control, upgrade, UpgradeCommand::GetUpgradeStatusEx, 3000000), kOK);
    ASSERT_EQ(RoControl_LegacySendAndReceive(control, upgrade), kOK);
    // Results must be read between the receive and EndResponse, which finishes the frame.
    EXPECT_EQ(kSerializer_Read64s(upgrade->serializer, &stage), kOK);
    EXPECT_EQ(kSerializer_Read64s(upgrade->serializer, &progress), kOK);
    EXPECT_EQ(RoControl_EndResponse(control, upgrade), kOK);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(progress, 100);

    // The End step reads the Begin's own reply.
    EXPECT_EQ(RoControl_Receive(control, controlChannel), kOK);
    EXPECT_EQ(RoControl_EndResponse(control, controlChannel), kOK);
    EXPECT_EQ(model->Snapshot().runState, RunState::Running);
}

// The reply to BeginStart comes first in the stream. If the version command did not read it
// beforehand, it would meet another command's id and fail with kERROR.
TEST_F(RoControlFrames, ReadAPendingReplyBeforeTheNextCommand)
{
    ASSERT_EQ(Open(), kOK);
    RoControlChannel* channel = ControlChannel();
    ASSERT_EQ(RoControl_BeginCommand(control, channel, Command::BeginStart, 15000000), kOK);
    ASSERT_EQ(RoControl_Send(control, channel), kOK);

    kVersion version = 0;
    EXPECT_EQ(ProtocolVersion(control, &version), kOK);
    EXPECT_EQ(version, 0x65150000u);
}

TEST_F(RoControlFrames, ReturnTheFailureOfAPendingReplyAndSendNothing)
{
    ASSERT_EQ(Open(), kOK);
    server.InjectFault(Command::BeginStart, Fault::Failing(-996));
    RoControlChannel* channel = ControlChannel();
    ASSERT_EQ(RoControl_BeginCommand(control, channel, Command::BeginStart, 15000000), kOK);
    ASSERT_EQ(RoControl_Send(control, channel), kOK);
    // Makes sure the sensor has received BeginStart, and so used up the injected fault, before the
    // next command begins.
    ASSERT_TRUE(server.WaitForRequests(Command::BeginStart, 1, 2s));

    kVersion version = 0;
    // The caller gets -996 from BeginStart although it asked for the version. The failure is
    // reported once, and the call after it succeeds.
    EXPECT_EQ(ProtocolVersion(control, &version), -996);
    EXPECT_EQ(Received(Command::GetProtocolVersion), 1u); // the one of the opening
    EXPECT_EQ(ProtocolVersion(control, &version), kOK);
}

TEST_F(RoControlFrames, FailALegacyReplyOfAnotherIdOrStatusAndStayInStep)
{
    ASSERT_EQ(Open(), kOK);
    RoControlChannel* upgrade = UpgradeChannel();
    ASSERT_EQ(RoControl_ConnectChannel(control, upgrade), kOK);
    // Faults for one id are used up in the order they were injected, one for each request: the
    // wrong id gives kERROR, the status gives -5, and the third request is answered normally.
    upgradeServer.InjectFault(UpgradeCommand::GetUpgradeStatusEx, Fault::Make(FaultKind::WrongId));
    upgradeServer.InjectFault(UpgradeCommand::GetUpgradeStatusEx, Fault::Failing(-5));
    upgradeServer.SetHandler(7, [](Session&, ByteReader&) { return Raw(Bytes{23, 0, 0, 0, 0, 0, 0, 0}); });

    for (kStatus expected : {kERROR, (kStatus)-5, kOK})
    {
        ASSERT_EQ(RoControl_BeginLegacyCommand(control, upgrade, UpgradeCommand::GetUpgradeStatusEx, 3000000), kOK);
        EXPECT_EQ(RoControl_LegacySendAndReceive(control, upgrade), expected);
        // EndResponse follows only a successful receive. After a failed one the next command can
        // begin directly.
        if (expected == kOK)
        {
            EXPECT_EQ(RoControl_EndResponse(control, upgrade), kOK);
        }
    }
    // A legacy reply declaring less than its 24-byte header.
    ASSERT_EQ(RoControl_BeginLegacyCommand(control, upgrade, 7, 3000000), kOK);
    EXPECT_EQ(RoControl_LegacySendAndReceive(control, upgrade), kERROR_FORMAT);
    // A size of 23 cannot be right, so the end of the frame is unknown and the channel is closed.
    // The control channel is not affected.
    EXPECT_FALSE(upgrade->isConnected);
    EXPECT_TRUE(ControlChannel()->isConnected);
}

// A closed client answers kERROR_STATE before anything is sent, whether it was never opened or has
// been closed. Closing twice is allowed, and the client can be opened again afterwards.
TEST_F(RoControlLifecycle, RefusesCommandsWhileClosedAndSendsNothing)
{
    kVersion version = 0;
    EXPECT_EQ(ProtocolVersion(control, &version), kERROR_STATE); // never opened

    ASSERT_EQ(Open(), kOK);
    EXPECT_EQ(RoControl_Close(control), kOK);
    EXPECT_EQ(RoControl_Close(control), kOK);
    EXPECT_FALSE(RoControl_IsConnected(control));
    // Close releases the stream and serializer of the channels, so these pointers must not be used
    // until the next opening.
    EXPECT_EQ(ControlChannel()->client, kNULL);
    EXPECT_EQ(UpgradeChannel()->serializer, kNULL);

    size_t sent = server.Requests().size();
    EXPECT_EQ(ProtocolVersion(control, &version), kERROR_STATE);
    EXPECT_EQ(Compose(control, Command::GetStates, 3000000), kERROR_STATE);
    EXPECT_EQ(server.Requests().size(), sent);
    // Version and compatibility stay as the last opening found them.
    EXPECT_EQ(RoControl_ProtocolVersion(control), 0x65150000u);
    EXPECT_TRUE(RoControl_IsCompatible(control));

    ASSERT_EQ(Open(), kOK);
    EXPECT_EQ(ProtocolVersion(control, &version), kOK);
}

TEST_F(RoControlLifecycle, KeepsPortsAndAddressUntilTheNextConnect)
{
    // The ports a newly constructed client has before any setter or Open is called.
    EXPECT_EQ(RoControl_ControlPort(control), 3190u);
    EXPECT_EQ(RoControl_UpgradePort(control), 3192u);
    EXPECT_EQ(RoControl_SetControlPort(control, server.Port()), kOK);
    EXPECT_EQ(RoControl_SetUpgradePort(control, upgradeServer.Port()), kOK);
    EXPECT_EQ(RoControl_SetRemoteAddress(control, Loopback()), kOK);
    EXPECT_EQ(RoControl_ControlPort(control), server.Port());
    EXPECT_EQ(RoControl_UpgradePort(control), upgradeServer.Port());
    // The setters only store their values; none of them connects, although the emulator is
    // listening.
    EXPECT_FALSE(RoControl_IsConnected(control));
}
} // namespace
