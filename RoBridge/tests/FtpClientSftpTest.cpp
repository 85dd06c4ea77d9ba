// The SFTP half of the transfer client: the SFTP status texts, and against OpenSSH's sshd on loopback
// (root: the test user, the server's privileges): login, liveness, uploads, the host-key check, faults.
#include "RoBridgeTestSupport.h"

#include <RoPeers/SshPeers.h>

#include <gtest/gtest.h>
#include <libssh2.h>

#include <sys/mount.h>
#include <sys/socket.h>

#include <thread>

using namespace RoPeers;

namespace
{
// libssh2 is initialised once per process, as the upload service's constructor does.
const int sshLibrary = libssh2_init(0);

// The client looks for its known hosts at this Windows-style path; TestDrive maps it to a real
// file, which drive.Native() returns where a test needs the file itself.
const char* kKnownHosts = "C:/ViZovar/Settings/known_hosts";

// Everything one test needs on the server side. Members are destroyed in reverse order, so the
// target directory goes first, then the server, and the drive holding the known-hosts file last.
struct SftpPeer
{
    TestDrive drive;
    Sshd server;
    TestUserDir target;
    bool started = false;

    SftpPeer()
    {
        // A failed library initialisation short-circuits, so no server is launched. The
        // known-hosts line is written only after a successful start, because it comes from the
        // running server.
        started = sshLibrary == 0 && server.Start();
        if (started)
            drive.Write(kKnownHosts, server.KnownHosts());
    }
    // The server shares this machine's file system, so the path sent over SFTP is also the one the
    // test can open directly to check the result.
    std::string Remote(const std::string& name) const { return (target.Path() / name).string(); }
};

// This is a macro because GTEST_SKIP and ASSERT_TRUE return from the function they stand in: used
// directly in a test body they end that test, and `peer` stays in scope for the rest of it.
#define START_SSHD(peer)                                                     \
    if (!RunningAsRoot())                                                    \
        GTEST_SKIP() << "needs root: sshd logs in a local test user";       \
    SftpPeer peer;                                                           \
    ASSERT_TRUE(peer.started) << peer.server.process.Log()

// Stops before the login, so a test can look at the host-key check or at the login separately.
kStatus Connect(TestFtpClient& client, const SftpPeer& peer)
{
    return Ftp_Connect(client.get(), "127.0.0.1", peer.server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, 100);
}

// Returns the first failure: when the connect fails, no login is tried and the connect status
// comes back.
kStatus ConnectAndLogin(TestFtpClient& client, const SftpPeer& peer)
{
    kStatus status = Connect(client, peer);
    if (kSuccess(status))
        status = Ftp_Login(client.get(), kTestUser, kTestPassword);
    return status;
}
} // namespace

TEST(FtpClientSftp, StatusTexts)
{
    struct Case
    {
        unsigned long code;
        kStatus status;
        const char* text;
    };
    // Codes 1 to 21 are sampled as errors, each with its own text. Code 0 and codes past the
    // table, such as 22 and 1000, count as success and leave the reply empty.
    std::vector<Case> cases = {
        {0, kOK, ""},
        {1, kERROR, "SFTP EOF\n"},
        {4, kERROR, "SFTP Failure\n"},
        {8, kERROR, "SFTP OP unsuported\n"},
        {14, kERROR, "SFTP No Space on filesystem\n"},
        {21, kERROR, "SFTP Link loop\n"},
        {22, kOK, ""},
        {1000, kOK, ""},
    };
    for (const Case& test : cases)
    {
        // A fresh client for each code keeps an earlier error text from showing up in the cases
        // that expect an empty reply.
        TestFtpClient client;
        EXPECT_EQ(Ftp_SftpIsError(client.get(), test.code), test.status) << test.code;
        EXPECT_STREQ(client->lastReply, test.text) << test.code;
    }

    TestFtpClient client;
    EXPECT_EQ(Ftp_LibsshIsError(client.get(), 0), kOK);
    EXPECT_EQ(Ftp_LibsshIsError(client.get(), -18), kERROR);
    EXPECT_STREQ(client->lastReply, "error code -18\n");
}

