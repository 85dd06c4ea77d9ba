// The SFTP half of the transfer client against the scripted SFTP server (paramiko, loopback, a port per
// test), whose fault modes a real server does not offer.
#include "RoBridgeTestSupport.h"

#include <RoPeers/DnsPeers.h>
#include <RoPeers/SshPeers.h>

#include <gtest/gtest.h>
#include <libssh2.h>

using namespace RoPeers;

namespace
{
const int sshLibrary = libssh2_init(0);

struct ScriptedPeer
{
    TestDrive drive;
    ScriptedSftpServer server;
    bool started = false;

    explicit ScriptedPeer(const std::string& mode)
    {
        started = sshLibrary == 0 && server.Start(mode);
        if (started)
            drive.Write("C:/ViZovar/Settings/known_hosts", server.KnownHosts());
    }
};

kStatus ConnectAndLogin(TestFtpClient& client, ScriptedPeer& peer)
{
    kStatus status = Ftp_Connect(client.get(), "127.0.0.1", peer.server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, 100);
    if (kSuccess(status))
        status = Ftp_Login(client.get(), peer.server.user.c_str(), peer.server.password.c_str());
    return status;
}
} // namespace

// The open asks to truncate. A server without the fsync extension (the scripted server unless told
// otherwise) answers fsync with status 8: the file is whole once closed, so the upload succeeds and the
// client notes the server for this connection only; a server that syncs is not noted.
TEST(FtpClientSftpScripted, OpenAsksToTruncateAndFsyncAnsweredUnsupportedStillUploads)
{
    for (bool fsync : {false, true})
    {
        SCOPED_TRACE(fsync ? "with fsync" : "without fsync");
        TestDrive drive;
        ScriptedSftpServer server;
        ASSERT_TRUE(sshLibrary == 0 && server.Start("", fsync ? std::vector<std::string>{"--fsync"}
                                                              : std::vector<std::string>{}));
        drive.Write("C:/ViZovar/Settings/known_hosts", server.KnownHosts());
        TestFtpClient client;
        for (int connection = 0; connection < 2; ++connection)
        {
            ASSERT_EQ(Ftp_Connect(client.get(), "127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, 100), kOK);
            EXPECT_FALSE(client->fsyncUnsupported);
            ASSERT_EQ(Ftp_Login(client.get(), server.user.c_str(), server.password.c_str()), kOK) << client->lastReply;

            EXPECT_EQ(Ftp_WriteData(client.get(), "abc", 3, "/x.bin", 1), kOK) << client->lastReply;
            EXPECT_TRUE(client->uploadReachedFile);
            EXPECT_EQ(client->fsyncUnsupported, fsync ? kFALSE : kTRUE);
            EXPECT_TRUE(WaitForLog(server.process, "open /x.bin flags 0x1a mode 0777")) << server.process.Log();
            EXPECT_EQ(ReadFile(server.dir / "files" / "x.bin"), "abc");
        }
        EXPECT_NE(client.Log().find("File write complete, /x.bin, 3\n"), std::string::npos);
    }
}

TEST(FtpClientSftpScripted, RootNotOpenableFailsEveryPing)
{
    ScriptedPeer peer("root-unopenable");
    ASSERT_TRUE(peer.started);
    TestFtpClient client;
    ASSERT_EQ(ConnectAndLogin(client, peer), kOK);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Ftp_Ping(client.get()), kERROR);
        EXPECT_STREQ(client->lastReply, "SFTP Permission denied\n");
    }
}

TEST(FtpClientSftpScripted, FailedWrites)
{
    struct Case
    {
        const char* mode;
        size_t size;
        const char* reply; // "" when any text will do
    };
    for (const Case& test :
         std::vector<Case>{{"no-space", 3, "SFTP No Space on filesystem\n"}, {"close-mid-write", 8 << 20, ""}})
    {
        ScriptedPeer peer(test.mode);
        ASSERT_TRUE(peer.started);
        TestFtpClient client;
        ASSERT_EQ(ConnectAndLogin(client, peer), kOK) << test.mode;

        std::string bytes = PatternBytes(test.size);
        EXPECT_EQ(Ftp_WriteData(client.get(), bytes.data(), bytes.size(), "/big.bin", 1), kERROR) << test.mode;
        if (*test.reply)
            EXPECT_STREQ(client->lastReply, test.reply);
        else
            EXPECT_STRNE(client->lastReply, "") << test.mode;
        EXPECT_EQ(client.Log().find("File write complete"), std::string::npos) << test.mode;
    }
}

TEST(FtpClientSftpScripted, SlowHandshakeStillConnects)
{
    ScriptedPeer peer("slow-handshake");
    ASSERT_TRUE(peer.started);
    TestFtpClient client;
    EXPECT_EQ(ConnectAndLogin(client, peer), kOK) << client->lastReply;
}
