// The control channel against byte arrays written from the frame and reply layouts, and its state,
// capture and fault behaviour.
#include "TestSupport.h"

#include <SensorEmulator/ControlServer.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
// The size field counts itself: 0x10 is these 16 bytes. Id 0 follows in two bytes, and the
// remaining ten are the arguments, as the capture test below confirms.
const Bytes Probe = Hex("10000000 00000000 0011 0000 0000 0000");

// The model is shared between test and server and declared first, because the server is built from
// it. Starting the server in the constructor means that every test body can connect at once.
struct Fixture : testing::Test
{
    Fixture() { server.Start(); }

    // May be called while the server runs and between two requests of one connection; the next
    // reply shows the change.
    void Configure(const std::function<void(SensorState&)>& change) { model->Update(change); }

    std::shared_ptr<SensorModel> model = std::make_shared<SensorModel>();
    ControlServer server{model};
};

using ControlServerTest = Fixture;

// The states reply carries the uptime in its 7th and 8th fields; the test takes them from the reply.
Bytes WithUptimeOf(Bytes expected, const Bytes& reply)
{
    // Ten bytes of head (size 4, id 2, status 4), the 4-byte field count and six fields of 4 bytes
    // put the uptime at offset 38.
    const size_t uptime = 10 + 4 + 6 * 4;
    // If either side is too short nothing is copied, and the caller's comparison then reports the
    // difference.
    if (reply.size() >= uptime + 8 && expected.size() >= uptime + 8)
        std::copy(reply.begin() + uptime, reply.begin() + uptime + 8, expected.begin() + uptime);
    return expected;
}

// The emulator's names of the command ids against a golden list written apart from its command table: a
// wrong id in the table would otherwise be served and checked under the same wrong id.
TEST(ControlCommandIds, EveryIdIsNamedAsTheGoldenListSaysAndNoOther)
{
    std::ifstream in(std::string(RO_GOLDEN_DIR) + "/ControlCommandIds.txt");
    std::map<uint16_t, std::string> golden;
    std::string line;

    // Fatal, so that a missing list is reported as such and not as a mismatch for each id.
    ASSERT_TRUE(in.good());
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        unsigned id = 0;
        std::string name;
        fields >> std::hex >> id >> name;
        // An id listed twice overwrites its first entry, which the count after the loop then
        // reveals.
        golden[static_cast<uint16_t>(id)] = name;
    }
    EXPECT_EQ(golden.size(), 82u);

    // The counter is wider than the ids on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // never end. An id that is not in the list must have an empty name, so additions to the
    // command table need a line in the list too.
    for (unsigned id = 1; id <= 0xFFFF; ++id)
    {
        auto expected = golden.find(static_cast<uint16_t>(id));
        EXPECT_EQ(CommandName(static_cast<uint16_t>(id)), expected == golden.end() ? "" : expected->second)
            << std::hex << id;
    }
}

// A current sensor treats the probe like a command it does not know: the reply is the bare 10-byte
// frame of size, id and status, here -998. Its length tells it apart from the 40-byte legacy
// reply.
TEST_F(ControlServerTest, AnswersTheProbeOfACurrentSensorWithAReplyThatIsNotFortyBytes)
{
    TcpPeer peer(server.Port());
    peer.Send(Probe);
    EXPECT_EQ(peer.ReceiveReply(), Hex("0a000000 0000 1afcffff"));
}

TEST_F(ControlServerTest, AnswersTheProbeOfALegacySensorWithItsVersion)
{
    Configure([](SensorState& s) {
        s.legacyProbe = true;
        s.legacyMajor = 4;
        s.legacyMinor = 2;
    });
    TcpPeer peer(server.Port());
    peer.Send(Probe);
    // Size 0x28 is 40. After the zero id the reply repeats the last eight bytes of the probe; the
    // version follows as two 64-bit numbers, 4 and 2. It is read by byte count because this layout
    // has no 32-bit status after the id.
    EXPECT_EQ(peer.Receive(40), Hex("28000000 00000000 0011000000000000 0100000000000000"
                                    "0400000000000000 0200000000000000"));
}

