// Bridge records: configuration defaults, credentials from the settings file, the state the
// services push into the dashboard, and the null-handle rules of the shared operations.
#include "RoBridgeTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>

namespace
{
// One row of the defaults table. The getter turns a field into text, so numbers, enum values and
// strings can share one table and one comparison.
struct FieldCase
{
    const char* field;
    std::function<std::string(const RoBridgeCfg&)> value;
    std::string expected;
};

// Reads up to the terminator, so it suits only fields that the defaults have filled with a
// terminated text.
std::string Text(const kChar* text)
{
    return text;
}

// Enum constants and integer fields both go through here, so an expected constant compares with a
// field by its numeric value.
template <typename T>
std::string Number(T value)
{
    return std::to_string(value);
}

// A record filled with a pattern first, so fields the defaults leave alone keep it.
RoBridgeCfg PatternedDefaults()
{
    RoBridgeCfg cfg;
    // Filling the record first makes a default of 0 meaningful: a field that was never written
    // would read as the pattern, not as zero.
    std::memset(&cfg, 0x5A, sizeof(cfg));
    RoBridge_CfgDefault(&cfg);
    return cfg;
}
} // namespace

TEST(RoBridgeCfg, DefaultsAreThoseOfTheTable)
{
    // With a drive root of its own the test cannot pick up a settings file that happens to exist
    // on the machine, which would change the four credentials.
    TestDrive drive; // no settings file
    RoBridgeCfg cfg = PatternedDefaults();
    // Four bytes of the fill read as one 32-bit number, the value expected in the two rows marked
    // as kept.
    const k32u pattern = 0x5A5A5A5A;

    // Enum defaults are named by their constants, the rest by literal values. The four credentials
    // near the end are the fallbacks used without a settings file. The last two rows check the
    // opposite of the others: RoBridge_CfgDefault must not write these fields, so a caller has to
    // set them itself.
    std::vector<FieldCase> cases = {
        {"ftpEnable", [](auto& c) { return Number(c.ftpEnable); }, "0"},
        {"ftpUploadRule", [](auto& c) { return Number(c.ftpUploadRule); }, Number(FTP_UPLOAD_ALWAYS)},
        {"ftpUploadRec", [](auto& c) { return Number(c.ftpUploadRec); }, "1"},
        {"ftpUploadPic", [](auto& c) { return Number(c.ftpUploadPic); }, "0"},
        {"ftpUploadPicFormat", [](auto& c) { return Number(c.ftpUploadPicFormat); }, Number(FTP_UPLOAD_PIC_FORMAT_PNG)},
        {"ftpServerType", [](auto& c) { return Number(c.ftpServerType); }, Number(FTP_CLIENT_CONNECTION_TYPE_SFTP)},
        {"ftpServerPort", [](auto& c) { return Number(c.ftpServerPort); }, "22"},
        {"ftpServerIp", [](auto& c) { return Text(c.ftpServerIp); }, "192.168.2.3"},
        {"ftpServerDnsIp", [](auto& c) { return Text(c.ftpServerDnsIp); }, "0.0.0.0"},
        {"ftpServerFilePath", [](auto& c) { return Text(c.ftpServerFilePath); }, ""},
        {"ftpServerFilePathNG", [](auto& c) { return Text(c.ftpServerFilePathNG); }, "/home/qolbavi/Bad"},
        {"ftpMaxQueueSize", [](auto& c) { return Number(c.ftpMaxQueueSize); }, "100"},
        {"sensorEnable", [](auto& c) { return Number(c.sensorEnable); }, "1"},
        {"sensorIp", [](auto& c) { return Text(c.sensorIp); }, "127.0.0.1"},
        {"sensorControlPort", [](auto& c) { return Number(c.sensorControlPort); }, "3190"},
        {"sensorDataPort", [](auto& c) { return Number(c.sensorDataPort); }, "3196"},
        {"sensorHealthPort", [](auto& c) { return Number(c.sensorHealthPort); }, "3194"},
        {"sensorUpgradePort", [](auto& c) { return Number(c.sensorUpgradePort); }, "3192"},
        {"autoColorScale", [](auto& c) { return Number(c.autoColorScale); }, "0"},
        {"logDestination", [](auto& c) { return Number(c.logDestination); }, Number(LOG_DESTINATION_NONE)},
        {"ethercatEnable", [](auto& c) { return Number(c.ethercatEnable); }, "0"},
        {"ethercatMeasurementCountCfg", [](auto& c) { return Number(c.ethercatMeasurementCountCfg); }, "4"},
        {"ethercatMeasurementQueueCountCfg", [](auto& c) { return Number(c.ethercatMeasurementQueueCountCfg); }, "1"},
        {"networking[0].networkType", [](auto& c) { return Number(c.networking[0].networkType); },
         Number(BRIDGE_NETWORK_TYPE_DHCP)},
        {"networking[0].networkIp", [](auto& c) { return Text(c.networking[0].networkIp); }, "0.0.0.0"},
        {"networking[0].networkSubnet", [](auto& c) { return Text(c.networking[0].networkSubnet); }, "0.0.0.0"},
        {"networking[0].networkGateway", [](auto& c) { return Text(c.networking[0].networkGateway); }, "0.0.0.0"},
        {"networking[1].networkType", [](auto& c) { return Number(c.networking[1].networkType); },
         Number(BRIDGE_NETWORK_TYPE_MANUAL)},
        {"networking[1].networkIp", [](auto& c) { return Text(c.networking[1].networkIp); }, "192.168.1.8"},
        {"networking[1].networkSubnet", [](auto& c) { return Text(c.networking[1].networkSubnet); }, "255.255.255.0"},
        {"networking[1].networkGateway", [](auto& c) { return Text(c.networking[1].networkGateway); }, "192.168.1.1"},
        {"ftpServerUsername", [](auto& c) { return Text(c.ftpServerUsername); }, "qolbavi"},
        {"ftpServerPassword", [](auto& c) { return Text(c.ftpServerPassword); }, "qolbavi"},
        {"bridgeAdminPassword", [](auto& c) { return Text(c.bridgeAdminPassword); }, "quorv"},
        {"bridgeTechPassword", [](auto& c) { return Text(c.bridgeTechPassword); }, "plim"},
        {"ftpUploadMeasurementFormat (kept)", [](auto& c) { return Number(c.ftpUploadMeasurementFormat); },
         Number(pattern)},
        {"suppressLog (kept)", [](auto& c) { return Number((k32u)c.suppressLog); }, Number(pattern)},
    };
    // The check does not stop at a mismatch, so one run reports each wrong field by name.
    for (const FieldCase& test : cases)
        EXPECT_EQ(test.value(cfg), test.expected) << test.field;

    // These limits stay out of the table because std::to_string prints six decimals and would show
    // DBL_MIN as 0.000000. DBL_MIN is the smallest positive normal double, about 2.2e-308, not the
    // lowest double, and the second check pins down that the default minimum lies above zero.
    EXPECT_EQ(cfg.manualColorScaleMin, DBL_MIN);
    EXPECT_GT(cfg.manualColorScaleMin, 0.0);
    EXPECT_EQ(cfg.manualColorScaleMax, DBL_MAX);
}

