/*
 * Drives an end-to-end run in three stages. StartSensor and the Use functions fill the parameter
 * map and the server description, OpenArchive copies the map into the stored configuration of the
 * run's session, and Send publishes frames while recording each with the parameters in force.
 * Manifest joins those records for the verifier, which plans the expected uploads or checks the
 * server. The waits poll the dashboard by processing frames through the session, so they need an
 * open one. After OpenArchive, a new value in the map reaches the tool only through Change.
 */
#include "ArchiveRun.h"

#include <ArchiveE2E/Network.h>

#include <pwd.h>

#include <algorithm>
#include <thread>

namespace ArchiveE2E
{
namespace
{
const char* const knownHostsFile = "C:/ViZovar/Settings/known_hosts";

// The name is copied into a string at once, because getpwnam returns storage that a later call may
// overwrite. An unknown user gives a null entry and falls back to "/".
std::string HomeOf(const char* user)
{
    passwd* entry = getpwnam(user);
    return entry ? entry->pw_dir : "/";
}
} // namespace

std::string Dashboard::Text() const
{
    // The names follow the order of Dashboard::Index. A new enumerator needs its name here too:
    // the array has Count entries, and one left out would be a null pointer when the string is
    // built below.
    static const char* const names[Count] = {"sensorServiceState", "sensorState", "ftpState", "ftpStateReason",
                                             "uptime", "encoderValue", "frameCount", "ruleMet", "requests",
                                             "successes", "queued", "failures"};
    std::string text = read ? "" : "(not all written) ";
    // The cast drops any fraction, so 2.7 prints as 2.
    for (int i = 0; i < Count; ++i)
        text += std::string(names[i]) + " " + std::to_string(static_cast<long long>(values[i])) + " ";
    return text;
}

void ArchiveRun::SetUp()
{
    // A network namespace covers what is created after it is entered, so this comes before the
    // plug-in is set up.
    privateNetwork = EnterPrivateNetwork();
    // The skip returns from SetUp here, so the plug-in's own set-up does not run.
    if (!RoPeers::RunningAsRoot())
        GTEST_SKIP() << "the servers of an end-to-end run need root";
    ArchivePlugin::SetUp();
}

// GoogleTest calls this after a skipped SetUp as well, when there is no session and the sensor was
// not started. The session goes first, so the archive is released while its sensor still runs.
void ArchiveRun::TearDown()
{
    session.reset();
    sensor.Stop();
}

void ArchiveRun::StartSensor(const SensorPeerOptions& options)
{
    std::string error;
    ASSERT_TRUE(sensor.Start(options, error)) << error;
    // The ports are read after the start, so the parameters name the ones the sensor really uses.
    SensorEmulator::SensorPorts ports = sensor.Ports();
    params["customSensorConfiguration"] = "1";
    params["sensorIp"] = sensor.Address();
    params["sensorControlPort"] = std::to_string(ports.control);
    params["sensorDataPort"] = std::to_string(ports.data);
    params["sensorHealthPort"] = std::to_string(ports.health);
    params["sensorUpgradePort"] = std::to_string(ports.upgrade);
}

// Only fills the map, so it has to come before OpenArchive. The callers pass type "0" for FTP and
// "1" for SFTP.
void ArchiveRun::UseServer(uint16_t port, const char* type, const std::string& user, const std::string& password,
                           const std::string& folder)
{
    params["ftpEnable"] = "1";
    params["ftpServerIp"] = "127.0.0.1";
    params["ftpServerPort"] = std::to_string(port);
    params["ftpConnectionType"] = type;
    params["ftpCredentials"] = "1";
    params["ftpServerUsername"] = user;
    params["ftpServerPasswordShown"] = password;
    params["ftpServerFilePath"] = folder;
}

void ArchiveRun::UseSshd(const RoPeers::Sshd& sshd, const std::filesystem::path& folder)
{
    UseServer(sshd.port, "1", RoPeers::kTestUser, RoPeers::kTestPassword, folder.string());
    server = {{"root", "/"}, {"home", HomeOf(RoPeers::kTestUser)}, {"transferLog", ""}};
    WriteKnownHosts(sshd.KnownHosts());
}

void ArchiveRun::UseVsftpd(const RoPeers::Vsftpd& vsftpd, const std::filesystem::path& folder)
{
    UseServer(vsftpd.port, "0", RoPeers::kTestUser, RoPeers::kTestPassword, folder.string());
    // A transfer log named here makes VerifyServer wait for its upload lines; the other servers
    // leave it empty and skip that wait.
    server = {{"root", "/"}, {"home", HomeOf(RoPeers::kTestUser)},
              {"transferLog", (vsftpd.dir / "transfers.log").string()}};
}

void ArchiveRun::UseScriptedFtp(const RoPeers::ScriptedFtpServer& ftp, const std::string& folder)
{
    UseServer(ftp.port, "0", "user", ftp.password, folder);
    server = {{"root", ftp.dir.Path().string()}, {"home", ftp.dir.Path().string()}, {"transferLog", ""}};
    // Joining an absolute path would replace the left side, and "/up" would be made at the root of
    // the machine. relative_path() drops the leading slash, which gives "up" below the server's
    // own folder.
    std::filesystem::create_directories(ftp.dir.Path() / std::filesystem::path(folder).relative_path());
}

void ArchiveRun::UseScriptedSftp(const RoPeers::ScriptedSftpServer& sftp, const std::string& folder)
{
    UseServer(sftp.port, "1", sftp.user, sftp.password, folder);
    const std::filesystem::path files = sftp.dir / "files";
    server = {{"root", files.string()}, {"home", files.string()}, {"transferLog", ""}};
    std::filesystem::create_directories(files / std::filesystem::path(folder).relative_path());
    WriteKnownHosts(sftp.KnownHosts());
}

void ArchiveRun::WriteKnownHosts(const std::string& lines)
{
    drive.Write(knownHostsFile, lines);
}

// A failed assertion returns from this function only, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void ArchiveRun::Guard() const
{
    const std::string refused = RefusedAddress(params);
    ASSERT_EQ(refused, "") << "the bridge would leave loopback";
}

void ArchiveRun::OpenArchive()
{
    ASSERT_NO_FATAL_FAILURE(Guard());
    // A first instance on a new configuration creates the bridge (from its own defaults, posting nothing)
    // and gives the outputs a stored configuration lists; released, it leaves the bridge without owner.
    ArchiveTest::ConfigRecord stored;
    {
        // The inner scope releases this instance before the run's session opens; while it lived,
        // the session would not become the owner.
        std::unique_ptr<ArchiveTest::ToolSession> first = Open();
        ASSERT_TRUE(first);
        stored = first->Config();
    }
    for (const auto& [name, value] : params)
    {
        const auto& wanted = name; // clang 14 cannot capture a structured binding
        auto param = std::find_if(stored.params.begin(), stored.params.end(),
                                  [&](const ArchiveTest::ParamRecord& p) { return p.name == wanted; });
        // A misspelt or unknown parameter stops the test here instead of being ignored.
        ASSERT_NE(param, stored.params.end()) << "no parameter " << name;
        param->value = value;
    }
    // The instance of the run owns the bridge from its initialisation; its first update posts.
    std::string error;
    ASSERT_EQ(ArchiveTest::ToolSession::OpenStored(*plugin, ArchiveTest::Sensor(), stored, session, error), kOK)
        << error;
    lastUpdate = std::chrono::steady_clock::now();
    ASSERT_EQ(session->Start(), kOK);
}

void ArchiveRun::Change(const std::map<std::string, std::string>& changes)
{
    // The map is updated first, so Guard judges the new values together with the old ones before
    // the tool sees any of them.
    for (const auto& [name, value] : changes)
        params[name] = value;
    ASSERT_NO_FATAL_FAILURE(Guard());
    // Every change is an update, and the tool drops an update that comes within a second of the one before
    // it; a posted update carries every parameter as it stands. So the first change is posted, and after
    // several a last update a second later posts them all.
    std::this_thread::sleep_until(lastUpdate + 1100ms);
    for (const auto& [name, value] : changes)
    {
        Set(*session, name, value);
        lastUpdate = std::chrono::steady_clock::now();
    }
    if (changes.size() > 1)
    {
        // With four changes, the first is posted, the other three follow within the second and are
        // dropped, and the first is set again 1100 ms later to carry all four. A single change
        // needs no repeat.
        std::this_thread::sleep_until(lastUpdate + 1100ms);
        Set(*session, changes.begin()->first, changes.begin()->second);
        lastUpdate = std::chrono::steady_clock::now();
    }
}

void ArchiveRun::LetTheBridgeApply(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time * slowdown);
}