TEST_F(ControlServerTest, ReportsItsProtocolVersion)
{
    TcpPeer peer(server.Port());
    // The results are two single bytes, 0x65 and 0x15. Many tests below use this short reply as
    // the sign that a connection works normally.
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion), Hex("0c000000 1145 01000000 65 15"));
}

// Adds one remote sensor and one buddy to a running local sensor. The expected bytes below depend
// on these values, and the tests change only what they need on top.
struct SensorInformation : Fixture
{
    SensorInformation()
    {
        Configure([](SensorState& s) {
            s.runState = RunState::Running;
            RemoteSensor remote;
            remote.id = 5;
            remote.address = {192, 168, 1, 5};
            remote.partNumber = "AB042-X";
            remote.firmware = {1, 2, 3, 4};
            remote.state = RunState::Incomplete;
            remote.role = 1;
            remote.buddyId = 10001;
            remote.mainId = 10001;
            remote.buddyableStatus = 2;
            s.remotes = {remote};
            s.buddies = {{5, 1}};
        });
    }
};

// Fields the two information layouts share for the local sensor: id 10001, 127.0.0.1, part number,
// firmware 6.3.10.10, running, main role.
const Bytes LocalHead = Join({Hex("11270000 7f000001"), Field("ST2340-1A", 32), Hex("06030a0a 01000000 00000000")});
const Bytes RemoteHead = Join({Hex("05000000 c0a80105"), Field("AB042-X", 32), Hex("01020304 ffffffff 01000000")});

TEST_F(SensorInformation, DescribesItselfAndTheSensorsItKnowsInTheFirstLayout)
{
    TcpPeer peer(server.Port());
    // Size 0x7e is 126: head 10, local 52 + 4, remote count 4, remote 52 + 4. The records have no
    // size of their own here, so their layout is fixed.
    EXPECT_EQ(peer.Exchange(Command::GetSensorInfo),
              Join({Hex("7e000000 0240 01000000"), LocalHead, Hex("00000000"), Hex("01000000"), RemoteHead,
                    Hex("11270000")}));
}

TEST_F(SensorInformation, DescribesItselfInSizedRecordsWithTextsAndBuddies)
{
    Configure([](SensorState& s) {
        s.localTexts = InfoTexts::DisplayName;
        s.remoteTexts = InfoTexts::None;
        s.buddyExtraBytes = 4;
    });
    TcpPeer peer(server.Port());
    // Each kind of record is preceded by its size, so a reader can skip bytes it does not know:
    // 0x54 is 84, the head and one 32-byte text; 0x3c is 60, the head and two numbers; 0x0c is 12,
    // a buddy's 8 bytes and 4 extra. The whole is 0xb4, 180 bytes.
    EXPECT_EQ(peer.Exchange(Command::GetSensorInfoV2),
              Join({Hex("b4000000 1040 01000000"), Hex("5400"), LocalHead, Field("Sentrel 2340", 32),
                    Hex("01000000 3c00"), RemoteHead, Hex("11270000 02000000"),
                    Hex("01000000 0c00 05000000 01000000 00000000")}));
}

TEST_F(SensorInformation, SizesItsRecordsByTheTextsTheyCarry)
{
    // The texts stay at their defaults, which here means two texts of 32 bytes in each record.
    Configure([](SensorState& s) {
        s.localExtraBytes = 4;
        s.remotes.clear();
        s.buddies.clear();
    });
    TcpPeer peer(server.Port());
    Bytes reply = peer.Exchange(Command::GetSensorInfoV2);
    EXPECT_EQ(Bytes(reply.begin() + 10, reply.begin() + 12), Hex("7800")); // 52 + 64 + 4
    // Starts behind the 12 bytes before the record and its 52-byte head. With no remotes and no
    // buddies the record sizes are still sent after the zero counts: 0x7c is 52 + 8 + 64, and 8 is
    // a buddy without extra bytes.
    EXPECT_EQ(Bytes(reply.begin() + 12 + 52, reply.end()),
              Join({Field("2340", 32), Field("Sentrel 2340", 32), Bytes(4, 0), Hex("00000000 7c00 00000000 0800")}));
}

