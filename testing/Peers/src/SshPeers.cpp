/*
 * Runs the SSH peers: sshd with password login, and a scripted SFTP server. Start creates the host
 * key and picks the port, then Launch starts the program and waits for its log to report
 * readiness. Restart goes through Launch alone, so key, port and files stay the same and a
 * KnownHosts line taken earlier remains valid.
 */
#include <RoPeers/DnsPeers.h>
#include <RoPeers/SshPeers.h>


namespace RoPeers
{
bool MakeKey(const std::filesystem::path& dir, const std::string& name)
{
    // ssh-keygen asks before it overwrites a key, and there is nobody here to answer.
    std::filesystem::remove(dir / name);
    std::filesystem::remove(dir / (name + ".pub"));
    return RunProgram({"/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", (dir / name).string()});
}

std::string KnownHostsLine(uint16_t port, const std::filesystem::path& publicKey)
{
    std::string key = ReadFile(publicKey);
    // Finds the second space, behind which the comment of the key starts: in "type key note" it is
    // at 8, and the first 8 characters are "type key".
    size_t comment = key.find(' ', key.find(' ') + 1);
    return "[127.0.0.1]:" + std::to_string(port) + " " + key.substr(0, comment) + "\n";
}

const char* const kSftpServerProgram = "/usr/lib/openssh/sftp-server";

bool Sshd::Start(const std::string& sftpSubsystem)
{
    if (!EnsureTestUser() || !MakeKey(dir.Path(), "hostkey"))
        return false;
    std::filesystem::create_directories("/run/sshd");
    port = FreeTcpPort();
    std::filesystem::path config = dir / "sshd_config";
    // Restart reads this same file again. AuthorizedKeysFile names a file that exists only after
    // AuthorizeKey; sshd looks for it at each login, so that may happen while the server runs.
    // StrictModes is off because sshd would otherwise check owner and modes of that file and its
    // folders.
    WriteFile(config, "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " +
                          (dir / "hostkey").string() +
                          "\nPasswordAuthentication yes\nKbdInteractiveAuthentication no\nUsePAM yes\n"
                          "PermitRootLogin no\nSubsystem sftp " + sftpSubsystem + "\nPidFile " +
                          (dir / "sshd.pid").string() + "\nAuthorizedKeysFile " +
                          (dir / "authorized_keys").string() + "\nStrictModes no\n");
    return Launch();
}

// Only prepares the wrapper and returns the command line; it takes effect when passed to Start.
// The folder exists from construction on, so it can be called before that.
std::string Sshd::FsyncUnsupportedSubsystem()
{
    const std::filesystem::path wrapper = dir / "sftp_fsync_unsupported.py";
    WriteFile(wrapper, ReadFile(ScriptDir() / "sftp_fsync_unsupported.py"));
    // Mode 0644: the command runs as the logged-in user, who must be able to read the script. It
    // needs no execute bit, as the interpreter is named in the command.
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                              std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    return std::string(SystemPython()) + " " + wrapper.string() + " " + kSftpServerProgram;
}

bool Sshd::Launch()
{
    // An old "Server listening" in the appended log would end the wait before the new server is
    // up.
    std::filesystem::remove(dir / "sshd.log");
    return process.Start({"/usr/sbin/sshd", "-D", "-e", "-f", (dir / "sshd_config").string()}, dir / "sshd.log") &&
           WaitForLog(process, "Server listening");
}

void Sshd::Kill()
{
    KillServerTree(process);
}

bool Sshd::Restart()
{
    Kill();
    return Launch();
}

bool Sshd::AuthorizeKey(const std::filesystem::path& publicKey)
{
    // Replaces the file, so only the key given last can log in.
    WriteFile(dir / "authorized_keys", ReadFile(publicKey));
    return true;
}

void Sshd::KillSessions()
{
    KillDescendants(process.Pid());
}
bool ScriptedSftpServer::Start(const std::string& mode, const std::vector<std::string>& extra)
{
    if (!MakeKey(dir.Path(), "hostkey"))
        return false;
    std::filesystem::create_directories(dir / "files");
    port = FreeTcpPort();
    return Launch(mode, extra);
}

bool ScriptedSftpServer::Restart(const std::string& mode, const std::vector<std::string>& extra)
{
    // Ends and collects the old process before Launch stores a new one; after a kill this does
    // nothing.
    process.Stop();
    return Launch(mode, extra);
}

bool ScriptedSftpServer::Launch(const std::string& mode, const std::vector<std::string>& extra)
{
    std::vector<std::string> argv = {SystemPython(), (ScriptDir() / "sftp_scripted.py").string(), "--port",
                                     std::to_string(port), "--host-key", (dir / "hostkey").string(), "--root",
                                     (dir / "files").string(), "--user", user, "--password", password};
    if (!mode.empty())
        argv.insert(argv.end(), {"--mode", mode});
    // The extra options come last, after the mode.
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::filesystem::remove(dir / "server.log");
    return process.Start(argv, dir / "server.log") && WaitForLog(process, "ready");
}
} // namespace RoPeers
