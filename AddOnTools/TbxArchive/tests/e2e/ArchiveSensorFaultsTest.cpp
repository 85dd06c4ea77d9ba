// Faults on the sensor's side: the emulated sensor stopped and started again (the archive reconnects and
// the frames after it are uploaded), and a sensor without a live job (both warnings for every frame; the
// recording is the empty file, the measurement files are uploaded as ever).
#include "OperatorLog.h"
#include "ServerFaults.h"

using namespace ArchiveE2E;

namespace
{
// Texts that SensorWithoutLiveJob counts in the operator log; a change to the tool's wording has
// to be followed here.
const char* const jobMissing = "Job not retrieved, reconnect to sensor.";
const char* const recordingNotSaved = "Job not retrieved, rec file not saved.";

class ArchiveSensorFault : public ScenarioRun
{
protected:
    // Call it after StartSensor and after setting any further parameters, since OpenArchive copies
    // them. The server starts first because UseScriptedFtp reads its port.
    void Begin()
    {
        ASSERT_TRUE(ftp.Start()) << ftp.process.Log();
        UseScriptedFtp(ftp, "/up");
        ASSERT_NO_FATAL_FAILURE(OpenArchive());
    }

    RoPeers::ScriptedFtpServer ftp;
};
} // namespace

TEST_F(ArchiveSensorFault, SensorStoppedAndStartedAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    ASSERT_NO_FATAL_FAILURE(Begin());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    // Taken once sensor and server are connected, so the check at the end compares two connected
    // states and allows two descriptors more.
    const size_t descriptors = OpenDescriptors();
    for (uint64_t index = 1; index <= 2; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();

    sensor.Emulator().Stop();
    ASSERT_TRUE(WaitForDashboard(
        [](const Dashboard& d) { return d[Dashboard::SensorServiceState] == Disconnected && d[Dashboard::SensorState] == 1; },
        20s, &dashboard))
        << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::FtpState], Connected); // the server is not touched

    // The archive is not given new parameters, so it finds the sensor again only because the ports
    // are unchanged.
    sensor.Emulator().Start(); // on the same ports
    // Waits for the data stream as well; a frame published before it is open would have no
    // receiver.
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    for (uint64_t index = 3; index <= 4; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();

    const Accounting accounting = Accounted({ftp.dir / "up"});
    ExpectNoAcceptedFileLost(accounting);
    EXPECT_EQ(accounting.whole, 4u) << accounting.Text();
    // The session lives through the stop, so its count runs on: two frames before and two after
    // give 4.
    EXPECT_EQ(accounting.dashboard[Dashboard::FrameCount], 4);
    EXPECT_LE(OpenDescriptors(), descriptors + 2);
}

TEST_F(ArchiveSensorFault, SensorWithoutLiveJob)
{
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    // Removed before the archive opens, so it has no live job to fetch from its first connection
    // on.
    ASSERT_TRUE(sensor.Emulator().Model().Files().Remove("_live.job"));
    // Together these two settings give an XML and a CSV file per frame, besides the recording.
    params["ftpUploadMeasurement"] = "1";
    params["ftpUploadMeasurementFormat"] = "3";
    OperatorLog logs;
    ASSERT_NO_FATAL_FAILURE(Begin());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();

    const size_t frames = 3;
    std::set<std::string> expected;
    for (uint64_t index = 1; index <= frames; ++index)
    {
        Send(SmallFrame(index, {{1, {{1500, 1}}}}));
        // Frame 1 gives the stem "1_1001", frame 2 "2_2001".
        const std::string stem = std::to_string(index) + "_" + std::to_string(1000 * index + 1);
        expected.insert({stem + "_data.rec", stem + "_measurement.xml", stem + "_measurement.csv"});
    }
    // Each frame gives three files, so three frames must reach 9 successes. The empty recording
    // counts as a successful upload like the others.
    ASSERT_TRUE(WaitForDashboard([&](const Dashboard& d) { return d[Dashboard::SuccessCount] == 3 * frames; }, 20s,
                                 &dashboard))
        << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::FailCount], 0);

    const std::filesystem::path folder = ftp.dir / "up";
    EXPECT_EQ(FilesIn(folder), expected);
    for (const std::string& name : expected)
    {
        const std::string bytes = RoPeers::ReadFile(folder / name);
        if (name.find(".rec") != std::string::npos)
            EXPECT_EQ(bytes, "") << name;
        // The value 1500 sent for id 1 appears in the file divided by 1000, as 1.500000, followed
        // by its decision 1.
        if (name.find(".csv") != std::string::npos)
            EXPECT_EQ(bytes, "ID,Value,Decision\n1,1.500000,1\n") << name;
    }
    // Exact counts: each warning comes once per frame, so 3 of each, neither repeated nor left
    // out.
    EXPECT_EQ(logs.Count(true, jobMissing), frames);
    EXPECT_EQ(logs.Count(false, jobMissing), frames);
    EXPECT_EQ(logs.Count(false, recordingNotSaved), frames);
}