TEST_F(ControlServerTest, RefusesSizedInformationBeforeItsProtocolVersion)
{
    // Below the version that introduced it, the command is answered with -998, just like an
    // unknown one.
    Configure([](SensorState& s) { s.protocolMinor = 8; });
    TcpPeer peer(server.Port());
    EXPECT_EQ(peer.Exchange(Command::GetSensorInfoV2), Hex("0a000000 1040 1afcffff"));
}

TEST_F(ControlServerTest, ReportsAsManyStateFieldsAsConfigured)
{
    // Most fields get a value of their own, so that exchanged fields show up in the comparison.
    Configure([](SensorState& s) {
        s.alignmentReference = 1;
        s.alignmentState = 2;
        s.recordingEnabled = 1;
        s.playbackSource = 3;
        s.playbackPosition = 4;
        s.playbackCount = 5;
        s.autoStartEnabled = 1;
        s.isAccelerator = 1;
        s.voltage = 48;
        s.cableLength = 6;
        s.quickEditEnabled = 1;
        s.brandingType = 2;
    });
    // The first two zeros are the device state and the user logged in; the pair of zeros after the
    // playback source is the uptime, filled in later by WithUptimeOf.
    const Bytes eleven = Hex("00000000 00000000 01000000 02000000 01000000 03000000 00000000 00000000"
                             "04000000 05000000 01000000");
    // The added fields are accelerator, voltage 48 (0x30), cable length, quick edit, security and
    // branding. A count of 20 goes beyond these 17, and the three extra fields are sent as zeros.
    const Bytes seventeen = Join({eleven, Hex("01000000 30000000 06000000 01000000 00000000 02000000")});
    struct Case
    {
        uint32_t count;
        Bytes expected;
    } cases[] = {
        {11, Join({Hex("3a000000 2545 01000000 0b000000"), eleven})},
        {17, Join({Hex("52000000 2545 01000000 11000000"), seventeen})},
        {20, Join({Hex("5e000000 2545 01000000 14000000"), seventeen, Bytes(12, 0)})},
    };
    TcpPeer peer(server.Port());
    for (const Case& c : cases)
    {
        // The count changes between requests on an open connection, so each reply must be built
        // from the model as it stands then.
        Configure([&](SensorState& s) { s.stateCount = c.count; });
        Bytes reply = peer.Exchange(Command::GetStates);
        EXPECT_EQ(reply, WithUptimeOf(c.expected, reply)) << c.count;
    }
}

// The state record's device state is not the information records' run state: an incomplete sensor (-1 there)
// is no conflict (-1 here).
TEST_F(ControlServerTest, StatesReportTheDeviceStateNotTheRunState)
{
    // The last case is a ready sensor with a conflict: only the conflict flag can produce -1 in
    // this field.
    const struct
    {
        int32_t runState;
        bool conflict;
        Bytes sensorState;
    } cases[] = {
        {RunState::Ready, false, Hex("00000000")},
        {RunState::Running, false, Hex("01000000")},
        {RunState::Incomplete, false, Hex("00000000")},
        {RunState::Ready, true, Hex("ffffffff")},
    };
    TcpPeer peer(server.Port());
    for (const auto& c : cases)
    {
        Configure([&](SensorState& s) {
            s.runState = c.runState;
            s.deviceConflict = c.conflict;
        });
        Bytes reply = peer.Exchange(Command::GetStates);
        // The field lies at bytes 14 to 17, behind the 10-byte head and the 4-byte count, so 18
        // bytes are needed before it is cut out.
        ASSERT_GE(reply.size(), 18u);
        EXPECT_EQ(Bytes(reply.begin() + 14, reply.begin() + 18), c.sensorState) << c.runState << " " << c.conflict;
    }
}

