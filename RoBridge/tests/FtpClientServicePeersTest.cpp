// The upload service against vsftpd and OpenSSH's sshd on loopback, logging in as the local test user.
// Needs root (the test user, the servers' own privileges).
#include "UploadServiceTestSupport.h"

#include <RoPeers/SshPeers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace RoPeers;

namespace
{
#define SKIP_UNLESS_ROOT()                                                    \
    if (!RunningAsRoot())                                                     \
    GTEST_SKIP() << "needs root: the servers log in a local test user"

// sshd with its host key in the known-hosts file of the settings.
struct KnownSshd
{
    TestDrive drive;
    Sshd server;
    bool started = server.Start();
    KnownSshd() { drive.Write("C:/ViZovar/Settings/known_hosts", server.KnownHosts()); }
};

// Uploads files of 0 B, 1 B and 8 MB and checks them on the server byte for byte.
void UploadsArriveWhole(TestUploadService& service, const TestUserDir& target)
{
    std::vector<size_t> sizes = {0, 1, 8 << 20};
    for (size_t size : sizes)
        ASSERT_EQ(service.Archive((target.Path() / std::to_string(size)).string(), PatternBytes(size)), kOK);
    ASSERT_TRUE(service.WaitForOutcomes((k32u)sizes.size(), 60000));
    EXPECT_EQ(service.Successes(), sizes.size()) << service.Log();
    for (size_t size : sizes)
        EXPECT_TRUE(ReadFile(target.Path() / std::to_string(size)) == PatternBytes(size)) << size;
}
} // namespace