TEST(RoBridgeCfg, TextsAreCutToTheirFieldAndTerminated)
{
    RoBridgeCfg cfg = PatternedDefaults();
    // Forty characters go into a 32-byte field: indexes 0 to 30 keep the first 31 of them and
    // index 31 takes the terminator.
    std::string address(40, 'a');

    kStrCopy(cfg.ftpServerIp, sizeof(cfg.ftpServerIp), address.c_str());
    EXPECT_EQ(std::string(cfg.ftpServerIp), address.substr(0, 31));
    EXPECT_EQ(cfg.ftpServerIp[31], '\0');
}

TEST(RoBridgeSettings, CredentialsComeFromTheSettingsFile)
{
    // The content of a settings file and the four credentials that RoBridge_CfgDefault has to
    // produce from it.
    struct Case
    {
        const char* name;
        std::string content; // empty: no file
        const char* user;
        const char* password;
        const char* admin;
        const char* tech;
    };
    // One character more than a 32-byte field can hold with its terminator; the 31 letters 't' in
    // the same case are the longest text that fits.
    std::string tooLong(32, 'x');
    // Each credential falls back by itself: in the third case the oversized password is replaced
    // by the default, not cut, while the tech password beside it is still taken. A malformed file
    // yields no values, so all four defaults apply. An empty element counts as given, so the
    // password becomes empty and not the default.
    std::vector<Case> cases = {
        {"no file", "", "qolbavi", "qolbavi", "quorv", "plim"},
        {"all four",
         "<TbxArchive><ftpServerUsername>uploader</ftpServerUsername><ftpServerPassword>s3cret</ftpServerPassword>"
         "<bridgeAdminPassword>adm</bridgeAdminPassword><bridgeTechPassword>tec</bridgeTechPassword></TbxArchive>",
         "uploader", "s3cret", "adm", "tec"},
        {"some missing, one too long",
         "<TbxArchive><ftpServerPassword>" + tooLong + "</ftpServerPassword><bridgeTechPassword>" +
             std::string(31, 't') + "</bridgeTechPassword></TbxArchive>",
         "qolbavi", "qolbavi", "quorv", "ttttttttttttttttttttttttttttttt"},
        {"malformed", "<TbxArchive><ftpServerUsername>uploader</TbxArchive", "qolbavi", "qolbavi", "quorv", "plim"},
        {"empty element", "<TbxArchive><ftpServerPassword/></TbxArchive>", "qolbavi", "", "quorv", "plim"},
    };
    for (const Case& test : cases)
    {
        // A fresh drive for each case keeps the previous case's file out of the way, which the "no
        // file" case depends on.
        TestDrive drive;
        if (!test.content.empty())
            drive.Write(RO_BRIDGE_SETTINGS_FILE, test.content);

        // The defaults read the settings file, so it has to be written before this call.
        RoBridgeCfg cfg = PatternedDefaults();
        EXPECT_STREQ(cfg.ftpServerUsername, test.user) << test.name;
        EXPECT_STREQ(cfg.ftpServerPassword, test.password) << test.name;
        EXPECT_STREQ(cfg.bridgeAdminPassword, test.admin) << test.name;
        EXPECT_STREQ(cfg.bridgeTechPassword, test.tech) << test.name;
    }
}