// Names fill 64 bytes, and contents carry a 32-bit length both ways: the read reply is 0x11, 10 +
// 4 + 3 bytes. After the deletion both reading and deleting give -999, while the copy still has
// its content and is therefore independent of the original.
TEST_F(ControlServerTest, ServesFilesWrittenCopiedAndDeletedThroughCommands)
{
    TcpPeer peer(server.Port());
    const Bytes name = Field("notes.txt", 64);
    EXPECT_EQ(peer.Exchange(Command::WriteFile, Join({name, Hex("03000000 616263")})), Hex("0a000000 0610 01000000"));
    EXPECT_EQ(peer.Exchange(Command::ReadFile, name), Hex("11000000 0710 01000000 03000000 616263"));
    EXPECT_EQ(peer.Exchange(Command::CopyFile, Join({name, Field("copy.txt", 64)})), Hex("0a000000 1b10 01000000"));
    EXPECT_EQ(peer.Exchange(Command::DeleteFile, name), Hex("0a000000 0810 01000000"));
    EXPECT_EQ(peer.Exchange(Command::ReadFile, name), Hex("0a000000 0710 19fcffff"));
    EXPECT_EQ(peer.Exchange(Command::DeleteFile, name), Hex("0a000000 0810 19fcffff"));
    EXPECT_EQ(model->Files().Get("copy.txt"), Hex("616263"));
}

TEST_F(ControlServerTest, ServesTheFixtureFilesWhole)
{
    TcpPeer peer(server.Port());
    for (const char* file : {"_live.cfg", "_live.tfm", "_live.job", "GeoCal.xml"})
    {
        // A new model already holds these four files. The content is taken from it directly, so
        // the test shows that the channel neither cuts nor changes them.
        Bytes content = *model->Files().Get(file);
        Bytes reply = peer.Exchange(Command::ReadFile, Field(file, 64));
        // 14 is the 10-byte head and the content length; it must hold before the content is
        // compared.
        ASSERT_EQ(reply.size(), 14 + content.size()) << file;
        EXPECT_EQ(Bytes(reply.begin() + 14, reply.end()), content) << file;
    }
}

TEST_F(ControlServerTest, ListsFilesAndThePartModelsOfTheLiveJob)
{
    TcpPeer peer(server.Port());
    // The filter is the extension without its dot. One 64-byte name makes 10 + 4 + 64 = 78, which
    // is 0x4e.
    EXPECT_EQ(peer.Exchange(Command::ReadFileList, Field("cfg", 64)),
              Join({Hex("4e000000 1a10 01000000 01000000"), Field("_live.cfg", 64)}));
    // Here a job is listed like a directory, and the name comes back without the job in front of
    // it.
    EXPECT_EQ(peer.Exchange(Command::ListDirectory, Join({Field("mdl", 64), Field("_live.job", 64), Hex("01")})),
              Join({Hex("4e000000 0546 01000000 01000000"), Field("Sample.mdl", 64)}));
}

TEST_F(ControlServerTest, ReportsAndChangesItsJobs)
{
    TcpPeer peer(server.Port());
    EXPECT_EQ(peer.Exchange(Command::GetLoadedJob), Join({Hex("4b000000 1245 01000000"), Field("Default.job", 64), Hex("00")}));
    // A default job must exist among the files: the missing one is refused, and Other.job is
    // accepted only because it was put there first.
    EXPECT_EQ(peer.Exchange(Command::SetDefaultJob, Field("missing.job", 64)), Hex("0a000000 0141 19fcffff"));
    model->Files().Put("Other.job", Bytes{1});
    EXPECT_EQ(peer.Exchange(Command::SetDefaultJob, Field("Other.job", 64)), Hex("0a000000 0141 01000000"));
    EXPECT_EQ(peer.Exchange(Command::GetDefaultJob), Join({Hex("4a000000 0041 01000000"), Field("Other.job", 64)}));

    // Copying a job onto _live.job is how it is loaded. Besides the live file's content, the name
    // of the loaded job must change to that of the source.
    peer.Exchange(Command::CopyFile, Join({Field("Other.job", 64), Field("_live.job", 64)}));
    EXPECT_EQ(model->Snapshot().loadedJob, "Other.job");
    EXPECT_EQ(model->Files().Get("_live.job"), Bytes{1});
}

TEST_F(ControlServerTest, KeepsTheClockTheClientSets)
{
    TcpPeer peer(server.Port());
    // Eight different bytes, lowest first, so that any wrong byte order would change the number.
    EXPECT_EQ(peer.Exchange(Command::SetDataTime, Hex("efcdab8967452301")), Hex("0a000000 1046 01000000"));
    EXPECT_EQ(model->Snapshot().dateTime, 0x0123456789ABCDEF);
}

