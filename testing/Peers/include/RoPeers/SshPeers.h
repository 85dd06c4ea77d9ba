// SSH peers on loopback: OpenSSH's sshd with generated host keys and password login of the test user,
// and a scripted SFTP server with fault modes (sftp_scripted.py).
#ifndef RO_PEERS_SSH_PEERS_H
#define RO_PEERS_SSH_PEERS_H

#include <RoPeers/FtpPeers.h>

namespace RoPeers
{
// An ed25519 key pair made with ssh-keygen in the folder: <name> and <name>.pub.
bool MakeKey(const std::filesystem::path& dir, const std::string& name);
// "[127.0.0.1]:port <type> <base64>" for the public key file.
std::string KnownHostsLine(uint16_t port, const std::filesystem::path& publicKey);

// OpenSSH's SFTP server program, which sshd may run as its SFTP subsystem.
extern const char* const kSftpServerProgram;

// sshd in the foreground on 127.0.0.1 and a port of its own, password login. Needs root.
class Sshd
{
public:
    // sftpSubsystem: the command sshd runs for SFTP sessions (as the logged-in user); its own by default.
    bool Start(const std::string& sftpSubsystem = "internal-sftp");
    // A subsystem command: OpenSSH's SFTP server behind sftp_fsync_unsupported.py, which acts as a server
    // without the fsync extension (fsync answered with status 8). The wrapper is copied into the server's
    // folder, which the test user can read.
    std::string FsyncUnsupportedSubsystem();
    // Lets the test user log in with the key (for the batch-mode anchors of benchmarks); the server's
    // own authorized-keys file, in its folder, so the account's home is not touched.
    bool AuthorizeKey(const std::filesystem::path& publicKey);
    void KillSessions();
    // Kills the listener with its sessions; Restart starts it again on the same port with the same host key.
    void Kill();
    bool Restart();
    std::string KnownHosts() const { return KnownHostsLine(port, dir / "hostkey.pub"); }
    uint16_t port = 0;
    PeerProcess process;
    TempDir dir;

private:
    bool Launch();
};
// sftp_scripted.py on 127.0.0.1 and a port of its own, with a host key of its own; files land in
// dir/files.
class ScriptedSftpServer
{
public:
    // extra: more options of the script (--cut-after, --fault-count, --rate, --fsync).
    bool Start(const std::string& mode = "", const std::vector<std::string>& extra = {});
    // Starts it again on the same port, with the same host key and files (after a kill).
    bool Restart(const std::string& mode = "", const std::vector<std::string>& extra = {});
    std::string KnownHosts() const { return KnownHostsLine(port, dir / "hostkey.pub"); }
    uint16_t port = 0;
    PeerProcess process;
    TempDir dir;
    const std::string user = "user";
    const std::string password = "secret";

private:
    bool Launch(const std::string& mode, const std::vector<std::string>& extra);
};
} // namespace RoPeers

#endif
