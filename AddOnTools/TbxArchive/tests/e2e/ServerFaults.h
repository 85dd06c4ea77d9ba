// The upload server of a fault scenario: the scripted FTP or SFTP server (the SFTP one with fsync, so its
// uploads can succeed), started, killed and restarted on its port, and what marks a transfer under way
// in its log.
#ifndef ARCHIVE_E2E_SERVER_FAULTS_H
#define ARCHIVE_E2E_SERVER_FAULTS_H

#include "ScenarioSupport.h"

#include <RoPeers/DnsPeers.h>

namespace ArchiveE2E
{
struct ScriptedServer
{
    explicit ScriptedServer(bool sftp) : sftp(sftp) {}

    // The options of the SFTP server always include fsync.
    std::vector<std::string> Options(std::vector<std::string> extra) const
    {
        if (sftp)
            extra.push_back("--fsync");
        return extra;
    }
    bool Start(const std::string& mode = "", const std::vector<std::string>& extra = {})
    {
        return sftp ? sftpServer.Start(mode, Options(extra)) : ftpServer.Start(mode, extra);
    }
    bool Restart(const std::string& mode = "", const std::vector<std::string>& extra = {})
    {
        return sftp ? sftpServer.Restart(mode, Options(extra)) : ftpServer.Restart(mode, extra);
    }
    RoPeers::PeerProcess& Process() { return sftp ? sftpServer.process : ftpServer.process; }
    // Written to the log when a file's upload starts, and when a file is deleted.
    const char* TransferMark() const { return sftp ? "open " : "received b'STOR"; }
    const char* DeleteMark() const { return sftp ? "removed " : "deleted "; }
    bool sftp;
    RoPeers::ScriptedFtpServer ftpServer;
    RoPeers::ScriptedSftpServer sftpServer;
};

// Open file descriptors of the process: a connection leaked by each reconnect shows here.
inline size_t OpenDescriptors()
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        count += entry.is_symlink() ? 1 : 0;
    return count;
}

inline std::string ProtocolName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Sftp" : "Ftp";
}
} // namespace ArchiveE2E

#endif
