// Faults of the upload server met in service, over FTP and SFTP: down at the start, killed in the middle
// of an upload and restarted, a connection cut in the middle of a transfer, a greeting 1.5 s late, a full
// disk. Each shows on the dashboard, uploads resume afterwards, no connection is leaked, and no accepted
// file is lost: every request is a success, a failure or still queued, the successes are exactly the
// whole files on the server, and a failed upload leaves no file under its name once the archive has
// reconnected.
#include "ServerFaults.h"

#include <fstream>
#include <thread>

using namespace ArchiveE2E;

namespace
{
const double connectFailed = 2;

class ArchiveServerFault : public ScenarioRun, public ::testing::WithParamInterface<bool>
{
protected:
    // The scripted server as the run's upload target, folder "/up"; the local folder it writes.
    std::filesystem::path Target()
    {
        if (server.sftp)
        {
            UseScriptedSftp(server.sftpServer, "/up");
            return server.sftpServer.dir / "files" / "up";
        }
        UseScriptedFtp(server.ftpServer, "/up");
        return server.ftpServer.dir / "up";
    }

    // The sensor (with a live job of `jobSize` bytes, so that each recording is about that big) and the
    // archive on the server, until both are connected.
    void Begin(size_t jobSize = 16 << 10, bool waitReady = true)
    {
        SensorPeerOptions options;
        options.liveJobSize = jobSize;
        ASSERT_NO_FATAL_FAILURE(StartSensor(options));
        folder = Target();
        ASSERT_NO_FATAL_FAILURE(OpenArchive());
        Dashboard dashboard;
        if (waitReady)
            ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    }

    void SendFrames(uint64_t first, size_t count)
    {
        for (uint64_t index = first; index < first + count; ++index)
            Send(SmallFrame(index));
    }

    bool WaitForState(double state, double reason, Dashboard* last)
    {
        return WaitForDashboard(
            [&](const Dashboard& d) { return d[Dashboard::FtpState] == state && d[Dashboard::FtpStateReason] == reason; },
            20s, last);
    }

    // Frames sent once the server is back are all uploaded.
    void ExpectUploadsResume(uint64_t first, size_t count)
    {
        Dashboard before = Read();
        SendFrames(first, count);
        Dashboard after;
        ASSERT_TRUE(WaitForUploads(20s, &after)) << after.Text();
        EXPECT_EQ(after[Dashboard::SuccessCount], before[Dashboard::SuccessCount] + count) << after.Text();
    }

    ScriptedServer server{GetParam()};
    std::filesystem::path folder;
};
} // namespace

// No server at the start: reason 2 (no connection) while frames come; their files fail; once the server
// is there the archive connects by itself and uploads.
TEST_P(ArchiveServerFault, DownAtTheStart)
{
    ASSERT_TRUE(server.Start()) << server.Process().Log(); // its port and host key
    server.Process().Kill();
    ASSERT_NO_FATAL_FAILURE(Begin(16 << 10, false));
    Dashboard dashboard;
    ASSERT_TRUE(WaitForState(Disconnected, connectFailed, &dashboard)) << dashboard.Text();
    ASSERT_TRUE(sensor.WaitForDataClient(10s));
    SendFrames(1, 3);
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::FailCount], 3) << dashboard.Text();

    ASSERT_TRUE(server.Restart()) << server.Process().Log();
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    ASSERT_NO_FATAL_FAILURE(ExpectUploadsResume(4, 3));
    ExpectNoAcceptedFileLost(Accounted({folder}));
}