TEST_F(ControlServerTest, StartsAndStopsInTwoPhases)
{
    TcpPeer peer(server.Port());
    EXPECT_EQ(peer.Exchange(Command::BeginStart), Hex("0a000000 0d10 01000000"));
    EXPECT_EQ(model->Snapshot().runState, RunState::Running);
    EXPECT_EQ(peer.Exchange(Command::BeginStop), Hex("0a000000 0110 01000000"));
    EXPECT_EQ(model->Snapshot().runState, RunState::Ready);
    // The sensor was stopped just before, so Running here can only come from the scheduled start.
    EXPECT_EQ(peer.Exchange(Command::BeginScheduledStart, Hex("0100000000000000")), Hex("0a000000 0f10 01000000"));
    EXPECT_EQ(model->Snapshot().runState, RunState::Running);

    // Both halves of a start may be in flight together: the reply waits in the socket for its End call.
    peer.Exchange(Command::BeginStop);
    // Two requests are sent before any reply is read; the replies must come back whole and in the
    // order of the requests.
    peer.Send(CommandFrame(Command::BeginStart));
    peer.Send(CommandFrame(Command::GetProtocolVersion));
    EXPECT_EQ(peer.ReceiveReply(), Hex("0a000000 0d10 01000000"));
    EXPECT_EQ(peer.ReceiveReply(), Hex("0c000000 1145 01000000 65 15"));
}

TEST_F(ControlServerTest, RefusesToStartAnIncompleteSensor)
{
    Configure([](SensorState& s) { s.runState = RunState::Incomplete; });
    TcpPeer peer(server.Port());
    // The refusal is -1000, and the run state must not have moved to Running.
    EXPECT_EQ(peer.Exchange(Command::BeginStart), Hex("0a000000 0d10 18fcffff"));
    EXPECT_EQ(model->Snapshot().runState, RunState::Incomplete);
}

TEST_F(ControlServerTest, WithSecurityAnswersOnlyInformationUntilTheConnectionLogsIn)
{
    // Only the administrator gets a password here, so the logins below use user 1, Admin.
    Configure([](SensorState& s) {
        s.security = Security::Basic;
        s.passwords[User::Admin] = "secret";
    });
    TcpPeer peer(server.Port());
    // The same request is repeated after the login, which makes the login the only difference
    // between refusal and answer.
    EXPECT_EQ(peer.Exchange(Command::GetLoadedJob), Hex("0a000000 1245 18fcffff"));
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion), Hex("0c000000 1145 01000000 65 15"));
    Bytes states = peer.Exchange(Command::GetStates);
    EXPECT_EQ(Bytes(states.begin() + 18, states.begin() + 22), Hex("00000000")); // nobody logged in
    EXPECT_EQ(Bytes(states.end() - 8, states.end() - 4), Hex("01000000"));        // security basic

    // A wrong password and an unknown user give the same status, -997, and neither closes the
    // connection: the next attempt uses it again.
    EXPECT_EQ(peer.Exchange(Command::Login, Join({Hex("01000000"), Field("wrong", 64)})), Hex("0a000000 0340 1bfcffff"));
    EXPECT_EQ(peer.Exchange(Command::Login, Join({Hex("07000000"), Field("secret", 64)})), Hex("0a000000 0340 1bfcffff"));
    EXPECT_EQ(peer.Exchange(Command::Login, Join({Hex("01000000"), Field("secret", 64)})), Hex("0a000000 0340 01000000"));
    EXPECT_EQ(peer.Exchange(Command::GetLoadedJob)[6], 1); // status OK
    states = peer.Exchange(Command::GetStates);
    EXPECT_EQ(Bytes(states.begin() + 18, states.begin() + 22), Hex("01000000"));

    // The login belongs to its connection.
    TcpPeer other(server.Port());
    EXPECT_EQ(other.Exchange(Command::GetLoadedJob), Hex("0a000000 1245 18fcffff"));
}

