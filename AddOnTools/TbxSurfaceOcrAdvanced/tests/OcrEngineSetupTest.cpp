// The engine set-up at the start of a run, seen through the files it writes into the data folder and the
// lines it logs.
#include "OcrSession.h"

#include <BasisTest/kFileSeams.h>
#include <Basis/Io/kFile.h>

using namespace OcrTest;

namespace
{
class OcrEngineSetup : public OcrSession
{
protected:
    void SetUp() override
    {
        OcrSession::SetUp();
        Open();
    }
};
} // namespace

TEST_F(OcrEngineSetup, SetsTheEngineUpOnlyWhenItsSettingsChange)
{
    // The pattern text always exists, so every set-up writes both files.
    const struct
    {
        std::vector<std::pair<std::string, std::string>> change; // before the start
        bool setUp;
    } steps[] = {
        {{}, true}, // the first start after the instance was made
        {{}, false},
        {{{"ThresholdMode", "Fixed"}, {"Threshold", "40"}, {"ScaleFactor", "2"}, {"MorphFilter", "1"}}, false},
        {{{"UseValidation", "1"}, {"Validation", "AB"}}, false},
        {{{"Pattern", "\\d\\d"}}, true},
        {{{"Pattern", "\\d\\d"}}, false},
        {{{"LanguageMode", "Whitelist"}}, true}, // an empty list, but another mode
        {{{"Whitelist", "AB12"}}, true},
        {{{"LanguageMode", "Alphanumeric"}}, true}, // the same list text, which no longer counts
        {{{"Blacklist", "XY"}}, false},             // not the mode's list
        {{{"LanguageMode", "Blacklist"}}, true},
        {{{"UseDictionary", "0"}}, true},
        {{{"OcrEngineMode", "OEM_TESSERACT_LSTM_COMBINED"}}, true},
        {{{"MultiLines", "1"}}, true}, // the page segmentation mode follows
        {{{"LanguageMode", "Numeric"}}, true},
    };

    for (kSize i = 0; i < std::size(steps); ++i)
    {
        for (const auto& [name, value] : steps[i].change)
            Set(name, value);
        const std::pair<bool, bool> written = StartAndTakeFiles();
        EXPECT_EQ(written.first, steps[i].setUp) << "step " << i;
        EXPECT_EQ(written.second, steps[i].setUp) << "step " << i;
    }
}

TEST_F(OcrEngineSetup, WritesTheDictionarySwitchesAndThePatternFile)
{
    const std::string patternsLine = "user_patterns_file     " + PatternsPath() + "\n";
    const struct
    {
        const char* useDictionary;
        const char* pattern;
        std::string bazaar;
    } cases[] = {
        {"0", "\\A\\d\\d", "load_system_dawg     F\nload_freq_dawg       F\n" + patternsLine},
        {"1", "\\A\\d\\d", patternsLine},
        {"0", "", "load_system_dawg     F\nload_freq_dawg       F\n" + patternsLine},
    };

    for (const auto& c : cases)
    {
        Set("UseDictionary", c.useDictionary);
        Set("Pattern", c.pattern);
        ASSERT_EQ(session->Start(), kOK);
        ASSERT_EQ(session->Stop(), kOK);
        EXPECT_EQ(ReadFile(BazaarPath()), c.bazaar) << c.useDictionary << " " << c.pattern;
        EXPECT_EQ(ReadFile(PatternsPath()), std::string(c.pattern) + "\n");
    }
    // Nothing else is written into the data folder.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture.DataFolder()))
        names.insert(std::filesystem::relative(entry.path(), fixture.DataFolder()).string());
    EXPECT_EQ(names, (std::set<std::string>{"configs", "configs/bazaar", "digits.traineddata", "eng.traineddata",
                                            "eng.user-patterns"}));
}

TEST_F(OcrEngineSetup, MakesAMissingDataFolderAndLogsItOnce)
{
    std::filesystem::remove_all(fixture.DataFolder());
    PlatformLog log;

    ASSERT_EQ(session->Start(), kOK);
    ASSERT_EQ(session->Stop(), kOK);
    EXPECT_EQ(MessagesStartingWith(log.Take(), "Folder "),
              (std::vector<std::string>{"Folder " + fixture.DataFolder() + " created.",
                                        "Folder " + fixture.DataFolder() + "/configs created."}));
    EXPECT_TRUE(Exists(BazaarPath()));

    Set("Pattern", "\\d");
    ASSERT_EQ(session->Start(), kOK);
    EXPECT_TRUE(MessagesStartingWith(log.Take(), "Folder ").empty());
}

TEST_F(OcrEngineSetup, AnUnopenableConfigurationFileFailsTheSetUpUntilItCanBeWritten)
{
    std::filesystem::create_directories(BazaarPath()); // a folder where the file goes
    kFile file = kNULL;
    const kStatus openStatus = kFile_Construct(&file, BazaarPath().c_str(), kFILE_MODE_WRITE, kNULL);
    ASSERT_NE(openStatus, kOK);
    PlatformLog log;

    EXPECT_EQ(session->Start(), kOK);
    EXPECT_EQ(session->Stop(), kOK);
    EXPECT_EQ(ExceptionStatuses(log.Take(), "UpdateTessConfigFiles"), std::vector<std::string>{StatusLine(openStatus)});
    EXPECT_FALSE(Exists(PatternsPath())); // nothing written after the failed open

    // The settings were not taken, so an unchanged start sets the engine up again.
    std::filesystem::remove(BazaarPath());
    EXPECT_EQ(StartAndTakeFiles(), std::make_pair(true, true));
    EXPECT_TRUE(ExceptionStatuses(log.Take(), "UpdateTessConfigFiles").empty());
}

TEST(OcrDataFolder, TooLongAPathFailsInitialisationOrTheSetUp)
{
    RoFixtures::TessdataFixture fixture(false);
    ASSERT_TRUE(fixture.Ready()) << fixture.Error();
    std::unique_ptr<Plugin> plugin;
    std::string error;
    ASSERT_EQ(Plugin::Load(TBX_SURFACE_OCR_PLUGIN, plugin, error), kOK) << error;

    // Paths must fit 255 characters. For a root of l characters the application folder joined with
    // "./../../res/tessdata" has l + 29, the data folder l + 13, its "eng.user-patterns" l + 31.
    auto applicationFolder = [&](kSize rootLength) {
        const std::string root = fixture.Root() + "/" + std::string(rootLength - fixture.Root().size() - 1, 'r');
        return root + "/app/bin";
    };

    std::unique_ptr<ToolSession> session;
    ASSERT_EQ(BasisTest_SetApplicationDirectory(applicationFolder(240).c_str()), kOK);
    EXPECT_EQ(ToolSession::Open(*plugin, SensorOf(FlatFrame()), session, error), kERROR_INCOMPLETE);

    // The set-up cannot form the path of the user-patterns file: each start logs the failure, sets the
    // engine up again, and is still kOK.
    ASSERT_EQ(BasisTest_SetApplicationDirectory(applicationFolder(226).c_str()), kOK);
    ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(FlatFrame()), session, error), kOK) << error;
    PlatformLog log;
    for (int start = 0; start < 2; ++start)
    {
        EXPECT_EQ(session->Start(), kOK);
        EXPECT_EQ(session->Stop(), kOK);
        EXPECT_EQ(ExceptionStatuses(log.Take(), "UpdateTessConfigFiles"),
                  std::vector<std::string>{StatusLine(kERROR_INCOMPLETE)})
            << "start " << start;
    }
}
