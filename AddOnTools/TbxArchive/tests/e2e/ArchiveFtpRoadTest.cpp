// FTP to vsftpd with everything a frame can give: PNG pictures, then BMP, the recording and the measurement
// XML and CSV, NG frames sorted into their own folder, prefix, suffix, decision ending and the prefix
// measurement in every name. Names, contents and the order of arrival are verified for every frame.
#include "ArchiveRun.h"

#include <pwd.h>
#include <unistd.h>

using namespace ArchiveE2E;

namespace
{
class ArchiveFtpRoad : public ArchiveRun
{
protected:
    // A folder of the test user's own below the upload folder.
    std::filesystem::path Subfolder(const std::string& name)
    {
        std::filesystem::path path = folder.Path() / name;
        std::filesystem::create_directories(path);
        if (passwd* user = getpwnam(RoPeers::kTestUser))
            EXPECT_EQ(chown(path.c_str(), user->pw_uid, user->pw_gid), 0);
        return path;
    }

    RoPeers::Vsftpd vsftpd;
    RoPeers::TestUserDir folder;
};
} // namespace

TEST_F(ArchiveFtpRoad, PicturesRecordingsAndMeasurementsWithEveryNamingOption)
{
    ASSERT_TRUE(vsftpd.Start()) << vsftpd.process.Log();
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    frameSettings.width = 13; // rows of 39 bytes: one byte of padding in the bitmap
    frameSettings.length = 9;
    UseVsftpd(vsftpd, Subfolder("ok"));
    params["ftpUploadFilePathFormat"] = "1";
    params["ftpServerFilePathNG"] = Subfolder("ng").string();
    params["ftpUploadPic"] = "1";
    params["ftpUploadPicFormat"] = "2";
    params["ftpUploadMeasurement"] = "1";
    params["ftpUploadMeasurementFormat"] = "3";
    params["ftpUploadFileNamePrefix"] = "lineA";
    params["ftpUploadFileNameSuffix"] = "cam1";
    params["ftpUploadFileNameAppendGoodNG"] = "1";
    params["ftpUploadFileNamePrefixMeasurement"] = "1";
    params["ftpUploadFileNamePrefixMeasurementId"] = "2";
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();

    // Frames 3 and 7 fail (NG), frame 7's values are invalid.
    SendGenerated(1, 8);
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    // BMP pictures on a fixed colour range, which most heights of the frames leave on either side.
    Change({{"ftpUploadPicFormat", "1"},
            {"autoColorScale", "0"},
            {"manualColorScaleMin", "0.6"},
            {"manualColorScaleMax", "1.2"}});
    LetTheBridgeApply();
    SendGenerated(9, 8);
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();

    const Verification verification = VerifyServer();
    EXPECT_TRUE(verification.Ok()) << verification.Text();
    EXPECT_EQ(verification.files, 16u * 4);
    EXPECT_EQ(dashboard[Dashboard::FrameCount], verification.stamps);
    EXPECT_EQ(dashboard[Dashboard::RuleMetCount], verification.ruleMet);
    EXPECT_EQ(dashboard[Dashboard::RequestCount], verification.files);
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], verification.found);
    EXPECT_EQ(dashboard[Dashboard::FailCount], 0);
}

// A camera-sized surface: the PNG's image data spans many stored deflate blocks, the bitmap's rows carry
// padding, and the recording holds the whole surface with its intensity.
TEST_F(ArchiveFtpRoad, CameraSizedSurfaces)
{
    ASSERT_TRUE(vsftpd.Start()) << vsftpd.process.Log();
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    frameSettings.width = 641;
    frameSettings.length = 480;
    UseVsftpd(vsftpd, folder.Path());
    params["ftpUploadPic"] = "1";
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();

    SendGenerated(1, 2);
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    Change({{"ftpUploadPicFormat", "1"}});
    LetTheBridgeApply();
    SendGenerated(3, 1);
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();

    const Verification verification = VerifyServer();
    EXPECT_TRUE(verification.Ok()) << verification.Text();
    EXPECT_EQ(verification.files, 3u * 2);
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], verification.found);
}