TEST(FtpClientSftp, LoginPingAndUploadsByteForByte)
{
    START_SSHD(peer);
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, peer), kOK) << client->lastReply;
    EXPECT_EQ(Ftp_Ping(client.get()), kOK) << client->lastReply;

    // Covers the empty upload, the smallest one, and 64 MiB (67,108,864 bytes), which cannot go
    // out in a single SFTP packet.
    for (size_t size : {size_t(0), size_t(1), size_t(64) << 20})
    {
        std::string bytes = PatternBytes(size);
        std::string remote = peer.Remote("upload-" + std::to_string(size));
        ASSERT_EQ(Ftp_WriteData(client.get(), bytes.data(), bytes.size(), remote.c_str(), 1), kOK)
            << size << ": " << client->lastReply;
        // Compared inside EXPECT_TRUE so that a mismatch prints the size and not two 64 MiB
        // strings.
        EXPECT_TRUE(ReadFile(remote) == bytes) << size;
    }
    EXPECT_NE(client.Log().find("File write complete, " + peer.Remote("upload-1") + ", 1\n"), std::string::npos);
    EXPECT_EQ(Ftp_Disconnect(client.get()), kOK);
    EXPECT_EQ(Ftp_Ping(client.get()), kERROR);
}

TEST(FtpClientSftp, UploadOverALongerFileLeavesExactlyTheNewBytes)
{
    START_SSHD(peer);
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, peer), kOK);
    std::string remote = peer.Remote("overwritten");
    std::string old = PatternBytes(1000);
    ASSERT_EQ(Ftp_WriteData(client.get(), old.data(), old.size(), remote.c_str(), 1), kOK);

    // Ten bytes over a file of 1000: without truncation the last 990 old bytes would remain after
    // the new ones.
    ASSERT_EQ(Ftp_WriteData(client.get(), "0123456789", 10, remote.c_str(), 1), kOK);
    EXPECT_EQ(ReadFile(remote), "0123456789");
}

// A remove tells the server's answer (removed, or kept: no such file) from a session that no longer
// answers, which is neither.
TEST(FtpClientSftp, DeleteTellsTheServersAnswerFromNone)
{
    START_SSHD(peer);
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, peer), kOK);
    const std::string remote = peer.Remote("left");
    ASSERT_EQ(Ftp_WriteData(client.get(), "cut", 3, remote.c_str(), 1), kOK);

    EXPECT_EQ(Ftp_Delete(client.get(), remote.c_str()), kOK) << client->lastReply;
    EXPECT_FALSE(std::filesystem::exists(remote));
    // The file is already gone, so the server itself refuses, which is reported as kERROR_COMMAND
    // with the server's status text.
    EXPECT_EQ(Ftp_Delete(client.get(), remote.c_str()), kERROR_COMMAND);
    EXPECT_EQ(client->lastReply, std::string("SFTP No such file\n"));
    peer.server.KillSessions();
    const kStatus silent = Ftp_Delete(client.get(), remote.c_str());
    // The exact code is left open; it only has to differ from success, from a refusal by the
    // server and from a bad argument.
    EXPECT_TRUE(silent != kOK && silent != kERROR_COMMAND && silent != kERROR_PARAMETER) << silent << " " << client->lastReply;
}

TEST(FtpClientSftp, ServerWhoseKeyIsNotKnownIsRefused)
{
    START_SSHD(peer);
    struct Case
    {
        const char* name;
        std::function<void(SftpPeer&)> arrange;
    };
    // The cases run in order against one server, and each replaces or removes the known-hosts file
    // left by the one before. The last lists the correct key under port + 1, so matching the key
    // without the port would wrongly accept it.
    std::vector<Case> cases = {
        {"another host key", [](SftpPeer& p) { ASSERT_TRUE(MakeKey(p.drive.root, "other"));
                                                p.drive.Write(kKnownHosts, KnownHostsLine(p.server.port, p.drive.root / "other.pub")); }},
        {"empty known-hosts file", [](SftpPeer& p) { p.drive.Write(kKnownHosts, ""); }},
        {"no known-hosts file", [](SftpPeer& p) { std::filesystem::remove(p.drive.Native(kKnownHosts)); }},
        {"key listed for another port",
         [](SftpPeer& p) { p.drive.Write(kKnownHosts, KnownHostsLine(p.server.port + 1, p.server.dir / "hostkey.pub")); }},
    };
    for (const Case& test : cases)
    {
        test.arrange(peer);
        TestFtpClient client;
        // Only the connect is made: the refusal has to come before any login could send the
        // password.
        EXPECT_EQ(Connect(client, peer), kERROR) << test.name;
        EXPECT_FALSE(client->connected) << test.name;
        // The log must carry the fingerprint text even when the connection is refused.
        EXPECT_NE(client.Log().find("SHA256:"), std::string::npos) << test.name << "\n" << client.Log();
        EXPECT_EQ(client.Log().find(kTestPassword), std::string::npos);
    }

    // The right key again: the same client connects.
    peer.drive.Write(kKnownHosts, peer.server.KnownHosts());
    TestFtpClient client;
    EXPECT_EQ(ConnectAndLogin(client, peer), kOK) << client->lastReply;
}

