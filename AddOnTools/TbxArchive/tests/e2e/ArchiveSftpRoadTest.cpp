// The default road: SFTP to sshd with its host key checked, every frame uploaded (rule "Always"),
// recordings only. A server whose key differs from the known one gets nothing.
#include "ArchiveRun.h"

using namespace ArchiveE2E;

namespace
{
class ArchiveSftpRoad : public ArchiveRun
{
protected:
    RoPeers::Sshd sshd;
    RoPeers::TestUserDir folder;
};
} // namespace

TEST_F(ArchiveSftpRoad, EveryFrameGivesOneVerifiedRecording)
{
    ASSERT_TRUE(sshd.Start()) << sshd.process.Log();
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
