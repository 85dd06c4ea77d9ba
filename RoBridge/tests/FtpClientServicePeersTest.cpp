// The upload service against vsftpd and OpenSSH's sshd on loopback, logging in as the local test user.
// Needs root (the test user, the servers' own privileges).
#include "UploadServiceTestSupport.h"

#include <RoPeers/SshPeers.h>

#include <gtest/gtest.h>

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