TEST(FtpClientSftp, WrongPasswordFailsTheLogin)
{
    START_SSHD(peer);
    TestFtpClient client;
    // The connect must succeed first, so that the failure below can only come from the login.
    ASSERT_EQ(Connect(client, peer), kOK);
    EXPECT_EQ(Ftp_Login(client.get(), kTestUser, "not-the-password"), kERROR);
    // -18 is libssh2's LIBSSH2_ERROR_AUTHENTICATION_FAILED.
    EXPECT_STREQ(client->lastReply, "error code -18\n");
}

TEST(FtpClientSftp, FailedUploadsLeaveTheClientAbleToReconnect)
{
    START_SSHD(peer);
    struct Case
    {
        const char* name;
        std::function<void(SftpPeer&, TestFtpClient&, const std::string&)> during;
    };
    // Polls the file on the server's disk until 1 MiB has arrived. With 256 MiB to send, the cut
    // then lands in the middle of the transfer.
    auto whenStarted = [](const std::string& remote) {
        while (!std::filesystem::exists(remote) || std::filesystem::file_size(remote) < (1 << 20))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    std::vector<Case> cases = {
        {"session process killed mid-upload",
         [&](SftpPeer& p, TestFtpClient&, const std::string& remote) {
             whenStarted(remote);
             p.server.KillSessions();
         }},
        {"TCP connection cut mid-write",
         [&](SftpPeer&, TestFtpClient& client, const std::string& remote) {
             whenStarted(remote);
             // shutdown() ends the traffic in both directions but leaves the descriptor open, so
             // the client still owns a valid socket to close.
             shutdown((int)client->libssh2_socket, SHUT_RDWR);
         }},
    };
    std::string bytes = PatternBytes(256 << 20);
    for (const Case& test : cases)
    {
        TestFtpClient client;
        ASSERT_EQ(ConnectAndLogin(client, peer), kOK) << test.name;
        std::string remote = peer.Remote("cut");
        // Both cases upload to the same name. A partial file left by the first would satisfy
        // whenStarted at once and cut the second before its upload had begun.
        std::filesystem::remove(remote);
        // The fault needs its own thread because Ftp_WriteData blocks this one. std::ref passes
        // the real peer and client, where std::thread would otherwise copy its arguments.
        std::thread during(test.during, std::ref(peer), std::ref(client), remote);
        // EXPECT rather than ASSERT: returning here would destroy a thread not yet joined, which
        // terminates the process.
        EXPECT_NE(Ftp_WriteData(client.get(), bytes.data(), bytes.size(), remote.c_str(), 1), kOK) << test.name;
        during.join();

        // The same client object connects again with no Ftp_Disconnect in between, so the connect
        // has to cope with what the broken session left behind.
        ASSERT_EQ(ConnectAndLogin(client, peer), kOK) << test.name << ": " << client->lastReply;
        std::string after = peer.Remote("after");
        EXPECT_EQ(Ftp_WriteData(client.get(), "ok", 2, after.c_str(), 1), kOK) << test.name;
        EXPECT_EQ(ReadFile(after), "ok");
    }
}

TEST(FtpClientSftp, FullDiskFailsTheUpload)
{
    START_SSHD(peer);
    TestUserDir disk;
    // Mode 0777 lets the unprivileged test user write to a file system mounted by root. The 1 MiB
    // limit is half of the upload below.
    if (mount("tmpfs", disk.Path().c_str(), "tmpfs", 0, "size=1m,mode=0777") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, peer), kOK);

    std::string bytes = PatternBytes(2 << 20);
    std::string remote = (disk.Path() / "too-big").string();
    EXPECT_NE(Ftp_WriteData(client.get(), bytes.data(), bytes.size(), remote.c_str(), 1), kOK);
    EXPECT_STRNE(client->lastReply, "");
    // Whatever part of the file was written still fills the disk; removing it makes room for the
    // small upload, which shows that the session survived the failure.
    std::filesystem::remove(remote);
    EXPECT_EQ(Ftp_WriteData(client.get(), "ok", 2, (disk.Path() / "small").c_str(), 1), kOK) << client->lastReply;
    // MNT_DETACH unmounts even if the server still holds something open there, and it runs before
    // `disk` goes out of scope.
    umount2(disk.Path().c_str(), MNT_DETACH);
}