// A failed call or an unexpected number of outputs returns zeros with `read` false, which no wait
// accepts. One output left unwritten also makes `read` false, as happens with an instance that
// does not own the bridge.
Dashboard ArchiveRun::Read()
{
    Dashboard dashboard;
    ArchiveTest::FrameRecord record;
    if (session->Process(ArchiveTest::SurfaceFrame(), record) != kOK || record.outputs.size() != Dashboard::Count)
        return dashboard;
    dashboard.read = true;
    for (int i = 0; i < Dashboard::Count; ++i)
    {
        dashboard.values[i] = record.outputs[static_cast<size_t>(i)].value;
        dashboard.read = dashboard.read && record.outputs[static_cast<size_t>(i)].written;
    }
    return dashboard;
}

// Reads at least once, even with a limit of zero, and asks the condition only about complete
// readings. The last reading is judged again after the loop and handed out on failure too, so
// callers can print it.
bool ArchiveRun::WaitForDashboard(const std::function<bool(const Dashboard&)>& condition,
                                  std::chrono::milliseconds limit, Dashboard* last)
{
    const auto deadline = std::chrono::steady_clock::now() + limit * slowdown;
    Dashboard dashboard = Read();
    while (!(dashboard.read && condition(dashboard)) && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(20ms);
        dashboard = Read();
    }
    if (last)
        *last = dashboard;
    return dashboard.read && condition(dashboard);
}