TEST_F(ControlServerTest, SetsTheSecurityLevel)
{
    TcpPeer peer(server.Port());
    // Level 2 is refused, and level 1 is Basic.
    EXPECT_EQ(peer.Exchange(Command::SetSecurityLevel, Hex("02000000")), Hex("0a000000 0a46 1bfcffff"));
    EXPECT_EQ(peer.Exchange(Command::SetSecurityLevel, Hex("01000000")), Hex("0a000000 0a46 01000000"));
    EXPECT_EQ(model->Snapshot().security, Security::Basic);
}

TEST_F(ControlServerTest, CapturesEveryRequestWithItsArguments)
{
    TcpPeer peer(server.Port());
    // Sent raw because Probe is already a complete frame. Its reply is read before the next
    // request goes out, which keeps the captured order certain.
    peer.Send(Probe);
    peer.ReceiveReply();
    const Bytes login = Join({Hex("02000000"), Field("pw", 64)});
    peer.Exchange(Command::Login, login);
    TcpPeer second(server.Port());
    second.Exchange(Command::GetStates);

    // The capture is shared with the server's threads, so the test waits for the last request
    // before it copies the list.
    ASSERT_TRUE(server.WaitForRequests(Command::GetStates, 1, 1s));
    std::vector<CapturedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].id, Command::Probe);
    // Arguments are what follows size and id: 16 - 6 = 10 bytes for the probe.
    EXPECT_EQ(requests[0].arguments, Hex("0000 0011 0000 0000 0000"));
    EXPECT_EQ(requests[1].id, Command::Login);
    EXPECT_EQ(requests[1].arguments, login);
    // Connections are numbered from 1 in one list for the whole server, so the second peer's
    // request carries 2.
    EXPECT_EQ(requests[2].connection, 2u);
    EXPECT_EQ(server.Requests(Command::Login).size(), 1u);
    EXPECT_EQ(CommandName(requests[1].id), "Login");

    server.ClearRequests();
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ControlServerTest, AnswersBadInputWithAStatusAndClosesOnAFrameItCannotRead)
{
    TcpPeer peer(server.Port());
    // Each of these frames has a correct size, so the server can find the next one and the
    // connection stays usable; only the status tells of the error.
    EXPECT_EQ(peer.Exchange(0x7777), Hex("0a000000 7777 1afcffff"));                        // unknown command
    EXPECT_EQ(peer.Exchange(Command::Login, Hex("01000000 7077")), Hex("0a000000 0340 1bfcffff")); // short field
    EXPECT_EQ(peer.Exchange(Command::WriteFile, Join({Field("f", 64), Hex("05000000 0102")})),
              Hex("0a000000 0610 1bfcffff")); // size beyond the frame
    EXPECT_EQ(peer.Exchange(Command::WriteFile, Join({Bytes(64, 0), Hex("00000000")})),
              Hex("0a000000 0610 1bfcffff")); // no name
    // The write that announced 5 bytes and brought 2 must not leave a partial file behind.
    EXPECT_FALSE(model->Files().Contains("f"));

    struct Case
    {
        const char* name;
        Bytes frame;
    } malformed[] = {
        {"smaller than its header", Hex("05000000 00")},
        {"beyond the largest frame", Hex("01000004 0000")},
    };
    for (const Case& c : malformed)
    {
        // A new connection for each frame, since the server closes the one that brought it.
        TcpPeer bad(server.Port());
        bad.Send(c.frame);
        EXPECT_TRUE(bad.Closed()) << c.name;
    }
    // Two, for the two unreadable frames: the unknown command and bad arguments above are not
    // counted as protocol errors.
    EXPECT_EQ(server.ProtocolErrors(), 2u);
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion).size(), 12u); // other connections carry on
}

TEST_F(ControlServerTest, AnswersWithAHandlerTheTestSets)
{
    // The handler takes the place of the built-in answer and supplies status and results only;
    // size and id are put in front by the server. The size 0x12 is 10 + 8, and -2 is fe followed
    // by ff bytes.
    server.SetHandler(Command::GetEncoder, [](Session&, ByteReader&) {
        ByteWriter out;
        out.S64(-2);
        return Reply{Status::Ok, out.Take(), std::nullopt};
    });
    TcpPeer peer(server.Port());
    EXPECT_EQ(peer.Exchange(Command::GetEncoder), Hex("12000000 1c10 01000000 feffffffffffffff"));
}

