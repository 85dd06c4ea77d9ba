// Configuration changes while the archive runs, as the server and the sensor see them: a change of the
// upload rule keeps the one server session; a password change connects again (a wrong one gives reason 3);
// of updates less than a second apart the first is posted at once and the last when the window ends;
// "Update Sensors and Outputs" makes the next stop read the job and write the sensor's configuration, a
// stop without it only reads the job.
#include "ScenarioSupport.h"

#include <RoPeers/DnsPeers.h>

#include <thread>

using namespace ArchiveE2E;

namespace
{
const MeasurementItem pass{1500, 1}, fail{-250, 0};

class ArchiveConfigChange : public ArchiveRun
{
protected:
    size_t Connections() const { return RoPeers::CountInLog(ftp.process, "connection from"); }

    // Control requests of the command whose arguments name the file.
    size_t SensorRequests(uint16_t command, const std::string& file)
    {
        size_t count = 0;
        for (const SensorEmulator::CapturedRequest& request : sensor.Emulator().Control().Requests(command))
            if (std::search(request.arguments.begin(), request.arguments.end(), file.begin(), file.end()) !=
                request.arguments.end())
                ++count;
        return count;
    }

    bool WaitForSensorRequests(uint16_t command, const std::string& file, size_t count)
    {
        for (int i = 0; i < 500 && SensorRequests(command, file) < count; ++i)
            std::this_thread::sleep_for(20ms);
        return SensorRequests(command, file) >= count;
    }

    RoPeers::ScriptedFtpServer ftp;
};
} // namespace

TEST_F(ArchiveConfigChange, RulePasswordDropWindowAndSensorUpdate)
{
    namespace Command = SensorEmulator::Command;
    ASSERT_TRUE(ftp.Start()) << ftp.process.Log();
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    UseScriptedFtp(ftp, "/up");
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    ASSERT_EQ(Connections(), 1u);

    // The rule alone changes: "any failed" instead of "always", on the same session.
    // Frame 1 is uploaded under the old rule before the change, however late the bridge gets to it.
    Send(SmallFrame(1, {{1, {pass}}}));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    ASSERT_NO_FATAL_FAILURE(Change({{"ftpUploadRule", "0"}}));
    LetTheBridgeApply();
    Send(SmallFrame(2, {{1, {pass}}}));
    Send(SmallFrame(3, {{1, {fail}}}));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], 2);
    EXPECT_EQ(Connections(), 1u) << ftp.process.Log();

    // A wrong password connects again and is refused; the right one connects again and uploads.
    ASSERT_NO_FATAL_FAILURE(Change({{"ftpServerPasswordShown", "not-the-password"}}));
    ASSERT_TRUE(WaitForDashboard(
        [](const Dashboard& d) { return d[Dashboard::FtpState] == Disconnected && d[Dashboard::FtpStateReason] == 3; },
        20s, &dashboard))
        << dashboard.Text();
    EXPECT_GE(Connections(), 2u);
    EXPECT_TRUE(RoPeers::WaitForLog(ftp.process, "PASS not-the-password"));
    ASSERT_NO_FATAL_FAILURE(Change({{"ftpServerPasswordShown", ftp.password}}));
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    const size_t connections = Connections();
    Send(SmallFrame(4, {{1, {fail}}}));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], 3);
    const Verification verification = VerifyServer();
    EXPECT_TRUE(verification.Ok()) << verification.Text();
    EXPECT_EQ(verification.found, 3u);

    // "Update Sensors and Outputs": the next stop reads the job and writes the sensor's configuration; the
    // stop after it only reads the job. The tool stops when the sensor has stopped (a running sensor's
    // configuration cannot be written).
    const size_t jobReads = SensorRequests(Command::ReadFile, "_live.job");
    const size_t configWrites = SensorRequests(Command::WriteFile, "_live.cfg");
    ASSERT_NO_FATAL_FAILURE(Change({{"ftpServerTest", "3"}}));
    sensor.Emulator().Model().Update([](SensorEmulator::SensorState& s) { s.runState = SensorEmulator::RunState::Ready; });
    ASSERT_TRUE(WaitForDashboard([](const Dashboard& d) { return d[Dashboard::SensorState] != Running; }, 10s,
                                 &dashboard))
        << dashboard.Text();
    ASSERT_EQ(session->Stop(), kOK);
    EXPECT_TRUE(WaitForSensorRequests(Command::ReadFile, "_live.job", jobReads + 1));
    EXPECT_TRUE(WaitForSensorRequests(Command::WriteFile, "_live.cfg", configWrites + 1));
    ASSERT_EQ(session->Start(), kOK);
    ASSERT_EQ(session->Stop(), kOK);
    EXPECT_TRUE(WaitForSensorRequests(Command::ReadFile, "_live.job", jobReads + 2));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(SensorRequests(Command::WriteFile, "_live.cfg"), configWrites + 1);
    sensor.Emulator().Model().Update([](SensorEmulator::SensorState& s) { s.runState = SensorEmulator::RunState::Running; });
    ASSERT_EQ(session->Start(), kOK);
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();

    // Two updates 0.1 s apart, more than a second after the last: the first (prefix "a") is posted at once, the
    // second (prefix "b") is held by the one-second window and posted when it ends, though no frame comes and the
    // dashboard is not read meanwhile. The frame after that is named with "b" (not recorded for the verifier,
    // which would take the parameters as they stand).
    std::this_thread::sleep_for(1100ms);
    Set(*session, "ftpUploadFileNamePrefix", "a");
    std::this_thread::sleep_for(100ms);
    Set(*session, "ftpUploadFileNamePrefix", "b");
    std::this_thread::sleep_for(900ms); // the window ends
    LetTheBridgeApply();
    ASSERT_TRUE(sensor.Publish(SmallFrame(5, {{1, {fail}}})));
    ASSERT_TRUE(WaitForDashboard([](const Dashboard& d) { return d[Dashboard::SuccessCount] == 4; }, 20s, &dashboard))
        << dashboard.Text();
    const auto files = FilesIn(ftp.dir / "up");
    EXPECT_TRUE(files.count("b_5_5001_data.rec")) << ::testing::PrintToString(files);
    EXPECT_FALSE(files.count("a_5_5001_data.rec")) << ::testing::PrintToString(files);
    EXPECT_EQ(Connections(), connections) << ftp.process.Log();
}
