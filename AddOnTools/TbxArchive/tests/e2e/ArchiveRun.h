// An end-to-end run of the archive plug-in: the built plug-in in the host, its bridge connected to an
// emulated sensor and uploading to a real server, all on loopback (in a network namespace of the test's
// own when it runs as root). The test sets the tool's parameters, sends frames it describes, reads the
// dashboard the tool publishes and has the Python verifiers check what reached the server.
#ifndef ARCHIVE_E2E_ARCHIVE_RUN_H
#define ARCHIVE_E2E_ARCHIVE_RUN_H

#include "../ArchiveSession.h"

#include <ArchiveE2E/Frames.h>
#include <ArchiveE2E/SensorPeer.h>
#include <ArchiveE2E/Verifier.h>
#include <RoPeers/SshPeers.h>

#include <chrono>
#include <functional>
#include <map>

namespace ArchiveE2E
{
using namespace std::chrono_literals;

// The twelve values the tool publishes, by output index.
struct Dashboard
{
    enum Index
    {
        SensorServiceState,
        SensorState,
        FtpState,
        FtpStateReason,
        Uptime,
        EncoderValue,
        FrameCount,
        RuleMetCount,
        RequestCount,
        SuccessCount,
        QueueCount,
        FailCount,
        Count
    };
    double values[Count] = {};
    bool read = false; // the tool wrote all twelve

    double operator[](Index index) const { return values[index]; }
    std::string Text() const;
};

inline constexpr double Connected = 1, Disconnected = 2, Running = 11;

// Sanitizer builds run the bridge several times slower: there the waits for what it does in its own time
// last that much longer (only how long a wait may last changes, never what it waits for).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool sanitized = true;
inline constexpr int slowdown = 5;
#else
inline constexpr bool sanitized = false;
inline constexpr int slowdown = 1;
#endif

class ArchiveRun : public ArchiveTest::ArchivePlugin
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The sensor; the parameters name it (custom sensor configuration on).
    void StartSensor(const SensorPeerOptions& options = {});
    // Server parameters of an upload to sshd (SFTP) or vsftpd (FTP) as the test user into the folder. The
    // known-hosts file then holds sshd's key for its address and port.
    void UseSshd(const RoPeers::Sshd& sshd, const std::filesystem::path& folder);
    void UseVsftpd(const RoPeers::Vsftpd& vsftpd, const std::filesystem::path& folder);
    // The same for the scripted servers with their fault modes; the folder is a remote path below the
    // server's own folder, made here.
    void UseScriptedFtp(const RoPeers::ScriptedFtpServer& ftp, const std::string& folder);
    void UseScriptedSftp(const RoPeers::ScriptedSftpServer& sftp, const std::string& folder);
    // The known-hosts file of the archive's settings, replaced by these lines.
    void WriteKnownHosts(const std::string& lines);

    // Opens the archive on the parameters (refused when they leave loopback) and starts it: a first
    // instance creates the bridge, the run's instance (a stored configuration) owns it and posts them.
    void OpenArchive();
    // Parameter changes, posted: the last update comes more than a second after the update before it.
    void Change(const std::map<std::string, std::string>& changes);
    // Gives the bridge's thread the time to apply a posted configuration: it does so at once, but nothing
    // the test can read shows when.
    static void LetTheBridgeApply(std::chrono::milliseconds time = 1s);

    Dashboard Read();
    // Reads the dashboard until the condition holds; the last reading in `last`.
    bool WaitForDashboard(const std::function<bool(const Dashboard&)>& condition, std::chrono::milliseconds limit,
                          Dashboard* last = nullptr);
    // Sensor service connected, sensor running, server connected with reason 0, data stream open.
    bool WaitUntilReady(Dashboard* last = nullptr);

    // Sends the frame and records it, with the parameters in force, for the manifest.
    void Send(const FrameSpec& frame);
    // Frames `first` to `first + count - 1` of the sensor's generator settings.
    void SendGenerated(uint64_t first, size_t count);
    // Until the upload service has finished every upload the frames sent must give (counted by the
    // verifier's plan); false when it has not within the limit.
    bool WaitForUploads(std::chrono::milliseconds limit = 20s, Dashboard* last = nullptr);

    // What the verifiers need: parameters, sensor, frames sent and the server's folders ("root": the local
    // folder of the server's "/", "home": the login folder, "transferLog": vsftpd's upload log or "").
    nlohmann::json Manifest() const;
    Verification VerifyServer();
    Verification Plan();

    std::map<std::string, std::string> params;
    nlohmann::json server = {{"root", "/"}, {"home", "/"}, {"transferLog", ""}};
    SensorEmulator::FrameSettings frameSettings;
    SensorPeer sensor;
    std::unique_ptr<ArchiveTest::ToolSession> session;
    RoPeers::TempDir work;
    bool privateNetwork = false;

private:
    void Guard() const;
    void UseServer(uint16_t port, const char* type, const std::string& user, const std::string& password,
                   const std::string& folder);

    nlohmann::json sent = nlohmann::json::array();
    std::chrono::steady_clock::time_point lastUpdate{};
};
} // namespace ArchiveE2E

#endif