TEST(RoBridge, UpdateSensorInfoFollowsSensorEnable)
{
    // The state expected for one combination of the enable setting and the connection flag.
    struct Case
    {
        kBool enable;
        kBool connected;
        RoBridgeDeviceState expected;
    };
    // The connection flag counts only while the sensor is enabled; with sensorEnable at 0 the
    // state is idle whether the flag is 1 or 0.
    for (const Case& test : std::vector<Case>{{1, 1, BRIDGE_DEVICE_STATE_CONNECTED},
                                              {1, 0, BRIDGE_DEVICE_STATE_DISCONNECTED},
                                              {0, 1, BRIDGE_DEVICE_STATE_IDLE},
                                              {0, 0, BRIDGE_DEVICE_STATE_IDLE}})
    {
        TestBridge bridge;
        // Set after construction, because TestBridge fills the configuration with defaults and
        // would overwrite it.
        bridge->cfg.sensorEnable = test.enable;
        // Longer than the name field takes: of the 70 characters the first 63 are expected back.
        std::string job(70, 'j');

        ASSERT_EQ(RoBridge_UpdateSensorInfo(bridge.get(), 1234, test.connected, 11, job.c_str()), kOK);
        EXPECT_EQ(bridge->dashboard.sensorServiceState, test.expected) << test.enable << test.connected;
        // The sensor's own state, serial number and job name are stored in all four cases, also
        // while the sensor is disabled. The state goes to two places, the dashboard and the record
        // that sensor reads are answered from.
        EXPECT_EQ(bridge->dashboard.sensorState, 11);
        EXPECT_EQ(bridge->readSensorCommand.sensorSerial, 1234u);
        EXPECT_EQ(bridge->readSensorCommand.sensorState, 11u);
        EXPECT_EQ(std::string(bridge->readSensorCommand.currentConfigName), job.substr(0, 63));
    }
}

TEST(RoBridge, UpdateFtpInfoFollowsFtpEnable)
{
    // The same combinations as for the sensor, with the failure reason the dashboard has to show
    // beside the state.
    struct Case
    {
        kBool enable;
        kBool connected;
        RoBridgeDeviceState state;
        FtpServerConnectFailReason reason;
    };
    // Each call passes FTP_SERVER_FAIL_LOGIN. An enabled client keeps that reason even when it is
    // connected, so a reader has to look at the state first; a disabled one has it replaced by
    // FTP_SERVER_FAIL_NONE.
    for (const Case& test : std::vector<Case>{{1, 1, BRIDGE_DEVICE_STATE_CONNECTED, FTP_SERVER_FAIL_LOGIN},
                                              {1, 0, BRIDGE_DEVICE_STATE_DISCONNECTED, FTP_SERVER_FAIL_LOGIN},
                                              {0, 1, BRIDGE_DEVICE_STATE_IDLE, FTP_SERVER_FAIL_NONE},
                                              {0, 0, BRIDGE_DEVICE_STATE_IDLE, FTP_SERVER_FAIL_NONE}})
    {
        TestBridge bridge;
        bridge->cfg.ftpEnable = test.enable;

        ASSERT_EQ(RoBridge_UpdateFtpInfo(bridge.get(), test.connected, FTP_SERVER_FAIL_LOGIN), kOK);
        EXPECT_EQ(bridge->dashboard.ftpState, test.state) << test.enable << test.connected;
        EXPECT_EQ(bridge->dashboard.ftpStateReason, test.reason) << test.enable << test.connected;
    }
}

