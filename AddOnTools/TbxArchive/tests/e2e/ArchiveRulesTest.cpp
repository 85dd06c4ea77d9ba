// Upload rule and fail rule against the measurement patterns of a frame, as a table: for each pair of
// rules every pattern is sent once, and the server shows whether the frame was uploaded, into the OK or
// the NG folder, with the "_OK" or "_NG" ending. Recordings only, to vsftpd.
#include "ScenarioSupport.h"

using namespace ArchiveE2E;

namespace
{
const MeasurementItem pass{1500, 1}, fail{-250, 0};

// The measurement messages of each pattern, in the order the table's columns use.
const std::vector<std::vector<Measurement>> patterns = {
    {},                                         // no measurement
    {{1, {pass}}, {2, {pass}}},                 // all pass
    {{1, {pass}}, {2, {fail}}},                 // one fails
    {{1, {fail}}, {2, {fail}}},                 // all fail
    {{1, {pass}}, {2, {fail}}, {2, {pass}}},    // id 2 twice, the last passes
    {{1, {pass}}, {2, {pass, fail}}},           // id 2 twice in one message, the last fails
};

// What a frame of a pattern gives: not uploaded, or uploaded as OK or NG.
enum Outcome : char
{
    Skip = '-',
    Ok = 'O',
    Ng = 'N'
};

struct Rules
{
    const char* name;
    const char* uploadRule;
    const char* uploadId;
    const char* failRule;
    const char* failId;
    std::string outcomes; // one per pattern
};

// Rules: 0 any failed, 1 all failed, 2 the specific id failed, 3 always. Id 3 occurs in no pattern.
const std::vector<Rules> table = {
    {"any / any", "0", "0", "0", "0", "--NNNN"},
    {"all / all", "1", "0", "1", "0", "---N--"},
    {"specific 2 / specific 2", "2", "2", "2", "2", "--NN-N"},
    {"specific 3 (absent) / specific 3", "2", "3", "2", "3", "------"},
    {"always / any", "3", "0", "0", "0", "OONNNN"},
    {"always / all", "3", "0", "1", "0", "OOONOO"},
    {"always / specific 2", "3", "0", "2", "2", "OONNON"},
};

class ArchiveRules : public ArchiveRun
{
protected:
    RoPeers::Vsftpd vsftpd;
    RoPeers::TestUserDir folder;
};
} // namespace

TEST_F(ArchiveRules, EachPatternUploadedOrNotIntoItsFolderWithItsEnding)
{
    ASSERT_TRUE(vsftpd.Start()) << vsftpd.process.Log();
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    const std::filesystem::path okFolder = UserFolder(folder.Path(), "ok");
    const std::filesystem::path ngFolder = UserFolder(folder.Path(), "ng");
    UseVsftpd(vsftpd, okFolder);
    params["ftpUploadFilePathFormat"] = "1";
    params["ftpServerFilePathNG"] = ngFolder.string();
    params["ftpUploadFileNameAppendGoodNG"] = "1";
    params["ftpUploadRule"] = table[0].uploadRule;
    params["ftpMeasurementFailedRule"] = table[0].failRule;
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();

    std::set<std::string> expectedOk, expectedNg;
    size_t uploaded = 0;
    uint64_t index = 0;
    for (const Rules& rules : table)
    {
        if (&rules != &table[0])
        {
            ASSERT_NO_FATAL_FAILURE(Change({{"ftpUploadRule", rules.uploadRule},
                                            {"ftpUploadMeasurementId", rules.uploadId},
                                            {"ftpMeasurementFailedRule", rules.failRule},
                                            {"ftpMeasurementFailedId", rules.failId}}));
            LetTheBridgeApply();
        }
        for (size_t p = 0; p < patterns.size(); ++p)
        {
            ++index;
            Send(SmallFrame(index, patterns[p]));
            const char outcome = rules.outcomes[p];
            const std::string name = std::to_string(index) + "_" + std::to_string(1000 * index + 1) + "_data" +
                                     (outcome == Ng ? "_NG" : "_OK") + ".rec";
            if (outcome != Skip)
                ++uploaded;
            if (outcome == Ok)
                expectedOk.insert(name);
            if (outcome == Ng)
                expectedNg.insert(name);
        }
        ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << rules.name << ": " << dashboard.Text();
    }

    EXPECT_EQ(FilesIn(okFolder), expectedOk);
    EXPECT_EQ(FilesIn(ngFolder), expectedNg);
    const Verification verification = VerifyServer();
    EXPECT_TRUE(verification.Ok()) << verification.Text();
    EXPECT_EQ(verification.files, uploaded);
    EXPECT_EQ(dashboard[Dashboard::FrameCount], index);
    EXPECT_EQ(dashboard[Dashboard::RuleMetCount], uploaded);
    EXPECT_EQ(dashboard[Dashboard::RequestCount], uploaded);
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], uploaded);
    EXPECT_EQ(dashboard[Dashboard::FailCount], 0);
}
