// The dashboard as the host records the tool's twelve values while the bridge is connected to both peers.
#include "ArchiveRun.h"

#include <thread>

using namespace ArchiveE2E;

TEST_F(ArchiveRun, DashboardShowsBothConnectionsAndUptimeAdvances)
{
    RoPeers::Vsftpd vsftpd;
    RoPeers::TestUserDir folder;
    ASSERT_TRUE(vsftpd.Start()) << vsftpd.process.Log();
    // A fatal assertion inside a helper only leaves that helper, so the wrapper is what ends the
    // test here when the sensor did not start.
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    UseVsftpd(vsftpd, folder.Path());
    ASSERT_NO_FATAL_FAILURE(OpenArchive());

    Dashboard first;
    ASSERT_TRUE(WaitUntilReady(&first)) << first.Text();
    EXPECT_EQ(first[Dashboard::SensorServiceState], Connected);
    EXPECT_EQ(first[Dashboard::SensorState], Running);
    EXPECT_EQ(first[Dashboard::FtpState], Connected);
    EXPECT_EQ(first[Dashboard::FtpStateReason], 0);
    // This test sends no frames, so the frame and queue counts must still be zero once both peers
    // are connected.
    EXPECT_EQ(first[Dashboard::EncoderValue], 0);
    EXPECT_EQ(first[Dashboard::FrameCount], 0);
    EXPECT_EQ(first[Dashboard::QueueCount], 0);

    Dashboard later;
    // The target is relative to the first reading: if that showed 3, the wait ends at 5 or more.
    EXPECT_TRUE(WaitForDashboard(
        [&](const Dashboard& d) { return d[Dashboard::Uptime] >= first[Dashboard::Uptime] + 2; }, 5s, &later))
        << first.Text() << "\n" << later.Text();
    EXPECT_EQ(later[Dashboard::SensorServiceState], Connected);
    EXPECT_EQ(later[Dashboard::FtpState], Connected);
}
