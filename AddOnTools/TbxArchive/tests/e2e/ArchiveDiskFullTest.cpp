// A full disk on the server: the upload folder is a 1 MiB tmpfs under vsftpd (FTP) or sshd (SFTP), filled
// up before the frames come. Their uploads fail while the archive stays connected, and the empty or cut
// files they leave are deleted on that connection; once there is room again the next frames arrive
// whole, and no accepted file is lost. Where the tmpfs cannot be mounted, the scripted servers answer
// the first uploads with 452 (FTP) or status 14 (SFTP) instead.
#include "ServerFaults.h"

#include <fstream>

using namespace ArchiveE2E;

namespace
{
class ArchiveDiskFull : public ScenarioRun, public ::testing::WithParamInterface<bool>
{
protected:
    // The run's upload folder on a full 1 MiB tmpfs of a real server; false when no tmpfs could be made.
    bool UseFullTmpfs()
    {
        const bool sftp = GetParam();
        if (!(sftp ? sshd.Start() : vsftpd.Start()))
            return false;
        disk = std::make_unique<RoPeers::TestUserDir>(1 << 20);
        if (!disk->OnTmpfs())
            return false;
        folder = UserFolder(disk->Path(), "up");
        if (sftp)
            UseSshd(sshd, folder);
        else
            UseVsftpd(vsftpd, folder);
        filler = disk->Path() / "filler"; // beside the upload folder, so the verifier does not list it
        std::ofstream(filler, std::ios::binary) << std::string(1 << 20, 'x');
        return true;
    }

    // The scripted server refusing the first three uploads for want of space.
    void UseScriptedRefusal()
    {
        ASSERT_TRUE(scripted.Start(scripted.sftp ? "no-space" : "disk-full-452", {"--fault-count", "3"}));
        if (scripted.sftp)
        {
            UseScriptedSftp(scripted.sftpServer, "/up");
            folder = scripted.sftpServer.dir / "files" / "up";
        }
        else
        {
            UseScriptedFtp(scripted.ftpServer, "/up");
            folder = scripted.ftpServer.dir / "up";
        }
    }

    RoPeers::Vsftpd vsftpd;
    RoPeers::Sshd sshd;
    std::unique_ptr<RoPeers::TestUserDir> disk;
    ScriptedServer scripted{GetParam()};
    std::filesystem::path folder, filler;
};
} // namespace

TEST_P(ArchiveDiskFull, UploadsFailWhileFullAndResumeWithRoom)
{
    if (!UseFullTmpfs())
        ASSERT_NO_FATAL_FAILURE(UseScriptedRefusal());
    SensorPeerOptions options;
    options.liveJobSize = 64 << 10; // recordings of about 64 KiB
    ASSERT_NO_FATAL_FAILURE(StartSensor(options));
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();

    for (uint64_t index = 1; index <= 3; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::FailCount], 3) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], 0) << dashboard.Text();
    // A refused upload is not a lost connection.
    EXPECT_EQ(dashboard[Dashboard::FtpState], Connected) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::FtpStateReason], 0) << dashboard.Text();
    const std::set<std::string> left = FilesIn(folder);
    EXPECT_TRUE(left.empty()) << left.size() << " files left, the first " << (left.empty() ? "" : *left.begin());

    if (!filler.empty())
        std::filesystem::remove(filler);
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    for (uint64_t index = 4; index <= 6; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], 3) << dashboard.Text();

    const Accounting accounting = Accounted({folder});
    ExpectNoAcceptedFileLost(accounting);
    EXPECT_EQ(accounting.whole, 3u) << accounting.Text();
    ExpectOnlyWholeFiles(accounting, {folder});
}

INSTANTIATE_TEST_SUITE_P(Protocols, ArchiveDiskFull, ::testing::Bool(), ProtocolName);
