// The bridge configuration files and the dashboard text: round trips of every field of the tables,
// the readers' rules for missing, wrong-kind and over-long values, passwords never stored in the
// clear, and every written text read by Python's json as an independent reader.
#include "RoBridgeTestSupport.h"

#include <RoBridge/RoBridgeCfgFiles.h>
#include <RoBridge/RoBridgeSecret.h>
#include <RoPeers/PeerProcess.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace
{
const std::string kSetupPath = "C:/ViZovar/Settings/" RO_BRIDGE_SETUP_FILE;
const std::string kNetworkingPath = "C:/ViZovar/Settings/" RO_BRIDGE_NETWORKING_FILE;

// Takes over a text allocated with malloc: it is copied and then freed, so the caller must not use
// the pointer again. Null becomes an empty string.
std::string Take(kChar* text)
{
    std::string result = text ? text : "";
    free(text);
    return result;
}

// A text that does not parse raises an exception, which ends Python with a nonzero code, and the
// script itself exits with 1 when the value is not an object. Python's json also accepts the words
// NaN and Infinity, so this check alone would not catch them.
bool PythonReads(const std::string& text)
{
    return RoPeers::RunProgram({RoPeers::SystemPython(), "-c",
                                "import json, sys; v = json.loads(sys.stdin.read()); sys.exit(0 if isinstance(v, dict) else 1)"},
                               text);
}

// A configuration whose every field of the tables differs from the defaults.
RoBridgeCfg Distinct()
{
    RoBridgeCfg cfg;
    // Clears the stack memory first, so a field that the defaults do not set is zero and not
    // random.
    memset(&cfg, 0, sizeof(cfg));
    RoBridge_CfgDefault(&cfg);
    cfg.sensorEnable = 0;
    kStrCopy(cfg.sensorIp, sizeof(cfg.sensorIp), "10.1.2.3");
    cfg.sensorControlPort = 3190;
    cfg.sensorDataPort = 3196;
    cfg.sensorHealthPort = 3194;
    cfg.sensorUpgradePort = 0xFFFFFFFF;
    cfg.logDestination = LOG_DESTINATION_FTP;
    cfg.autoColorScale = 0;
    cfg.manualColorScaleMax = DBL_MAX;
    cfg.manualColorScaleMin = -12.25;
    cfg.ftpEnable = 1;
    kStrCopy(cfg.ftpServerIp, sizeof(cfg.ftpServerIp), "ftp.example.test");
    cfg.ftpServerPort = 2121;
    cfg.ftpServerType = FTP_CLIENT_CONNECTION_TYPE_STANDARD;
    // One more than a signed 32-bit number can hold, so the round trip has to preserve the top
    // bit.
    cfg.ftpMaxQueueSize = 2147483648u;
    // The quotes and the backslash would break the JSON text if they were written without escapes.
    kStrCopy(cfg.ftpServerUsername, sizeof(cfg.ftpServerUsername), "uploader \"quoted\"\\");
    // The tab and the newline make the password differ from its escaped form in JSON, which
    // matters when a test searches a file for it.
    kStrCopy(cfg.ftpServerPassword, sizeof(cfg.ftpServerPassword), "pa\tss\nword-31-characters-long!!");
    kStrCopy(cfg.ftpServerFilePath, sizeof(cfg.ftpServerFilePath), "/data/line 1");
    cfg.ftpUploadRule = FTP_UPLOAD_SPECIFIC_MEASUREMENT_FAILED;
    cfg.ftpUploadMeasurementId = 77;
    cfg.ftpUploadRec = 0;
    cfg.ftpUploadPic = 1;
    cfg.ftpUploadPicFormat = FTP_UPLOAD_PIC_FORMAT_BMP;
    cfg.ethercatEnable = 1;
    cfg.ethercatMeasurementCountCfg = 16;
    cfg.ethercatMeasurementQueueCountCfg = 3;
    kStrCopy(cfg.bridgeAdminPassword, sizeof(cfg.bridgeAdminPassword), "admin-secret");
    kStrCopy(cfg.bridgeTechPassword, sizeof(cfg.bridgeTechPassword), "tech-secret");
    for (int i = 0; i < 2; ++i)
    {
        cfg.networking[i].networkType = BRIDGE_NETWORK_TYPE_MANUAL - i;
        kStrPrintf(cfg.networking[i].networkIp, sizeof(kText32), "192.0.2.%d", 10 + i);
        kStrPrintf(cfg.networking[i].networkSubnet, sizeof(kText64), "255.255.%d.0", 255 - i);
        kStrPrintf(cfg.networking[i].networkGateway, sizeof(kText64), "192.0.2.%d", 1 + i);
    }
    return cfg;
}

// Every field of both tables as text, the reals by their value.
std::vector<std::string> TableFields(const RoBridgeCfg& cfg)
{
    std::vector<std::string> fields;
#define RO_FIELD_BOOL(FIELD) std::to_string(cfg.FIELD)
#define RO_FIELD_NUMBER(FIELD) std::to_string((k32u)cfg.FIELD)
// std::to_string writes six decimals, so two reals that differ only beyond the sixth compare as
// equal.
#define RO_FIELD_REAL(FIELD) std::to_string(cfg.FIELD)
#define RO_FIELD_TEXT(FIELD) std::string(cfg.FIELD)
#define RO_FIELD_SECRET(FIELD) std::string(cfg.FIELD)
// The key tables expand this once per row, and KIND is pasted onto RO_FIELD_ to pick the
// conversion. A new row is therefore compared without a change here, but a new kind needs its own
// macro above. Each entry has the form key=value, so a failed comparison names the field.
#define RO_FIELD(KEY, FIELD, KIND) fields.push_back(std::string(KEY) + "=" + RO_FIELD_##KIND(FIELD));
    RO_BRIDGE_SETUP_KEYS(RO_FIELD)
    RO_BRIDGE_NETWORKING_KEYS(RO_FIELD)
#undef RO_FIELD
    return fields;
}

class CfgFiles : public ::testing::Test
{
protected:
    // The settings directory has to exist before a test writes a file into it directly.
    void SetUp() override { std::filesystem::create_directories(drive.Native("C:/ViZovar/Settings")); }

    // A configuration with the defaults, after loading the files.
    RoBridgeCfg Loaded(RoBridgeCfg cfg)
    {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. The configuration is passed by value, so the caller's copy stays as it
        // was and can be compared with the result.
        EXPECT_EQ(RoBridge_CfgLoad(bridge.get(), &cfg), kOK);
        return cfg;
    }

    // Members are destroyed in reverse order, so the bridge goes before the drive that holds its
    // files. Keep the drive declared first.
    TestDrive drive;
    TestBridge bridge;
};
} // namespace

