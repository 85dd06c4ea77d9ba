// The upgrade channel against byte arrays written from the legacy frame layout.
#include "TestSupport.h"

#include <SensorEmulator/UpgradeServer.h>

#include <gtest/gtest.h>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
// Starts a fresh server on a model the test shares, so a test can set the upgrade steps and read
// the counters directly. The model is declared first because the server is constructed from it.
struct UpgradeServerTest : testing::Test
{
    UpgradeServerTest() { server.Start(); }

    std::shared_ptr<SensorModel> model = std::make_shared<SensorModel>();
    UpgradeServer server{model};
};

// A legacy command frame: u64 size counting itself, u64 id, arguments.
Bytes LegacyFrame(uint64_t id, const Bytes& arguments = {})
{
    ByteWriter out;
    // The 16 covers the size and id fields. An upload with 11 argument bytes thus announces 27.
    out.U64(16 + arguments.size()).U64(id).Raw(arguments);
    return out.Take();
}

TEST_F(UpgradeServerTest, AcceptsAnUploadAndReportsTheUpgradeComplete)
{
    TcpPeer peer(server.Port());
    // The arguments are a u64 length, 3, and then that many bytes of file, the text "abc".
    peer.Send(LegacyFrame(UpgradeCommand::BeginUpgrade, Hex("0300000000000000 616263")));
    EXPECT_EQ(peer.Receive(24), Hex("1800000000000000 0000000000000000 0100000000000000"));
    peer.Send(LegacyFrame(UpgradeCommand::GetUpgradeStatusEx));
    // Five u64 fields make 40 bytes: size, id 1, status 1, stage 0 and progress 100.
    EXPECT_EQ(peer.Receive(40), Hex("2800000000000000 0100000000000000 0100000000000000"
                                    "0000000000000000 6400000000000000"));

    // Waits until the server has recorded the second request before the record is copied and
    // counted.
    ASSERT_TRUE(server.WaitForRequests(UpgradeCommand::GetUpgradeStatusEx, 1, 1s));
    std::vector<CapturedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].id, UpgradeCommand::BeginUpgrade);
    EXPECT_EQ(requests[0].arguments, Hex("0300000000000000 616263"));
    // Connections are numbered from 1.
    EXPECT_EQ(requests[1].connection, 1u);
}

TEST_F(UpgradeServerTest, AnswersBadInputWithAStatusAndClosesOnAFrameItCannotRead)
{
    TcpPeer peer(server.Port());
    peer.Send(LegacyFrame(UpgradeCommand::BeginUpgrade, Hex("0500000000000000 6162")));
    // The upload promises 5 bytes but carries 2. The status is a negative 64-bit number, low byte
    // first: 1b fc ff... is -997, and 1a fc ff... below is -998. The second answer on the same
    // connection shows that such errors do not close it.
    EXPECT_EQ(peer.Receive(24), Hex("1800000000000000 0000000000000000 1bfcffffffffffff")); // size beyond the frame
    peer.Send(LegacyFrame(9));
    EXPECT_EQ(peer.Receive(24), Hex("1800000000000000 0900000000000000 1afcffffffffffff")); // unknown command

    TcpPeer bad(server.Port());
    // A size of 15 cannot hold the 16-byte header, so the server cannot tell where the next frame
    // begins. It closes the connection and counts one protocol error; the two errors above are not
    // counted.
    bad.Send(Hex("0f00000000000000 0000000000000000"));
    EXPECT_TRUE(bad.Closed());
    EXPECT_EQ(server.ProtocolErrors(), 1u);
}

TEST_F(UpgradeServerTest, ShapesRepliesWithFaults)
{
    // Faults for one command are used up in the order given, one per reply. The first reply
    // carries id 2 in place of 1, the second only the status -993, and the third loses its last 8
    // bytes with the size restated as 40 - 8 = 32.
    server.InjectFault(UpgradeCommand::GetUpgradeStatusEx, Fault::Make(FaultKind::WrongId));
    server.InjectFault(UpgradeCommand::GetUpgradeStatusEx, Fault::Failing(-993));
    server.InjectFault(UpgradeCommand::GetUpgradeStatusEx, Fault::Amount(FaultKind::Truncated, 8));
    TcpPeer peer(server.Port());
    for (const char* expected : {"2800000000000000 0200000000000000 0100000000000000 0000000000000000 6400000000000000",
                                 "1800000000000000 0100000000000000 1ffcffffffffffff",
                                 "2000000000000000 0100000000000000 0100000000000000 0000000000000000"})
    {
        peer.Send(LegacyFrame(UpgradeCommand::GetUpgradeStatusEx));
        Bytes reply = Hex(expected);
        EXPECT_EQ(peer.Receive(reply.size()), reply);
    }
}
} // namespace

namespace
{
// Builds the expected 40-byte reply with status 1, so the tests below vary only stage and
// progress.
Bytes StatusReply(int64_t stage, int64_t progress)
{
    ByteWriter out;
    out.U64(40).U64(UpgradeCommand::GetUpgradeStatusEx).U64(1).S64(stage).S64(progress);
    return out.Take();
}

TEST_F(UpgradeServerTest, AnswersItsStepsInTurnAfterAnUploadAndClosesAtARestart)
{
    UpgradeStep restart;
    restart.restart = true;
    // Each step gives a stage, a progress and whether the sensor restarts there. Set before the
    // upload, because the upload starts the walk through them.
    model->Update([&](SensorState& s) { s.upgradeSteps = {{1, 10, false}, {2, 90, false}, restart, {0, 100, false}}; });
    TcpPeer peer(server.Port());
    peer.Send(LegacyFrame(UpgradeCommand::BeginUpgrade, Hex("0000000000000000")));
    // The upload's reply must be taken off the connection, or the next Receive would begin with
    // it.
    ASSERT_TRUE(peer.Receive(24).has_value());
    for (auto [stage, progress] : {std::pair{1, 10}, {2, 90}})
    {
        peer.Send(LegacyFrame(UpgradeCommand::GetUpgradeStatusEx));
        EXPECT_EQ(peer.Receive(40), StatusReply(stage, progress));
    }
    peer.Send(LegacyFrame(UpgradeCommand::GetUpgradeStatusEx));
    // The third request meets the restart step, which closes the connection without a reply. Reply
    // bytes would make Closed return false.
    EXPECT_TRUE(peer.Closed());

    // The last step repeats; a new upload starts the steps again.
    TcpPeer again(server.Port());
    // The position in the steps outlives the connection: the new client gets the step after the
    // restart, and gets it again.
    for (int i = 0; i < 2; ++i)
    {
        again.Send(LegacyFrame(UpgradeCommand::GetUpgradeStatusEx));
        EXPECT_EQ(again.Receive(40), StatusReply(0, 100));
    }
    again.Send(LegacyFrame(UpgradeCommand::BeginUpgrade, Hex("0000000000000000")));
    ASSERT_TRUE(again.Receive(24).has_value());
    again.Send(LegacyFrame(UpgradeCommand::GetUpgradeStatusEx));
    // The first step is back, where a third look at the last one would have given 0 and 100.
    EXPECT_EQ(again.Receive(40), StatusReply(1, 10));
    // Both uploads count, although each announced a length of 0.
    EXPECT_EQ(model->Snapshot().upgrades, 2u);
}
} // namespace