// The data stream is checked last, and only once the dashboard condition holds. Its limit is
// scaled here, whereas WaitForDashboard scales its own.
bool ArchiveRun::WaitUntilReady(Dashboard* last)
{
    return WaitForDashboard(
               [](const Dashboard& d) {
                   return d[Dashboard::SensorServiceState] == Connected && d[Dashboard::SensorState] == Running &&
                          d[Dashboard::FtpState] == Connected && d[Dashboard::FtpStateReason] == 0;
               },
               30s, last) &&
           sensor.WaitForDataClient(5s * slowdown);
}

// The parameters come from the session's configuration, so frames sent before and after a Change
// carry different ones. The frame is recorded before it is published, so Plan counts it even when
// delivery fails.
void ArchiveRun::Send(const FrameSpec& frame)
{
    nlohmann::json entry = ToJson(frame);
    nlohmann::json inForce = nlohmann::json::object();
    for (const ArchiveTest::ParamRecord& param : session->Config().params)
        inForce[param.name] = param.value;
    entry["params"] = inForce;
    sent.push_back(entry);
    EXPECT_TRUE(sensor.Publish(frame)) << "frame " << frame.stamp.frameIndex << " not delivered";
}

void ArchiveRun::SendGenerated(uint64_t first, size_t count)
{
    for (uint64_t index = first; index < first + count; ++index)
        Send(GeneratedFrame(frameSettings, index));
}

// The plan covers every frame sent since the test began, so the counts are cumulative: two frames
// of one file each wait for 2, two more for 4. Failures count as finished too, so true does not
// mean that the uploads succeeded. The frame count matters for frames whose rule gives no file.
bool ArchiveRun::WaitForUploads(std::chrono::milliseconds limit, Dashboard* last)
{
    const Verification plan = Plan();
    if (!plan.ran)
        return false;
    return WaitForDashboard(
        [&](const Dashboard& d) {
            return d[Dashboard::FrameCount] >= static_cast<double>(plan.stamps) &&
                   d[Dashboard::SuccessCount] + d[Dashboard::FailCount] >= static_cast<double>(plan.files);
        },
        limit, last);
}

nlohmann::json ArchiveRun::Manifest() const
{
    nlohmann::json current = nlohmann::json::object();
    for (const ArchiveTest::ParamRecord& param : session->Config().params)
        current[param.name] = param.value;
    return {{"params", current}, {"sensor", sensor.Manifest()}, {"frames", sent}, {"server", server}};
}

Verification ArchiveRun::VerifyServer()
{
    // vsftpd logs an upload from its session process, which may come just after the client saw the
    // transfer's end: wait (briefly) until the log holds as many uploads as the frames must give.
    const std::string transferLog = server.value("transferLog", "");
    if (!transferLog.empty())
    {
        const size_t expected = Plan().files;
        auto logged = [&] {
            const std::string log = RoPeers::ReadFile(transferLog);
            size_t count = 0;
            for (size_t at = log.find("OK UPLOAD"); at != std::string::npos; at = log.find("OK UPLOAD", at + 1))
                ++count;
            return count;
        };
        // Sleeps at most 200 times 10 ms, about two seconds. Running out is no failure in itself;
        // the verifier below gives the verdict.
        for (int i = 0; i < 200 && logged() < expected; ++i)
            std::this_thread::sleep_for(10ms);
    }
    return Verify(Manifest(), work.Path());
}

// Uses the same manifest as VerifyServer, but the last argument asks for the plan alone, so it can
// run while uploads are still under way.
Verification ArchiveRun::Plan()
{
    return Verify(Manifest(), work.Path(), true);
}
} // namespace ArchiveE2E