struct FaultCase
{
    const char* name;
    Fault fault;
    Bytes expected;            // what arrives before the next reply (or before the connection closes)
    bool closes = false;       // the connection ends after the expected bytes
    // The least time from sending to the end of the expected bytes; zero makes the check hold for
    // every case without a delay.
    std::chrono::milliseconds late{0};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}
};

// Fixture is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class ControlFaults : public Fixture, public testing::WithParamInterface<FaultCase>
{
};

TEST_P(ControlFaults, ChangeTheNextReply)
{
    const FaultCase& c = GetParam();
    // Set before the request is sent, so that it meets exactly the first reply of this command.
    server.InjectFault(Command::GetProtocolVersion, c.fault);
    TcpPeer peer(server.Port());
    // Taken before sending, so the measured time includes the whole delay.
    auto sent = std::chrono::steady_clock::now();
    peer.Send(CommandFrame(Command::GetProtocolVersion));
    if (c.closes)
    {
        EXPECT_EQ(peer.ReceiveUntilClosed(), c.expected);
        EXPECT_TRUE(peer.Closed());
        return;
    }
    // Empty for NoReply: there is nothing to read, and the test goes straight to the next command.
    if (!c.expected.empty())
    {
        // Reads just the expected number of bytes. Any that were sent beyond them would stand in
        // front of the next reply and spoil its comparison.
        EXPECT_EQ(peer.Receive(c.expected.size()), c.expected);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - sent, c.late);
    // The fault is spent: the next command is answered as usual.
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion), Hex("0c000000 1145 01000000 65 15"));
}

// The bytes come from the emulator's own filler, given the length and the command's id. They have
// to be repeatable, or the Garbage case could not state what it expects.
Bytes GarbageOf(size_t count)
{
    Bytes bytes(count);
    FillGarbage(bytes.data(), bytes.size(), Command::GetProtocolVersion);
    return bytes;
}