TEST_F(CfgFiles, SavedSetupAndNetworkingLoadBackEveryField)
{
    RoBridgeCfg saved = Distinct();
    ASSERT_EQ(RoBridge_CfgSetupSave(bridge.get(), saved), kOK);
    ASSERT_EQ(RoBridge_CfgNetworkingSave(bridge.get(), saved), kOK);

    RoBridgeCfg target;
    // Fills the structure with a pattern before the defaults are set. A field outside the tables
    // that the defaults leave alone then holds 0x5A bytes, and a load that cleared it would be
    // noticed.
    memset(&target, 0x5A, sizeof(target));
    RoBridge_CfgDefault(&target);
    RoBridgeCfg outside = target;
    RoBridgeCfg loaded = Loaded(target);

    // The target started from the defaults, from which the saved fields differ, so equality here
    // means the values came out of the files.
    EXPECT_EQ(TableFields(loaded), TableFields(saved));
    EXPECT_EQ(loaded.manualColorScaleMax, DBL_MAX);
    // The fields outside the tables keep their values.
    EXPECT_STREQ(loaded.ftpServerDnsIp, outside.ftpServerDnsIp);
    EXPECT_STREQ(loaded.ftpServerFilePathNG, outside.ftpServerFilePathNG);
    EXPECT_EQ(loaded.ftpMeasurementFailedRule, outside.ftpMeasurementFailedRule);
    EXPECT_EQ(loaded.ftpUploadFileNameAppendGoodNG, outside.ftpUploadFileNameAppendGoodNG);
    EXPECT_EQ(loaded.suppressLog, outside.suppressLog);
    EXPECT_EQ(loaded.ftpUploadMeasurementFormat, outside.ftpUploadMeasurementFormat);

    for (const std::string& path : {kSetupPath, kNetworkingPath})
    {
        struct stat status;
        ASSERT_EQ(stat(drive.Native(path).c_str(), &status), 0) << path;
        // The mask drops the file type bits that st_mode also carries. Both files must be readable
        // and writable by their owner only.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << path;
        std::string content = RoPeers::ReadFile(drive.Native(path));
        EXPECT_TRUE(PythonReads(content)) << content;
        EXPECT_NE(content.back(), '\n');
    }
}

