// The FTP half of the transfer client against vsftpd on loopback, logging in as the local test user.
// Needs root (the test user, the server's own privileges, a tmpfs for the full disk).
#include "RoBridgeTestSupport.h"

#include <RoPeers/FtpPeers.h>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <thread>

using namespace RoPeers;

namespace
{
// A macro because GTEST_SKIP and ASSERT_TRUE return from the function they stand in, and because
// the server must live in the test's own scope. It expands to several statements, so it belongs at
// the top of a test body and not under an unbraced if.
#define START_VSFTPD(server)                                                                  \
    if (!RunningAsRoot())                                                                     \
        GTEST_SKIP() << "needs root: vsftpd logs in a local test user";                      \
    Vsftpd server;                                                                            \
    ASSERT_TRUE(server.Start()) << server.process.Log()

// Returns the status of the first step that fails, so a refused connect is reported as such and no
// login is tried after it.
kStatus ConnectAndLogin(TestFtpClient& client, Vsftpd& server)
{
    kStatus status = Ftp_Connect(client.get(), "127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100);
    if (kSuccess(status))
        status = Ftp_Login(client.get(), kTestUser, kTestPassword);
    return status;
}

// A 1 MiB tmpfs owned by the test user, unmounted at the end.
struct SmallDisk
{
    // The unmount in the destructor body runs before this member is destroyed, so the directory is
    // no longer a mount point when its own clean-up comes.
    TestUserDir dir;
    bool mounted = false;
    SmallDisk()
    {
        // Root mounts the disk but the server writes as the test user, hence mode 0777. A refused
        // mount leaves mounted false, and the test can skip.
        mounted = mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=1m,mode=0777") == 0;
    }
    // The disk is declared after the server and so goes first, while the server is still running.
    // MNT_DETACH lets the unmount succeed even if a session holds a file open there.
    ~SmallDisk()
    {
        if (mounted)
            umount2(dir.Path().c_str(), MNT_DETACH);
    }
};
} // namespace

TEST(FtpClientVsftpd, UploadsAreStoredByteForByte)
{
    START_VSFTPD(server);
    TestUserDir target;
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, server), kOK) << client->lastReply;
    EXPECT_EQ(Ftp_Ping(client.get()), kOK);

    // Covers the empty file, a single byte, and 64 MiB, which takes many writes.
    for (size_t size : {size_t(0), size_t(1), size_t(64) << 20})
    {
        std::string bytes = PatternBytes(size);
        std::string remote = (target.Path() / ("upload-" + std::to_string(size))).string();
        ASSERT_EQ(Ftp_WriteData(client.get(), bytes.data(), bytes.size(), remote.c_str(), 1), kOK)
            << size << ": " << client->lastReply;
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both strings, up to 64 MiB
        // each, on a mismatch.
        EXPECT_TRUE(ReadFile(remote) == bytes) << size;
    }
}

TEST(FtpClientVsftpd, SessionKilledMidUploadFailsAndReconnects)
{
    START_VSFTPD(server);
    TestUserDir target;
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, server), kOK);
    std::string bytes = PatternBytes(256 << 20);
    std::string remote = (target.Path() / "killed").string();

    // Waits until 1 MiB of the 256 has been stored, so the kill falls in the middle of the
    // transfer. The exists test comes first because file_size throws for a missing file.
    std::thread killer([&] {
        while (!std::filesystem::exists(remote) || std::filesystem::file_size(remote) < (1 << 20))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        server.KillSessions();
    });
    EXPECT_NE(Ftp_WriteData(client.get(), bytes.data(), bytes.size(), remote.c_str(), 1), kOK);
    killer.join();

    ASSERT_EQ(ConnectAndLogin(client, server), kOK);
    std::string after = (target.Path() / "after").string();
    EXPECT_EQ(Ftp_WriteData(client.get(), "ok", 2, after.c_str(), 1), kOK);
    EXPECT_EQ(ReadFile(after), "ok");
}

// A delete tells an answer that settles it (deleted, or no such file) from a session that is gone: its
// killed helper leaves vsftpd answering "500 OOPS", which settles nothing.
TEST(FtpClientVsftpd, DeleteTellsTheServersAnswerFromNone)
{
    START_VSFTPD(server);
    TestUserDir target;
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, server), kOK);
    const std::string remote = (target.Path() / "left").string();
    ASSERT_EQ(Ftp_WriteData(client.get(), "cut", 3, remote.c_str(), 1), kOK);

    EXPECT_EQ(Ftp_Delete(client.get(), remote.c_str()), kOK) << client->lastReply;
    EXPECT_FALSE(std::filesystem::exists(remote));
    // The first delete removed the file, so the server now refuses the same command; that refusal
    // is a settled answer with a status of its own.
    EXPECT_EQ(Ftp_Delete(client.get(), remote.c_str()), kERROR_COMMAND);
    EXPECT_EQ(Ftp_Delete(client.get(), (remote + "\r\nDELE x").c_str()), kERROR_PARAMETER);
    server.KillSessions();
    const kStatus silent = Ftp_Delete(client.get(), remote.c_str());
    // Which error comes back depends on how the session dies, so the check just rules out the
    // three statuses with a settled meaning.
    EXPECT_TRUE(silent != kOK && silent != kERROR_COMMAND && silent != kERROR_PARAMETER) << silent << " " << client->lastReply;
}

TEST(FtpClientVsftpd, FullDiskFailsTheUpload)
{
    START_VSFTPD(server);
    SmallDisk disk;
    if (!disk.mounted)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, server), kOK);

    // Twice the size of the disk, so the upload cannot fit.
    std::string bytes = PatternBytes(2 << 20);
    std::string remote = (disk.dir.Path() / "too-big").string();
    EXPECT_NE(Ftp_WriteData(client.get(), bytes.data(), bytes.size(), remote.c_str(), 1), kOK);

    ASSERT_EQ(ConnectAndLogin(client, server), kOK);
    std::string small = (disk.dir.Path() / "small").string();
    // What was stored of the failed upload may still fill the disk, and even two bytes would then
    // fail.
    std::filesystem::remove(remote);
    EXPECT_EQ(Ftp_WriteData(client.get(), "ok", 2, small.c_str(), 1), kOK) << client->lastReply;
}