// WrongId without an amount sends the id plus one, 0x4512 for 0x4511. A failing status drops the
// results and leaves 10 bytes. Truncated by 1 also lowers the size field from 12 to 11, so the
// frame is readable but its results are short. CloseMidway after 4 sends only the size field,
// which still announces 12 bytes.
INSTANTIATE_TEST_SUITE_P(
    Control, ControlFaults,
    testing::Values(
        FaultCase{"Delay", Fault::Late(300ms), Hex("0c000000 1145 01000000 65 15"), false, 300ms},
        FaultCase{"NoReply", Fault::Make(FaultKind::NoReply), {}},
        FaultCase{"WrongId", Fault::Make(FaultKind::WrongId), Hex("0c000000 1245 01000000 65 15")},
        FaultCase{"ChosenWrongId", Fault::Amount(FaultKind::WrongId, 0x4002), Hex("0c000000 0240 01000000 65 15")},
        FaultCase{"FailingStatus", Fault::Failing(-993), Hex("0a000000 1145 1ffcffff")},
        FaultCase{"Truncated", Fault::Amount(FaultKind::Truncated, 1), Hex("0b000000 1145 01000000 65")},
        FaultCase{"Garbage", Fault::Amount(FaultKind::Garbage, 5), GarbageOf(5)},
        FaultCase{"CloseMidway", Fault::Amount(FaultKind::CloseMidway, 4), Hex("0c000000"), true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(ControlServerTest, HeldRepliesWaitUntilReleasedAndOthersGoOn)
{
    server.HoldReplies(Command::GetProtocolVersion);
    TcpPeer held(server.Port());
    held.Send(CommandFrame(Command::GetProtocolVersion));
    // Without this wait the silence checked next might only mean that the request had not arrived
    // yet.
    ASSERT_TRUE(server.WaitForRequests(Command::GetProtocolVersion, 1, 2s));
    EXPECT_EQ(held.Receive(1, 100ms), std::nullopt);

    TcpPeer other(server.Port());
    EXPECT_EQ(other.Exchange(Command::GetTimestamp)[6], 1); // another command is not held

    server.ReleaseReplies(Command::GetProtocolVersion);
    // The reply is kept, not dropped: after the release it arrives complete, without a new
    // request.
    EXPECT_EQ(held.Receive(12), Hex("0c000000 1145 01000000 65 15"));
}

// Idle only when no request is unread, half read or unanswered: a test on a manual clock moves it only then.
TEST_F(ControlServerTest, IsIdleOnlyWhileNoRequestAwaitsItsAnswer)
{
    // The answering thread counts a request off just after its reply has left.
    auto idleSoon = [&] {
        // Asks once a millisecond for at most two seconds, because a single question right after
        // the reply could still find the request counted.
        for (auto giveUp = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < giveUp;)
        {
            if (server.Idle())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    };
    EXPECT_TRUE(server.Idle());
    server.HoldReplies(Command::GetProtocolVersion);
    TcpPeer peer(server.Port());
    Bytes frame = CommandFrame(Command::GetProtocolVersion);
    peer.Send(frame);
    ASSERT_TRUE(server.WaitForRequests(Command::GetProtocolVersion, 1, 2s));
    EXPECT_FALSE(server.Idle()) << "a held reply";
    server.ReleaseReplies(Command::GetProtocolVersion);
    EXPECT_EQ(peer.ReceiveReply(), Hex("0c000000 1145 01000000 65 15"));
    EXPECT_TRUE(idleSoon());

    // Part of the size field: unread at first, then read by the connection's thread, which waits for more.
    peer.Send(Bytes(frame.begin(), frame.begin() + 3));
    EXPECT_FALSE(server.Idle());
    // Gives the connection's thread time to take the bytes from the socket. The first check may
    // meet them unread, the second is meant to meet them half read; both must say busy.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(server.Idle());

    // The rest completes the same frame, so the server must have kept the first three bytes.
    peer.Send(Bytes(frame.begin() + 3, frame.end()));
    EXPECT_EQ(peer.ReceiveReply(), Hex("0c000000 1145 01000000 65 15"));
    EXPECT_TRUE(idleSoon());
}

TEST_F(ControlServerTest, AppliesAFaultAsOftenAsAskedAndOnlyToItsCommand)
{
    // Status 0, for two replies. The timestamp asked for in between must not use up one of them,
    // so two failures and then a normal reply follow.
    server.InjectFault(Command::GetProtocolVersion, Fault::Failing(0, 2));
    TcpPeer peer(server.Port());
    EXPECT_EQ(peer.Exchange(Command::GetTimestamp)[6], 1);
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion), Hex("0a000000 1145 00000000"));
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion), Hex("0a000000 1145 00000000"));
    EXPECT_EQ(peer.Exchange(Command::GetProtocolVersion), Hex("0c000000 1145 01000000 65 15"));
}

TEST_F(ControlServerTest, DelaysTheProbeReply)
{
    server.InjectFault(Command::Probe, Fault::Late(150ms));
    TcpPeer peer(server.Port());
    peer.Send(Probe);
    // The 100 ms wait has to stay below the 150 ms delay; the reply then arrives within the second
    // wait.
    EXPECT_EQ(peer.ReceiveReply(100ms), std::nullopt);
    EXPECT_EQ(peer.ReceiveReply(), Hex("0a000000 0000 1afcffff"));
}

TEST_F(ControlServerTest, RefusesFaultsThatBelongToOtherChannels)
{
    // The mistake is reported when the fault is set, not when a reply would need it, so a test
    // cannot go on with a fault that never acts.
    EXPECT_THROW(server.InjectFault(Command::ReadFile, Fault::Make(FaultKind::BadSignature)), std::invalid_argument);
}

TEST_F(ControlServerTest, DropsItsConnectionsOnRequest)
{
    TcpPeer peer(server.Port());
    // A completed exchange proves that the server has accepted this connection; without it the
    // drop could come before there was anything to close.
    peer.Exchange(Command::GetProtocolVersion);
    server.DropConnections();
    EXPECT_TRUE(peer.Closed());
    // Dropping ends the open connections only. The server goes on listening at the same port.
    TcpPeer again(server.Port());
    EXPECT_EQ(again.Exchange(Command::GetProtocolVersion).size(), 12u);
}
} // namespace
