// Two instances of the archive tool: only the owner's parameters reach the bridge and only the owner
// publishes; releasing the owner stops the uploads at once while the server session stays open; the next
// instance to initialise becomes the owner and uploads with its own configuration.
#include "ScenarioSupport.h"

#include <RoPeers/DnsPeers.h>

#include <thread>

using namespace ArchiveE2E;
using ArchiveTest::ConfigRecord;
using ArchiveTest::ToolSession;

namespace
{
class ArchiveOwnership : public ArchiveRun
{
protected:
    // Another instance on the owner's stored configuration with another remote folder.
    std::unique_ptr<ToolSession> OpenAnother(const std::string& folder)
    {
        ConfigRecord stored = ownerConfig;
        for (ArchiveTest::ParamRecord& param : stored.params)
            if (param.name == "ftpServerFilePath")
                param.value = folder;
        std::unique_ptr<ToolSession> another;
        std::string error;
        EXPECT_EQ(ToolSession::OpenStored(*plugin, ArchiveTest::Sensor(), stored, another, error), kOK) << error;
        if (another)
            EXPECT_EQ(another->Start(), kOK);
        return another;
    }

    static bool PublishesNothing(ToolSession& tool)
    {
        ArchiveTest::FrameRecord record;
        tool.Process(ArchiveTest::SurfaceFrame(), record);
        return std::none_of(record.outputs.begin(), record.outputs.end(),
                            [](const ArchiveTest::OutputRecord& output) { return output.written; });
    }

    RoPeers::ScriptedFtpServer ftp;
    ConfigRecord ownerConfig;
};
} // namespace

TEST_F(ArchiveOwnership, ReleaseStopsUploadsAndTheNextOwnerResumes)
{
    ASSERT_TRUE(ftp.Start()) << ftp.process.Log();
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    UseScriptedFtp(ftp, "/first");
    for (const char* folder : {"second", "next"})
        std::filesystem::create_directories(ftp.dir / folder);
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    ownerConfig = session->Config();

    // A second instance: its configuration (another folder) has no effect and it publishes nothing.
    std::unique_ptr<ToolSession> second = OpenAnother("/second");
    ASSERT_TRUE(second);
    EXPECT_TRUE(PublishesNothing(*second));
    std::this_thread::sleep_for(1100ms);
    Set(*second, "ftpUploadFileNamePrefix", "second"); // posted if it were the owner
    for (uint64_t index = 1; index <= 2; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_EQ(FilesIn(ftp.dir / "first").size(), 2u);

    // The owner goes: frames that come now are not uploaded, and the server session stays open.
    const size_t closed = RoPeers::CountInLog(ftp.process, "connection closed");
    session.reset();
    for (uint64_t index = 3; index <= 4; ++index)
        ASSERT_TRUE(sensor.Publish(SmallFrame(index)));
    EXPECT_TRUE(PublishesNothing(*second)); // an instance initialised before the release stays a non-owner
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(RoPeers::CountInLog(ftp.process, "STOR"), 2u) << ftp.process.Log();
    EXPECT_EQ(RoPeers::CountInLog(ftp.process, "connection closed"), closed) << ftp.process.Log();

    // The next instance to initialise owns the bridge; its configuration uploads into its own folder.
    session = OpenAnother("/next");
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    // The dashboard was ready before the new owner came; its configuration reaches the bridge through the
    // bridge's own thread, which the dashboard does not show: give it the time the other steps give.
    LetTheBridgeApply(1500ms);
    for (uint64_t index = 5; index <= 6; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();

    const Verification verification = VerifyServer();
    EXPECT_TRUE(verification.Ok()) << verification.Text();
    EXPECT_EQ(FilesIn(ftp.dir / "first").size(), 2u);
    EXPECT_EQ(FilesIn(ftp.dir / "next").size(), 2u);
    EXPECT_TRUE(FilesIn(ftp.dir / "second").empty());
    EXPECT_EQ(dashboard[Dashboard::FrameCount], 6);
    EXPECT_EQ(dashboard[Dashboard::RequestCount], 4);
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], 4);
}