// The server is killed while it takes a file (its data is read at 64 KiB a second, each recording about
// 48 KiB): that upload fails, the dashboard shows the lost connection, the files queued behind it are
// failed, not sent elsewhere; restarted on its port, the server gets the next frames.
TEST_P(ArchiveServerFault, KilledMidUploadAndRestarted)
{
    ASSERT_TRUE(server.Start("", {"--rate", "65536"})) << server.Process().Log();
    ASSERT_NO_FATAL_FAILURE(Begin(48 << 10));
    const size_t descriptors = OpenDescriptors();

    SendFrames(1, 4);
    ASSERT_TRUE(RoPeers::WaitForLog(server.Process(), server.TransferMark(), 10000));
    std::this_thread::sleep_for(200ms);
    server.Process().Kill();
    Dashboard dashboard;
    ASSERT_TRUE(WaitForState(Disconnected, connectFailed, &dashboard)) << dashboard.Text();
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_GE(dashboard[Dashboard::FailCount], 1) << dashboard.Text();
    EXPECT_LT(dashboard[Dashboard::SuccessCount], 4) << dashboard.Text();

    ASSERT_TRUE(server.Restart()) << server.Process().Log();
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    ASSERT_NO_FATAL_FAILURE(ExpectUploadsResume(5, 3));
    const Accounting accounting = Accounted({folder});
    ExpectNoAcceptedFileLost(accounting);
    // The file cut by the kill is deleted on the next connection, before its first upload.
    ExpectOnlyWholeFiles(accounting, {folder});
    EXPECT_GE(RoPeers::CountInLog(server.Process(), server.DeleteMark()), 1u) << server.Process().Log();
    EXPECT_LE(OpenDescriptors(), descriptors + 2);
}

// The first two transfers are cut after 8 KiB of a 32-KiB recording: they count as failures and the cut
// files are deleted, over FTP at once on the control connection that still answers, over SFTP (whose cut
// ends the session) on the next connection before any upload; the uploads after them arrive whole on the
// same server. (The reconnect drops what was queued behind an SFTP cut, so the frames of the cuts come one
// at a time.)
TEST_P(ArchiveServerFault, ConnectionCutMidTransfer)
{
    ASSERT_TRUE(server.Start(server.sftp ? "cut-write" : "cut-data",
                             {"--cut-after", "8192", "--fault-count", "2"}))
        << server.Process().Log();
    ASSERT_NO_FATAL_FAILURE(Begin(32 << 10));
    const size_t descriptors = OpenDescriptors();

    Dashboard dashboard;
    for (uint64_t index = 1; index <= 2; ++index)
    {
        SendFrames(index, 1);
        ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
        EXPECT_EQ(dashboard[Dashboard::FailCount], index) << dashboard.Text();
        // Over SFTP the next ping finds the session gone and connects again; until then uploads fail.
        if (server.sftp)
            ASSERT_TRUE(RoPeers::WaitForLog(server.Process(), "connection from", 10000, index + 1));
        ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
        EXPECT_TRUE(FilesIn(folder).empty()) << "after cut " << index;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectUploadsResume(3, 3));

    const Accounting accounting = Accounted({folder});
    ExpectNoAcceptedFileLost(accounting);
    EXPECT_EQ(accounting.dashboard[Dashboard::FailCount], 2) << accounting.Text();
    ExpectOnlyWholeFiles(accounting, {folder});
    EXPECT_EQ(RoPeers::CountInLog(server.Process(), server.DeleteMark()), 2u) << server.Process().Log();
    EXPECT_LE(OpenDescriptors(), descriptors + 2);
}

// Every greeting (FTP) or handshake (SFTP) comes 1.5 s after the connection: the archive waits for it,
// stays on that one connection and uploads everything.
TEST_P(ArchiveServerFault, LateGreetingStaysConnected)
{
    ASSERT_TRUE(server.Start(server.sftp ? "slow-handshake" : "late-greeting")) << server.Process().Log();
    ASSERT_NO_FATAL_FAILURE(Begin());
    std::this_thread::sleep_for(3s); // three turns of the bridge's watchdog
    ASSERT_NO_FATAL_FAILURE(ExpectUploadsResume(1, 4));

    const Accounting accounting = Accounted({folder});
    ExpectNoAcceptedFileLost(accounting);
    EXPECT_EQ(accounting.dashboard[Dashboard::FailCount], 0);
    EXPECT_EQ(accounting.whole, 4u);
    EXPECT_EQ(RoPeers::CountInLog(server.Process(), "connection from"), 1u) << server.Process().Log();
}

INSTANTIATE_TEST_SUITE_P(Protocols, ArchiveServerFault, ::testing::Bool(), ProtocolName);
