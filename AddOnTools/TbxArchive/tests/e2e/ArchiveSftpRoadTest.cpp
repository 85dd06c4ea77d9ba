// The default road: SFTP to sshd with its host key checked, every frame uploaded (rule "Always"),
// recordings only, also to a server without the fsync extension. A server whose key differs from the known
// one gets nothing.
#include "ArchiveRun.h"
#include "OperatorLog.h"

#include <RoPeers/DnsPeers.h>

using namespace ArchiveE2E;

namespace
{
class ArchiveSftpRoad : public ArchiveRun
{
protected:
    // Six frames to the started sshd: each gives one verified recording, counted a success.
    void SendFramesAndVerify()
    {
        ASSERT_NO_FATAL_FAILURE(StartSensor());
        UseSshd(sshd, folder.Path());
        ASSERT_NO_FATAL_FAILURE(OpenArchive());
        Dashboard dashboard;
        ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();

        const size_t frames = 6;
        SendGenerated(1, frames);
        ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();

        const Verification verification = VerifyServer();
        EXPECT_TRUE(verification.Ok()) << verification.Text();
        EXPECT_EQ(verification.files, frames);
        EXPECT_EQ(verification.found, frames);
        EXPECT_EQ(dashboard[Dashboard::FrameCount], frames);
        EXPECT_EQ(dashboard[Dashboard::RuleMetCount], frames);
        EXPECT_EQ(dashboard[Dashboard::RequestCount], frames);
        EXPECT_EQ(dashboard[Dashboard::SuccessCount], verification.found);
        EXPECT_EQ(dashboard[Dashboard::FailCount], 0);
    }

    RoPeers::Sshd sshd;
    RoPeers::TestUserDir folder;
};

const char* const cannotSync =
    "FTP Client: the server cannot sync files to disk (no fsync); uploads count once written and closed";
} // namespace

TEST_F(ArchiveSftpRoad, EveryFrameGivesOneVerifiedRecording)
{
    OperatorLog log;
    ASSERT_TRUE(sshd.Start()) << sshd.process.Log();
    ASSERT_NO_FATAL_FAILURE(SendFramesAndVerify());
    EXPECT_EQ(log.Count(true, cannotSync), 0u);
}

// A server that answers fsync as unsupported (OpenSSH's SFTP server behind a wrapper that acts as one without
// the extension) gets every file whole, each counted a success; the tool's log says once per connection that
// it cannot sync files to disk.
TEST_F(ArchiveSftpRoad, ServerWithoutTheFsyncExtensionGetsEveryFrameWhole)
{
    OperatorLog log;
    ASSERT_TRUE(sshd.Start(sshd.FsyncUnsupportedSubsystem())) << sshd.process.Log();
    ASSERT_NO_FATAL_FAILURE(SendFramesAndVerify());
    const size_t connections = RoPeers::CountInLog(sshd.process, "Accepted password");
    EXPECT_GE(connections, 1u) << sshd.process.Log();
    EXPECT_EQ(log.Count(true, cannotSync), connections);
}

// The known-hosts file holds another key for the server's address and port: no connection, reason 2
// (no connection) on the dashboard, and no file on the server.
TEST_F(ArchiveSftpRoad, ServerWithAnotherHostKeyGetsNoFile)
{
    RoPeers::Sshd other;
    ASSERT_TRUE(sshd.Start()) << sshd.process.Log();
    ASSERT_TRUE(other.Start()) << other.process.Log();
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    UseSshd(other, folder.Path());
    WriteKnownHosts(RoPeers::KnownHostsLine(other.port, sshd.dir / "hostkey.pub"));
    ASSERT_NO_FATAL_FAILURE(OpenArchive());

    Dashboard dashboard;
    ASSERT_TRUE(WaitForDashboard(
        [](const Dashboard& d) {
            return d[Dashboard::SensorServiceState] == Connected && d[Dashboard::FtpState] == Disconnected &&
                   d[Dashboard::FtpStateReason] == 2;
        },
        30s, &dashboard))
        << dashboard.Text();
    ASSERT_TRUE(sensor.WaitForDataClient(5s));
    SendGenerated(1, 3);
    ASSERT_TRUE(WaitForDashboard([](const Dashboard& d) { return d[Dashboard::FrameCount] == 3; }, 10s, &dashboard))
        << dashboard.Text();

    const Verification verification = VerifyServer();
    EXPECT_EQ(verification.found, 0u) << verification.Text();
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], 0);
    EXPECT_EQ(other.process.Log().find("Accepted password"), std::string::npos);
}
