// A server that accepts the connection and never answers fails the SFTP connect after the session
// time-out of 30 s. libssh2 waits on the system clock, so this test waits in real time.
#include "RoBridgeTestSupport.h"

#include <RoPeers/SshPeers.h>

#include <gtest/gtest.h>
#include <libssh2.h>

#include <chrono>

using namespace RoPeers;

TEST(FtpClientSftpStall, StalledServerFailsAfterTheSessionTimeOut)
{
    ASSERT_EQ(libssh2_init(0), 0);
    ScriptedSftpServer server;
    ASSERT_TRUE(server.Start("stall")) << server.process.Log();
    TestFtpClient client;

    auto start = std::chrono::steady_clock::now();
    EXPECT_NE(Ftp_Connect(client.get(), "127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, 100), kOK);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 29.0);
    EXPECT_LT(seconds, 40.0);
    EXPECT_FALSE(client->connected);
}