TEST_F(CfgFiles, PasswordsAreStoredOnlyInTheirProtectedForm)
{
    RoBridgeCfg saved = Distinct();
    ASSERT_EQ(RoBridge_CfgSetupSave(bridge.get(), saved), kOK);
    std::string content = RoPeers::ReadFile(drive.Native(kSetupPath));

    // Only "word-31" is searched for from the upload password. The whole password holds a tab and
    // a newline, which JSON escapes, so a search for it would find nothing even in a file that
    // stored it in the clear.
    for (const char* password : {"word-31", "admin-secret", "tech-secret"})
        EXPECT_EQ(content.find(password), std::string::npos) << password;
    EXPECT_NE(content.find("\"ftpServerPassword\":\"" RO_BRIDGE_SECRET_PREFIX), std::string::npos) << content;

    // The key file sits beside the settings, readable by its owner only.
    struct stat status;
    ASSERT_EQ(stat(drive.Native("C:/ViZovar/Settings/TbxArchive.key").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A file holding the passwords in the clear is still read; a protected text that does not open
    // empties the field.
    RoPeers::WriteFile(drive.Native(kSetupPath), "{\"ftpServerPassword\":\"clear\",\"bridgeAdminPassword\":\"" RO_BRIDGE_SECRET_PREFIX
                                                 "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\",\"bridgeTechPassword\":\"t\"}");
    // Loading starts from passwords that are already set, so the empty administrator password
    // below shows that the field was cleared and not merely left alone.
    RoBridgeCfg loaded = Loaded(Distinct());
    EXPECT_STREQ(loaded.ftpServerPassword, "clear");
    EXPECT_STREQ(loaded.bridgeAdminPassword, "");
    EXPECT_STREQ(loaded.bridgeTechPassword, "t");
}

// Each row writes its own setup file, loads it over the same starting values and compares the
// configuration before and after.
TEST_F(CfgFiles, SetupReadersFollowTheirRules)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::function<void(const RoBridgeCfg& before, const RoBridgeCfg& after)> check;
    };
    // The object is level 1: 19 arrays inside it reach level 20, 20 arrays level 21.
    auto deep = [](size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    // Texts and numbers follow opposite rules. A text whose key is missing, of the wrong kind or
    // unreadable becomes empty, while a number in the same situation keeps its old value. Up to
    // 255 characters of a text are read and then cut to the field, to 31 for sensorIp and 63 for
    // ftpServerFilePath; with 256 the text counts as unreadable and the field is emptied.
    std::vector<Case> cases = {
        {"no password key empties it", "{\"ftpServerPort\":21}",
         [](auto&, auto& after) { EXPECT_STREQ(after.ftpServerPassword, ""); }},
        {"no port key keeps it", "{\"ftpServerPassword\":\"x\"}",
         [](auto& before, auto& after) { EXPECT_EQ(after.ftpServerPort, before.ftpServerPort); }},
        {"true is not a number", "{\"sensorEnable\":true,\"ftpEnable\":1}",
         [](auto& before, auto& after) {
             // The starting value is 0, so a reader that took true for 1 would be caught.
             EXPECT_EQ(after.sensorEnable, before.sensorEnable);
             EXPECT_EQ(after.ftpEnable, 1);
         }},
        {"40 characters are cut to 31", "{\"sensorIp\":\"" + std::string(40, '4') + "\"}",
         [](auto&, auto& after) { EXPECT_EQ(std::string(after.sensorIp), std::string(31, '4')); }},
        {"256 characters empty the text", "{\"sensorIp\":\"" + std::string(256, '4') + "\"}",
         [](auto&, auto& after) { EXPECT_STREQ(after.sensorIp, ""); }},
        {"255 characters are cut to 63", "{\"ftpServerFilePath\":\"" + std::string(255, 'p') + "\"}",
         [](auto&, auto& after) { EXPECT_EQ(std::string(after.ftpServerFilePath), std::string(63, 'p')); }},
        {"an unknown escape empties the text", "{\"sensorIp\":\"a\\/b\"}",
         [](auto&, auto& after) { EXPECT_STREQ(after.sensorIp, ""); }},
        {"a number for a text empties it", "{\"sensorIp\":5}", [](auto&, auto& after) { EXPECT_STREQ(after.sensorIp, ""); }},
        {"a key after 21 levels is absent", "{\"x\":" + deep(20) + ",\"ftpServerPort\":99}",
         [](auto& before, auto& after) { EXPECT_EQ(after.ftpServerPort, before.ftpServerPort); }},
        {"a key after 20 levels is read", "{\"x\":" + deep(19) + ",\"ftpServerPort\":99}",
         [](auto&, auto& after) { EXPECT_EQ(after.ftpServerPort, 99u); }},
        {"numbers are truncated, negatives wrap", "{\"ftpServerPort\":21.9,\"sensorDataPort\":-1,\"autoColorScale\":0.7}",
         [](auto&, auto& after) {
             EXPECT_EQ(after.ftpServerPort, 21u);
             // -1 wraps modulo 2^32 to 4294967295.
             EXPECT_EQ(after.sensorDataPort, 0xFFFFFFFFu);
             EXPECT_EQ(after.autoColorScale, 0);
         }},
        {"a number beyond 64 bits keeps the field", "{\"ftpServerPort\":1e300}",
         [](auto& before, auto& after) { EXPECT_EQ(after.ftpServerPort, before.ftpServerPort); }},
        {"the smallest normal comes back as 0", "{\"manualColorScaleMin\":0.000000}",
         [](auto&, auto& after) { EXPECT_EQ(after.manualColorScaleMin, 0.0); }},
        {"not JSON changes numbers not", "not json",
         [](auto& before, auto& after) { EXPECT_EQ(after.sensorControlPort, before.sensorControlPort); }},
    };
    for (const Case& test : cases)
    {
        RoPeers::WriteFile(drive.Native(kSetupPath), test.file);
        // A fresh start for each row, so nothing loaded by an earlier row carries over.
        RoBridgeCfg before = Distinct();
        RoBridgeCfg after = Loaded(before);
        // Names the row in failures, which are otherwise reported at a line inside the row's
        // lambda.
        SCOPED_TRACE(test.name);
        test.check(before, after);
    }
}

TEST_F(CfgFiles, RealsTravelAsSixDecimals)
{
    RoBridgeCfg saved = Distinct();
    saved.manualColorScaleMax = DBL_MAX;
    // DBL_MIN is about 2.2e-308, so six decimals show it as 0.000000 and it loads as 0. DBL_MAX is
    // a whole number, so its printed digits lose nothing and it comes back exactly.
    saved.manualColorScaleMin = DBL_MIN;
    ASSERT_EQ(RoBridge_CfgSetupSave(bridge.get(), saved), kOK);
    RoBridgeCfg loaded = Loaded(Distinct());
    EXPECT_EQ(loaded.manualColorScaleMax, DBL_MAX);
    EXPECT_EQ(loaded.manualColorScaleMin, 0.0);
}

// A real that "%f" would write as "inf" or "nan" leaves the file readable: the infinity comes back, a NaN
// leaves the field as it was, and the keys after it load.
TEST_F(CfgFiles, NonFiniteRealsLeaveTheRestOfTheFileReadable)
{
    const struct
    {
        k64f saved;
        // For the NaN row this is the starting value 12.5. A NaN never equals itself, so it could
        // not be expected with EXPECT_EQ anyway.
        k64f loaded;
    } cases[] = {{HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}, {NAN, 12.5}};

    for (const auto& c : cases)
    {
        RoBridgeCfg saved = Distinct();
        saved.manualColorScaleMax = c.saved;
        ASSERT_EQ(RoBridge_CfgSetupSave(bridge.get(), saved), kOK);

        // Everything else starts at zero, so the user name and the measurement number checked
        // below can only have come from the file. They show that reading went on past the unusual
        // real.
        RoBridgeCfg start = {};
        start.manualColorScaleMax = 12.5;
        RoBridgeCfg loaded = Loaded(start);
        EXPECT_EQ(loaded.manualColorScaleMax, c.loaded) << c.saved;
        EXPECT_STREQ(loaded.ftpServerUsername, saved.ftpServerUsername) << c.saved;
        EXPECT_EQ(loaded.ftpUploadMeasurementId, saved.ftpUploadMeasurementId) << c.saved;
    }
}

TEST_F(CfgFiles, ChangesAreReported)
{
    RoBridgeCfg cfg = Distinct();
    std::string text = Take(RoBridge_StringifyConfigSetup(&cfg));
    // The text was made from this same configuration, so applying it changes nothing and the
    // result is false. With the measurement number set to 1, the same text restores 77 and reports
    // the change.
    EXPECT_FALSE(RoBridge_UpdateFromStringifyConfigSetup(text.c_str(), text.size(), &cfg));
    cfg.ftpUploadMeasurementId = 1;
    EXPECT_TRUE(RoBridge_UpdateFromStringifyConfigSetup(text.c_str(), text.size(), &cfg));
    EXPECT_EQ(cfg.ftpUploadMeasurementId, 77u);

    // A text cut anywhere is read within its length only.
    for (size_t length = 0; length <= text.size(); length += 7)
    {
        // The copy is exactly as long as the cut and has no terminator, so a read past it can be
        // caught by an address sanitizer. The outcome is not checked, and length 0 is included.
        std::vector<char> cut(text.begin(), text.begin() + (long)length);
        RoBridgeCfg target = Distinct();
        RoBridge_UpdateFromStringifyConfigSetup(cut.data(), cut.size(), &target);
    }
}

TEST_F(CfgFiles, NullBridgeAndMissingFiles)
{
    RoBridgeCfg cfg = Distinct();
    EXPECT_EQ(RoBridge_CfgSetupSave(kNULL, cfg), kERROR);
    EXPECT_EQ(RoBridge_CfgNetworkingSave(kNULL, cfg), kERROR);
    EXPECT_EQ(RoBridge_CfgLoad(kNULL, &cfg), kERROR);
    // The refused saves must not have created a file either.
    EXPECT_FALSE(std::filesystem::exists(drive.Native(kSetupPath)));

    // Missing files are no error, and they leave the passwords alone too. That differs from a file
    // that exists but lacks a password key, which empties the field.
    EXPECT_EQ(TableFields(Loaded(cfg)), TableFields(cfg));
}

TEST_F(CfgFiles, TheConfigurationDirectoryIsASetting)
{
    // The fixture's bridge object already exists when this setting is written, so the save below
    // must still pick up the new directory.
    drive.Write(RO_BRIDGE_SETTINGS_FILE, "<TbxArchive><configDirectory>D:/Bridge</configDirectory></TbxArchive>");
    std::filesystem::create_directories(drive.Native("D:/Bridge"));
    ASSERT_EQ(RoBridge_CfgNetworkingSave(bridge.get(), Distinct()), kOK);
    EXPECT_TRUE(std::filesystem::exists(drive.Native("D:/Bridge/" RO_BRIDGE_NETWORKING_FILE)));
}

TEST(RoBridgeDashboardText, StartsWithTheVersionAndWritesEveryCounter)
{
    RoBridgeDashboard dashboard{};
    dashboard.sensorServiceState = BRIDGE_DEVICE_STATE_CONNECTED;
    // The value needs more than 32 bits and only its low half is written: 0x23456789 is 591751049.
    dashboard.encoderValue = 0x123456789LL;
    // All 32 bits are set, and the counter is written as a signed number, so the text shows -1.
    dashboard.frameCount = 0xFFFFFFFF;
    dashboard.measurementBufferFailCount = 5;
    // Set to a value other than zero although it must not appear in the text, as the search for
    // "processTime" checks.
    dashboard.processTime1 = 99;
    std::string text = Take(RoBridge_StringifyDashboard(&dashboard));

    // rfind with position 0 can match only at the very start, so this checks the prefix, including
    // that the version is a number without quotes.
    EXPECT_EQ(text.rfind("{\"RiViraVersion\":0.9,", 0), 0u) << text;
    EXPECT_NE(text.find("\"encoderValue\":591751049,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"frameCount\":-1,"), std::string::npos) << text;
    // The closing brace in the pattern also fixes this counter as the last member.
    EXPECT_NE(text.find("\"measurementBufferFailCount\":5}"), std::string::npos) << text;
    EXPECT_EQ(text.find("processTime"), std::string::npos);
    EXPECT_TRUE(PythonReads(text)) << text;
    // Python keeps one entry for a repeated key, so a length of 18 means 18 different names.
    EXPECT_TRUE(RoPeers::RunProgram({RoPeers::SystemPython(), "-c",
                                     "import json, sys; v = json.loads(sys.stdin.read()); "
                                     "sys.exit(0 if len(v) == 18 and v['RiViraVersion'] == 0.9 else 1)"},
                                    text));
}