TEST(FtpClientServicePeers, UploadsOverFtpToVsftpd)
{
    SKIP_UNLESS_ROOT();
    Vsftpd server;
    ASSERT_TRUE(server.Start()) << server.process.Log();
    TestUserDir target;
    TestUploadService service;
    service.Connect("127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, kTestUser, kTestPassword);
    ASSERT_TRUE(service.Connected()) << service.Log();
    UploadsArriveWhole(service, target);
}

TEST(FtpClientServicePeers, UploadsOverSftpToSshd)
{
    SKIP_UNLESS_ROOT();
    KnownSshd peer;
    ASSERT_TRUE(peer.started) << peer.server.process.Log();
    TestUserDir target;
    TestUploadService service;
    service.Connect("127.0.0.1", peer.server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, kTestUser, kTestPassword);
    ASSERT_TRUE(service.Connected()) << service.Log();
    UploadsArriveWhole(service, target);
}

TEST(FtpClientServicePeers, RefusedSshPasswordGivesTheLoginReason)
{
    SKIP_UNLESS_ROOT();
    KnownSshd peer;
    ASSERT_TRUE(peer.started) << peer.server.process.Log();
    TestUploadService service;
    service.Connect("127.0.0.1", peer.server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, kTestUser, "wrong password");
    EXPECT_FALSE(service.Connected());
    EXPECT_EQ(service.Reason(), FTP_SERVER_FAIL_LOGIN);
    EXPECT_NE(service.Log().find("FTP Client login failed, user rotest, error code -18"), std::string::npos)
        << service.Log();
}

namespace
{
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
} // namespace

// sshd with three SFTP subsystems: its own (the control); OpenSSH's SFTP server behind a wrapper that answers
// fsync with status 8 like a server without the extension, whose files arrive whole, so each upload counts on
// its write and close, its file stays and the log says once per connection that the server cannot sync; and
// the server with fsync banned, whose refusal ("permission denied") still fails each upload and deletes its
// file. Two connections of three uploads each.
TEST(FtpClientServicePeers, FsyncAnsweredUnsupportedCountsTheUploadAndKeepsItsFile)
{
    SKIP_UNLESS_ROOT();
    struct Case
    {
        const char* name;
        std::function<std::string(Sshd&)> subsystem;
        bool counted;
        size_t syncLines;
    };
    const std::vector<Case> cases = {
        {"internal-sftp", [](Sshd&) { return std::string("internal-sftp"); }, true, 0},
        {"without the extension", [](Sshd& sshd) { return sshd.FsyncUnsupportedSubsystem(); }, true, 2},
        {"fsync banned", [](Sshd&) { return std::string(kSftpServerProgram) + " -P fsync"; }, false, 0},
    };
    const std::vector<size_t> sizes = {0, 1, 1 << 20};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TestDrive drive;
        Sshd server;
        ASSERT_TRUE(server.Start(test.subsystem(server))) << server.process.Log();
        drive.Write("C:/ViZovar/Settings/known_hosts", server.KnownHosts());
        TestUserDir target;
        OperatorLogLines operatorLog;
        TestUploadService service;

        std::vector<std::filesystem::path> files;
        for (int connection = 0; connection < 2; ++connection)
        {
            service.Connect("127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, kTestUser, kTestPassword);
            ASSERT_TRUE(service.Connected()) << service.Log();
            for (size_t size : sizes)
            {
                files.push_back(target.Path() / (std::to_string(connection) + "-" + std::to_string(size)));
                ASSERT_EQ(service.Archive(files.back().string(), PatternBytes(size)), kOK);
            }
            ASSERT_TRUE(service.WaitForOutcomes((k32u)files.size(), 30000)) << service.Log();
        }

        EXPECT_EQ(service.Successes(), test.counted ? files.size() : 0u) << service.Log();
        EXPECT_EQ(service.Failures(), test.counted ? 0u : files.size()) << service.Log();
        for (size_t i = 0; i < files.size(); ++i)
        {
            if (test.counted)
                EXPECT_TRUE(ReadFile(files[i]) == PatternBytes(sizes[i % sizes.size()])) << files[i];
            else
                EXPECT_FALSE(std::filesystem::exists(files[i])) << files[i];
        }
        EXPECT_EQ(Occurrences(service.Log(), "the server cannot sync files to disk"), test.syncLines) << service.Log();
        EXPECT_EQ(std::count_if(operatorLog.kit.begin(), operatorLog.kit.end(),
                                [](const std::string& line) { return line.find("cannot sync files") != std::string::npos; }),
                  (long)test.syncLines);
    }
}

// An upload whose file the server refuses to open (an older file of that name that the user may not write) has
// written nothing: the older file stays, now and after the next connection.
namespace
{
void RefusedOpenLeavesTheOlderFile(k32u port, FtpClientConnectionType type, const std::string& refusal)
{
    TestUserDir target;
    const std::filesystem::path older = target.Path() / "frame_7.rec";
    WriteFile(older, "older");
    ASSERT_EQ(chmod(older.c_str(), 0444), 0);
    ASSERT_EQ(chown(older.c_str(), getpwnam(kTestUser)->pw_uid, getpwnam(kTestUser)->pw_gid), 0);

    BridgeLogLines log;
    TestUploadService service;
    service.Connect("127.0.0.1", port, type, kTestUser, kTestPassword);
    ASSERT_TRUE(service.Connected()) << service.Log();
    ASSERT_EQ(service.Archive(older.string(), "newer"), kOK);
    ASSERT_TRUE(service.WaitForOutcomes(1));
    EXPECT_EQ(service.Failures(), 1u);
    EXPECT_TRUE(log.Contains("FTP Client write failed, " + older.string() + ", " + refusal)) << service.Log();
    EXPECT_EQ(ReadFile(older), "older") << service.Log();

    service.Connect("127.0.0.1", port, type, kTestUser, kTestPassword);
    ASSERT_TRUE(service.Connected()) << service.Log();
    EXPECT_EQ(ReadFile(older), "older") << service.Log();
}
} // namespace

TEST(FtpClientServicePeers, RefusedSftpOpenLeavesTheOlderFile)
{
    SKIP_UNLESS_ROOT();
    KnownSshd peer;
    ASSERT_TRUE(peer.started) << peer.server.process.Log();
    RefusedOpenLeavesTheOlderFile(peer.server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, "SFTP Permission denied\n");
}

TEST(FtpClientServicePeers, RefusedFtpStorLeavesTheOlderFile)
{
    SKIP_UNLESS_ROOT();
    Vsftpd server;
    ASSERT_TRUE(server.Start()) << server.process.Log();
    RefusedOpenLeavesTheOlderFile(server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, "Could not create file.");
}