TEST(RoBridge, NullHandlesGiveError)
{
    // Left unset, since they only serve as valid second arguments and the test looks at return
    // values alone.
    RoBridgeCfg cfg;
    RoBridgeSensorCommandRead read;
    TestBridge bridge;

    EXPECT_EQ(RoBridge_UpdateSensorInfo(kNULL, 1, 1, 11, "job"), kERROR);
    EXPECT_EQ(RoBridge_UpdateFtpInfo(kNULL, 1, FTP_SERVER_FAIL_NONE), kERROR);
    EXPECT_EQ(RoBridge_WriteSensorReturnStatus(kNULL, kOK), kERROR);
    // Calls that take two pointers are tried with each one null in turn while the other is valid,
    // so a check of only one of them would show.
    EXPECT_EQ(RoBridge_CopyConfig(kNULL, &cfg), kERROR);
    EXPECT_EQ(RoBridge_CopyConfig(bridge.get(), kNULL), kERROR);
    EXPECT_EQ(RoBridge_ReadSensorCommandCopy(kNULL, &read), kERROR);
    EXPECT_EQ(RoBridge_ReadSensorCommandCopy(bridge.get(), kNULL), kERROR);
}

TEST(RoBridge, LockWithNullBridgeLogsInvalidHandle)
{
    // Has to exist before the calls, because lines logged earlier are not collected.
    BridgeLogLines log;

    EXPECT_EQ(RoBridge_SemaphoreWait(kNULL), kERROR);
    EXPECT_EQ(RoBridge_SemaphorePost(kNULL), kERROR);
    // The whole list is compared, so each call must log exactly one line, in this order, naming
    // itself and ending in a newline.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"RoBridge_SemaphoreWait Invalid handle\n",
                                                      "RoBridge_SemaphorePost Invalid handle\n"}));
}

TEST(RoBridge, CopiesAndSensorReturnStatusCommand)
{
    TestBridge bridge;
    RoBridgeCfg cfg{};
    RoBridgeSensorCommandRead read{};
    BridgeCommand command{};

    // Moves the record away from its defaults, so a copy that merely filled in defaults would fail
    // the comparison.
    kStrCopy(bridge->cfg.ftpServerIp, sizeof(bridge->cfg.ftpServerIp), "10.1.2.3");
    ASSERT_EQ(RoBridge_CopyConfig(bridge.get(), &cfg), kOK);
    // Compares every byte, padding included, so it holds for a copy of the whole record and could
    // fail for one made field by field.
    EXPECT_EQ(std::memcmp(&cfg, &bridge->cfg, sizeof(cfg)), 0);

    // The value arrives by the path the services use: the update writes the bridge's record and
    // the copy reads it back.
    ASSERT_EQ(RoBridge_UpdateSensorInfo(bridge.get(), 77, 1, 10, "job.job"), kOK);
    ASSERT_EQ(RoBridge_ReadSensorCommandCopy(bridge.get(), &read), kOK);
    EXPECT_EQ(read.sensorSerial, 77u);
    EXPECT_STREQ(read.currentConfigName, "job.job");

    ASSERT_EQ(RoBridge_WriteSensorReturnStatus(bridge.get(), kERROR_TIMEOUT), kOK);
    // The status is posted as a command, not stored in the record. TestBridge starts no command
    // thread, so the command is still queued and the test takes it out itself.
    ASSERT_EQ(kMsgQueue_Remove(bridge->commandQueue, &command, 0), kOK);
    EXPECT_EQ(command.command, BRIDGE_WRITE_SENSOR_COMMAND_STATUS);
    EXPECT_EQ(command.data.sensorWriteCommandStatus.sensorReturnStatus, kERROR_TIMEOUT);
}
